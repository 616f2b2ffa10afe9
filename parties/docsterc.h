#pragma once
// Documents attached to a third party (TERCERO_DOCUMENTOS): the list of one third party with the
// temporary copy that the viewer shows, the delete with its right, and the registering of a new PDF.

#include <QByteArray>
#include <QObject>
#include <QString>

class ClientDataSet;

class DocumentosTercero : public QObject
{
    Q_OBJECT
public:
    // Takes and clears nit_consulta.
    explicit DocumentosTercero(QObject *parent = nullptr);
    ~DocumentosTercero() override;

    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }
    ClientDataSet &ds() { return *m_ds; }
    void lea();

    // Temporary copy of a stored document: "pdf" + NIT + item + ".pdf" in the application folder.
    QString copia(const QString &item) const;
    // Writes the current row's copy; empty when the row has no stored file.
    QString muestre();
    // Deletes the current row's copy before moving off it.
    void abandone();
    // F3: right 12 of the access module, confirmation with the title. False when refused.
    bool borre();
    // Deletes every temporary copy of this third party.
    void limpie();
    // F5: hands the NIT to the registering window.
    void prepare_nuevo();

    static QString carpeta();
    // NIT as a safe part of a file name.
    static QString nit_archivo(const QString &nit);

private:
    QString m_nit;
    QString m_nombre;
    ClientDataSet *m_ds;
    QString m_mostrada;
};

class NuevoDocumentoTercero : public QObject
{
    Q_OBJECT
public:
    // Takes and clears nit_consulta; starts a row with that NIT and item 1.
    explicit NuevoDocumentoTercero(QObject *parent = nullptr);
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }
    ClientDataSet &ds() { return *m_ds; }
    // Loads the file's bytes into the row; false when it cannot be read.
    bool cargue(const QString &archivo);
    // F2: posts and applies the row with the title. True when stored.
    bool grabe(const QString &titulo);
    void cancele();

private:
    QString m_nit;
    QString m_nombre;
    ClientDataSet *m_ds;
};
