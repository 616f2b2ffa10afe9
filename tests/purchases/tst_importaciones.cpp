// Import invoices on the demo company: the consult's costing of the stored lines, F11 posting
// the invoice into balanced vouchers of both books (the NIIF step from the opening year only,
// its errors under 1137), the closing posting 132 with its errors under 137, a second press
// opening the voucher, annulled and closed invoices, and the expenses added, refused, annulled
// and deleted with the totals following; the carriers' and deposits' names; the print's rows,
// its template (default, from file, without "Memo2", checked before saving) and its hand-over.

#include "tests/support/entorno.h"
#include "purchases/consfactpro.h"
#include "purchases/dmcmp.h"
#include "purchases/dmimport.h"
#include "purchases/imprfactpro.h"
#include "platform/canvas.h"

#include <QtTest>

class TstImportaciones : public QObject, public EntornoDemo
{
    Q_OBJECT

    std::unique_ptr<Tfdmcmp> cmp;
    std::unique_ptr<Tfdmimport> imp;

    QPair<double, double> libro(int tipo, int id, bool niif)
    {
        const QVariantList f = dm->Velmora.selectRow(
            QStringLiteral("SELECT COALESCE(SUM(D.CODE_DEBITO), 0), COALESCE(SUM(D.CODE_CREDITO), 0) FROM %1 D JOIN "
                           "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = ? AND E.ENCO_IDREF = ?")
                .arg(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE")),
            {tipo, id});
        return {f.value(0).toDouble(), f.value(1).toDouble()};
    }
    int vouchers(int tipo, int id)
    {
        return dm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = ? AND ENCO_IDREF = ?"),
                                  {tipo, id})
            .toInt();
    }
    QStringList textos() const { return dialogs->texts(); }

private slots:
    void init()
    {
        abra_entorno(10, true);
        cmp = std::make_unique<Tfdmcmp>();
        imp = std::make_unique<Tfdmimport>();
        Tcontabilizacion::revisar = nullptr;
        Tcontabilizacion::preguntar_interfaz = nullptr;
        limpie_dialogos();
    }
    void cleanup()
    {
        imp.reset();
        cmp.reset();
        cierre_entorno();
    }

    // The demo's open invoice: its three stored lines costed again give their stored totals
    // and FOB; the totals show merchandise net of taxes and expenses; annulled expenses do not
    // count; the id handed over is taken once.
    void costeoDeLaFactura()
    {
        Tfdmimport::id_factpro() = QStringLiteral("1");
        TConsultaFactpro c;
        QCOMPARE(c.abra(), TConsultaTipo::Apertura::Abierta);
        QVERIFY(Tfdmimport::id_factpro().isEmpty());
        QCOMPARE(c.lineas.recordCount(), 3);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(c.lineas_costeo()[r].total, c.lineas.rowValue(r, c.lineas.fieldIndex("FPDE_TOTAL")).toDouble());
            QCOMPARE(c.lineas_costeo()[r].fob, c.lineas.rowValue(r, c.lineas.fieldIndex("FPDE_FOB")).toDouble());
        }
        QCOMPARE(c.totales().total, 1450530.0);
        QCOMPARE(c.totales().fob, 306.9);
        QCOMPARE(c.totales().fletes, 2900.0);
        QCOMPARE(c.totales().seguros, 750.0);
        QCOMPARE(c.totales().otros, 100.0);
        QCOMPARE(c.totales().suma_mercancia, 1450530.0 - 219180 - 2900 - 750 - 100);
        QCOMPARE(c.gastos().size(), 3);
        QCOMPARE(c.totales().totgtos, 3650.0); // 2,900 + 750; the annulled 500 left out
        QVERIFY2(c.auditoria().startsWith("ID:1 Registro: ") && c.auditoria().size() > 20, qPrintable(c.auditoria()));
    }

    // F11 posts the invoice into a voucher balanced in both books, a second press opens it;
    // the closing of the closed invoice posts 132 (local book only); an annulled invoice posts
    // nothing and opens no expenses; the open one's closing does nothing.
    void contabilizacion()
    {
        TConsultaFactpro c;
        QCOMPARE(c.abra(1), TConsultaTipo::Apertura::Abierta);
        QCOMPARE(c.contabilice(), Tcontabilizacion::Accion::Comprobante);
        QVERIFY2(textos().isEmpty(), qPrintable(textos().join('|')));
        for (bool niif : {false, true}) {
            const auto [db, cr] = libro(137, 1, niif);
            QCOMPARE(db, cr);
            QCOMPARE(db, 1450530.0);
        }
        QCOMPARE(c.contabilice(), Tcontabilizacion::Accion::Comprobante);
        QCOMPARE(vouchers(137, 1), 1);
        QCOMPARE(c.contabilice_cierre(), Tcontabilizacion::Accion::Nada); // still open

        TConsultaFactpro cerrada;
        QCOMPARE(cerrada.abra(2), TConsultaTipo::Apertura::Abierta);
        QVERIFY(cerrada.cerrada());
        QCOMPARE(cerrada.contabilice_cierre(), Tcontabilizacion::Accion::Comprobante);
        QVERIFY2(textos().isEmpty(), qPrintable(textos().join('|')));
        const auto [db, cr] = libro(132, 2, false);
        QCOMPARE(db, 5000.0);
        QCOMPARE(cr, 5000.0);
        QCOMPARE(libro(132, 2, true).first, 0.0);
        QCOMPARE(cerrada.contabilice_cierre(), Tcontabilizacion::Accion::Comprobante);
        QCOMPARE(vouchers(132, 2), 1);
        QCOMPARE(vouchers(137, 2), 0);
        // Each voucher names its document once, without the padding of the longer name.
        QCOMPARE(dm->Velmora.scalar("SELECT ENCO_CONCEPTO FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 132 AND ENCO_IDREF = 2")
                     .toString(),
                 QStringLiteral("Cierre importación FI0000002"));
        QCOMPARE(dm->Velmora.scalar("SELECT ENCO_CONCEPTO FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 137 AND ENCO_IDREF = 1")
                     .toString(),
                 QStringLiteral("Factura de importación FI0000001"));
        TConsultaFactpro::Gasto g;
        QVERIFY(!cerrada.nuevo_gasto(g));
        g.tipo = "1", g.nit = "811044882";
        QCOMPARE(cerrada.grabe_gasto(g), TConsultaFactpro::Grabacion::Rechazado);

        TConsultaFactpro anulada;
        QCOMPARE(anulada.abra(3), TConsultaTipo::Apertura::Abierta);
        QVERIFY(anulada.razon().startsWith("Pedido duplicado con el proveedor"));
        QCOMPARE(anulada.contabilice(), Tcontabilizacion::Accion::Nada);
        QCOMPARE(anulada.contabilice_cierre(), Tcontabilizacion::Accion::Nada);
        QVERIFY(!anulada.abra_gastos());
        QCOMPARE(vouchers(137, 3), 0);
    }

    // The NIIF step runs from the opening year with the local posting id; a year before runs the
    // local step only. Local errors are read under 137, NIIF ones under 1137, the closing's
    // under 137; the posting id still comes back.
    void erroresYAnoNiif()
    {
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", "2027");
        const int i137 = dm->Velmora.scalar("SELECT INCO_ID FROM INTERFAZ_COMPRAS WHERE TIDO_COD = 137").toInt();
        const int i132 = dm->Velmora.scalar("SELECT INCO_ID FROM INTERFAZ_COMPRAS WHERE TIDO_COD = 132").toInt();
        int idcnt = imp->contabilice_facturai(1, i137, QDate(2026, 3, 2));
        QVERIFY(idcnt > 0);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ? AND CNDE_ITEM > 100000", {idcnt}).toInt(), 0);
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", "2026");
        idcnt = imp->contabilice_facturai(1, i137, QDate(2026, 3, 2));
        QVERIFY(dm->Velmora.scalar("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ? AND CNDE_ITEM > 100000", {idcnt}).toInt() > 0);
        QVERIFY(textos().isEmpty());

        // A NIIF account without equivalent is a NIIF error (1137); a local one a 137 error.
        sql("UPDATE INTERFAZ_COMPRAS SET INCO_CTAIVA = '999999' WHERE TIDO_COD = 137");
        idcnt = imp->contabilice_facturai(1, i137, QDate(2026, 3, 2));
        QVERIFY(idcnt > 0);
        QCOMPARE(textos().size(), 1);
        QVERIFY(textos().first().startsWith("Se presentaron los siguientes errores en la contabilización: "));
        QVERIFY(dm->Velmora.scalar("SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 137 AND ERRO_IDDOC = 1").toInt() > 0);
        limpie_dialogos();

        sql("UPDATE TIPO_GASTOS_IMPORTACION SET TIGI_CTAGASTO = '999997'");
        idcnt = imp->contabilice_cierrefaci(2, i132, QDate(2026, 3, 20));
        QVERIFY(idcnt > 0);
        QCOMPARE(textos().size(), 1);
        QVERIFY(textos().first().contains("999997"));
        QVERIFY(dm->Velmora.scalar("SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 137 AND ERRO_IDDOC = 2").toInt() > 0);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 132").toInt(), 0);
    }

    // A new expense: its type and NIT checked (nothing stored when refused), its withholdings
    // from the supplier, stored at once; then annulled and deleted, each after its question;
    // after each the totals follow.
    void gastos()
    {
        TConsultaFactpro c;
        QCOMPARE(c.abra(1), TConsultaTipo::Apertura::Abierta);
        QVERIFY(c.abra_gastos());
        const int antes = dm->Velmora.scalar("SELECT COUNT(*) FROM FACTURA_PROFORMA_GASTOS").toInt();

        TConsultaFactpro::Gasto g;
        QVERIFY(c.nuevo_gasto(g));
        QCOMPARE(g.item, 4);
        QCOMPARE(c.grabe_gasto(g), TConsultaFactpro::Grabacion::Descartado); // no type
        g.tipo = "99";
        g.nit = "811044882";
        QCOMPARE(c.grabe_gasto(g), TConsultaFactpro::Grabacion::Rechazado);
        QCOMPARE(textos(), QStringList{"Tipo de gasto no valido"});
        limpie_dialogos();
        g.tipo = "1";
        g.nit = "123";
        QCOMPARE(c.grabe_gasto(g), TConsultaFactpro::Grabacion::Rechazado);
        QCOMPARE(textos(), QStringList{"Tercero no encontrado"});
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM FACTURA_PROFORMA_GASTOS").toInt(), antes);
        limpie_dialogos();

        g.nit = "811044882";
        QVERIFY(c.valide_nit(g));
        QCOMPARE(g.nombre, QStringLiteral("PINTURAS Y ACABADOS DEL VALLE S.A."));
        QCOMPARE(g.c.rtfteporc, 2.5);
        QCOMPARE(g.c.rticaporc, 0.7);
        g.concepto = "Bodegaje en puerto";
        g.c.baseex = 100;
        g.c.basegr = 200;
        const auto &t = c.tipos_gasto()[1];
        CosteoImportacion::cambie_bases(g.c, t.liquidacion, t.imptos);
        CosteoImportacion::cambie_iva(g.c, 19.0);
        QCOMPARE(c.grabe_gasto(g), TConsultaFactpro::Grabacion::Grabado);
        QVERIFY2(textos().isEmpty(), qPrintable(textos().join('|')));
        const QVariantList fila = dm->Velmora.selectRow(
            "SELECT FPGA_VALOR, FPGA_VALORCPES, FPGA_BASERET, FPGA_IVAMONTO, FPGA_RTIVAMONTO, FPGA_RTFTEMONTO, FPGA_RTICAMONTO, "
            "TERC_NOM, FPGA_ANULADO FROM FACTURA_PROFORMA_GASTOS WHERE FAPO_ID = 1 AND FPGA_ITEM = 4");
        QCOMPARE(fila.value(0).toDouble(), 300.0);
        QCOMPARE(fila.value(1).toDouble(), 300.0);
        QCOMPARE(fila.value(2).toDouble(), 300.0);
        QCOMPARE(fila.value(3).toDouble(), 38.0);
        QCOMPARE(fila.value(4).toDouble(), 5.7);  // 15 % of the VAT
        QCOMPARE(fila.value(5).toDouble(), 7.5);
        QCOMPARE(fila.value(6).toDouble(), 0.21); // 0.7 per thousand of 300
        QCOMPARE(fila.value(8).toString(), QStringLiteral("N"));
        QCOMPARE(c.totales().totgtos, 3950.0);
        QCOMPARE(dm->Velmora.scalar("SELECT FAPO_TOTGTOS FROM FACTURA_PROFORMA WHERE FAPO_ID = 1").toDouble(), 3950.0);

        // "No" keeps it; "Yes" annuls it, then deletes it.
        dialogs->answers = {DialogService::No};
        QVERIFY(!c.borre_gasto(4));
        QCOMPARE(textos(), QStringList{"Esta seguro de borrar el gasto Bodegaje en puerto?"});
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        QVERIFY(c.borre_gasto(4));
        QCOMPARE(c.totales().totgtos, 3650.0);
        QCOMPARE(dm->Velmora.scalar("SELECT FPGA_ANULADO FROM FACTURA_PROFORMA_GASTOS WHERE FAPO_ID = 1 AND FPGA_ITEM = 4").toString(),
                 QStringLiteral("S"));
        dialogs->answers = {DialogService::Yes};
        QVERIFY(c.borre_gasto(4));
        QCOMPARE(textos().last(), QStringLiteral("Esta seguro de eliminar el gasto Bodegaje en puerto?"));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM FACTURA_PROFORMA_GASTOS WHERE FAPO_ID = 1 AND FPGA_ITEM = 4").toInt(), 0);
        QCOMPARE(c.gastos().size(), 3);
        QCOMPARE(c.totales().totgtos, 3650.0);
        // The header and lines were never written.
        QCOMPARE(dm->Velmora.scalar("SELECT FAPO_TOTAL FROM FACTURA_PROFORMA WHERE FAPO_ID = 1").toDouble(), 1450530.0);
    }

    // Three lines give three rows with the same header; the hand-over is taken once, so a second
    // print without a new id reads no rows.
    void impresionFilas()
    {
        imp->id_factpro_imprimir = QStringLiteral("1");
        TImprFactpro t;
        QCOMPARE(t.id(), qint64(1));
        QVERIFY(imp->id_factpro_imprimir.isEmpty());
        QCOMPARE(t.filas().size(), 3);
        for (const QVariantMap &f : t.filas()) {
            QCOMPARE(f.value("NUMERO").toString().trimmed(), QStringLiteral("0000001"));
            QCOMPARE(f.value("TOTALFAC").toDouble(), 1450530.0);
            QCOMPARE(f.value("TOTGASTOS").toDouble(), 3650.0);
        }
        QCOMPARE(t.filas()[1].value("ARTICULO").toString(), QStringLiteral("A000002"));
        TImprFactpro otra;
        QCOMPARE(otra.filas().size(), 0);
    }

    // Without a file the built-in template prints the company in "Memo2", the header and one
    // row per line; a template file without "Memo2" prints without the name and without error;
    // the editor's save refuses a template that would not print and keeps the file.
    void impresionPlantilla()
    {
        const QString carpeta = env->appDir();
        QFile::remove(TImprFactpro::ruta_plantilla(carpeta));
        const QString compania = fdm->configuracion("GENERAL", "GENERAL", "NOMBRE COMPANIA");
        QVERIFY(!compania.isEmpty());
        {
            TImprFactpro t(1, carpeta);
            PlantillaReporte &p = t.prepare();
            QVERIFY(!p.desde_archivo());
            RecordingCanvas c;
            p.dibuje(c);
            QVERIFY(c.find(compania).page > 0);
            QVERIFY(c.find("ARTICULO DEMO 3").page > 0);
            int items = 0;
            for (const auto &x : c.texts())
                if (x.text.startsWith("A00000")) ++items;
            QCOMPARE(items, 3);
        }
        const QByteArray sin = R"({"datos": "frxDBDataset1", "titulo": "Importación {PREF}{NUMERO}",
            "columnas": [{"titulo": "Artículo", "campo": "ARTICULO"}]})";
        TImprFactpro t(1, carpeta);
        QVERIFY(t.plantilla().guarde(sin));
        PlantillaReporte &p = t.prepare();
        QVERIFY(p.desde_archivo());
        RecordingCanvas c;
        p.dibuje(c);
        QVERIFY(c.find("Importación FI0000001").page > 0);
        QCOMPARE(c.find(compania).page, 0);
        QVERIFY(c.find("A000003").page > 0);
        QVERIFY(textos().isEmpty());

        QVERIFY(!t.plantilla().guarde("{\"columnas\": [{\"titulo\": \"x\"}]"));
        QVERIFY(!t.plantilla().error().isEmpty());
        QVERIFY(!t.plantilla().guarde("{\"columnas\": [{\"titulo\": \"x\"}]}"));
        QFile f(TImprFactpro::ruta_plantilla(carpeta));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), sin);
    }

    // An article's movements name each live import invoice by its prefix and number, the row
    // the user opens the consult from.
    void movimientosDelArticulo()
    {
        QStringList filas;
        for (const QVariantList &r : dm->Velmora.select(
                 "SELECT FECHA, PREFIJO, NUMERO FROM MOVARTI_CANTIDADES('A000001', DATE '2026-01-01', DATE '2026-12-31', 'N', 'N', 0) "
                 "WHERE TIPODOC = 'FACT IMPORT'"))
            filas << r[0].toDate().toString("yyyy/MM/dd") + " " + r[1].toString().trimmed() + " " + r[2].toString().trimmed();
        QCOMPARE(filas, (QStringList{"2026/02/16 FI 0000002", "2026/03/02 FI 0000001"}));
    }

    // Carriers and deposits: the third party's name, and the deposit's code remembered.
    void transportadoresYDepositos()
    {
        QCOMPARE(imp->nombre_transportador("811044882"), QStringLiteral("PINTURAS Y ACABADOS DEL VALLE S.A."));
        QCOMPARE(imp->nombre_transportador("900555111"), QString());
        QCOMPARE(imp->nombre_deposito(12), QStringLiteral("ACEROS DEL CARIBE S.A.S."));
        QCOMPARE(imp->deposito_encontrado, 12);
        QCOMPARE(imp->nombre_deposito(77), QString());
        QCOMPARE(imp->deposito_encontrado, 0);
    }
};

QTEST_MAIN(TstImportaciones)
#include "tst_importaciones.moc"
