#pragma once
// The window of the stock document searches: search text, period, column and position, the
// list with its filter row, and the bottom bar (consult, annul, cross references, select) with
// the reason panel. Each document kind gives its core, its list columns and its texts.

#include "stock/busqueda.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class DbGrid;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QRadioButton;

class TfbuscDocumento : public QWidget
{
    Q_OBJECT
public:
    struct Textos
    {
        QString clase;          // object name (the class name)
        QString titulo;         // window title
        QStringList campos;     // list columns
        QStringList titulos;    // their captions
        QStringList buscar_por; // captions of "Buscar por ", in the core's order
        QString archivo;        // proposed file name of the saved selection
        QStringList casillas;   // S/N columns shown as check boxes

        // What the members' windows differ by. The defaults are the stock documents' search.
        int margen_alto = 150, margen_ancho = 150; // sizing margins in the main window
        int buscar_inicial = 0;                    // "Buscar por " item selected at opening
        bool cualquier_inicial = false;            // "Buscar en cualquier posición" ticked at opening
        bool cruces = true;                        // "F8:Cruces"
        bool selecciona = true;                    // "Selecciona"
        QString consultar = QStringLiteral("F4:Consultar"); // caption of the F4 button
        bool lista_fija = false;                   // a fixed list: no search values, only "Habilitar filtros"
        QString anular = QStringLiteral("F3:Anular"); // caption of the F3 button
        // Further buttons of the bottom bar, each with its key (0: none) and action.
        struct Boton
        {
            QString texto, nombre;
            int tecla = 0;
            std::function<void(TfbuscDocumento &)> accion;
        };
        QList<Boton> botones;
        // Further filter boxes beside "Buscar en cualquier posición": a click sets the member's
        // filter and lists again.
        struct Marca
        {
            QString texto, nombre;
            std::function<void(TfbuscDocumento &, bool)> al_marcar;
        };
        QList<Marca> marcas;
    };

    TfbuscDocumento(std::unique_ptr<TBusquedaDocumento> core, Textos textos, QWidget *parent);
    ~TfbuscDocumento() override;

    TBusquedaDocumento &core() const { return *m_core; }
    DbGrid *grilla() const { return m_grilla; }
    QLineEdit *texto() const { return m_texto; }
    QDateEdit *desde() const { return m_desde; }
    QDateEdit *hasta() const { return m_hasta; }
    QCheckBox *cualquier_posicion() const { return m_cualquier; }
    QCheckBox *habilitar_filtros() const { return m_habFiltros; }
    QRadioButton *opcion_buscar(int i) const { return m_opciones.value(i); }
    QFrame *panel_razon() const { return m_panelRazon; }
    QLineEdit *razon() const { return m_razon; }
    // Outcome of the last annulment step.
    TBusquedaDocumento::Paso ultimo_paso() const { return m_paso; }

public slots:
    void Buscar();
    void Consultar();
    void Anular();
    void Continua();
    void Cruces();
    void Selecciona();
    // A double-click: selects in pick mode, consults otherwise.
    void DobleClic();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void tome_valores();
    void reabra(bool conservar);
    void aplique_filtros();
    void coloque_filtros();
    void cierre_ventana();

    std::unique_ptr<TBusquedaDocumento> m_core;
    Textos m_textos;
    TBusquedaDocumento::Paso m_paso = TBusquedaDocumento::Paso::Nada;
    QLineEdit *m_texto;
    QDateEdit *m_desde, *m_hasta;
    QList<QRadioButton *> m_opciones;
    QCheckBox *m_cualquier, *m_habFiltros;
    DbGrid *m_grilla;
    QWidget *m_filaFiltros;
    QList<QLineEdit *> m_filtros;
    QFrame *m_panelRazon;
    QLineEdit *m_razon;
    bool m_cerrando = false;
    bool m_enMarco = false;
};
