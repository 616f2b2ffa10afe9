// The delimited-file import on the demo company: articles (existing codes gain only their new
// bar code and unit, the VAT rate by percentage, refused lines by their number, automatic codes,
// the copy of this run's articles to the related companies), groups and brands, and the opening
// stock entry (unknown codes listed, a bad line or a cancel stores nothing and keeps the number).

#include "tests/support/entorno.h"
#include "catalog/dmart.h"
#include "catalog/replica.h"
#include "platform/fbobservador.h"
#include "platform/exchangelog.h"
#include "stock/importacion.h"

#include <QFile>
#include <QtTest>

class TstImportacion : public QObject, public EntornoDemo
{
    Q_OBJECT

    QString archivo(const QByteArray &datos)
    {
        const QString r = env->root() + QStringLiteral("/importar%1.csv").arg(++m_archivos);
        QFile f(r);
        f.open(QIODevice::WriteOnly);
        f.write(datos);
        return r;
    }
    TImportacionInventario::Resultado importe(int tipo, const QByteArray &datos, char sep = ',', char delim = 0,
                                              const TImportacionInventario::Documento &d = {},
                                              QList<TImportacionInventario::Mapeo> mapeo = {})
    {
        TImportacionInventario imp;
        TImportacionInventario::Archivo a;
        a.ruta = archivo(datos);
        a.separador = sep;
        a.delimitador = delim;
        if (mapeo.isEmpty()) mapeo = TImportacionInventario::mapeo(tipo);
        return imp.importe(tipo, mapeo, a, d);
    }
    static QList<qint64> lineas(const TImportacionInventario::Resultado &r)
    {
        QList<qint64> l;
        for (const auto &x : r.rechazos) l << x.linea;
        return l;
    }
    TImportacionInventario::Documento entrada(const QString &ivainc = QStringLiteral("N"))
    {
        TImportacionInventario::Documento d;
        d.fecha = QDate(2026, 12, 1);
        d.prefijo = QStringLiteral("EN00");
        d.numero = dm->Velmora.scalar("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = 11 AND PREF_PRE = 'EN00'").toString();
        d.bodega = QStringLiteral("01");
        d.ivainc = ivainc;
        return d;
    }
    int entradas() { return dm->Velmora.scalar("SELECT COUNT(*) FROM ENTRADAS").toInt(); }
    int m_archivos = 0;

private slots:
    void initTestCase()
    {
        copias_compania = {QStringLiteral("02")};
        abra_entorno(8);
        configure("INVENTARIO", "ARTICULOS", "CODIFICAR CON NUMERACION CONSECUTIVA", "NO");
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    // The layouts of the four kinds in column order, named through NOMBRES_CAMPOS.
    void layouts()
    {
        QCOMPARE(TImportacionInventario::tipos().size(), 4);
        for (int t = 0; t < 4; ++t) QVERIFY(!TImportacionInventario::mapeo(t).isEmpty());
        const auto m = TImportacionInventario::mapeo(TImportacionInventario::Saldos);
        QCOMPARE(m.first().dato, QStringLiteral("ENDE_CODBAR"));
        QCOMPARE(m.first().nombre, QStringLiteral("Artículo o código de barras"));
        QVERIFY(std::is_sorted(m.begin(), m.end(), [](auto &a, auto &b) { return a.columna < b.columna; }));
    }

    // Rows are independent: the header line, a grouped number, a price in letters and a group the
    // company lacks are listed by their line numbers, the other lines are stored; an existing code
    // gains only its new bar code and unit; ARTI_IVA takes the lowest rate code of that
    // percentage, "0" when none has it.
    void articles()
    {
        env->companySql("INSERT INTO TARIFA_IVA (TAIV_COD, TAIV_NOMBRE, TAIV_PORC) VALUES ('12', 'IVA 19% B', 19)");
        const QString antes = dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000001'").toString();
        const QByteArray datos = "CODIGO,DESCRIPCION,GRUPO,SUBGRUPO,MARCA,UNIDAD,IVA,PRECIO,BARRAS,UNIDAD2,FC,FP\r\n"
                                 "N1,NUEVO UNO,01,01,M1,UND,19,1500,7709990001,CAJ,12,10\r\n"
                                 "A000001,OTRA DESCRIPCION,01,,,UND,0,99,BAR-NUEVA,PAQ,6,5\r\n"
                                 "N2,NUEVO DOS,02,,,UND,7,100,,,,\r\n"
                                 ",,,,\r\n"
                                 "N3,\"TUBO 1/2\" PVC,03,,,UND,5,10,,,,\r\n"
                                 "N4,AGRUPADO,01,,,UND,19,1.234.5,,,,\r\n"
                                 "N5,DESPUES,01,,,UND,5,10,7709990001,,,\r\n"
                                 "A000001,REPETIDA,01,,,UND,0,99,BAR-NUEVA,PAQ,6,5\r\n"
                                 "N6,SIN GRUPO,UND,,,UND,19,10,,,,\r\n"
                                 "N7,PRECIO LETRAS,01,,,UND,19,abc,,,,\r\n";
        const auto r = importe(TImportacionInventario::Articulos, datos);
        QVERIFY(r.grabado);
        QCOMPARE(lineas(r), (QList<qint64>{1, 7, 8, 10, 11}));
        QVERIFY2(r.rechazos[1].motivo.contains("1.234.5"), qPrintable(r.rechazos[1].motivo));
        QVERIFY2(r.rechazos[3].motivo.contains("\"UND\"") && r.rechazos[3].motivo.contains("Grupo"), qPrintable(r.rechazos[3].motivo));
        QVERIFY2(r.rechazos[4].motivo.contains("abc"), qPrintable(r.rechazos[4].motivo));
        QCOMPARE(r.articulos_nuevos, (QStringList{"N1", "N2", "N3"}));
        QCOMPARE(dm->Velmora.select("SELECT ARTI_COD, TAIV_COD, ARTI_PRECIO, GRUP_COD, ARTI_EXIST, ESAR_COD FROM ARTICULO "
                                    "WHERE ARTI_COD IN ('N1', 'N2') ORDER BY 1"),
                 (QList<QVariantList>{{"N1", "12", 1500.0, "01", "B", "A"}, {"N2", "0", 100.0, "02", "B", "A"}}));
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'N3'").toString(),
                 QStringLiteral("\"TUBO 1/2\" PVC"));
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000001'").toString(), antes);
        QCOMPARE(dm->Velmora.select("SELECT COBA_DES, COBA_UNIDAD FROM BARRAS_ARTICULO WHERE ARTI_COD = 'A000001' AND "
                                    "COBA_COD = 'BAR-NUEVA'"),
                 (QList<QVariantList>{{antes, "UND"}}));
        QCOMPARE(dm->Velmora.select("SELECT UNAR_FACCAN, UNAR_FACPRE FROM UNIDAD_ARTICULO WHERE ARTI_COD = 'A000001' AND "
                                    "UNAR_UNIDAD = 'PAQ'"),
                 (QList<QVariantList>{{6.0, 5.0}}));
        QCOMPARE(dm->Velmora.select("SELECT ARTI_COD, COBA_DES FROM BARRAS_ARTICULO WHERE COBA_COD = '7709990001'"),
                 (QList<QVariantList>{{"N1", "NUEVO UNO"}}));
        // Line 8: a bar code another article holds is refused by the database, with its article.
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'N5'").toInt(), 0);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'CODIGO'").toInt(), 0);
        QVERIFY(TImportacionInventario::informe(r).startsWith("Importación finalizada."));
        QVERIFY(TImportacionInventario::informe(r).contains("Línea 7: "));
    }

    // Lines are loaded in blocks of 64 whose articles are read ahead in one call: a code stored by
    // an earlier line of the same block (line 3) or of an earlier block (line 70) gains only its
    // new bar code, described as stored; a code too long for the column (line 130) is refused
    // with its reason and the rest of its block still stores, a repeated code (line 131) too.
    void linesOfABlock()
    {
        QByteArray datos;
        for (int i = 1; i <= 140; ++i) {
            QByteArray codigo = "Q" + QByteArray::number(i).rightJustified(3, '0');
            QByteArray barra = "QB" + QByteArray::number(i).rightJustified(3, '0');
            if (i == 3) codigo = "Q001", barra = "QB001-2";
            if (i == 70) codigo = "Q002", barra = "QB002-2";
            if (i == 130) codigo = "Q" + QByteArray(24, '9');
            if (i == 131) codigo = "Q129", barra = "QB129-2";
            datos += codigo + ",LEIDO " + QByteArray::number(i) + ",01,,,UND,19,10," + barra + ",,,\n";
        }
        const auto r = importe(TImportacionInventario::Articulos, datos);
        QCOMPARE(lineas(r), QList<qint64>{130});
        QVERIFY2(r.rechazos[0].motivo.contains("admite 20"), qPrintable(r.rechazos[0].motivo));
        QCOMPARE(r.guardadas, 139);
        QCOMPARE(r.articulos_nuevos.size(), 136);
        QCOMPARE(dm->Velmora.select("SELECT ARTI_COD, COBA_COD, COBA_DES FROM BARRAS_ARTICULO WHERE ARTI_COD IN ('Q001', "
                                    "'Q002', 'Q129') ORDER BY 2"),
                 (QList<QVariantList>{{"Q001", "QB001", "LEIDO 1"}, {"Q001", "QB001-2", "LEIDO 1"},
                                      {"Q002", "QB002", "LEIDO 2"}, {"Q002", "QB002-2", "LEIDO 2"},
                                      {"Q129", "QB129", "LEIDO 129"}, {"Q129", "QB129-2", "LEIDO 129"}}));
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'Q140'").toString(), QStringLiteral("LEIDO 140"));
    }

    // "GRUPO" coding with four digits numbers each group's new articles after its greatest code,
    // the earlier lines of the same file included, a refused line taking no number; the copy to the related companies takes the
    // articles of this run only (not another article registered today), and an unreachable
    // company is queued with its message. Each copy statement is logged in REPLICA.TXT.
    void codingAndCopy()
    {
        configure("INVENTARIO", "ARTICULOS", "CODIFICAR CON NUMERACION CONSECUTIVA", "GRUPO");
        configure("INVENTARIO", "ARTICULOS", "NUMERO DE CARACTERES DEL CODIGO CONSECUTIVO AUTOMATICO", "4");
        configure("INVENTARIO", "ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", "SI");
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", "SYSDBA");
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'N'");
        env->companySql("UPDATE OR INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                        "('02', 'COMPANIA NORTE', ?, 'S') MATCHING (RPCO_COD)", {env->location()});
        env->companySql("UPDATE OR INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                        "('03', 'COMPANIA SUR', ?, 'S') MATCHING (RPCO_COD)", {env->root() + "/no-existe"});
        env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, GRUP_COD, ARTI_UNIDAD) VALUES ('040041', 'OTRO DE HOY', '04', 'UND')");
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        // Line 2 is refused (a bar code another article holds): its number is not used up.
        const auto r = importe(TImportacionInventario::Articulos, "X,PRIMERO,04,,,UND,19,10,,,,\n"
                                                                  "R,RECHAZADO,04,,,UND,19,10,7709990001,,,\n"
                                                                  "Y,SEGUNDO,04,,,UND,19,10,,,,\n"
                                                                  "Z,SIN ARTICULOS,05,,,UND,19,10,,,,\n");
        QCOMPARE(lineas(r), QList<qint64>{2});
        QCOMPARE(r.articulos_nuevos, (QStringList{"040042", "040043", "050001"}));
        QCOMPARE(r.companias_copiadas, 1);
        FbConnection otra("otra");
        otra.setDatabase(env->companyDb("02"));
        otra.setUser("SYSDBA");
        otra.connect();
        QCOMPARE(otra.select("SELECT ARTI_COD, ARTI_DES FROM ARTICULO WHERE ARTI_COD IN ('040041', '040042', '040043', "
                             "'050001') ORDER BY 1"),
                 (QList<QVariantList>{{"040042", "PRIMERO"}, {"040043", "SEGUNDO"}, {"050001", "SIN ARTICULOS"}}));
        otra.disconnect();
        QCOMPARE(dm->Velmora.select("SELECT ARTI_COD, RPAE_CIA, RPAE_TIPO FROM REPLICA_ARTICULO_ESTADO ORDER BY ARTI_COD"),
                 (QList<QVariantList>{{"040042", "03", "A"}, {"040043", "03", "A"}, {"050001", "03", "A"}}));
        QVERIFY(dialogs->texts().contains(QStringLiteral("No se pudo entablar la conexión con COMPANIA SUR")));
        QFile log(ExchangeLog::path(QStringLiteral("\\REPLICA.TXT")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString t = QString::fromUtf8(log.readAll());
        QVERIFY(t.contains(",02,UPDATE OR INSERT INTO ARTICULO (ARTI_COD, ARTI_DES"));
        QVERIFY(t.contains("[040042, PRIMERO, 04, NULL, NULL,"));
        configure("INVENTARIO", "ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", "NO");
        configure("INVENTARIO", "ARTICULOS", "CODIFICAR CON NUMERACION CONSECUTIVA", "NO");
    }

    // Groups carry over from line to line; brands already there are left alone; a value the
    // column cannot hold is listed and the rest stored; an unchecked data is not imported.
    void groupsAndBrands()
    {
        auto r = importe(TImportacionInventario::Grupos, "G9;GRUPO NUEVE;S1;SUB UNO\n;;S2;SUB DOS\nG8;GRUPO OCHO;;\n"
                                                         "G7;GRUPO CON NOMBRE DEMASIADO LARGO PARA LA COLUMNA QUE LO GUARDA EN LA BASE;;\n",
                         ';');
        QCOMPARE(lineas(r), QList<qint64>{4});
        QCOMPARE(dm->Velmora.select("SELECT GRUP_COD, GRUP_NOM FROM GRUPO WHERE GRUP_COD IN ('G7', 'G8', 'G9') ORDER BY 1"),
                 (QList<QVariantList>{{"G8", "GRUPO OCHO"}, {"G9", "GRUPO NUEVE"}}));
        QCOMPARE(dm->Velmora.select("SELECT SUBG_COD, SUBG_NOM FROM SUBGRUPO WHERE GRUP_COD = 'G9' ORDER BY 1"),
                 (QList<QVariantList>{{"S1", "SUB UNO"}, {"S2", "SUB DOS"}}));

        auto mapeo = TImportacionInventario::mapeo(TImportacionInventario::Marcas);
        for (auto &m : mapeo)
            if (m.dato == QLatin1String("MARC_NOM")) m.importar = false;
        r = importe(TImportacionInventario::Marcas, "'M9'\t'MARCA NUEVE'\nM1\tOTRO NOMBRE\nM8888888\tLARGA\n", '\t', '\'', {},
                    mapeo);
        QCOMPARE(lineas(r), QList<qint64>{3});
        QCOMPARE(dm->Velmora.select("SELECT MARC_NOM FROM MARCAS WHERE MARC_COD = 'M9'"), (QList<QVariantList>{{QVariant()}}));
        QCOMPARE(dm->Velmora.scalar("SELECT MARC_NOM FROM MARCAS WHERE MARC_COD = 'M1'").toString(), QStringLiteral("ACME"));
    }

    // One type-11 entry: an unknown code is listed, written to ERRORES.TXT and left out; the
    // header takes the file's third party and concept; amounts by the entry's VAT mode; the
    // number advances; nothing is posted. A file without lines saves an entry without lines.
    void openingStock()
    {
        TImportacionInventario::Documento d = entrada();
        QVERIFY(TImportacionInventario::revise_documento(d).isEmpty());
        const QString numero = d.numero;
        const int antes = entradas();
        const auto r = importe(TImportacionInventario::Saldos,
                               "A000002,2,,1000,,,900123456,SALDOS 2026\nNOEXISTE,1,,5\nA000004,1,,500,,,,\n", ',', 0, d);
        QVERIFY(r.grabado);
        QCOMPARE(lineas(r), QList<qint64>{2});
        QCOMPARE(r.rechazos[0].motivo, QStringLiteral("Código de articulo no existe NOEXISTE"));
        QVERIFY(env->errorLog().contains("Código de articulo no existe NOEXISTE"));
        QCOMPARE(entradas(), antes + 1);
        QCOMPARE(dm->Velmora.select("SELECT PREF_PRE, ENTR_NUMERO, TERC_NIT, ENTR_NOMTERC, ENTR_CONC, ENTR_IMPTOS, BODE_COD "
                                    "FROM ENTRADAS WHERE ENTR_ID = ?", {r.id_entrada}),
                 (QList<QVariantList>{{"EN00", numero, "900123456", ter->nom_tercero("900123456"), "SALDOS 2026", "N", "01"}}));
        QVERIFY(!ter->nom_tercero("900123456").isEmpty());
        QCOMPARE(dm->Velmora.select("SELECT ENDE_ITEM, ARTI_COD, ENDE_UNIDAD, ENDE_CANT, ENDE_IVAPORC, ENDE_IVAMONTO, "
                                    "ENDE_TOTAL FROM ENTRADAS_DETALLE WHERE ENTR_ID = ? ORDER BY 1", {r.id_entrada}),
                 (QList<QVariantList>{{1, "A000002", "ROL", 2.0, 19.0, 380.0, 2380.0},
                                      {2, "A000004", "PAR", 1.0, 19.0, 95.0, 595.0}}));
        QCOMPARE(dm->Velmora.scalar("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = 11 AND PREF_PRE = 'EN00'").toString(),
                 Tfdm::complete_numero(QString::number(numero.toInt() + 1)));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 11 AND ENCO_IDREF = ?",
                                    {r.id_entrada}).toInt(), 0);
        QVERIFY(dm->Velmora.scalar("SELECT COUNT(*) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 11 AND MVAR_IDREF = ?",
                                   {r.id_entrada}).toInt() > 0);
        // The used number is refused in step 1.
        d.numero = numero;
        QVERIFY(TImportacionInventario::revise_documento(d).contains("ya fue registrado"));

        // Costs that include VAT: 2000 holds 319.33 of VAT; an empty file gives an entry without lines.
        const auto s = importe(TImportacionInventario::Saldos, "A000002;2;;1000\n", ';', 0, entrada("S"));
        QCOMPARE(dm->Velmora.select("SELECT ENDE_IVAMONTO, ENDE_TOTAL FROM ENTRADAS_DETALLE WHERE ENTR_ID = ?", {s.id_entrada}),
                 (QList<QVariantList>{{319.33, 2000.0}}));
        const auto v = importe(TImportacionInventario::Saldos, "", ',', 0, entrada());
        QVERIFY(v.grabado);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ENTRADAS_DETALLE WHERE ENTR_ID = ?", {v.id_entrada}).toInt(), 0);
        QCOMPARE(dm->Velmora.scalar("SELECT ENTR_CONC FROM ENTRADAS WHERE ENTR_ID = ?", {v.id_entrada}).toString(),
                 QStringLiteral("SALDOS INCIALES DE INVENTARIO"));
    }

    // The opening stock's lines are checked a block at a time (one call a block of 64 lines): each
    // stored line has the article, unit, factor and taxes the line's own checks give, its unit from
    // the file, its bar code or its article, the same code under other units in one block, an
    // unknown code and the same lines again in the second block.
    void openingStockReadAhead()
    {
        struct Caso
        {
            QByteArray linea;
            QString articulo, unidad; // what the line's own checks give
            double factor, iva, consumo;
        };
        const QList<Caso> casos{
            {"7711000000005,1,,100", "A000005", "CAJ", 12, 19, 50}, // the box's bar code
            {"A000005,2,CAJ,100", "A000005", "CAJ", 12, 19, 50},
            {"A000005,1,DOC,100", "A000005", "DOC", 12, 19, 50},
            {"A000005,1,,100", "A000005", "", 1, 19, 50},
            {"A000005,1,XYZ,100", "A000005", "XYZ", 1, 19, 50}, // a unit the article does not have
            {"A000006,3,,100", "A000006", "", 1, 19, 0},
        };
        QByteArray datos;
        for (const Caso &c : casos) datos += c.linea + "\n";
        for (int i = int(casos.size()); i < 66; ++i) datos += "A000002,1,,10\n";
        datos += "NOEXISTE,1,,5\n";
        for (const Caso &c : casos) datos += c.linea + "\n";
        FbConteoSentencias conteo;
        const auto r = importe(TImportacionInventario::Saldos, datos, ',', 0, entrada());
        QVERIFY(r.grabado);
        QCOMPARE(lineas(r), QList<qint64>{67});
        QCOMPARE(r.guardadas, 72);
        QCOMPARE(conteo.veces("FACTOR_UNIDAD_CANT"), 2); // one call for each of the two blocks
        QCOMPARE(conteo.veces("TARIFA_IVA"), 2);
        const auto filas = dm->Velmora.select("SELECT ENDE_ITEM, ARTI_COD, ENDE_CODBAR, ENDE_UNIDAD, ENDE_FACTOR, ENDE_IVAPORC, "
                                              "ENDE_CONSUMO FROM ENTRADAS_DETALLE WHERE ENTR_ID = ? ORDER BY 1",
                                              {r.id_entrada});
        QCOMPARE(filas.size(), 72);
        for (int k = 0; k < 2 * casos.size(); ++k) {
            const Caso &c = casos[k % casos.size()];
            const int item = k < casos.size() ? k + 1 : 66 + k - int(casos.size()) + 1;
            const QVariantList &f = filas[item - 1];
            // The line's own checks, outside any import, give what was stored.
            QString cod, des, und;
            fdmart->busque_articulo(QString::fromLatin1(c.linea.split(',')[0]), cod, des, und);
            const QString unidad = c.unidad.isEmpty() ? und : c.unidad;
            double iva = 0, consumo = 0;
            fdmart->imptos_articulo(cod, iva, consumo);
            QCOMPARE(cod, c.articulo);
            QCOMPARE(f.value(1).toString(), cod);
            QCOMPARE(f.value(3).toString(), unidad);
            QCOMPARE(f.value(4).toDouble(), fdmart->factor_unidad(cod, unidad));
            QCOMPARE(f.value(4).toDouble(), c.factor);
            QCOMPARE(f.value(5).toDouble(), iva);
            QCOMPARE(f.value(5).toDouble(), c.iva);
            QCOMPARE(f.value(6).toDouble(), consumo);
            QCOMPARE(f.value(6).toDouble(), c.consumo);
        }
    }

    // A bad line (a quantity with letters, a line of too many columns) or a cancel stores
    // nothing and leaves the number as it was; every bad line is listed.
    void openingStockStoresNothing()
    {
        const auto actual = [&] {
            return dm->Velmora.scalar("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = 11 AND PREF_PRE = 'EN00'").toString();
        };
        const QString numero = actual();
        const int antes = entradas();
        const QByteArray largo = "A000002" + QByteArray(",1").repeated(60) + "\n";
        auto r = importe(TImportacionInventario::Saldos, "A000002,2,,1000\nA000004,dos,,500\n" + largo, ',', 0, entrada());
        QVERIFY(!r.grabado);
        QCOMPARE(lineas(r), (QList<qint64>{2, 3}));
        QVERIFY(TImportacionInventario::informe(r).startsWith("La importación no grabó ningún dato"));
        QCOMPARE(entradas(), antes);
        QCOMPARE(actual(), numero);

        TImportacionInventario imp;
        int avisos = 0;
        imp.progreso = [&](int, const QString &) { ++avisos; };
        imp.cancelar = [&] { return avisos >= 3; };
        TImportacionInventario::Archivo a;
        QByteArray muchas;
        for (int i = 0; i < 500; ++i) muchas += "A000002,1,,10\n";
        a.ruta = archivo(muchas);
        r = imp.importe(TImportacionInventario::Saldos, TImportacionInventario::mapeo(3), a, entrada());
        QVERIFY(r.cancelado);
        QVERIFY(r.leidas < 500);
        QCOMPARE(entradas(), antes);
        QCOMPARE(actual(), numero);

        // A cancelled article import rolls back the lines it had stored.
        QByteArray arts;
        for (int i = 0; i < 500; ++i) arts += QByteArray("C") + QByteArray::number(i) + ",CANCELADO,01,,,UND,19,1,,,,\n";
        a.ruta = archivo(arts);
        avisos = 0;
        r = imp.importe(TImportacionInventario::Articulos, TImportacionInventario::mapeo(0), a);
        QVERIFY(r.cancelado);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_DES = 'CANCELADO'").toInt(), 0);
        QCOMPARE(TImportacionInventario::informe(r), QStringLiteral("Importación cancelada; no se grabó ningún dato."));

        a.ruta = env->root() + "/no-hay.csv";
        r = imp.importe(TImportacionInventario::Marcas, TImportacionInventario::mapeo(2), a);
        QVERIFY(!r.abierto);
    }
};

QTEST_GUILESS_MAIN(TstImportacion)
#include "tst_importacion.moc"
