#pragma once
// The print step every document print form calls: the layout of the type and prefix, the
// printer of the layout (key of "impresoras.cfg", or a name), paper and orientation, the setup
// dialog when previews are configured, PDF mode, and the copy counting hook of the document
// kind. A print that the user cancels counts nothing.

#include "printing/motorimpresion.h"
#include "printing/sistemareporte.h"

#include <functional>

class FbConnection;

class TrabajoImpresion
{
public:
    enum Resultado { Impreso, Cancelado, SinFormato, Fallo };

    TrabajoImpresion(FbConnection &conn, int tipo, const QString &prefijo, VocabularioDocumento &vocabulario);

    OpcionesMotor opciones;
    // The setting "PREVISUALIZAR IMPRESION DE DOCUMENTOS" is "SI": the setup dialog is offered
    // and the layout's printer is not forced.
    bool previsualizar = false;
    // The setup dialog is offered to every print to paper, whatever the preview setting (which then
    // only decides whether the layout's printer is preselected).
    bool ofrecer_configuracion = false;
    // Printer key in place of FORM_IMPRE (second printer, electronic-invoice printer), or a name.
    QString clave_impresora;
    QString nombre_impresora;
    // PDF mode: straight to this file, no dialog.
    QString archivo_pdf;
    QString titulo;
    // The report's own title set as it prints, when it differs from the job's (see SistemaReporte).
    QString titulo_informe;
    // Copy counting of the document kind, after each rendering that printed.
    std::function<void()> contar_copia;
    // Turns a printer key into a name (Tfdm::nombre_impresora by default).
    std::function<QString(const QString &)> resolver_impresora;
    // Settings of the report system before the run (renderers, destinations allowed ...).
    std::function<void(SistemaReporte &)> preparar;

    // The layout the caller has already read, so the job does not read it again.
    void tome_formato(std::optional<Formato> f) { m_formato = std::move(f); }
    // Shows "No se encontró el formato de impresión." when the layout does not exist.
    Resultado imprima();
    const std::optional<Formato> &formato() const { return m_formato; }
    const SistemaReporte &sistema() const { return m_sistema; }
    int paginas() const { return m_paginas; }

    // The usual copy counting: INCREMENTE_NROCOPIA(tipo, id) when the module's setting
    // "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO." is "SI".
    static std::function<void()> contador_copias(FbConnection &conn, const QString &modulo, int tipo, qint64 id);
    // The copy name of a document (first column of NRO_COPIA); empty when there is none.
    static QString nombre_copia(FbConnection &conn, int tipo, qint64 id);
    // Runs a drawing of a print in the connection's kept read transaction: the lookups of every
    // page read there instead of each in a transaction of its own, and no transaction is started.
    static void lectura(FbConnection &conn, const std::function<void()> &dibujo);

    static QString sin_formato() { return QStringLiteral("No se encontró el formato de impresión."); }

private:
    FbConnection &m_conn;
    int m_tipo;
    QString m_prefijo;
    VocabularioDocumento &m_vocabulario;
    std::optional<Formato> m_formato;
    SistemaReporte m_sistema;
    int m_paginas = 0;
};
