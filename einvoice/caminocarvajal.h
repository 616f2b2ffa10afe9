#pragma once
// The CARVAJAL path: the document as a comma-separated file of tagged records (ISO 8859-1,
// CR LF) in the hand-off folder of "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA",
// then uploaded by SFTP into the provider's inbound folder with the account's key. The file's
// name is stored as the document's code once the upload has succeeded, which marks it handed off;
// a failed upload marks nothing and is told.

#include "einvoice/proveedorfe.h"
#include "platform/sftp.h"

class CaminoCarvajalFE : public ProveedorFE
{
public:
    explicit CaminoCarvajalFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    // An upload cut short before its mark was stored: the claim names the remote file; the file
    // found there is the upload done (its mark stored, nothing uploaded again); not found, it was
    // never uploaded or the provider already took it, and the user decides; without a name the
    // upload never began and it goes now.
    Recuperacion recuperacion() const override { return Recuperacion::Consulta; }
    EstadoRemoto consulte(DocumentoFE &doc, const QString &identificador) override;
    QString texto_registrado(const QString &documento, const QString &codigo, const QString &desde) const override;
    // What the claim keeps of an upload about to begin: the remote folder and the file's name.
    static QString identificador_subida(const QString &carpeta, const QString &nombre);

    // The prefix without its surrounding blanks, the number without leading zeros, ".txt".
    static QString nombre_archivo(const DocumentoFE &doc);
    // A value of a record: its commas and line breaks, which would shift every later field,
    // written as blanks.
    static QString campo(const QString &valor);
    // The family's records, each a list of fields; empty when the family has no CARVAJAL file.
    QList<QStringList> registros(const DocumentoFE &doc) const;
    // The file's text: the records' fields joined with ",", each record ended by CR LF.
    static QString texto(const QList<QStringList> &registros);

    // The CARVAJAL file of each family, by document type.
    struct DocumentoCarvajal
    {
        int tipo_documento = 0;
        QList<QStringList> (*registros)(const DocumentoFE &doc) = nullptr;
    };
    static const QList<DocumentoCarvajal> &documentos_carvajal();
    static QList<QStringList> nota_credito(const DocumentoFE &doc);
    // The customer debit and credit notes (41, 42): one record set for both.
    static QList<QStringList> nota_cliente(const DocumentoFE &doc);
    // A note's file: its prefix with "-" made blanks and trimmed, the number without zeros, ".txt".
    static QString nombre_archivo_nota(const DocumentoFE &doc);

    // Installation settings of the SFTP account: "ProveedorFE/CARVAJAL/" + name (Host as host or
    // host:port, Usuario, LlavePrivada, HuellaServidor, CarpetaEntrada).
    static QString clave_ajuste(const QString &nombre);
    static CuentaSftp cuenta();
    // The provider's inbound folder: the setting, else "/INVOICE/PRODUCCION/" + company NIT + "/"
    // + company NIT + "_01/IN/"; in test mode the test folder setting ("CarpetaPrueba", empty:
    // none, nothing is uploaded).
    static QString carpeta_entrada(bool prueba = false);
};
