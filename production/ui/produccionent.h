#pragma once
// "Entradas productos por Ordenes ": the receipt of a production order's good and rejected units
// on the capture window base, over TProduccionEntrada, with the order's panel, the supervisor,
// the rejected-units article and warehouse. The class name Tfproduccionent opens it for a new
// receipt, or the receipt's view when TfdmInv.abrir_documento is set.

#include "production/produccionent.h"
#include "stock/ui/capturadocumento.h"

#include <QStyledItemDelegate>

class QComboBox;
class QLineEdit;
class PanelOrden;

// A column of ids shown and picked by name (operators, shifts).
class DelegadoNombres : public QStyledItemDelegate
{
public:
    DelegadoNombres(QList<QPair<int, QString>> nombres, QObject *parent)
        : QStyledItemDelegate(parent), m_nombres(std::move(nombres))
    {
    }
    QString displayText(const QVariant &v, const QLocale &l) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override;
    void setEditorData(QWidget *ed, const QModelIndex &i) const override;
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override;

private:
    QList<QPair<int, QString>> m_nombres;
};

class Tfproduccionent : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfproduccionent(QWidget *parent = nullptr);

    TProduccionEntrada entrada;
    QLineEdit *rechazado() const { return m_rechazado; }
    QComboBox *bodega_rechazados() const { return m_bodRech; }

protected:
    bool abra_documento() override;
    void agregue_encabezado(QGridLayout *enc) override;
    void aplique_configuracion() override;
    void llene_listas() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    bool tecla_propia(QKeyEvent *k) override;
    bool doble_clic(QWidget *w) override;
    void despues_grabar() override;

private:
    void busque_rechazado();
    QComboBox *m_supervisor = nullptr, *m_bodRech = nullptr;
    QLineEdit *m_rechazado = nullptr, *m_descRechazado = nullptr;
    PanelOrden *m_panel = nullptr;
    bool m_buscaRechazado = false;
};
