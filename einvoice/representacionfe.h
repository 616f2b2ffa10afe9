#pragma once
// The provider's own graphic representation of an electronic document, printed in place of the
// program's layout: the copy stored with the document, the provider library's PDF
// (DescargarPDF), or, for the providers that answer a state query with a PDF address (DATAICO,
// DIANVELMORA), the file at that address. Printing is an outside command run with an argument
// list (the setting "ComandoImpresionPDF", default "lp"), never through a shell.

#include "einvoice/familiafe.h"

#include <QString>
#include <QStringList>

class RepresentacionFE
{
public:
    static QString claveComando() { return QStringLiteral("ComandoImpresionPDF"); }

    enum class Resultado { Impreso, Guardado, NadaQueImprimir, Error };

    // The invoice `id` (its family's id column), with `nombre_documento` the base name of its
    // PDF in the application folder. With `destino_pdf` set the representation is written to
    // that file (a PDF-only press) instead of being printed.
    static Resultado imprima(const FamiliaFE &familia, const QString &id, const QString &nombre_documento,
                             const QString &destino_pdf = {});

    // Sends a PDF file to the default printer through the print command; false when it fails.
    static bool imprima_pdf(const QString &ruta);

    // The address of the provider's PDF in a state answer: the "pdf_url" member, JSON-unescaped,
    // only when it is an https address; empty otherwise.
    static QString direccion_pdf(const QString &respuesta);

    // The layout a document's own graphic representation is rendered on: "EXTR" in the foreign
    // currency, else the layout of the family's type marked for the prefix (FORM_PREFFE), else the
    // prefix's own; empty when FORMATOS has no such layout.
    static QString formato(const FamiliaFE &familia, const QString &prefijo, bool extranjera);

    // The address the last call showed (the form's label shows it).
    static QString ultima_direccion();
};
