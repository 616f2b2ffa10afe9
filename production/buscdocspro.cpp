/*
 * Lists the documents of one production order and lets the selected row decide which kind of
 * document is named or viewed. The order id is taken from fdminv at construction, feeds the query,
 * and is handed back by consulte along with the document's id.
 */
#include "production/buscdocspro.h"

#include "shell/dm.h"
#include "stock/dminv.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
} // namespace

TBusquedaDocumento::Definicion TBusquedaDocsProduccion::definicion_docs()
{
    Definicion d;
    d.tipo = 19;
    d.opcion_anular = 52;
    d.nombre = t("el documento");
    d.nombre_eliminar = t("el documento");
    d.periodo = false;
    d.anula_lineas = false;
    d.columna_id = t("ID");
    d.columna_prefijo = t("PREFIJO");
    d.columna_numero = t("NUMERO");
    d.columna_anulado = t("ANULADO");
    return d;
}

TBusquedaDocsProduccion::TBusquedaDocsProduccion(QObject *parent) : TBusquedaDocumento(definicion_docs(), parent)
{
    if (fdminv) {
        orden = fdminv->id_produccion().toInt();
        fdminv->id_produccion().clear();
    }
}

TBusquedaDocumento::Sentencia TBusquedaDocsProduccion::sentencia() const
{
    Sentencia s;
    s.sql = t("select * from busqueda_docs_produccion(?)");
    s.parametros << orden;
    return s;
}

int TBusquedaDocsProduccion::tipo_actual() const
{
    return lista.active() && !lista.isEmpty() ? lista.value(t("TIPO")).toInt() : 0;
}

const DocumentoInventario &TBusquedaDocsProduccion::documento_actual() const
{
    const int tipo = tipo_actual();
    // Types 20, 28 and 29 are looked up as they are; another one, or the 0 of an empty list, asks
    // for description 0.
    return TfdmInv::descripcion(tipo == 20 || tipo == 28 || tipo == 29 ? tipo : 0);
}

QString TBusquedaDocsProduccion::nombre_actual(bool) const
{
    return t("el documento ") + (lista.active() && !lista.isEmpty() ? lista.text(t("NOMTIPO")) : QString());
}

bool TBusquedaDocsProduccion::consulte()
{
    const qint64 id = id_actual();
    const DocumentoInventario &d = documento_actual();
    // Everything is tested before the first slot is filled, so a refusal leaves fdminv as it was.
    if (id <= 0 || numero_actual().isEmpty() || d.encabezado.isEmpty() || !fdminv) return false;
    fdminv->abrir_documento = true;
    fdminv->id_produccion() = QString::number(orden);
    d.id() = QString::number(id);
    return true;
}
