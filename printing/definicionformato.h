#pragma once
// Rules of the format designer: the layout list (copy, delete), the new and edit forms (type
// and prefix choice, item and element defaults and numbering, save, script export), the move
// dialog and the test print of a type.

#include "printing/formato.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ClientDataSet;
class FbConnection;

class ListaFormatos
{
public:
    struct Fila
    {
        int tipo = 0;
        QString nombre; // TIDO_NOMLARGO
        QString prefijo;
    };
    // The layouts of the inventory document types, by type name and prefix.
    static QString consulta()
    {
        return QStringLiteral("select f.tido_cod, tido_nomlargo, pref_pre from formatos f, tipo_documento t "
                              "where f.tido_cod = t.tido_cod and t.tido_modulo = 'INVENTARIO' order by tido_nomlargo, pref_pre");
    }
    static QList<Fila> cargue(FbConnection &conn);
    // The list window's dataset reads the same rows.
    static void prepare(ClientDataSet &ds);
    static QStringList prefijos(FbConnection &conn, int tipo);
    static QString pregunta_borrar(const Fila &f)
    {
        return QStringLiteral("Esta seguro de borrar el formato de ") + f.nombre + QLatin1Char(' ') + f.prefijo +
               QLatin1Char('?');
    }
};

class DefinicionFormato
{
public:
    enum Modo { Nuevo, Modificar };
    explicit DefinicionFormato(FbConnection &conn) : m_conn(conn) {}

    Formato formato;
    Modo modo = Nuevo;
    QString nombre_tipo;

    struct Tipo
    {
        int codigo = 0;
        QString nombre;
    };
    // Document types of module INVENTARIO by long name.
    QList<Tipo> tipos() const;

    // New form.
    void nuevo();
    // Type chosen: its prefixes; empty after the notice when the type has none (the form closes).
    QStringList elija_tipo(int tipo);
    // Prefix chosen: false after the notice when a layout exists (the prefix is cleared).
    bool elija_prefijo(const QString &prefijo);

    // Edit form: false after the notice when the layout does not exist (the form closes).
    bool abra(int tipo, const QString &prefijo);

    // A new item or element with its defaults; nullopt while the layout has no type.
    std::optional<DatoFormato> nuevo_dato();
    std::optional<LineaFormato> nueva_linea();

    // Saves the whole layout; failures go to the error translator and give false.
    bool grabe();
    // Writes the script of what the form holds; reports success or failure. Returns the path.
    QString exporte(const QString &carpeta);

    static QString aviso_sin_prefijos() { return QStringLiteral("Debe crear antes los prefijos para el tipo de documento."); }
    static QString aviso_existe() { return QStringLiteral("Ya existe un formato para ese documento. Use la opción de modificar."); }
    static QString aviso_no_existe() { return QStringLiteral("Error.No se encuentra el Formato solicitado"); }

private:
    FbConnection &m_conn;
    int m_sigDato = 1;
    int m_sigLinea = 2;
};

// The move dialog's actions in the order it offers them.
struct AccionMover
{
    QChar letra;
    QString texto;
    bool escala; // halving or doubling: no positions, no range
};
class MoverFormato
{
public:
    static const QList<AccionMover> &acciones();
    // Runs MOVER_FORMATO with the dialog's texts (empty: 0, 0, 2000). Texts that are not whole
    // numbers and database errors go to the error translator; false then.
    static bool ejecute(FbConnection &conn, int tipo, const QString &prefijo, const QString &posiciones,
                        const QString &desde, const QString &hasta, QChar accion);
};

// Test print of a layout: the newest document of the type and prefix through the type's print
// form. Each document kind registers its whole row when its print form is built; a type with no
// row only saves.
class PruebaImpresion
{
public:
    struct Tipo
    {
        int tipo = 0;
        QString consulta; // select max(id) ... where pref_pre = ?
        QString forma;    // print form class
        QString aviso;    // when the prefix has no document
        // The print form's hand-over of the document id (TfdmInv.id_entrada for the entry ...).
        std::function<void(const QString &id)> entrega;
    };
    static void registre(Tipo tipo);
    static const Tipo *tipo(int codigo);
    // The id to print; nullopt after the type's notice.
    static std::optional<QString> documento(FbConnection &conn, int tipo, const QString &prefijo);
};
