/*
 * Prints one document from its layout to paper, preview or file. imprima() obtains the layout,
 * fills a fresh SistemaReporte from it and from the job's public fields, and lets a MotorImpresion
 * draw on the canvas the report system hands back. The fields and hooks are read during that call,
 * so callers set them beforehand. The static helpers supply the copy counter and the read
 * transaction used while drawing.
 */
#include "printing/trabajoimpresion.h"

#include "platform/canvas.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

TrabajoImpresion::TrabajoImpresion(FbConnection &conn, int tipo, const QString &prefijo, VocabularioDocumento &vocabulario)
    : m_conn(conn), m_tipo(tipo), m_prefijo(prefijo), m_vocabulario(vocabulario)
{
}

TrabajoImpresion::Resultado TrabajoImpresion::imprima()
{
    // The layout stays in the job, so a second run, or one after tome_formato(), does not read it
    // again.
    if (!m_formato) m_formato = Formato::cargue(m_conn, m_tipo, m_prefijo);
    if (!m_formato) {
        dialogs().warning(sin_formato());
        return SinFormato;
    }
    const Formato &f = *m_formato;
    SistemaReporte &s = m_sistema;
    // Starting from a new object keeps the settings of an earlier run, including those made by
    // preparar, out of this one.
    s = SistemaReporte();
    s.mostrar_configuracion = (previsualizar || ofrecer_configuracion) && archivo_pdf.isEmpty();
    s.titulo_trabajo = titulo;
    s.titulo_informe = titulo_informe;
    if (!nombre_impresora.isEmpty()) {
        s.impresora = nombre_impresora;
    } else {
        const QString clave = clave_impresora.isEmpty() ? f.impresora : clave_impresora;
        if (!clave.isEmpty() && !previsualizar) {
            auto resolver = resolver_impresora;
            if (!resolver && fdm) resolver = [](const QString &k) { return fdm->nombre_impresora(k); };
            if (resolver) s.impresora = resolver(clave);
        }
    }
    if (f.papelan && f.papelal && *f.papelan > 0 && *f.papelal > 0) s.papel = QSizeF(*f.papelan, *f.papelal);
    s.horizontal = f.horiz == QLatin1String("S");
    if (!archivo_pdf.isEmpty()) {
        s.destino_predeterminado = SistemaReporte::Archivo;
        s.archivo_salida = archivo_pdf;
        s.renderizador = 0;
    }
    // Runs after the settings above so that the hook can override each of them.
    if (preparar) preparar(s);
    MotorImpresion motor(f, m_vocabulario, opciones);
    // The read transaction opens inside the drawing callback, so it lasts only while pages are
    // drawn and not while the setup dialog waits.
    const auto r = s.ejecute([&](ReportCanvas &c) { lectura(m_conn, [&] { motor.imprima(c); }); });
    m_paginas = s.paginas();
    if (r == SistemaReporte::Cancelado) return Cancelado;
    if (r == SistemaReporte::Fallo) {
        dialogs().error(s.error());
        return Fallo;
    }
    if (contar_copia) contar_copia();
    return Impreso;
}

std::function<void()> TrabajoImpresion::contador_copias(FbConnection &conn, const QString &modulo, int tipo, qint64 id)
{
    // The connection is captured by reference and must outlive the returned function; the other
    // values are copied.
    return [&conn, modulo, tipo, id] {
        if (!fdm || fdm->configuracion(modulo, QStringLiteral("DOCUMENTOS"),
                                       QStringLiteral("LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.")) !=
                        QLatin1String("SI"))
            return;
        FbTransaction tra(conn);
        conn.execute(QStringLiteral("EXECUTE PROCEDURE INCREMENTE_NROCOPIA (?, ?)"), {tipo, id});
        tra.commit();
    };
}

void TrabajoImpresion::lectura(FbConnection &conn, const std::function<void()> &dibujo)
{
    FbTransaction t(conn, FbTransaction::KeptReadScope);
    dibujo();
}

QString TrabajoImpresion::nombre_copia(FbConnection &conn, int tipo, qint64 id)
{
    FbTransaction lectura(conn, FbTransaction::KeptReadScope);
    return conn.scalar(QStringLiteral("SELECT NOMBRE FROM NRO_COPIA(?, ?)"), {tipo, id}).toString();
}
