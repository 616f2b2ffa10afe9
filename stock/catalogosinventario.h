#pragma once
// The warehouse and frequent-concept catalogues on the catalog grid, and the production masters. The warehouses carry their
// valid groups as a detail written in the same transaction; the concepts are numbered per
// document type.

#include "shell/catalogo.h"

#include <QList>

class ClientDataSet;

class CatalogoBodegas : public CatalogoGrilla
{
    Q_OBJECT
public:
    explicit CatalogoBodegas(QObject *parent = nullptr);
    ClientDataSet &grupos() { return *m_grupos; }
    // Starts the item counter of the warehouse's groups (the highest in the database or in memory).
    void abra_grupos(const QString &bodega);
    // A group row of the warehouse with the next item number.
    void nuevo_grupo();
    // F2: group rows without a group are dropped, then warehouses and groups are written at once.
    bool grabe_todo();
    // The warehouses in the order of a column (the next read takes it).
    void ordene(const QString &campo, bool descendente);

private:
    ClientDataSet *m_grupos;
    QString m_bodega;
    int m_item = 0;
};

class CatalogoConceptos : public CatalogoGrilla
{
    Q_OBJECT
public:
    explicit CatalogoConceptos(QObject *parent = nullptr);
    // Chooses the document type new concepts belong to and reads its last item number.
    void tipo(int tido);
    int tipo() const { return m_tipo; }
    int ultimo() const { return m_ultimo; }

private:
    int m_tipo = 0;
    int m_ultimo = 0;
};

// A production master: a code the user types and a name, over a table of its own.
struct MaestroProduccion
{
    QString clase, titulo, tabla, codigo, nombre, titulo_codigo, titulo_nombre, archivo;
    int margen_ancho = 125; // width margin of the centring in the main window
    // Operators, machines, supervisors and shifts.
    static const QList<MaestroProduccion> &todos();
    // Its catalog grid over its table.
    CatalogoGrilla *catalogo() const;
};
