/*
 * Describes the attached documents of a fixed asset as data: table and column names, window
 * captions, and small functions that reach the current asset through fdmcnt->activo_actual.
 * entregue puts an asset there, tome takes it out, and nombre looks up its description.
 */
#include "accounting/docsact.h"
#include "accounting/dmcnt.h"

const DefinicionAdjuntos &DocsActivo::definicion()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const DefinicionAdjuntos d = [] {
        DefinicionAdjuntos r;
        r.tabla = QStringLiteral("ACTIVOS_DOCUMENTOS");
        r.clave = QStringLiteral("ACFJ_COD");
        r.item = QStringLiteral("ACDO_ITEM");
        r.titulo = QStringLiteral("ACDO_NOMBRE");
        r.archivo = QStringLiteral("ACDO_ARCHIVO");
        r.rotulo = QStringLiteral("Activo:");
        r.columna_item = QStringLiteral("Item");
        r.columna_titulo = QStringLiteral("Documento");
        r.clase_lista = QStringLiteral("Tfdocsact");
        r.caption_lista = QStringLiteral("Documentos por activo");
        r.clase_nuevo = QStringLiteral("Tfnvodocact");
        r.caption_nuevo = QStringLiteral("Registrar documento al activo");
        r.modulo = [] { return QStringLiteral("CONTABILIDAD"); };
        r.opcion = 12;
        // Reading also clears the field, so one hand-over serves one opening. fdmcnt is tested at
        // each call because this definition can outlive the module.
        r.tome = [] {
            if (!fdmcnt) return QString();
            const QString a = fdmcnt->activo_actual;
            fdmcnt->activo_actual.clear();
            return a;
        };
        r.entregue = [](const QString &a) {
            if (fdmcnt) fdmcnt->activo_actual = a;
        };
        r.nombre = [](const QString &a) { return fdmcnt ? fdmcnt->desc_activo(a) : QString(); };
        r.margen_lista = 140;
        r.margen_nuevo = 150;
        return r;
    }();
    return d;
}
