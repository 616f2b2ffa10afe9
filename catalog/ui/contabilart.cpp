/*
 * Edits the accounts and the tax rates of an article on two tabs, each backed by its own dataset
 * in TContabilart. The kCampos table drives both tabs: the constructor makes one editor per row
 * and files it in m_campos under its column. Leaving an editor calls deje, which checks the text
 * and stores it in the dataset, and muestre then repaints the editors from the datasets. Grabar
 * and Salir end the work through the core. The caller must leave the article, group and rate codes
 * in fdm before creating the window.
 */
#include "catalog/ui/contabilart.h"
#include "platform/campodigitado.h"

#include "shell/ui/campocuenta.h"
#include "catalog/contabilart.h"
#include "platform/clientdataset.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfcontabilart);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// One editor of the form. A null columna_niif means that both datasets use the same column name;
// solo_local keeps the row off the second tab.
struct Campo
{
    const char *local, *niif; // labels of the two tabs (niif null: the local label)
    const char *columna, *columna_niif;
    bool numero = false;
    bool solo_local = false;
};
// The order of the rows is the layout, two editors to a grid line. The row marked solo_local is
// the last one, so leaving it out does not shift the others between the tabs.
const Campo kCampos[] = {
    {"Inventario/Compras:", nullptr, "COAR_CTAINV", nullptr},
    {"Compras:", nullptr, "COAR_CTACOMP", nullptr},
    {"Ventas:", nullptr, "COAR_CTAVNT", nullptr},
    {"Costo ventas:", nullptr, "COAR_CTACOS", nullptr},
    {"I.V.A. en compras:", nullptr, "COAR_CTAIVAC", nullptr},
    {"I.V.A. en ventas:", nullptr, "COAR_CTAIVAV", nullptr},
    {"Estampilla/Consumo:", nullptr, "COAR_CTACONS", nullptr},
    {"Fomento:", "Fomento ventas:", "COAR_CTAFOMENTO", nullptr},
    {"Consumo ventas:", nullptr, "COAR_CTACONSV", nullptr},
    {"Consumo dev. ventas:", "Consumo dev. venta:", "COAR_CTACONSDV", nullptr},
    {"Consumo costo vta:", nullptr, "COAR_CTACONSCOS", "COAR_CTACONSCOSN"},
    {"IVA Devoluciones:", nullptr, "COAR_CTAIVADV", nullptr},
    {"IVA Dev. Compras:", nullptr, "COAR_CTAIVADC", nullptr},
    {"Devoluciones:", nullptr, "COAR_CTADEV", nullptr},
    {"AutoRenta:", nullptr, "COAR_CTARTCREE", nullptr},
    {"Retefuente compras:", nullptr, "COAR_CTARTFTE", nullptr},
    {"Retefuente ventas:", nullptr, "COAR_CTARTFTEV", nullptr},
    {"Rete. ICA compras:", nullptr, "COAR_CTARTICA", nullptr},
    {"Rete. ICA ventas:", nullptr, "COAR_CTARTICAV", nullptr},
    {"Tarifa Retefuente:", nullptr, "COAR_RTFTE", nullptr, true},
    {"Base mínima:", nullptr, "COAR_RTBASE", nullptr, true},
    {"Tarifa Ret. CREE:", nullptr, "COAR_RTCREE", nullptr, true},
    {"Tarifa Ret. ICA:", nullptr, "COAR_RTICA", nullptr, true},
    {"Base mínima:", nullptr, "COAR_RTICAB", nullptr, true, true},
};

// Hands over a shared value and empties its source, so that each code serves one window only.
QString tome(QString &campo)
{
    const QString v = campo;
    campo.clear();
    return v;
}
} // namespace

Tfcontabilart::Tfcontabilart(QWidget *parent) : QWidget(parent)
{
    const QString articulo = tome(fdm->articulo_precios);
    const QString grupo = tome(fdm->grupo_consulta);
    const QString tarifa = tome(fdm->tarifa_consulta);
    m_core = new TContabilart(articulo, grupo, tarifa, this);
    // The core checks accounts through this callback and so needs no widget of its own; the final
    // false selects the local chart.
    m_core->revise_cuenta = [this](const QString &v) { return CampoCuenta::revise(this, v, QString(), false); };
    setObjectName(QStringLiteral("Tfcontabilart"));
    setWindowTitle(t("Contabilización artículo"));
    setFixedSize(539, 390);
    setProperty("tamano_fijo", true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pestanas"));
    for (int n = 0; n < 2; ++n) {
        auto *pagina = new QWidget(m_tabs);
        auto *g = new QGridLayout(pagina);
        g->setVerticalSpacing(2);
        int i = 0;
        for (const Campo &c : kCampos) {
            if (n == 1 && c.solo_local) continue;
            // For example, "Consumo costo vta:" edits COAR_CTACONSCOS on the first tab and
            // COAR_CTACONSCOSN on the second.
            const QString col = QString::fromLatin1(n == 1 && c.columna_niif ? c.columna_niif : c.columna);
            auto *e = new QLineEdit(pagina);
            // The suffix keeps object names apart, since most columns appear on both tabs. The
            // bare column name travels in the property, where eventFilter and Grabar read it.
            e->setObjectName(col + (n ? QStringLiteral("_niif") : QString()));
            e->setProperty("columna", col);
            e->setProperty("niif", n == 1);
            e->setMaxLength(c.numero ? 20 : 20);
            e->installEventFilter(this);
            // Label and editor take two grid columns: i = 5 gives grid row 2, with the label in
            // column 2 and the editor in column 3.
            g->addWidget(new QLabel(t(n == 1 && c.niif ? c.niif : c.local), pagina), i / 2, (i % 2) * 2);
            g->addWidget(e, i / 2, (i % 2) * 2 + 1);
            m_campos[n].insert(col, e);
            // Enter and the loss of focus can both raise this signal for one edit, so deje has to
            // bear being run twice. It does, because it writes only a value that differs from the
            // stored one.
            connect(e, &QLineEdit::editingFinished, this, [this, n, col] { deje(n == 1, col); });
            connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
            ++i;
        }
        m_tabs->addTab(pagina, n == 0 ? t("Colgap Dec.2649") : t("NIIF"));
    }
    v->addWidget(m_tabs, 1);
    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, t("F2: Grabar"), t("Grabar")), &QPushButton::clicked, this, &Tfcontabilart::Grabar);
    connect(boton(fila, t("F5:Sugerir"), t("Sugerir")), &QPushButton::clicked, this, &Tfcontabilart::Sugerir);
    fila->addStretch();
    connect(boton(fila, t("Esc:Salir"), t("Salir")), &QPushButton::clicked, this, &Tfcontabilart::Salir);
    muestre();
}

// Repaints both tabs from the datasets, dropping any text that was not stored. A closed dataset,
// or a column it lacks, leaves its editors as they are.
void Tfcontabilart::muestre()
{
    for (int n = 0; n < 2; ++n) {
        ClientDataSet &d = n ? m_core->niif() : m_core->local();
        if (!d.active()) continue;
        for (auto it = m_campos[n].constBegin(); it != m_campos[n].constEnd(); ++it) {
            if (d.fieldIndex(it.key()) < 0) continue;
            const QVariant x = d.value(it.key());
            // Keeps setText from notifying listeners, so a repaint is not mistaken for typing.
            const QSignalBlocker b(it.value());
            // Null shows as empty text, not as 0, which keeps "no value" distinct from a rate of
            // zero.
            it.value()->setText(x.isNull() ? QString()
                                : x.typeId() == QMetaType::QString ? x.toString().trimmed()
                                                                    : Digitado::texto_numero(x.toDouble()));
        }
    }
}

// Moves one editor's text into its dataset. The type of the dataset field, not the numero flag of
// kCampos, decides between number and account. Empty text is stored as null in both cases.
void Tfcontabilart::deje(bool niif, const QString &columna)
{
    ClientDataSet &d = niif ? m_core->niif() : m_core->local();
    QLineEdit *e = m_campos[niif].value(columna);
    if (!e || !d.active() || d.fieldIndex(columna) < 0) return;
    const bool numero = d.field(columna).metaType != QMetaType::QString;
    QString texto = e->text().trimmed();
    if (numero) {
        const ValorDigitado vd = Digitado::numero(e->property("columna").toString(), texto);
        // A refused number is not stored, and muestre puts the previous value back in the editor.
        if (!acepte_campo(vd, e)) {
            muestre();
            return;
        }
        if (d.value(columna).toDouble() != vd.valor.toDouble() || d.value(columna).isNull() != texto.isEmpty())
            d.setValue(columna, texto.isEmpty() ? QVariant() : vd.valor);
    } else if (texto != d.text(columna).trimmed()) {
        // "?" opens the tab's chart; the local tab's checked accounts are checked by the core.
        if (texto.startsWith(QLatin1Char('?')) && (niif || !TContabilart::validadas().contains(columna)))
            texto = CampoCuenta::revise(this, texto, d.text(columna).trimmed(), niif, false);
        // The field is read back below, since after this call the dataset may hold something other
        // than the text.
        d.setValue(columna, texto.isEmpty() ? QVariant() : QVariant(texto));
        // An account the chart refused (its box said why) takes the keyboard back.
        if (!texto.isEmpty() && d.text(columna).trimmed() != texto) devuelva_teclado(e);
    }
    muestre();
}

// A double click on an account editor opens the chart to choose from. On a numeric editor the
// event goes on to Qt's normal handling.
bool Tfcontabilart::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (auto *c = qobject_cast<QLineEdit *>(o)) {
            const QString col = c->property("columna").toString();
            const bool niif = c->property("niif").toBool();
            ClientDataSet &d = niif ? m_core->niif() : m_core->local();
            if (d.fieldIndex(col) >= 0 && d.field(col).metaType == QMetaType::QString) {
                // The NIIF tab's two return accounts belong to the local chart.
                const bool carta_niif = niif && col != QLatin1String("COAR_CTAIVADV") && col != QLatin1String("COAR_CTAIVADC");
                const QString elegida = CampoCuenta::elija(this, carta_niif, c->text().trimmed());
                // An empty result means nothing was chosen, and the current account stays. The
                // double click is consumed either way.
                if (!elegida.isEmpty()) {
                    d.setValue(col, elegida);
                    muestre();
                }
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void Tfcontabilart::Grabar()
{
    // F2 does not move the focus, so the editor in use may hold text that has not reached the
    // dataset. Storing it first keeps the last typed value from being lost.
    if (QWidget *f = focusWidget()) {
        if (auto *e = qobject_cast<QLineEdit *>(f)) deje(e->property("niif").toBool(), e->property("columna").toString());
    }
    // The window closes only if the core reports success; otherwise it stays open and shows what
    // the datasets now hold.
    if (m_core->grabe()) cierre(this);
    else muestre();
}

void Tfcontabilart::Sugerir()
{
    if (m_core->sugiera()) muestre();
}

void Tfcontabilart::Salir()
{
    m_core->cancele();
    cierre(this);
}

// Keys combined with modifiers go on to QWidget, so only the plain keys act on the window.
void Tfcontabilart::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_F5: Sugerir(); return;
    case Qt::Key_Escape: Salir(); return;
    default: QWidget::keyPressEvent(e);
    }
}
