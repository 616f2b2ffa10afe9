#pragma once
// The window of a saved stock document, read-only: header fields from the kind's list, the
// annulment mark, the line grid by column names with its footer sums and navigator, the line's
// details and observations, the audit line and the bottom bar (print, posting or voucher,
// labels, copy into the stock company). Each document kind gives its view core and its texts.

#include "stock/vistadocumento.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class DbGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfedtDocumento : public QWidget
{
    Q_OBJECT
public:
    // One header field: a read-only box (or a check box) on the header grid.
    struct Campo
    {
        enum Tipo { Texto, Fecha, Bodega, Casilla, NombreTercero }; // NombreTercero: the name of the NIT in `columna`
        QString nombre;   // object name
        QString etiqueta; // caption before it (a check box carries it)
        QString columna;  // header column
        Tipo tipo = Texto;
        int fila = 0, columna_rejilla = 0, ancho = 1; // place on the header grid
        int maximo = 0;   // maximum width in pixels (0: free)
    };
    struct Textos
    {
        QString clase, titulo;
        QList<Campo> campos;
        QStringList columnas, titulos; // line grid
        QList<int> anchos;
        QStringList sumas;
        QString columna_obs;           // header observations shown under the lines
        QString archivo;               // file name the line grid's "&Guardar selección" proposes
        QStringList columnas_costo;    // line columns shown only with option 5 of "INVENTARIO"
        QString columna_consumo;       // the consumption-tax column, shown by its setting
        QString continua_obs = QStringLiteral("F5:Continua"); // the line-observation panel's button
        int columna_elastica = 1;      // header grid column that takes the spare width
        int margen_ancho = 150;        // width margin of the child-window rule
        bool rotulos = true;           // F9 prints the labels of the document's articles (when the kind has them)
        bool tecla_contabilidad = true; // F11 posts; otherwise only the button does
        bool replica = true;           // "Replica Inv" copies the document into the stock company (when the kind has a copy)
        bool datos_adicionales = false; // Shift+F6 opens the line article's additional data
        // F8 (or a double click on the quantity or unit) shows the line article's stock, F9 (or a
        // double click on the article) opens the article search on it; F9 then prints no labels.
        bool consultas_linea = false;
        // Under the lines: the article's other code ("Ref:") and the line warehouse ("Bodega:").
        bool pie_referencia = true, pie_bodega = true;
    };

    TfedtDocumento(TVistaDocumento::Definicion definicion, Textos textos, QWidget *parent);

    TVistaDocumento core;
    // True when the window refused to open (no right, unknown document) and is closing itself.
    bool cerrada() const { return m_cerrada; }
    DbGrid *grilla() const { return m_grilla; }
    QFrame *panel_anulado() const { return m_anulado; }
    QString texto_anulado() const;
    QString texto_auditoria() const;

public slots:
    void Imprimir();
    void Contabilidad();
    void Rotulos();
    void ReplicaInv();
    void Observaciones();
    void DatosAdicionales();
    void Existencias();
    void BuscarArticulo();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestre_encabezado();
    void muestre_linea();
    QLineEdit *campo(const QString &nombre);
    bool tiene_contabilidad() const;
    bool tiene_rotulos() const;
    QString articulo_linea() const;

    Textos m_textos;
    bool m_cerrada = false;
    DbGrid *m_grilla;
    QFrame *m_anulado;
    QLabel *m_textoAnulado, *m_auditoria;
    QList<QWidget *> m_campos; // one per Textos::campos
    QLineEdit *m_obs, *m_articulo, *m_bodegaLinea, *m_ref;
    QFrame *m_panelObs;
    QPlainTextEdit *m_obsLinea;
    QPushButton *m_replica, *m_contabilidad, *m_rotulos;
};
