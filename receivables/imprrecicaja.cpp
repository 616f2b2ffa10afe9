/*
 * Prints the customer cash receipt and sends it by e-mail as a PDF. The constructor adds four row
 * sources beside the main one and registers the layout's item names against them; cargue fills
 * them, and imprima runs the print with this object supplying the values. email does not print by
 * itself: it gives the delivery code a callback that comes back to imprima with a file name set.
 * cargue must come first, since the prefix, the number, the customer and the linked deposits are
 * taken from what it read.
 */
#include "receivables/imprrecicaja.h"
#include "receivables/imprcartera.h"

#include "platform/apppath.h"
#include "platform/fbconnection.h"
#include "platform/mailsender.h"
#include "invoicing/entregafactura.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QLocale>
#include <cmath>

namespace {
// The queries below also carry 61 written in their text, so the constant cannot be changed alone.
constexpr int kTipo = 61;
}

// The sources come before the vocabulary, which binds items to their indexes. The paid documents
// need no index, being the main rows.
ImprReciCaja::ImprReciCaja(FbConnection &conn, qint64 id) : ImpresionDocumento(conn, kTipo, id)
{
    m_pagos = agregue_fuente();
    m_contable = agregue_fuente();
    m_niif = agregue_fuente();
    m_cruces = agregue_fuente();
    vocabulario();
}

QString ImprReciCaja::prefijo() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("PREFIJO")));
}

QString ImprReciCaja::numero_recibo() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("NUMERO")));
}

QString ImprReciCaja::nit() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("NIT")));
}

// An invalid date is returned if no receipt was read, so callers can test isValid.
QDate ImprReciCaja::fecha() const
{
    return m_filas.isEmpty() ? QDate() : m_filas.first().value(QStringLiteral("FECHA")).toDate();
}

// Fills the main rows with the paid documents and each further source with its own query. The same
// accounting procedure is read twice, with 'C' and with 'N', once for each book. Lists from an
// earlier call are cleared, so the method can be repeated.
void ImprReciCaja::cargue()
{
    lea_filas(QStringLiteral("SELECT * FROM IMPR_RECICAJA(?)"), {m_id}, QStringLiteral("ITEMDOC"));
    filas_fuente(m_pagos, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_FORMAPAGO(61, ?)"), {m_id}));
    filas_fuente(m_contable, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(61, ?, 'C')"), {m_id}));
    filas_fuente(m_niif, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(61, ?, 'N')"), {m_id}));
    filas_fuente(m_cruces, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CRUCES(61, ?)"), {m_id}));
    m_anulado = m_conn.scalar(QStringLiteral("SELECT RECA_ANULADO FROM RECIBOS_CAJA WHERE RECA_ID = ?"), {m_id}).toString() ==
                QLatin1String("S");
    // Without this, a second reading would append the same deposits and imprima would print them
    // twice. A null or zero id is skipped: 12, null and 15 leave 12 and 15, in the query's order.
    m_consignaciones.clear();
    for (const auto &f : m_conn.select(QStringLiteral("SELECT COFA_IDDES FROM CONSOLIDADO_FALTANTES WHERE COFA_TIPOORI = 61 AND "
                                                      "COFA_IDORI = ? ORDER BY COFA_ID, COFA_ITEM"),
                                       {m_id}))
        if (f.value(0).toInt() != 0) m_consignaciones << f.value(0).toInt();
    // Stays empty without a data module, when the current branch is 0 or when the branch is not
    // found; encabezado then falls back to the base class's company data.
    m_sucursal.clear();
    if (fdm && fdm->sucursal != 0)
        m_sucursal = m_conn.selectRow(
            QStringLiteral("SELECT SUCU_NOMBRE, SUCU_DIRECCION, SUCU_TELEFONOS FROM SUCURSALES WHERE SUCU_ID = ?"), {fdm->sucursal});
}

bool ImprReciCaja::esperar() const
{
    // True only for the setting's exact text "SI". An empty key or an absent data module gives
    // false before the setting is read.
    return fdm && !m_variante.clave_espera.isEmpty() &&
           fdm->configuracion(m_variante.modulo, QStringLiteral("DOCUMENTOS"), m_variante.clave_espera) == QLatin1String("SI");
}

QString ImprReciCaja::archivo_correo() const
{
    // Prefix and number make the name: "RC" and "125" give "Recibo de Caja No RC125.PDF". Both are
    // empty before cargue, which would leave different receipts with the same name.
    return AppPath::join(carpeta, QStringLiteral("\\Recibo de Caja No ") + prefijo() + numero_recibo() + QStringLiteral(".PDF"));
}

// Prints the receipt and then the deposits linked to it. The copy name and the layout's line count
// are read before the run, because items ask for them while it prints.
TrabajoImpresion::Resultado ImprReciCaja::imprima(bool prefijo_base)
{
    // The choice only switches on. After one call with true, later calls with false, including the
    // one made by email, keep using the base layout.
    if (prefijo_base) m_base = true;
    // "0000" replaces the prefix just for finding the layout; the title and the printed number
    // keep the receipt's own prefix.
    m_prefijoFormato = m_base ? QStringLiteral("0000") : prefijo();
    // The copy name shows the count before this run; the page total divides by the lines of the
    // layout in use.
    m_copia = TrabajoImpresion::nombre_copia(m_conn, kTipo, m_id);
    // If the layout has no record the result is 0, which encabezado takes as unknown and does not
    // divide by.
    m_nroitems = m_conn
                     .scalar(QStringLiteral("SELECT FORM_NROITEMS FROM FORMATOS WHERE TIDO_COD = 61 AND PREF_PRE = ?"),
                             {m_prefijoFormato})
                     .toInt();
    TrabajoImpresion t(m_conn, kTipo, m_prefijoFormato, *this);
    t.opciones = VariantesMotor::documentos();
    // Comes after the options are assigned, since it adds the annulled mark to them.
    ImpresionCartera::disponga(t, m_anulado, carpeta);
    // Empty in an ordinary print; the callback in email sets it for the length of one run.
    t.archivo_pdf = m_archivoPdf;
    t.titulo = QStringLiteral("Recibo de caja No. ") + prefijo() + numero_recibo();
    // The e-mail's PDF run is a whole print run: it counts its copy and prints the deposits too.
    if (m_variante.cuenta_copias)
        t.contar_copia = TrabajoImpresion::contador_copias(m_conn, m_variante.modulo, kTipo, m_id);
    t.preparar = preparar;
    const auto r = t.imprima();
    m_paginas = t.paginas();
    m_sistema = t.sistema();
    // Any result but SinFormato lets the deposits through, provided that they were asked for and a
    // callback is set. They follow the receipt one at a time, in the order cargue read them.
    if (r != TrabajoImpresion::SinFormato && con_consignaciones && imprima_consignacion)
        for (const int c : std::as_const(m_consignaciones)) imprima_consignacion(c);
    return r;
}

// Gathers the file name, addresses, subject and text, and leaves the sending to por_correo. The
// flag is lowered first and raised only inside the callback, so afterwards it tells whether the
// receipt was really printed.
EntregaDocumento::Resultado ImprReciCaja::email()
{
    DocumentoEntrega d;
    d.pdf = archivo_correo();
    m_correoImprimio = false;
    // The callback keeps a pointer to this object, which must therefore outlive the delivery.
    d.imprima = [this](const QString &pdf) {
        m_correoImprimio = true;
        m_archivoPdf = pdf;
        try {
            imprima(false);
        } catch (...) {
            // The file name is cleared on failure as well as on success; left in place, it would
            // send the next ordinary print to the PDF. The exception goes on to the caller.
            m_archivoPdf.clear();
            throw;
        }
        m_archivoPdf.clear();
    };
    d.para = MailSender::splitAddresses(
        m_conn.scalar(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"), {nit()}).toString());
    d.sin_destinatario = sin_correo_cliente();
    const QString copia = EntregaFactura::direccion_copia();
    if (!copia.isEmpty()) d.copias = MailSender::splitAddresses(copia);
    // The company's display text comes first and its plain name replaces it when blank. With
    // neither, the subject is simply "-RECIBO DE CAJA".
    QString compania = principal ? principal->texto_nombre_compania.trimmed() : QString();
    if (compania.isEmpty() && principal) compania = principal->nombre_compania;
    d.asunto = compania + QStringLiteral("-RECIBO DE CAJA");
    d.texto = QStringLiteral("Adjunto recibo de caja expedido a su nombre.");
    d.lineas_vacias = 1;
    return EntregaDocumento::por_correo(d);
}

// Answers the items that depend on the branch or on the layout's size, and leaves the others to
// the base class.
Valor ImprReciCaja::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    static const QStringList compania = {QStringLiteral("NOMBRE COMPANIA"), QStringLiteral("DIR COMPANIA"),
                                         QStringLiteral("TELS COMPANIA")};
    // The position in this list is also the column's position in the branch query of cargue: name,
    // address, telephones. Reordering one without the other would print the wrong field.
    const int i = int(compania.indexOf(nombre));
    if (i >= 0 && !m_sucursal.isEmpty()) {
        const QString t = m_sucursal.value(i).toString().trimmed();
        // A blank field of a branch prints nothing and does not fall back to the company's.
        return t.isEmpty() ? Valor::nada() : Valor::txt(t);
    }
    if (nombre == QLatin1String("PAGINAS TOTALES")) {
        if (m_nroitems <= 0) return Valor::nada();
        // The longer of the two lists, paid documents or means of payment, sets the length. With
        // 12 documents, 3 payments and 5 lines per page, 12 / 5 = 2.4 rounds up to 3 pages. The
        // cast matters: integer division would give 2 before the rounding.
        const int filas = std::max(ImpresionDocumento::filas(0), ImpresionDocumento::filas(m_pagos));
        return Valor::txt(QString::number(int(std::ceil(double(filas) / m_nroitems))));
    }
    return ImpresionDocumento::encabezado(nombre, c);
}

// ---- vocabulary ------------------------------------------------------------------------------

void ImprReciCaja::vocabulario()
{
    using V = Valor;
    // As with the other documents, the functions registered here run at print time, so they
    // capture the object and copies of the helpers.
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    using Par = std::pair<const char *, const char *>;
    const auto col = [](const FilaImpresion &f, const char *c) { return texto(f.value(QLatin1String(c))); };
    const auto barras = [col](const char *c) {
        return [col, c](const FilaImpresion &f) { return V::txt(QLatin1Char('*') + col(f, c) + QLatin1Char('*')); };
    };
    // Header and closing items.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"PREFIJO", "PREFIJO"}, {"NUMERO", "NUMERO"}, {"FECHA", "FECHA"},
                                          {"CAJA", "NOMCAJA"}, {"COBRADOR CODIGO", "CODCOBR"}, {"COBRADOR NOMBRE", "NOMCOBR"},
                                          {"NIT", "NIT"}, {"DV", "DV"}, {"TERCERO NOMBRE", "NOMBRE"}, {"TERCERO DIRECCION", "DIR"},
                                          {"TERCERO CIUDAD", "CIU"}, {"TERCERO TELEFONO", "TEL"}, {"OBSERVACIONES", "OBS"},
                                          {"CONCEPTO", "CONCEPTO"}})
        cabecera(QLatin1String(nombre), T, QLatin1String(columna));
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"TOTAL DESCUENTO", "DSCTO"}, {"EXCEDENTE", "EXCEDE"}, {"TOTAL RETEFUENTE", "RTFTE"},
                                          {"TOTAL RETENCION IVA", "RTIVA"}, {"TOTAL RETENCION ICA", "RTICA"},
                                          {"TOTAL RETENCION CREE", "RTCREE"}})
        cabecera(QLatin1String(nombre), M, QLatin1String(columna));
    cabecera(QStringLiteral("NUMERO BARRAS"), barras("NUMERO"));
    cabecera(QStringLiteral("NIT BARRAS"), barras("NIT"));
    cabecera(QStringLiteral("NUMERO COMPLETO BARRAS"), [col](const FilaImpresion &f) {
        return V::txt(QLatin1Char('*') + col(f, "PREFIJO") + col(f, "NUMERO") + QLatin1Char('*'));
    });
    cabecera(QStringLiteral("FECHA LETRAS"), [](const FilaImpresion &f) {
        const QDate d = f.value(QStringLiteral("FECHA")).toDate();
        if (!d.isValid()) return V::nada();
        return V::txt(QLocale(QLocale::Spanish, QLocale::Colombia).toString(d, QStringLiteral("dddd, MMMM d, yyyy")));
    });
    cabecera(QStringLiteral("TERCERO CORREO"), [this, col](const FilaImpresion &f) {
        // Read from the customer's record at print time, so it shows the present address and not
        // one stored with the receipt.
        return busque(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"), {col(f, "NIT")});
    });
    cabecera(QStringLiteral("TOTAL RECIBIDO"),
             [this](const FilaImpresion &f) { return V::moneda(numero(f, QStringLiteral("MONTO")) + valor_adicional); });
    // The change is the same valor_adicional that is added to the amount received: a receipt of
    // 95,000 with 5,000 added shows 100,000 received and 5,000 change.
    cabecera(QStringLiteral("CAMBIO"), [this](const FilaImpresion &) { return V::moneda(valor_adicional); });
    cabecera(QStringLiteral("TOTAL LETRAS"), [](const FilaImpresion &f) {
        // The words state MONTO alone, without the change added above.
        const QString t = fdm ? fdm->numero_a_letras(numero(f, QStringLiteral("MONTO"))) : QString();
        return t.isEmpty() ? V::nada() : V::txt(t);
    });
    // The customer's balance the day after the receipt, overall and in the receipt's branch.
    cabecera(QStringLiteral("TOTAL CARTERA"), [this, col](const FilaImpresion &f) {
        // Adding a day to a receipt of 31 March asks for the balance at 1 April. A null balance
        // becomes 0.
        const QVariant s = m_conn.scalar(QStringLiteral("SELECT SALDO FROM SALDO_CLIENTE(?, ?, 0)"),
                                         {col(f, "NIT"), f.value(QStringLiteral("FECHA")).toDate().addDays(1)});
        return V::moneda(s.toDouble());
    });
    cabecera(QStringLiteral("TOTAL CARTERA SUCURSAL"), [this, col](const FilaImpresion &f) {
        // The balance is asked for one branch only; if the receipt's details name several, MAX
        // takes the last in sort order.
        const QString suc = texto(m_conn.scalar(QStringLiteral("SELECT MAX(RCDE_SUCURSAL) FROM RECIBOS_CAJA_DETALLE WHERE RECA_ID = ?"),
                                                {m_id}));
        const QVariant s = m_conn.scalar(QStringLiteral("SELECT SALDO FROM SALDO_CLIENTE_SUCURSAL(?, ?, ?, 0)"),
                                         {col(f, "NIT"), suc, f.value(QStringLiteral("FECHA")).toDate().addDays(1)});
        return V::moneda(s.toDouble());
    });
    cabecera(QStringLiteral("NOMBRE COPIA"), [this](const FilaImpresion &) { return m_copia.isEmpty() ? V::nada() : V::txt(m_copia); });

    // Paid documents (the print rows).
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"DOCUMENTO ITEM", "ITEMDOC"}, {"DOCUMENTO TIPO", "TIPODOC"},
                                          {"DOCUMENTO PREFIJO", "PREFDOC"}, {"DOCUMENTO NUMERO", "NUMDOC"},
                                          {"DOCUMENTO SUCURSAL", "SUCURSAL"}})
        linea(QLatin1String(nombre), T, QLatin1String(columna));
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"DOCUMENTO ABONO", "ABONODOC"}, {"DOCUMENTO RETEFUENTE", "RTFTEDOC"},
                                          {"DOCUMENTO RETEIVA", "RTIVADOC"}, {"DOCUMENTO RETEICA", "RTICADOC"},
                                          {"DOCUMENTO RETECREE", "RTCREEDOC"}, {"DOCUMENTO DESCUENTO", "DSCTODOC"},
                                          {"DOCUMENTO SALDO", "SALDODOC"}, {"DOCUMENTO ANTERIOR", "ANTERDOC"}})
        linea(QLatin1String(nombre), N, QLatin1String(columna));
    // What the receipt took of a document: payment, withholdings and discount (not CREE).
    const auto total_abono = [](const FilaImpresion &f) {
        // Payments of 100 with 4, 2 and 1 withheld and a discount of 3 give 110. The function
        // serves both the paid documents and the crosses, so both queries must keep these column
        // names.
        return V::numero(numero(f, QStringLiteral("ABONODOC")) + numero(f, QStringLiteral("RTFTEDOC")) +
                         numero(f, QStringLiteral("RTIVADOC")) + numero(f, QStringLiteral("RTICADOC")) +
                         numero(f, QStringLiteral("DSCTODOC")));
    };
    linea(QStringLiteral("DOCUMENTO TOTAL ABONO"), total_abono);
    linea(QStringLiteral("DOCUMENTO NOMBRE SUCURSAL"), [this](const FilaImpresion &f) {
        // The customer comes from the receipt's first row and the branch from the line itself.
        // This is a query for each line that prints the item.
        return busque(QStringLiteral("SELECT CLSU_NOMBRE FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?"),
                      {nit(), texto(f.value(QStringLiteral("SUCURSAL")))});
    });
    // Means of payment.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"PAGO ITEM", "ITEMPAGO"}, {"PAGO FORMA", "FORPAGO"}, {"PAGO BANCO", "BCOPAGO"},
                                          {"PAGO CUENTA", "CTAPAGO"}, {"PAGO NUMERO", "NUMPAGO"}, {"PAGO FECHA", "FECPAGO"}})
        linea(m_pagos, QLatin1String(nombre), T, QLatin1String(columna));
    linea(m_pagos, QStringLiteral("PAGO MONTO"), N, QStringLiteral("MONTOPAGO"));
    // The voucher's lines of both books.
    for (const auto &[fuente, libro] : {std::pair{m_contable, QStringLiteral("C")}, std::pair{m_niif, QStringLiteral("N")}})
        for (const QString &nombre : nombres_contables(libro))
            linea(fuente, nombre, [nombre, libro](const FilaImpresion &f) { return item_contable(nombre, libro, f); });
    // Crosses.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"CRUCE ITEM", "ITEMDOC"}, {"CRUCE TIPO", "TIPODOC"}, {"CRUCE PREFIJO", "PREFDOC"},
                                          {"CRUCE NUMERO", "NUMDOC"}, {"CRUCE REFERENCIA", "NUMPRV"}})
        linea(m_cruces, QLatin1String(nombre), T, QLatin1String(columna));
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"CRUCE ABONO", "ABONODOC"}, {"CRUCE RETEFUENTE", "RTFTEDOC"},
                                          {"CRUCE RETEIVA", "RTIVADOC"}, {"CRUCE RETEICA", "RTICADOC"},
                                          {"CRUCE DESCUENTO", "DSCTODOC"}, {"CRUCE SALDO", "SALDODOC"},
                                          {"CRUCE ANTERIOR", "ANTERDOC"}})
        linea(m_cruces, QLatin1String(nombre), N, QLatin1String(columna));
    // Uses the function of the paid documents on the crosses' own rows, so both totals follow one
    // rule.
    linea(m_cruces, QStringLiteral("CRUCE TOTAL ABONO"), total_abono);
}
