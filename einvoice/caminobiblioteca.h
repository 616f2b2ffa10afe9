#pragma once
// The provider library path: the document's text pieces from cadena_factelectronica22 go to the
// provider's client library (the family's call: EnviarCustom or Enviar) in a working folder per
// seller and user; the answer file it writes there gives the unique code; attachments (a
// configured PDF, a PDF the user picks, the document's own graphic representation) follow
// through EnviarArchivo. The library offers no query of a document: a send whose outcome was lost
// is settled from the answer file it left (its path kept with the send's claim); without one the
// user decides.

#include "einvoice/proveedorfe.h"

class CaminoBibliotecaFE : public ProveedorFE
{
public:
    explicit CaminoBibliotecaFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    Recuperacion recuperacion() const override { return Recuperacion::Consulta; }
    // The answer file the earlier send left (`identificador` is its path; else the one of this
    // opening's working folder): an accepted line for the document stores its code (Registrado),
    // only refused lines mean the provider has none (NoRegistrado), no answer tells nothing
    // (SinConsulta).
    EstadoRemoto consulte(DocumentoFE &doc, const QString &identificador) override;

    // The answer file's name: the family's, else the document's name + ".txt".
    QString archivo_respuesta(const DocumentoFE &doc) const;

    // The text pieces of the procedure: the detail joined over every row, the rest of the last.
    struct Piezas
    {
        QString cabeza, cliente, detalle, impuestos, anticipo, autorizado, descuento, condpago, entrega, pago, orden,
            trm, extra;
    };
    Piezas piezas(const DocumentoFE &doc) const;

    // The health-sector section: "%%%%%" unless the invoice is a health-sector one.
    QString seccion_salud(const DocumentoFE &doc) const;

    // The working folder: the program's folder, the seller code, the user code.
    static QString carpeta_trabajo(const DocumentoFE &doc);

    // One line of the answer file: blanks and "." become "_", then split at "|".
    static QStringList campos_respuesta(const QString &linea, bool puntos_a_guion);

private:
    // Sends one attachment and reports a failed answer; true on "200".
    bool adjunte(const DocumentoFE &doc, class BibliotecaFE &lib, const QString &modo, const QString &nombre,
                 const QString &clase, const QString &ruta, const QString &textoError, const QString &textoSinRespuesta) const;
};
