#pragma once
// "Composición producto" (the components, substitutes, labour, other processes and steps of one
// product with its production fields) and the labour-profile windows: the search "Busqueda
// Perfiles de Producción", "Nuevo Recurso Humano" and "Editar Recurso Humano".

#include "shell/ui/listabusqueda.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class ClientDataSet;
class DbGrid;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class TComposicion;
class TPerfil;

class Tfarticulosprod : public QWidget
{
    Q_OBJECT
public:
    explicit Tfarticulosprod(QWidget *parent = nullptr);
    ~Tfarticulosprod() override;
    TComposicion &core() { return *m_core; }

    void Grabar();
    void Salir();
    void Montaje(bool ver);
    void Equivale(bool ver);
    // Reads what the article and profile searches handed over.
    void activada();
    // F9, a double click or "?": the article search, for the surplus field when `sobrante`.
    void busque_articulo(bool sobrante);
    void busque_perfil();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void muestre_campos();
    void lea_campos();
    void refresque();
    void filtre_equivalencias();
    void pegue(const QString &texto);
    bool revise_fila(DbGrid *grilla, int fila);

    TComposicion *m_core;
    QHash<QString, QLineEdit *> m_cajas;
    QHash<QString, QCheckBox *> m_casillas;
    DbGrid *m_comp, *m_mano, *m_procesos, *m_montaje, *m_equiv;
    QFrame *m_panelMontaje, *m_panelEquiv;
    QLabel *m_descEquiv;
    QPointer<QWidget> m_busqueda;
    bool m_paraSobrante = false;
    bool m_reabrir = false;
    bool m_moviendo = false;
};

class Tfbuscprefiles : public VentanaListaBusqueda
{
    Q_OBJECT
public:
    explicit Tfbuscprefiles(QWidget *parent = nullptr);
};

// The new and change windows of a profile: code, name and cost per minute.
class VentanaPerfil : public QWidget
{
    Q_OBJECT
public:
    VentanaPerfil(const QString &codigo, const QString &etiquetaValor, QWidget *parent);
    void Grabar();
    void Cancelar();
    TPerfil &core() { return *m_core; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void muestre();
    bool lea();

    TPerfil *m_core;
    QLineEdit *m_codigo, *m_nombre, *m_valor;
};

class Tfnvoperfil : public VentanaPerfil
{
    Q_OBJECT
public:
    explicit Tfnvoperfil(QWidget *parent = nullptr);
};

class Tfedtperfil : public VentanaPerfil
{
    Q_OBJECT
public:
    explicit Tfedtperfil(QWidget *parent = nullptr);
};
