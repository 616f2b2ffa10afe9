// DISPAPELES's document of the credit note of a sales return.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <functional>
#include "einvoice/dispapeles/piezas.h"

namespace ComposicionFE {

QString nota_credito_dispapeles(const DocumentoFE &doc)
{
    const NotaFE nota = lea_nota(doc);
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    const TotalesFE &tot = fe.totales;
    const qlonglong id = doc.id.toLongLong();
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const QString nit = fe.comprador.nit;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), fe.cabecera.prefijo);
    j.raw(QStringLiteral("consecutivo"), numero_o_texto(fe.cabecera.numero));
    j.value(QStringLiteral("fechafacturacion"), fecha_guiones(fe.cabecera.fecha) + QLatin1Char('T') + hora(fe.cabecera.hora));
    j.value(QStringLiteral("idErp"), QString());
    j.raw(QStringLiteral("CantidadLineas"), texto(fe.cabecera.items));
    // The point of sale's own customer is not sent to the authority.
    const QString nit_pv =
        fe.cabecera.nit_punto_venta;
    j.value(QStringLiteral("aplicafel"), !nit_pv.isEmpty() && nit_pv == nit.trimmed() ? QStringLiteral("NO") : QStringLiteral("SI"));
    j.value(QStringLiteral("codigovendedor"), fe.cabecera.vendedor);
    j.value(QStringLiteral("nombrevendedor"), fe.cabecera.nombre_vendedor);
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));

    // The buyer: the detail customer with its key, else the return's.
    const QString paciente = fe.cabecera.paciente.trimmed();
    const bool detalle =
        conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") && !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    adquiriente_dp(j, comprador, detalle ? fe.comprador.detalle : fe.comprador.tercero, detalle ? fe.comprador.ciudad_detalle : fe.comprador.ciudad,
                   fe.comprador, !detalle);

    j.value(QStringLiteral("tipodocumento"), QStringLiteral("2"));
    j.raw(QStringLiteral("codigoPlantillaPdf"), QStringLiteral("7"));
    if (ref.sin_referencia) {
        // A note without an invoice covers the day of the invoice's date.
        const QString d = ref.fila ? fecha_guiones(ref.fila->fecha) : QString();
        j.value(QStringLiteral("tipoOperacion"), QStringLiteral("22"));
        periodo_dp(j, d);
    } else {
        j.value(QStringLiteral("tipoOperacion"), QStringLiteral("20"));
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("1"))
            .value(QStringLiteral("prefijoFacturaModificada"), ref.fila ? ref.fila->prefijo : QString())
            .raw(QStringLiteral("consecutivoFacturaModificada"), numero_o_texto(ref.fila ? sin_ceros(ref.fila->numero) : QString()))
            .value(QStringLiteral("cufeFacturaModificada"), ref.fila ? ref.fila->cufe : QString())
            .value(QStringLiteral("fechaFacturaModificada"), ref.fila ? fecha_guiones(QVariant(ref.fila->fecha)) : QString())
            .endObject()
            .endArray();
    }
    j.raw(QStringLiteral("tiponota"), nota.completa() ? QStringLiteral("2") : QStringLiteral("1"));

    const double extra = tot.extra, total = tot.total;
    const double trm = fe.cabecera.trm;
    const double bruto = tot.subtotal - tot.consumo - tot.bolsa - tot.descuento + tot.adicional;
    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    j.raw(QStringLiteral("totalimportebruto"), monto(bruto));
    j.raw(QStringLiteral("totalbaseimponible"), monto(bruto));
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(total + tot.adicional - extra));
    j.raw(QStringLiteral("totalfactura"), texto(total));
    j.raw(QStringLiteral("tipocompra"), QStringLiteral("1"));
    j.raw(QStringLiteral("periododepagoa"), QStringLiteral("0"));
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(fe.cabecera.fecha));
    if (trm != 1) {
        j.value(QStringLiteral("trm"), monto(trm));
        j.value(QStringLiteral("fechaTasaCambio"), fecha_guiones(fe.cabecera.fecha));
        const QString iso = texto(fdm->Velmora.scalar(QStringLiteral("SELECT M.TIMO_CODISO FROM DEVOLUCIONES_VENTAS D, TIPOS_MONEDA M "
                                                                     "WHERE D.DEVT_ID = ? AND D.DEVT_MONEDA = M.TIMO_COD"),
                                                      {id}))
                                .trimmed();
        if (!iso.isEmpty()) j.value(QStringLiteral("codigoMonedaCambio"), iso);
    }
    if (extra < 0) j.value(QStringLiteral("totalDescuento"), monto(-extra));
    if (extra > 0) j.value(QStringLiteral("totalCargos"), monto(extra));
    j.endObject();
    j.beginArray(QStringLiteral("listaMediosPagos")).beginObject().raw(QStringLiteral("medioPago"), QStringLiteral("1")).endObject().endArray();

    pie_dp(j, extra, total);

    const double f = fe.cabecera.factor;
    LineasDp o;
    o.nombre = [&](const LineaFE &l) { return enc(l.descripcion); };
    o.tasa_inalc = [](const LineaFE &l) {
        return numero(fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_INALC FROM ARTICULO WHERE ARTI_COD = ?"), {l.articulo}));
    };
    lineas_dp(j, fe.lineas, f, o);
    if (!fe.notas.isEmpty()) j.value(QStringLiteral("observacion"), fe.notas);

    // The note's taxes and withholdings; the bag's quantity by its article alone (its lines carry
    // the bag tax, not the consumption tax).
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    SumasDp s;
    if (tot.consumo != 0) {
        // The quantity of the first article with consumption tax (the bag article left out); without
        // one the tax itself.
        const double q = numero(fdm->Velmora
                                    .selectRow(QStringLiteral("SELECT CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)) FROM DEVOLUCIONES_VENTAS_DETALLE "
                                                              "WHERE DEVT_ID = ? AND DVDE_CONSUMO <> 0 AND ARTI_COD <> ? GROUP BY ARTI_COD"),
                                               {id, bolsa})
                                    .value(0));
        s.consumo = q == 0 ? 1 : q;
    }
    if (tot.bolsa != 0)
        s.bolsas = numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)) FROM DEVOLUCIONES_VENTAS_DETALLE "
                                                             "WHERE DEVT_ID = ? AND ARTI_COD = ?"),
                                              {id, bolsa}));
    for (const LineaFE &l : fe.lineas) {
        s.azucarada_unidad = qMax(s.azucarada_unidad, l.azucarada_unit);
        s.azucarada_cantidad += l.azucarada_cant;
    }
    if (tot.ultraprocesado != 0) {
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT CAST(SUM(DVDE_TOTAL - DVDE_IMPUPM - DVDE_IVAMONTO) AS NUMERIC(18,2)), MAX(DVDE_IMPUPP) FROM "
                           "DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ?"),
            {id});
        s.ultraprocesado_base = numero(r.value(0));
        s.ultraprocesado_porc = numero(r.value(1));
    }
    impuestos_dp(j, tot, s);
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
