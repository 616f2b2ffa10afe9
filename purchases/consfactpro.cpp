/*
 * Loads an import invoice through the base consult, adds its expense types, expenses and currency
 * names, and costs the lines and totals from them. abra drives everything: it fills the members
 * that the other methods test and ends in recalcule. Changes to expenses go straight to the
 * database in their own transaction, after which abra reads the invoice again, so the lists in
 * memory are replaced and not patched. The closing takes a separate path, through
 * Tcontabilizacion, and needs an invoice already closed.
 */
#include "purchases/consfactpro.h"

#include "shell/consultadocumento.h"
#include "accounting/dmcnt.h"
#include "parties/campo.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "purchases/dmcmp.h"
#include "purchases/dmimport.h"
#include "shell/dm.h"

namespace {
bool ajuste_si_fp(const QString &modulo, const QString &categoria, const QString &propiedad)
{
    // Any value other than SI, an empty one included, counts as off; case and surrounding blanks
    // do not matter.
    return fdm->configuracion(modulo, categoria, propiedad).trimmed().toUpper() == QLatin1String("SI");
}
double numero_fp(const QVariant &v) { return v.toDouble(); }
} // namespace

const TConsultaFactpro::Definicion &TConsultaFactpro::factura()
{
    // Built once, on the first call, and handed out by reference from then on. The two callbacks
    // reach fdmcmp and fdmimport only when they run, so those modules need not exist when the
    // definition is made.
    static const Definicion def{137,
                                QString(),
                                0,
                                QStringLiteral("No se encontró la factura indicada."),
                                [](const QString &p) { return fdmcmp->abre_interfaz(137, p, true); },
                                [](int id, int i, const QDate &f) { return fdmimport->contabilice_facturai(id, i, f); },
                                {QStringLiteral("I"), QStringLiteral("U")}};
    return def;
}

TConsultaFactpro::TConsultaFactpro(QObject *parent) : TConsultaTipo(factura(), parent) {}

TConsultaTipo::Apertura TConsultaFactpro::abra(qint64 id)
{
    // The base opens the document first, since the header and lines used below are its own. Any
    // result but Abierta goes back as it is, before the costing settings or expenses are touched.
    const Apertura a = TConsultaTipo::abra(id);
    if (a != Apertura::Abierta) return a;
    CosteoImportacion::Ajustes aj;
    aj.redondeo = fdm->configuracion(QStringLiteral("COMPRAS"), QStringLiteral("DOCUMENTOS"),
                                     QStringLiteral("REDONDEO AL MULTIPLO DE DIEZ EN TOTALES"))
                      .trimmed()
                      .toInt();
    aj.descuento_pie = ajuste_si_fp(QStringLiteral("COMPRAS"), QStringLiteral("ORDENES"),
                          QStringLiteral("DESCUENTO PIE ORDEN IGUAL A SUMA DE DESCUENTOS POR ITEM"));
    aj.consumo_fomento = ajuste_si_fp(QStringLiteral("COMPRAS"), QStringLiteral("FACTURAS"),
                            QStringLiteral("USAR IMPOCONSUMO COMO PORCENTAJE DE FOMENTO"));
    // The settings are read again at each opening, so a change in the configuration takes effect
    // the next time an invoice is opened or reloaded.
    m_costeo = CosteoImportacion(aj);
    const bool ok = FbConnection::guarded([&] {
        // The types go in before lea_gastos runs, because it looks up each expense's type here to
        // decide whether its value counts as taxes. With an empty table every totimptos would be
        // 0.
        m_tipos.clear();
        for (const QVariantList &r : fdm->Velmora.select(QStringLiteral(
                 "SELECT TIGI_COD, TIGI_NOMBRE, TIGI_LIQUIDACION, TIGI_APLICAIMPTOS FROM TIPO_GASTOS_IMPORTACION")))
        {
            // An empty setting becomes a null QChar, as at(0) must not be called on an empty
            // string.
            const QString liq = r[2].toString().trimmed();
            m_tipos.insert(r[0].toInt(), TipoGasto{r[1].toString().trimmed(), liq.isEmpty() ? QChar() : liq.at(0),
                                                   r[3].toString().trimmed() == QLatin1String("S")});
        }
        lea_gastos();
        m_monedas.clear();
        for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TIMO_COD, TIMO_NOMBRE FROM TIPOS_MONEDA")))
            m_monedas.insert(r[0].toInt(), r[1].toString().trimmed());
        const QVariant timo = encabezado.value(QStringLiteral("TIMO_COD"));
        // A null currency is kept apart from code 0, which toInt would make of it and which could
        // match a real row.
        m_moneda = timo.isNull() ? QString() : m_monedas.value(timo.toInt());
        m_proveedor = fdmter->nombre_proveedor(texto(QStringLiteral("TERC_NIT")));
        // A third party that gives no supplier name is still shown under its general name.
        if (m_proveedor.isEmpty()) m_proveedor = fdmter->nom_tercero(texto(QStringLiteral("TERC_NIT")));
    });
    if (!ok) return Apertura::Error;
    // Runs last because it needs the settings, the lines and the expenses together.
    recalcule();
    return Apertura::Abierta;
}

void TConsultaFactpro::lea_gastos()
{
    m_gastos.clear();
    // The number offered to the next expense is the highest one stored plus 1, annulled expenses
    // included: items 1, 2 and 5 give 6, and an invoice without expenses gives 1. It is only a
    // proposal, since grabe_gasto works it out again when storing.
    m_siguiente_gasto =
        fdm->Velmora.scalar(QStringLiteral("SELECT COALESCE(MAX(FPGA_ITEM), 0) FROM FACTURA_PROFORMA_GASTOS WHERE FAPO_ID = ?"), {m_id})
            .toInt() +
        1;
    ClientDataSet ds(nullptr, &fdm->Velmora);
    ds.setCommandText(Tfdmimport::sql_gastos());
    ds.setParams({m_id});
    ds.open();
    ds.fetchAll();
    for (ds.first(); !ds.eof(); ds.next()) {
        Gasto g;
        g.item = ds.value(QStringLiteral("FPGA_ITEM")).toInt();
        g.tipo = ds.text(QStringLiteral("TIGI_COD")).trimmed();
        g.nit = ds.text(QStringLiteral("TERC_NIT")).trimmed();
        g.nombre = ds.text(QStringLiteral("TERC_NOM")).trimmed();
        g.concepto = ds.text(QStringLiteral("FPGA_CONC")).trimmed();
        g.numprov = ds.text(QStringLiteral("FPGA_NUMPROV")).trimmed();
        g.fecha = ds.value(QStringLiteral("FPGA_FECHA")).toDate();
        g.vence = ds.value(QStringLiteral("FPGA_VENCE")).toDate();
        g.moneda = ds.value(QStringLiteral("FPGA_MONEDA")).toInt();
        g.trm = numero_fp(ds.value(QStringLiteral("FPGA_TRM")));
        GastoCosteo &c = g.c;
        c.baseex = numero_fp(ds.value(QStringLiteral("FPGA_BASEEX")));
        c.basegr = numero_fp(ds.value(QStringLiteral("FPGA_BASEGR")));
        c.valor = numero_fp(ds.value(QStringLiteral("FPGA_VALOR")));
        c.valorcub = numero_fp(ds.value(QStringLiteral("FPGA_VALORCUB")));
        c.valorcpes = numero_fp(ds.value(QStringLiteral("FPGA_VALORCPES")));
        c.valorcant = numero_fp(ds.value(QStringLiteral("FPGA_VALORCANT")));
        c.valorval = numero_fp(ds.value(QStringLiteral("FPGA_VALORVAL")));
        c.baseret = numero_fp(ds.value(QStringLiteral("FPGA_BASERET")));
        c.rtfteporc = numero_fp(ds.value(QStringLiteral("FPGA_RTFTEPORC")));
        c.rtftemonto = numero_fp(ds.value(QStringLiteral("FPGA_RTFTEMONTO")));
        c.rticaporc = numero_fp(ds.value(QStringLiteral("FPGA_RTICAPORC")));
        c.rticamonto = numero_fp(ds.value(QStringLiteral("FPGA_RTICAMONTO")));
        c.rtcree = numero_fp(ds.value(QStringLiteral("FPGA_RTCREE")));
        c.rtcreem = numero_fp(ds.value(QStringLiteral("FPGA_RTCREEM")));
        c.ivaporc = numero_fp(ds.value(QStringLiteral("FPGA_IVAPORC")));
        c.ivamonto = numero_fp(ds.value(QStringLiteral("FPGA_IVAMONTO")));
        c.rtivaporc = numero_fp(ds.value(QStringLiteral("FPGA_RTIVAPORC")));
        c.rtivamonto = numero_fp(ds.value(QStringLiteral("FPGA_RTIVAMONTO")));
        c.anulado = ds.text(QStringLiteral("FPGA_ANULADO")).trimmed() == QLatin1String("S");
        // totimptos is not read from the row but derived: the expense's whole value when its type
        // has the tax flag, otherwise 0. A value of 500 under a flagged type gives 500; an unknown
        // type gives 0.
        const auto t = m_tipos.constFind(g.tipo.toInt());
        c.totimptos = t != m_tipos.constEnd() && t->imptos ? c.valor : 0;
        m_gastos << g;
    }
}

void TConsultaFactpro::recalcule()
{
    // Starts from the stored columns every time, so it can be called repeatedly without adding up
    // earlier results. Each line is valued on its own with the header's TACA_MONTO, and only then
    // do the totals run over the finished lines, the header and the expenses.
    m_lineas.clear();
    const double taca = numero(QStringLiteral("TACA_MONTO"));
    for (int r = 0; r < lineas.recordCount(); ++r) {
        auto v = [&](const char *c) { return numero_fp(lineas.rowValue(r, lineas.fieldIndex(QLatin1String(c)))); };
        LineaCosteo l;
        l.cant = v("FPDE_CANT");
        l.prunitme = v("FPDE_PRUNITME");
        l.dtoporc = v("FPDE_DTOPORC");
        l.trm = v("FPDE_TRM");
        l.flete = v("FPDE_FLETE");
        l.seguro = v("FPDE_SEGURO");
        l.otrogto = v("FPDE_OTROGTO");
        l.ivamonto = v("FPDE_IVAMONTO");
        l.arancmonto = v("FPDE_ARANCMONTO");
        l.consumo = v("FPDE_CONSUMO");
        l.prunit = v("FPDE_PRUNIT");
        CosteoImportacion::valore(l, taca);
        m_lineas << l;
    }
    EncabezadoCosteo e;
    e.taca_monto = taca;
    e.dtoporc = numero(QStringLiteral("FAPO_DTOPORC"));
    e.dtomonto = numero(QStringLiteral("FAPO_DTOMONTO"));
    e.adicional = numero(QStringLiteral("FAPO_ADICIONAL"));
    e.extra = numero(QStringLiteral("FAPO_EXTRA"));
    e.ivamonto = numero(QStringLiteral("FAPO_IVAMONTO"));
    e.arancmonto = numero(QStringLiteral("FAPO_ARANCMONTO"));
    QList<GastoCosteo> g;
    // Annulled expenses are passed on too, carrying their anulado flag; nothing is filtered out
    // here.
    for (const Gasto &x : m_gastos) g << x.c;
    m_costeo.totales(m_lineas, e, g);
    m_totales = e;
}

QString TConsultaFactpro::nombre_tipo_gasto(const QString &codigo) const
{
    bool ok = false;
    const int c = codigo.trimmed().toInt(&ok);
    // Text that is not a number and a code without a type both end as an empty name, the second
    // through the default TipoGasto. valide_tipo relies on this to recognise an unknown type, so a
    // type stored with a blank name is refused as well.
    return ok ? m_tipos.value(c).nombre : QString();
}

bool TConsultaFactpro::abra_gastos()
{
    // A closed invoice still passes, since its expenses may be looked at; nuevo_gasto and
    // grabe_gasto are the ones that refuse it.
    if (m_id <= 0 || anulado()) return false;
    return ConsultaDocumento::acceso(QStringLiteral("IMPORTACION"), 53);
}

bool TConsultaFactpro::nuevo_gasto(Gasto &g) const
{
    if (m_id <= 0 || anulado() || cerrada()) return false;
    // Whatever the caller had in g is wiped, but only after the checks: on a refusal g stays
    // untouched.
    g = Gasto();
    g.item = m_siguiente_gasto;
    g.fecha = g.vence = fdm->hoy();
    g.moneda = 0;
    g.trm = 1;
    return true;
}

bool TConsultaFactpro::valide_tipo(const Gasto &g, bool avisar) const
{
    if (g.tipo.trimmed().isEmpty()) return false;
    if (nombre_tipo_gasto(g.tipo).isEmpty()) {
        if (avisar) dialogs().info(QStringLiteral("Tipo de gasto no valido"));
        return false;
    }
    return true;
}

bool TConsultaFactpro::valide_nit(Gasto &g) const
{
    const QString nit = g.nit.trimmed();
    bool activo = false;
    // activo stays false when the NIT is empty, has no active row or the query fails, so these
    // cases all end in the same warning.
    FbConnection::guarded([&] {
        activo = !nit.isEmpty() &&
                 fdm->Velmora.scalar(QStringLiteral("SELECT 1 FROM TERCEROS WHERE TERC_NIT = ? AND TERC_ESTADO = 'S'"), {nit}).isValid();
    });
    if (!activo) {
        dialogs().warning(QStringLiteral("Tercero no encontrado"));
        return false;
    }
    // They start invalid, and one that the lookup does not fill stays so; that is how a missing
    // rate is told from a rate of 0, which is applied.
    QVariant fte, cree, iva, ica;
    QString nombre;
    FbConnection::guarded([&] {
        nombre = fdmter->valide_retenciones(nit, CampoSalida(fte), CampoSalida(cree), CampoSalida(iva), CampoSalida(ica));
        if (nombre.isEmpty()) nombre = fdmter->nom_tercero(nit);
    });
    // A third party without supplier withholdings keeps the rates typed.
    if (fte.isValid()) CosteoImportacion::cambie_retefuente(g.c, fte.toDouble());
    if (cree.isValid()) CosteoImportacion::cambie_cree(g.c, cree.toDouble());
    if (iva.isValid()) CosteoImportacion::cambie_reteiva(g.c, iva.toDouble());
    if (ica.isValid()) CosteoImportacion::cambie_reteica(g.c, ica.toDouble());
    g.nombre = nombre;
    return true;
}

TConsultaFactpro::Grabacion TConsultaFactpro::grabe_gasto(Gasto g)
{
    if (m_id <= 0 || anulado() || cerrada()) return Grabacion::Rechazado;
    // Has to come before valide_tipo, which also returns false for an empty type and would turn
    // the silent discard into a refusal.
    if (g.tipo.trimmed().isEmpty()) return Grabacion::Descartado;
    if (!valide_tipo(g)) return Grabacion::Rechazado;
    {
        // The check runs on a copy because valide_nit overwrites the withholding rates with the
        // supplier's. Only the name is taken over: with 2.5 typed and 3.5 on the supplier, 2.5 is
        // what gets stored.
        Gasto prueba = g;
        if (!valide_nit(prueba)) return Grabacion::Rechazado;
        g.nombre = prueba.nombre;
    }
    const TipoGasto t = m_tipos.value(g.tipo.trimmed().toInt());
    GastoCosteo &c = g.c;
    // Set again from the type and value being stored, as the caller may have changed either since
    // the expense was created.
    c.totimptos = t.imptos ? c.valor : 0;
    CosteoImportacion::redondee_columnas(c);
    const bool ok = FbConnection::guarded([&] {
        // The larger number wins. With 4 proposed and another 4 stored meanwhile, the query gives
        // 5 and 5 is used; with 4 proposed and item 3 deleted meanwhile, the query gives less and
        // 4 stays.
        FbTransaction tra(fdm->Velmora);
        // The item is taken again inside the transaction: another window may have added one.
        const int item = std::max(g.item, fdm->Velmora
                                              .scalar(QStringLiteral("SELECT COALESCE(MAX(FPGA_ITEM), 0) + 1 FROM "
                                                                     "FACTURA_PROFORMA_GASTOS WHERE FAPO_ID = ?"),
                                                      {m_id})
                                              .toInt());
        // FPGA_ANULADO is the literal 'N', so there are 30 columns but 29 parameters, and those
        // after c.rtcreem sit one place earlier than their column. A column added here needs its
        // mark and its value at the same position. Name and concept are cut to 60 characters and
        // numprov to 12.
        fdm->Velmora.execute(
            QStringLiteral("INSERT INTO FACTURA_PROFORMA_GASTOS (FAPO_ID, FPGA_ITEM, TIGI_COD, FPGA_VALOR, FPGA_VALORCUB, "
                           "FPGA_VALORCPES, FPGA_VALORCANT, FPGA_VALORVAL, TERC_NIT, TERC_NOM, FPGA_RTFTEPORC, FPGA_RTFTEMONTO, "
                           "FPGA_RTIVAPORC, FPGA_RTIVAMONTO, FPGA_RTICAPORC, FPGA_RTICAMONTO, FPGA_RTCREE, FPGA_RTCREEM, "
                           "FPGA_ANULADO, FPGA_FECHA, FPGA_CONC, FPGA_VENCE, FPGA_IVAPORC, FPGA_IVAMONTO, FPGA_NUMPROV, "
                           "FPGA_BASEEX, FPGA_BASEGR, FPGA_MONEDA, FPGA_BASERET, FPGA_TRM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {m_id, item, g.tipo.trimmed().toInt(), c.valor, c.valorcub, c.valorcpes, c.valorcant, c.valorval, g.nit.trimmed(),
             g.nombre.left(60), c.rtfteporc, c.rtftemonto, c.rtivaporc, c.rtivamonto, c.rticaporc, c.rticamonto, c.rtcree,
             c.rtcreem, g.fecha, g.concepto.left(60), g.vence, c.ivaporc, c.ivamonto, g.numprov.left(12), c.baseex, c.basegr,
             g.moneda, c.baseret, g.trm});
        tra.commit();
    });
    if (!ok) return Grabacion::Error;
    // Refreshes the expenses, the totals and the next item number. Its result is not looked at:
    // the row is already committed, so the answer is Grabado even if the reload fails.
    abra(m_id);
    return Grabacion::Grabado;
}

bool TConsultaFactpro::borre_gasto(int item)
{
    const auto it = std::find_if(m_gastos.cbegin(), m_gastos.cend(), [&](const Gasto &g) { return g.item == item; });
    if (it == m_gastos.cend() || item <= 0) return false;
    // The expense's present state picks the step: the first call on an item marks it annulled and
    // keeps the row, a second call on the same item deletes it. The question changes its verb to
    // match.
    const bool anular = !it->c.anulado;
    if (!dialogs().yesNo((anular ? QStringLiteral("Esta seguro de borrar el gasto ") : QStringLiteral("Esta seguro de eliminar el gasto ")) +
                         it->concepto + QStringLiteral("?")))
        return false;
    const bool ok = FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        fdm->Velmora.execute(anular ? QStringLiteral("UPDATE FACTURA_PROFORMA_GASTOS SET FPGA_ANULADO = 'S' WHERE FAPO_ID = ? AND FPGA_ITEM = ?")
                                    : QStringLiteral("DELETE FROM FACTURA_PROFORMA_GASTOS WHERE FAPO_ID = ? AND FPGA_ITEM = ?"),
                             {m_id, item});
        tra.commit();
    });
    // Reloads after a failure too, so the list shows what the database holds. It refills m_gastos,
    // into which the iterator points, so the iterator must not be used from here on.
    abra(m_id);
    return ok;
}

Tcontabilizacion::Accion TConsultaFactpro::contabilice_cierre()
{
    // The opposite of the expense rules: here the invoice must be closed. The checks run before
    // anything is asked or posted.
    if (m_id <= 0 || anulado() || !cerrada()) return Tcontabilizacion::Accion::Nada;
    const QString pref = prefijo();
    const QDate f = fecha();
    const int id = int(m_id);
    int comprobante = 0;
    const auto a = Tcontabilizacion::contabilice_o_abra(
        132, id, [&] { return fdmcmp->abre_interfaz(132, pref, true); },
        [&](int interfaz) { return fdmimport->contabilice_cierrefaci(id, interfaz, f); }, &comprobante);
    // The voucher just written is shown at once, as F11 shows the invoice's.
    if (a == Tcontabilizacion::Accion::Contabilizado && comprobante != 0 && fdmcnt &&
        fdm->acceso_editacomproba(fdm->usuario, QStringLiteral("CONTABILIDAD"), 31)) {
        // The number is left in fdmcnt and the Comprobante result tells the caller to show it.
        // Without a voucher number, the accounting module or the access right, the plain result is
        // returned and the posting stands.
        fdmcnt->comprobante_editar = QString::number(comprobante);
        return Tcontabilizacion::Accion::Comprobante;
    }
    return a;
}
