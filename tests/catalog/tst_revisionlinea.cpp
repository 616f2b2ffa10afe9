// A document line checked in one call (TfdmArt::revise_linea, REVISE_LINEA_ARTICULO) against the
// four checks it stands for, called one after the other (valide_articulo, factor_unidad,
// existencia_insuficiente, precio_articulo): over every demo article, its code and bar codes,
// units, warehouses, quantities and lists, under each stock and price setting, the same results,
// the same boxes, warnings and alerts in the same order, and one statement a line. The four checks
// in a scope read ahead for the line (a loaded line) give the same too, from that one statement.

#include "tests/support/testenv.h"
#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbobservador.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QtTest>

namespace {
// Boxes, status-bar warnings and alerts in one list, in the order they came.
class Registro : public ScriptedDialogService
{
public:
    explicit Registro(QStringList &log) : m_log(log) {}
    void message(Icon icon, const QString &text, const QString &title = {}) override
    {
        m_log << QStringLiteral("caja %1: %2").arg(int(icon)).arg(text);
        ScriptedDialogService::message(icon, text, title);
    }

private:
    QStringList &m_log;
};

struct Linea
{
    QString tecleado, unidad, bodega;
    double cantidad;
    int lista;
    bool reservas;
    bool base_exacta = true; // the procedure's rounding of the base quantity is the program's
    QDate fecha = QDate(2026, 12, 16);
};

// A setting of the stock and price checks, the clock and the user's branch.
struct Escenario
{
    const char *nombre;
    QList<QStringList> ajustes; // module, category, property, value; an empty value deletes the row
    QDateTime reloj;
    int sucursal;
    int punto_venta;
    bool una_sentencia;         // every line is served by the procedure alone
};
} // namespace

class TstRevisionLinea : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<TfdmArt> art;
    std::unique_ptr<Tprincipal> core;
    QStringList log;
    int sentencias = 0;

    void sql(const QString &s) { env->companySql(s); }

    // What a line gives and tells, as one text.
    QString resultado(bool ok, const QString &codigo, const QString &desc, const QString &unidad, bool lote,
                      double factor, bool permitida, double precio, int lista, double consumo) const
    {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|dec %11|sel %12|%13")
            .arg(ok)
            .arg(codigo, desc, unidad)
            .arg(lote)
            .arg(factor, 0, 'g', 17)
            .arg(permitida)
            .arg(precio, 0, 'g', 17)
            .arg(lista)
            .arg(consumo, 0, 'g', 17)
            .arg(art->admite_decimales)
            .arg(dm->articulo_seleccionado, log.join(QLatin1Char('/')));
    }
    void prepare()
    {
        log.clear();
        sentencias = 0;
        art->admite_decimales = false;
        dm->articulo_seleccionado = QStringLiteral("ELEGIDO");
    }
    static RevisionLinea revision(const Linea &l, int punto_venta)
    {
        RevisionLinea r;
        r.tecleado = l.tecleado;
        r.unidad = l.unidad;
        r.bodega = l.bodega;
        r.fecha = l.fecha;
        r.cantidad = l.cantidad;
        r.reservas = l.reservas;
        r.lista = l.lista;
        r.punto_venta = punto_venta;
        r.trm = 1;
        return r;
    }
    // The four checks of l in a scope whose figures were read ahead for `leida` (a loaded line):
    // l itself, or another line of the same code, whose figures must not serve l's checks.
    QString cuatro(const Linea &l, const Linea *leida = nullptr)
    {
        prepare();
        LecturaLinea lectura;
        std::unique_ptr<LineaLeida> adelantada;
        if (leida) adelantada = std::make_unique<LineaLeida>(revision(*leida, punto_venta));
        QString codigo, desc, unidad;
        const bool lote = art->valide_articulo(l.tecleado, codigo, desc, unidad);
        if (codigo.isEmpty()) return resultado(false, codigo, desc, unidad, lote, 1, true, 0, l.lista, 0);
        const QString u = l.unidad.isEmpty() ? unidad : l.unidad;
        const double factor = art->factor_unidad(codigo, u);
        const bool permitida = art->existencia_insuficiente(codigo, l.bodega, l.fecha, l.cantidad, u, l.reservas);
        int lista = l.lista;
        double consumo = 0;
        const double precio = art->precio_articulo(codigo, u, lista, consumo, l.cantidad, punto_venta, 1);
        return resultado(true, codigo, desc, unidad, lote, factor, permitida, precio, lista, consumo);
    }
    QString una(const Linea &l)
    {
        prepare();
        LecturaLinea lectura;
        RevisionLinea r = revision(l, punto_venta);
        const bool ok = art->revise_linea(r);
        return resultado(ok, r.codigo, r.descripcion, r.unidad_articulo, r.lote, r.factor, r.permitida, r.precio, r.lista,
                         r.consumo);
    }
    int punto_venta = 0;

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(50);
        // The edge cases the demo's fifty articles lack: inactive, without a unit, a text line, an
        // assembly, reserved stock, a scale just above a dozen, a sub-group and a brand that
        // allow negative stock.
        sql(QStringLiteral("UPDATE ARTICULO SET ESAR_COD = 'I' WHERE ARTI_COD = 'A000003'"));
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_UNIDAD = '' WHERE ARTI_COD = 'A000004'"));
        sql(QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD) VALUES ('.t', 'LINEA DE TEXTO', NULL)"));
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_ENSAMBLE = 'S' WHERE ARTI_COD = 'A000006'"));
        sql(QStringLiteral("UPDATE EXISTENCIAS_BODEGA SET EXBO_RESERVADO = EXBO_SALDO - 1 WHERE ARTI_COD IN ('A000008', 'A000012') "
                           "AND BODE_COD = '01'"));
        sql(QStringLiteral("INSERT INTO PRECIOS_ARTICULO (LIPR_COD, ARTI_COD, PRAR_FIJO, PRAR_CONSUMO, PRAR_CANTMIN, PRAR_ESCALAS) "
                           "VALUES (6, 'A000010', 7777, 15, 12.0001, 'S')"));
        sql(QStringLiteral("UPDATE SUBGRUPO SET SUBG_VALEX = 'S' WHERE SUBG_COD = '02'"));
        sql(QStringLiteral("UPDATE MARCAS SET MARC_VALEX = 'S' WHERE MARC_COD IN ('M2', 'M5')"));
        dm = std::make_unique<Tfdm>();
        art = std::make_unique<TfdmArt>();
        TestEnv::scriptDialogs();
        DialogService::install(std::make_unique<Registro>(log));
        art->alerta = [this](const QString &t) { log << QStringLiteral("alerta: ") + t; };
        dm->advertencia = [this](const QString &t) { log << QStringLiteral("aviso: ") + t; };
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", "ADMIN", "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        fbObserveCursores([this](const QByteArray &, Firebird::IMessageMetadata *, const std::vector<unsigned char> &) {
            ++sentencias;
        });
    }
    void cleanup()
    {
        fbObserveCursores({});
        core.reset();
        art.reset();
        dm.reset();
        env.reset();
    }

    void igualQueLasCuatroConsultas_data()
    {
        QTest::addColumn<int>("escenario");
        for (int i = 0; i < 6; ++i) QTest::newRow(QByteArray::number(i).constData()) << i;
    }

    void igualQueLasCuatroConsultas()
    {
        QFETCH(int, escenario);
        const QString ex = QStringLiteral("EXISTENCIAS"), doc = QStringLiteral("DOCUMENTOS");
        const auto aj = [](const char *m, const char *c, const char *p, const char *v) {
            return QStringList{QLatin1String(m), QLatin1String(c), QString::fromUtf8(p), QString::fromUtf8(v)};
        };
        const Escenario escenarios[] = {
            {"the demo's settings", {}, QDateTime(QDate(2026, 12, 16), QTime(10, 0)), 0, 0, true},
            {"refused stock, sub-group negatives, minimum, lists in force on a Saturday evening",
             {aj("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR"),
              aj("INVENTARIO", "EXISTENCIAS", "PERMITIR EXISTENCIAS NEGATIVAS CON BASE EN CONFIGURACION DEL SUBGRUPO/MARCA DE INVENTARIO", "SUBGRUPO"),
              aj("INVENTARIO", "EXISTENCIAS", "AVISAR SI EXISTENCIA BAJO MINIMO", "SI"),
              aj("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA", "PROHIBIR"),
              aj("FACTURACION", "DOCUMENTOS", "SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES", "SI")},
             QDateTime(QDate(2026, 12, 19), QTime(18, 30)), 0, 2, true},
            {"warned stock, brand negatives, a fixed list, a branch, minimum quantities, rounding to fifty",
             {aj("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISARG"),
              aj("INVENTARIO", "EXISTENCIAS", "PERMITIR EXISTENCIAS NEGATIVAS CON BASE EN CONFIGURACION DEL SUBGRUPO/MARCA DE INVENTARIO", "MARCA"),
              aj("INVENTARIO", "EXISTENCIAS", "AVISAR SI EXISTENCIA BAJO MINIMO", "SI"),
              aj("FACTURACION", "DOCUMENTOS", "LISTA DE PRECIOS FIJOS SIN TENER EN CUENTA LA CANTIDAD", "2"),
              aj("FACTURACION", "DOCUMENTOS", "VERIFICAR CANTIDAD MINIMA EN PRECIOS SIN TRAER PRECIO MINIMO", "SI"),
              aj("FACTURACION", "ARTICULOS", "REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS", "5")},
             QDateTime(QDate(2026, 12, 18), QTime(17, 15)), 1, 1, true},
            {"lists in force on a weekday, a branch without point of sale",
             {aj("FACTURACION", "DOCUMENTOS", "SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES", "SI"),
              aj("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA", "AVISAR")},
             QDateTime(QDate(2026, 12, 16), QTime(8, 0)), 2, 0, true},
            {"stock ignored", {aj("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "IGNORAR")},
             QDateTime(QDate(2026, 12, 16), QTime(10, 0)), 0, 0, true},
            {"a setting missing: each check reads its own figures and tells it",
             {aj("FACTURACION", "DOCUMENTOS", "SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES", "")},
             QDateTime(QDate(2026, 12, 16), QTime(10, 0)), 0, 0, false},
        };
        const Escenario &e = escenarios[escenario];
        for (const QStringList &a : e.ajustes) {
            if (a[3].isEmpty())
                env->companySql(QStringLiteral("DELETE FROM CONFIGURACION WHERE CONF_MODULO = ? AND CONF_CATEGORIA = ? "
                                               "AND CONF_PROPIEDAD = ?"),
                                {a[0], a[1], a[2]});
            else
                env->companySql(QStringLiteral("UPDATE OR INSERT INTO CONFIGURACION VALUES (?, ?, ?, ?) "
                                               "MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)"),
                                {a[0], a[1], a[2], a[3]});
        }
        dm->cargue_configuracion();
        art->reloj = [e] { return e.reloj; };
        dm->sucursal = e.sucursal;
        punto_venta = e.punto_venta;

        QList<Linea> lineas{{QString(), QString(), QStringLiteral("01"), 1, 1, false},
                            {QStringLiteral("NOEXISTE"), QString(), QStringLiteral("01"), 1, 1, false},
                            {QStringLiteral(".t"), QString(), QStringLiteral("01"), 1, 1, false}};
        for (int i = 1; i <= 50; ++i) {
            const QString cod = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'));
            const QString barras = QStringLiteral("770%1").arg(qint64(1000000000) + i, 10, 10, QLatin1Char('0'));
            const QString caja = QStringLiteral("771%1").arg(qint64(1000000000) + i, 10, 10, QLatin1Char('0'));
            lineas << Linea{cod, QString(), QStringLiteral("01"), 1, 1, false}
                   << Linea{barras, QString(), QStringLiteral("01"), 13, 4, true}
                   << Linea{caja, QStringLiteral("CAJ"), QStringLiteral("01"), 2, 1, true}
                   << Linea{cod, QStringLiteral("DOC"), QStringLiteral("02"), 25, 5, false}
                   << Linea{cod, QString(), QStringLiteral("03"), 100000, 2, true}
                   << Linea{cod, QStringLiteral("XXX"), QStringLiteral("01"), 0.5, 3, false}
                   << Linea{barras, QString(), QString(), 7, 1, false}
                   // 12.00005 base units: a decimal half the engine rounds up and the program to the
                   // even 12.0000, on each side of the 12.0001 scale of A000010.
                   << Linea{cod, QString(), QStringLiteral("01"), 12.00005, 6, false, false}
                   // The stock at a date before later movements: the balance less what came after.
                   << Linea{cod, QStringLiteral("CAJ"), QStringLiteral("01"), 30, 1, true, true, QDate(2026, 3, 1)};
        }
        int lineasUna = 0, lineasCuatro = 0;
        for (const Linea &l : lineas) {
            const QString esperado = cuatro(l);
            lineasCuatro += sentencias;
            const QString obtenido = una(l);
            const int s = sentencias;
            lineasUna += s;
            QVERIFY2(obtenido == esperado, qPrintable(QStringLiteral("%1 / %2 %3 %4 %5:\n  one call:   %6\n  four checks: %7")
                                                          .arg(QLatin1String(e.nombre), l.tecleado, l.unidad, l.bodega)
                                                          .arg(l.cantidad)
                                                          .arg(obtenido, esperado)));
            if (e.una_sentencia && l.base_exacta && !l.tecleado.isEmpty())
                QVERIFY2(s == 1, qPrintable(QStringLiteral("%1: %2 statements for %3").arg(QLatin1String(e.nombre)).arg(s).arg(l.tecleado)));
            // The same checks called one by one in a scope read ahead for the line: the same, and
            // served by that one read.
            const QString adelantada = cuatro(l, &l);
            QVERIFY2(adelantada == esperado, qPrintable(QStringLiteral("%1 / %2 read ahead:\n  %3\n  %4")
                                                            .arg(QLatin1String(e.nombre), l.tecleado, adelantada, esperado)));
            if (e.una_sentencia && l.base_exacta && !l.tecleado.isEmpty())
                QVERIFY2(sentencias == 1, qPrintable(QStringLiteral("%1: %2 statements read ahead for %3")
                                                         .arg(QLatin1String(e.nombre)).arg(sentencias).arg(l.tecleado)));
            // Read ahead for another warehouse, unit and quantity of the code: each check reads
            // what was not read for its own arguments.
            Linea otra = l;
            otra.bodega = l.bodega == QLatin1String("02") ? QStringLiteral("01") : QStringLiteral("02");
            otra.unidad = l.unidad.isEmpty() ? QStringLiteral("CAJ") : QString();
            otra.cantidad = l.cantidad + 40;
            otra.fecha = l.fecha.addDays(-200);
            const QString ajena = cuatro(l, &otra);
            QVERIFY2(ajena == esperado, qPrintable(QStringLiteral("%1 / %2 read ahead for another line:\n  %3\n  %4")
                                                       .arg(QLatin1String(e.nombre), l.tecleado, ajena, esperado)));
        }
        // Without a setting the one call runs the four checks' very statements.
        QVERIFY2(e.una_sentencia ? lineasUna < lineasCuatro : lineasUna == lineasCuatro,
                 qPrintable(QStringLiteral("%1 against %2").arg(lineasUna).arg(lineasCuatro)));
    }
};

QTEST_GUILESS_MAIN(TstRevisionLinea)
#include "tst_revisionlinea.moc"
