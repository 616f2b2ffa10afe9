/*
 * Edits one TERCEROS row in a buffered dataset, either a new third party started by inicie() or an
 * existing one opened by abra(). Edits come in through ponga(), and the dataset reports each
 * changed field to reaccione(), which fills what depends on it: check digit, city name, name
 * parts. grabe() composes the name, checks the row, posts it, applies it to the database and adds
 * the customer and supplier rows. While defaults are loaded or a save runs, m_cargando and
 * m_guardando hold back reactions that would check the NIT again or move the focus. The window
 * follows through the signals and has to reload its editors on cambiado.
 */
#include "parties/edtercero.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"

#include <utility>

namespace {
// The order matters twice: componga_nombre() joins the parts in it, surnames first, and
// consulte_dian() assigns the provider's name parts by the same index.
const QStringList kNombres = {QStringLiteral("TERC_APELLIDO1"), QStringLiteral("TERC_APELLIDO2"),
                              QStringLiteral("TERC_NOMBRE1"), QStringLiteral("TERC_NOMBRE2")};

// The module comes last here, so that it can default, although configuracion() takes it first.
QString cfg(const char *cat, const char *prop, const char *mod = "CONTABILIDAD")
{
    return fdm->configuracion(QLatin1String(mod), QLatin1String(cat), QString::fromUtf8(prop));
}

// Null and empty text count as the same; a space or a 0 counts as a value.
bool vacio(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}
} // namespace

EdicionTercero::EdicionTercero(Modo modo, QObject *parent) : QObject(parent), m_modo(modo)
{
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("TTercero"));
    m_ds->setCommandText(Tfdmter::sql_tercero());
    m_ds->setUpdateTable(QStringLiteral("TERCEROS"));
    fdm->ConfigurarProviders(this);

    // Only the exact answer NO locks the check digit; with the setting absent it can be typed.
    dv_solo_lectura = cfg("TERCEROS", "PERMITIR MODIFICAR DIGITO DE VERIFICACION DEL NIT") == QLatin1String("NO");
    direccion_obligatoria =
        cfg("TERCEROS", "DATOS DE DIRECCION, CIUDAD, PAIS, TELEFONO Y MAIL OBLIGATORIOS") == QLatin1String("SI");
    // Besides limiting what is typed, this flag decides whether the check digit is calculated at
    // all.
    solo_digitos = cfg("TERCEROS", "PERMITIR LETRAS Y CARACTERES ADICIONALES EN NIT") == QLatin1String("NO");
    mostrar_origen = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                                        QStringLiteral("ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA "
                                                       "ELECTRONICA")) == QLatin1String("SI");
    etiqueta_fax = cfg("GENERAL", "NOMBRE DEL CAMPO DE FAX", "GENERAL");

    m_ds->onNewRecord = [this](ClientDataSet &d) {
        // Setting the type below runs tipo_cambiado(); the flag keeps it from touching the check
        // digit or moving the focus while the defaults go in.
        m_cargando = true;
        for (const char *c : {"TERC_CLIE", "TERC_PROV", "TERC_EMPL", "TERC_CONDUCTOR", "TERC_SIMPLIFICA", "TERC_EXENTO"})
            d.setValue(QLatin1String(c), QStringLiteral("N"));
        d.setValue(QStringLiteral("TERC_TIPOID"), QStringLiteral("J"));
        d.setValue(QStringLiteral("TERC_ESTADO"), QStringLiteral("S"));
        // Goes through reaccione() like a typed code, so TERC_CIU receives the city's name as
        // well.
        d.setValue(QStringLiteral("CIUD_COD"), cfg("TERCEROS", "CODIGO DE CIUDAD A SUGERIR"));
        d.setValue(QStringLiteral("PAIS_ID"), QStringLiteral("169"));
        // C is the origin that adds no prefix to the NIT, both in nit_cambiado() and in grabe().
        d.setValue(QStringLiteral("TERC_IDEXTR"), QStringLiteral("C"));
        m_cargando = false;
    };
    m_ds->onFieldChange = [this](ClientDataSet &, const DsField &f) { reaccione(f.name); };
    m_ds->afterEdit = [this](ClientDataSet &d) {
        // Stamps the user as soon as an existing row enters edit state, not at the save. The name
        // is cut to 10 characters: "administrador" becomes "administra".
        if (m_modo == Cambio) d.setValue(QStringLiteral("TERC_USUARIO"), fdm->usuario.left(10));
    };
}

EdicionTercero::~EdicionTercero() = default;

// The three list readers run outside guarded(), so a database error reaches the caller.
EdicionTercero::Lista EdicionTercero::ciudades()
{
    Lista l;
    for (const auto &r : fdm->Velmora.select(
             QStringLiteral("SELECT CIUD_COD, CIUD_NOM FROM CIUDADES WHERE CIUD_ACTIVA = 'S' ORDER BY CIUD_NOM")))
        l.append({r.value(0).toString(), r.value(1).toString()});
    return l;
}

EdicionTercero::Lista EdicionTercero::paises()
{
    Lista l;
    for (const auto &r : fdm->Velmora.select(QStringLiteral("SELECT PAIS_ID, PAIS_NOM FROM PAISES ORDER BY PAIS_NOM")))
        l.append({r.value(0).toString(), r.value(1).toString()});
    return l;
}

// The code in each pair is TIID_COD, the value kept in TERC_TIPOID. consulte_dian() has to
// translate it to TIID_CODIGO before asking the provider.
EdicionTercero::Lista EdicionTercero::tipos_id()
{
    Lista l;
    for (const auto &r : fdm->Velmora.select(
             QStringLiteral("SELECT TIID_COD, TIID_NOM FROM TIPO_ID WHERE TIID_ACTIVO = 'S' ORDER BY TIID_NOM")))
        l.append({r.value(0).toString(), r.value(1).toString()});
    return l;
}

// append() loads the defaults first, so nombre_entero() already sees type J and the base class
// reports the name parts as disabled.
void EdicionTercero::nueva_fila()
{
    m_ds->append();
    emit nombres_habilitados(!nombre_entero());
    emit cambiado();
}

void EdicionTercero::inicie()
{
    m_ds->setParam(QStringLiteral("NIT"), QString());
    m_ds->open();
    nueva_fila();
    if (fdmter && !fdmter->nit_seleccionado.isEmpty()) {
        const QString nit = fdmter->nit_seleccionado;
        fdmter->nit_seleccionado.clear();
        m_retorno = true;
        // Written after nueva_fila() so that it lands in the new row, and through ponga() so that
        // nit_cambiado() checks it like a typed one. A NIT already registered is therefore cleared
        // again, while return mode stays on.
        ponga(QStringLiteral("TERC_NIT"), nit);
    }
}

bool EdicionTercero::abra()
{
    const QString nit = fdmter ? fdmter->nit_consulta : QString();
    if (fdmter) fdmter->nit_consulta.clear();
    m_ds->setParam(QStringLiteral("NIT"), nit);
    m_ds->open();
    if (m_ds->isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("No se encontró el NIT seleccionado."));
        return false;
    }
    // Lack of access does not stop the row from opening; grabe() is what refuses later.
    m_puedeGrabar = fdm->valide_acceso(modulo_acceso_terceros(), 10);
    // Takes the latest audit entry; date and time can coincide, so the audit id breaks the tie.
    const QVariantList a = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUDI_FECHA, AUDI_HORA, AUDI_USUARIO FROM AUDITORIA WHERE TIDO_COD = 102 "
                       "AND AUDI_COD = ? ORDER BY AUDI_FECHA DESC, AUDI_HORA DESC, AUDI_ID DESC"),
        {nit});
    if (!a.isEmpty()) {
        m_modificado = QStringLiteral("Modificado: ") + a.value(0).toDate().toString(QStringLiteral("yyyy/MM/dd")) +
                       QStringLiteral("  ") + a.value(1).toTime().toString(QStringLiteral("HH:mm:ss")).left(8) +
                       QStringLiteral("  ") + a.value(2).toString();
    }
    m_ds->edit();
    emit nombres_habilitados(!nombre_entero());
    emit cambiado();
    return true;
}

QString EdicionTercero::texto(const QString &campo) const
{
    return m_ds->text(campo);
}

void EdicionTercero::ponga(const QString &campo, const QVariant &valor)
{
    if (m_ds->state() != ClientDataSet::Edit && m_ds->state() != ClientDataSet::Insert) m_ds->edit();
    const QVariant antes = m_ds->value(campo);
    // An unchanged value stops here, so its reactions do not run again; retyping the same NIT
    // causes no second lookup.
    if (antes.toString() == valor.toString() && vacio(antes) == vacio(valor)) return;
    // Empty input is stored as null, so clearing a telephone leaves no empty text behind.
    m_ds->setValue(campo, vacio(valor) ? QVariant() : valor);
    emit cambiado();
}

void EdicionTercero::reaccione(const QString &campo)
{
    // Reactions run inside the dataset's change event; the guard keeps a failed lookup from
    // throwing through the edit that caused it.
    FbConnection::guarded([&] {
        if (campo == QLatin1String("TERC_TIPOID"))
            tipo_cambiado();
        else if (campo == QLatin1String("TERC_NIT"))
            nit_cambiado();
        else if (campo == QLatin1String("CIUD_COD")) {
            const QString cod = m_ds->text(QStringLiteral("CIUD_COD"));
            // Clearing the code clears the name too, without a query.
            const QVariant nom =
                cod.isEmpty() ? QVariant()
                              : fdm->Velmora.scalar(QStringLiteral("SELECT CIUD_NOM FROM CIUDADES WHERE CIUD_COD = ?"), {cod});
            m_ds->setValue(QStringLiteral("TERC_CIU"), nom);
        }
    });
}

void EdicionTercero::tipo_cambiado()
{
    const QString tipo = m_ds->text(QStringLiteral("TERC_TIPOID"));
    const bool entero = nombre_entero();
    // A type that takes the name whole drops any parts already typed. This happens even while
    // loading or saving, unlike the check digit and focus steps below.
    if (entero)
        for (const QString &c : kNombres) m_ds->setValue(c, QVariant());
    emit nombres_habilitados(!entero);
    // The check digit belongs to NIT-like identifications only.
    const QString nit = m_ds->text(QStringLiteral("TERC_NIT"));
    if (!m_cargando && !m_guardando) {
        if (tipo == QLatin1String("N") || tipo == QLatin1String("J")) {
            // revise_nit() returns its complaint as text, so empty means the NIT is fit for
            // calculating the digit.
            if (solo_digitos && !nit.isEmpty() && Tfdmter::revise_nit(nit).isEmpty())
                m_ds->setValue(QStringLiteral("TERC_DV"), QString::number(Tfdmter::dv(nit)));
        } else {
            m_ds->setValue(QStringLiteral("TERC_DV"), QVariant());
        }
        emit foco(entero ? QStringLiteral("TERC_NOM") : QStringLiteral("TERC_APELLIDO1"));
    }
}

void EdicionTercero::nit_cambiado()
{
    // grabe() writes the prefixed NIT back into this same field. Without the m_guardando test,
    // origin X with NIT 900 would come here as X900 and be looked up as XX900.
    if (m_guardando || m_modo != Nuevo) return;
    const QString nit = m_ds->text(QStringLiteral("TERC_NIT"));
    // Also ends the nested call that clearing a registered NIT causes further down.
    if (nit.isEmpty()) return;
    const QString origen = m_ds->text(QStringLiteral("TERC_IDEXTR"));
    // Must be built exactly as grabe() builds the stored NIT, or the duplicate lookup would search
    // for a different key.
    const QString clave = (!origen.isEmpty() && origen != QLatin1String("C")) ? origen + nit : nit;
    if (fdmter->existe_nit(clave)) {
        dialogs().message(DialogService::Information, QStringLiteral("El Nit ya está Registrado."));
        m_ds->setValue(QStringLiteral("TERC_NIT"), QVariant());
        emit foco(QStringLiteral("TERC_NIT"));
        return;
    }
    // Spaces bring a warning but the NIT is kept, and no check digit is calculated for it.
    if (nit.contains(QLatin1Char(' '))) {
        dialogs().message(DialogService::Warning,
                          QStringLiteral("Advertencia: se está creando un tercero con espacios en el código."));
    } else if (solo_digitos) {
        // A NIT without a check digit is said and kept as typed, with the keyboard on it.
        if (const QString m = Tfdmter::revise_nit(nit); !m.isEmpty()) {
            dialogs().warning(m);
            emit foco(QStringLiteral("TERC_NIT"));
            return;
        }
        m_ds->setValue(QStringLiteral("TERC_DV"), QString::number(Tfdmter::dv(nit)));
    }
}

void EdicionTercero::componga_nombre()
{
    // Type J keeps the name as typed; for the other types TERC_NOM is rebuilt from the parts on
    // each save, replacing what it held.
    if (m_ds->text(QStringLiteral("TERC_TIPOID")) == QLatin1String("J")) return;
    QStringList partes;
    for (const QString &c : kNombres) partes.append(m_ds->text(c));
    m_ds->setValue(QStringLiteral("TERC_NOM"), partes.join(QLatin1Char(' ')).left(60));
}

// Stops at the first missing field, so the person gets one message at a time and the focus lands
// on that field.
bool EdicionTercero::verifique()
{
    auto falta = [this](const char *campo, const char *mensaje) {
        // Trimming matters for TERC_NOM: four empty name parts are joined into three spaces, which
        // must count as missing.
        if (!m_ds->text(QLatin1String(campo)).trimmed().isEmpty()) return false;
        dialogs().message(DialogService::Information, QString::fromUtf8(mensaje));
        emit foco(QLatin1String(campo));
        return true;
    };
    if (m_modo == Nuevo && falta("TERC_NIT", "Falta ingresar el NIT o identificación del tercero.")) return false;
    if (falta("TERC_TIPOID", "Falta ingresar el tipo de documento.")) return false;
    if (falta("TERC_NOM", "Falta ingresar el nombre del tercero.")) return false;
    if (direccion_obligatoria) {
        if (falta("TERC_DIR", "Falta ingresar la dirección del tercero.")) return false;
        if (falta("TERC_TEL", "Falta ingresar el teléfono del tercero.")) return false;
        if (falta("TERC_EMAIL", "Falta ingresar el correo electrónico del tercero.")) return false;
        if (falta("CIUD_COD", "Falta ingresar la ciudad del tercero.")) return false;
        if (falta("PAIS_ID", "Falta ingresar el país del tercero.")) return false;
    }
    return true;
}

// A new third party gets its role rows without a lookup; a changed one may have them already, so
// soloSiFalta inserts just those not found. Unmarking a role deletes nothing. The NIT is read from
// the row, so this has to run after the origin prefix is in place.
void EdicionTercero::agregue_roles(bool soloSiFalta)
{
    const QString nit = m_ds->text(QStringLiteral("TERC_NIT"));
    auto falta = [&](const char *tabla) {
        return !soloSiFalta ||
               fdm->Velmora.selectRow(QStringLiteral("SELECT 1 FROM %1 WHERE TERC_NIT = ?").arg(QLatin1String(tabla)), {nit})
                   .isEmpty();
    };
    if (m_ds->text(QStringLiteral("TERC_CLIE")) == QLatin1String("S") && falta("CLIENTES"))
        fdm->Velmora.execute(QStringLiteral("INSERT INTO CLIENTES (TERC_NIT, CLIE_COD, CLIE_ESTADO) VALUES (?, ?, 'A')"),
                             {nit, nit});
    if (m_ds->text(QStringLiteral("TERC_PROV")) == QLatin1String("S") && falta("PROVEEDORES"))
        fdm->Velmora.execute(
            QStringLiteral("INSERT INTO PROVEEDORES (TERC_NIT, GRPR_COD, PROV_SIMPLIFICADO) VALUES (?, ?, 'N')"),
            {nit, cfg("TERCEROS", "CODIGO DE GRUPO PROVEEDORES")});
}

bool EdicionTercero::grabe()
{
    m_cerrar = false;
    if (m_modo == Cambio && !m_puedeGrabar) return false;
    if (m_ds->state() == ClientDataSet::Browse) m_ds->edit();
    m_guardando = true;
    // Clears m_guardando on each way out of the function, early returns and exceptions included.
    struct Fin
    {
        bool &b;
        ~Fin() { b = false; }
    } fin{m_guardando};
    // Kept without the prefix so that a row refused by the database can get it back; otherwise a
    // second try with origin X would turn X900 into XX900.
    const QString nitEscrito = m_ds->text(QStringLiteral("TERC_NIT"));
    // Three outcomes: no value when a database error was caught, false when a check or the
    // database refused the row, true when it was saved.
    const std::optional<bool> grabado = FbConnection::guarded([&] {
        componga_nombre();
        emit cambiado();
        // Runs after the name is composed, because it requires TERC_NOM, and before the prefix is
        // added, so a failed check leaves the NIT as typed.
        if (!verifique()) return false;
        if (m_modo == Nuevo) {
            const QString origen = m_ds->text(QStringLiteral("TERC_IDEXTR"));
            if (!origen.isEmpty() && origen != QLatin1String("C"))
                m_ds->setValue(QStringLiteral("TERC_NIT"), origen + nitEscrito);
        }
        if (!m_ds->post()) {
            m_ds->edit();
            return false;
        }
        // Zero is the number of errors tolerated.
        if (m_ds->applyUpdates(0) != 0) {
            // Refused by the database (already reported): the row stays as the person left it.
            m_ds->edit();
            if (m_modo == Nuevo) m_ds->setValue(QStringLiteral("TERC_NIT"), nitEscrito);
            emit cambiado();
            return false;
        }
        agregue_roles(m_modo == Cambio);
        return true;
    });
    if (!grabado) {
        // After an error the row may be back in browse state; it is reopened so the person can go
        // on editing.
        if (m_ds->state() == ClientDataSet::Browse) m_ds->edit();
        return false;
    }
    if (!*grabado) return false;
    const QString nit = m_ds->text(QStringLiteral("TERC_NIT"));
    if (m_modo == Nuevo) {
        if (m_retorno) {
            // The caller receives the NIT as stored, origin prefix included. No new row is started
            // because the window is about to close.
            fdmter->nit_seleccionado = nit;
            m_cerrar = true;
        } else {
            // fin would reset the flag only when the function returns, and the new row must not
            // start with reactions held back as if a save were running.
            m_guardando = false;
            nueva_fila();
        }
    } else {
        m_ds->edit();
        emit cambiado();
    }
    emit foco(QStringLiteral("TERC_NIT"));
    return true;
}

void EdicionTercero::cancele()
{
    // The row being edited is dropped first, then the changes posted to the buffer but not yet
    // applied.
    m_ds->cancel();
    m_ds->cancelUpdates();
}

void EdicionTercero::ponga_nit_detalles(const QList<ClientDataSet *> &detalles)
{
    const QString nit = texto(QStringLiteral("TERC_NIT"));
    for (ClientDataSet *d : detalles) {
        // The row still being edited gets the NIT before post(), so it is complete when posted;
        // the loop then covers the rows posted earlier.
        if (d->state() == ClientDataSet::Edit || d->state() == ClientDataSet::Insert) d->setValue(QStringLiteral("TERC_NIT"), nit);
        if (!d->post()) throw AppError(QString());
        for (int r = 0; r < d->recordCount(); ++r) {
            // Rows that already carry the NIT are skipped, so they are not marked as changed. For
            // the others the dataset's current row moves.
            if (d->rowValue(r, d->fieldIndex(QStringLiteral("TERC_NIT"))).toString() == nit) continue;
            d->setRecNo(r);
            d->edit();
            d->setValue(QStringLiteral("TERC_NIT"), nit);
            d->post();
        }
    }
}

void EdicionTercero::consulte_dian(const Tconsultaadquiriente::Origen &origen)
{
    const QString nit = texto(QStringLiteral("TERC_NIT"));
    QString tipo;
    FbConnection::guarded([&] {
        tipo = fdm->Velmora
                   .scalar(QStringLiteral("SELECT TIID_CODIGO FROM TIPO_ID WHERE TIID_COD = ?"), {texto(QStringLiteral("TERC_TIPOID"))})
                   .toString()
                   .trimmed();
    });
    const Tconsultaadquiriente::Respuesta r = Tconsultaadquiriente::consulte(tipo, nit, origen);
    // A failed query leaves the row untouched.
    if (!r.ok) return;
    // This 31 is the identification code from TIID_CODIGO, not the document type 31 of the sales
    // windows.
    if (tipo == QLatin1String("31")) {
        ponga(QStringLiteral("TERC_NOM"), r.nombre.left(60));
    } else {
        const QStringList p = Tconsultaadquiriente::partes_nombre(r.nombre);
        // Needs four parts from partes_nombre(). The first surname is written even when empty; an
        // empty part among the others leaves what was typed. TERC_NOM follows when grabe()
        // composes the name.
        for (int i = 0; i < 4; ++i)
            if (!p[i].isEmpty() || i == 0) ponga(kNombres[i], p[i].left(60));
    }
    if (!r.correo.isEmpty()) ponga(QStringLiteral("TERC_EMAIL"), r.correo.left(100));
}

QStringList EdicionTercero::responsabilidades()
{
    return {QStringLiteral("O-13:Gran contribuyente"), QStringLiteral("O-15:Autorretenedor"),
            QStringLiteral("O-23:Agente de retención en ventas"), QStringLiteral("O-47:Régimen simple de tributación"),
            QStringLiteral("R-99-PN:No responsable PN")};
}

// Walks the fixed list rather than the entries, so the order of choosing does not matter and
// unknown entries are dropped. Choosing R-99-PN and then O-13 stores "O-13,R-99-PN".
void EdicionTercero::elija_responsabilidades(const QStringList &entradas)
{
    QStringList c;
    for (const QString &e : responsabilidades())
        if (entradas.contains(e)) c << e.section(QLatin1Char(':'), 0, 0);
    ponga(QStringLiteral("TERC_RESPRUT"), c.join(QLatin1Char(',')));
}

// A stored code outside the fixed list is not returned, so passing this result back to
// elija_responsabilidades() removes it from the field.
QStringList EdicionTercero::responsabilidades_elegidas() const
{
    const QStringList cods = texto(QStringLiteral("TERC_RESPRUT")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList l;
    for (const QString &e : responsabilidades())
        if (cods.contains(e.section(QLatin1Char(':'), 0, 0).trimmed())) l << e;
    return l;
}

// Overriding this changes which types disable and clear the name parts, but not when the name is
// composed, since componga_nombre() tests for J itself.
bool EdicionTercero::nombre_entero() const
{
    return m_ds->text(QStringLiteral("TERC_TIPOID")) == QLatin1String("J");
}

// Reads the nature of the type from TIPO_ID instead of comparing TERC_TIPOID. If the lookup fails,
// the text stays empty and the answer is true.
bool EdicionTercero::natural() const
{
    QString naturaleza;
    FbConnection::guarded([&] {
        naturaleza = fdm->Velmora
                         .scalar(QStringLiteral("SELECT TIID_NATUR FROM TIPO_ID WHERE TIID_COD = ?"), {texto(QStringLiteral("TERC_TIPOID"))})
                         .toString()
                         .trimmed();
    });
    return naturaleza != QLatin1String("J");
}

// Does not look at the kind of person, so the caller must decide that the check applies. Second
// surname and second name may stay empty.
bool EdicionTercero::nombres_completos()
{
    for (const auto &[campo, falta] : {std::pair{"TERC_APELLIDO1", "Falta ingresar el primer apellido"},
                                       std::pair{"TERC_NOMBRE1", "Falta ingresar el primer nombre"}}) {
        if (texto(QLatin1String(campo)).trimmed().isEmpty()) {
            dialogs().info(QString::fromUtf8(falta));
            emit foco(QLatin1String(campo));
            return false;
        }
    }
    return true;
}
