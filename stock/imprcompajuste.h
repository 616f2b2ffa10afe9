#pragma once
// Print of the comparison of a count's first two passes: the differing articles of a warehouse,
// zone and date (IMPR_DIFERENCIAS_CONTEO) side by side. Its layout is the one of document type
// 10 with the prefix of the first pass document; no voucher, no annulment stamp, no copy count,
// drawings only in the header passes and the company of the main window.

#include "stock/imprinventario.h"

#include <QDate>

class ImprCompAjuste : public ImpresionInventario
{
public:
    ImprCompAjuste(FbConnection &conn, const QDate &fecha, const QString &bodega, const QString &zona);

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_DIFERENCIAS_CONTEO(?, ?, ?)"); }
    QString consulta_anulado() const override { return {}; }
    QVariantList parametros_filas() const override { return {m_fecha, m_bodega, m_zona}; }
    QString columna_prefijo() const override { return QStringLiteral("PREF1"); }
    QString titulo() const override;

private:
    QDate m_fecha;
    QString m_bodega, m_zona;
};
