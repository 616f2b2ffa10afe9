/*
 * Finds vouchers by the conditions filled in a Filtro and marks one of them as reviewed. busque
 * builds its statement with sql, keeps the filter and reopens lista. marque_revisado acts on the
 * row where lista stands and then runs the kept filter again, so a search has to come first.
 * Database work goes through FbConnection::guarded, and marque_revisado returns its verdict.
 */
#include "accounting/buscomproba.h"

#include "platform/dialogservice.h"
#include "shell/dm.h"

Tbuscomproba::Tbuscomproba(QObject *parent) : QObject(parent), lista(this, &fdm->Velmora)
{
    lista.setObjectName(QStringLiteral("Comprobantes"));
    tipos << qMakePair(QStringLiteral("__"), QStringLiteral("Todos"));
    FbConnection::guarded([&] {
        for (const QVariantList &r :
             fdm->Velmora.select(QStringLiteral("SELECT TICO_COD, TICO_NOM FROM TIPO_COMPROBANTE ORDER BY TICO_NOM")))
            tipos << qMakePair(r[0].toString().trimmed(), r[1].toString());
    });
}

QString Tbuscomproba::sql(const Filtro &f, QVariantList &params)
{
    QString s = QStringLiteral("select * from comprobante_encabezado ");
    bool primera = true;
    // Text and value are added in one step, so the "?" marks and params keep the same order. With
    // tipo "__" and numero "100" the type is skipped and the only condition is "where enco_numero
    // >= ?", with "100" as its parameter.
    auto condicion = [&](const QString &texto, const QVariant &valor) {
        s += (primera ? QStringLiteral("where ") : QStringLiteral("and ")) + texto + QLatin1Char(' ');
        primera = false;
        params << valor;
    };
    if (!f.tipo.isEmpty() && f.tipo != QLatin1String("__")) condicion(QStringLiteral("tico_cod = ?"), f.tipo);
    if (!f.prefijo.isEmpty()) condicion(QStringLiteral("prco_pref = ?"), f.prefijo);
    if (!f.numero.isEmpty()) condicion(QStringLiteral("enco_numero >= ?"), f.numero);
    if (!f.desde.isEmpty()) condicion(QStringLiteral("enco_fecha >= ?"), f.desde);
    if (!f.hasta.isEmpty()) condicion(QStringLiteral("enco_fecha <= ?"), f.hasta);
    if (!f.concepto.isEmpty()) condicion(QStringLiteral("enco_concepto containing ?"), f.concepto);
    if (!f.referencia.isEmpty()) condicion(QStringLiteral("enco_refer containing ?"), f.referencia);
    return s + QStringLiteral("order by tico_cod, enco_fecha desc");
}

void Tbuscomproba::busque(const Filtro &f)
{
    m_filtro = f;
    QVariantList p;
    const QString s = sql(f, p);
    FbConnection::guarded([&] {
        lista.close();
        lista.setCommandText(s);
        lista.setParams(p);
        lista.open();
    });
}

int Tbuscomproba::id_actual() const
{
    // 0 means that no voucher is under the cursor, and marque_revisado stops on it.
    return lista.active() && !lista.isEmpty() ? lista.value(QStringLiteral("ENCO_CONSEC")).toInt() : 0;
}

bool Tbuscomproba::marque_revisado()
{
    const int id = id_actual();
    if (id == 0 || lista.text(QStringLiteral("ENCO_OK")) != QLatin1String("N")) return false;
    if (!dialogs().yesNo(QStringLiteral("Esta seguro de marcar como revisado el comprobante ") +
                         lista.text(QStringLiteral("TICO_COD")).trimmed() + QLatin1Char('-') +
                         lista.text(QStringLiteral("PRCO_PREF")) + lista.text(QStringLiteral("ENCO_NUMERO")) +
                         QLatin1Char('?')))
        return false;
    const bool ok = FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("UPDATE COMPROBANTE_ENCABEZADO SET ENCO_OK = 'S' WHERE ENCO_CONSEC = ?"), {id});
    });
    // Reopening the list loses the row, so its position is kept and restored while the new list is
    // long enough. The refresh runs even when the update failed; ok speaks for the update alone.
    const int fila = lista.recNo();
    busque(m_filtro);
    if (fila >= 0 && fila < lista.recordCount()) lista.setRecNo(fila);
    return ok;
}
