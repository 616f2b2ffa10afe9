#pragma once
// Pieces of the capture window every stock document shares: the line grid's columns over the
// one lines model, the serials of a line, the unit pick list, and the small helpers of editing,
// pasting and guarded operations.

#include "stock/captura.h"
#include "platform/digitado.h"
#include "platform/modelolineas.h"
#include "stock/lineas.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <optional>

class DbGrid;
class QAbstractItemView;
class QTableView;

// One column of the line grid.
using ColumnaCaptura = ModeloLineas::Columna;

namespace CapturaVentana {
QString dinero(double v, int decimales = 2);
// The cell editor of a view that holds the focus widget (nullptr when none is open).
QWidget *editor_de(QAbstractItemView *v, QWidget *f);
// Writes an open cell editor's text into the model and closes it.
void confirme_editor(QAbstractItemView *v);
// Rows of pasted text, each a list of its tab-separated cells.
QList<QStringList> celdas_pegadas(const QString &texto);
// Shown editable columns of a view from `desde` on.
QList<int> columnas_editables(QAbstractItemView *v, QTableView *t, int desde);
} // namespace CapturaVentana

// The serials of one line: "#" and "Serial"; a typed serial goes through the capture's check.
class ModeloSerialesDocumento : public QAbstractTableModel
{
public:
    ModeloSerialesDocumento(TCapturaDocumento &doc, QObject *parent) : QAbstractTableModel(parent), m_doc(doc) {}
    int item = 0;
    QList<int> filas; // rows of doc.seriales shown

    void refresque();
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(filas.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    bool setData(const QModelIndex &i, const QVariant &v, int role) override;

private:
    TCapturaDocumento &m_doc;
};

// The unit column edits with the article's units as pick list; the others with a plain box.
class DelegadoLineas : public QStyledItemDelegate
{
public:
    DelegadoLineas(TEdicionLineas &lineas, ModeloLineas *modelo, QObject *parent, bool lotes = false)
        : QStyledItemDelegate(parent), m_l(lineas), m_modelo(modelo), m_lotes(lotes)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override;
    void setEditorData(QWidget *ed, const QModelIndex &i) const override;
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override;

private:
    TEdicionLineas &m_l;
    ModeloLineas *m_modelo;
    bool m_lotes; // the lot column picks from the article's lots in the line's warehouse
};

class CampoFecha;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
struct AjustesInventario;

// The capture window of a stock document: the header (prefix, number, date, taxes flag, concept,
// reference, warehouse, third party and NIT on the kind's columns), the line grid by column
// names with its footer, navigator and details, the serials and line observations boxes, the
// status panel, the bottom bar and the keys. A kind gives its core and texts and adds its own
// fields, boxes, buttons and keys through the hooks.
class TfcapturaDocumento : public QWidget
{
    Q_OBJECT
public:
    struct Nucleo
    {
        TCapturaDocumento *doc = nullptr;
        TLineasDocumento *reglas = nullptr;
        TEdicionLineas *lineas = nullptr;
        const AjustesInventario *ajustes = nullptr;
    };
    struct Textos
    {
        QString clase, titulo;         // object name and title
        QString grilla;                // object name of the line grid
        QString archivo;               // file name the line grid's "&Guardar selección" proposes
        // Under the lines: the line warehouse's name ("Bodega:"), the last purchase ("Ult.Compra:")
        // and the article's other code ("Ref:").
        bool pie_bodega = true, pie_ultima_compra = true, pie_referencia = true;
        // The line grid's popup adds "&Pegar" (and "&Borrar") to the shared entries.
        bool pegar = true, borrar = true;
        QString continua_obs = QStringLiteral("F5:Continua"); // the line-observation box's button
        // F5 opens the line-observation box (kinds whose lines carry no typed observation leave it off).
        bool obs_linea = true;
        // Captions under the lines: the line's description and the header's observations.
        QString rotulo_descripcion = QStringLiteral("Artículo:"), rotulo_obs = QStringLiteral("Obs:");
        QList<ColumnaCaptura> columnas; // line grid
        QList<int> anchos;
        QStringList sumas;             // columns summed in the footer
        QString busqueda;              // tooltip of the number's search button
        QStringList columnas_costo;    // hidden without "INVENTARIO" option 5 (costs of lines)
        bool lista_lotes = false;      // the lot column offers the lots of the line's warehouse
        // A double-click on this column of a lot article's line opens its lots ("Tflistalotes");
        // with toma_lote the lot chosen there is written into the current line on activation.
        QString columna_lotes;
        bool toma_lote = false;
    };

    explicit TfcapturaDocumento(QWidget *parent = nullptr);
    ~TfcapturaDocumento() override;

    // The save; replaced by tests. True when the document was written and the next one is ready.
    std::function<bool(TCapturaDocumento &, TLineasDocumento &)> grabe;
    // Progress text on the status panel (loads and the save); an empty text hides it.
    std::function<void(const QString &)> estado;
    // No prefix: the window closes while it is being created.
    bool cerrando() const { return m_cerrando; }

    // Actions of the keys and buttons.
    bool grabar();
    void salir();
    void activacion();
    void muestre_observaciones();
    void muestre_seriales();

    // Widgets the tests reach.
    DbGrid *grilla() const { return m_grid; }
    DbGrid *grilla_seriales() const { return m_gridSeriales; }
    QGroupBox *caja_seriales() const { return m_seriales; }
    QGroupBox *caja_observaciones() const { return m_observaciones; }
    QLabel *panel_estado() const { return m_estado; }
    QLineEdit *numero() const { return m_numero; }
    CampoFecha *fecha() const { return m_fecha; }
    QString texto_pie(const QString &campo) const;
    // Column of a line field in the grid (-1 when not shown).
    int columna(const QString &campo) const;

protected:
    // Builds the window over the kind's core and opens the document (the derived window calls it
    // from its constructor, once its core exists).
    void construya(Nucleo nucleo, Textos textos);
    // Hooks of the kind.
    virtual bool abra_documento() { return m_doc->abra(); }
    virtual void agregue_encabezado(QGridLayout *) {}
    virtual void agregue_cajas(QVBoxLayout *) {}
    virtual void agregue_botones(QHBoxLayout *) {}
    virtual void aplique_configuracion();
    virtual void llene_listas();
    virtual void refresque_encabezado();
    // Hand-overs of other windows on activation; true when despues_entregas() must run after the
    // header is shown again.
    virtual bool tome_entregas();
    virtual void despues_entregas() {}
    // A key of the kind, seen before the shared ones; true when taken.
    virtual bool tecla_propia(QKeyEvent *) { return false; }
    // After a save: the kind's boxes close and its state starts again.
    virtual void despues_grabar() {}
    // A double click on a widget of the kind; true when taken.
    virtual bool doble_clic(QWidget *) { return false; }
    // The document's search, by F4 and by the button beside the number alike.
    virtual void abra_busqueda();

    void refresque();
    void abra(const QString &clase);
    // The inventory-order search as this document's picker (type `tipo`, shown modally): the
    // consolidation id chosen with "F4:Consolidar" (0 when none), or else in `orden` the prefix
    // and number chosen with "Selecciona" (empty when nothing was chosen).
    int elija_ordenes(int tipo, QString &orden);
    QWidget *boton_buscar(const QString &tip, std::function<void()> accion);
    // "Rango artículos a traer" (hidden): "Grupos:", "Subgrupos:" and "Marcas:" from and to,
    // "Traer" (hands the six texts to `traer`, then hides the box and refreshes the lines) and
    // "Cancelar". Shown by muestre_caja with the focus on its first box.
    QGroupBox *caja_rango(QVBoxLayout *lay, std::function<void(const QStringList &)> traer);
    // A hidden box (added to `lay`) that names one saved document: "Prefijo:", "Número:" (six
    // characters), "..." opening the document search `busqueda`, then `aceptar` and `cancelar`;
    // the first runs `accion`, the second hides the box and goes back to the lines.
    struct CajaDocumento
    {
        QGroupBox *caja;
        QComboBox *prefijo;
        QLineEdit *numero;
    };
    CajaDocumento caja_documento(QVBoxLayout *lay, const QString &titulo, const QString &tip, const QString &busqueda,
                                 const QString &aceptar, const QString &cancelar, std::function<void()> accion);
    void muestre_caja(QGroupBox *caja);
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

    TCapturaDocumento *m_doc = nullptr;
    TLineasDocumento *m_reglas = nullptr;
    TEdicionLineas *m_lineas = nullptr;
    const AjustesInventario *m_ajustes = nullptr;
    Textos m_textos;
    QComboBox *m_prefijo = nullptr, *m_concepto = nullptr, *m_bodega = nullptr;
    QLineEdit *m_numero = nullptr, *m_referencia = nullptr, *m_nomTercero = nullptr, *m_nit = nullptr,
              *m_descripcion = nullptr;
    CampoFecha *m_fecha = nullptr;
    QCheckBox *m_imptos = nullptr;
    DbGrid *m_grid = nullptr;
    ModeloLineas *m_modelo = nullptr;
    QPlainTextEdit *m_obs = nullptr, *m_obsLinea = nullptr;
    QLabel *m_nomBodega = nullptr, *m_ref = nullptr, *m_ultCompra = nullptr, *m_estado = nullptr;
    QGroupBox *m_seriales = nullptr, *m_observaciones = nullptr;
    DbGrid *m_gridSeriales = nullptr;
    ModeloSerialesDocumento *m_modSeriales = nullptr;
    bool m_cerrando = false;
    bool m_refrescando = false;
    bool m_grillaEnfocada = false;
    bool m_cerrado = false;
    int m_itemSeriales = 0;

    // The line shown on a grid row: the open one or a stored one (none past the last).
    std::optional<QVariantMap> linea_en(int fila) const;
    // The line of a grid row is of an article managed by lots.
    bool linea_de_lotes(int fila) const;
    // Stored line shown on a grid row (rows move down one while a new line is shown first).
    int indice(int fila) const { return m_lineas->arriba() ? fila - 1 : fila; }

private:
    // A typed cell: opens its line (posting another open one first) and runs the field's step.
    bool asigne_celda(int fila, const QString &campo, const QVariant &valor);
    void vuelva_a_cantidad(int fila);
    void escaneado();
    void linea_actual_cambio();
    // Widens a column whose cells or footer sum no longer fit (never narrows it).
    void ajuste_anchos(int desde, int hasta);
    bool tecla(QKeyEvent *k);
    void enter_como_tab();
    void fila_cambiada(int fila);
    void nueva_linea();
    // Popup and keys of the grids: paste the clipboard's cells, clear the selected ones.
    void pegue_lineas(const QString &texto);
    void borre_lineas();
    void pegue_seriales(const QString &texto);
    void borre_seriales();
    QString col_encabezado(const char *sufijo) const; // <stem>_<sufijo> of the kind's header
};
