#pragma once
// A print layout: FORMATOS row with its data items (FORMATO_DATOS) and drawing elements
// (FORMATO_LINEAS), read and written as one; the bulk operations on a layout (copy to another
// prefix, MOVER_FORMATO, the SQL script export).

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class FbConnection;

struct DatoFormato
{
    QString dato;
    QString imprime = QStringLiteral("S");
    std::optional<int> posx, posy;
    std::optional<int> ini = 1;
    std::optional<int> lon;
    QString formato;
    QString repite = QStringLiteral("N");
    QString font;
    std::optional<int> fsize;
    QString liquida;
    QString posyvar;
    int item = 0;
    QString cortar;
    QString justifica;
};

struct LineaFormato
{
    int item = 0;
    QString tipo = QStringLiteral("T");
    std::optional<int> posx, posy, x, y;
    QString cadena;
    QString font;
    std::optional<int> fsize;
    QString liquida = QStringLiteral("N");
    QByteArray imagen;
    QString repite = QStringLiteral("N");
};

struct Formato
{
    int tipo = 0;
    QString prefijo;
    QString impresora;
    std::optional<int> nroitems;
    QString paginas = QStringLiteral("S");
    std::optional<int> entrelinea;
    QString font;
    std::optional<int> fsize;
    std::optional<double> papelan, papelal;
    QString prefite, preffe;
    QString horiz;
    QList<DatoFormato> datos;
    QList<LineaFormato> lineas;

    // Reads the layout; std::nullopt when FORMATOS has no row for it.
    static std::optional<Formato> cargue(FbConnection &conn, int tipo, const QString &prefijo);
    // Whether the kind has a layout of that prefix (its header row alone).
    static bool existe(FbConnection &conn, int tipo, const QString &prefijo);
    // Writes the three tables of the layout in one transaction (replaces what was stored).
    void grabe(FbConnection &conn) const;

    const DatoFormato *dato(const QString &nombre) const;
    int siguiente_dato() const;  // largest DAFO_ITEM + 1
    int siguiente_linea() const; // largest FOLI_ITEM + 1 (1 when there is none)
    // Largest DAFO_POSY of the printed items (the reach of the void stamp).
    int max_posy_impresos() const;

    // The SQL script of the layout, lines ended with CR LF (data items by DAFO_DATO, elements
    // by FOLI_CADENA).
    QByteArray script() const;
    // "FTO" + type name + prefix + ".SQL" in the application folder.
    static QString nombre_script(const QString &carpeta, const QString &nombreTipo, const QString &prefijo);
};

namespace Formatos {
// Copies layout (tipo, desde) to prefix hacia: the columns the copy carries, in one transaction.
void copie(FbConnection &conn, int tipo, const QString &desde, const QString &hacia);
// EXECUTE PROCEDURE MOVER_FORMATO with the dialog's values.
void mueva(FbConnection &conn, int tipo, const QString &prefijo, int posiciones, int desde, int hasta, QChar accion);
// Deletes the FORMATOS row (items and elements follow through the foreign keys).
void borre(FbConnection &conn, int tipo, const QString &prefijo);
// An SQL text literal: quotes doubled.
QString literal(const QString &texto);
} // namespace Formatos
