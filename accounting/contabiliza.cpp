/*
 * Lets a person review and correct the accounting entry of a document before it is saved. abra
 * loads the header and two sets of lines from one table, local and NIIF, and must run first. Edits
 * act on the page on view, chosen by pagina_niif: campo_cambiado reacts to each changed field, and
 * the Tlineascomprobante rules check a line before it is posted. grabar then checks both books and
 * applies the header with its lines. A refusal on the way switches confirmacion_automatica off.
 */
#include "accounting/contabiliza.h"

#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <cmath>

namespace {
// A lone double quote typed in a field works as a ditto mark: campo_cambiado replaces it with the
// default third party or with the remembered concept or reference.
const QString kQuote = QStringLiteral("\"");

double num(const QVariant &v)
{
    return v.isValid() ? v.toDouble() : 0.0;
}

qint64 enCentavos(double v)
{
    // Amounts are compared as whole cents because sums of doubles carry tiny remainders: 0.1 + 0.2
    // is not equal to 0.3 as a double, yet both give 30 here.
    return std::llround(v * 100.0);
}

// The review rounds amounts to cents, insists on an amount per line and refuses an amount
// without an account.
Tlineascomprobante::Politica politica_revision()
{
    Tlineascomprobante::Politica p;
    p.centavos = true;
    p.exige_valor = true;
    p.valor_sin_cuenta = true;
    return p;
}
} // namespace

Tcontabiliza::Tcontabiliza(QObject *parent)
    : QObject(parent), encabezado(this, &fdm->Velmora), local(this, &fdm->Velmora), niif(this, &fdm->Velmora),
      m_reglasLocal(local, false, Tlineascomprobante::campos_contabilizacion(), politica_revision()),
      m_reglasNiif(niif, true, Tlineascomprobante::campos_contabilizacion(), politica_revision())
{
    encabezado.setObjectName(QStringLiteral("Encabezado"));
    local.setObjectName(QStringLiteral("Local"));
    niif.setObjectName(QStringLiteral("Niif"));
    fdm->ConfigurarProviders(this);
    encabezado.setPacketRecords(-1);
    local.setPacketRecords(-1);
    niif.setPacketRecords(-1);
}

QString Tcontabiliza::config(const QString &cat, const QString &prop)
{
    return fdm->configuracion(QStringLiteral("CONTABILIDAD"), cat, prop);
}

bool Tcontabiliza::es_niif(const ClientDataSet &ds, int fila)
{
    const int c = ds.fieldIndex(QStringLiteral("CNDE_ITEM"));
    // A negative fila means the current row. The item number alone tells the book: 99999 is still
    // local and 100000 is already NIIF, the same limit that prepare uses in its queries.
    const QVariant v = fila < 0 ? ds.value(c) : ds.rowValue(fila, c);
    return v.toInt() > 99999;
}

// Opens one of the two sets of lines and attaches the handlers that check, complete and describe
// its rows. idcnt must already hold the header's key.
void Tcontabiliza::prepare(ClientDataSet &ds, bool enNiif)
{
    ds.setCommandText(enNiif ? QStringLiteral("SELECT * FROM CONTABILIZACION_DET WHERE CNTB_ID = :CNTB_ID AND "
                                              "CNDE_ITEM >= 100000 ORDER BY CNDE_ITEM")
                             : QStringLiteral("SELECT * FROM CONTABILIZACION_DET WHERE CNTB_ID = :CNTB_ID AND "
                                              "CNDE_ITEM < 100000 ORDER BY CNDE_ITEM"));
    ds.setParam(QStringLiteral("CNTB_ID"), idcnt);
    ds.setUpdateTable(QStringLiteral("CONTABILIZACION_DET"));
    ds.setKeyFields({QStringLiteral("CNTB_ID"), QStringLiteral("CNDE_ITEM")});
    ds.beforePost = [this](ClientDataSet &d) { return valide_linea(d); };
    ds.onFieldChange = [this](ClientDataSet &d, const DsField &f) { campo_cambiado(d, f); };
    ds.afterScroll = [this](ClientDataSet &d) {
        // The names are cleared first so that a row without account or third party doesn't show
        // those of the row before. Both sets share these two fields, so only the page on view
        // fills them.
        nombre_cuenta.clear();
        nombre_tercero.clear();
        if (d.isEmpty() || &d != &lineas()) return;
        const QString cta = d.text(QStringLiteral("CNDE_CUENTA"));
        if (!cta.isEmpty()) {
            nombre_cuenta = fdm->Velmora
                                .scalar(es_niif(d) ? QStringLiteral("SELECT CUEN_NOM FROM CUENTAS_NIIF WHERE CUEN_COD = ?")
                                                   : QStringLiteral("SELECT CUEN_NOM FROM CUENTAS WHERE CUEN_COD = ?"),
                                        {cta})
                                .toString();
        }
        nombre_tercero = nombre_tercero_de(d.text(QStringLiteral("CNDE_TERC")));
    };
    ds.open();
}

// Loads the entry of a document and returns whether there is something to review. The header is
// read first because its key selects the lines, the links and the item counters.
bool Tcontabiliza::abra(int tipo_documento, int id_documento)
{
    tipo = tipo_documento;
    id = id_documento;
    abierta = false;

    encabezado.setCommandText(QStringLiteral("SELECT * FROM CONTABILIZACION WHERE CNTB_TIPOREF = :TIPO AND "
                                             "CNTB_IDREF = :ID ORDER BY CNTB_ID"));
    encabezado.setParam(QStringLiteral("TIPO"), tipo);
    encabezado.setParam(QStringLiteral("ID"), id);
    encabezado.setUpdateTable(QStringLiteral("CONTABILIZACION"));
    encabezado.setKeyFields({QStringLiteral("CNTB_ID")});
    encabezado.open();
    // When the document has several headers, idcnt takes the lowest CNTB_ID; with none it is 0.
    idcnt = encabezado.isEmpty() ? 0 : encabezado.value(QStringLiteral("CNTB_ID")).toInt();
    prepare(local, false);
    prepare(niif, true);
    encabezado.addDetail(&local, {QStringLiteral("CNTB_ID")}, {QStringLiteral("CNTB_ID")});
    encabezado.addDetail(&niif, {QStringLiteral("CNTB_ID")}, {QStringLiteral("CNTB_ID")});

    // Each book counts its items apart, continuing from the highest one stored. If the last local
    // item is 7, the next new line gets 8.
    const QVariant maxLocal = fdm->Velmora.scalar(
        QStringLiteral("SELECT MAX(CNDE_ITEM) FROM CONTABILIZACION_DET WHERE CNDE_ITEM < 100000 AND CNTB_ID = ?"), {idcnt});
    contador_local = maxLocal.isValid() ? maxLocal.toInt() : 1;
    const QVariant maxNiif = fdm->Velmora.scalar(
        QStringLiteral("SELECT MAX(CNDE_ITEM) FROM CONTABILIZACION_DET WHERE CNDE_ITEM > 100000 AND CNTB_ID = ?"), {idcnt});
    contador_niif = maxNiif.isValid() ? maxNiif.toInt() : 100001;

    // With no local lines and the window not asked for, there is nothing to show: abierta stays
    // false, and neither the settings nor the picks below are touched.
    if (local.isEmpty() && !fdm->mostrar_contabilizacion) return false;

    cerrar_sin_grabar = config(QStringLiteral("GENERAL"),
                               QStringLiteral("PERMITIR CERRAR LA VENTANA DE CONTABILIZACION SIN GRABAR EL COMPROBANTE")) ==
                        QLatin1String("SI");
    niif_habilitado = config(QStringLiteral("GENERAL"),
                             QStringLiteral("GENERAR COMPROBANTES DE NIIF POR INTERFAZ O EQUIVALENCIAS")) ==
                      QLatin1String("INTERFAZ");
    filtrar_centros = config(QStringLiteral("COMPROBANTES"), QStringLiteral("FILTRAR CENTROS DE COSTO POR AGENCIA")) ==
                      QLatin1String("SI");
    descuadre_permitido =
        config(QStringLiteral("GENERAL"), QStringLiteral("PERMITIR COMPROBANTES DESCUADRADOS")) == QLatin1String("SI");
    abierta = true;
    // When the window is not meant to be shown, the entry starts out as confirmed automatically.
    // detenga, valide_linea and a failed save take that back.
    confirmacion_automatica = !fdm->mostrar_contabilizacion;

    // The picks live in the shared fdmcnt, so one left by another window is cleared before this
    // one starts.
    fdmcnt->cuenta_elegida.clear();
    fdmcnt->proyecto_elegido.clear();
    fdmcnt->centro_elegido.clear();
    fdmcnt->plantilla_elegida.clear();
    fdmcnt->activo_actual.clear();
    // Only the value "2649" opens the local page; any other, a blank one included, opens the NIIF
    // page.
    muestre_pagina(config(QStringLiteral("GENERAL"),
                          QStringLiteral("MOSTRAR VENTANAS 2649 O NIIF INICIALMENTE AL REGISTRAR COMPROBANTES Y "
                                         "HACER CONSULTAS")) != QLatin1String("2649"));
    nombre_mandante = nombre_tercero_de(encabezado.text(QStringLiteral("CNTB_MANDANTE")));
    return true;
}

void Tcontabiliza::muestre_pagina(bool enNiif)
{
    pagina_niif = enNiif;
    // Changing the page moves no row, so the scroll handler is called by hand to bring the names
    // of the new page's current line.
    if (lineas().active() && !lineas().isEmpty() && lineas().afterScroll) lineas().afterScroll(lineas());
}

QString Tcontabiliza::nombre_tercero_de(const QString &nit)
{
    return Tlineascomprobante::nombre_tercero_de(nit);
}

bool Tcontabiliza::nueva_linea()
{
    ClientDataSet &ds = lineas();
    // The line in edit is settled before another is added. If its post is refused, no new line
    // appears and the person stays on it.
    if (ds.state() == ClientDataSet::Edit || ds.state() == ClientDataSet::Insert) {
        if (!poste_linea()) return false;
    }
    if (!ds.append()) return false;
    // The counter moves only once the row exists and never goes back, so a cancelled line leaves a
    // gap in the numbers instead of a repeated key.
    const int item = pagina_niif ? ++contador_niif : ++contador_local;
    // The flag keeps campo_cambiado from treating these initial values as typed ones.
    m_enCambio = true;
    ds.setValue(QStringLiteral("CNTB_ID"), idcnt);
    ds.setValue(QStringLiteral("CNDE_ITEM"), item);
    ds.setValue(QStringLiteral("CNDE_CUENTA"), QString());
    m_enCambio = false;
    nombre_cuenta.clear();
    nombre_tercero.clear();
    fdmcnt->activo_actual.clear();
    return true;
}

bool Tcontabiliza::poste_linea()
{
    ClientDataSet &ds = lineas();
    if (ds.state() != ClientDataSet::Edit && ds.state() != ClientDataSet::Insert) return true;
    // A line without account and with both amounts at zero counts as blank: it is dropped and the
    // call succeeds. With an amount in either column it goes to post and its rules instead.
    if (ds.text(QStringLiteral("CNDE_CUENTA")).isEmpty() && num(ds.value(QStringLiteral("CNDE_DEBITOS"))) == 0 &&
        num(ds.value(QStringLiteral("CNDE_CREDITOS"))) == 0) {
        ds.cancel();
        return true;
    }
    return ds.post();
}

void Tcontabiliza::detenga(const QString &mensaje)
{
    confirmacion_automatica = false;
    dialogs().warning(mensaje); // a refusal: the line stays to be corrected
}

bool Tcontabiliza::valide_linea(ClientDataSet &ds)
{
    if (reglas(ds).valide_linea()) return true;
    // A line refused by the rules needs a person to correct it, so the entry can no longer be
    // confirmed by itself.
    confirmacion_automatica = false;
    return false;
}

void Tcontabiliza::calcule_retencion(ClientDataSet &ds)
{
    double db = 0, cr = 0;
    // When the rule gives no result, the amounts already on the line stay as they were.
    if (!Tlineascomprobante::retencion(num(ds.value(QStringLiteral("CNDE_BASE"))), num(ds.value(QStringLiteral("CNDE_PORC"))),
                                       &Tlineascomprobante::centavos, db, cr))
        return;
    // Each setValue runs campo_cambiado again, where a nonzero debit clears the credit and a
    // nonzero credit clears the debit. The credit is written last, so it prevails.
    ds.setValue(QStringLiteral("CNDE_DEBITOS"), db);
    ds.setValue(QStringLiteral("CNDE_CREDITOS"), cr);
}

// Completes and checks a line as its fields change. The values it writes bring it back here for
// the field written, unless m_enCambio is set. Some branches rely on that second pass and others
// block it, so the flag must be kept as it is around each write.
void Tcontabiliza::campo_cambiado(ClientDataSet &ds, const DsField &f)
{
    if (m_enCambio) return;
    const bool enNiif = es_niif(ds);
    const QString v = ds.value(f.name).toString();
    if (f.name == QLatin1String("CNDE_CUENTA")) {
        if (v.isEmpty()) return;
        // A leading "?" asks for the picker, and the rest of the text starts the search: "?51"
        // passes "51". Without a picker attached the choice is empty.
        if (v.startsWith(QLatin1Char('?'))) {
            QString elegida = elegir_cuenta ? elegir_cuenta(enNiif, v.mid(1)) : QString();
            // Nothing chosen (Esc in the picker): a stored line keeps the account it had.
            if (elegida.isEmpty() && ds.state() == ClientDataSet::Edit)
                elegida = ds.storedValue(ds.recNo(), ds.fieldIndex(f.name)).toString();
            // Written with the flag off on purpose: the chosen account comes back through this
            // branch, where it is validated and its name is read.
            ds.setValue(f.name, elegida);
            return;
        }
        const bool ok = enNiif ? fdmcnt->valide_cuenta_niif(v) : fdmcnt->valide_cuenta(v);
        if (ok) {
            nombre_cuenta = enNiif ? fdmcnt->nom_cuenta_niif(v) : fdmcnt->nom_cuenta(v);
        } else {
            nombre_cuenta.clear();
            // An account that fails validation is emptied; the second pass sees the empty text and
            // stops there.
            ds.setValue(f.name, QString());
        }
    } else if (f.name == QLatin1String("CNDE_TERC")) {
        if (v.isEmpty()) return;
        if (v.startsWith(QLatin1Char('?'))) {
            const QString nit = elegir_tercero ? elegir_tercero() : QString();
            // The third party chosen also makes a second pass, which looks up its name.
            ds.setValue(f.name, nit);
            return;
        }
        if (v == kQuote) {
            ds.setValue(f.name, reglas(ds).tercero_defecto);
            return;
        }
        nombre_tercero = nombre_tercero_de(v);
        if (nombre_tercero.isEmpty()) {
            // An unknown third party can be created on the spot; if the person declines, the field
            // is emptied.
            if (dialogs().yesNo(QStringLiteral("Tercero no encontrado. Desea crearlo?"))) {
                Tlineascomprobante::cree_tercero(v);
            } else {
                ds.setValue(f.name, QString());
            }
        }
    } else if (f.name == QLatin1String("CNDE_PROY") || f.name == QLatin1String("CNDE_CENTRO")) {
        const QString proy = ds.text(QStringLiteral("CNDE_PROY"));
        const QString cent = ds.text(QStringLiteral("CNDE_CENTRO"));
        // Project and centre are checked as a pair, so nothing happens until both are filled.
        if (proy.isEmpty() || cent.isEmpty()) return;
        if (proy.startsWith(QLatin1Char('?')) || cent.startsWith(QLatin1Char('?'))) {
            QString p, c;
            // Both fields are replaced under the flag. Otherwise writing the project would check
            // it against the centre of the old pair.
            m_enCambio = true;
            if (elegir_centro && elegir_centro(p, c)) {
                ds.setValue(QStringLiteral("CNDE_PROY"), p);
                ds.setValue(QStringLiteral("CNDE_CENTRO"), c);
            } else {
                ds.setValue(QStringLiteral("CNDE_PROY"), QString());
                ds.setValue(QStringLiteral("CNDE_CENTRO"), QString());
            }
            m_enCambio = false;
            return;
        }
        QString sql = QStringLiteral("SELECT PROY_COD, CENT_COD FROM CENTROS WHERE PROY_COD = ? AND CENT_COD = ?");
        QVariantList params{proy, cent};
        // With the branch filter on, a centre is accepted only if it belongs to the user's branch
        // or has SUCU_ID 0. Branch 0 sees them all.
        if (filtrar_centros && fdm->sucursal != 0) {
            sql += QStringLiteral(" AND ((SUCU_ID = 0) OR (SUCU_ID = ?))");
            params << fdm->sucursal;
        }
        if (fdm->Velmora.selectRow(sql, params).isEmpty()) {
            detenga(QStringLiteral("Centro-subcentro no encontrado."));
            // The pair is emptied as a whole, with no further check while only one of the two is
            // blank.
            m_enCambio = true;
            ds.setValue(QStringLiteral("CNDE_PROY"), QString());
            ds.setValue(QStringLiteral("CNDE_CENTRO"), QString());
            m_enCambio = false;
        }
    } else if (f.name == QLatin1String("CNDE_CONC")) {
        if (v == kQuote) ds.setValue(f.name, reglas(ds).concepto_recordado);
    } else if (f.name == QLatin1String("CNDE_REF")) {
        if (v == kQuote) ds.setValue(f.name, reglas(ds).referencia_recordada);
    } else if (f.name == QLatin1String("CNDE_DEBITOS")) {
        // A line carries a debit or a credit, not both. Typing a debit of 200 on a line with a
        // credit of 500 sets the credit to 0; the second pass sees that 0 and leaves the debit
        // alone.
        if (num(ds.value(f.name)) != 0) ds.setValue(QStringLiteral("CNDE_CREDITOS"), 0.0);
    } else if (f.name == QLatin1String("CNDE_CREDITOS")) {
        if (num(ds.value(f.name)) != 0) ds.setValue(QStringLiteral("CNDE_DEBITOS"), 0.0);
    } else if (f.name == QLatin1String("CNDE_BASE")) {
        // The account's percentage is proposed only when the line has none and the base reaches
        // the account's minimum. With a minimum of 100000, a base of 150000 takes it and one of
        // 90000 does not.
        if (num(ds.value(QStringLiteral("CNDE_PORC"))) == 0) {
            const QVariantList r = fdm->Velmora.selectRow(
                enNiif ? QStringLiteral("SELECT CUEN_BASEMIN, CUEN_PORC FROM CUENTAS_NIIF WHERE CUEN_COD = ?")
                       : QStringLiteral("SELECT CUEN_BASEMIN, CUEN_PORC FROM CUENTAS WHERE CUEN_COD = ?"),
                {ds.text(QStringLiteral("CNDE_CUENTA"))});
            if (!r.isEmpty() && num(ds.value(f.name)) >= num(r[0])) {
                // The flag avoids a calculation from the percentage change, since
                // calcule_retencion runs just below in either case.
                m_enCambio = true;
                ds.setValue(QStringLiteral("CNDE_PORC"), num(r[1]));
                m_enCambio = false;
            }
        }
        calcule_retencion(ds);
    } else if (f.name == QLatin1String("CNDE_PORC")) {
        calcule_retencion(ds);
    }
}

// Fills defaults when the person leaves a column. Outside edit only the account column acts,
// because it just updates activo_visible and writes nothing to the line.
void Tcontabiliza::salga_columna(const QString &campo)
{
    ClientDataSet &ds = lineas();
    if (ds.state() != ClientDataSet::Edit && ds.state() != ClientDataSet::Insert) {
        if (campo != QLatin1String("CNDE_CUENTA")) return;
    }
    if (campo == QLatin1String("CNDE_CUENTA")) {
        const QVariantList r = fdm->Velmora.selectRow(
            es_niif(ds) ? QStringLiteral("SELECT CUEN_TIPO FROM CUENTAS_NIIF WHERE CUEN_COD = ?")
                        : QStringLiteral("SELECT CUEN_TIPO FROM CUENTAS WHERE CUEN_COD = ?"),
            {ds.text(QStringLiteral("CNDE_CUENTA"))});
        activo_visible = !r.isEmpty() && r[0].toString() == QLatin1String("A");
    } else if (campo == QLatin1String("CNDE_TERC")) {
        if (!ds.text(campo).isEmpty()) return;
        const QVariant t = fdm->Velmora.scalar(
            es_niif(ds) ? QStringLiteral("SELECT CUEN_TERCERO FROM CUENTAS_NIIF WHERE CUEN_COD = ?")
                        : QStringLiteral("SELECT CUEN_TERCERO FROM CUENTAS WHERE CUEN_COD = ?"),
            {ds.text(QStringLiteral("CNDE_CUENTA"))});
        // The default third party is proposed only when the account's CUEN_TERCERO is "S"; one
        // already typed is kept.
        if (t.toString() == QLatin1String("S")) ds.setValue(campo, reglas(ds).tercero_defecto);
    } else if (campo == QLatin1String("CNDE_CONC")) {
        if (ds.text(campo).isEmpty()) ds.setValue(campo, encabezado.text(QStringLiteral("CNTB_CONCEPTO")));
    } else if (campo == QLatin1String("CNDE_REF")) {
        // The header's reference is cut to its first 8 characters: "FAC-0012345" becomes
        // "FAC-0012".
        if (ds.text(campo).isEmpty()) ds.setValue(campo, encabezado.text(QStringLiteral("CNTB_REF")).left(8));
    }
}

void Tcontabiliza::sumas(bool enNiif, double &debitos, double &creditos) const
{
    reglas(enNiif ? niif : local).sumas(debitos, creditos);
}

void Tcontabiliza::sugiera_db_cr()
{
    reglas(lineas()).sugiera_db_cr();
}

// Settles the line in edit, checks the lines of both books, compares their totals and only then
// writes. Each failed check returns before anything is applied, so the edits stay in place to be
// corrected.
bool Tcontabiliza::grabar()
{
    ClientDataSet &ds = lineas();
    if (ds.state() == ClientDataSet::Edit || ds.state() == ClientDataSet::Insert) {
        if (!ds.text(QStringLiteral("CNDE_CUENTA")).isEmpty()) {
            if (!ds.post()) return false;
        } else {
            ds.cancel();
        }
    }
    // Lines the person did not touch are checked too: an amount without an account would only
    // fail later, when the voucher is written.
    for (ClientDataSet *d : {&local, &niif}) {
        const int ccta = d->fieldIndex(QStringLiteral("CNDE_CUENTA"));
        const int cdb = d->fieldIndex(QStringLiteral("CNDE_DEBITOS"));
        const int ccr = d->fieldIndex(QStringLiteral("CNDE_CREDITOS"));
        for (int r = 0; r < d->recordCount(); ++r) {
            if (d->rowValue(r, ccta).toString().isEmpty() &&
                (num(d->rowValue(r, cdb)) != 0 || num(d->rowValue(r, ccr)) != 0)) {
                // The page and the row are put in view before the warning, so the person sees
                // which line it speaks of.
                muestre_pagina(d == &niif);
                d->setRecNo(r);
                detenga(QStringLiteral("Debe indicar una cuenta para el movimiento."));
                return false;
            }
        }
    }
    // The setting that permits unbalanced vouchers skips this check for both books. Otherwise
    // local and NIIF must each balance by themselves; one can't make up for the other.
    if (!lineas().isEmpty() && !descuadre_permitido) {
        double db = 0, cr = 0;
        sumas(false, db, cr);
        if (enCentavos(db) != enCentavos(cr)) {
            detenga(QStringLiteral("No puede grabar un comprobante descuadrado"));
            muestre_pagina(false);
            return false;
        }
        sumas(true, db, cr);
        if (enCentavos(db) != enCentavos(cr)) {
            detenga(QStringLiteral("No puede grabar un comprobante NIIF descuadrado"));
            muestre_pagina(true);
            return false;
        }
    }
    if (encabezado.state() == ClientDataSet::Edit) encabezado.post();
    // One call on the header covers everything, since abra linked both sets of lines to it as
    // details. Any count of errors other than 0 is a failed save.
    if (encabezado.applyUpdates(0) != 0) {
        confirmacion_automatica = false;
        return false;
    }
    return true;
}

bool Tcontabiliza::hay_cambios() const
{
    // A line still in edit counts as a change even if nothing has been posted yet.
    return encabezado.changeCount() > 0 || local.changeCount() > 0 || niif.changeCount() > 0 ||
           local.state() != ClientDataSet::Browse || niif.state() != ClientDataSet::Browse ||
           encabezado.state() == ClientDataSet::Edit;
}

void Tcontabiliza::descarte()
{
    // Lines are undone before the header they hang from. In each set the row in edit is cancelled
    // before the posted changes are withdrawn.
    for (ClientDataSet *ds : {&local, &niif, &encabezado}) {
        if (ds->state() == ClientDataSet::Edit || ds->state() == ClientDataSet::Insert) ds->cancel();
        ds->cancelUpdates();
    }
}

// Replaces the lines of the page on view with those of a template; the other book is not touched.
// The line in edit is cancelled before the question is asked, so it is gone even when the answer
// is no.
bool Tcontabiliza::cargue_plantilla(const QString &planId)
{
    ClientDataSet &ds = lineas();
    if (ds.state() == ClientDataSet::Edit || ds.state() == ClientDataSet::Insert) ds.cancel();
    if (!ds.isEmpty()) {
        if (!dialogs().yesNo(QStringLiteral("Al traer la plantilla perderá los movimientos digitados en el comprobante, "
                                            "Continuar?")))
            return false;
        // Removing the first row until none is left avoids keeping an index over a list that
        // shrinks.
        while (!ds.isEmpty()) {
            ds.first();
            ds.remove();
        }
    }
    const auto filas = fdm->Velmora.select(
        QStringLiteral("SELECT CUEN_COD, TERC_NIT, PROY_COD, CENT_COD, PLDE_CONCEPTO, PLDE_DEBITOS, PLDE_CREDITOS, "
                       "PLDE_BASE, PLDE_PORC FROM PLANTILLA_DETALLE WHERE PLAN_ID = ? ORDER BY PLDE_ITEM"),
        {planId.toInt()});
    for (const QVariantList &f : filas) {
        // nueva_linea gives the row its key and item number. The values below then pass through
        // campo_cambiado as if they were typed, so an account that isn't valid for this book ends
        // up empty.
        if (!nueva_linea()) return false;
        ds.setValue(QStringLiteral("CNDE_CUENTA"), f[0]);
        if (!f[1].toString().isEmpty()) ds.setValue(QStringLiteral("CNDE_TERC"), f[1]);
        ds.setValue(QStringLiteral("CNDE_PROY"), f[2]);
        ds.setValue(QStringLiteral("CNDE_CENTRO"), f[3]);
        // The header must be in edit to take the concept. Each template line overwrites it, so the
        // last one's concept remains.
        if (encabezado.state() == ClientDataSet::Browse) encabezado.edit();
        encabezado.setValue(QStringLiteral("CNTB_CONCEPTO"), f[4]);
        ds.setValue(QStringLiteral("CNDE_CONC"), f[4]);
        ds.setValue(QStringLiteral("CNDE_DEBITOS"), num(f[5]));
        ds.setValue(QStringLiteral("CNDE_CREDITOS"), num(f[6]));
        // Base and percentage come after the amounts because either can recalculate them. A base
        // without a percentage in the template may bring the account's own, and a percentage in
        // the template then replaces it.
        if (f[7].isValid()) ds.setValue(QStringLiteral("CNDE_BASE"), f[7]);
        if (f[8].isValid()) ds.setValue(QStringLiteral("CNDE_PORC"), f[8]);
        // A refused line stops the load, and the lines posted before it stay on the page.
        if (!ds.post()) return false;
    }
    return true;
}
