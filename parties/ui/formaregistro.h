#pragma once
// What the windows of a third party's record share (customer, creditor): the editors by field
// (lines, lists, check boxes, memos, catalog buttons), shown from the record and written back
// through its rules. A key names a field of the third party ("TERC_...") or, after the window's
// prefix ("C.", "P."), a column of the role's own row. Each form declares its fields in order on
// the shared field-row builder (FormaCampos); the base makes the editors and their reactions.

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>

class ClientDataSet;
class DbGrid;
class FormaCampos;
class EdicionTercero;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class FormaRegistro : public QWidget
{
    Q_OBJECT
public:
    QWidget *editor(const QString &campo) const { return m_editores.value(campo); }
    QLineEdit *linea(const QString &campo) const;
    QTabWidget *pestanas() const { return m_tabs; }
    QListWidget *lista_responsabilidades() const { return m_responsabilidades; }

    virtual void Grabar() = 0;
    // Esc: the record's changes are dropped and the window closes.
    void Salir();

protected:
    FormaRegistro(const QString &prefijo, QWidget *parent);
    // The record and the role's row.
    virtual EdicionTercero &registro() = 0;
    virtual ClientDataSet &detalle() = 0;
    virtual void ponga_detalle(const QString &columna, const QVariant &valor) = 0;
    virtual void refresque() = 0;
    // A catalog opened from a field has closed.
    virtual void catalogo_cerrado() {}

    // The rows the customer and third-party forms share: origin, NIT and check digit, the
    // identification type, the company name and a person's names.
    void identificacion(FormaCampos &f, bool nuevo);
    // "Ciudad" and "País", their lists filled once (an empty choice first).
    void ciudad_y_pais(FormaCampos &f);
    // A line edited (by default every typed editor writes its field), and a choice made in a
    // list, a check box or the NIT row (by default written through ponga).
    virtual void escrito(QLineEdit *e, const QString &campo);
    virtual void elegido(const QString &campo, const QVariant &valor);
    // The editors, each at the builder's next place (or its column `lugar`), spanning `ancho`.
    QLineEdit *texto(FormaCampos &f, const QString &etiqueta, const QString &campo, int largo, int ancho = 1, int lugar = -1);
    QComboBox *lista(FormaCampos &f, const QString &etiqueta, const QString &campo, int ancho = 1, int lugar = -1);
    QCheckBox *casilla(FormaCampos &f, const QString &texto, const QString &campo, int ancho = 1, int lugar = -1);
    // Text fields two a row, at columns 0 and `segunda`.
    struct Linea
    {
        const char *titulo, *campo;
        int largo;
        bool fecha = false; // shows the date's pattern while empty
    };
    void pares(FormaCampos &f, const QList<Linea> &lineas, int segunda = 3);
    // The "..." button that opens a catalog, beside the field before it.
    QPushButton *elegir(FormaCampos &f, const QString &clase, int lugar = -1);
    // The same at a cell of their own (the windows that add a field to a form's grid).
    QLineEdit *texto(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int largo, int span = 1);
    QComboBox *lista(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int span = 1);
    QCheckBox *casilla(QWidget *padre, const QString &texto, const QString &campo);
    QPushButton *elegir(QGridLayout *g, int fila, int col, const QString &clase);
    void abra_catalogo(const QString &clase);

    // A tab of the form (named by its caption).
    QWidget *pestana(const QString &titulo);
    // The contacts tab's grid over `ds`, editable in place, and its "+ Contacto" button (`nuevo`
    // adds the row).
    DbGrid *cree_contactos(QWidget *pestana, ClientDataSet &ds, const QStringList &titulos, const std::function<void()> &nuevo);
    // A catalog's choices on a list: an empty first one, then each code with its name (or the
    // name alone).
    void llene(QComboBox *c, const QList<QPair<QString, QString>> &l, bool con_codigo);
    // The accounting tab: per row a caption, the local account's key and its NIIF twin's. A typed
    // account is looked up in the chart when `revisada` says so of its key; `intro` moves on with
    // Return.
    struct Cuenta
    {
        const char *titulo, *local, *niif;
    };
    void cuentas(QWidget *pestana, const QList<Cuenta> &filas, const std::function<bool(const QString &)> &revisada, bool intro);
    // The value of a field's key as the record holds it (empty while the role has no row).
    QString texto_de(const QString &clave);

    // A value chosen or typed: codes from a list become numbers for number columns.
    void ponga(const QString &campo, const QVariant &valor);
    // Every editor shows the record (the role's fields empty while it has no row).
    void muestre_editores();
    // The lines and memos typed into write their fields (account fields write on their own).
    void confirme_editores();
    void enfoque(const QString &campo);

    // The list of tax responsibilities (hidden, under its field's row); shown with the chosen
    // ones selected, leaving it writes the selected codes.
    QListWidget *cree_responsabilidades(QWidget *padre);
    void muestre_responsabilidades();

    // F2 saves, Esc leaves; leaving the responsibilities list writes it, a double click on an
    // account field opens the chart picker at the typed text.
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

    QHash<QString, QWidget *> m_editores;
    QHash<QString, QLabel *> m_etiquetas;
    QTabWidget *m_tabs = nullptr;
    bool m_refrescando = false;
    QListWidget *m_responsabilidades = nullptr;

private:
    // The dataset and column behind a key; `hay` is false while the role has no row yet.
    ClientDataSet &conjunto(const QString &clave, QString &columna, bool &hay);
    QString m_prefijo;
};
