// Finding, creating and changing third parties, the cities and countries catalogs and the
// attached documents, through the rules the windows use, on the demo company.

#include "tests/support/testenv.h"
#include "parties/busqterceros.h"
#include "parties/catalogosterceros.h"
#include "shell/catalogo.h"
#include "parties/dmter.h"
#include "parties/docsterc.h"
#include "parties/edtercero.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

#include <QtTest>

// Drives the search, editor, catalog and document classes directly, without their windows, and
// checks the result both in their datasets and by SQL on the company database. A test calls start
// to log in, sets request fields on fdm or fdmter, and only then builds the object under test,
// which takes its mode or NIT from those fields and clears them. Message boxes go to a scripted
// service that replies from a prepared list and records each text shown, so refusals are checked
// by their exact wording. Because request fields are used up, they must be set again before the
// next object.
class TstTerceros : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Declared after env and before core and ter: members are destroyed in reverse order, so even
    // without cleanup the dependent objects would go first.
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;
    std::unique_ptr<Tfdmter> ter;
    // Not owned. init fetches it again for each test, and cleanup leaves it alone.
    ScriptedDialogService *dialogs = nullptr;

    // Separate from init because some tests must change the configuration table before logging in,
    // and others log in a second time as another user. It replaces core and ter, so a second call
    // switches the user within the same environment.
    void start(const QString &user = QStringLiteral("ADMIN"))
    {
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", user, "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        fdm->usuario = user;
        ter = std::make_unique<Tfdmter>();
        // Drops whatever was shown during startup, so a test can compare the complete list of
        // texts and not just the last one.
        dialogs->clear();
    }
    QVariantList fila(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.selectRow(sql, p); }
    // A NULL or missing value turns into 0 through toInt, so an expected 0 is only meaningful with
    // a COUNT query.
    int cuenta(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p).toInt(); }
    // Relies on the NIT being the first column of the search result. The order of the rows is
    // kept, so comparisons with a list also check the sorting.
    QStringList nits(BusquedaTerceros &b)
    {
        QStringList l;
        for (int r = 0; r < b.ds().recordCount(); ++r) l.append(b.ds().rowValue(r, 0).toString());
        return l;
    }

private slots:
    // QtTest runs this before each test function, so configuration changes, inserted rows and
    // request fields are set up anew by each test that needs them.
    void init()
    {
        env = std::make_unique<TestEnv>(5);
        dm = std::make_unique<Tfdm>();
        dialogs = &TestEnv::scriptDialogs();
    }
    // Runs after each test, also after a failed one. The order is the reverse of creation: the
    // objects working on the database go before the environment that holds it.
    void cleanup()
    {
        ter.reset();
        core.reset();
        dm.reset();
        env.reset();
    }

    void searchInBothModes()
    {
        start();
        // Maintenance mode: inactive third parties are listed.
        fdm->modo_consulta = true;
        // The mode is taken at construction, so modo_consulta has to be set before this line.
        BusquedaTerceros m;
        QVERIFY(m.mantenimiento());
        // An empty text means no filter, which is why the count must equal that of the whole
        // table.
        m.busque(QString());
        const int todos = m.ds().recordCount();
        QCOMPARE(todos, cuenta("SELECT COUNT(*) FROM TERCEROS"));
        QCOMPARE(m.ds().text("TERC_NOM"), QStringLiteral("ACEROS DEL CARIBE S.A.S.")); // ordered by name
        m.busque(QStringLiteral("ÑUÑOA"));
        QCOMPARE(nits(m), QStringList{"900777888"});
        // The stored name is MUÑOZ RESTREPO JOSÉ DAVID, so the lowercase ñ has to match the
        // uppercase one, which plain ASCII case folding would not do.
        m.busque(QStringLiteral("muñoz")); // accents and case
        QCOMPARE(nits(m), QStringList{"71654321"});
        m.columna = BusquedaTerceros::Contacto;
        m.busque(QStringLiteral("PEÑA"));
        QCOMPARE(nits(m), QStringList{"830037946"});
        m.columna = BusquedaTerceros::Nit;
        // With this off the text is a starting point in NIT order. NITs compare as text: 890900608
        // contains a 9 but sorts before "9", so it must be absent, and 900123456 comes first.
        m.cualquier_posicion = false;
        m.busque(QStringLiteral("9"));
        QCOMPARE(m.ds().text("TERC_NIT"), QStringLiteral("900123456")); // from "9" on, by NIT
        QVERIFY(!nits(m).contains("890900608"));
        m.cualquier_posicion = true;
        // The quote and the condition have to be searched for as ordinary characters. If they
        // became part of the statement, 1=1 would list every row instead of none.
        m.busque(QStringLiteral("' or 1=1 --"));
        QCOMPARE(m.ds().recordCount(), 0);
        // Three characters are the minimum here, yet busque accepted a single "9" above, so the
        // limit is for the caller to apply and busque does not enforce it.
        QVERIFY(!BusquedaTerceros::texto_suficiente("ab"));
        QVERIFY(BusquedaTerceros::texto_suficiente("abc"));

        // Pick mode: an inactive match is not listed; the choice goes back through the fields.
        fdm->modo_consulta = false;
        // A one-time request: the constructor moves it into the object and resets it, so the next
        // search does not open in pick mode by accident. It also empties the old name, so a pick
        // that is abandoned cannot return an earlier choice.
        fdm->modo_seleccion = true;
        fdmter->nombre_seleccionado = QStringLiteral("old");
        BusquedaTerceros p;
        QVERIFY(p.seleccion_modal());
        QVERIFY(!fdm->modo_seleccion);
        QVERIFY(fdmter->nombre_seleccionado.isEmpty());
        p.busque(QStringLiteral("ÑUÑOA"));
        QCOMPARE(p.ds().recordCount(), 0);
        p.busque(QString());
        QCOMPARE(p.ds().recordCount(), cuenta("SELECT COUNT(*) FROM TERCEROS WHERE TERC_ESTADO = 'S'"));
        p.busque(QStringLiteral("GÓMEZ ARANGO"));
        // Copies the NIT and name of the current row to fdmter, where the caller that asked for
        // the pick reads them.
        QVERIFY(p.seleccione());
        QCOMPARE(fdmter->nit_seleccionado, QStringLiteral("43987654"));
        QCOMPARE(fdmter->nombre_seleccionado, QStringLiteral("GÓMEZ ARANGO MARÍA CAMILA"));
    }

    // The result of elimine only tells whether the user may delete. It is false without the right,
    // but true after a "No" and even when the database refuses, so each case is confirmed with a
    // COUNT.
    void deleteNeedsTheRightAndConfirmation()
    {
        start(QStringLiteral("VENDEDOR"));
        fdm->modo_consulta = true;
        BusquedaTerceros b;
        b.busque(QStringLiteral("ALVAREZ"));
        QVERIFY(!b.elimine());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        // The right to create is independent of the right to delete: the same user keeps it.
        QVERIFY(b.puede_crear());

        start();
        fdm->modo_consulta = true; // taken and cleared by each search
        BusquedaTerceros a;
        a.columna = BusquedaTerceros::Nit;
        // A partial NIT is enough to land on 10203040. The question must then quote the full
        // stored NIT, not the text typed.
        a.busque(QStringLiteral("1020304"));
        // Replies have to be queued before the call that asks, since elimine shows its question
        // and continues with the scripted reply at once.
        dialogs->answers = {DialogService::No};
        QVERIFY(a.elimine());
        QCOMPARE(dialogs->shown.last().text, QStringLiteral("Desea borrar definitivamente el tercero con NIT 10203040 ?"));
        QCOMPARE(cuenta("SELECT COUNT(*) FROM TERCEROS WHERE TERC_NIT = '10203040'"), 1);
        // A customer third party is refused by the database; the translator reports it.
        dialogs->answers = {DialogService::Yes};
        QVERIFY(a.elimine());
        QCOMPARE(cuenta("SELECT COUNT(*) FROM TERCEROS WHERE TERC_NIT = '10203040'"), 1);
        // The question is recorded too, so the database error is the last text, not the only one.
        QVERIFY(dialogs->texts().last().contains("FOREIGN KEY"));
        // One without roles goes.
        env->companySql("INSERT INTO TERCEROS (TERC_NIT, TERC_NOM) VALUES ('555', 'SIN ROLES')");
        // The row was inserted directly in the database, so a new search is needed to bring it
        // into the dataset.
        a.busque(QStringLiteral("555"));
        dialogs->answers = {DialogService::Yes};
        QVERIFY(a.elimine());
        QCOMPARE(cuenta("SELECT COUNT(*) FROM TERCEROS WHERE TERC_NIT = '555'"), 0);
    }

    void createCompanyAndPerson()
    {
        // Changed before the login and before the editor exists, so that direccion_obligatoria is
        // already true when the editor is built.
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = "
                        "'DATOS DE DIRECCION, CIUDAD, PAIS, TELEFONO Y MAIL OBLIGATORIOS'");
        start();
        EdicionTercero n(EdicionTercero::Nuevo);
        QVERIFY(n.direccion_obligatoria);
        QVERIFY(n.solo_digitos);
        QVERIFY(n.dv_solo_lectura);
        n.inicie();
        // Return mode needs a NIT waiting in nit_seleccionado. None was left there, so this editor
        // stays open for further entries.
        QVERIFY(!n.modo_retorno());
        QCOMPARE(n.texto("TERC_TIPOID"), QStringLiteral("J"));
        QCOMPARE(n.texto("TERC_CLIE"), QStringLiteral("N"));
        QCOMPARE(n.texto("CIUD_COD"), QStringLiteral("05001"));
        QCOMPARE(n.texto("TERC_CIU"), QStringLiteral("MEDELLIN"));
        QCOMPARE(n.texto("PAIS_ID"), QStringLiteral("169"));

        // An existing NIT is refused and emptied; a new one gets its digit.
        n.ponga("TERC_NIT", "900555111");
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("El Nit ya está Registrado.")});
        QCOMPARE(n.texto("TERC_NIT"), QString());
        n.ponga("TERC_NIT", "901234567");
        // The expected digit comes from the same function the editor uses, so this proves that the
        // digit is filled in on entry, not that the arithmetic is right.
        QCOMPARE(n.texto("TERC_DV"), QString::number(Tfdmter::dv("901234567")));
        n.ponga("TERC_NOM", "SOLUCIONES DE PRUEBA S.A.S.");
        n.ponga("TERC_CLIE", "S");
        n.ponga("TERC_PROV", "S");
        // Entering the code replaces the default city name as well. The two fields must change
        // together, because both are stored in the row.
        n.ponga("CIUD_COD", "11001");
        QCOMPARE(n.texto("TERC_CIU"), QStringLiteral("BOGOTA D.C."));

        // Mandatory address data, in order; the refused save keeps the row as typed.
        dialogs->clear();
        // Address, phone and mail are all missing, but only the first is reported: the save stops
        // at the first failed check.
        QVERIFY(!n.grabe());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Falta ingresar la dirección del tercero.")});
        n.ponga("TERC_DIR", "CALLE 1 # 2-3");
        n.ponga("TERC_TEL", "601 1234567");
        dialogs->clear();
        QVERIFY(!n.grabe());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Falta ingresar el correo electrónico del tercero.")});
        QCOMPARE(n.texto("TERC_NIT"), QStringLiteral("901234567"));
        QCOMPARE(n.texto("TERC_DIR"), QStringLiteral("CALLE 1 # 2-3"));
        QCOMPARE(cuenta("SELECT COUNT(*) FROM TERCEROS WHERE TERC_NIT = '901234567'"), 0);
        n.ponga("TERC_EMAIL", "a@b.example");
        dialogs->clear();
        QVERIFY(n.grabe());
        QVERIFY(dialogs->texts().isEmpty());
        QCOMPARE(n.texto("TERC_NIT"), QString()); // a fresh row follows
        QCOMPARE(fila("SELECT TERC_NOM, TERC_DV, TERC_CIU, TERC_ESTADO FROM TERCEROS WHERE TERC_NIT = '901234567'"),
                 (QVariantList{"SOLUCIONES DE PRUEBA S.A.S.", QString::number(Tfdmter::dv("901234567")), "BOGOTA D.C.", "S"}));
        // The "S" flags for customer and supplier make the save add the role rows too. The
        // customer code is the NIT itself; the supplier gets group 01 and "N" by default.
        QCOMPARE(fila("SELECT CLIE_COD, CLIE_ESTADO FROM CLIENTES WHERE TERC_NIT = '901234567'"), (QVariantList{"901234567", "A"}));
        QCOMPARE(fila("SELECT GRPR_COD, PROV_SIMPLIFICADO FROM PROVEEDORES WHERE TERC_NIT = '901234567'"), (QVariantList{"01", "N"}));

        // A person: the four name parts joined by single blanks, the type moves the cursor.
        QSignalSpy foco(&n, &EdicionTercero::foco);
        n.ponga("TERC_NIT", "1152345678");
        n.ponga("TERC_TIPOID", "N");
        // The signal's first argument is the name of the field that should receive the cursor. For
        // a person that is the first surname, as the full name is built from its parts.
        QCOMPARE(foco.last().value(0).toString(), QStringLiteral("TERC_APELLIDO1"));
        QCOMPARE(n.texto("TERC_DV"), QString::number(Tfdmter::dv("1152345678")));
        n.ponga("TERC_APELLIDO1", "PÉREZ");
        n.ponga("TERC_NOMBRE1", "ANA");
        // Any text satisfies the mandatory fields; only their presence is checked, not the form of
        // a mail address or phone.
        for (const char *c : {"TERC_DIR", "TERC_TEL", "TERC_EMAIL"}) n.ponga(QLatin1String(c), "x");
        QVERIFY(n.grabe());
        // Empty parts still take their separator: PÉREZ, blank, nothing, blank, ANA, blank,
        // nothing gives two blanks in the middle and one at the end.
        QCOMPARE(fila("SELECT TERC_NOM, TERC_TIPOID FROM TERCEROS WHERE TERC_NIT = '1152345678'"),
                 (QVariantList{"PÉREZ  ANA ", "N"}));
        // No customer flag was set on this fresh row, so no role row may appear; the "S" of the
        // company saved before must not carry over.
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CLIENTES WHERE TERC_NIT = '1152345678'"), 0);
        // An identification type without check digit clears it; "J" empties the name parts.
        n.ponga("TERC_NIT", "77");
        n.ponga("TERC_TIPOID", "P");
        QCOMPARE(n.texto("TERC_DV"), QString());
        n.ponga("TERC_APELLIDO1", "X");
        n.ponga("TERC_TIPOID", "J");
        QCOMPARE(n.texto("TERC_APELLIDO1"), QString());
        QCOMPARE(foco.last().value(0).toString(), QStringLiteral("TERC_NOM"));
    }

    void newWindowChecksAndReturnMode()
    {
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = "
                        "'PERMITIR LETRAS Y CARACTERES ADICIONALES EN NIT'");
        start();
        // Simulates another window asking for a third party that does not exist yet. The NIT is
        // taken as the first value of the new row, the field is emptied, and the editor switches
        // to return mode.
        fdmter->nit_seleccionado = QStringLiteral("123");
        EdicionTercero n(EdicionTercero::Nuevo);
        n.inicie();
        QVERIFY(n.modo_retorno());
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        QCOMPARE(n.texto("TERC_NIT"), QStringLiteral("123"));
        QCOMPARE(n.texto("TERC_DV"), QString()); // letters allowed: no automatic digit

        // The save's checks in their order.
        n.ponga("TERC_NIT", QString());
        QVERIFY(!n.grabe());
        n.ponga("TERC_NIT", "AB 12");
        QVERIFY(!n.grabe());
        n.ponga("TERC_TIPOID", QString());
        QVERIFY(!n.grabe());
        // The texts of three refused saves together. Blanks in the NIT only warn, so the missing
        // name is reported as well. At the last save both name and type are missing but only the
        // type is named, so the type is checked before the name.
        QCOMPARE(dialogs->texts(), (QStringList{"Falta ingresar el NIT o identificación del tercero.",
                                                "Advertencia: se está creando un tercero con espacios en el código.",
                                                "Falta ingresar el nombre del tercero.",
                                                "Falta ingresar el tipo de documento."}));
        // A foreign identification is looked up and stored with its letter.
        n.ponga("TERC_TIPOID", "J");
        n.ponga("TERC_NIT", "123");
        // The letter becomes a prefix of the stored key: E and 123 are saved as E123, and that
        // full key is what the caller gets back.
        n.ponga("TERC_IDEXTR", "E");
        n.ponga("TERC_NOM", "FOREIGN CO");
        QVERIFY(n.grabe());
        QVERIFY(n.cerrar_tras_grabar());
        QCOMPARE(fdmter->nit_seleccionado, QStringLiteral("E123"));
        QCOMPARE(cuenta("SELECT COUNT(*) FROM TERCEROS WHERE TERC_NIT = 'E123'"), 1);
        EdicionTercero m(EdicionTercero::Nuevo);
        m.inicie();
        // The letter must be in place before the number, so that 123 is looked up as E123, the row
        // just saved.
        m.ponga("TERC_IDEXTR", "E");
        dialogs->clear();
        m.ponga("TERC_NIT", "123");
        QCOMPARE(dialogs->texts(), QStringList{"El Nit ya está Registrado."});
    }

    void changeKeepsUntouchedDataAndWritesTheAuditLine()
    {
        start();
        // An unknown NIT must make abra fail with a message instead of leaving an empty row open
        // for change.
        fdmter->nit_consulta = QStringLiteral("nope");
        {
            EdicionTercero x(EdicionTercero::Cambio);
            QVERIFY(!x.abra());
            QCOMPARE(dialogs->texts(), QStringList{"No se encontró el NIT seleccionado."});
        }
        // Another program changes the phone after the window opened: a save that did not touch
        // it keeps the other value.
        fdmter->nit_consulta = QStringLiteral("71654321");
        EdicionTercero c(EdicionTercero::Cambio);
        QVERIFY(c.abra());
        QVERIFY(fdmter->nit_consulta.isEmpty());
        QVERIFY(c.puede_grabar());
        // Opening for change already puts the current user in the row, ready for the audit line.
        QCOMPARE(c.texto("TERC_USUARIO"), QStringLiteral("ADMIN"));
        // Happens after abra has read the old phone, so the editor holds an outdated value.
        // Writing back every column would undo this change; only the touched ones may go to the
        // database.
        env->companySql("UPDATE TERCEROS SET TERC_TEL = '999' WHERE TERC_NIT = '71654321'");
        c.ponga("TERC_DIR", "NUEVA DIRECCION 1");
        c.ponga("TERC_PROV", "S");
        QVERIFY(c.grabe());
        QCOMPARE(fila("SELECT TERC_DIR, TERC_TEL, TERC_NOM, TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = '71654321'"),
                 (QVariantList{"NUEVA DIRECCION 1", "999", "MUÑOZ RESTREPO JOSÉ DAVID", "jdmunoz@correo.example"}));
        QCOMPARE(cuenta("SELECT COUNT(*) FROM PROVEEDORES WHERE TERC_NIT = '71654321'"), 1);
        QVERIFY(c.grabe()); // saving again adds no second customer or supplier row
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CLIENTES WHERE TERC_NIT = '71654321'"), 1);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM PROVEEDORES WHERE TERC_NIT = '71654321'"), 1);
        // The row stays open for editing after a save, so the window can go on without reading it
        // again.
        QCOMPARE(c.ds().state(), ClientDataSet::Edit);

        // The audit line of the newest change.
        fdmter->nit_consulta = QStringLiteral("71654321");
        EdicionTercero d(EdicionTercero::Cambio);
        QVERIFY(d.abra());
        // Only the start and end of the line are compared: the label with today's date, and the
        // user. Whatever stands between them is left unchecked.
        QVERIFY(d.linea_modificado().startsWith("Modificado: " + QDate::currentDate().toString("yyyy/MM/dd") + "  "));
        QVERIFY(d.linea_modificado().endsWith("  ADMIN"));

        // A refused save (unknown city) keeps the window's edits and writes nothing.
        d.ponga("CIUD_COD", "99999");
        d.ponga("TERC_CONTACTO", "ALGUIEN");
        dialogs->clear();
        // The city code 99999 breaks a foreign key, so the database itself refuses the row. The
        // contact typed along with it must not be stored either.
        QVERIFY(!d.grabe());
        QVERIFY(dialogs->texts().last().contains("FOREIGN"));
        QCOMPARE(d.texto("TERC_CONTACTO"), QStringLiteral("ALGUIEN"));
        QCOMPARE(d.ds().state(), ClientDataSet::Edit);
        QVERIFY(fila("SELECT TERC_CONTACTO FROM TERCEROS WHERE TERC_NIT = '71654321'").value(0).isNull());
        // Correcting only the city in the same editor is enough: the contact kept from the refused
        // save is written now, together with the new city name.
        d.ponga("CIUD_COD", "05088");
        QVERIFY(d.grabe());
        QCOMPARE(fila("SELECT TERC_CONTACTO, TERC_CIU FROM TERCEROS WHERE TERC_NIT = '71654321'"),
                 (QVariantList{"ALGUIEN", "BELLO"}));

        // Without change right the save is disabled.
        start(QStringLiteral("VENDEDOR"));
        // Withdrawn after the login but before the editor is built. The record can still be opened
        // and read; only saving is blocked.
        env->companySql("UPDATE ACCESO_USUARIO SET ACUS_SI = 'N' WHERE USER_COD = 'VENDEDOR' AND ACUS_OPCION = 10");
        fdmter->nit_consulta = QStringLiteral("71654321");
        EdicionTercero v(EdicionTercero::Cambio);
        QVERIFY(v.abra());
        QVERIFY(!v.puede_grabar());
        QVERIFY(!v.grabe());
    }

    void citiesAndCountries()
    {
        start();
        // The factory hands over ownership of the catalog, so the smart pointer releases it.
        std::unique_ptr<CatalogoGrilla> c(CatalogosTerceros::ciudades());
        c->lea();
        const int antes = c->ds().recordCount();
        c->nuevo();
        QCOMPARE(c->ds().text("CIUD_ACTIVA"), QStringLiteral("S")); // a new city is active
        // Without this step, a row added and left blank would stay in the grid; the count
        // returning to its former value shows it is gone.
        c->descarte_sin_clave();                                    // left without its code
        QCOMPARE(c->ds().recordCount(), antes);
        c->nuevo();
        c->ds().edit();
        c->ds().setValue("CIUD_COD", "05045");
        c->ds().setValue("CIUD_NOM", "APARTADÓ");
        c->ds().post();
        // Moves to an existing city so that one cancel has to discard both kinds of change, an
        // added row and an edited one. post only stores them in the dataset; the table is written
        // by grabe.
        c->ds().locate("CIUD_COD", "76001");
        c->ds().edit();
        c->ds().setValue("CIUD_FLETE", 1234.5);
        c->ds().post();
        c->cancele(); // Esc: nothing written
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CIUDADES"), antes);
        QCOMPARE(fila("SELECT CIUD_FLETE FROM CIUDADES WHERE CIUD_COD = '76001'").value(0).toDouble(), 15000.0);

        // Starts again from the stored rows, so only the new city is pending when grabe runs.
        c->lea();
        c->nuevo();
        c->ds().edit();
        c->ds().setValue("CIUD_COD", "05045");
        c->ds().setValue("CIUD_NOM", "APARTADÓ");
        c->ds().post();
        QVERIFY(c->grabe());
        QCOMPARE(fila("SELECT CIUD_NOM, CIUD_ACTIVA FROM CIUDADES WHERE CIUD_COD = '05045'"), (QVariantList{"APARTADÓ", "S"}));

        // A country that others use cannot be deleted: the changes stay for the person.
        std::unique_ptr<CatalogoGrilla> p(CatalogosTerceros::paises());
        p->lea();
        QVERIFY(p->ds().locate("PAIS_ID", "169"));
        // Marks the deletion in the dataset only. The foreign key is checked when grabe sends it,
        // which is where the refusal shows up.
        p->borre();
        dialogs->clear();
        QVERIFY(!p->grabe());
        QVERIFY(!dialogs->texts().isEmpty());
        // The deletion is still pending after the refusal, so the person can cancel it or try
        // again.
        QVERIFY(p->pendiente());
        QCOMPARE(cuenta("SELECT COUNT(*) FROM PAISES WHERE PAIS_ID = '169'"), 1);
    }

    void attachedDocuments()
    {
        start();
        // Only the bytes matter: they are stored, copied out and compared, and nothing here opens
        // them as a real PDF.
        const QByteArray pdf("%PDF-1.4 fake bytes\n%%EOF\n");
        fdmter->nit_consulta = QStringLiteral("900555111");
        {
            DocumentosTercero d;
            QVERIFY(fdmter->nit_consulta.isEmpty());
            QCOMPARE(d.nombre(), QStringLiteral("FERRETERIA EL TORNILLO FELIZ S.A.S."));
            d.lea();
            QCOMPARE(d.ds().recordCount(), 0);
            QCOMPARE(d.muestre(), QString()); // no documents, no viewer
        }
        // Two documents of one third party: the second gets the next item.
        const QString archivo = env->root() + "/cert.pdf";
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        for (const char *titulo : {"CAMARA DE COMERCIO", "RUT"}) {
            fdmter->nit_consulta = QStringLiteral("900555111");
            NuevoDocumentoTercero n;
            // Both passes show 1 before saving, although the second document is stored as 2. The
            // final item number is therefore settled by grabe, not when the form opens.
            QCOMPARE(n.ds().text("TEDO_ITEM"), QStringLiteral("1"));
            QVERIFY(n.cargue(archivo));
            QVERIFY(n.grabe(QLatin1String(titulo)));
        }
        QCOMPARE(fdm->Velmora.select("SELECT TEDO_ITEM, TEDO_NOMBRE FROM TERCERO_DOCUMENTOS WHERE TERC_NIT = '900555111' ORDER BY 1"),
                 (QList<QVariantList>{{1, "CAMARA DE COMERCIO"}, {2, "RUT"}}));

        fdmter->nit_consulta = QStringLiteral("900555111");
        {
            DocumentosTercero d;
            d.lea();
            QCOMPARE(d.ds().recordCount(), 2);
            const QString copia = d.muestre();
            // The name is made of "pdf", the NIT and the item: 900555111 and 1 give
            // pdf9005551111.pdf. The item keeps the copies of one third party apart.
            QCOMPARE(QFileInfo(copia).fileName(), QStringLiteral("pdf9005551111.pdf"));
            QFile c(copia);
            QVERIFY(c.open(QIODevice::ReadOnly));
            QCOMPARE(c.readAll(), pdf);
            d.ds().next();
            const QString segunda = d.muestre();
            QVERIFY(!QFile::exists(copia)); // leaving a row deletes its copy
            QVERIFY(QFile::exists(segunda));
            // The cursor is still on the second document, so the question must name RUT and item 1
            // must remain.
            dialogs->answers = {DialogService::Yes};
            QVERIFY(d.borre());
            QCOMPARE(dialogs->shown.last().text, QStringLiteral("Desea borrar definitivamente el documento RUT?"));
            QCOMPARE(fdm->Velmora.select("SELECT TEDO_ITEM FROM TERCERO_DOCUMENTOS WHERE TERC_NIT = '900555111'"),
                     (QList<QVariantList>{{1}}));
            // Shows the remaining document right before the object goes out of scope, so that
            // there is a copy for its destruction to remove. Without it the check below would
            // prove little.
            d.muestre();
        }
        // Closing leaves no temporary copy of the third party.
        QCOMPARE(QDir(env->appDir()).entryList({"pdf900555111*.pdf"}, QDir::Files), QStringList());
        // A NIT is never a path.
        QCOMPARE(DocumentosTercero::nit_archivo("../x/1"), QStringLiteral("___x_1"));

        start(QStringLiteral("VENDEDOR"));
        fdmter->nit_consulta = QStringLiteral("900555111");
        DocumentosTercero v;
        v.lea();
        // Deleting a document needs its right just as deleting a third party does. The refusal
        // comes before any question, so the denial is the only text recorded.
        QVERIFY(!v.borre());
        QCOMPARE(dialogs->texts(), QStringList{"Acceso no permitido. comuníquese con el administrador del sistema."});
    }
};

// Creates an application object without a graphical interface, so the tests run without a display.
// The moc include after it is needed because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TstTerceros)
#include "tst_terceros.moc"
