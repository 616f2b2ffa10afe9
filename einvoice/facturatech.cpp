// FACTURATECH's sales invoice: its XML document of numbered groups.

#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "shell/principal.h"

namespace ComposicionFE {

QString factura_facturatech(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    const QString nit = h.t("NIT");
    const QString n = numero_documento(doc);
    XmlWriter x;
    const auto e = [&](const char *nombre, const QString &valor) { x.element(QLatin1String(nombre), valor); };
    const auto grupo = [&](const char *nombre) { x.open(QLatin1String(nombre)); };
    const auto fin = [&](const char *nombre) { x.close(QLatin1String(nombre)); };
    const QString cop = QStringLiteral("COP");
    const QString empresa_nit = principal ? principal->nit_compania : QString();
    const QString empresa = principal ? principal->nombre_compania : QString();
    const QString empresa_dir = principal ? principal->direccion_compania : QString();
    const QString ciudad_emp = fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("TERCEROS"),
                                                  QStringLiteral("CODIGO DE CIUDAD A SUGERIR")).trimmed();
    const QVariantList ciu = fdm->Velmora.selectRow(QStringLiteral("SELECT CIUD_DPTO, CIUD_NOM FROM CIUDADES WHERE CIUD_COD = ?"), {ciudad_emp});

    x.open(QStringLiteral("FACTURA"));
    grupo("ENC");
    e("ENC_1", QStringLiteral("INVOIC"));
    e("ENC_2", empresa_nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", h.t("PREF") + n);
    e("ENC_7", fecha_guiones(h.v("FECHA")));
    e("ENC_8", hora(h.v("HORA")) + QStringLiteral("-05:00"));
    // Export, contingency numbering or a normal invoice.
    const QString pais = texto(fdm->Velmora.scalar(QStringLiteral("SELECT PAIS_ID FROM TERCEROS WHERE TERC_NIT = ?"), {nit})).trimmed();
    QString tipo = QStringLiteral("01");
    if (pais != QLatin1String("169")) {
        tipo = QStringLiteral("02");
    } else {
        const QString c = texto(fdm->Velmora.scalar(
            QStringLiteral("SELECT FIRST 1 AUTO_CONTINGENCIA FROM AUTORIZACIONES WHERE PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= ? "
                           "AND CAST(AUTO_FINAL AS INTEGER) >= ?"),
            {h.t("PREF"), n.toLongLong(), n.toLongLong()}));
        if (c.trimmed() == QLatin1String("S")) tipo = QStringLiteral("03");
    }
    e("ENC_9", tipo);
    e("ENC_10", cop);
    e("ENC_15", h.x("NUMITEMS"));
    e("ENC_20", doc.modo_debug ? QStringLiteral("2") : QStringLiteral("1"));
    e("ENC_21", QStringLiteral("10"));
    fin("ENC");

    grupo("EMI");
    e("EMI_1", conf_general("TIPO DE IDENTIFICACION DE LA COMPANIA"));
    e("EMI_2", empresa_nit);
    e("EMI_3", QStringLiteral("31"));
    e("EMI_6", empresa);
    e("EMI_7", empresa);
    e("EMI_10", empresa_dir);
    e("EMI_11", ciudad_emp.left(2));
    e("EMI_13", conf_general("CIUDAD COMPANIA"));
    e("EMI_15", QStringLiteral("CO"));
    e("EMI_19", texto(ciu.value(0)));
    e("EMI_21", QStringLiteral("Colombia"));
    e("EMI_22", conf_general("DV NIT DE LA COMPANIA"));
    e("EMI_23", ciudad_emp);
    e("EMI_24", empresa);
    grupo("TAC");
    e("TAC_1", conf_general("RESPONSABILIDADES RUT DE LA COMPANIA"));
    fin("TAC");
    grupo("DFE");
    e("DFE_1", ciudad_emp);
    e("DFE_2", ciudad_emp.left(2));
    e("DFE_3", QStringLiteral("CO"));
    e("DFE_4", conf_general("CODIGO ZONA POSTAL COMPANIA"));
    e("DFE_5", QStringLiteral("Colombia"));
    e("DFE_6", texto(ciu.value(0)));
    e("DFE_7", texto(ciu.value(1)));
    e("DFE_8", empresa_dir);
    fin("DFE");
    grupo("ICC");
    e("ICC_1", conf_general("NUMERO MATRICULA MERCANTIL DE LA COMPANIA"));
    e("ICC_9", h.t("PREF"));
    fin("ICC");
    grupo("CDE");
    e("CDE_1", QStringLiteral("1"));
    e("CDE_2", conf_facturas("NOMBRE Y CARGO ENCARGADO FACTURACION"));
    e("CDE_3", conf_facturas("TELEFONO ENCARGADO FACTURACION"));
    e("CDE_4", conf_facturas("CORREO ELECTRONICO ENCARGADO FACTURACION"));
    fin("CDE");
    const QString regimen = conf_general("TIPO DE REGIMEN IVA/INC DE LA COMPANIA");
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
    const QString obs = h.t("OBS");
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
    e("ADQ_10", h.t("DIRECCION"));
    e("ADQ_11", c.codigo.left(2));
    e("ADQ_13", c.ciudad);
    e("ADQ_14", t.postal);
    e("ADQ_15", c.pais_codigo);
    e("ADQ_19", c.departamento);
    e("ADQ_21", c.pais_nombre);
    e("ADQ_22", h.t("DV"));
    e("ADQ_23", c.codigo);
    grupo("TCR");
    e("TCR_1", t.responsabilidad);
    fin("TCR");
    grupo("ILA");
    escapado("ILA_1");
    e("ILA_2", nit);
    e("ILA_3", t.codigo_id);
    e("ILA_4", h.t("DV"));
    fin("ILA");
    grupo("DFA");
    e("DFA_1", c.pais_codigo);
    e("DFA_2", c.codigo.left(2));
    e("DFA_3", t.postal);
    e("DFA_4", c.codigo);
    e("DFA_5", c.pais_nombre);
    e("DFA_6", c.departamento);
    e("DFA_7", c.ciudad);
    e("DFA_8", h.t("DIRECCION"));
    fin("DFA");
    grupo("ICR");
    e("ICR_1", t.matricula);
    fin("ICR");
    grupo("CDA");
    e("CDA_1", QStringLiteral("1"));
    e("CDA_2", h.t("CONTACTO"));
    e("CDA_3", h.t("TELEFONO"));
    e("CDA_4", t.email);
    fin("CDA");
    grupo("GTA");
    e("GTA_1", QStringLiteral("01"));
    e("GTA_2", QStringLiteral("IVA"));
    fin("GTA");
    fin("ADQ");

    if (h.n("DTOMONTO") > 0) {
        grupo("DSC");
        e("DSC_1", QStringLiteral("1"));
        e("DSC_2", h.x("DTOPORC"));
        e("DSC_3", h.x("DTOMONTO"));
        e("DSC_4", cop);
        e("DSC_5", QStringLiteral("01"));
        e("DSC_6", QStringLiteral("Descuento general"));
        e("DSC_7", h.x("SUBTOTAL"));
        e("DSC_8", cop);
        fin("DSC");
    }
    const double neto = h.n("SUBTOTAL") - h.n("DTOMONTO") - h.n("TOTCONSUMO") - h.n("TOTIMPBOLSA");
    grupo("TOT");
    e("TOT_1", monto(neto));
    e("TOT_2", cop);
    e("TOT_3", monto(neto));
    e("TOT_4", cop);
    e("TOT_5", monto(h.n("TOTALFAC")));
    e("TOT_6", cop);
    e("TOT_7", monto(h.n("TOTALFAC") + h.n("DTOMONTO")));
    e("TOT_8", cop);
    fin("TOT");

    const QVariantList res = fdm->Velmora.selectRow(
        QStringLiteral("SELECT AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND AUTO_NUMERO = ?"),
        {h.t("PREF"), h.t("AUTORIZACION")});
    grupo("DRF");
    e("DRF_1", h.t("AUTORIZACION"));
    e("DRF_2", fecha_guiones(res.value(0)));
    e("DRF_3", fecha_guiones(res.value(1)));
    e("DRF_4", h.t("PREF"));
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
    tim(false, h.n("IVAMONTO"));
    if (h.n("SUMAEX") != 0)
        imp({QStringLiteral("01"), monto(h.n("SUMAEX")), cop, QStringLiteral("0.00"), cop, QStringLiteral("0.00")});
    const auto iva = [&](const SumaIva &s, const char *tasa) {
        if (s.base != 0) imp({QStringLiteral("01"), monto(s.base), cop, monto(s.iva), cop, QLatin1String(tasa)});
    };
    iva(suma_iva(h.m, codigos_tarifa(19), true), "19.00");
    iva(suma_iva(h.m, codigos_tarifa(5), true), "5.00");
    const QStringList dieciseis = codigos_tarifa(16);
    iva(suma_iva(h.m, dieciseis.mid(0, 1), true), "16.00");
    fin("TIM");
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    if (h.n("TOTCONSUMO") != 0) {
        tim(false, h.n("TOTCONSUMO"));
        for (const auto &a : consumo_por_articulo(doc, bolsa))
            imp({QStringLiteral("02"), texto(a.first), cop, texto(a.second), cop, QString(), texto(a.first), QStringLiteral("94"),
                 monto(division(a.second, a.first))});
        fin("TIM");
    }
    if (h.n("TOTIMPBOLSA") != 0) {
        const double b = cantidad_bolsas(doc, bolsa);
        tim(false, h.n("TOTIMPBOLSA"));
        imp({QStringLiteral("22"), texto(b), cop, monto(h.n("TOTIMPBOLSA")), cop, QString(), texto(b), QStringLiteral("94"),
             monto(division(h.n("TOTIMPBOLSA"), b))});
        fin("TIM");
    }
    if (h.n("RTEFTEMONTO") != 0) {
        const bool con_consumo = conf_facturas("INCLUIR IMPOCONSUMO EN BASE DE LA RETENCION EN LA FUENTE") == QLatin1String("SI");
        tim(true, h.n("RTEFTEMONTO"));
        imp({QStringLiteral("06"), monto(con_consumo ? h.n("SUBTOTAL") : h.n("SUBTOTAL") - h.n("TOTCONSUMO")), cop, monto(h.n("RTEFTEMONTO")),
             cop, monto4(h.n("RTEFTEPORC"))});
        fin("TIM");
    }
    if (h.n("RTEIVAMONTO") != 0) {
        tim(true, h.n("RTEIVAMONTO"));
        imp({QStringLiteral("05"), monto(h.n("IVAMONTO")), cop, monto(h.n("RTEIVAMONTO")), cop, monto(h.n("RTEIVAPORC"))});
        fin("TIM");
    }
    if (h.n("RTEICAMONTO") != 0) {
        tim(true, h.n("RTEICAMONTO"));
        imp({QStringLiteral("07"), monto(h.n("SUBTOTAL")), cop, monto(h.n("RTEICAMONTO")), cop, monto4(h.n("RTEICAPORC") / 10)});
        fin("TIM");
    }

    const MonedaFE moneda = moneda_factura(doc);
    const double trm = moneda.trm;
    if (trm != 0 && trm != 1) {
        double sum_dtoit = 0;
        for (const QVariantMap &m : doc.datos) sum_dtoit += numero(m.value(QStringLiteral("DTOITMONTO"))) * numero(m.value(QStringLiteral("CANT")));
        const auto d = [&](double v) { return monto(division(v, trm)); };
        grupo("TDC");
        e("TDC_1", moneda.iso);
        e("TDC_3", texto4(trm));
        grupo("TDCE");
        e("TDCE_1", d(h.n("SUBTOTAL") + sum_dtoit));
        e("TDCE_2", d(sum_dtoit));
        e("TDCE_3", QStringLiteral("0.00"));
        e("TDCE_4", d(h.n("SUBTOTAL")));
        e("TDCE_5", d(h.n("IVAMONTO")));
        e("TDCE_6", d(h.n("TOTCONSUMO")));
        e("TDCE_7", d(h.n("TOTIMPBOLSA")));
        e("TDCE_8", QStringLiteral("0.00"));
        e("TDCE_9", d(h.n("IVAMONTO") + h.n("TOTCONSUMO") + h.n("TOTIMPBOLSA")));
        e("TDCE_10", d(h.n("TOTALFAC") + h.n("EXTRA") + h.n("ADICIONAL") - h.n("DTOMONTO")));
        e("TDCE_11", d(h.n("DTOMONTO")));
        e("TDCE_12", d(h.n("EXTRA") + h.n("ADICIONAL")));
        e("TDCE_13", d(h.n("TOTALFAC")));
        e("TDCE_14", d(h.n("RTEFTEMONTO")));
        e("TDCE_15", d(h.n("RTEIVAMONTO")));
        e("TDCE_16", d(h.n("RTEICAMONTO")));
        e("TDCE_17", d(h.n("ANTICIPO")));
        fin("TDCE");
        fin("TDC");
    }

    const QString medio = texto(fdm->Velmora.scalar(QStringLiteral("SELECT M.MEPA_ID FROM MEDIOS_PAGO_DIAN M, FORMAS_PAGO F "
                                                                   "WHERE F.FOPA_CODDIAN = M.MEPA_ID AND F.FOPA_NOM = ?"),
                                                    {h.t("FORMAP")}))
                            .trimmed();
    grupo("MEP");
    e("MEP_1", medio.isEmpty() ? QStringLiteral("1") : medio);
    e("MEP_2", contado(doc) ? QStringLiteral("1") : QStringLiteral("2"));
    e("MEP_3", fecha_guiones(h.v("VENCE")));
    fin("MEP");

    int item = 0;
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        if (linea_de_texto(l.t("ARTICULO"))) continue;
        grupo("ITE");
        e("ITE_1", QString::number(++item));
        e("ITE_3", monto(l.n("CANT")));
        e("ITE_4", QStringLiteral("94"));
        e("ITE_5", monto(l.n("SUBTOTIT")));
        e("ITE_6", cop);
        e("ITE_7", monto3(l.n("PRSINIVA")));
        e("ITE_8", cop);
        e("ITE_11", l.t("ARTIDES"));
        e("ITE_18", l.t("ARTICULO"));
        e("ITE_19", monto(l.n("TOTAL")));
        e("ITE_20", cop);
        e("ITE_21", monto(l.n("TOTAL")));
        e("ITE_22", cop);
        e("ITE_27", l.x("CANT"));
        e("ITE_28", QStringLiteral("94"));
        if (l.n("PRSINIVA") == 0) {
            grupo("IPA");
            e("IPA_1", QStringLiteral("01"));
            e("IPA_2", l.n("PRUNIT") == 0 ? QStringLiteral("1.00") : monto(l.n("PRUNIT")));
            e("IPA_3", cop);
            fin("IPA");
        }
        grupo("IAE");
        e("IAE_1", l.t("ARTICULO"));
        e("IAE_2", QStringLiteral("999"));
        fin("IAE");
        if (!l.t("LOTE").isEmpty()) {
            grupo("IEI");
            e("IEI_1", QStringLiteral("Lote"));
            e("IEI_2", l.t("LOTE"));
            fin("IEI");
        }
        if (l.n("DTOITMONTO") != 0) {
            grupo("IDE");
            e("IDE_1", QStringLiteral("false"));
            e("IDE_2", monto(l.n("CANT") * l.n("DTOITMONTO")));
            e("IDE_3", cop);
            e("IDE_6", monto(l.n("DTOITPORC")));
            e("IDE_7", monto(l.n("CANT") * l.n("PRSINIVA")));
            fin("IDE");
        }
        const MandanteFE md = mandante_linea(doc, l.v("ITEM"));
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
        if (l.n("SUBTOTIT") != 0 || (l.n("CONSUMO") == 0 && l.n("IMPBOLSA") == 0))
            tii(l.n("IVAITMONTO"), {QStringLiteral("01"), monto(l.n("IVAITMONTO")), cop, monto(l.n("SUBTOTIT")), cop, monto(l.n("IVAPORC"))});
        const auto unitario = [&](const char *codigo, double valor) {
            tii(valor, {QLatin1String(codigo), monto(valor), cop, QStringLiteral("0.00"), cop, QString(), l.x("CANT"), QStringLiteral("94"),
                        monto(division(valor, l.n("CANT"))), cop});
        };
        if (l.n("CONSUMO") != 0) unitario("02", l.n("CONSUMO"));
        if (l.n("IMPBOLSA") != 0) unitario("22", l.n("IMPBOLSA"));
        if (l.n("INALC") != 0)
            tii(l.n("INALC"), {QStringLiteral("04"), monto(l.n("INALC")), cop, monto(l.n("SUBTOTIT")), cop, QStringLiteral("8.00")});
        fin("ITE");
    }

    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) {
        grupo("ORC");
        e("ORC_1", orden);
        e("ORC_2", h.t("FECHA"));
        e("ORC_3", orden);
        fin("ORC");
    }
    grupo("NOT");
    e("NOT_1", QStringLiteral("Codigo:") + h.t("VENDEDOR") + QLatin1Char('|') + h.t("NOMVENDEDOR"));
    fin("NOT");
    if (!obs.isEmpty()) {
        grupo("NOT");
        e("NOT_1", obs);
        fin("NOT");
    }
    x.close(QStringLiteral("FACTURA"));
    return x.text() + kCrLf;
}

} // namespace ComposicionFE
