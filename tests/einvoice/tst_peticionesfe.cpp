// The invoice request of every web-service provider path for the two demo invoices, byte for
// byte against the recorded files of tests/einvoice/peticiones/: the first invoice with two VAT
// rates and the bag tax, the second with three rates, the invoice discount, the additional value
// and a buyer whose name holds a quote, "<", "&" and a line break. The body is what the path
// hands the exchange (the XML paths: the document they upload). Run with
// VELMORA_GRABE_PETICIONES=1 to write the files again after a deliberate change of a format.
// The neutral invoice the composers read holds the print's totals for both invoices. Every other
// family's demo documents (credit notes, customer notes, purchase documents) are recorded for
// each of their providers, the text hand-off, CARVAJAL and the provider library included.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/facturafe.h"
#include "einvoice/proveedorfe.h"
#include "einvoice/caminobiblioteca.h"
#include "einvoice/caminocarvajal.h"
#include "platform/apppath.h"

#include <QTemporaryDir>

using namespace proveedoresweb;

namespace {
QString carpeta()
{
    return QStringLiteral(VELMORA_TEST_SUPPORT_DIR) + QStringLiteral("/../einvoice/peticiones/");
}

// A demo document of a family whose requests are recorded: its name in the recorded files, the
// family, its id, the providers that compose it, and the document a note adjusts (which holds
// its code then).
struct DocumentoGrabado
{
    const char *nombre;
    const FamiliaFE &(*familia)();
    qint64 id;
    QStringList claves;
    qint64 ajustado = 0;
    const char *tabla_ajustado = nullptr, *columna_ajustado = nullptr, *codigo_ajustado = nullptr;
};

QString extension(const QString &clave)
{
    return clave == QLatin1String("FACTURA1") || clave == QLatin1String("FACTURATECH") ? QStringLiteral("xml") : QStringLiteral("json");
}

// The provider library's records as its path builds them, one piece a block.
QByteArray registros_biblioteca(const FamiliaFE &familia, const DocumentoFE &d)
{
    const CaminoBibliotecaFE::Piezas p = CaminoBibliotecaFE(familia).piezas(d);
    const std::pair<const char *, const QString *> piezas[] = {
        {"cabeza", &p.cabeza},       {"cliente", &p.cliente},   {"detalle", &p.detalle},     {"impuestos", &p.impuestos},
        {"anticipo", &p.anticipo},   {"autorizado", &p.autorizado}, {"descuento", &p.descuento}, {"condpago", &p.condpago},
        {"entrega", &p.entrega},     {"pago", &p.pago},         {"orden", &p.orden},         {"trm", &p.trm},
        {"extra", &p.extra}};
    QByteArray r;
    for (const auto &[nombre, texto] : piezas) r += QByteArray("[") + nombre + "]\n" + texto->toUtf8() + "\n";
    return r;
}
} // namespace

class TstPeticionesFE : public QObject
{
    Q_OBJECT
    Fixtura x;

    static const QList<DocumentoGrabado> &grabados()
    {
        const QStringList web{QStringLiteral("PLEMSI"),      QStringLiteral("DATAICO"),  QStringLiteral("DIANVELMORA"),
                              QStringLiteral("DISPAPELES"),  QStringLiteral("FACTURA1"), QStringLiteral("FACTURATECH")};
        const QStringList cliente = web + QStringList{QStringLiteral("CARVAJAL"), QString()};
        const QStringList compra{QStringLiteral("PLEMSI"), QStringLiteral("DATAICO"), QStringLiteral("FACTURA1"), QStringLiteral("FACTURATECH"),
                                 QString()};
        const QStringList nota_compra = compra + QStringList{QStringLiteral("DISPAPELES")};
        static const QList<DocumentoGrabado> g{
            {"FV 101", &FamiliaFE::facturas, 0, {QString()}},
            {"NC NP1", &FamiliaFE::devoluciones, -1, {QStringLiteral("CARVAJAL"), QString()}},
            {"NDC 79410", &FamiliaFE::notas_debito, 79410, cliente},
            {"NDC 79412", &FamiliaFE::notas_debito, 79412, web},
            {"NCC 79411", &FamiliaFE::notas_credito, 79411, cliente},
            {"NCC 79414", &FamiliaFE::notas_credito, 79414, cliente},
            {"DS 8111", &FamiliaFE::facturas_compra, 8111, compra},
            {"DS 8121", &FamiliaFE::facturas_compra, 8121, compra},
            {"DS 8112", &FamiliaFE::devoluciones_compra, 8112, compra, 8111, "FACTURAS_COMPRA", "FACO_ID", "FACO_NRONDE"},
            {"DS 8122", &FamiliaFE::devoluciones_compra, 8122, compra, 8121, "FACTURAS_COMPRA", "FACO_ID", "FACO_NRONDE"},
            {"DS 8113", &FamiliaFE::notas_debito_proveedor, 8113, nota_compra},
            {"DS 8133", &FamiliaFE::notas_debito_proveedor, 8133, nota_compra},
            {"DS 8114", &FamiliaFE::notas_credito_proveedor, 8114, nota_compra, 8113, "NOTAS_DEBITO_PROVEEDOR", "NDPR_ID", "NDPR_NRONDE"},
            {"DS 8124", &FamiliaFE::notas_credito_proveedor, 8124, nota_compra, 8121, "FACTURAS_COMPRA", "FACO_ID", "FACO_NRONDE"}};
        return g;
    }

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
        // The customer of the demo customer notes and the supplier of the purchase documents named
        // with the characters every format escapes; the notes' invoice with its code; a credit
        // note split by rate with a discount and withholdings.
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = ?, TERC_NOMBRE1 = NULL WHERE TERC_NIT IN ('901777333', '901555321')",
                {Fixtura::nombre_especial()});
        x.e.sql("UPDATE TERCEROS SET TERC_EMAILFE = 'facturas@suminorte.example', TERC_RESPRUT = 'O-13', TERC_ZONAPOSTAL = '050021', "
                "TERC_MATRICULA = '21-555321-03' WHERE TERC_NIT = '901555321'");
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = ? WHERE PREF_PRE = 'FE' AND LPAD(TRIM(FACT_NUMERO), 8, '0') IN ('00090001', '00090003')",
                {QString::fromLatin1(QByteArray("a1b2c3d4e5f60718").repeated(6))});
        // The demo dates those invoices back from the day it is made: the notes name them by fixed days.
        x.e.sql("UPDATE FACTURAS SET FACT_FECHA = CASE FACT_ID WHEN 79001 THEN DATE '2026-08-21' WHEN 79002 THEN DATE '2026-10-10' "
                "ELSE DATE '2026-11-04' END WHERE FACT_ID IN (79001, 79002, 79003)");
        x.e.sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_EXENTO = 5000, NCCL_BASE1 = 10000, NCCL_IVA1 = 1900, NCCL_BASE2 = 10000, "
                "NCCL_IVA2 = 500, NCCL_IVAMONTO = 2400, NCCL_DTOPORC = 10, NCCL_DTOMONTO = 2500, NCCL_RTFTEPORC = 2.5, "
                "NCCL_RTFTEMONTO = 625, NCCL_RTICAPORC = 9.66, NCCL_RTICAMONTO = 241.5 WHERE NCCL_ID = 79414");
        for (const char *c : {"\\Facturacion\\", "\\Cartera\\", "\\Compras\\", "\\Cxpagar\\"})
            QVERIFY(QDir().mkpath(AppPath::join(ProveedorFE::carpeta_aplicacion(), QLatin1String(c))));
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

    // Every family's demo documents as each provider of the family composes them, from the values
    // the frame reads for their opening (the print rows, the numbering, the referenced document):
    // the customer notes (split by rate, a charge, a discount, withholdings, dollars, a note
    // without reference) and the purchase documents (three rates, discounts, a dollar invoice with
    // taxes included, the adjustment notes of an invoice and of a debit note), the buyer or
    // supplier named with a quote, "<", "&" and a line break; with each the text hand-off's file,
    // the CARVAJAL file and the provider library's records of the families that have them.
    void familias_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < int(grabados().size()); ++i) QTest::newRow(grabados().at(i).nombre) << i;
    }
    void familias()
    {
        QFETCH(int, caso);
        const DocumentoGrabado &g = grabados().at(caso);
        const FamiliaFE &familia = g.familia();
        // The opening through the frame with the numbering handed to the text path: it reads what
        // every provider's composer gets, and (for the families that hand off) writes the file.
        QTemporaryDir entrega;
        QVERIFY(entrega.isValid());
        x.e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA", entrega.path());
        const QList<QVariantList> numeraciones = fdm->Velmora.select(QStringLiteral("SELECT AUTO_NUMERO, AUTO_ARCHFE FROM AUTORIZACIONES"));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'SI'");
        if (g.ajustado)
            x.e.sql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(QLatin1String(g.tabla_ajustado), QLatin1String(g.codigo_ajustado),
                                                                         QLatin1String(g.columna_ajustado)),
                    {QStringLiteral("b").repeated(96), g.ajustado});
        // The demo invoice, and the first demo return of the PLEMSI prefix.
        const qint64 id = g.id > 0 ? g.id
                          : g.id == 0 ? x.id.toLongLong()
                                      : fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_ID FROM DEVOLUCIONES_VENTAS WHERE PREF_PRE = 'NP' "
                                                                           "AND DEVT_NUMERO = '000001'"))
                                            .toLongLong();
        ContextoFE c;
        c.id = QString::number(id);
        c.enviar = true;
        // A customer note is read in its currency as its print hands it to the frame.
        if (familia.tipo_documento == 41 || familia.tipo_documento == 42)
            c.extranjera = ComposicionFE::moneda_nota_cliente(fdm->Velmora, familia.tipo_documento == 41, id).extranjera;
        // Whatever the comparisons find, the numberings, the codes and the claim are as before
        // once the case ends.
        const auto restaure = qScopeGuard([&] {
            for (const QVariantList &n : numeraciones)
                x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = ? WHERE AUTO_NUMERO = ?", {n.value(1), n.value(0)});
            x.e.sql(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?").arg(familia.tabla, familia.columna_cufe, familia.columna_id), {id});
            if (g.ajustado)
                x.e.sql(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?").arg(QLatin1String(g.tabla_ajustado), QLatin1String(g.codigo_ajustado),
                                                                                QLatin1String(g.columna_ajustado)),
                        {g.ajustado});
            x.e.sql("DELETE FROM ENVIOS_FE");
        });
        TEnvioFE(familia).abra(c);
        QVERIFY(!c.datos.isEmpty());
        x.e.sql(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?").arg(familia.tabla, familia.columna_cufe, familia.columna_id), {id});
        // <kind>-<provider>-<document>.<ext>
        const QStringList nombre = QString::fromLatin1(g.nombre).split(QLatin1Char(' '));
        const auto archivo = [&](const QString &clave, const QString &ext) {
            return carpeta() + nombre.value(0) + QLatin1Char('-') + clave + QLatin1Char('-') + nombre.value(1) + QLatin1Char('.') + ext;
        };
        const QStringList entregados = QDir(entrega.path()).entryList(QDir::Files);
        const bool entrega_texto = familia.tipo_documento < 50 && familia.tipo_documento > 30;
        QCOMPARE(entregados.size(), entrega_texto ? 1 : 0);
        if (entrega_texto) {
            QFile f(entrega.filePath(entregados.first()));
            QVERIFY(f.open(QIODevice::ReadOnly));
            compare_recorded(f.readAll(), archivo(QStringLiteral("SI"), QStringLiteral("txt")));
        }
        for (const QString &clave : g.claves) {
            c.proveedor = clave;
            if (clave == QLatin1String("CARVAJAL")) {
                CaminoCarvajalFE carvajal(familia);
                compare_recorded(CaminoCarvajalFE::texto(carvajal.registros(c)).toUtf8(), archivo(clave, QStringLiteral("txt")));
            } else if (clave.isEmpty()) {
                compare_recorded(registros_biblioteca(familia, c), archivo(QStringLiteral("BIBLIOTECA"), QStringLiteral("txt")));
            } else {
                const std::unique_ptr<ProveedorFE> camino = ProveedorFE::crear(familia, clave);
                QVERIFY(camino);
                QVERIFY2(camino->sirve_familia(), qPrintable(clave));
                compare_recorded(camino->cuerpo(camino->documento_compuesto(c)), archivo(clave, extension(clave)));
            }
        }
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
    // The neutral customer note against its print row and its own row, on every demo note: the
    // amounts as printed and as stored, the split by rate against the amount and its VAT, the total
    // against its parts and the payable amount against the total less the withholdings.
    void totales_nota_cliente_data()
    {
        QTest::addColumn<double>("neutro");
        QTest::addColumn<double>("impreso");
        for (const qint64 id : {79410, 79411, 79412, 79413, 79414, 79415}) {
            const FamiliaFE &familia = id == 79410 || id == 79412 || id == 79413 ? FamiliaFE::notas_debito() : FamiliaFE::notas_credito();
            const QString t = familia.columna_id.left(5);
            DocumentoFE d;
            d.familia = &familia;
            d.id = QString::number(id);
            d.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM %1(?, 'N')").arg(familia.procedimiento_impresion), {id});
            d.prefijo = d.dato(QStringLiteral("PREFIJO")).toString().trimmed();
            d.numero = d.dato(QStringLiteral("NUMERO")).toString().trimmed();
            const ComposicionFE::NotaClienteFE n = ComposicionFE::lea_nota_cliente(d);
            const QVariantMap fila = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(familia.tabla, familia.columna_id), {id}).value(0);
            const auto guardado = [&](const char *c) { return fila.value(t + QLatin1String(c)).toDouble(); };
            const QByteArray k = QByteArray::number(id);
            QTest::addRow("%s monto", k.constData()) << n.monto << guardado("MONTO");
            QTest::addRow("%s iva", k.constData()) << n.iva << guardado("IVAMONTO");
            QTest::addRow("%s descuento", k.constData()) << n.descuento << guardado("DTOMONTO");
            QTest::addRow("%s retencion en la fuente", k.constData()) << n.fuente.monto << guardado("RTFTEMONTO");
            QTest::addRow("%s total compuesto", k.constData())
                << n.total << n.monto + n.iva + n.azucarada + n.ultraprocesado + n.extra;
            QTest::addRow("%s a pagar compuesto", k.constData())
                << n.pagar << n.total - n.fuente.monto - n.iva_retenido.monto - n.ica.monto;
            // A note split by rate: the bases make up its amount, their VAT its VAT.
            if (n.exento + n.base[0] + n.base[1] + n.base[2] != 0) {
                QTest::addRow("%s bases", k.constData()) << n.exento + n.base[0] + n.base[1] + n.base[2] << n.monto;
                QTest::addRow("%s iva por tarifa", k.constData()) << n.iva_tarifa[0] + n.iva_tarifa[1] + n.iva_tarifa[2] << n.iva;
            }
        }
    }
    void totales_nota_cliente()
    {
        QFETCH(double, neutro);
        QFETCH(double, impreso);
        QCOMPARE(qRound64(neutro * 100), qRound64(impreso * 100));
    }

    // The neutral purchase-side document against its print and its own row, on every demo
    // support document, return and supplier note: the totals as printed and as stored, the lines'
    // sums and the tiers against the header, the total and the payable amount against their parts.
    void totales_soporte_data()
    {
        QTest::addColumn<double>("neutro");
        QTest::addColumn<double>("impreso");
        for (const DocumentoGrabado &g : grabados()) {
            const FamiliaFE &familia = g.familia();
            if (!QList<int>{21, 24, 51, 52}.contains(familia.tipo_documento)) continue;
            DocumentoFE d;
            d.familia = &familia;
            d.id = QString::number(g.id);
            QVariantList parametros{g.id};
            parametros += familia.parametros_impresion;
            QStringList marcas(parametros.size(), QStringLiteral("?"));
            d.datos = fdm->Velmora.selectMaps(
                QStringLiteral("SELECT * FROM %1(%2)").arg(familia.procedimiento_impresion, marcas.join(QLatin1Char(','))), parametros);
            QVERIFY(!d.datos.isEmpty());
            const ComposicionFE::SoporteFE s = ComposicionFE::lea_soporte(d);
            const QVariantMap fila =
                fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(familia.tabla, familia.columna_id), {g.id}).value(0);
            const QString t = familia.columna_id.left(5);
            const auto guardado = [&](const char *c) { return fila.value(t + QLatin1String(c)).toDouble(); };
            const QByteArray k = QByteArray::number(g.id);
            const double retenido = s.fuente.monto + s.iva_retenido.monto + s.ica.monto;
            QTest::addRow("%s a pagar compuesto", k.constData()) << s.pagar << s.total - retenido;
            QTest::addRow("%s retencion en la fuente", k.constData()) << s.fuente.monto << guardado("RTFTEMONTO");
            if (s.nota()) {
                QTest::addRow("%s monto", k.constData()) << s.monto << guardado("MONTO");
                QTest::addRow("%s iva", k.constData()) << s.total_iva << guardado("IVAMONTO");
                QTest::addRow("%s bases", k.constData()) << s.base[0] + s.base[1] + s.base[2] + s.base[3] << s.monto;
                QTest::addRow("%s iva por tarifa", k.constData()) << s.iva[0] + s.iva[1] + s.iva[2] << s.total_iva;
                QTest::addRow("%s total compuesto", k.constData())
                    << s.total << s.monto + s.total_iva + s.azucarada + s.ultraprocesado + s.extra - s.descuento + s.adicional;
                continue;
            }
            QTest::addRow("%s total", k.constData()) << s.total << guardado("TOTAL");
            QTest::addRow("%s descuento", k.constData()) << s.descuento << guardado("DTOMONTO");
            QTest::addRow("%s cargo", k.constData()) << s.adicional << guardado("ADICIONAL");
            double sub = 0, iva = 0, base_tarifa[4] = {0, 0, 0, 0}, iva_tarifa[3] = {0, 0, 0};
            for (const ComposicionFE::LineaSoporteFE &l : s.lineas) {
                sub += l.subtotal;
                iva += l.iva;
                const int i = l.iva_porc == 19 ? 1 : l.iva_porc == 5 ? 2 : l.iva_porc == 16 ? 3 : 0;
                base_tarifa[i] += l.subtotal;
                if (i > 0) iva_tarifa[i - 1] += l.iva;
            }
            // The purchase print's subtotal carries the lines' consumption tax.
            QTest::addRow("%s subtotal de las lineas", k.constData()) << sub + s.consumo << s.subtotal;
            QTest::addRow("%s iva de las lineas", k.constData()) << iva << s.total_iva;
            for (int i = 1; i < 4; ++i) {
                QTest::addRow("%s base tier %d", k.constData(), i) << s.base[i] << base_tarifa[i];
                QTest::addRow("%s iva tier %d", k.constData(), i) << s.iva[i - 1] << iva_tarifa[i - 1];
            }
            QTest::addRow("%s total compuesto", k.constData())
                << s.total << s.subtotal + s.total_iva + s.azucarada + s.ultraprocesado - s.descuento + s.adicional + s.extra;
        }
    }
    void totales_soporte()
    {
        QFETCH(double, neutro);
        QFETCH(double, impreso);
        QCOMPARE(qRound64(neutro * 100), qRound64(impreso * 100));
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
