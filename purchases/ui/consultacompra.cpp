// Over the thin size: four windows (purchase invoice, return and both supplier notes), each ~140 lines of declarations.
#include "purchases/ui/consultacompra.h"
#include "purchases/consremiprov.h"
#include "purchases/replicacompra.h"
#include "purchases/ui/revisionprecios.h"
#include "accounting/listascontables.h"
#include "catalog/listascatalogo.h"

#include "accounting/dmcnt.h"
#include "accounting/lineascomprobante.h"
#include "accounting/notasdoc.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "purchases/cargacalidad.h"
#include "purchases/dmcmp.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Shows saved purchase invoices, purchase returns and supplier credit and debit notes. Two base
// windows do the work, one for invoices and returns and one for notes; each of the four final
// classes only picks a TConsultaCompra definition and sets its name and title. The base
// constructor opens the document and, if that fails, closes itself from the event loop. Otherwise
// it composes column names from the document's prefix, so one body of code serves two tables, and
// fills the boxes from the header. Boxes are registered in m_cajas by caption, and the print
// methods later find them by that caption.
VELMORA_REGISTER_WINDOW(Tfconsfactcomp);
VELMORA_REGISTER_WINDOW(Tfconsdevolcomp);
VELMORA_REGISTER_WINDOW(Tfnotascredito2);
VELMORA_REGISTER_WINDOW(Tfnotasdebito2);

using namespace Ventanas;

namespace {
QString dinero(double v)
{
    return Tlineascomprobante::moneda(v);
}

// Returns the trimmed setting itself rather than a yes or no, because one caller compares it with
// "PORCENTAJE" and the others with "SI".
QString si(const QString &modulo, const char *categoria, const char *clave)
{
    return fdm->configuracion(modulo, QString::fromLatin1(categoria), QString::fromUtf8(clave)).trimmed();
}

// Gives an empty string for a null or invalid date, so documents without a due or discount date
// show a blank box.
QString fecha(const QVariant &v)
{
    return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy/MM/dd")) : QString();
}
} // namespace

// ---- purchase invoice and purchase return ------------------------------------------------------

VentanaConsultaCompra::VentanaConsultaCompra(const TConsultaCompra::Definicion &def, QWidget *parent)
    : TfconsultaDocumento(parent), m_core(def, this)
{
    dimensione_hija(this, 140, 150);
    m_abierta = m_core.abra() == TConsultaCompra::Apertura::Abierta;
    if (!m_abierta) {
        // Closing waits for the event loop because the window is still being constructed here and
        // the derived constructor has yet to run. With this as context object, the call is dropped
        // if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { cierre(this); });
        return;
    }
    // Runs inside the base constructor, so everything is built before the derived class sets its
    // object name and title; nothing in cree() may count on them.
    cree();
}

void VentanaConsultaCompra::cree()
{
    // This flag selects the captions, columns and buttons that differ between invoice and return.
    const bool fac = factura();
    using T = TeclasConsulta;
    m_teclas = {{Qt::Key_F6,
                 [this] {
                     // The current line's article is left in fdm first, because the window opened
                     // next is given no article by abra().
                     fdm->articulo_precios = m_core.lineas.text(QStringLiteral("ARTI_COD")).trimmed();
                     abra(QStringLiteral("Tfdatosadicart"), this);
                 },
                 Qt::ShiftModifier},
                {Qt::Key_F5, [this] { muestre_panel(); }},
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2)};
    m_teclas.agregue_todas(siguiente_caja());
    // Labels exist for invoices alone. A return still registers F9, but with an empty action and
    // no button.
    if (fac) m_teclas.agregue(T::boton(QStringLiteral("F9: Rótulos"), QStringLiteral("rotulos"), [this] { rotulos(); }, Qt::Key_F9));
    else m_teclas.agregue({Qt::Key_F9, {}});
    // The caption changes with the document but the object name does not, so boton_de can find the
    // button below in both cases.
    m_teclas.agregue(T::boton(fac ? QStringLiteral("F11:Contabil.") : QStringLiteral("F11:Contabilidad"), QStringLiteral("contabilidad"),
                              [this] { contabilizar(); }, Qt::Key_F11));
    m_teclas.agregue(T::boton(QStringLiteral("F12:Notas"), QStringLiteral("notas"), [this] { abra_notas(); }, Qt::Key_F12));
    if (fac) m_teclas.agregue(T::boton(QStringLiteral("F10:Rev. Precios"), QStringLiteral("revprecios"), [this] { revisar_precios(); }));
    // The copies into the stock company and into the purchase companies of the prefix.
    m_teclas.agregue(T::boton(QStringLiteral("Replica Inv"), QStringLiteral("replicainv"),
                              [this] { TReplicaCompra::replique_inventario(m_core.definicion().tipo, m_core.id()); }));
    m_teclas.agregue(T::boton(fac ? QStringLiteral("Replica Cmp") : QStringLiteral("Replica Dev"), QStringLiteral("replica"),
                              [this] { TReplicaCompra::replique_compras(m_core.definicion().tipo, m_core.id()); }));
    // The upload button appears only for an invoice and only when the service is configured for
    // it.
    if (fac && CargaCalidad::configurado(CargaCalidad::factura()))
        m_teclas.agregue(T::boton(QStringLiteral("Almera"), QStringLiteral("almera"), [this] {
            // The upload to the quality-management service, with the window's own figures.
            FbConnection::guarded([this] {
                CargaCalidad c(fdm->Velmora);
                // Net and goods sum are passed from m_core, so the upload carries the same amounts
                // that the totals boxes show.
                c.cargue(CargaCalidad::factura(), m_core.id(), c.factura(m_core.id(), m_core.neto_pagar(), m_core.suma_mercancia()));
            });
        }));
    m_teclas.agregue(T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); }, Qt::Key_Escape));

    // The prefix of the header columns. With "FACO", t("IMPTOS") reads FACO_IMPTOS; the three
    // lambdas below differ only in how they format the value.
    const QString r = m_core.tipo_documento().raiz;
    const TConsultaCompra &c = m_core;
    auto t = [&](const char *campo) { return c.texto(r + QLatin1Char('_') + QLatin1String(campo)); };
    auto d = [&](const char *campo) { return dinero(c.numero(r + QLatin1Char('_') + QLatin1String(campo))); };
    // Two decimals here, so 2.5 reads "2.50"; the exchange rate goes through this as well.
    auto p = [&](const char *campo) { return QString::number(c.numero(r + QLatin1Char('_') + QLatin1String(campo)), 'f', 2); };

    auto *cab = new QGridLayout;
    const QString nit = c.texto(QStringLiteral("TERC_NIT"));
    // The name is looked up among the suppliers first and, if that gives nothing, among the third
    // parties. Without fdmter it stays empty and the box shows the NIT followed by the dash.
    QString proveedor = fdmter ? fdmter->nombre_proveedor(nit) : QString();
    if (proveedor.isEmpty() && fdmter) proveedor = fdmter->nom_tercero(nit);
    using F = FormaCampos::Formato;
    auto col = [&](const char *campo) { return r + QLatin1Char('_') + QLatin1String(campo); };
    FormaCampos forma(cab, c.encabezado, m_cajas, 8);
    forma.ponga({{QStringLiteral("Número:"), {}, 1, F::Texto, true, [&] { return c.prefijo() + QLatin1Char(' ') + c.numero_documento(); }},
                 {QStringLiteral("Proveedor:"), {}, 3, F::Texto, true, [&] { return nit + QStringLiteral(" - ") + proveedor; }},
                 {QStringLiteral("Fecha:"), c.columna_fecha(), 1, F::Fecha},
                 // The invoice shows the warehouse's code, the return its name.
                 fac ? FormaCampos::Campo{QStringLiteral("Bodega:"), QStringLiteral("BODE_COD")}
                     : FormaCampos::Campo{QStringLiteral("Bodega:"), {}, 1, F::Texto, true, [&] { return c.nombre_bodega(); }}});
    // These fields have no counterpart in the other document: the invoice has due date, supplier's
    // number, quotation and order, while the return names the invoice it refers to. Adding a field
    // to the wrong branch would ask the header for a column of the other table.
    if (fac)
        forma.ponga({{QStringLiteral("Vence:"), col("VENCE"), 1, F::Fecha},
                     {QStringLiteral("Fecha factura:"), col("FECDOC"), 1, F::Fecha},
                     {QStringLiteral("N. proveedor:"), col("NUMPROV")},
                     {QStringLiteral("Cotización:"), col("COTIZACI")},
                     {QStringLiteral("Orden:"), col("ORDEN")},
                     {QStringLiteral("Remisión:"), col("REMISION")}});
    else
        forma.ponga({{QStringLiteral("Factura:"), col("FACTURA")},
                     {QStringLiteral("Remisión:"), col("REMISION")},
                     {QStringLiteral("Nro. proveedor:"), col("NRONCPROV")}});
    // Flags are stored as "S"; any other value leaves the mark off. The third mark reads the same
    // DEC1818 suffix in both documents and changes only its caption.
    QList<Marca> marcas_{{QStringLiteral("Imptos incluídos"), t("IMPTOS") == QLatin1String("S")},
                         {QStringLiteral("Simplificado"), t("SIMPLIFICADO") == QLatin1String("S")},
                         {fac ? QStringLiteral("Art 424-13 ET") : QStringLiteral("Dec. 1818"), t("DEC1818") == QLatin1String("S")}};
    // The confirmation mark takes a further value from a setting, because confirming an invoice
    // after saving is itself optional.
    if (fac)
        marcas_ << Marca{QStringLiteral("FE contado"), t("CONTADO") == QLatin1String("S")}
                << Marca{QStringLiteral("Fomento"), t("CKFOM") == QLatin1String("S")}
                << Marca{QStringLiteral("Confirmada"), t("CONFIRMA") == QLatin1String("S"),
                         si(QStringLiteral("COMPRAS"), "FACTURAS", "PERMITIR CONFIRMAR FACTURAS DESPUES DE GRABAR") == QLatin1String("SI")};

    // Lines: the stored columns with the two figures of each line.
    const QString ld = fac ? QStringLiteral("FCDE") : QStringLiteral("DVCD");
    // Whether prices include taxes is a property of the document, so one header flag applies to
    // its lines.
    const bool incluidos = t("IMPTOS") == QLatin1String("S");
    auto num = [&](const QString &campo) { return m_core.lineas.value(ld + QLatin1Char('_') + campo).toDouble(); };
    calcule(m_core.lineas,
            {{QStringLiteral("SUBTOTAL"),
              [&](int) {
                  return TConsultaCompra::subtotal_linea(num(QStringLiteral("TOTAL")), num(QStringLiteral("IVAMONTO")), num(QStringLiteral("CONSUMO")),
                                                         num(QStringLiteral("IMPBA")), num(QStringLiteral("IMPUP")));
              }},
             {QStringLiteral("TOTAL_COSTONEG"), [&](int) {
                  return TConsultaCompra::total_costoneg(num(QStringLiteral("CANT")), num(QStringLiteral("COSTONEG")), num(QStringLiteral("IVAPORC")),
                                                         num(QStringLiteral("CONSUMO")), incluidos);
              }}});
    // Columns by setting ("SI" shows them).
    const QString compras = QStringLiteral("COMPRAS");
    // Any value other than "SI" hides the column, including a setting that is blank.
    auto ver = [&](const char *categoria, const char *clave) { return si(compras, categoria, clave) == QLatin1String("SI"); };
    const bool desc = ver("DOCUMENTOS", "PERMITIR VER DESCRIPCION DEL ARTICULO EN LA GRILLA");
    const bool bodega = ver("DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM");
    QList<ColumnaLinea> columnas;
    if (fac) {
        // Lot and expiry date depend on this one setting, so neither is shown without the other.
        const bool lote = ver("DOCUMENTOS", "MOSTRAR COLUMNA DE LOTE POR ITEM");
        const bool dtos = ver("FACTURAS", "COLUMNAS DE DESCUENTO POR ITEM ADICIONALES");
        columnas = {{"FCDE_CODBAR", "Artículo"}, {"FCDE_DESC", "Descripcion", true, desc}, {"BODE_COD", "Bodega", true, bodega},
                    {"FCDE_CODPROV", "Cod. Prov", true, ver("FACTURAS", "VER COLUMNA DEL CODIGO DEL PROVEEDOR DEL ARTICULO")},
                    {"FCDE_STAND", "Stand", true, ver("FACTURAS", "VER COLUMNA DEL STAND POR ARTICULO")},
                    {"FCDE_CANT", "Cantidad"}, {"FCDE_UNIDAD", "Unidad"}, {"FCDE_LOTE", "Lote", true, lote},
                    {"LOTE_VENCE", "Vence", true, lote}, {"FCDE_PRUNIT", "Costo Unit."}, {"FCDE_DTOPORC", "Dto%"},
                    {"FCDE_DTO1", "Dto.1", true, dtos}, {"FCDE_DTO2", "Dto.2", true, dtos}, {"FCDE_DTO3", "Dto.3", true, dtos},
                    {"FCDE_COSTONEG", "Costo Neg."}, {"SUBTOTAL", "Subtotal"}, {"FCDE_TIVA", "T.Iva"}, {"FCDE_IVAPORC", "IVA%"},
                    {"FCDE_IVAMONTO", "IVA"}, {"FCDE_CONSUMO", "Consumo"}, {"FCDE_IMPBA", "Imp.Beb.Az."},
                    {"FCDE_IMPUPP", "Imp.UP%"}, {"FCDE_IMPUP", "Imp.UltraP."}, {"FCDE_TOTAL", "Total"},
                    {"TOTAL_COSTONEG", "Total Costoneg"}};
    } else {
        // The return has fewer optional columns: only description and warehouse follow a setting,
        // and the lot is listed without one.
        columnas = {{"DVCD_CODBAR", "Artículo"}, {"DVCD_DESC", "Descripción", true, desc}, {"BODE_COD", "Bod.", true, bodega},
                    {"DVCD_CANT", "Cantidad"}, {"DVCD_UNIDAD", "Unidad"}, {"DVCD_LOTE", "Lote"},
                    {"DVCD_PRUNIT", "Costo Unit."}, {"DVCD_DTOPORC", "Dto%"}, {"DVCD_COSTONEG", "Costo Neg."},
                    {"SUBTOTAL", "Subtotal"}, {"DVCD_TIVA", "T.Iva"}, {"DVCD_IVAPORC", "%IVA"},
                    {"DVCD_IVAMONTO", "I.V.A."}, {"DVCD_CONSUMO", "Consumo"}, {"DVCD_IMPBA", "Imp.Beb.Az."},
                    {"DVCD_IMPUPP", "Imp.UP%"}, {"DVCD_IMPUP", "Imp.UltraP."}, {"DVCD_TOTAL", "Total"},
                    {"TOTAL_COSTONEG", "Total CostoNeg"}};
    }
    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    // The names given here must match the list above; the line prefix adapts the stored ones,
    // while the two calculated columns have the same name in both documents.
    grilla_lineas(m_grid, &m_core.lineas, columnas,
                  {ld + QStringLiteral("_CANT"), QStringLiteral("SUBTOTAL"), ld + QStringLiteral("_IVAMONTO"),
                   ld + QStringLiteral("_CONSUMO"), ld + QStringLiteral("_IMPBA"), ld + QStringLiteral("_IMPUP"),
                   ld + QStringLiteral("_TOTAL"), QStringLiteral("TOTAL_COSTONEG")});
    // An invoice with prefix "FC" and number "88" gives "compraFC88", and a return with the same
    // data "devcompraFC88", so the two do not collide.
    m_grid->setProperty("nombre_archivo", (fac ? QStringLiteral("compra") : QStringLiteral("devcompra")) + c.prefijo() + c.numero_documento());

    // The percentage columns are not named alike in the two tables: the invoice has RTIVAPOR and
    // RTICAPOR, the return RTIVAPORC and RTICAPORC. The amount columns do share their suffixes.
    QList<Total> totales{
        {QStringLiteral("Ret. Fuente:"), p("RTFTEPORC") + QStringLiteral("% ") + d("RTFTEMONTO")},
        {QStringLiteral("Ret. I.V.A.:"), p(fac ? "RTIVAPOR" : "RTIVAPORC") + QStringLiteral("% ") + d("RTIVAMONTO")},
        {QStringLiteral("Ret. ICA:"), p(fac ? "RTICAPOR" : "RTICAPORC") + QStringLiteral("% ") + d("RTICAMONTO")},
        {QStringLiteral("AutoRenta:"), p("RTCREE") + QStringLiteral("% ") + d("RTCREEM")}};
    // The early-payment date and discount are added for invoices only, since the column names used
    // here belong to the invoice.
    if (fac)
        totales << Total{QStringLiteral("Si paga antes de:"), fecha(c.encabezado.value(QStringLiteral("FACO_DTOFFECHA")))}
                << Total{QStringLiteral("descuente:"), p("DTOFPOR") + QStringLiteral("% ") + d("DTOFMONTO")};
    // The goods sum and the net are worked out by m_core; the amounts between them are stored
    // header values shown as they are.
    totales << Total{QStringLiteral("Suma Mercancía:"), dinero(c.suma_mercancia())}
            << Total{QStringLiteral("Descuento:"), p("DTOPORC") + QStringLiteral("% ") + d("DTOMONTO")}
            << Total{QStringLiteral("Valor Adicional:"), d("ADICIONAL")} << Total{QStringLiteral("I. V. A."), d("IVAMONTO")}
            << Total{QStringLiteral("Imp.B.Azucaradas:"), d("IMPBA")} << Total{QStringLiteral("Imp. Ultraprocesados:"), d("IMPUP")}
            << Total{QStringLiteral("Valor Extra:"), d("EXTRA")} << Total{QStringLiteral("Fomento:"), d("FOMENTO")}
            << Total{QStringLiteral("T O T A L :"), d("TOTAL")} << Total{QStringLiteral("Neto a pagar:"), dinero(c.neto_pagar())};
    // "Ult.Costo:" starts empty because it depends on the current line; muestre_linea() fills it.
    // The "CUDS:" caption is also the key by which imprimir() finds its box, so both places must
    // change together.
    if (fac)
        totales << Total{QStringLiteral("Tasa de cambio:"), p("TRM")} << Total{QStringLiteral("CUDS:"), t("NRONDE")}
                << Total{QStringLiteral("Ult.Costo:"), QString()};
    QGridLayout *tot = cajas_totales(totales, 6);
    // A return adds no box with this caption, which is why muestre_linea() tests m_ultCosto before
    // using it.
    m_ultCosto = m_cajas.caja(QStringLiteral("Ult.Costo:"));
    auto *obs = m_cajas.nueva(QStringLiteral("Observaciones :"), t("OBS"));
    m_articulo = m_cajas.nueva(QStringLiteral("Artículo:"), QString());

    // The line panel (F5).
    QList<QPair<QString, QString>> panel{{QStringLiteral("Bodega:"), QStringLiteral("BODE_COD")},
                                         {QStringLiteral("Lote:"), ld + QStringLiteral("_LOTE")},
                                         {QStringLiteral("Observaciones:"), ld + QStringLiteral("_OBS")}};
    // Reference, expiry date and supplier's code are offered for invoices only; the first and last
    // are read from FCDE columns.
    if (fac)
        panel << qMakePair(QStringLiteral("Referencia:"), QStringLiteral("FCDE_REFERENCIA"))
              << qMakePair(QStringLiteral("F. vence"), QStringLiteral("LOTE_VENCE")) << qMakePair(QStringLiteral("Cód.Prov:"), QStringLiteral("FCDE_CODPROV"));
    // Kept as a member, not a local, because muestre_linea() refreshes its boxes on row changes
    // and muestre_panel() looks up one of them.
    m_linea = TfconsultaDocumento::panel_linea(panel, 2);
    m_panel = m_linea.caja;

    m_anulado = panel_anulado(QStringLiteral("ANULADA: ") + c.razon(), c.anulado());
    m_auditoria = new QLabel(c.auditoria());

    QFrame *botones = fila_botones_salida();
    m_bContabil = boton_de(QStringLiteral("contabilidad"));
    // An annulled document cannot be posted from here; the button stays visible but greyed.
    m_bContabil->setEnabled(!c.anulado());
    boton_de(QStringLiteral("notas"))->setEnabled(disponible(QStringLiteral("Tfnotasdoc")));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addLayout(marcas(marcas_));
    lay->addWidget(m_anulado);
    lay->addWidget(m_grid, 1);
    // The lines' navigator: a confirmed invoice only moves through its lines.
    const QString raiz = fac ? QStringLiteral("FACO") : QStringLiteral("DVCO");
    // The restriction to moving applies when an invoice is confirmed; for a return the condition
    // is false whatever its columns say. The id and item columns are composed with the prefixes of
    // the same table as the lines.
    lay->addWidget(navegador_lineas(m_grid, &m_core.lineas, fac && t("CONFIRMA") == QLatin1String("S"), raiz + QStringLiteral("_ID"),
                                    ld + QStringLiteral("_ITEM"), m_core.id()));
    lay->addWidget(m_panel);
    auto *abajo = new QHBoxLayout;
    auto *izq = new QVBoxLayout;
    izq->addWidget(new QLabel(QStringLiteral("Observaciones :")));
    izq->addWidget(obs);
    izq->addWidget(new QLabel(QStringLiteral("Artículo:")));
    izq->addWidget(m_articulo);
    izq->addWidget(m_auditoria);
    izq->addStretch();
    // The left column gets one part of the width and the totals two, so on 900 pixels the split is
    // roughly 300 to 600.
    abajo->addLayout(izq, 1);
    abajo->addLayout(tot, 2);
    lay->addLayout(abajo);
    lay->addWidget(botones);
    // Has to follow grilla_lineas: a Qt view gets its selection model together with its data
    // model, and setting another model later would replace it and leave this connection behind.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { muestre_linea(); });
    // Called once by hand because the connection reports only later row changes; without it the
    // first line's article, panel and cost would stay blank until the user moved.
    muestre_linea();
}

// Brings the data set to the grid's current row, then shows that line's description, panel values
// and last cost. The row must be set first, since everything after it reads the current record.
void VentanaConsultaCompra::muestre_linea()
{
    // With no open or filled line set there is no record to show, so the boxes keep what they had.
    if (!m_core.lineas.active() || m_core.lineas.isEmpty()) return;
    const int f = m_grid->filaActual();
    // Rows count from 0: with three lines, 0 to 2 are accepted. If the grid has no current row the
    // data set stays on its own record, and that one is shown.
    if (f >= 0 && f < m_core.lineas.recordCount()) m_core.lineas.setRecNo(f);
    const QString ld = factura() ? QStringLiteral("FCDE") : QStringLiteral("DVCD");
    m_articulo->setText(m_core.lineas.text(ld + QStringLiteral("_DESC")));
    m_linea.muestre(m_core.lineas);
    // The article's cost the day before the invoice.
    if (m_ultCosto) {
        const QString art = m_core.lineas.text(QStringLiteral("ARTI_COD")).trimmed();
        // A line without a unit is treated like one without an article: the cost box is blanked
        // and the query is not made.
        const bool unidad = !m_core.lineas.text(QStringLiteral("FCDE_UNIDAD")).trimmed().isEmpty();
        m_ultCosto->setText(art.isEmpty() || !unidad ? QString() : dinero(m_core.ultimo_costo(art)));
    }
}

// Focus goes into the warehouse box, and so inside the panel, which matters to imprimir(): F2
// pressed next closes the panel instead of printing.
void VentanaConsultaCompra::muestre_panel()
{
    m_panel->show();
    if (QLineEdit *e = m_linea.caja_de(QStringLiteral("BODE_COD"))) e->setFocus();
}

// Hands over the document's type and id without a line item, then opens the notes window. The
// availability check comes first because F12 calls this even when the button is disabled.
void VentanaConsultaCompra::abra_notas()
{
    if (!m_abierta || !disponible(QStringLiteral("Tfnotasdoc"))) return;
    NotasDocumento::entregue(m_core.definicion().tipo, m_core.id());
    abra(QStringLiteral("Tfnotasdoc"), this);
}

// The id is stored as text under the document type, and this must happen before the labels window
// opens. Without fdmart the hand-over is skipped and the window opens all the same.
void VentanaConsultaCompra::rotulos()
{
    // The labels form takes the invoice from the labels' hand-over.
    if (fdmart) fdmart->id_rotulos[m_core.definicion().tipo] = QString::number(m_core.id());
    abra(QStringLiteral("Tfimprarticulo"), this);
}

// Prints by type and id and then refreshes the one box that printing can change. Both visibility
// and focus are required to close the panel: if it is open while the user is in the grid, F2
// prints.
void VentanaConsultaCompra::imprimir()
{
    // With the line panel in use F2 only closes it.
    if (m_panel->isVisible() && m_panel->isAncestorOf(focusWidget())) {
        m_panel->hide();
        m_grid->setFocus();
        return;
    }
    // Without a completed print nothing can have been sent, so the stored code is not read again.
    // A return stops after printing too, because it has no "CUDS:" box.
    if (!imprima(m_core.definicion().tipo, m_core.id())) return;
    // The print form may have sent the support document: its stored code is shown here at once.
    if (QLineEdit *e = m_cajas.caja(QStringLiteral("CUDS:")))
        FbConnection::guarded([&] { e->setText(m_core.relea(m_core.tipo_documento().raiz + QStringLiteral("_NRONDE"))); });
}

void VentanaConsultaCompra::revisar_precios()
{
    // The review works on the invoice's loaded lines and keeps its panel in m_revision, passed
    // here so that later calls receive the same pointer.
    Tfrevisionprecios::revise(m_revision, this, m_core.lineas);
}

// The definition passed to the base makes it open and build an invoice; only the name and title
// remain to be set here, and they are set even if the opening failed.
Tfconsfactcomp::Tfconsfactcomp(QWidget *parent) : VentanaConsultaCompra(TConsultaCompra::factura(), parent)
{
    setObjectName(QStringLiteral("Tfconsfactcomp"));
    setWindowTitle(QStringLiteral("Consulta factura de compra"));
}

// Uses the same base as the invoice, with the definition that leads it to the return's tables,
// captions and columns.
Tfconsdevolcomp::Tfconsdevolcomp(QWidget *parent) : VentanaConsultaCompra(TConsultaCompra::devolucion(), parent)
{
    setObjectName(QStringLiteral("Tfconsdevolcomp"));
    setWindowTitle(QStringLiteral("Consulta devolución en compra"));
}

// ---- supplier notes ------------------------------------------------------------------------------

VentanaNotaProveedor::VentanaNotaProveedor(const TConsultaCompra::Definicion &def, QWidget *parent)
    : TfconsultaDocumento(parent), m_core(def, this)
{
    // Type 52 is the credit note and the other definition used with this class is the debit note,
    // so "not cr" below means a debit note.
    const bool cr = def.tipo == 52;
    const QSize tam = cr ? QSize(534, 490) : QSize(528, 610);
    // The size is fixed before opening, so it also applies to a window that is about to close; an
    // annulled debit note changes it further down.
    setFixedSize(tam);
    m_abierta = m_core.abra() == TConsultaCompra::Apertura::Abierta;
    if (!m_abierta) {
        // Deferred for the same reason as in the invoice window: the object is not fully
        // constructed yet.
        QTimer::singleShot(0, this, [this] { cierre(this); });
        return;
    }
    using T = TeclasConsulta;
    // The actions refer to m_bases and m_articulos, which are created further down. They capture
    // this and read the pointers when a key is pressed, by which time both exist.
    m_teclas = {{0, {}, Qt::AltModifier},
                {Qt::Key_F5, [this] { m_bases->setVisible(!m_bases->isVisible()); }},
                {Qt::Key_Escape,
                 [this] {
                     // Esc closes the article lines first if they are open, and only the next
                     // press closes the window. The "Esc:Salir" button is registered separately,
                     // without a key, and closes the window directly.
                     if (m_articulos->isVisible()) m_articulos->hide();
                     else cierre(this);
                 }},
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F11:Contabil"), QStringLiteral("contabilidad"), [this] { contabilizar(); }, Qt::Key_F11),
                T::boton(cr ? QStringLiteral("Replica Dto") : QStringLiteral("Replica"), QStringLiteral("replica"),
                         [this] { TReplicaCompra::replique_compras(m_core.definicion().tipo, m_core.id()); })};
    m_teclas.agregue_todas(siguiente_caja());
    // Only a debit note can be uploaded, and the button needs its own service configuration, apart
    // from the invoice's.
    if (!cr && CargaCalidad::configurado(CargaCalidad::nota_debito()))
        m_teclas.agregue(T::boton(QStringLiteral("Almera"), QStringLiteral("almera"), [this] {
            FbConnection::guarded([this] {
                CargaCalidad c(fdm->Velmora);
                c.cargue(CargaCalidad::nota_debito(), m_core.id(), c.nota_debito(m_core.id()));
            });
        }));
    m_teclas.agregue(T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); }));
    const TConsultaCompra &c = m_core;
    const QString r = m_core.tipo_documento().raiz;
    // Works as in the invoice window: the suffix is joined to the note's prefix, so t("OBS") reads
    // NDPR_OBS on a debit note whose prefix is "NDPR".
    auto t = [&](const QString &campo) { return c.texto(r + QLatin1Char('_') + campo); };
    auto d = [&](const QString &campo) { return dinero(c.numero(r + QLatin1Char('_') + campo)); };
    auto p = [&](const QString &campo) { return QString::number(c.numero(r + QLatin1Char('_') + campo), 'f', 2); };
    const QString nit = c.texto(QStringLiteral("TERC_NIT"));

    auto *g = new QGridLayout;
    FormaCampos forma(g, c.encabezado, m_cajas, 4);
    // Column 0 starts in the left half of a row and 2 in the right half. The calls below alternate
    // between them, so inserting a field shifts the pairs after it.
    auto pon = [&](const QString &rotulo, const QString &texto, int columna = 0) { forma.ponga(rotulo, texto, columna); };
    pon(QStringLiteral("Número:"), c.prefijo() + QLatin1Char(' ') + c.numero_documento());
    pon(QStringLiteral("Fecha:"), fecha(c.encabezado.value(c.columna_fecha())), 2);
    pon(QStringLiteral("Nit"), nit);
    pon(QStringLiteral("Nombre:"), fdmter ? fdmter->nom_tercero(nit) : QString(), 2);
    pon(QStringLiteral("Concepto:"), t(QStringLiteral("CONC")));
    pon(QStringLiteral("Nro. doc.:"), t(QStringLiteral("NUMPROV")), 2);
    // Due date and "Planilla:" belong to the debit note; the due date is read by its full NDPR
    // column name, which the credit note lacks.
    if (!cr) {
        pon(QStringLiteral("Vence:"), fecha(c.encabezado.value(QStringLiteral("NDPR_VENCE"))));
        pon(QStringLiteral("Planilla:"), t(QStringLiteral("NUMCTR")), 2);
    }
    pon(QStringLiteral("Monto:"), dinero(c.monto_nota()));
    pon(QStringLiteral("Observación:"), t(QStringLiteral("OBS")), 2);
    if (cr) {
        pon(QStringLiteral("Descuento:"), p(QStringLiteral("DTOPORC")) + QStringLiteral("% ") + d(QStringLiteral("DTOMONTO")));
    } else {
        // The setting raises the number of discounts shown from one to four.
        const bool mas = si(QStringLiteral("CXPAGAR"), "DOCUMENTOS", "INCLUIR CAMPOS DE DESCUENTOS ADICIONALES EN CARGOS POR PAGAR") ==
                         QLatin1String("SI");
        // Odd discounts go left and even ones right: 1 and 3 in column 0, 2 and 4 in column 2. For
        // i = 2 the columns read end in DTO2P and DTO2M.
        for (int i = 1; i <= (mas ? 4 : 1); ++i)
            pon(QStringLiteral("Descuento %1:").arg(i),
                p(QStringLiteral("DTO%1P").arg(i)) + QStringLiteral("% ") + d(QStringLiteral("DTO%1M").arg(i)), i % 2 ? 0 : 2);
        // With a single discount the right half of its row is free, so the additional value fills
        // it. With four, the last discount already sits on the right and the additional value
        // starts a new row on the left.
        if (!mas) pon(QStringLiteral("Valor adicional:"), d(QStringLiteral("ADICIONAL")), 2);
        else pon(QStringLiteral("Valor adicional:"), d(QStringLiteral("ADICIONAL")));
    }
    if (cr) pon(QStringLiteral("Adicional:"), d(QStringLiteral("ADICIONAL")), 2);
    // From here to the net both notes share column suffixes; the captions differ slightly between
    // them, and a caption is also the key of its box.
    pon(cr ? QStringLiteral("Iva:") : QStringLiteral("IVA:"), p(QStringLiteral("IVAPORC")) + QStringLiteral("% ") + d(QStringLiteral("IVAMONTO")));
    pon(cr ? QStringLiteral("Imp.Ultrap.:") : QStringLiteral("Imp.Ultrap:"), d(QStringLiteral("IMPUP")), 2);
    pon(cr ? QStringLiteral("Imp.Beb.Azucaradas:") : QStringLiteral("Imp.Beb.Azucarados:"), d(QStringLiteral("IMPBA")));
    pon(cr ? QStringLiteral("Extra:") : QStringLiteral("Valor Extra:"), d(QStringLiteral("EXTRA")), 2);
    pon(QStringLiteral("Total:"), dinero(c.total_nota()));
    pon(QStringLiteral("Retefuente:"), p(QStringLiteral("RTFTEPORC")) + QStringLiteral("% ") + d(QStringLiteral("RTFTEMONTO")), 2);
    pon(QStringLiteral("Reteiva:"), p(QStringLiteral("RTIVAPORC")) + QStringLiteral("% ") + d(QStringLiteral("RTIVAMONTO")));
    pon(QStringLiteral("Reteica:"), p(QStringLiteral("RTICAPORC")) + QStringLiteral("% ") + d(QStringLiteral("RTICAMONTO")), 2);
    pon(QStringLiteral("AutoRenta:"), p(QStringLiteral("RTCREE")) + QStringLiteral("% ") + d(QStringLiteral("RTCREEM")));
    pon(QStringLiteral("Neto:"), dinero(c.neto_nota()), 2);
    pon(QStringLiteral("Aplicar a artículo:"), c.texto(QStringLiteral("ARTI_COD")));
    pon(QStringLiteral("Costo"), t(QStringLiteral("TIPOCOSTO")), 2);
    // The note stores the invoice's id, not its number; num_documento turns it into the visible
    // number for type 21, the purchase invoice.
    pon(QStringLiteral("Aplicar a factura:"), fdm->num_documento(21, c.numero(r + QStringLiteral("_FACID"))));
    if (cr) {
        // The type code becomes a short prefix before the number: 21 gives "FACTCOMP " and 51
        // "NOTADBPR ". Another type shows the number alone.
        const int tipoapl = int(c.numero(QStringLiteral("NCPR_TIPODOCAPL")));
        pon(QStringLiteral("Aplicar a:"), (tipoapl == 21 ? QStringLiteral("FACTCOMP ") : tipoapl == 51 ? QStringLiteral("NOTADBPR ") : QString()) +
                                             t(QStringLiteral("NUMDOCAPL")), 2);
    } else {
        // A debit note is applied to other kinds of document, so its codes differ: 52 is a credit
        // note and 55 gives "ANTICPRV ".
        const int tipoapl = int(c.numero(QStringLiteral("NDPR_TIPOAPL")));
        pon(QStringLiteral("Débito aplicado a:"), (tipoapl == 52 ? QStringLiteral("NOTACRPR ") : tipoapl == 55 ? QStringLiteral("ANTICPRV ") : QString()) +
                                                    t(QStringLiteral("NUMAPL")), 2);
    }
    // The 2649 account, then the NIIF one; blank when the note names neither.
    const auto cuentas = [&t](const QString &local, const QString &niif) {
        // One empty account still prints the separator: "2205" without a NIIF account reads "2205
        // / ", which shows which of the two is absent.
        return t(local).isEmpty() && t(niif).isEmpty() ? QString() : t(local) + QStringLiteral(" / ") + t(niif);
    };
    pon(QStringLiteral("Cta. por pagar:"), cuentas(QStringLiteral("CTAPAGAR"), QStringLiteral("CTAPAGARN")));
    pon(QStringLiteral("Cuenta gasto:"), cuentas(QStringLiteral("CTACAUSA"), QStringLiteral("CTACAUSAN")), 2);
    // Starts with the bare codes, so the box has something to show when no names are found.
    QString centro = t(QStringLiteral("PROY")) + QLatin1Char(' ') + t(QStringLiteral("CENTRO"));
    if (!cr && !t(QStringLiteral("PROY")).isEmpty())
        FbConnection::guarded([&] {
            const QVariantList n = ListasContables::nombres_centro(t(QStringLiteral("PROY")), t(QStringLiteral("CENTRO")));
            // Names are appended only when both came back: codes "01" and "002" with names "Norte"
            // and "Ventas" read "01 002 - Norte / Ventas".
            if (n.size() == 2) centro += QStringLiteral(" - ") + n[0].toString().trimmed() + QStringLiteral(" / ") + n[1].toString().trimmed();
        });
    pon(QStringLiteral("Centro costos:"), centro);
    if (cr) {
        pon(QStringLiteral("Tipo nota:"), t(QStringLiteral("TIPONE")), 2);
        pon(QStringLiteral("Doc. electrónico:"), t(QStringLiteral("TIPODS")) + QLatin1Char(' ') + t(QStringLiteral("DOCSOPORTE")));
        pon(QStringLiteral("CUDE:"), t(QStringLiteral("NRONCE")), 2);
    } else if (si(QStringLiteral("CXPAGAR"), "DOCUMENTOS", "PREGUNTAR MANDANTE EN DOCUMENTOS DE CUENTAS POR PAGAR") == QLatin1String("SI")) {
        // Shown on debit notes when the setting asks for it; the code stands alone if fdmter is
        // not there to give the name.
        const QString mandante = t(QStringLiteral("MANDANTE"));
        pon(QStringLiteral("Mandante:"), mandante + QLatin1Char(' ') + (fdmter ? fdmter->nom_tercero(mandante) : QString()), 2);
    }
    if (si(QStringLiteral("GENERAL"), "GENERAL", "PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CUENTAS POR PAGAR") == QLatin1String("SI"))
        pon(QStringLiteral("Tasa de cambio:"), p(QStringLiteral("TRM")));

    // A debit note's weekly summary and cash flags, and its discount for paying early.
    QGroupBox *pronto = nullptr;
    // The pointer stays null on a credit note, and the layout below adds the group under the same
    // condition.
    if (!cr) {
        pronto = new QGroupBox(QStringLiteral("Descuento pronto pago"));
        pronto->setObjectName(QStringLiteral("prontoPago"));
        auto *pl = new QHBoxLayout(pronto);
        for (const auto &[rotulo, texto] : {qMakePair(QStringLiteral("Si paga antes de:"), fecha(c.encabezado.value(QStringLiteral("NDPR_DTOFFECHA")))),
                                           qMakePair(QStringLiteral("% :"), p(QStringLiteral("DTOFPOR"))),
                                           qMakePair(QStringLiteral("descuente:"), d(QStringLiteral("DTOFMONTO")))}) {
            pl->addWidget(new QLabel(rotulo));
            // Created through m_cajas like the other boxes, so these too can be found by caption.
            pl->addWidget(m_cajas.nueva(rotulo, texto));
        }
    }

    // VAT rate tiers (F5).
    m_bases = new QGroupBox(QStringLiteral("Bases de IVA"));
    m_bases->setObjectName(QStringLiteral("basesIva"));
    auto *bl = new QHBoxLayout(m_bases);
    FbConnection::guarded([&] {
        for (int n = 1; n <= 3; ++n) {
            // The last percent sign is literal, since no digit follows it: a rate of 19 for tier 1
            // reads "Tarifa 1: 19.00%".
            bl->addWidget(new QLabel(QStringLiteral("Tarifa %1: %2%").arg(n).arg(ListasCatalogo::porcentaje_iva_orden(n), 0, 'f', 2)));
        }
    });
    auto *continua = new QPushButton(QStringLiteral("F5:Continua"));
    bl->addWidget(continua);
    connect(continua, &QPushButton::clicked, m_bases, &QWidget::hide);
    // A child hidden explicitly stays hidden when its parent is shown, so the rates appear only
    // after F5.
    m_bases->hide();

    // Article lines.
    m_articulos = new QGroupBox(QStringLiteral("Artículos"));
    m_articulos->setObjectName(QStringLiteral("articulos"));
    auto *al = new QVBoxLayout(m_articulos);
    m_grid = new DbGrid;
    const QString ld = cr ? QStringLiteral("NCPD") : QStringLiteral("NDPD");
    // Any value other than "PORCENTAJE" means that costs are applied by quantity.
    const bool porcentaje = si(QStringLiteral("CXPAGAR"), "DOCUMENTOS", "APLICAR AL COSTO DE ARTICULOS DE DETALLE POR CANTIDAD O POR PORCENTAJE/MONTO") ==
                            QLatin1String("PORCENTAJE");
    // The two ways of applying costs exclude each other: either quantity, unit and cost are shown,
    // or the percentage. The last column reads the same field in both cases and is titled "Monto"
    // or "Total" accordingly.
    grilla_lineas(m_grid, &m_core.lineas,
                  {{cr ? QStringLiteral("ACTI_COD") : QStringLiteral("ARTI_COD"), cr ? QStringLiteral("Artículo") : QStringLiteral("Código")},
                   {ld + QStringLiteral("_CANT"), QStringLiteral("Cantidad"), true, !porcentaje},
                   {ld + QStringLiteral("_UNIDAD"), QStringLiteral("Unidad"), true, !porcentaje},
                   {ld + QStringLiteral("_COSTO"), QStringLiteral("Costo"), true, !porcentaje},
                   {ld + QStringLiteral("_PORC"), QStringLiteral("Porc."), true, porcentaje},
                   {ld + QStringLiteral("_TOTAL"), porcentaje ? QStringLiteral("Monto") : QStringLiteral("Total")}},
                  cr ? QStringList{ld + QStringLiteral("_TOTAL")} : QStringList{ld + QStringLiteral("_TOTAL"), ld + QStringLiteral("_PORC")});
    al->addWidget(m_grid);
    auto *salirArt = new QPushButton(QStringLiteral("Esc:Salir"));
    connect(salirArt, &QPushButton::clicked, m_articulos, &QWidget::hide);
    al->addWidget(salirArt, 0, Qt::AlignRight);
    // Starts closed; the "..." button toggles it, and Esc or its own button hides it.
    m_articulos->hide();
    auto *verArt = new QPushButton(QStringLiteral("..."));
    verArt->setObjectName(QStringLiteral("verArticulos"));
    // Without focus the button stays out of the tab order, and a click leaves the cursor in the
    // box where it was.
    verArt->setFocusPolicy(Qt::NoFocus);
    connect(verArt, &QPushButton::clicked, this, [this] { m_articulos->setVisible(!m_articulos->isVisible()); });
    // Below a half-filled row, not over its label.
    g->addWidget(verArt, forma.fila() + (forma.columna() ? 1 : 0), 0);

    // The panel is built for any note and told whether the note is annulled; the wording before
    // the reason depends on the kind of note.
    auto *anulado = panel_anulado((cr ? QStringLiteral("ANULADA: ") : QStringLiteral("Nota eliminación: ")) + c.razon(), c.anulado());
    // Replaces the fixed height of 610 set at the start; a fixed-size window does not adapt its
    // height to its contents.
    if (!cr && c.anulado()) setFixedSize(528, 605);

    QFrame *botones = fila_botones_salida();
    m_bContabil = boton_de(QStringLiteral("contabilidad"));
    // An annulled note is not posted, as with invoices and returns.
    m_bContabil->setEnabled(!c.anulado());

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    if (!cr) {
        lay->addLayout(marcas({{QStringLiteral("Resumen semanal"), t(QStringLiteral("ACUMULADO")) == QLatin1String("S")},
                               {QStringLiteral("FE Contado"), t(QStringLiteral("CONTADO")) == QLatin1String("S")}}));
        lay->addWidget(pronto);
    }
    lay->addWidget(m_bases);
    lay->addWidget(m_articulos);
    lay->addWidget(anulado);
    lay->addWidget(new QLabel(c.auditoria()));
    // The stretch absorbs spare height, so the groups stay together at the top and the buttons at
    // the bottom when the optional panels are hidden.
    lay->addStretch();
    lay->addWidget(botones);
}

// Reads the stored code again only after a completed print. Only the credit note creates a "CUDE:"
// box, so for a debit note the lookup finds none and the method ends there.
void VentanaNotaProveedor::imprimir()
{
    if (!imprima(m_core.definicion().tipo, m_core.id())) return;
    // The print form may have sent the adjustment note: its stored code is shown here at once.
    if (QLineEdit *e = m_cajas.caja(QStringLiteral("CUDE:")))
        FbConnection::guarded([&] { e->setText(m_core.relea(m_core.tipo_documento().raiz + QStringLiteral("_NRONCE"))); });
}

// The definition passed here has type 52, which the base tests to choose the credit note's fields.
Tfnotascredito2::Tfnotascredito2(QWidget *parent) : VentanaNotaProveedor(TConsultaCompra::nota_credito(), parent)
{
    setObjectName(QStringLiteral("Tfnotascredito2"));
    setWindowTitle(QStringLiteral("Consulta Descuentos en Cuenta"));
}

// With the debit note's definition the base adds due date, numbered discounts, the early-payment
// group and, if configured, the upload.
Tfnotasdebito2::Tfnotasdebito2(QWidget *parent) : VentanaNotaProveedor(TConsultaCompra::nota_debito(), parent)
{
    setObjectName(QStringLiteral("Tfnotasdebito2"));
    setWindowTitle(QStringLiteral("Consulta Cargos en Cuenta"));
}
