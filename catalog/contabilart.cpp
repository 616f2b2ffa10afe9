#include "catalog/contabilart.h"

#include "catalog/replicacatalogo.h"
#include "catalog/unidadarticulo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// Article column, the group's column and the VAT rate's column (empty: left unchanged).
struct Origen
{
    const char *articulo, *grupo, *tarifa;
    bool solo_local = false;
};
const Origen kOrigenes[] = {
    {"COAR_CTAINV", "GRUP_CTAINVENT", "TAIV_CTAINV"},     {"COAR_CTACOMP", "GRUP_CTACOMP", "TAIV_CTACOMP"},
    {"COAR_CTAIVAC", "GRUP_CTAIVACMP", "TAIV_CTAIVACMP"}, {"COAR_CTAIVAV", "GRUP_CTAIVAVNT", "TAIV_CTAIVAVNT"},
    {"COAR_CTAVNT", "GRUP_CTAVENTAS", "TAIV_CTAVTA"},     {"COAR_CTADEV", "GRUP_CTADEV", "TAIV_CTADEV"},
    {"COAR_CTAIVADV", "GRUP_CTAIVADV", "TAIV_CTAIVADV"},  {"COAR_CTAIVADC", "GRUP_CTAIVADC", "TAIV_CTAIVADC"},
    {"COAR_CTACOS", "GRUP_CTACOSTOS", "TAIV_CTACOSTO"},   {"COAR_CTARTFTE", "GRUP_CTARTFTEC", nullptr},
    {"COAR_CTARTFTEV", "GRUP_CTARTFTEV", nullptr},       {"COAR_RTBASE", "GRUP_RTFTEB", nullptr},
    {"COAR_RTFTE", "GRUP_RTFTEP", nullptr},              {"COAR_RTICA", "GRUP_RTICA", nullptr},
    {"COAR_RTICAB", "GRUP_RTICAB", nullptr, true},       {"COAR_CTARTICAV", "GRUP_CTARTICAV", nullptr},
};
} // namespace

const QStringList &TContabilart::validadas()
{
    static const QStringList c{t("COAR_CTAINV"), t("COAR_CTAIVAC"), t("COAR_CTAIVAV"), t("COAR_CTACONS"), t("COAR_CTAVNT"),
                               t("COAR_CTACOS"), t("COAR_CTACOMP"), t("COAR_CTADEV"), t("COAR_CTARTFTE"), t("COAR_CTARTFTEV")};
    return c;
}

TContabilart::TContabilart(const QString &articulo, QString grupo, QString tarifa, QObject *parent)
    : QObject(parent), m_articulo(articulo.trimmed())
{
    if (grupo.isEmpty() || tarifa.isEmpty())
        FbConnection::guarded([&] {
            const QVariantList r =
                fdm->Velmora.selectRow(t("SELECT GRUP_COD, TAIV_COD FROM ARTICULO WHERE ARTI_COD = ?"), {m_articulo});
            if (grupo.isEmpty()) grupo = r.value(0).toString().trimmed();
            if (tarifa.isEmpty()) tarifa = r.value(1).toString().trimmed();
        });
    m_grupo = grupo;
    m_tarifa = tarifa;
    m_local = abra(t("CONTABIL_ARTICULO"));
    m_niif = abra(t("CONTABIL_ARTICULO_NIIF"));
    fdm->ConfigurarProviders(this);
    m_local->onFieldChange = [this](ClientDataSet &ds, const DsField &f) {
        if (!revise_cuenta || !validadas().contains(f.name)) return;
        const QString v = ds.text(f.name).trimmed();
        if (v.isEmpty()) return;
        const QString r = revise_cuenta(v);
        if (r != v) ds.setValue(f.name, r.isEmpty() ? QVariant() : QVariant(r));
    };
    for (ClientDataSet *d : {m_local, m_niif})
        FbConnection::guarded([&] {
            d->open();
            if (d->isEmpty()) {
                d->append();
                d->setValue(t("ARTI_COD"), m_articulo);
                d->setValue(t("COAR_RTFTE"), 0);
                d->setValue(t("COAR_RTBASE"), 0);
            } else {
                d->edit();
            }
        });
}

ClientDataSet *TContabilart::abra(const QString &tabla)
{
    auto *d = new ClientDataSet(this, &fdm->Velmora);
    d->setObjectName(tabla);
    d->setCommandText(QStringLiteral("SELECT * FROM %1 WHERE ARTI_COD = ?").arg(tabla));
    d->setParams({m_articulo});
    d->setUpdateTable(tabla);
    d->setKeyFields({t("ARTI_COD")});
    return d;
}

bool TContabilart::sugiera()
{
    if (!dialogs().yesNo(t("Se reemplazaran las cuentas actuales por las del grupo o Tarifa de iva. Continuar?"))) return false;
    const bool grupos =
        fdm->configuracion(t("INVENTARIO"), t("ARTICULOS"), t("OPCION PARA CAMBIAR AUTOMATICAMENTE LAS CTAS CONTABLES DEL ARTICULO")) ==
        QLatin1String("GRUPOS");
    QVariantMap origen;
    FbConnection::guarded([&] {
        const auto filas = grupos ? fdm->Velmora.selectMaps(t("SELECT * FROM GRUPO WHERE GRUP_COD = ?"), {m_grupo})
                                  : fdm->Velmora.selectMaps(t("SELECT * FROM TARIFA_IVA WHERE TAIV_COD = ?"), {m_tarifa});
        if (!filas.isEmpty()) origen = filas.first();
    });
    for (ClientDataSet *d : {m_local, m_niif}) {
        if (d->state() != ClientDataSet::Edit && d->state() != ClientDataSet::Insert && !d->edit()) continue;
        for (const Origen &o : kOrigenes) {
            const char *columna = grupos ? o.grupo : o.tarifa;
            if (!columna) continue;
            if (o.solo_local && d == m_niif) continue;
            const QString destino = QString::fromLatin1(o.articulo);
            if (d->fieldIndex(destino) < 0) continue;
            d->setValue(destino, origen.value(QString::fromLatin1(columna)));
        }
    }
    return true;
}

bool TContabilart::grabe()
{
    if (!UnidadArticulo::acceso_grabar()) return false;
    for (ClientDataSet *d : {m_local, m_niif})
        if (!d->post()) return false;
    // Both rows in one transaction: a refusal of either writes neither.
    const bool ok = FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        for (ClientDataSet *d : {m_local, m_niif}) {
            QStringList columnas;
            QVariantList valores;
            for (int i = 0; i < d->fieldCount(); ++i) {
                if (d->field(i).origin.isEmpty()) continue;
                columnas << d->field(i).name;
                valores << d->value(i);
            }
            fdm->Velmora.execute(QStringLiteral("UPDATE OR INSERT INTO %1 (%2) VALUES (%3) MATCHING (ARTI_COD)")
                                     .arg(d->updateTable(), columnas.join(QStringLiteral(", ")),
                                          QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                 valores);
        }
        tra.commit();
    });
    if (!ok) {
        for (ClientDataSet *d : {m_local, m_niif}) d->edit();
        return false;
    }
    for (ClientDataSet *d : {m_local, m_niif}) d->mergeChangeLog();
    fdm->articulo_con_cuentas = true;
    TReplicaCatalogo::replique(t("C"), m_articulo, m_articulo);
    return true;
}

void TContabilart::cancele()
{
    for (ClientDataSet *d : {m_local, m_niif}) {
        d->cancel();
        d->cancelUpdates();
    }
}
