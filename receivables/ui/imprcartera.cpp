/*
 * Lays out the small window the five customer print forms share, and runs the print job behind it.
 * The constructor builds the controls, fixes the size and place, takes the document id from the
 * hand-over of its kind and opens an ImprCartera job on it. The job is held in m_impresion, which
 * is null when the opening failed, so the later steps test it first. Printing passes the currency
 * choice to that job, and the window closes afterwards.
 */
#include "receivables/ui/imprcartera.h"

#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/ui/dialogoimpresion.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprimeplicacion);
VELMORA_REGISTER_WINDOW(Tfimprimeanticiposcar);
VELMORA_REGISTER_WINDOW(Tfimprdevcheque);
VELMORA_REGISTER_WINDOW(Tfimprimenotadebitocar);
VELMORA_REGISTER_WINDOW(Tfimprimenotacreditocar);

TfimprCartera::TfimprCartera(ImprCartera::Documento d, QWidget *parent) : QDialog(parent), m_doc(d)
{
    const bool cheque = d == ImprCartera::Documento::DevolucionCheque;
    using D = ImprCartera::Documento;
    // The last size is the advance's, the one kind not tested by name.
    const QSize tamano = d == D::Aplicacion    ? QSize(372, 176)
                         : cheque              ? QSize(246, 176)
                         : d == D::NotaDebito  ? QSize(355, 176)
                         : d == D::NotaCredito ? QSize(360, 163)
                                               : QSize(357, 176);
    setWindowTitle(ImprCartera::titulo(d));
    auto *v = new QVBoxLayout(this);
    auto *l = new QLabel(ImprCartera::texto_listo(d));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l, 1);
    // For the other three kinds m_moneda stays null, so each later use of it tests the pointer
    // first.
    if (d == D::NotaDebito || d == D::NotaCredito) {
        m_moneda = new QCheckBox(QStringLiteral("Imprimir nota en moneda extranjera"));
        m_moneda->setObjectName(QStringLiteral("ckmoneda"));
        m_moneda->setVisible(false);
        v->addWidget(m_moneda);
    }
    auto *h = new QHBoxLayout;
    auto *salir = new QPushButton(QStringLiteral("Esc:Salir"));
    auto *email = new QPushButton(QStringLiteral("F12:Email"));
    auto *imprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    for (auto *b : {salir, email, imprimir}) {
        // Without this, Enter would press one of the dialog's buttons.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    connect(imprimir, &QPushButton::clicked, this, &TfimprCartera::imprimir);
    // The form's own size, wider where the screen's font needs it for the buttons' captions.
    setFixedSize(tamano.expandedTo(minimumSizeHint()));
    // Centred in the main window's client area with the form's allowances.
    if (QWidget *w = parent ? parent->window() : nullptr) {
        // In a parent 1000 wide and 700 high, the application at 372 by 176 gets left
        // (1000-372-80)/2 = 274 and top (700-176-80)/2 = 222. A parent smaller than the window
        // gives a negative result, which is raised to 0 below.
        const int ma = cheque ? 140 : 80, mw = cheque ? 150 : 80;
        const int top = int(std::ceil((w->height() - height() - ma) / 2.0));
        const int left = int(std::ceil((w->width() - width() - mw) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }

    const qint64 id = TipoDocumento::tome_documento(ImprCartera::tipo_de(d));
    DialogoImpresion::sin_impresoras(this);
    // The job is stored before abra runs, so a failure there would leave an unopened job in
    // m_impresion; the reset drops it and F2 then only closes the window.
    if (!FbConnection::guarded([&] {
            auto p = std::make_unique<ImprCartera>(fdm->Velmora, d, id);
            p->carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
            m_impresion = std::move(p);
            m_impresion->abra();
        }))
        m_impresion.reset();
    // Shown, ticked, only for a note in foreign currency.
    if (m_moneda && m_impresion && m_impresion->extranjera()) {
        m_moneda->setChecked(true);
        m_moneda->setVisible(true);
    }
}

TfimprCartera::~TfimprCartera() = default;

void TfimprCartera::imprimir()
{
    if (m_impresion) FbConnection::guarded([&] {
            // The choice must reach the job before imprima. For a note in pesos the box was never
            // ticked, so false is passed.
            if (m_moneda) m_impresion->moneda_extranjera = m_moneda->isChecked();
            m_impresion->imprima();
        });
    accept();
}

void TfimprCartera::keyPressEvent(QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    // Alt alone with a key stops here, so Alt+F4 or Alt+F2 is not taken for the plain key. Ctrl
    // and Shift are let through: Shift+F2 prints as F2 does.
    if (m == Qt::AltModifier) return;
    switch (e->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_F2: imprimir(); return;
    case Qt::Key_F4:
        if (m_doc != ImprCartera::Documento::DevolucionCheque) {
            reject();
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}
