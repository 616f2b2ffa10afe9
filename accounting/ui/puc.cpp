/*
 * Configures a search list over the chart of accounts for two uses: picking one row for a modal
 * caller, or creating accounts from the marked rows. elija lends the window the address of a local
 * optional, which the chosen-row callback fills. CrearSeleccionados empties it before closing, so
 * the caller sees no pick. When elija isn't the opener, m_destino stays null and choosing a row
 * delivers nothing.
 */
#include "accounting/ui/puc.h"

#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <algorithm>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfpuc);

namespace {
// Takes the address of m_destino, not its value: this runs before the base class and the member
// are initialised, and elija sets the pointer later still. The callbacks must therefore read it
// when they are called.
VentanaListaBusqueda::Definicion lista_puc(Tfpuc *self, std::optional<FilaPuc> **destino)
{
    using A = VentanaListaBusqueda::Accion;
    VentanaListaBusqueda::Definicion d;
    d.clase = QStringLiteral("Tfpuc");
    d.titulo = QStringLiteral("Plan Unico de Cuentas");
    d.consulta = QStringLiteral("QPuc");
    d.archivo = QStringLiteral("PlanUnico");
    d.tamano = QSize(615, 375);
    d.texto_por = QStringLiteral("Buscar en:");
    d.texto_codigo = QStringLiteral("&Código");
    d.texto_nombre = QStringLiteral("No&mbre");
    d.texto_cualquier = QStringLiteral("Buscar e&n cualquier posición");
    // Read once while the window is built and captured by value, so later searches keep the same
    // kind.
    const int tipo = Tpuc::tipo();
    d.sql_por_titulo = [tipo](bool por_nombre, const QString &texto, bool cualquier, const QString &orden,
                              QVariantList &params) { return Tpuc::sql(tipo, por_nombre, texto, cualquier, params, orden); };
    // Fields, titles and widths pair by position, seven of each; a new column needs an entry in
    // all three.
    d.campos = {QStringLiteral("PUC_COD"),     QStringLiteral("PUC_NOM"), QStringLiteral("PUC_TERC"), QStringLiteral("PUC_RETEN"),
                QStringLiteral("PUC_CTAAJUS"), QStringLiteral("PUC_AJDB"), QStringLiteral("PUC_CTACORR")};
    d.titulos = {QStringLiteral("Código"), QStringLiteral("Nombre de la cuenta"), QStringLiteral("Terc"), QStringLiteral("Reten"),
                 QStringLiteral("Cta.Ajuste"), QStringLiteral("Aj. D/C"), QStringLiteral("Cta.Correc")};
    d.anchos = {80, 236, 36, 44, 70, 54, 70};
    d.casillas = {QStringLiteral("PUC_TERC"), QStringLiteral("PUC_RETEN")};
    d.fila_completa = true;
    d.botones = {{A::Selecciona, QStringLiteral("Enter:Selecciona"), QStringLiteral("Selecciona")},
                 {A::Otra, QStringLiteral("Crear Seleccionados"), QStringLiteral("CrearSeleccionados"),
                  [self](const QString &) { self->CrearSeleccionados(); }, Qt::Key_F11}};
    // The chosen row goes to the modal caller that waits for it.
    d.elegido = [self, destino](const QString &) {
        if (!*destino) return;
        ClientDataSet *ds = self->ds();
        const int f = self->grilla()->filaActual();
        if (!ds->active() || f < 0) return;
        QVariantList v;
        // Values are taken by data-set column, so Tpuc::fila depends on the column order of the
        // query.
        for (int c = 0; c < 7; ++c) v << ds->rowValue(f, c);
        **destino = Tpuc::fila(v);
    };
    return d;
}
} // namespace

Tfpuc::Tfpuc(QWidget *parent) : VentanaListaBusqueda(lista_puc(this, &m_destino), parent)
{
    // Several rows are marked for "Crear Seleccionados".
    grilla()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Opened from a menu it only creates accounts; the picker shows "Enter:Selecciona".
    if (QWidget *b = boton(QStringLiteral("Selecciona"))) b->hide();
    // This picker's exit button has always read so.
    if (auto *b = qobject_cast<QPushButton *>(boton(QStringLiteral("Salir")))) b->setText(QStringLiteral("Esc:Salirr"));
}

std::optional<FilaPuc> Tfpuc::elija(QWidget *desde)
{
    // The window writes into this local through m_destino, so it must be done with it before abra
    // returns.
    std::optional<FilaPuc> fila;
    Apertura a = modal();
    a.prepare = [&fila](QWidget *w) {
        auto *p = qobject_cast<Tfpuc *>(w);
        if (!p) return;
        p->m_destino = &fila;
        if (QWidget *b = p->boton(QStringLiteral("Selecciona"))) b->show();
    };
    abra(QStringLiteral("Tfpuc"), desde, a);
    return fila;
}

QStringList Tfpuc::marcados() const
{
    QList<int> filas;
    // selectedRows gives no grid order, hence the sort: rows marked 7 and then 3 yield the code of
    // row 3 first.
    for (const QModelIndex &i : grilla()->selectionModel()->selectedRows()) filas << i.row();
    std::sort(filas.begin(), filas.end());
    QStringList codigos;
    for (int r : std::as_const(filas)) {
        // A view row need not be the data-set row, so it is translated first; a negative result is
        // skipped.
        const int f = grilla()->filaDatos(grilla()->model()->index(r, 0));
        if (f >= 0) codigos << ds()->rowValue(f, 0).toString().trimmed();
    }
    return codigos;
}

void Tfpuc::CrearSeleccionados()
{
    Tpuc::cree(marcados());
    // A modal caller gets a cancellation.
    if (m_destino) m_destino->reset();
    // Cleared before closing, so nothing that runs during the close can fill the caller's
    // optional.
    m_destino = nullptr;
    cierre(this);
}
