#include "einvoice/caminotexto.h"
#include "einvoice/compositoresfe.h"
#include "einvoice/facturafe.h"
#include "platform/apppath.h"
#include "platform/dberror.h"
#include "shell/dm.h"
#include "shell/montoletras.h"

#include <QFile>

using namespace ComposicionFE;

namespace {

const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("SI"), [](const FamiliaFE &f) { return std::make_unique<CaminoTextoFE>(f); });
    return true;
}();

QString tabs(int n)
{
    return QString(n, QLatin1Char('\t'));
}

bool es_cero(const QVariant &v)
{
    return v.isNull() || v.toDouble() == 0;
}

// The texts of a query's first column joined with ",".
QString unidos(const QString &sql, const QString &id)
{
    QStringList t;
    for (const QVariantList &r : fdm->Velmora.select(sql, {id.toLongLong()})) t << texto(r.value(0));
    return t.join(QLatin1Char(','));
}

// The buyer's records: its third party, its name as the print data's column names it, its city.
void comprador_texto(EntregaTexto &t, const QVariantMap &f, const char *razon_social)
{
    auto d = [&](const char *c) { return texto(f.value(QLatin1String(c))); };
    const QString nit = d("NIT");
    const Comprador c = comprador(nit);
    t.campo(QStringLiteral("TerceroTipoEmpresa"), c.tipo_empresa);
    t.campo(QStringLiteral("TerceroNroDoc"), nit);
    t.campo(QStringLiteral("TerceroNroDocDV"), d("DV"));
    t.campo(QStringLiteral("TerceroIdenDoc"), c.tipo_id);
    t.campo(QStringLiteral("TerceroResponsabilidades"), c.responsabilidades);
    t.campo(QStringLiteral("TerceroRegimen"), c.regimen);
    t.campo(QStringLiteral("TerceroRazonSocial"), d(razon_social));
    t.campo(QStringLiteral("TerceroMunicipioCodigo"), c.municipio);
    const Ciudad ci = ciudad_tercero(nit);
    t.campo(QStringLiteral("TerceroCiudad"), ci.ciudad);
    t.campo(QStringLiteral("TerceroDepartamento"), ci.departamento);
    t.campo(QStringLiteral("TerceroDepartamentoCodigo"), ci.codigo.left(2));
    t.campo(QStringLiteral("TerceroDireccion"), d("DIRECCION"));
    t.campo(QStringLiteral("TerceroPaisCodigo"), ci.pais_codigo);
    t.campo(QStringLiteral("TerceroPais"), ci.pais_nombre);
    t.campo(QStringLiteral("TerceroPaisLenguaje"), QStringLiteral("ES"));
    t.etiquetado(QStringLiteral("TerceroContactoTelefono") + tabs(5) + QString(8, QLatin1Char(' ')) + QLatin1Char('|'), d("TELEFONO"));
}

// The exchange rate, totals and empty order records of a note's header, its seller and its
// total in words (a foreign note's in its currency, from it to pesos at its rate).
void totales_nota(EntregaTexto &t, const QString &fecha, const QString &neto, const QString &total, const QString &iva,
                  const QString &vendedor, double total_letras, const MonedaNotaFE &moneda = MonedaNotaFE())
{
    t.campo(QStringLiteral("TipoCambioMonedaDesde"), moneda.iso);
    t.campo(QStringLiteral("TipoCambioMonedaHacia"), QStringLiteral("COP"));
    t.campo(QStringLiteral("TipoCambioFactor"), moneda.extranjera ? texto(QVariant(moneda.trm)) : QStringLiteral("1,0"));
    t.campo(QStringLiteral("TipoCambioFecha"), fecha);
    t.campo(QStringLiteral("NetoLineas"), neto);
    t.campo(QStringLiteral("TotalBaseImponible"), neto);
    t.campo(QStringLiteral("TotalImpuestoIncluidos"), total);
    t.campo(QStringLiteral("Total"), total);
    t.campo(QStringLiteral("ImpuestoTotal_01"), iva);
    const QString cuatro = tabs(4) + QLatin1Char(' ') + tabs(4) + QLatin1Char(' ');
    t.etiquetado(QStringLiteral("xDespachado") + cuatro + QStringLiteral("| "), QString());
    t.etiquetado(QStringLiteral("xRemision") + cuatro + QStringLiteral("| "), QString());
    t.etiquetado(QStringLiteral("xPedido") + tabs(9) + QStringLiteral(" | "), QString());
    t.etiquetado(QStringLiteral("xCondicionesPago") + tabs(3) + QLatin1Char(' ') + tabs(3) + QStringLiteral(" |Contado"), QString());
    t.etiquetado(QStringLiteral("xVendedor") + cuatro + QLatin1Char('|'), vendedor);
    t.etiquetado(QStringLiteral("MontoLetras") + cuatro + QStringLiteral("|Son: "), numero_a_letras_moneda(*fdm, total_letras, moneda.nombre));
}

// The tax totals by rate: the exempt base, 19 % and 5 % by their print slot.
void impuestos(EntregaTexto &t, const QVariantMap &f)
{
    auto d = [&](const char *c) { return texto(f.value(QLatin1String(c))); };
    t.linea(QStringLiteral("<IMPUESTO O RETENCION>"));
    t.linea(QStringLiteral("ImpRetTipo\t|ImpRetCodigo|ImpRetNombre|ImpRetTasa  |ImpRetBase  |ImpRetValor"));
    const QString impuesto = QStringLiteral("IMPUESTO   \t|01          |IVA         |");
    if (!es_cero(f.value(QStringLiteral("SUMAEX"))))
        t.linea(impuesto + QStringLiteral("0          |") + EntregaTexto::fila({d("SUMAEX"), QStringLiteral("0")}));
    for (const auto &[porc, tasa] : {std::pair{19.0, QStringLiteral("19          |")}, std::pair{5.0, QStringLiteral("5          |")}}) {
        const BaseIva b = base_iva(f, porc);
        if (b.codigo && !es_cero(b.iva)) t.linea(impuesto + tasa + EntregaTexto::fila({texto(b.base), texto(b.iva)}));
    }
}

// The lines and their VAT, numbered from 1.
void lineas_texto(EntregaTexto &t, const DocumentoFE &doc)
{
    t.linea(QStringLiteral("<DETALLE>"));
    t.linea(QStringLiteral("ItemLinea|ItemCantidad|ItemUM \t\t |ItemPrecioVentaUnit|ItemPrecioCantidadReal|ItemPrecioUM "
                           "|ItemDescripcion \t|ItemVendedorCodigo|ItemEstandarCodigo|ItemValorVenta"));
    for (int n = 0; n < doc.datos.size(); ++n) {
        const QVariantMap &l = doc.datos.at(n);
        auto v = [&](const char *c) { return sin_separadores(texto(l.value(QLatin1String(c)))); };
        t.linea(QString::number(n + 1) + QLatin1Char('|') + v("CANT") + QStringLiteral("|94            |") + v("PRNETO") +
                QLatin1Char('|') + v("CANT") + QStringLiteral("|94           |") + v("ARTIDES") + QLatin1Char('|') +
                v("ARTICULO") + QLatin1Char('|') + tabs(4) + QStringLiteral("     |") + v("SUBTOTIT"));
    }

    t.linea(QStringLiteral("<IMP O RET LINEAS>"));
    t.linea(QStringLiteral("ImpRetDetLinea|ImpRetDetTipo|ImpRetDetCodigo|ImpRetDetNombre |ImpRetDetTasa   |ImpRetDetBase   "
                           "|ImpRetDetValor"));
    for (int n = 0; n < doc.datos.size(); ++n) {
        const QVariantMap &l = doc.datos.at(n);
        auto v = [&](const char *c) { return texto(l.value(QLatin1String(c))); };
        t.linea(QString::number(n + 1) + QStringLiteral("|IMPUESTO     |01             | IVA            |") +
                EntregaTexto::fila({v("IVAPORC"), v("SUBTOTIT"), v("IVAITMONTO")}));
    }
}

} // namespace

CaminoTextoFE::CaminoTextoFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("SI")) {}

QString CaminoTextoFE::nombre_archivo(const DocumentoFE &doc)
{
    QString p = doc.prefijo;
    p.replace(QLatin1Char('-'), QLatin1Char(' '));
    return p.trimmed() + sin_ceros(doc.numero) + QStringLiteral(".txt");
}

void CaminoTextoFE::factura(const DocumentoFE &doc, EntregaTexto &t)
{
    const QVariantMap f = doc.datos.value(0);
    auto d = [&](const char *c) { return texto(f.value(QLatin1String(c))); };
    const QString nombre = nombre_archivo(doc).chopped(4);

    // Group 1, header.
    t.linea(QStringLiteral("<ENCABEZADO>"));
    t.campo(QStringLiteral("NumeroDocumento"), nombre);
    t.campo(QStringLiteral("FechaEmision"), fecha_guiones(f.value(QStringLiteral("FECHA"))));
    QString hora = d("HORA");
    if (hora.size() < 8) hora.prepend(QLatin1Char('0'));
    t.campo(QStringLiteral("HoraEmision"), hora);
    t.campo(QStringLiteral("TipoDocumento"), QStringLiteral("1"));
    t.campo(QStringLiteral("TipoFactura"), QStringLiteral("01"));
    t.campo(QStringLiteral("TipoOperacion"), QStringLiteral("10"));
    t.campo(QStringLiteral("xObs1"), d("OBS"));
    const QVariantList moneda = fdm->Velmora.selectRow(
        QStringLiteral("SELECT T.TIMO_CODISO, F.FACT_TRM FROM FACTURAS F, TIPOS_MONEDA T "
                       "WHERE F.FACT_MONEDA = CAST(T.TIMO_COD AS VARCHAR(10)) AND F.FACT_ID = ?"),
        {doc.id.toLongLong()});
    QString codigo_moneda = texto(moneda.value(0)).trimmed();
    if (codigo_moneda.isEmpty()) codigo_moneda = QStringLiteral("COP");
    t.campo(QStringLiteral("TipoMoneda"), codigo_moneda);

    // Group 2, buyer.
    comprador_texto(t, f, "NOMCLIENTE");

    // Group 3, currency and totals.
    t.campo(QStringLiteral("TipoCambioMonedaDesde"), codigo_moneda);
    t.campo(QStringLiteral("TipoCambioMonedaHacia"), QStringLiteral("COP"));
    t.campo(QStringLiteral("TipoCambioFactor"), texto(moneda.value(1).isNull() ? QVariant() : QVariant(moneda.value(1).toDouble())));
    t.campo(QStringLiteral("TipoCambioFecha"), fecha_guiones(f.value(QStringLiteral("FECHA"))));
    t.campo(QStringLiteral("NetoLineas"), d("SUBTOTAL"));
    t.campo(QStringLiteral("TotalBaseImponible"), d("SUBTOTAL"));
    t.campo(QStringLiteral("TotalImpuestoIncluidos"), d("TOTALFAC"));
    t.campo(QStringLiteral("Total"), d("TOTALFAC"));
    t.campo(QStringLiteral("ImpuestoTotal_01"), d("IVAMONTO"));

    // Group 4, free fields.
    const QString cuatro = tabs(4) + QLatin1Char(' ') + tabs(4) + QLatin1Char(' ');
    t.etiquetado(QStringLiteral("xDespachado") + cuatro + QLatin1Char('|'), d("DESPACHO"));
    QString remisiones = unidos(QStringLiteral("SELECT DISTINCT R.PREF_PRE || R.REVT_NUMERO FROM CONSOLIDADO_FALTANTES C, "
                                               "REMISIONES_VENTA R, FACTURAS F WHERE C.COFA_ID = F.FACT_CONSOLIDA AND "
                                               "C.COFA_TIPOORI = 32 AND C.COFA_IDORI = R.REVT_ID AND C.COFA_CANTCR <> 0 "
                                               "AND F.FACT_ID = ?"),
                                doc.id);
    if (remisiones.isEmpty()) remisiones = d("REMISION");
    t.etiquetado(QStringLiteral("xRemision") + cuatro + QLatin1Char('|'), remisiones);
    QString pedidos = unidos(QStringLiteral("SELECT DISTINCT P.PREF_PRE || P.PEDI_NUMERO FROM CONSOLIDADO_FALTANTES C, PEDIDOS P, "
                                            "FACTURAS F WHERE C.COFA_ID = F.FACT_CONSOLIDA AND C.COFA_TIPOORI = 34 AND "
                                            "C.COFA_CANTCR <> 0 AND C.COFA_IDORI = P.PEDI_ID AND F.FACT_ID = ?"),
                             doc.id);
    if (pedidos.isEmpty()) pedidos = d("PEDIDO");
    t.etiquetado(QStringLiteral("xPedido") + tabs(9) + QStringLiteral(" |"), pedidos);
    t.etiquetado(QStringLiteral("xCondicionesPago") + tabs(3) + QLatin1Char(' ') + tabs(3) + QStringLiteral(" |"), d("CONTCRED"));
    t.etiquetado(QStringLiteral("xVendedor  ") + cuatro + QLatin1Char('|'), d("NOMVENDEDOR"));
    t.etiquetado(QStringLiteral("MontoLetras") + cuatro + QStringLiteral("|Son: "),
                 fdm->numero_a_letras(f.value(QStringLiteral("TOTALPAGAR")).toDouble()));
    t.campo(QStringLiteral("xReteFuente"), d("RTEFTEMONTO"), 28);
    t.campo(QStringLiteral("xReteIVA"), d("RTEIVAMONTO"), 28);
    t.campo(QStringLiteral("xReteICA"), d("RTEICAMONTO"), 28);
    t.campo(QStringLiteral("xTotalPagar"), d("TOTALPAGAR"), 28);

    // Group 5, payment.
    t.linea(QStringLiteral("<PAGO>"));
    t.linea(QStringLiteral("PagoMetodo|PagoMedioCodigo|PagoFecha |PagoID"));
    t.linea(QStringLiteral("2         |41             |") + fecha_guiones(f.value(QStringLiteral("VENCE"))) + QStringLiteral("|1"));

    // Group 6, taxes.
    impuestos(t, f);

    lineas_texto(t, doc);

    // Group 9, reference.
    t.linea(QStringLiteral("<REFERENCIA>"));
    t.linea(QStringLiteral("ReferenciaNroDoc|ReferenciaTipo   |ReferenciaFechaDoc |ReferenciaTipoDoc|ReferenciaCUFEAlgoritmo|"
                           "ReferenciaCUFE"));
    const QString orden =
        texto(fdm->Velmora.scalar(QStringLiteral("SELECT FACT_ORDENCLI FROM FACTURAS WHERE FACT_ID = ?"), {doc.id.toLongLong()}));
    const QString resto = QStringLiteral("|Orden            |") + fecha_guiones(f.value(QStringLiteral("FECHA"))) +
                          QStringLiteral("|                 |                       |");
    t.linea((orden.isEmpty() ? QStringLiteral("OC1             ") : sin_separadores(orden)) + resto);
}

void CaminoTextoFE::nota_credito(const DocumentoFE &doc, EntregaTexto &t)
{
    const QVariantMap f = doc.datos.value(0);
    auto d = [&](const char *c) { return texto(f.value(QLatin1String(c))); };
    const QString fecha = fecha_guiones(f.value(QStringLiteral("FECHA")));

    t.linea(QStringLiteral("<ENCABEZADO>"));
    t.campo(QStringLiteral("NumeroDocumento"), nombre_archivo(doc).chopped(4));
    t.campo(QStringLiteral("FechaEmision"), fecha);
    t.campo(QStringLiteral("HoraEmision"), d("HORA"));
    t.campo(QStringLiteral("TipoDocumento"), QStringLiteral("3"));
    t.campo(QStringLiteral("TipoOperacion"), QStringLiteral("05"));
    t.campo(QStringLiteral("xObs1"), d("OBS"));
    t.campo(QStringLiteral("TipoMoneda"), QStringLiteral("COP"));
    comprador_texto(t, f, "NOMTERCERO");
    totales_nota(t, fecha, d("SUBTOTAL"), d("TOTALFAC"), d("IVAMONTO"), d("NOMVENDEDOR"), f.value(QStringLiteral("TOTALFAC")).toDouble());
    t.campo(QStringLiteral("xReteFuente"), d("RTEFTEMONTO"), 28);
    t.campo(QStringLiteral("xReteIVA"), d("RTEIVAMONTO"), 28);
    t.campo(QStringLiteral("xReteICA"), d("RTEICAMONTO"), 28);

    t.linea(QStringLiteral("<PAGO>"));
    t.linea(QStringLiteral("PagoMetodo|PagoMedioCodigo|PagoFecha |PagoID"));
    t.linea(QStringLiteral("2         |41             |") + fecha + QStringLiteral("|1"));
    impuestos(t, f);
    lineas_texto(t, doc);

    // The returned invoice: its prefix, its number without the prefix's characters and zeros,
    // and its date.
    const NotaFE n = lea_nota(doc);
    const ReferenciaFE &ref = n.referencia;
    QString prefijo = ref.prefijo;
    prefijo.replace(QLatin1Char('-'), QLatin1Char(' '));
    t.linea(QStringLiteral("<REFERENCIA>"));
    t.linea(QStringLiteral("ReferenciaNroDoc| ReferenciaPrefijo | ReferenciaConsecutivo |ReferenciaTipo|ReferenciaFechaDoc\t "
                           "|ReferenciaTipoDoc|ReferenciaAfectacionConcepto|ReferenciaCUFEAlgoritmo|ReferenciaCUFE"));
    t.linea(QString(16, QLatin1Char(' ')) + QLatin1Char('|') +
            EntregaTexto::fila({prefijo.trimmed(), sin_ceros(ref.documento.mid(ref.prefijo.size())), QStringLiteral("Afectacion"),
                                ref.fila ? fecha_guiones(ref.fila->fecha) : QString()}) +
            QStringLiteral("|      |2     |      |"));
}

void CaminoTextoFE::nota_cliente(const DocumentoFE &doc, EntregaTexto &t)
{
    QVariantMap f = doc.datos.value(0);
    auto d = [&](const char *c) { return texto(f.value(QLatin1String(c))).trimmed(); };
    const bool debito = doc.familia->tipo_documento == 41;
    const QString fecha = fecha_guiones(f.value(QStringLiteral("FECHA")));
    const QString hora_creacion = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 AUDI_HORA FROM AUDITORIA WHERE TIDO_COD = ? AND AUDI_OPER = 'I' AND AUDI_IDDOC = ? "
                       "ORDER BY AUDI_ID DESC"),
        {doc.familia->tipo_documento, doc.id.toLongLong()}));

    t.linea(QStringLiteral("<ENCABEZADO>"));
    t.campo(QStringLiteral("NumeroDocumento"), nombre_archivo(doc).chopped(4));
    t.campo(QStringLiteral("FechaEmision"), fecha);
    t.campo(QStringLiteral("HoraEmision"), hora_creacion);
    t.campo(QStringLiteral("TipoDocumento"), debito ? QStringLiteral("2") : QStringLiteral("3"));
    t.campo(QStringLiteral("TipoOperacion"), QStringLiteral("05"));
    t.campo(QStringLiteral("xObs1"), d("OBS"));
    // The note's own currency, as its print data (read in it) and the other paths take it.
    const MonedaNotaFE moneda = moneda_nota_cliente(fdm->Velmora, debito, doc.id.toLongLong());
    t.campo(QStringLiteral("TipoMoneda"), moneda.iso);
    // The buyer's records read the note's own columns under the invoice's names.
    f.insert(QStringLiteral("DV"), fdm->Velmora.scalar(QStringLiteral("SELECT TERC_DV FROM TERCEROS WHERE TERC_NIT = ?"), {d("NIT")}));
    f.insert(QStringLiteral("DIRECCION"), f.value(QStringLiteral("DIR")));
    f.insert(QStringLiteral("TELEFONO"), f.value(QStringLiteral("TEL")));
    comprador_texto(t, f, "NOMBRE");
    totales_nota(t, fecha, d("MONTO"), d("TOTAL"), d("IVAMONTO"), d("COBR_NOM"), f.value(QStringLiteral("TOTAL")).toDouble(), moneda);

    t.linea(QStringLiteral("<PAGO>"));
    t.linea(QStringLiteral("PagoMetodo|PagoMedioCodigo|PagoFecha |PagoID"));
    t.linea(QStringLiteral("2         |41             |") + fecha + QStringLiteral("|1"));
    t.linea(QStringLiteral("<IMPUESTO O RETENCION>"));
    t.linea(QStringLiteral("ImpRetTipo\t|ImpRetCodigo|ImpRetNombre|ImpRetTasa  |ImpRetBase  |ImpRetValor"));
    // The note's own VAT rate, not a fixed 19.
    if (!es_cero(f.value(QStringLiteral("IVAMONTO"))))
        t.linea(QStringLiteral("IMPUESTO   \t|01          |IVA         |") + EntregaTexto::fila({d("IVAPORC")}) + QStringLiteral("          |") +
                EntregaTexto::fila({d("MONTO"), d("IVAMONTO")}));
    else
        t.linea(QStringLiteral("IMPUESTO   \t|01          |IVA         |0          |") + EntregaTexto::fila({d("MONTO")}) + QStringLiteral("|0"));

    t.linea(QStringLiteral("<DETALLE>"));
    t.linea(QStringLiteral("ItemLinea|ItemCantidad|ItemUM \t\t |ItemPrecioVentaUnit|ItemPrecioCantidadReal|ItemPrecioUM |ItemDescripcion \t"
                           "|ItemVendedorCodigo|ItemEstandarCodigo|ItemValorVenta"));
    t.linea(QStringLiteral("1|1|94            |") + EntregaTexto::fila({d("MONTO")}) + QStringLiteral("|1|94           |") +
            EntregaTexto::fila({d("CONCEPTO")}) + QStringLiteral("|01|") + tabs(4) + QStringLiteral("     |") + EntregaTexto::fila({d("MONTO")}));
    t.linea(QStringLiteral("<IMP O RET LINEAS>"));
    t.linea(QStringLiteral("ImpRetDetLinea|ImpRetDetTipo|ImpRetDetCodigo|ImpRetDetNombre |ImpRetDetTasa   |ImpRetDetBase   |ImpRetDetValor"));
    t.linea(QStringLiteral("1|IMPUESTO     |01             | IVA            |") + EntregaTexto::fila({d("IVAPORC"), d("MONTO"), d("IVAMONTO")}));

    // The modified invoice: its prefix with "-" made blanks and its number; a note without one
    // leaves both empty.
    QString prefijo = doc.prefijo_referencia;
    prefijo.replace(QLatin1Char('-'), QLatin1Char(' '));
    t.linea(QStringLiteral("<REFERENCIA>"));
    t.linea(QStringLiteral("ReferenciaNroDoc| ReferenciaPrefijo | ReferenciaConsecutivo |ReferenciaTipo|ReferenciaFechaDoc\t "
                           "|ReferenciaTipoDoc|ReferenciaAfectacionConcepto|ReferenciaCUFEAlgoritmo|ReferenciaCUFE"));
    t.linea(QString(16, QLatin1Char(' ')) + QLatin1Char('|') +
            EntregaTexto::fila({prefijo.trimmed(), doc.numero_referencia.isEmpty() ? QString() : sin_ceros(doc.numero_referencia)}) +
            QStringLiteral("|Afectacion|      |      |2     |      |"));
}

const QList<CaminoTextoFE::DocumentoTexto> &CaminoTextoFE::documentos_texto()
{
    static const QList<DocumentoTexto> d{{31, &CaminoTextoFE::factura},
                                         {33, &CaminoTextoFE::nota_credito},
                                         {41, &CaminoTextoFE::nota_cliente},
                                         {42, &CaminoTextoFE::nota_cliente}};
    return d;
}

void CaminoTextoFE::componga(const DocumentoFE &doc, EntregaTexto &t) const
{
    for (const DocumentoTexto &d : documentos_texto())
        if (d.tipo_documento == familia().tipo_documento) return d.componga(doc, t);
    throw std::runtime_error("El archivo de texto no tiene formato para este documento.");
}

void CaminoTextoFE::enviar(DocumentoFE &doc)
{
    const QString archivo = nombre_archivo(doc);
    EntregaTexto t(archivo);
    auto avise = [&doc](const QString &s) { doc.avise(s); };
    try {
        componga(doc, t);
    } catch (const std::exception &e) {
        t.falle(FbConnection::errorText(e), avise);
        return;
    }
    const QString carpeta = fdm->configuracion(familia().modulo, familia().categoria,
                                               QStringLiteral("UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA"));
    const QString destino = AppPath::join(carpeta, archivo);
    const auto anote = [&doc, &destino] {
        if (doc.anote_identificador) doc.anote_identificador(identificador_entrega(destino));
    };
    if (t.entregue(carpeta, avise, anote)) guarde_codigo(doc, archivo);
}

QString CaminoTextoFE::identificador_entrega(const QString &destino)
{
    return QStringLiteral("entrega ") + destino;
}

QString CaminoTextoFE::destino_entrega(const QString &identificador)
{
    return identificador.startsWith(QLatin1String("entrega ")) ? identificador.mid(8) : QString();
}

ProveedorFE::EstadoRemoto CaminoTextoFE::consulte(DocumentoFE &doc, const QString &identificador)
{
    const QString destino = destino_entrega(identificador);
    // Not yet renamed into the folder (or never copied there): nothing was handed off.
    if (destino.isEmpty() || QFile::exists(EntregaTexto::temporal(destino))) return EstadoRemoto::NoRegistrado;
    return guarde_codigo(doc, nombre_archivo(doc)) ? EstadoRemoto::Registrado : EstadoRemoto::Desconocido;
}

QString CaminoTextoFE::texto_registrado(const QString &documento, const QString &codigo, const QString &desde) const
{
    return documento + QStringLiteral(": el archivo ") + codigo + QStringLiteral(" ya se había entregado al proveedor ") + clave() +
           QStringLiteral(" en un envío anterior que no terminó (") + desde +
           QStringLiteral("); se marcó como entregado y no se entregó de nuevo.");
}
