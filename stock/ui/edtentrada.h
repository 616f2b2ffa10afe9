#pragma once
// "Consulta de Entradas de mercancía": one saved stock entry, read-only, with its audit line and
// annulment mark; prints it, posts it or opens its voucher, and prints its labels.

#include "stock/vistadocumento.h"

#include <QWidget>

class DbGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfedtentrada : public QWidget
{
    Q_OBJECT
public:
    explicit Tfedtentrada(QWidget *parent = nullptr);

    TVistaDocumento core;
    // True when the window refused to open (no right, unknown entry) and is closing itself.
    bool cerrada() const { return m_cerrada; }
    DbGrid *grilla() const { return m_grilla; }
    QFrame *panel_anulado() const { return m_anulado; }
    QString texto_anulado() const;
    QString texto_auditoria() const;

public slots:
    void Imprimir();
    void Contabilidad();
    void Rotulos();
    void ReplicaInv();
    void Observaciones();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestre_encabezado();
    void muestre_linea();
    QLineEdit *campo(const QString &nombre);

    bool m_cerrada = false;
    DbGrid *m_grilla;
    QFrame *m_anulado;
    QLabel *m_textoAnulado, *m_auditoria;
    QLineEdit *m_prefijo, *m_numero, *m_fecha, *m_concepto, *m_referencia, *m_bodega, *m_tercero, *m_orden;
    QLineEdit *m_obs, *m_articulo, *m_bodegaLinea, *m_ref;
    QCheckBox *m_imptos;
    QFrame *m_panelObs;
    QPlainTextEdit *m_obsLinea;
    QPushButton *m_replica;
};
