// The reader of the purchase-side documents: their print rows, their own rows, the supplier, the
// numbering and the adjusted document, once for every provider.

#include "einvoice/facturafe.h"
#include "einvoice/lecturafe.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace ComposicionFE {

using Lectura::Fila;
using Lectura::fecha_de;

// Turns the rows of a purchase-side document into one neutral SoporteFE, in two stages. The first
// works on the print rows alone: row 0 gives the head, supplier, totals and withholdings, and the
// rows of a document that is no note give its article lines. lea_soporte runs that stage first and
// then queries the database with the number, prefix and tax id it filled in. Notes and the other
// documents name the same amounts differently, so many reads pick their column by nota(). The
// adjusted document is named last, once its printed, referenced and stored forms are in place.
SoporteFE lea_filas_soporte(int tipo, const QList<QVariantMap> &filas)
{
    SoporteFE s;
    s.tipo = tipo;
    const bool nota = s.nota();
    // value(0) on an empty list gives an empty map, so a document without rows is read as one
    // whose columns are all absent.
    const QVariantMap h = filas.value(0);
    const Fila f{h};
    // Keeps an absent or null column apart from a printed 0. The _impreso fields hold that
    // difference, while descuento, descuento_porc and adicional flatten it to 0 for the sums.
    const auto opcional = [&](const char *c) -> std::optional<double> {
        const QVariant v = f.v(c);
        if (v.isNull() || !v.isValid()) return std::nullopt;
        return numero(v);
    };
    s.prefijo = f.d(nota ? "PREFIJO" : "PREF");
    s.numero = f.d("NUMERO");
    s.fecha = fecha_de(f.v("FECHA"));
    s.vence = fecha_de(f.v("VENCE"));
    s.observacion = f.t("OBS");
    s.concepto = f.d("CONCEPTO");
    s.tipo_nota = f.d("IDTIPONE");
    s.simplificado = f.d("SIMPLIFICADO") == QLatin1String("S");
    if (!nota || f.tiene("ITEMS")) s.items = f.n(nota ? "ITEMS" : "NUMITEMS");

    s.nit = f.d("NIT");
    s.dv = f.d("DV");
    s.nombre_impreso = f.d(nota ? "NOMBRE" : "NOMTERCERO");
    s.telefono = f.d(nota ? "TEL" : "TELEFONO");
    s.celular = f.d("CEL");
    s.direccion = f.d(nota ? "DIR" : "DIRECCION");
    const QVariant residente = f.v("RESIDENTE");
    // Assigned only when the column holds a value; otherwise residente_impreso stays as it was
    // created. The supplier's own flag goes to a separate field in lea_soporte.
    if (!residente.isNull() && residente.isValid()) s.residente_impreso = texto(residente).trimmed() == QLatin1String("S");

    s.subtotal = f.n("SUBTOTAL");
    s.monto = f.n("MONTO");
    s.iva_porc = f.n("IVAPORC");
    s.total_iva = f.n("IVAMONTO");
    s.total = f.n(nota ? "TOTAL" : "TOTALFAC");
    s.pagar = f.n("TOTALPAGAR");
    s.extra = f.n("EXTRA");
    s.consumo = f.n("TOTCONSUMO");
    s.azucarada = f.n(nota ? "IMPBAMONTO" : "TOTIMPBA");
    s.ultraprocesado = f.n(nota ? "IMPUPMONTO" : "TOTIMPUP");
    s.ultraprocesado_porc = f.n("IMPUPPORC");
    s.descuento_impreso = opcional("DTOMONTO");
    s.descuento_porc_impreso = opcional("DTOPORC");
    s.adicional_impreso = opcional("ADICIONAL");
    s.descuento = s.descuento_impreso.value_or(0);
    s.descuento_porc = s.descuento_porc_impreso.value_or(0);
    s.adicional = s.adicional_impreso.value_or(0);
    s.descuento_nota[0] = f.n("DTO1M");
    s.descuento_nota[1] = f.n("DTO2M");
    s.descuento_nota[2] = f.n("DTO3M");
    s.descuento_nota[3] = f.n("DTO4M");
    s.base_retencion_nota = f.tiene("BASERTFTE") ? f.n("BASERTFTE") : f.n("MONTO");
    // Each pair is the rate, then the amount. A note's columns begin with RT and the others' with
    // RTE, hence the two sets of names.
    if (nota) {
        s.fuente = {f.n("RTFTEPORC"), f.n("RTFTEMONTO")};
        s.iva_retenido = {f.n("RTIVAPORC"), f.n("RTIVAMONTO")};
        s.ica = {f.n("RTICAPORC"), f.n("RTICAMONTO")};
    } else {
        s.fuente = {f.n("RTEFTEPORC"), f.n("RTEFTEMONTO")};
        s.iva_retenido = {f.n("RTEIVAPORC"), f.n("RTEIVAMONTO")};
        s.ica = {f.n("RTEICAPORC"), f.n("RTEICAMONTO")};
    }

    // The tiers: the invoice's and return's exempt base (the rates' by the lookups); a note's
    // bases by rate, or without them its amount at its own rate.
    s.excluido = f.n("SUMAEX");
    // base[0] is the tier at rate 0 and base[1] to base[3] are 19, 5 and 16 %. iva has no place
    // for rate 0, so iva[i] belongs to base[i + 1].
    if (!nota) {
        s.base[0] = s.excluido;
    } else if (f.tiene("BASE0")) {
        s.base[0] = f.n("BASE0");
        static const char *const bases[3] = {"BASE1", "BASE2", "BASE3"}, *const ivas[3] = {"IVA1", "IVA2", "IVA3"};
        for (int i = 0; i < 3; ++i) {
            s.base[i + 1] = f.n(bases[i]);
            s.iva[i] = f.n(ivas[i]);
        }
    } else {
        const double porc = s.iva_porc;
        // A note of MONTO 200000 at 19 % with IVAMONTO 38000 gives k = 1, so base[1] = 200000 and
        // iva[0] = 38000. Rate 0 sets base[0] alone, and an unlisted rate gives -1 and touches no
        // tier.
        const int k = porc == 0 ? 0 : porc == 19 ? 1 : porc == 5 ? 2 : porc == 16 ? 3 : -1;
        if (k >= 0) s.base[k] = s.monto;
        if (k > 0) s.iva[k - 1] = s.total_iva;
    }

    if (!nota)
        for (const QVariantMap &m : filas) {
            const Fila l{m};
            LineaSoporteFE x;
            // A row with a null ITEM carries the head but no article. It is appended all the same,
            // so whoever walks lineas has to look at vacia.
            x.vacia = l.v("ITEM").isNull();
            x.articulo = l.d("ARTICULO");
            x.descripcion = l.d("ARTIDES");
            x.cantidad = l.n("CANT");
            x.precio = l.n("PRUNIT");
            if (l.tiene("PRSINIVA")) x.precio_sin_iva_impreso = l.n("PRSINIVA");
            x.subtotal = l.n("SUBTOTIT");
            x.total = l.n("TOTAL");
            x.iva_porc = l.n("IVAPORC");
            x.iva = l.n("IVAITMONTO");
            x.consumo = l.n("CONSUMO");
            x.descuento_porc = l.n("DTOITPORC");
            x.descuento = l.n("DTOITMONTO");
            s.lineas.append(x);
        }

    AjustadoSoporteFE &a = s.ajustado;
    a.impreso = f.d(tipo == 24 ? "FACTURA" : "DOCSOPORTE");
    a.codigo_impreso = f.d("CUDSFAC");
    a.fecha_impresa = fecha_de(f.v(tipo == 24 ? "FECHAFAC" : "FECHADS"));
    a.tipo_impreso = int(f.n("TIPODS"));
    return s;
}

namespace {
// The adjusted document as the documents name it (see AjustadoSoporteFE).
void nombre_ajustado(SoporteFE &s)
{
    AjustadoSoporteFE &a = s.ajustado;
    // The prefix and number start as the document's reference; a return's stored invoice replaces
    // them, and the printed name serves when the prefix is still empty.
    QString prefijo = a.referencia_prefijo, numero = a.referencia_numero;
    a.codigo = a.referencia_codigo;
    if (s.tipo == 24) {
        a.encontrado = a.factura && a.factura->fecha.isValid();
        if (a.factura) {
            prefijo = a.factura->prefijo;
            numero = a.factura->numero;
            a.codigo = a.factura->codigo;
            a.fecha = a.factura->fecha;
        } else {
            a.codigo = a.codigo_impreso;
            a.fecha = a.fecha_impresa;
        }
    } else {
        // Tested before the printed name can fill the prefix, so a prefix cut from that name does
        // not make the document count as found.
        a.encontrado = !prefijo.isEmpty();
        a.fecha = a.fecha_impresa;
    }
    // The last six characters are the number and the rest the prefix: "DS000123" gives "DS" and
    // "000123", named "DS123". A name shorter than six is all number, as qMax keeps the left part
    // empty. The number is replaced together with the prefix, even if it was filled.
    if (prefijo.isEmpty()) {
        prefijo = a.impreso.left(qMax(0, int(a.impreso.size()) - 6));
        numero = a.impreso.right(6);
    }
    a.prefijo = prefijo;
    a.numero = numero;
    a.nombre = prefijo + sin_ceros(numero);
}
} // namespace

SoporteFE lea_soporte(const DocumentoFE &doc)
{
    // A document without a family is read as type 21.
    SoporteFE s = lea_filas_soporte(doc.familia ? doc.familia->tipo_documento : 21, doc.datos);
    const int tipo = s.tipo;
    const bool nota = s.nota();
    const qlonglong id = doc.id.toLongLong();
    const QVariantMap h = doc.datos.value(0);
    const Fila f{h};
    FbConnection &db = fdm->Velmora;
    s.emisor = lea_emisor();

    s.proveedor = tercero(s.nit);
    s.ciudad = ciudad_tercero(s.nit);
    // The notes' print data may lack the check digit: the supplier's.
    if (!f.tiene("DV")) s.dv = s.proveedor.dv;
    s.residente_proveedor =
        texto(db.scalar(QStringLiteral("SELECT PROV_RESIDENTE FROM PROVEEDORES WHERE TERC_NIT = ?"), {s.nit})).trimmed() == QLatin1String("S");
    s.hora = hora(db.scalar(QStringLiteral("SELECT FIRST 1 AUDI_HORA FROM AUDITORIA WHERE TIDO_COD = ? AND AUDI_IDDOC = ? AND "
                                           "AUDI_OPER = 'I' ORDER BY AUDI_FECHA DESC, AUDI_HORA DESC"),
                            {tipo, id}));

    bool entero = false;
    const qlonglong n = s.numero.toLongLong(&entero);
    if (entero) {
        // The bounds are compared as integers, both included: as text, "9" would sort after "200".
        // A document number that does not convert skips the query and leaves the authorization
        // fields as they were.
        const QVariantList a = db.selectRow(
            QStringLiteral("SELECT FIRST 1 AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE "
                           "TIDO_COD = ? AND PREF_PRE = ? AND AUTO_INICIAL SIMILAR TO '[0-9]+' AND AUTO_FINAL SIMILAR TO '[0-9]+' AND "
                           "CAST(AUTO_INICIAL AS BIGINT) <= ? AND CAST(AUTO_FINAL AS BIGINT) >= ?"),
            {tipo, s.prefijo, n, n});
        s.con_autorizacion = !a.isEmpty();
        s.autorizacion_numero = texto(a.value(0)).trimmed();
        s.autorizacion_fecha = fecha_de(a.value(1));
        s.autorizacion_vence = fecha_de(a.value(2));
        s.autorizacion_inicial = texto(a.value(3)).trimmed();
        s.autorizacion_final = texto(a.value(4)).trimmed();
    }

    if (nota) {
        // The join drops a note whose currency has no row in TIPOS_MONEDA; moneda then keeps the
        // value it was created with.
        const QVariantList m = db.selectRow(
            tipo == 52 ? QStringLiteral("SELECT TIMO_CODISO, NCPR_TRM FROM NOTAS_CREDITO_PROVEEDOR NC, TIPOS_MONEDA T WHERE NCPR_MONEDA = "
                                        "TIMO_COD AND NCPR_ID = ?")
                       : QStringLiteral("SELECT TIMO_CODISO, NDPR_TRM FROM NOTAS_DEBITO_PROVEEDOR ND, TIPOS_MONEDA T WHERE NDPR_MONEDA = "
                                        "TIMO_COD AND NDPR_ID = ?"),
            {id});
        if (!texto(m.value(0)).trimmed().isEmpty()) s.moneda = texto(m.value(0)).trimmed();
        s.trm = numero(m.value(1));
        // The credit note's correction concept: its kind's when the print data has none.
        if (tipo == 52 && !f.tiene("IDTIPONE")) {
            const QVariant k = db.scalar(QStringLiteral("SELECT K.NCTI_TIPO FROM NOTAS_CREDITO_PROVEEDOR N JOIN NOTAS_CARTERA_TIPOS K "
                                                        "ON K.NCTI_COD = N.NCPR_TIPONE WHERE N.NCPR_ID = ?"),
                                         {id});
            s.tipo_nota = k.isNull() ? QString() : texto(numero(k));
        }
    } else {
        s.impuestos_incluidos =
            texto(db.scalar(tipo == 21 ? QStringLiteral("SELECT FACO_IMPTOS FROM FACTURAS_COMPRA WHERE FACO_ID = ?")
                                       : QStringLiteral("SELECT DVCO_IMPTOS FROM DEVOLUCIONES_COMPRAS WHERE DVCO_ID = ?"),
                            {id}))
                .trimmed() == QLatin1String("S");
        // Holds for a purchase invoice; a return replaces it further down with the flag of its
        // invoice, or with false when that invoice is not found.
        s.impuestos_incluidos_factura = s.impuestos_incluidos;
        // Every VAT rate with the print's sums at its place; the tiers count each place once.
        for (const QVariantList &r : db.select(QStringLiteral("SELECT TAIV_COD, TAIV_PORC, TAIV_EXCLUIDO, TAIV_ORDIMP FROM TARIFA_IVA"))) {
            TarifaSoporteFE t;
            t.codigo = texto(r.value(0)).trimmed();
            t.porcentaje = numero(r.value(1));
            t.excluido = texto(r.value(2)).trimmed() != QLatin1String("N");
            t.lugar = r.value(3).isNull() ? QString() : texto(r.value(3)).trimmed();
            if (!t.lugar.isEmpty()) {
                // The place completes the column name: place "3" reads SUMA3 and IVA3 of row 0. A
                // rate without a place keeps its initial sums.
                t.base = numero(h.value(QStringLiteral("SUMA") + t.lugar));
                t.iva = numero(h.value(QStringLiteral("IVA") + t.lugar));
            }
            s.tarifas.append(t);
        }
        const double tasas[3] = {19, 5, 16};
        for (int i = 0; i < 3; ++i) {
            // Two rates can share a place, and so one column. If two 19 % rates sit at place 2 and
            // SUMA2 is 500, lugares holds "2" once and base[1] gets 500, not 1000.
            QStringList lugares;
            for (const TarifaSoporteFE &t : std::as_const(s.tarifas))
                if (t.porcentaje == tasas[i] && !t.lugar.isEmpty() && !lugares.contains(t.lugar)) lugares << t.lugar;
            std::sort(lugares.begin(), lugares.end());
            for (const QString &k : std::as_const(lugares)) {
                s.base[i + 1] += numero(h.value(QStringLiteral("SUMA") + k));
                s.iva[i] += numero(h.value(QStringLiteral("IVA") + k));
            }
        }
    }

    if (!s.ajuste()) return s;
    AjustadoSoporteFE &a = s.ajustado;
    a.referencia_prefijo = doc.prefijo_referencia;
    a.referencia_numero = doc.numero_referencia;
    a.referencia_codigo = doc.cufe_referencia;
    if (tipo == 24) {
        const QVariantList r = db.selectRow(QStringLiteral("SELECT F.PREF_PRE, F.FACO_NUMERO, F.FACO_NRONDE, F.FACO_FECHA, F.FACO_TOTAL, "
                                                           "F.FACO_IMPTOS FROM DEVOLUCIONES_COMPRAS V JOIN FACTURAS_COMPRA F ON F.FACO_ID = "
                                                           "V.DVCO_FACID WHERE V.DVCO_ID = ?"),
                                            {id});
        if (!r.isEmpty()) {
            // Filled by position, so a change in the order of the selected columns has to be
            // repeated here.
            a.factura = AjustadoSoporteFE::Factura{texto(r.value(0)).trimmed(), texto(r.value(1)).trimmed(), texto(r.value(2)).trimmed(),
                                                   fecha_de(r.value(3)), numero(r.value(4)),
                                                   texto(r.value(5)).trimmed() == QLatin1String("S")};
            s.impuestos_incluidos_factura = a.factura->impuestos_incluidos;
        } else {
            s.impuestos_incluidos_factura = false;
        }
    } else if (!a.fecha_impresa.isValid() && !a.referencia_prefijo.isEmpty()) {
        // Reached by a note with a reference but no printed date. Type 51 looks the date up among
        // the supplier's debit notes, the other reuses the purchase invoice's. Both results stay
        // in fields of their own; nombre_ajustado still takes a.fecha from the print.
        const QVariantList ref{a.referencia_prefijo, a.referencia_numero};
        const QVariant factura =
            db.scalar(QStringLiteral("SELECT FIRST 1 FACO_FECHA FROM FACTURAS_COMPRA WHERE PREF_PRE = ? AND FACO_NUMERO = ?"), ref);
        a.fecha_factura = fecha_de(factura);
        a.fecha_soporte = a.tipo_impreso == 51
                              ? fecha_de(db.scalar(QStringLiteral("SELECT FIRST 1 NDPR_FECHA FROM NOTAS_DEBITO_PROVEEDOR WHERE PREF_PRE = ? AND "
                                                                  "NDPR_NUMERO = ?"),
                                                   ref))
                              : a.fecha_factura;
    }
    // Has to come last: it reads the factura and the referencia fields set above.
    nombre_ajustado(s);
    return s;
}

} // namespace ComposicionFE
