// FACTURATECH's documents, one function per family it serves. The sales invoice: the neutral
// invoice as its XML document of numbered groups. The credit note: the neutral note as the flat
// NOTA document of the same groups, with the invoice it corrects or the month it covers.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

QString factura_facturatech(const DocumentoFE &doc)
{
    const FacturaFE fe = lea_factura(doc);
    const QString nit = fe.comprador.nit;
    const QString n = numero_documento(doc);
    XmlWriter x;
    const auto e = [&](const char *nombre, const QString &valor) { x.element(QLatin1String(nombre), valor); };
    const auto grupo = [&](const char *nombre) { x.open(QLatin1String(nombre)); };
    const auto fin = [&](const char *nombre) { x.close(QLatin1String(nombre)); };
    const QString cop = QStringLiteral("COP");
    const EmisorFE &emisor = fe.emisor;
    const QString &empresa_nit = emisor.nit;
    const QString &empresa = emisor.nombre;
    const QString &empresa_dir = emisor.direccion;
    const QString &ciudad_emp = emisor.ciudad.codigo;

    x.open(QStringLiteral("FACTURA"));
    grupo("ENC");
    e("ENC_1", QStringLiteral("INVOIC"));
    e("ENC_2", empresa_nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", fe.cabecera.prefijo + n);
    e("ENC_7", fecha_guiones(fe.cabecera.fecha));
    e("ENC_8", hora(fe.cabecera.hora) + QStringLiteral("-05:00"));
    // Export, contingency numbering or a normal invoice.
    const QString pais = texto(fdm->Velmora.scalar(QStringLiteral("SELECT PAIS_ID FROM TERCEROS WHERE TERC_NIT = ?"), {nit})).trimmed();
    QString tipo = QStringLiteral("01");
    if (pais != QLatin1String("169")) {
        tipo = QStringLiteral("02");
    } else {
        const QString c = texto(fdm->Velmora.scalar(
            QStringLiteral("SELECT FIRST 1 AUTO_CONTINGENCIA FROM AUTORIZACIONES WHERE PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= ? "
                           "AND CAST(AUTO_FINAL AS INTEGER) >= ?"),
            {fe.cabecera.prefijo, n.toLongLong(), n.toLongLong()}));
        if (c.trimmed() == QLatin1String("S")) tipo = QStringLiteral("03");
    }
    e("ENC_9", tipo);
    e("ENC_10", cop);
    e("ENC_15", texto(fe.cabecera.items));
    e("ENC_20", doc.modo_debug ? QStringLiteral("2") : QStringLiteral("1"));
    e("ENC_21", QStringLiteral("10"));
    fin("ENC");

    grupo("EMI");
    e("EMI_1", emisor.tipo_id);
    e("EMI_2", empresa_nit);
    e("EMI_3", QStringLiteral("31"));
    e("EMI_6", empresa);
    e("EMI_7", empresa);
    e("EMI_10", empresa_dir);
    e("EMI_11", ciudad_emp.left(2));
    e("EMI_13", emisor.nombre_ciudad);
    e("EMI_15", QStringLiteral("CO"));
    e("EMI_19", emisor.ciudad.departamento);
    e("EMI_21", QStringLiteral("Colombia"));
    e("EMI_22", emisor.dv);
    e("EMI_23", ciudad_emp);
    e("EMI_24", empresa);
    grupo("TAC");
    e("TAC_1", emisor.responsabilidades);
    fin("TAC");
    grupo("DFE");
    e("DFE_1", ciudad_emp);
    e("DFE_2", ciudad_emp.left(2));
    e("DFE_3", QStringLiteral("CO"));
    e("DFE_4", emisor.postal);
    e("DFE_5", QStringLiteral("Colombia"));
    e("DFE_6", emisor.ciudad.departamento);
    e("DFE_7", emisor.ciudad.ciudad);
    e("DFE_8", empresa_dir);
    fin("DFE");
    grupo("ICC");
    e("ICC_1", emisor.matricula);
    e("ICC_9", fe.cabecera.prefijo);
    fin("ICC");
    grupo("CDE");
    e("CDE_1", QStringLiteral("1"));
    e("CDE_2", conf_facturas("NOMBRE Y CARGO ENCARGADO FACTURACION"));
    e("CDE_3", conf_facturas("TELEFONO ENCARGADO FACTURACION"));
    e("CDE_4", conf_facturas("CORREO ELECTRONICO ENCARGADO FACTURACION"));
    fin("CDE");
    const QString &regimen = emisor.regimen;
    grupo("GTE");
    e("GTE_1", regimen);
    e("GTE_2", regimen == QLatin1String("01") ? QStringLiteral("IVA") : QStringLiteral("INC"));
    fin("GTE");
    fin("EMI");

    // The buyer; its name may come from the observations ("NOMBRE:" name ":").
    const TerceroFE t = tercero(nit);
    const Ciudad c = ciudad_tercero(nit);
    const bool juridica = t.naturaleza == QLatin1String("J");
    QString nombre = t.nombre;
    const QString obs = fe.notas;
    if (conf_facturas("ENVIAR NOMBRE DEL CLIENTE EN OBSERVACIONES EN FACTURA ELECTRONICA") == QLatin1String("SI")) {
        const int p = obs.indexOf(QLatin1String("NOMBRE:"));
        const int q = p < 0 ? -1 : obs.indexOf(QLatin1Char(':'), p + 7);
        if (q >= 0) nombre = obs.mid(p + 7, q - p - 7);
    }
    const QString nombre_xml = Tfdm::Htmlencode(nombre);
    const auto escapado = [&](const char *tag) { x.raw(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), nombre_xml)); };
    grupo("ADQ");
    e("ADQ_1", juridica ? QStringLiteral("1") : QStringLiteral("2"));
    e("ADQ_2", nit);
    e("ADQ_3", t.codigo_id);
    escapado("ADQ_6");
    escapado("ADQ_7");
    if (!juridica) {
        e("ADQ_8", unido(t.nombre1, t.nombre2));
        e("ADQ_9", unido(t.apellido1, t.apellido2));
        e("ADQ_24", nit);
    }
    e("ADQ_10", fe.comprador.direccion);
    e("ADQ_11", c.codigo.left(2));
    e("ADQ_13", c.ciudad);
    e("ADQ_14", t.postal);
    e("ADQ_15", c.pais_codigo);
    e("ADQ_19", c.departamento);
    e("ADQ_21", c.pais_nombre);
    e("ADQ_22", fe.comprador.dv);
    e("ADQ_23", c.codigo);
    grupo("TCR");
    e("TCR_1", t.responsabilidad);
    fin("TCR");
    grupo("ILA");
    escapado("ILA_1");
    e("ILA_2", nit);
    e("ILA_3", t.codigo_id);
    e("ILA_4", fe.comprador.dv);
    fin("ILA");
    grupo("DFA");
    e("DFA_1", c.pais_codigo);
    e("DFA_2", c.codigo.left(2));
    e("DFA_3", t.postal);
    e("DFA_4", c.codigo);
    e("DFA_5", c.pais_nombre);
    e("DFA_6", c.departamento);
    e("DFA_7", c.ciudad);
    e("DFA_8", fe.comprador.direccion);
    fin("DFA");
    grupo("ICR");
    e("ICR_1", t.matricula);
    fin("ICR");
    grupo("CDA");
    e("CDA_1", QStringLiteral("1"));
    e("CDA_2", fe.comprador.contacto);
    e("CDA_3", fe.comprador.telefono);
    e("CDA_4", t.email);
    fin("CDA");
    grupo("GTA");
    e("GTA_1", QStringLiteral("01"));
    e("GTA_2", QStringLiteral("IVA"));
    fin("GTA");
    fin("ADQ");

    if (fe.totales.descuento > 0) {
        grupo("DSC");
        e("DSC_1", QStringLiteral("1"));
        e("DSC_2", texto(fe.totales.descuento_porc));
        e("DSC_3", texto(fe.totales.descuento));
        e("DSC_4", cop);
        e("DSC_5", QStringLiteral("01"));
        e("DSC_6", QStringLiteral("Descuento general"));
        e("DSC_7", texto(fe.totales.subtotal));
        e("DSC_8", cop);
        fin("DSC");
    }
    const double neto = fe.totales.subtotal - fe.totales.descuento - fe.totales.consumo - fe.totales.bolsa;
    grupo("TOT");
    e("TOT_1", monto(neto));
    e("TOT_2", cop);
    e("TOT_3", monto(neto));
    e("TOT_4", cop);
    e("TOT_5", monto(fe.totales.total));
    e("TOT_6", cop);
    e("TOT_7", monto(fe.totales.total + fe.totales.descuento));
    e("TOT_8", cop);
    fin("TOT");

    const QVariantList res = fdm->Velmora.selectRow(
        QStringLiteral("SELECT AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND AUTO_NUMERO = ?"),
        {fe.cabecera.prefijo, fe.cabecera.autorizacion});
    grupo("DRF");
    e("DRF_1", fe.cabecera.autorizacion);
    e("DRF_2", fecha_guiones(res.value(0)));
    e("DRF_3", fecha_guiones(res.value(1)));
    e("DRF_4", fe.cabecera.prefijo);
    e("DRF_5", sin_ceros(texto(res.value(2))));
    e("DRF_6", sin_ceros(texto(res.value(3))));
    fin("DRF");

    // Taxes: the VAT group always, the other taxes and the withholdings when they have an amount.
    const auto tim = [&](bool retencion, double valor) {
        grupo("TIM");
        e("TIM_1", retencion ? QStringLiteral("true") : QStringLiteral("false"));
        e("TIM_2", monto(valor));
        e("TIM_3", cop);
    };
    const auto imp = [&](const QStringList &valores) {
        // IMP_1 .. in order; an empty value leaves its element out (IMP_6 of the per-unit taxes).
        grupo("IMP");
        static const char *const nombres[] = {"IMP_1", "IMP_2", "IMP_3", "IMP_4", "IMP_5", "IMP_6", "IMP_7", "IMP_8", "IMP_9"};
        for (int i = 0; i < valores.size() && i < 9; ++i)
            if (!valores.at(i).isNull()) e(nombres[i], valores.at(i));
        fin("IMP");
    };
    tim(false, fe.totales.iva);
    if (fe.totales.excluido != 0)
        imp({QStringLiteral("01"), monto(fe.totales.excluido), cop, QStringLiteral("0.00"), cop, QStringLiteral("0.00")});
    const auto iva = [&](const SumaIva &s, const char *tasa) {
        if (s.base != 0) imp({QStringLiteral("01"), monto(s.base), cop, monto(s.iva), cop, QLatin1String(tasa)});
    };
    iva(suma_iva(fe.totales.bases, codigos_tarifa(19), true), "19.00");
    iva(suma_iva(fe.totales.bases, codigos_tarifa(5), true), "5.00");
    const QStringList dieciseis = codigos_tarifa(16);
    iva(suma_iva(fe.totales.bases, dieciseis.mid(0, 1), true), "16.00");
    fin("TIM");
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    if (fe.totales.consumo != 0) {
        tim(false, fe.totales.consumo);
        for (const auto &a : consumo_por_articulo(doc, bolsa))
            imp({QStringLiteral("02"), texto(a.first), cop, texto(a.second), cop, QString(), texto(a.first), QStringLiteral("94"),
                 monto(division(a.second, a.first))});
        fin("TIM");
    }
    if (fe.totales.bolsa != 0) {
        const double b = cantidad_bolsas(doc, bolsa);
        tim(false, fe.totales.bolsa);
        imp({QStringLiteral("22"), texto(b), cop, monto(fe.totales.bolsa), cop, QString(), texto(b), QStringLiteral("94"),
             monto(division(fe.totales.bolsa, b))});
        fin("TIM");
    }
    if (fe.totales.fuente.monto != 0) {
        const bool con_consumo = conf_facturas("INCLUIR IMPOCONSUMO EN BASE DE LA RETENCION EN LA FUENTE") == QLatin1String("SI");
        tim(true, fe.totales.fuente.monto);
        imp({QStringLiteral("06"), monto(con_consumo ? fe.totales.subtotal : fe.totales.subtotal - fe.totales.consumo), cop, monto(fe.totales.fuente.monto),
             cop, monto4(fe.totales.fuente.porcentaje)});
        fin("TIM");
    }
    if (fe.totales.iva_retenido.monto != 0) {
        tim(true, fe.totales.iva_retenido.monto);
        imp({QStringLiteral("05"), monto(fe.totales.iva), cop, monto(fe.totales.iva_retenido.monto), cop, monto(fe.totales.iva_retenido.porcentaje)});
        fin("TIM");
    }
    if (fe.totales.ica.monto != 0) {
        tim(true, fe.totales.ica.monto);
        imp({QStringLiteral("07"), monto(fe.totales.subtotal), cop, monto(fe.totales.ica.monto), cop, monto4(fe.totales.ica.porcentaje / 10)});
        fin("TIM");
    }

    const MonedaFE moneda = moneda_factura(doc);
    const double trm = moneda.trm;
    if (trm != 0 && trm != 1) {
        double sum_dtoit = 0;
        for (const LineaFE &l : fe.lineas) sum_dtoit += l.descuento * l.cantidad;
        const auto d = [&](double v) { return monto(division(v, trm)); };
        grupo("TDC");
        e("TDC_1", moneda.iso);
        e("TDC_3", texto4(trm));
        grupo("TDCE");
        e("TDCE_1", d(fe.totales.subtotal + sum_dtoit));
        e("TDCE_2", d(sum_dtoit));
        e("TDCE_3", QStringLiteral("0.00"));
        e("TDCE_4", d(fe.totales.subtotal));
        e("TDCE_5", d(fe.totales.iva));
        e("TDCE_6", d(fe.totales.consumo));
        e("TDCE_7", d(fe.totales.bolsa));
        e("TDCE_8", QStringLiteral("0.00"));
        e("TDCE_9", d(fe.totales.iva + fe.totales.consumo + fe.totales.bolsa));
        e("TDCE_10", d(fe.totales.total + fe.totales.extra + fe.totales.adicional - fe.totales.descuento));
        e("TDCE_11", d(fe.totales.descuento));
        e("TDCE_12", d(fe.totales.extra + fe.totales.adicional));
        e("TDCE_13", d(fe.totales.total));
        e("TDCE_14", d(fe.totales.fuente.monto));
        e("TDCE_15", d(fe.totales.iva_retenido.monto));
        e("TDCE_16", d(fe.totales.ica.monto));
        e("TDCE_17", d(fe.totales.anticipo));
        fin("TDCE");
        fin("TDC");
    }

    const QString medio = texto(fdm->Velmora.scalar(QStringLiteral("SELECT M.MEPA_ID FROM MEDIOS_PAGO_DIAN M, FORMAS_PAGO F "
                                                                   "WHERE F.FOPA_CODDIAN = M.MEPA_ID AND F.FOPA_NOM = ?"),
                                                    {fe.cabecera.forma_pago}))
                            .trimmed();
    grupo("MEP");
    e("MEP_1", medio.isEmpty() ? QStringLiteral("1") : medio);
    e("MEP_2", contado(doc) ? QStringLiteral("1") : QStringLiteral("2"));
    e("MEP_3", fecha_guiones(fe.cabecera.vence));
    fin("MEP");

    int item = 0;
    for (const LineaFE &l : fe.lineas) {
        if (linea_de_texto(l.articulo)) continue;
        grupo("ITE");
        e("ITE_1", QString::number(++item));
        e("ITE_3", monto(l.cantidad));
        e("ITE_4", QStringLiteral("94"));
        e("ITE_5", monto(l.subtotal));
        e("ITE_6", cop);
        e("ITE_7", monto3(l.precio_sin_iva));
        e("ITE_8", cop);
        e("ITE_11", l.descripcion);
        e("ITE_18", l.articulo);
        e("ITE_19", monto(l.total));
        e("ITE_20", cop);
        e("ITE_21", monto(l.total));
        e("ITE_22", cop);
        e("ITE_27", texto(l.cantidad));
        e("ITE_28", QStringLiteral("94"));
        if (l.precio_sin_iva == 0) {
            grupo("IPA");
            e("IPA_1", QStringLiteral("01"));
            e("IPA_2", l.precio == 0 ? QStringLiteral("1.00") : monto(l.precio));
            e("IPA_3", cop);
            fin("IPA");
        }
        grupo("IAE");
        e("IAE_1", l.articulo);
        e("IAE_2", QStringLiteral("999"));
        fin("IAE");
        if (!l.lote.isEmpty()) {
            grupo("IEI");
            e("IEI_1", QStringLiteral("Lote"));
            e("IEI_2", l.lote);
            fin("IEI");
        }
        if (l.descuento != 0) {
            grupo("IDE");
            e("IDE_1", QStringLiteral("false"));
            e("IDE_2", monto(l.cantidad * l.descuento));
            e("IDE_3", cop);
            e("IDE_6", monto(l.descuento_porc));
            e("IDE_7", monto(l.cantidad * l.precio_sin_iva));
            fin("IDE");
        }
        const MandanteFE md = mandante_linea(doc, l.item);
        if (!md.nit.isEmpty()) {
            grupo("CMI");
            e("CMI_1", md.nit);
            e("CMI_2", md.tipo_cod);
            e("CMI_3", md.dv);
            fin("CMI");
        }
        const auto tii = [&](double valor, const QStringList &iim) {
            static const char *const nombres[] = {"IIM_1", "IIM_2", "IIM_3", "IIM_4", "IIM_5", "IIM_6", "IIM_7", "IIM_8", "IIM_9", "IIM_10"};
            grupo("TII");
            e("TII_1", monto(valor));
            e("TII_2", cop);
            e("TII_3", QStringLiteral("false"));
            grupo("IIM");
            for (int i = 0; i < iim.size() && i < 10; ++i)
                if (!iim.at(i).isNull()) e(nombres[i], iim.at(i));
            fin("IIM");
            fin("TII");
        };
        if (l.subtotal != 0 || (l.consumo == 0 && l.bolsa == 0))
            tii(l.iva, {QStringLiteral("01"), monto(l.iva), cop, monto(l.subtotal), cop, monto(l.iva_porc)});
        const auto unitario = [&](const char *codigo, double valor) {
            tii(valor, {QLatin1String(codigo), monto(valor), cop, QStringLiteral("0.00"), cop, QString(), texto(l.cantidad), QStringLiteral("94"),
                        monto(division(valor, l.cantidad)), cop});
        };
        if (l.consumo != 0) unitario("02", l.consumo);
        if (l.bolsa != 0) unitario("22", l.bolsa);
        if (l.inalc != 0)
            tii(l.inalc, {QStringLiteral("04"), monto(l.inalc), cop, monto(l.subtotal), cop, QStringLiteral("8.00")});
        fin("ITE");
    }

    const QString &orden = fe.cabecera.orden;
    if (!orden.isEmpty()) {
        grupo("ORC");
        e("ORC_1", orden);
        e("ORC_2", texto(QVariant(fe.cabecera.fecha)));
        e("ORC_3", orden);
        fin("ORC");
    }
    grupo("NOT");
    e("NOT_1", QStringLiteral("Codigo:") + fe.cabecera.vendedor + QLatin1Char('|') + fe.cabecera.nombre_vendedor);
    fin("NOT");
    if (!obs.isEmpty()) {
        grupo("NOT");
        e("NOT_1", obs);
        fin("NOT");
    }
    x.close(QStringLiteral("FACTURA"));
    return x.text() + kCrLf;
}

QString nota_credito_facturatech(const DocumentoFE &doc)
{
    const NotaFE nota = lea_nota(doc);
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    const TotalesFE &tot = fe.totales;
    const qlonglong id = doc.id.toLongLong();
    const QString nit = fe.comprador.nit;
    XmlWriter x;
    const auto e = [&](const char *nombre, const QString &valor) { x.element(QLatin1String(nombre), valor); };
    const auto grupo = [&](const char *nombre) { x.open(QLatin1String(nombre)); };
    const auto fin = [&](const char *nombre) { x.close(QLatin1String(nombre)); };
    const QString cop = QStringLiteral("COP");
    const EmisorFE &emisor = fe.emisor;
    const QString &ciudad_emp = emisor.ciudad.codigo;
    const bool con_factura = !texto(doc.dato(QStringLiteral("FACTURA"))).trimmed().isEmpty() && !ref.sin_referencia;

    x.open(QStringLiteral("NOTA"));
    grupo("ENC");
    e("ENC_1", QStringLiteral("NC"));
    e("ENC_2", emisor.nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", fe.cabecera.prefijo + fe.cabecera.numero);
    e("ENC_7", fecha_guiones(fe.cabecera.fecha));
    e("ENC_8", hora(fe.cabecera.hora) + QStringLiteral("-05:00"));
    e("ENC_9", QStringLiteral("91"));
    e("ENC_10", cop);
    if (ref.sin_referencia) {
        // A note without an invoice covers the month of the invoice's date.
        const QDate d = ref.fila ? ref.fila->fecha : QDate();
        e("ENC_11", d.isValid() ? fecha_guiones(QDate(d.year(), d.month(), 1)) : QString());
        e("ENC_12", d.isValid() ? fecha_guiones(QDate(d.year(), d.month(), d.daysInMonth())) : QString());
    }
    e("ENC_15", texto(fe.cabecera.items));
    e("ENC_20", doc.modo_debug ? QStringLiteral("02") : QStringLiteral("01"));
    e("ENC_21", con_factura ? QStringLiteral("20") : QStringLiteral("22"));
    fin("ENC");

    grupo("EMI");
    e("EMI_1", emisor.tipo_id);
    e("EMI_2", emisor.nit);
    e("EMI_3", QStringLiteral("31"));
    e("EMI_6", emisor.nombre);
    e("EMI_7", emisor.nombre);
    e("EMI_10", emisor.direccion);
    e("EMI_11", ciudad_emp.left(2));
    e("EMI_13", emisor.nombre_ciudad);
    e("EMI_15", QStringLiteral("CO"));
    e("EMI_19", emisor.ciudad.departamento);
    e("EMI_21", QStringLiteral("Colombia"));
    e("EMI_22", emisor.dv);
    e("EMI_23", ciudad_emp);
    e("EMI_24", emisor.nombre);
    grupo("TAC");
    e("TAC_1", emisor.responsabilidades);
    fin("TAC");
    grupo("DFE");
    e("DFE_1", ciudad_emp);
    e("DFE_2", ciudad_emp.left(2));
    e("DFE_3", QStringLiteral("CO"));
    e("DFE_4", emisor.postal);
    e("DFE_5", QStringLiteral("Colombia"));
    e("DFE_6", emisor.ciudad.departamento);
    e("DFE_7", emisor.ciudad.ciudad);
    e("DFE_8", emisor.direccion);
    fin("DFE");
    grupo("ICC");
    e("ICC_1", emisor.matricula);
    e("ICC_9", fe.cabecera.prefijo);
    fin("ICC");
    grupo("CDE");
    e("CDE_1", QStringLiteral("1"));
    e("CDE_2", conf_facturas("NOMBRE Y CARGO ENCARGADO FACTURACION"));
    e("CDE_3", conf_facturas("TELEFONO ENCARGADO FACTURACION"));
    e("CDE_4", conf_facturas("CORREO ELECTRONICO ENCARGADO FACTURACION"));
    fin("CDE");
    grupo("GTE");
    e("GTE_1", QStringLiteral("01"));
    e("GTE_2", QStringLiteral("IVA"));
    fin("GTE");
    fin("EMI");

    const TerceroFE &t = fe.comprador.tercero;
    const Ciudad &c = fe.comprador.ciudad;
    const bool juridica = t.naturaleza == QLatin1String("J");
    const QString nombre_xml = Tfdm::Htmlencode(t.nombre);
    const auto escapado = [&](const char *tag) { x.raw(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), nombre_xml)); };
    grupo("ADQ");
    e("ADQ_1", juridica ? QStringLiteral("1") : QStringLiteral("2"));
    e("ADQ_2", nit);
    e("ADQ_3", t.codigo_id);
    escapado("ADQ_6");
    escapado("ADQ_7");
    if (!juridica) {
        e("ADQ_8", t.nombre1 + QLatin1Char(' ') + t.nombre2);
        e("ADQ_9", t.apellido1 + QLatin1Char(' ') + t.apellido2);
        e("ADQ_24", nit);
    }
    e("ADQ_10", fe.comprador.direccion);
    e("ADQ_11", c.codigo.left(2));
    e("ADQ_13", c.ciudad);
    e("ADQ_14", t.postal);
    e("ADQ_15", c.pais_codigo);
    e("ADQ_19", c.departamento);
    e("ADQ_21", c.pais_nombre);
    e("ADQ_22", fe.comprador.dv);
    e("ADQ_23", c.codigo);
    grupo("TCR");
    e("TCR_1", t.responsabilidad);
    fin("TCR");
    grupo("ILA");
    escapado("ILA_1");
    e("ILA_2", nit);
    e("ILA_3", t.codigo_id);
    e("ILA_4", fe.comprador.dv);
    fin("ILA");
    grupo("DFA");
    e("DFA_1", c.pais_codigo);
    e("DFA_2", c.codigo.left(2));
    e("DFA_3", t.postal);
    e("DFA_4", c.codigo);
    e("DFA_5", c.pais_nombre);
    e("DFA_6", c.departamento);
    e("DFA_7", c.ciudad);
    e("DFA_8", t.direccion);
    fin("DFA");
    grupo("ICR");
    e("ICR_1", t.matricula);
    fin("ICR");
    grupo("CDA");
    e("CDA_1", QStringLiteral("1"));
    e("CDA_2", fe.comprador.contacto);
    e("CDA_3", fe.comprador.telefono);
    e("CDA_4", t.email);
    fin("CDA");
    grupo("GTA");
    e("GTA_1", QStringLiteral("01"));
    e("GTA_2", QStringLiteral("IVA"));
    fin("GTA");
    fin("ADQ");

    if (tot.descuento > 0) {
        grupo("DSC");
        e("DSC_1", QStringLiteral("1"));
        e("DSC_2", texto(tot.descuento_porc));
        e("DSC_3", texto(tot.descuento));
        e("DSC_4", cop);
        e("DSC_5", QStringLiteral("01"));
        e("DSC_6", QStringLiteral("Descuento general"));
        e("DSC_7", texto(tot.subtotal));
        e("DSC_8", cop);
        fin("DSC");
    }
    const double neto = tot.subtotal - tot.descuento - tot.consumo - tot.bolsa;
    grupo("TOT");
    e("TOT_1", monto(neto));
    e("TOT_2", cop);
    e("TOT_3", monto(neto));
    e("TOT_4", cop);
    e("TOT_5", monto(tot.total));
    e("TOT_6", cop);
    e("TOT_7", monto(tot.total + tot.descuento));
    e("TOT_8", cop);
    fin("TOT");

    const auto tim = [&](double valor) {
        grupo("TIM");
        e("TIM_1", QStringLiteral("false"));
        e("TIM_2", monto(valor));
        e("TIM_3", cop);
    };
    const auto imp = [&](const QStringList &valores) {
        // IMP_1 .. in order; a null value leaves its element out (IMP_6 of the per-unit taxes).
        grupo("IMP");
        static const char *const nombres[] = {"IMP_1", "IMP_2", "IMP_3", "IMP_4", "IMP_5", "IMP_6", "IMP_7", "IMP_8", "IMP_9"};
        for (int i = 0; i < valores.size() && i < 9; ++i)
            if (!valores.at(i).isNull()) e(nombres[i], valores.at(i));
        fin("IMP");
    };
    tim(tot.iva);
    if (tot.excluido != 0) imp({QStringLiteral("01"), monto(tot.excluido), cop, QStringLiteral("0.00"), cop, QStringLiteral("0.00")});
    const auto iva = [&](const SumaIva &s, const char *tasa) {
        if (s.base != 0) imp({QStringLiteral("01"), monto(s.base), cop, monto(s.iva), cop, QLatin1String(tasa)});
    };
    iva(suma_iva(tot.bases, codigos_tarifa(19)), "19.00");
    iva(suma_iva(tot.bases, codigos_tarifa(5)), "5.00");
    iva(suma_iva(tot.bases, codigos_tarifa(16).mid(0, 1)), "16.00");
    fin("TIM");
    // The per-unit taxes over the returned quantity of their lines; a quantity of 0 gives 0.00.
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    const auto unitario = [&](const char *codigo, double valor, const QString &filtro, const QVariantList &parametros) {
        const double q = numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)) FROM DEVOLUCIONES_VENTAS_DETALLE "
                                                                   "WHERE DEVT_ID = ?") + filtro,
                                                    parametros));
        tim(valor);
        imp({QLatin1String(codigo), texto(q), cop, monto(valor), cop, QString(), texto(q), QStringLiteral("94"), monto(division(valor, q))});
        fin("TIM");
    };
    if (tot.consumo != 0) unitario("02", tot.consumo, QStringLiteral(" AND DVDE_CONSUMO <> 0"), {id});
    if (tot.bolsa != 0) unitario("22", tot.bolsa, QStringLiteral(" AND ARTI_COD = ?"), {id, bolsa});

    // The exchange rate of the return's currency; the amounts in pesos stay in COP.
    const QVariantList moneda = fdm->Velmora.selectRow(QStringLiteral("SELECT M.TIMO_CODISO, D.DEVT_TRM FROM DEVOLUCIONES_VENTAS D, TIPOS_MONEDA M "
                                                                      "WHERE D.DEVT_ID = ? AND D.DEVT_MONEDA = M.TIMO_COD"),
                                                       {id});
    const double r = moneda.isEmpty() ? 1.0 : numero(moneda.value(1));
    if (r != 0 && r != 1) {
        double dto = 0;
        for (const LineaFE &l : fe.lineas) dto += l.descuento * l.cantidad;
        const auto d = [&](double v) { return monto(division(v, r)); };
        grupo("TDC");
        e("TDC_1", texto(moneda.value(0)).trimmed());
        e("TDC_3", texto(r));
        grupo("TDCE");
        e("TDCE_1", d(tot.subtotal + dto));
        e("TDCE_2", d(dto));
        e("TDCE_3", QStringLiteral("0.00"));
        e("TDCE_4", d(tot.subtotal));
        e("TDCE_5", d(tot.iva));
        e("TDCE_6", d(tot.consumo));
        e("TDCE_7", d(tot.bolsa));
        e("TDCE_8", QStringLiteral("0.00"));
        e("TDCE_9", d(tot.iva + tot.consumo + tot.bolsa));
        e("TDCE_10", d(tot.total + tot.extra + tot.adicional - tot.descuento));
        e("TDCE_11", d(tot.descuento));
        e("TDCE_12", d(tot.extra + tot.adicional));
        e("TDCE_13", d(tot.total));
        e("TDCE_14", d(tot.fuente.monto));
        e("TDCE_15", d(tot.iva_retenido.monto));
        e("TDCE_16", d(tot.ica.monto));
        e("TDCE_17", QStringLiteral("0.00"));
        fin("TDCE");
        fin("TDC");
    }

    if (con_factura) {
        const QString pref = ref.fila ? ref.fila->prefijo : QString();
        grupo("REF");
        e("REF_1", QStringLiteral("IV"));
        e("REF_2", pref + sin_ceros(ref.documento.mid(pref.size())));
        e("REF_3", ref.fila ? fecha_guiones(ref.fila->fecha) : QString());
        e("REF_4", ref.fila ? ref.fila->cufe : QString());
        e("REF_5", QStringLiteral("CUFE-SHA384"));
        fin("REF");
    }

    const QVariantList res = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL, AUTO_NUMERO FROM AUTORIZACIONES WHERE TIDO_COD = 33 "
                       "AND PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= "
                       "CAST(? AS INTEGER)"),
        {fe.cabecera.prefijo, doc.numero, doc.numero});
    const QString resolucion = texto(res.value(4)).trimmed();
    if (!resolucion.isEmpty()) {
        grupo("DRF");
        e("DRF_1", resolucion);
        e("DRF_2", fecha_guiones(res.value(0)));
        e("DRF_3", fecha_guiones(res.value(1)));
        e("DRF_4", fe.cabecera.prefijo);
        e("DRF_5", sin_ceros(texto(res.value(2))));
        e("DRF_6", sin_ceros(texto(res.value(3))));
        fin("DRF");
    } else {
        doc.avise(QStringLiteral("No se encontró la autorización de numeración para el documento Devolución ") + fe.cabecera.prefijo + doc.numero);
    }

    grupo("MEP");
    e("MEP_1", QStringLiteral("1"));
    e("MEP_2", QStringLiteral("1"));
    e("MEP_3", fecha_guiones(fe.cabecera.fecha));
    fin("MEP");

    // The items; the invoice line of a return line is the invoice's line of the same number.
    DocumentoFE factura_doc;
    factura_doc.id = ref.id.toString();
    int item = 0;
    for (const LineaFE &l : fe.lineas) {
        if (linea_de_texto(l.articulo)) continue;
        grupo("ITE");
        e("ITE_1", QString::number(++item));
        e("ITE_3", monto(l.cantidad));
        e("ITE_4", QStringLiteral("94"));
        e("ITE_5", monto(l.subtotal));
        e("ITE_6", cop);
        e("ITE_7", monto3(l.precio_sin_iva));
        e("ITE_8", cop);
        e("ITE_11", l.descripcion);
        e("ITE_18", l.articulo);
        e("ITE_19", monto(l.total));
        e("ITE_20", cop);
        e("ITE_21", monto(l.total));
        e("ITE_22", cop);
        e("ITE_27", texto(l.cantidad));
        e("ITE_28", QStringLiteral("94"));
        if (l.total == 0) {
            grupo("IPA");
            e("IPA_1", QStringLiteral("01"));
            e("IPA_2", monto(l.precio));
            e("IPA_3", cop);
            fin("IPA");
        }
        grupo("IAE");
        e("IAE_1", l.articulo);
        e("IAE_2", QStringLiteral("999"));
        fin("IAE");
        if (!l.lote.isEmpty()) {
            grupo("IEI");
            e("IEI_1", QStringLiteral("Lote"));
            e("IEI_2", l.lote);
            fin("IEI");
        }
        if (l.descuento != 0) {
            grupo("IDE");
            e("IDE_1", QStringLiteral("false"));
            e("IDE_2", monto(l.cantidad * l.descuento));
            e("IDE_3", cop);
            e("IDE_6", monto(l.descuento_porc));
            e("IDE_7", monto(l.cantidad * l.precio_sin_iva));
            fin("IDE");
        }
        if (!factura_doc.id.isEmpty()) {
            const MandanteFE md = mandante_linea(factura_doc, l.item);
            if (!md.nit.isEmpty()) {
                grupo("CMI");
                e("CMI_1", md.nit);
                e("CMI_2", md.tipo_cod);
                e("CMI_3", md.dv);
                fin("CMI");
            }
        }
        const auto tii = [&](double valor, const QStringList &iim) {
            static const char *const nombres[] = {"IIM_1", "IIM_2", "IIM_3", "IIM_4", "IIM_5", "IIM_6", "IIM_7", "IIM_8", "IIM_9", "IIM_10"};
            grupo("TII");
            e("TII_1", monto(valor));
            e("TII_2", cop);
            e("TII_3", QStringLiteral("false"));
            grupo("IIM");
            for (int i = 0; i < iim.size() && i < 10; ++i)
                if (!iim.at(i).isNull()) e(nombres[i], iim.at(i));
            fin("IIM");
            fin("TII");
        };
        if (l.subtotal != 0 || (l.consumo == 0 && l.bolsa == 0))
            tii(l.iva, {QStringLiteral("01"), monto(l.iva), cop, monto(l.subtotal), cop, monto(l.iva_porc)});
        const auto por_unidad = [&](const char *codigo, double valor) {
            tii(valor, {QLatin1String(codigo), monto(valor), cop, QStringLiteral("0.00"), cop, QString(), texto(l.cantidad), QStringLiteral("94"),
                        monto(division(valor, l.cantidad)), cop});
        };
        if (l.consumo != 0) por_unidad("02", l.consumo);
        if (l.bolsa != 0) por_unidad("22", l.bolsa);
        if (l.inalc != 0) tii(l.inalc, {QStringLiteral("04"), monto(l.inalc), cop, monto(l.subtotal), cop, QStringLiteral("8.00")});
        fin("ITE");
    }

    const QString orden = ref.id.isNull()
                              ? QString()
                              : texto(fdm->Velmora.scalar(QStringLiteral("SELECT FACT_ORDENCLI FROM FACTURAS WHERE FACT_ID = ?"), {ref.id})).trimmed();
    if (!orden.isEmpty()) {
        grupo("ORC");
        e("ORC_1", orden);
        e("ORC_2", texto(QVariant(fe.cabecera.fecha)));
        e("ORC_3", orden);
        fin("ORC");
    }
    if (!fe.notas.isEmpty()) {
        grupo("NOT");
        e("NOT_1", fe.notas);
        fin("NOT");
    }
    x.close(QStringLiteral("NOTA"));
    return x.text() + kCrLf;
}

} // namespace ComposicionFE
