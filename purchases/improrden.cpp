/*
 * Prints, mails and exports a purchase order, whole or split by warehouse. The constructor
 * registers the printable fields and reads the order's prefix and number, which later name the
 * files and the message. Loading goes through cargue_rango, which replaces the current rows and
 * their quantity total, so whatever is printed reflects the last range loaded. corra_comando
 * decides between one run and one per warehouse, and takes archivo_pdf as the sign to write files.
 * correo sets that field around a print and must predict the same file names; exporte reads its
 * own rows and leaves the loaded ones untouched.
 */
#include "purchases/improrden.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/gridexport.h"
#include "platform/mailsender.h"
#include "printing/itemscomunes.h"
#include "purchases/dmcmp.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QFile>
#include <algorithm>

namespace {
QString conf(const char *categoria, const char *propiedad)
{
    // Without fdm every setting reads as empty, which callers treat as not configured. The
    // property name is taken as UTF-8, so it may carry accents; the category is plain Latin-1.
    return fdm ? fdm->configuracion(QStringLiteral("COMPRAS"), QString::fromLatin1(categoria), QString::fromUtf8(propiedad)) : QString();
}
} // namespace

ImprOrden::ImprOrden(FbConnection &conn, qint64 id) : ImpresionCompras(conn, 23, id)
{
    vocabulario();
    // Read from the order itself and not from the print rows, so the title and file names work
    // before loading and for a range without lines. If the order does not exist, both stay empty.
    const QVariantList o = m_conn.selectRow(QStringLiteral("SELECT PREF_PRE, ORDC_NUMERO FROM ORDENES_COMPRA WHERE ORDC_ID = ?"), {id});
    m_prefijoOrden = o.value(0).toString().trimmed();
    m_numeroOrden = o.value(1).toString().trimmed();
}

QString ImprOrden::consulta_anulado() const
{
    return QStringLiteral("SELECT ORDC_ANULADO FROM ORDENES_COMPRA WHERE ORDC_ID = ?");
}

QString ImprOrden::titulo() const
{
    // The loaded rows' number comes first and the one read at construction stands in when there is
    // none; prefijo_formato does the same for the prefix.
    return QStringLiteral("Orden de compra No. ") + prefijo_formato() + (numero_documento().isEmpty() ? m_numeroOrden : numero_documento());
}

QString ImprOrden::nombre_copia()
{
    // The copy name comes from the purchases module when it exists; otherwise the base class
    // decides.
    return fdmcmp ? fdmcmp->nombre_copia(m_tipo, m_id) : ImpresionCompras::nombre_copia();
}

QString ImprOrden::prefijo_formato() const
{
    // The rows' prefix; a range without lines still names the order's layout.
    const QString p = prefijo();
    return p.isEmpty() ? m_prefijoOrden : p;
}

QPair<QString, QString> ImprOrden::rango() const
{
    // The full span "0" to "zz" applies only when both ends are blank. Otherwise both ends go out
    // trimmed, as the caller set them.
    if (desde.trimmed().isEmpty() && hasta.trimmed().isEmpty()) return {QStringLiteral("0"), QStringLiteral("zz")};
    return {desde.trimmed(), hasta.trimmed()};
}

void ImprOrden::cargue_rango(const QString &primera, const QString &ultima)
{
    // The bounds are warehouse codes, both included, so passing the same code twice loads a single
    // warehouse.
    lea_filas(QStringLiteral("SELECT * FROM IMPR_ORDENCMP(?, ?, ?)"), {m_id, primera, ultima});
    // Recomputed on each load, so SUMA CANTIDADES belongs to the range in memory: lines of 3 and
    // 4.5 give 7.5. The loop stops at m_lineas, the count of real lines, and not at the size of
    // the list.
    m_sumCant = 0;
    for (int i = 0; i < m_lineas; ++i) m_sumCant += numero(m_filas.at(i), QStringLiteral("CANT"));
}

void ImprOrden::cargue()
{
    // The void flag is refreshed here only; cargue_rango changes the rows and the quantity total
    // but not the flag.
    lea_anulado();
    const auto [primera, ultima] = rango();
    cargue_rango(primera, ultima);
}

QString ImprOrden::archivo_orden() const
{
    // Prefix and number are joined without a separator: OC and 15 give "Orden compra No OC15.PDF".
    // archivo_bodega relies on the four-character ending.
    return AppPath::join(carpeta, QStringLiteral("\\Orden compra No ") + m_prefijoOrden + m_numeroOrden + QStringLiteral(".PDF"));
}

QString ImprOrden::archivo_bodega(const QString &bodega) const
{
    QString f = archivo_orden();
    // Drops ".PDF" to insert the warehouse: for 02, "Orden compra No OC15.PDF" becomes "Orden
    // compra No OC15-Bod02.PDF". An extension of another length in archivo_orden would break this.
    f.chop(4);
    return f + QStringLiteral("-Bod") + bodega + QStringLiteral(".PDF");
}

void ImprOrden::corra_comando()
{
    const auto [primera, ultima] = rango();
    // Without the split, the whole range goes out in one run, to the exact path in archivo_pdf
    // when one is set.
    if (!por_bodega) {
        cargue_rango(primera, ultima);
        corra(archivo_pdf);
        return;
    }
    // One page set per warehouse of the range, each from page 1; warehouses without lines print
    // nothing. In PDF mode each warehouse writes its own file.
    const QList<FilaImpresion> bodegas = lea(
        m_conn, QStringLiteral("SELECT BODE_COD FROM BODEGA WHERE BODE_COD >= ? AND BODE_COD <= ? ORDER BY BODE_COD"),
        {primera, ultima});
    for (const FilaImpresion &b : bodegas) {
        const QString bodega = texto(b.value(QStringLiteral("BODE_COD")));
        cargue_rango(bodega, bodega);
        // An empty warehouse is skipped before the run, so it leaves neither a page nor a file.
        // correo counts on this when it picks the message's PDF.
        if (m_lineas == 0) continue;
        // In split mode archivo_pdf only says whether files are wanted; the path itself comes from
        // archivo_bodega.
        corra(archivo_pdf.isEmpty() ? QString() : archivo_bodega(bodega));
    }
    // Puts the whole range back in memory; otherwise the rows and the quantity total would stay
    // those of the last warehouse visited.
    cargue_rango(primera, ultima);
}

DocumentoEntrega ImprOrden::mensaje()
{
    DocumentoEntrega d;
    d.pie = false; // the body is the document's own, with no program footer
    const QString nit = m_conn.scalar(QStringLiteral("SELECT TERC_NIT FROM ORDENES_COMPRA WHERE ORDC_ID = ?"), {m_id}).toString().trimmed();
    // The supplier's address field may hold several addresses, which splitAddresses separates
    // below. If the order or the supplier is not found, the text is empty.
    const QString para =
        m_conn.scalar(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"), {nit}).toString().trimmed();
    d.para = MailSender::splitAddresses(para);
    const QString copia = conf("ORDENES", "CUENTA PARA ENVIAR COPIA DEL CORREO ELECTRONICO DE ORDENES DE COMPRA").trimmed();
    if (!copia.isEmpty()) d.copias = MailSender::splitAddresses(copia);
    const QString documento = m_prefijoOrden + m_numeroOrden;
    // The subject prefers texto_nombre_compania and falls back to nombre_compania, while the
    // signature in the body uses nombre_compania directly.
    const QString compania = principal ? (principal->texto_nombre_compania.isEmpty() ? principal->nombre_compania
                                                                                      : principal->texto_nombre_compania)
                                       : QString();
    d.asunto = compania + QStringLiteral("-ORDEN DE COMPRA No ") + documento;
    // The left join keeps the order's date even when its supplier has no row in TERCEROS; only the
    // name is then blank.
    const QVariantList o = m_conn.selectRow(
        QStringLiteral("SELECT T.TERC_NOM, O.ORDC_FECHA FROM ORDENES_COMPRA O LEFT JOIN TERCEROS T ON T.TERC_NIT = O.TERC_NIT "
                       "WHERE O.ORDC_ID = ?"),
        {m_id});
    const QString crlf = QStringLiteral("\r\n");
    // Each entry is one line of the body and an empty string is a blank line, so the order here is
    // the layout. The line of underscores separates the letter from the configured footer and
    // signature.
    const QStringList lineas = {
        QString::fromUtf8("SEÑORES:"),
        o.value(0).toString().trimmed(),
        QString(),
        QString::fromUtf8("Anexo órden de compra No. ") + documento + QStringLiteral(" de fecha ") + texto(o.value(1)) +
            QStringLiteral(" expedida a su nombre."),
        QString(),
        QStringLiteral("Cordialmente,"),
        QString(),
        principal ? principal->nombre_compania : QString(),
        QStringLiteral("Departamento de compras"),
        principal ? principal->telefonos_compania : QString(),
        QString(),
        QString(),
        QString(24, QLatin1Char('_')),
        conf("ORDENES", "MENSAJE DE PIE DE CORREO ELECTRONICO PARA ENVIO DE ORDENES DE COMPRA"),
        QString(),
        QString(),
        conf("ORDENES", "FIRMA DEL CORREO ELECTRONICO PARA ENVIO DE ORDENES DE COMPRA"),
    };
    d.texto = lineas.join(crlf);
    return d;
}

EntregaDocumento::Resultado ImprOrden::correo()
{
    DocumentoEntrega d = mensaje();
    // The press writes the order's file, or with one page set per warehouse each warehouse's
    // file (the first one is the message's PDF); only files this press wrote are attached.
    d.pdf = archivo_orden();
    if (por_bodega) {
        // Finds the first warehouse of the range that has lines, the same one corra_comando writes
        // first. With 01 empty and 02 and 03 with lines, the file of 02 is the message's PDF and
        // that of 03 an attachment. If none has lines, the order's own file name stays.
        const auto [primera, ultima] = rango();
        const QString bodega = m_conn.scalar(QStringLiteral("SELECT MIN(B.BODE_COD) FROM BODEGA B WHERE B.BODE_COD >= ? AND "
                                                            "B.BODE_COD <= ? AND EXISTS (SELECT 1 FROM IMPR_ORDENCMP(?, B.BODE_COD, "
                                                            "B.BODE_COD))"),
                                             {primera, ultima, m_id})
                                   .toString()
                                   .trimmed();
        if (!bodega.isEmpty()) d.pdf = archivo_bodega(bodega);
    }
    // Captures this, so the object must live until the delivery has finished.
    d.imprima = [this](const QString &pdf) {
        // In split mode the delivery's path is set aside: any non-empty value makes corra_comando
        // write files, and it names them by warehouse.
        archivo_pdf = por_bodega ? archivo_orden() : pdf;
        imprima();
        // Cleared after the press so that the next ordinary print does not write to the same PDF.
        archivo_pdf.clear();
    };
    // The message's PDF is copied into the capture and left out of the list, since it already
    // travels as the main document and would otherwise go twice.
    d.adjuntos = [this, pdf = d.pdf] {
        QStringList r;
        for (const QString &f : archivos())
            if (f != pdf) r << f;
        return r;
    };
    const auto r = EntregaDocumento::por_correo(d);
    // A PDF that printing did not leave is said, never dropped in silence.
    if (r == EntregaDocumento::Resultado::SinPdf)
        dialogs().warning(QString::fromUtf8("No se generó el archivo PDF de la orden de compra: ") + d.pdf);
    return r;
}

QString ImprOrden::filtro_exportacion()
{
    // The position of each entry is the tipo that nombre_exportacion and exporte receive, from 0
    // for text to 4 for Excel. A format added or moved here must change in their two lists as
    // well.
    return QStringLiteral("Archivo texto (*.txt)|*.TXT|Valores separados por comas (*.csv)|*.CSV|Archivo HTML (*.htm)|*.HTM|"
                          "Texto con formato (*.rtf)|*.RTF|Libro de Microsoft Excel (*.xls)|*.XLS");
}

QString ImprOrden::nombre_exportacion(const QString &nombre, int tipo)
{
    static const QStringList ext = {QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("htm"), QStringLiteral("rtf"),
                                    QStringLiteral("xls")};
    const QString e = ext.value(tipo, ext.first());
    // An ending that already matches is kept whatever its case: for type 4, "pedido.XLS" stays as
    // it is and "pedido" becomes "pedido.xls". A different extension is not replaced: "pedido.txt"
    // exported as type 1 becomes "pedido.txt.csv".
    if (nombre.right(3).compare(e, Qt::CaseInsensitive) == 0) return nombre;
    return nombre + QLatin1Char('.') + e;
}

bool ImprOrden::exporte(const QString &nombre, int tipo, QString *error)
{
    static const GridExport::Format formatos[] = {GridExport::Texto, GridExport::Csv, GridExport::Html, GridExport::Rtf,
                                                  GridExport::Xls};
    // Reads every warehouse from '' to 'zz', whatever desde and hasta say, into a local list, so
    // an export does not disturb the rows loaded for printing.
    const QList<FilaImpresion> filas =
        lea(m_conn, QStringLiteral("SELECT * FROM IMPR_ORDENCMP(?, '', 'zz')"), {m_id});
    GridData g;
    // The grid's columns: those of the print rows from PREF to DTOITEM3.
    const QList<FilaImpresion> columnas = lea(
        m_conn, QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) AS NOMBRE FROM RDB$PROCEDURE_PARAMETERS WHERE "
                               "RDB$PROCEDURE_NAME = 'IMPR_ORDENCMP' AND RDB$PARAMETER_TYPE = 1 ORDER BY RDB$PARAMETER_NUMBER"),
        {});
    // The names come in the order the procedure declares its outputs. DTOITEM3 is added before the
    // test, so it is the last column exported; if it were renamed in the procedure, the loop would
    // run on to the final output.
    for (const FilaImpresion &m : columnas) {
        const QString c = texto(m.value(QStringLiteral("NOMBRE")));
        g.headers << c;
        if (c == QLatin1String("DTOITEM3")) break;
    }
    for (const FilaImpresion &f : filas) {
        QVariantList r;
        // Cells are fetched by column name, which keeps them aligned with the headers whatever
        // order the row holds them in.
        for (const QString &c : g.headers) r << f.value(c);
        g.rows << r;
    }
    return GridExport::escriba(g, nombre_exportacion(nombre, tipo), formatos[std::clamp(tipo, 0, 4)], error);
}

void ImprOrden::vocabulario()
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    // Each entry gives the printable name, the column of the IMPR_ORDENCMP row it reads, and how
    // the value is formatted: text, number or money.
    cabeceras({
        {"DIAS VENCE", "DIASVENCE", T}, {"FECHA LLEGADA", "FECVENCE", T}, {"DIAS PAGO", "DIASPAGO", T}, {"NIT", "NIT", T},
        {"DV", "DV", T}, {"TERCERO NOMBRE", "NOMTERCERO", T}, {"TERCERO DIRECCION", "DIRECCION", T},
        {"TERCERO CIUDAD", "CIUDAD", T}, {"TERCERO TELEFONO", "TELEFONO", T}, {"TERCERO CONTACTO", "CONTACTO", T},
        {"TERCERO FAX", "FAX", T}, {"PROVEEDOR CODIGO", "CODIGOPR", T}, {"GRUPO PROVEEDOR CODIGO", "ZONACOD", T},
        {"GRUPO PROVEEDOR NOMBRE", "ZONANOM", T}, {"BODEGA", "CODBODEGA", T}, {"NOMBRE BODEGA", "NOMBODEGA", T},
        {"OBSERVACIONES", "OBS", T}, {"CONDICIONES DE ENTREGA", "CONDENTREGA", T}, {"COTIZACION", "COTIZACION", T},
        {"NUMERO PROVEEDOR", "NUMPROV", T}, {"DESCUENTO FINANCIERO FECHA", "FECHADTO", T},
        {"SUBTOTAL", "SUBTOTAL", M}, {"DESCUENTO PIE MONTO", "DTOMONTO", M}, {"VALOR ADICIONAL", "ADICIONAL", M},
        {"IVA TOTAL", "IVAMONTO", M}, {"TOTAL IMP BEBIDAS AZUCARADAS", "TOTIMPBA", M},
        {"TOTAL IMP ULTRAPROCESADOS", "TOTIMPUP", M}, {"RETEFUENTE MONTO", "RTEFTEMONTO", M},
        {"RETENCION IVA MONTO", "RTEIVAMONTO", M}, {"RETENCION ICA MONTO", "RTEICAMONTO", M},
        {"RETENCION CREE MONTO", "RTECREEM", M}, {"VALOR EXTRA", "EXTRA", M}, {"PESO TOTAL", "PESOTOT", N},
        {"VOLUMEN TOTAL", "VOLUMTOT", N}, {"DESCUENTO FINANCIERO PORC.", "DTOFPORC", N},
        {"DESCUENTO FINANCIERO MONTO", "DTOFMONTO", M}, {"TOTAL FACTURA", "TOTALFAC", M}, {"TOTAL A PAGAR", "TOTALPAGAR", M},
        {"TOTAL COSTO NEGOCIACION", "TOTCOSTONEG", M}, {"SUMA EXENTOS", "SUMAEX", M}, {"SUMA TARIFA 1", "SUMA1", M},
        {"SUMA TARIFA 2", "SUMA2", M}, {"SUMA TARIFA 3", "SUMA3", M}, {"SUMA GRAVADOS", "SUMAGR", M},
        {"DESCUENTO 1 ITEM", "DTOITEM1", M}, {"DESCUENTO 2 ITEM", "DTOITEM2", M}, {"DESCUENTO 3 ITEM", "DTOITEM3", M},
        {"DESCUENTO PIE PORCENTAJE", "DTOPORC", N}, {"RETEFUENTE PORCENTAJE", "RTEFTEPORC", N},
        {"RETENCION IVA PORCENTAJE", "RTEIVAPORC", N}, {"RETENCION ICA PORCENTAJE", "RTEICAPORC", N},
        {"RETENCION CREE PORCENTAJE", "RTECREE", N}, {"NUMERO DE ITEMS", "NUMITEMS", N},
    });
    for (int k = 0; k < 10; ++k) {
        // The suffix runs 1 to 9 and then 0, so the tenth warehouse is BODEGA0, read from BOD0,
        // with its quantity in CANTB0.
        const QString n = QString::number((k + 1) % 10);
        cabecera(QStringLiteral("BODEGA") + n, T, QStringLiteral("BOD") + n);
        linea(QStringLiteral("CANTIDAD BODEGA") + n, N, QStringLiteral("CANTB") + n);
    }
    cabecera(QStringLiteral("FECHA LLEGADA LETRAS"), [](const FilaImpresion &f) {
        return ItemsComunes::fecha_letras(f.value(QStringLiteral("FECVENCE")).toDate());
    });
    // Subtotal less the footer discount plus the additional value, before taxes and withholdings:
    // 1000 - 50 + 20 gives 970.
    cabecera(QStringLiteral("SUBTOTAL NETO"), [](const FilaImpresion &f) {
        return Valor::moneda(numero(f, QStringLiteral("SUBTOTAL")) - numero(f, QStringLiteral("DTOMONTO")) +
                             numero(f, QStringLiteral("ADICIONAL")));
    });
    // Reads the member when the field is printed and not when it is registered, so each
    // warehouse's pages show their own total.
    cabecera(QStringLiteral("SUMA CANTIDADES"), [this](const FilaImpresion &) { return Valor::numero(m_sumCant); });
    cabecera(QStringLiteral("TOTAL A PAGAR LETRAS"), en_letras(QStringLiteral("TOTALPAGAR")));
    cabecera(QStringLiteral("TOTAL FACTURA LETRAS"), en_letras(QStringLiteral("TOTALFAC")));
    vocabulario_tercero();

    lineas({
        {"ARTICULO CODIGO", "ARTICULO", T}, {"ARTICULO DESCRIPCION", "ARTIDES", T}, {"ARTICULO COD PROVEEDOR", "ARTIPROV", T},
        {"NUMERO ITEM", "ITEM", T}, {"ARTICULO CODIGO BARRAS", "CODBAR", T}, {"UNIDAD", "UNIDAD", T},
        {"UNIDAD RESALTAR", "UNDRESALTAR", T}, {"BODEGA ITEM", "BODITEM", T}, {"OBSERVACIONES ITEM", "OBSITEM", T},
        {"ARTICULO GRUPO", "GRUPO", T}, {"ARTICULO SUBGRUPO", "SUBGRUPO", T}, {"ARTICULO MARCA", "MARCA", T},
        {"ARTICULO PESO", "PESO", T}, {"ARTICULO ANCHO", "ANCHO", T}, {"ARTICULO ALTO", "ALTO", T},
        {"ARTICULO LARGO", "LARGO", T}, {"ARTICULO VOLUMEN", "VOLUMUNIT", T},
        {"CANTIDAD", "CANT", N}, {"DESCUENTO ITEM PORCENTAJE", "DTOITPORC", N}, {"DESCUENTO 1 PORCENTAJE", "DTOIT1", N},
        {"DESCUENTO 2 PORCENTAJE", "DTOIT2", N}, {"DESCUENTO 3 PORCENTAJE", "DTOIT3", N}, {"DESCUENTO 1 MONTO", "DTOIT1M", N},
        {"DESCUENTO 2 MONTO", "DTOIT2M", N}, {"DESCUENTO 3 MONTO", "DTOIT3M", N}, {"IVA ITEM PORCENTAJE", "IVAPORC", N},
        {"TOTAL ITEM COSTO NEGOCIACION", "TOTITCOSTONEG", N}, {"IMP BEBIDAS ITEM", "ITIMPBA", N},
        {"IMP ULTRAPROCESADOS ITEM", "ITIMPUPM", N}, {"IMP ULTRAPROCESADOS PORC", "ITIMPUPP", N},
        {"PRECIO UNITARIO", "PRUNIT", M}, {"DESCUENTO ITEM MONTO", "DTOITMONTO", M}, {"PRECIO NETO", "PRNETO", M},
        {"COSTO NEGOCIACION", "COSTONEG", M}, {"IVA ITEM MONTO", "IVAITMONTO", M}, {"IMPOCONSUMO ITEM", "CONSUMO", M},
        {"TOTAL ITEM", "TOTAL", M},
    });
    // Looked up for the article in the row's CODBODEGA, not in the line's own BODITEM.
    linea(QStringLiteral("ARTICULO STAND"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT STAND_COD FROM STANDS WHERE ARTI_COD = ? AND STAND_BODEGA = ?"),
                      {f.value(QStringLiteral("ARTICULO")), f.value(QStringLiteral("CODBODEGA"))});
    });
    // The expression turns the article's stored risk level into its printed text, so 2 prints "IIA
    // RIESGO MODERADO". There is no ELSE, so a level outside 1 to 5 yields null.
    vocabulario_articulo(QStringLiteral("CASE ARTI_NIVRIES WHEN 1 THEN 'I RIESGO BAJO' WHEN 2 THEN 'IIA RIESGO MODERADO' "
                                        "WHEN 3 THEN 'IIB ALTO RIESGO' WHEN 4 THEN 'III MUY ALTO RIESGO' WHEN 5 THEN 'NO APLICA' END"));
    // Taken from the article's current record when the line is printed, not from the rows of the
    // order.
    linea(QStringLiteral("ARTICULO POSICION ARANCELARIA"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT ARTI_POSARANCEL FROM ARTICULO WHERE ARTI_COD = ?"), {f.value(QStringLiteral("ARTICULO"))});
    });
}
