/*
 * Sets up the inventory groups and their subgroups as two grids joined by GRUP_COD, so that
 * reading, saving and cancelling go through m_md and reach both. The constructor attaches the
 * hooks that fill a new group's accounts and check typed ones; both call functions the owner
 * assigns later and do nothing while these are unset. The price lists of a group live in a
 * separate data set with its own cycle: abra_listas() fixes the group and loads its rows, and
 * grabe_listas() writes them and closes the set.
 */
#include "catalog/grupinve.h"

#include "catalog/replicacatalogo.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
QStringList l(std::initializer_list<const char *> n)
{
    QStringList r;
    for (const char *x : n) r << QString::fromLatin1(x);
    return r;
}
} // namespace

const QStringList &TGrupinve::cuentas_locales()
{
    static const QStringList c = l({"GRUP_CTAVENTAS", "GRUP_CTADEV", "GRUP_CTAINVENT", "GRUP_CTACOMP", "GRUP_CTACOSTOS",
                                    "GRUP_CTAIVACMP", "GRUP_CTAIVAVNT", "GRUP_CTAIVADV", "GRUP_CTAIVADC", "GRUP_CTARTFTEV",
                                    "GRUP_CTARTFTEC", "GRUP_CTARTCREE", "GRUP_CTARTICA", "GRUP_CTAESTAM", "GRUP_CTAESTAMDV"});
    return c;
}

const QStringList &TGrupinve::cuentas_niif()
{
    static const QStringList c = l({"GRUP_CTAINVNIIF", "GRUP_CTAVTANIIF", "GRUP_CTACOSNIIF", "GRUP_CTAIVACNIIF", "GRUP_CTAIVAVNIIF",
                                    "GRUP_CTACMPNIIF", "GRUP_CTADEVNIIF", "GRUP_CTARTFVNIIF", "GRUP_CTARTFCNIIF", "GRUP_CTARTCRNIIF"});
    return c;
}

// A subset of cuentas_locales(). Columns left out, such as GRUP_CTAIVADV, GRUP_CTARTICA or the
// NIIF ones, pass the field hook of the constructor as typed.
const QStringList &TGrupinve::cuentas_validadas()
{
    static const QStringList c = l({"GRUP_CTAINVENT", "GRUP_CTAVENTAS", "GRUP_CTACOSTOS", "GRUP_CTAIVACMP", "GRUP_CTAIVAVNT",
                                    "GRUP_CTACOMP", "GRUP_CTADEV", "GRUP_CTARTFTEV", "GRUP_CTARTFTEC"});
    return c;
}

TGrupinve::TGrupinve(QObject *parent) : QObject(parent)
{
    m_grupos = new CatalogoGrilla(t("TGrupos"), t("SELECT * FROM GRUPO ORDER BY GRUP_COD"), t("GRUPO"), t("GRUP_COD"), {}, this);
    m_grupos->requeridos({t("GRUP_NOM")});
    // A new group's default accounts: each only when the account exists and is active.
    m_grupos->al_nuevo = [this](ClientDataSet &ds) {
        static const char *const defectos[][2] = {{"CUENTA GENERAL DE INVENTARIO", "GRUP_CTAINVENT"},
                                                  {"CUENTA GENERAL DE VENTAS", "GRUP_CTAVENTAS"},
                                                  {"CUENTA GENERAL DE COSTO EN VENTAS", "GRUP_CTACOSTOS"},
                                                  {"CUENTA GENERAL DE IVA EN COMPRAS", "GRUP_CTAIVACMP"},
                                                  {"CUENTA GENERAL DE IVA EN VENTAS", "GRUP_CTAIVAVNT"}};
        for (const auto &d : defectos) {
            const QString cuenta =
                fdm->configuracion(t("INVENTARIO"), t("CONTABILIDAD"), QString::fromLatin1(d[0])).trimmed();
            // nombre_cuenta is tested when a group is created, not when the hook is attached,
            // because the owner can assign it only after construction.
            if (cuenta.isEmpty() || !nombre_cuenta) continue;
            QString nombre;
            // A lookup that fails leaves nombre empty, so the column stays blank and the other
            // defaults are still tried.
            FbConnection::guarded([&] { nombre = nombre_cuenta(cuenta); });
            if (!nombre.isEmpty()) ds.setValue(QString::fromLatin1(d[1]), cuenta);
        }
    };
    m_grupos->ds().onFieldChange = [this](ClientDataSet &ds, const DsField &f) {
        if (!revise_cuenta || !cuentas_validadas().contains(f.name)) return;
        const QString v = ds.text(f.name).trimmed();
        if (v.isEmpty()) return;
        const QString r = revise_cuenta(v);
        // The answer is compared with the trimmed text: for a typed " 1105 ", the answer "1105"
        // leaves the field alone, while an empty answer stores null, not an empty string.
        if (r != v) ds.setValue(f.name, r.isEmpty() ? QVariant() : QVariant(r));
    };
    m_subgrupos = new CatalogoGrilla(t("TSubgrupo"), t("SELECT * FROM SUBGRUPO ORDER BY GRUP_COD, SUBG_COD"), t("SUBGRUPO"),
                                     t("SUBG_COD"),
                                     {{t("SUBG_DIAIVA"), t("N")}, {t("SUBG_ACUMPTOS"), t("S")}, {t("SUBG_VALEX"), t("S")}}, this);
    // The group comes first, as in the ORDER BY above and in the link to the master grid.
    m_subgrupos->indice({t("GRUP_COD"), t("SUBG_COD")});
    m_subgrupos->requeridos({t("SUBG_NOM")});
    m_md = new CatalogoMaestroDetalle(m_grupos, m_subgrupos, {t("GRUP_COD")}, this);
    m_grupos->despues_grabar = [](const QString &actual) { TReplicaCatalogo::replique(t("G"), actual); };

    m_listas = new ClientDataSet(this, &fdm->Velmora);
    m_listas->setObjectName(t("TListaGrupos"));
    m_listas->setCommandText(t("SELECT L.GRUP_COD, L.LIPR_COD, P.LIPR_NOM FROM LISTA_GRUPOS L LEFT JOIN LISTA_PRECIOS P ON "
                               "P.LIPR_COD = L.LIPR_COD WHERE L.GRUP_COD = ? ORDER BY L.LIPR_COD"));
    m_listas->setUpdateTable(t("LISTA_GRUPOS"));
    m_listas->setKeyFields({t("GRUP_COD"), t("LIPR_COD")});
    // New rows take the group kept by abra_listas(), not the one under the cursor, so moving in
    // the groups grid does not change where they go.
    m_listas->onNewRecord = [this](ClientDataSet &d) { d.setValue(t("GRUP_COD"), m_grupoListas); };
    // Runs once the data set has its name, table and keys, and before the packet size, so that the
    // size set below is the one that stands.
    fdm->ConfigurarProviders(this);
    m_listas->setPacketRecords(-1);
}

void TGrupinve::lea()
{
    m_md->lea();
}

QString TGrupinve::grupo_actual() const
{
    return m_md->actual();
}

void TGrupinve::nuevo_subgrupo()
{
    m_md->nuevo_detalle();
}

bool TGrupinve::grabe()
{
    return m_md->grabe();
}

void TGrupinve::cancele()
{
    m_md->cancele();
}

bool TGrupinve::abra_listas()
{
    m_grupoListas = grupo_actual();
    if (m_grupoListas.isEmpty()) {
        dialogs().info(t("Ingrese un código de grupo o seleccione un grupo existente para asociar las listas de precios"));
        return false;
    }
    m_listas->setParams({m_grupoListas});
    return FbConnection::guarded([&] {
        m_listas->open();
        // LIPR_NOM comes from LISTA_PRECIOS through the join, while updates go to LISTA_GRUPOS; it
        // is shown but must not be edited or written.
        m_listas->field(t("LIPR_NOM")).readOnly = true;
        m_listas->field(t("LIPR_NOM")).origin.clear();
    });
}

bool TGrupinve::grabe_listas()
{
    if (!m_listas->active()) return false;
    // Posts the row being edited first, so that the scan below and the apply see it.
    if (!m_listas->post()) return false;
    // A row without group or list is dropped.
    for (int r = m_listas->recordCount() - 1; r >= 0; --r) {
        if (m_listas->rowStatus(r) != ClientDataSet::Inserted) continue;
        const QVariant g = m_listas->rowValue(r, m_listas->fieldIndex(t("GRUP_COD")));
        const QVariant p = m_listas->rowValue(r, m_listas->fieldIndex(t("LIPR_COD")));
        if (g.toString().trimmed().isEmpty() || p.toString().trimmed().isEmpty()) {
            m_listas->setRecNo(r);
            m_listas->remove();
        }
    }
    // A list emptied by deleting rows still has changes and goes on to be applied; one that was
    // empty and untouched ends here.
    if (m_listas->isEmpty() && m_listas->changeCount() == 0) return false;
    // On a refusal the data set stays open, so the user's rows are still there to correct.
    if (m_listas->applyUpdates(0) != 0) return false;
    m_listas->close();
    return true;
}
