/*
 * Declares one editor class that serves both new and changed notes, and a separate list window.
 * Each keeps its data in a core object and overrides activada to bring its contents up to date.
 */
#pragma once
// Customer notes: a new note (Tfnotascliente), the change of one (Tfmodnotacliente) and the
// list of one customer's notes (Tfbuscnotas).

#include "parties/ui/ventanacartera.h"

class DbGrid;
class ListaNotasCliente;
class NotaCliente;
class QCheckBox;
class QComboBox;
class CampoFecha;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class Tfnotascliente : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfnotascliente(QWidget *parent = nullptr, bool cambio = false);
    NotaCliente &core() { return *m_core; }
    QLineEdit *documento() const { return m_documento; }
    void Grabar();

protected:
    void activada() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void tipo_cambiado();
    void busque_documento();
    NotaCliente *m_core;
    // m_clase and the three widget pointers below that start as null are filled only for a new
    // note; test them before use.
    QComboBox *m_tipo, *m_clase = nullptr;
    CampoFecha *m_fecha, *m_alarma;
    QPlainTextEdit *m_mensaje;
    QLineEdit *m_documento = nullptr;
    QToolButton *m_buscar = nullptr;
    QCheckBox *m_compromiso = nullptr;
};

// Differs from its base only in passing cambio as true; a separate class with a parent-only
// constructor lets the window registry create it by name.
class Tfmodnotacliente : public Tfnotascliente
{
    Q_OBJECT
public:
    explicit Tfmodnotacliente(QWidget *parent = nullptr) : Tfnotascliente(parent, true) {}
};

class Tfbuscnotas : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfbuscnotas(QWidget *parent = nullptr);
    ListaNotasCliente &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }

protected:
    void activada() override;

private:
    // Moves the dataset to the grid's row; call it before the core acts on the current note.
    void fila();
    ListaNotasCliente *m_core;
    DbGrid *m_grilla;
};
