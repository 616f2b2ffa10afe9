#pragma once
// The pieces of DATAICO's documents that several families share.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

// The customer object: the third party `t` of id `nit` with its city, phone and given and family
// names as the document sends them.
inline void cliente_dataico(JsonWriter &j, const QString &nit, const QString &telefono, const TerceroFE &t, const Ciudad &ciudad,
                     const QString &nombre, const QString &apellido)
{
    j.beginObject(QStringLiteral("customer"))
        .value(QStringLiteral("email"), t.correo)
        .value(QStringLiteral("phone"), telefono)
        .value(QStringLiteral("party_identification_type"), t.tipo_shd)
        .value(QStringLiteral("party_identification"), nit)
        .value(QStringLiteral("party_type"), t.naturaleza == QLatin1String("N") ? QStringLiteral("PERSONA_NATURAL")
                                                                                : QStringLiteral("PERSONA_JURIDICA"))
        .value(QStringLiteral("tax_level_code"), QStringLiteral("RESPONSABLE_DE_IVA"))
        .value(QStringLiteral("regimen"), QStringLiteral("ORDINARIO"))
        .value(QStringLiteral("department"), ciudad.codigo.left(2))
        .value(QStringLiteral("city"), ciudad.codigo.right(3))
        .value(QStringLiteral("address_line"), t.direccion)
        .value(QStringLiteral("country_code"), ciudad.pais_codigo)
        .value(QStringLiteral("company_name"), t.nombre)
        .value(QStringLiteral("first_name"), nombre)
        .value(QStringLiteral("family_name"), apellido)
        .endObject();
}

// The document's discount and additional value as its charges, each when not zero.
inline void cargos_dataico(JsonWriter &j, double descuento, double adicional)
{
    if (descuento == 0 && adicional == 0) return;
    j.beginArray(QStringLiteral("charges"));
    if (descuento != 0)
        j.beginObject()
            .raw(QStringLiteral("base-amount"), texto(descuento))
            .value(QStringLiteral("reason"), QStringLiteral("Descuento"))
            .boolean(QStringLiteral("discount"), true)
            .endObject();
    if (adicional != 0)
        j.beginObject()
            .raw(QStringLiteral("base-amount"), texto(adicional))
            .value(QStringLiteral("reason"), QStringLiteral("Valor Adicional"))
            .boolean(QStringLiteral("discount"), false)
            .endObject();
    j.endArray();
}

// What the invoice and the credit note share: the customer, the document's charges and the
// items with their taxes.
inline void partes_dataico(JsonWriter &j, const FacturaFE &f)
{
    const TotalesFE &s = f.totales;
    const TerceroFE &t = f.comprador.tercero;
    cliente_dataico(j, f.comprador.nit, f.comprador.telefono, t, f.comprador.ciudad, unido(t.nombre1, t.nombre2),
                    unido(t.apellido1, t.apellido2));
    cargos_dataico(j, s.descuento, s.adicional);
    j.beginArray(QStringLiteral("items"));
    for (const LineaFE &l : f.lineas) {
        j.beginObject();
        j.value(QStringLiteral("sku"), l.articulo);
        j.raw(QStringLiteral("quantity"), texto(l.cantidad));
        j.value(QStringLiteral("description"), l.descripcion);
        j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
        j.raw(QStringLiteral("price"), texto(l.precio_sin_iva));
        // A free item carries its list price under the provider's own member name.
        if (l.precio_sin_iva == 0) j.raw(QStringLiteral("original_price"), texto(l.precio));
        if (l.descuento_porc != 0) j.raw(QStringLiteral("discount-rate"), texto(l.descuento_porc));
        j.beginArray(QStringLiteral("taxes"));
        if (!(l.bolsa != 0 && l.iva == 0))
            j.beginObject().value(QStringLiteral("tax-category"), QStringLiteral("IVA")).raw(QStringLiteral("tax-rate"), texto(l.iva_porc)).endObject();
        if (l.consumo != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_CONSUMO_LICOR"))
                .raw(QStringLiteral("tax-amount"), monto(l.consumo))
                .endObject();
        if (l.bolsa != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_BOLSA_PLASTICA"))
                .raw(QStringLiteral("tax-amount"), monto(l.bolsa))
                .endObject();
        j.endArray();
        j.endObject();
    }
    j.endArray();
}

} // namespace ComposicionFE
