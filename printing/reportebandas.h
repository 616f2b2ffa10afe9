#pragma once
// Our small banded report for prints without a stored layout: a title band, column headers on
// every page, a detail band (memo columns wrap), group headers and footers with sums, a report
// footer with the totals, and page numbers. Templates are our own JSON:
//   {"titulo": "...", "subtitulos": ["..."], "fuente": "Arial", "tamano": 9, "grupo": "CAMPO",
//    "titulo_grupo": "Asesor: ", "columnas": [{"titulo": "Tema", "campo": "SOPO_TEMA",
//    "ancho": 2.0, "alineacion": "izquierda|derecha", "decimales": -1, "suma": false,
//    "memo": false}], "pie": "..."}
// Values of the form {Compania} in texts are replaced by the report's parameters.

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
    QHash<QString, QString> parametros;
    double margen = 0.5; // inches on every side

    static ReporteBandas desde_json(const QByteArray &json, QString *error = nullptr);

    // Draws the rows (column name -> value) on the canvas.
    void dibuje(ReportCanvas &c, const QList<QVariantMap> &filas) const;
    int paginas() const { return m_paginas; }

    QString texto(const QString &plantilla) const;
    static QString valor(const QVariant &v, int decimales);

private:
    mutable int m_paginas = 0;
};
