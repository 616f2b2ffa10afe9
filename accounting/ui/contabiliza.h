#pragma once
// Posting review "Contabilización": the pending posting of one document on both books, corrected
// and confirmed by a person, or confirmed by itself when no review was asked and it balances.

#include "accounting/contabiliza.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QFrame;
class ModeloLineas;

class Tfcontabiliza : public QDialog
{
    Q_OBJECT
public:
    explicit Tfcontabiliza(QWidget *parent = nullptr);
    ~Tfcontabiliza() override;

    Tcontabiliza core;
    // Opens the pending posting of the document (type, id); false when there is nothing to
    // review, and the window releases itself.
    bool abra(int tipo, int id);
    bool abierta = false;

    void sugiera_db_cr();
    bool grabar();
    void plantilla();
    QTableView *grilla(bool niif) const { return niif ? m_gridNiif : m_gridLocal; }
    QTabWidget *paginas() const { return m_tabs; }
    QTimer *temporizador() const { return m_timer; }
    QString sumas_texto(bool niif) const;

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QTableView *cree_grilla(ModeloLineas *modelo);
    void refresque();
    void tome_entregas();
    void fila_cambiada(QTableView *g, const QModelIndex &actual, const QModelIndex &anterior);
    void pagina_cambiada(int index);
    void escape();
    bool puede_cerrar();

    QLabel *m_fecha, *m_comprobante, *m_numero, *m_nomMandante, *m_nomCuenta, *m_nomTercero;
    QLineEdit *m_concepto, *m_referencia, *m_mandante;
    QTabWidget *m_tabs;
    QTableView *m_gridLocal, *m_gridNiif;
    ModeloLineas *m_modLocal, *m_modNiif;
    QLabel *m_sumLocal, *m_sumNiif;
    QFrame *m_activo;
    QLineEdit *m_activoCodigo;
    QLabel *m_activoDesc;
    QTimer *m_timer;
    bool m_primera = true;
    bool m_descartado = false;
    bool m_grabado = false;
};
