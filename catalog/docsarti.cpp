/*
 * Builds one shared description of an article's attached documents, names, texts and callbacks
 * together, and returns a reference to it. The article code passes through fdm->articulo_precios,
 * which the callbacks read, empty and fill.
 */
#include "catalog/docsarti.h"
#include "catalog/dmart.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

const DefinicionAdjuntos &DocsArticulo::definicion()
{
    static const DefinicionAdjuntos d = [] {
        DefinicionAdjuntos r;
        r.tabla = QStringLiteral("ARTICULO_DOCUMENTOS");
        r.clave = QStringLiteral("ARTI_COD");
        r.item = QStringLiteral("ARDO_ITEM");
        r.titulo = QStringLiteral("ARDO_NOMBRE");
        r.archivo = QStringLiteral("ARDO_ARCHIVO");
        r.rotulo = QStringLiteral("Artículo:");
        r.clase_lista = QStringLiteral("Tfdocsarti");
        r.caption_lista = QStringLiteral("Documentos por artículo");
        r.clase_nuevo = QStringLiteral("Tfnvodocarti");
        r.caption_nuevo = QStringLiteral("Registrar documento al articulo");
        r.modulo = [] { return QStringLiteral("FACTURACION"); };
        r.opcion = 1;
        // The code is copied before the clear, so it is handed over once: after entregue stores
        // A10, the first call returns A10 and the next an empty string.
        r.tome = [] {
            if (!fdm) return QString();
            const QString a = fdm->articulo_precios;
            fdm->articulo_precios.clear();
            return a;
        };
        r.entregue = [](const QString &a) {
            if (fdm) fdm->articulo_precios = a;
        };
        r.nombre = [](const QString &a) {
            QString n;
            // The name stays empty when fdmart is null or the guarded lookup fails.
            if (fdmart) FbConnection::guarded([&] { n = fdmart->desc_articulo(a); });
            return n;
        };
        r.margen_lista = 130;
        r.margen_nuevo = 150;
        return r;
    }();
    return d;
}
