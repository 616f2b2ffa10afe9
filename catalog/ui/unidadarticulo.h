#pragma once
// "Presentaciones" and "Códigos de barras" of one article (the article in Tfdm.articulo_precios,
// taken and cleared on creation): catalog grids saved with F2 and copied to related companies.

#include "parties/ui/catalogos.h"

class QComboBox;

class Tfunidadarticulo : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfunidadarticulo(QWidget *parent = nullptr);
    ~Tfunidadarticulo() override;
    void Grabar() override;
    QComboBox *compras() const { return m_compras; }

private:
    Tfunidadarticulo(const QString &articulo, QWidget *parent);
    QString m_articulo;
    QComboBox *m_compras;
    bool m_reabrir;
};

class Tfcodigosbarrart : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfcodigosbarrart(QWidget *parent = nullptr);
    void Grabar() override;

private:
    Tfcodigosbarrart(const QString &articulo, QWidget *parent);
    QString m_articulo;
};
