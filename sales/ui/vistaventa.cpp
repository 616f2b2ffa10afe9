/*
 * Supplies the panels and actions that sales consult forms share, as free functions that keep no
 * state of their own. construya creates the boxes hidden and returns plain pointers to them, while
 * the widgets themselves belong to the form through Qt's parent chain. The muestre functions fill
 * a box from a TConsVenta, some of them also showing it, and cierre_caja hides the boxes one at a
 * time. referencia needs construya to have run on the same layout, because it places its box
 * relative to one already there. The remaining actions leave a document, customer or article where
 * the next window looks for it and then open that window.
 */
#include "sales/ui/vistaventa.h"

#include "invoicing/consventa.h"
#include "parties/dmter.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace VistaVenta {

QString dinero(double v)
{
    return NumberMask::format(v, QStringLiteral("#,##0.00"));
}

// Returns the frame hidden and hands back its layout through v, with the title already in it. v
// must not be null, and the caller still has to add the frame to the form's layout.
QFrame *caja(QWidget *padre, const QString &titulo, QVBoxLayout **v)
{
    auto *f = new QFrame(padre);
    f->setFrameShape(QFrame::StyledPanel);
    *v = new QVBoxLayout(f);
    auto *t = new QLabel(titulo);
    t->setStyleSheet(QStringLiteral("font-weight: bold"));
    (*v)->addWidget(t);
    f->hide();
    return f;
}

// The order of the addWidget calls is the order on screen: annulment, line, weight, profit. bl is
// reused, so each caja call redirects it to the newest box.
Paneles construya(QWidget *padre, QVBoxLayout *v, const Forma &forma)
{
    Paneles p;
    p.pAnulado = new QFrame(padre);
    p.pAnulado->setObjectName(QStringLiteral("anulado"));
    p.pAnulado->setStyleSheet(QStringLiteral("background: #ffe0e0"));
    auto *pa = new QHBoxLayout(p.pAnulado);
    p.lRazon = new QLabel;
    p.lRazon->setWordWrap(true);
    pa->addWidget(new QLabel(forma.anulado));
    pa->addWidget(p.lRazon, 1);
    p.pAnulado->hide();
    v->addWidget(p.pAnulado);

    QVBoxLayout *bl = nullptr;
    p.pLinea = caja(padre, QStringLiteral("Item"), &bl);
    p.eReferencia = new QLineEdit;
    p.eReferencia->setReadOnly(forma.solo_lectura);
    p.eObs = new QPlainTextEdit;
    p.eObs->setReadOnly(forma.solo_lectura);
    // Zero or a negative height leaves the notes box at its natural size.
    if (forma.alto_notas > 0) p.eObs->setMaximumHeight(forma.alto_notas);
    bl->addWidget(new QLabel(QStringLiteral("Referencia:")));
    bl->addWidget(p.eReferencia);
    bl->addWidget(new QLabel(QStringLiteral("Observaciones:")));
    bl->addWidget(p.eObs);
    v->addWidget(p.pLinea);

    p.pPeso = caja(padre, QStringLiteral("Peso y Volumen"), &bl);
    p.lPeso = new QLabel;
    p.lVolumen = new QLabel;
    bl->addWidget(p.lPeso);
    bl->addWidget(p.lVolumen);
    auto *c1 = new QPushButton(forma.continua_peso);
    bl->addWidget(c1);
    // The frame is the receiver, so Qt drops the connection by itself when the button or the frame
    // is destroyed.
    QObject::connect(c1, &QPushButton::clicked, p.pPeso, &QWidget::hide);
    v->addWidget(p.pPeso);

    p.pUtilidad = caja(padre, QStringLiteral("Utilidad por documento"), &bl);
    // These six columns are filled by position in muestre_utilidad, so a change in their order or
    // number has to be made there as well.
    p.tUtilidad = new QTableWidget(0, 6);
    p.tUtilidad->setHorizontalHeaderLabels({QStringLiteral("Artículo"), QStringLiteral("Cantidad"), QStringLiteral("Unidad"),
                                            QStringLiteral("Pr. Neto"), QStringLiteral("Costo unit."), QStringLiteral("Utilidad")});
    p.tUtilidad->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bl->addWidget(p.tUtilidad);
    p.lUtilidad = new QLabel;
    bl->addWidget(p.lUtilidad);
    auto *c2 = new QPushButton(QStringLiteral("F5:Continuar"));
    bl->addWidget(c2);
    QObject::connect(c2, &QPushButton::clicked, p.pUtilidad, &QWidget::hide);
    v->addWidget(p.pUtilidad);
    return p;
}

QFrame *referencia(QWidget *padre, QVBoxLayout *v, const Paneles &p, const ClientDataSet &encabezado, Ventanas::CajasLectura &cajas,
                   const QList<FormaCampos::Campo> &campos, const QString &continua)
{
    QVBoxLayout *l = nullptr;
    QFrame *f = caja(padre, QStringLiteral("Referencia factura"), &l);
    auto *g = new QGridLayout;
    l->addLayout(g);
    FormaCampos(g, encabezado, cajas, 4).ponga(campos);
    auto *b = new QPushButton(continua, f);
    QObject::connect(b, &QPushButton::clicked, f, &QWidget::hide);
    l->addWidget(b);
    // Goes just above the profit box. If that box were not in v, indexOf would give -1, and
    // insertWidget takes a negative index as the end of the layout.
    v->insertWidget(v->indexOf(p.pUtilidad), f);
    return f;
}

// Hides only the first visible box in the order given and reports whether there was one, so a
// caller can tell closing a box from closing the form. With the weight and profit boxes showing,
// two calls return true and the third returns false. Null entries are skipped.
bool cierre_caja(std::initializer_list<QFrame *> cajas)
{
    for (QFrame *f : cajas)
        if (f && f->isVisible()) {
            f->hide();
            return true;
        }
    return false;
}

// Hides the line box once the focus moves from inside it to another widget of the same window.
// Using the box as context ends the connection when it is destroyed; lineas is held as a plain
// pointer and must live as long as the box.
void salida_de_linea(const Paneles &p, QWidget *lineas)
{
    QFrame *caja = p.pLinea;
    QObject::connect(qApp, &QApplication::focusChanged, caja, [caja, lineas](QWidget *antes, QWidget *ahora) {
        // A null ahora means no widget of the application has the focus now, and a move between
        // two fields of the box is not leaving it either; in both cases the box stays.
        if (!caja->isVisible() || !antes || !caja->isAncestorOf(antes) || !ahora || caja->isAncestorOf(ahora)) return;
        // Another window (a message, a search) taking the keyboard is no leaving.
        if (ahora->window() != caja->window()) return;
        // Hidden before the focus is moved: setFocus emits focusChanged again, and the nested call
        // then stops at the visibility test.
        caja->hide();
        // Focus returns to the lines even when the user went to some other field of the form.
        if (ahora != lineas) lineas->setFocus(Qt::OtherFocusReason);
    });
}

void muestre_peso(const Paneles &p, const TConsVenta &c)
{
    p.lPeso->setText(QStringLiteral("Peso Total: ") + NumberMask::format(c.peso_total(), QStringLiteral("#,###.000")) + QStringLiteral(" Kg"));
    p.lVolumen->setText(QStringLiteral("Volumen: ") + NumberMask::format(c.volumen_total(), QStringLiteral("#,###.000")) +
                        QStringLiteral(" dm3"));
    p.pPeso->show();
}

void muestre_utilidad(const Paneles &p, const TConsVenta &c)
{
    const int n = c.lineas.recordCount();
    // Sets the row count outright, so rows left from a longer document disappear.
    p.tUtilidad->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        // ARTI_COD is asked for by its own name, while the quantity and unit go through
        // columna_linea, which supplies the column name for the document at hand.
        auto val = [&](const QString &col) { return c.lineas.rowValue(i, c.lineas.fieldIndex(col)); };
        const TConsVenta::Figuras f = c.figuras(i);
        const QStringList celdas{val(QStringLiteral("ARTI_COD")).toString(),
                                 NumberMask::format(val(c.columna_linea("CANT")).toDouble(), QStringLiteral("#,##0.00")),
                                 val(c.columna_linea("UNIDAD")).toString(), dinero(c.prneto(i)), dinero(f.costo), dinero(f.utilidad)};
        // The table owns each item and deletes the one it replaces, so the box can be refilled
        // repeatedly.
        for (int k = 0; k < celdas.size(); ++k) p.tUtilidad->setItem(i, k, new QTableWidgetItem(celdas[k]));
    }
    // The total comes from the document, not from adding up the rounded cells above.
    p.lUtilidad->setText(QStringLiteral("Utilidad: ") + dinero(c.utilidad_total()));
    p.pUtilidad->show();
}

// The reference label is updated for whatever row is given, but the box only for an existing line.
// With three lines, rows 0 to 2 refresh the box, while -1 or 3 leave its previous text.
void muestre_linea(const Paneles &p, QLabel *lRef, const TConsVenta &c, int fila)
{
    lRef->setText(QStringLiteral("Ref: ") + c.referencia(fila));
    if (fila >= 0 && fila < c.lineas.recordCount()) {
        p.eReferencia->setText(c.lineas.rowValue(fila, c.lineas.fieldIndex(c.columna_linea("REFERENCIA"))).toString());
        p.eObs->setPlainText(c.lineas.rowValue(fila, c.lineas.fieldIndex(c.columna_linea("OBS"))).toString());
    }
}

// prepare_consulta has to come first, because Tfcrucesdoc looks for its document while it is being
// constructed.
void cruces(QWidget *forma, TConsVenta &c)
{
    c.prepare_consulta();
    Ventanas::abra(QStringLiteral("Tfcrucesdoc"), forma);
}

void notas(QWidget *forma, TConsVenta &c)
{
    c.prepare_consulta();
    Ventanas::abra(QStringLiteral("Tfnotasdoc"), forma);
}

// Does nothing without fdmter, since there would be nowhere to leave the customer's number for the
// window.
void editar_cliente(QWidget *forma, const TConsVenta &c)
{
    if (!fdmter) return;
    fdmter->nit_consulta = c.encabezado.value(QStringLiteral("TERC_NIT")).toString().trimmed();
    Ventanas::abra(QStringLiteral("Tfmodcliente"), forma);
}

void datos_adicionales(QWidget *forma, const TConsVenta &c, int fila)
{
    fdm->articulo_consulta = c.lineas.rowValue(fila, c.lineas.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed();
    Ventanas::abra(QStringLiteral("Tfdatosadicart"), forma);
}

// Sets the visibility both ways, so calling it again for a document that is not annulled hides the
// panel.
void muestre_anulado(const Paneles &p, const TConsVenta &c)
{
    p.lRazon->setText(c.razon());
    p.pAnulado->setVisible(c.anulado());
}

// Gives 0 when the grid is null or has no current row, so the result does not prove that a line
// exists; an empty document also yields 0.
int fila(const QAbstractItemView *grilla)
{
    return grilla && grilla->currentIndex().isValid() ? grilla->currentIndex().row() : 0;
}

} // namespace VistaVenta
