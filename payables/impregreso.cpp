/*
 * Prints and mails a disbursement, drawing its lines from five row sets: paid documents, payments,
 * the local and NIIF vouchers, and crossings. cargue fills them all and must run before printing
 * or mailing. During printing, fuente_de decides from an item's name which set it belongs to,
 * filas gives that set's length, and detalle reads the current row from it. corra_comando may
 * follow the main print with an extra cheque, and correo runs the same print into a PDF to attach.
 */
#include "payables/impregreso.h"

#include "payables/dmcja.h"
#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/mailsender.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <cmath>

namespace {
// Documentos is the fallback: fuente_de returns it for a name that no other set claims.
enum Fuente { Documentos, Pagos, Local, Niif, Cruces };

// The accounting items of the disbursement: local names, the same followed by " NIIF" for the
// NIIF book; "NETO CONTABLE" is debit minus credit.
const struct
{
    // One entry serves both books: nombre is the local item and niif() derives the other name.
    // fuente_de uses the table to pick the book and detalle_de to pick the column, so a new
    // voucher item needs only a new entry here.
    const char *nombre, *columna;
    Valor::Tipo tipo;
} contables[] = {
    {"CUENTA CONTABLE", "CUENTA", Valor::Texto},          {"NOMBRE CUENTA CONTABLE", "NOMCUENTA", Valor::Texto},
    {"TERCERO CONTABLE", "NIT", Valor::Texto},            {"NOMBRE TERCERO CONTABLE", "NOMTERC", Valor::Texto},
    {"CONCEPTO CONTABLE", "CONCEPTO", Valor::Texto},      {"CENTRO CONTABLE", "PROY", Valor::Texto},
    {"SUBCENTRO CONTABLE", "CENTRO", Valor::Texto},       {"REFERENCIA CONTABLE", "REF", Valor::Texto},
    {"BASE CONTABLE", "BASE", Valor::Numero},             {"PORCENTAJE CONTABLE", "PORC", Valor::Numero},
    {"DEBITO CONTABLE", "DEBITO", Valor::Numero},         {"CREDITO CONTABLE", "CREDITO", Valor::Numero},
};
// The NIIF spelling of a local name ("NOMBRE CUENTA CONTABLE" -> "NOMBRE CUENTA NIIF").
QString niif(const QString &local)
{
    // In these two names CONTABLE is replaced; in the rest the suffix is added, so "DEBITO
    // CONTABLE" becomes "DEBITO CONTABLE NIIF".
    if (local == QLatin1String("NOMBRE CUENTA CONTABLE")) return QStringLiteral("NOMBRE CUENTA NIIF");
    if (local == QLatin1String("NOMBRE TERCERO CONTABLE")) return QStringLiteral("NOMBRE TERCERO NIIF");
    return local + QStringLiteral(" NIIF");
}
// An empty number prints as a plain zero with the item's decimals, not as nothing.
Valor cero_si_vacio(Valor v)
{
    // Applies to numbers and money only; empty text stays empty.
    if ((v.tipo == Valor::Numero || v.tipo == Valor::Moneda) && v.texto.trimmed().isEmpty()) return Valor::numero(QStringLiteral("0"));
    return v;
}
} // namespace

ImprEgreso::ImprEgreso(FbConnection &conn, qint64 id) : ImpresionCompras(conn, 62, id)
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    cabeceras({
        {"PREFIJO", "PREFIJO", T}, {"NIT", "NIT", T}, {"TERCERO NOMBRE", "NOMBRE", T}, {"TERCERO DIRECCION", "DIR", T},
        {"TERCERO CIUDAD", "CIU", T}, {"TERCERO TELEFONO", "TEL", T}, {"CONCEPTO", "CONCEPTO", T}, {"OBSERVACIONES", "OBS", T},
        {"SALDO PROVEEDOR", "SALDOPROV", M}, {"TOTAL CRUCES", "CRUCES", M}, {"SUMA DEBITOS", "SUMADEB", M},
        {"SUMA CREDITOS", "SUMACRE", M}, {"TOTAL EGRESO", "MONTO", M}, {"EXCEDENTE", "EXCEDENTE", M},
        {"TOTAL DESCUENTO", "DSCTO", M}, {"TOTAL RETEFUENTE", "RTFTE", M}, {"TOTAL RETENCION IVA", "RTIVA", M},
        {"TOTAL RETENCION ICA", "RTICA", M}, {"TOTAL RETENCION CREE", "RTCREE", M},
    });
    cabecera(QStringLiteral("NUMERO BARRAS"), [](const FilaImpresion &f) {
        return Valor::txt(QLatin1Char('*') + texto(f.value(QStringLiteral("NUMERO"))) + QLatin1Char('*'));
    });
    cabecera(QStringLiteral("TOTAL LETRAS"), en_letras(QStringLiteral("MONTO")));
    // Builds the function for a total column. The inner lambda keeps its own copy of the column
    // name, because it runs when the item prints, long after this call has ended, and so adds up
    // the rows loaded by then.
    const auto suma = [this](const char *columna) {
        return [this, c = QString::fromLatin1(columna)](const FilaImpresion &) { return Valor::moneda(suma_lineas(c)); };
    };
    cabecera(QStringLiteral("TOTAL SALDO ANTERIOR"), suma("ANTERDOC"));
    cabecera(QStringLiteral("TOTAL NUEVO SALDO"), suma("SALDODOC"));
    cabecera(QStringLiteral("TERCERO CORREO"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"), {f.value(QStringLiteral("NIT"))});
    });
    // The beneficiary's bank account, as the supplier's record keeps it.
    cabecera(QStringLiteral("TERCERO BANCO"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT B.BANC_NOMBRE FROM PROVEEDORES P JOIN BANCOS B ON B.BANC_COD = P.PROV_BANCO WHERE P.TERC_NIT = ?"),
                      {f.value(QStringLiteral("NIT"))});
    });
    cabecera(QStringLiteral("TERCERO CUENTA"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT PROV_CUENTA FROM PROVEEDORES WHERE TERC_NIT = ?"), {f.value(QStringLiteral("NIT"))});
    });
    cabecera(QStringLiteral("TERCERO TIPO CUENTA"), [this](const FilaImpresion &f) {
        // The code is trimmed before comparing, so a padded "A " still matches. A code other than
        // A or C prints nothing.
        const QString t = m_conn.scalar(QStringLiteral("SELECT PROV_TIPOCTA FROM PROVEEDORES WHERE TERC_NIT = ?"), {f.value(QStringLiteral("NIT"))})
                              .toString()
                              .trimmed();
        return t == QLatin1String("A") ? Valor::txt(QStringLiteral("Ahorros"))
               : t == QLatin1String("C") ? Valor::txt(QStringLiteral("Corriente"))
                                         : Valor::nada();
    });
    // The pages the type-62 layout needs for the larger of the documents and the payments.
    cabecera(QStringLiteral("PAGINAS TOTALES"), [this](const FilaImpresion &f) {
        // With 10 items per page, 12 documents and 25 payments, the larger count is 25 and (25 +
        // 9) / 10 gives 3 pages. No rows still gives 1. A missing or zero item count prints
        // nothing, which also keeps the division from having a zero divisor. The count is that of
        // type 62 even when formato_elegido picks a cheque layout.
        const int n = m_conn.scalar(QStringLiteral("SELECT FORM_NROITEMS FROM FORMATOS WHERE TIDO_COD = 62 AND PREF_PRE = ?"),
                                    {f.value(QStringLiteral("PREFIJO"))})
                          .toInt();
        if (n <= 0) return Valor::nada();
        const int filas = std::max<int>(m_lineas, int(m_pagos.size()));
        return Valor::txt(QString::number(std::max(1, (filas + n - 1) / n)));
    });
    lineas({
        {"DOCUMENTO ITEM", "ITEMDOC", T}, {"DOCUMENTO TIPO", "TIPODOC", T}, {"DOCUMENTO PREFIJO", "PREFDOC", T},
        {"DOCUMENTO NUMERO", "NUMDOC", T}, {"DOCUMENTO FECHA", "FECDOC", T}, {"DOCUMENTO CONCEPTO", "CONCDOC", T},
        {"NUMERO PROVEEDOR", "NUMPRV", T}, {"DOCUMENTO ABONO", "ABONODOC", N}, {"DOCUMENTO RETEFUENTE", "RTFTEDOC", N},
        {"DOCUMENTO RETEIVA", "RTIVADOC", N}, {"DOCUMENTO RETEICA", "RTICADOC", N}, {"DOCUMENTO RETECREE", "RTCREEDOC", N},
        {"DOCUMENTO DESCUENTO", "DSCTODOC", N}, {"DOCUMENTO SALDO", "SALDODOC", N}, {"DOCUMENTO ANTERIOR", "ANTERDOC", N},
    });
    linea(QStringLiteral("DOCUMENTO TOTAL ABONO"), [](const FilaImpresion &f) {
        double s = 0;
        // Adds the payment, three withholdings and the discount: 1000 + 25 + 10 + 5 + 0 gives
        // 1040. CRUCE TOTAL ABONO adds the same five columns for a crossing, so a change to one
        // list concerns the other.
        for (const char *c : {"ABONODOC", "RTFTEDOC", "RTIVADOC", "RTICADOC", "DSCTODOC"}) s += numero(f, QString::fromLatin1(c));
        return Valor::numero(s);
    });
}

QString ImprEgreso::conf(const char *categoria, const char *propiedad) const
{
    // Without the main data module the setting reads as empty, so a comparison with "SI" fails and
    // the optional behaviour stays off.
    return fdm ? fdm->configuracion(QStringLiteral("CAJA"), QString::fromLatin1(categoria), QString::fromUtf8(propiedad)).trimmed()
               : QString();
}

QString ImprEgreso::consulta_anulado() const
{
    return QStringLiteral("SELECT EGRE_ANULADO FROM EGRESOS WHERE EGRE_ID = ?");
}

QString ImprEgreso::titulo() const
{
    // Taken from the first loaded row; before cargue there is no prefix or number to show.
    const FilaImpresion &f = fila_de(m_filas, 0);
    return QStringLiteral("Comprobante de egreso No. ") + texto(f.value(QStringLiteral("PREFIJO"))) + texto(f.value(QStringLiteral("NUMERO")));
}

QString ImprEgreso::nombre_copia()
{
    // The treasury module supplies the copy name when it exists; otherwise the base class does.
    return fdmcja ? fdmcja->nombre_copia(62, m_id) : ImpresionCompras::nombre_copia();
}

OpcionesMotor ImprEgreso::opciones() const
{
    OpcionesMotor o = VariantesMotor::documentos();
    o.secciones = {Seccion::Logo, Seccion::Encabezado, Seccion::Detalle, Seccion::Cierre};
    o.repetir_elementos = false;
    // Only these spellings follow the lines. The TOTAL FORMA PAGO 1 to 4 items read the same
    // columns but are not in this list.
    o.siguen_lineas = {QStringLiteral("TOTAL FORMA 1"), QStringLiteral("TOTAL FORMA 2"), QStringLiteral("TOTAL FORMA 3"),
                       QStringLiteral("TOTAL FORMA 4")};
    return o;
}

void ImprEgreso::cargue()
{
    lea_anulado();
    lea_filas(QStringLiteral("SELECT * FROM IMPR_EGRESO(?)"), {m_id}, QStringLiteral("ITEMDOC"));
    // Each payment row also carries the bank movement and the totals by form of payment, which the
    // header items read from the first row.
    m_pagos = lea(m_conn, QStringLiteral("SELECT * FROM IMPR_FORMAPAGO(62, ?)"), {m_id});
    // Keyed by book: "C" for the local one and "N" for NIIF. filas and detalle_de look the rows up
    // under the same two letters.
    m_contables.clear();
    for (const QString &libro : {QStringLiteral("C"), QStringLiteral("N")})
        m_contables.insert(libro, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(62, ?, ?)"), {m_id, libro}));
    m_cruces = lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CRUCES(62, ?)"), {m_id});
}

QPair<int, QString> ImprEgreso::formato_elegido() const
{
    const FilaImpresion &pago = fila_de(m_pagos, 0);
    const QString monto = texto(pago.value(QStringLiteral("MONTOBCO")));
    // The cheque layout needs both the setting and a bank amount in the first payment. With "SI",
    // an amount of 500000 and PREFBCO "B1" the result is type 72 with "B1"; with an amount of 0 or
    // none it is type 62 with the disbursement's prefix.
    const bool cheque = conf("EGRESOS", "IMPRIMIR CON FORMATO DEL CHEQUE SI EL PAGO ES DEL BANCO") == QLatin1String("SI") &&
                        !monto.isEmpty() && pago.value(QStringLiteral("MONTOBCO")).toDouble() != 0;
    QPair<int, QString> f = cheque ? QPair<int, QString>{72, texto(pago.value(QStringLiteral("PREFBCO")))}
                                   : QPair<int, QString>{62, texto(m_filas.value(0).value(QStringLiteral("PREFIJO")))};
    // Replaces the prefix only; a cheque stays type 72.
    if (prefijo_base) f.second = QStringLiteral("0000");
    return f;
}

QString ImprEgreso::archivo_egreso() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    // Prefix A and number 15 give EgresoA15.PDF in the Tesoreria folder. The name depends only on
    // the document, so printing it again uses the same file.
    return AppPath::joinCreating(carpeta, QStringLiteral("\\Tesoreria\\Egreso") + texto(f.value(QStringLiteral("PREFIJO"))) +
                                              texto(f.value(QStringLiteral("NUMERO"))) + QStringLiteral(".PDF"));
}

QString ImprEgreso::archivo_cheque() const
{
    QString f = archivo_egreso();
    // Drops the four characters of ".PDF", so EgresoA15.PDF becomes EgresoA15-Cheque.PDF. It
    // relies on archivo_egreso ending in a four-character extension.
    f.chop(4);
    return f + QStringLiteral("-Cheque.PDF");
}

void ImprEgreso::corra_comando()
{
    // The disbursement itself goes first; each return below skips only the extra cheque.
    corra(archivo_pdf);
    // The extra cheque of the configured bank account, on the bank's cheque layout (never "0000").
    const QString cuenta = conf("EGRESOS", "CODIGO DE LA CUENTA DEL BANCO PARA IMPRESION ADICIONAL DE CHEQUE");
    // The account is compared with that of the last payment, whereas formato_elegido looks at the
    // first.
    const FilaImpresion &ultimo = fila_de(m_pagos, m_pagos.size() - 1);
    // The empty test matters: without it, an unset account would equal that of a payment that has
    // no bank account.
    if (cuenta.isEmpty() || cuenta != texto(ultimo.value(QStringLiteral("CTABCO")))) return;
    const QPair<int, QString> cheque{72, texto(ultimo.value(QStringLiteral("PREFBCO")))};
    // A bank prefix without a cheque layout gets no extra print and no message.
    if (!Formato::existe(m_conn, cheque.first, cheque.second)) return;
    // Set just for the second run and reset after it, so the next print does not start out with
    // the cheque layout.
    m_adicional = cheque;
    // In PDF mode the cheque has its own file, so the disbursement's is not overwritten.
    corra(archivo_pdf.isEmpty() ? QString() : archivo_cheque());
    m_adicional.reset();
}

int ImprEgreso::filas(int fuente) const
{
    switch (fuente) {
    case Documentos: return m_lineas;
    case Pagos: return int(m_pagos.size());
    case Local: return int(m_contables.value(QStringLiteral("C")).size());
    case Niif: return int(m_contables.value(QStringLiteral("N")).size());
    // Covers Cruces, the one source without a case of its own.
    default: return int(m_cruces.size());
    }
}

int ImprEgreso::fuente_de(const QString &nombre) const
{
    // The trailing space is part of the test, so only names whose first word is exactly PAGO go to
    // the payments; CRUCE works the same way.
    if (nombre.startsWith(QLatin1String("PAGO "))) return Pagos;
    if (nombre.startsWith(QLatin1String("CRUCE "))) return Cruces;
    for (const auto &c : contables) {
        if (nombre == QLatin1String(c.nombre)) return Local;
        if (nombre == niif(QString::fromLatin1(c.nombre))) return Niif;
    }
    // The net items are calculated from two columns and have no entry in the table, so they are
    // matched by name here.
    if (nombre == QLatin1String("NETO CONTABLE")) return Local;
    if (nombre == QLatin1String("NETO CONTABLE NIIF")) return Niif;
    return Documentos;
}

Valor ImprEgreso::detalle(const QString &nombre, const ContextoImpresion &c)
{
    // detalle_de finds the value; this wrapper then makes empty numbers print as zero, whichever
    // source they came from.
    return cero_si_vacio(detalle_de(nombre, c));
}

Valor ImprEgreso::detalle_de(const QString &nombre, const ContextoImpresion &c)
{
    const int fuente = fuente_de(nombre);
    if (fuente == Documentos) return ImpresionCompras::detalle(nombre, c);
    if (fuente == Pagos) {
        // c.fila counts within the payments here, not within the documents, because each source
        // has its own number of rows.
        const FilaImpresion &p = fila_de(m_pagos, c.fila);
        const struct
        {
            const char *nombre, *columna;
            Valor::Tipo tipo;
        } pagos[] = {{"PAGO ITEM", "ITEMPAGO", Valor::Texto},   {"PAGO FORMA", "FORPAGO", Valor::Texto},
                     {"PAGO BANCO", "BCOPAGO", Valor::Texto},   {"PAGO CUENTA", "CTAPAGO", Valor::Texto},
                     {"PAGO NUMERO", "NUMPAGO", Valor::Texto},  {"PAGO FECHA", "FECPAGO", Valor::Texto},
                     {"PAGO CAJA", "NOMCAJA", Valor::Texto},    {"PAGO MONTO", "MONTOPAGO", Valor::Numero}};
        for (const auto &x : pagos)
            if (nombre == QLatin1String(x.nombre)) return valor(x.tipo, p.value(QString::fromLatin1(x.columna)));
        // A name beginning with PAGO but absent from the table prints nothing and does not fall
        // back to the documents.
        return Valor::nada();
    }
    if (fuente == Cruces) {
        const FilaImpresion &x = fila_de(m_cruces, c.fila);
        const auto T = Valor::Texto, N = Valor::Numero;
        const struct
        {
            const char *nombre, *columna;
            Valor::Tipo tipo;
        } cruces[] = {{"CRUCE ITEM", "ITEMDOC", T},       {"CRUCE TIPO", "TIPODOC", T},         {"CRUCE PREFIJO", "PREFDOC", T},
                      {"CRUCE NUMERO", "NUMDOC", T},      {"CRUCE REFERENCIA", "NUMPRV", T},    {"CRUCE ABONO", "ABONODOC", N},
                      {"CRUCE RETEFUENTE", "RTFTEDOC", N}, {"CRUCE RETEIVA", "RTIVADOC", N},    {"CRUCE RETEICA", "RTICADOC", N},
                      {"CRUCE DESCUENTO", "DSCTODOC", N}, {"CRUCE SALDO", "SALDODOC", N},       {"CRUCE ANTERIOR", "ANTERDOC", N}};
        for (const auto &k : cruces)
            if (nombre == QLatin1String(k.nombre)) return valor(k.tipo, x.value(QString::fromLatin1(k.columna)));
        if (nombre == QLatin1String("CRUCE TOTAL ABONO")) {
            double t = 0;
            for (const char *k : {"ABONODOC", "RTFTEDOC", "RTIVADOC", "RTICADOC", "DSCTODOC"}) t += numero(x, QString::fromLatin1(k));
            return Valor::numero(t);
        }
        return Valor::nada();
    }
    // fuente has already settled the book, so the code below is the same for both. A row index
    // past the end yields an empty row.
    const FilaImpresion l = m_contables.value(fuente == Local ? QStringLiteral("C") : QStringLiteral("N")).value(c.fila);
    // The prefix matches both the local and the NIIF net item. A debit of 300 gives 300 and a
    // credit of 300 gives -300.
    if (nombre.startsWith(QLatin1String("NETO CONTABLE")))
        return Valor::numero(numero(l, QStringLiteral("DEBITO")) - numero(l, QStringLiteral("CREDITO")));
    for (const auto &x : contables)
        if (nombre == QLatin1String(x.nombre) || nombre == niif(QString::fromLatin1(x.nombre)))
            return valor(x.tipo, l.value(QString::fromLatin1(x.columna)));
    return Valor::nada();
}

Valor ImprEgreso::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    // Gives header items the same zero rule as detail items.
    return cero_si_vacio(encabezado_de(nombre, c));
}

Valor ImprEgreso::encabezado_de(const QString &nombre, const ContextoImpresion &c)
{
    // The logo only before the first header.
    if (nombre == QLatin1String("LOGO COMPANIA"))
        return c.seccion == Seccion::Logo ? ImpresionCompras::encabezado(nombre, c) : Valor::nada();
    // Bank movement items describe the first payment only, even when the disbursement has several.
    const FilaImpresion &p = fila_de(m_pagos, 0);
    const auto T = Valor::Texto;
    // Two spellings, TOTAL FORMA n and TOTAL FORMA PAGO n, lead to the same column, so layouts
    // using either one print the same amount.
    const struct
    {
        const char *nombre, *columna;
        Valor::Tipo tipo;
    } banco[] = {{"TIPO MOV. BANCO", "TIPOBCO", T},          {"PREFIJO MOV. BANCO", "PREFBCO", T},
                 {"NUMERO MOV. BANCO", "NUMBCO", T},         {"CODIGO CUENTA BANCO", "CTABCO", T},
                 {"NUMERO CUENTA BANCO", "CTANRO", T},       {"TITULAR CUENTA BANCO", "CTATIT", T},
                 {"SUCURSAL CUENTA BANCO", "CTASUC", T},     {"CONTABILIDAD CUENTA BANCO", "CTACONTA", T},
                 {"FECHA MOV. BANCO", "FECBCO", T},          {"BENEFICIARIO MOV. BANCO", "BENEFBCO", T},
                 {"CONCEPTO MOV. BANCO", "CONCBCO", T},      {"MONTO MOV. BANCO", "MONTOBCO", Valor::Numero},
                 {"TOTAL FORMA 1", "TOTALFORMA1", Valor::Numero}, {"TOTAL FORMA 2", "TOTALFORMA2", Valor::Numero},
                 {"TOTAL FORMA 3", "TOTALFORMA3", Valor::Numero}, {"TOTAL FORMA 4", "TOTALFORMA4", Valor::Numero},
                 {"TOTAL FORMA PAGO 1", "TOTALFORMA1", Valor::Numero}, {"TOTAL FORMA PAGO 2", "TOTALFORMA2", Valor::Numero},
                 {"TOTAL FORMA PAGO 3", "TOTALFORMA3", Valor::Numero}, {"TOTAL FORMA PAGO 4", "TOTALFORMA4", Valor::Numero}};
    for (const auto &x : banco)
        if (nombre == QLatin1String(x.nombre)) return valor(x.tipo, p.value(QString::fromLatin1(x.columna)));
    // The date parts print without leading zeros: 5 March gives "3" for the month and "5" for the
    // day. Without a valid date all three are blank.
    const QDate fecha = p.value(QStringLiteral("FECBCO")).toDate();
    if (nombre == QLatin1String("ANO MOV. BANCO")) return fecha.isValid() ? Valor::txt(QString::number(fecha.year())) : Valor::nada();
    if (nombre == QLatin1String("MES MOV. BANCO")) return fecha.isValid() ? Valor::txt(QString::number(fecha.month())) : Valor::nada();
    if (nombre == QLatin1String("DIA MOV. BANCO")) return fecha.isValid() ? Valor::txt(QString::number(fecha.day())) : Valor::nada();
    if (nombre == QLatin1String("TOTAL MONTO CAJA")) {
        double s = 0;
        // Adds every payment row, unlike MONTO MOV. BANCO, which is the single bank amount of the
        // first one.
        for (const FilaImpresion &x : m_pagos) s += numero(x, QStringLiteral("MONTOPAGO"));
        return Valor::numero(s);
    }
    // The cheque's protected amount line: the words followed by "*" up to 255 characters.
    if (nombre == QLatin1String("MONTO BANCO LETRAS")) {
        // A null amount leaves the line blank; a stored zero is still put into words.
        if (p.value(QStringLiteral("MONTOBCO")).isNull() || !fdm) return Valor::nada();
        QString t = fdm->numero_a_letras(numero(p, QStringLiteral("MONTOBCO")));
        // Words of 40 characters get 215 asterisks. Text already at 255 or longer is left as it
        // is, not cut.
        if (t.size() < 255) t += QString(255 - t.size(), QLatin1Char('*'));
        return Valor::txt(t);
    }
    return ImpresionCompras::encabezado(nombre, c);
}

EntregaDocumento::Resultado ImprEgreso::correo()
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    const QString documento = texto(f.value(QStringLiteral("PREFIJO"))) + texto(f.value(QStringLiteral("NUMERO")));
    DocumentoEntrega d;
    d.pie = false; // the body is the document's own, with no program footer
    // The recipient is looked up by the NIT of the first row, so cargue must have run.
    d.para = MailSender::splitAddresses(
        m_conn.scalar(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"), {f.value(QStringLiteral("NIT"))}).toString());
    const QString copia = fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("GENERAL"),
                                                   QStringLiteral("DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS"))
                              : QString();
    // A setting without an "@" is taken as no copy address.
    if (copia.contains(QLatin1Char('@'))) d.copias = MailSender::splitAddresses(copia);
    // The subject prefers the company's display text and falls back to its plain name; the
    // signature in the body uses the plain name.
    const QString compania = principal ? (principal->texto_nombre_compania.isEmpty() ? principal->nombre_compania
                                                                                      : principal->texto_nombre_compania)
                                       : QString();
    d.asunto = compania + QStringLiteral(" - COMPROBANTE DE EGRESO");
    // The body in the purchase order's words, the Part giving none.
    d.texto = QStringList{QString::fromUtf8("SEÑORES:"), texto(f.value(QStringLiteral("NOMBRE"))), QString(),
                          QStringLiteral("Anexo comprobante de egreso No. ") + documento + QStringLiteral(" de fecha ") +
                              texto(f.value(QStringLiteral("FECHA"))) + QStringLiteral(" expedido a su nombre."),
                          QString(), QStringLiteral("Cordialmente,"), QString(), principal ? principal->nombre_compania : QString(),
                          QString::fromUtf8("Tesorería"), principal ? principal->telefonos_compania : QString()}
                  .join(QStringLiteral("\r\n"));
    d.pdf = archivo_egreso();
    // Setting archivo_pdf is what puts corra_comando in PDF mode, so an extra cheque gets its own
    // file. It is cleared afterwards so that a later print does not go to this file again.
    d.imprima = [this](const QString &pdf) {
        archivo_pdf = pdf;
        imprima();
        archivo_pdf.clear();
    };
    // The extra cheque's own file goes too when this press wrote it.
    d.adjuntos = [this] { return archivos().contains(archivo_cheque()) ? QStringList{archivo_cheque()} : QStringList{}; };
    const auto r = EntregaDocumento::por_correo(d);
    // Only a missing PDF is reported here; the caller receives the result in every case and can
    // act on the others.
    if (r == EntregaDocumento::Resultado::SinPdf)
        dialogs().warning(QString::fromUtf8("No se generó el archivo PDF del egreso: ") + d.pdf);
    return r;
}
