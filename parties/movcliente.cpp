/*
 * Queries a customer's receivables movements between two dates, works out the opening and closing
 * balances and names the viewer to open for the current row. The constructor only sets defaults;
 * abra() reads the movements and must run again after the dates, branch or currency change. Ids
 * reach the next window through shared fields: abonos() fills two in fdm, and AbonosCliente takes
 * and clears them when it is created.
 */
#include "parties/movcliente.h"
#include "shell/listas.h"
#include "parties/hechoscartera.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"

namespace {
QString fecha_sql(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}
} // namespace

MovimientosCliente::MovimientosCliente(QObject *parent) : QObject(parent)
{
    // Without fdmter the customer stays empty, and abra() then returns before querying.
    m_nit = fdmter ? fdmter->nit_seleccionado : QString();
    if (fdmter) fdmter->nit_seleccionado.clear();
    hasta = fdm->hoy();
    desde = QDate(hasta.year(), hasta.month(), 1);
    sucursal = fdm->sucursal;
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("QMovimientos"));
    m_ds->setPacketRecords(-1);
    fdm->ConfigurarProviders(this);
    m_conMoneda = fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                     QStringLiteral("PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CARTERA")) == QLatin1String("SI");
    FbConnection::guarded([&] {
        if (fdmter) m_nombre = fdmter->nom_tercero(m_nit);
    });
}

int MovimientosCliente::fdm_sucursal()
{
    return fdm->sucursal;
}

QList<QPair<QString, int>> MovimientosCliente::agencias() const
{
    // "Todas", with code 0, heads the list and remains even when the branches cannot be read.
    QList<QPair<QString, int>> l{{QStringLiteral("Todas"), 0}};
    FbConnection::guarded([&] {
        for (const ParCodigo &r : Listas::sucursales(Listas::Orden::Codigo, true)) l << qMakePair(r.nombre, r.codigo.toInt());
    });
    return l;
}

void MovimientosCliente::abra()
{
    // Reset first, so that the early returns below do not leave the balances of the previous
    // query.
    m_inicial = m_final = 0;
    m_ds->close();
    if (m_nit.isEmpty()) return;
    m_ds->setCommandText(QStringLiteral("SELECT * FROM MOVIMIENTO_CARTERA_DESDE_HASTA(?, ?, ?, ?, ?)"));
    m_ds->setParams({m_nit, fecha_sql(desde), fecha_sql(hasta), sucursal, moneda});
    if (!FbConnection::guarded([&] { m_ds->open(); }) || m_ds->isEmpty()) return;
    const int ci = m_ds->fieldIndex(QStringLiteral("INICIAL")), cd = m_ds->fieldIndex(QStringLiteral("DEBITO")),
              cc = m_ds->fieldIndex(QStringLiteral("CREDITO"));
    double deb = 0, cre = 0;
    for (int r = 0; r < m_ds->recordCount(); ++r) {
        deb += m_ds->rowValue(r, cd).toDouble();
        cre += m_ds->rowValue(r, cc).toDouble();
    }
    m_inicial = m_ds->rowValue(0, ci).toDouble();
    // The closing balance starts from the last row's INICIAL and adds the totals of all rows: with
    // 100 there, debits of 50 and 30 and a credit of 20, it is 100 + 80 - 20 = 160.
    m_final = m_ds->rowValue(m_ds->recordCount() - 1, ci).toDouble() + deb - cre;
}

VisorCartera MovimientosCliente::consulte(bool dobleClic)
{
    if (!m_ds->active() || m_ds->isEmpty()) return {{}, VisoresCartera::texto_sin_documento(), true};
    const QString clase = m_ds->text(QStringLiteral("TIPODOC"));
    // On these rows a double click gets only the message; a call without it goes on to
    // por_movimiento().
    if (dobleClic && clase == QLatin1String("EGRESOS"))
        return {{}, QStringLiteral("Consulte el Documento en el Módulo Correspondiente"), false};
    return VisoresCartera::por_movimiento(clase, m_ds->value(QStringLiteral("IDDOC")).toInt());
}

bool MovimientosCliente::tiene_recibo_provisional() const
{
    return m_ds->active() && !m_ds->isEmpty() && m_ds->text(QStringLiteral("RECIPROV")) == QLatin1String("S") &&
           m_ds->value(QStringLiteral("RECPROV_ID")).toInt() != 0;
}

VisorCartera MovimientosCliente::recibo_provisional()
{
    if (!tiene_recibo_provisional()) return {};
    // The id is handed over before the window's name is returned, so it is in place when the
    // caller opens the viewer.
    HechosCartera::entregue_recibo_provisional(m_ds->text(QStringLiteral("RECPROV_ID")));
    return {QStringLiteral("Tfconsreciprov"), {}, false};
}

QString MovimientosCliente::abonos()
{
    if (!m_ds->active() || m_ds->isEmpty()) return {};
    const int tipo = VisoresCartera::tipo_abonos(m_ds->text(QStringLiteral("TIPODOC")));
    // Returning here leaves the fields of fdm untouched for a kind without a payments list.
    if (tipo == 0) return {};
    fdm->tipo_documento = QString::number(tipo);
    fdm->id_documento = m_ds->text(QStringLiteral("IDDOC"));
    return QStringLiteral("Tfabonoscli");
}

AbonosCliente::AbonosCliente(QObject *parent) : AbonosCliente(QStringLiteral("ABONOS_DOCUMENTO_CARTERA"), parent)
{
}

// Another procedure can be given if it takes the type and id and returns FECHA, TIPOAB and IDAB,
// the columns used here and in consulte().
AbonosCliente::AbonosCliente(const QString &procedimiento, QObject *parent) : QObject(parent)
{
    m_tipo = fdm->tipo_documento.toInt();
    m_id = fdm->id_documento.toInt();
    fdm->tipo_documento.clear();
    fdm->id_documento.clear();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("QAbonos"));
    m_ds->setPacketRecords(-1);
    fdm->ConfigurarProviders(this);
    // A procedure's name cannot be a bound parameter, so it goes into the text through
    // identifier().
    m_ds->setCommandText(QStringLiteral("SELECT * FROM ") + FbConnection::identifier(procedimiento) +
                         QStringLiteral("(?, ?) ORDER BY FECHA"));
    m_ds->setParams({m_tipo, m_id});
    FbConnection::guarded([&] { m_ds->open(); });
}

VisorCartera AbonosCliente::consulte()
{
    if (!m_ds->active() || m_ds->isEmpty()) return {};
    const int tipo = m_ds->value(QStringLiteral("TIPOAB")).toInt();
    // Payments of other kinds get an empty result, with neither a viewer nor a message.
    if (tipo != 43 && tipo != 61 && tipo != 62 && tipo != 48) return {};
    return VisoresCartera::por_tipo(tipo, m_ds->value(QStringLiteral("IDAB")).toInt());
}
