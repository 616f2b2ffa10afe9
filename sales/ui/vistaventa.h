#pragma once
// The boxes the consult forms of a sales document show below their lines, built once: the
// annulment panel, the line's reference and notes (F5), weight and volume (Shift+F8) and the
// profit per line (Shift+F11), with the texts that fill them, and the forms they open alike.

#include "shell/ui/formacampos.h"

#include <QList>
#include <QString>
#include <initializer_list>

class QFrame;
class ClientDataSet;
class QLabel;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QVBoxLayout;
class QAbstractItemView;
class QWidget;
class TConsVenta;

namespace VistaVenta {

QString dinero(double v);
// A hidden framed box with its bold title; v: its layout.
QFrame *caja(QWidget *padre, const QString &titulo, QVBoxLayout **v);

struct Paneles
{
    QFrame *pAnulado = nullptr, *pLinea = nullptr, *pPeso = nullptr, *pUtilidad = nullptr;
    QLabel *lRazon = nullptr, *lPeso = nullptr, *lVolumen = nullptr, *lUtilidad = nullptr;
    QLineEdit *eReferencia = nullptr;
    QPlainTextEdit *eObs = nullptr;
    QTableWidget *tUtilidad = nullptr;
};

// How a form words and uses its boxes.
struct Forma
{
    QString anulado;        // "ANULADO", "ANULADA"
    QString continua_peso;  // the caption of the weight box's button
    bool solo_lectura = true; // the line's reference and notes
    int alto_notas = 0;       // the notes' maximum height; 0: as the layout gives
};

// The four boxes, hidden, appended to v in order.
Paneles construya(QWidget *padre, QVBoxLayout *v, const Forma &forma);
// "Referencia factura": the header's fields of the invoice's reference in a hidden box placed
// before the profit box, with the button `continua` that hides it below them.
QFrame *referencia(QWidget *padre, QVBoxLayout *v, const Paneles &p, const ClientDataSet &encabezado, Ventanas::CajasLectura &cajas,
                   const QList<FormaCampos::Campo> &campos, const QString &continua);
// The first shown box of `cajas` hidden; false when none was shown.
bool cierre_caja(std::initializer_list<QFrame *> cajas);
// The focus leaving the line box for another control of the form hides the box and goes back
// to the lines.
void salida_de_linea(const Paneles &p, QWidget *lineas);
// Shift+F8 and Shift+F11: the box filled from the document and shown.
void muestre_peso(const Paneles &p, const TConsVenta &c);
void muestre_utilidad(const Paneles &p, const TConsVenta &c);
// The line under the cursor: its "Ref:" and, in the line box, its reference and notes.
void muestre_linea(const Paneles &p, QLabel *lRef, const TConsVenta &c, int fila);
// The annulment box shown with its reason for an annulled document only.
void muestre_anulado(const Paneles &p, const TConsVenta &c);
// The row under the grid's cursor (0 when none).
int fila(const QAbstractItemView *grilla);

// The forms the consult opens over the document: F7 crossings, F12 notes, "Editar cliente",
// Shift+F6 the extra data of the line's article.
void cruces(QWidget *forma, TConsVenta &c);
void notas(QWidget *forma, TConsVenta &c);
void editar_cliente(QWidget *forma, const TConsVenta &c);
void datos_adicionales(QWidget *forma, const TConsVenta &c, int fila);

} // namespace VistaVenta
