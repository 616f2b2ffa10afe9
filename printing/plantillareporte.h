#pragma once
// A report template of ours kept in a file users may edit (the banded report's JSON, see
// reportebandas.h): read from its file, or a built-in default when the file is missing or
// cannot be read; its rows registered under a data-set name ("datos" in the template, by
// default the first set registered); named texts set by the run; and checked before an editor
// saves it, so a broken template never replaces a working one.

#include "printing/reportebandas.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

class ReportCanvas;

class PlantillaReporte
{
public:
    PlantillaReporte(QString archivo, QByteArray defecto);
    const QString &archivo() const { return m_archivo; }
    // Reads the file (the default when it is missing); false when the file did not parse (the
    // default is used and error() says why).
    bool cargue();
    bool desde_archivo() const { return m_desde_archivo; }
    QString error() const { return m_error; }
    // The template's text as an editor shows it.
    QByteArray texto() const { return m_texto; }
    ReporteBandas &reporte() { return m_reporte; }
    const ReporteBandas &reporte() const { return m_reporte; }

    // Sets a named text; false when the template has none of that name (nothing changes).
    bool fije_texto(const QString &nombre, const QString &valor) { return m_reporte.fije_texto(nombre, valor); }
    void registre_datos(const QString &nombre, const QList<QVariantMap> &filas);
    // The rows the template prints.
    QList<QVariantMap> filas() const;
    void dibuje(ReportCanvas &c) const;

    // Why a template text would not print (empty when it would).
    static QString revise(const QByteArray &json);
    // Checks the text, then writes it beside the file and puts it in place; false (error())
    // leaves the file as it was.
    bool guarde(const QByteArray &json);

private:
    QString m_archivo;
    QByteArray m_defecto, m_texto;
    ReporteBandas m_reporte;
    QString m_datos, m_error;
    bool m_desde_archivo = false;
    QList<QPair<QString, QList<QVariantMap>>> m_conjuntos;
};
