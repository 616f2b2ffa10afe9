#pragma once
// Windows of the production plan: the capture "Plan de producción" over the stock capture window,
// the plan search, the sales-order pick and the consolidated plan.

#include "production/planproduccion.h"
#include "stock/ui/buscdocumento.h"
#include "stock/ui/capturadocumento.h"

#include <QWidget>

class CampoFecha;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class Tfplanproduc : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfplanproduc(QWidget *parent = nullptr);
    TPlanProduccion plan;
    QLineEdit *pedido() const { return m_pedido; }

protected:
    bool abra_documento() override { return plan.abra(); }
    void agregue_encabezado(QGridLayout *enc) override;
    void llene_listas() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    bool tecla_propia(QKeyEvent *e) override;

private:
    void pedido_digitado();
    CampoFecha *m_fin = nullptr;
    QComboBox *m_destino = nullptr, *m_operario = nullptr, *m_maquina = nullptr;
    QLineEdit *m_pedido = nullptr;
};

class Tfbuscplanp : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscplanp(QWidget *parent = nullptr);
};

class Tfbuscpedido : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscpedido(QWidget *parent = nullptr);
};

class Tfplanprcons : public QWidget
{
    Q_OBJECT
public:
    explicit Tfplanprcons(QWidget *parent = nullptr);
    TPlanConsolidado plan;
    QTableWidget *grilla() const { return m_grilla; }
    // F2: the plan's print, then the window closes accepted.
    void imprima();
    // A double click on a row's article: the assembly capture for it.
    void lance_ensamble(int fila);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void llene();
    QLabel *m_encabezado = nullptr, *m_descripcion = nullptr;
    QTableWidget *m_grilla = nullptr;
};
