/*
 * Keeps one row per document type, telling which table and columns hold it, which windows serve it
 * and how its id is handed from one window to another. The rows start from a built-in table when
 * the registry is first used; registre then adds a type, or replaces a row after completing it
 * with what the earlier one knew. Ids travel through text fields of the data module: entregue or
 * entregue_impresion writes the field, and the tome_ methods read it and empty it. Lookups return
 * pointers or references to the registry's own rows, which stay valid after a replacement.
 */
#include "shell/tipodocumento.h"

#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QSet>
#include <cstring>
#include <deque>

namespace {
// The types the program knows from the start: header table, id, prefix and number columns, and
// the numbering services that read it (E number taken, N number of an id, P prefix and number).
struct SemillaTipo
{
    int tipo;
    const char *tabla;
    const char *id;
    const char *prefijo; // empty: the type has no prefix column
    const char *numero;
    const char *servicios;
};

const SemillaTipo kSemillas[] = {
    {10, "CAMBIO_COSTO", "CACO_ID", "PREF_PRE", "CACO_NUMERO", "E"},
    {11, "ENTRADAS", "ENTR_ID", "PREF_PRE", "ENTR_NUMERO", "ENP"},
    {12, "SALIDAS", "SALI_ID", "PREF_PRE", "SALI_NUMERO", "ENP"},
    {13, "TRASFERENCIAS", "TRAN_ID", "PREF_PRE", "TRAN_NUMERO", "ENP"},
    {14, "AJUSTES", "AJUS_ID", "PREF_PRE", "AJUS_NUMERO", "ENP"},
    {15, "ENSAMBLES", "ENSA_ID", "PREF_PRE", "ENSA_NUMERO", "EP"},
    {16, "DESENSAMBLES", "DESE_ID", "PREF_PRE", "DESE_NUMERO", "EP"},
    {17, "RESERVAS", "RESE_ID", "PREF_PRE", "RESE_NUMERO", "E"},
    {18, "ORDENES_INVENTARIO", "ORIN_ID", "PREF_PRE", "ORIN_NUMERO", "E"},
    {19, "PRODUCCION_ORDEN", "PROR_ID", "PREF_PRE", "PROR_NUMERO", "EP"},
    {20, "PRODUCCION_ENTRADA_ENC", "PRDE_ID", "PRDE_PREF", "PRDE_NUMERO", "EP"},
    {21, "FACTURAS_COMPRA", "FACO_ID", "PREF_PRE", "FACO_NUMERO", "ENP"},
    {22, "REMISION_PROVEEDOR", "REPR_ID", "PREF_PRE", "REPR_NUMERO", "ENP"},
    {23, "ORDENES_COMPRA", "ORDC_ID", "PREF_PRE", "ORDC_NUMERO", "ENP"},
    {24, "DEVOLUCIONES_COMPRAS", "DVCO_ID", "PREF_PRE", "DVCO_NUMERO", "ENP"},
    {25, "COTIZACION_PROVEEDOR", "COPR_ID", "PREF_PRE", "COPR_NUMERO", "ENP"},
    {27, "PLAN_PRODUCCION", "PLPR_ID", "PLPR_PREF", "PLPR_NUMERO", "E"},
    {28, "PRODUCCION_SALIDA_ENC", "PRSA_ID", "PRSA_PREF", "PRSA_NUMERO", "EP"},
    {29, "PRODUCCION_DEVOLUCION", "PRDD_ID", "PRDD_PREF", "PRDD_NUMERO", "EP"},
    {30, "FACTURAS", "FACT_ID", "PREF_PRE", "FACT_NUMERO", "P"},
    {31, "FACTURAS", "FACT_ID", "PREF_PRE", "FACT_NUMERO", "ENP"},
    {32, "REMISIONES_VENTA", "REVT_ID", "PREF_PRE", "REVT_NUMERO", "ENP"},
    {33, "DEVOLUCIONES_VENTAS", "DEVT_ID", "PREF_PRE", "DEVT_NUMERO", "ENP"},
    {34, "PEDIDOS", "PEDI_ID", "PREF_PRE", "PEDI_NUMERO", "ENP"},
    {35, "COTIZACIONES", "COTI_ID", "PREF_PRE", "COTI_NUMERO", "ENP"},
    {37, "RUTERO", "RUTE_ID", "PREF_PRE", "RUTE_NUMERO", "N"},
    {38, "RUTERO", "RUTE_ID", "PREF_PRE", "RUTE_NUMERO", "N"},
    {39, "REVISION_PRECIOS", "RVPR_ID", "RVPR_PREF", "RVPR_NUMERO", "N"},
    {40, "PENDIENTE_VENTAS", "PEND_ID", "PREF_PRE", "PEND_NUMERO", "ENP"},
    {41, "NOTAS_DEBITO_CLIENTES", "NDCL_ID", "PREF_PRE", "NDCL_NUMERO", "ENP"},
    {42, "NOTAS_CREDITO_CLIENTES", "NCCL_ID", "PREF_PRE", "NCCL_NUMERO", "ENP"},
    {43, "APLICACION_CLIENTE", "APCL_ID", "PREF_PRE", "APCL_NUMERO", "EP"},
    {44, "PAGOS_CLIENTES", "PACL_ID", "PREF_PRE", "PACL_NUMERO", "E"},
    {45, "ANTICIPOS_CLIENTE", "ANCL_ID", "PREF_PRE", "ANCL_NUMERO", "ENP"},
    {46, "CAUSA_INTERES", "CAIN_ID", "PREF_PRE", "CAIN_NUMERO", "E"},
    {47, "DETERIORO_CARTERA_ENC", "DECA_ID", "PREF_PRE", "DECA_NUMERO", "ENP"},
    {48, "CREDITO_CARTERA", "CRCA_ID", "CRCA_PREF", "CRCA_NUMERO", "ENP"},
    {49, "CREDITO_CARTERA_CUOTAS", "CRCC_IDCUOTA", "CRCC_PREF", "CRCC_NUMERO", "ENP"},
    {50, "FACTURA_PROFV", "FACP_ID", "PREF_PRE", "FACP_NUMERO", "ENP"},
    {51, "NOTAS_DEBITO_PROVEEDOR", "NDPR_ID", "PREF_PRE", "NDPR_NUMERO", "ENP"},
    {52, "NOTAS_CREDITO_PROVEEDOR", "NCPR_ID", "PREF_PRE", "NCPR_NUMERO", "ENP"},
    {53, "APLICACION_PROVEDOR", "APPR_ID", "PREF_PRE", "APPR_NUMERO", "EP"},
    {54, "PAGOS_PROVEEDOR", "PAPR_ID", "PREF_PRE", "PAPR_NUMERO", "E"},
    {55, "ANTICIPOS_PROVEEDOR", "ANPR_ID", "PREF_PRE", "ANPR_NUMERO", "ENP"},
    {56, "ORDEN_SERVICIO", "ORSE_ID", "PREF_PRE", "ORSE_NUMERO", "ENP"},
    {61, "RECIBOS_CAJA", "RECA_ID", "PREF_PRE", "RECA_NUMERO", "ENP"},
    {62, "EGRESOS", "EGRE_ID", "PREF_PRE", "EGRE_NUMERO", "ENP"},
    {63, "CAMBIO_DOCUMENTOS", "CADO_ID", "PREF_PRE", "CADO_NUMERO", "E"},
    {64, "CONSIGNA_TARJETAS", "COTJ_ID", "PREF_PRE", "COTJ_NUMERO", "EP"},
    {65, "RECIBO_PROVISIONAL", "RCPR_ID", "PREF_PRE", "RCPR_NUMERO", "EP"},
    {66, "TRASLADOS_CAJA", "TRCJ_ID", "PREF_PRE", "TRCJ_NUMERO", "EP"},
    {67, "ARQUEO_CAJA", "ARQC_ID", "PREF_PRE", "ARQC_NUMERO", "E"},
    {68, "REEMBOLSO_CAJA", "REMC_ID", "PREF_PRE", "REMC_NUMERO", "EP"},
    {71, "CONSIGNA", "CONS_ID", "PRBA_PREF", "CONS_NUMERO", "P"},
    {74, "NOTAS_DEBITO", "NDBC_ID", "PRBA_PREF", "NDBC_NUMERO", "P"},
    {75, "NOTAS_CREDITO", "NCBC_ID", "PRBA_PREF", "NCBC_NUMERO", "P"},
    {76, "TRASLADOS", "TRAS_ID", "PRBA_PREF", "TRAS_NUMERO", "P"},
    {77, "DEVOLUCION_CHEQUES", "DVCH_ID", "PRBA_PREF", "DVCH_NUMDOC", "NP"},
    {81, "PUNTOS_REDENCION", "PTRE_ID", "", "PTRE_NUMERO", "NP"},
    {85, "CARGA_REMESA", "CGRM_ID", "CGRM_PREF", "CGRM_NUMERO", "ENP"},
    {86, "TIQUETE_PASAJERO", "TIQP_ID", "TIQP_PREF", "TIQP_NUMERO", "ENP"},
    {87, "CARGA_REMESA", "CGRM_ID", "CGRM_PREF", "CGRM_NUMERO", "ENP"},
    {88, "PLANILLA_PASAJEROS", "PLPA_ID", "PLPA_PREF", "PLPA_NUMERO", "ENP"},
    {89, "MANIFIESTO_CARGA", "MANC_ID", "MANC_PREF", "MANC_NUMERO", "ENP"},
    {92, "NOMINA", "NOMI_ID", "NOMI_ANO", "NOMI_PERIODO", "P"},
    {99, "LIQUIDACION", "LIQD_ID", "", "TERC_NIT", "P"},
    {132, "FACTURA_PROFORMA", "FAPO_ID", "PREF_PRE", "FAPO_NUMERO", "ENP"},
    {133, "IMPORTACION", "IMPO_ID", "IMPO_PREF", "IMPO_NUMERO", "ENP"},
    {137, "FACTURA_PROFORMA", "FAPO_ID", "PREF_PRE", "FAPO_NUMERO", "ENP"},
    {138, "GASTOS_IMPORTACION", "GAIN_ID", "GAIN_PREF", "GAIN_NUMERO", "E"},
    {139, "SOLICITUD_IMPORTACION", "SLIM_ID", "PREF_PRE", "SLIM_NUMERO", "ENP"},
    {147, "REEMPLAZO_FACTURA", "REEF_ID", "REEF_PREFN", "REEF_NUMN", "NP"},
    {158, "CREDITO_CXPAGAR", "CRCP_ID", "CRCP_PREF", "CRCP_NUMERO", "ENP"},
    {159, "CREDITO_CXPAGAR_CUOTAS", "CRPC_IDCUOTA", "CRPC_PREF", "CRPC_NUMERO", "ENP"},
    {181, "CONTRATOS_COLEGIOS", "CNCL_ID", "", "CNCL_NUMERO", "ENP"},
    {182, "LIQUIDACION_RUTA_COLEGIO", "LIQR_ID", "", "LIQR_NUMERO", "ENP"},
    {301, "CRM_EVENTOS", "EVEN_ID", "EVEN_PREF", "EVEN_NUMERO", "ENP"},
};

// Types that hand their document over in another type's slot.
const int kRanuras[][2] = {{31, 21}, {32, 22}, {34, 23}, {33, 24}, {35, 25}, {62, 54}, {87, 85}, {137, 132}, {138, 133}};

// Slots the number check fills (by slot): the data modules' hand-over fields.
const QSet<int> &ranuras_llenadas()
{
    // Checked against the slot a type hands over in, not its own number: 31 is absent, yet it
    // counts as filled because it uses slot 21, which is listed.
    static const QSet<int> r = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 27, 28, 29, // stock and production
                                21, 22, 23, 24, 25, 40, 48, 49, 50, 181, 182,            // sales and purchases
                                41, 42, 43, 44, 46, 47,                                  // receivables
                                45, 54, 55, 61, 63, 64, 65, 66, 67, 68,                  // cash
                                51, 52, 53, 56, 158, 159,                                // payables
                                85, 86, 88, 89,                                          // transport
                                132, 133, 139,                                           // imports
                                301};
    return r;
}

// Slots a number check never clears: the documents their windows are working on.
const int kConservadas[] = {40, 46, 47, 49, 56, 85, 86, 87, 88, 89, 158, 159};

QString txt(const char *s)
{
    return QString::fromLatin1(s);
}

struct Registro
{
    // Rows are never removed: a replaced row is kept, so a reference handed out stays valid.
    std::deque<std::unique_ptr<TipoDocumento>> filas, retiradas;

    // Builds the rows in steps that depend on each other: first all the rows, then the borrowed
    // slots, then the flags. The lookups here use the struct's own busque; going through
    // registro() would re-enter the static object while it is still being built.
    Registro()
    {
        for (const SemillaTipo &s : kSemillas) {
            if (busque(s.tipo)) continue; // a type listed twice keeps its first row
            auto f = std::make_unique<TipoDocumento>();
            f->tipo = s.tipo;
            f->encabezado = txt(s.tabla);
            f->columna_id = txt(s.id);
            f->columna_prefijo = txt(s.prefijo);
            // An empty prefix column in the table, as for types 81, 99, 181 and 182, sets this
            // flag.
            f->sin_prefijo = !*s.prefijo;
            f->columna_numero = txt(s.numero);
            f->servicios = txt(s.servicios);
            // The first four letters of the id column serve as root: FACT_ID gives FACT and
            // CRCC_IDCUOTA gives CRCC.
            f->raiz = f->columna_id.left(4);
            // 85 and 87 both live in CARGA_REMESA, so the table alone does not tell them apart.
            f->filtra_tipo = s.tipo == 85 || s.tipo == 87;
            filas.push_back(std::move(f));
        }
        for (const auto &r : kRanuras)
            if (TipoDocumento *f = busque(r[0])) f->ranura = r[1];
        // Must follow the loop above: before the borrowed slots are set, types such as 31 or 62
        // would be tested by their own number and come out as not filled.
        for (auto &f : filas) f->con_ranura = ranuras_llenadas().contains(f->ranura_efectiva());
        for (int t : kConservadas)
            if (TipoDocumento *f = busque(t)) f->conserva_ranura = true;
    }

    // Linear search over the current rows; retired ones are not looked at. The pointer is owned by
    // the registry and must not be deleted.
    TipoDocumento *busque(int tipo) const
    {
        for (const auto &f : filas)
            if (f->tipo == tipo) return f.get();
        return nullptr;
    }
};

// Built on the first call, so registrations made from static initialisers of other source files
// find it ready whatever order they run in.
Registro &registro()
{
    static Registro r;
    return r;
}

// Only fills a gap. A registered row therefore cannot blank a text the earlier row had; leaving it
// empty means keeping the earlier value.
void complete(QString &campo, const QString &semilla)
{
    if (campo.isEmpty()) campo = semilla;
}
} // namespace

// An empty list means every service, not none. Otherwise the letter must be there in upper case:
// "EP" covers E and P but not N.
bool TipoDocumento::cubre(char servicio) const
{
    return servicios.isEmpty() || servicios.contains(QLatin1Char(servicio));
}

// Gives the data module's own field, so assigning to the result writes the hand-over. It needs fdm
// to exist; the entregue methods check that before calling it.
QString &TipoDocumento::id() const
{
    return fdm->id_documento_slot(tipo);
}

QString TipoDocumento::tome_id(int tipo)
{
    if (!fdm) return {};
    QString &slot = fdm->id_documento_slot(tipo);
    // Copied before the clear, because slot refers to the field itself. Taking empties it, so a
    // second call gives an empty text and a window cannot pick up the same document twice.
    const QString id = slot;
    slot.clear();
    return id;
}

// Number form of tome_id: " 1542 " gives 1542, while an empty text, one that is not a number or
// one too large for 64 bits gives 0. The slot is emptied in each of these cases, so the text
// cannot be read again afterwards.
qint64 TipoDocumento::tome_documento(int tipo)
{
    bool ok = false;
    const qint64 id = tome_id(tipo).trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

QString TipoDocumento::tome_id() const
{
    return tome_id(tipo);
}

// Only leaves the id for the window; opening it is up to the caller. When the type has no document
// window, or there is no data module, it returns false and the slot keeps what it held.
bool TipoDocumento::entregue(const QString &id_documento) const
{
    if (ventana_documento().isEmpty() || !fdm) return false;
    id() = id_documento;
    return true;
}

// Writes the same slot as entregue, so the later of the two calls is the one the next reader gets.
bool TipoDocumento::entregue_impresion(qint64 id_documento) const
{
    if (ventana_impresion.isEmpty() || !fdm) return false;
    id() = QString::number(id_documento);
    return true;
}

bool TipoDocumento::abra_impresion(qint64 id_documento) const
{
    // The id has to be in its slot before the modal window opens, and && keeps that order and
    // skips the opening when nothing was handed over. False can therefore mean no print window, no
    // data module or a window that did not open; in the last case the id is not withdrawn here.
    return entregue_impresion(id_documento) && WindowRegistry::open(ventana_impresion, WindowRegistry::Mode::Modal);
}

QList<int> TipoDocumento::ranuras_conservadas()
{
    QList<int> l;
    // Two types may keep one slot: 85 and 87 are both marked and both use slot 85, which is listed
    // once.
    for (const auto &f : registro().filas)
        if (f->conserva_ranura && !l.contains(f->ranura_efectiva())) l << f->ranura_efectiva();
    return l;
}

// Null for a type without a row; de() is the variant for callers that want no null check.
const TipoDocumento *TipoDocumento::busque(int tipo)
{
    return registro().busque(tipo);
}

const TipoDocumento &TipoDocumento::de(int tipo)
{
    // One shared blank row answers for unknown types, so the reference is valid for any number and
    // its texts are simply empty.
    static const TipoDocumento ninguno;
    const TipoDocumento *t = busque(tipo);
    return t ? *t : ninguno;
}

// Seeded types come first in table order, then new ones in the order they were registered. A
// replaced type keeps its position, and retired rows are left out.
QList<const TipoDocumento *> TipoDocumento::todos()
{
    QList<const TipoDocumento *> l;
    for (const auto &f : registro().filas) l << f.get();
    return l;
}

// Called on the new row with the row it replaces, which may be the seed or an earlier
// registration. Texts given by the new row win and only the empty ones are taken over, so repeated
// registrations add up instead of erasing each other.
void TipoDocumento::complete_desde(const TipoDocumento &s)
{
    for (auto [campo, semilla] : {std::pair{&encabezado, &s.encabezado}, {&detalle, &s.detalle}, {&raiz, &s.raiz},
                                  {&raiz_detalle, &s.raiz_detalle}, {&columna_id, &s.columna_id},
                                  {&columna_prefijo, &s.columna_prefijo}, {&columna_numero, &s.columna_numero},
                                  {&procedimiento_id, &s.procedimiento_id}, {&servicios, &s.servicios},
                                  {&ventana_captura, &s.ventana_captura}, {&ventana_vista, &s.ventana_vista},
                                  {&ventana_busqueda, &s.ventana_busqueda}, {&ventana_impresion, &s.ventana_impresion},
                                  {&ventana_consulta, &s.ventana_consulta}, {&contabil_local, &s.contabil_local},
                                  {&contabil_niif, &s.contabil_niif}})
        complete(*campo, *semilla);
    // How the type is numbered, where it hands over and whether articles reach it stay the seed's.
    sin_prefijo = sin_prefijo || s.sin_prefijo;
    // These flags are joined with "or": once a row for the type has set one, a later registration
    // cannot turn it off.
    filtra_tipo = filtra_tipo || s.filtra_tipo;
    // 0 means no borrowed slot was given; a slot named by the new row is kept.
    if (!ranura) ranura = s.ranura;
    // Taken over without condition: for a type already in the registry, whatever the new row says
    // here is ignored.
    con_ranura = s.con_ranura;
    conserva_ranura = conserva_ranura || s.conserva_ranura;
    // The labels are replaced as a group, decided by consulta alone: a row that fills other labels
    // but not this one loses them to the earlier row's.
    if (rotulos.consulta.isEmpty()) rotulos = s.rotulos;
    // Joined with "and", the reverse of the flags above: one row saying false is enough to keep it
    // false.
    desde_articulo = desde_articulo && s.desde_articulo;
    // The new row's own origins stay in front and the earlier ones follow without repeats, so the
    // list shows each place that contributed to the type.
    for (const QString &o : s.origenes)
        if (!origenes.contains(o)) origenes << o;
}

// Takes ownership of the row, which must not be null, and returns the row now in force. For a type
// not yet known the row is added as given: the built-in slot and flag tables are not applied to
// it.
const TipoDocumento &TipoDocumento::registre(std::unique_ptr<TipoDocumento> fila, std::source_location donde)
{
    Registro &r = registro();
    if (!fila->origenes.contains(QString::fromUtf8(donde.file_name()))) fila->origenes.prepend(QString::fromUtf8(donde.file_name()));
    // Done before completing from the earlier row, so a row with its own id column gets its root
    // from that column. A row without one still has an empty root here and takes the earlier one:
    // type 32 registered with no id column ends up with REVT.
    if (fila->raiz.isEmpty()) fila->raiz = fila->columna_id.left(4);
    for (auto &f : r.filas)
        if (f->tipo == fila->tipo) {
            fila->complete_desde(*f);
            // The swap puts the new row in the old one's place and leaves the old one in fila,
            // which is then stored as retired. References handed out before stay valid but go on
            // showing the old values; a new lookup is needed to see the merged row.
            std::swap(f, fila);
            r.retiradas.push_back(std::move(fila));
            return *f;
        }
    r.filas.push_back(std::move(fila));
    return *r.filas.back();
}
