#pragma once
// Free notes on any document (voucher, invoice, order, receipt ...): the list of one document's
// notes, or of one of its lines, with the attached PDF of the current note written out for the
// viewer; deleting a note; registering a new one with its attached PDF. The document comes in
// the hand-over Tfdm.tipo_doc_consulta / id_doc_consulta and the line in item_entregado(), all
// read and cleared.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class ClientDataSet;

class NotasDocumento : public QObject
{
    Q_OBJECT
public:
    explicit NotasDocumento(QObject *parent = nullptr);
    // What a caller sets just before it opens the notes: the document's type and id, and the
    // line whose notes are wanted ("" or "0": the whole document).
    static void entregue(int tipo, qint64 id, int item = 0);
    // The line of the hand-over (empty or "0": the whole document).
    static QString &item_entregado();
    ClientDataSet &ds() { return *m_ds; }
    QString tipo() const { return m_tipo; }
    QString id() const { return m_id; }
    QString item() const { return m_item; }
    // The notes again (each activation); with a line other than "0" only that line's notes.
    void lea();
    // The current note's attached file written to the application folder as "pdf" + its type's
    // name + ".pdf"; its path, empty when the note has no file.
    QString archivo_actual() const;
    // "F3:Borrar": asks, deletes the current note and reads the notes again.
    bool borre();
    // "F5:Nueva": the hand-over set again for the new note; the window to open.
    QString nueva() const;

private:
    ClientDataSet *m_ds;
    QString m_tipo, m_id, m_item;
};

class NuevaNotaDocumento : public QObject
{
    Q_OBJECT
public:
    // A new note of the handed-over document, dated today, by the current user.
    explicit NuevaNotaDocumento(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    QList<QPair<int, QString>> tipos() const { return m_tipos; }
    // The chosen PDF file into the note; false when it cannot be read.
    bool adjunte(const QString &ruta);
    // "F2:Grabar": the id from CAMBIE_IDNOTADOC, posted and applied; false when the database
    // refused it (its message shown).
    bool grabe();
    void cancele();

private:
    ClientDataSet *m_ds;
    QList<QPair<int, QString>> m_tipos;
};
