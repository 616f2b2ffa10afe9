#pragma once
// "Búsqueda de Clientes": the one window to find a customer, in pick or consultation mode, with
// the customer inquiries on its bottom panel.

#include "parties/ui/ventanacartera.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <functional>

class BusquedaClientes;
class ClientDataSet;
class DbGrid;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTimer;

class Tfbuscclie : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfbuscclie(QWidget *parent = nullptr);

    // What a search of one party role shows: its texts, columns, bottom buttons (an action of the
    // core each; `clase` the window it needs, disabled while that is not installed) and the colours
    // of a row.
    struct Boton
    {
        const char *texto, *nombre;
        int accion;
        int key = 0;
        Qt::KeyboardModifiers mod = Qt::NoModifier;
        const char *clase = nullptr;
    };
    struct Forma
    {
        const char *clase, *titulo;
        const char *por[4];
        const char *inactivos;
        QStringList campos, titulos;
        const char *archivo, *titulo_archivo;
        QList<Boton> botones;
        std::function<QVariant(ClientDataSet *ds, int fila, int role)> estilo;
        QSize tamano;
        int margen_alto, margen_ancho;
        // The key that puts the cursor in the search box (or runs the search from there).
        Qt::KeyboardModifiers mod_buscar = Qt::NoModifier;
        // "Buscar" and the inactive switch hand the keyboard to the list they read.
        bool foco_lista = false;
    };

    BusquedaClientes &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }
    QLineEdit *busqueda() const { return m_buscar; }
    void Buscar();

protected:
    // A search of another role: `core` is its rules (owned by the window).
    Tfbuscclie(BusquedaClientes *core, const Forma &forma, QWidget *parent);
    void activada() override;
    void ejecute(int accion);

private:
    BusquedaClientes *m_core;
    DbGrid *m_grilla;
    QLineEdit *m_buscar;
    QCheckBox *m_cualquiera, *m_inactivos;
    QRadioButton *m_por[4];
    QTimer *m_reloj;
};
