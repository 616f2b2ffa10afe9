#pragma once
// What the inquiry windows share: a header grid of labelled values and fields, a body, the bottom
// button bar with the window colour, function keys bound to actions (taken before the window's
// controls), Esc to close, activation notices (the first showing is one), grids over datasets with
// money masks and red rows, and opening another window by class name.

#include <QHash>
#include <QWidget>
#include <functional>

class ClientDataSet;
class DbGrid;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class VentanaConsulta : public QWidget
{
    Q_OBJECT
public:
    VentanaConsulta(const QString &clase, const QString &titulo, QWidget *parent);

    QPushButton *boton(const QString &nombre) const;
    // A window of fixed size, centred in the main window.
    void tamano(int ancho, int alto);
    // A read-only value of the header.
    QLabel *valor(const QString &titulo, const QString &nombre, int fila, int columna, const QString &texto = {});
    void campo(const QString &titulo, QWidget *w, int fila, int columna);
    // A date field typed as yyyy/MM/dd (a text that is no calendar date is refused with a message).
    class CampoFecha *fecha(const QDate &d, const QString &nombre, const QString &campo);
    // Binds a key (with its modifiers) to an action.
    void tecla(int key, std::function<void()> accion, Qt::KeyboardModifiers m = Qt::NoModifier);
    QPushButton *agregue_boton(const QString &texto, const QString &nombre, std::function<void()> accion);
    // A grid over the dataset with the proposed export name and the print heading.
    DbGrid *grilla(ClientDataSet *ds, const QStringList &campos, const QStringList &titulos, const QString &archivo,
                   const QString &tituloImpresion = {});
    // Columns as wide as their contents and their footer sums (up to a limit), each time the rows
    // are read again.
    static void ajuste_columnas(DbGrid *g);
    // "Habilitar filtros" in the header: shows or hides the grid's filter row.
    class QCheckBox *filtros(DbGrid *g, int fila, int columna);
    static bool sin_filtros(DbGrid *g);
    // Money columns shown as "#,##0.00"; rows whose field holds the value in red.
    static void dinero(DbGrid *g, const QStringList &campos);
    static void fila_roja(DbGrid *g, const QString &campo, const QString &valor);
    void cierre_ventana();
    void abra_clase(const QString &clase, bool modal = false);
    // Dataset rows of the grid's selected rows in the order they were selected.
    static QList<int> filas_seleccionadas(DbGrid *g);
    static QString dinero(const QVariant &v);
    // The grid's "Guardar como..." proposes this name.
    static void archivo_exportacion(DbGrid *grilla, const QString &nombre);
    // Runs a select into a dataset on the company connection; database errors go to the translator.
    static bool abra(ClientDataSet &ds, const QString &sql, const QVariantList &params);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // Each time the window becomes active again.
    virtual void activada() {}
    // Installs the key routing on every child; call at the end of a subclass constructor.
    void termine();

    QGridLayout *m_cabecera;
    QVBoxLayout *m_cuerpo;
    QHBoxLayout *m_botones;
    bool m_cerrando = false;

private:
    QHash<int, std::function<void()>> m_teclas;
    bool m_enMarco = false;
    bool m_mostrada = false;
};
