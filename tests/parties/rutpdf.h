#pragma once
// Registry-form PDFs drawn by the tests: the rows of the form that the import reads, one text row
// per line at one left edge, so pdftotext -layout gives one line per row.

#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace rutpdf {
// One text row per line of the page, at one left edge, so -layout gives one line per row.
inline void dibuje(const QString &ruta, const QMap<int, QString> &filas, int total)
{
    QPdfWriter w(ruta);
    w.setPageSize(QPageSize(QPageSize::Letter));
    w.setResolution(300);
    QPainter p(&w);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8);
    p.setFont(f);
    const int alto = p.fontMetrics().height() * 3 / 2;
    for (int i = 1; i <= total; ++i)
        p.drawText(60, 60 + i * alto, filas.value(i, QStringLiteral("Casilla %1 del formulario").arg(i)));
    p.end();
}

inline QMap<int, QString> persona_natural()
{
    return {{1, QStringLiteral("Formulario del Registro Único Tributario")},
            {7, QStringLiteral("1 1 5 2 3 4 5 6 7 9 4 Impuestos de Medellín")},
            {13, QStringLiteral("24. Tipo de contribuyente Persona natural o sucesión ilíquida 2")},
            {21, QStringLiteral("RAMÍREZ TORRES ANA LUCÍA")},
            {31, QStringLiteral("COLOMBIA 1 6 9 Antioquia 0 5 Medellín 0 0 1")},
            {35, QStringLiteral("CL 10 # 20 - 30 AP 401")},
            {37, QStringLiteral("42. Correo electrónico ana.ramirez@correo.example")},
            {39, QStringLiteral("43. Código postal 050021 44. Teléfono 1 6044445566 45. Teléfono 2 3001234567")}};
}

inline QMap<int, QString> persona_juridica()
{
    return {{7, QStringLiteral("9 0 1 4 4 4 5 5 5 1 Impuestos de Bogotá")},
            {13, QStringLiteral("24. Tipo de contribuyente Persona jurídica 1")},
            {21, QStringLiteral("SOLUCIONES INDUSTRIALES DEL NORTE S.A.S.")},
            {29, QStringLiteral("COLOMBIA 1 6 9 Bogotá D.C. 1 1 Bogotá D.C. 0 0 1")},
            {33, QStringLiteral("AV CALLE 26 # 69 - 76 TO 3")},
            {35, QStringLiteral("42. Correo electrónico facturacion@sinorte.example")},
            {37, QStringLiteral("43. Código postal 111321 44. Teléfono 1 6017450000 45. Teléfono 2 3157450000")}};
}
} // namespace rutpdf
