// Over the thin size: one base for five receivables viewers (~90 lines each), their fields chosen per document.
#include "receivables/ui/consultacartera.h"
#include "accounting/contabilizacion.h"
#include "platform/campodigitado.h"

#include "accounting/lineascomprobante.h"
#include "parties/hechoscartera.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Shows one stored receivables document in a window, the same base serving five kinds. Each small
// constructor hands the base a view: the kind, the class name, the title, the size, the margins
// and whether accounting applies. The base opens the core for that kind, and when that succeeds
// cree() lays out the boxes chosen by campos(), adds the panels and grids of the kind, and ends
// with the button row. The core, the boxes found by caption and the key list are shared by all
// these steps. Widgets that belong to one kind are tested for null before use, because the
// handlers are common to the five windows.
VELMORA_REGISTER_WINDOW(Tfconsnotadebicar);
VELMORA_REGISTER_WINDOW(Tfconsnotacredcar);
VELMORA_REGISTER_WINDOW(TfaplicacionCaR);
VELMORA_REGISTER_WINDOW(Tfconsanticipocar);
VELMORA_REGISTER_WINDOW(Tfconsdevolucioncheque);

using namespace Ventanas;
using Doc = DocumentosCartera::Documento;

// The view is filled by position: kind, class name, title and size. The margins and the accounting
// flag are left at their defaults here, so a field added to the middle of the view would shift the
// values in all five constructors.
Tfconsnotadebicar::Tfconsnotadebicar(QWidget *parent)
    : TfconsultaCartera({Doc::NotaDebito, QStringLiteral("Tfconsnotadebicar"), QStringLiteral("Consulta Nota Debito"), {535, 527}}, parent)
{
}

Tfconsnotacredcar::Tfconsnotacredcar(QWidget *parent)
    : TfconsultaCartera({Doc::NotaCredito, QStringLiteral("Tfconsnotacredcar"), QStringLiteral("Consulta Nota Credito "), {487, 444}}, parent)
{
}

TfaplicacionCaR::TfaplicacionCaR(QWidget *parent)
    : TfconsultaCartera({Doc::Aplicacion, QStringLiteral("TfaplicacionCaR"), QStringLiteral("Consulta Aplicaciones"), {642, 387}}, parent)
{
}

// The closing false switches the accounting flag off, so an advance gets no F11 button and cree()
// has to cope with its absence.
Tfconsanticipocar::Tfconsanticipocar(QWidget *parent)
    : TfconsultaCartera({Doc::Anticipo, QStringLiteral("Tfconsanticipocar"), QStringLiteral("Consulta Anticipos"), {485, 365}, 80, 80, false},
                        parent)
{
}

Tfconsdevolucioncheque::Tfconsdevolucioncheque(QWidget *parent)
    : TfconsultaCartera({Doc::DevolucionCheque, QStringLiteral("Tfconsdevolucioncheque"),
                         QString::fromUtf8("Consulta de devolución de cheques"), {485, 363}, 140, 150},
                        parent)
{
}

// The core is created for the kind before the body runs, but the document is opened in the body,
// after the name, title and size are set. The keys registered here come first in the list; cree()
// appends the rest and then builds the button row from it.
TfconsultaCartera::TfconsultaCartera(const Vista &vista, QWidget *parent)
    : TfconsultaDocumento(parent), m_vista(vista), m_core(DocumentosCartera::consulta(vista.documento))
{
    using T = TeclasConsulta;
    m_teclas = {T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2)};
    if (vista.contabiliza)
        m_teclas.agregue(T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("contabilidad"), [this] { contabilizar(); }, Qt::Key_F11));
    // The condition is evaluated when the key is pressed, not here: the VAT panel does not exist
    // yet at this point, and for four of the five kinds it is never built. F5 therefore acts while
    // the panel is on view and at no other time.
    m_teclas.agregue({Qt::Key_F5, [this] { oculte_bases(); }, Qt::NoModifier, [this] { return m_bases && m_bases->isVisible(); }});
    setObjectName(vista.clase);
    setWindowTitle(vista.titulo);
    setProperty("margen_alto", vista.margen_alto);
    setProperty("margen_ancho", vista.margen_ancho);
    setProperty("tamano_fijo", true);
    resize(vista.tamano);
    // Any result other than Abierta counts as not opened. The flag then stays false, no boxes are
    // created, and imprimir() returns at once.
    m_abierta = m_core->abra() == TConsultaCartera::Apertura::Abierta;
    if (!m_abierta) {
        // Closing waits for the event loop because the object is still under construction and its
        // caller has yet to receive it. Passing this as the context cancels the call if the window
        // is destroyed first.
        QTimer::singleShot(0, this, [this] { cierre(this); });
        return;
    }
    cree();
}

namespace {
// The exchange rate, and what follows from it, shown only when the documents ask for it.
bool pregunta_tasa()
{
    // The value must be exactly "SI" once trimmed: " SI " counts as yes, while "Si", "S" or an
    // empty setting count as no.
    return fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QStringLiteral("PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CARTERA"))
               .trimmed() == QLatin1String("SI");
}
} // namespace

// Builds the box list for the open document. A box shows a column, or, when its column is empty,
// the text of a function or an editor of its own. The functions keep a reference to the core, so
// it must outlive them. The call also creates the editors kept in m_nit, m_sucursal and
// m_terceros, so it should run once per window, and only after the document is open.
QList<FormaCampos::Campo> TfconsultaCartera::campos()
{
    using F = FormaCampos::Formato;
    TConsultaCartera &c = *m_core;
    // Returns a function that reads the column when it is called, not when the list is built. The
    // column name is captured by copy because the parameter is gone by then; the core is captured
    // by reference.
    const auto dinero = [&c](const QString &columna) { return [&c, columna] { return Tlineascomprobante::moneda(c.numero(columna)); }; };
    const auto nombre = [&c](const QString &columna) { return [&c, columna] { return TConsultaCartera::nombre_tercero(c.texto(columna)); }; };
    // Collectors and salespeople by their names, as their lookups show them.
    const auto cobrador = [&c] { return c.nombre_cobrador(); };
    const auto vendedor = [&c] { return c.nombre_vendedor(); };
    const bool tasa = pregunta_tasa();
    // The returned cheque numbers by its bank prefix and DVCH_NUMDOC: the kind's columns.
    const auto numero = [&c] {
        // Both names come from the kind, so one function numbers all five documents. With "A" in
        // the prefix column and 15 in the number column the box reads "A 15".
        const TipoDocumento &k = c.tipo_documento();
        return c.texto(k.prefijo()) + QLatin1Char(' ') + c.texto(k.columna_numero);
    };
    switch (m_vista.documento) {
    case Doc::NotaDebito:
    case Doc::NotaCredito: {
        // The two notes share their field lines: column names are put together from the kind's
        // root, as in r + "FECHA". Columns written out with NDCL_ exist for the debit note alone
        // and must stay behind the debito test.
        const QString r = c.tipo_documento().raiz + QLatin1Char('_');
        const bool debito = m_vista.documento == Doc::NotaDebito;
        // Two boxes a row; the name and the texts across the window, each on a row of its own.
        // Only the debit note has a due date and an invoice date; the credit note's tax id is a
        // list of every third party, and picking one shows its name.
        const auto fila = [](FormaCampos::Campo f) {
            f.lugar = 0;
            return f;
        };
        // Built ahead because its place depends on the note: the credit note shows it right after
        // the date, where the debit note has its due date, and the debit note shows it after the
        // invoice date.
        const FormaCampos::Campo aplicar{QStringLiteral("Aplicar a:"), {}, 1, F::Texto, true, [&c] { return c.aplicar_a(); }};
        const FormaCampos::Campo comision{QStringLiteral("Comisión %:"), {}, 1, F::Texto, true,
                                          [&c, r] { return QString::number(c.numero(r + QStringLiteral("COMISION")), 'f', 2); }};
        // The tax id must stay the first entry: the end of this case takes the credit note's list
        // back from nota.first(). The debit note passes no editor of its own.
        QList<FormaCampos::Campo> nota{{QStringLiteral("Nit:"), QStringLiteral("TERC_NIT"), 1, F::Texto, true, {}, debito ? nullptr : lista_terceros()},
                                       {QStringLiteral("Número:"), {}, 1, F::Texto, true, numero},
                                       fila({QStringLiteral("Nombre:"), {}, 3, F::Texto, true, nombre(QStringLiteral("TERC_NIT"))}),
                                       {QStringLiteral("Fecha:"), r + QStringLiteral("FECHA"), 1, F::Fecha}};
        if (debito) nota << FormaCampos::Campo{QStringLiteral("Vence:"), QStringLiteral("NDCL_VENCE"), 1, F::Fecha};
        else nota << aplicar;
        nota << fila({QStringLiteral("Tipo nota:"), {}, 3, F::Texto, true, [&c] { return c.nombre_tipo_nota(); }})
             << fila({QStringLiteral("Concepto:"), r + QStringLiteral("CONC"), 3})
             << fila({QStringLiteral("Factura elect.:"), r + QStringLiteral("FACTELE"), 1});
        if (debito) nota << FormaCampos::Campo{QStringLiteral("Fecha factura:"), QStringLiteral("NDCL_FECFAC"), 1, F::Fecha} << aplicar;
        nota << comision << FormaCampos::Campo{QStringLiteral("Cobrador:"), {}, 1, F::Texto, true, cobrador}
             << FormaCampos::Campo{QStringLiteral("Vendedor:"), {}, 1, F::Texto, true, vendedor};
        // The rate only when the documents ask for it: no empty place for it.
        if (tasa) nota << FormaCampos::Campo{QStringLiteral("Tasa de cambio:"), r + QStringLiteral("TRM"), 1};
        nota << fila({QStringLiteral("Monto:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("MONTO"))})
             << FormaCampos::Campo{QStringLiteral("IVA:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("IVAMONTO"))}
             << FormaCampos::Campo{QStringLiteral("Ret. Fuente:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("RTFTEMONTO"))}
             << FormaCampos::Campo{QStringLiteral("Ret. IVA:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("RTIVAMONTO"))}
             << FormaCampos::Campo{QStringLiteral("Ret. ICA:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("RTICAMONTO"))}
             << FormaCampos::Campo{QStringLiteral("AutoRenta:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("RTCREEM"))}
             << FormaCampos::Campo{QStringLiteral("Imp. bebidas:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("IMPBA"))}
             << FormaCampos::Campo{QStringLiteral("Imp. ultraproc.:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("IMPUPM"))}
             << FormaCampos::Campo{QStringLiteral("Extra:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("EXTRA"))}
             // The debit note's foot discount; its DTOMONTO is the financial discount's amount.
             << FormaCampos::Campo{QStringLiteral("Descuento:"), {}, 1, F::Texto, true,
                                   dinero(debito ? QStringLiteral("NDCL_DTOPIEM") : r + QStringLiteral("DTOMONTO"))}
             << FormaCampos::Campo{QStringLiteral("Adicional:"), {}, 1, F::Texto, true, dinero(r + QStringLiteral("ADICIONAL"))}
             << FormaCampos::Campo{QStringLiteral("Total con IVA:"), {}, 1, F::Texto, true,
                                   [&c] { return Tlineascomprobante::moneda(c.total_con_iva()); }}
             << FormaCampos::Campo{QStringLiteral("Total:"), {}, 1, F::Texto, true, [&c] { return Tlineascomprobante::moneda(c.total()); }}
             << fila({QStringLiteral("Observaciones:"), r + QStringLiteral("OBS"), 3});
        // Keeps the list so that cree() can select the note's customer and follow the changes. The
        // cast gives null if the first entry carries some other editor, and cree() would then skip
        // that wiring without any message.
        if (!debito) m_terceros = qobject_cast<QComboBox *>(nota.first().editor);
        return nota;
    }
    case Doc::Aplicacion: {
        QList<FormaCampos::Campo> aplicacion{{QStringLiteral("Número:"), {}, 1, F::Texto, true, numero},
                {QStringLiteral("Fecha:"), QStringLiteral("APCL_FECHA"), 1, F::Fecha},
                {QStringLiteral("Concepto:"), QStringLiteral("APCL_CONC"), 3},
                {QStringLiteral("Nit:"), QStringLiteral("TERC_NIT"), 1},
                {QStringLiteral("Cobrador:"), {}, 1, F::Texto, true, cobrador},
                {QStringLiteral("Nombre:"), {}, 3, F::Texto, true, nombre(QStringLiteral("TERC_NIT"))}};
        // The rate only when the documents ask for it: no empty row in its place.
        if (tasa) aplicacion.append({QStringLiteral("Tasa de cambio:"), QStringLiteral("APCL_TRM"), 1});
        // The values in the middle are spelled out just to reach the last one, the place, whose 0
        // puts the text on a row of its own as fila() does for the notes.
        aplicacion.append({QStringLiteral("Observación:"), QStringLiteral("APCL_OBS"), 3, F::Texto, true, {}, nullptr, 0});
        return aplicacion;
    }
    case Doc::Anticipo: {
        QList<FormaCampos::Campo> anticipo;
        m_nit = new QLineEdit(c.texto(QStringLiteral("TERC_NIT")));
        m_nit->setObjectName(QStringLiteral("nit"));
        vigile_texto(m_nit, QStringLiteral("NIT"), 21); // the length of TERC_NIT
        // Starts as the document's own tax id, so leaving the box untouched makes deje_nit()
        // return before any lookup.
        m_nit_buscado = m_nit->text().trimmed();
        m_sucursal = new QComboBox;
        m_sucursal->setObjectName(QStringLiteral("sucursal"));
        anticipo = {{QStringLiteral("Cliente:"), {}, 1, F::Texto, true, {}, m_nit},
                {QStringLiteral("Número:"), {}, 1, F::Texto, true, numero},
                {QStringLiteral("Nombre:"), {}, 3, F::Texto, true, nombre(QStringLiteral("TERC_NIT"))},
                {QStringLiteral("Fecha:"), QStringLiteral("ANCL_FECHA"), 1, F::Fecha},
                {QStringLiteral("Cobrador:"), {}, 1, F::Texto, true, cobrador},
                {QStringLiteral("Concepto:"), QStringLiteral("ANCL_CONC"), 3},
                {QStringLiteral("Sucursal:"), {}, 3, F::Texto, true, {}, m_sucursal},
                {QStringLiteral("Vendedor:"), {}, 1, F::Texto, true, vendedor},
                {QStringLiteral("Monto:"), {}, 1, F::Texto, true, dinero(QStringLiteral("ANCL_BASE"))},
                {QStringLiteral("IVA:"), {}, 1, F::Texto, true, dinero(QStringLiteral("ANCL_IVAMONTO"))},
                {QStringLiteral("Ret. Fuente:"), {}, 1, F::Texto, true, dinero(QStringLiteral("ANCL_RTFTEMONTO"))},
                {QStringLiteral("Ret. IVA:"), {}, 1, F::Texto, true, dinero(QStringLiteral("ANCL_RTIVAMONTO"))},
                {QStringLiteral("Ret. ICA:"), {}, 1, F::Texto, true, dinero(QStringLiteral("ANCL_RTICAMONTO"))},
                {QStringLiteral("Total con IVA:"), {}, 1, F::Texto, true, [&c] { return Tlineascomprobante::moneda(c.total_con_iva()); }},
                {QStringLiteral("Total:"), {}, 1, F::Texto, true, [&c] { return Tlineascomprobante::moneda(c.total()); }}};
        // The detail third party only when the advance names one.
        if (!c.texto(QStringLiteral("ANCL_DETCLI")).isEmpty())
            anticipo.append({QStringLiteral("Tercero detalle:"), {}, 3, F::Texto, true, nombre(QStringLiteral("ANCL_DETCLI")), nullptr, 0});
        anticipo.append({QStringLiteral("Observaciones:"), QStringLiteral("ANCL_OBS"), 3, F::Texto, true, {}, nullptr, 0});
        return anticipo;
    }
    case Doc::DevolucionCheque:
        // A returned cheque takes its account number and its receipt's concept from helper
        // queries, the rest from its own columns. "Afecta cartera:" turns the stored flag into
        // words: "S" shows SI, and anything else, an empty value included, shows NO.
        return {{QStringLiteral("Cuenta:"), {}, 3, F::Texto, true,
                 [&c] { return c.texto(QStringLiteral("CUBA_COD")) + QStringLiteral(" - ") + DocumentosCartera::numero_cuenta_banco(c); }},
                {QStringLiteral("Número:"), {}, 1, F::Texto, true, numero},
                {QStringLiteral("Fecha:"), QStringLiteral("DVCH_FECHA"), 1, F::Fecha},
                {QStringLiteral("Banco:"), QStringLiteral("DVCH_BANCO"), 1},
                {QStringLiteral("Cta. cheque:"), QStringLiteral("DVCH_CUENTA"), 1},
                {QStringLiteral("Cheque:"), QStringLiteral("DVCH_NROCH"), 1},
                {QStringLiteral("Fecha cheque:"), QStringLiteral("DVCH_FECCH"), 1, F::Fecha},
                {QStringLiteral("Monto:"), {}, 1, F::Texto, true, dinero(QStringLiteral("DVCH_MONTO"))},
                {QStringLiteral("Concepto:"), QStringLiteral("DVCH_CONC"), 3, F::Texto, true, {}, nullptr, 0},
                {QStringLiteral("Pagador:"), {}, 3, F::Texto, true,
                 [&c] { return c.texto(QStringLiteral("TERC_NIT")) + QStringLiteral(" - ") + c.texto(QStringLiteral("DVCH_NOMTERC")); }},
                {QStringLiteral("Concepto recibo:"), {}, 3, F::Texto, true, [&c] { return DocumentosCartera::concepto_recibo_cheque(c); }},
                {QStringLiteral("Afecta cartera:"), {}, 1, F::Texto, true,
                 [&c] { return c.texto(QStringLiteral("DVCH_CARTERA")) == QLatin1String("S") ? QStringLiteral("SI") : QStringLiteral("NO"); }}};
    }
    // Reached by a kind with no case above, which would get a window without header boxes instead
    // of an error. A new kind needs its case here as well as its constructor.
    return {};
}

// Runs once, from the constructor, after the document is open. The order matters: campos() must
// come first because it creates the editors wired up below, and every button must be in m_teclas
// before the button row is built near the end.
void TfconsultaCartera::cree()
{
    TConsultaCartera &c = *m_core;
    auto *cab = new QGridLayout;
    // Two caption-box pairs a row: these windows are narrow.
    FormaCampos(cab, c.encabezado, m_cajas, 4).ponga(campos());
    // Both columns of boxes share the width.
    cab->setColumnStretch(1, 1);
    cab->setColumnStretch(3, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    if (m_terceros) {
        const QString nit = c.texto(QStringLiteral("TERC_NIT"));
        // Selected before the signal is connected, so the first selection does not rewrite the
        // name already shown. A tax id absent from the list gives index -1, which leaves the list
        // with nothing selected.
        m_terceros->setCurrentIndex(m_terceros->findText(nit));
        // Picking another third party changes the name box and nothing else; the amounts and texts
        // remain those of the open note.
        connect(m_terceros, &QComboBox::currentIndexChanged, this, [this] {
            muestre_nombre(TConsultaCartera::nombre_tercero(m_terceros->currentText()));
        });
    }
    if (m_nit) {
        // The advance: the typed tax id refreshes the name; leaving the box looks it up and loads
        // that customer's branches (nothing here is stored).
        connect(m_nit, &QLineEdit::textChanged, this, [this](const QString &t) {
            // Runs on every change of the text, including the setText() in deje_nit(), so the name
            // also follows when the typed id is replaced by its stored form.
            muestre_nombre(TConsultaCartera::nombre_tercero(t.trimmed()));
        });
        connect(m_nit, &QLineEdit::editingFinished, this, &TfconsultaCartera::deje_nit);
        // The first load has to be made here: deje_nit() returns early while the id is unchanged,
        // so it would never fill the list for the advance's own customer.
        cargue_sucursales(m_nit_buscado, c.texto(QStringLiteral("ANCL_SUCURSAL")));
    }
    if (m_vista.documento == Doc::NotaDebito) {
        // The financial discount (amount, last date, rate), and the note's amount by VAT rate
        // behind the button beside it, until "F5:Continua".
        const auto dinero = [&c](const QString &columna) { return [&c, columna] { return Tlineascomprobante::moneda(c.numero(columna)); }; };
        using F = FormaCampos::Formato;
        auto *fila = new QHBoxLayout;
        auto *dto = new QGroupBox(QStringLiteral("Descuento financiero"));
        dto->setObjectName(QStringLiteral("descuentoFinanciero"));
        auto *gd = new QGridLayout(dto);
        // All the forms of the window put their boxes in the same m_cajas, where they are looked
        // up by caption. Captions therefore have to differ between the header, this group and the
        // VAT panel. Six columns make three caption-box pairs on one row.
        FormaCampos(gd, c.encabezado, m_cajas, 6)
            .ponga({{QStringLiteral("Monto dto.:"), {}, 1, F::Texto, true, dinero(QStringLiteral("NDCL_DTOMONTO"))},
                    {QStringLiteral("Fecha dto.:"), QStringLiteral("NDCL_DTOFECHA"), 1, F::Fecha},
                    {QStringLiteral("Porc. dto.:"), {}, 1, F::Texto, true,
                     [&c] { return QString::number(c.numero(QStringLiteral("NDCL_DTOPORC")), 'f', 2); }}});
        fila->addWidget(dto, 1);
        m_verBases = new QPushButton(QStringLiteral("..."));
        m_verBases->setObjectName(QStringLiteral("verBases"));
        m_verBases->setToolTip(QStringLiteral("Bases de IVA"));
        // Without focus the button is skipped by Tab, and a click on it does not take the cursor
        // out of a box; muestre_bases() decides where the focus goes.
        m_verBases->setFocusPolicy(Qt::NoFocus);
        m_verBases->setFixedWidth(32);
        fila->addWidget(m_verBases, 0, Qt::AlignBottom);
        lay->addLayout(fila);

        // A panel over the window's boxes, as wide as they are; the window keeps its size.
        m_bases = new QGroupBox(QStringLiteral("Bases de IVA"), this);
        m_bases->setObjectName(QStringLiteral("basesIva"));
        // A child widget paints no background of its own by default, so the boxes underneath would
        // show through the panel.
        m_bases->setAutoFillBackground(true);
        auto *gb = new QGridLayout(m_bases);
        FormaCampos(gb, c.encabezado, m_cajas, 4)
            .ponga({{QStringLiteral("Exentos:"), {}, 1, F::Texto, true, dinero(QStringLiteral("NDCL_EXENTO"))},
                    {QStringLiteral("Gravados 1:"), {}, 1, F::Texto, true, dinero(QStringLiteral("NDCL_BASE1")), nullptr, 0},
                    {QStringLiteral("I.V.A. 1:"), {}, 1, F::Texto, true, dinero(QStringLiteral("NDCL_IVA1"))},
                    {QStringLiteral("Gravados 2:"), {}, 1, F::Texto, true, dinero(QStringLiteral("NDCL_BASE2"))},
                    {QStringLiteral("I.V.A. 2:"), {}, 1, F::Texto, true, dinero(QStringLiteral("NDCL_IVA2"))},
                    {QStringLiteral("Gravados 3:"), {}, 1, F::Texto, true, dinero(QStringLiteral("NDCL_BASE3"))},
                    {QStringLiteral("I.V.A. 3:"), {}, 1, F::Texto, true, dinero(QStringLiteral("NDCL_IVA3"))}});
        auto *continua = new QPushButton(QStringLiteral("F5:Continua"));
        continua->setObjectName(QStringLiteral("continuaBases"));
        // The row count is read after the fields are placed, so the button lands on a new row
        // below them, in the second column of boxes.
        gb->addWidget(continua, gb->rowCount(), 3);
        connect(continua, &QPushButton::clicked, this, &TfconsultaCartera::oculte_bases);
        connect(m_verBases, &QPushButton::clicked, this, &TfconsultaCartera::muestre_bases);
        // The panel is a child of the window but is never added to its layout. It takes no room
        // while hidden, and muestre_bases() must give it size and position each time.
        m_bases->hide();
    }
    if (m_vista.documento == Doc::NotaDebito || m_vista.documento == Doc::NotaCredito) {
        // The one thing typed here that is kept: stored by F2 on a note not yet sent.
        m_sinRef = new QCheckBox(QStringLiteral("Enviar sin referencia a factura"));
        m_sinRef->setObjectName(QStringLiteral("sinReferencia"));
        // Checked for a stored "S" and unchecked for anything else. The state goes back to the
        // core in imprimir(), so a change is lost if the window is closed without F2.
        m_sinRef->setChecked(c.texto(c.tipo_documento().raiz + QStringLiteral("_SINREF")) == QLatin1String("S"));
        lay->addWidget(m_sinRef);
    }
    if (m_vista.documento == Doc::Aplicacion) {
        m_aplicados = grilla_lectura(&c.lineas,
                                     {{QStringLiteral("TIDO_NOMCORTO"), QStringLiteral("Tipo")},
                                      {QStringLiteral("MVCL_PREFIJO"), QStringLiteral("Prefijo")},
                                      {QStringLiteral("MVCL_NUMERO"), QStringLiteral("Número")},
                                      {QStringLiteral("APCD_DB"), QStringLiteral("Débito")},
                                      {QStringLiteral("APCD_VALOR"), QStringLiteral("Valor")}},
                                     {QStringLiteral("APCD_VALOR")}, QStringLiteral("grillaAplicados"), QStringLiteral("file1"));
        lay->addWidget(m_aplicados, 1);

        // The payables documents crossed, over the applied ones until "F2:Continuar".
        m_grillaCruces = grilla_lectura(&c.cruces,
                                        {{QStringLiteral("TIDO_NOMCORTO"), QStringLiteral("Tipo")},
                                         {QStringLiteral("APCC_PREFIJO"), QStringLiteral("Prefijo")},
                                         {QStringLiteral("APCC_NUMERO"), QStringLiteral("Número")},
                                         {QStringLiteral("APCC_NUMPRV"), QStringLiteral("Nro. Prov.")},
                                         {QStringLiteral("APCC_DIFCAMBIO"), QStringLiteral("Dif. cambio"), true, pregunta_tasa()},
                                         {QStringLiteral("APCC_RTFTE"), QStringLiteral("Ret.Fuente")},
                                         {QStringLiteral("APCC_RTIVA"), QStringLiteral("Ret.IVA")},
                                         {QStringLiteral("APCC_RTICA"), QStringLiteral("Ret.ICA")},
                                         {QStringLiteral("APCC_DSCTO"), QStringLiteral("Descuento")},
                                         {QStringLiteral("APCC_ABONO"), QStringLiteral("Abono")}},
                                        {QStringLiteral("APCC_ABONO")}, QStringLiteral("grillaCruces"), QStringLiteral("file1"));
        m_cruces = panel_detalle(QStringLiteral("Pago cuenta por pagar "), m_grillaCruces, QStringLiteral("panelCruces"),
                                 QStringLiteral("F2:Continuar"), [this] { m_aplicados->setFocus(); });
        // Parented to the window but kept out of the layout, so that it can lie over the grid;
        // muestre_cruces() sets its geometry by hand.
        m_cruces->setParent(this);
        m_cruces->setAutoFillBackground(true);
        m_cruces->hide();
    }
    m_anulado = panel_anulado(QStringLiteral("ANULADO: ") + c.razon(), c.anulado());
    lay->addWidget(m_anulado);
    // The notes show the whole audit text, the other kinds the part from "Registro: " on: "x
    // Registro: y" becomes "Registro: y". If the mark is absent, indexOf() gives -1 and mid()
    // returns the full text, so nothing is lost.
    auto *registro = new QLabel(m_vista.documento == Doc::NotaDebito || m_vista.documento == Doc::NotaCredito
                                    ? c.auditoria()
                                    : c.auditoria().mid(c.auditoria().indexOf(QStringLiteral("Registro: "))));
    registro->setObjectName(QStringLiteral("auditoria"));
    lay->addWidget(registro);
    lay->addStretch();

    using T = TeclasConsulta;
    if (m_vista.documento == Doc::DevolucionCheque)
        m_teclas.agregue(T::boton(QStringLiteral("Recibo"), QStringLiteral("recibo"), [this] { abra_recibo(); }));
    // Tests the panel instead of the kind, so the button appears exactly when there is something
    // for it to open.
    if (m_cruces) m_teclas.agregue(T::boton(QStringLiteral("Cruce cuentas"), QStringLiteral("cruces"), [this] { muestre_cruces(); }));
    m_teclas.agregue(T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); }, Qt::Key_Escape));
    QFrame *botones = fila_botones_salida();
    // The assignment inside the condition is intended. The advance has no accounting button and
    // yields null; for the other kinds the button is disabled when the document is annulled.
    if ((m_bContabil = boton_de(QStringLiteral("contabilidad")))) m_bContabil->setEnabled(!c.anulado());
    lay->addWidget(botones);
}

// The tax id is the visible text of an item and the name its data. cree() relies on this: it
// selects with findText() and looks the name up from currentText().
QComboBox *TfconsultaCartera::lista_terceros()
{
    auto *l = new QComboBox;
    l->setObjectName(QStringLiteral("terceros"));
    for (const TConsultaCartera::Opcion &o : TConsultaCartera::terceros()) l->addItem(o.codigo, o.nombre);
    return l;
}

// Finds the box by its caption, so renaming "Nombre:" in campos() would silently stop the refresh.
// setText() leaves the cursor at the end, which would show the tail of a long name.
void TfconsultaCartera::muestre_nombre(const QString &nombre)
{
    // From its start, as the other boxes show their texts.
    if (QLineEdit *n = m_cajas.caja(QStringLiteral("Nombre:"))) {
        n->setText(nombre);
        n->setCursorPosition(0);
    }
}

void TfconsultaCartera::cargue_sucursales(const QString &nit, const QString &actual)
{
    m_sucursal->clear();
    for (const TConsultaCartera::Opcion &o : TConsultaCartera::sucursales(nit))
        m_sucursal->addItem(o.codigo + QStringLiteral(" - ") + o.nombre, o.codigo);
    // Only the wanted code is trimmed: "002 " finds the item whose data is "002". A code this
    // customer does not have gives -1, and no branch appears selected, rather than the first one
    // by accident.
    m_sucursal->setCurrentIndex(m_sucursal->findData(actual.trimmed()));
}

// Looks up the typed tax id, swaps it for its stored form when they differ, and reloads the
// branches. An id that is not found sends the keyboard back to the box, while an empty one lets
// the user leave.
void TfconsultaCartera::deje_nit()
{
    const QString tecleado = m_nit->text().trimmed();
    // Leaving the box again without a change asks nothing again.
    if (tecleado == m_nit_buscado) return;
    // Remembered before the lookup, so a second editingFinished for the same text returns at once.
    // It also means an unknown id holds the user back one time: leaving again without a change
    // goes through.
    m_nit_buscado = tecleado;
    const QString guardado = TConsultaCartera::busque_nit(tecleado);
    if (guardado.isEmpty() && !tecleado.isEmpty()) devuelva_teclado(m_nit);
    // The comparison uses the untrimmed text, so "900 " with "900" stored is rewritten too. The
    // remembered id is updated first, to match what the box will hold the next time it is left.
    if (!guardado.isEmpty() && guardado != m_nit->text()) {
        m_nit_buscado = guardado;
        m_nit->setText(guardado);
    }
    // The selected code is read before the call empties the list. If the new customer has a branch
    // with the same code, it stays selected.
    cargue_sucursales(m_nit_buscado, m_sucursal->currentData().toString());
}

void TfconsultaCartera::muestre_bases()
{
    if (!m_bases) return;
    // Leaves 20 pixels on each side. In a window of 535 by 527 a panel 200 high becomes 495 wide
    // and starts at 163 from the top; one taller than the window starts at 0, keeping its first
    // boxes in view.
    const int ancho = width() - 40;
    m_bases->resize(ancho, m_bases->sizeHint().height());
    m_bases->move(20, std::max(0, (height() - m_bases->height()) / 2));
    // Puts the panel above its sibling widgets, including those created after it, such as the
    // check box and the button row.
    m_bases->raise();
    m_bases->show();
    if (QLineEdit *e = m_cajas.caja(QStringLiteral("Exentos:"))) e->setFocus();
}

void TfconsultaCartera::oculte_bases()
{
    if (m_bases) m_bases->hide();
}

void TfconsultaCartera::muestre_cruces()
{
    if (!m_cruces) return;
    // Over the applied documents, reaching up over the boxes when those are too low for it, as
    // wide as the window.
    const QRect g = m_aplicados->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 below. With a grid at
    // top 100 and 80 high, and a panel that needs 150, the panel goes from 30 to 179, ending on
    // the grid's last row. A grid left edge of 11 gives a margin of 5 and, in a window 642 wide, a
    // panel of 632.
    const int alto = std::max(g.height(), m_cruces->sizeHint().height());
    const int margen = std::max(2, g.left() / 2);
    m_cruces->setGeometry(margen, std::max(0, g.bottom() + 1 - alto), width() - 2 * margen, alto);
    m_cruces->raise();
    m_cruces->show();
    m_grillaCruces->setFocus();
}

// Does nothing unless the panel is on view, so it can be called for any kind. The focus returns to
// the applied documents, which the panel had covered.
void TfconsultaCartera::oculte_cruces()
{
    if (!m_cruces || !m_cruces->isVisible()) return;
    m_cruces->hide();
    m_aplicados->setFocus();
}

// F2 has two meanings, and the order of the tests decides: with the crosses panel open it closes
// the panel and prints nothing, and a second F2 prints.
void TfconsultaCartera::imprimir()
{
    if (!m_abierta) return;
    // F2 on the crosses panel is its "F2:Continuar".
    if (m_cruces && m_cruces->isVisible()) return oculte_cruces();
    // Handed to the core before printing, so the choice is recorded whatever the outcome of the
    // print. The check box exists for the two notes alone.
    if (m_sinRef) m_core->marque_sin_referencia(m_sinRef->isChecked());
    imprima(m_core->definicion().tipo, m_core->id());
}

void TfconsultaCartera::abra_recibo()
{
    const int recibo = DocumentosCartera::recibo_del_cheque(*m_core);
    // A receipt id of 0 or less stops here, before anything is handed over. The id must be
    // delivered under type 61, the cash receipt, before the window opens, because abra() receives
    // just the class name and no id; if the delivery is refused, no window opens.
    if (recibo <= 0 || !HechosCartera::entregue(61, recibo)) return;
    abra(QStringLiteral("Tfconsrecicaja"), this);
}
