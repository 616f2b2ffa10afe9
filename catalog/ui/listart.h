#pragma once
// "Listas de artículos": the lists with their articles ("Artículos que la componen"), the range
// panel of "F5: Agregar", F2 writes lists and articles together and closes when nothing was
// refused; and the window that adds the article of the article search to the chosen lists.

#include "parties/ui/catalogos.h"

class DbGrid;
class ModeloGrilla;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class TListart;

class Tflistart : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tflistart(QWidget *parent = nullptr);
    Tflistart(TListart *l, QWidget *parent);
    TListart &listart() { return *m_l; }
    DbGrid *grilla_articulos() const { return m_arts; }
    QFrame *panel_rango() const { return m_panel; }
    QLineEdit *desde() const { return m_desde; }
    QLineEdit *hasta() const { return m_hasta; }

    void Grabar() override;
    void Salir_();
    // "F5: Agregar": the range panel, when the current list has its code.
    void Agregar();
    // The panel's "F2: Agregar".
    void agregue_rango();
    void nuevo_articulo(const QString &codigo = QString());
    void filtre();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TListart *m_l;
    DbGrid *m_arts;
    DataSetModel *m_modeloArts;
    QSortFilterProxyModel *m_filtro;
    QFrame *m_panel;
    QLineEdit *m_desde, *m_hasta;
    QComboBox *m_grupos[2], *m_subgrupos[2], *m_marcas[2];
};

class Tflistartmas : public QWidget
{
    Q_OBJECT
public:
    explicit Tflistartmas(QWidget *parent = nullptr);
    DbGrid *grilla() const { return m_grilla; }
    QString articulo() const { return m_articulo; }
    void Agregar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TListart *m_l;
    DbGrid *m_grilla;
    QString m_articulo;
};
