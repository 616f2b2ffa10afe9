/*
 * Saves depreciation runs, disposals and value tests, reads and edits asset records with their
 * split over cost centres, and keeps the asset groups. Both Tactivos::grabe overloads take the
 * same road: the rows and the pending posting are written in one transaction, and the review by
 * Tcontabilizacion follows the commit. TActivoFijo and TGruposActivos instead hold datasets whose
 * changes wait in memory until their own grabe methods apply them. Database work goes through
 * fdm->Velmora, mostly under FbConnection::guarded, so a refused statement comes back as false, 0
 * or an empty list. The two sql_ builders for lists and the voucher query only return text and
 * fill params, which must be used together.
 */
#include "accounting/activos.h"

#include "accounting/dmcnt.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/catalogo.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {
// Rounds to two decimals with halves going away from zero, so 0.125 gives 0.13 and -0.125 gives
// -0.13.
double centavos(double v)
{
    return Rounding::round(v, 2, Rounding::Half::AwayFromZero);
}
// Takes 'yyyymmdd' text to the first day of its month: "20240517" gives 1 May 2024. A month the
// calendar lacks falls back to December of the same year, so "20241331" gives 1 December 2024.
QDate fecha_de(const QString &texto)
{
    const QDate d = QDate::fromString(texto.left(6) + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d : QDate(texto.left(4).toInt(), 12, 1);
}
} // namespace

double ValorActivo::valor_uso() const
{
    return centavos(vruso - csuso);
}

double ValorActivo::valor_razonable() const
{
    return centavos(prventa - csventa);
}

// The inputs must be filled first, because nothing here is kept up to date by itself. With valor
// 1000, vruso 900, csuso 50, prventa 1000 and csventa 100, the value in use is 850 and the fair
// value 900, so recuperable is 900 and diferencia -100. A negative difference means the book value
// exceeds what can be recovered.
void ValorActivo::calcule()
{
    const double uso = valor_uso();
    const double razonable = valor_razonable();
    recuperable = razonable < uso ? uso : razonable;
    diferencia = centavos(recuperable - valor);
}

// The two kinds' rows: their tables and posting procedures.
void Tactivos::registre_tipos()
{
    // The static local makes the registration run once however often this is called, so callers
    // can ask for it freely before they look up a kind.
    static const bool hecho = [] {
        TipoDocumento d;
        d.tipo = kTipoDepreciacion;
        d.encabezado = QStringLiteral("DEPRECIACION");
        d.detalle = QStringLiteral("DEPRECIACION_DETALLE");
        d.raiz = QStringLiteral("DEPR");
        d.columna_id = QStringLiteral("DEPR_ID");
        d.procedimiento_id = QStringLiteral("CAMBIE_ID_DEPRECIA");
        // A run is known by the voucher it names ("Original:" of the voucher editor).
        d.columna_prefijo = QStringLiteral("PRCO_PREF");
        d.columna_numero = QStringLiteral("ENCO_NUMERO");
        d.servicios = QStringLiteral("NP");
        d.con_ranura = false;
        d.desde_articulo = false;
        d.contabil_local = QStringLiteral("CONTABIL_DEPRECIACION");
        d.contabil_niif = QStringLiteral("CONTABIL_DEPRECIACION_NIIF");
        TipoDocumento::registre(d);
        // A value test is a single row, so no detalle table is named, and its id comes from a
        // generator in grabe instead of a procedimiento_id.
        TipoDocumento v;
        v.tipo = kTipoValor;
        v.encabezado = QStringLiteral("ACTIVOS_FIJOS_VALOR");
        v.raiz = QStringLiteral("ACFV");
        v.columna_id = QStringLiteral("ACFV_ID");
        v.columna_prefijo = QStringLiteral("PRCO_PREF");
        v.columna_numero = QStringLiteral("ENCO_NUMERO");
        v.servicios = QStringLiteral("NP");
        v.con_ranura = false;
        v.desde_articulo = false;
        v.contabil_local = QStringLiteral("CONTABIL_VALOR_ACTIVO");
        v.contabil_niif = QStringLiteral("CONTABIL_VALOR_ACTIVO_NIIF");
        TipoDocumento::registre(v);
        return true;
    }();
    (void)hecho;
}

namespace {
// The two kinds are in the table from the start, so a run's or a value test's voucher opened
// before any asset work names its origin.
const bool kTiposRegistrados = [] {
    // Runs while the program's static objects are being built, so TipoDocumento::registre must
    // work at that stage, before main starts.
    Tactivos::registre_tipos();
    return true;
}();
} // namespace

// Registers the kinds before looking one up, so the lookup does not depend on the order in which
// static objects of different sources are built.
ProcedimientoContable Tactivos::procedimiento_depreciacion()
{
    registre_tipos();
    return Tcontabilizacion::procedimiento(kTipoDepreciacion);
}

ProcedimientoContable Tactivos::procedimiento_valor()
{
    registre_tipos();
    return Tcontabilizacion::procedimiento(kTipoValor);
}

// The columns are read by position into UnidadesActivo, so the SELECT and the initialiser must
// change together. The last member, the units to be typed, starts at 0, which valide_unidades
// refuses until the user fills it. A failed read gives the same empty list as a date with no such
// assets.
QList<UnidadesActivo> Tactivos::por_unidades(const QString &fecha)
{
    QList<UnidadesActivo> r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(
                 QStringLiteral("SELECT U.ACTIVO, A.ACFJ_DESC, U.FECULT, U.UNIREST FROM ULTIMA_DEPRECIACION_UNIDADES(?) U "
                                "JOIN ACTIVOS_FIJOS A ON A.ACFJ_COD = U.ACTIVO"),
                 {fecha}))
            r << UnidadesActivo{f[0].toString(), f[1].toString(), f[2].toString(), f[3].toInt(), 0};
    });
    return r;
}

// Zero and negative units are both refused, and the message is shown from here, so callers need
// not report it again.
bool Tactivos::valide_unidades(const UnidadesActivo &u)
{
    if (u.unidades > 0) return true;
    dialogs().error(kSinUnidades);
    return false;
}

int Tactivos::grabe(CorridaDepreciacion &c)
{
    // Checked before the transaction opens, so the first row without units ends the save with
    // nothing written and no id taken.
    for (const UnidadesActivo &u : c.unidades)
        if (!valide_unidades(u)) return 0;
    const ProcedimientoContable proc = procedimiento_depreciacion();
    Tcontabilizacion::Pendiente pendiente;
    // Works on a copy of the id; c.id changes only after the commit, so a refused save leaves the
    // caller's run still marked as unsaved.
    int id = c.id;
    const bool ok = FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        if (id == 0) id = fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_DEPRECIA")).toInt();
        // An asset code makes this a disposal: it is stored for both books ('A') whatever c.libros
        // says. A run keeps its chosen books and stores a null asset.
        fdm->Velmora.insert(QStringLiteral("DEPRECIACION"),
                            {QStringLiteral("DEPR_ID"), QStringLiteral("DEPR_FECHA"), QStringLiteral("TICO_COD"),
                             QStringLiteral("PRCO_PREF"), QStringLiteral("ENCO_NUMERO"), QStringLiteral("DEPR_CONC"),
                             QStringLiteral("DEPR_REFER"), QStringLiteral("DEPR_NIIF"), QStringLiteral("ACFJ_COD")},
                            {id, c.fecha, c.tipo, c.prefijo, c.numero, c.concepto, c.referencia,
                             c.activo.isEmpty() ? c.libros : QStringLiteral("A"),
                             c.activo.isEmpty() ? QVariant() : QVariant(c.activo)});
        // The units rows are numbered from 1 in the order of the list.
        int item = 0;
        for (const UnidadesActivo &u : c.unidades)
            fdm->Velmora.insert(QStringLiteral("DEPRECIACION_UNIDADES"),
                                {QStringLiteral("DEPR_ID"), QStringLiteral("DEPU_ITEM"), QStringLiteral("ACFJ_COD"),
                                 QStringLiteral("DEPU_UNIDADES")},
                                {id, ++item, u.activo, u.unidades});
        // Must come after the inserts, since the procedure is given only the id and computes from
        // the stored run and its units.
        fdm->Velmora.execute(QStringLiteral("EXECUTE PROCEDURE DEPRECIE_CORRIDA(?)"), {id});
        // Written before the commit so that a run is never stored without its pending posting.
        // Only the month of the date reaches the posting, as its first day.
        pendiente = Tcontabilizacion::escriba_pendiente(proc, id, 0, fecha_de(c.fecha));
        tra.commit();
    });
    if (!ok) return 0;
    c.id = id;
    // The review comes after the commit, so the transaction is not held open meanwhile. Its result
    // is not consulted: once the run is committed, the id is returned.
    Tcontabilizacion::revise(proc.tipo, id, Tcontabilizacion::informe(pendiente), proc.confirmar_siempre);
    return id;
}

// Stores recuperable and diferencia as they stand in v, so the caller must run calcule after the
// last change to the inputs.
int Tactivos::grabe(ValorActivo &v)
{
    const ProcedimientoContable proc = procedimiento_valor();
    Tcontabilizacion::Pendiente pendiente;
    int id = v.id;
    const bool ok = FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        // Firebird generators work outside transactions, so a save refused after this point leaves
        // a gap in the ids, which does no harm.
        if (id == 0) id = fdm->Velmora.scalar(QStringLiteral("SELECT GEN_ID(GEN_ACTIVOS_VALOR, 1) FROM RDB$DATABASE")).toInt();
        fdm->Velmora.insert(QStringLiteral("ACTIVOS_FIJOS_VALOR"),
                            {QStringLiteral("ACFV_ID"), QStringLiteral("ACFJ_COD"), QStringLiteral("ACFV_FECHA"),
                             QStringLiteral("ACFV_VALOR"), QStringLiteral("ACFV_VRUSO"), QStringLiteral("ACFJ_CSUSO"),
                             QStringLiteral("ACFV_PRVENTA"), QStringLiteral("ACFV_CSVENTA"), QStringLiteral("ACFV_VRRECUP"),
                             QStringLiteral("ACFV_DIFER"), QStringLiteral("TICO_COD"), QStringLiteral("PRCO_PREF"),
                             QStringLiteral("ENCO_NUMERO"), QStringLiteral("ACFV_CONC")},
                            {id, v.activo, v.fecha, v.valor, v.vruso, v.csuso, v.prventa, v.csventa, v.recuperable,
                             v.diferencia, v.tipo, v.prefijo, v.numero, v.concepto});
        // Shares the transaction with the row above: if the pending posting cannot be written, the
        // value test is not kept either.
        pendiente = Tcontabilizacion::escriba_pendiente(proc, id, 0, fecha_de(v.fecha));
        tra.commit();
    });
    if (!ok) return 0;
    v.id = id;
    Tcontabilizacion::revise(proc.tipo, id, Tcontabilizacion::informe(pendiente), proc.confirmar_siempre);
    return id;
}

// The voucher is annulled and the run deleted under one commit, so an error in either step leaves
// both in place. The voucher is found by kind and DEPR_ID, which is why this serves runs and
// disposals but not value tests.
bool Tactivos::elimine(int id)
{
    return FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        Tcontabilizacion::anule_comprobante(kTipoDepreciacion, id, true);
        fdm->Velmora.execute(QStringLiteral("DELETE FROM DEPRECIACION WHERE DEPR_ID = ?"), {id});
        tra.commit();
    });
}

// Each book has its own database procedure, with the same arguments. A failed read gives 0, which
// a caller cannot tell from an asset whose value really is zero.
double Tactivos::valor(const QString &activo, const QString &fecha, bool niif)
{
    return FbConnection::guarded([&] {
        return fdm->Velmora
            .scalar(niif ? QStringLiteral("SELECT VALOR FROM ACTIVO_VALOR_NIIF(?, ?, 'S')")
                         : QStringLiteral("SELECT VALOR FROM ACTIVO_VALOR(?, ?, 'S')"),
                    {activo, fecha})
            .toDouble();
    }).value_or(0.0);
}

// Builds the list's query and refills params to match its single mark, or none when the text is
// blank. Searching by name for " MESA " with cualquier_orden false gives WHERE ACFJ_DESC >= ?
// ORDER BY ACFJ_DESC with "MESA", so the list starts there and runs to the end. The column comes
// from two fixed names, so typed text enters only as a parameter.
QString Tactivos::sql_lista(bool por_nombre, const QString &texto, bool cualquier_orden, QVariantList &params)
{
    const QString col = por_nombre ? QStringLiteral("ACFJ_DESC") : QStringLiteral("ACFJ_COD");
    QString sql = QStringLiteral("SELECT ACFJ_COD, ACFJ_DESC, ACFJ_FECING, ACFJ_FECGAR, ACFJ_MODELO, ACFJ_MARCA, ACFJ_ACTIVO, "
                                 "ACFJ_DEP FROM ACTIVOS_FIJOS");
    params.clear();
    const QString x = texto.trimmed();
    if (!x.isEmpty()) {
        if (cualquier_orden) {
            sql += QStringLiteral(" WHERE ") + col + QStringLiteral(" LIKE ? ESCAPE '\\'");
            params << Digitado::patron_contiene(x);
        } else {
            sql += QStringLiteral(" WHERE ") + col + QStringLiteral(" >= ?");
            params << x;
        }
    }
    return sql + QStringLiteral(" ORDER BY ") + col;
}

// Makes no check of its own for runs, tests or centres that use the asset; whether it may go is
// left to the database's constraints.
bool Tactivos::borre(const QString &activo)
{
    return FbConnection::guarded(
        [&] { fdm->Velmora.execute(QStringLiteral("DELETE FROM ACTIVOS_FIJOS WHERE ACFJ_COD = ?"), {activo}); });
}

// Tests of the same date come in the order of their ids. Callers get bare values by position, so
// the column order is part of the contract.
QList<QVariantList> Tactivos::valores(const QString &activo)
{
    return FbConnection::guarded([&] {
        return fdm->Velmora.select(QStringLiteral("SELECT ACFV_FECHA, ACFV_VALOR, ACFV_VRUSO, ACFJ_CSUSO, ACFV_PRVENTA, "
                                                  "ACFV_CSVENTA, ACFV_VRRECUP, ACFV_DIFER FROM ACTIVOS_FIJOS_VALOR "
                                                  "WHERE ACFJ_COD = ? ORDER BY ACFV_FECHA, ACFV_ID"),
                                   {activo});
    }).value_or(QList<QVariantList>());
}

QString Tactivos::sql_corridas(const QString &concepto, const QString &fecha, const QString &orden, QVariantList &params)
{
    // The condition that is always true lets each filter be added with AND, whether or not another
    // came before it.
    QString sql = QStringLiteral("SELECT DEPR_ID, TICO_COD, PRCO_PREF, ENCO_NUMERO, DEPR_FECHA, DEPR_CONC, ENCO_CONSEC, ACFJ_COD "
                                 "FROM DEPRECIACION WHERE 1 = 1");
    params.clear();
    // The filters add their values in the order of their marks, concept first and then date; a new
    // filter must keep text and params in step.
    if (!concepto.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND DEPR_CONC LIKE ? ESCAPE '\\'");
        params << Digitado::patron_contiene(concepto.trimmed());
    }
    if (!fecha.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND DEPR_FECHA >= ?");
        params << fecha.trimmed();
    }
    static const QStringList columnas{QStringLiteral("TICO_COD"), QStringLiteral("PRCO_PREF"), QStringLiteral("ENCO_NUMERO"),
                                      QStringLiteral("DEPR_FECHA"), QStringLiteral("DEPR_CONC")};
    // Only a column of the list orders it: the name never comes from typed text.
    if (columnas.contains(orden)) return sql + QStringLiteral(" ORDER BY ") + orden;
    return sql + QStringLiteral(" ORDER BY TICO_COD DESC, PRCO_PREF DESC, ENCO_NUMERO DESC");
}

// Replaces whatever params held with the asset and the book flag, 'S' for NIIF and 'N' for local,
// in the order the procedure takes them.
QString Tactivos::sql_comprobantes(const QString &activo, bool niif, QVariantList &params)
{
    params = {activo, niif ? QStringLiteral("S") : QStringLiteral("N")};
    return QStringLiteral("SELECT ID, TIPO, PREFIJO, NUMERO, FECHA, CONCEPTO, REF, TIPOREF, DEBITO, CREDITO "
                          "FROM COMPROBANTES_ACTIVO(?, ?) ORDER BY FECHA");
}

// Sets up both datasets, then opens them according to the code. An asset that is found goes into
// edit with its split loaded; an empty code starts a new row; a blank or unknown code leaves an
// open dataset without rows, which grabe refuses. The split stays closed unless the asset was
// found.
TActivoFijo::TActivoFijo(const QString &codigo, QObject *parent)
    : QObject(parent), m_ds(new ClientDataSet(this, &fdm->Velmora)), m_centros(new ClientDataSet(this, &fdm->Velmora))
{
    m_ds->setObjectName(QStringLiteral("TActivo"));
    m_ds->setCommandText(QStringLiteral("SELECT * FROM ACTIVOS_FIJOS WHERE ACFJ_COD = ?"));
    m_ds->setParams({codigo.trimmed()});
    m_ds->setUpdateTable(QStringLiteral("ACTIVOS_FIJOS"));
    m_ds->setKeyFields({QStringLiteral("ACFJ_COD")});
    // Must be set before the append below, which is what gives a new asset these starting values.
    m_ds->onNewRecord = [](ClientDataSet &d) {
        d.setValue(QStringLiteral("ACFJ_ACTIVO"), QStringLiteral("S"));
        d.setValue(QStringLiteral("ACFJ_DEP"), QStringLiteral("S"));
        d.setValue(QStringLiteral("ACFJ_UNIDADES"), QStringLiteral("N"));
        d.setValue(QStringLiteral("ACFJ_VRORIG"), 0);
    };
    m_centros->setObjectName(QStringLiteral("TActivoCentros"));
    m_centros->setCommandText(QStringLiteral("SELECT * FROM ACTIVOS_CENTROS WHERE ACFJ_COD = ? ORDER BY ACCE_ITEM"));
    m_centros->setParams({codigo.trimmed()});
    m_centros->setUpdateTable(QStringLiteral("ACTIVOS_CENTROS"));
    m_centros->setKeyFields({QStringLiteral("ACFJ_COD"), QStringLiteral("ACCE_ITEM")});
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        m_ds->open();
        m_existe = !codigo.trimmed().isEmpty() && !m_ds->isEmpty();
        if (m_existe) {
            m_ds->edit();
            m_centros->open();
            // Reads the highest item in the table, so gaps do not matter: items 1, 2 and 5 give 5
            // and the next row becomes 6. COALESCE gives 0 for an asset without a split, whose
            // first row is then 1.
            m_ultimo_centro = fdm->Velmora
                                  .scalar(QStringLiteral("SELECT COALESCE(MAX(ACCE_ITEM), 0) FROM ACTIVOS_CENTROS WHERE ACFJ_COD = ?"),
                                          {codigo.trimmed()})
                                  .toInt();
        } else if (codigo.isEmpty()) {
            m_ds->append();
        }
    });
}

// cambie_grupo reads these rows by position, with the lives at 2 and 3, so the column order must
// not change without it.
QList<QVariantList> TActivoFijo::grupos()
{
    return FbConnection::guarded([] {
        return fdm->Velmora.select(QStringLiteral("SELECT ACGR_ID, ACGR_NOM, ACGR_MESDEP, ACGR_MESDEPN FROM ACTIVOS_GRUPOS "
                                                  "ORDER BY ACGR_NOM"));
    }).value_or(QList<QVariantList>());
}

QList<QVariantList> TActivoFijo::subgrupos(int grupo)
{
    return FbConnection::guarded([&] {
        return fdm->Velmora.select(QStringLiteral("SELECT ACSG_ID, ACSG_NOMBRE FROM ACTIVOS_SUBGRUPO WHERE ACGR_ID = ? "
                                                  "ORDER BY ACSG_NOMBRE"),
                                   {grupo});
    }).value_or(QList<QVariantList>());
}

// Looks the group up again instead of trusting values from the screen, and leaves the fields alone
// if the id is not in the list. Choosing the group the asset already has also copies its lives
// again, over any typed by hand.
void TActivoFijo::cambie_grupo(int grupo)
{
    if (!m_ds->active()) return;
    // Values can be set only in a row under edit, and after a successful grabe the dataset is back
    // in Browse.
    if (m_ds->state() == ClientDataSet::Browse && !m_ds->edit()) return;
    for (const QVariantList &g : grupos()) {
        if (g[0].toInt() != grupo) continue;
        m_ds->setValue(QStringLiteral("ACGR_ID"), grupo);
        // A subgroup belongs to one group, so the old one would not fit the new group.
        m_ds->setValue(QStringLiteral("ACSG_ID"), QVariant());
        m_ds->setValue(QStringLiteral("ACFJ_MESDEP"), g[2]);
        m_ds->setValue(QStringLiteral("ACFJ_DEPNIIF"), g[3]);
        return;
    }
}

// The first test refuses a closed dataset and the empty record of an unknown code. Typing is then
// posted to memory and applied with no errors tolerated, so the result is true only when the
// database took the row.
bool TActivoFijo::grabe()
{
    if (!m_ds->active() || (m_ds->isEmpty() && m_ds->state() == ClientDataSet::Browse)) return false;
    if (m_ds->state() != ClientDataSet::Browse && !m_ds->post()) return false;
    if (m_ds->applyUpdates(0) != 0) {
        // The refused row stays as typed for another try.
        if (!m_ds->isEmpty()) m_ds->edit();
        return false;
    }
    return true;
}

// Works only for an asset that was read by its code, because the split rows need a stored ACFJ_COD
// to hang from.
void TActivoFijo::nuevo_centro()
{
    if (!m_existe) return;
    if (!m_centros->active()) FbConnection::guarded([&] { m_centros->open(); });
    // The row being typed must be accepted before another is added; if it is refused, no item
    // number is used up.
    if (m_centros->state() != ClientDataSet::Browse && !m_centros->post()) return;
    m_centros->append();
    m_centros->setValue(QStringLiteral("ACFJ_COD"), m_ds->value(QStringLiteral("ACFJ_COD")));
    // The counter only goes up, even when rows are removed or cancelled. With 5 as the highest,
    // adding 6 and removing it makes the next row 7, so a new row cannot share a key with one
    // whose deletion is still waiting.
    m_centros->setValue(QStringLiteral("ACCE_ITEM"), ++m_ultimo_centro);
    m_centros->setValue(QStringLiteral("ACCE_PORC"), 0);
    // Kept as a row of the panel, whose cells are typed next; the panel's F2 writes it.
    m_centros->post();
}

// fila counts from 0, and a row outside the split is ignored. Typing not yet posted is dropped
// before the cursor moves to the row to be removed.
void TActivoFijo::borre_centro(int fila)
{
    if (!m_centros->active() || fila < 0 || fila >= m_centros->recordCount()) return;
    if (m_centros->state() != ClientDataSet::Browse) m_centros->cancel();
    m_centros->setRecNo(fila);
    m_centros->remove();
}

bool TActivoFijo::grabe_centros()
{
    // A split never opened has nothing to write, so this counts as success and callers may save
    // without checking first.
    if (!m_centros->active()) return true;
    if (m_centros->state() != ClientDataSet::Browse && !m_centros->post()) return false;
    return m_centros->applyUpdates(0) == 0;
}

// Undoes in two steps: the row being typed, then the posted additions, changes and removals not
// yet applied. Item numbers already given are not taken back.
void TActivoFijo::cancele_centros()
{
    if (!m_centros->active()) return;
    if (m_centros->state() != ClientDataSet::Browse) m_centros->cancel();
    m_centros->cancelUpdates();
}

// Builds the last day of the accounting period as 'yyyymmdd'. periodo_contable counts from 0, so
// year 2024, period 1 and 29 days give "20240229"; without the padding it would be "2024229".
// Gives 0 while fdmcnt does not exist.
double TActivoFijo::valor_actual(bool niif) const
{
    if (!fdmcnt) return 0;
    const int ultimo = fdmcnt->dias_periodo().toInt();
    const QString fecha = fdmcnt->ano_contable + QString::number(fdmcnt->periodo_contable + 1).rightJustified(2, QLatin1Char('0')) +
                          QString::number(ultimo).rightJustified(2, QLatin1Char('0'));
    return Tactivos::valor(m_ds->text(QStringLiteral("ACFJ_COD")), fecha, niif);
}

// The two grids are built before the master-detail that joins them on ACGR_ID, as it needs both.
// The pairs given to the groups grid are the starting values of a new group; ACGR_TIPODEP 1 is the
// first name in metodos.
TGruposActivos::TGruposActivos(QObject *parent) : QObject(parent)
{
    m_grupos = new CatalogoGrilla(QStringLiteral("TGruposActivos"), QStringLiteral("SELECT * FROM ACTIVOS_GRUPOS ORDER BY ACGR_ID"),
                                  QStringLiteral("ACTIVOS_GRUPOS"), QStringLiteral("ACGR_ID"),
                                  {{QStringLiteral("ACGR_DEP"), QStringLiteral("S")}, {QStringLiteral("ACGR_TIPODEP"), 1},
                                   {QStringLiteral("ACGR_MESDEP"), 0}, {QStringLiteral("ACGR_MESDEPN"), 0}},
                                  this);
    m_grupos->requeridos({QStringLiteral("ACGR_NOM")});
    m_subgrupos = new CatalogoGrilla(QStringLiteral("TSubgruposActivos"),
                                     QStringLiteral("SELECT * FROM ACTIVOS_SUBGRUPO ORDER BY ACGR_ID, ACSG_ID"),
                                     QStringLiteral("ACTIVOS_SUBGRUPO"), QStringLiteral("ACSG_ID"), {}, this);
    m_subgrupos->indice({QStringLiteral("ACGR_ID"), QStringLiteral("ACSG_ID")});
    m_subgrupos->requeridos({QStringLiteral("ACSG_NOMBRE")});
    m_md = new CatalogoMaestroDetalle(m_grupos, m_subgrupos, {QStringLiteral("ACGR_ID")}, this);
}

// The position gives the stored number: ACGR_TIPODEP 2 is the entry at index 1. Reordering or
// inserting names would change what saved groups show.
const QStringList &TGruposActivos::metodos()
{
    static const QStringList m{QStringLiteral("Linea Recta"), QStringLiteral("Unidades/Horas producción"),
                               QStringLiteral("Decreciente Suma dígitos"), QStringLiteral("Decreciente Doble Porc."),
                               QStringLiteral("Decreciente Porcentaje fijo")};
    return m;
}

void TGruposActivos::lea()
{
    m_md->lea();
}

QString TGruposActivos::grupo_actual() const
{
    return m_md->actual();
}

// A subgroup needs a group to belong to, so nothing is added while none is current.
void TGruposActivos::nuevo_subgrupo()
{
    if (grupo_actual().isEmpty()) return;
    m_md->nuevo_detalle();
}

bool TGruposActivos::grabe()
{
    return m_md->grabe();
}

void TGruposActivos::cancele()
{
    m_md->cancele();
}

// fila counts from 0. With the dataset closed or the row out of range, an earlier pick in fdmcnt
// is left as it was, so callers should not read it as a new choice.
void TGruposActivos::elija(int fila)
{
    ClientDataSet &ds = m_subgrupos->ds();
    if (!ds.active() || fila < 0 || fila >= ds.recordCount()) return;
    ds.setRecNo(fila);
    fdmcnt->grupo_elegido = ds.text(QStringLiteral("ACGR_ID"));
    fdmcnt->subgrupo_elegido = ds.text(QStringLiteral("ACSG_ID"));
}
