#include "stock/entrada.h"

TCapturaDocumento::Definicion definicion_entrada()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 11;
    d.tabla = QStringLiteral("ENTRADAS");
    d.detalle = QStringLiteral("ENTRADAS_DETALLE");
    d.col_id = QStringLiteral("ENTR_ID");
    d.col_numero = QStringLiteral("ENTR_NUMERO");
    d.col_fecha = QStringLiteral("ENTR_FECHA");
    d.col_bodega = QStringLiteral("BODE_COD");
    d.col_imptos = QStringLiteral("ENTR_IMPTOS");
    d.col_nit = QStringLiteral("TERC_NIT");
    d.col_nomterc = QStringLiteral("ENTR_NOMTERC");
    d.col_usuario = QStringLiteral("ENTR_USUARIO");
    d.col_item = QStringLiteral("ENDE_ITEM");
    d.col_orden = QStringLiteral("ENTR_ORDEN");
    d.pregunta_recuperacion = QStringLiteral(
        "Se encontró una entrada previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    d.clave_tercero_obligatorio = {QStringLiteral("INVENTARIO"), QStringLiteral("ENTRADAS"),
                                   QStringLiteral("TERCERO OBLIGATORIO EN ENTRADAS DE MERCANCIA")};
    d.valores_nuevos = {{QStringLiteral("ENTR_ANULADO"), QStringLiteral("N")},
                        {QStringLiteral("ENTR_TRANSMIT"), QStringLiteral("N")},
                        {QStringLiteral("ENTR_ORDENID"), 0}};
    return d;
}
