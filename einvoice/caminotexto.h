#pragma once
// The text-file hand-off path (provider key "SI"): the invoice as a labelled text file in the
// hand-off folder of "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA"; the file's name
// is stored as the invoice's code, which marks it handed off.

#include "einvoice/entregatexto.h"
#include "einvoice/proveedorfe.h"

class CaminoTextoFE : public ProveedorFE
{
public:
    explicit CaminoTextoFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    // Handing off again writes the same file under the same name.
    Recuperacion recuperacion() const override { return Recuperacion::Reenvio; }

    // Prefix with "-" made blanks, trimmed, then the number without leading zeros, ".txt".
    static QString nombre_archivo(const DocumentoFE &doc);
    // Writes the invoice's records into the hand-off file (queries run as they are needed).
    void componga(const DocumentoFE &doc, EntregaTexto &t) const;
};
