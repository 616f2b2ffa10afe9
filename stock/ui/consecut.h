#pragma once
// "Registro de consecutivos": the prefixes of the inventory document types. "Documento:" picks
// the type whose prefixes the grid shows; the edits of every type wait in memory and F2 writes
// them together (the window stays open with them when the database refuses one); Esc discards.

#include "parties/ui/catalogos.h"

class QComboBox;
class QSortFilterProxyModel;

class TFConsecut : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit TFConsecut(QWidget *parent = nullptr);
    QComboBox *documento() const { return m_documento; }
    int tipo() const { return m_tipo; }
    // Shows the prefixes of the type at that position of "Documento:".
    void elija(int indice);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QComboBox *m_documento;
    QSortFilterProxyModel *m_filtro;
    int m_tipo = 0;
};
