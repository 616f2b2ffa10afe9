#pragma once
// "Ordenes por artículo": the orders that involve the article of Tfdm.articulo_consulta at the
// date of Tfdm.fecha_corte; F4 or a double click opens the row's document.

#include "stock/ordeninvart.h"

#include <QWidget>

class DbGrid;

class Tfordeninvart : public QWidget
{
    Q_OBJECT
public:
    explicit Tfordeninvart(QWidget *parent = nullptr);
    TOrdenesArticulo core;
    DbGrid *grilla() const { return m_grilla; }

public slots:
    void Consultar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    DbGrid *m_grilla;
};
