#pragma once
// What the inquiry windows of one article share: a header of labelled values, the grid (or a
// table that switches to a chart), the bottom button bar with the window colour, function keys
// bound to buttons (taken without Alt, Ctrl or Shift), Esc to close, and the shared grid popup's
// default file name.

#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

class ClientDataSet;
class DbGrid;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class TfConsultaArticulo : public QWidget
{
    Q_OBJECT
public:
    TfConsultaArticulo(const QString &clase, const QString &titulo, QWidget *parent);

    QPushButton *boton(const QString &nombre) const;
    // A window of fixed size, centred in the main window.
    void tamano(int ancho, int alto);
    // A read-only value of the header; `fila`/`columna` place it.
    QLabel *valor(const QString &titulo, const QString &nombre, int fila, int columna);
    // Binds a key (with its modifiers) to an action; Esc closes unless bound.
    void tecla(int key, std::function<void()> accion, Qt::KeyboardModifiers m = Qt::NoModifier);
    QPushButton *agregue_boton(const QString &texto, const QString &nombre, std::function<void()> accion);
    void cierre_ventana();
    // The grid's "Guardar selección" proposes this name.
    static void archivo_exportacion(DbGrid *grilla, const QString &nombre);
    // Runs a select into a dataset on the company connection; database errors go to the translator.
    static bool abra(ClientDataSet &ds, const QString &sql, const QVariantList &params);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // Called each time the window becomes active again.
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
};
