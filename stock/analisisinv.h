#pragma once
// The inventory analysis: the movements of a period with opening and closing stock and cost
// (ANALISIS_INVENTARIO) loaded into the pivot, and its layout templates, files ".mds" in the
// folder "\Inventario\reportes\" of the application folder, with "Inventario.mds" the default.

#include "platform/pivote.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TAnalisisInv
{
public:
    TAnalisisInv();

    QDate desde, hasta; // the current month by default
    Pivote pivote;
    // The application folder the templates folder hangs from.
    QString carpeta_aplicacion;

    QString carpeta_plantillas() const;
    // Names of the template files, sorted.
    QStringList plantillas() const;
    // Reads the period's rows into the pivot; false when the database refused.
    bool cargue();
    // The layout of a template ("" or a missing file: "Inventario.mds", written from the built-in
    // layout when the folder does not hold it).
    Pivote::Diseno diseno(const QString &plantilla) const;
    // Saves a layout under a template name (its extension once); the name saved, empty on failure.
    QString grabe(const QString &nombre, const Pivote::Diseno &d) const;
    // The built-in layout: groups by warehouse, quantity and cost summed.
    static Pivote::Diseno predeterminado();
};
