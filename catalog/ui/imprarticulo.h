#pragma once
// "Imprimir rótulo artículo": the label grid, the add-by-ranges panel and the print of the
// labels. Opened from the article search and the documents (their hand-overs are read on
// creation); unattended callers set pdf_automatico on core() and call SpeedButton1Click().

#include "catalog/imprarticulo.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;

class Tfimprarticulo : public QWidget
{
    Q_OBJECT
public:
    explicit Tfimprarticulo(QWidget *parent = nullptr);
    TImprArticulo &core() { return m_core; }
    QTableWidget *grilla() const { return m_grilla; }
    QWidget *panel() const { return m_panel; }

    // "F2: Imprimir": prints and closes (also after a cancelled print).
    void SpeedButton1Click();
    void Agregar(); // "F2: Agregar" of the range panel
    void Buscar();  // F9: the article search

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    void muestre_filas();
    void tome_elegido();
    void lea_filas();
    void descarte_invalidas(int excepto = -1);
    void llene_subgrupos(QComboBox *grupo, QComboBox *sub);

    TImprArticulo m_core;
    QComboBox *m_prefijo, *m_lista1, *m_lista2;
    QLineEdit *m_fila, *m_col, *m_texto;
    QTableWidget *m_grilla;
    QWidget *m_panel;
    QLineEdit *m_desde, *m_hasta;
    QComboBox *m_grupo1, *m_grupo2, *m_sub1, *m_sub2, *m_marca1, *m_marca2;
    bool m_llenando = false;
};
