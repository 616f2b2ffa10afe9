#include "payables/consegresos.h"

#include "payables/dmcja.h"
#include "parties/dmter.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <cmath>

const TConsultaCompra::Definicion &TConsEgresos::definicion()
{
    // The program runs as "INVENTARIO": option 41 of that module opens the disbursements.
    static const TConsultaCompra::Definicion d{62,
                                                QStringLiteral("INVENTARIO"),
                                                41,
                                                QStringLiteral("EGRESOS"),
                                                QStringLiteral("EGRESOS_DETALLE"),
                                                QStringLiteral("EGRE_ID"),
                                                QStringLiteral("EGDE_ITEM"),
                                                QStringLiteral("EGRE"),
                                                QStringLiteral("EGRE_FECHA"),
                                                QString::fromUtf8("No se encontró el comprobante de egreso solicitado."),
                                                []() -> QString & { return fdmcja->id_egreso; },
                                                [](const QString &p) { return fdmcja->abre_interfaz(62, p, true); },
                                                [](int id, int i, const QDate &f) { return fdmcja->contabilice_egreso(id, i, f); }};
    return d;
}

TConsEgresos::TConsEgresos() : consulta(definicion()) {}

TConsultaCompra::Apertura TConsEgresos::abra()
{
    const auto r = consulta.abra();
    if (r == TConsultaCompra::Apertura::Abierta) cargue_detalles();
    return r;
}

TConsultaCompra::Apertura TConsEgresos::abra(qint64 id)
{
    const auto r = consulta.abra(id);
    if (r == TConsultaCompra::Apertura::Abierta) cargue_detalles();
    return r;
}

void TConsEgresos::cargue_detalles()
{
    FbConnection &c = fdm->Velmora;
    const QVariantList id{consulta.id()};
    caja = c.selectMaps(QStringLiteral("SELECT E.*, J.CAJA_NOMBRE, F.FOPA_NOM FROM EGRESOS_CAJA E LEFT JOIN CAJAS J ON J.CAJA_ID = E.CAJA_ID "
                                       "LEFT JOIN FORMAS_PAGO F ON F.FOPA_ID = E.FOPA_ID WHERE E.EGRE_ID = ? ORDER BY E.EGCA_ITEM"),
                        id);
    contabilidad = c.selectMaps(QStringLiteral("SELECT * FROM EGRESOS_CONTABILIDAD WHERE EGRE_ID = ? ORDER BY EGCO_ITEM"), id);
    banco = c.selectMaps(QStringLiteral("SELECT * FROM EGRESOS_BANCO WHERE EGRE_ID = ? ORDER BY EGBC_ITEM"), id);
    cruces = c.selectMaps(QStringLiteral("SELECT * FROM EGRESOS_CRUCEC WHERE EGRE_ID = ? ORDER BY EGCC_ITEM"), id);
}

double TConsEgresos::suma(const QList<QVariantMap> &filas, const QString &columna)
{
    double s = 0;
    for (const QVariantMap &f : filas) s += f.value(columna).toDouble();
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

double TConsEgresos::vr_origen() const
{
    const double total = consulta.numero(QStringLiteral("EGRE_MONTO"));
    const double tasa = consulta.numero(QStringLiteral("EGRE_TRM"));
    if (tasa == 0) return total;
    return std::round(total / tasa * 10000.0) / 10000.0;
}

bool TConsEgresos::contabilidad_activa() const
{
    return consulta.texto(QStringLiteral("EGRE_ANULADO")) == QLatin1String("N");
}

bool TConsEgresos::detalle_pago_activo() const
{
    return fdmter && fdmter->valide_proveedor(consulta.texto(QStringLiteral("TERC_NIT"))) == QLatin1String("S");
}

bool TConsEgresos::imprima()
{
    if (fdmcja) fdmcja->id_impr_egreso = QString::number(consulta.id());
    return WindowRegistry::open(QStringLiteral("Tfimpregreso"), WindowRegistry::Mode::Modal);
}

CargaCalidad::Resultado TConsEgresos::almera()
{
    CargaCalidad c(fdm->Velmora);
    return c.cargue_egreso(consulta.id());
}
