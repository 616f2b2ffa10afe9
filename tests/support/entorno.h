#pragma once
// The demo company opened as the program opens it, with the data modules the documents use, for
// every area's tests to inherit; and small readers of the documents' rows.

#include "tests/support/testenv.h"
#include "accounting/dmcnt.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/dminv.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

// While it lives, the windows the rules open by class name (the print form after a save) are
// recorded instead of opened, whether or not the window layer is loaded in the test.
struct VentanasAnotadas
{
    QStringList abiertas;
    WindowRegistry::Opener antes = WindowRegistry::opener();
    VentanasAnotadas()
    {
        WindowRegistry::opener() = [this](const QString &c, WindowRegistry::Mode) {
            abiertas << c;
            return true;
        };
    }
    ~VentanasAnotadas() { WindowRegistry::opener() = antes; }
    VentanasAnotadas(const VentanasAnotadas &) = delete;
    VentanasAnotadas &operator=(const VentanasAnotadas &) = delete;
};

// The data modules a demo starts with.
enum ModuloDemo { ModuloArticulos = 1, ModuloTerceros = 2, ModuloInventario = 4, ModuloContabilidad = 8 };

// How a demo starts: its catalogue size, the user, the data modules made after the start-up, the
// demonstration document (990), and what the test writes before the start-up reads the data.
struct OpcionesEntorno
{
    int articulos = 50;
    QString usuario = QStringLiteral("ADMIN");
    int modulos = ModuloArticulos | ModuloTerceros | ModuloInventario;
    int modulos_antes = 0; // made before the start-up (the articles' module installs its hook)
    bool documento_demo = false;
    std::function<void(TestEnv &)> antes_de_arrancar;
};

struct EntornoDemo
{
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;
    std::unique_ptr<TfdmArt> art;
    std::unique_ptr<Tfdmter> ter;
    std::unique_ptr<TfdmInv> inv;
    std::unique_ptr<Tfdmcnt> cnt; // only with ModuloContabilidad
    ScriptedDialogService *dialogs = nullptr;
    bool escrituras_forzadas = false; // the copies flush every commit (tests of durability)
    // Related companies: copies of the demo company made before the program opens it.
    QStringList copias_compania;

    // A demo of `articulos` articles, started as user ADMIN of company 01; with `contabilidad`
    // also the accounting data module; with `documento_demo` the demonstration document (990).
    void abra_entorno(int articulos, bool contabilidad = false, bool documento_demo = false)
    {
        OpcionesEntorno o;
        o.articulos = articulos;
        if (contabilidad) o.modulos |= ModuloContabilidad;
        o.documento_demo = documento_demo;
        abra_entorno(o);
    }
    void abra_entorno(const OpcionesEntorno &o)
    {
        env = std::make_unique<TestEnv>(o.articulos, escrituras_forzadas);
        for (const QString &c : std::as_const(copias_compania)) {
            QVERIFY(QDir().mkpath(env->location() + QStringLiteral("/datos/") + c));
            QVERIFY(QFile::copy(env->companyDb(), env->companyDb(c)));
        }
        if (o.documento_demo) env->installDemoDocument();
        if (o.antes_de_arrancar) o.antes_de_arrancar(*env);
        arranque(o.usuario, o.modulos, o.modulos_antes);
    }
    // The program's start-up as `usuario` of company 01 on the demo's databases (`env`), with the
    // data modules `antes` made before it and `modulos` after; a test calls it again to start as
    // another user (the modules are made anew).
    void arranque(const QString &usuario, int modulos = ModuloArticulos | ModuloTerceros | ModuloInventario, int antes = 0)
    {
        suelte_arranque();
        dm = std::make_unique<Tfdm>();
        dialogs = &TestEnv::scriptDialogs();
        modulos_de(antes);
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", usuario, "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        modulos_de(modulos);
    }
    void modulos_de(int modulos)
    {
        if (modulos & ModuloArticulos) art = std::make_unique<TfdmArt>();
        if (modulos & ModuloTerceros) ter = std::make_unique<Tfdmter>();
        if (modulos & ModuloInventario) inv = std::make_unique<TfdmInv>();
        if (modulos & ModuloContabilidad) cnt = std::make_unique<Tfdmcnt>();
    }
    void cierre_entorno()
    {
        suelte_arranque();
        env.reset();
    }
    // The data modules and the start-up, dropped; also the stock company's connection when a test
    // left it open.
    void suelte_arranque()
    {
        if (dm) dm->ConReplica.disconnect();
        cnt.reset();
        inv.reset();
        ter.reset();
        art.reset();
        core.reset();
        dm.reset();
    }
    // Runs SQL on the company database as SYSDBA.
    void sql(const QString &s, const QVariantList &p = {}) const { env->companySql(s, p); }
    void sql(const char *s, const QVariantList &p = {}) const { env->companySql(QString::fromUtf8(s), p); }
    void limpie_dialogos()
    {
        dialogs->clear();
        dialogs->answers.clear();
    }
    // Sets (or adds) the configuration row of module, category and property, and reloads the
    // configuration.
    void configure(const QString &modulo, const QString &categoria, const QString &propiedad, const QString &valor)
    {
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES (?, ?, ?, ?) "
                        "MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)",
                        {modulo, categoria, propiedad, valor});
        dm->cargue_configuracion();
    }
};

// Removes the demo's typed vouchers, for tests that count or number vouchers from none.
inline void sin_comprobantes_demo(const TestEnv &env)
{
    for (const char *sql : {"DELETE FROM COMPROBANTE_DETALLE", "DELETE FROM COMPROBANTE_DETALLE_NIIF",
                            "DELETE FROM COMPROBANTE_ENCABEZADO", "DELETE FROM AUDITORIA WHERE TIDO_COD IN (1, 1001)",
                            "UPDATE PREFIJOS_CONTA SET PREF_NUMERO = '000001'"})
        env.companySql(QString::fromLatin1(sql));
}

// Removes the demo's depreciation runs and asset value tests, for tests that depreciate from none.
inline void sin_corridas_demo(const TestEnv &env)
{
    for (const char *sql : {"DELETE FROM DEPRECIACION_UNIDADES", "DELETE FROM DEPRECIACION", "DELETE FROM ACTIVOS_FIJOS_VALOR"})
        env.companySql(QString::fromLatin1(sql));
}

// The vouchers of a document kind: its debits and credits in one book, and their removal with
// the pending postings, for tests that post a document again.
inline QPair<double, double> sumas_comprobante(FbConnection &conn, int tipo, qint64 id, bool niif)
{
    const QVariantList f = conn.selectRow(
        QStringLiteral("SELECT COALESCE(SUM(D.CODE_DEBITO), 0), COALESCE(SUM(D.CODE_CREDITO), 0) FROM %1 D JOIN "
                       "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = ? AND E.ENCO_IDREF = ?")
            .arg(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE")),
        {tipo, id});
    return {f.value(0).toDouble(), f.value(1).toDouble()};
}
inline void sin_comprobantes_de(const TestEnv &env, int tipo)
{
    for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"})
        env.companySql(QStringLiteral("DELETE FROM %1 WHERE ENCO_CONSEC IN (SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO "
                                      "WHERE ENCO_TIPOREF = ?)").arg(QLatin1String(t)),
                       {tipo});
    env.companySql(QStringLiteral("DELETE FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = ?"), {tipo});
    env.companySql(QStringLiteral("DELETE FROM CONTABILIZACION WHERE CNTB_TIPOREF = ?"), {tipo});
}

// One column of a document's rows, as text.
inline QStringList columna(const QList<QVariantMap> &filas, const char *col)
{
    QStringList r;
    for (const QVariantMap &f : filas) r << f.value(QLatin1String(col)).toString();
    return r;
}

// A picture of the window for a person to look at, when VELMORA_SHOTS names a folder.
inline void foto(QWidget *w, const QString &nombre)
{
    const QString dir = qEnvironmentVariable("VELMORA_SHOTS");
    if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + nombre);
}
