#pragma once
// The catalog listings: the products' compositions (REP_PRODUCTOS), the articles with their bar codes by ranges (REP_ARTICULO_BARRAS), and
// the whole-table listings of groups with their sub-groups, brands and warehouses.

#include "reports/rangoinforme.h"

// "Rango de artículos": the article catalog with its accounting class on REP_ARTICULOS_CONTABIL,
// printed as a list, one sheet per article or with the accounts ("Incluir información contable").
class RangoArticulos : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngarticulos"); }
    QString caption() const override { return QString::fromUtf8("Rango de artículos"); }
    QString nombreArchivo() const override { return QStringLiteral("Articulos"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    // The header and footer pairs a grouping leaves out: "EGrupo"/"TGrupo", "ESubg"/"TSubg", "EMarca"/"TMarca".
    static QStringList pares_ocultos(const QString &agrupacion);
};

class RangoArtBarras : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngartbarras"); }
    QString caption() const override { return QString::fromUtf8("Rango de artículos"); }
    QString nombreArchivo() const override { return QStringLiteral("RangoArti"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
};

// "Rango de productos": the products' compositions on REP_PRODUCTOS, with the average or the last
// cost, with or without the current costs' report.
class RangoProductos : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngproductos"); }
    QString caption() const override { return QStringLiteral("Rango de productos"); }
    QString nombreArchivo() const override { return QStringLiteral("Rango.Produc"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
};

// A master table printed whole: the window class, caption, file name, statement, report and
// the exported columns. One table per listing.
struct TablaListado
{
    const char *clase, *caption, *archivo, *sql, *informe;
    QList<QPair<const char *, const char *>> columnas;
};

class ListadoCatalogo : public TRangoInforme
{
public:
    explicit ListadoCatalogo(const TablaListado &t) : m_t(t) {}
    QString clase() const override { return QLatin1String(m_t.clase); }
    QString caption() const override { return QString::fromUtf8(m_t.caption); }
    QString nombreArchivo() const override { return QLatin1String(m_t.archivo); }
    QStringList agrupaciones() const override { return {}; }
    Sentencia sentencia(const EstadoRango &) const override { return {QLatin1String(m_t.sql), {}}; }
    QString titulo(const EstadoRango &) const override { return caption(); }
    EleccionInforme informe(const EstadoRango &) const override { return {QLatin1String(m_t.informe), {}, {}, {}, {}}; }
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;

    static const TablaListado grupos, marcas, bodegas;

private:
    const TablaListado &m_t;
};
