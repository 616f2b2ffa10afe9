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

    // The form's grids hold the items and elements as rows of two in-memory datasets with the
    // columns of FORMATO_DATOS and FORMATO_LINEAS; an element's kind is also held by its name
    // (TIPO), the one its grid shows and chooses.
    struct Columna
    {
        QString campo, titulo;
    };
    // The item grid's columns ("Cortar" and "Just" only when editing a saved layout) and the
    // element grid's.
    QList<Columna> columnas_datos() const;
    static QList<Columna> columnas_lineas();
    static const QStringList &tipos_elemento(); // "Texto", "Linea", "Cuadro", "Grafico"
    // Opens both datasets empty, then fills them from the layout (items by DAFO_DATO, elements
    // by FOLI_CADENA).
    void prepare_filas(ClientDataSet &datos, ClientDataSet &lineas);
    void llene_filas(ClientDataSet &datos, ClientDataSet &lineas) const;
    // A new item or element as the last row.
    static void agregue(ClientDataSet &datos, const DatoFormato &d);
    static void agregue(ClientDataSet &lineas, const LineaFormato &l);
    // The rows into the layout (items without a name are left out); the first value that is no
    // whole number, named by its column and row ("Pos. X (NUMERO): ..."), or empty.
    QString lea_filas(const ClientDataSet &datos, const ClientDataSet &lineas);
    // A typed whole number; empty is no value. A text that is no whole number is no value either
    // and the first such field is told in `error`, so the save refuses it.
    static std::optional<int> entero(const QString &texto, const QString &campo, QString *error);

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
