#pragma once
// The recalculation of stock balances and costs of a range of articles from a start date, one
// article at a time through the database's CHEQUEO_INVENTARIO_FECHA, a block of articles a
// transaction: the articles (active ones in code order, or an article list's whatever their
// state), the start date from the accounting lock date, the norm, the progress and the stop at
// the first article the database refuses.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TChequeoSaldos
{
public:
    TChequeoSaldos();

    QString articulo_inicial, articulo_final;
    QDate fecha;          // start date; the accounting lock date when it is set
    int lista = 0;        // LIAR_ID of the article list (0: "Ninguna")
    int norma = 1;        // 1 "Norma local", 3 "NIIF", 2 "Ambas"
    // The article lists for "Lista artículos:" (id, name), after "Ninguna".
    QList<QPair<int, QString>> listas;

    // Progress: the article's code and description, before it is recalculated.
    std::function<void(const QString &codigo, const QString &descripcion)> avance;

    // The articles of the range in code order.
    QList<QPair<QString, QString>> articulos() const;
    // Runs the recalculation; false when the database refused an article (the run stops there;
    // the articles before keep their recalculated balances). `hechos` counts the articles done.
    bool recalcule(int *hechos = nullptr);
    int articulos_por_bloque = 500;

    // The lock date "CONTABILIDAD" / "GENERAL" / "FECHA DE BLOQUEO" (yyyymmdd); null when none.
    static QDate fecha_bloqueo();
};
