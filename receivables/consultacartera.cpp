#include "receivables/consultacartera.h"

#include "accounting/consultadocumento.h"
#include "shell/dm.h"

#include <cmath>

TConsultaCartera::TConsultaCartera(const Definicion &definicion, Entrega entrega, QObject *parent)
    : TConsultaTipo(definicion, parent), m_entrega(std::move(entrega))
{
    if (fdm)
        m_fecha_cree = fdm->configuracion(QStringLiteral("CARTERA"), QStringLiteral("SALDOS"),
                                          QStringLiteral("FECHA AUTORETENEDOR DE RETENCION CREE"))
                           .trimmed();
}

TConsultaTipo::Apertura TConsultaCartera::abra()
{
    QString *campo = m_entrega.campo ? m_entrega.campo() : nullptr;
    const qint64 id = campo ? campo->trimmed().toLongLong() : 0;
    if (campo && !m_entrega.conserva) campo->clear();
    if (!ConsultaDocumento::acceso(m_def.modulo, m_def.opcion)) return Apertura::SinAcceso;
    return abra(id);
}

QString TConsultaCartera::consulta_lineas() const
{
    // A document without lines reads none (the statement still takes the id).
    return m_entrega.lineas.isEmpty() ? QStringLiteral("SELECT 1 AS NADA FROM RDB$DATABASE WHERE 1 = 0 AND 0 = ?") : m_entrega.lineas;
}

bool TConsultaCartera::resta_cree(const QDate &fecha, const QString &fechaAjuste)
{
    return !fechaAjuste.isEmpty() && fechaAjuste > fecha.toString(QStringLiteral("yyyy/MM/dd"));
}

double TConsultaCartera::total_con_iva() const
{
    const QString r = m_k->raiz + QLatin1Char('_');
    if (m_k->raiz == QLatin1String("ANCL")) return numero(r + QStringLiteral("BASE")) + numero(r + QStringLiteral("IVAMONTO"));
    return numero(r + QStringLiteral("MONTO")) + numero(r + QStringLiteral("IVAMONTO")) + numero(r + QStringLiteral("IMPBA")) +
           numero(r + QStringLiteral("IMPUPM")) + numero(r + QStringLiteral("EXTRA"));
}

double TConsultaCartera::total() const
{
    const QString r = m_k->raiz + QLatin1Char('_');
    double t = total_con_iva() - numero(r + QStringLiteral("RTFTEMONTO")) - numero(r + QStringLiteral("RTIVAMONTO")) -
               numero(r + QStringLiteral("RTICAMONTO"));
    if (m_k->raiz != QLatin1String("ANCL") && resta_cree(fecha(), m_fecha_cree)) t -= numero(r + QStringLiteral("RTCREEM"));
    return t;
}

double TConsultaCartera::valor_origen(double monto, double tasa)
{
    if (tasa == 0) return monto;
    return std::round(monto / tasa * 10000.0) / 10000.0;
}
