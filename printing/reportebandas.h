#pragma once
// Our small banded report for prints without a stored layout: a title band, column headers on
// every page, a detail band (memo columns wrap), group headers and footers with sums, a report
// footer with the totals, and page numbers. Templates are our own JSON:
//   {"titulo": "...", "subtitulos": ["..."], "fuente": "Arial", "tamano": 9, "grupo": "CAMPO",
//    "titulo_grupo": "Asesor: ", "columnas": [{"titulo": "Tema", "campo": "SOPO_TEMA",
//    "ancho": 2.0, "alineacion": "izquierda|derecha", "decimales": -1, "suma": false,
//    "memo": false}], "pie": "..."}
// Values of the form {Compania} in texts are replaced by the report's parameters; in a band's
// texts {FIELD} also takes the value of the row's field.
// Group bands ("bandas", outermost first): {"nombre": "Grupo", "clave": "CODGRUPO",
//   "encabezado": "Grupo: {CODGRUPO} {NOMGRUPO}", "pie": "Total grupo {CODGRUPO}"}; a band breaks
//   when its key's value changes (a key "A+B" joins fields) or an outer band breaks; a band whose key is empty never breaks
//   and prints nothing. A footer prints the sums of the summed columns. A header of several lines
//   separates them with "\n"; "hoja": true starts each new value of the band on a sheet of its own.
// Each text is drawn marked with what gave it: a cell and a sum with its field (a group's sum
// as "KEY/FIELD"), a title or band text with the parameters and fields inside it.
// Columns may carry a name ("nombre": "DataText3") by which a run rebinds their field.
// Named texts ("textos": {"TitleText": "Kardex detallado"}) appear as {TitleText} in the titles,
// subtitles and column headers; a run may set them.
//
// A cross-table page ("cruce") draws, in place of the detail band, one line per value of the row
// field and one group of cells per value of the column field, each cell the sum of a measure:
//   "cruce": {"filas": "NOMBRE", "columnas": "NOMBOD", "titulo_filas": "Artículo",
//             "celdas": [{"campo": "FALTANTE", "titulo": "Falt."}], "decimales": 0,
//             "ancho_filas": 2.6, "ancho_celda": 0.75}
// with a total column group and a total line; its page footer reads "Página n de m", the date
// and the time. "horizontal": true asks for a landscape sheet.
//
// A report project (our own format, one JSON file) holds named reports, each with its pages:
//   {"reportes": [{"nombre": "Existencias", "paginas": [{"nombre": "Existencias.Page1", ...page}]}]}

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ReportCanvas;

struct ColumnaBanda
{
    QString titulo;
    QString campo;
    double ancho = 1.0; // inches
    bool derecha = false;
    int decimales = -1; // -1: text; otherwise a number with that many decimals
    bool suma = false;
    bool memo = false;
    QString nombre; // data-text name a run may rebind
};

struct BandaGrupo
{
    QString nombre;
    QString clave;      // field whose change breaks the band; empty: never breaks
    QString encabezado; // header text, may be empty
    QString pie;        // footer text before the sums, may be empty (then no footer)
    bool hoja = false;  // each new value after the first starts a new sheet
};

struct CruceBandas
{
    QString filas, columnas, titulo_filas;
    QList<ColumnaBanda> celdas; // measures: field and title
    int decimales = 0;
    double ancho_filas = 2.5, ancho_celda = 0.75;
    bool activo() const { return !filas.isEmpty() && !columnas.isEmpty() && !celdas.isEmpty(); }
};

class ReporteBandas
{
public:
    QString titulo;
    QStringList subtitulos;
    QString fuente = QStringLiteral("Arial");
    double tamano = 9;
    QString grupo;
    QString titulo_grupo;
    QList<ColumnaBanda> columnas;
    QString pie;
    QList<BandaGrupo> bandas;
    QHash<QString, QString> parametros;
    QHash<QString, QString> textos;
    double margen = 0.5; // inches on every side
    CruceBandas cruce;
    bool horizontal = false;

    static ReporteBandas desde_json(const QByteArray &json, QString *error = nullptr);
    static ReporteBandas desde_objeto(const class QJsonObject &o);

    // Sets a named band's group key (empty: the band never breaks); false when there is no such band.
    bool fije_clave(const QString &banda, const QString &clave);
    // Binds a named column (data text) to another field (empty: it shows nothing).
    bool fije_campo(const QString &texto, const QString &campo);
    // Sets a named text; false when the page has no text of that name.
    bool fije_texto(const QString &nombre, const QString &valor);
    const BandaGrupo *banda(const QString &nombre) const;
    const ColumnaBanda *columna(const QString &nombre) const;

    // Draws the rows (column name -> value) on the canvas.
    void dibuje(ReportCanvas &c, const QList<QVariantMap> &filas) const;
    // Several row sources in sequence on one canvas: each part is drawn below the previous one,
    // on the same page while it fits; the last part closes the report ("Impreso:" and the page
    // number). A part with no rows draws nothing.
    struct Parte
    {
        const ReporteBandas *pagina = nullptr;
        QList<QVariantMap> filas;
    };
    static int dibuje_partes(ReportCanvas &c, const QList<Parte> &partes);
    int paginas() const { return m_paginas; }

    QString texto(const QString &plantilla) const;
    static QString valor(const QVariant &v, int decimales);

private:
    struct Continuacion
    {
        double y = 0;    // where the next part starts on the current page (0: at the top)
        int pagina = 1;
        bool ultima = true;
    };
    void dibuje(ReportCanvas &c, const QList<QVariantMap> &filas, Continuacion *cont) const;
    void dibuje_cruce(ReportCanvas &c, const QList<QVariantMap> &filas) const;
    mutable int m_paginas = 0;
    QString texto_fila(const QString &plantilla, const QVariantMap &fila) const;
    // A text with its placeholders filled, and where each parameter's or field's value sits in it
    // (named texts are the run's fixed words and carry no item).
    struct Marcado;
    Marcado marque(const QString &plantilla, const QVariantMap *fila, int nivel = 0) const;
};

// A report project: named reports and their named pages.
class ProyectoReporte
{
public:
    struct Informe
    {
        QString nombre;
        QList<QPair<QString, ReporteBandas>> paginas;
    };
    QList<Informe> informes;

    static ProyectoReporte desde_json(const QByteArray &json, QString *error = nullptr);
    // Reads the project file; false with a message when it is missing or not a project.
    static bool cargue(const QString &archivo, ProyectoReporte &p, QString *error);
    // The page of a report (letter case not significant), or nullptr.
    ReporteBandas *pagina(const QString &informe, const QString &pagina);
};
