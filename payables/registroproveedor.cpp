/*
 * Edits a creditor as one third party record with two detail sets, its supplier row and its
 * contacts, and copies the saved result to the related companies. inicie() opens an empty record
 * and abra() an existing one; field changes then run the reactions that fill or clear dependent
 * values, and grabe() posts and applies everything before replique() sends the copies. The flags
 * for loading, saving and filling the supplier row are shared by these paths: they keep values set
 * by code from starting reactions meant for the person's own changes. The NIT links the three
 * tables and is written into the details only at the save.
 */
#include "payables/registroproveedor.h"
#include "catalog/replica.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"

#include <QRegularExpression>

namespace {
// The order matters: grabe() joins the parts in this sequence to build TERC_NOM, surnames first.
const char *const kNombres[] = {"TERC_APELLIDO1", "TERC_APELLIDO2", "TERC_NOMBRE1", "TERC_NOMBRE2"};

// The group's accounts that a creditor takes when its group changes (supplier column, group column).
const char *const kCuentasGrupo[][2] = {{"PROV_CTAPAGAR", "GRPR_CTAPROV"},       {"PROV_CTARTFTE", "GRPR_CTARTFTE"},
                                        {"PROV_CTARTIVA", "GRPR_CTARTIVA"},      {"PROV_CTARTICA", "GRPR_CTARTICA"},
                                        {"PROV_CTAPAGNIIF", "GRPR_CTAPROVNIIF"}, {"PROV_CTARFTENIIF", "GRPR_CTARFTENIIF"},
                                        {"PROV_CTARIVANIIF", "GRPR_CTARIVANIIF"}, {"PROV_CTARICANIIF", "GRPR_CTARICANIIF"}};

// The columns copied into a related company, in the order of the copy statements.
const char *const kCopiaTercero[] = {"TERC_NIT",      "TERC_NOM",        "TERC_TIPOID",    "TERC_CLIE",       "TERC_PROV",
                                     "TERC_EMPL",     "TERC_ESTADO",     "TERC_ADMINI",    "TERC_CONDUCTOR",  "TERC_TRANS",
                                     "TERC_NITCONTA", "PAIS_ID",         "TERC_DIR",       "TERC_CIU",        "TERC_TEL",
                                     "TERC_CONTACTO", "TERC_EMAIL",      "TERC_FAX",       "TERC_CEL",        "TERC_CTARTFTE",
                                     "TERC_CTARTIVA", "TERC_CTARTICA",   "TERC_CTAVENTA",  "TERC_CTACLIENTE", "TERC_CTAPROV",
                                     "TERC_CTAEMPL",  "TERC_DV",         "CIUD_COD",       "TERC_USUARIO",    "TERC_APELLIDO1",
                                     "TERC_APELLIDO2", "TERC_NOMBRE1",   "TERC_NOMBRE2",   "TERC_EXENTO",     "TERC_ANIV",
                                     "TERC_DVDIAN",   "TERC_SIMPLIFICA"};
// Only the columns listed here travel. The NIIF accounts and PROV_RESIDENTE, for example, are not
// in the list, so the copy leaves them alone in the other company.
const char *const kCopiaProveedor[] = {"TERC_NIT",       "GRPR_COD",       "PROV_COD",       "PROV_CODIGOINT", "PROV_VENDEDOR",
                                       "PROV_CARTERA",   "PROV_RETEFTE",   "PROV_RTEIVA",    "PROV_RTEICA",    "PROV_RTFTEBASE",
                                       "PROV_CTAPAGAR",  "PROV_CTARTFTE",  "PROV_CTARTIVA",  "PROV_CTARTICA",  "PROV_DIASPAGO",
                                       "PROV_SIMPLIFICADO", "PROV_CTACAUSA", "PROV_USUARIO", "PROV_RTICABASE", "PROV_RTCREE",
                                       "PROV_CTARTCREE"};

// Blank text counts as empty but a zero does not, since its text is "0".
bool vacio(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// A row being inserted or already in edit is left as it is, and an empty set has nothing to edit.
void edite(ClientDataSet &d)
{
    if (d.state() == ClientDataSet::Browse && !d.isEmpty()) d.edit();
}

// One "UPDATE OR INSERT" of the row of `tabla` for the NIT: the listed columns that the table
// has, every value bound; empty numbers travel as 0, other empty values as null.
void copie_fila(FbConnection &destino, const QString &tabla, const char *const *columnas, int n, const QString &nit)
{
    // The source is the local database whatever the destination, so a queued retry sends the row
    // as it stands at that moment.
    ClientDataSet local(nullptr, &fdm->Velmora);
    local.setCommandText(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE TERC_NIT = :NIT"));
    local.setParam(QStringLiteral("NIT"), nit);
    local.open();
    // With no local row nothing is sent, and a row that the destination already has is neither
    // changed nor deleted.
    if (local.isEmpty()) return;
    QStringList cols, marcas;
    QVariantList valores;
    for (int i = 0; i < n; ++i) {
        const QString c = QLatin1String(columnas[i]);
        const int f = local.fieldIndex(c);
        // A listed column that the local table lacks is skipped, so names, marks and values stay
        // the same length.
        if (f < 0) continue;
        const DsField &campo = local.field(f);
        QVariant v = local.value(f);
        const bool numero = campo.metaType == QMetaType::Double || campo.metaType == QMetaType::Int ||
                            campo.metaType == QMetaType::LongLong;
        // PROV_DIASPAGO is the exception among the numbers: left empty it travels as null, while
        // an empty PROV_RTICABASE in a numeric column travels as 0.
        if (vacio(v)) v = numero && c != QLatin1String("PROV_DIASPAGO") ? QVariant(0) : QVariant();
        cols << c;
        marcas << QStringLiteral("?");
        valores << v;
    }
    // With no MATCHING clause Firebird looks for the existing row by primary key, so the key
    // columns must stay in the column lists.
    destino.execute(QStringLiteral("UPDATE OR INSERT INTO ") + tabla + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                    valores);
}

// A queued copy of a creditor: the copy again, from the local rows as they are now.
[[maybe_unused]] const bool reintento_acreedor =
    (TReplica::registre_reintento(QStringLiteral("T"), RegistroProveedor::kTipoCola,
                                  [](const TReplica::FilaCola &f) {
                                      // The connection is looked up when the retry runs, not when
                                      // it is registered at program start. Both tables go in one
                                      // transaction, committed after the second copy.
                                      return FbConnection::guarded([&] {
                                          FbTransaction t(fdm->ConReplica);
                                          RegistroProveedor::copie(fdm->ConReplica, f.codigo);
                                          t.commit();
                                      });
                                  }),
     true);
} // namespace

RegistroProveedor::RegistroProveedor(Modo modo, QObject *parent) : EdicionTercero(modo, parent)
{
    ds().setObjectName(QStringLiteral("CTerceros"));
    // Builds a detail set owned by this object and linked to the third party by TERC_NIT, so that
    // both are saved along with it.
    auto detalle = [this](const char *nombre, const QString &sql, const char *tabla) {
        auto *d = new ClientDataSet(this, &fdm->Velmora);
        d->setObjectName(QLatin1String(nombre));
        d->setCommandText(sql);
        d->setUpdateTable(QLatin1String(tabla));
        d->setPacketRecords(-1);
        ds().addDetail(d, {QStringLiteral("TERC_NIT")}, {QStringLiteral("TERC_NIT")});
        return d;
    };
    m_proveedor = detalle("CProveedor", QStringLiteral("SELECT * FROM PROVEEDORES WHERE TERC_NIT = :NIT"), "PROVEEDORES");
    m_contactos = detalle("CContactos", QStringLiteral("SELECT * FROM TERCEROS_CONTACTOS WHERE TERC_NIT = :NIT ORDER BY TECC_ITEM"),
                          "TERCEROS_CONTACTOS");

    // The handler set by the base class is kept and called first; the values below are then
    // written over its defaults.
    auto base = ds().onNewRecord;
    ds().onNewRecord = [this, base](ClientDataSet &d) {
        if (base) base(d);
        // Marked as loading so that the defaults do not set off the field reactions.
        m_cargando = true;
        d.setValue(QStringLiteral("TERC_PROV"), QStringLiteral("S"));
        d.setValue(QStringLiteral("TERC_TRANS"), QStringLiteral("N"));
        d.setValue(QStringLiteral("TERC_ADMINI"), QStringLiteral("N"));
        d.setValue(QStringLiteral("TERC_USUARIO"), fdm->usuario.left(10));
        m_cargando = false;
    };
    m_proveedor->onNewRecord = [this](ClientDataSet &d) {
        // Without this flag, giving the new row its group could raise the question of
        // grupo_cambiado() about replacing the accounts.
        m_enProveedor = true;
        const QString nit = texto(QStringLiteral("TERC_NIT"));
        d.setValue(QStringLiteral("TERC_NIT"), nit);
        const Lista g = grupos();
        // grupos() is sorted by name, so the default is the first group alphabetically; with no
        // groups the field stays empty.
        if (!g.isEmpty()) d.setValue(QStringLiteral("GRPR_COD"), g.first().first);
        d.setValue(QStringLiteral("PROV_COD"), nit.isEmpty() ? QVariant() : QVariant(nit));
        for (const char *c : {"PROV_RTEIVA", "PROV_RTEICA", "PROV_RETEFTE"}) d.setValue(QLatin1String(c), 0);
        for (const char *c : {"PROV_SIMPLIFICADO", "PROV_FOMENTO", "PROV_IMPINC", "PROV_RTFTEICO"})
            d.setValue(QLatin1String(c), QStringLiteral("N"));
        // The table's own default: a creditor is a tax resident unless told otherwise.
        d.setValue(QStringLiteral("PROV_RESIDENTE"), QStringLiteral("S"));
        d.setValue(QStringLiteral("PROV_USUARIO"), fdm->usuario.left(10));
        m_enProveedor = false;
    };
    m_proveedor->onFieldChange = [this](ClientDataSet &, const DsField &f) {
        // Only a group changed by the person on an existing creditor leads to the question; a new
        // one, a load or a save passes silently.
        if (m_enProveedor || m_cargando || m_guardando) return;
        if (f.name == QLatin1String("GRPR_COD") && m_modo == Cambio) grupo_cambiado();
    };
    m_contactos->onNewRecord = [this](ClientDataSet &d) {
        d.setValue(QStringLiteral("TERC_NIT"), texto(QStringLiteral("TERC_NIT")));
        // The number goes up before use: after a highest item of 3 the new contact gets 4. A
        // cancelled contact does not give its number back.
        d.setValue(QStringLiteral("TECC_ITEM"), ++m_contador);
    };
}

RegistroProveedor::~RegistroProveedor() = default;

// ---- lists ----

namespace {
// Codes are trimmed of padding, names are kept as read. A database error leaves the list without
// the remaining rows, so callers must cope with an empty one.
EdicionTercero::Lista lista(const QString &sql)
{
    EdicionTercero::Lista l;
    FbConnection::guarded([&] {
        for (const auto &r : fdm->Velmora.select(sql)) l.append({r.value(0).toString().trimmed(), r.value(1).toString()});
    });
    return l;
}
} // namespace

EdicionTercero::Lista RegistroProveedor::grupos()
{
    return lista(QStringLiteral("SELECT GRPR_COD, GRPR_NOM FROM GRUPOS_PROVEEDORES ORDER BY GRPR_NOM"));
}

EdicionTercero::Lista RegistroProveedor::bancos()
{
    return lista(QStringLiteral("SELECT BANC_COD, BANC_NOMBRE FROM BANCOS ORDER BY BANC_NOMBRE"));
}

// ---- opening ----

void RegistroProveedor::abra_detalles(const QString &nit)
{
    // The sets are closed first so that the new NIT takes effect on opening. Each key name is
    // looked up before use, because a set may lack one of them.
    for (ClientDataSet *d : {m_proveedor, m_contactos}) {
        d->close();
        d->setParam(QStringLiteral("NIT"), nit);
        d->open();
        // The NIT arrives with the save.
        for (const char *c : {"TERC_NIT", "TECC_ITEM"})
            if (d->fieldIndex(QLatin1String(c)) >= 0) d->field(QLatin1String(c)).required = false;
    }
}

void RegistroProveedor::nueva_fila()
{
    abra_detalles(QString());
    // Both counters go back to zero before the base class builds the record: the first contact
    // will be item 1, and the type set by default counts as the first change.
    m_contador = 0;
    m_cambiosTipo = 0;
    EdicionTercero::nueva_fila();
    emit nombres_habilitados(natural());
}

void RegistroProveedor::inicie()
{
    // A previous NIT may have asked for closing without a save, so the mark is cleared for the new
    // entry.
    m_cerrarSinGrabar = false;
    FbConnection::guarded([&] {
        ds().setParam(QStringLiteral("NIT"), QStringLiteral("0"));
        ds().open();
        nueva_fila();
    });
}

void RegistroProveedor::lea_contador()
{
    // With no contacts MAX gives null, which becomes 0, and the next contact is item 1. A failed
    // read leaves 0 as well.
    m_contador = 0;
    FbConnection::guarded([&] {
        m_contador = fdm->Velmora
                         .scalar(QStringLiteral("SELECT MAX(TECC_ITEM) FROM TERCEROS_CONTACTOS WHERE TERC_NIT = ?"),
                                 {texto(QStringLiteral("TERC_NIT"))})
                         .toInt();
    });
}

bool RegistroProveedor::abra()
{
    // The NIT to open is left in the data module by the caller and is used once: it is cleared
    // here so that a later opening does not pick it up.
    const QString nit = fdmter ? fdmter->nit_consulta : QString();
    if (fdmter) fdmter->nit_consulta.clear();
    const bool ok = FbConnection::guarded([&] {
        ds().setParam(QStringLiteral("NIT"), nit);
        ds().open();
        abra_detalles(nit);
    });
    // A database error and a NIT without a record end the same way, with the message and nothing
    // to edit.
    if (!ok || ds().isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("Error. No se encontró el tercero."));
        return false;
    }
    // Looks up the latest insert or update in the audit trail to show who last touched the record.
    // It has its own guard, so a failure here does not stop the opening.
    FbConnection::guarded([&] {
        const QVariant a = fdm->Velmora.scalar(
            QStringLiteral("SELECT FIRST 1 AUDI_FECHA || '-' || SUBSTRING(AUDI_HORA FROM 1 FOR 8) || ' ' || AUDI_USUARIO FROM "
                           "AUDITORIA WHERE TIDO_COD = 104 AND AUDI_OPER IN ('U', 'I') AND AUDI_COD = ? ORDER BY AUDI_FECHA "
                           "DESC, AUDI_HORA DESC, AUDI_ID DESC"),
            {nit});
        m_modificado = a.isValid() && !a.isNull() ? QStringLiteral("Registro: ") + a.toString() : QString();
    });
    // Kept for grabe(), which refuses to save an existing creditor without this permission.
    m_puedeGrabar = fdm->valide_acceso(fdm->modulo, 10);
    // Going into edit counts as loading, so no reaction runs for it.
    m_cargando = true;
    ds().edit();
    m_cargando = false;
    lea_contador();
    emit nombres_habilitados(natural());
    emit cambiado();
    return true;
}

// ---- fields ----

void RegistroProveedor::reaccione(const QString &campo)
{
    // The type of identification is handled entirely here and the base class does not see it; the
    // other fields go on to the base.
    if (campo == QLatin1String("TERC_TIPOID")) {
        FbConnection::guarded([&] { tipo_proveedor_cambiado(); });
        return;
    }
    EdicionTercero::reaccione(campo);
}

void RegistroProveedor::tipo_proveedor_cambiado()
{
    if (m_cargando) return;
    const bool nat = natural();
    // Only a natural person has separate name parts, so changing to another type erases the four
    // of them.
    if (!nat)
        for (const char *c : kNombres) ds().setValue(QLatin1String(c), QVariant());
    emit nombres_habilitados(nat);
    // During a save the name parts are still kept in line with the type, but the focus and TERC_DV
    // are left alone.
    if (m_guardando) return;
    // The focus moves from the second change on (the first is the record's own default).
    if (++m_cambiosTipo >= 2) emit foco(nat ? QStringLiteral("TERC_APELLIDO1") : QStringLiteral("TERC_NOM"));
    if (m_modo != Nuevo) return;
    const QString tipo = texto(QStringLiteral("TERC_TIPOID"));
    const QString nit = texto(QStringLiteral("TERC_NIT"));
    if (nit.isEmpty()) return;
    // TERC_DV is filled only for types N and J with 1 to 15 digits and nothing else. A NIT such as
    // 900-1, with its hyphen, has the field cleared.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,15}$"));
    if ((tipo == QLatin1String("N") || tipo == QLatin1String("J")) && digitos.match(nit).hasMatch())
        ds().setValue(QStringLiteral("TERC_DV"), QString::number(Tfdmter::dv(nit)));
    else
        ds().setValue(QStringLiteral("TERC_DV"), QVariant());
}

void RegistroProveedor::nit_cambiado()
{
    // Only a new creditor gets this check. It has three outcomes: already a supplier, known as a
    // third party but not as supplier, or unknown.
    if (m_guardando || m_cargando || m_modo != Nuevo) return;
    const QString nit = texto(QStringLiteral("TERC_NIT"));
    if (nit.isEmpty()) return;
    if (fdmter->valide_proveedor(nit) == QLatin1String("S")) {
        dialogs().message(DialogService::Information, QStringLiteral("Proveedor previamente registrado, use la opción modificar "
                                                                     "para consultar o modificar los datos."));
        return;
    }
    // The default answer is No, and with it nothing is written and the NIT stays on the form.
    if (fdmter->existe_nit(nit)) {
        if (dialogs().ask(DialogService::Question, QStringLiteral("NIT ya registrado, marcar como proveedor?"),
                          DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
            return;
        // The group chosen on the form is used first, then the first of the list, and with neither
        // the supplier row is created with a null group.
        const Lista g = grupos();
        const QString grupo = !texto_proveedor(QStringLiteral("GRPR_COD")).isEmpty() ? texto_proveedor(QStringLiteral("GRPR_COD"))
                              : g.isEmpty()                                        ? QString()
                                                                                   : g.first().first;
        // The mark and the supplier row are written together, straight to the database and not
        // through the record on the form.
        FbTransaction t(fdm->Velmora);
        fdm->Velmora.execute(QStringLiteral("UPDATE TERCEROS SET TERC_PROV = 'S' WHERE TERC_NIT = ?"), {nit});
        // A third party that kept its supplier row keeps it as it is.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO PROVEEDORES (TERC_NIT, GRPR_COD, PROV_SIMPLIFICADO) SELECT ?, ?, 'N' FROM "
                                            "RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM PROVEEDORES WHERE TERC_NIT = ?)"),
                             {nit, grupo.isEmpty() ? QVariant() : QVariant(grupo), nit});
        t.commit();
        // The work is already committed, so the form is told to close without saving; saving it
        // would send the half-filled new record for a NIT that exists.
        m_cerrarSinGrabar = true;
        return;
    }
    // With a name already typed, the supplier row is created now and takes the NIT as its
    // PROV_COD.
    if (!texto(QStringLiteral("TERC_NOM")).isEmpty()) asegure_proveedor();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,15}$"));
    if (solo_digitos && digitos.match(nit).hasMatch()) ds().setValue(QStringLiteral("TERC_DV"), QString::number(Tfdmter::dv(nit)));
}

void RegistroProveedor::grupo_cambiado()
{
    const QString grupo = m_proveedor->text(QStringLiteral("GRPR_COD"));
    if (dialogs().ask(DialogService::Warning,
                      QStringLiteral("Desea cambiar las ctas. contables del proveedor por las del nuevo grupo?"),
                      DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
        return;
    FbConnection::guarded([&] {
        // The group columns are asked for in the order of kCuentasGrupo, so position i of the
        // answer belongs to pair i.
        QStringList cols;
        for (const auto &c : kCuentasGrupo) cols << QLatin1String(c[1]);
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM GRUPOS_PROVEEDORES WHERE GRPR_COD = ?"),
            {grupo});
        // A group that is not found leaves the creditor's accounts as they were.
        if (r.isEmpty()) return;
        m_enProveedor = true;
        // An account that the group has empty is emptied in the creditor too, not kept. The limit
        // of 8 is the number of pairs in kCuentasGrupo and has to change with it.
        for (int i = 0; i < 8; ++i) m_proveedor->setValue(QLatin1String(kCuentasGrupo[i][0]), vacio(r.value(i)) ? QVariant() : r.value(i));
        m_enProveedor = false;
    });
    emit cambiado();
}

// Creates the supplier row only when there is none. A row still being inserted counts as present,
// which makes repeated calls harmless, and the third party is put in edit before its detail is
// added.
void RegistroProveedor::asegure_proveedor()
{
    if (!m_proveedor->active()) return;
    if (!m_proveedor->isEmpty() || m_proveedor->state() == ClientDataSet::Insert) return;
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    m_proveedor->append();
}

void RegistroProveedor::ponga_proveedor(const QString &campo, const QVariant &valor)
{
    asegure_proveedor();
    edite(*m_proveedor);
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    // Text and emptiness are both compared: 5 over "5" changes nothing and gives no signal. By
    // then the row has already been created and put in edit, even for an equal value.
    const QVariant antes = m_proveedor->value(campo);
    if (antes.toString() == valor.toString() && vacio(antes) == vacio(valor)) return;
    m_proveedor->setValue(campo, vacio(valor) ? QVariant() : valor);
    emit cambiado();
}

QString RegistroProveedor::texto_proveedor(const QString &campo) const
{
    // With the set closed or without a row the answer is empty text, so callers can ask before a
    // supplier row exists.
    if (!m_proveedor->active() || (m_proveedor->isEmpty() && m_proveedor->state() != ClientDataSet::Insert)) return {};
    return m_proveedor->text(campo);
}

void RegistroProveedor::nuevo_contacto()
{
    // The contact in progress is posted first; if it is refused, no new one is added and the
    // person stays on it.
    if (m_contactos->state() == ClientDataSet::Edit || m_contactos->state() == ClientDataSet::Insert) {
        if (!m_contactos->post()) return;
    }
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    m_contactos->append();
}

void RegistroProveedor::consulte_dian()
{
    EdicionTercero::consulte_dian(Tconsultaadquiriente::acreedores());
}

// ---- save ----

bool RegistroProveedor::grabe()
{
    m_cerrar = false;
    if (m_modo == Cambio && !m_puedeGrabar) return false;
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    // The flag is lowered by the destructor of Fin on every way out, including the early returns
    // and exceptions.
    m_guardando = true;
    struct Fin
    {
        bool &b;
        ~Fin() { b = false; }
    } fin{m_guardando};
    const bool nat = natural();
    // The completeness of the name parts is required only of a new natural person; an existing one
    // can be saved without it.
    if (m_modo == Nuevo && nat && !nombres_completos()) return false;
    // There are three results: no value when a database error was caught, false when a check or
    // the database refused the record, and true when it was saved.
    const std::optional<bool> grabado = FbConnection::guarded([&] {
        if ((m_contactos->state() == ClientDataSet::Edit || m_contactos->state() == ClientDataSet::Insert) && !m_contactos->post())
            return false;
        if (nat) {
            // The four parts joined with single blanks, the empty ones too.
            QStringList partes;
            for (const char *c : kNombres) partes << texto(QLatin1String(c));
            // Empty parts keep their separators: A, empty, B and empty give A, two blanks, B and
            // one blank. The result is cut to 60 characters, and it must be ready before
            // verifique() runs.
            ds().setValue(QStringLiteral("TERC_NOM"), partes.join(QLatin1Char(' ')).left(60));
        }
        emit cambiado();
        if (!verifique()) return false;
        asegure_proveedor();
        // The supplier row may have been created before the NIT was typed, with this code empty,
        // so the NIT is filled in now.
        if (texto_proveedor(QStringLiteral("PROV_COD")).isEmpty())
            m_proveedor->setValue(QStringLiteral("PROV_COD"), texto(QStringLiteral("TERC_NIT")));
        // The details opened with their keys not required; this is where they receive the NIT,
        // before the post and the update.
        ponga_nit_detalles({m_proveedor, m_contactos});
        // A refused post puts the record back in edit so that the person can correct it.
        if (!ds().post()) {
            ds().edit();
            return false;
        }
        if (ds().applyUpdates(0) != 0) {
            // Refused by the database (already reported): the record stays as the person left it.
            edite(ds());
            emit cambiado();
            return false;
        }
        return true;
    });
    if (!grabado) {
        edite(ds());
        return false;
    }
    if (!*grabado) return false;
    const QString nit = texto(QStringLiteral("TERC_NIT"));
    // The copies start only after the local save has succeeded, and their result does not change
    // the answer: the creditor is already stored.
    replique(nit);
    if (m_modo == Nuevo) {
        // Lowered by hand before the next record is built; otherwise tipo_proveedor_cambiado()
        // would leave before counting the default type as the first change.
        m_guardando = false;
        FbConnection::guarded([&] { nueva_fila(); });
        emit foco(QStringLiteral("TERC_NIT"));
    } else {
        m_cerrar = true;
    }
    return true;
}

void RegistroProveedor::cancele()
{
    // For each detail the row in progress is dropped first and then the changes already posted but
    // not applied; the third party itself follows in the base class.
    for (ClientDataSet *d : {m_proveedor, m_contactos}) {
        d->cancel();
        d->cancelUpdates();
    }
    EdicionTercero::cancele();
}

// ---- copy to the related companies ----

void RegistroProveedor::copie(FbConnection &destino, const QString &nit)
{
    // The third party goes before the supplier row that hangs from its NIT. Contacts are not part
    // of the copy.
    copie_fila(destino, QStringLiteral("TERCEROS"), kCopiaTercero, int(std::size(kCopiaTercero)), nit);
    copie_fila(destino, QStringLiteral("PROVEEDORES"), kCopiaProveedor, int(std::size(kCopiaProveedor)), nit);
}

int RegistroProveedor::replique(const QString &nit)
{
    QList<TReplica::Compania> companias;
    // Grouping by code and name gives one line per company: three prefixes set for company 02
    // still mean one copy. Without a registered name the code is shown, and rows with a blank code
    // are left out.
    if (!FbConnection::guarded([&] {
            // Each company once, whatever prefixes it receives.
            for (const auto &r : fdm->Velmora.select(QStringLiteral(
                     "SELECT TRIM(R.RPCM_COD), COALESCE((SELECT FIRST 1 C.RPCP_NOMBRE FROM REPLICA_COMPANIA C WHERE "
                     "C.RPCO_COD = TRIM(R.RPCM_COD)), TRIM(R.RPCM_COD)), MAX(R.RPCM_SERVIDOR) FROM REPLICA_COMPRAS R WHERE "
                     "TRIM(COALESCE(R.RPCM_COD, '')) <> '' GROUP BY 1, 2 ORDER BY 1")))
                companias.append({r.value(0).toString(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed()});
        }))
        return 0;
    if (companias.isEmpty()) return 0;
    // The NIT is captured by value and also passed as the code to queue, which is what the retry
    // registered above receives to repeat the copy.
    const int n = TReplica::replique(companias, QStringLiteral("T"), kTipoCola, {nit},
                                     [nit](FbConnection &destino, const TReplica::Compania &) { copie(destino, nit); }, estado,
                                     TReplica::Aviso::Base);
    // The connection is shared with the queued retries, so it is closed once the round over the
    // companies has ended.
    fdm->ConReplica.disconnect();
    return n;
}
