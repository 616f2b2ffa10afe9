#pragma once
// A document kind given by value tables: header items by name, detail rows as name -> value,
// accounting rows per book. Print forms whose vocabulary is a plain mapping of their print
// dataset use it; computed items are added with the function hooks.

#include "printing/motorimpresion.h"

#include <QHash>
#include <QList>
#include <functional>

class VocabularioFilas : public VocabularioDocumento
{
public:
    QHash<QString, Valor> cabecera;
    QList<QHash<QString, Valor>> lineas;
    QHash<QString, QList<QHash<QString, Valor>>> contables; // by book
    // Items computed from where the engine stands ("NUMERO PAGINA" and the like).
    std::function<Valor(const QString &nombre, const ContextoImpresion &c)> calculado;

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    int filas(int) const override { return int(lineas.size()); }
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    int filas_contables(const QString &libro) override { return int(contables.value(libro).size()); }
    Valor contable(const QString &nombre, const ContextoImpresion &c) override;
};
