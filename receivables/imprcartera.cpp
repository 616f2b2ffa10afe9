/*
 * Prints five kinds of receivables documents through one class that branches on the kind given at
 * construction. The constructor ties the item names a layout may use to columns or small
 * functions, cargue reads the rows those names draw on, and imprima hands the object itself to a
 * print run. For the two notes, abra puts the electronic sending after cargue and keeps the code
 * it stored, and imprima reads the rows again in the chosen currency. Either cargue or abra must
 * come before imprima, which relies on the annulled mark and the code they leave in the object.
 */
#include "receivables/imprcartera.h"

#include "einvoice/compositoresfe.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/itemscomunes.h"
#include "printing/notaelectronica.h"
#include "shell/dm.h"
#include "shell/montoletras.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"

#include <QLocale>

namespace {
// The kinds' print windows: each takes its document from the kind's print hand-over.
const bool g_registrados = [] {
    // This runs during static initialisation, before main, so the list must not depend on an
    // application object or a connection. The numbers repeat those of tipo_de; a kind whose number
    // differs between the two would be registered under one type and printed under another.
    for (const auto &[tipo, ventana] : {std::pair{43, "Tfimprimeplicacion"}, std::pair{45, "Tfimprimeanticiposcar"},
                                        std::pair{77, "Tfimprdevcheque"}, std::pair{41, "Tfimprimenotadebitocar"},
                                        std::pair{42, "Tfimprimenotacreditocar"}}) {
        TipoDocumento f;
        f.tipo = tipo;
        f.ventana_impresion = QString::fromLatin1(ventana);
        TipoDocumento::registre(std::move(f));
    }
    // The result carries no information: it only gives the constant a value, so that its
    // initialiser runs the registrations once.
    return true;
}();
} // namespace

// Shared by the prints here and by the cash receipt's. It appends to the run's options and does
// not replace them, so a caller must assign t.opciones first; an assignment made afterwards would
// drop the annulled mark.
void ImpresionCartera::disponga(TrabajoImpresion &t, bool anulado, const QString &carpeta)
{
    // The picture is looked for only when the document is annulled. QImage reports a missing or
    // unreadable file as a null image and not as an error, which is what the fallback below tests.
    if (anulado) {
        const QImage marca(AppPath::join(carpeta, QStringLiteral("\\anulado.bmp")));
        // Without the picture the document still must not print as a valid one.
        t.opciones.marcas_imagen << (marca.isNull() ? ImpresionDocumento::marca_anulado() : marca);
    }
    // The setting is read for the module now running, and just the exact text "SI" turns the
    // preview on. Without the data module the short circuit gives false, so nothing is
    // dereferenced.
    t.previsualizar = fdm && fdm->configuracion(fdm->modulo, QStringLiteral("GENERAL"),
                                                QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
}

// Gives the type number that selects the layout, the copy count and the audit rows. It is static
// because the constructor calls it while the base class is still being built, before m_doc has its
// value.
int ImprCartera::tipo_de(Documento d)
{
    // The switch has no default, so a compiler that checks enumerations can point out a kind added
    // later. The returned cheque leaves the switch and takes the final return, and a kind left out
    // here would also come out as 77.
    switch (d) {
    case Documento::Aplicacion: return 43;
    case Documento::Anticipo: return 45;
    case Documento::NotaDebito: return 41;
    case Documento::NotaCredito: return 42;
    case Documento::DevolucionCheque: break;
    }
    return 77;
}

QString ImprCartera::titulo(Documento d)
{
    switch (d) {
    case Documento::Aplicacion: return QString::fromUtf8("Imprimir Aplicación");
    case Documento::Anticipo: return QStringLiteral("Imprimir Anticipo Proveedor");
    case Documento::NotaDebito: return QString::fromUtf8("Imprimir Nota débito VP");
    case Documento::NotaCredito: return QString::fromUtf8("Imprimir Nota crédito VP");
    case Documento::DevolucionCheque: break;
    }
    return QStringLiteral("Imprimir dev cheques");
}

// Both notes share one text through the fall-through of their labels; the returned cheque takes
// the return after the switch, as in tipo_de.
QString ImprCartera::texto_listo(Documento d)
{
    switch (d) {
    case Documento::Aplicacion: return QString::fromUtf8("Prepare la impresora y presione Imprimir para generar la aplicación");
    case Documento::Anticipo: return QStringLiteral("Prepare la impresora y presione Imprimir para generar el anticipo");
    case Documento::NotaDebito:
    case Documento::NotaCredito: return QStringLiteral("Prepare la impresora y presione Imprimir para generar la nota");
    case Documento::DevolucionCheque: break;
    }
    return QString::fromUtf8("Prepare la impresora y presione Imprimir para generar la devolución");
}

// The second source has to exist before the vocabulary is registered, because the crosses' items
// are bound to its index. Only the application adds one; for the other kinds m_cruces stays at -1
// and must not be used as a source.
ImprCartera::ImprCartera(FbConnection &conn, Documento d, qint64 id) : ImpresionDocumento(conn, tipo_de(d), id), m_doc(d)
{
    // Applications and advances count their copies under "CARTERA", the returned cheque under
    // "CAJA"; none of them waits for further copies.
    m_variante.modulo = d == Documento::DevolucionCheque ? QStringLiteral("CAJA") : QStringLiteral("CARTERA");
    // The waiting key is emptied for each of the five kinds, whatever the variant's default holds.
    m_variante.clave_espera.clear();
    if (d == Documento::Aplicacion) m_cruces = agregue_fuente();
    // The kind never changes after construction, so one of the two vocabularies is registered,
    // once, and later readings just replace the rows beneath it.
    if (es_nota()) vocabulario_nota();
    else vocabulario();
}

// Taken from the first row, since each row of a document repeats its header. Before cargue, or
// when the id finds nothing, it is empty, and so is the prefix imprima chooses the layout with.
QString ImprCartera::prefijo() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("PREFIJO")));
}

QString ImprCartera::numero_documento() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("NUMERO")));
}

// Each branch fills the rows and then the annulled mark, which comes from the document's own table
// and not from the print rows. Anything but "S", a missing record included, leaves the document
// not annulled. Calling it again overwrites the earlier reading, and for a note it also resets
// moneda_extranjera and modo_pruebas, so a user's choice of currency must be set after this call.
void ImprCartera::cargue()
{
    const QVariantList id{m_id};
    switch (m_doc) {
    case Documento::Aplicacion:
        lea_filas(QStringLiteral("SELECT * FROM IMPR_APLICLIE(?)"), id, QStringLiteral("ITEM"));
        // The crosses go to their own source, so the report can run through them separately from
        // the applied documents. The 43 in the query is the application's type number and must
        // agree with tipo_de.
        filas_fuente(m_cruces, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CRUCES(43, ?)"), id));
        m_anulado = texto(m_conn.scalar(QStringLiteral("SELECT APCL_ANULADO FROM APLICACION_CLIENTE WHERE APCL_ID = ?"), id)) ==
                    QLatin1String("S");
        break;
    case Documento::Anticipo:
        lea_filas(QStringLiteral("SELECT * FROM IMPR_ANTICLIE(?)"), id, QStringLiteral("NUMERO"));
        m_anulado = texto(m_conn.scalar(QStringLiteral("SELECT ANCL_ANULADO FROM ANTICIPOS_CLIENTE WHERE ANCL_ID = ?"), id)) ==
                    QLatin1String("S");
        break;
    case Documento::DevolucionCheque:
        // The cheque with the company's account and its bank; the header names as the other
        // members' (PREFIJO, NUMERO, FECHA) so the family reads them alike.
        lea_filas(QStringLiteral("SELECT D.DVCH_ID, D.CUBA_COD, D.PRBA_PREF AS PREFIJO, D.TERC_NIT, D.DVCH_FECHA AS FECHA, "
                                 "D.DVCH_NUMDOC AS NUMERO, D.DVCH_CONC, D.DVCH_BANCO, D.DVCH_CUENTA, D.DVCH_NROCH, D.DVCH_FECCH, "
                                 "D.DVCH_MONTO, D.DVCH_CARTERA, C.CUBA_CODCTA, C.BANC_COD, C.CUBA_NUMERO, B.BANC_NOMBRE, "
                                 "T.TERC_NOM FROM DEVOLUCION_CHEQUES D LEFT JOIN CUENTAS_BANCO C ON C.CUBA_COD = D.CUBA_COD "
                                 "LEFT JOIN BANCOS B ON B.BANC_COD = C.BANC_COD LEFT JOIN TERCEROS T ON T.TERC_NIT = D.TERC_NIT "
                                 "WHERE D.DVCH_ID = ?"),
                  id, QStringLiteral("DVCH_ID"));
        // Voucher lines are read for the returned cheque and the notes; the application and the
        // advance do not ask for them.
        lea_contables();
        m_anulado = texto(m_conn.scalar(QStringLiteral("SELECT DVCH_ANULADO FROM DEVOLUCION_CHEQUES WHERE DVCH_ID = ?"), id)) ==
                    QLatin1String("S");
        break;
    case Documento::NotaDebito:
    case Documento::NotaCredito: {
        const bool debito = m_doc == Documento::NotaDebito;
        // The annulled mark and the stored code come from one query, in this order, and are used
        // by position below. If no row is found, value(0) and value(1) give null variants, so the
        // note counts as not annulled and without a code.
        const QVariantList r = m_conn.selectRow(debito ? QStringLiteral("SELECT NDCL_ANULADO, NDCL_NRONDE FROM NOTAS_DEBITO_CLIENTES WHERE NDCL_ID = ?")
                                                       : QStringLiteral("SELECT NCCL_ANULADO, NCCL_NRONCE FROM NOTAS_CREDITO_CLIENTES WHERE NCCL_ID = ?"),
                                                id);
        m_anulado = texto(r.value(0)) == QLatin1String("S");
        // In a foreign currency only when the note names one (and its rate); a rate alone is pesos.
        m_moneda = ComposicionFE::moneda_nota_cliente(m_conn, debito, m_id);
        // m_extranjera records what the note is, while moneda_extranjera is the choice of how to
        // print it and merely starts out equal. A dollar note printed in pesos has the first true
        // and the second false.
        m_extranjera = m_moneda.extranjera;
        moneda_extranjera = m_extranjera;
        // An annulled note's code is not read: it prints none.
        m_codigo = m_anulado || !ComposicionFE::es_codigo_unico(texto(r.value(1))) ? QString() : texto(r.value(1));
        modo_pruebas = NotaElectronica::modo_pruebas();
        // This must follow the currency's reading, because the flag decides which figures the
        // procedure returns. The QR row is copied right after it, before imprima can replace the
        // rows with those of another currency.
        lea_nota(moneda_extranjera);
        // The QR states the figures the note is sent with, whatever currency the box prints.
        m_fila_qr = m_filas.value(0);
        lea_contables();
        break;
    }
    }
}

// A null result is what tells abra that the document has no electronic sending and that its work
// ends with the reading.
const FamiliaFE *ImprCartera::familia_de(Documento d)
{
    if (d == Documento::NotaDebito) return &FamiliaFE::notas_debito();
    if (d == Documento::NotaCredito) return &FamiliaFE::notas_credito();
    return nullptr;
}

// The reading comes first because the sending needs to know whether the note is in a foreign
// currency. The code cargue read is then out of date if the sending stored a new one, so the
// column is queried again and replaces it.
ResultadoFE ImprCartera::abra()
{
    cargue();
    ResultadoFE r;
    const FamiliaFE *f = familia_de(m_doc);
    // A document outside the notes, or an id without rows, returns the default result: nothing is
    // sent and no message appears.
    if (!f || m_filas.isEmpty()) return r;
    ContextoFE c;
    c.familia = f;
    c.id = QString::number(m_id);
    c.extranjera = m_extranjera;
    TEnvioFE envio(*f);
    // The callback is copied at this moment, so a window that wants to show the steps must set
    // paso before it calls abra.
    envio.paso = paso;
    r = envio.abra(c);
    // A note on an electronic numbering that was not sent: why, and what to do.
    if (!r.motivo.isEmpty()) dialogs().warning(r.motivo);
    // A hand-off file's name marks the note handed off; it is no code to print.
    const QString codigo = texto(m_conn.scalar(m_doc == Documento::NotaDebito
                                                   ? QStringLiteral("SELECT NDCL_NRONDE FROM NOTAS_DEBITO_CLIENTES WHERE NDCL_ID = ?")
                                                   : QStringLiteral("SELECT NCCL_NRONCE FROM NOTAS_CREDITO_CLIENTES WHERE NCCL_ID = ?"),
                                               {m_id}));
    // An annulled note keeps the empty code cargue left. Otherwise the stored text is kept only if
    // it has the form of a unique code, so a file name in that column becomes an empty code, and
    // imprima then tells the user that there is none.
    if (!m_anulado) tome_codigo(ComposicionFE::es_codigo_unico(codigo) ? codigo : QString());
    return r;
}

// Replaces the print rows with the note's figures in one currency: "S" asks the procedure for the
// foreign one and "N" for pesos. Both cargue and imprima go through here, so the two readings
// differ in nothing but that flag.
void ImprCartera::lea_nota(bool extranjera)
{
    const QString sql = m_doc == Documento::NotaDebito ? QStringLiteral("SELECT * FROM IMPR_NOTADBCL(?, ?)")
                                                       : QStringLiteral("SELECT * FROM IMPR_NOTACRCL(?, ?)");
    lea_filas(sql, {m_id, extranjera ? QStringLiteral("S") : QStringLiteral("N")}, QStringLiteral("NUMERO"));
}

// Builds the text from the row saved by cargue, so changing the print currency leaves the QR's
// figures alone. The time is the first eight characters of the newest insertion entry in the audit
// table, for example "14:35:20" out of "14:35:20.0000". It queries the database at each call, and
// is empty if no such entry exists.
QString ImprCartera::texto_qr() const
{
    // The current rows stand in while no row has been saved; value(0) gives an empty row, not an
    // error, if there are none either.
    const FilaImpresion f = m_fila_qr.isEmpty() ? m_filas.value(0) : m_fila_qr;
    NotaElectronica::DatosQr d;
    d.documento = NotaElectronica::DocumentoQr::Nota;
    d.prefijo = texto(f.value(QStringLiteral("PREFIJO")));
    d.numero = texto(f.value(QStringLiteral("NUMERO")));
    d.nit_emisor = principal ? principal->nit_compania : QString();
    d.nit_receptor = texto(f.value(QStringLiteral("NIT")));
    d.fecha = f.value(QStringLiteral("FECHA")).toDate();
    // The note's creation time, as registered.
    d.hora = texto(m_conn.scalar(QStringLiteral("SELECT FIRST 1 SUBSTRING(CAST(AUDI_HORA AS VARCHAR(30)) FROM 1 FOR 8) FROM "
                                                "AUDITORIA WHERE TIDO_COD = ? AND AUDI_OPER = 'I' AND AUDI_IDDOC = ? ORDER BY "
                                                "AUDI_ID DESC"),
                                 {m_tipo, m_id}));
    d.valor = numero(f, QStringLiteral("MONTO"));
    d.iva = numero(f, QStringLiteral("IVAMONTO"));
    // The two further taxes travel as one figure: 500 in IMPBA and 300 in IMPUPM give 800. IVA is
    // kept apart in its own field.
    d.otros = numero(f, QStringLiteral("IMPBA")) + numero(f, QStringLiteral("IMPUPM"));
    d.total = numero(f, QStringLiteral("TOTAL"));
    d.codigo = m_codigo;
    d.pruebas = modo_pruebas;
    return NotaElectronica::texto_qr(d);
}

// Prepares a run in a fixed order: the rows in the wanted currency, the copy name, the options,
// the marks, the titles and the counter, and then the run itself. The note's missing code is only
// announced; the print goes on without it.
TrabajoImpresion::Resultado ImprCartera::imprima()
{
    if (es_nota()) {
        // The note in the currency the box says, and told when it has no unique code yet.
        lea_nota(moneda_extranjera);
        if (!m_anulado && m_codigo.isEmpty() && !m_filas.isEmpty())
            dialogs().info(NotaElectronica::sin_codigo(m_doc == Documento::NotaDebito ? QString::fromUtf8("nota débito ") + prefijo() + numero_documento()
                                                                                      : QString::fromUtf8("nota crédito ") + prefijo() + numero_documento()));
    }
    // The name is worked out before the run because a completed print raises the copy count, and
    // this copy must carry the name that belongs to the count before it.
    m_copia = TrabajoImpresion::nombre_copia(m_conn, m_tipo, m_id);
    TrabajoImpresion t(m_conn, m_tipo, prefijo(), *this);
    // The application's options need the index of the crosses' source, which only that kind has.
    // The advance matches none of the tests and takes the general document options.
    t.opciones = m_doc == Documento::DevolucionCheque ? VariantesMotor::cheque_devuelto()
                 : es_nota()                           ? VariantesMotor::notas_cliente()
                 : m_doc == Documento::Aplicacion      ? VariantesMotor::aplicacion_cliente(m_cruces)
                                                       : VariantesMotor::documentos();
    // Must stay below the assignment of t.opciones, since the annulled mark is added to that list.
    ImpresionCartera::disponga(t, m_anulado, carpeta);
    switch (m_doc) {
    case Documento::Aplicacion: t.titulo = QString::fromUtf8("Aplicación de créditos No. "); break;
    case Documento::Anticipo: t.titulo = QStringLiteral("Anticipo Cliente No. "); break;
    case Documento::DevolucionCheque: t.titulo = QString::fromUtf8("Devolución No. "); break;
    case Documento::NotaDebito: t.titulo = QString::fromUtf8("Nota débito No. "); break;
    case Documento::NotaCredito: t.titulo = QString::fromUtf8("Nota crédito No. "); break;
    }
    // Prefix and number are joined without a separator: "ND" and "125" give "Nota débito No.
    // ND125". The report titles below are built the same way; the advance and the returned cheque
    // set none.
    t.titulo += prefijo() + numero_documento();
    // The notes' report takes the customer's title as it prints.
    if (m_doc == Documento::NotaDebito) t.titulo_informe = QString::fromUtf8("Nota Débito Cliente No. ") + prefijo() + numero_documento();
    if (m_doc == Documento::NotaCredito) t.titulo_informe = QString::fromUtf8("Nota Crédito Cliente No. ") + prefijo() + numero_documento();
    // The application's report is titled shorter than its print job.
    if (m_doc == Documento::Aplicacion) t.titulo_informe = QString::fromUtf8("Aplicación No. ") + prefijo() + numero_documento();
    // Only a completed print counts a copy (a run cancelled in the setup dialog counts none).
    if (m_variante.cuenta_copias) t.contar_copia = TrabajoImpresion::contador_copias(m_conn, m_variante.modulo, m_tipo, m_id);
    t.preparar = preparar;
    // The run reads its values from this object while it works, so the rows and m_copia must not
    // change until it returns. The report system is copied afterwards, because the run is a local
    // and ends with this method.
    const auto r = t.imprima();
    m_sistema = t.sistema();
    return r;
}

// Registers names, not values: the functions run later, when the layout asks for an item. They
// therefore hold the object pointer and copies of the small helpers, never references to this
// method's locals. The three kinds share the first items, then the returned cheque and the advance
// leave early, and what remains belongs to the application.
void ImprCartera::vocabulario()
{
    using V = Valor;
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    using Par = std::pair<const char *, const char *>;
    const auto col = [](const FilaImpresion &f, const char *c) { return texto(f.value(QLatin1String(c))); };
    // m_copia is still empty when this is registered; it is read through the object at print time,
    // after imprima has set it. An empty name prints nothing.
    cabecera(QStringLiteral("NOMBRE COPIA"), [this](const FilaImpresion &) { return m_copia.isEmpty() ? V::nada() : V::txt(m_copia); });
    cabecera(QStringLiteral("NUMERO BARRAS"),
             [col](const FilaImpresion &f) { return V::txt(QLatin1Char('*') + col(f, "NUMERO") + QLatin1Char('*')); });
    // These three names work for each kind because the cheque's query gives its own columns the
    // aliases PREFIJO, NUMERO and FECHA. The names and columns are string literals, which outlive
    // the loop.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"PREFIJO", "PREFIJO"}, {"NUMERO", "NUMERO"}, {"FECHA", "FECHA"}})
        cabecera(QLatin1String(nombre), T, QLatin1String(columna));
    if (m_doc == Documento::DevolucionCheque) {
        cabecera(QStringLiteral("FECHA LETRAS"), T, QStringLiteral("FECHA"));
        // One value per name: the returned cheque's own bank, and the name of the company
        // account's bank under a name of its own.
        for (const auto &[nombre, columna] : std::initializer_list<Par>{
                 {"CONCEPTO", "DVCH_CONC"}, {"COD CUENTA", "CUBA_COD"}, {"NRO CHEQUE", "DVCH_NROCH"}, {"CTA CHEQUE", "DVCH_CUENTA"},
                 {"CARTERA", "DVCH_CARTERA"}, {"COD BANCO", "BANC_COD"}, {"NRO CUENTA", "CUBA_NUMERO"}, {"TERCERO NIT", "TERC_NIT"},
                 {"TERCERO NOMBRE", "TERC_NOM"}, {"BANCO", "DVCH_BANCO"}, {"NOMBRE BANCO", "BANC_NOMBRE"}, {"FECHA CHEQUE", "DVCH_FECCH"}})
            cabecera(QLatin1String(nombre), T, QLatin1String(columna));
        cabecera(QStringLiteral("MONTO"), N, QStringLiteral("DVCH_MONTO"));
        // The returned cheque has no item lines of its own registered here, and its columns have
        // other names than the ones below, so it must leave before them.
        return;
    }
    // Writes the date in Spanish whatever the system's language: 5 March 2024 becomes "martes,
    // marzo 5, 2024". A null or invalid date prints nothing.
    cabecera(QStringLiteral("FECHA LETRAS"), [](const FilaImpresion &f) {
        const QDate d = f.value(QStringLiteral("FECHA")).toDate();
        if (!d.isValid()) return V::nada();
        return V::txt(QLocale(QLocale::Spanish, QLocale::Colombia).toString(d, QStringLiteral("dddd, MMMM d, yyyy")));
    });
    for (const auto &[nombre, columna] : std::initializer_list<Par>{
             {"CONCEPTO", "CONCEPTO"}, {"NIT", "NIT"}, {"TERC NOMBRE", "NOMBRE"}, {"TERC DIRECCION", "DIR"}, {"TERC CIUDAD", "CIU"},
             {"TERC TELEFONO", "TEL"}, {"TERC CONTACTO", "CONTACTO"}, {"TERC FAX", "FAX"}, {"COD CLIENTE", "CLIE_COD"},
             {"COD COBRADOR", "COBR_COD"}, {"NOM COBRADOR", "COBR_NOM"}})
        cabecera(QLatin1String(nombre), T, QLatin1String(columna));
    if (m_doc == Documento::Anticipo) {
        for (const auto &[nombre, columna] : std::initializer_list<Par>{{"CELULAR", "CEL"}, {"EMAIL", "EMAIL"}, {"COD ZONA", "ZONA_COD"}})
            cabecera(QLatin1String(nombre), T, QLatin1String(columna));
        // Percentages are registered as plain numbers and the amounts after them as money, so the
        // type given here decides how a layout formats each one.
        for (const auto &[nombre, columna] : std::initializer_list<Par>{{"IVA PORC", "IVAPORC"}, {"RETEFUENTE PORC", "RTFTEPORC"},
                                                                        {"RETEIVA PORC", "RTIVAPORC"}, {"RETEICA PORC", "RTICAPORC"},
                                                                        {"RETENCION CREE PORC", "RTCREE"}})
            cabecera(QLatin1String(nombre), N, QLatin1String(columna));
        for (const auto &[nombre, columna] : std::initializer_list<Par>{{"MONTO", "MONTO"}, {"IVA MONTO", "IVAMONTO"},
                                                                        {"RETEFUENTE MONTO", "RTFTEMONTO"}, {"RETEIVA MONTO", "RTIVAMONTO"},
                                                                        {"RETEICA MONTO", "RTICAMONTO"}, {"RETENCION CREE MONTO", "RTCREEM"}})
            cabecera(QLatin1String(nombre), M, QLatin1String(columna));
        // The advance has header items only. Leaving here also keeps m_cruces, which is -1 for it,
        // from reaching the registrations below.
        return;
    }
    cabecera(QStringLiteral("OBSERVACION"), T, QStringLiteral("OBS"));
    // Applied documents.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"PREFDOC", "PREFDOC"}, {"NUMDOC", "NUMDOC"}, {"TIPODOC", "TIPODOC"}})
        linea(QLatin1String(nombre), T, QLatin1String(columna));
    linea(QStringLiteral("ITEM"), N, QStringLiteral("ITEM"));
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"ABONO", "ABONO"}, {"RETEFUENTE", "RTFTEMONTO"},
                                                                    {"RETEIVA", "RTIVAMONTO"}, {"RETEICA", "RTICAMONTO"}})
        linea(QLatin1String(nombre), M, QLatin1String(columna));
    // Crossed documents.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"CRUCE ITEM", "ITEMDOC"}, {"CRUCE TIPO", "TIPODOC"}, {"CRUCE PREFIJO", "PREFDOC"},
                                                                    {"CRUCE NUMERO", "NUMDOC"}, {"CRUCE REFERENCIA", "NUMPRV"}})
        linea(m_cruces, QLatin1String(nombre), T, QLatin1String(columna));
    // Columns such as TIPODOC and NUMDOC exist in both sources. The source index and the CRUCE
    // names keep them apart, so dropping the index would read the applied documents instead.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"CRUCE ABONO", "ABONODOC"}, {"CRUCE RETEFUENTE", "RTFTEDOC"},
                                                                    {"CRUCE RETEIVA", "RTIVADOC"}, {"CRUCE RETEICA", "RTICADOC"},
                                                                    {"CRUCE DESCUENTO", "DSCTODOC"}, {"CRUCE SALDO", "SALDODOC"},
                                                                    {"CRUCE ANTERIOR", "ANTERDOC"}})
        linea(m_cruces, QLatin1String(nombre), N, QLatin1String(columna));
}

// The notes' counterpart of vocabulario, with the same late evaluation. Debit and credit notes
// share nearly the whole list, and differ in the foot discount and in the debit note's due date
// and financial discount.
void ImprCartera::vocabulario_nota()
{
    using V = Valor;
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    using Par = std::pair<const char *, const char *>;
    const bool debito = m_doc == Documento::NotaDebito;
    const auto col = [](const FilaImpresion &f, const char *c) { return texto(f.value(QLatin1String(c))); };
    // The columns are copied into a list because the array behind an initializer_list ends with
    // the call, while the returned function runs at print time. With PREFIJO "NC" and NUMERO "48"
    // the result is "*NC48*".
    const auto barras = [col](std::initializer_list<const char *> columnas) {
        return [col, columnas = QList<const char *>(columnas)](const FilaImpresion &f) {
            QString t;
            for (const char *c : columnas) t += col(f, c);
            return V::txt(QLatin1Char('*') + t + QLatin1Char('*'));
        };
    };
    // In words in the currency the note prints in: a foreign one by its own name.
    const auto letras = [this](const char *columna) {
        return [this, columna](const FilaImpresion &f) {
            // A null amount prints nothing, whereas a zero is a value and is still put into words.
            if (!fdm || f.value(QLatin1String(columna)).isNull()) return V::nada();
            // The currency's name is passed only if the note is foreign and is being printed so. A
            // dollar note printed in pesos passes an empty name, in step with the peso figures
            // lea_nota has read.
            return V::txt(numero_a_letras_moneda(*fdm, numero(f, QLatin1String(columna)),
                                                 m_extranjera && moneda_extranjera ? m_moneda.nombre : QString()));
        };
    };
    cabecera(QStringLiteral("NOMBRE COPIA"), [this](const FilaImpresion &) { return m_copia.isEmpty() ? V::nada() : V::txt(m_copia); });
    cabecera(QStringLiteral("NUMERO BARRAS"), barras({"NUMERO"}));
    cabecera(QStringLiteral("NUMERO COMPLETO BARRAS"), barras({"PREFIJO", "NUMERO"}));
    cabecera(QStringLiteral("NIT BARRAS"), barras({"NIT"}));
    cabecera(QStringLiteral("FECHA LETRAS"), [](const FilaImpresion &f) { return ItemsComunes::fecha_letras(f.value(QStringLiteral("FECHA")).toDate()); });
    cabecera(QStringLiteral("TOTAL LETRAS"), letras("TOTAL"));
    cabecera(QStringLiteral("NETO LETRAS"), letras("TOTALPAGAR"));
    // The note's code and its QR: nothing while it has none.
    cabecera(QStringLiteral("CUFE NOTA"), [this](const FilaImpresion &) { return m_codigo.isEmpty() ? V::nada() : V::txt(m_codigo); });
    // The code is tested first, so a note without one neither builds the QR nor runs the audit
    // query inside texto_qr.
    cabecera(QStringLiteral("CODIGO QR"), [this](const FilaImpresion &) { return m_codigo.isEmpty() ? V::nada() : NotaElectronica::codigo_qr(texto_qr()); });
    for (const auto &[nombre, columna] : std::initializer_list<Par>{
             {"PREFIJO", "PREFIJO"}, {"NUMERO", "NUMERO"}, {"FECHA", "FECHA"}, {"CONCEPTO", "CONCEPTO"}, {"TERC NIT", "NIT"},
             {"TERC NOMBRE", "NOMBRE"}, {"TERC DIRECCION", "DIR"}, {"TERC CIUDAD", "CIU"}, {"TERC TELEFONO", "TEL"},
             {"TERC CONTACTO", "CONTACTO"}, {"TERC FAX", "FAX"}, {"TERC CELULAR", "CEL"}, {"TERC EMAIL", "EMAIL"},
             {"OBSERVACION", "OBS"}, {"COD CLIENTE", "CLIE_COD"}, {"COD ZONA", "ZONA_COD"}, {"COD COBRADOR", "COBR_COD"},
             {"NOM COBRADOR", "COBR_NOM"}, {"APLICADO A", "DOCAPLICADO"}})
        cabecera(QLatin1String(nombre), T, QLatin1String(columna));
    for (const auto &[nombre, columna] : std::initializer_list<Par>{
             {"IVA PORC", "IVAPORC"}, {"IMP BEBIDAS AZUCARADAS", "IMPBA"}, {"IMP ULTRAPROCESADOS MONTO", "IMPUPM"},
             {"IMP ULTRAPROCESADOS PORC", "IMPUPP"}, {"RETEFUENTE PORC", "RTFTEPORC"}, {"RETEIVA PORC", "RTIVAPORC"},
             {"RETEICA PORC", "RTICAPORC"}, {"RETECREE PORC", "RTCREE"}})
        cabecera(QLatin1String(nombre), N, QLatin1String(columna));
    for (const auto &[nombre, columna] : std::initializer_list<Par>{
             {"MONTO", "MONTO"}, {"IVA MONTO", "IVAMONTO"}, {"VALOR ADICIONAL", "ADICIONAL"}, {"VALOR EXTRA", "EXTRA"},
             {"RETEFUENTE MONTO", "RTFTEMONTO"}, {"RETEIVA MONTO", "RTIVAMONTO"}, {"RETEICA MONTO", "RTICAMONTO"},
             {"RETECREE MONTO", "RTCREEM"}, {"TOTAL", "TOTAL"}, {"NETO", "TOTALPAGAR"}})
        cabecera(QLatin1String(nombre), M, QLatin1String(columna));
    // The foot discount: the debit note's own columns, the credit note's discount.
    cabecera(QStringLiteral("DESCUENTO PIE PORCENTAJE"), M, debito ? QStringLiteral("DTOP") : QStringLiteral("DTOPORC"));
    cabecera(QStringLiteral("DESCUENTO PIE MONTO"), M, debito ? QStringLiteral("DTOM") : QStringLiteral("DTOMONTO"));
    if (debito) {
        // The due date (a date, not a number of days) and the financial discount.
        cabecera(QStringLiteral("DIAS VENCE"), T, QStringLiteral("VENCE"));
        cabecera(QStringLiteral("DTO FECHA"), T, QStringLiteral("DTOFECHA"));
        cabecera(QStringLiteral("DTO PORC"), N, QStringLiteral("DTOPORC"));
        cabecera(QStringLiteral("DTO MONTO"), M, QStringLiteral("DTOMONTO"));
    }
}
