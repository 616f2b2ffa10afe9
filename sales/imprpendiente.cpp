/*
 * Prints a document of type 40 by answering, name by name, what a print layout asks for in its
 * header and line items. Calling abra() first fills the rows, sums and annulled flag that
 * everything else reads; imprima() then loads a layout and hands itself to a TrabajoImpresion,
 * which works with the header and line answers given here. Most names resolve through two static
 * tables to a column of the IMPR_PENDIENTE rows, and the rest are calculated or looked up in the
 * database. The article items are delegated to ImprPedido, so both prints share one
 * implementation.
 */
#include "sales/imprpendiente.h"

#include "invoicing/imprfactura.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/formato.h"
#include "printing/variantesmotor.h"
#include "sales/imprpedido.h"
#include "shell/dm.h"

#include <QDate>
#include <cmath>

namespace {

// The SQL texts in opciones() and encabezado() repeat this number as a literal 40, so a change
// here must be made there too.
constexpr int kPendiente = 40;

// Binds a layout item name to a column of the print row and the style its value is shown in. A
// plain item needs only a table entry, no branch in the methods below.
struct ColumnaPendiente
{
    const char *nombre;
    Valor::Tipo tipo;
    const char *columna;
};

// These are read from the first print row only. The table is searched before the calculated names
// in encabezado(), so an entry added here hides a branch of the same name there.
const ColumnaPendiente encabezadoPendiente[] = {
    {"PREFIJO", Valor::Texto, "PREF"},        {"NUMERO", Valor::Texto, "NUMERO"},      {"FECHA", Valor::Texto, "FECHA"},
    {"NIT", Valor::Texto, "NIT"},             {"TERCERO NOMBRE", Valor::Texto, "NOMTERCERO"}, {"DV", Valor::Texto, "DV"},
    {"TERCERO DIRECCION", Valor::Texto, "DIRECCION"}, {"TERCERO CIUDAD", Valor::Texto, "CIUDAD"},
    {"TERCERO TELEFONO", Valor::Texto, "TELEFONO"}, {"TERCERO CONTACTO", Valor::Texto, "CONTACTO"},
    {"TERCERO FAX", Valor::Texto, "FAX"},     {"TERCERO CELULAR", Valor::Texto, "CEL"},
    {"CLIENTE CODIGO", Valor::Texto, "CODIGOCL"}, {"ZONA CODIGO", Valor::Texto, "ZONACOD"},
    {"ZONA NOMBRE", Valor::Texto, "ZONANOM"}, {"BODEGA", Valor::Texto, "CODBODEGA"},
    {"NOMBRE BODEGA", Valor::Texto, "NOMBODEGA"}, {"VENDEDOR", Valor::Texto, "VENDEDOR"},
    {"NOMBRE VENDEDOR", Valor::Texto, "NOMVENDEDOR"}, {"FACTURA NUMERO", Valor::Texto, "FACTURA"},
    {"SUBTOTAL", Valor::Moneda, "SUBTOTAL"},  {"IVA TOTAL", Valor::Moneda, "IVAMONTO"},
    {"SALDO PENDIENTE", Valor::Moneda, "SUMAPEND"}, {"TOTAL PENDIENTE", Valor::Moneda, "TOTALFAC"},
};

// Every line amount prints in number style.
const ColumnaPendiente detallePendiente[] = {
    {"ARTICULO CODIGO", Valor::Texto, "ARTICULO"}, {"ARTICULO DESCRIPCION", Valor::Texto, "ARTIDES"},
    {"NUMERO ITEM", Valor::Texto, "ITEM"},       {"ARTICULO CODIGO BARRAS", Valor::Texto, "CODBAR"},
    {"UNIDAD", Valor::Texto, "UNIDAD"},          {"BODEGA ITEM", Valor::Texto, "BODITEM"},
    {"REFERENCIA ITEM", Valor::Texto, "REFITEM"}, {"GRUPO NOMBRE", Valor::Texto, "NOMGRUPO"},
    {"SUBGRUPO NOMBRE", Valor::Texto, "NOMSUBG"}, {"MARCA NOMBRE", Valor::Texto, "NOMMARCA"},
    {"ARTICULO GRUPO", Valor::Texto, "GRUPO"},   {"ARTICULO SUBGRUPO", Valor::Texto, "SUBGRUPO"},
    {"ARTICULO MARCA", Valor::Texto, "MARCA"},   {"ARTICULO PESO", Valor::Texto, "PESO"},
    {"ARTICULO ANCHO", Valor::Texto, "ANCHO"},   {"ARTICULO ALTO", Valor::Texto, "ALTO"},
    {"ARTICULO LARGO", Valor::Texto, "LARGO"},   {"CANTIDAD", Valor::Numero, "CANT"},
    {"CANTIDAD PENDIENTE", Valor::Numero, "CANTPEND"}, {"PRECIO UNITARIO", Valor::Numero, "PRUNIT"},
    {"DESCUENTO ITEM MONTO", Valor::Numero, "DTOITMONTO"}, {"PRECIO NETO", Valor::Numero, "PRNETO"},
    {"PRECIO NETO SIN IVA", Valor::Numero, "PRNETOSINIVA"}, {"IVA ITEM MONTO", Valor::Numero, "IVAITMONTO"},
    {"IMPOCONSUMO ITEM", Valor::Numero, "CONSUMO"}, {"SUBTOTAL ITEM", Valor::Numero, "SUBTOTIT"},
    {"TOTAL ITEM", Valor::Numero, "TOTAL"},      {"SUBTOTAL ITEM PENDIENTE", Valor::Numero, "SUBTOTALPEND"},
    {"TOTAL ITEM PENDIENTE", Valor::Numero, "TOTALPEND"}, {"DESCUENTO ITEM PORCENTAJE", Valor::Porcentaje, "DTOITPORC"},
    {"IVA ITEM PORCENTAJE", Valor::Porcentaje, "IVAPORC"},
};

// The article items the order's print answers.
const char *const articuloPendiente[] = {"ARTICULO DESCRIPCION CORTA", "ARTICULO DESC. ADICIONAL", "ARTICULO BARRAS",
                                         "NOMBRE BODEGA ITEM", "FACTOR CANTIDAD", "DESCUENTO ITEM TOTAL"};

// Linear search by exact, case-sensitive name; the first match wins. The result points into the
// static table, so it stays valid, and nullptr tells the caller to try its other sources.
template <typename T> const T *columna_pendiente(const T *begin, const T *end, const QString &nombre)
{
    for (const T *i = begin; i != end; ++i)
        if (nombre == QLatin1String(i->nombre)) return i;
    return nullptr;
}

} // namespace

// A blank cut-off becomes today's date as yyyy/MM/dd, fixed at construction: an object kept past
// midnight still reads with the earlier day. No query runs until abra().
ImprPendiente::ImprPendiente(FbConnection &conn, qint64 id, const QString &corte, bool solo_saldo)
    : ImpresionDocumento(conn, kPendiente, id),
      m_corte(corte.trimmed().isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) : corte.trimmed()),
      m_solo_saldo(solo_saldo)
{
}

// Reads settings, annulled flag and rows, then adds up the sums. True means the reads went
// through, not that rows came back: nothing here tests for an empty result. A guarded failure
// yields false.
bool ImprPendiente::abra()
{
    // Only the preview setting is looked up under the current module; the two flags read through
    // clave belong to FACTURACION whatever module is open. Without fdm all three flags end up
    // false.
    const QString modulo = fdm ? fdm->modulo : QStringLiteral("FACTURACION");
    auto clave = [](const char *p) {
        return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QLatin1String(p)) : QString();
    };
    imprimir_ceros = clave("IMPRIMIR CANTIDADES Y PRECIOS EN CERO") == QLatin1String("SI");
    observaciones_memo = clave("IMPRIMIR CAMPO OBSERVACIONES COMO TIPO MEMO") == QLatin1String("SI");
    previsualizar = fdm && fdm->configuracion(modulo, QStringLiteral("GENERAL"),
                                              QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
    return FbConnection::guarded([&] {
               m_anulado = m_conn.scalar(QStringLiteral("SELECT PEND_ANULADO FROM PENDIENTE_VENTAS WHERE PEND_ID = ?"), {m_id})
                               .toString() == QLatin1String("S");
               // With m_solo_saldo the filter keeps rows whose pending quantity is not zero,
               // negative ones included, while SQL's comparison also drops nulls. The sums below
               // and m_lineas then cover just the rows kept.
               lea_filas(QStringLiteral("SELECT * FROM IMPR_PENDIENTE(?, ?)") +
                             (m_solo_saldo ? QStringLiteral(" WHERE CANTPEND <> 0") : QString()),
                         {m_id, m_corte});
               // Cleared first so that a second abra() on the same object does not add to the
               // earlier sums.
               m_peso = m_cant = m_cantp = m_dtoit = 0;
               for (int i = 0; i < m_lineas; ++i) {
                   const FilaImpresion &f = m_filas[i];
                   m_peso += ImpresionDocumento::numero(f, QStringLiteral("PESO"));
                   m_cant += ImpresionDocumento::numero(f, QStringLiteral("CANT"));
                   m_cantp += ImpresionDocumento::numero(f, QStringLiteral("CANTPEND"));
                   // The discount column is taken per unit, hence the product: 500 on a line of 3
                   // units adds 1500. It uses the full quantity CANT, not the pending one.
                   m_dtoit += ImpresionDocumento::numero(f, QStringLiteral("DTOITMONTO")) * ImpresionDocumento::numero(f, QStringLiteral("CANT"));
               }
               return true;
           })
        .value_or(false);
}

// Taken from the first row; with no rows, value(0) gives an empty row instead of reading out of
// bounds.
QString ImprPendiente::prefijo() const
{
    return texto(m_filas.value(0).value(QStringLiteral("PREF")));
}

QString ImprPendiente::numero() const
{
    return texto(m_filas.value(0).value(QStringLiteral("NUMERO")));
}

// Depends on abra() having run, since the annulled flag and the prefix come from what it read.
OpcionesMotor ImprPendiente::opciones() const
{
    OpcionesMotor o = VariantesMotor::ventas(imprimir_ceros);
    o.anclas_pasan = {QStringLiteral("TOTAL PENDIENTE")};
    o.memo = observaciones_memo;
    o.repetir_elementos = false;
    if (m_anulado) {
        o.marcas_imagen << ImpresionDocumento::marca_anulado();
        // Finds the largest DAFO_POSY among the layout's printing items. MAX over no items is
        // null, and the engine's own default reach then stays in place.
        const QVariant m = m_conn.scalar(QStringLiteral("SELECT MAX(DAFO_POSY) FROM FORMATO_DATOS WHERE TIDO_COD = 40 AND "
                                                        "DAFO_IMPRIME = 'S' AND PREF_PRE = ?"),
                                         {prefijo()});
        if (!m.isNull()) o.alcance_marcas = m.toInt();
    }
    return o;
}

// Returns true only when the job reports Impreso.
bool ImprPendiente::imprima(bool *cerrar)
{
    // Decided before the layout is checked, so the caller gets an answer even when nothing prints.
    // It is true unless the setting that waits for several copies is SI, and also true without
    // fdm.
    if (cerrar)
        *cerrar = !fdm || fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                             QStringLiteral("ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS")) != QLatin1String("SI");
    const QString pref = formato_base ? QStringLiteral("0000") : prefijo();
    // Checked before loading, so a missing layout ends in a warning and no job is started.
    if (!Formato::existe(m_conn, kPendiente, pref)) {
        dialogs().warning(TrabajoImpresion::sin_formato());
        return false;
    }
    // Kept in a member for the length of the job because detalle() passes it to foto_articulo(),
    // which sizes the picture by it; it is dropped once the job returns.
    m_formato = Formato::cargue(m_conn, kPendiente, pref);
    TrabajoImpresion t(m_conn, kPendiente, pref, *this);
    t.tome_formato(m_formato);
    t.opciones = opciones();
    t.previsualizar = previsualizar;
    t.titulo = QStringLiteral("Pendiente No. ") + prefijo() + numero();
    t.preparar = preparar;
    const bool impreso = t.imprima() == TrabajoImpresion::Impreso;
    m_formato.reset();
    return impreso;
}

// Tries the column table, then the calculated names, and leaves the remaining names to the base
// class.
Valor ImprPendiente::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    const FilaImpresion &h = fila_de(m_filas, 0);
    if (const auto *col = columna_pendiente(std::begin(encabezadoPendiente), std::end(encabezadoPendiente), nombre))
        return valor(col->tipo, h.value(QLatin1String(col->columna)));
    if (nombre == QLatin1String("SUMA DESCUENTOS ITEM")) return valor(Valor::Moneda, m_dtoit);
    if (nombre == QLatin1String("PESO PENDIENTE")) return valor(Valor::Numero, m_peso);
    if (nombre == QLatin1String("SUMA CANTIDADES")) return valor(Valor::Numero, m_cant);
    if (nombre == QLatin1String("SUMA CANTIDADES PENDIENTE")) return valor(Valor::Numero, m_cantp);
    // Wraps the number without its prefix in asterisks: 123 becomes *123*.
    if (nombre == QLatin1String("NUMERO BARRAS")) return Valor::txt(QLatin1Char('*') + numero() + QLatin1Char('*'));
    if (nombre == QLatin1String("FECHA LETRAS")) {
        const QString t = ImprFactura::fecha_letras(h.value(QStringLiteral("FECHA")));
        return t.isEmpty() ? Valor::nada() : Valor::txt(t);
    }
    if (nombre == QLatin1String("TOTAL PENDIENTE LETRAS"))
        return fdm ? Valor::txt(fdm->numero_a_letras(ImpresionDocumento::numero(h, QStringLiteral("TOTALFAC")))) : Valor::nada();
    if (nombre == QLatin1String("TERCERO DIRECCION PRINCIPAL")) {
        // Reads the address from the third party's own record by NIT, whereas TERCERO DIRECCION
        // takes the one in the print row. If no record is found, value(0) is an invalid QVariant,
        // not an out-of-range access.
        const QVariantList r = m_conn.selectRow(QStringLiteral("SELECT TERC_DIR FROM TERCEROS WHERE TERC_NIT = ?"), {h.value(QStringLiteral("NIT"))});
        return Valor::txt(texto(r.value(0)));
    }
    if (nombre == QLatin1String("OBSERVACIONES")) {
        const QString obs = texto(h.value(QStringLiteral("OBS")));
        return observaciones_memo ? Valor::memo(obs) : Valor::txt(obs);
    }
    // The pages the printed lines need, at the pending delivery's own layout's line count.
    if (nombre == QLatin1String("PAGINAS TOTALES")) {
        const int n = m_conn.scalar(QStringLiteral("SELECT FORM_NROITEMS FROM FORMATOS WHERE TIDO_COD = 40 AND PREF_PRE = ?"), {prefijo()}).toInt();
        // A missing layout row or a null count also converts to 0, so this guards the division.
        // The cast to double below makes it round up: 25 lines at 10 per page give 3, where
        // integer division would give 2.
        if (n == 0) return Valor::nada();
        return Valor::txt(QString::number(int(std::ceil(double(m_lineas) / n))));
    }
    // Every line of the document, also those no longer pending.
    if (nombre == QLatin1String("NUMERO DE ITEMS")) {
        // Counted in the table because m_lineas may be filtered: of 5 lines with 2 fully
        // delivered, m_lineas can be 3 while this gives 5.
        const QVariant v = m_conn.scalar(QStringLiteral("SELECT COUNT(PEVD_ITEM) FROM PENDIENTE_VENTAS_DETALLE WHERE PEND_ID = ?"), {m_id});
        return v.isNull() ? Valor::nada() : valor(Valor::Numero, v);
    }
    return ImpresionDocumento::encabezado(nombre, c);
}

// Answers for the row the context points at; an index outside the printed lines gets an empty
// value.
Valor ImprPendiente::detalle(const QString &nombre, const ContextoImpresion &c)
{
    if (c.fila < 0 || c.fila >= m_lineas) return {};
    // A copy, since the article branch below adds a key to the row and m_filas must keep its own
    // contents.
    FilaImpresion f = m_filas.at(c.fila);
    if (const auto *col = columna_pendiente(std::begin(detallePendiente), std::end(detallePendiente), nombre))
        return valor(col->tipo, f.value(QLatin1String(col->columna)));
    for (const char *n : articuloPendiente)
        if (nombre == QLatin1String(n)) {
            // item_articulo() looks for the line's warehouse under BODEGA, but these rows carry it
            // as BODITEM. Without this the warehouse name would not follow the line.
            f.insert(QStringLiteral("BODEGA"), f.value(QStringLiteral("BODITEM")));
            if (std::optional<Valor> v = ImprPedido::item_articulo(m_conn, nombre, f)) return *v;
        }
    if (nombre == QLatin1String("ARTICULO FOTO")) return ImprPedido::foto_articulo(m_conn, f.value(QStringLiteral("ARTICULO")), m_formato);
    if (nombre == QLatin1String("OBSERVACIONES ITEM")) {
        const QString obs = texto(f.value(QStringLiteral("OBSITEM")));
        return observaciones_memo ? Valor::memo(obs) : Valor::txt(obs);
    }
    return {};
}

// Names the figures to be matched, using the item names of the two tables above; the total is also
// tied to PEND_TOTAL stored with the document, through a query that takes the PEND_ID.
CifrasImpresion ImprPendiente::cifras() const
{
    CifrasImpresion c;
    c.sumas = {{QStringLiteral("SUBTOTAL ITEM PENDIENTE"), QStringLiteral("SALDO PENDIENTE")},
               {QStringLiteral("TOTAL ITEM"), QStringLiteral("TOTAL PENDIENTE")}};
    c.columnas = {{QStringLiteral("TOTAL PENDIENTE"), QStringLiteral("SELECT PEND_TOTAL FROM PENDIENTE_VENTAS WHERE PEND_ID = ?")}};
    return c;
}
