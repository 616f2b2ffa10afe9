#pragma once
// The import invoice's print: its rows from IMPR_FACTPRO (one per line, the header repeated),
// registered as "frxDBDataset1" on the template "\importacion\reportes\factpro.fr3" of the
// application folder (a built-in default with the header, the lines and their totals when the
// file is missing), the company name in the text "Memo2" when the template has one, and the
// header's values as the report's parameters.

#include "printing/plantillareporte.h"

#include <QList>
#include <QVariantMap>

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

private:
    void lea();
    qint64 m_id = 0;
    QList<QVariantMap> m_filas;
    PlantillaReporte m_plantilla;
};
