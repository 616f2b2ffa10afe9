#pragma once
// "Registro de consecutivos": the prefixes (PREFIJOS) of the inventory document types, edited in
// memory for every type and written in one apply; a new row without prefix or current number is
// dropped; the pick lists of projects, cost centres, voucher types and branches.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class CatalogoGrilla;
class QObject;

class TConsecut
{
public:
    // The document types of the inventory ('INVENTARIO', TIDO_INVE 'S') by long name: code, name.
    static QList<QPair<int, QString>> tipos();
    // The prefixes of those types; new rows take `tipo_actual()` and the defaults.
    static CatalogoGrilla *prefijos(const int *tipo_actual, QObject *parent = nullptr);
    // The pick lists: code and name.
    using Codigos = QList<QPair<QVariant, QString>>;
    static Codigos proyectos();
    // The cost centres of a project.
    static Codigos centros(const QString &proyecto);
    static Codigos comprobantes();
    static Codigos sucursales();
};
