// Document identity and numbering: whether a prefix and number are taken, the check of a number
// on a new document, prefix and number of an id, type names, annulment texts, default prefixes
// and the date check against the lock dates.

#include "shell/dm.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"

#include <QSet>
#include <cstring>

namespace {
// Header table of each document type: id, prefix and number columns, and the services that read
// it (E existe_numero, N num_documento, P numero_documento). Names come from this table only,
// never from input.
struct TablaTipo
{
    int tipo;
    const char *tabla;
    const char *id;
    const char *prefijo; // empty: the type has no prefix column
    const char *numero;
    const char *servicios;
};

const TablaTipo kTablas[] = {
    {10, "CAMBIO_COSTO", "CACO_ID", "PREF_PRE", "CACO_NUMERO", "E"},
    {11, "ENTRADAS", "ENTR_ID", "PREF_PRE", "ENTR_NUMERO", "ENP"},
    {12, "SALIDAS", "SALI_ID", "PREF_PRE", "SALI_NUMERO", "ENP"},
    {13, "TRASFERENCIAS", "TRAN_ID", "PREF_PRE", "TRAN_NUMERO", "ENP"},
    {14, "AJUSTES", "AJUS_ID", "PREF_PRE", "AJUS_NUMERO", "ENP"},
    {15, "ENSAMBLES", "ENSA_ID", "PREF_PRE", "ENSA_NUMERO", "EP"},
    {16, "DESENSAMBLES", "DESE_ID", "PREF_PRE", "DESE_NUMERO", "EP"},
    {17, "RESERVAS", "RESE_ID", "PREF_PRE", "RESE_NUMERO", "E"},
    {18, "ORDENES_INVENTARIO", "ORIN_ID", "PREF_PRE", "ORIN_NUMERO", "E"},
    {19, "PRODUCCION_ORDEN", "PROR_ID", "PREF_PRE", "PROR_NUMERO", "EP"},
    {20, "PRODUCCION_ENTRADA_ENC", "PRDE_ID", "PRDE_PREF", "PRDE_NUMERO", "EP"},
    {21, "FACTURAS_COMPRA", "FACO_ID", "PREF_PRE", "FACO_NUMERO", "ENP"},
    {22, "REMISION_PROVEEDOR", "REPR_ID", "PREF_PRE", "REPR_NUMERO", "ENP"},
    {23, "ORDENES_COMPRA", "ORDC_ID", "PREF_PRE", "ORDC_NUMERO", "ENP"},
    {24, "DEVOLUCIONES_COMPRAS", "DVCO_ID", "PREF_PRE", "DVCO_NUMERO", "ENP"},
    {25, "COTIZACION_PROVEEDOR", "COPR_ID", "PREF_PRE", "COPR_NUMERO", "ENP"},
    {27, "PLAN_PRODUCCION", "PLPR_ID", "PLPR_PREF", "PLPR_NUMERO", "E"},
    {28, "PRODUCCION_SALIDA_ENC", "PRSA_ID", "PRSA_PREF", "PRSA_NUMERO", "EP"},
    {29, "PRODUCCION_DEVOLUCION", "PRDD_ID", "PRDD_PREF", "PRDD_NUMERO", "EP"},
    {30, "FACTURAS", "FACT_ID", "PREF_PRE", "FACT_NUMERO", "P"},
    {31, "FACTURAS", "FACT_ID", "PREF_PRE", "FACT_NUMERO", "ENP"},
    {32, "REMISIONES_VENTA", "REVT_ID", "PREF_PRE", "REVT_NUMERO", "ENP"},
    {33, "DEVOLUCIONES_VENTAS", "DEVT_ID", "PREF_PRE", "DEVT_NUMERO", "ENP"},
    {34, "PEDIDOS", "PEDI_ID", "PREF_PRE", "PEDI_NUMERO", "ENP"},
    {35, "COTIZACIONES", "COTI_ID", "PREF_PRE", "COTI_NUMERO", "ENP"},
    {37, "RUTERO", "RUTE_ID", "PREF_PRE", "RUTE_NUMERO", "N"},
    {38, "RUTERO", "RUTE_ID", "PREF_PRE", "RUTE_NUMERO", "N"},
    {39, "REVISION_PRECIOS", "RVPR_ID", "RVPR_PREF", "RVPR_NUMERO", "N"},
    {40, "PENDIENTE_VENTAS", "PEND_ID", "PREF_PRE", "PEND_NUMERO", "ENP"},
    {41, "NOTAS_DEBITO_CLIENTES", "NDCL_ID", "PREF_PRE", "NDCL_NUMERO", "ENP"},
    {42, "NOTAS_CREDITO_CLIENTES", "NCCL_ID", "PREF_PRE", "NCCL_NUMERO", "ENP"},
    {43, "APLICACION_CLIENTE", "APCL_ID", "PREF_PRE", "APCL_NUMERO", "EP"},
    {44, "PAGOS_CLIENTES", "PACL_ID", "PREF_PRE", "PACL_NUMERO", "E"},
    {45, "ANTICIPOS_CLIENTE", "ANCL_ID", "PREF_PRE", "ANCL_NUMERO", "ENP"},
    {46, "CAUSA_INTERES", "CAIN_ID", "PREF_PRE", "CAIN_NUMERO", "E"},
    {47, "DETERIORO_CARTERA_ENC", "DECA_ID", "PREF_PRE", "DECA_NUMERO", "ENP"},
    {48, "CREDITO_CARTERA", "CRCA_ID", "CRCA_PREF", "CRCA_NUMERO", "ENP"},
    {49, "CREDITO_CARTERA_CUOTAS", "CRCC_IDCUOTA", "CRCC_PREF", "CRCC_NUMERO", "ENP"},
    {50, "FACTURA_PROFV", "FACP_ID", "PREF_PRE", "FACP_NUMERO", "ENP"},
    {51, "NOTAS_DEBITO_PROVEEDOR", "NDPR_ID", "PREF_PRE", "NDPR_NUMERO", "ENP"},
    {52, "NOTAS_CREDITO_PROVEEDOR", "NCPR_ID", "PREF_PRE", "NCPR_NUMERO", "ENP"},
    {53, "APLICACION_PROVEDOR", "APPR_ID", "PREF_PRE", "APPR_NUMERO", "EP"},
    {54, "PAGOS_PROVEEDOR", "PAPR_ID", "PREF_PRE", "PAPR_NUMERO", "E"},
    {55, "ANTICIPOS_PROVEEDOR", "ANPR_ID", "PREF_PRE", "ANPR_NUMERO", "ENP"},
    {56, "ORDEN_SERVICIO", "ORSE_ID", "PREF_PRE", "ORSE_NUMERO", "ENP"},
    {61, "RECIBOS_CAJA", "RECA_ID", "PREF_PRE", "RECA_NUMERO", "ENP"},
    {62, "EGRESOS", "EGRE_ID", "PREF_PRE", "EGRE_NUMERO", "ENP"},
    {63, "CAMBIO_DOCUMENTOS", "CADO_ID", "PREF_PRE", "CADO_NUMERO", "E"},
    {64, "CONSIGNA_TARJETAS", "COTJ_ID", "PREF_PRE", "COTJ_NUMERO", "EP"},
    {65, "RECIBO_PROVISIONAL", "RCPR_ID", "PREF_PRE", "RCPR_NUMERO", "EP"},
    {66, "TRASLADOS_CAJA", "TRCJ_ID", "PREF_PRE", "TRCJ_NUMERO", "EP"},
    {67, "ARQUEO_CAJA", "ARQC_ID", "PREF_PRE", "ARQC_NUMERO", "E"},
    {68, "REEMBOLSO_CAJA", "REMC_ID", "PREF_PRE", "REMC_NUMERO", "EP"},
    {71, "CONSIGNA", "CONS_ID", "PRBA_PREF", "CONS_NUMERO", "P"},
    {74, "NOTAS_DEBITO", "NDBC_ID", "PRBA_PREF", "NDBC_NUMERO", "P"},
    {75, "NOTAS_CREDITO", "NCBC_ID", "PRBA_PREF", "NCBC_NUMERO", "P"},
    {76, "TRASLADOS", "TRAS_ID", "PRBA_PREF", "TRAS_NUMERO", "P"},
    {77, "DEVOLUCION_CHEQUES", "DVCH_ID", "PRBA_PREF", "DVCH_NUMDOC", "NP"},
    {81, "PUNTOS_REDENCION", "PTRE_ID", "", "PTRE_NUMERO", "NP"},
    {85, "CARGA_REMESA", "CGRM_ID", "CGRM_PREF", "CGRM_NUMERO", "ENP"},
    {86, "TIQUETE_PASAJERO", "TIQP_ID", "TIQP_PREF", "TIQP_NUMERO", "ENP"},
    {87, "CARGA_REMESA", "CGRM_ID", "CGRM_PREF", "CGRM_NUMERO", "ENP"},
    {88, "PLANILLA_PASAJEROS", "PLPA_ID", "PLPA_PREF", "PLPA_NUMERO", "ENP"},
    {89, "MANIFIESTO_CARGA", "MANC_ID", "MANC_PREF", "MANC_NUMERO", "ENP"},
    {92, "NOMINA", "NOMI_ID", "NOMI_ANO", "NOMI_PERIODO", "P"},
    {99, "LIQUIDACION", "LIQD_ID", "", "TERC_NIT", "P"},
    {132, "FACTURA_PROFORMA", "FAPO_ID", "PREF_PRE", "FAPO_NUMERO", "ENP"},
    {133, "IMPORTACION", "IMPO_ID", "IMPO_PREF", "IMPO_NUMERO", "ENP"},
    {137, "FACTURA_PROFORMA", "FAPO_ID", "PREF_PRE", "FAPO_NUMERO", "ENP"},
    {138, "GASTOS_IMPORTACION", "GAIN_ID", "GAIN_PREF", "GAIN_NUMERO", "E"},
    {139, "SOLICITUD_IMPORTACION", "SLIM_ID", "PREF_PRE", "SLIM_NUMERO", "ENP"},
    {147, "REEMPLAZO_FACTURA", "REEF_ID", "REEF_PREFN", "REEF_NUMN", "NP"},
    {158, "CREDITO_CXPAGAR", "CRCP_ID", "CRCP_PREF", "CRCP_NUMERO", "ENP"},
    {159, "CREDITO_CXPAGAR_CUOTAS", "CRPC_IDCUOTA", "CRPC_PREF", "CRPC_NUMERO", "ENP"},
    {181, "CONTRATOS_COLEGIOS", "CNCL_ID", "", "CNCL_NUMERO", "ENP"},
    {182, "LIQUIDACION_RUTA_COLEGIO", "LIQR_ID", "", "LIQR_NUMERO", "ENP"},
    {301, "CRM_EVENTOS", "EVEN_ID", "EVEN_PREF", "EVEN_NUMERO", "ENP"},
};

const TablaTipo *tabla_de(int tipo)
{
    for (const TablaTipo &t : kTablas)
        if (t.tipo == tipo) return &t;
    return nullptr;
}

bool cubre(const TablaTipo *t, char servicio)
{
    return t && std::strchr(t->servicios, servicio) != nullptr;
}

QString ident(const char *s)
{
    return QString::fromLatin1(s);
}
} // namespace

QString Tfdm::complete_numero(const QString &numero)
{
    if (numero.size() > 5) return numero;
    return numero.rightJustified(6, QLatin1Char('0'));
}

QString Tfdm::complete_numero_n(const QString &numero, int ancho)
{
    if (numero.size() >= ancho) return numero;
    return numero.rightJustified(ancho, QLatin1Char('0'));
}

// ---- found-document slots ----------------------------------------------------------------------

int Tfdm::ranura_de(int tipo)
{
    switch (tipo) {
    case 31: return 21;
    case 32: return 22;
    case 34: return 23;
    case 33: return 24;
    case 35: return 25;
    case 62: return 54;
    case 87: return 85;
    case 137: return 132;
    case 138: return 133;
    default: return tipo;
    }
}

bool Tfdm::tiene_ranura(int tipo)
{
    static const QSet<int> ranuras = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 27, 28, 29,           // TfdmInv
                                      21, 22, 23, 24, 25, 40, 48, 49, 50, 181, 182,                       // Tfdmfact
                                      41, 42, 43, 44, 46, 47,                                             // Tfdmcar
                                      45, 54, 55, 61, 63, 64, 65, 66, 67, 68,                             // Tfdmcja
                                      51, 52, 53, 56, 158, 159,                                           // Tfdmcxp
                                      85, 86, 88, 89,                                                     // Tfdmter
                                      132, 133, 139,                                                      // Tfdmimport
                                      301};                                                               // Tfdmcrm
    return ranuras.contains(ranura_de(tipo));
}

QString &Tfdm::id_documento_slot(int tipo)
{
    return m_ranuras[ranura_de(tipo)];
}

QString Tfdm::id_documento_encontrado(int tipo) const
{
    return m_ranuras.value(ranura_de(tipo));
}

void Tfdm::limpie_ranuras(const QList<int> &excepto)
{
    for (auto it = m_ranuras.begin(); it != m_ranuras.end(); ++it)
        if (!excepto.contains(it.key())) it.value().clear();
}

// ---- lookups -----------------------------------------------------------------------------------

bool Tfdm::existe_numero(int tipo, const QString &prefijo, const QString &numero)
{
    if (numero.isEmpty()) return true;
    const TablaTipo *t = tabla_de(tipo);
    if (!cubre(t, 'E')) return false;
    const QString n = complete_numero(numero);
    QString sql = QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = ?").arg(ident(t->id), ident(t->tabla), ident(t->numero));
    QVariantList params{n};
    if (*t->prefijo) {
        sql += QStringLiteral(" AND %1 = ?").arg(ident(t->prefijo));
        params << prefijo;
    }
    if (tipo == 85 || tipo == 87) {
        sql += QStringLiteral(" AND TIDO_COD = ?");
        params << tipo;
    }
    try {
        const QVariant id = Velmora.scalar(sql, params);
        if (tiene_ranura(tipo)) id_documento_slot(tipo) = id.isValid() ? id.toString() : QString();
        return id.isValid();
    } catch (const DbError &e) {
        ManejarError(e.message());
        return false;
    }
}

bool Tfdm::valide_numero(int tipo, const QString &prefijo, const QString &propuesto, QString &campo)
{
    if (campo.isEmpty()) return true;
    static const QList<int> conservadas = {40, 46, 47, 49, 56, 85, 86, 87, 88, 89, 158, 159};
    limpie_ranuras(conservadas);
    if (!existe_numero(tipo, prefijo, campo)) return true;
    if (campo == propuesto) {
        // The user kept the proposed number: move on to the next free one.
        QString r = propuesto;
        do {
            const qint64 siguiente = r.toLongLong() + 1;
            r = (tipo == 31 || tipo == 50) ? complete_numero_n(QString::number(siguiente), 8)
                                           : complete_numero(QString::number(siguiente));
        } while (existe_numero(tipo, prefijo, r));
        campo = r;
        return true;
    }
    if (dialogs().ask(DialogService::Question,
                      QStringLiteral("Documento ") + campo + QStringLiteral(" previamente registrado. Consultar?"),
                      DialogService::Yes | DialogService::No, DialogService::No) == DialogService::Yes)
        return true;
    limpie_ranuras(conservadas + QList<int>{50});
    return false;
}

namespace {
// Prefix and number of a document; false when no row or the type is not covered.
bool lea_documento(Tfdm &dm, int tipo, qint64 id, char servicio, QString &prefijo, QString &numero)
{
    const TablaTipo *t = tabla_de(tipo);
    if (!cubre(t, servicio)) return false;
    QString sql;
    if (tipo == 30) {
        sql = QStringLiteral("SELECT FIRST 1 F.PREF_PRE, F.FACT_NUMERO FROM FACTURAS F JOIN ENTREGA_DOCUMENTOS E "
                             "ON E.ENDO_IDDOC = F.FACT_ID AND E.TIDO_COD = 31 WHERE F.FACT_ID = ?");
    } else {
        const QString pref = *t->prefijo ? ident(t->prefijo) : QStringLiteral("CAST('0000' AS VARCHAR(10))");
        sql = QStringLiteral("SELECT FIRST 1 %1, %2 FROM %3 WHERE %4 = ?")
                  .arg(tipo == 99 ? QStringLiteral("CAST(' ' AS VARCHAR(1))") : pref, ident(t->numero), ident(t->tabla),
                       ident(t->id));
    }
    QVariantList params{id};
    if (tipo == 85 || tipo == 87) {
        sql += QStringLiteral(" AND TIDO_COD = ?");
        params << tipo;
    }
    try {
        const QVariantList r = dm.Velmora.selectRow(sql, params);
        if (r.isEmpty()) return false;
        prefijo = r.value(0).toString();
        numero = r.value(1).toString();
        return true;
    } catch (const DbError &e) {
        dm.ManejarError(e.message());
        return false;
    }
}
} // namespace

QString Tfdm::num_documento(int tipo, qint64 id)
{
    QString p, n;
    if (!lea_documento(*this, tipo, id, 'N', p, n)) return QString();
    return p + n;
}

void Tfdm::numero_documento(int tipo, qint64 id, QString &numero, QString &prefijo)
{
    if (tipo < 11) {
        numero.clear();
        prefijo.clear();
        return;
    }
    QString p, n;
    if (!lea_documento(*this, tipo, id, 'P', p, n)) return;
    prefijo = p;
    numero = n;
}

QString Tfdm::nombre_tipo(int tipo)
{
    try {
        return Velmora.scalar(QStringLiteral("SELECT TIDO_NOMCORTO FROM TIPO_DOCUMENTO WHERE TIDO_COD = ?"), {tipo})
            .toString();
    } catch (const DbError &e) {
        ManejarError(e.message());
        return QString();
    }
}

QString Tfdm::razon_anulacion(int tipo, qint64 id)
{
    QString razon, nombre, fecha;
    bool hay = false;
    try {
        const QVariantList r = Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 AUDI_RAZON, AUDI_USUARIO, AUDI_FECHA FROM AUDITORIA "
                           "WHERE TIDO_COD = ? AND AUDI_IDDOC = ? AND AUDI_OPER = 'A' ORDER BY AUDI_ID"),
            {tipo, id});
        if (!r.isEmpty()) {
            hay = true;
            razon = r.value(0).toString();
            fecha = r.value(2).toDate().toString(QStringLiteral("yyyy/MM/dd"));
            if (ConGeneral.connected())
                nombre = ConGeneral.scalar(QStringLiteral("SELECT USUA_NOMBRE FROM USUARIO WHERE USUA_COD = ?"),
                                           {r.value(1).toString()})
                             .toString();
        }
    } catch (const DbError &e) {
        ManejarError(e.message());
    }
    if (hay && !razon.isEmpty())
        return razon + QStringLiteral(". Anulado por:") + nombre + QStringLiteral(", el dia: ") + fecha;
    return QStringLiteral("Sin explicación del usuario. Anulado por:") + nombre + QStringLiteral(", el dia: ") + fecha;
}

void Tfdm::registre_prefijo(int tipo)
{
    try {
        FbTransaction tra(Velmora);
        const QVariant hay =
            Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_PRE = '0000'"), {tipo});
        if (hay.toInt() == 0)
            Velmora.execute(QStringLiteral("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_AUTO, PREF_ACTUAL, PREF_IVAINC, "
                                           "PREF_ACTIVO) VALUES (?, '0000', 'N', '000001', 'N', 'S')"),
                            {tipo});
        else
            Velmora.execute(QStringLiteral("UPDATE PREFIJOS SET PREF_ACTIVO = 'S' WHERE TIDO_COD = ? AND PREF_PRE = '0000'"),
                            {tipo});
        tra.commit();
    } catch (const DbError &e) {
        ManejarError(e.message());
    }
}

// ---- document date ---------------------------------------------------------------------------

void Tfdm::valide_fecha(QDate &D)
{
    if (!D.isValid()) return;
    const auto corta = [](const QDate &d) { return d.toString(QStringLiteral("yyyy/MM/dd")); };
    const QString textoA = configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                         QStringLiteral("FECHA DE BLOQUEO ADMINISTRATIVO"));
    const QDate A = QDate::fromString(textoA.trimmed(), QStringLiteral("yyyy/MM/dd"));
    if (!A.isValid()) {
        ManejarError(QStringLiteral("'%1' is not a valid date").arg(textoA));
        return;
    }
    if (D <= A) {
        dialogs().message(DialogService::Information, QStringLiteral("Los módulos estan bloqueados a: ") + corta(A));
        D = A.addDays(1);
        return;
    }
    const QString C = configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"),
                                    QStringLiteral("FECHA DE BLOQUEO"))
                          .trimmed();
    if (C.isEmpty()) return;
    const QDate fc(C.left(4).toInt(), C.mid(4, 2).toInt(), C.right(2).toInt());
    if (!fc.isValid() || C.size() != 8) {
        ManejarError(QStringLiteral("'%1' is not a valid date").arg(C));
        return;
    }
    const QDate hoyD = hoy();
    if (D <= fc) {
        dialogs().message(DialogService::Information, QStringLiteral("La contabilidad esta bloqueada a: ") + corta(fc));
        D = hoyD < fc ? fc : hoyD;
        return;
    }
    const QString textoM = configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                         QStringLiteral("MAXIMO NUMERO DE DIAS PARA DOCUMENTOS FUTUROS"));
    bool ok = false;
    const int M = textoM.toInt(&ok);
    if (!ok || textoM.trimmed() != textoM) {
        ManejarError(QStringLiteral("'%1' is not a valid integer value").arg(textoM));
        return;
    }
    if (D > hoyD.addDays(M)) {
        dialogs().message(DialogService::Information,
                          QStringLiteral("La fecha del documento es demasiado lejana. Revise la fecha del mismo y la "
                                         "fecha del sistema."));
        D = hoyD;
    }
}
