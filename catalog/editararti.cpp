/*
 * Loads one ARTICULO row into a client dataset, keeps it in edit, and on saving writes the local
 * table first, then passes the article on to the store, the related companies and the warehouse
 * export. cargue has to succeed first: it sets m_codigo, the key of most other queries here, and
 * the description, group and brand that grabe compares against. Warehouses, branches and
 * specifications bypass the dataset and are written straight to fdm->Velmora, each set in its own
 * transaction, so descarte does not undo them.
 */
#include "catalog/editararti.h"

#include "catalog/dmart.h"
#include "catalog/replica.h"
#include "catalog/tienda.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "catalog/consultasarticulo.h"
#include "shell/dm.h"
#include "shell/exportawms.h"

// Only prepares the dataset: the key parameter has no value until cargue sets it. fdm must already
// exist, because its connection is taken here.
TEditararti::TEditararti() : m_ds(std::make_unique<ClientDataSet>())
{
    m_ds->setConnection(&fdm->Velmora);
    m_ds->setCommandText(QStringLiteral("SELECT * FROM ARTICULO WHERE ARTI_COD = ?"));
    m_ds->setUpdateTable(QStringLiteral("ARTICULO"));
    m_ds->setKeyFields({QStringLiteral("ARTI_COD")});
}

// Defined here because the header only declares ClientDataSet, and unique_ptr needs the complete
// type to delete it.
TEditararti::~TEditararti() = default;

QString TEditararti::modulo_acceso() const
{
    return ConsultasArticulo::modulo_acceso();
}

// VALIDE_ARTICULO turns the trimmed text into a type and an article code. No row, or type 0, means
// not found and returns before the loaded article is touched; a failed query also gives false, but
// without the warning.
bool TEditararti::cargue(const QString &tecleado)
{
    QVariantList r;
    if (!FbConnection::guarded([&] {
        r = fdm->Velmora.selectRow(QStringLiteral("SELECT TIPO, ID FROM VALIDE_ARTICULO(?)"), {tecleado.trimmed()});
    }))
        return false;
    if (r.isEmpty() || r.value(0).toInt() == 0) {
        dialogs().warning(QStringLiteral("Código ") + tecleado + QStringLiteral(" no encontrado"));
        return false;
    }
    m_codigo = r.value(1).toString().trimmed();
    // Closing first makes open run the query with the new key instead of keeping the previous
    // article's row.
    m_ds->close();
    m_ds->setParams({m_codigo});
    if (!FbConnection::guarded([&] {
        m_ds->open();
    }))
        return false;
    m_des = m_ds->text(QStringLiteral("ARTI_DES"));
    m_grupo = m_ds->text(QStringLiteral("GRUP_COD"));
    m_marca = m_ds->text(QStringLiteral("MARC_COD"));
    m_ds->edit();
    return true;
}

// Drops both the edit in progress and changes already posted but not applied, such as those left
// by a failed applyUpdates, then puts the row back in edit so the window can go on with it.
void TEditararti::descarte()
{
    if (!m_ds->active()) return;
    m_ds->cancel();
    m_ds->cancelUpdates();
    m_ds->edit();
}

// The comparison chooses the side and the sort direction puts the closest row first, so the two
// must change together. With codes 10, 20 and 30 and 30 loaded, the previous one needs < with DESC
// to give 20; ASC would give 10.
QString TEditararti::vecino(bool siguiente) const
{
    const bool porCodigo = fdm->orden_articulos == QLatin1String("CODIGO");
    const QString col = porCodigo ? QStringLiteral("ARTI_COD") : QStringLiteral("ARTI_DES");
    const QVariant actual = m_ds->value(col);
    // Ties on the description go by code, so every article is reached.
    const QString sql = porCodigo
                            ? QStringLiteral("SELECT FIRST 1 ARTI_COD FROM ARTICULO WHERE ARTI_COD %1 ? ORDER BY ARTI_COD %2")
                                  .arg(siguiente ? QStringLiteral(">") : QStringLiteral("<"),
                                       siguiente ? QStringLiteral("ASC") : QStringLiteral("DESC"))
                            : QStringLiteral("SELECT FIRST 1 ARTI_COD FROM ARTICULO WHERE ARTI_DES %1 ? OR (ARTI_DES = ? AND ARTI_COD %1 ?) "
                                             "ORDER BY ARTI_DES %2, ARTI_COD %2")
                                  .arg(siguiente ? QStringLiteral(">") : QStringLiteral("<"),
                                       siguiente ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    // The values follow the placeholders: description, description, code. With CABLE, code 20,
    // loaded, the next article is CABLE, code 21, before CLAVO, code 05.
    const QVariantList p = porCodigo ? QVariantList{actual} : QVariantList{actual, actual, m_codigo};
    return fdm->Velmora.scalar(sql, p).toString().trimmed();
}

// Checks only when the setting is exactly SI and the article has a text in ARTI_INVIMA; with that
// column blank, nothing else is asked for. It stops at the first gap, so a level of 0, or a null
// one read as 0, is reported before a blank risk code or ATC code.
QString TEditararti::falta_medicamento() const
{
    if (fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"),
                           QStringLiteral("DATOS DE CONTROL DE MEDICAMENTOS OBLIGATORIOS")) != QLatin1String("SI"))
        return {};
    if (m_ds->text(QStringLiteral("ARTI_INVIMA")).trimmed().isEmpty()) return {};
    if (m_ds->value(QStringLiteral("ARTI_NIVRIES")).toInt() == 0) return QStringLiteral("Debe indicar el nivel de riesgo");
    if (m_ds->text(QStringLiteral("ARTI_INVRIES")).trimmed().isEmpty())
        return QStringLiteral("Debe indicar el código de riesgo del INVIMA");
    if (m_ds->text(QStringLiteral("ARTI_CODATC")).trimmed().isEmpty()) return QStringLiteral("Debe indicar el código ATC del artículo");
    return {};
}

// Column names and values grow in step, so each ? meets its own value. The number of updated rows
// decides the result, which is how an article absent from destino comes back as false.
bool TEditararti::actualice_replica(FbConnection &destino, const QVariantMap &a, bool con_precio)
{
    QStringList cols;
    QVariantList vals;
    auto pon = [&](const char *c) {
        cols << QString::fromLatin1(c) + QStringLiteral(" = ?");
        vals << a.value(QString::fromLatin1(c));
    };
    // Optional columns are set only when they hold a value; the others always.
    auto si_hay = [&](const char *c) {
        // A blank value leaves what the company already has, while pon overwrites even with null:
        // a null MARC_COD changes nothing there, but a null ARTI_CUM clears that column.
        const QVariant v = a.value(QString::fromLatin1(c));
        if (!v.isNull() && !v.toString().trimmed().isEmpty()) pon(c);
    };
    pon("ARTI_DES");
    pon("GRUP_COD");
    si_hay("SUBG_COD");
    si_hay("MARC_COD");
    si_hay("FABR_COD");
    pon("ARTI_DESVAR");
    pon("ARTI_TIPO");
    pon("ARTI_EXIST");
    pon("ARTI_FECHA");
    pon("ARTI_UNIDAD");
    si_hay("ARTI_FOMENTO");
    if (con_precio) pon("ARTI_PRECIO");
    pon("TAIV_COD");
    pon("ARTI_DESCORTA");
    pon("ARTI_CUM");
    pon("ARTI_INVIMA");
    for (const char *c : {"ARTI_CONSUMO", "ARTI_MAX", "ARTI_MIN", "ARTI_DIAS", "ARTI_LARGO", "ARTI_ANCHO", "ARTI_ALTO", "ARTI_PESO",
                          "ARTI_OBS"})
        si_hay(c);
    pon("ESAR_COD");
    // The key goes last because the WHERE placeholder comes after those of the SET list.
    vals << a.value(QStringLiteral("ARTI_COD"));
    return destino.execute(QStringLiteral("UPDATE ARTICULO SET ") + cols.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE ARTI_COD = ?"),
                           vals) > 0;
}

// Rights and medicine data are checked before anything is written, and copies go out only after
// the local save, so a refused or failed save publishes nothing. Lack of access discards the
// edits; missing data or a failed write keeps them for correction. Hecho means the local save went
// through, even when some companies were left queued.
TEditararti::Grabado TEditararti::grabe()
{
    if (!fdm->valide_acceso(modulo_acceso(), 0)) {
        dialogs().info(QStringLiteral("Acceso no permitido. NO se grabarán los cambios."));
        descarte();
        return Grabado::SinAcceso;
    }
    // Required medicine data refuse the save.
    const QString falta = falta_medicamento();
    if (!falta.isEmpty()) {
        dialogs().info(falta);
        return Grabado::Rechazado;
    }
    // Posting is skipped in Browse and applying is skipped without pending changes, but an
    // unchanged article still goes on to be published and replicated.
    if (m_ds->state() != ClientDataSet::Browse && !m_ds->post()) return Grabado::Error;
    if (m_ds->changeCount() > 0 && m_ds->applyUpdates(0) > 0) {
        m_ds->edit();
        return Grabado::Error;
    }
    // Must be worked out before the reference values are refreshed at the end. A change of price
    // alone gives false, a change of group gives true.
    const bool cambio = m_ds->text(QStringLiteral("ARTI_DES")) != m_des || m_ds->text(QStringLiteral("GRUP_COD")) != m_grupo ||
                        m_ds->text(QStringLiteral("MARC_COD")) != m_marca;
    TTienda::publique(m_codigo, cambio);

    if (TReplica::replicar_articulos()) {
        QVariantMap a;
        // Keyed by column name because actualice_replica looks its values up by name, not by
        // position.
        for (int i = 0; i < m_ds->fieldCount(); ++i) a.insert(m_ds->field(i).name, m_ds->value(i));
        const bool precio = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"),
                                               QStringLiteral("INCLUIR PRECIO MINIMO EN LA REPLICACION DEL ARTICULO")) ==
                            QLatin1String("SI");
        QStringList faltantes;
        TReplica::replique(QStringLiteral("A"), {m_codigo}, [&](FbConnection &destino, const TReplica::Compania &c) {
            // A company that lacks the article is queued for the retry and named, not skipped silently.
            if (!actualice_replica(destino, a, precio)) {
                TReplica::encole(0, m_codigo, c.codigo, QStringLiteral("A"), c.servidor);
                faltantes << c.nombre;
            }
        }, [](const QString &t) { if (fdm->barra_estado) fdm->barra_estado(t); });
        // The retry of pending rows uses this same connection, so it is closed when the round
        // ends.
        fdm->ConReplica.disconnect();
        if (!faltantes.isEmpty())
            dialogs().info(QStringLiteral("El artículo ") + m_codigo + QStringLiteral(" no existe en ") +
                           faltantes.join(QStringLiteral(", ")) + QStringLiteral("; quedó pendiente de replicar."));
    }
    Texportawms::publique_articulo(m_codigo);
    // The saved values become the new reference, so a second save without further edits passes
    // false to the store.
    m_des = m_ds->text(QStringLiteral("ARTI_DES"));
    m_grupo = m_ds->text(QStringLiteral("GRUP_COD"));
    m_marca = m_ds->text(QStringLiteral("MARC_COD"));
    m_ds->edit();
    return Grabado::Hecho;
}

// Sorts by date and then time, newest first. The first eight characters of a time such as
// 09:05:07.123 leave 09:05:07; an article without audit rows gets the bare label.
QString TEditararti::auditoria() const
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUDI_FECHA, AUDI_HORA, AUDI_USUARIO FROM AUDITORIA WHERE TIDO_COD = 101 AND "
                       "AUDI_OPER IN ('U', 'I') AND AUDI_COD = ? ORDER BY AUDI_FECHA DESC, AUDI_HORA DESC"),
        {m_codigo});
    if (r.isEmpty()) return QStringLiteral("Registro: ");
    return QStringLiteral("Registro: ") + r[0].toDate().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("-") +
           r[1].toTime().toString(QStringLiteral("HH:mm:ss.zzz")).left(8) + QStringLiteral(" ") + r[2].toString();
}

// A null fdmart gives the same false as an article without movements.
bool TEditararti::tiene_movimiento() const
{
    return fdmart && fdmart->tiene_movimiento(m_codigo);
}

QList<QPair<QString, int>> TEditararti::bodegas() const
{
    QList<QPair<QString, int>> r;
    for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT BODE_COD, SUCU_ID FROM ARTICULO_BODEGA WHERE ARTI_COD = ? "
                                                            "ORDER BY BODE_COD"),
                                             {m_codigo}))
        r.append({f.value(0).toString().trimmed(), f.value(1).toInt()});
    return r;
}

// Replaces the whole set: a warehouse left out of filas loses its row, and an empty list leaves
// none. The delete, the inserts and the purchase warehouse share one transaction with the commit
// last, so an error on the way commits none of them and returns false.
bool TEditararti::grabe_bodegas(const QList<QPair<QString, int>> &filas, const QString &bodega_compras)
{
    if (!FbConnection::guarded([&] {
        FbTransaction t(fdm->Velmora);
        FbQuery d(fdm->Velmora, t);
        d.prepare(QStringLiteral("DELETE FROM ARTICULO_BODEGA WHERE ARTI_COD = ?"));
        d.bindAll({m_codigo});
        d.execute();
        FbQuery i(fdm->Velmora, t);
        i.prepare(QStringLiteral("INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, SUCU_ID) VALUES (?, ?, ?)"));
        for (const auto &f : filas) {
            // The insert is prepared once and reused, so the previous row's values are cleared
            // before the next three are bound.
            i.clearBindings();
            i.bindAll({m_codigo, f.first, f.second});
            i.execute();
        }
        FbQuery a(fdm->Velmora, t);
        a.prepare(QStringLiteral("UPDATE ARTICULO SET ARTI_BODCMP = ? WHERE ARTI_COD = ?"));
        // An empty choice is stored as NULL, not as an empty code.
        a.bindAll({bodega_compras.isEmpty() ? QVariant() : QVariant(bodega_compras), m_codigo});
        a.execute();
        t.commit();
    }))
        return false;
    return true;
}

QList<int> TEditararti::sucursales() const
{
    QList<int> r;
    for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT SUCU_ID FROM ARTICULOS_SUCURSAL WHERE ARTI_COD = ? ORDER BY SUCU_ID"),
                                             {m_codigo}))
        r << f.value(0).toInt();
    return r;
}

// Works like grabe_bodegas: delete and inserts commit together, and an empty list leaves the
// article with no branches.
bool TEditararti::grabe_sucursales(const QList<int> &filas)
{
    if (!FbConnection::guarded([&] {
        FbTransaction t(fdm->Velmora);
        FbQuery d(fdm->Velmora, t);
        d.prepare(QStringLiteral("DELETE FROM ARTICULOS_SUCURSAL WHERE ARTI_COD = ?"));
        d.bindAll({m_codigo});
        d.execute();
        FbQuery i(fdm->Velmora, t);
        i.prepare(QStringLiteral("INSERT INTO ARTICULOS_SUCURSAL (ARTI_COD, SUCU_ID) VALUES (?, ?)"));
        for (int s : filas) {
            i.clearBindings();
            i.bindAll({m_codigo, s});
            i.execute();
        }
        t.commit();
    }))
        return false;
    return true;
}

// A null type reads as 2, the default of the struct. Sorting by id after the item number keeps
// rows that share a number in a steady order.
QList<TEditararti::Especificacion> TEditararti::especificaciones() const
{
    QList<Especificacion> r;
    for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT ARES_ID, ARES_ITEM, ARES_NOMBRE, ARES_TIPO, ARES_OPCIONES "
                                                            "FROM ARTICULO_ESPEC WHERE ARTI_COD = ? ORDER BY ARES_ITEM, ARES_ID"),
                                             {m_codigo}))
        r.append({f.value(0).toInt(), f.value(1).toInt(), f.value(2).toString(), f.value(3).isNull() ? 2 : f.value(3).toInt(),
                  f.value(4).toString()});
    return r;
}

// Counts stored rows only; items added to a list that has not been saved yet are not seen.
int TEditararti::ultimo_item_especificacion() const
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT COALESCE(MAX(ARES_ITEM), 0) FROM ARTICULO_ESPEC WHERE ARTI_COD = ?"),
                               {m_codigo})
        .toInt();
}

// Compares the list with the stored ids and deletes, updates or inserts accordingly, in one
// transaction. With 4, 5 and 6 stored and a list of 4, 6 and a new row with id 0, row 5 is
// deleted, 4 and 6 are updated and the new row is inserted. Existing rows keep their ids, unlike a
// full delete and insert.
bool TEditararti::grabe_especificaciones(const QList<Especificacion> &filas)
{
    if (!FbConnection::guarded([&] {
        FbTransaction t(fdm->Velmora);
        QList<int> quedan;
        for (const Especificacion &e : filas)
            if (e.id > 0) quedan << e.id;
        FbQuery leidas(fdm->Velmora, t);
        leidas.prepare(QStringLiteral("SELECT ARES_ID FROM ARTICULO_ESPEC WHERE ARTI_COD = ?"));
        leidas.bindAll({m_codigo});
        leidas.open();
        // The ids to remove are collected first, so the cursor is closed before the deletes touch
        // the table it reads.
        QList<int> borrar;
        while (leidas.next())
            if (!quedan.contains(leidas.value(0).toInt())) borrar << leidas.value(0).toInt();
        leidas.close();
        FbQuery d(fdm->Velmora, t);
        // Matching the article as well as the id keeps rows of other articles out of reach; the
        // update does the same.
        d.prepare(QStringLiteral("DELETE FROM ARTICULO_ESPEC WHERE ARES_ID = ? AND ARTI_COD = ?"));
        for (int id : std::as_const(borrar)) {
            d.clearBindings();
            d.bindAll({id, m_codigo});
            d.execute();
        }
        FbQuery u(fdm->Velmora, t);
        u.prepare(QStringLiteral("UPDATE ARTICULO_ESPEC SET ARES_ITEM = ?, ARES_NOMBRE = ?, ARES_TIPO = ?, ARES_OPCIONES = ? "
                                 "WHERE ARES_ID = ? AND ARTI_COD = ?"));
        FbQuery n(fdm->Velmora, t);
        n.prepare(QStringLiteral("SELECT ID FROM CAMBIE_ID_ESPEC"));
        FbQuery i(fdm->Velmora, t);
        i.prepare(QStringLiteral("INSERT INTO ARTICULO_ESPEC (ARES_ID, ARTI_COD, ARES_ITEM, ARES_NOMBRE, ARES_TIPO, ARES_OPCIONES) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        // Blank texts are stored as NULL; others are kept as typed, outer spaces included.
        auto texto = [](const QString &v) { return v.trimmed().isEmpty() ? QVariant() : QVariant(v); };
        for (const Especificacion &e : filas) {
            if (e.id > 0) {
                u.clearBindings();
                u.bindAll({e.item, texto(e.nombre), e.tipo, texto(e.opciones), e.id, m_codigo});
                u.execute();
                continue;
            }
            // Opened once for each new row to obtain its id, and closed so the next new row can
            // run it again.
            n.open();
            const int id = n.next() ? n.value(0).toInt() : 0;
            n.close();
            i.clearBindings();
            i.bindAll({id, m_codigo, e.item, texto(e.nombre), e.tipo, texto(e.opciones)});
            i.execute();
        }
        t.commit();
    }))
        return false;
    return true;
}

// Sets the flag in the dataset only: it reaches the table with the next grabe, and descarte drops
// it. Without an open article nothing happens.
void TEditararti::marque_cambio_precio_iva()
{
    if (!m_ds->active()) return;
    if (m_ds->state() == ClientDataSet::Browse) m_ds->edit();
    m_ds->setValue(QStringLiteral("ARTI_CAMBPRECIVA"), QStringLiteral("S"));
}

// The comparison is strict, so an exact match is passed over: with CABLE and CABLE UTP stored,
// CABLE gives the code of CABLE UTP. Among equal descriptions the lowest code wins.
QString TEditararti::despues_de(const QString &texto)
{
    return fdm->Velmora
        .scalar(QStringLiteral("SELECT FIRST 1 ARTI_COD FROM ARTICULO WHERE ARTI_DES > ? ORDER BY ARTI_DES, ARTI_COD"), {texto})
        .toString()
        .trimmed();
}
