/*
 * Asks for a warehouse, a date, a prefix and the zero-stock option, and passes them to
 * consolide_ajustes, which returns the id of the resulting adjustment. When there is an id the
 * user may open the result, and the id reaches the Tfedtajuste window through the shared fdminv.
 * F2 and its button run the same Consolidar, while Esc and its button close the surrounding MDI
 * frame if there is one.
 */
#include "stock/ui/consolajuste.h"
#include "catalog/listascatalogo.h"

#include "platform/campodigitado.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "stock/ajuste.h"
#include "stock/ui/capturadocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsolajuste);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
} // namespace

Tfconsolajuste::Tfconsolajuste(QWidget *parent) : QWidget(parent)
{
    setObjectName(t("Tfconsolajuste"));
    setWindowTitle(t("Consolidar ajustes"));
    if (fdm) fdm->ConfigurarProviders(this);
    m_bodega = new QComboBox;
    m_fecha = new CampoFecha(t("Fecha"));
    m_fecha->setDate(fdm ? fdm->hoy() : QDate::currentDate());
    m_prefijo = new QLineEdit;
    m_prefijo->setMaxLength(4);
    vigile_texto(m_prefijo, t("Prefijo"));
    m_ceros = new QCheckBox(t("Agregar artículos sin contar con existencia cero"));
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(t("Bodega:")), 0, 0);
    g->addWidget(m_bodega, 0, 1);
    g->addWidget(new QLabel(t("Fecha:")), 1, 0);
    g->addWidget(m_fecha, 1, 1);
    g->addWidget(new QLabel(t("Prefijo:")), 2, 0);
    g->addWidget(m_prefijo, 2, 1);
    g->addWidget(m_ceros, 3, 0, 1, 2);
    auto *barra = new QHBoxLayout;
    auto *f2 = new QPushButton(t("F2: Consolidar"));
    auto *esc = new QPushButton(t("Esc:Salir"));
    // With no focus policy and no auto-default, a click leaves the focus in the field being edited
    // and Enter does not press either button.
    for (QPushButton *b : {f2, esc}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
    }
    connect(f2, &QPushButton::clicked, this, &Tfconsolajuste::Consolidar);
    connect(esc, &QPushButton::clicked, this, [this] {
        if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
        else close();
    });
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(barra);
    FbConnection::guarded([this] {
        // A branch of 0 is passed as a null QVariant, not as the number; branch 3 is passed as 3.
        // The label is for reading, and the trimmed code kept as item data is what Consolidar
        // sends.
        for (const ParCodigo &b : ListasCatalogo::bodegas_de_sucursal(fdm->sucursal != 0 ? QVariant(fdm->sucursal) : QVariant()))
            m_bodega->addItem(Listas::rotulo(b, t(" - ")), b.codigo.toString().trimmed());
    });
    setFixedSize(343, 186);
}

void Tfconsolajuste::Consolidar()
{
    // Starting at 0 makes a call that does not finish look like one without a result: no question
    // and no window.
    int id = 0;
    FbConnection::guarded([&] {
        id = consolide_ajustes(m_fecha->date(), m_prefijo->text(), m_bodega->currentData().toString(), m_ceros->isChecked());
    });
    if (id == 0 || !dialogs().yesNo(t("Ajustes correctamente consolidados. Desea Consultar el resultado?"))) return;
    // The id has to be in place before the window opens, since abra is given only the window's
    // name and its parent.
    fdminv->id_ajuste() = QString::number(id);
    Ventanas::abra(t("Tfedtajuste"), this);
}

void Tfconsolajuste::keyPressEvent(QKeyEvent *e)
{
    // Only Alt, Ctrl and Shift are tested, so other modifier bits, such as the keypad's, do not
    // block F2 or Esc.
    if ((e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) == Qt::NoModifier) {
        if (e->key() == Qt::Key_F2) {
            Consolidar();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
            else close();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}
