/*
 * Maintains what one supplier charges for its articles, in two separate ways. Changes, removals
 * and imported costs go straight to PROVEEDOR_ARTICULO, keyed by supplier and article. Cost scales
 * are instead edited in two linked grids, headers and lines, and reach the database only through
 * grabe. The article must be read with lea first, since that call sets both grids' parameters and
 * the article code that new headers are stamped with. The mail text is pure formatting over rows
 * the caller supplies.
 */
#include "catalog/artxprov.h"

#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "shell/catalogo.h"
#include "shell/dm.h"

#include <QLocale>
#include <cmath>

// The rate is a percentage, not a fraction: a cost of 1000 at 19 gives 1000 * 1.19 = 1190. The
// second argument of 0 asks the shared price rounding for no decimals.
double costo_con_impuestos(double costo, double iva)
{
    return TfdmArt::redondee_precio(costo * (1 + iva / 100.0), 0);
}

// The values are bound by position, the four new ones first and then the two of the key, so a
// column added to SET needs its value at the same place in the list. The result is true only when
// execute answers more than zero.
bool TArtxprov::cambie(const QString &articulo, const QString &ref, double costo, const QDate &fecha,
                       const QString &descripcion)
{
    // By supplier and article, never the row that happens to be current.
    return fdm->Velmora.execute(QStringLiteral("UPDATE PROVEEDOR_ARTICULO SET PVAR_COD = ?, PVAR_COSTO = ?, PVAR_FECHA = ?, "
                                               "PVAR_DES = ? WHERE TERC_NIT = ? AND ARTI_COD = ?"),
                                {ref, costo, fecha, descripcion, m_nit, articulo}) > 0;
}

bool TArtxprov::remueva(const QString &articulo)
{
    return fdm->Velmora.execute(QStringLiteral("DELETE FROM PROVEEDOR_ARTICULO WHERE TERC_NIT = ? AND ARTI_COD = ?"),
                                {m_nit, articulo}) > 0;
}

// The file is read to its end before the first row is written, so `progreso` follows the reading
// and not the writing. Each record then has its own transaction, which is why an early return
// cannot undo the records before it.
TArtxprov::Importacion TArtxprov::importe(const QByteArray &datos, const QDate &fecha,
                                         const std::function<void(qint64)> &progreso)
{
    Importacion r;
    for (const ConsultasArticulo::CostoProveedor &c : ConsultasArticulo::lea_costos(datos, progreso)) {
        bool ok = false;
        const double costo = c.costo.trimmed().toDouble(&ok); // "." decimal separator, no thousands
        // The cost is checked before the article, so a bad number stops the import even on a
        // record whose article is unknown. The counters reached so far go back together with the
        // message.
        if (!ok) {
            r.error = QStringLiteral("'") + c.costo + QStringLiteral("' no es un valor numérico válido.");
            return r;
        }
        // Without fdmart there is no description to look up, and every record with a valid cost
        // then counts as skipped.
        const QString descripcion = fdmart ? fdmart->desc_articulo(c.articulo) : QString();
        if (descripcion.isEmpty()) {
            ++r.omitidas;
            continue;
        }
        if (!FbConnection::guarded([&] {
            FbTransaction t(fdm->Velmora);
            FbQuery q(fdm->Velmora, t);
            // MATCHING on the supplier and article pair updates the stored row or creates it. An
            // article repeated in the file therefore ends with its last cost, and each write
            // counts in `escritas`.
            q.prepare(QStringLiteral("UPDATE OR INSERT INTO PROVEEDOR_ARTICULO (TERC_NIT, ARTI_COD, PVAR_DES, PVAR_FECHA, "
                                     "PVAR_COSTO, PVAR_COD, PVAR_UNIDAD) VALUES (?, ?, ?, ?, ?, "
                                     "COALESCE(?, (SELECT PVAR_COD FROM PROVEEDOR_ARTICULO WHERE TERC_NIT = ? AND ARTI_COD = ?)), "
                                     "COALESCE(?, (SELECT PVAR_UNIDAD FROM PROVEEDOR_ARTICULO WHERE TERC_NIT = ? AND ARTI_COD = ?))) "
                                     "MATCHING (TERC_NIT, ARTI_COD)"));
            // An empty field must be bound as null: COALESCE then falls through to the subquery
            // and keeps the stored code or unit, whereas an empty string would be a value and
            // overwrite it. The subqueries are also why the key pair is bound three times among
            // the eleven arguments.
            const QVariant cod = c.codigo_proveedor.isEmpty() ? QVariant() : QVariant(c.codigo_proveedor);
            const QVariant uni = c.unidad.isEmpty() ? QVariant() : QVariant(c.unidad);
            q.bindAll({m_nit, c.articulo, descripcion, fecha, costo, cod, m_nit, c.articulo, uni, m_nit, c.articulo});
            q.execute();
            t.commit();
            // Counted after the commit, so a record whose commit fails is added to `omitidas`
            // alone.
            ++r.escritas;
        }, FbConnection::Guard::Silent))
            ++r.omitidas; // a record the database refuses is discarded; the import goes on
    }
    return r;
}

TEscalasCosto::TEscalasCosto(const QString &nit, QObject *parent) : QObject(parent), m_nit(nit)
{
    auto *enc = new CatalogoGrilla(QStringLiteral("TEscalasCosto"),
                                   QStringLiteral("SELECT C.*, M.TIMO_NOMBRE FROM COSTOS_PROVEEDOR C LEFT JOIN TIPOS_MONEDA M "
                                                  "ON M.TIMO_COD = C.COPR_MONEDA WHERE C.TERC_NIT = ? AND C.ARTI_COD = ? "
                                                  "ORDER BY C.COPR_FECHA, C.COPR_ID"),
                                   QStringLiteral("COSTOS_PROVEEDOR"), QStringLiteral("COPR_ID"), {}, this);
    // A header left without its date is dropped on save, never refused.
    enc->descarte_sin({QStringLiteral("COPR_FECHA")});
    enc->libres({QStringLiteral("COPR_FECHA")});
    // The supplier and the article are filtered on the header table, which the lines reach by
    // COPR_ID. Both statements so take the same two parameters in the same order, as lea relies
    // on.
    auto *lin = new CatalogoGrilla(QStringLiteral("TEscalasCostoLineas"),
                                   QStringLiteral("SELECT L.* FROM COSTOS_PROVEEDOR_ESCALAS L JOIN COSTOS_PROVEEDOR C ON C.COPR_ID = L.COPR_ID "
                                                  "WHERE C.TERC_NIT = ? AND C.ARTI_COD = ? ORDER BY L.COPR_ID, L.CPES_ITEM"),
                                   QStringLiteral("COSTOS_PROVEEDOR_ESCALAS"), QStringLiteral("CPES_ITEM"), {}, this);
    lin->indice({QStringLiteral("COPR_ID"), QStringLiteral("CPES_ITEM")});
    lin->al_nuevo = [](ClientDataSet &ds) {
        // After the header's stored lines (a pending line of another window may not be counted) and
        // after the ones typed here.
        const int id = ds.value(QStringLiteral("COPR_ID")).toInt();
        // This start value remains when the procedure call fails, leaving the scan of the grid to
        // raise it. The minimum of 1 also covers a null or zero answer.
        int item = 1;
        FbConnection::guarded([&] {
            item = qMax(1, fdm->Velmora.scalar(QStringLiteral("SELECT ITEM FROM SIGUIENTE_ITEM_ESCALA(?)"), {id}).toInt());
        });
        const int cId = ds.fieldIndex(QStringLiteral("COPR_ID")), cItem = ds.fieldIndex(QStringLiteral("CPES_ITEM"));
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.rowValue(r, cId).toInt() == id) item = qMax(item, ds.rowValue(r, cItem).toInt() + 1);
        ds.setValue(QStringLiteral("CPES_ITEM"), item);
    };
    m_md = new CatalogoMaestroDetalle(enc, lin, {QStringLiteral("COPR_ID")}, this);
}

CatalogoGrilla &TEscalasCosto::encabezados()
{
    return m_md->maestro();
}

CatalogoGrilla &TEscalasCosto::lineas()
{
    return m_md->detalle();
}

void TEscalasCosto::lea(const QString &articulo)
{
    // Kept because nueva_escala writes it into ARTI_COD of each header it adds.
    m_articulo = articulo;
    encabezados().ds().setParams({m_nit, articulo});
    lineas().ds().setParams({m_nit, articulo});
    m_md->lea();
}

void TEscalasCosto::nueva_escala(const QDate &fecha)
{
    ClientDataSet &e = encabezados().ds();
    if (!e.active()) return;
    // The id and the currency name are fetched before the grid is touched, so a failed query adds
    // no half-filled header.
    QVariant id, moneda;
    if (!FbConnection::guarded([&] {
            id = fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_ESCCOSTO"));
            moneda = fdm->Velmora.scalar(QStringLiteral("SELECT TIMO_NOMBRE FROM TIPOS_MONEDA WHERE TIMO_COD = 0"));
        }))
        return;
    // The hook serves this single call. It captures the local id, currency name and date by
    // reference, so it must be cleared after nuevo(): a later new row would otherwise read
    // variables that no longer exist.
    encabezados().al_nuevo = [&](ClientDataSet &ds) {
        ds.setValue(QStringLiteral("COPR_ID"), id);
        ds.setValue(QStringLiteral("TERC_NIT"), m_nit);
        ds.setValue(QStringLiteral("ARTI_COD"), m_articulo);
        ds.setValue(QStringLiteral("COPR_FECHA"), fecha);
        ds.setValue(QStringLiteral("COPR_MONEDA"), 0);
        // The name comes from the join in the grid's statement, not from the header table, so a
        // row that was never read needs it set by hand to match currency 0.
        ds.setValue(QStringLiteral("TIMO_NOMBRE"), moneda);
    };
    encabezados().nuevo();
    encabezados().al_nuevo = nullptr;
}

int TEscalasCosto::escala_actual() const
{
    ClientDataSet &e = m_md->maestro().ds();
    // A closed or empty grid, or one without a current record, has no id to read. Zero is what
    // nueva_linea and borre_escala take as a reason to do nothing.
    if (!e.active() || e.isEmpty() || e.recNo() < 0) return 0;
    return e.value(QStringLiteral("COPR_ID")).toInt();
}

void TEscalasCosto::nueva_linea()
{
    if (escala_actual() <= 0) return;
    m_md->nuevo_detalle();
}

void TEscalasCosto::borre_escala()
{
    const int id = escala_actual();
    if (id <= 0) return;
    // Its lines go first: a header with lines in memory cannot be removed.
    ClientDataSet &l = lineas().ds();
    const int cId = l.fieldIndex(QStringLiteral("COPR_ID"));
    // Walking backwards keeps the row numbers still to be visited valid after each removal. With
    // header ids 7, 8, 7, 7 and id 7, rows 3, 2 and 0 go; walking forwards would skip a row after
    // every removal.
    for (int r = l.recordCount() - 1; r >= 0; --r) {
        if (l.rowValue(r, cId).toInt() != id) continue;
        l.setRecNo(r);
        l.remove();
    }
    encabezados().borre();
}

void TEscalasCosto::borre_linea()
{
    lineas().borre();
}

bool TEscalasCosto::grabe()
{
    return m_md->grabe();
}

void TEscalasCosto::cancele()
{
    m_md->cancele();
}

QString TArtxprov::cuerpo_correo(const QString &proveedor, const QList<QVariantList> &filas, const QString &compania,
                                 const QString &telefonos, const QString &pie, const QString &firma) const
{
    const QString fin = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");
    // A fixed locale makes the figures independent of the workstation: 1234.5 is written 1,234.50,
    // and $1,234.50 as money.
    const QLocale en(QLocale::English);
    auto L = [](const QString &t, int n) { return Tfdm::complete_cadena(t, n); };
    auto R = [](const QString &t, int n) { return Tfdm::complete_cadena_r(t, n); };
    auto moneda = [&en](const QVariant &v) { return QStringLiteral("$") + en.toString(v.toDouble(), 'f', 2); };
    QString b = QStringLiteral("SEÑORES:") + fin + proveedor + fin + fin +
                QStringLiteral("A continuación el inventario en nuestras bodegas a la fecha ") + fin + fin;
    QStringList cab = {L(QStringLiteral("Articulo"), 60)};
    for (const char *t : {"Inventario", "Ultima compra", "Cant. comprada", "Costo Unitario", "I.V.A.", "Otros Impuestos",
                          "Total unitario"})
        cab << L(QString::fromUtf8(t), 18);
    b += cab.join(tab) + fin;
    // Row columns: DESCRIPCION, EXISTENCIA, FECCOSTO, CANT, COSTO, IVAMONTO, OTROSI, TOTAL.
    for (const QVariantList &f : filas) {
        // value() yields an empty variant past the end of a short row, which prints as a blank
        // text or 0.00. The four cells here and the four money cells below must stay in step with
        // the eight titles above.
        QStringList l = {L(f.value(0).toString(), 60), R(en.toString(f.value(1).toDouble(), 'f', 2), 18),
                         R(f.value(2).toDate().toString(QStringLiteral("yyyy/MM/dd")), 18),
                         R(en.toString(f.value(3).toDouble(), 'f', 2), 18)};
        for (int i = 4; i < 8; ++i) l << R(moneda(f.value(i)), 18);
        b += l.join(tab) + fin;
    }
    b += fin + fin + QStringLiteral("Cordialmente,") + fin + fin + compania + fin + QStringLiteral("Departamento de compras") +
         fin + telefonos + fin + QStringLiteral("________________________") + fin + pie + fin + firma;
    return b;
}
