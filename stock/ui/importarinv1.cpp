/*
 * Builds the first step of the import wizard and records its choices in the record returned by
 * TImportacionInventario::traspaso(), which the later steps go on to fill and read. The document
 * group matters only for the Saldos kind, and tipo_elegido enables it accordingly. Siguiente,
 * reached by the button or F2, checks that data before it opens step 2 by class name.
 */
#include "stock/ui/importarinv1.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "stock/importacion.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfimportarinv1);

Tfimportarinv1::Tfimportarinv1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfimportarinv1"));
    setWindowTitle(QStringLiteral("Importación de datos inventario"));
    // Closing destroys the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *grupo = new QGroupBox(QStringLiteral("Importar: "), this);
    auto *lg = new QVBoxLayout(grupo);
    Importar = new QButtonGroup(this);
    const QStringList tipos = TImportacionInventario::tipos();
    // The button id is the position in tipos(), and Siguiente stores it as the import kind. The
    // list's order must therefore agree with constants such as Saldos: the third text gets id 2
    // and the name Tipo2.
    for (int i = 0; i < tipos.size(); ++i) {
        auto *r = new QRadioButton(tipos[i], grupo);
        r->setObjectName(QStringLiteral("Tipo%1").arg(i));
        Importar->addButton(r, i);
        lg->addWidget(r);
    }
    // No signal is connected yet, so this does not run tipo_elegido; the document group is
    // disabled by hand further down.
    Importar->button(0)->setChecked(true);

    Documento = new QGroupBox(QStringLiteral("Datos del documento "), this);
    Fecha = new QDateEdit(fdm->hoy(), Documento);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setCalendarPopup(true);
    Fecha->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    Prefijo = new QComboBox(Documento);
    Prefijo->setObjectName(QStringLiteral("Prefijo"));
    Numero = new QLineEdit(Documento);
    Numero->setObjectName(QStringLiteral("Numero"));
    Numero->setMaxLength(20);
    Bodega = new QComboBox(Documento);
    Bodega->setObjectName(QStringLiteral("Bodega"));
    FbConnection::guarded([&] {
        // Combo rows and m_prefijos are filled in the same order and share their index, so the
        // combo must not be sorted or added to separately.
        m_prefijos = TImportacionInventario::prefijos();
        for (const auto &p : m_prefijos) Prefijo->addItem(p.prefijo);
        Bodega->addItems(TImportacionInventario::bodegas());
    });
    auto *fd = new QFormLayout(Documento);
    fd->addRow(QStringLiteral("Fecha:"), Fecha);
    fd->addRow(QStringLiteral("Prefijo:"), Prefijo);
    fd->addRow(QStringLiteral("Número inicial:"), Numero);
    fd->addRow(QStringLiteral("Bodega:"), Bodega);
    Documento->setEnabled(false);

    QHBoxLayout *fila = nullptr;
    QFrame *panel = Ventanas::panel_botones(this, &fila);
    connect(Ventanas::boton(fila, QStringLiteral("F2: Siguiente"), QStringLiteral("Siguiente")), &QPushButton::clicked, this,
            &Tfimportarinv1::Siguiente);
    fila->addStretch();
    connect(Ventanas::boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { Ventanas::cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(grupo);
    lay->addWidget(Documento);
    lay->addStretch();
    lay->addWidget(panel);

    // A click or the arrow keys: the entry's data follows the chosen kind.
    connect(Importar, &QButtonGroup::idToggled, this, &Tfimportarinv1::tipo_elegido);
    connect(Prefijo, &QComboBox::currentIndexChanged, this, &Tfimportarinv1::prefijo_elegido);
    // The first prefix became current while the combo was being filled, before the connection
    // above, so its number has to be set by this direct call.
    prefijo_elegido();
    setFixedSize(405, 380);
    setProperty("tamano_fijo", true);
}

void Tfimportarinv1::tipo_elegido()
{
    // Changing the kind emits idToggled for both the button left and the one chosen; asking for
    // checkedId gives the right answer in either call.
    Documento->setEnabled(Importar->checkedId() == TImportacionInventario::Saldos);
}

void Tfimportarinv1::prefijo_elegido()
{
    const int i = Prefijo->currentIndex();
    // An empty combo has index -1 and leaves the number alone. Otherwise the prefix's current
    // number replaces whatever was typed.
    if (i >= 0 && i < m_prefijos.size()) Numero->setText(m_prefijos[i].actual);
}

bool Tfimportarinv1::Siguiente()
{
    auto &a = TImportacionInventario::traspaso();
    // Empties the whole shared record, so that no file or document data from an earlier run
    // reaches this one.
    a = {};
    a.tipo = Importar->checkedId();
    if (a.tipo == TImportacionInventario::Saldos) {
        TImportacionInventario::Documento &d = a.documento;
        d.fecha = Fecha->date();
        d.prefijo = Prefijo->currentText();
        d.numero = Numero->text();
        d.bodega = Bodega->currentText();
        const int i = Prefijo->currentIndex();
        d.ivainc = i >= 0 && i < m_prefijos.size() ? m_prefijos[i].ivainc : QStringLiteral("N");
        QString motivo;
        // Two ways to be refused: the guarded call itself fails, or it gives a reason, which is
        // displayed. An empty reason means accepted.
        if (!FbConnection::guarded([&] { motivo = TImportacionInventario::revise_documento(d); })) return false;
        if (!motivo.isEmpty()) {
            dialogs().info(motivo);
            Numero->setFocus();
            return false;
        }
        // Shows the number as revise_documento left it in d, since that is the one the import will
        // use.
        Numero->setText(d.numero);
    }
    Ventanas::abra(QStringLiteral("Tfimportarinv2"), this);
    return true;
}

void Tfimportarinv1::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers())) {
        if (e->key() == Qt::Key_F2) {
            Siguiente();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            Ventanas::cierre(this);
            return;
        }
    }
    QWidget::keyPressEvent(e);
}
