/*
 * Holds one accounting voucher in memory, a header with a local and a NIIF book of lines, and
 * takes it from draft to stored record. A new voucher lives under id 0 until almacene obtains a
 * real id, moves header and lines to it and applies them in one transaction. Each book has its own
 * rules object, called from dataset handlers that m_enCambio silences while this code writes line
 * fields itself. Open the voucher with nuevo, recupere or abra first, and call poste_encabezado
 * before entering lines, because it passes the header's third party to the local rules. Year,
 * period and day belong to this object and are lent to fdmcnt when stepping.
 */
#include "accounting/movimien.h"

#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/principal.h"

namespace {
// Falls back to the data module's user when there is no main window, so the voucher can still be
// given a user.
QString usuario_actual()
{
    return principal ? principal->codigo_usuario : fdm->usuario;
}

// Pads to two digits for the yyyymmdd text built by fecha: 3 becomes 03 and 12 stays 12.
QString dos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

Tmovimien::Tmovimien(QObject *parent)
    : QObject(parent), encabezado(this, &fdm->Velmora), local(this, &fdm->Velmora), niif(this, &fdm->Velmora),
      reglas_local(local, false), reglas_niif(niif, true)
{
    encabezado.setObjectName(QStringLiteral("Comprobante"));
    local.setObjectName(QStringLiteral("Local"));
    niif.setObjectName(QStringLiteral("Niif"));
    fdm->ConfigurarProviders(this);
    // A packet size of -1 fetches all rows at once. The loops over recordCount, such as the one in
    // fije_id, need the whole book loaded to reach each line.
    for (ClientDataSet *ds : {&encabezado, &local, &niif}) ds->setPacketRecords(-1);
    encabezado.setCommandText(QStringLiteral("SELECT * FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = :ID"));
    encabezado.setUpdateTable(QStringLiteral("COMPROBANTE_ENCABEZADO"));
    encabezado.setKeyFields({QStringLiteral("ENCO_CONSEC")});
    prepare_lineas(local, false);
    prepare_lineas(niif, true);
    // Both books hang from the header by ENCO_CONSEC. almacene applies updates on the header only,
    // so the lines depend on these links to be stored with it.
    encabezado.addDetail(&local, {QStringLiteral("ENCO_CONSEC")}, {QStringLiteral("ENCO_CONSEC")});
    encabezado.addDetail(&niif, {QStringLiteral("ENCO_CONSEC")}, {QStringLiteral("ENCO_CONSEC")});
    tipos = BloqueComprobante::tipos_de(QStringLiteral("TICO_NOM"));
    FbConnection::guarded([&] {
        for (const QVariantList &r :
             fdm->Velmora.select(QStringLiteral("SELECT CONC_COD FROM CONCEPTO_CONTABLE ORDER BY CONC_COD")))
            categorias << r[0].toString().trimmed();
        for (const QVariantList &r : fdm->Velmora.select(QStringLiteral(
                 "SELECT TIDO_COD, TIDO_NOMLARGO FROM TIPO_DOCUMENTO WHERE TIDO_CART = 'S' OR TIDO_CXP = 'S' ORDER BY TIDO_NOMLARGO")))
            tipos_cartera << qMakePair(r[0].toInt(), r[1].toString().trimmed());
    });
    // The accounting period must be set up before its year, period and day are copied here; from
    // then on this object works with its own copies.
    fdmcnt->inicie_periodo();
    ano = fdmcnt->ano_contable;
    periodo = fdmcnt->periodo_contable;
    dia = fdmcnt->dia_comprobante;
    lea_configuracion();
}

Tmovimien::~Tmovimien() = default;

QString Tmovimien::config(const QString &cat, const QString &prop) const
{
    return fdm->configuracion(QStringLiteral("CONTABILIDAD"), cat, prop);
}

// Yes/no options count as on only when the stored text is exactly SI. The starting book works the
// other way round: only 2649 selects the local book, and other values start in NIIF.
void Tmovimien::lea_configuracion()
{
    descuadre_permitido =
        config(QStringLiteral("GENERAL"), QStringLiteral("PERMITIR COMPROBANTES DESCUADRADOS")) == QLatin1String("SI");
    preguntar_mandante = config(QStringLiteral("COMPROBANTES"), QStringLiteral("PREGUNTAR MANDANTE EN COMPROBANTES CONTABLES")) ==
                         QLatin1String("SI");
    inicia_en_niif = config(QStringLiteral("GENERAL"), QStringLiteral("MOSTRAR VENTANAS 2649 O NIIF INICIALMENTE AL "
                                                                      "REGISTRAR COMPROBANTES Y HACER CONSULTAS")) !=
                     QLatin1String("2649");
    ano_apertura_niif = config(QStringLiteral("GENERAL"), QStringLiteral("ANO BALANCE DE APERTURA NIIF"));
    for (Tlineascomprobante *r : {&reglas_local, &reglas_niif}) {
        r->lea_configuracion();
        // These are callbacks rather than copied values, so a line reads the header as it stands
        // at that moment, including later changes to concept, reference or deductible mark.
        r->concepto_encabezado = [this] { return texto(QStringLiteral("ENCO_CONCEPTO")); };
        // The header reference is cut to 8 characters when lines take it, whereas template
        // references are cut to 20 in cargue_lineas_plantilla.
        r->referencia_encabezado = [this] { return texto(QStringLiteral("ENCO_REFER")).left(8); };
        r->descontable_encabezado = [this] { return texto(QStringLiteral("ENCO_DESCONTABLE")); };
    }
}

// Sets up one book: its query, its table, its key and the handlers that lead to its rules. The
// rules object is a member, so the handlers can hold a reference to it for as long as this object
// lives.
void Tmovimien::prepare_lineas(ClientDataSet &ds, bool enNiif)
{
    ds.setCommandText(enNiif ? QStringLiteral("SELECT * FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = :ID ORDER BY CODE_ITEM")
                             : QStringLiteral("SELECT * FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = :ID ORDER BY CODE_ITEM"));
    ds.setUpdateTable(enNiif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE"));
    // The item number completes the key, so items must not repeat within a voucher and book; abra
    // restarts the counter from the highest stored one for that reason.
    ds.setKeyFields({QStringLiteral("ENCO_CONSEC"), QStringLiteral("CODE_ITEM")});
    Tlineascomprobante &r = reglas(enNiif);
    // A new line gets the header's current id, 0 for a draft. The flag is raised so that filling
    // in this key does not run the field rules.
    ds.onNewRecord = [this](ClientDataSet &d) {
        m_enCambio = true;
        d.setValue(QStringLiteral("ENCO_CONSEC"), id());
        m_enCambio = false;
    };
    ds.onFieldChange = [this, &r](ClientDataSet &, const DsField &f) {
        if (!m_enCambio) r.campo_cambiado(f.name);
    };
    // While m_enCambio is set, posting skips the line checks. fije_id relies on this to renumber
    // lines that the rules might otherwise refuse or alter.
    ds.beforePost = [this, &r](ClientDataSet &) { return m_enCambio || r.valide_linea(); };
}

// ---- period -----------------------------------------------------------------------------------

int Tmovimien::ultimo_dia() const
{
    switch (periodo) {
    case 1: return ano.toInt() % 4 == 0 ? 29 : 28;
    case 3: case 5: case 8: case 10: return 30;
    default: return 31;
    }
}

// Builds yyyymmdd text, adding 1 to the zero-based period and forcing the day into the month. Year
// 2023, period 1 and day 31 give 20230228, so a remembered day can be kept across shorter months.
QString Tmovimien::fecha(int d) const
{
    return ano + dos(periodo + 1) + dos(std::min(std::max(d, 1), ultimo_dia()));
}

void Tmovimien::periodo_anterior()
{
    pase_periodo(&Tfdmcnt::mes_menos);
}

void Tmovimien::periodo_siguiente()
{
    pase_periodo(&Tfdmcnt::mes_mas);
}

// Lends this window's year and period to fdmcnt, runs the step there and copies the result back;
// fdmcnt keeps the stepped values. The header date is not touched here: poste_encabezado and
// almacene rebuild it from the day before posting.
void Tmovimien::pase_periodo(void (Tfdmcnt::*paso)())
{
    // The program's stepping rules (start year, Ajustes) on this window's own period.
    fdmcnt->ano_contable = ano;
    fdmcnt->periodo_contable = periodo;
    (fdmcnt->*paso)();
    ano = fdmcnt->ano_contable;
    periodo = fdmcnt->periodo_contable;
    for (Tlineascomprobante *r : {&reglas_local, &reglas_niif}) {
        r->ano = ano;
        // The rules expect periods from 1 while this object counts from 0, hence the added 1 here
        // and in abra.
        r->periodo = periodo + 1;
    }
}

// ---- opening ------------------------------------------------------------------------------------

bool Tmovimien::abra(int idc)
{
    bool hay = false;
    FbConnection::guarded([&] {
        for (ClientDataSet *ds : {&local, &niif, &encabezado}) {
            ds->close();
            ds->setParam(QStringLiteral("ID"), idc);
        }
        encabezado.open();
        local.open();
        niif.open();
        hay = !encabezado.isEmpty();
        for (bool n : {false, true}) {
            // The counter continues from the highest item, not from the number of lines: with
            // items 1, 2 and 5 stored, the next line is 6. MAX over no rows is null, which becomes
            // 0.
            const QVariant m = fdm->Velmora.scalar(
                n ? QStringLiteral("SELECT MAX(CODE_ITEM) FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ?")
                  : QStringLiteral("SELECT MAX(CODE_ITEM) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"),
                {idc});
            reglas(n).contador = m.isValid() ? m.toInt() : 0;
        }
    });
    for (Tlineascomprobante *r : {&reglas_local, &reglas_niif}) {
        r->ano = ano;
        r->periodo = periodo + 1;
    }
    return hay;
}

// Looks for a voucher left in the tables under id 0, the id of drafts that never got their own.
// Returns true only when the user chose to recover it, with the header already in edit; otherwise
// the caller still has to start a voucher with nuevo.
bool Tmovimien::recupere()
{
    bool hay = false;
    FbConnection::guarded([&] {
        hay = fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = 0")).toInt() > 0;
    });
    if (!hay) return false;
    const int r = dialogs().ask(DialogService::Question,
                                QStringLiteral("Se encontró un comprobante previo que no está correctamente registrado. "
                                               "Desea Eliminarlo o Recuperarlo?"),
                                DialogService::Abort | DialogService::Retry, DialogService::Abort);
    // Only Retry recovers. The other answer, also the default, deletes the leftover voucher.
    if (r == DialogService::Retry) {
        abra(0);
        encabezado.edit();
        return true;
    }
    FbConnection::guarded([&] {
        // The three deletes share a transaction, so the leftover goes as a whole; the lines go
        // before the header they belong to.
        FbTransaction tra(fdm->Velmora);
        fdm->Velmora.execute(QStringLiteral("DELETE FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = 0"));
        fdm->Velmora.execute(QStringLiteral("DELETE FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = 0"));
        fdm->Velmora.execute(QStringLiteral("DELETE FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = 0"));
        tra.commit();
    });
    abra(0);
    return false;
}

// Starts a draft under id 0, dropping whatever was being typed. Pending lines are cancelled before
// the header, and abra then empties the datasets before the new header is appended.
void Tmovimien::nuevo()
{
    grabando = false;
    for (ClientDataSet *ds : {&local, &niif}) {
        if (ds->state() != ClientDataSet::Browse) ds->cancel();
    }
    if (encabezado.state() != ClientDataSet::Browse) encabezado.cancel();
    abra(0);
    m_enCambio = true;
    encabezado.append();
    encabezado.setValue(QStringLiteral("ENCO_CONSEC"), 0);
    encabezado.setValue(QStringLiteral("ENCO_TIPOREF"), 0);
    encabezado.setValue(QStringLiteral("ENCO_IDREF"), 0);
    encabezado.setValue(QStringLiteral("ENCO_USUARIO"), usuario_actual());
    encabezado.setValue(QStringLiteral("ENCO_OK"), QStringLiteral("N"));
    encabezado.setValue(QStringLiteral("ENCO_DESCONTABLE"), QStringLiteral("S"));
    // Years are compared as text, which works for four digits: with an opening year of 2015, a
    // voucher of 2014 gets N and one of 2015 gets S. grabar reads this mark to decide whether to
    // fill the NIIF book.
    encabezado.setValue(QStringLiteral("ENCO_REPNIIF"), ano_apertura_niif > ano ? QStringLiteral("N") : QStringLiteral("S"));
    dia = fdmcnt->dia_comprobante;
    encabezado.setValue(QStringLiteral("ENCO_FECHA"), fecha(dia));
    m_enCambio = false;
    // Forgets what the previous voucher left in the rules, so its concept, reference and third
    // party do not leak into the new lines. Moving between lines does not validate until
    // poste_encabezado turns it on again.
    for (Tlineascomprobante *r : {&reglas_local, &reglas_niif}) {
        r->contador = 0;
        r->concepto_recordado.clear();
        r->referencia_recordada.clear();
        r->tercero_defecto.clear();
        r->validar_al_moverse = false;
    }
    // Proposes the type of the last voucher saved from this window, or the first in the list when
    // there is none yet. cambie_tipo then brings the prefix and the number.
    const QString tipo = !tipo_recordado.isEmpty() ? tipo_recordado : (tipos.isEmpty() ? QString() : tipos.first().first);
    if (!tipo.isEmpty()) cambie_tipo(tipo);
}

// ---- header -------------------------------------------------------------------------------------

void Tmovimien::ponga_encabezado(const QString &campo, const QVariant &valor)
{
    if (encabezado.state() == ClientDataSet::Browse && !encabezado.edit()) return;
    encabezado.setValue(campo, valor);
}

bool Tmovimien::cambie_tipo(const QString &tipo)
{
    const QList<Prefijo> lista = BloqueComprobante::prefijos_de(tipo);
    // The number is cleared before the prefixes are checked, so a type without prefixes leaves the
    // header with no number, but with its former type and prefix list.
    ponga_encabezado(QStringLiteral("ENCO_NUMERO"), QString());
    if (lista.isEmpty()) {
        dialogs().error(QStringLiteral("Debe registrar antes los prefijos."));
        return false;
    }
    prefijos = lista;
    ponga_encabezado(QStringLiteral("TICO_COD"), tipo);
    // The type must already be in the header, because cambie_numero validates against TICO_COD as
    // stored there.
    cambie_prefijo(prefijos.first().prefijo);
    return true;
}

void Tmovimien::cambie_prefijo(const QString &prefijo)
{
    for (const Prefijo &p : prefijos) {
        if (p.prefijo != prefijo) continue;
        // The prefix is written before the number for the same reason: cambie_numero reads it back
        // from the header to find the proposed number.
        ponga_encabezado(QStringLiteral("PRCO_PREF"), prefijo);
        ponga_encabezado(QStringLiteral("ENCO_NUMERO"), cambie_numero(p.numero));
        return;
    }
}

// The number is locked when the current prefix numbers automatically. numero_libre uses the same
// answer to choose between taking another number and refusing.
bool Tmovimien::numero_solo_lectura() const
{
    const QString pref = texto(QStringLiteral("PRCO_PREF"));
    for (const Prefijo &p : prefijos)
        if (p.prefijo == pref) return p.automatico;
    return false;
}

// Completes and validates a number, stores it in the header and returns what was stored. A
// rejected number is stored empty; blank input returns at once and leaves the header's number as
// it was.
QString Tmovimien::cambie_numero(const QString &numero)
{
    QString n = numero.trimmed();
    if (n.isEmpty()) return n;
    if (n.size() <= 5) n = Tfdm::complete_numero(n);
    QString propuesto;
    const QString pref = texto(QStringLiteral("PRCO_PREF"));
    for (const Prefijo &p : prefijos)
        if (p.prefijo == pref) propuesto = p.numero;
    if (!fdmcnt->valide_NumComConta(texto(QStringLiteral("TICO_COD")), pref, propuesto, n)) n.clear();
    else if (!fdmcnt->comprobante_editar.isEmpty()) n = propuesto; // the caller opens the used one
    ponga_encabezado(QStringLiteral("ENCO_NUMERO"), n);
    return n;
}

// Returns the day after forcing it into the month, so the form can show it: 31 in April gives 30,
// and 0 gives 1.
int Tmovimien::salga_dia(int d)
{
    if (d > ultimo_dia()) d = ultimo_dia();
    if (d < 1) d = 1;
    dia = d;
    ponga_encabezado(QStringLiteral("ENCO_FECHA"), fecha(dia));
    return dia;
}

void Tmovimien::poste_encabezado()
{
    ponga_encabezado(QStringLiteral("ENCO_FECHA"), fecha(dia));
    if (encabezado.state() != ClientDataSet::Browse) encabezado.post();
    const QString nit = texto(QStringLiteral("TERC_NIT"));
    // With a third party in the header, it becomes the default of the local lines and
    // tercero_de_linea is turned off. Without one, the former default is kept and the lines may
    // set their own. The NIIF rules get no default here.
    reglas_local.tercero_defecto = nit.isEmpty() ? reglas_local.tercero_defecto : nit;
    reglas_local.tercero_de_linea = nit.isEmpty();
    reglas_local.validar_al_moverse = true;
    reglas_niif.validar_al_moverse = true;
}

// Returns the NIT that the box should show. Text starting with ? is a search: the rest goes to the
// picker, and the header's present value is returned because the choice arrives later, when the
// form is activated again.
QString Tmovimien::cambie_tercero(const QString &nit)
{
    if (nit.isEmpty()) {
        ponga_encabezado(QStringLiteral("TERC_NIT"), QString());
        return QString();
    }
    if (nit.startsWith(QLatin1Char('?'))) {
        fdmcnt->cuenta_buscar = nit.mid(1);
        Tlineascomprobante::abra_ventana(QStringLiteral("Tfterceros"));
        return texto(QStringLiteral("TERC_NIT"));
    }
    const QString nombre = Tlineascomprobante::nombre_tercero_de(nit);
    if (nombre.isEmpty()) {
        if (dialogs().yesNo(QStringLiteral("Tercero no encontrado. Desea crearlo?"))) {
            Tlineascomprobante::cree_tercero(nit);
            // The NIT goes into the header while its creation window is open, without a name,
            // since none can be looked up yet.
            ponga_encabezado(QStringLiteral("TERC_NIT"), nit);
            return nit;
        }
        ponga_encabezado(QStringLiteral("TERC_NIT"), QString());
        ponga_encabezado(QStringLiteral("ENCO_NOMTERC"), QString());
        return QString();
    }
    ponga_encabezado(QStringLiteral("TERC_NIT"), nit);
    ponga_encabezado(QStringLiteral("ENCO_NOMTERC"), nombre);
    return nit;
}

// Follows the same search convention as cambie_tercero, but an unknown NIT is refused without
// offering to create it. The name is handed back through the argument and stays empty on the other
// paths, the search included.
QString Tmovimien::cambie_mandante(const QString &nit, QString &nombre)
{
    nombre.clear();
    if (nit.isEmpty()) {
        ponga_encabezado(QStringLiteral("ENCO_MANDANTE"), QString());
        return QString();
    }
    if (nit.startsWith(QLatin1Char('?'))) {
        fdmcnt->cuenta_buscar = nit.mid(1);
        Tlineascomprobante::abra_ventana(QStringLiteral("Tfterceros"));
        return texto(QStringLiteral("ENCO_MANDANTE"));
    }
    nombre = Tlineascomprobante::nombre_tercero_de(nit);
    if (nombre.isEmpty()) {
        ponga_encabezado(QStringLiteral("ENCO_MANDANTE"), QString());
        dialogs().info(QStringLiteral("El NIT indicado no esta registrado."));
        return QString();
    }
    ponga_encabezado(QStringLiteral("ENCO_MANDANTE"), nit);
    return nit;
}

// ---- storing -------------------------------------------------------------------------------------

bool Tmovimien::hay_lineas(bool enNiif) const
{
    const ClientDataSet &ds = enNiif ? niif : local;
    return !ds.isEmpty();
}

bool Tmovimien::cuadrado(bool enNiif) const
{
    return (enNiif ? reglas_niif : reglas_local).cuadrado();
}

// An empty book passes, so a voucher may have lines in one book only. The configuration can allow
// unbalanced vouchers, and then no message appears.
bool Tmovimien::revise_cuadre(bool enNiif)
{
    if (!hay_lineas(enNiif) || descuadre_permitido || cuadrado(enNiif)) return true;
    dialogs().info(enNiif ? QStringLiteral("No puede grabar un comprobante NIIF descuadrado")
                          : QStringLiteral("No puede grabar un comprobante descuadrado"));
    return false;
}

// Every line is rewritten with the flag raised, so neither the field rules nor the posting checks
// run. No line may be pending in either book when this is called, as the loop moves through the
// records.
void Tmovimien::fije_id(int nuevo)
{
    // The lines take the header's new id before anything is written.
    m_enCambio = true;
    ponga_encabezado(QStringLiteral("ENCO_CONSEC"), nuevo);
    for (ClientDataSet *ds : {&local, &niif}) {
        for (int r = 0; r < ds->recordCount(); ++r) {
            ds->setRecNo(r);
            ds->edit();
            ds->setValue(QStringLiteral("ENCO_CONSEC"), nuevo);
            ds->post();
        }
    }
    m_enCambio = false;
}

// Stores the whole voucher and reopens it, leaving the header in edit. On failure it returns false
// and the typed data stays in the datasets.
bool Tmovimien::almacene(bool reescribir)
{
    if (id() == 0) {
        // The number is settled before an id is requested, so a refused number does not use up an
        // id.
        if (!numero_libre()) return false;
        int nuevo = 0;
        if (!FbConnection::guarded([&] { nuevo = fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_COMPROBA")).toInt(); }))
            return false;
        fije_id(nuevo);
    }
    ponga_encabezado(QStringLiteral("ENCO_FECHA"), fecha(dia));
    if (encabezado.state() != ClientDataSet::Browse && !encabezado.post()) return false;
    bool ok = false;
    FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        // A save rewrites the header even when nothing in it changed, so its audit row says who
        // saved; its texts are left as they are.
        if (reescribir)
            fdm->Velmora.execute(QStringLiteral("UPDATE COMPROBANTE_ENCABEZADO SET ENCO_USUARIO = ? WHERE ENCO_CONSEC = ?"),
                                 {texto(QStringLiteral("ENCO_USUARIO")), id()});
        // Commit happens only when no row failed; zero errors are tolerated, so header and lines
        // are stored together or not at all.
        ok = encabezado.applyUpdates(0) == 0;
        if (ok) tra.commit();
    });
    if (!ok) {
        encabezado.edit();
        return false;
    }
    // The id is kept aside because abra closes the datasets it is read from. Reopening shows the
    // rows as the database stored them and resets the item counters.
    const int guardado = id();
    abra(guardado);
    encabezado.edit();
    return true;
}

bool Tmovimien::numero_libre()
{
    const QString tipo = texto(QStringLiteral("TICO_COD"));
    const QString pref = texto(QStringLiteral("PRCO_PREF"));
    const QString numero = texto(QStringLiteral("ENCO_NUMERO"));
    if (numero.isEmpty()) return true;
    // The voucher's own id is excluded, so only a different voucher with the same type, prefix and
    // number counts as a clash.
    const auto usado = [&](const QString &n) {
        return fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE TICO_COD = ? AND "
                                                  "PRCO_PREF = ? AND ENCO_NUMERO = ? AND ENCO_CONSEC <> ?"),
                                   {tipo, pref, n, id()})
                   .toInt() > 0;
    };
    bool ok = true;
    FbConnection::guarded([&] {
        if (!usado(numero)) return;
        // Taken meanwhile by another voucher (a posting written from another window): an
        // automatic numbering moves on to the next free number and says so; a number typed by
        // hand is refused.
        if (!numero_solo_lectura()) {
            dialogs().error(QStringLiteral("Comprobante ") + numero + QStringLiteral(" previamente registrado."));
            ok = false;
            return;
        }
        int n = texto_a_entero(numero);
        QString libre;
        // Walks upward until a number is free: if 10 is wanted and 10 and 11 are taken, 12 is used
        // and the prefix is left pointing at 13.
        do libre = Tfdm::complete_numero(QString::number(++n));
        while (usado(libre));
        // The condition on PREF_NUMERO keeps the prefix from going backwards when another window
        // has already moved it further.
        fdm->Velmora.execute(QStringLiteral("UPDATE PREFIJOS_CONTA SET PREF_NUMERO = ? WHERE TICO_COD = ? AND PRCO_PREF = ? "
                                            "AND PREF_NUMERO <= ?"),
                             {Tfdm::complete_numero(QString::number(n + 1)), tipo, pref, libre});
        ponga_encabezado(QStringLiteral("ENCO_NUMERO"), libre);
        dialogs().message(DialogService::Information, QStringLiteral("El número ") + numero +
                                                          QStringLiteral(" ya fue usado por otro comprobante; este se graba con el número ") +
                                                          libre + QLatin1Char('.'));
    });
    return ok;
}

// Stores the voucher when the user goes from one book to the other; false keeps the page where it
// is. During grabar it lets the change through, so a save does not start a second one.
bool Tmovimien::cambio_pagina(bool hacia_niif)
{
    if (grabando) return true;
    const bool libro = !hacia_niif; // the book being left
    if (!reglas(libro).poste_pendiente()) return false;
    if (!hay_lineas(libro)) return true;
    if (!revise_cuadre(libro)) {
        // The unbalanced book goes back to edit, so the user can correct it where it stands.
        lineas(libro).edit();
        return false;
    }
    fdmcnt->dia_comprobante = dia;
    tipo_recordado = texto(QStringLiteral("TICO_COD"));
    return almacene();
}

// Adds one NIIF line per local line, reading the local rows by index so the cursor of that book
// does not move. Lines added before a stop remain in the NIIF book, and grabar removes them unless
// the copy was complete.
Tmovimien::Copia Tmovimien::copie_equivalencias_niif()
{
    static const QStringList copiados{QStringLiteral("CODE_CONCEPTO"), QStringLiteral("TERC_NIT"), QStringLiteral("PROY_COD"),
                                      QStringLiteral("CENT_COD"),      QStringLiteral("CODE_REFER"), QStringLiteral("CODE_BASE"),
                                      QStringLiteral("CODE_PORC"),     QStringLiteral("CODE_DEBITO"), QStringLiteral("CODE_CREDITO"),
                                      QStringLiteral("CODE_DESCONTABLE")};
    for (int r = 0; r < local.recordCount(); ++r) {
        QString equivalente;
        const QString cuenta = local.rowValue(r, local.fieldIndex(QStringLiteral("CUEN_COD"))).toString();
        FbConnection::guarded([&] {
            equivalente =
                fdm->Velmora.scalar(QStringLiteral("SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = ?"), {cuenta}).toString();
        });
        if (!reglas_niif.nueva_linea()) return Copia::Fallo;
        // A local account without an equivalent gives a line without account, which is dropped,
        // and the copy stops there.
        if (equivalente.isEmpty()) {
            reglas_niif.poste_pendiente();
            return Copia::Incompleta;
        }
        // Amounts are copied as they are: with the field rules active, setting base and rate could
        // recompute the debit or credit. The flag drops before posting, so the finished line is
        // still checked.
        m_enCambio = true;
        niif.setValue(QStringLiteral("CUEN_COD"), equivalente);
        for (const QString &c : copiados) niif.setValue(c, local.rowValue(r, local.fieldIndex(c)));
        m_enCambio = false;
        if (!reglas_niif.poste_pendiente()) return Copia::Fallo;
    }
    return Copia::Completa;
}

// Saves from the form or, with editor set, from the voucher editor, which does not change the day
// remembered for later vouchers. Pending lines are posted first, because the balance checks and
// the copy need finished books.
bool Tmovimien::grabar(bool editor)
{
    if (!reglas_local.poste_pendiente() || !reglas_niif.poste_pendiente()) return false;
    const bool okLocal = revise_cuadre(false);
    if (okLocal) {
        // A voucher marked to have NIIF lines and typed only in the local book gets them by the
        // accounts' equivalences; when an account has none the NIIF book stays empty as typed.
        if (texto(QStringLiteral("ENCO_REPNIIF")) == QLatin1String("S") && hay_lineas(false) && !hay_lineas(true) &&
            copie_equivalencias_niif() != Copia::Completa) {
            // A line still being inserted is cancelled first; the loop then removes the copied
            // ones, so the voucher is saved with the local book only.
            if (niif.state() != ClientDataSet::Browse) niif.cancel();
            while (!niif.isEmpty()) {
                niif.first();
                niif.remove();
            }
        }
    }
    // The NIIF book is checked even when the local one failed, so the user learns about both in
    // one attempt.
    const bool okNiif = revise_cuadre(true);
    if (!okLocal || !okNiif) return false;
    grabando = true;
    if (!editor) fdmcnt->dia_comprobante = dia;
    tipo_recordado = texto(QStringLiteral("TICO_COD"));
    const bool ok = almacene(editor);
    grabando = false;
    return ok;
}

bool Tmovimien::cargue_plantilla(const QString &planId)
{
    if (hay_lineas(false) &&
        !dialogs().yesNo(QStringLiteral("Al traer la plantilla perderá los movimientos digitados en el comprobante, Continuar?")))
        return false;
    // A concept typed before choosing the template wins over the template's, both in the header
    // and in the lines, so it is read before the header is overwritten.
    const QString concepto = texto(QStringLiteral("ENCO_CONCEPTO"));
    for (ClientDataSet *ds : {&local, &niif}) {
        if (ds->state() != ClientDataSet::Browse) ds->cancel();
        while (!ds->isEmpty()) {
            ds->first();
            ds->remove();
        }
    }
    QVariantList cab;
    FbConnection::guarded([&] {
        cab = fdm->Velmora.selectRow(QStringLiteral("SELECT PLAN_CONCEPTO, PLAN_REFER FROM PLANTILLA_ENCABEZADO WHERE PLAN_ID = ?"),
                                     {planId.toInt()});
    });
    if (cab.isEmpty()) return false;
    ponga_encabezado(QStringLiteral("ENCO_CONCEPTO"), concepto.isEmpty() ? cab[0].toString() : concepto);
    ponga_encabezado(QStringLiteral("ENCO_REFER"), cab[1]);
    // The header is posted before the lines are loaded, so that its third party is already the
    // default of the local ones.
    poste_encabezado();
    return cargue_lineas_plantilla(planId, false, concepto) && cargue_lineas_plantilla(planId, true, concepto);
}

bool Tmovimien::cargue_lineas_plantilla(const QString &planId, bool enNiif, const QString &concepto)
{
    Tlineascomprobante &r = reglas(enNiif);
    ClientDataSet &ds = lineas(enNiif);
    // Numbering starts again at 1, since cargue_plantilla has just emptied the book.
    r.contador = 0;
    QList<QVariantList> filas;
    FbConnection::guarded([&] {
        filas = fdm->Velmora.select(
            QStringLiteral("SELECT CUEN_COD, TERC_NIT, PROY_COD, CENT_COD, PLDE_CONCEPTO, PLDE_REFER, PLDE_DEBITOS, "
                           "PLDE_CREDITOS, PLDE_BASE, PLDE_PORC FROM %1 WHERE PLAN_ID = ? ORDER BY PLDE_ITEM")
                .arg(enNiif ? QStringLiteral("PLANTILLA_DETALLE_NIIF") : QStringLiteral("PLANTILLA_DETALLE")),
            {planId.toInt()});
    });
    // Field by field, so that the line rules act (a base and a rate give the amount).
    for (const QVariantList &f : filas) {
        if (!r.nueva_linea()) return false;
        ds.setValue(QStringLiteral("CUEN_COD"), f[0]);
        // Empty third party, project and centre are skipped, so they do not erase what the rules
        // filled in from the account.
        if (!f[1].toString().isEmpty()) ds.setValue(QStringLiteral("TERC_NIT"), f[1]);
        if (!f[2].toString().isEmpty()) ds.setValue(QStringLiteral("PROY_COD"), f[2]);
        if (!f[3].toString().isEmpty()) ds.setValue(QStringLiteral("CENT_COD"), f[3]);
        ds.setValue(QStringLiteral("CODE_CONCEPTO"), concepto.isEmpty() ? f[4] : QVariant(concepto));
        ds.setValue(QStringLiteral("CODE_REFER"), f[5].toString().left(20));
        ds.setValue(QStringLiteral("CODE_DEBITO"), f[6].isValid() ? f[6].toDouble() : 0.0);
        ds.setValue(QStringLiteral("CODE_CREDITO"), f[7].isValid() ? f[7].toDouble() : 0.0);
        // Base and rate come after debit and credit, so an amount worked out from them is not
        // overwritten by the template's figures. Null ones are not set.
        if (f[8].isValid()) ds.setValue(QStringLiteral("CODE_BASE"), f[8]);
        if (f[9].isValid()) ds.setValue(QStringLiteral("CODE_PORC"), f[9]);
        if (!r.poste_pendiente()) return false;
    }
    return true;
}

// A line being typed counts as a change before it is posted. A header merely in edit does not,
// because almacene leaves it that way after each save.
bool Tmovimien::hay_cambios() const
{
    return encabezado.changeCount() > 0 || local.changeCount() > 0 || niif.changeCount() > 0 ||
           local.state() != ClientDataSet::Browse || niif.state() != ClientDataSet::Browse;
}

// Cancels the record being typed and then the posted changes not yet applied, lines before header.
// What almacene has already committed stays in the database.
void Tmovimien::descarte()
{
    for (ClientDataSet *ds : {&local, &niif, &encabezado}) {
        if (ds->state() == ClientDataSet::Edit || ds->state() == ClientDataSet::Insert) ds->cancel();
        ds->cancelUpdates();
    }
}
