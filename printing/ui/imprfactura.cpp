/*
 * Prints one sales invoice chosen before the window opens. The constructor takes the id from
 * fdmfact, loads the invoice and keeps it in m_impresion; every print then reloads it and reads
 * the settings again. If no invoice was loaded the window still opens, but printing does nothing.
 */
#include "printing/ui/imprfactura.h"

#include "accounting/dmfact.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/imprfactura.h"
#include "printing/ui/teclasimpresion.h"
#include "shell/dm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfimprfactura);

Tfimprfactura::Tfimprfactura(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Impresión de facturas"));
    auto *v = new QVBoxLayout(this);
    lTexto = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar la factura"));
    lTexto->setWordWrap(true);
    lTexto->setAlignment(Qt::AlignCenter);
    v->addWidget(lTexto);
    auto *c = new QHBoxLayout;
    c->addWidget(new QLabel(QStringLiteral("Número de copias a imprimir:")));
    Copias = new QSpinBox;
    Copias->setRange(1, 99);
    c->addWidget(Copias);
    c->addStretch();
    v->addLayout(c);
    ckmoneda = new QCheckBox(QStringLiteral("Imprimir factura en moneda extranjera"));
    v->addWidget(ckmoneda);
    auto *h = new QHBoxLayout;
    bImprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    bEmail = new QPushButton(QStringLiteral("F12:Email"));
    bWhatsapp = new QPushButton(QStringLiteral("F7:Whatsapp"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    // E-mail and messaging come with their own step.
    bEmail->setEnabled(false);
    bWhatsapp->setEnabled(false);
    for (auto *b : {bImprimir, bEmail, bWhatsapp, bSalir}) {
        // Otherwise Enter on a focused button would click it, even bSalir; this way the key
        // reaches keyPressEvent and prints.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(bImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);

    const QString id = fdmfact ? fdmfact->factura_imprimir : QString();
    // The id serves one window only: cleared here, it cannot make a later window print the same
    // invoice again.
    if (fdmfact) fdmfact->factura_imprimir.clear();
    ckmoneda->setVisible(false);
    if (!fdm || id.isEmpty()) return;
    FbConnection::guarded([&] {
        // The invoice is built in a local pointer and moved to m_impresion as the last step, so an
        // early return leaves the member null.
        auto p = std::make_unique<ImprFactura>(fdm->Velmora, id.toLongLong());
        p->cargue();
        if (!p->existe()) return;
        const double trm = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_TRM FROM FACTURAS WHERE FACT_ID = ?"), {id}).toDouble();
        // The foreign currency choice is offered only for a real exchange rate: 4000 shows the
        // box, while 1 or 0 hides it. A null rate also converts to 0.
        ckmoneda->setVisible(trm != 1 && trm != 0);
        m_impresion = std::move(p);
    });
}

// Defined here because the unique_ptr needs the full ImprFactura type to delete it, and the header
// only declares the class.
Tfimprfactura::~Tfimprfactura() = default;

void Tfimprfactura::imprimir()
{
    // A loaded invoice also means that fdm was set when the window was built, and the code below
    // relies on it.
    if (!m_impresion) return;
    FbConnection::guarded([&] {
        ImprFactura &p = *m_impresion;
        // The tick counts only while the box is on offer.
        p.extranjera = ckmoneda->isVisible() && ckmoneda->isChecked();
        // Reloads the rows on each press, in the item order that the setting asks for at that
        // moment.
        p.cargue(ImprFactura::clausula_orden(
            fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QStringLiteral("ORDENAR ITEMS POR CODIGO DE ARTICULO"))));
        const bool por_items = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                                                  QStringLiteral("SELECCIONAR FORMATO DE IMPRESION SEGUN NUMERO DE ITEMS")) ==
                               QLatin1String("SI");
        const bool previsualizar = fdm->configuracion(fdm->modulo, QStringLiteral("GENERAL"),
                                                      QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
        p.imprima_original(p.prefijo_formato(m_formatoGeneral, por_items), previsualizar);
    });
}

void Tfimprfactura::keyPressEvent(QKeyEvent *e)
{
    const bool atendida = TeclasImpresion::atienda(
        e,
        [this](bool base) {
            if (base) m_formatoGeneral = true;
            imprimir();
        },
        [this] { reject(); });
    if (!atendida) QDialog::keyPressEvent(e);
}
