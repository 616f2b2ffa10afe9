#pragma once
// The demo company opened as the program opens it, with the data modules the stock documents
// use, for the stock tests to inherit; and small readers of the documents' rows.

#include "tests/support/testenv.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/dminv.h"

#include <QtTest>
#include <memory>

struct EntornoStock
{
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;
    std::unique_ptr<TfdmArt> art;
    std::unique_ptr<Tfdmter> ter;
    std::unique_ptr<TfdmInv> inv;
    ScriptedDialogService *dialogs = nullptr;

    // A demo of `articulos` articles, started as user ADMIN of company 01.
    void abra_entorno(int articulos)
    {
        env = std::make_unique<TestEnv>(articulos);
        dm = std::make_unique<Tfdm>();
        dialogs = &TestEnv::scriptDialogs();
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", "ADMIN", "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        art = std::make_unique<TfdmArt>();
        ter = std::make_unique<Tfdmter>();
        inv = std::make_unique<TfdmInv>();
    }
    void cierre_entorno()
    {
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
    // Sets a configuration value (by property) and reloads the configuration.
    void configure(const QString &propiedad, const QString &valor)
    {
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = ?", {valor, propiedad});
        dm->cargue_configuracion();
    }
};

// One column of a document's rows, as text.
inline QStringList columna(const QList<QVariantMap> &filas, const char *col)
{
    QStringList r;
    for (const QVariantMap &f : filas) r << f.value(QLatin1String(col)).toString();
    return r;
}
