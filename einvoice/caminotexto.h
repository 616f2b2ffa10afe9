#pragma once
// The text-file hand-off path (provider key "SI"): the document (an invoice, a credit note) as a
// labelled text file in the hand-off folder of "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA
// ELECTRONICA"; the file's name is stored as the document's code, which marks it handed off.

#include "einvoice/entregatexto.h"
#include "einvoice/proveedorfe.h"

class CaminoTextoFE : public ProveedorFE
{
public:
    explicit CaminoTextoFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    // A hand-off cut short before its mark was stored: the file the claim names went into the
    // folder unless its temporary copy is still there (then, or without a name, it goes now); a
    // file handed off is never handed off again, whether or not the collector took it.
    Recuperacion recuperacion() const override { return Recuperacion::Consulta; }
    EstadoRemoto consulte(DocumentoFE &doc, const QString &identificador) override;
    QString texto_registrado(const QString &documento, const QString &codigo, const QString &desde) const override;
    // What the claim keeps of a hand-off about to be made, and the hand-off file it names.
    static QString identificador_entrega(const QString &destino);
    static QString destino_entrega(const QString &identificador);

    // Prefix with "-" made blanks, trimmed, then the number without leading zeros, ".txt".
    static QString nombre_archivo(const DocumentoFE &doc);
    // Writes the family's records into the hand-off file (queries run as they are needed).
    void componga(const DocumentoFE &doc, EntregaTexto &t) const;

    // The hand-off file of each family, by document type: the invoice's and the credit note's.
    struct DocumentoTexto
    {
        int tipo_documento = 0;
        void (*componga)(const DocumentoFE &doc, EntregaTexto &t) = nullptr;
    };
    static const QList<DocumentoTexto> &documentos_texto();
    static void factura(const DocumentoFE &doc, EntregaTexto &t);
    static void nota_credito(const DocumentoFE &doc, EntregaTexto &t);
    // The customer debit and credit notes (41, 42): one file for both.
    static void nota_cliente(const DocumentoFE &doc, EntregaTexto &t);
};
