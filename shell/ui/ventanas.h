#pragma once
// Opening windows by class name, and what every window shares: the child-window placement in the
// main window's MDI area, the bottom button panel with the window colour and the grid style.
// Child windows follow the sizing rule of the system:
//   resizable: height = client height - 8 x children - m, width = client width - 6 x children - m',
//              top = 8 x children, left = 6 x children (m, m' from the window's properties
//              "margen_alto" and "margen_ancho", 140 and 150 when not set);
//   fixed size (minimum = maximum, or the property "tamano_fijo"): centred,
//              top = (client height - height - 140) / 2, left = (client width - width - 125) / 2,
//              rounded up.

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QFrame;
class QHBoxLayout;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QTableView;
class QWidget;

namespace Ventanas {
enum class Modo { Hija, Modal };

struct Apertura
{
    Modo modo = Modo::Hija;
    // Runs on the new window before it shows (properties, a first search).
    std::function<void(QWidget *)> prepare;
    // Runs when the window has closed, while the window that opened it still exists: the place
    // where that window reads what the closed one handed over.
    std::function<void()> al_volver;
    // A child window closes with this window.
    QWidget *dueno = nullptr;
};

// A modal window, and a child window whose closing is reported.
inline Apertura modal(std::function<void()> al_volver = {})
{
    Apertura a;
    a.modo = Modo::Modal;
    a.al_volver = std::move(al_volver);
    return a;
}
inline Apertura hija(std::function<void()> al_volver)
{
    Apertura a;
    a.al_volver = std::move(al_volver);
    return a;
}

// What a user is told when a window class is not installed yet.
QString no_disponible(const QString &clase);
bool disponible(const QString &clase);

// Opens the registered window of the class from `desde` (any widget of the opening window, or
// nullptr). A child window is shown in the main window's MDI area (on its own when there is
// none) and returned; a modal window is waited for and nullptr is returned. A class that is not
// registered is reported through the dialog service and gives nullptr.
QWidget *abra(const QString &clase, QWidget *desde, const Apertura &a = {});

// Clears what a window of the class leaves for its opener: run after every close of such a window
// opened here (after al_volver), so a pick nobody took never reaches a later window.
void registre_traspaso(const QString &clase, std::function<void()> limpie);

// The MDI area holding w, or else the one of the main window.
QMdiArea *area_de(QWidget *w);

QRect geometria_redimensionable(const QSize &cliente, int hijas, int margenAlto, int margenAncho);
// Centred with the height and width allowances (140 and 125 unless the window's properties
// "margen_alto" and "margen_ancho" say otherwise).
QRect geometria_fija(const QSize &cliente, const QSize &ventana, int margenAlto = 140, int margenAncho = 125);

// Shows w as a child of the area with the rule above; when dueno is given, closing dueno closes it.
// foco_al_volver: the field of the window active at opening that takes the keyboard back when
// the new one closes (none: the window's own focus, else its first field).
QMdiSubWindow *muestre_hija(QMdiArea *area, QWidget *w, QWidget *dueno = nullptr, QWidget *foco_al_volver = nullptr);
// The same from any widget of the opening window; a window of its own when there is no MDI area.
void muestre_hija(QWidget *desde, QWidget *ventana);
// The open child window whose widget has the object name, or nullptr.
QMdiSubWindow *busque_hija(QMdiArea *area, const QString &nombre);
// A resizable child with these margins; sized at once when the MDI area is known.
void dimensione_hija(QWidget *ventana, int alto = 140, int ancho = 150);
// Closes the window and its MDI frame.
void cierre(QWidget *ventana);
// Gives the keyboard focus to the window's first field when nothing inside it has it.
void enfoque_inicial(QWidget *ventana);

// Bottom panel whose end colour is Tfdm.color_ventana.
QFrame *panel_botones(QWidget *padre, QHBoxLayout **fila);
QPushButton *boton(QHBoxLayout *fila, const QString &texto, const QString &nombre);
// Odd rows silver; selection yellow on blue with the focus, white on grey without.
void estilo_grilla(QTableView *grilla);
bool sin_modificadores(Qt::KeyboardModifiers m);
// The read-only boxes of a consult window by their caption: made once, found again by the
// window's own steps and by tests.
class CajasLectura
{
public:
    QLineEdit *nueva(const QString &rotulo, const QString &texto);
    void agregue(const QString &rotulo, QLineEdit *e) { m_cajas.insert(rotulo, e); }
    QLineEdit *caja(const QString &rotulo) const { return m_cajas.value(rotulo); }
    QString valor(const QString &rotulo) const;
    QList<QLineEdit *> todas() const { return m_cajas.values(); }

private:
    QHash<QString, QLineEdit *> m_cajas;
};

} // namespace Ventanas
