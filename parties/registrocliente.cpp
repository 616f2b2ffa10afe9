/*
 * Creates and changes a customer: the third party's own row, handled by the base class, plus four
 * detail datasets for the customer data, branches, contacts and article commissions. Field
 * handlers on those datasets fill defaults, copy accounts and check codes, and the flags
 * m_cargando, m_enSucursal and m_guardando silence them while the code itself writes. A window
 * calls inicie for a new customer or abra for an existing one, edits through the ponga methods and
 * ends with grabe or cancele. On saving, pending rows are posted, the required fields checked and
 * the final NIT spread to the details before the updates are applied. Lists for the choosers, the
 * commission import and the preparation of mails and messages work beside that path.
 */
#include "parties/registrocliente.h"
#include "parties/consultaadquiriente.h"
#include "parties/dmter.h"
#include "parties/mensajeriawa.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/delimitado.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"

#include <QFile>
#include <QRegularExpression>

namespace {
// The property is decoded as UTF-8, so it may hold accents; the module and category are read as
// Latin-1 and should stay plain.
QString cfg(const char *mod, const char *cat, const char *prop)
{
    return fdm->configuracion(QLatin1String(mod), QLatin1String(cat), QString::fromUtf8(prop));
}

// Blanks count as empty, but a 0 does not, since its text is "0".
bool vacio(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Zone column and the third party's column that receives it. copie_cuentas_zona uses the position
// in this table as the position in its SELECT, so the order must be the same in both, and a new
// pair also needs its loop limit raised.
const char *const kCuentasZona[][2] = {{"ZONA_CTACLIENTE", "TERC_CTACLIENTE"},
                                       {"ZONA_CTAVENTAS", "TERC_CTAVENTA"},
                                       {"ZONA_CTARTFTE", "TERC_CTARTFTE"},
                                       {"ZONA_CTARIVA", "TERC_CTARTIVA"},
                                       {"ZONA_CTARICA", "TERC_CTARTICA"}};

// The NIT and the branch code arrive with the save; a row without code is dropped.
void libere_claves(ClientDataSet &d)
{
    // The column is looked up first because the four details do not share the same keys.
    for (const char *c : {"TERC_NIT", "CLCU_COD", "TECC_ITEM", "CLSU_COD", "ARTI_COD"})
        if (d.fieldIndex(QLatin1String(c)) >= 0) d.field(QLatin1String(c)).required = false;
}

// Puts the dataset's current row in edit when it is browsing.
void edite(ClientDataSet &d)
{
    // An empty dataset, or one already in edit or insert, is left as it is.
    if (d.state() == ClientDataSet::Browse && !d.isEmpty()) d.edit();
}
} // namespace

RegistroCliente::RegistroCliente(Modo modo, QObject *parent) : EdicionTercero(modo, parent)
{
    // Each detail is owned by this object and tied to the third party's row by TERC_NIT, which is
    // also the :NIT parameter that abra_detalles fills.
    auto detalle = [this](const char *nombre, const QString &sql, const char *tabla) {
        auto *d = new ClientDataSet(this, &fdm->Velmora);
        d->setObjectName(QLatin1String(nombre));
        d->setCommandText(sql);
        d->setUpdateTable(QLatin1String(tabla));
        ds().addDetail(d, {QStringLiteral("TERC_NIT")}, {QStringLiteral("TERC_NIT")});
        return d;
    };
    m_cliente = detalle("TClientes", QStringLiteral("SELECT * FROM CLIENTES WHERE TERC_NIT = :NIT"), "CLIENTES");
    m_sucursales = detalle("TSucursales",
                           QStringLiteral("SELECT * FROM CLIENTE_SUCURSALES WHERE TERC_NIT = :NIT ORDER BY CLCU_COD"),
                           "CLIENTE_SUCURSALES");
    m_contactos = detalle("TContactos",
                          QStringLiteral("SELECT * FROM TERCEROS_CONTACTOS WHERE TERC_NIT = :NIT ORDER BY TECC_ITEM"),
                          "TERCEROS_CONTACTOS");
    // The article's description is read with the row and kept in memory only.
    m_comisiones = detalle("TComisiones",
                           QStringLiteral("SELECT C.*, CAST((SELECT A.ARTI_DES FROM ARTICULO A WHERE A.ARTI_COD = C.ARTI_COD) "
                                          "AS VARCHAR(60)) DESCRIPCION FROM COMISIONES_CLIENTE_ARTICULO C WHERE C.TERC_NIT = "
                                          ":NIT ORDER BY C.CLSU_COD, C.ARTI_COD"),
                           "COMISIONES_CLIENTE_ARTICULO");
    fdm->ConfigurarProviders(this);
    for (ClientDataSet *d : {m_cliente, m_sucursales, m_contactos, m_comisiones}) d->setPacketRecords(-1);

    codigo_solo_lectura =
        cfg("CARTERA", "CLIENTES", "ASIGNAR CODIGO DEL CLIENTE AUTOMATICAMENTE COMO CONSECUTIVO") == QLatin1String("SI");
    detalle_defecto = cfg("FACTURACION", "FACTURAS", "BUSCAR FACTURAS POR DETALLE DEL CLIENTE EN LUGAR DE POR VENDEDOR") ==
                      QLatin1String("SI");
    unificar_cobrador = cfg("CARTERA", "COMISIONES", "UNIFICAR CODIGOS DE VENDEDORES Y COBRADORES") == QLatin1String("SI");
    filtrar_zonas = cfg("CARTERA", "GENERAL", "FILTRAR ZONAS DE CARTERA POR AGENCIAS") == QLatin1String("SI");
    revalid = cfg("CARTERA", "CLIENTES", "REPORTAR A REVALID") == QLatin1String("SI");
    contado_defecto =
        cfg("CARTERA", "CLIENTES", "CREAR DE FORMA PREDETERMINADA LOS CLIENTES COMO DE CONTADO") == QLatin1String("SI");
    mensualidades = cfg("FACTURACION", "FACTURAS", "CONTROLAR FACTURACION MENSUAL POR CADA CLIENTE") == QLatin1String("SI");
    replica_compras = cfg("FACTURACION", "FACTURAS",
                          "REPLICAR VENTA COMO COMPRA EN LA BASE DE DATOS INDICADA EN LA SUCURSAL DEL CLIENTE") ==
                      QLatin1String("SI");
    // Read-only needs both conditions: the control is switched on and the user lacks option 4 of
    // CARTERA.
    observaciones_solo_lectura =
        cfg("CARTERA", "GENERAL", "CONTROLAR ACCESO AL CAMPO DE OBSERVACIONES DEL CLIENTE") == QLatin1String("SI") &&
        !fdm->valide_acceso(QStringLiteral("CARTERA"), 4);
    // Tabs by module: this program runs as "INVENTARIO", where everything stays usable.
    if (fdm->modulo == QLatin1String("FACTURACION") || fdm->modulo == QLatin1String("CARTERA")) {
        const bool fact = fdm->modulo == QLatin1String("FACTURACION");
        // The right to the customer data is enough by itself; without it the tabs stay enabled
        // unless the key says NO.
        pestanas_habilitadas =
            fdm->valide_acceso(fdm->modulo, fact ? 13 : 3) ||
            cfg("CARTERA", "GENERAL", "PERMITIR INDICAR PARAMETROS DE CARTERA AL CREAR CLIENTES AUN SIN ACCESO A CARTERA") !=
                QLatin1String("NO");
    }

    // The handler set by the base class is kept and run first, because assigning a new one would
    // lose its defaults. m_cargando keeps these writes from being treated as typing, and the
    // contact counter starts over for the new customer.
    auto base = ds().onNewRecord;
    ds().onNewRecord = [this, base](ClientDataSet &d) {
        if (base) base(d);
        m_cargando = true;
        d.setValue(QStringLiteral("TERC_CLIE"), QStringLiteral("S"));
        d.setValue(QStringLiteral("TERC_USUARIO"), fdm->usuario.left(10));
        d.setValue(QStringLiteral("TERC_NOTIFICAR"), QStringLiteral("S"));
        d.setValue(QStringLiteral("TERC_RESPRUT"), QStringLiteral("R-99-PN"));
        m_cargando = false;
        m_contador = 0;
    };
    // Copying the seller into COBR_COD changes a second field, but that name matches neither
    // branch, so the chain ends there. Rows being filled by the code are ignored through
    // m_cargando.
    m_cliente->onFieldChange = [this](ClientDataSet &d, const DsField &f) {
        if (m_cargando) return;
        if (f.name == QLatin1String("ZONA_COD"))
            zona_cambiada();
        else if (f.name == QLatin1String("VEND_COD") && unificar_cobrador)
            d.setValue(QStringLiteral("COBR_COD"), d.value(QStringLiteral("VEND_COD")));
        emit cambiado();
    };
    // A new branch starts with the customer's city, seller, collector and tax exemption. The flag
    // is up meanwhile so that reaccione_sucursal does not check each default against the database;
    // an empty exemption becomes N.
    m_sucursales->onNewRecord = [this](ClientDataSet &d) {
        m_enSucursal = true;
        d.setValue(QStringLiteral("TERC_NIT"), texto(QStringLiteral("TERC_NIT")));
        d.setValue(QStringLiteral("CLSU_CIUDAD"), texto(QStringLiteral("TERC_CIU")));
        d.setValue(QStringLiteral("VEND_COD"), m_cliente->value(QStringLiteral("VEND_COD")));
        d.setValue(QStringLiteral("COBR_COD"), m_cliente->value(QStringLiteral("COBR_COD")));
        d.setValue(QStringLiteral("CLSU_EXENTO"), texto(QStringLiteral("TERC_EXENTO")).isEmpty()
                                                      ? QStringLiteral("N")
                                                      : texto(QStringLiteral("TERC_EXENTO")));
        d.setValue(QStringLiteral("CLSU_ACTIVO"), QStringLiteral("S"));
        m_enSucursal = false;
    };
    m_sucursales->onFieldChange = [this](ClientDataSet &, const DsField &f) {
        if (!m_enSucursal) reaccione_sucursal(f.name);
    };
    m_contactos->onNewRecord = [this](ClientDataSet &d) {
        d.setValue(QStringLiteral("TERC_NIT"), texto(QStringLiteral("TERC_NIT")));
        // Numbers continue from the highest item, which abra finds: if that is 4, the next contact
        // is 5.
        d.setValue(QStringLiteral("TECC_ITEM"), ++m_contador);
    };
    m_comisiones->onNewRecord = [this](ClientDataSet &d) {
        d.setValue(QStringLiteral("TERC_NIT"), texto(QStringLiteral("TERC_NIT")));
        // The commission's CLSU_COD holds the CLCU_COD of the current branch; the two tables name
        // the same code differently. Without branches it stays empty.
        if (!m_sucursales->isEmpty()) d.setValue(QStringLiteral("CLSU_COD"), m_sucursales->value(QStringLiteral("CLCU_COD")));
        d.setValue(QStringLiteral("CCAR_COMVTA"), 0);
        d.setValue(QStringLiteral("CCAR_COMCOB"), 0);
    };
    // Writing DESCRIPCION cannot start a loop, since the handler looks at ARTI_COD alone.
    m_comisiones->onFieldChange = [](ClientDataSet &d, const DsField &f) {
        if (f.name == QLatin1String("ARTI_COD"))
            d.setValue(QStringLiteral("DESCRIPCION"), descripcion_articulo(d.text(QStringLiteral("ARTI_COD"))));
    };
}

RegistroCliente::~RegistroCliente() = default;

// ---- lists ----

QString RegistroCliente::filtro_sucursal(const QString &alias) const
{
    // The text begins with AND, so the query it joins must already have a WHERE; that is why some
    // lists carry "1 = 1". For a user of branch 3 it gives " AND SUCU_ID IN (0, 3)", which keeps
    // the rows with branch 0 too. A user without a branch gets no filter.
    return fdm->sucursal != 0 ? QStringLiteral(" AND %1SUCU_ID IN (0, %2)").arg(alias).arg(fdm->sucursal) : QString();
}

EdicionTercero::Lista RegistroCliente::zonas()
{
    Lista l;
    // Unlike the sellers, collectors and price lists, zones are cut by branch just when the
    // configuration asks for it.
    const QString f = filtrar_zonas ? filtro_sucursal() : QString();
    FbConnection::guarded([&] {
        for (const auto &r : fdm->Velmora.select(QStringLiteral("SELECT ZONA_COD, ZONA_NOM FROM ZONAS WHERE 1 = 1") + f +
                                                 QStringLiteral(" ORDER BY ZONA_NOM")))
            l.append({r.value(0).toString(), r.value(1).toString()});
    });
    return l;
}

EdicionTercero::Lista RegistroCliente::subzonas(const QString &zona)
{
    Lista l;
    FbConnection::guarded([&] {
        // The columns are taken by position: the second is the code and the third the name. A
        // change in the column order of SUBZONA would alter the list without an error.
        for (const auto &r : fdm->Velmora.select(QStringLiteral("SELECT * FROM SUBZONA WHERE ZONA_COD = ? ORDER BY SUBZ_COD"), {zona}))
            l.append({r.value(1).toString(), r.value(2).toString()});
    });
    return l;
}

EdicionTercero::Lista RegistroCliente::sectores(const QString &zona, const QString &subzona)
{
    Lista l;
    FbConnection::guarded([&] {
        for (const auto &r : fdm->Velmora.select(QStringLiteral("SELECT SECT_COD, SECT_NOM FROM SECTOR WHERE ZONA_COD = ? AND "
                                                                "SUBZ_COD = ? ORDER BY SECT_COD"),
                                                 {zona, subzona}))
            l.append({r.value(0).toString(), r.value(1).toString()});
    });
    return l;
}

namespace {
// Shared reader for the two-column lists: code first, name second. Codes are trimmed because they
// are later compared as plain text, as asegure_cliente does with the preferred price list. A
// failed query leaves the list empty or short.
EdicionTercero::Lista lista(const QString &sql)
{
    EdicionTercero::Lista l;
    FbConnection::guarded([&] {
        for (const auto &r : fdm->Velmora.select(sql)) l.append({r.value(0).toString().trimmed(), r.value(1).toString()});
    });
    return l;
}
} // namespace

EdicionTercero::Lista RegistroCliente::vendedores()
{
    return lista(QStringLiteral("SELECT VEND_COD, VEND_NOMBRE FROM VENDEDORES WHERE VEND_ESTADO = 'A'") + filtro_sucursal() +
                 QStringLiteral(" ORDER BY VEND_NOMBRE"));
}

EdicionTercero::Lista RegistroCliente::cobradores()
{
    return lista(QStringLiteral("SELECT COBR_COD, COBR_NOMBRE FROM COBRADORES WHERE COBR_ESTADO = 'S'") + filtro_sucursal() +
                 QStringLiteral(" ORDER BY COBR_NOMBRE"));
}

EdicionTercero::Lista RegistroCliente::listas_precio()
{
    return lista(QStringLiteral("SELECT LIPR_COD, LIPR_NOM FROM LISTA_PRECIOS WHERE 1 = 1") + filtro_sucursal() +
                 QStringLiteral(" ORDER BY LIPR_COD"));
}

EdicionTercero::Lista RegistroCliente::grupos_cartera()
{
    return lista(QStringLiteral("SELECT GRCA_COD, GRCA_NOMBRE FROM GRUPO_CARTERA ORDER BY GRCA_NOMBRE"));
}

EdicionTercero::Lista RegistroCliente::canales()
{
    return lista(QStringLiteral("SELECT CANA_COD, CANA_NOM FROM CANAL_CLI ORDER BY CANA_NOM"));
}

EdicionTercero::Lista RegistroCliente::segmentos()
{
    return lista(QStringLiteral("SELECT SEGM_COD, SEGM_NOMBRE FROM SEGMENTOS ORDER BY SEGM_NOMBRE"));
}

EdicionTercero::Lista RegistroCliente::formas_pago()
{
    // The join is an inner one, so a payment form whose fopa_coddian has no match in
    // MEDIOS_PAGO_DIAN is left out.
    return lista(QStringLiteral("SELECT FOPA_ID, fopa_nom || '-' || MEPA_NOMBRE MEPA_NOMBRE FROM FORMAS_PAGO F, "
                                "MEDIOS_PAGO_DIAN WHERE F.fopa_coddian = MEPA_ID AND F.fopa_activo = 'S'"));
}

EdicionTercero::Lista RegistroCliente::rutas()
{
    return lista(QStringLiteral("SELECT RUPV_ID, RUPV_NOMBRE FROM RUTAS_PREVENTA ORDER BY RUPV_NOMBRE"));
}

// Gives entries such as "3:Name". codigos and elegidas cut them at the first colon, so a colon
// inside a name does no harm while one inside a code would.
QStringList RegistroCliente::convenios()
{
    QStringList l;
    for (const auto &p : lista(QStringLiteral("SELECT CNVC_ID, CNCV_NOMBRE FROM CONVENIOS_CARTERA ORDER BY CNVC_ID")))
        l << p.first + QLatin1Char(':') + p.second;
    return l;
}

// ---- opening ----

void RegistroCliente::abra_detalles(const QString &nit)
{
    // The parameter changes while the dataset is closed, and the required marks are lifted after
    // every open. An empty NIT serves to have the columns ready for a customer not yet written.
    for (ClientDataSet *d : {m_cliente, m_sucursales, m_contactos, m_comisiones}) {
        d->close();
        d->setParam(QStringLiteral("NIT"), nit);
        d->open();
        libere_claves(*d);
    }
}

void RegistroCliente::nueva_fila()
{
    // The details are emptied before the base starts its row, so nothing of the previous customer
    // stays under the new one.
    abra_detalles(QString());
    EdicionTercero::nueva_fila();
}

// Starts the window on an empty new customer. When another window asked for a given NIT, m_retorno
// remembers it, and grabe then hands the saved NIT back and closes instead of starting another
// row.
void RegistroCliente::inicie()
{
    m_cerrarSinGrabar = false;
    FbConnection::guarded([&] {
        ds().setParam(QStringLiteral("NIT"), QString());
        ds().open();
        nueva_fila();
    });
    const QString nit = fdmter ? fdmter->nit_seleccionado : QString();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    // Only a NIT made of digits is taken; anything else is ignored and the window is normal.
    if (!nit.isEmpty() && digitos.match(nit).hasMatch()) {
        fdmter->nit_seleccionado.clear();
        m_retorno = true;
        ponga(QStringLiteral("TERC_NIT"), nit);
    }
}

bool RegistroCliente::abra()
{
    const QString nit = fdmter ? fdmter->nit_consulta : QString();
    // Cleared before the query, so a failed opening does not leave the NIT waiting for the next
    // window.
    if (fdmter) fdmter->nit_consulta.clear();
    bool ok = FbConnection::guarded([&] {
        ds().setParam(QStringLiteral("NIT"), nit);
        ds().open();
        abra_detalles(nit);
    });
    if (!ok || ds().isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("No se encontró el cliente solicitado."));
        return false;
    }
    // The last change is informative: when its query fails or finds nothing, the customer opens
    // all the same.
    FbConnection::guarded([&] {
        const QVariantList a = fdm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 AUDI_FECHA, AUDI_HORA, AUDI_USUARIO FROM AUDITORIA WHERE TIDO_COD = 102 AND "
                           "AUDI_OPER IN ('U', 'I') AND AUDI_COD = ? ORDER BY AUDI_FECHA DESC, AUDI_HORA DESC"),
            {nit});
        if (!a.isEmpty())
            m_modificado = QStringLiteral("Registro: ") + a.value(0).toDate().toString(QStringLiteral("yyyy/MM/dd")) +
                           QLatin1Char('-') + a.value(1).toTime().toString(QStringLiteral("HH:mm:ss")).left(8) +
                           QLatin1Char(' ') + a.value(2).toString();
    });
    // Saving is allowed unless the module has its own option for it: 10 in FACTURACION, 0 in
    // CARTERA. grabe checks this flag when changing a customer.
    m_puedeGrabar = true;
    if (fdm->modulo == QLatin1String("FACTURACION")) m_puedeGrabar = fdm->valide_acceso(fdm->modulo, 10);
    else if (fdm->modulo == QLatin1String("CARTERA")) m_puedeGrabar = fdm->valide_acceso(fdm->modulo, 0);
    m_cargando = true;
    ds().edit();
    m_cargando = false;
    // The zone as stored, against which zona_cambiada decides whether to ask about the accounts.
    m_zona_recordada = m_cliente->text(QStringLiteral("ZONA_COD"));
    // The highest number is sought instead of the row count because deleted contacts leave gaps:
    // with items 1, 2 and 5 the count would give 4 next and later repeat the 5, while the highest
    // gives 6.
    int alto = 0;
    for (int r = 0; r < m_contactos->recordCount(); ++r)
        alto = std::max(alto, m_contactos->rowValue(r, m_contactos->fieldIndex(QStringLiteral("TECC_ITEM"))).toInt());
    m_contador = alto;
    emit nombres_habilitados(!nombre_entero());
    emit cambiado();
    return true;
}

// The order of the tests decides. Other modules see everything; then a tax key of NO puts every
// tab under the customer data right, even Comisiones; then the two data tabs and the commissions
// ask for their own rights. In FACTURACION, Sucursales and the rest of that list need the creation
// key at SI: Impuestos with the tax key at SI and the creation key at NO is closed, yet in CARTERA
// it is open. The access check comes in as a function, so the rule itself does not touch fdm.
bool RegistroCliente::pestana_usable(const QString &pestana, const QString &modulo, const QString &llave_impuestos,
                                     const QString &llave_crear, const std::function<bool(int)> &acceso)
{
    const bool fact = modulo == QLatin1String("FACTURACION");
    if (!fact && modulo != QLatin1String("CARTERA")) return true;
    const int datos = fact ? 13 : 3, comisiones = fact ? 210 : 200;
    if (llave_impuestos == QLatin1String("NO")) return acceso(datos);
    if (pestana == QLatin1String("Cartera") || pestana == QLatin1String("Otros datos")) return acceso(datos);
    if (pestana == QLatin1String("Comisiones")) return acceso(comisiones);
    static const QStringList crear = {QStringLiteral("Sucursales"), QStringLiteral("Impuestos"),
                                      QStringLiteral("Contabilización"), QStringLiteral("Contactos"),
                                      QStringLiteral("Mensualidades")};
    if (fact && crear.contains(pestana)) return llave_crear == QLatin1String("SI");
    return true;
}

bool RegistroCliente::pestana_usable(const QString &pestana) const
{
    // Without the data module there are no rights to consult, and the tabs stay usable.
    if (!fdm) return true;
    const QString modulo = fdm->modulo;
    return pestana_usable(
        pestana, modulo,
        cfg("CARTERA", "CLIENTES", "DAR ACCESO A PESTANA DE IMPUESTOS INDEPENDIENTE DE ACCESO A DATOS DE CARTERA"),
        cfg("CARTERA", "CLIENTES",
            "PERMITIR MODIFICAR SUCURSALES, IMPUESTOS, CONTABILIZACION Y CONTACTOS A USUARIO CON ACCESO DE CREAR"),
        [modulo](int opcion) { return fdm->valide_acceso(modulo, opcion); });
}

// ---- the customer row ----

QString RegistroCliente::texto_cliente(const QString &campo) const
{
    // With no row and no insert under way there is nothing to read, so the answer is an empty
    // text; verifique relies on this to report the missing fields.
    return m_cliente->isEmpty() && m_cliente->state() != ClientDataSet::Insert ? QString() : m_cliente->text(campo);
}

// Guarantees a row in CLIENTES that can be written, and may be called repeatedly: an existing row
// is just put in edit. It is created late, when the name, a customer field or the save first needs
// it.
void RegistroCliente::asegure_cliente()
{
    if (!m_cliente->isEmpty() || m_cliente->state() == ClientDataSet::Insert) {
        edite(*m_cliente);
        return;
    }
    const QString nit = texto(QStringLiteral("TERC_NIT"));
    const QString origen = texto(QStringLiteral("TERC_IDEXTR"));
    // A foreign document carries its origin in front: origin V with NIT 123 gives V123, while an
    // empty origin or C leaves 123. nit_cambiado and grabe build the key in the same way, so the
    // three must change together.
    const QString clave = (m_modo == Nuevo && !origen.isEmpty() && origen != QLatin1String("C")) ? origen + nit : nit;
    m_cargando = true;
    m_cliente->append();
    m_cliente->setValue(QStringLiteral("TERC_NIT"), clave);
    m_cliente->setValue(QStringLiteral("CLIE_COD"), clave);
    m_cliente->setValue(QStringLiteral("CLIE_ESTADO"), QStringLiteral("A"));
    for (const char *c : {"CLIE_RTEFTE", "CLIE_RTEIVA", "CLIE_RTEICA"}) m_cliente->setValue(QLatin1String(c), 0);
    m_cargando = false;
    // A third party being changed that had no customer row gets the bare minimum; the proposals
    // below are for new customers.
    if (m_modo != Nuevo) return;
    m_cargando = true;
    m_cliente->setValue(QStringLiteral("CLIE_DETALLE"), detalle_defecto ? QStringLiteral("S") : QStringLiteral("N"));
    m_cliente->setValue(QStringLiteral("CLIE_RESALTAR"), QStringLiteral("N"));
    m_cliente->setValue(QStringLiteral("CLIE_CONTADO"), contado_defecto ? QStringLiteral("S") : QStringLiteral("N"));
    m_cliente->setValue(QStringLiteral("CLIE_FORMAP"), 1);
    m_cliente->setValue(QStringLiteral("CLIE_CANALFE"), 0);
    // The user's own seller code is proposed, with 0 taken as none. The collector is written here
    // too, because the handler that would copy it is silent during loading.
    const QString vendedor = principal ? principal->codigo_vendedor.trimmed() : QString();
    if (!vendedor.isEmpty() && vendedor != QLatin1String("0")) {
        m_cliente->setValue(QStringLiteral("VEND_COD"), vendedor.toInt());
        m_cliente->setValue(QStringLiteral("COBR_COD"), vendedor.toInt());
    }
    // The configured price list counts just when it is among those this user can see; otherwise
    // the first one is taken, and with no lists the field stays empty.
    const Lista listas = listas_precio();
    const QString preferida = cfg("FACTURACION", "FACTURAS", "CODIGO DE LA LISTA DE PRECIOS A MOSTRAR EN ARTICULOS").trimmed();
    QString lista;
    for (const auto &l : listas)
        if (l.first == preferida) lista = l.first;
    if (lista.isEmpty() && !listas.isEmpty()) lista = listas.first().first;
    if (!lista.isEmpty()) m_cliente->setValue(QStringLiteral("LIPR_COD"), lista.toInt());
    m_cargando = false;
    // The zone of customers created at the point of sale, with its accounts.
    const QString zona = cfg("FACTURACION", "POS", "CODIGO DE LA ZONA PARA CLIENTES CREADOS POR EL POS").trimmed();
    // Written after m_cargando goes down on purpose: the field handler must run so that
    // zona_cambiada copies the accounts. Moved into the block above, the zone would be stored
    // without them.
    if (!zona.isEmpty()) m_cliente->setValue(QStringLiteral("ZONA_COD"), zona);
}

void RegistroCliente::ponga_cliente(const QString &campo, const QVariant &valor)
{
    // The third party's row enters edit along with the detail, so that the save covers both.
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    asegure_cliente();
    const QVariant antes = m_cliente->value(campo);
    // An unchanged value stops here, which avoids a needless signal and, for the zone, a needless
    // question. Blanks are stored as null.
    if (antes.toString() == valor.toString() && vacio(antes) == vacio(valor)) return;
    m_cliente->setValue(campo, vacio(valor) ? QVariant() : valor);
    emit cambiado();
}

// A new customer takes the zone's accounts without being asked. For an existing one the zone is
// remembered whatever the answer: going from 01 to 02 and saying No leaves 02 as the reference, so
// a return to 01 asks again.
void RegistroCliente::zona_cambiada()
{
    const QString zona = m_cliente->text(QStringLiteral("ZONA_COD"));
    if (m_modo == Nuevo) {
        copie_cuentas_zona(zona);
        return;
    }
    if (zona == m_zona_recordada) return;
    if (dialogs().ask(DialogService::Warning,
                      QStringLiteral("Desea cambiar las ctas. contables del cliente por las de la nueva zona?"),
                      DialogService::Yes | DialogService::No, DialogService::Yes) == DialogService::Yes)
        copie_cuentas_zona(zona);
    m_zona_recordada = zona;
}

// The accounts live in the third party's row, not in the customer's. All five are written, so an
// account that is empty in the zone empties the customer's as well; an unknown zone or a failed
// query changes nothing.
void RegistroCliente::copie_cuentas_zona(const QString &zona)
{
    if (zona.isEmpty()) return;
    QVariantList r;
    FbConnection::guarded([&] {
        r = fdm->Velmora.selectRow(QStringLiteral("SELECT ZONA_CTACLIENTE, ZONA_CTAVENTAS, ZONA_CTARTFTE, ZONA_CTARIVA, "
                                                  "ZONA_CTARICA FROM ZONAS WHERE ZONA_COD = ?"),
                                   {zona});
    });
    if (r.isEmpty()) return;
    edite(ds());
    for (int i = 0; i < 5; ++i) ds().setValue(QLatin1String(kCuentasZona[i][1]), r.value(i));
}

// ---- field reactions of the third party ----

void RegistroCliente::reaccione(const QString &campo)
{
    // The base reacts first, even while loading; the customer's own rules wait until loading ends.
    // Filling TERC_EMAILFE sets the notice to S, but emptying it does not set it back. A name
    // typed after the NIT creates the customer row; when the NIT comes last, nit_cambiado does it.
    EdicionTercero::reaccione(campo);
    if (m_cargando) return;
    if (campo == QLatin1String("TERC_EMAILFE") && !texto(campo).trimmed().isEmpty())
        ds().setValue(QStringLiteral("TERC_NOTIFICAR"), QStringLiteral("S"));
    else if (campo == QLatin1String("TERC_NOM") && m_modo == Nuevo && !texto(QStringLiteral("TERC_NIT")).isEmpty())
        asegure_cliente();
}

// Decides what a typed NIT means for a new customer: already a customer, a third party still to be
// marked as one, or unknown. It stays quiet during the save, when grabe itself rewrites the NIT
// with its origin.
void RegistroCliente::nit_cambiado()
{
    if (m_guardando || m_modo != Nuevo) return;
    const QString nit = texto(QStringLiteral("TERC_NIT"));
    if (nit.isEmpty()) return;
    const QString origen = texto(QStringLiteral("TERC_IDEXTR"));
    const QString clave = (!origen.isEmpty() && origen != QLatin1String("C")) ? origen + nit : nit;
    // The function inside gives true just for an unknown key. A failed query has no value and
    // counts as false, so the rest is not run on a NIT that could not be checked.
    if (!FbConnection::guarded([&] {
        if (!fdmter->nombre_cliente(clave).isEmpty()) {
            const bool documento = !fdm->Velmora
                                        .selectRow(QStringLiteral("SELECT 1 FROM TERCEROS WHERE TERC_NIT = ? AND "
                                                                  "TERC_TIPOID = 'D'"),
                                                   {clave})
                                        .isEmpty();
            if (!documento) {
                dialogs().info(QStringLiteral("Cliente previamente registrado, use la opción modificar para consultar o "
                                              "modificar los datos."));
                return false;
            }
            // The number belongs to a record of type D, so the customer gets a different key. With
            // origin C and 123 the key becomes C123 and the type C; with no origin the key would
            // be the same, and nothing is changed.
            const QString otra = origen + clave;
            if (otra == nit) return false;
            ds().setValue(QStringLiteral("TERC_TIPOID"), QStringLiteral("C"));
            ds().setValue(QStringLiteral("TERC_NIT"), otra);
            return false;
        }
        if (fdmter->existe_nit(clave)) {
            if (!dialogs().yesNo(QStringLiteral("NIT ya registrado, marcar como cliente?"))) return false;
            // Marking the third party and adding its customer row go in one transaction, since one
            // without the other would leave half a customer. They go straight to the database, so
            // the window is told to close without saving its own row.
            FbTransaction tra(fdm->Velmora);
            fdm->Velmora.execute(QStringLiteral("update terceros set terc_clie = 'S' where terc_nit = ?"), {clave});
            fdm->Velmora.execute(QStringLiteral("insert into clientes (terc_nit, clie_cod, clie_estado, clie_rtefte, "
                                                "clie_rteiva, clie_rteica) values (?, ?, 'A', 0, 0, 0)"),
                                 {clave, clave});
            tra.commit();
            m_cerrarSinGrabar = true;
            m_cerrar = true;
            return false;
        }
        return true;
    }).value_or(false))
        return;
    if (!texto(QStringLiteral("TERC_NOM")).isEmpty()) asegure_cliente();
    // The check digit is worked out for types N and J alone; the other types have it cleared, so a
    // digit from an earlier type does not remain.
    if (solo_digitos) {
        const QString tipo = texto(QStringLiteral("TERC_TIPOID"));
        if ((tipo == QLatin1String("N") || tipo == QLatin1String("J")) && !Tfdmter::revise_nit(nit).isEmpty()) {
            // A NIT without a check digit is said and kept as typed, with the keyboard on it.
            dialogs().warning(Tfdmter::revise_nit(nit));
            emit foco(QStringLiteral("TERC_NIT"));
        } else if (tipo == QLatin1String("N") || tipo == QLatin1String("J"))
            ds().setValue(QStringLiteral("TERC_DV"), QString::number(Tfdmter::dv(nit)));
        else
            ds().setValue(QStringLiteral("TERC_DV"), QVariant());
    }
}

// ---- branches and contacts ----

void RegistroCliente::nueva_sucursal()
{
    // The branch under way must be settled first; if it cannot be posted, no new one is started
    // and the person stays on it.
    if (!poste_sucursal()) return;
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    m_sucursales->append();
}

void RegistroCliente::ponga_sucursal(const QString &campo, const QVariant &valor)
{
    // Typing into an empty grid starts the first branch by itself.
    if (m_sucursales->isEmpty() && m_sucursales->state() != ClientDataSet::Insert) m_sucursales->append();
    edite(*m_sucursales);
    m_sucursales->setValue(campo, vacio(valor) ? QVariant() : valor);
}

// An empty code is accepted, since poste_sucursal later fills it from the customer. A code that is
// unknown, inactive or of another branch is reported and cleared; a failed query leaves the count
// at 0 and is treated likewise.
bool RegistroCliente::valide_codigo_sucursal(const QString &campo)
{
    const QString valor = m_sucursales->text(campo).trimmed();
    if (valor.isEmpty()) return true;
    QString sql, mensaje;
    if (campo == QLatin1String("VEND_COD")) {
        sql = QStringLiteral("SELECT COUNT(*) FROM VENDEDORES WHERE VEND_COD = ? AND vend_estado = 'A'");
        mensaje = QStringLiteral("El vendedor indicado no existe, no esta activo o no esta asociado a la agencia.");
    } else if (campo == QLatin1String("COBR_COD")) {
        sql = QStringLiteral("SELECT COUNT(*) FROM COBRADORES WHERE COBR_COD = ? AND cobr_estado = 'S'");
        mensaje = QStringLiteral("El cobrador indicado no existe, no esta activo o no esta asociado a la agencia.");
    } else {
        sql = QStringLiteral("SELECT COUNT(*) FROM ZONAS WHERE ZONA_COD = ?");
        mensaje = QStringLiteral("La zona indicada no existe o no esta asociada a la agencia.");
    }
    int n = 0;
    FbConnection::guarded([&] { n = fdm->Velmora.scalar(sql + filtro_sucursal(), {valor}).toInt(); });
    if (n > 0) return true;
    dialogs().info(mensaje);
    m_sucursales->setValue(campo, QVariant());
    return false;
}

void RegistroCliente::reaccione_sucursal(const QString &campo)
{
    m_enSucursal = true;
    // Lowers the flag on every way out, including an exception. While it is up, the writes below
    // do not call this method again.
    struct Fin
    {
        bool &b;
        ~Fin() { b = false; }
    } fin{m_enSucursal};
    if (campo == QLatin1String("VEND_COD") || campo == QLatin1String("COBR_COD") || campo == QLatin1String("ZONA_COD")) {
        // The collector follows the seller once the seller has passed the check, so a refused code
        // is not copied.
        if (valide_codigo_sucursal(campo) && campo == QLatin1String("VEND_COD") && unificar_cobrador)
            m_sucursales->setValue(QStringLiteral("COBR_COD"), m_sucursales->value(QStringLiteral("VEND_COD")));
    } else if (campo == QLatin1String("CIUD_COD")) {
        const QString cod = m_sucursales->text(campo);
        QVariant nom;
        FbConnection::guarded([&] {
            nom = fdm->Velmora.scalar(QStringLiteral("SELECT CIUD_NOM FROM CIUDADES WHERE CIUD_COD = ? AND CIUD_ACTIVA = 'S'"),
                                      {cod});
        });
        // An unknown or inactive city leaves the name that was already there.
        if (!vacio(nom)) m_sucursales->setValue(QStringLiteral("CLSU_CIUDAD"), nom);
    } else if (campo == QLatin1String("CLSU_RUTA")) {
        QVariant dias;
        FbConnection::guarded([&] {
            dias = fdm->Velmora.scalar(QStringLiteral("SELECT RUPV_DIAS FROM RUTAS_PREVENTA WHERE RUPV_ID = ?"),
                                       {m_sucursales->value(campo)});
        });
        if (!vacio(dias)) m_sucursales->setValue(QStringLiteral("CLSU_DIASV"), dias.toInt());
    }
}

// Settles the branches before a save or a new branch: ends the row being typed, removes new rows
// without code, and completes blank fields from the third party and the customer. False means a
// row was refused and remains to be corrected.
bool RegistroCliente::poste_sucursal()
{
    ClientDataSet &s = *m_sucursales;
    if (s.state() == ClientDataSet::Edit || s.state() == ClientDataSet::Insert) {
        if (s.text(QStringLiteral("CLCU_COD")).trimmed().isEmpty()) s.cancel();
        else if (!s.post()) return false;
    }
    m_enSucursal = true;
    struct Fin
    {
        bool &b;
        ~Fin() { b = false; }
    } fin{m_enSucursal};
    const int actual = s.recNo();
    const char *const delTercero[][2] = {
        {"CLSU_NOMBRE", "TERC_NOM"}, {"CLSU_DIR", "TERC_DIR"}, {"CLSU_CIUDAD", "TERC_CIU"}, {"CLSU_TEL", "TERC_TEL"}};
    const char *const delCliente[] = {"VEND_COD", "COBR_COD", "ZONA_COD"};
    // Goes from last to first because rows are removed on the way: taking out row 2 does not move
    // rows 1 and 0, still to be visited.
    for (int r = s.recordCount() - 1; r >= 0; --r) {
        auto celda = [&](const char *c) { return s.rowValue(r, s.fieldIndex(QLatin1String(c))); };
        if (vacio(celda("CLCU_COD"))) {
            // A branch typed without code disappears without a word.
            if (s.rowStatus(r) == ClientDataSet::Inserted) {
                s.setRecNo(r);
                s.remove();
            }
            continue;
        }
        // The missing values are gathered before the row is touched, so a complete branch is not
        // put in edit and does not count as changed.
        QList<QPair<QString, QVariant>> faltan;
        for (const auto &p : delTercero)
            if (vacio(celda(p[0])) && !texto(QLatin1String(p[1])).isEmpty()) {
                // The source text may be longer than the branch column: with a size of 40, the
                // first 40 characters are kept. A size of 0 means no cut.
                const int largo = s.field(QLatin1String(p[0])).size;
                faltan.append({QLatin1String(p[0]), largo > 0 ? texto(QLatin1String(p[1])).left(largo) : texto(QLatin1String(p[1]))});
            }
        for (const char *c : delCliente)
            if (vacio(celda(c)) && !vacio(m_cliente->value(QLatin1String(c)))) faltan.append({QLatin1String(c), m_cliente->value(QLatin1String(c))});
        if (faltan.isEmpty()) continue;
        s.setRecNo(r);
        s.edit();
        for (const auto &f : faltan) s.setValue(f.first, f.second);
        if (!s.post()) return false;
    }
    // Returns to the row the person was on, provided that position still exists after the
    // removals.
    if (actual >= 0 && actual < s.recordCount()) s.setRecNo(actual);
    return true;
}

// For leaving a branch row: true means the row was removed, so the caller must count one less.
// Just rows that are new and have no code go; a stored one, or one with a code, stays.
bool RegistroCliente::deje_sucursal(int fila)
{
    ClientDataSet &s = *m_sucursales;
    if (s.state() == ClientDataSet::Edit || s.state() == ClientDataSet::Insert) {
        if (s.text(QStringLiteral("CLCU_COD")).trimmed().isEmpty()) s.cancel();
        else s.post();
    }
    if (fila < 0 || fila >= s.recordCount() || s.rowStatus(fila) != ClientDataSet::Inserted ||
        !vacio(s.rowValue(fila, s.fieldIndex(QStringLiteral("CLCU_COD")))))
        return false;
    s.setRecNo(fila);
    s.remove();
    return true;
}

void RegistroCliente::nuevo_contacto()
{
    // A contact that cannot be posted keeps its place and no new one is added.
    if (m_contactos->state() == ClientDataSet::Edit || m_contactos->state() == ClientDataSet::Insert) {
        if (!m_contactos->post()) return;
    }
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    m_contactos->append();
}

// ---- agreements, responsibilities, day masks ----

namespace {
QStringList codigos(const QStringList &entradas)
{
    QStringList c;
    for (const QString &e : entradas) c << e.section(QLatin1Char(':'), 0, 0).trimmed();
    return c;
}
// Turns the saved codes back into list entries, in the order of the list and not of the saved
// text. With "3,7" saved, the entries "3:..." and "7:..." return; a code no longer in the list is
// left out.
QStringList elegidas(const QStringList &todas, const QString &guardado)
{
    const QStringList cods = guardado.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList l;
    for (const QString &e : todas)
        if (cods.contains(e.section(QLatin1Char(':'), 0, 0).trimmed())) l << e;
    return l;
}
} // namespace

void RegistroCliente::elija_convenios(const QStringList &entradas)
{
    // Choosing none gives an empty text, which ponga_cliente stores as null.
    ponga_cliente(QStringLiteral("CLIE_CONVENIOS"), codigos(entradas).join(QLatin1Char(',')));
}

QStringList RegistroCliente::convenios_elegidos() const
{
    return elegidas(const_cast<RegistroCliente *>(this)->convenios(), texto_cliente(QStringLiteral("CLIE_CONVENIOS")));
}

// One bit for each day by position: the first and third give 1 + 4 = 5, and dias(5) gives those
// two back. Entries after the seventh are ignored.
int RegistroCliente::mascara(const QList<bool> &dias)
{
    int m = 0;
    for (int i = 0; i < dias.size() && i < 7; ++i)
        if (dias[i]) m |= 1 << i;
    return m;
}

QList<bool> RegistroCliente::dias(int mascara)
{
    QList<bool> d;
    for (int i = 0; i < 7; ++i) d << bool(mascara & (1 << i));
    return d;
}

// ---- commissions ----

QString RegistroCliente::descripcion_articulo(const QString &codigo)
{
    // An empty result means no description was found, and the import uses that to reject an
    // unknown article.
    if (codigo.trimmed().isEmpty()) return {};
    QString d;
    FbConnection::guarded([&] {
        d = fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).toString();
    });
    return d;
}

void RegistroCliente::nueva_comision(const QString &articulo)
{
    // While a commission is still being typed the call does nothing, so the half-written row is
    // not lost. Setting the article last lets the field handler bring its description.
    if (m_comisiones->state() == ClientDataSet::Edit || m_comisiones->state() == ClientDataSet::Insert) return;
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    m_comisiones->append();
    m_comisiones->setValue(QStringLiteral("ARTI_COD"), articulo);
}

// Called on leaving the row: without an article there is nothing to keep and the row is cancelled.
void RegistroCliente::deje_comision()
{
    ClientDataSet &c = *m_comisiones;
    if (c.state() != ClientDataSet::Edit && c.state() != ClientDataSet::Insert) return;
    if (c.text(QStringLiteral("ARTI_COD")).trimmed().isEmpty()) c.cancel();
    else c.post();
}

// Posts a row that has just its defaults and returns its position, so that pasted cells can be
// written into it afterwards. This works because libere_claves took the required mark off
// ARTI_COD.
int RegistroCliente::comision_pegada()
{
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    m_comisiones->append();
    m_comisiones->post();
    return m_comisiones->recNo();
}

void RegistroCliente::borre_comision(int fila)
{
    // The row being typed is settled first, as cancelling it can change the number of rows; the
    // range is checked after that.
    deje_comision();
    if (fila < 0 || fila >= m_comisiones->recordCount()) return;
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    m_comisiones->setRecNo(fila);
    m_comisiones->remove();
}

// Returns -1 when no file could be read, which sets it apart from 0, a file read without any line
// stored.
int RegistroCliente::importe_comisiones(const QString &archivo, const std::function<void(int)> &progreso)
{
    if (archivo.trimmed().isEmpty()) {
        dialogs().info(QStringLiteral("Debe indicar la ruta del archivo que contiene los datos a importar"));
        return -1;
    }
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        dialogs().info(QStringLiteral("Error al abrir el archivo, asegúrece que el nombre sea correcto y que no esté abierto "
                                      "en otra aplicación en este momento."));
        return -1;
    }
    return importe_comisiones(f.readAll(), progreso);
}

int RegistroCliente::importe_comisiones(const QByteArray &datos, const std::function<void(int)> &progreso)
{
    // At least 1, so an empty file does not divide by zero. The progress is a percentage: 512
    // bytes of 2048 give 25.
    const qint64 total = std::max<qint64>(1, datos.size());
    const QList<QStringList> filas = Delimitado::lea(datos, ',', 51, 255, [&](qint64 leidos) {
        if (progreso) progreso(int(leidos * 100 / total));
    });
    int n = 0;
    for (const QStringList &c : filas) {
        // Columns expected: NIT, branch, article, sale commission, collection commission. A short
        // line gives empty text for those it lacks, so it is skipped without its keys and has
        // commission 0 without its figures.
        const QString nit = c.value(0).trimmed(), suc = c.value(1).trimmed(), art = c.value(2).trimmed();
        if (nit.isEmpty() || suc.isEmpty() || art.isEmpty()) continue;
        bool valido = false;
        FbConnection::guarded([&] { valido = !fdmter->nombre_cliente(nit).isEmpty(); });
        if (!valido || descripcion_articulo(art).isEmpty()) continue;
        // An empty commission is 0; a decimal comma is read as the point; a line whose
        // commission is not a number is skipped rather than stored as 0.
        bool numeros = true;
        auto comision = [&numeros](const QString &t) {
            const QString v = t.trimmed();
            if (v.isEmpty()) return 0.0;
            bool ok = false;
            // "2,5" is read as 2.5. A thousands mark is not understood: "1.234,5" becomes
            // "1.234.5", is not a number, and its line is skipped.
            const double d = QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!ok) numeros = false;
            return d;
        };
        const double venta = comision(c.value(3)), cobro = comision(c.value(4));
        if (!numeros) continue;
        // Each line is stored by itself, so a refused one, such as a repeated key, does not stop
        // those after it and is not counted. The rows go straight to the table and may belong to
        // other customers, whatever happens later in this window.
        const bool ok = FbConnection::guarded([&] {
            fdm->Velmora.execute(QStringLiteral("INSERT INTO COMISIONES_CLIENTE_ARTICULO (TERC_NIT, CLSU_COD, ARTI_COD, "
                                                "CCAR_COMVTA, CCAR_COMCOB) VALUES (?, ?, ?, ?, ?)"),
                                 {nit, suc, art, venta, cobro});
        });
        if (ok) ++n;
    }
    dialogs().info(QStringLiteral("Importación finalizada."));
    // The imported rows show when nothing typed in the grid waits to be saved.
    if (m_comisiones->active() && m_comisiones->changeCount() == 0 && m_comisiones->state() == ClientDataSet::Browse)
        FbConnection::guarded([&] {
            m_comisiones->refresh();
            // The required marks are lifted again after the reload, as after each opening of the
            // details.
            libere_claves(*m_comisiones);
        });
    return n;
}

// ---- outside services ----

void RegistroCliente::consulte_dian()
{
    // An empty origin is treated as C, a local document.
    if (texto(QStringLiteral("TERC_IDEXTR")) != QLatin1String("C") && !texto(QStringLiteral("TERC_IDEXTR")).isEmpty()) {
        dialogs().info(QStringLiteral("Servicio no disponible para documentos extranjeros."));
        return;
    }
    consulte_dian(Tconsultaadquiriente::Origen());
}

bool RegistroCliente::envie_mensaje(const QString &texto_mensaje)
{
    // The message goes to the number kept in TERC_FAX. Without a number or a text nothing is sent
    // and the answer is false, the same as for a failed sending.
    const QString numero = texto(QStringLiteral("TERC_FAX")).trimmed();
    if (numero.isEmpty() || texto_mensaje.trimmed().isEmpty()) return false;
    // The free text goes HTML-encoded (line breaks as blanks) inside the gateway's JSON body.
    return Tmensajeriawa::enviar_mensaje(Tmensajeriawa::telefono_con_prefijo(numero), Tfdm::Htmlencode(texto_mensaje)) ==
           Tmensajeriawa::Resultado::Enviado;
}

void RegistroCliente::prepare_correo(bool cartera)
{
    // Leaves the data for the mail window in fields shared on fdm, so it must be called before
    // that window opens.
    fdm->nit_correo = texto(QStringLiteral("TERC_NIT"));
    fdm->mensaje_correo = cfg("CARTERA", "CLIENTES", "PLANTILLA DE CORREO A CLIENTES").trimmed();
    fdm->vendedor_correo = texto_cliente(QStringLiteral("VEND_COD"));
    fdm->correo_cartera = cartera ? QStringLiteral("S") : QStringLiteral("N");
}

bool RegistroCliente::acceso_garantia()
{
    const Tcovifactura::Acceso a = Tcovifactura::acceso();
    // A refused attempt leaves the earlier access in place.
    if (a.ok()) m_garantia = a;
    return a.ok();
}

// ---- save ----

bool RegistroCliente::verifique()
{
    // True means the field is missing, after telling the person and moving the focus there. The
    // caller stops at the first one, so a single message is shown each time.
    auto falta = [this](const QString &valor, const char *campo, const char *mensaje) {
        if (!valor.trimmed().isEmpty()) return false;
        dialogs().message(DialogService::Information, QString::fromUtf8(mensaje));
        emit foco(QLatin1String(campo));
        return true;
    };
    auto t = [this](const char *c) { return texto(QLatin1String(c)); };
    auto cl = [this](const char *c) { return texto_cliente(QLatin1String(c)); };
    if (m_modo == Nuevo && falta(t("TERC_NIT"), "TERC_NIT", "Falta ingresar el NIT o identificación del tercero.")) return false;
    if (falta(t("TERC_TIPOID"), "TERC_TIPOID", "Falta ingresar el tipo de documento.")) return false;
    if (falta(t("TERC_NOM"), "TERC_NOM", "Falta ingresar el nombre del tercero.")) return false;
    if (falta(t("CIUD_COD"), "CIUD_COD", "Falta ingresar la Ciudad")) return false;
    if (falta(cl("COBR_COD"), "COBR_COD", "Falta ingresar el Cobrador")) return false;
    // The seller is required just for a new customer; an old one without it can still be saved.
    if (m_modo == Nuevo && falta(cl("VEND_COD"), "VEND_COD", "Falta ingresar el vendedor")) return false;
    if (falta(cl("ZONA_COD"), "ZONA_COD", "Falta ingresar la Zona")) return false;
    if (direccion_obligatoria) {
        if (falta(t("TERC_DIR"), "TERC_DIR", "Falta ingresar la dirección del tercero.")) return false;
        if (falta(t("TERC_TEL"), "TERC_TEL", "Falta ingresar el teléfono del tercero.")) return false;
        if (falta(t("TERC_EMAIL"), "TERC_EMAIL", "Falta ingresar el correo electrónico del tercero.")) return false;
        if (falta(t("PAIS_ID"), "PAIS_ID", "Falta ingresar el país del tercero.")) return false;
    }
    return true;
}

// Saves the third party and its details together. The steps depend on their order: names composed,
// pending rows posted, fields checked, NIT completed with its origin, and that NIT given to the
// details before the updates are applied. The result tells whether it was stored; m_cerrar tells
// whether the window should close.
bool RegistroCliente::grabe()
{
    m_cerrar = false;
    if (m_modo == Cambio && !m_puedeGrabar) return false;
    if (ds().state() == ClientDataSet::Browse) ds().edit();
    m_guardando = true;
    struct Fin
    {
        bool &b;
        ~Fin() { b = false; }
    } fin{m_guardando};
    // The NIT as typed, kept so that the origin put in front during the save can be taken off
    // again.
    const QString nitEscrito = texto(QStringLiteral("TERC_NIT"));
    const bool nat = natural();
    if (m_modo == Nuevo && nat && !nombres_completos()) return false;
    // Three results: no value when the database raised an error, false when a step refused, true
    // when everything was stored.
    const std::optional<bool> grabado = FbConnection::guarded([&] {
        // Must come before verifique, which requires the TERC_NOM composed here.
        if (nat) componga_nombre();
        if (!poste_sucursal()) return false;
        for (ClientDataSet *d : {m_contactos, m_comisiones})
            if ((d->state() == ClientDataSet::Edit || d->state() == ClientDataSet::Insert) && !d->post()) return false;
        emit cambiado();
        if (!verifique()) return false;
        if (m_modo == Nuevo) {
            const QString origen = texto(QStringLiteral("TERC_IDEXTR"));
            if (!origen.isEmpty() && origen != QLatin1String("C"))
                ds().setValue(QStringLiteral("TERC_NIT"), origen + nitEscrito);
        }
        // The customer row may not exist yet if none of its fields was touched.
        asegure_cliente();
        if (m_modo == Nuevo && texto_cliente(QStringLiteral("CLIE_COD")).isEmpty())
            m_cliente->setValue(QStringLiteral("CLIE_COD"), texto(QStringLiteral("TERC_NIT")));
        // Done after the origin is added: details that kept the typed 123 would not belong to the
        // third party V123.
        ponga_nit_detalles({m_cliente, m_sucursales, m_contactos, m_comisiones});
        if (!ds().post()) {
            ds().edit();
            return false;
        }
        if (ds().applyUpdates(0) != 0) {
            // Refused by the database (already reported): the record stays as the person left it,
            // nothing is handed back and no new row is started.
            edite(ds());
            // Without this, the next attempt would add the origin twice: V123 would become VV123.
            if (m_modo == Nuevo) ds().setValue(QStringLiteral("TERC_NIT"), nitEscrito);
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
    if (m_modo == Nuevo) {
        if (m_retorno) {
            fdmter->nit_seleccionado = nit;
            m_cerrar = true;
        } else {
            // Lowered by hand because the guard acts on leaving the method, and the new row must
            // already react to its fields as usual.
            m_guardando = false;
            nueva_fila();
        }
    } else {
        FbConnection::guarded([&] {
            // Read again so that the window shows what the database really stored, including
            // values set there. The zone just saved becomes the new reference for the question
            // about accounts.
            ds().refresh();
            abra_detalles(nit);
        });
        m_cargando = true;
        edite(ds());
        m_cargando = false;
        m_zona_recordada = m_cliente->text(QStringLiteral("ZONA_COD"));
        emit cambiado();
    }
    emit foco(QStringLiteral("TERC_NIT"));
    return true;
}

void RegistroCliente::cancele()
{
    // The details are undone before the third party's row on which they depend; for each, the open
    // edit goes first and then the posted changes.
    for (ClientDataSet *d : {m_cliente, m_sucursales, m_contactos, m_comisiones}) {
        d->cancel();
        d->cancelUpdates();
    }
    EdicionTercero::cancele();
}

void RegistroCliente::prepare_mensualidades(ClientDataSet &ds)
{
    // Sets the query alone: the caller gives NIT and ANO their values and opens the dataset.
    ds.setCommandText(QStringLiteral("SELECT * FROM FACTURAS_MES_NIT(:NIT, :ANO)"));
}

void RegistroCliente::prepare_variacion(ClientDataSet &ds)
{
    // As with the monthly invoices, NIT and SUCURSAL are left for the caller to fill before
    // opening.
    ds.setCommandText(QStringLiteral("SELECT * FROM CAMBIOS_COMISIONES_CLIART(:NIT, :SUCURSAL)"));
}
