/*
 * Reads and writes the INTERFAZ_INVENTARIO records together with their account lines and NIIF row.
 * Tinterfaces works on the list and deletes or copies with direct SQL, while Tinterfaz holds one
 * record in three data sets that are edited in memory and sent through the header's applyUpdates.
 * One of the abra_ methods must run before fields are set or grabe is called, since it opens the
 * header and lets prepare attach the details. A new record carries id 0 until grabe obtains the
 * real one. Both classes take their connection from the global fdm, which must exist before they
 * are built.
 */
#include "accounting/interfaces.h"

#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "shell/principal.h"

namespace {
// The database procedure hands out the number; nothing is derived from the rows on screen. Its
// first output column is the id, and a null there would read as 0.
int id_nuevo()
{
    FbQuery q(fdm->Velmora);
    q.prepare(QStringLiteral("EXECUTE PROCEDURE CAMBIE_ID_INTINVENTARIO"));
    q.execute();
    return q.value(0).toInt();
}

// Without a main window the user known to the data module is taken. The callers cut the result to
// 10 characters before it goes into ININ_USUARIO.
QString usuario_actual()
{
    return principal ? principal->codigo_usuario : fdm->usuario;
}
} // namespace

Tinterfaces::Tinterfaces(QObject *parent) : QObject(parent), lista(this, &fdm->Velmora)
{
    lista.setObjectName(QStringLiteral("QInterfaces"));
    fdm->ConfigurarProviders(this);
    lista.setPacketRecords(-1);
    // The join leaves out an interface whose document type does not exist. Ending the order with
    // inin_id keeps interfaces of the same type and prefix in a fixed sequence.
    lista.setCommandText(QStringLiteral("select inin_id, inin_nombre, pref_pre, tido_nomlargo, tico_cod, prco_pref, "
                                        "inin_confirmar, i.tido_cod from interfaz_inventario i, tipo_documento t "
                                        "where t.tido_cod = i.tido_cod order by tido_nomlargo, pref_pre, inin_id"));
}

void Tinterfaces::recargue()
{
    // The id has to be taken before close, when the current row can still be read. On the first
    // call, or with an empty list, the value stays invalid and no row is searched for afterwards.
    const QVariant actual = lista.active() && !lista.isEmpty() ? lista.value(QStringLiteral("ININ_ID")) : QVariant();
    lista.close();
    lista.open();
    if (actual.isValid()) lista.locate(QStringLiteral("ININ_ID"), actual);
}

bool Tinterfaces::elimine()
{
    // A missing id reads as 0, so this refuses both an empty list and a row that has no stored
    // record behind it.
    if (lista.isEmpty() || lista.value(QStringLiteral("ININ_ID")).toInt() <= 0) return false;
    if (!dialogs().yesNo(QStringLiteral("Esta seguro de borrar la interfaz de ") + lista.text(QStringLiteral("TIDO_NOMLARGO")) +
                         QLatin1Char(' ') + lista.text(QStringLiteral("PREF_PRE")) + QLatin1Char('?')))
        return false;
    // A database error ends in a false result here, and the list is then left as it was, still on
    // the same interface.
    if (!FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("delete from interfaz_inventario where inin_id = ?"),
                             {lista.value(QStringLiteral("ININ_ID"))});
    }))
        return false;
    // The remembered id no longer exists at this point, so recargue does not find it again.
    recargue();
    return true;
}

// The lookup goes by the type's long name within the INVENTARIO module, so types that share a name
// contribute their prefixes together. The interface's own prefix is not left out of the result.
QStringList Tinterfaces::prefijos_copia()
{
    QStringList out;
    if (lista.isEmpty()) return out;
    const auto filas = fdm->Velmora.select(
        QStringLiteral("select p.pref_pre, d.tido_cod from prefijos p, tipo_documento d where d.tido_cod = p.tido_cod "
                       "and d.tido_modulo = 'INVENTARIO' and d.tido_nomlargo = ? order by p.pref_pre"),
        {lista.value(QStringLiteral("TIDO_NOMLARGO"))});
    for (const auto &f : filas) out << f[0].toString();
    return out;
}

// Here o is the id of the source interface and q the target prefix. Each insert selects the source
// rows and replaces only what must differ, so no values travel through the program.
int Tinterfaces::copie(int o, const QString &q)
{
    return FbConnection::guarded([&] {
        // The transaction lives inside the guarded call, and commit is its last step. An exception
        // from any of the inserts skips the commit, and the caller receives 0.
        FbTransaction tra(fdm->Velmora);
        // The id is drawn once, before the inserts, because the header, the NIIF row and the
        // account lines all have to carry the same one.
        const int n = id_nuevo();
        fdm->Velmora.execute(
            QStringLiteral("INSERT INTO INTERFAZ_INVENTARIO (ININ_ID, TIDO_COD, PREF_PRE, ININ_NOMBRE, ININ_CTACIERRE, "
                           "ININ_BASE, ININ_CONSUMO, ININ_TOTAL, ININ_CONFIRMAR, TICO_COD, PRCO_PREF, ININ_IVAV, "
                           "ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO, ININ_CENTRO, ININ_USUARIO, ININ_CODPROY, "
                           "ININ_CODCENT) SELECT ?, TIDO_COD, ?, ININ_NOMBRE, ININ_CTACIERRE, ININ_BASE, ININ_CONSUMO, "
                           "ININ_TOTAL, ININ_CONFIRMAR, TICO_COD, PRCO_PREF, ININ_IVAV, ININ_CTABASE, ININ_CTAIVA, "
                           "ININ_CTACONSUMO, ININ_CENTRO, ?, ININ_CODPROY, ININ_CODCENT FROM INTERFAZ_INVENTARIO "
                           "WHERE ININ_ID = ?"),
            {n, q, usuario_actual().left(10), o});
        // A source without a NIIF row makes this insert nothing, which is not an error; the copy
        // simply has none either.
        fdm->Velmora.execute(
            QStringLiteral("INSERT INTO INTERFAZ_INVENTARIO_NIIF (ININ_ID, ININ_CTACIERRE, ININ_BASE, ININ_CONSUMO, "
                           "ININ_TOTAL, ININ_IVAV, ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO) SELECT ?, ININ_CTACIERRE, "
                           "ININ_BASE, ININ_CONSUMO, ININ_TOTAL, ININ_IVAV, ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO "
                           "FROM INTERFAZ_INVENTARIO_NIIF WHERE ININ_ID = ?"),
            {n, o});
        // The item numbers are kept as they are. They cannot clash, since the key is the id plus
        // the item and the id is new.
        fdm->Velmora.execute(
            QStringLiteral("INSERT INTO INTERFAZ_INVENTARIO_CTAS (ININ_ID, INIC_ITEM, INIC_CUENTA, INIC_BASE, INIC_PORC, "
                           "INIC_VALOR, INIC_DB) SELECT ?, INIC_ITEM, INIC_CUENTA, INIC_BASE, INIC_PORC, INIC_VALOR, "
                           "INIC_DB FROM INTERFAZ_INVENTARIO_CTAS WHERE ININ_ID = ?"),
            {n, o});
        tra.commit();
        return n;
    }).value_or(0);
}

// ---- one interface -------------------------------------------------------------------------------

Tinterfaz::Tinterfaz(QObject *parent)
    : QObject(parent), encabezado(this, &fdm->Velmora), cuentas(this, &fdm->Velmora), niif(this, &fdm->Velmora)
{
    encabezado.setObjectName(QStringLiteral("TInterfaz"));
    cuentas.setObjectName(QStringLiteral("TInterfazctas"));
    niif.setObjectName(QStringLiteral("TInterfazniif"));
    fdm->ConfigurarProviders(this);
    for (ClientDataSet *ds : {&encabezado, &cuentas, &niif}) ds->setPacketRecords(-1);
    // Both lists of choices are read once, at construction, so types added later appear only in a
    // new object.
    for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT TIDO_COD, TIDO_NOMLARGO FROM TIPO_DOCUMENTO WHERE "
                                                            "TIDO_MODULO = 'INVENTARIO' AND TIDO_INVE = 'S' ORDER BY TIDO_COD")))
        documentos.append({f[0].toInt(), f[1].toString()});
    for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT TICO_COD, TICO_NOM FROM TIPO_COMPROBANTE ORDER BY TICO_COD")))
        comprobantes.append({f[0].toString(), f[1].toString()});
}

// The order matters to elija_documento, which takes the first element as the default prefix.
QStringList Tinterfaz::prefijos(int tipo) const
{
    QStringList out;
    for (const auto &f : fdm->Velmora.select(
             QStringLiteral("SELECT PREF_PRE FROM PREFIJOS WHERE TIDO_COD = ? ORDER BY PREF_PRE"), {tipo}))
        out << f[0].toString();
    return out;
}

QStringList Tinterfaz::prefijos_conta(const QString &tico) const
{
    QStringList out;
    for (const auto &f : fdm->Velmora.select(
             QStringLiteral("SELECT PRCO_PREF FROM PREFIJOS_CONTA WHERE TICO_COD = ? ORDER BY PRCO_PREF"), {tico}))
        out << f[0].toString();
    return out;
}

// Must run after the header is open and on its row, because the details are filtered by the
// header's id. It also installs the rules for new and posted account lines.
void Tinterfaz::prepare()
{
    // A header still being inserted is read even if the set counts as empty. Its id is 0 then, and
    // the details open on that 0.
    const int id = encabezado.isEmpty() && encabezado.state() != ClientDataSet::Insert
                       ? 0
                       : encabezado.value(QStringLiteral("ININ_ID")).toInt();
    cuentas.setCommandText(QStringLiteral("SELECT * FROM INTERFAZ_INVENTARIO_CTAS WHERE ININ_ID = ? ORDER BY INIC_ITEM"));
    cuentas.setParams({id});
    cuentas.setUpdateTable(QStringLiteral("INTERFAZ_INVENTARIO_CTAS"));
    cuentas.setKeyFields({QStringLiteral("ININ_ID"), QStringLiteral("INIC_ITEM")});
    // The number proposed is item + 1, but item itself is not raised here. With item at 3 the new
    // line gets 4; if it is cancelled, the next one gets 4 again.
    cuentas.onNewRecord = [this](ClientDataSet &d) {
        d.setValue(QStringLiteral("ININ_ID"), encabezado.value(QStringLiteral("ININ_ID")));
        d.setValue(QStringLiteral("INIC_ITEM"), item + 1);
        d.setValue(QStringLiteral("INIC_DB"), QStringLiteral("S"));
        d.setValue(QStringLiteral("INIC_BASE"), QStringLiteral("Subtotal"));
    };
    // Account lines are refused until the header has its prefix, name, voucher type and voucher
    // prefix.
    cuentas.beforePost = [this](ClientDataSet &d) {
        if (encabezado.text(QStringLiteral("PREF_PRE")).isEmpty() || encabezado.text(QStringLiteral("ININ_NOMBRE")).isEmpty() ||
            encabezado.text(QStringLiteral("TICO_COD")).isEmpty() || encabezado.text(QStringLiteral("PRCO_PREF")).isEmpty()) {
            dialogs().info(QStringLiteral("Debe indicar el prefijo del documento, nombre de interfaz y tipo y prefijo "
                                          "contable."));
            return false;
        }
        item = std::max(item, d.value(QStringLiteral("INIC_ITEM")).toInt());
        return true;
    };
    cuentas.open();
    niif.setCommandText(QStringLiteral("SELECT * FROM INTERFAZ_INVENTARIO_NIIF WHERE ININ_ID = ?"));
    niif.setParams({id});
    niif.setUpdateTable(QStringLiteral("INTERFAZ_INVENTARIO_NIIF"));
    niif.setKeyFields({QStringLiteral("ININ_ID")});
    niif.open();
    // With the details linked to the header, grabe calls applyUpdates on the header alone.
    encabezado.addDetail(&cuentas, {QStringLiteral("ININ_ID")}, {QStringLiteral("ININ_ID")});
    encabezado.addDetail(&niif, {QStringLiteral("ININ_ID")}, {QStringLiteral("ININ_ID")});
}

void Tinterfaz::abra_nueva()
{
    nueva = true;
    item = 0;
    // This query is meant to bring the columns without rows, so that append has a structure to
    // work on.
    encabezado.setCommandText(QStringLiteral("SELECT * FROM INTERFAZ_INVENTARIO WHERE ININ_ID = -1"));
    encabezado.setUpdateTable(QStringLiteral("INTERFAZ_INVENTARIO"));
    encabezado.setKeyFields({QStringLiteral("ININ_ID")});
    encabezado.open();
    encabezado.append();
    // The 0 marks a record that has not received its id; grabe tests for it.
    encabezado.setValue(QStringLiteral("ININ_ID"), 0);
    encabezado.setValue(QStringLiteral("ININ_BASE"), QStringLiteral("A"));
    encabezado.setValue(QStringLiteral("ININ_IVAV"), QStringLiteral("N"));
    encabezado.setValue(QStringLiteral("ININ_CONSUMO"), QStringLiteral("N"));
    encabezado.setValue(QStringLiteral("ININ_TOTAL"), QStringLiteral("T"));
    encabezado.setValue(QStringLiteral("ININ_CONFIRMAR"), QStringLiteral("N"));
    encabezado.setValue(QStringLiteral("ININ_EQUIVALENCIA"), QStringLiteral("N"));
    encabezado.setValue(QStringLiteral("ININ_CENTRO"), QStringLiteral("B"));
    encabezado.setValue(QStringLiteral("ININ_USUARIO"), usuario_actual().left(10));
    // The first type of each list is preselected along with its first prefix. If it has none, the
    // user gets the message and the form still opens.
    if (!documentos.isEmpty()) elija_documento(documentos.first().first);
    if (!comprobantes.isEmpty()) elija_comprobante(comprobantes.first().first);
    prepare();
}

bool Tinterfaz::abra_existente()
{
    nueva = false;
    const int id = fdm->id_interfaz.toInt();
    // The id is handed over through the data module and cleared at once, so a later opening does
    // not pick it up again.
    fdm->id_interfaz.clear();
    encabezado.setCommandText(QStringLiteral("SELECT * FROM INTERFAZ_INVENTARIO WHERE ININ_ID = ?"));
    encabezado.setParams({id});
    encabezado.setUpdateTable(QStringLiteral("INTERFAZ_INVENTARIO"));
    encabezado.setKeyFields({QStringLiteral("ININ_ID")});
    encabezado.open();
    // When the record is gone, the method leaves before prepare, and the details are not opened.
    if (encabezado.isEmpty()) return false;
    encabezado.edit();
    encabezado.setValue(QStringLiteral("ININ_USUARIO"), usuario_actual().left(10));
    // With no lines max gives null, which becomes 0, so the first new line is number 1.
    item = fdm->Velmora.scalar(QStringLiteral("select max(inic_item) from interfaz_inventario_ctas where inin_id = ?"), {id})
               .toInt();
    prepare();
    return true;
}

bool Tinterfaz::elija_documento(int tipo)
{
    encabezado.setValue(QStringLiteral("TIDO_COD"), tipo);
    const QStringList p = prefijos(tipo);
    if (p.isEmpty()) {
        dialogs().info(QStringLiteral("No existen prefijos para el documento seleccionado, no podra crear una interfaz "
                                      "hasta no definir uno."));
        // Clearing the prefix keeps one of the previous type from staying beside the new type. The
        // empty prefix also makes the account lines refuse to post.
        encabezado.setValue(QStringLiteral("PREF_PRE"), QVariant());
        return false;
    }
    encabezado.setValue(QStringLiteral("PREF_PRE"), p.first());
    return true;
}

// Works as elija_documento does, on the accounting side: type and prefix are changed together, and
// the prefix is emptied when the type has none.
bool Tinterfaz::elija_comprobante(const QString &tico)
{
    encabezado.setValue(QStringLiteral("TICO_COD"), tico);
    const QStringList p = prefijos_conta(tico);
    if (p.isEmpty()) {
        dialogs().info(QStringLiteral("No existen prefijos contables para el comprobante seleccionado, no podra crear "
                                      "una interfaz hasta no definir uno."));
        encabezado.setValue(QStringLiteral("PRCO_PREF"), QVariant());
        return false;
    }
    encabezado.setValue(QStringLiteral("PRCO_PREF"), p.first());
    return true;
}

bool Tinterfaz::modo_cambiado(ClientDataSet &ds, const QString &campoModo, const QString &campoCuenta)
{
    if (ds.text(campoModo) == QLatin1String("K")) return true;
    // A row already in Edit or Insert keeps its state; only one at rest has to be opened before
    // its account can be emptied.
    if (ds.state() == ClientDataSet::Browse) ds.edit();
    ds.setValue(campoCuenta, QVariant());
    return false;
}

void Tinterfaz::asegure_niif()
{
    // Checking for a row still being inserted, as well as a stored one, lets this be called on
    // every edit without adding a second row.
    if (!niif.isEmpty() || niif.state() == ClientDataSet::Insert) return;
    niif.append();
    niif.setValue(QStringLiteral("ININ_ID"), encabezado.value(QStringLiteral("ININ_ID")));
    for (const char *c : {"ININ_BASE", "ININ_IVAV", "ININ_CONSUMO", "ININ_TOTAL"})
        niif.setValue(QLatin1String(c), QStringLiteral("N"));
}

bool Tinterfaz::nueva_cuenta()
{
    return cuentas.append();
}

// Details are posted first, then the id is settled, then the header is posted and everything is
// applied. A refusal at any of the checked steps returns false with the data still in memory.
bool Tinterfaz::grabe()
{
    if (nueva && encabezado.text(QStringLiteral("ININ_NOMBRE")).isEmpty()) {
        dialogs().info(QStringLiteral("Debe indicar un nombre para la interfaz."));
        return false;
    }
    if (cuentas.state() != ClientDataSet::Browse && !cuentas.post()) return false;
    if (niif.state() != ClientDataSet::Browse && !niif.post()) return false;
    // Only a record never given an id enters here. If applying fails later, the id stays on the
    // header, so the next attempt does not draw another.
    if (encabezado.value(QStringLiteral("ININ_ID")).toInt() == 0) {
        const int id = id_nuevo();
        encabezado.setValue(QStringLiteral("ININ_ID"), id);
        // The lines and the NIIF row follow their header's new id.
        for (ClientDataSet *ds : {&cuentas, &niif}) {
            for (int r = 0; r < ds->recordCount(); ++r) {
                ds->setRecNo(r);
                ds->edit();
                ds->setValue(QStringLiteral("ININ_ID"), id);
                ds->post();
            }
        }
    }
    if (encabezado.state() != ClientDataSet::Browse && !encabezado.post()) return false;
    if (encabezado.applyUpdates(0) != 0) {
        // The header goes back to edit so the user can correct it and save again; nueva keeps its
        // value because nothing was accepted.
        encabezado.edit();
        return false;
    }
    nueva = false;
    encabezado.edit();
    return true;
}
