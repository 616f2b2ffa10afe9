/*
 * Carries out one press of a sales invoice and of the documents that go with it. prensa loads the
 * rows, decides whether the electronic representation takes over, whether the invoice may be
 * printed and on which layout, and then makes either a single PDF or the paper run: original,
 * second printer, further copies and PDF copy. Both ways end in anexos, which prints the companion
 * documents. The steps share the ImprFactura, whose rows must be loaded first and whose
 * segunda_impresora flag steers each print, and ResultadoPrensa, which gathers what was really
 * done for the caller.
 */
#include "invoicing/prensafactura.h"

#include "invoicing/boletasorteo.h"
#include "invoicing/certificadoretencion.h"
#include "invoicing/ordenentrega.h"
#include "invoicing/valeentrega.h"
#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/motorimpresion.h"
#include "shell/dm.h"

#include <QFile>

namespace {
// Without fdm the setting reads as empty, so an option that is tested for "SI" counts as off.
QString ajuste_facturas(const char *clave)
{
    return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QString::fromUtf8(clave))
               : QString();
}

QString ajuste_documentos(const char *clave)
{
    return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QString::fromUtf8(clave))
               : QString();
}

// Null becomes an empty text and outer blanks go, so a padded CHAR column can be compared with a
// plain literal such as "S".
QString texto_de(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A null, missing or non-numeric column counts as 0, which the certificates below take as nothing
// withheld.
double cifra(const FilaImpresion &f, const QString &columna)
{
    bool ok = false;
    const double v = f.value(columna).toDouble(&ok);
    return ok ? v : 0.0;
}
} // namespace

// Connection and id come from the invoice itself, so the queries here and the print refer to the
// same document.
PrensaFactura::PrensaFactura(ImprFactura &factura) : m_factura(factura), m_conn(factura.conexion()), m_id(factura.id()) {}

TrabajoImpresion::Resultado PrensaFactura::imprima_original(const QString &prefijo_formato, bool previsualizar,
                                                          const std::function<void(SistemaReporte &)> &preparar)
{
    const auto r = m_factura.imprima(prefijo_formato, QString(), previsualizar, preparar);
    // A cancelled or failed print leaves here, before the copy counter and the audit row are
    // touched.
    if (r != TrabajoImpresion::Impreso) return r;
    // contador_copias returns a function; the last pair of parentheses runs it at once.
    TrabajoImpresion::contador_copias(m_conn, QStringLiteral("FACTURACION"), 31, m_id)();
    // The audit row gets a transaction of its own. The reference keeps the last 20 characters,
    // since the number stands at the end of the name: a name of 23 characters loses its first
    // three.
    FbTransaction tra(m_conn);
    m_conn.execute(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_COD) VALUES (231, ?, 'I', ?)"),
                   {m_id, m_factura.nombre_documento().right(20)});
    tra.commit();
    return r;
}

// ---- the press -------------------------------------------------------------------------------

QString PrensaFactura::no_permitida(const QString &prefijo, const QString &numero)
{
    return QStringLiteral("No puede imprimir la factura ") + prefijo + numero +
           QStringLiteral(" ya que es un prefijo electrónico y no tiene CUFE.");
}

bool PrensaFactura::impresion_permitida(const QString &cufe, const QString &prefijo, const QString &numero) const
{
    // The tests go from the plainest pass to the setting. A refusal needs all of these: no CUFE,
    // an authorisation that covers the number, a token in it, no contingency mark "S", and a
    // setting other than "NO".
    if (!cufe.isEmpty()) return true;
    // The limits are compared as integers because as text "9" would come after "10". A range from
    // 1 to 5000 therefore covers "00120". The casts need the number to hold digits only.
    const QVariantList a = m_conn.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_TOKENEMP, AUTO_CONTINGENCIA FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)"),
        {prefijo, numero, numero});
    // A number no authorisation covers is not an electronic one: it prints.
    if (a.isEmpty()) return true;
    if (texto_de(a.value(0)).isEmpty()) return true;
    if (texto_de(a.value(1)) == QLatin1String("S")) return true;
    // An unset setting is not "NO", so it refuses the print.
    return ajuste_facturas("VALIDAR FIRMA DIAN ANTES DE GRABAR CUFE EN FACTURA") == QLatin1String("NO");
}

ResultadoPrensa PrensaFactura::prensa(OpcionesPrensa &o)
{
    ResultadoPrensa r;
    const QVariantList f = m_conn.selectRow(QStringLiteral("SELECT FACT_CUFE, PREF_PRE, FACT_NUMERO FROM FACTURAS WHERE FACT_ID = ?"), {m_id});
    // An id without an invoice returns before existe is set and before any row is loaded.
    if (f.isEmpty()) return r;
    r.existe = true;
    const QString cufe = texto_de(f.value(0)), pref = texto_de(f.value(1)), num = texto_de(f.value(2));
    // Must come before the layout choice, the printing and anexos, which work on the loaded rows.
    m_factura.cargue(ImprFactura::clausula_orden(ajuste_facturas("ORDENAR ITEMS POR CODIGO DE ARTICULO")));
    // A name given by the caller wins. Otherwise the name is written back into the options, where
    // archivo and the certificates in anexos read it and the caller can see it.
    if (o.nombre_documento.isEmpty()) o.nombre_documento = m_factura.nombre_documento();
    const auto archivo = [&](const QString &carpeta, const QString &prefijo) {
        return AppPath::join(carpeta, QStringLiteral("\\") + prefijo + o.nombre_documento + QStringLiteral(".PDF"));
    };
    // All four conditions must hold, the callback included. The representation then replaces the
    // whole press: no count, no audit and no companion documents follow.
    if (!cufe.isEmpty() && !o.formato_general && o.representacion &&
        ajuste_facturas("IMPRIMIR REPRESENTACION GRAFICA AUTOMATICAMENTE AL ENVIAR FACTURA") == QLatin1String("SI")) {
        // A PDF-only press of a coded invoice puts the representation in the file, not on paper.
        if (o.generar_pdf) r.pdf = archivo(o.carpeta, QString());
        r.representacion = o.representacion(r.pdf);
        return r;
    }
    // Stops before a layout is chosen; permitida tells the caller that the invoice exists but was
    // refused.
    if (!impresion_permitida(cufe, pref, num)) {
        r.permitida = false;
        dialogs().warning(no_permitida(pref, num));
        return r;
    }
    r.prefijo_formato = m_factura.prefijo_formato(o.formato_general, o.formato_por_items);
    // Reset on each press, because the second printer step below can leave the flag set on the
    // shared invoice.
    m_factura.segunda_impresora = false;
    // Adds to impresiones only when the job really printed. It neither counts copies nor audits;
    // that stays with the caller.
    const auto una = [&](const QString &prefijo, const QString &pdf, bool ver) {
        const auto res = m_factura.imprima(prefijo, pdf, ver, o.preparar);
        if (res == TrabajoImpresion::Impreso) ++r.impresiones;
        return res;
    };
    // The counter runs on every call, but contadas rises only when the setting is "SI". It serves
    // the extra copies: copias includes the original, so 3 gives two more, and 0 or 1 gives none.
    const auto cuente = [&] {
        TrabajoImpresion::contador_copias(m_conn, QStringLiteral("FACTURACION"), 31, m_id)();
        if (ajuste_documentos("LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.") == QLatin1String("SI")) ++r.contadas;
    };
    if (o.generar_pdf) {
        r.pdf = archivo(o.carpeta, QString());
        // A PDF that was not made clears the path, so the caller never receives the name of a file
        // this press did not produce.
        if (una(r.prefijo_formato, r.pdf, false) != TrabajoImpresion::Impreso) r.pdf.clear();
        anexos(o, r); // only the certificates, to their PDF files
        return r; // no count, no audit, no further copies; the form stays open
    }
    // The original does not go through una and cuente, because imprima_original already runs the
    // counter and writes the audit row; calling cuente as well would count it twice. The two
    // figures of the result are therefore raised by hand below.
    const auto primera = imprima_original(r.prefijo_formato, o.previsualizar, o.preparar);
    if (primera != TrabajoImpresion::Impreso) {
        // A cancelled print keeps the form open for another try. Any other failure closes it,
        // unless the setting to wait for several copies is "SI".
        r.cerrar = primera != TrabajoImpresion::Cancelado && ajuste_documentos("ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS") != QLatin1String("SI");
        return r; // a cancelled print counts nothing and prints no more copies
    }
    ++r.impresiones;
    if (ajuste_documentos("LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.") == QLatin1String("SI")) ++r.contadas;
    // The second printer, with its own layout; neither counted nor audited.
    QString prefijo = r.prefijo_formato;
    const QString segunda = ajuste_facturas("CODIGO DE LA SEGUNDA IMPRESORA");
    if (!segunda.isEmpty() && segunda != QLatin1String("Predeterminada")) {
        // The flag and the prefix stay changed after this block, because the extra copies use them
        // too.
        m_factura.segunda_impresora = true;
        const QString p2 = ajuste_facturas("PREFIJO FORMATO PARA LA SEGUNDA IMPRESORA");
        if (!p2.isEmpty()) prefijo = p2;
        if (Formato::existe(m_conn, 31, prefijo)) una(prefijo, QString(), false);
    }
    // The extra copies, on the printer and layout in force.
    for (int i = 1; i < o.copias; ++i)
        if (una(prefijo, QString(), false) == TrabajoImpresion::Impreso) cuente();
    // The PDF copy of the original, made once.
    const QString carpeta = ajuste_facturas("CARPETA PARA GENERAR COPIA EN PDF DE LA FACTURA AL MOMENTO DE IMPRIMIR EL ORIGINAL");
    if (!carpeta.isEmpty()) {
        const QString copia = archivo(carpeta, QString());
        // A file already there is left as it is, so printing the invoice again does not replace
        // its first PDF copy.
        if (!QFile::exists(copia)) {
            // The PDF repeats the original, so it uses the first layout prefix and clears the flag
            // the second printer may have set, restoring it afterwards. It goes through una alone:
            // it adds to impresiones but not to contadas.
            const bool antes = m_factura.segunda_impresora;
            m_factura.segunda_impresora = false;
            r.copia_pdf = una(r.prefijo_formato, copia, false) == TrabajoImpresion::Impreso;
            m_factura.segunda_impresora = antes;
        }
    }
    anexos(o, r);
    // An empty setting closes the form; only "SI" keeps it open.
    r.cerrar = ajuste_documentos("ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS") != QLatin1String("SI");
    return r;
}

// ---- the documents printed with the invoice ---------------------------------------------------

void PrensaFactura::anexos(const OpcionesPrensa &o, ResultadoPrensa &r)
{
    const QString pref_numero = m_factura.prefijo() + m_factura.numero();
    // Records a document only when its job printed, so a cancelled or failed one does not appear
    // in the result.
    const auto impreso = [&r](TrabajoImpresion::Resultado res, const QString &que) {
        if (res == TrabajoImpresion::Impreso) r.anexos << que;
    };
    // Withholding certificates: source, ReteICA, ReteIVA; with generar_pdf to their PDF files.
    if (o.certificados) {
        // Read once for all three certificates, which share its first row; if the procedure
        // returns none, cert.value(0) gives an empty row.
        const QList<FilaImpresion> cert = ImprFactura::lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CERTRETE(?)"), {m_id});
        const FilaImpresion f = m_factura.fila_encabezado();
        // A null amount converts to 0, so the source certificate is skipped.
        const double fuente = m_conn.scalar(QStringLiteral("SELECT FACT_RTFTEMONTO FROM FACTURAS WHERE FACT_ID = ?"), {m_id}).toDouble();
        // The order is binding: the position in the array is cast to CertificadoRetencion::Clase
        // below. The source certificate depends on its amount alone, the other two also on a
        // setting.
        const bool clases[] = {
            fuente != 0,
            ajuste_facturas("IMPRIMIR ADICIONALMENTE CERTIFICADO DE RETEICA AL IMPRIMIR FACTURAS CON RETEICA") == QLatin1String("SI") &&
                cifra(f, QStringLiteral("RTEICAMONTO")) != 0,
            ajuste_facturas("IMPRIMIR ADICIONALMENTE CERTIFICADO DE RETEIVA AL IMPRIMIR FACTURAS CON RETEIVA") == QLatin1String("SI") &&
                cifra(f, QStringLiteral("RTEIVAMONTO")) != 0};
        for (int k = 0; k < 3; ++k) {
            if (!clases[k]) continue;
            const auto clase = CertificadoRetencion::Clase(k);
            // The first layout of the certificate's type, whatever its prefix.
            const QVariant formato = m_conn.scalar(QStringLiteral("SELECT FIRST 1 PREF_PRE FROM FORMATOS WHERE TIDO_COD = ?"),
                                                   {CertificadoRetencion::tipo(clase)});
            // A missing layout gives a warning and moves on, so the remaining certificates still
            // print.
            if (formato.isNull()) {
                dialogs().warning(CertificadoRetencion::sin_formato(clase));
                continue;
            }
            CertificadoRetencion c(m_factura, clase, cert.value(0));
            AnexoFactura::Trabajo t;
            t.prefijo = formato.toString();
            t.titulo = CertificadoRetencion::titulo(clase, pref_numero);
            t.previsualizar = o.previsualizar;
            if (o.generar_pdf)
                t.pdf = AppPath::join(o.carpeta, CertificadoRetencion::archivo(clase) + o.nombre_documento + QStringLiteral(".PDF"));
            // The ReteIVA certificate goes to the preview, without the layout's printer or paper.
            t.vista = t.sin_preparacion = clase == CertificadoRetencion::Iva;
            t.preparar = o.preparar;
            const auto res = c.imprima(t);
            // On paper the entry is the certificate's type number, in a PDF press the path of the
            // file.
            impreso(res, t.pdf.isEmpty() ? QStringLiteral("Certificado %1").arg(CertificadoRetencion::tipo(clase)) : t.pdf);
        }
    }
    // The rest waits for a press on paper.
    if (o.generar_pdf) return;
    // Raffle tickets: one job per ticket, each press from the first ticket.
    if (o.sorteo) {
        for (const FilaImpresion &b : ImprFactura::lea(m_conn, QStringLiteral("SELECT * FROM IMPR_SORTEO(?)"), {m_id})) {
            const QString pref = texto_de(b.value(QStringLiteral("PREF")));
            // Tested for each ticket, because every row brings its own prefix; one without a
            // layout does not hold back the others.
            if (!Formato::existe(m_conn, 84, pref)) {
                dialogs().warning(BoletaSorteo::sin_formato(pref));
                continue;
            }
            BoletaSorteo boleta(m_factura, b);
            AnexoFactura::Trabajo t;
            t.prefijo = pref;
            t.titulo = QStringLiteral("Sorteo factura de venta No. ") + pref_numero;
            t.previsualizar = o.previsualizar;
            t.preparar = o.preparar;
            impreso(boleta.imprima(t), QStringLiteral("Sorteo ") + pref + texto_de(b.value(QStringLiteral("NUMERO"))));
        }
    }
    // Delivery voucher: none for an invoice that hangs from another.
    if (o.vale && m_conn.scalar(QStringLiteral("SELECT FACT_IDFMAR FROM FACTURAS WHERE FACT_ID = ?"), {m_id}).isNull()) {
        // The voucher looks for the invoice's own prefix under type 30, with no general layout to
        // fall back on here.
        if (!Formato::existe(m_conn, 30, m_factura.prefijo())) {
            dialogs().warning(ValeEntrega::sin_formato());
        } else {
            ValeEntrega vale(m_factura);
            AnexoFactura::Trabajo t;
            t.prefijo = m_factura.prefijo();
            t.titulo = QStringLiteral("Vale entrega factura No. ") + pref_numero;
            t.previsualizar = o.previsualizar;
            t.preparar = o.preparar;
            impreso(vale.imprima(t), t.titulo);
        }
    }
    // Article labels of the marked articles.
    if (o.rotulos && ajuste_facturas("IMPRIMIR AUTOMATICAMENTE ROTULOS DE ARTICULOS FACTURADOS MARCADOS") == QLatin1String("SI") &&
        ImprFactura::entregue_rotulos(m_conn, m_id))
        o.rotulos();
    // Delivery orders: one per warehouse of the lines that has a layout; each counts its pages from 1.
    if (o.orden_entrega) {
        // Built once, since it is the same for every order. The false leaves out the
        // "BODEGA+GRUPO" part, as an order holds the rows of one warehouse only.
        const QString orden = ImprFactura::clausula_orden(ajuste_facturas("ORDENAR ITEMS POR CODIGO DE ARTICULO"), false);
        // Lines in warehouses 01, 01 and 02 give two passes, not three.
        for (const QVariantList &b : m_conn.select(QStringLiteral("SELECT DISTINCT BODE_COD FROM FACTURAS_DETALLE WHERE FACT_ID = ?"), {m_id})) {
            const QString bodega = texto_de(b.value(0));
            // A blank code or a warehouse without a layout is passed over without a message,
            // unlike the voucher and the tickets.
            if (bodega.isEmpty() || !Formato::existe(m_conn, 331, bodega)) continue;
            // A new object for each warehouse keeps its rows and totals apart from the invoice's.
            // The currency flag is copied so that both show the same currency, and cargue must run
            // before the order prints.
            OrdenEntrega oe(m_conn, m_id, bodega);
            oe.extranjera = m_factura.extranjera;
            oe.cargue(orden);
            const auto res = oe.imprima_orden(o.previsualizar, pref_numero, o.preparar);
            impreso(res, QStringLiteral("Oerden entrega Bodega ") + bodega);
        }
    }
}
