#pragma once
// The rules of the customer notes: a new note (Tfnotascliente) with the receivable it concerns,
// the change of one note (Tfmodnotacliente), and the list of one customer's notes (Tfbuscnotas).

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>

class ClientDataSet;

class NotaCliente : public QObject
{
    Q_OBJECT
public:
    enum class Modo { Nueva, Cambio };
    // Nueva: takes notas_desde_cartera and nit_consulta and starts a row. Cambio: opens the note
    // in nota_seleccionada (encontrada() false when missing, after its message).
    explicit NotaCliente(Modo modo, QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    bool encontrada() const { return m_encontrada; }
    bool desde_cartera() const { return m_desdeCartera; }
    QString nit() const;
    QString nombre() const { return m_nombre; }
    QList<QPair<int, QString>> tipos() const { return m_tipos; }

    // The document kinds of a type-3 note and their type codes.
    static QList<QPair<QString, int>> clases();
    static int tipo_de_clase(const QString &clase);
    static QString clase_de_tipo(const QString &tipo);
    // The box text split in prefix and number: 31 and 49 take the last eight characters, the
    // others the last six.
    static QPair<QString, QString> divida(int tipo, const QString &texto);

    void tipo_nota(int tino);
    // "Generar compromiso": the reminder date today + 30 days.
    void compromiso();
    // Activation: a document picked in the statement; the kind and box text it gives (empty
    // when nothing was waiting).
    bool tome_elegido(QString *clase, QString *texto);
    // Resolves the box text for the kind; false after "No existe el documento a pagar".
    bool resuelva(const QString &clase, const QString &texto);
    // The statement opened to pick the document.
    void prepare_busqueda();
    // F2: posts and applies; false keeps the row in edit (the error was shown).
    bool grabe();
    void cancele();

private:
    ClientDataSet *m_ds;
    bool m_encontrada = true;
    bool m_desdeCartera = false;
    QString m_nombre;
    QList<QPair<int, QString>> m_tipos;
};

class ListaNotasCliente : public QObject
{
    Q_OBJECT
public:
    // Takes and clears nit_consulta.
    explicit ListaNotasCliente(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }
    void lea();
    QString nueva();
    QString modifique();
    // F3: asks and deletes the note.
    bool borre();

private:
    ClientDataSet *m_ds;
    QString m_nit, m_nombre;
};
