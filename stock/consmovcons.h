#pragma once
// The monthly movement of every article over a period: in units (one warehouse or all, through
// movimiento_inventario_mes) or in values (kardex_inventario_mes), the view loaded last, the
// article kept across reloads and the hand-over of an article's detailed movement.

#include "platform/clientdataset.h"

#include <QDate>
#include <QObject>
#include <QString>

class TConsMovCons : public QObject
{
    Q_OBJECT
public:
    explicit TConsMovCons(QObject *parent = nullptr);

    enum class Vista { Ninguna, Unidades, Valores };

    QDate desde, hasta; // the current month by default
    QString bodega;     // empty: every warehouse
    ClientDataSet lista;

    Vista vista() const { return m_vista; }
    // Loads the view; the article that was current stays current when it is listed.
    void unidades();
    void valores();
    QString codigo_actual() const;
    // The current article's movement over the period, for Tfmovarti; false on an empty list.
    bool prepare_detalle() const;

private:
    void cargue(const QString &sql, const QVariantList &params, Vista v);
    Vista m_vista = Vista::Ninguna;
};
