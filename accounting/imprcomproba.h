#pragma once
// Print of an accounting voucher (type 1), on the local or the NIIF book: by the layout of type 1
// stored under the voucher type code as prefix (the print rows say FTO 'S'), drawn by the layout
// print engine, or else by the report template of the paper key ("Comprobante" on letter paper,
// "Comprobantemed" on half letter) on the banded-report layer.

#include "printing/motorimpresion.h"
#include "printing/reportebandas.h"
#include "printing/sistemareporte.h"

#include <QList>
#include <QVariantMap>
#include <functional>

class FbConnection;

class ImpresionComprobante : public VocabularioDocumento
{
public:
    enum Resultado { Impreso, Cancelado, SinFormato, SinComprobante, Fallo };

    ImpresionComprobante(FbConnection &conn, qint64 id, bool niif);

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
    const QList<QVariantMap> &filas_impresion() const { return m_filas; }
    const SistemaReporte &sistema() const { return m_sistema; }
    int paginas() const { return m_sistema.paginas(); }

    static QString sin_formato(const QString &tipo)
    {
        return QString::fromUtf8("No se encontró el formato de impresión para el comprobante ") + tipo;
    }

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    int filas(int) const override { return m_lineas; }
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;

private:
    Resultado por_plantilla();
    Resultado por_layout(bool prefijo_base);

    FbConnection &m_conn;
    qint64 m_id;
    bool m_niif;
    QList<QVariantMap> m_filas;
    int m_lineas = 0;
    double m_sumDb = 0, m_sumCr = 0;
    QString m_reporte;
    SistemaReporte m_sistema;
};
