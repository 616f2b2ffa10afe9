/*
 * Reads the national chart of accounts for the configured kind, creates company accounts from it,
 * and keeps the links between NIIF accounts and the items of the NIIF standards. The chart
 * statement is built apart from its execution, and fila depends on its column order. A standard's
 * item travels through the shared fdmcnt: elija leaves its two keys there, and tome_eleccion takes
 * them, clears them and stores the link through vincule.
 */
#include "accounting/puc.h"

#include "accounting/dmcnt.h"
#include "platform/clientdataset.h"
#include "shell/catalogo.h"

#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

int Tpuc::tipo()
{
    const QString v = fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"),
                                         QStringLiteral("TIPO DE PUC A UTILIZAR"))
                          .trimmed();
    static const QStringList tipos{QStringLiteral("COMERCIAL"), QStringLiteral("OFICIAL"), QStringLiteral("COOPERATIVO"),
                                   QStringLiteral("SERVICIOSP")};
    const int i = tipos.indexOf(v);
    // indexOf gives -1 for a text not in the list, and the match is case-sensitive. "OFICIAL" is
    // at position 1 and gives 2, while "Oficial" is not found and gives 5. The order of the list
    // is therefore part of the result.
    return i < 0 ? 5 : i + 1;
}

// The kind is the first parameter and the text, when there is one, the second, matching the order
// of the ? marks. With por_nombre false, text "11" and cualquier false, the statement adds "AND
// PUC_COD >= ?" and starts the list at 11 without leaving out the codes after the 11 group.
QString Tpuc::sql(int tipo, bool por_nombre, const QString &texto, bool cualquier, QVariantList &params, const QString &orden)
{
    const QString col = por_nombre ? QStringLiteral("PUC_NOM") : QStringLiteral("PUC_COD");
    QString s = QStringLiteral("SELECT PUC_COD, PUC_NOM, PUC_TERC, PUC_RETEN, PUC_CTAAJUS, PUC_AJDB, PUC_CTACORR FROM PUC "
                               "WHERE TIPU_COD = ?");
    params = {tipo};
    const QString x = texto.trimmed();
    if (!x.isEmpty()) {
        if (cualquier) {
            s += QStringLiteral(" AND ") + col + QStringLiteral(" LIKE ? ESCAPE '\\'");
            params << Digitado::patron_contiene(x);
        } else {
            s += QStringLiteral(" AND ") + col + QStringLiteral(" >= ?");
            params << x;
        }
    }
    static const QStringList columnas{QStringLiteral("PUC_COD"),     QStringLiteral("PUC_NOM"),  QStringLiteral("PUC_TERC"),
                                      QStringLiteral("PUC_RETEN"),   QStringLiteral("PUC_CTAAJUS"), QStringLiteral("PUC_AJDB"),
                                      QStringLiteral("PUC_CTACORR")};
    // Only a column of the list orders it: the name never comes from typed text.
    const QString por = columnas.contains(orden, Qt::CaseInsensitive) ? orden.toUpper() : col;
    // The code is added as a second key because other columns can repeat; it keeps rows with equal
    // values in a fixed order.
    return s + QStringLiteral(" ORDER BY ") + por + (por == QLatin1String("PUC_COD") ? QString() : QStringLiteral(", PUC_COD"));
}

FilaPuc Tpuc::fila(const QVariantList &v)
{
    // sql() reads PUC_COD, PUC_NOM, PUC_TERC, PUC_RETEN, PUC_CTAAJUS, PUC_AJDB, PUC_CTACORR.
    FilaPuc f;
    f.codigo = v.value(0).toString().trimmed();
    f.nombre = v.value(1).toString().trimmed();
    f.terc = v.value(2).toString();
    f.reten = v.value(3).toString();
    f.ctaajus = v.value(4).toString();
    f.ajdb = v.value(5).toString();
    f.ctacorr = v.value(6).toString();
    return f;
}

int Tpuc::cree(const QStringList &codigos)
{
    int n = 0;
    for (const QString &c : codigos) {
        // A failed call leaves before n is raised, so with three codes and a refusal on the second
        // the result is 1.
        if (!FbConnection::guarded([&] { fdm->Velmora.execute(QStringLiteral("EXECUTE PROCEDURE CREE_CUENTA_PUC(?)"), {c}); }))
            break;
        ++n;
    }
    return n;
}

QString TnormasNiif::sql_de_cuenta(const QString &cuenta, QVariantList &params)
{
    params = {cuenta};
    return QStringLiteral("SELECT D.NNIF_ID, D.NNID_ITEM, D.NNIF_NOMBRE, D.NNID_TEXTO FROM "
                          "NORMAS_NIIF_DETALLE D JOIN CUENTAS_NIIF_NORMA C ON C.NNIF_ID = D.NNIF_ID "
                          "AND C.NNID_ITEM = D.NNID_ITEM WHERE C.CUEN_COD = ? "
                          "ORDER BY D.NNIF_ID, D.NNID_ITEM");
}

QList<QVariantList> TnormasNiif::de_cuenta(const QString &cuenta)
{
    // A failed read comes back as an empty list, which a caller cannot tell from an account
    // without links.
    return FbConnection::guarded([&] {
        QVariantList params;
        const QString sql = sql_de_cuenta(cuenta, params);
        return fdm->Velmora.select(sql, params);
    }).value_or(QList<QVariantList>());
}

bool TnormasNiif::tome_eleccion(const QString &cuenta)
{
    if (fdmcnt->norma_elegida.isEmpty()) return false;
    // Both numbers are copied before the shared texts are cleared, since vincule needs them
    // afterwards. The choice is used up even when the account is empty, and the result is true in
    // that case too.
    const int norma = fdmcnt->norma_elegida.toInt(), item = fdmcnt->item_norma_elegido.toInt();
    fdmcnt->norma_elegida.clear();
    fdmcnt->item_norma_elegido.clear();
    if (!cuenta.isEmpty()) vincule(cuenta, norma, item);
    return true;
}

bool TnormasNiif::vincule(const QString &cuenta, int norma, int item)
{
    return FbConnection::guarded([&] {
        // MATCHING names the whole key, so linking the same item again finds its row instead of
        // adding a second one.
        fdm->Velmora.execute(QStringLiteral("UPDATE OR INSERT INTO CUENTAS_NIIF_NORMA (CUEN_COD, NNIF_ID, NNID_ITEM) "
                                            "VALUES (?, ?, ?) MATCHING (CUEN_COD, NNIF_ID, NNID_ITEM)"),
                             {cuenta, norma, item});
    });
}

bool TnormasNiif::desvincule(const QString &cuenta, int norma, int item)
{
    return FbConnection::guarded([&] {
        fdm->Velmora.execute(
            QStringLiteral("DELETE FROM CUENTAS_NIIF_NORMA WHERE CUEN_COD = ? AND NNIF_ID = ? AND NNID_ITEM = ?"),
            {cuenta, norma, item});
    });
}

TNormas::TNormas(QObject *parent) : QObject(parent)
{
    m_normas = new CatalogoGrilla(QStringLiteral("TNormas"), QStringLiteral("SELECT * FROM NORMAS_NIIF ORDER BY NNIF_ID"),
                                  QStringLiteral("NORMAS_NIIF"), QStringLiteral("NNIF_ID"), {}, this);
    m_items = new CatalogoGrilla(QStringLiteral("TNormasDetalle"),
                                 QStringLiteral("SELECT * FROM NORMAS_NIIF_DETALLE ORDER BY NNIF_ID, NNID_ITEM"),
                                 QStringLiteral("NORMAS_NIIF_DETALLE"), QStringLiteral("NNID_ITEM"), {}, this);
    m_items->indice({QStringLiteral("NNIF_ID"), QStringLiteral("NNID_ITEM")});
    // NNIF_ID ties the items to their standard.
    m_md = new CatalogoMaestroDetalle(m_normas, m_items, {QStringLiteral("NNIF_ID")}, this);
}

void TNormas::elija(int fila)
{
    ClientDataSet &ds = m_items->ds();
    // Rows count from 0: with three items, 0 to 2 are accepted. The row must be made current
    // before its keys are read below.
    if (!ds.active() || fila < 0 || fila >= ds.recordCount()) return;
    ds.setRecNo(fila);
    fdmcnt->norma_elegida = ds.text(QStringLiteral("NNIF_ID"));
    fdmcnt->item_norma_elegido = ds.text(QStringLiteral("NNID_ITEM"));
}
