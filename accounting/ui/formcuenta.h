#pragma once
// The form shared by the new-account and change-account windows of both charts.

#include "accounting/cuenta.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QLabel;

class Tfformcuenta : public QWidget
{
    Q_OBJECT
public:
    Tfformcuenta(bool niif, bool nueva, QWidget *parent);
    ~Tfformcuenta() override;
    Tcuenta core;
    bool abierta = false;
    QLineEdit *codigo() const { return m_codigo; }
    QLineEdit *nombre() const { return m_nombre; }
    QCheckBox *tercero() const { return m_tercero; }
    QCheckBox *centro() const { return m_centro; }
    QCheckBox *retencion() const { return m_retencion; }

public slots:
    bool grabar();
    // "P.U.C." (F5) of the new local account: the national chart's pick fills a fresh row.
    void puc();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void cargue();
    void asigne(const QString &campo, const QVariant &v);
    void cierre();
    QLineEdit *m_codigo, *m_nombre, *m_base, *m_porc, *m_eqniif;
    QLabel *m_nomEq, *m_auditoria;
    QCheckBox *m_tercero, *m_centro, *m_retencion;
    QRadioButton *m_tipos[4];
    QRadioButton *m_activa, *m_inactiva;
    bool m_cargando = false;
};
