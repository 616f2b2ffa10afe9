/*
 * Describes the third-party documents table to the generic attached-documents windows and passes
 * the NIT to them through fdmter->nit_consulta.
 */
#include "parties/docsterc.h"
#include "parties/dmter.h"

const DefinicionAdjuntos &DocsTercero::definicion()
{
    // Built once, on the first call; the lambdas look up fdmter each time they run.
    static const DefinicionAdjuntos d = [] {
        DefinicionAdjuntos r;
        r.tabla = QStringLiteral("TERCERO_DOCUMENTOS");
        r.clave = QStringLiteral("TERC_NIT");
        r.item = QStringLiteral("TEDO_ITEM");
        r.titulo = QStringLiteral("TEDO_NOMBRE");
        r.archivo = QStringLiteral("TEDO_ARCHIVO");
        r.rotulo = QStringLiteral("Tercero:");
        r.clase_lista = QStringLiteral("Tfdocsterc");
        r.caption_lista = QStringLiteral("Documentos por tercero");
        r.clase_nuevo = QStringLiteral("Tfnvodocterc");
        r.caption_nuevo = QStringLiteral("Registrar documento del tercero");
        r.modulo = [] { return modulo_acceso_terceros(); };
        r.opcion = 12;
        // Reading clears the field, so a second call returns empty until entregue sets a NIT
        // again.
        r.tome = [] {
            if (!fdmter) return QString();
            const QString nit = fdmter->nit_consulta;
            fdmter->nit_consulta.clear();
            return nit;
        };
        r.entregue = [](const QString &nit) {
            if (fdmter) fdmter->nit_consulta = nit;
        };
        r.nombre = [](const QString &nit) { return fdmter ? fdmter->nom_tercero(nit) : QString(); };
        return r;
    }();
    return d;
}
