/*
 * Drives the print, e-mail and export of one purchase order from a dialog. The constructor takes
 * the order's id, fills the two warehouse lists and builds the ImprOrden that the commands work
 * through. Print and e-mail first copy the chosen range into that object and then load it, in that
 * order. If the data module is absent or the load fails, m_impresion stays null, and each command
 * then just closes the window.
 */
#include "purchases/ui/improrden.h"
#include "catalog/listascatalogo.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/ui/dialogoimpresion.h"
#include "printing/ui/teclasimpresion.h"
#include "purchases/dmcmp.h"
#include "purchases/improrden.h"
#include "shell/tipodocumento.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprorden);

Tfimprorden::Tfimprorden(QWidget *parent) : QDialog(parent)
{
    const auto p = DialogoImpresion::arme(this, QStringLiteral("Imprimir orden compra"), QSize(359, 178),
                                          QStringLiteral("Prepare la impresora y presione Imprimir para generar la orden"),
                                          {QStringLiteral("Esc:Salir"), QStringLiteral("F12:Email"), QStringLiteral("F2: Imprimir"),
                                           QStringLiteral("F5: Exportar")});
    // The buttons come back in the order of the captions given to arme(), so at(0) is "Esc:Salir"
    // and at(3) is "F5: Exportar". Reordering the captions means reordering these four lines.
    lTexto = p.texto;
    bSalir = p.botones.at(0);
    bEmail = p.botones.at(1);
    bImprimir = p.botones.at(2);
    bExportar = p.botones.at(3);
    auto *g = new QGroupBox(QStringLiteral("Rango de Bodegas"));
    auto *f = new QFormLayout(g);
    cbDesde = new QComboBox;
    cbHasta = new QComboBox;
    for (QComboBox *c : {cbDesde, cbHasta}) {
        // The first entry is blank and carries an empty code, so a list left untouched gives an
        // empty limit to tome_rango().
        c->addItem(QString(), QString());
        c->setEditable(false);
    }
    f->addRow(QStringLiteral("Desde:"), cbDesde);
    f->addRow(QStringLiteral("Hasta:"), cbHasta);
    chPorBodega = new QCheckBox(QString::fromUtf8("Imprimir una página por cada bodega"));
    f->addRow(chPorBodega);
    p.layout->insertWidget(0, g);
    connect(bImprimir, &QPushButton::clicked, this, &Tfimprorden::imprimir);
    connect(bEmail, &QPushButton::clicked, this, &Tfimprorden::email);
    connect(bExportar, &QPushButton::clicked, this, &Tfimprorden::exportar);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    // The order's id is taken once and the field cleared.
    const qint64 id = TipoDocumento::tome_documento(23);
    if (!fdm) return;
    // The warehouse lists and the print object are filled under one guard. When any step fails the
    // object is dropped, and the null pointer is what tells the commands that there is nothing to
    // print.
    if (!FbConnection::guarded([&] {
        for (const ParCodigo &b : ListasCatalogo::bodegas()) {
            const QString cod = b.codigo.toString().trimmed();
            const QString texto = Listas::rotulo(b, QStringLiteral(" - "));
            cbDesde->addItem(texto, cod);
            cbHasta->addItem(texto, cod);
        }
        m_impresion = std::make_unique<ImprOrden>(fdm->Velmora, id);
        m_impresion->carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
    }))
        m_impresion.reset();
}

// Defined here and not in the header because unique_ptr needs the complete ImprOrden to delete it,
// and the header only declares that class by name.
Tfimprorden::~Tfimprorden() = default;

// Needs a non-null m_impresion, which both callers check first. It has to run before cargue() so
// that the load finds the range the user sees.
void Tfimprorden::tome_rango()
{
    m_impresion->desde = cbDesde->currentData().toString();
    m_impresion->hasta = cbHasta->currentData().toString();
    m_impresion->por_bodega = chPorBodega->isChecked();
}

void Tfimprorden::termine()
{
    accept();
}

void Tfimprorden::imprimir()
{
    if (m_impresion) {
        FbConnection::guarded([&] {
            tome_rango();
            m_impresion->cargue();
            m_impresion->imprima();
        });
    }
    termine();
}

void Tfimprorden::email()
{
    if (!m_impresion) return termine();
    // Starts as Error so that a database failure inside the guard, which leaves r unassigned,
    // closes the window like any other finished attempt.
    EntregaDocumento::Resultado r = EntregaDocumento::Resultado::Error;
    FbConnection::guarded([&] {
        tome_rango();
        m_impresion->cargue();
        r = m_impresion->correo();
    });
    // These two results keep the window open, with its range still chosen, so the user can try
    // again or print instead.
    if (r == EntregaDocumento::Resultado::SinCuenta || r == EntregaDocumento::Resultado::SinDestinatario) return;
    termine();
}

void Tfimprorden::exportar()
{
    if (m_impresion) {
        // The kinds of the save dialog, in the order of ImprOrden::nombre_exportacion.
        const QStringList partes = ImprOrden::filtro_exportacion().split(QLatin1Char('|'));
        QStringList filtros;
        // The filter text alternates description and pattern, split by '|'. Four pieces such as
        // "A|*.a|B|*.b" give the descriptions at 0 and 2, "A" and "B"; a last piece without its
        // pair is skipped.
        for (int i = 0; i + 1 < partes.size(); i += 2) filtros << partes.at(i);
        QString elegido = filtros.value(0);
        const QString nombre = dialogs().saveFileName(QStringLiteral("Guardar"), QStringLiteral("Ordencmp"),
                                                      filtros.join(QStringLiteral(";;")), &elegido);
        if (nombre.isEmpty()) return termine(); // a cancelled dialog writes nothing
        FbConnection::guarded([&] {
            QString error;
            // The position of the chosen description is the export kind. indexOf gives -1 for a
            // text that is not in the list, and max turns that into 0, the first kind.
            if (!m_impresion->exporte(nombre, std::max(0, int(filtros.indexOf(elegido))), &error)) dialogs().error(error);
        });
    }
    termine();
}

void Tfimprorden::keyPressEvent(QKeyEvent *e)
{
    // F12 and F5 act through their buttons only; F10 prints nothing here.
    if (e->key() == Qt::Key_F10) return;
    // The handler's bool argument is ignored, so each print key it recognises does the same as the
    // button. Keys it does not take go on to QDialog.
    if (!TeclasImpresion::atienda(e, [this](bool) { imprimir(); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
