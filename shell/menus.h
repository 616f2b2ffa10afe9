#pragma once
// The entries of the main menu, the top and left buttons and the maintenance menu: what each one
// opens, under which access option of module "INVENTARIO", and what a refusal does. The windows
// build their menus and buttons from these tables and ask decida() what to do.

#include <QList>
#include <QString>

struct EntradaMenu
{
    QString menu;      // top menu, "/" and submenu; empty for buttons
    QString titulo;    // caption with its accelerator
    QString atajo;     // shortcut in QKeySequence text ("Ctrl+A"), empty when none
    int opcion = -1;   // access option; -1 opens without a check
    QString clase;     // window opened (registry name); empty for an action of the main window
    bool termina = false; // a refusal ends the program
    // Register entries fall back to their search entry when the register option is refused.
    int opcion_busqueda = -1;
    QString clase_busqueda;
    bool termina_busqueda = false;
    bool modo_consulta = false;     // sets Tfdm::modo_consulta before opening
    bool limpia_seleccion = false;  // clears the search's picker flag before opening
    bool modal = false;
    QString accion;    // named action of the main window ("salir", "copiar" ...)
    bool deshabilitada = false; // disabled by design
    QString nombre;    // object name of the action or button
};

class Tmenus
{
public:
    static const QList<EntradaMenu> &principal();  // main menu
    static const QList<EntradaMenu> &superiores(); // top panel buttons
    static const QList<EntradaMenu> &izquierdos(); // left panel buttons
    static const QList<EntradaMenu> &mantenimiento(); // TFMenumant buttons

    struct Decision
    {
        enum Tipo { Abrir, Rechazo } tipo = Abrir;
        QString clase;
        bool termina = false;
        bool modo_consulta = false;
        bool limpia_seleccion = false;
    };
    // Checks the entry's option (and its search fallback) through Tfdm::valide_acceso.
    static Decision decida(const EntradaMenu &e);

    static QString rechazo() { return QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."); }
    static QString no_disponible() { return QStringLiteral("Disponible cuando se instale la ventana %1."); }
};
