#pragma once
// Main window: MDI area with the top panel (user, company, branch), the left button panel and
// the status panel. The first activation runs the start-up of Tprincipal and, when asked, one
// batch code.

#include <QList>
#include <QMainWindow>
#include <QPointer>

struct EntradaMenu;
class QAction;
class QAbstractButton;
class QMenu;
class QTimer;
#include "shell/ui/alerta.h"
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
    // How many times the run was asked to end (a refusal that ends the program, a failed start).
    int cierres_pedidos() const { return m_cierres; }

    // Runs a menu entry or button: its access check, its refusal, the window it opens (owned by
    // dueno when given, e.g. the maintenance menu).
    void ejecute_entrada(const EntradaMenu &e, QWidget *dueno = nullptr);
    // Opens a registered window as a child (or modally); nullptr when it is not registered.
    QWidget *abra_ventana(const QString &clase, bool modal = false, QWidget *dueno = nullptr);
    // Enables the entries whose window is registered; the others say in their tooltip that
    // they come later.
    void actualice_entradas();
    QAction *accion(const QString &nombre) const;
    QAbstractButton *boton(const QString &nombre) const;
    QMenu *menu_ventana() const { return m_menuVentana; }

    // Instant messages: the poll and the alert window's events.
    void Timer3Timer();
    Tfalerta *alerta() const { return m_alerta; }
    int indice_alerta = 0;
    QTimer *temporizador_mensajes() const { return m_timerMensajes; }
    void clic_alerta(int indice);
    void conteste_alerta(int indice);
    void cierre_alerta();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void construya_menus();
    void construya_botones(class QHBoxLayout *superior);
    void aplique_colores();
    QString m_colores; // the colours the panels were last styled with
    void accion_nombrada(const QString &nombre);
    void ajuste_ventana_menu();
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
    QLabel *m_estado;
    QLabel *m_web;
    QMenu *m_menuVentana = nullptr;
    QList<QAction *> m_acciones;
    // The menu entry whose function-key shortcut the key is (a form's own key comes first).
    QAction *accion_de_tecla(const QKeyEvent *k) const;
    QAbstractButton *boton_de_tecla(const QKeyEvent *k) const;
    void devuelva_teclado();
    QList<QAbstractButton *> m_botones;
    QTimer *m_timerMensajes;
    QPointer<Tfalerta> m_alerta;
    QList<QString> m_textosAlerta;
    int m_codigoSalida = 0;
    int m_cierres = 0;
    bool m_desatendido = false;
    bool m_cerrando = false;
};
