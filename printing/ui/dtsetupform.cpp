/*
 * Lets the user choose destination, format, copies and duplex for a SistemaReporte before it runs.
 * configure() is the usual way in: asigne() loads the report's settings into the controls,
 * estado() enables what fits the chosen destination on each change, and aplique() writes the
 * choices back when OK is pressed. The dialog works on the caller's report through m_s, not on a
 * copy. The printer picked under "Configurar" is stored there at once, ahead of OK.
 */
#include "printing/ui/dtsetupform.h"

#include "platform/dialogservice.h"
#include "printing/sistemareporte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

TdtSetupForm::TdtSetupForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Opciones de impresión"));
    auto *v = new QVBoxLayout(this);
    auto *gd = new QGroupBox(QStringLiteral("Destino"));
    auto *g = new QGridLayout(gd);
    rbImpresora = new QRadioButton(QStringLiteral("&Impresora"));
    rbVista = new QRadioButton(QStringLiteral("&Vista preliminar"));
    rbArchivo = new QRadioButton(QStringLiteral("&Archivo"));
    lImpresora = new QLabel;
    bConfigurar = new QPushButton(QStringLiteral("Configurar"));
    eArchivo = new QLineEdit;
    bBuscar = new QToolButton;
    bBuscar->setText(QStringLiteral("..."));
    cFormato = new QComboBox;
    g->addWidget(rbImpresora, 0, 0);
    g->addWidget(lImpresora, 0, 1, 1, 2);
    g->addWidget(bConfigurar, 0, 3);
    g->addWidget(rbVista, 1, 0);
    g->addWidget(rbArchivo, 2, 0);
    g->addWidget(eArchivo, 2, 1, 1, 2);
    g->addWidget(bBuscar, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Formato:")), 3, 0);
    g->addWidget(cFormato, 3, 1, 1, 3);
    v->addWidget(gd);
    auto *gc = new QGroupBox(QStringLiteral("Copias"));
    auto *h = new QHBoxLayout(gc);
    eCopias = new QLineEdit;
    // Accepts digits only, so no sign can be typed. An empty text is also valid and is dealt with
    // in aplique().
    eCopias->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), eCopias));
    eCopias->setMaximumWidth(60);
    cIntercalar = new QCheckBox(QStringLiteral("in&tercalar"));
    cDuplex = new QCheckBox(QStringLiteral("&Duplex"));
    h->addWidget(new QLabel(QStringLiteral("Copias:")));
    h->addWidget(eCopias);
    h->addWidget(cIntercalar);
    h->addWidget(cDuplex);
    h->addStretch();
    v->addWidget(gc);
    auto *b = new QHBoxLayout;
    bOk = new QPushButton(QStringLiteral("OK"));
    bCancelar = new QPushButton(QStringLiteral("Cancelar"));
    b->addStretch();
    b->addWidget(bOk);
    b->addWidget(bCancelar);
    v->addLayout(b);
    bOk->setDefault(true);

    // Moving from one option to another emits toggled twice, once for each button; estado()
    // derives everything from the current state, so running it again does no harm.
    connect(rbImpresora, &QRadioButton::toggled, this, &TdtSetupForm::estado);
    connect(rbVista, &QRadioButton::toggled, this, &TdtSetupForm::estado);
    connect(rbArchivo, &QRadioButton::toggled, this, &TdtSetupForm::estado);
    // textChanged also fires for names set by code, so a file picked with "..." enables OK. The
    // format choice below uses textEdited, which fires only for typing, so loading the report's
    // file name in asigne() does not alter the format.
    connect(eArchivo, &QLineEdit::textChanged, this, &TdtSetupForm::estado);
    // A typed name with a known extension ("entrada.pdf") chooses that format.
    connect(eArchivo, &QLineEdit::textEdited, this, [this](const QString &n) {
        if (m_s) cFormato->setCurrentIndex(m_s->formato_de(n, cFormato->currentIndex()));
    });
    // The choices are written before accept(), so the report is complete by the time exec()
    // returns to configure().
    connect(bOk, &QPushButton::clicked, this, [this] {
        aplique();
        accept();
    });
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bBuscar, &QToolButton::clicked, this, [this] {
        if (!m_s) return;
        const QString n = dialogs().saveFileName(windowTitle(), eArchivo->text(), m_s->filtro_dialogo());
        // A cancelled file dialog leaves both name and format as they were.
        if (n.isEmpty()) return;
        eArchivo->setText(n);
        // Needed here because setText() does not emit textEdited; the current format is passed as
        // the one to fall back on.
        cFormato->setCurrentIndex(m_s->formato_de(n, cFormato->currentIndex()));
    });
    connect(bConfigurar, &QPushButton::clicked, this, [this] {
        if (!m_s) return;
        // This printer object only serves the page setup dialog; its name is what is carried back
        // to the report, and the label is refreshed from there.
        QPrinter p;
        p.setPrinterName(Impresoras::resuelva(m_s->impresora));
        QPageSetupDialog d(&p, this);
        if (d.exec() == QDialog::Accepted) m_s->impresora = p.printerName();
        lImpresora->setText(m_s->linea_impresora());
    });
}

// Loads the report into the controls. The pointer is kept, so the report must live as long as the
// dialog is used, and it is set first because the handlers fired by the changes below return early
// or skip their work while it is null.
void TdtSetupForm::asigne(SistemaReporte *s)
{
    m_s = s;
    cFormato->clear();
    cFormato->addItems(s->formatos());
    const bool sinImpresoras = Impresoras::lista().isEmpty();
    // Without a printer a file is the way to paper: PDF is proposed unless a format was chosen.
    const int formato = s->salida_nativa ? 1 : s->renderizador >= 0 ? s->renderizador + 2 : sinImpresoras ? s->formato_pdf() : 0;
    // The renderers start at the third entry of the list: renderizador 0 selects index 2, and 1
    // selects index 3. Native output is index 1. With no renderer chosen (a negative value) it is
    // index 0, or the PDF entry when there are no printers.
    cFormato->setCurrentIndex(formato);
    lImpresora->setText(s->linea_impresora());
    eArchivo->setText(s->archivo_salida);
    if (sinImpresoras) {
        // The printer is not offered; the preview (when allowed) and the file always are.
        rbImpresora->setEnabled(false);
        rbArchivo->setEnabled(s->permite_archivo);
        rbVista->setEnabled(s->permite_vista);
        // With no printers, the file is selected if it is the default or if the preview is not
        // allowed; otherwise the preview is. A report whose default is the printer therefore opens
        // on the preview when that is allowed.
        if (s->permite_archivo && (s->destino_predeterminado == SistemaReporte::Archivo || !s->permite_vista))
            rbArchivo->setChecked(true);
        else if (s->permite_vista)
            rbVista->setChecked(true);
        eCopias->setEnabled(false);
        cIntercalar->setEnabled(false);
        cDuplex->setEnabled(false);
        bConfigurar->setEnabled(false);
    } else {
        rbImpresora->setEnabled(s->permite_impresora);
        rbVista->setEnabled(s->permite_vista);
        rbArchivo->setEnabled(s->permite_archivo);
        (s->destino_predeterminado == SistemaReporte::Vista    ? rbVista
         : s->destino_predeterminado == SistemaReporte::Archivo ? rbArchivo
                                                                : rbImpresora)
            ->setChecked(true);
        cIntercalar->setChecked(s->intercalar);
        // The box has two states, so both kinds of double-sided printing show as ticked; aplique()
        // preserves which one it was.
        cDuplex->setChecked(s->duplex != SistemaReporte::Simplex);
        eCopias->setText(QString::number(s->copias));
        bConfigurar->setEnabled(s->permite_configurar);
    }
    // Called directly because toggled does not fire when the right option was already checked, and
    // the enabling above does not yet depend on the destination.
    estado();
    bOk->setFocus();
}

void TdtSetupForm::estado()
{
    if (!m_s) return;
    const bool archivo = rbArchivo->isChecked();
    const bool impresora = rbImpresora->isChecked();
    const bool hay = !Impresoras::lista().isEmpty();
    eArchivo->setEnabled(archivo);
    bBuscar->setEnabled(archivo);
    cFormato->setEnabled(archivo);
    // Remains available for the preview as well as for the printer, while copies, collation and
    // duplex apply to the printer alone.
    bConfigurar->setEnabled(hay && !archivo && m_s->permite_configurar);
    eCopias->setEnabled(hay && impresora && m_s->permite_copias);
    cIntercalar->setEnabled(hay && impresora && m_s->permite_intercalar);
    cDuplex->setEnabled(hay && impresora && m_s->permite_duplex);
    // For a file, a name that is empty or only spaces keeps OK disabled; the other destinations
    // need no name.
    bOk->setEnabled(!archivo || !eArchivo->text().trimmed().isEmpty());
}

// Writes the controls back to the report. It uses m_s without a check, so asigne() must have run.
void TdtSetupForm::aplique()
{
    SistemaReporte &s = *m_s;
    if (rbImpresora->isChecked()) {
        s.destino_predeterminado = s.destino = SistemaReporte::Impresora;
        // A file name from an earlier choice is removed, so that it does not stay behind with a
        // printer or preview destination.
        s.archivo_salida.clear();
    } else if (rbVista->isChecked()) {
        s.destino_predeterminado = s.destino = SistemaReporte::Vista;
        s.archivo_salida.clear();
    } else if (rbArchivo->isChecked()) {
        s.aplique_archivo(eArchivo->text(), cFormato->currentIndex());
        s.destino_predeterminado = SistemaReporte::Archivo;
    }
    bool ok = false;
    const int n = eCopias->text().toInt(&ok);
    // The count changes only if the text is a number that fits an int. An empty box, as when no
    // printer is installed, or 99999999999 leaves the report's copies as they were.
    if (s.permite_copias && ok) s.copias = n;
    if (s.permite_intercalar) s.intercalar = cIntercalar->isChecked();
    // A ticked box keeps the double-sided mode already set and uses DuplexLargo only when coming
    // from Simplex; a cleared box always gives Simplex.
    if (s.permite_duplex)
        s.duplex = cDuplex->isChecked() ? (s.duplex != SistemaReporte::Simplex ? s.duplex : SistemaReporte::DuplexLargo)
                                        : SistemaReporte::Simplex;
}

// Runs the dialog modally on the caller's report and returns true only when it was accepted.
bool TdtSetupForm::configure(SistemaReporte &s, QWidget *parent)
{
    TdtSetupForm f(parent);
    f.setWindowTitle(s.titulo_configuracion.isEmpty() ? QStringLiteral("Opciones de impresión") : s.titulo_configuracion);
    f.asigne(&s);
    return f.exec() == QDialog::Accepted;
}
