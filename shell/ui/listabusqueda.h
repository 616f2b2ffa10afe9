#pragma once
// A light list of one table's rows with its search ("Buscar por:" code or name, any word order,
// grid filters), its delete, change, new and pick: the article list and the production profile
// search are two definitions of it.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>

class ClientDataSet;
class DbGrid;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class VentanaListaBusqueda : public QWidget
{
    Q_OBJECT
public:
    enum class Accion { Eliminar, Modificar, Nuevo, Selecciona, Otra };
    struct Boton
    {
        Accion accion;
        QString texto, nombre;
        std::function<void(const QString &)> hacer = {}; // Otra: runs with the current code
        int tecla = 0;                                      // Otra: the key that presses it (0: none)
    };
    struct Definicion
    {
        QString clase, titulo, consulta, archivo; // object name, caption, dataset name, export file name
        QSize tamano;
        int margen_alto = 0;  // 0: the usual allowance
        int largo_texto = 100;
        QString texto_buscar = QStringLiteral("Buscar");
        // The search panel's captions.
        QString texto_por = QStringLiteral("Buscar por: "), texto_codigo = QStringLiteral("Códig&o"),
                texto_nombre = QStringLiteral("Descri&pción"), texto_cualquier = QStringLiteral("Buscar e&n cualquier orden");
        QStringList casillas; // "S"/"N" columns shown as check boxes
        // The statement for (by name, text, any word order), with its parameters.
        std::function<QString(bool, const QString &, bool, QVariantList &)> sql;
        // When set (in place of sql), a click on a column title searches again ordered by that
        // column's field, the statement's fourth argument (empty: the chosen column).
        std::function<QString(bool, const QString &, bool, const QString &, QVariantList &)> sql_por_titulo;
        QStringList campos, titulos;
        QList<int> anchos;
        QList<QPair<QString, QString>> mascaras; // field, display mask
        bool clave_entera = false;  // the key (first field) is located as a number
        bool fila_completa = false; // whole-row selection, read-only, double click picks
        QList<Boton> botones;       // in their order; "Esc:Salir" closes after them
        QString pregunta_borrar;    // followed by the code and " ?"
        std::function<bool(const QString &)> borrar;
        QString ventana_nuevo, ventana_modificar;
        std::function<void(const QString &)> a_modificar; // hands the code to the change window
        std::function<void(const QString &)> elegido;     // hands the pick to the opener
        bool elige_vacio = false;                         // the pick closes the window on an empty list too
    };

    VentanaListaBusqueda(Definicion d, QWidget *parent);
    DbGrid *grilla() const { return m_grilla; }
    ClientDataSet *ds() const { return m_ds; }
    QString actual() const;
    // Reads the rows again in the order they have; "Buscar" (and Enter in the text) orders them
    // by the chosen column, a title click by its own.
    void Buscar();
    void Busque(const QString &orden = {});
    void Eliminar();   // F3
    void Modificar();  // F4
    void Nuevo();      // F5
    void Selecciona(); // Enter
    // The button of that object name (hidden by a picker's opener).
    QWidget *boton(const QString &nombre) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    Definicion m_def;
    ClientDataSet *m_ds;
    DbGrid *m_grilla;
    QRadioButton *m_porNombre;
    QLineEdit *m_texto;
    QCheckBox *m_cualquier;
    class ModeloGrilla *m_casillas = nullptr;
    QString m_orden; // the field of the title clicked last
};
