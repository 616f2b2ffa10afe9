#pragma once
// What the third-party windows share: child-window placement in the main window's MDI area, the
// bottom button panel with the window colour, and a grid model that shows S/N columns as check
// boxes and inactive rows in red.

#include <QIdentityProxyModel>
#include <QSet>
#include <QString>

class QWidget;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QTableView;
class DataSetModel;

namespace VentanasTerceros {
// Puts the window in the MDI area of `desde` (or shows it on its own) and shows it.
void muestre_hija(QWidget *desde, QWidget *ventana);
// Child size rule: client height - 8 x open children - alto, client width - 6 x children - ancho.
void dimensione_hija(QWidget *ventana, int alto = 140, int ancho = 150);
// Bottom panel whose end colour is Tfdm.color_ventana.
QFrame *panel_botones(QWidget *padre, QHBoxLayout **fila);
QPushButton *boton(QHBoxLayout *fila, const QString &texto, const QString &nombre);
// Odd rows silver; selection yellow on blue with the focus, white on grey without.
void estilo_grilla(QTableView *grilla);
bool sin_modificadores(Qt::KeyboardModifiers m);
// Closes the window and its MDI frame.
void cierre(QWidget *ventana);
} // namespace VentanasTerceros

class ModeloGrilla : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit ModeloGrilla(DataSetModel *fuente, QObject *parent = nullptr);
    // Columns (field names) shown as S/N check boxes.
    void columnas_casilla(const QStringList &campos, bool editables);
    // Rows whose field holds the value are drawn in red.
    void fila_roja(const QString &campo, const QString &valor);

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool es_casilla(int columna) const;
    DataSetModel *m_fuente;
    QStringList m_casillas;
    bool m_editables = false;
    QString m_campoRojo, m_valorRojo;
};
