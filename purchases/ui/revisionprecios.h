#pragma once
// The panel "Revision Precios Compras" over a purchase consult: the review's header (prefix and
// number, price list with its utility, margin and VAT-included mark), the grid of the document's
// articles with "Porc.", "Nuevo" and "Cambiar" editable, "F2:Aceptar" and "Esc:Cancelar". Its
// rules live in TRevisionPrecios; the panel keeps them until its consult closes.

#include "purchases/revisionprecios.h"

#include <QFrame>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

class Tfrevisionprecios : public QFrame
{
    Q_OBJECT
public:
    Tfrevisionprecios(const QString &modulo, QWidget *parent);
    TRevisionPrecios &revision() { return m_rev; }
    QTableWidget *grilla() const { return m_grid; }

    // Opens (first time: reads; later: shows again) over these articles.
    bool abra(const QStringList &articulos);
    // "F10" of a purchase consult: its panel (made on the first press, kept until the consult
    // closes) over the articles of its lines.
    static void revise(Tfrevisionprecios *&panel, QWidget *consulta, const ClientDataSet &lineas);
    void acepte();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestre_filas();
    void muestre_lista();

    TRevisionPrecios m_rev;
    QTableWidget *m_grid = nullptr;
    QComboBox *m_prefijo = nullptr, *m_lista = nullptr;
    QLineEdit *m_numero = nullptr, *m_util = nullptr, *m_margen = nullptr;
    QCheckBox *m_iva = nullptr;
    bool m_poniendo = false;
};
