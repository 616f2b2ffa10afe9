#pragma once
// "Listas de artículos": the named article lists and their articles (one apply writes both), the
// range load that adds the articles of a code, group, subgroup and brand range to the current
// list (skipping those it already holds), and the adding of one article to several lists.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class CatalogoGrilla;
class CatalogoMaestroDetalle;

class TListart : public QObject
{
    Q_OBJECT
public:
    explicit TListart(QObject *parent = nullptr);
    CatalogoMaestroDetalle &nucleo() { return *m_md; }
    CatalogoGrilla &listas();
    CatalogoGrilla &articulos();
    void lea();
    // The current list's code (empty: none, or one still without its code).
    QString lista_actual() const;
    // A new article row of the current list, with the code when given.
    void nuevo_articulo(const QString &codigo = QString());

    // The range as the panel holds it; group, subgroup and brand boxes give their codes.
    struct Rango
    {
        QString artDesde, artHasta, grpDesde, grpHasta, subDesde, subHasta, marDesde, marHasta;
    };
    // Adds the range's articles the current list lacks; the number added (-1: no current list).
    int agregue_rango(const Rango &r);

    // Code and name of the groups, subgroups and brands offered by the panel.
    static QList<QPair<QString, QString>> grupos();
    static QList<QPair<QString, QString>> subgrupos();
    static QList<QPair<QString, QString>> marcas();

    // Adds the article to every list that lacks it, at once; the rows inserted. None chosen:
    // "Debe seleccionar por lo menos una lista" and -1.
    static int agregue_a_listas(const QString &articulo, const QList<int> &listas);

private:
    CatalogoMaestroDetalle *m_md;
};
