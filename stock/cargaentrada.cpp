#include "stock/cargaentrada.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "stock/entrada.h"

namespace {
QString texto(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }
} // namespace

TCargaEntrada::TCargaEntrada(TEntrada &entrada) : m_e(entrada) {}

void TCargaEntrada::divida_orden(const QString &t, QString &prefijo, QString &numero)
{
    const QString s = t.trimmed();
    prefijo = s.size() > 6 ? s.left(s.size() - 6) : QString();
    numero = s.size() > 6 ? s.right(6) : s;
}

bool TCargaEntrada::reemplace(const QString &pregunta)
{
    if (m_e.doc.num_lineas() == 0) return true;
    if (dialogs().yesNo(pregunta, true)) {
        m_e.lineas.elimine_todas();
        return true;
    }
    return false;
}

bool TCargaEntrada::cargue_linea(const Campos &campos, const std::function<void()> &antes_de_postear)
{
    TEdicionLineas &l = m_e.lineas;
    if (l.abierta() && !l.cierre()) return false;
    if (!l.inserte()) return false;
    for (const auto &[campo, valor] : campos) {
        l.asigne(campo, valor);
        if (!l.abierta()) return true; // the line was posted by its own step
    }
    if (antes_de_postear) antes_de_postear();
    if (l.poste()) return true;
    // A line without article is dropped silently; any other check stops the loading here.
    return l.mensaje.isEmpty();
}

TCargaEntrada::Orden TCargaEntrada::cargue_orden(const QString &t)
{
    TCapturaDocumento &doc = m_e.doc;
    const ColumnasLinea &c = m_e.reglas.col;
    m_e.ponga_orden(QStringLiteral("0"));
    doc.asigne(QStringLiteral("ENTR_ORDENID"), 0);
    if (t.trimmed().isEmpty()) return Orden::Ninguna;
    QString prefijo, numero;
    divida_orden(t, prefijo, numero);
    const QVariantList o = fdm->Velmora.selectRow(
        QStringLiteral("select orin_id, orin_anulado, ORIN_BODDES, Orin_NOMTERC, TERC_NIT from ordenes_inventario "
                       "where pref_pre = ? and orin_numero = ?"),
        {prefijo, numero});
    if (o.isEmpty()) return Orden::Ninguna;
    if (texto(o.value(1)) == QLatin1String("S")) {
        dialogs().message(DialogService::Information, QStringLiteral("Orden de mercancía previamente cancelada."));
        return Orden::Anulada;
    }
    const int orden = o.value(0).toInt();
    m_e.ponga_orden(QString::number(orden));
    if (m_e.config.verificar_orden) return Orden::Verificar;

    // The order's pending quantities, consolidated at once in their own transaction.
    const int id = fdm->consolide_ordenes({orden}, 11);
    doc.asigne(QStringLiteral("ENTR_CONSOLIDA"), id);
    reemplace(QStringLiteral("Perderá los items actuales y se reemplazarán por los items de la orden"));
    doc.asigne(QStringLiteral("ENTR_ORDENID"), orden);
    doc.asigne(QStringLiteral("ENTR_NOMTERC"), texto(o.value(3)));
    if (!texto(o.value(4)).isEmpty()) doc.asigne(QStringLiteral("TERC_NIT"), texto(o.value(4)));
    if (!texto(o.value(2)).isEmpty()) doc.asigne(QStringLiteral("BODE_COD"), texto(o.value(2)));
    if (!dialogs().yesNo(QStringLiteral("Desea traer todos los items del documento?"), true)) return Orden::SinItems;

    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("select arti_cod, cofa_cant, cofa_unidad, cofa_dtoite, cofa_prunit, cofa_codbar, cofa_descite, "
                       "0 lote, 0 vence, cofa_bodega, cofa_item, cofa_costoneg from consolidado_faltantes where cofa_id = ? "
                       "order by cofa_item"),
        {id});
    m_e.lineas.cargando = true;
    bool completa = true;
    for (const QVariantList &r : filas) {
        completa = cargue_linea({{c.codbar, r.value(0)}, {c.cantidad, r.value(1)}, {c.unidad, r.value(2)}, {c.costo, r.value(4)}},
                                [this, &c] {
                                    QVariantMap &l = m_e.lineas.linea;
                                    if (!fdmart->bodega_lote(l.value(c.bodega).toString())) l.insert(c.lote, QStringLiteral("1"));
                                });
        if (!completa) break;
    }
    m_e.lineas.cargando = false;
    return completa ? Orden::Cargada : Orden::Detenida;
}

bool TCargaEntrada::cargue_consolidacion(int id)
{
    const ColumnasLinea &c = m_e.reglas.col;
    if (!m_e.doc.num_lineas() == 0) {
        if (!dialogs().yesNo(QStringLiteral("Perderá los items previamente digitados, Continuar?"), true)) return false;
        m_e.lineas.elimine_todas();
        m_e.doc.contador_lineas = 0;
    }
    m_e.doc.asigne(QStringLiteral("ENTR_CONSOLIDA"), id);
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("select arti_cod, cofa_codbar, cofa_bodega, cofa_cant, cofa_unidad, cofa_prunit,cofa_descite, "
                       "cofa_dtoite, COFA_LOTE,LOTE_VENCE, cofa_lista, code_obsit, code_ref, cofa_idori from "
                       "consolidado_faltantes where cofa_id = ? order by cofa_item"),
        {id});
    for (const QVariantList &r : filas) {
        Campos campos{{c.codbar, r.value(1)}, {c.cantidad, r.value(3)}, {c.unidad, r.value(4)}};
        // An order line without its own description keeps the article's.
        if (!texto(r.value(6)).isEmpty()) campos.append({c.descripcion, r.value(6)});
        if (!texto(r.value(11)).isEmpty()) campos.append({c.obs, r.value(11)});
        if (!cargue_linea(campos)) return false;
    }
    return true;
}

bool TCargaEntrada::cargue_salida(const QString &prefijo, const QString &numero)
{
    const ColumnasLinea &c = m_e.reglas.col;
    const QVariant id = fdm->Velmora.scalar(
        QStringLiteral("Select sali_id from salidas where pref_pre = ? and sali_numero = ?"), {prefijo, numero});
    if (!id.isValid() || id.isNull()) return false;
    if (!dialogs().yesNo(QStringLiteral("Desea traer los items de la salida ") + prefijo + numero + QLatin1Char('?'), true))
        return false;
    avise(QStringLiteral("Trayendo items de la salida..."));
    reemplace(QStringLiteral("Perderá los items actuales y se reemplazarán por las existencias a la fecha"));
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("select ARTI_COD,SADE_CANT,SADE_UNIDAD,SADE_LOTE from SALIDAS_DETALLE where SALI_ID = ? "
                       "order by SADE_ITEM"),
        {id});
    if (filas.isEmpty()) {
        avise(QString());
        dialogs().message(DialogService::Information, QStringLiteral("No hay artículos en la salida."));
        return true;
    }
    for (const QVariantList &r : filas) {
        Campos campos{{c.codbar, r.value(0)}, {c.cantidad, r.value(1)}, {c.unidad, r.value(2)}};
        if (!texto(r.value(3)).isEmpty()) campos.append({c.lote, r.value(3)});
        if (!cargue_linea(campos)) break;
    }
    avise(QString());
    return true;
}

bool TCargaEntrada::cargue_negativos()
{
    TCapturaDocumento &doc = m_e.doc;
    const ColumnasLinea &c = m_e.reglas.col;
    const QString bodega = doc.valor(QStringLiteral("BODE_COD")).toString();
    const QDate fecha = doc.valor(QStringLiteral("ENTR_FECHA")).toDate();
    if (!dialogs().yesNo(QStringLiteral("Desea traer las existencias negativas del rango indicado en la bodega ") + bodega +
                             QStringLiteral(" a la fecha ") + fecha.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('?'),
                         true))
        return false;
    avise(QStringLiteral("Trayendo existencias negativas..."));
    reemplace(QStringLiteral("Perderá los items actuales y se reemplazarán por las existencias a la fecha"));
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("select CODIGO,CANT,UNIDAD,LOTE, COSTO from existencias_desde_hasta(?, '', 'zz','','zz', ?, ?, "
                       "'C','G','L','N','N','N','N','N',0,0) where cant < 0"),
        {fecha.addDays(1), bodega, bodega});
    if (filas.isEmpty()) {
        avise(QString());
        dialogs().message(DialogService::Information, QStringLiteral("No hay artículos en la bodega a esa fecha."));
        return false;
    }
    for (const QVariantList &r : filas) {
        const QString codigo = texto(r.value(0)), unidad = texto(r.value(2));
        Campos campos{{c.codbar, codigo}, {c.cantidad, -r.value(1).toDouble()}, {c.unidad, unidad}};
        if (!texto(r.value(3)).isEmpty()) campos.append({c.lote, r.value(3)});
        const bool seguir = cargue_linea(campos, [&] {
            TEdicionLineas &l = m_e.lineas;
            double costo = r.value(4).toDouble();
            double niif = fdmart->costo_promedio_niif(codigo, unidad, fecha);
            if (l.impuestos_incluidos()) {
                const double iva = l.linea.value(c.iva_porc).toDouble();
                costo *= 1 + iva / 100;
                niif *= 1 + iva / 100;
                if (m_e.config.consumo_en_costo) {
                    const double extra = l.linea.value(c.factor).toDouble() * l.linea.value(c.consumo).toDouble();
                    costo += extra;
                    niif += extra;
                }
            }
            l.asigne(c.costo, TfdmArt::fijo4(costo));
            l.asigne(c.costo_niif, TfdmArt::fijo4(niif));
        });
        if (!seguir) break;
    }
    avise(QString());
    return true;
}

bool TCargaEntrada::cargue_seleccion()
{
    const ColumnasLinea &c = m_e.reglas.col;
    const QString id = fdmart->id_seleccion;
    if (id.isEmpty()) return false;
    fdmart->id_seleccion.clear();
    if (m_e.lineas.abierta()) m_e.lineas.cierre();
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("SELECT ARTI_COD FROM CONSOLIDE_ARTICULOS WHERE CONA_ID = ? ORDER BY CONA_ITEM"), {id.toInt()});
    for (const QVariantList &r : filas)
        if (!cargue_linea({{c.codbar, r.value(0)}, {c.cantidad, 1.0}})) break;
    return true;
}
