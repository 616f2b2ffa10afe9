#pragma once
// Print of an accounting voucher (type 1), on the local or the NIIF book: by the layout of type 1
// stored under the voucher type code as prefix (the print rows say FTO 'S'), drawn by the layout
// print engine, or else by the report template of the paper key ("Comprobante" on letter paper,
// "Comprobantemed" on half letter) on the banded-report layer.

#include "printing/impresiondocumento.h"
#include "printing/reportebandas.h"
#include "printing/sistemareporte.h"

#include <QList>
#include "printing/filaimpresion.h"
#include <functional>

class FbConnection;

class ImpresionComprobante : public ImpresionDocumento
{
public:
    enum Resultado { Impreso, Cancelado, SinFormato, SinComprobante, Fallo };

    ImpresionComprobante(FbConnection &conn, qint64 id, bool niif);

    // Its lines' debits and credits add up to the totals, and the totals balance: by the layout's
    // items, or by the report template's fields (its sums are the fields' own names).
    CifrasImpresion cifras() const override
    {
        const bool layout = por_formato();
        const QString db = layout ? QStringLiteral("TOTAL DEBITOS") : QStringLiteral("DEBITO");
        const QString cr = layout ? QStringLiteral("TOTAL CREDITOS") : QStringLiteral("CREDITO");
        CifrasImpresion c;
        c.sumas = {{layout ? QStringLiteral("DEBITO ITEM") : db, db}, {layout ? QStringLiteral("CREDITO ITEM") : cr, cr}};
        c.subtotal = db;
        c.total = cr;
        const QString t = m_niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE");
        c.columnas = {{db, QStringLiteral("SELECT COALESCE(SUM(CODE_DEBITO), 0) FROM %1 WHERE ENCO_CONSEC = ?").arg(t)},
                      {cr, QStringLiteral("SELECT COALESCE(SUM(CODE_CREDITO), 0) FROM %1 WHERE ENCO_CONSEC = ?").arg(t)}};
        return c;
    }

    // Reads the print rows (IMPR_COMPROBANTE or IMPR_COMPROBANTE_NIIF) and the sums.
    void cargue();
    // F2, or F10 (the layout of prefix "0000"). The setup dialog comes first on every print.
    Resultado imprima(bool prefijo_base = false);

    QString carpeta; // application folder: the templates under "contabilidad/Reportes"
    std::function<void(SistemaReporte &)> preparar;

    bool por_formato() const;
    QString tipo() const; // voucher type code
    // "Comprobante" or "Comprobantemed" by the paper key; the template of that report.
    static QString reporte(const QString &clave_papel);
    static ReporteBandas plantilla(const QString &carpeta, const QString &reporte);
    QString reporte_usado() const { return m_reporte; }
    const SistemaReporte &sistema() const { return m_sistema; }
    int paginas() const { return m_sistema.paginas(); }

    static QString sin_formato(const QString &tipo)
    {
        return QString::fromUtf8("No se encontró el formato de impresión para el comprobante ") + tipo;
    }

private:
    Resultado por_plantilla();
    Resultado por_layout(bool prefijo_base);

    bool m_niif;
    double m_sumDb = 0, m_sumCr = 0;
    QString m_reporte;
    SistemaReporte m_sistema;
};
