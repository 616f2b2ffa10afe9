#pragma once
// The demo company opened as the program opens it, with the data modules the documents use, for
// every area's tests to inherit; and small readers of the documents' rows.

#include "tests/support/testenv.h"
#include "accounting/dmcnt.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/dminv.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <QtTest>
#include <memory>

struct EntornoDemo
{
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;
    std::unique_ptr<TfdmArt> art;
    std::unique_ptr<Tfdmter> ter;
    std::unique_ptr<TfdmInv> inv;
    std::unique_ptr<Tfdmcnt> cnt; // only with `contabilidad`
    ScriptedDialogService *dialogs = nullptr;
    bool escrituras_forzadas = false; // the copies flush every commit (tests of durability)
    // Related companies: copies of the demo company made before the program opens it.
    QStringList copias_compania;

    // A demo of `articulos` articles, started as user ADMIN of company 01; with `contabilidad`
    // also the accounting data module; with `documento_demo` the demonstration document (990).
    void abra_entorno(int articulos, bool contabilidad = false, bool documento_demo = false)
    {
        env = std::make_unique<TestEnv>(articulos, escrituras_forzadas);
        for (const QString &c : std::as_const(copias_compania)) {
            QVERIFY(QDir().mkpath(env->location() + QStringLiteral("/datos/") + c));
            QVERIFY(QFile::copy(env->companyDb(), env->companyDb(c)));
        }
        if (documento_demo) env->installDemoDocument();
        dm = std::make_unique<Tfdm>();
        dialogs = &TestEnv::scriptDialogs();
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", "ADMIN", "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        art = std::make_unique<TfdmArt>();
        ter = std::make_unique<Tfdmter>();
        inv = std::make_unique<TfdmInv>();
        if (contabilidad) cnt = std::make_unique<Tfdmcnt>();
    }
    // Also drops the stock company's connection when a test left it open.
    void cierre_entorno()
    {
        if (dm) dm->ConReplica.disconnect();
        cnt.reset();
        inv.reset();
        ter.reset();
        art.reset();
        core.reset();
        dm.reset();
        env.reset();
    }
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
