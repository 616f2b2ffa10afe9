/*
 * Searches production orders and starts work on the one chosen. The four extra buttons call back
 * into this window, which checks the user's access and then asks the TBusquedaProduccion core to
 * prepare or close the order. A document window opens only after that preparation succeeds.
 */
#include "production/ui/buscordenpro.h"

#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "production/produccion.h"
#include "shell/dm.h"
#include "shell/menus.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QStyledItemDelegate>


VELMORA_REGISTER_WINDOW(Tfbuscordenpro);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfbuscDocumento::Textos textos_orden()
{
    TfbuscDocumento::Textos x;
    x.clase = t("Tfbuscordenpro");
    x.titulo = t("Búsqueda de ordenes de producción");
    x.campos = {t("PREF_PRE"),    t("PROR_NUMERO"), t("PROR_FECHA"),    t("PROR_DESC"),   t("PROR_NOMCLIENTE"),
                t("PROR_PEDIDO"), t("PROR_FACTURA"), t("PROR_CANT"),    t("PROR_ENTRADAS"), t("PROR_ESTADO"),
                t("PROR_ANULADO")};
    x.titulos = {t("Prefijo"), t("Número"), t("Fecha"),       t("Producto"), t("Cliente"), t("Pedido"),
                 t("Fact."),   t("Cant.Inicial"), t("Entradas"), t("Estado"), t("Anul.")};
    x.buscar_por = {t("&Número"), t("&Fecha"), t("&Producto"), t("&Cliente")};
    x.archivo = t("BuscProduccion");
    x.casillas = {t("PROR_FACTURA"), t("PROR_ANULADO")};
    x.buscar_inicial = 2;
    x.cruces = false;
    x.selecciona = false;
    // Builds a button action for one document kind. The cast to Tfbuscordenpro holds because these
    // texts are given to no other window.
    const auto documento = [](int tipo) { return [tipo](TfbuscDocumento &w) { static_cast<Tfbuscordenpro &>(w).Documento(tipo); }; };
    x.botones = {{t("F6:Ent.Prod."), t("EntProd"), Qt::Key_F6, documento(0)},
                 {t("F7:Sal.Material"), t("SalMaterial"), Qt::Key_F7, documento(1)},
                 {t("F8:Dev.Material"), t("DevMaterial"), Qt::Key_F8, documento(2)},
                 {t("F9:Cerrar"), t("Cerrar"), Qt::Key_F9, [](TfbuscDocumento &w) { static_cast<Tfbuscordenpro &>(w).Cerrar(); }}};
    return x;
}

// The order's state by its name.
class Estado : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the painted text changes, the data keeps its letter: "O" shows as "Concluida", and an
    // unlisted letter shows as it is.
    QString displayText(const QVariant &v, const QLocale &l) const override
    {
        const QString e = v.toString();
        return e == QLatin1String("A")   ? t("Activa")
               : e == QLatin1String("C") ? t("Cerrada")
               : e == QLatin1String("O") ? t("Concluida")
                                         : QStyledItemDelegate::displayText(v, l);
    }
};

// Returns the permission and, when it is missing, has already told the user, so callers just
// leave.
bool acceso(int opcion)
{
    if (fdm->valide_acceso(t("INVENTARIO"), opcion)) return true;
    dialogs().message(DialogService::Information, Tmenus::rechazo());
    return false;
}
} // namespace

Tfbuscordenpro::Tfbuscordenpro(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaProduccion>(), textos_orden(), parent)
{
    cualquier_posicion()->setChecked(true);
    // The column is looked up by name, position 9 at present, so the delegate follows when fields
    // are reordered.
    grilla()->setItemDelegateForColumn(textos_orden().campos.indexOf(t("PROR_ESTADO")), new Estado(grilla()));
}

TBusquedaProduccion &Tfbuscordenpro::produccion() const
{
    return static_cast<TBusquedaProduccion &>(core());
}

void Tfbuscordenpro::Documento(int tipo)
{
    // Both arrays are indexed by tipo and must keep the order of TBusquedaProduccion::Documento,
    // to which it is cast: 1 gives option 164 and "Tfproduccionsal".
    static const int opciones[] = {163, 164, 165};
    static const char *clases[] = {"Tfproduccionent", "Tfproduccionsal", "Tfproducciondev"};
    // The range is tested first, so an invalid tipo never indexes the arrays.
    if (tipo < 0 || tipo > 2 || !acceso(opciones[tipo])) return;
    if (!produccion().prepare_documento(TBusquedaProduccion::Documento(tipo))) return;
    Ventanas::abra(t(clases[tipo]), this);
}

void Tfbuscordenpro::Cerrar()
{
    if (!acceso(166)) return;
    produccion().cierre();
    // The grid is read again because closing can change the state it shows.
    grilla()->refresque();
}
