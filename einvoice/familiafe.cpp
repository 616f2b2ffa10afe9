#include "einvoice/familiafe.h"

QString FamiliaFE::texto_sin_respuesta(const QString &documento) const
{
    return QStringLiteral("Error de comunicación enviando ") + documento_electronico + QLatin1Char(' ') + documento;
}

QString FamiliaFE::texto_error_envio(const QString &linea) const
{
    return QStringLiteral("Error enviando ") + documento_electronico + QStringLiteral(": ") + linea;
}

QString FamiliaFE::texto_no_aprobada() const
{
    return QStringLiteral("Factura no aprobada por la DIAN, Si no hay una causal de rechazo puede ser una "
                          "intermitencia en la comunicación, reintente en un momento.");
}

const FamiliaFE &FamiliaFE::facturas()
{
    static const FamiliaFE f = [] {
        FamiliaFE x;
        x.tipo_documento = 31;
        x.tabla = QStringLiteral("FACTURAS");
        x.columna_id = QStringLiteral("FACT_ID");
        x.columna_prefijo = QStringLiteral("PREF_PRE");
        x.columna_numero = QStringLiteral("FACT_NUMERO");
        x.columna_cufe = QStringLiteral("FACT_CUFE");
        x.columna_fechadian = QStringLiteral("FACT_FECHADIAN");
        x.columna_estado = QStringLiteral("FACT_ESTADO");
        x.columna_repgra = QStringLiteral("FACT_REPGRA");
        x.columna_tipofe = QStringLiteral("FACT_TIPOFE");
        x.carpeta = QStringLiteral("\\Facturacion\\");
        x.prefijo_pdf = QStringLiteral("FV");
        x.titulo_envio = QStringLiteral("Enviar FACTURA ");
        x.documento_electronico = QStringLiteral("la Factura electrónica");
        return x;
    }();
    return f;
}
