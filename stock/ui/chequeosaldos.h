#pragma once
// "Recálculo de saldos": the recalculation of balances and costs of a range of articles from a
// start date (F5), with its notice and progress line; the main window also runs it unattended
// for batch code 139 through the properties and the slot recalcular().

#include "shell/ui/ventanaconsulta.h"
#include "stock/chequeosaldos.h"

#include <QElapsedTimer>

class QComboBox;
class QLabel;
class QLineEdit;

class Tfchequeosaldos : public VentanaConsulta
{
    Q_OBJECT
    Q_PROPERTY(QString articulo_inicial READ articulo_inicial WRITE set_articulo_inicial)
    Q_PROPERTY(QString articulo_final READ articulo_final WRITE set_articulo_final)
    Q_PROPERTY(QDate fecha READ fecha WRITE set_fecha)
public:
    explicit Tfchequeosaldos(QWidget *parent = nullptr);

    TChequeoSaldos core;

    QString articulo_inicial() const;
    QString articulo_final() const;
    QDate fecha() const;
    void set_articulo_inicial(const QString &a);
    void set_articulo_final(const QString &a);
    void set_fecha(const QDate &d);
    QComboBox *listas() const { return m_lista; }
    QComboBox *normas() const { return m_norma; }

public slots:
    // The recalculation; the window closes when it is done.
    void recalcular();
    void SBCopiarClick() { recalcular(); }

protected:
    void activada() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QLineEdit *m_inicial, *m_final;
    class CampoFecha *m_fecha;
    QComboBox *m_lista, *m_norma;
    QLabel *m_aviso, *m_progreso;
    QElapsedTimer m_pintado; // the last repaint of the article being recalculated
    QLineEdit *m_buscando = nullptr; // the box double-clicked for the article search
};
