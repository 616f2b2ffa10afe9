#pragma once
// The support-visit report: the events of one visit date, printed through the banded report
// (template "soporte.json" of the application folder, or the built-in one) or exported.

#include "printing/reportebandas.h"
#include "printing/sistemareporte.h"

#include <QDate>
#include <QList>
#include <QVariantMap>

class FbConnection;

class InformeVisita
{
public:
    explicit InformeVisita(FbConnection &conn) : m_conn(conn) {}

    QList<QVariantMap> eventos(const QDate &fecha) const;
    // The template: the file of the application folder when it exists.
    static ReporteBandas plantilla(const QString &carpeta);
    // F2: the report through the setup dialog and preview; false after "No hay datos para el reporte.".
    bool imprima(const QDate &fecha, const QString &carpeta, const QString &compania);
    // F4: the rows to a file; the name proposed and the formats offered.
    static QString nombre_propuesto(const QDate &fecha);
    static QString filtro_exportacion();
    bool exporte(const QDate &fecha, const QString &archivo, const QString &filtro);
    static bool escriba(const QList<QVariantMap> &filas, const QString &archivo, const QString &filtro);

    // The report system of the last print (destinations chosen, pages).
    const SistemaReporte &sistema() const { return m_sistema; }
    static QStringList columnas_exportadas();
    static QString sin_datos() { return QStringLiteral("No hay datos para el reporte."); }

private:
    FbConnection &m_conn;
    SistemaReporte m_sistema;
};
