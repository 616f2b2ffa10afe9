#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "shell/dm.h"

namespace ComposicionFE {

namespace {
QDate fecha_de(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
QTime hora_de(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
}
} // namespace

QList<ImpuestoFE> LineaFE::impuestos() const
{
    QList<ImpuestoFE> r{{ImpuestoFE::Iva, subtotal, iva_porc, iva}};
    if (consumo != 0) r.append({ImpuestoFE::Consumo, cantidad, 0, consumo});
    if (bolsa != 0) r.append({ImpuestoFE::Bolsa, cantidad, 0, bolsa});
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

    ParteFE &p = f.comprador;
    p.nit = h.t("NIT");
    p.dv = h.t("DV");
    p.telefono = h.t("TELEFONO");
    p.tercero = tercero(p.nit);
    p.ciudad = ciudad_tercero(p.nit);

    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        LineaFE x;
        x.articulo = l.t("ARTICULO");
        x.descripcion = l.t("ARTIDES");
        x.cantidad = l.n("CANT");
        x.precio = l.n("PRUNIT");
        x.precio_sin_iva = l.n("PRSINIVA");
        x.subtotal = l.n("SUBTOTIT");
        x.descuento_porc = l.n("DTOITPORC");
        x.descuento = l.n("DTOITMONTO");
        x.iva_porc = l.n("IVAPORC");
        x.iva = l.n("IVAITMONTO");
        x.consumo = l.n("CONSUMO");
        x.bolsa = l.n("IMPBOLSA");
        f.lineas.append(x);
    }

    TotalesFE &t = f.totales;
    t.subtotal = h.n("SUBTOTAL");
    t.iva = h.n("IVAMONTO");
    t.total = h.n("TOTALFAC");
    t.pagar = h.n("TOTALPAGAR");
    t.descuento = h.n("DTOMONTO");
    t.adicional = h.n("ADICIONAL");
    t.excluido = h.n("SUMAEX");
    t.consumo = h.n("TOTCONSUMO");
    t.bolsa = h.n("TOTIMPBOLSA");
    t.fuente = {h.n("RTEFTEPORC"), h.n("RTEFTEMONTO")};
    t.iva_retenido = {h.n("RTEIVAPORC"), h.n("RTEIVAMONTO")};
    t.ica = {h.n("RTEICAPORC"), h.n("RTEICAMONTO")};
    for (const QVariantList &r :
         fdm->Velmora.select(QStringLiteral("SELECT DISTINCT TAIV_PORC FROM TARIFA_IVA ORDER BY TAIV_PORC DESC")))
    {
        const double porc = numero(r.value(0));
        const SumaIva s = suma_iva(h.m, codigos_tarifa(porc));
        t.tarifas.append({porc, s.base, s.iva});
    }
    f.notas = h.t("OBS");
    return f;
}

} // namespace ComposicionFE
