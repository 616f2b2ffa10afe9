// The invoice request of every web-service provider path for the two demo invoices, byte for
// byte against the recorded files of tests/einvoice/peticiones/: the first invoice with two VAT
// rates and the bag tax, the second with three rates, the invoice discount, the additional value
// and a buyer whose name holds a quote, "<", "&" and a line break. The body is what the path
// hands the exchange (the XML paths: the document they upload). Run with
// VELMORA_GRABE_PETICIONES=1 to write the files again after a deliberate change of a format.
// The neutral invoice the composers read holds the print's totals for both invoices.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/facturafe.h"
#include "einvoice/proveedorfe.h"

using namespace proveedoresweb;

namespace {
QString carpeta()
{
    return QStringLiteral(VELMORA_TEST_SUPPORT_DIR) + QStringLiteral("/../einvoice/peticiones/");
}
} // namespace

class TstPeticionesFE : public QObject
{
    Q_OBJECT
    Fixtura x;

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        x.e.configure("FACTURACION", "FACTURAS", "ID EMPRESA DISPAPELES", "1043");
        x.e.configure("FACTURACION", "FACTURAS", "USUARIO DISPAPELES", "velmora.demo");
        x.e.configure("FACTURACION", "FACTURAS", "URL DEL FABRICANTE DEL SOFTWARE", "https://velmora.example");
        x.e.configure("FACTURACION", "FACTURAS", "NIT DEL FABRICANTE DEL SOFTWARE", "901234567-1");
        x.e.configure("FACTURACION", "FACTURAS", "RAZON SOCIAL DEL FABRICANTE DEL SOFTWARE", "VELMORA SOFTWARE S.A.S.");
        x.e.configure("FACTURACION", "POS", "CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR", "BOL-01");
        x.e.configure("GENERAL", "GENERAL", "CODIGO ACTIVIDAD ECONOMICA PRINCIPAL", "4663");
        x.e.sql("UPDATE FORMAS_PAGO SET FOPA_NOMBREFE = 'CO_48' WHERE FOPA_NOM = 'TARJETA'");
    }
    void cleanupTestCase() { x.cierre(); }

    void peticion_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("autorizacion");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("segunda");
        const struct
        {
            const char *clave, *prefijo, *autorizacion, *extension;
        } caminos[] = {{"DATAICO", "DA", "18764000000003", "json"},      {"DIANVELMORA", "DV", "18764000000004", "json"},
                       {"PLEMSI", "PL", "18764000000005", "json"},       {"DISPAPELES", "DP", "18764000000006", "json"},
                       {"YABI", "YB", "18764000000007", "json"},         {"FACTURATECH", "TC", "18764000000008", "xml"},
                       {"FACTURA1", "F1", "18764000000009", "xml"}};
        for (const auto &c : caminos)
            for (const bool segunda : {false, true})
                QTest::addRow("%s %s", c.clave, segunda ? "102" : "101")
                    << QString::fromLatin1(c.clave) << QString::fromLatin1(c.prefijo) << QString::fromLatin1(c.autorizacion)
                    << QString::fromLatin1(c.extension) << segunda;
    }
    void peticion()
    {
        QFETCH(QString, clave);
        QFETCH(QString, prefijo);
        QFETCH(QString, autorizacion);
        QFETCH(QString, extension);
        QFETCH(bool, segunda);
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = ? WHERE TERC_NIT = '900555111'",
            {segunda ? Fixtura::nombre_especial() : QStringLiteral("FERRETERIA EL TORNILLO FELIZ S.A.S.")});
        DocumentoFE d = x.documento(prefijo, clave, autorizacion);
        d.familia = &FamiliaFE::facturas();
        d.token_empresa = QStringLiteral("demo-empresa");
        d.token_clave = QStringLiteral("demo-clave");
        if (segunda) {
            d.numero = QStringLiteral("000102");
            d.datos = Fixtura::filas_tres_tarifas(prefijo, autorizacion);
        }
        Fixtura::complete(d.datos);
        const std::unique_ptr<ProveedorFE> camino = ProveedorFE::crear(FamiliaFE::facturas(), clave);
        QVERIFY(camino);
        const QByteArray cuerpo = camino->cuerpo(camino->documento_compuesto(d));
        QVERIFY(!cuerpo.isEmpty());
        const QString nombre = carpeta() + clave + QLatin1Char('-') + (segunda ? QStringLiteral("102.") : QStringLiteral("101.")) + extension;
        compare_recorded(cuerpo, nombre);
    }

    // The credit note of each provider's demo return (a line discount at 19 %, a line at 5 %, a
    // bag and an extra charge, returning part of an invoice with its code; the XML and JSON
    // providers' return also a line with consumption tax, accents and quotes in a description and
    // an observation with quotes and markup characters), from the return's real print data, byte
    // for byte against NC-<provider>[-variant].<ext>. Variants: "S" the note without reference to
    // its invoice (dated 2026-02-14), "2" the return of the whole invoice.
    void nota_credito_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("variante");
        QTest::addColumn<QString>("extension");
        for (const auto &c : {std::pair{"PLEMSI", "NP"}, std::pair{"DATAICO", "ND"}, std::pair{"DIANVELMORA", "NV"}})
            QTest::newRow(c.first) << QString::fromLatin1(c.first) << QString::fromLatin1(c.second) << QString() << QStringLiteral("json");
        for (const char *v : {"", "S", "2"}) {
            QTest::addRow("FACTURA1 %s", v) << QStringLiteral("FACTURA1") << QStringLiteral("NF") << QString::fromLatin1(v) << QStringLiteral("xml");
            QTest::addRow("DISPAPELES %s", v) << QStringLiteral("DISPAPELES") << QStringLiteral("NI") << QString::fromLatin1(v)
                                              << QStringLiteral("json");
            QTest::addRow("FACTURATECH %s", v) << QStringLiteral("FACTURATECH") << QStringLiteral("NT") << QString::fromLatin1(v)
                                               << QStringLiteral("xml");
        }
    }
    void nota_credito()
    {
        QFETCH(QString, clave);
        QFETCH(QString, prefijo);
        QFETCH(QString, variante);
        QFETCH(QString, extension);
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT DEVT_ID, DEVT_FACTID, DEVT_TOTAL FROM DEVOLUCIONES_VENTAS WHERE PREF_PRE = ? AND DEVT_NUMERO = '000001'"),
            {prefijo});
        QVERIFY(!r.isEmpty());
        // The buyer's name with the characters JSON escapes.
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = ? WHERE TERC_NIT = '900555111'", {Fixtura::nombre_especial()});
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = ?, FACT_FECHADIAN = '2026-12-01 09:06:00' WHERE FACT_ID = ?",
                {QStringLiteral("5e1f").repeated(24), r.value(1)});
        const QVariantList antes =
            fdm->Velmora.selectRow(QStringLiteral("SELECT FACT_TOTAL, FACT_FECHA FROM FACTURAS WHERE FACT_ID = ?"), {r.value(1)});
        if (variante == QLatin1String("S")) {
            x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NOREFDIAN = 'S' WHERE DEVT_ID = ?", {r.value(0)});
            x.e.sql("UPDATE FACTURAS SET FACT_FECHA = '2026-02-14' WHERE FACT_ID = ?", {r.value(1)});
        }
        if (variante == QLatin1String("2")) x.e.sql("UPDATE FACTURAS SET FACT_TOTAL = ? WHERE FACT_ID = ?", {r.value(2), r.value(1)});
        DocumentoFE d;
        d.familia = &FamiliaFE::devoluciones();
        d.id = r.value(0).toString();
        d.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_DEVOLUCION(?, 'N')"), {r.value(0)});
        d.prefijo = d.dato(QStringLiteral("PREF")).toString();
        d.numero = d.dato(QStringLiteral("NUMERO")).toString();
        d.proveedor = clave;
        d.token_empresa = QStringLiteral("demo-empresa");
        const std::unique_ptr<ProveedorFE> camino = ProveedorFE::crear(FamiliaFE::devoluciones(), clave);
        QVERIFY(camino);
        const QByteArray cuerpo = camino->cuerpo(camino->documento_compuesto(d));
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_FECHADIAN = NULL, FACT_TOTAL = ?, FACT_FECHA = ? WHERE FACT_ID = ?",
                {antes.value(0), antes.value(1), r.value(1)});
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NOREFDIAN = 'N' WHERE DEVT_ID = ?", {r.value(0)});
        compare_recorded(cuerpo, carpeta() + QStringLiteral("NC-") + clave + (variante.isEmpty() ? QString() : QLatin1Char('-') + variante) +
                                     QLatin1Char('.') + extension);
    }

    // Every total of the neutral invoice against the print: the header's totals as printed, the
    // bases and VAT by rate against the sums of the printed lines of that rate, and the payable
    // amount against the total less the withholdings.
    void totales_data()
    {
        QTest::addColumn<double>("neutro");
        QTest::addColumn<double>("impreso");
        for (const bool segunda : {false, true}) {
            DocumentoFE d = x.documento(QStringLiteral("DA"), QStringLiteral("DATAICO"), QStringLiteral("18764000000003"));
            if (segunda) d.datos = Fixtura::filas_tres_tarifas(QStringLiteral("DA"), QStringLiteral("18764000000003"));
            const ComposicionFE::FacturaFE f = ComposicionFE::lea_factura(d);
            const ComposicionFE::TotalesFE &t = f.totales;
            const QVariantMap &h = d.datos.first();
            const auto n = [&](const char *c) { return h.value(QLatin1String(c)).toDouble(); };
            const auto lineas = [&](const char *c, double porc) {
                double s = 0;
                for (const QVariantMap &l : d.datos)
                    if (l.value("IVAPORC").toDouble() == porc) s += l.value(QLatin1String(c)).toDouble();
                return s;
            };
            double sub = 0, iva_lineas = 0;
            for (const ComposicionFE::LineaFE &l : f.lineas) {
                sub += l.subtotal;
                for (const ComposicionFE::ImpuestoFE &i : l.impuestos())
                    if (i.tipo == ComposicionFE::ImpuestoFE::Iva) iva_lineas += i.monto;
            }
            const char *k = segunda ? "102" : "101";
            QTest::addRow("%s subtotal", k) << t.subtotal << n("SUBTOTAL");
            QTest::addRow("%s subtotal de las lineas", k) << sub << n("SUBTOTAL");
            QTest::addRow("%s iva", k) << t.iva << n("IVAMONTO");
            QTest::addRow("%s iva de las lineas", k) << iva_lineas << n("IVAMONTO");
            QTest::addRow("%s total", k) << t.total << n("TOTALFAC");
            QTest::addRow("%s total compuesto", k)
                << t.subtotal + t.iva + t.consumo + t.bolsa - t.descuento + t.adicional << n("TOTALFAC");
            QTest::addRow("%s descuento", k) << t.descuento << n("DTOMONTO");
            QTest::addRow("%s cargo", k) << t.adicional << n("ADICIONAL");
            QTest::addRow("%s base 19", k) << t.tarifa(19).base << lineas("SUBTOTIT", 19);
            QTest::addRow("%s iva 19", k) << t.tarifa(19).iva << lineas("IVAITMONTO", 19);
            QTest::addRow("%s base 5", k) << t.tarifa(5).base << lineas("SUBTOTIT", 5);
            QTest::addRow("%s iva 5", k) << t.tarifa(5).iva << lineas("IVAITMONTO", 5);
            QTest::addRow("%s excluido", k) << t.excluido << lineas("SUBTOTIT", 0);
            QTest::addRow("%s a pagar", k) << t.pagar << n("TOTALPAGAR");
            QTest::addRow("%s a pagar compuesto", k)
                << t.total - t.fuente.monto - t.iva_retenido.monto - t.ica.monto << n("TOTALPAGAR");
        }
    }
    void totales()
    {
        QFETCH(double, neutro);
        QFETCH(double, impreso);
        QCOMPARE(qRound64(neutro * 100), qRound64(impreso * 100));
    }
};

QTEST_GUILESS_MAIN(TstPeticionesFE)
#include "tst_peticionesfe.moc"
