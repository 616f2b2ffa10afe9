#pragma once
// "Reservas por artículo": the reservations and sales orders that hold the article of
// Tfdm.articulo_consulta at the date handed over, in the warehouse handed over (every warehouse
// when none); F4 or a double click opens the row's document.

#include "stock/reservart.h"

#include <QWidget>

class DbGrid;

class Tfreservart : public QWidget
{
    Q_OBJECT
public:
    explicit Tfreservart(QWidget *parent = nullptr);
    TReservasArticulo core;
    DbGrid *grilla() const { return m_grilla; }

public slots:
    void Consultar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    DbGrid *m_grilla;
};
