/*
 * Keeps article lists as a master-detail pair of grids, joined by LIAR_ID, in which the current
 * master row decides where new articles go. The range load reads codes from ARTICULO and passes
 * each missing one to nuevo_articulo, so its rows stay in the detail dataset until that is
 * applied. The static functions need no open lists: three read choices for the range, and
 * agregue_a_listas writes straight to the table, which an open pair shows after lea().
 */
#include "catalog/listart.h"

#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {
// Takes columns by position, so the statement must select the code first and the name second. The
// result of guarded is ignored: a failed read gives an empty list, just as an empty table does.
QList<QPair<QString, QString>> pares_listart(const QString &sql)
{
    QList<QPair<QString, QString>> r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(sql)) r.append({f.value(0).toString().trimmed(), f.value(1).toString().trimmed()});
    });
    return r;
}
} // namespace

TListart::TListart(QObject *parent) : QObject(parent)
{
    auto *listas = new CatalogoGrilla(QStringLiteral("TListaArt"), QStringLiteral("SELECT * FROM LISTA_ARTICULOS ORDER BY LIAR_ID"),
                                      QStringLiteral("LISTA_ARTICULOS"), QStringLiteral("LIAR_ID"), {}, this);
    listas->requeridos({QStringLiteral("LIAR_NOMBRE")});
    listas->libres({QStringLiteral("LIAR_NOMBRE")});
    auto *arts = new CatalogoGrilla(QStringLiteral("TListaArtDet"),
                                    QStringLiteral("SELECT * FROM LISTA_ARTICULOS_DET ORDER BY LIAR_ID, ARTI_COD"),
                                    QStringLiteral("LISTA_ARTICULOS_DET"), QStringLiteral("ARTI_COD"), {}, this);
    // One article can be in several lists, so its code alone does not single out a row here; the
    // index pairs it with the list.
    arts->indice({QStringLiteral("LIAR_ID"), QStringLiteral("ARTI_COD")});
    m_md = new CatalogoMaestroDetalle(listas, arts, {QStringLiteral("LIAR_ID")}, this);
}

CatalogoGrilla &TListart::listas()
{
    return m_md->maestro();
}

CatalogoGrilla &TListart::articulos()
{
    return m_md->detalle();
}

void TListart::lea()
{
    m_md->lea();
}

QString TListart::lista_actual() const
{
    return m_md->actual();
}

// With a code, the row is filled and posted at once, so agregue_rango can call this repeatedly
// without leaving a row open. Without one, the new row is left for the user to fill.
void TListart::nuevo_articulo(const QString &codigo)
{
    if (lista_actual().isEmpty()) return;
    m_md->nuevo_detalle();
    if (codigo.isEmpty()) return;
    ClientDataSet &d = articulos().ds();
    d.edit();
    d.setValue(QStringLiteral("ARTI_COD"), codigo);
    d.post();
}

int TListart::agregue_rango(const Rango &r)
{
    const QString lista = lista_actual();
    if (lista.isEmpty()) return -1;
    QString artDesde = r.artDesde.trimmed(), artHasta = r.artHasta.trimmed();
    // A lone lower code means that single article: A10 with an empty upper box becomes A10 to A10.
    // A lone upper code keeps the empty lower bound, so it takes everything up to it.
    if (artHasta.isEmpty()) artHasta = artDesde;
    if (artDesde.isEmpty() && artHasta.isEmpty()) {
        artDesde = QStringLiteral("0");
        artHasta = QStringLiteral("zz");
    }
    // A range given in either box takes both boxes as they are (an empty one matches nothing).
    auto rango = [](const QString &d, const QString &h, const char *hastaDef) {
        if (!d.trimmed().isEmpty() || !h.trimmed().isEmpty()) return QPair<QString, QString>{d.trimmed(), h.trimmed()};
        return QPair<QString, QString>{QStringLiteral("0"), QString::fromLatin1(hastaDef)};
    };
    const auto grp = rango(r.grpDesde, r.grpHasta, "zz");
    const auto sub = rango(r.subDesde, r.subHasta, "zzz");
    const auto mar = rango(r.marDesde, r.marHasta, "zzz");
    // The values in v must follow the order of the question marks, so each condition added below
    // appends its two bounds at the same time.
    QString sql = QStringLiteral("select arti_cod from articulo where arti_cod >= ? and arti_cod <= ? and grup_cod >= ? and grup_cod <= ?");
    QVariantList v{artDesde, artHasta, grp.first, grp.second};
    const QPair<QString, QString> todos{QStringLiteral("0"), QStringLiteral("zzz")};
    // A subgroup left open adds no condition, because comparing a NULL SUBG_COD would drop
    // articles that have no subgroup. The brand below follows the same rule.
    if (sub != todos) {
        sql += QStringLiteral(" and subg_cod >= ? and subg_cod <= ?");
        v << sub.first << sub.second;
    }
    if (mar != todos) {
        sql += QStringLiteral(" and marc_cod >= ? and marc_cod <= ?");
        v << mar.first << mar.second;
    }
    sql += QStringLiteral(" order by arti_cod");
    QStringList codigos;
    // A failed read returns 0, as if nothing had to be added; -1 is kept for the case of no
    // current list.
    if (!FbConnection::guarded([&] {
            for (const QVariantList &f : fdm->Velmora.select(sql, v)) codigos << f.value(0).toString().trimmed();
        }))
        return 0;
    // The articles the list already holds, stored or typed.
    ClientDataSet &d = articulos().ds();
    // Closes a row still being typed before the held codes are gathered and new rows are added.
    if (d.state() == ClientDataSet::Edit || d.state() == ClientDataSet::Insert) d.post();
    QSet<QString> tiene;
    const int cl = d.fieldIndex(QStringLiteral("LIAR_ID")), ca = d.fieldIndex(QStringLiteral("ARTI_COD"));
    // The detail query has no WHERE, so the dataset can hold rows of other lists; only those of
    // the current one count as held.
    for (int i = 0; i < d.recordCount(); ++i)
        if (d.rowValue(i, cl).toString().trimmed() == lista) tiene.insert(d.rowValue(i, ca).toString().trimmed());
    int n = 0;
    for (const QString &c : std::as_const(codigos)) {
        if (tiene.contains(c)) continue;
        nuevo_articulo(c);
        // Remembering the code keeps a repeat in the results from adding a second row. With 001,
        // 002 and 003 in range and 002 already held, two rows are added and 2 is returned.
        tiene.insert(c);
        ++n;
    }
    return n;
}

QList<QPair<QString, QString>> TListart::grupos()
{
    return pares_listart(QStringLiteral("SELECT GRUP_COD, GRUP_NOM FROM GRUPO ORDER BY GRUP_NOM"));
}

QList<QPair<QString, QString>> TListart::subgrupos()
{
    // DISTINCT merges a subgroup repeated with the same code and name under several groups; a code
    // with two names still gives two entries.
    return pares_listart(QStringLiteral("SELECT DISTINCT SUBG_COD, SUBG_NOM FROM SUBGRUPO ORDER BY SUBG_NOM"));
}

QList<QPair<QString, QString>> TListart::marcas()
{
    return pares_listart(QStringLiteral("SELECT MARC_COD, MARC_NOM FROM MARCAS ORDER BY MARC_NOM"));
}

int TListart::agregue_a_listas(const QString &articulo, const QList<int> &listas)
{
    if (listas.isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("Debe seleccionar por lo menos una lista"));
        return -1;
    }
    int n = 0;
    FbConnection::guarded([&] {
        for (int l : listas) {
            // Looks before inserting, so lists that already have the article are skipped and not
            // counted.
            const int hay = fdm->Velmora
                                .scalar(QStringLiteral("SELECT COUNT(*) FROM LISTA_ARTICULOS_DET WHERE LIAR_ID = ? AND ARTI_COD = ?"),
                                        {l, articulo})
                                .toInt();
            if (hay > 0) continue;
            fdm->Velmora.execute(QStringLiteral("INSERT INTO LISTA_ARTICULOS_DET (LIAR_ID, ARTI_COD) VALUES (?, ?)"), {l, articulo});
            ++n;
        }
    });
    return n;
}
