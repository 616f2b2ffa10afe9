/*
 * Loads a saved disbursement with its detail sets, and computes the totals and switches its window
 * shows. The core in consulta opens the header first; only then are cash, accounting, cross-off
 * and bank rows read by its id. The accounting lines can be edited in memory: picks enter through
 * tome_elecciones, valide_contable checks a column, and descarte_contables drops the changes. No
 * method here writes those lines to the database.
 */
#include "payables/consegresos.h"

#include "accounting/dmcnt.h"
#include "payables/dmcja.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <algorithm>
#include <cmath>
#include "shell/tipodocumento.h"

namespace {
// The disbursement's kind row: its lines and windows.
const bool fila_egreso = [] {
    TipoDocumento t;
    t.tipo = 62;
    t.detalle = QStringLiteral("EGRESOS_DETALLE");
    t.raiz_detalle = QStringLiteral("EGDE");
    t.ventana_impresion = QStringLiteral("Tfimpregreso");
    t.ventana_consulta = QStringLiteral("Tfconsegresos");
    // Its documents never come up in an article's movements.
    t.desde_articulo = false;
    // Registered while static data is initialised; the bool exists only to make this run.
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

// The two functions use fdmcja when they are called, so it must exist by then, though not when the
// definition is built.
const TConsultaCompra::Definicion &TConsEgresos::definicion()
{
    // The program runs as "INVENTARIO": option 41 of that module opens the disbursements.
    static const TConsultaCompra::Definicion d{62,
                                                QStringLiteral("INVENTARIO"),
                                                41,
                                                QString::fromUtf8("No se encontró el comprobante de egreso solicitado."),
                                                [](const QString &p) { return fdmcja->abre_interfaz(62, p, true); },
                                                [](int id, int i, const QDate &f) { return fdmcja->contabilice_egreso(id, i, f); }};
    return d;
}

// Takes the address of fdm's connection for the three data sets, so fdm must exist before an
// object of this class is built.
TConsEgresos::TConsEgresos()
    : consulta(definicion()), caja(nullptr, &fdm->Velmora), contabilidad(nullptr, &fdm->Velmora), cruces(nullptr, &fdm->Velmora)
{
}

TConsultaCompra::Apertura TConsEgresos::abra()
{
    const auto r = consulta.abra();
    // On any other result the detail sets are left as they were.
    if (r == TConsultaCompra::Apertura::Abierta) cargue_detalles();
    return r;
}

TConsultaCompra::Apertura TConsEgresos::abra(qint64 id)
{
    const auto r = consulta.abra(id);
    if (r == TConsultaCompra::Apertura::Abierta) cargue_detalles();
    return r;
}

// Relies on the id of the header just opened, so it runs only after a successful abra.
void TConsEgresos::cargue_detalles()
{
    const QVariantList id{consulta.id()};
    auto lea = [&](ClientDataSet &ds, const QString &sql) {
        // The set is closed before its statement and parameter change, which lets the same object
        // be loaded again for another disbursement.
        ds.close();
        ds.setCommandText(sql);
        ds.setParams(id);
        ds.open();
        ds.fetchAll();
        if (!ds.isEmpty()) ds.setRecNo(0);
    };
    // Left joins keep a payment whose cash box or payment form is not found; an inner join would
    // drop it from the list and from total_caja.
    lea(caja, QStringLiteral("SELECT E.*, J.CAJA_NOMBRE, F.FOPA_NOM FROM EGRESOS_CAJA E LEFT JOIN CAJAS J ON J.CAJA_ID = E.CAJA_ID "
                             "LEFT JOIN FORMAS_PAGO F ON F.FOPA_ID = E.FOPA_ID WHERE E.EGRE_ID = ? ORDER BY E.EGCA_ITEM"));
    lea(contabilidad, QStringLiteral("SELECT * FROM EGRESOS_CONTABILIDAD WHERE EGRE_ID = ? ORDER BY EGCO_ITEM"));
    // The customer documents crossed are invoices too, not only the receivables types.
    lea(cruces, QStringLiteral("SELECT C.*, T.TIDO_NOMCORTO FROM EGRESOS_CRUCEC C LEFT JOIN TIPO_DOCUMENTO T ON "
                               "T.TIDO_COD = C.EGCC_TIPODOC WHERE C.EGRE_ID = ? ORDER BY C.EGCC_ITEM"));
    // Kept as plain maps, since these rows are only read. The order matters: the bank methods use
    // just the first row.
    banco = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM EGRESOS_BANCO WHERE EGRE_ID = ? ORDER BY EGBC_ITEM"), id);
}

// Walks the rows by index, so the grid's current row does not move. A column that is not in the
// set gives 0.
double TConsEgresos::suma(const ClientDataSet &ds, const QString &columna)
{
    const int c = ds.fieldIndex(columna);
    if (c < 0) return 0;
    double s = 0;
    for (int r = 0; r < ds.recordCount(); ++r) s += ds.rowValue(r, c).toDouble();
    return s;
}

double TConsEgresos::total_caja() const
{
    return suma(caja, QStringLiteral("EGCA_MONTO"));
}

double TConsEgresos::total_banco() const
{
    if (banco.isEmpty()) return 0;
    const double m = banco.first().value(QStringLiteral("EGBC_MONTO")).toDouble();
    // A negative amount counts as 0, which also makes panel_banco false.
    return m > 0 ? m : 0;
}

double TConsEgresos::total_cruces() const
{
    return suma(cruces, QStringLiteral("EGCC_ABONO"));
}

QString TConsEgresos::tipo_banco() const
{
    if (banco.isEmpty()) return {};
    return banco.first().value(QStringLiteral("EGBC_TIPOBCO")).toInt() == 72 ? QStringLiteral("CHEQUE") : QStringLiteral("RETIRO");
}

// With a total of 1000000 and a rate of 3900 the quotient is 256.41025..., scaled to
// 2564102.56..., rounded to 2564103 and returned as 256.4103. The zero test also avoids the
// division by zero.
double TConsEgresos::vr_origen() const
{
    const double total = consulta.numero(QStringLiteral("EGRE_MONTO"));
    const double tasa = consulta.numero(QStringLiteral("EGRE_TRM"));
    if (tasa == 0) return total;
    return std::round(total / tasa * 10000.0) / 10000.0;
}

bool TConsEgresos::contabilidad_activa() const
{
    // A blank or unexpected flag counts as not active, the same as an annulled one.
    return consulta.texto(QStringLiteral("EGRE_ANULADO")) == QLatin1String("N");
}

bool TConsEgresos::detalle_pago_activo() const
{
    return fdmter && fdmter->valide_proveedor(consulta.texto(QStringLiteral("TERC_NIT"))) == QLatin1String("S");
}

CargaCalidad::Resultado TConsEgresos::almera()
{
    CargaCalidad c(fdm->Velmora);
    return c.cargue_egreso(consulta.id());
}

// Gives an empty text when the type has no row or the query does not complete.
QString TConsEgresos::nombre_tipo(int tipo) const
{
    QString nombre;
    FbConnection::guarded([&] {
        nombre = fdm->Velmora
                     .scalar(QStringLiteral("SELECT TIDO_NOMCORTO FROM TIPO_DOCUMENTO WHERE TIDO_COD = ?"), {tipo})
                     .toString()
                     .trimmed();
    });
    return nombre;
}

// Looks up the account of the first bank row by its trimmed code; without a bank row there is no
// query.
QString TConsEgresos::numero_cuenta_banco() const
{
    if (banco.isEmpty()) return {};
    QString numero;
    FbConnection::guarded([&] {
        numero = fdm->Velmora
                     .scalar(QStringLiteral("SELECT CUBA_NUMERO FROM CUENTAS_BANCO WHERE CUBA_COD = ?"),
                             {banco.first().value(QStringLiteral("CUBA_COD")).toString().trimmed()})
                     .toString()
                     .trimmed();
    });
    return numero;
}

// Runs one check according to the column and accepts columns it does not know. A refusal goes
// through limpie, which tells the user, empties the fields and returns false.
bool TConsEgresos::valide_contable(const QString &campo)
{
    // An empty set at rest has no line to check, but a new line still being typed does, even if it
    // is the first.
    if (!contabilidad.active() || (contabilidad.isEmpty() && contabilidad.state() == ClientDataSet::Browse)) return true;
    auto limpie = [&](const QStringList &campos, const QString &mensaje) {
        dialogs().info(mensaje);
        // Fields can be set only while a line is being edited; a line already in edit or insert is
        // left in that state.
        if (contabilidad.state() == ClientDataSet::Browse) contabilidad.edit();
        for (const QString &c : campos) contabilidad.setValue(c, QString());
        return false;
    };
    const QString valor = contabilidad.text(campo).trimmed();
    return FbConnection::guarded([&] {
        if (campo == QLatin1String("CUEN_COD")) {
            if (valor.isEmpty()) return true;
            const QVariant n = fdm->Velmora.scalar(QStringLiteral("SELECT NERROR FROM VALIDE_CUENTA_C(?)"), {valor});
            static const char *const mensajes[] = {"La cuenta especificada no existe.",
                                                   "El código de cuenta está incompleto o demasiado largo.",
                                                   "La cuenta es de nivel inferior al mínimo afectable.",
                                                   "La cuenta indicada tiene auxiliares definidos."};
            // No answer from the procedure counts as 1, an account that does not exist. Codes 1 to
            // 4 pick the message one place lower, so 3 gives mensajes[2], the level message.
            const int e = n.isValid() ? n.toInt() : 1;
            if (e >= 1 && e <= 4) return limpie({campo}, QString::fromUtf8(mensajes[e - 1]));
            return true;
        }
        if (campo == QLatin1String("EGCO_NIT")) {
            if (valor.isEmpty()) return true;
            if (!fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = ?"), {valor}).isValid())
                return limpie({campo}, QStringLiteral("Tercero no encontrado."));
            return true;
        }
        if (campo == QLatin1String("EGCO_PROY") || campo == QLatin1String("EGCO_CENTRO")) {
            const QString proy = contabilidad.text(QStringLiteral("EGCO_PROY")).trimmed();
            const QString cent = contabilidad.text(QStringLiteral("EGCO_CENTRO")).trimmed();
            // The pair can be checked only when complete, so the first of the two stands until the
            // other is filled. A refusal then clears both.
            if (proy.isEmpty() || cent.isEmpty()) return true;
            if (!fdm->Velmora
                     .scalar(QStringLiteral("SELECT PROY_COD FROM CENTROS WHERE PROY_COD = ? AND CENT_COD = ?"), {proy, cent})
                     .isValid())
                return limpie({QStringLiteral("EGCO_PROY"), QStringLiteral("EGCO_CENTRO")},
                              QStringLiteral("Centro-subcentro no encontrado."));
        }
        return true;
    }).value_or(false);
}

// Makes sure a line is open for writing. One already being edited is kept; otherwise a new line is
// appended, never the current one reopened.
bool TConsEgresos::edite_contable()
{
    if (!contabilidad.active()) return false;
    if (contabilidad.state() != ClientDataSet::Browse) return true;
    const int c = contabilidad.fieldIndex(QStringLiteral("EGCO_ITEM"));
    int item = 0;
    // Numbers follow the highest item, not the row count: items 1, 2 and 5 give 6, and an empty
    // set gives 1.
    for (int r = 0; r < contabilidad.recordCount(); ++r) item = std::max(item, contabilidad.rowValue(r, c).toInt());
    if (!contabilidad.append()) return false;
    contabilidad.setValue(QStringLiteral("EGRE_ID"), consulta.id());
    contabilidad.setValue(QStringLiteral("EGCO_ITEM"), item + 1);
    return true;
}

// Collects the picks first and opens a line only if there is one, so returning from a picker
// without a choice adds no empty line.
bool TConsEgresos::tome_elecciones()
{
    QList<QPair<QString, QString>> valores;
    if (fdmter && !fdmter->nit_seleccionado.isEmpty()) {
        valores << qMakePair(QStringLiteral("EGCO_NIT"), fdmter->nit_seleccionado);
        // Cleared once read, so the next call does not apply the same pick again.
        fdmter->nit_seleccionado.clear();
    }
    if (fdmcnt && !fdmcnt->proyecto_elegido.isEmpty()) {
        valores << qMakePair(QStringLiteral("EGCO_PROY"), fdmcnt->proyecto_elegido);
        // A centre is taken only along with its project; without one it is neither used nor
        // cleared.
        if (!fdmcnt->centro_elegido.isEmpty()) valores << qMakePair(QStringLiteral("EGCO_CENTRO"), fdmcnt->centro_elegido);
        fdmcnt->proyecto_elegido.clear();
        fdmcnt->centro_elegido.clear();
    }
    if (fdmcnt && !fdmcnt->cuenta_elegida.isEmpty()) {
        valores << qMakePair(QStringLiteral("CUEN_COD"), fdmcnt->cuenta_elegida);
        fdmcnt->cuenta_elegida.clear();
    }
    if (valores.isEmpty() || !edite_contable()) return false;
    for (const auto &v : std::as_const(valores)) contabilidad.setValue(v.first, v.second);
    return true;
}

void TConsEgresos::descarte_contables()
{
    if (!contabilidad.active()) return;
    // The open edit is cancelled first, then cancelUpdates drops the changes already held in the
    // set.
    if (contabilidad.state() != ClientDataSet::Browse) contabilidad.cancel();
    contabilidad.cancelUpdates();
}
