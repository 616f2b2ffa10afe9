/*
 * Answers a print engine's lookups by name from tables filled beforehand; the hook is asked first
 * for header and detail items, but not for accounting ones.
 */
#include "printing/vocabulariofilas.h"

Valor VocabularioFilas::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    if (calculado) {
        Valor v = calculado(nombre, c);
        if (v.tipo != Valor::Nada) return v;
    }
    if (nombre == QLatin1String("NUMERO PAGINA")) return Valor::txt(QString::number(c.pagina));
    return cabecera.value(nombre);
}

Valor VocabularioFilas::detalle(const QString &nombre, const ContextoImpresion &c)
{
    if (calculado) {
        Valor v = calculado(nombre, c);
        if (v.tipo != Valor::Nada) return v;
    }
    // A row out of range gives an empty hash, so the item comes back as a default Valor.
    return lineas.value(c.fila).value(nombre);
}

Valor VocabularioFilas::contable(const QString &nombre, const ContextoImpresion &c)
{
    return contables.value(c.libro).value(c.fila).value(nombre);
}
