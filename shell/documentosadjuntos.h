#pragma once
// PDF documents attached to a record (a third party, an article), file bytes included, kept by a
// definition: the table, the key column and the item, title and file columns, the texts, the
// delete right and the hand-over that names the record. The list writes the current row's
// temporary copy ("pdf" + key + item + ".pdf" in the application folder) for the viewer and
// deletes it on leaving the row; the registering takes the record's next free item when it saves.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class ClientDataSet;

struct DefinicionAdjuntos
{
    QString tabla, clave, item, titulo, archivo; // table and its columns
    QString rotulo;                              // "Tercero:", "Artículo:"
    QString columna_item = QStringLiteral("#"), columna_titulo = QStringLiteral("Titulo"); // the list's titles
    QString clase_lista, caption_lista, clase_nuevo, caption_nuevo;
    // The delete right: module (asked when deleting) and option.
    std::function<QString()> modulo;
    int opcion = 0;
    // Takes and clears the record's key from its hand-over; hands it to the registering window.
    std::function<QString()> tome;
    std::function<void(const QString &)> entregue;
    // The record's name shown beside its key.
    std::function<QString(const QString &)> nombre;
    // Width allowances of the two windows in the main window's area.
    int margen_lista = 140, margen_nuevo = 140;
};

class DocumentosAdjuntos : public QObject
{
    Q_OBJECT
public:
    // Takes the key from the definition's hand-over.
    explicit DocumentosAdjuntos(const DefinicionAdjuntos &d, QObject *parent = nullptr);
    ~DocumentosAdjuntos() override;

    const DefinicionAdjuntos &definicion() const { return m_def; }
    QString clave() const { return m_clave; }
    QString nombre() const { return m_nombre; }
    ClientDataSet &ds() { return *m_ds; }
    void lea();

    // Temporary copy of a stored document.
    QString copia(const QString &item) const;
    // Writes the current row's copy; empty when the row has no stored file.
    QString muestre();
    // Deletes the current row's copy before moving off it.
    void abandone();
    // F3: the definition's right, confirmation with the title. False when refused.
    bool borre();
    // Deletes every temporary copy of this record.
    void limpie();
    // F5: hands the key to the registering window.
    void prepare_nuevo();

    static QString carpeta();
    // A key as a safe part of a file name.
    static QString clave_archivo(const QString &clave);

private:
    DefinicionAdjuntos m_def;
    QString m_clave;
    QString m_nombre;
    ClientDataSet *m_ds;
    QString m_mostrada;
};

class NuevoDocumentoAdjunto : public QObject
{
    Q_OBJECT
public:
    // Takes the key from the definition's hand-over; starts a row with that key and item 1.
    explicit NuevoDocumentoAdjunto(const DefinicionAdjuntos &d, QObject *parent = nullptr);
    const DefinicionAdjuntos &definicion() const { return m_def; }
    QString clave() const { return m_clave; }
    QString nombre() const { return m_nombre; }
    ClientDataSet &ds() { return *m_ds; }
    // Loads the file's bytes into the row; false when it cannot be read.
    bool cargue(const QString &archivo);
    // F2: the row with the title and the record's next free item, applied. True when stored; a
    // refusal keeps the row (the translator said why).
    bool grabe(const QString &titulo);
    void cancele();

private:
    DefinicionAdjuntos m_def;
    QString m_clave;
    QString m_nombre;
    ClientDataSet *m_ds;
};
