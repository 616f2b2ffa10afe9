#include "accounting/puc.h"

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
    return i < 0 ? 5 : i + 1;
}

QString Tpuc::sql(int tipo, bool por_nombre, const QString &texto, bool cualquier, QVariantList &params)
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
    return s + QStringLiteral(" ORDER BY ") + col;
}

int Tpuc::cree(const QStringList &codigos)
{
    int n = 0;
    for (const QString &c : codigos) {
        if (!FbConnection::guarded([&] { fdm->Velmora.execute(QStringLiteral("EXECUTE PROCEDURE CREE_CUENTA_PUC(?)"), {c}); }))
            break;
        ++n;
    }
    return n;
}

QList<QVariantList> TnormasNiif::de_cuenta(const QString &cuenta)
{
    return FbConnection::guarded([&] {
        return fdm->Velmora.select(QStringLiteral("SELECT D.NNIF_ID, D.NNID_ITEM, D.NNIF_NOMBRE, D.NNID_TEXTO FROM "
                                                  "NORMAS_NIIF_DETALLE D JOIN CUENTAS_NIIF_NORMA C ON C.NNIF_ID = D.NNIF_ID "
                                                  "AND C.NNID_ITEM = D.NNID_ITEM WHERE C.CUEN_COD = ? "
                                                  "ORDER BY D.NNIF_ID, D.NNID_ITEM"),
                                   {cuenta});
    }).value_or(QList<QVariantList>());
}

bool TnormasNiif::vincule(const QString &cuenta, int norma, int item)
{
    return FbConnection::guarded([&] {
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
