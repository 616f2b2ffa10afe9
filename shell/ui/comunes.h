#pragma once
// A grid model of the third-party windows: S/N columns as check boxes and inactive rows in red.
// (Child-window placement, the button panel and the grid style are in shell/ui/ventanas.h.)

#include <QHash>
#include <QIdentityProxyModel>
#include <QSet>
#include <QString>

class DataSetModel;
class QLineEdit;
class QWidget;
class QVariant;

// The editors of a record's fields (lines, lists, check boxes, memos) shown from the row and read
// back: dates as yyyy/MM/dd, numbers in the workstation's separator, "S"/"N" as a check box.
namespace EditorCampo {
// Shows the value in the editor.
void muestre(QWidget *editor, const QVariant &valor);
// The value typed in the line for a field of that type. A text that is no number or date is
// refused (said) and the line shows `actual` again: false.
bool lea(QLineEdit *linea, int tipo, const QString &nombre, const QVariant &actual, QVariant &valor);
// The typed value differs from the stored one.
bool cambio(int tipo, const QVariant &actual, const QVariant &valor);
} // namespace EditorCampo

class ModeloGrilla : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit ModeloGrilla(DataSetModel *fuente, QObject *parent = nullptr);
    // Columns (field names) shown as S/N check boxes.
    void columnas_casilla(const QStringList &campos, bool editables);
    // A check-box column whose field holds other values than "S"/"N" (an "A"/"I" state).
    void valores_casilla(const QString &campo, const QString &marcada, const QString &desmarcada);
    // Rows whose field holds the value are drawn in red.
    void fila_roja(const QString &campo, const QString &valor);

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool es_casilla(int columna) const;
    QPair<QString, QString> valores(int columna) const;
    DataSetModel *m_fuente;
    QStringList m_casillas;
    bool m_editables = false;
    QHash<QString, QPair<QString, QString>> m_valores; // field (upper case) -> checked, unchecked
    QString m_campoRojo, m_valorRojo;
};
