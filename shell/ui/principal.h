#pragma once
// Main window: MDI area with the top panel (user, company, branch), the left button panel and
// the status panel. The first activation runs the start-up of Tprincipal and, when asked, one
// batch code.

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QFrame;
class QVBoxLayout;
class Tprincipal;

class Tfprincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfprincipal(Tprincipal &core, QWidget *parent = nullptr);
    ~Tfprincipal() override;

    Tprincipal &core() { return m_core; }
    QMdiArea *area() const { return m_area; }
    QFrame *panel_superior() const { return m_top; }
    QFrame *panel_botones() const { return m_left; }
    QVBoxLayout *botones() const { return m_leftLayout; }

    // Exit status of the run: non-zero when the start-up or the batch run failed.
    int codigo_salida() const { return m_codigoSalida; }
    // True when the run ends by itself (no display, or a batch report).
    bool desatendido() const { return m_desatendido; }

    // The first activation (also called by tests).
    void FormActivate();
    // Ctrl+F1: reloads the configuration.
    void Action1Execute();

    // Runs a batch code: false when its window does not exist.
    bool ejecute_lote(int codigo, bool &cerrar);

    QString texto_estado() const;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void aplique_colores();
    void termine(int codigo);

    Tprincipal &m_core;
    QMdiArea *m_area;
    QFrame *m_top;
    QFrame *m_left;
    QVBoxLayout *m_leftLayout;
    QLabel *m_usuario;
    QLabel *m_compania;
    QLabel *m_nombreCompania;
    QLabel *m_agenciaEtiqueta;
    QLabel *m_agencia;
    QLabel *m_logo;
    QLabel *m_revision;
    int m_codigoSalida = 0;
    bool m_desatendido = false;
    bool m_cerrando = false;
};
