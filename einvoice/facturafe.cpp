#include "einvoice/facturafe.h"
#include "einvoice/lecturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <stdexcept>

namespace ComposicionFE {

using Lectura::Fila;
using Lectura::fecha_de;
using Lectura::hora_de;

QList<ImpuestoFE> LineaFE::impuestos() const
{
    QList<ImpuestoFE> r{{ImpuestoFE::Iva, subtotal, iva_porc, iva}};
    if (consumo != 0) r.append({ImpuestoFE::Consumo, cantidad, 0, consumo});
    if (bolsa != 0) r.append({ImpuestoFE::Bolsa, cantidad, 0, bolsa});
    if (ultraprocesado != 0) r.append({ImpuestoFE::Ultraprocesado, subtotal, ultraprocesado_porc, ultraprocesado});
    if (azucarada != 0) r.append({ImpuestoFE::Azucarada, azucarada_cant, 0, azucarada});
    return r;
}

TarifaFE TotalesFE::tarifa(double porcentaje) const
{
    for (const TarifaFE &t : tarifas)
        if (t.porcentaje == porcentaje) return t;
    TarifaFE t;
    t.porcentaje = porcentaje;
    return t;
}

double subtotal_sin_descuento(const QVariantMap &fila)
{
    const Fila f{fila};
    return Rounding::round(f.n("SUBTOTIT") + f.n("CANT") * f.n("DTOITMONTO") + f.n("DTOIT1M") + f.n("DTOIT2M") + f.n("DTOIT3M"), 4,
                           Rounding::Half::AwayFromZero);
}

EmisorFE lea_emisor()
{
    EmisorFE e;
    if (principal) {
        e.nit = principal->nit_compania;
        e.nombre = principal->nombre_compania;
        e.direccion = principal->direccion_compania;
        e.telefonos = principal->telefonos_compania;
    }
    e.dv = conf_general("DV NIT DE LA COMPANIA");
    e.tipo_id = conf_general("TIPO DE IDENTIFICACION DE LA COMPANIA");
    e.responsabilidades = conf_general("RESPONSABILIDADES RUT DE LA COMPANIA");
    e.regimen = conf_general("TIPO DE REGIMEN IVA/INC DE LA COMPANIA");
    e.matricula = conf_general("NUMERO MATRICULA MERCANTIL DE LA COMPANIA");
    e.postal = conf_general("CODIGO ZONA POSTAL COMPANIA");
    e.actividad = conf_general("CODIGO ACTIVIDAD ECONOMICA PRINCIPAL");
    e.nombre_ciudad = conf_general("CIUDAD COMPANIA");
    e.ciudad.codigo = fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("TERCEROS"), QStringLiteral("CODIGO DE CIUDAD A SUGERIR")).trimmed();
    const QVariantList ciu =
        fdm->Velmora.selectRow(QStringLiteral("SELECT CIUD_DPTO, CIUD_NOM, CIUD_CODPT FROM CIUDADES WHERE CIUD_COD = ?"), {e.ciudad.codigo});
    e.ciudad.departamento = texto(ciu.value(0));
    e.ciudad.ciudad = texto(ciu.value(1));
    e.municipio = texto(ciu.value(2)).trimmed();
    return e;
}

FacturaFE lea_factura(const DocumentoFE &doc)
{
    FacturaFE f;
    const Fila h{doc.datos.value(0)};
    CabeceraFE &c = f.cabecera;
    c.prefijo = h.t("PREF");
    c.numero = numero_documento(doc);
    c.autorizacion = h.t("AUTORIZACION");
    c.fecha = fecha_de(h.v("FECHA"));
    c.vence = fecha_de(h.v("VENCE"));
    c.hora = hora_de(h.v("HORA"));
    c.dias_vence = h.n("DIASVENCE");
    c.forma_pago = h.t("FORMAP");
    c.medio_pago_dian = medio_pago_dian(c.forma_pago);
    c.medio_pago_nombre = medio_pago_nombre(c.forma_pago);
    c.contado = contado(doc);
    c.orden = factura(doc, "FACT_ORDENCLI");
    c.moneda = h.t("MONEDA");
    c.trm = trm_de(h.m);
    c.factor = factor_de(doc);
    c.vendedor = h.t("VENDEDOR");
    c.nombre_vendedor = h.t("NOMVENDEDOR");
    c.items = h.n("NUMITEMS");
    c.punto_venta = h.v("PUNTOVTA");
    c.sucursal = h.t("SUCUR");
    c.paciente = h.t("PACIENTE");
    c.periodo_inicio = h.t("FECINI");
    c.periodo_fin = h.t("FECFIN");
    c.despacho = h.t("DESPACHO");
    c.remision = h.t("REMISION");
    c.pedido = h.t("PEDIDO");
    c.condiciones_pago = h.t("CONTCRED");
    if (doc.familia && doc.familia->tabla == QLatin1String("FACTURAS")) {
        const qlonglong id = doc.id.toLongLong();
        const auto unidos = [id](const QString &sql) {
            QStringList t;
            for (const QVariantList &r : fdm->Velmora.select(sql, {id})) t << texto(r.value(0));
            return t.join(QLatin1Char(','));
        };
        c.remisiones = unidos(QStringLiteral("SELECT DISTINCT R.PREF_PRE || R.REVT_NUMERO FROM CONSOLIDADO_FALTANTES C, REMISIONES_VENTA R, "
                                             "FACTURAS F WHERE C.COFA_ID = F.FACT_CONSOLIDA AND C.COFA_TIPOORI = 32 AND C.COFA_IDORI = "
                                             "R.REVT_ID AND C.COFA_CANTCR <> 0 AND F.FACT_ID = ?"));
        c.pedidos = unidos(QStringLiteral("SELECT DISTINCT P.PREF_PRE || P.PEDI_NUMERO FROM CONSOLIDADO_FALTANTES C, PEDIDOS P, FACTURAS F "
                                          "WHERE C.COFA_ID = F.FACT_CONSOLIDA AND C.COFA_TIPOORI = 34 AND C.COFA_CANTCR <> 0 AND "
                                          "C.COFA_IDORI = P.PEDI_ID AND F.FACT_ID = ?"));
        const QVariantList m = fdm->Velmora.selectRow(QStringLiteral("SELECT T.TIMO_CODISO, F.FACT_TRM FROM FACTURAS F, TIPOS_MONEDA T "
                                                                     "WHERE F.FACT_MONEDA = CAST(T.TIMO_COD AS VARCHAR(10)) AND F.FACT_ID = ?"),
                                                      {id});
        c.moneda_iso = texto(m.value(0)).trimmed();
        if (!m.value(1).isNull()) c.trm_factura = m.value(1).toDouble();
    }

    f.emisor = lea_emisor();

    ParteFE &p = f.comprador;
    p.nit = h.t("NIT");
    p.dv = h.t("DV");
    p.telefono = h.t("TELEFONO");
    p.direccion = h.t("DIRECCION");
    p.contacto = h.t("CONTACTO");
    p.celular = h.t("CEL");
    p.nombre = h.t("NOMCLIENTE");
    p.tercero = tercero(p.nit);
    p.fiscal = comprador(p.nit);
    p.ciudad = ciudad_tercero(p.nit);

    // The line subtotals before discount as the print computes them.
    const bool calcular = !doc.datos.isEmpty() && !doc.datos.first().contains(QStringLiteral("SUBTOTITLSINDTO"));
    for (int i = 0; i < doc.datos.size(); ++i) {
        const QVariantMap &m = doc.datos.at(i);
        const Fila l{m};
        LineaFE x;
        x.item = l.v("ITEM");
        x.articulo = l.t("ARTICULO");
        x.descripcion = l.t("ARTIDES");
        x.referencia = l.t("REFITEM");
        x.marca = l.t("NOMMARCA");
        x.observacion = l.t("OBSITEM");
        x.lote = l.t("LOTE");
        x.vence_lote = l.t("VLOTE");
        x.mandante = l.t("MANDANTE");
        x.tarifa = l.t("TARIFA");
        x.cantidad = l.n("CANT");
        x.precio = l.n("PRUNIT");
        x.precio_sin_iva = l.n("PRSINIVA");
        x.precio_referencia = l.n("PRECIOREF");
        x.precio_neto = l.n("PRNETO");
        x.subtotal = l.n("SUBTOTIT");
        x.subtotal_sin_descuento = calcular ? subtotal_sin_descuento(m) : l.n("SUBTOTITLSINDTO");
        x.total = l.n("TOTAL");
        x.descuento_porc = l.n("DTOITPORC");
        x.descuento = l.n("DTOITMONTO");
        x.descuento_factura_porc = l.n("DTOPORC");
        x.descuento_combinado = con_descuento_combinado(m);
        x.parte_restante = parte_restante(m);
        x.iva_porc = l.n("IVAPORC");
        x.iva = l.n("IVAITMONTO");
        x.consumo = l.n("CONSUMO");
        x.bolsa = l.n("IMPBOLSA");
        x.inalc = l.n("INALC");
        x.inalc_porc = l.n("INALCP");
        x.ultraprocesado = l.n("ITIMPUPM");
        x.ultraprocesado_porc = l.n("ITIMPUPP");
        x.azucarada = l.n("ITIMPBA");
        x.azucarada_cant = l.n("ITIMPBAC");
        x.azucarada_unit = l.n("ITIMPBAU");
        f.lineas.append(x);
    }

    TotalesFE &t = f.totales;
    t.subtotal = h.n("SUBTOTAL");
    t.iva = h.n("IVAMONTO");
    t.total = h.n("TOTALFAC");
    t.pagar = h.n("TOTALPAGAR");
    t.descuento = h.n("DTOMONTO");
    t.descuento_porc = h.n("DTOPORC");
    t.adicional = h.n("ADICIONAL");
    t.extra = h.n("EXTRA");
    t.anticipo = h.n("ANTICIPO");
    t.excluido = h.n("SUMAEX");
    t.consumo = h.n("TOTCONSUMO");
    t.bolsa = h.n("TOTIMPBOLSA");
    t.inalc = h.n("TOTINALC");
    t.base_inalc = h.n("SUMAINALC");
    t.azucarada = h.n("TOTIMPBA");
    t.ultraprocesado = h.n("TOTIMPUP");
    t.fuente = {h.n("RTEFTEPORC"), h.n("RTEFTEMONTO")};
    t.iva_retenido = {h.n("RTEIVAPORC"), h.n("RTEIVAMONTO")};
    t.ica = {h.n("RTEICAPORC"), h.n("RTEICAMONTO")};
    t.bases = bases_iva(h.m);
    for (const QVariantList &r :
         fdm->Velmora.select(QStringLiteral("SELECT DISTINCT TAIV_PORC FROM TARIFA_IVA ORDER BY TAIV_PORC DESC")))
    {
        const double porc = numero(r.value(0));
        const SumaIva s = suma_iva(t.bases, codigos_tarifa(porc));
        t.tarifas.append({porc, s.base, s.iva, base_iva(h.m, porc)});
    }
    f.notas = h.t("OBS");
    return f;
}

QString ReferenciaFE::numero_enviado() const
{
    if (!numero.isEmpty() && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                                QStringLiteral("IMPRIMIR REPORTES DE COMPROBANTES Y CONSECUTIVOS CON CEROS A LA "
                                                               "IZQUIERDA")) == QLatin1String("SI"))
        return prefijo + sin_ceros(numero);
    return documento;
}

bool NotaFE::completa() const
{
    const auto moneda = [](double v) { return Rounding::round(v, 4, Rounding::Half::Even); };
    return !referencia.sin_referencia && referencia.total && moneda(*referencia.total) == moneda(documento.totales.total);
}

NotaFE lea_nota(const DocumentoFE &doc)
{
    NotaFE n;
    n.documento = lea_factura(doc);
    const Fila h{doc.datos.value(0)};
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT DEVT_FACTURA, DEVT_NOREFDIAN, DEVT_FACTID, DEVT_FACTOR, DEVT_IVAINC, F.FACT_UUID, F.FACT_TOTAL, "
                       "F.FACT_ID, F.PREF_PRE, F.FACT_NUMERO, F.FACT_CUFE, F.FACT_FECHA "
                       "FROM DEVOLUCIONES_VENTAS D LEFT JOIN FACTURAS F ON F.FACT_ID = D.DEVT_FACTID WHERE DEVT_ID = ?"),
        {doc.id.toLongLong()});
    ReferenciaFE &x = n.referencia;
    x.documento = texto(r.value(0)).trimmed();
    if (x.documento.size() > 8) {
        x.prefijo = x.documento.left(x.documento.size() - 8);
        x.numero = x.documento.right(8);
    }
    x.sin_referencia = texto(r.value(1)).trimmed() == QLatin1String("S");
    x.id = r.value(2);
    x.uuid = texto(r.value(5)).trimmed();
    if (!r.value(6).isNull()) x.total = numero(r.value(6));
    if (!r.value(7).isNull())
        x.fila = ReferenciaFE::Fila{texto(r.value(8)).trimmed(), texto(r.value(9)).trimmed(), texto(r.value(10)).trimmed(),
                                    fecha_de(r.value(11))};
    x.cufe = h.t("CUFE").trimmed();
    x.fecha = fecha_de(h.v("FECFACDIAN"));
    n.documento.cabecera.factor = r.value(3).isNull() ? 1.0 : numero(r.value(3));
    n.iva_incluido = texto(r.value(4)).trimmed() == QLatin1String("S");
    n.nombre_impreso = h.t("NOMTERCERO");
    return n;
}

void NotaClienteFE::exija_factura(const DocumentoFE &doc) const
{
    if (referencia && !factura_existe)
        throw std::runtime_error(QStringLiteral("No se encontró la factura %1 que modifica %2 %3; no se envió.")
                                     .arg(factele, doc.familia->documento_electronico, doc.documento())
                                     .toStdString());
}

MonedaNotaFE moneda_nota_cliente(FbConnection &conn, bool debito, qlonglong id)
{
    const QString t = debito ? QStringLiteral("NDCL_") : QStringLiteral("NCCL_");
    const QVariantList r = conn.selectRow(QStringLiteral("SELECT N.%1MONEDA, N.%1TRM, M.TIMO_CODISO, M.TIMO_NOMBRE FROM %2 N "
                                                         "LEFT JOIN TIPOS_MONEDA M ON M.TIMO_COD = N.%1MONEDA WHERE N.%1ID = ?")
                                              .arg(t, debito ? QStringLiteral("NOTAS_DEBITO_CLIENTES") : QStringLiteral("NOTAS_CREDITO_CLIENTES")),
                                          {id});
    MonedaNotaFE m;
    const double trm = r.value(1).toDouble();
    const QString iso = texto(r.value(2)).trimmed();
    // A rate alone says nothing of the currency: a note in pesos may carry the day's rate.
    const bool nombrada = !r.value(0).isNull() && r.value(0).toInt() != 0 && iso != QLatin1String("COP");
    if (!nombrada || trm == 0 || trm == 1) return m;
    m.extranjera = true;
    m.iso = iso.isEmpty() ? QStringLiteral("USD") : iso;
    m.nombre = texto(r.value(3)).trimmed();
    m.trm = trm;
    return m;
}

NotaClienteFE lea_nota_cliente(const DocumentoFE &doc)
{
    NotaClienteFE x;
    x.debito = doc.familia->tipo_documento == 41;
    const QString t = x.debito ? QStringLiteral("NDCL_") : QStringLiteral("NCCL_");
    const QString tabla = x.debito ? QStringLiteral("NOTAS_DEBITO_CLIENTES") : QStringLiteral("NOTAS_CREDITO_CLIENTES");
    x.emisor = lea_emisor();
    const QVariantMap &m = doc.datos.value(0);
    const Fila f{m};
    const auto d = [&](const char *c) { return f.t(c).trimmed(); };
    x.fecha = fecha_de(f.v("FECHA"));
    x.vence = fecha_de(f.v("VENCE"));
    x.concepto = d("CONCEPTO");
    x.observacion = d("OBS");
    x.telefono = d("TEL");
    x.celular = d("CEL");
    x.contacto = d("CONTACTO");
    x.direccion = d("DIR");
    x.nombre = f.t("NOMBRE");
    x.cobrador = d("COBR_COD");
    x.nombre_cobrador = d("COBR_NOM");
    x.cufe_impreso = d("CUFE");
    x.sinref = d("SINREF");
    x.monto = f.n("MONTO");
    x.iva_porc = f.n("IVAPORC");
    x.iva = f.n("IVAMONTO");
    x.descuento_porc = f.n("DTOPORC");
    x.descuento = f.n("DTOMONTO");
    x.descuento_pie = f.n("DTOM");
    x.descuento_pie_porc_impreso = d("DTOP");
    x.descuento_pie_impreso = d("DTOM");
    x.fax = d("FAX");
    x.monto_impreso = d("MONTO");
    x.iva_impreso = d("IVAMONTO");
    x.iva_porc_impreso = d("IVAPORC");
    x.total_impreso = d("TOTAL");
    x.descuento_porc_impreso = d("DTOPORC");
    x.descuento_impreso = d("DTOMONTO");
    x.total = f.n("TOTAL");
    x.extra = f.n("EXTRA");
    x.adicional = f.n("ADICIONAL");
    x.pagar = f.n("TOTALPAGAR");
    x.azucarada = f.n("IMPBA");
    x.ultraprocesado = f.n("IMPUPM");
    x.ultraprocesado_porc = f.n("IMPUPP");
    x.fuente = {f.n("RTFTEPORC"), f.n("RTFTEMONTO")};
    x.iva_retenido = {f.n("RTIVAPORC"), f.n("RTIVAMONTO")};
    x.ica = {f.n("RTICAPORC"), f.n("RTICAMONTO")};
    x.nit = d("NIT");
    x.cliente = tercero(x.nit);
    x.fiscal = comprador(x.nit);
    x.ciudad = ciudad_tercero(x.nit);
    x.nit_envio = x.cliente.nit_contable.isEmpty() ? x.nit : x.cliente.nit_contable;
    x.tercero_envio = x.nit_envio == x.nit ? x.cliente : tercero(x.nit_envio);
    x.ciudad_envio = x.nit_envio == x.nit ? x.ciudad : ciudad_tercero(x.nit_envio);
    const qlonglong id = doc.id.toLongLong();
    const int tipo_doc = doc.familia->tipo_documento;

    const QVariant h = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 AUDI_HORA FROM AUDITORIA WHERE TIDO_COD = ? AND AUDI_OPER = 'I' "
                                                          "AND AUDI_IDDOC = ? ORDER BY AUDI_ID DESC"),
                                           {tipo_doc, id});
    if (!h.isNull()) x.hora = hora(h);
    x.hora_registro = texto(h);
    x.pais_iso = texto(fdm->Velmora.scalar(
                           QStringLiteral("SELECT P.PAIS_CODISO FROM PAISES P, TERCEROS T WHERE T.TERC_NIT = ? AND T.PAIS_ID = P.PAIS_ID"),
                           {x.nit}))
                     .trimmed();

    const QVariantMap propia =
        fdm->Velmora
            .selectMaps(QStringLiteral("SELECT N.%1FECFAC AS FECFAC, N.%1TIPO AS TIPO, N.%1EXENTO AS EXENTO, N.%1BASE1 AS BASE1, "
                                       "N.%1BASE2 AS BASE2, N.%1BASE3 AS BASE3, N.%1IVA1 AS IVA1, N.%1IVA2 AS IVA2, N.%1IVA3 AS IVA3, "
                                       "T.NCTI_TIPO FROM %2 N LEFT JOIN NOTAS_CARTERA_TIPOS T ON T.NCTI_COD = N.%1TIPO WHERE N.%1ID = ?")
                            .arg(t, tabla),
                        {id})
            .value(0);
    const QVariant periodo = propia.value(QStringLiteral("FECFAC"));
    if (!periodo.isNull()) x.periodo = periodo.toDate();
    x.tipo = texto(propia.value(QStringLiteral("TIPO"))).trimmed();
    x.discrepancia = texto(propia.value(QStringLiteral("NCTI_TIPO"))).trimmed();
    x.exento = numero(propia.value(QStringLiteral("EXENTO")));
    for (int i = 0; i < 3; ++i) {
        x.base[i] = numero(propia.value(QStringLiteral("BASE%1").arg(i + 1)));
        x.iva_tarifa[i] = numero(propia.value(QStringLiteral("IVA%1").arg(i + 1)));
    }
    const MonedaNotaFE moneda = moneda_nota_cliente(fdm->Velmora, x.debito, id);
    x.moneda = moneda.iso;
    x.trm = moneda.trm;
    x.nombre_moneda = moneda.nombre;
    x.moneda_extranjera = moneda.extranjera;

    const QVariantList res = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE TIDO_COD = ? "
                       "AND PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= "
                       "CAST(? AS INTEGER)"),
        {tipo_doc, doc.prefijo, doc.numero, doc.numero});
    x.con_resolucion = !res.isEmpty();
    x.resolucion = texto(res.value(0)).trimmed();
    x.resolucion_fecha = fecha_guiones(res.value(1));
    x.resolucion_vence = fecha_guiones(res.value(2));
    x.resolucion_inicial = sin_ceros(texto(res.value(3)).trimmed());
    x.resolucion_final = sin_ceros(texto(res.value(4)).trimmed());

    x.factele = d("FACTELE");
    if (x.factele.size() > 8) {
        x.prefijo_factura = x.factele.left(x.factele.size() - 8).trimmed();
        x.numero_factura = x.factele.right(8);
    }
    x.referencia = !x.factele.isEmpty() && x.sinref != QLatin1String("S");
    x.factura_enviada = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                           QStringLiteral("IMPRIMIR REPORTES DE COMPROBANTES Y CONSECUTIVOS CON CEROS A LA IZQUIERDA")) ==
                                QLatin1String("SI")
                            ? x.prefijo_factura + sin_ceros(x.numero_factura)
                            : x.factele;
    if (!x.prefijo_factura.isEmpty()) {
        const QVariantList fac = fdm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 F.FACT_CUFE, F.FACT_FECHA, F.FACT_UUID, F.FACT_CONTADO, F.FACT_FORMAP FROM FACTURAS F "
                           "WHERE F.PREF_PRE = ? AND LPAD(TRIM(F.FACT_NUMERO), 8, '0') = ?"),
            {x.prefijo_factura, x.numero_factura});
        x.factura_existe = !fac.isEmpty();
        x.factura_cufe = texto(fac.value(0)).trimmed();
        if (!fac.value(1).isNull()) x.factura_fecha = fac.value(1).toDate();
        x.factura_uuid = texto(fac.value(2)).trimmed();
        x.factura_contado = texto(fac.value(3)).trimmed() == QLatin1String("S");
        // The invoice names its payment form by name.
        x.factura_formap_dian = medio_pago_dian(texto(fac.value(4)).trimmed());
    }
    return x;
}

} // namespace ComposicionFE
