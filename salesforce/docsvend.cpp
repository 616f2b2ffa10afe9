/*
 * Fills in the salesperson version of the attached-documents definition: table and field names,
 * captions, and small functions that pass the salesperson code through fdmter. The definition is
 * built on first use and then shared.
 */
#include "salesforce/docsvend.h"
#include "parties/dmter.h"
#include "platform/fbconnection.h"

const DefinicionAdjuntos &DocsVendedor::definicion()
{
    static const DefinicionAdjuntos d = [] {
        DefinicionAdjuntos r;
        r.tabla = QStringLiteral("VENDEDOR_DOCUMENTOS");
        r.clave = QStringLiteral("VEND_COD");
        r.item = QStringLiteral("VEDO_ITEM");
        r.titulo = QStringLiteral("VEDO_NOMBRE");
        r.archivo = QStringLiteral("VEDO_ARCHIVO");
        r.rotulo = QStringLiteral("Vendedor:");
        r.clase_lista = QStringLiteral("Tfdocsvend");
        r.caption_lista = QStringLiteral("Documentos por vendedor");
        r.clase_nuevo = QStringLiteral("Tfnvodocvend");
        r.caption_nuevo = QStringLiteral("Registrar documento del vendedor");
        r.modulo = [] { return modulo_acceso_terceros(); };
        r.opcion = 12;
        // Taking the code also empties it, so a second call returns an empty string until entregue
        // sets it again.
        r.tome = [] {
            if (!fdmter) return QString();
            const QString c = fdmter->codigo_vendedor;
            fdmter->codigo_vendedor.clear();
            return c;
        };
        r.entregue = [](const QString &c) {
            if (fdmter) fdmter->codigo_vendedor = c;
        };
        // Without fdmter, or when the query fails, the name stays empty.
        r.nombre = [](const QString &c) {
            QString n;
            if (fdmter) FbConnection::guarded([&] { n = fdmter->nombre_vendedor(c); });
            return n;
        };
        return r;
    }();
    return d;
}
