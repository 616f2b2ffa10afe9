#pragma once
// Windows of the production plan: the capture "Plan de producción" over the stock capture window,
// the plan search, the sales-order pick and the consolidated plan.

#include "production/planproduccion.h"
#include "stock/ui/buscdocumento.h"
#include "stock/ui/capturadocumento.h"
#include "stock/ui/edtdocumento.h"
#include "stock/ui/imprinventario.h"

#include <QWidget>

class CampoFecha;
class QComboBox;
class QLabel;
class QLineEdit;
class QCheckBox;
class QTableWidget;
class ImprPlanProduccion;

class Tfplanproduc : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfplanproduc(QWidget *parent = nullptr);
    TPlanProduccion plan;
    QLineEdit *pedido() const { return m_pedido; }
    // "F6:Agotar": the current line's quantity that takes the whole base of its product.
    void Agotar();
    // "F7:Sugerir": the lines replaced by the production suggestion, once confirmed.
    void Sugerir();

protected:
    bool abra_documento() override { return plan.abra(); }
    void agregue_encabezado(QGridLayout *enc) override;
    void agregue_botones(QHBoxLayout *barra) override;
    void llene_listas() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    bool tecla_propia(QKeyEvent *e) override;
    void abra_busqueda() override;

private:
    void pedido_digitado();
    CampoFecha *m_fin = nullptr;
    QComboBox *m_destino = nullptr, *m_operario = nullptr, *m_maquina = nullptr;
    QLineEdit *m_pedido = nullptr;
};

// "Consulta plan de producción": a saved plan with its lines; F2 prints it.
class Tfedtplanproduc : public TfedtDocumento
{
    Q_OBJECT
public:
    explicit Tfedtplanproduc(QWidget *parent = nullptr);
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

// "Imprime plan de producción": the plan or its delivery format, with or without the assemblies
// needed first; F10 the general layout "0000".
class Tfimprplanprod : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprplanprod(QWidget *parent = nullptr);
    QCheckBox *previos() const { return m_previos; }
    QCheckBox *entrega() const { return m_entrega; }
    // The options into the print, its rows again, then the print (F10: the general layout).
    void imprima(bool general);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    ImprPlanProduccion *plan() const;
    QCheckBox *m_previos = nullptr, *m_entrega = nullptr;
    bool m_general = false;
};
