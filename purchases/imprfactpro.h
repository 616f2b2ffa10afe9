#pragma once
// The import invoice's print: its rows from IMPR_FACTPRO (one per line, the header repeated),
// registered as "frxDBDataset1" on the template "\importacion\reportes\factpro.fr3" of the
// application folder (a built-in default with the header, the lines and their totals when the
// file is missing), the company name in the text "Memo2" when the template has one, and the
// header's values as the report's parameters.

#include "printing/cifrasimpresion.h"
#include "printing/plantillareporte.h"
#include "printing/sistemareporte.h"

#include <QList>
#include <QVariantMap>
#include <functional>

class TImprFactpro
{
public:
    // Takes the invoice from Tfdmimport.id_factpro_imprimir (cleared) and reads its rows.
    TImprFactpro();
    explicit TImprFactpro(qint64 id, const QString &carpeta_aplicacion = QString());
    qint64 id() const { return m_id; }
    const QList<QVariantMap> &filas() const { return m_filas; }
    static QString ruta_plantilla(const QString &carpeta_aplicacion);
    static QByteArray plantilla_predeterminada();
    // The template read again with the data, the company name and the parameters: ready to draw.
    PlantillaReporte &prepare();
    PlantillaReporte &plantilla() { return m_plantilla; }
    // "F2: Imprimir": the template prepared and shown in the preview (preparar may redirect it).
    SistemaReporte::Resultado imprima(const std::function<void(SistemaReporte &)> &preparar = {});
    QString error() const { return m_error; }
    // How the printed fields add up: the lines' totals and taxes to their sums ("Total general")
    // and to the invoice's total and VAT, the subtotal plus taxes to the total, each header
    // figure against its stored column.
    static CifrasImpresion cifras();

private:
    void lea();
    qint64 m_id = 0;
    QList<QVariantMap> m_filas;
    PlantillaReporte m_plantilla;
    QString m_error;
};
