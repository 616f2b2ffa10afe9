/*
 * Describes each kind of electronic document as data: its table and columns, print procedure,
 * folder, on-screen words and the ordered list of provider routes it can be sent through, so
 * shared code can work from a FamiliaFE without branching on the kind. Each family is built at the
 * first call of its accessor, kept in a function-local static and handed out as a const reference
 * that stays valid while the program runs. Invoices and sales returns are filled in directly, the
 * customer notes and the purchase documents by two builders. The message functions build their
 * sentences from the same object, and de_compras finds a purchase family by its type number.
 */
#include "einvoice/familiafe.h"

#include <QRegularExpression>

// The sentence relies on documento_electronico carrying its own article, as in "la Factura
// electrónica" or "el Documento soporte electrónico". That lets one text serve both genders, so a
// new family has to set the words with the article and without a trailing space.
QString FamiliaFE::texto_sin_respuesta(const QString &documento) const
{
    return QStringLiteral("Error de comunicación enviando ") + documento_electronico + QLatin1Char(' ') + documento;
}

QString FamiliaFE::texto_error_envio(const QString &linea) const
{
    return QStringLiteral("Error enviando ") + documento_electronico + QStringLiteral(": ") + linea;
}

QString FamiliaFE::texto_no_aprobada() const
{
    return QStringLiteral("Factura no aprobada por la DIAN, Si no hay una causal de rechazo puede ser una "
                          "intermitencia en la comunicación, reintente en un momento.");
}

// The provider's answer is appended as received, so the user sees the reason when the send
// produced no code.
QString FamiliaFE::texto_sin_codigo(const QString &documento, const QString &respuesta) const
{
    return QStringLiteral("El proveedor no devolvió el código único de ") + documento_electronico + QLatin1Char(' ') + documento +
           QStringLiteral(": ") + respuesta;
}

QString FamiliaFE::texto_codigo_en_conflicto(const QString &documento, const QString &guardado, const QString &nuevo) const
{
    // The sentence starts with the document's words, so their first letter is raised: "la Factura
    // electrónica" becomes "La Factura electrónica". The four values go into a single arg call,
    // which replaces all the markers in one pass; a "%1" inside a value is then not taken for a
    // marker, as it could be with chained calls.
    return QStringLiteral("%1 %2 ya tiene guardado el código único %3; el código %4 que llegó ahora no se guardó. "
                          "Verifique en el proveedor cuál es el código del documento.")
        .arg(documento_electronico.left(1).toUpper() + documento_electronico.mid(1), documento, guardado, nuevo);
}

QString FamiliaFE::texto_sin_direccion(const QString &proveedor, const QString &documento) const
{
    return QStringLiteral("No hay dirección del servicio del proveedor %1 configurada; %2 %3 no se envió.")
        .arg(proveedor, documento_electronico, documento);
}

// The form is that of a SHA-384 value in hexadecimal: 384 bits at 4 bits a digit make 96 digits.
// Only lowercase digits match, so a code in capitals or an empty one is refused. The pattern is
// static and built once.
bool FamiliaFE::codigo_de_forma(const QString &codigo)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9a-f]{96}$"));
    return forma.match(codigo).hasMatch();
}

QString FamiliaFE::texto_codigo_sin_forma(const QString &documento, const QString &codigo) const
{
    return QStringLiteral("El código único devuelto por el proveedor para ") + documento_electronico + QLatin1Char(' ') + documento +
           QStringLiteral(" no es válido y no se guardó: ") + codigo;
}

const FamiliaFE &FamiliaFE::facturas()
{
    // The lambda runs once, at the first call, and C++ makes that initialisation thread-safe.
    // Afterwards the object is const, so callers can keep the reference.
    static const FamiliaFE f = [] {
        FamiliaFE x;
        x.tipo_documento = 31;
        x.tabla = QStringLiteral("FACTURAS");
        x.columna_id = QStringLiteral("FACT_ID");
        x.columna_prefijo = QStringLiteral("PREF_PRE");
        x.columna_numero = QStringLiteral("FACT_NUMERO");
        x.columna_cufe = QStringLiteral("FACT_CUFE");
        x.columna_fechadian = QStringLiteral("FACT_FECHADIAN");
        x.columna_estado = QStringLiteral("FACT_ESTADO");
        x.columna_repgra = QStringLiteral("FACT_REPGRA");
        // Only the invoices set columna_tipofe, columna_transmit and texto_no_cerrado; the other
        // families keep the defaults of FamiliaFE for them.
        x.columna_tipofe = QStringLiteral("FACT_TIPOFE");
        x.columna_uuid = QStringLiteral("FACT_UUID");
        // The backslashes at both ends belong to the value, so it can be placed between a base
        // folder and a file name.
        x.carpeta = QStringLiteral("\\Facturacion\\");
        x.prefijo_pdf = QStringLiteral("FV");
        x.titulo_envio = QStringLiteral("Enviar FACTURA ");
        x.documento_electronico = QStringLiteral("la Factura electrónica");
        x.columna_anulado = QStringLiteral("FACT_ANULADO");
        x.columna_transmit = QStringLiteral("FACT_TRANSMIT");
        x.texto_no_cerrado = QStringLiteral("La factura no se ha terminado de cerrar en el POS. No podrá imprimirla hasta que se "
                                            "cierre correctamente.");
        x.procedimiento_impresion = QStringLiteral("IMPR_FACTURA");
        // Lines whose article begins with four blanks belong to the paper only.
        x.filtro_impresion = QStringLiteral("SUBSTRING(ARTICULO FROM 1 FOR 4) <> '    '");
        // This text is a lookup key and has to stay letter for letter the same. The sales returns,
        // purchase invoices and supplier debit notes use it too, so a single setting governs the
        // automatic sending of all of them.
        x.clave_envio_automatico = QStringLiteral("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR");
        x.titulo = QStringLiteral(" Impresión de facturas");
        // The invoice's dispatch: the library with tokens, the hand-off while uncoded, then the
        // web services; the library, PLEMSI, DISPAPELES and FACTURA1 wait out a contingency.
        x.despacho = {{QString(), true, true, false},
                      {QStringLiteral("SI"), false, false, true},
                      {QStringLiteral("FACTURATECH")},
                      {QStringLiteral("DATAICO")},
                      {QStringLiteral("DIANVELMORA")},
                      {QStringLiteral("PLEMSI"), false, true, false},
                      {QStringLiteral("DISPAPELES"), false, true, false},
                      {QStringLiteral("YABI")},
                      {QStringLiteral("FACTURA1"), false, true, false}};
        // The entries above are filled by position: the key, then the flags for tokens, waiting
        // out a contingency and handing off while uncoded. An entry with only a key, such as
        // DATAICO, keeps the defaults of Camino for the rest.
        return x;
    }();
    return f;
}

const FamiliaFE &FamiliaFE::devoluciones()
{
    static const FamiliaFE f = [] {
        FamiliaFE x;
        x.tipo_documento = 33;
        x.tabla = QStringLiteral("DEVOLUCIONES_VENTAS");
        x.columna_id = QStringLiteral("DEVT_ID");
        x.columna_prefijo = QStringLiteral("PREF_PRE");
        x.columna_numero = QStringLiteral("DEVT_NUMERO");
        x.columna_cufe = QStringLiteral("DEVT_NRONCE");
        x.columna_fechadian = QStringLiteral("DEVT_FECHADIAN");
        x.columna_estado = QStringLiteral("DEVT_ESTADO");
        x.columna_repgra = QStringLiteral("DEVT_REPGRA");
        x.columna_uuid = QStringLiteral("DEVT_UUID");
        x.carpeta = QStringLiteral("\\Facturacion\\");
        x.prefijo_pdf = QStringLiteral("Devolucion No ");
        x.titulo_envio = QStringLiteral("Enviar Devolucion ");
        x.documento_electronico = QStringLiteral("la Nota crédito electrónica");
        x.columna_anulado = QStringLiteral("DEVT_ANULADO");
        // Only the sales return sets a remission column. It belongs with the fifth position in the
        // SI and CARVAJAL entries below, which marks a route that is not taken when the return is
        // of a remission.
        x.columna_remision = QStringLiteral("DEVT_REMID");
        x.procedimiento_impresion = QStringLiteral("IMPR_DEVOLUCION");
        x.clave_envio_automatico = QStringLiteral("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR");
        x.titulo = QStringLiteral("Imprimir devolución");
        x.claves_bloqueo = {QStringLiteral("DISPAPELES")};
        // The credit note's dispatch: the library with tokens, the hand-offs (not for a return
        // of a remission), then the web services; none waits out a contingency.
        x.despacho = {{QString(), true, false, false},   {QStringLiteral("SI"), false, false, false, true},
                      {QStringLiteral("CARVAJAL"), false, false, false, true},
                      {QStringLiteral("FACTURA1")},        {QStringLiteral("DISPAPELES")}, {QStringLiteral("FACTURATECH")},
                      {QStringLiteral("PLEMSI")},          {QStringLiteral("DATAICO")},    {QStringLiteral("DIANVELMORA")}};
        return x;
    }();
    return f;
}

namespace {
// The two customer notes from one builder: they differ in their table, columns, procedure,
// words and the order of their dispatch table.
FamiliaFE nota_cliente(bool debito)
{
    FamiliaFE x;
    // The column prefix of the table; "NDCL_" with "NUMERO" gives NDCL_NUMERO. A name that fits
    // this pattern for both notes is built from it.
    const QString t = debito ? QStringLiteral("NDCL_") : QStringLiteral("NCCL_");
    x.tipo_documento = debito ? 41 : 42;
    x.tabla = debito ? QStringLiteral("NOTAS_DEBITO_CLIENTES") : QStringLiteral("NOTAS_CREDITO_CLIENTES");
    x.columna_id = t + QStringLiteral("ID");
    x.columna_prefijo = QStringLiteral("PREF_PRE");
    x.columna_numero = t + QStringLiteral("NUMERO");
    // Spelled out in full because the ending differs as well as the prefix: NRONDE for the debit
    // note, NRONCE for the credit note.
    x.columna_cufe = debito ? QStringLiteral("NDCL_NRONDE") : QStringLiteral("NCCL_NRONCE");
    x.columna_anulado = t + QStringLiteral("ANULADO");
    x.columna_cufe_referencia = t + QStringLiteral("CUFE");
    // The provider's own identifier of a send (FACTURATECH's upload transaction, asked for again
    // at the next opening while it is not signed).
    x.columna_uuid = t + QStringLiteral("UUID");
    x.carpeta = QStringLiteral("\\Cartera\\");
    x.prefijo_pdf = debito ? QStringLiteral("Nota debito No ") : QStringLiteral("Nota credito No ");
    x.titulo_envio = QStringLiteral("Enviar FACTURA ");
    x.documento_electronico = debito ? QStringLiteral("la Nota débito electrónica") : QStringLiteral("la Nota crédito electrónica");
    x.procedimiento_impresion = debito ? QStringLiteral("IMPR_NOTADBCL") : QStringLiteral("IMPR_NOTACRCL");
    // No setting switches the notes' sending: every opening without a code sends.
    x.clave_envio_automatico.clear();
    x.titulo = debito ? QStringLiteral("Imprimir Nota débito VP") : QStringLiteral("Imprimir Nota crédito VP");
    x.dato_prefijo = QStringLiteral("PREFIJO");
    // The invoice and sales return families do not set this flag; both customer notes and the
    // purchase documents do.
    x.avisa_sin_direccion = true;
    // The library with both tokens, the hand-offs, then the web services; no contingency.
    if (debito)
        x.despacho = {{QString(), true},           {QStringLiteral("SI")},         {QStringLiteral("CARVAJAL")},
                      {QStringLiteral("PLEMSI")},  {QStringLiteral("FACTURA1")},   {QStringLiteral("DISPAPELES")},
                      {QStringLiteral("FACTURATECH")}, {QStringLiteral("DATAICO")}, {QStringLiteral("DIANVELMORA")}};
    else
        x.despacho = {{QString(), true},           {QStringLiteral("SI")},         {QStringLiteral("CARVAJAL")},
                      {QStringLiteral("FACTURA1")}, {QStringLiteral("DISPAPELES")}, {QStringLiteral("FACTURATECH")},
                      {QStringLiteral("DATAICO")}, {QStringLiteral("PLEMSI")},      {QStringLiteral("DIANVELMORA")}};
    // Both tables hold the same nine keys and differ only in where PLEMSI stands: fourth for the
    // debit note, eighth for the credit note. A route added for one note has to be added to the
    // other table as well.
    return x;
}
} // namespace

const FamiliaFE &FamiliaFE::notas_debito()
{
    static const FamiliaFE f = nota_cliente(true);
    return f;
}

const FamiliaFE &FamiliaFE::notas_credito()
{
    static const FamiliaFE f = nota_cliente(false);
    return f;
}

namespace {
// The purchase-side documents from one builder: their tables and columns, the print procedure,
// folder, words and dispatch differ by kind.
enum class Compra { Factura, Devolucion, NotaCredito, NotaDebito };

// The switch fills in what is unique to a kind; the rest follows from two flags that overlap. The
// invoice is only soporte, the credit note only nota, the debit note both and the return neither.
FamiliaFE documento_compra(Compra k)
{
    FamiliaFE x;
    // soporte decides the words shown and whether the automatic-sending key is kept. nota decides
    // the prefix's field name, the folder and which dispatch table applies.
    const bool soporte = k == Compra::Factura || k == Compra::NotaDebito;
    const bool nota = k == Compra::NotaCredito || k == Compra::NotaDebito;
    // There is no default branch: a kind added to Compra without a case here would come out with
    // no table, columns or print procedure.
    switch (k) {
    case Compra::Factura:
        x.tipo_documento = 21;
        x.tabla = QStringLiteral("FACTURAS_COMPRA");
        x.columna_id = QStringLiteral("FACO_ID");
        x.columna_numero = QStringLiteral("FACO_NUMERO");
        x.columna_cufe = QStringLiteral("FACO_NRONDE");
        x.columna_anulado = QStringLiteral("FACO_ANULADO");
        x.procedimiento_impresion = QStringLiteral("IMPR_FACTCOMP");
        x.parametros_impresion = {QStringLiteral("0"), QStringLiteral("zz")}; // every warehouse
        x.titulo = QStringLiteral("Imprimir factura de compra");
        break;
    case Compra::Devolucion:
        x.tipo_documento = 24;
        x.tabla = QStringLiteral("DEVOLUCIONES_COMPRAS");
        x.columna_id = QStringLiteral("DVCO_ID");
        x.columna_numero = QStringLiteral("DVCO_NUMERO");
        x.columna_cufe = QStringLiteral("DVCO_CUDS");
        x.columna_anulado = QStringLiteral("DVCO_ANULADO");
        x.procedimiento_impresion = QStringLiteral("IMPR_DEVOLPROV");
        x.titulo = QStringLiteral("Imprimir devolución a proveedor");
        break;
    case Compra::NotaCredito:
        x.tipo_documento = 52;
        x.tabla = QStringLiteral("NOTAS_CREDITO_PROVEEDOR");
        x.columna_id = QStringLiteral("NCPR_ID");
        x.columna_numero = QStringLiteral("NCPR_NUMERO");
        x.columna_cufe = QStringLiteral("NCPR_NRONCE");
        x.columna_anulado = QStringLiteral("NCPR_ANULADO");
        x.procedimiento_impresion = QStringLiteral("IMPR_NOTACRPR");
        x.titulo = QStringLiteral("Imprimir descuento en cuenta");
        break;
    case Compra::NotaDebito:
        x.tipo_documento = 51;
        x.tabla = QStringLiteral("NOTAS_DEBITO_PROVEEDOR");
        x.columna_id = QStringLiteral("NDPR_ID");
        x.columna_numero = QStringLiteral("NDPR_NUMERO");
        x.columna_cufe = QStringLiteral("NDPR_NRONDE");
        x.columna_anulado = QStringLiteral("NDPR_ANULADO");
        x.procedimiento_impresion = QStringLiteral("IMPR_NOTADBPR");
        x.titulo = QStringLiteral("Imprimir cargo en cuenta");
        break;
    }
    // What follows depends on the switch having run. The identifier's column is derived from
    // columna_id by keeping its first five characters: "FACO_ID" gives "FACO_" and then FACO_UUID.
    // This works only while the column prefixes are four letters and an underscore.
    x.columna_prefijo = QStringLiteral("PREF_PRE");
    // The provider's own identifier of the last send (an upload whose state is asked again).
    x.columna_uuid = x.columna_id.left(5) + QStringLiteral("UUID");
    x.impresion_con_moneda = false;
    // Set for all four kinds and cleared again below for the return and the credit note, so this
    // assignment has to stay ahead of that test.
    x.clave_envio_automatico = QStringLiteral("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR");
    x.dato_prefijo = nota ? QStringLiteral("PREFIJO") : QStringLiteral("PREF");
    x.carpeta = nota ? QStringLiteral("\\Cxpagar\\") : QStringLiteral("\\Compras\\");
    x.titulo_envio = QStringLiteral("Envio de DS ");
    // The provider's answer files: "DS" (the credit note "NDS") + prefix + number.
    x.prefijo_pdf = k == Compra::NotaCredito ? QStringLiteral("NDS") : QStringLiteral("DS");
    x.documento_electronico = soporte ? QStringLiteral("el Documento soporte electrónico")
                                      : QStringLiteral("la Nota de ajuste del documento soporte");
    // The support documents are sent by the automatic-sending key; their adjustment notes at
    // every opening, once the adjusted document has its code, under that document's numbering.
    if (!soporte) x.clave_envio_automatico.clear();
    // A web-service path without the provider's address says so.
    x.avisa_sin_direccion = true;
    // A route that sends nothing: all flags are off except the last. The values are positional, so
    // a change in the order of Camino's fields has to be carried over to this line and to the
    // dispatch tables.
    const FamiliaFE::Camino ninguno{QString(), false, false, false, false, true};
    // Copies that route under a given key, which lets a table name a provider explicitly as one
    // that does not send.
    const auto sin = [&](const char *clave) {
        FamiliaFE::Camino c = ninguno;
        c.clave = QLatin1String(clave);
        return c;
    };
    // In the invoice's and return's table an unlisted key falls to the library, so the keys that
    // must send nothing need an entry of their own through sin. Removing sin("SI"), for example,
    // would make that key send through the library. In the notes' table unlisted keys send
    // nothing, so no such entries are needed; DISPAPELES, on the other hand, is listed there
    // because it has its own route for notes.
    if (!nota) {
        // The invoice and the return: the library with both tokens for any key outside the
        // table (DISPAPELES included); the hand-offs send nothing.
        x.despacho = {{QString(), true},          {QStringLiteral("FACTURATECH")}, {QStringLiteral("PLEMSI")},
                      {QStringLiteral("FACTURA1")}, {QStringLiteral("DATAICO")},   sin("SI"),
                      sin("CARVAJAL"),            sin("DIANVELMORA"),            sin("YABI")};
    } else {
        // The notes: the library for an empty key or "HKA" only; any other key outside the
        // table sends nothing.
        x.despacho = {{QString(), true},           {QStringLiteral("FACTURATECH")}, {QStringLiteral("PLEMSI")},
                      {QStringLiteral("DISPAPELES")}, {QStringLiteral("FACTURA1")},   {QStringLiteral("DATAICO")}};
    }
    // Returned by value; the accessors below store it in their statics, so the builder runs once
    // for each kind.
    return x;
}
} // namespace

const FamiliaFE &FamiliaFE::facturas_compra()
{
    static const FamiliaFE f = documento_compra(Compra::Factura);
    return f;
}

const FamiliaFE &FamiliaFE::devoluciones_compra()
{
    static const FamiliaFE f = documento_compra(Compra::Devolucion);
    return f;
}

const FamiliaFE &FamiliaFE::notas_credito_proveedor()
{
    static const FamiliaFE f = documento_compra(Compra::NotaCredito);
    return f;
}

const FamiliaFE &FamiliaFE::notas_debito_proveedor()
{
    static const FamiliaFE f = documento_compra(Compra::NotaDebito);
    return f;
}

// The numbers must match the tipo_documento values set in documento_compra. Any other type, the
// sales documents 31, 33, 41 and 42 included, gives nullptr, so the caller has to test the result.
// The pointer refers to a static family and must not be deleted.
const FamiliaFE *FamiliaFE::de_compras(int tipo)
{
    switch (tipo) {
    case 21: return &facturas_compra();
    case 24: return &devoluciones_compra();
    case 52: return &notas_credito_proveedor();
    case 51: return &notas_debito_proveedor();
    default: return nullptr;
    }
}
