#include "einvoice/facturafe.h"
#include "einvoice/lecturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <algorithm>
#include <functional>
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

QStringList TotalesFE::codigos(double porcentaje) const
{
    QStringList c;
    for (const CodigoIvaFE &r : tabla_iva)
        if (r.porcentaje == porcentaje && !r.codigo.isEmpty()) c << r.codigo;
    return c;
}

bool TotalesFE::excluida(const QString &codigo) const
{
    for (const CodigoIvaFE &r : tabla_iva)
        if (r.codigo == codigo.trimmed()) return r.excluido == QLatin1String("S");
    return false;
}

QStringList TotalesFE::codigos_cero() const
{
    QStringList c;
    for (const CodigoIvaFE &r : tabla_iva)
        if (r.porcentaje == 0 && r.codigo != QLatin1String("0") && r.excluido == QLatin1String("N") && !r.codigo.isEmpty()) c << r.codigo;
    return c;
}

SumaIva TotalesFE::cero(bool exige) const
{
    SumaIva s = suma_iva(bases, codigos_cero(), exige);
    if (!excluida(QStringLiteral("0"))) s.base += bases.suma.value(QStringLiteral("EX"));
    return s;
}

SumaIva TotalesFE::con_gratis(double porcentaje, bool exige) const
{
    SumaIva s = suma_iva(bases, codigos(porcentaje), exige);
    s.base += gratis.value(porcentaje);
    return s;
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
    return subtotal_sin_descuento([&fila](const QString &c) { return fila.value(c); });
}

double subtotal_sin_descuento(const std::function<QVariant(const QString &columna)> &valor)
{
    const auto n = [&valor](const char *c) { return numero(valor(QLatin1String(c))); };
    return Rounding::round(n("SUBTOTIT") + n("CANT") * n("DTOITMONTO") + n("DTOIT1M") + n("DTOIT2M") + n("DTOIT3M"), 4,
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

namespace {
// What the invoice's own rows give beyond its print: the numbering's text, the issuing branch, and
// the sums of its detail lines the providers send (given away, excluded, national consumption).
void lea_detalle_factura(const DocumentoFE &doc, FacturaFE &f)
{
    FbConnection &db = fdm->Velmora;
    const qlonglong id = doc.id.toLongLong();
    CabeceraFE &c = f.cabecera;
    TotalesFE &t = f.totales;
    c.texto_resolucion = texto(db.scalar(
        QStringLiteral("SELECT 'Res. DIAN ' || AUTO_NUMERO || ' de ' || AUTO_FECHA || ' a ' || AUTO_VENCE || ' Rango del ' || PREF_PRE || "
                       "' ' || CAST(CAST(AUTO_INICIAL AS INTEGER) AS VARCHAR(8)) || ' al ' || PREF_PRE || ' ' || "
                       "CAST(CAST(AUTO_FINAL AS INTEGER) AS VARCHAR(8)) FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND AUTO_NUMERO = ?"),
        {c.prefijo, c.autorizacion}));
    const QString sucursal =
        texto(db.scalar(QStringLiteral("SELECT SUCU_ID FROM PREFIJOS WHERE TIDO_COD = 31 AND PREF_PRE = ?"), {c.prefijo})).trimmed();
    if (!sucursal.isEmpty() && sucursal != QLatin1String("0")) {
        const QVariantList s =
            db.selectRow(QStringLiteral("SELECT SUCU_DIRECCION, SUCU_TELEFONOS FROM SUCURSALES WHERE SUCU_ID = ?"), {sucursal.toLongLong()});
        c.direccion_sucursal = texto(s.value(0));
        c.telefonos_sucursal = texto(s.value(1));
    }
    for (const QVariantList &r :
         db.select(QStringLiteral("SELECT FADE_IVAPORC, F.FACT_IVAINC, CAST(SUM((FADE_CANT*FADE_PRUNIT)*FACT_FACTOR) AS NUMERIC(18,2)), "
                                  "CAST(SUM(FADE_IVAMONTO*FACT_FACTOR) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, FACTURAS F WHERE "
                                  "FD.FACT_ID = F.FACT_ID AND F.FACT_ID = ? AND (FADE_CANT <> 0) AND (FADE_DTOPORC = 100) "
                                  "GROUP BY FADE_IVAPORC, F.FACT_IVAINC"),
                   {id})) {
        const QString incluido = texto(r.value(1));
        const double v = incluido == QLatin1String("N") ? numero(r.value(2)) : incluido == QLatin1String("S") ? numero(r.value(2)) - numero(r.value(3)) : 0.0;
        t.gratis[numero(r.value(0))] += v;
    }
    const QVariantList g = db.selectRow(QStringLiteral("SELECT CAST(SUM((FADE_CANT*FADE_PRUNIT)*FACT_FACTOR) AS NUMERIC(18,2)), "
                                                       "CAST(SUM(FADE_IVAMONTO*FACT_FACTOR) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, "
                                                       "FACTURAS F WHERE FD.FACT_ID = F.FACT_ID AND F.FACT_ID = ? AND (FADE_CANT <> 0) AND "
                                                       "(FADE_DTOPORC = 100)"),
                                        {id});
    t.gratis_todas = {numero(g.value(0)), numero(g.value(1))};
    for (const QVariantList &r : db.select(QStringLiteral("SELECT ARTI_COD, CAST(SUM(FADE_CANT) AS NUMERIC(18,4)), CAST(SUM(FADE_CONSUMO) AS "
                                                          "NUMERIC(18,2)) FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_CONSUMO <> 0 "
                                                          "GROUP BY ARTI_COD"),
                                           {id}))
        t.consumo_articulos.append({texto(r.value(0)).trimmed(), numero(r.value(1)), numero(r.value(2))});
    t.cantidad_bolsas = numero(db.scalar(QStringLiteral("SELECT CAST(SUM(FADE_CANT) AS NUMERIC(18,4)) FROM FACTURAS_DETALLE WHERE FACT_ID = ? "
                                                        "AND FADE_CONSUMO <> 0 AND ARTI_COD = ?"),
                                         {id, conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR")}));
    const auto suma = [&](const QString &sql) { return numero(db.scalar(sql, {id})); };
    t.excluido_detalle = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, TARIFA_IVA T WHERE "
                                             "FD.FACT_ID = ? AND FD.FADE_TIVA = T.TAIV_COD AND FADE_INALCM = 0 AND TAIV_EXCLUIDO = 'S'"));
    t.base_no_excluida = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPBA - FADE_IMPUPM - FADE_CONSUMO - "
                                             "FADE_INALCM) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE F, TARIFA_IVA WHERE FADE_TIVA = TAIV_COD "
                                             "AND TAIV_EXCLUIDO = 'N' AND FACT_ID = ?"));
    t.base_inalc_detalle = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPBA - FADE_IMPUPM - FADE_CONSUMO - "
                                               "FADE_INALCM) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, FACTURAS F WHERE FD.FACT_ID = "
                                               "F.FACT_ID AND F.FACT_ID = ? AND (FADE_CANT <> 0) AND (FADE_INALCM <> 0)"));
}
} // namespace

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
    c.nit_punto_venta =
        texto(fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NIT FROM PUNTO_VENTA WHERE PTVT_ID = ?"), {c.punto_venta})).trimmed();
    c.tipo_fe = factura(doc, "FACT_TIPOFE").trimmed();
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
    if (!c.paciente.trimmed().isEmpty()) {
        p.detalle = tercero(c.paciente.trimmed());
        p.ciudad_detalle = ciudad_tercero(c.paciente.trimmed());
    }
    if (!p.tercero.nit_contable.isEmpty() && p.tercero.nit_contable != p.nit) {
        p.contable = tercero(p.tercero.nit_contable);
        p.ciudad_contable = ciudad_tercero(p.tercero.nit_contable);
    }
    p.sucursal = sucursal(p.nit, c.sucursal);
    if (!p.sucursal.ciudad.isEmpty()) p.ciudad_sucursal = ciudad_sucursal(p.nit, c.sucursal);

    // The VAT rate table, once.
    QList<double> porcentajes;
    for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TAIV_COD, TAIV_PORC, TAIV_EXCLUIDO FROM TARIFA_IVA"))) {
        f.totales.tabla_iva.append({texto(r.value(0)).trimmed(), numero(r.value(1)), texto(r.value(2)).trimmed()});
        if (!r.value(1).isNull() && !porcentajes.contains(numero(r.value(1)))) porcentajes << numero(r.value(1));
    }
    // Whether each article's VAT rate is excluded and its national consumption rate, once per article.
    QHash<QString, QPair<bool, double>> articulos;
    const auto articulo = [&](const QString &codigo) {
        const auto i = articulos.constFind(codigo);
        if (i != articulos.cend()) return *i;
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT T.TAIV_EXCLUIDO, A.ARTI_INALC FROM ARTICULO A LEFT JOIN TARIFA_IVA T ON A.TAIV_COD = T.TAIV_COD WHERE "
                           "ARTI_COD = ?"),
            {codigo});
        const QPair<bool, double> a{texto(r.value(0)).trimmed() == QLatin1String("S"), numero(r.value(1))};
        articulos.insert(codigo, a);
        return a;
    };
    const bool mandantes = doc.familia && doc.familia->tabla == QLatin1String("FACTURAS");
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
        const QPair<bool, double> a = articulo(x.articulo);
        x.excluido_articulo = a.first;
        x.inalc_articulo = a.second;
        if (mandantes) x.mandante_factura = mandante_linea(doc, x.item);
        x.tarifa = l.t("TARIFA");
        x.tarifa_excluida = f.totales.excluida(x.tarifa);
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
    std::sort(porcentajes.begin(), porcentajes.end(), std::greater<double>());
    for (const double porc : std::as_const(porcentajes)) {
        const SumaIva s = suma_iva(t.bases, t.codigos(porc));
        t.tarifas.append({porc, s.base, s.iva, base_iva(h.m, porc)});
    }
    if (doc.familia && doc.familia->tabla == QLatin1String("FACTURAS")) lea_detalle_factura(doc, f);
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

namespace {
// What the return's own rows give beyond its print: its currency, its invoice's payment and
// principals, and the sums of its detail lines the providers send.
void lea_detalle_devolucion(const DocumentoFE &doc, NotaFE &n)
{
    FbConnection &db = fdm->Velmora;
    const qlonglong id = doc.id.toLongLong();
    CabeceraFE &c = n.documento.cabecera;
    TotalesFE &t = n.documento.totales;
    const QVariantList m = db.selectRow(QStringLiteral("SELECT M.TIMO_CODISO, D.DEVT_TRM FROM DEVOLUCIONES_VENTAS D, TIPOS_MONEDA M WHERE "
                                                       "D.DEVT_ID = ? AND D.DEVT_MONEDA = M.TIMO_COD"),
                                        {id});
    c.moneda_iso = texto(m.value(0)).trimmed();
    if (!m.isEmpty()) c.trm_factura = numero(m.value(1));
    const QVariantList p = db.selectRow(QStringLiteral("SELECT F.FACT_CONTADO, P.FOPA_CODDIAN, F.FACT_ORDENCLI FROM DEVOLUCIONES_VENTAS D JOIN "
                                                       "FACTURAS F ON F.FACT_ID = D.DEVT_FACTID LEFT JOIN FORMAS_PAGO P ON P.FOPA_ID = "
                                                       "F.FACT_FORMAP WHERE D.DEVT_ID = ?"),
                                        {id});
    if (!p.isEmpty())
        n.pago = NotaFE::Pago{texto(p.value(0)).trimmed() == QLatin1String("S"), texto(p.value(1)).trimmed(), texto(p.value(2)).trimmed()};
    t.base_no_excluida = numero(db.scalar(QStringLiteral("SELECT CAST(SUM(DVDE_TOTAL - DVDE_IVAMONTO - DVDE_IMPBA - DVDE_IMPUPM - DVDE_CONSUMO - "
                                                         "DVDE_INACM) AS NUMERIC(18,2)) FROM DEVOLUCIONES_VENTAS_DETALLE, TARIFA_IVA WHERE "
                                                         "DVDE_TIVA = TAIV_COD AND TAIV_EXCLUIDO = 'N' AND DEVT_ID = ?"),
                                          {id}));
    for (const QVariantList &r : db.select(QStringLiteral("SELECT ARTI_COD, CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)), CAST(SUM(DVDE_CONSUMO) AS "
                                                          "NUMERIC(18,2)) FROM DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ? AND DVDE_CONSUMO <> 0 "
                                                          "GROUP BY ARTI_COD"),
                                           {id}))
        t.consumo_articulos.append({texto(r.value(0)).trimmed(), numero(r.value(1)), numero(r.value(2))});
    t.cantidad_bolsas = numero(db.scalar(QStringLiteral("SELECT CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)) FROM DEVOLUCIONES_VENTAS_DETALLE WHERE "
                                                        "DEVT_ID = ? AND ARTI_COD = ?"),
                                         {id, conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR")}));
    // The invoice line of a return line is the invoice's line of the same number.
    if (!n.referencia.id.isNull()) {
        DocumentoFE factura;
        factura.id = n.referencia.id.toString();
        for (LineaFE &l : n.documento.lineas) l.mandante_factura = mandante_linea(factura, l.item);
    }
}
} // namespace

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
    x.impreso = h.t("FACTURA").trimmed();
    x.fecha = fecha_de(h.v("FECFACDIAN"));
    n.documento.cabecera.factor = r.value(3).isNull() ? 1.0 : numero(r.value(3));
    n.iva_incluido = texto(r.value(4)).trimmed() == QLatin1String("S");
    n.nombre_impreso = h.t("NOMTERCERO");

    FbConnection &db = fdm->Velmora;
    const qlonglong id = doc.id.toLongLong();
    const QVariantList a = db.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE TIDO_COD = 33 "
                       "AND PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= "
                       "CAST(? AS INTEGER)"),
        {n.documento.cabecera.prefijo, doc.numero, doc.numero});
    n.numeracion = {texto(a.value(0)).trimmed(), texto(a.value(3)), texto(a.value(4)), fecha_de(a.value(1)), fecha_de(a.value(2))};
    // The lines given away whole (at 100 %): their list price in the return's factor, less their
    // VAT when its prices include it, by rate and in all.
    TotalesFE &t = n.documento.totales;
    const QString gratis = QStringLiteral("SELECT %1CAST(SUM(DVDE_CANT * DVDE_PRUNIT * DEVT_FACTOR) AS NUMERIC(18,2)), CAST(SUM(DVDE_IVAMONTO * "
                                          "DEVT_FACTOR) AS NUMERIC(18,2)) FROM DEVOLUCIONES_VENTAS_DETALLE D, DEVOLUCIONES_VENTAS V WHERE "
                                          "D.DEVT_ID = V.DEVT_ID AND V.DEVT_ID = ? AND DVDE_DTOPORC = 100 AND DVDE_CANT <> 0%2");
    for (const QVariantList &r : db.select(gratis.arg(QStringLiteral("DVDE_IVAPORC, "), QStringLiteral(" GROUP BY DVDE_IVAPORC")), {id}))
        t.gratis[numero(r.value(0))] = numero(r.value(1)) - (n.iva_incluido ? numero(r.value(2)) : 0.0);
    const QVariantList g = db.selectRow(gratis.arg(QString(), QString()), {id});
    t.gratis_todas = {numero(g.value(0)), numero(g.value(1))};
    n.base_inalc_lineas = numero(db.scalar(
        QStringLiteral("SELECT CAST(SUM(DVDE_TOTAL - DVDE_INACM) AS NUMERIC(18,2)) FROM DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ?"), {id}));
    lea_detalle_devolucion(doc, n);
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
