#pragma once
// What a family of electronic documents does in the shared opening frame beyond its data: a few
// small values the family supplies and the frame calls. The numbering lookup finds the numbering
// a document goes by and the document it refers to; the gate tells a document that is due from
// one whose representation alone is rebuilt and one held back; the representation says when the
// graphic representation is rendered; the library call is how the provider library takes the
// family's document. The shared families' values are built in; a family defined elsewhere
// registers its own; a family without any gets the plain ones (its own numbering, always due,
// rendered when the setting stores it, the library's default call).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct ContextoFE;
struct DocumentoFE;
struct FamiliaFE;

// A numbering row (AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_ARCHFE, AUTO_CONTINGENCIA, AUTO_URL,
// AUTO_REPGRA, AUTO_RGPLAN) of a document type and prefix whose range holds the number, the range
// compared as text or as integers; empty when none does.
using BusquedaNumeracionFE = std::function<QVariantList(int tipo, const QString &prefijo, const QString &numero, bool texto)>;

// The numbering a document goes by, and whether it is the document's own (its custom
// representation flag counts only then).
struct NumeracionFE
{
    QVariantList fila;
    bool propia = false;
};

// How the provider library takes a family's document.
struct BibliotecaFamiliaFE
{
    // The procedure of the document's text pieces.
    QString procedimiento = QStringLiteral("cadena_factelectronica22");
    // EnviarCustom (the answer in the document's own file, the picked and label attachments
    // offered) or Enviar (the answer in `respuesta`, none offered).
    bool personalizada = true;
    QString respuesta;
    // Whether the attachments go and the answer's approval field counts.
    bool adjuntos = true;
    // The invoice's articles' label PDF is written before the attachments (the sales invoice).
    bool rotulos = false;
    // The texts of a refused line and of a missing answer when they are not the frame's.
    QString error_linea, sin_respuesta;
    // Whether the answer's "." turn into "_" with its blanks (the sales invoice's library does;
    // the other documents' answers keep their points).
    bool puntos_a_guion = false;
    // Answer statuses of a refused line that are passed over without a word.
    QStringList estados_callados;
    // The answer is read no further after a line for another document or one the authority did
    // not approve (the sales return's); otherwise the next line is read.
    bool detiene_lectura = false;
    // An attachment counts as sent when the library's call returns 1 (the sales return's);
    // otherwise by the "200" of the answer file the call writes.
    bool adjunto_por_resultado = false;
    // The invoice whose health-sector section goes with the document, by the document's id
    // (empty: the document is the invoice).
    QString consulta_factura;
    // The keys the library answers to, the family's dispatch given.
    std::function<bool(const FamiliaFE &, const QString &clave)> atiende;
    // The library's endpoint for the document.
    std::function<QString(const DocumentoFE &)> direccion;
};

struct EstrategiasFE
{
    // Finds the numbering of the document being opened; sets the document it refers to (prefix,
    // number and code in the context) when the family has one.
    std::function<NumeracionFE(const FamiliaFE &, ContextoFE &, const BusquedaNumeracionFE &)> numeracion;
    // Once the numbering is known: send, rebuild only the representation (a document that is
    // never sent), or hold it back for now (what it needs is not there yet).
    enum class Paso { Enviar, Representar, Retener };
    std::function<Paso(const ContextoFE &)> paso;
    // Why a document held back waits and what the user does about it, told after the
    // document's name (empty: nothing is told).
    std::function<QString(const ContextoFE &)> retenido;
    // Whether the graphic representation is rendered, `guardar` being whether the setting
    // stores it.
    std::function<bool(bool guardar)> renderiza;
    BibliotecaFamiliaFE biblioteca;

    // The values of a family: its registered ones, else the plain ones.
    static const EstrategiasFE &de(const FamiliaFE &familia);
    // Registers a family's values (a family defined outside the shared ones).
    static void registre(const FamiliaFE &familia, EstrategiasFE estrategias);

    // The plain values, for a family to start from.
    static EstrategiasFE comunes();
    // The document's own numbering of its type.
    static std::function<NumeracionFE(const FamiliaFE &, ContextoFE &, const BusquedaNumeracionFE &)> numeracion_propia();
    // A note of an invoice: its own numbering when that names the provider's user, else the
    // referenced document's (of type `tipo`), found by the query `consulta` by the document's id
    // (prefix, then number) or by the print column `dato` (prefix followed by an 8-digit number);
    // `con_codigo`: the referenced invoice's code goes with the document's.
    static std::function<NumeracionFE(const FamiliaFE &, ContextoFE &, const BusquedaNumeracionFE &)>
    numeracion_referida(int tipo, const QString &consulta, const QString &dato, bool con_codigo);
};
