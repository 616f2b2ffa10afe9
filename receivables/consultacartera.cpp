/*
 * Extends the document consult with what receivables and advances need: the crosses of the
 * document, its totals and the names behind its codes. What differs from one document to another
 * comes in the definition and in m_entrega, which brings the id field, the SQL of lines and
 * crosses and an optional interface action. Opening goes from abra(), which takes the id and
 * checks access and prefixes, to abra(id), which loads the document and then its crosses. The
 * totals read header fields whose names are built from the document's root, so one formula serves
 * several tables. Most lookups run under the database guard and give an empty result when they
 * fail.
 */
#include "receivables/consultacartera.h"

#include "shell/consultadocumento.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <cmath>

TConsultaCartera::TConsultaCartera(const Definicion &definicion, Entrega entrega, QObject *parent)
    : TConsultaTipo(definicion, parent), cruces(this, &fdm->Velmora), m_entrega(std::move(entrega))
{
    cruces.setObjectName(QStringLiteral("cruces"));
    // The action is wrapped so that it receives this consult and not the text argument, and it is
    // set only when one was supplied.
    if (m_entrega.interfaz) m_def.interfaz = [this](const QString &) { return m_entrega.interfaz(*this); };
    // Kept as text, since resta_cree() compares it as text. An absent setting leaves it empty, and
    // that withholding is then never subtracted.
    if (fdm)
        m_fecha_cree = fdm->configuracion(QStringLiteral("CARTERA"), QStringLiteral("SALDOS"),
                                          QStringLiteral("FECHA AUTORETENEDOR DE RETENCION CREE"))
                           .trimmed();
}

TConsultaTipo::Apertura TConsultaCartera::abra()
{
    // The id is read before the field is cleared, unless m_entrega.conserva keeps it. Clearing
    // comes ahead of the access check, so a refused opening uses up the id too. No field, or a
    // text that is not a number, gives id 0.
    QString *campo = m_entrega.campo ? m_entrega.campo() : nullptr;
    const qint64 id = campo ? campo->trimmed().toLongLong() : 0;
    if (campo && !m_entrega.conserva) campo->clear();
    if (!ConsultaDocumento::acceso(m_def.modulo, m_def.opcion)) return Apertura::SinAcceso;
    if (m_entrega.tipo_prefijo) {
        // Runs only for documents with a prefix type. A query that fails counts as zero prefixes
        // and so also ends the opening.
        const int prefijos = FbConnection::guarded([&] {
                                 return fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM PREFIJOS WHERE TIDO_COD = ?"),
                                                            {m_entrega.tipo_prefijo})
                                     .toInt();
                             }).value_or(0);
        if (prefijos == 0) {
            dialogs().info(QStringLiteral("Debe existir un prefijo para este tipo de documento"));
            return Apertura::NoEncontrada;
        }
    }
    return abra(id);
}

TConsultaTipo::Apertura TConsultaCartera::abra(qint64 id)
{
    // Closed first so that an opening that fails does not leave the previous document's crosses on
    // show.
    cruces.close();
    const Apertura a = TConsultaTipo::abra(id);
    if (a != Apertura::Abierta || m_entrega.cruces.isEmpty()) return a;
    // The crosses are read after the document because they take its m_id as parameter. A failure
    // here does not change the result: the document still counts as open.
    FbConnection::guarded([&] {
        cruces.setCommandText(m_entrega.cruces);
        cruces.setParams({m_id});
        cruces.open();
        cruces.fetchAll();
        if (!cruces.isEmpty()) cruces.setRecNo(0);
    });
    return a;
}

double TConsultaCartera::suma_cruces() const
{
    // A closed dataset gives column -1, which the loop condition turns into a sum of 0. With
    // payments of 100 and 50.5 the sum is 150.5.
    const int c = cruces.active() ? cruces.fieldIndex(m_entrega.abono_cruce) : -1;
    double s = 0;
    for (int r = 0; c >= 0 && r < cruces.recordCount(); ++r) s += cruces.rowValue(r, c).toDouble();
    return s;
}

QString TConsultaCartera::consulta_lineas() const
{
    // A document without lines reads none (the statement still takes the id).
    return m_entrega.lineas.isEmpty() ? QStringLiteral("SELECT 1 AS NADA FROM RDB$DATABASE WHERE 1 = 0 AND 0 = ?") : m_entrega.lineas;
}

// Compares dates as text, which works because year, month and day come in that order with leading
// zeros; the setting must be written the same way. The test is strict: a document of the day
// before the setting gives true, one of the same day gives false.
bool TConsultaCartera::resta_cree(const QDate &fecha, const QString &fechaAjuste)
{
    return !fechaAjuste.isEmpty() && fechaAjuste > fecha.toString(QStringLiteral("yyyy/MM/dd"));
}

double TConsultaCartera::total_con_iva() const
{
    const QString r = m_k->raiz + QLatin1Char('_');
    // Customer and supplier advances: their base with its VAT.
    if (m_k->raiz == QLatin1String("ANCL") || m_k->raiz == QLatin1String("ANPR"))
        return numero(r + QStringLiteral("BASE")) + numero(r + QStringLiteral("IVAMONTO"));
    // Other documents add five amounts. With MONTO 1000, IVAMONTO 190, IMPUPM 20 and the other two
    // at 0 the result is 1210.
    return numero(r + QStringLiteral("MONTO")) + numero(r + QStringLiteral("IVAMONTO")) + numero(r + QStringLiteral("IMPBA")) +
           numero(r + QStringLiteral("IMPUPM")) + numero(r + QStringLiteral("EXTRA"));
}

double TConsultaCartera::total() const
{
    const QString r = m_k->raiz + QLatin1Char('_');
    // Takes three withholdings off the total with VAT: 1190 less 25, 28.5 and 10 gives 1126.5. A
    // fourth, RTCREEM, is taken off below only for documents that are not advances and are dated
    // before the setting.
    double t = total_con_iva() - numero(r + QStringLiteral("RTFTEMONTO")) - numero(r + QStringLiteral("RTIVAMONTO")) -
               numero(r + QStringLiteral("RTICAMONTO"));
    if (m_k->raiz != QLatin1String("ANCL") && m_k->raiz != QLatin1String("ANPR") && resta_cree(fecha(), m_fecha_cree))
        t -= numero(r + QStringLiteral("RTCREEM"));
    return t;
}

// A rate of 0 means no conversion and avoids the division. Otherwise the quotient is rounded to
// four decimals: 100000 at 4100 is 24.39024..., scaled to 243902.4..., rounded to 243902 and
// returned as 24.3902.
double TConsultaCartera::valor_origen(double monto, double tasa)
{
    if (tasa == 0) return monto;
    return std::round(monto / tasa * 10000.0) / 10000.0;
}

QString TConsultaCartera::aplicar_a() const
{
    // Each type knows one code by number and treats whatever else it finds, a missing value
    // included, as the other document: for type 42, 31 gives FACTVENT and the rest NOTADBCL.
    const int aplica = encabezado.value(m_k->raiz + QStringLiteral("_TIPODOCAPL")).toInt();
    if (m_def.tipo == 42) return aplica == 31 ? QStringLiteral("FACTVENT") : QStringLiteral("NOTADBCL");
    return aplica == 33 ? QStringLiteral("DEVOLCLI") : QStringLiteral("NOTACRCL");
}

// Returns true only when the mark was written now. It applies to types 41 and 42, and only to an
// opened document whose reference field is empty; removing the mark writes nothing.
bool TConsultaCartera::marque_sin_referencia(bool marcado)
{
    if (m_def.tipo != 41 && m_def.tipo != 42) return false;
    const bool debito = m_def.tipo == 41;
    const QString proveedor = texto(debito ? QStringLiteral("NDCL_NRONDE") : QStringLiteral("NCCL_NRONCE"));
    if (!marcado || !proveedor.isEmpty() || m_id <= 0) return false;
    const QString tabla = debito ? QStringLiteral("NOTAS_DEBITO_CLIENTES") : QStringLiteral("NOTAS_CREDITO_CLIENTES");
    const QString raiz = debito ? QStringLiteral("NDCL") : QStringLiteral("NCCL");
    return FbConnection::guarded([&] {
               // The stored value is read first so that a document already marked is not updated
               // again. Table and root come from the two fixed pairs above, which is why they can
               // be placed in the SQL text, while the id goes as a parameter.
               const QString guardado = fdm->Velmora
                                            .scalar(QStringLiteral("SELECT %1_SINREF FROM %2 WHERE %1_ID = ?").arg(raiz, tabla), {m_id})
                                            .toString()
                                            .trimmed();
               if (guardado == QLatin1String("S")) return false;
               fdm->Velmora.execute(QStringLiteral("UPDATE %2 SET %1_SINREF = 'S' WHERE %1_ID = ?").arg(raiz, tabla), {m_id});
               return true;
           }).value_or(false);
}

QString TConsultaCartera::nombre_tercero(const QString &nit)
{
    QString n;
    if (fdmter && !nit.isEmpty()) FbConnection::guarded([&] { n = fdmter->nom_tercero(nit).trimmed(); });
    return n;
}

namespace {
// A code's name through the third-parties module; the advance lists the collectors and
// salespeople of the user's branch (and of none).
QString nombre_codigo(QString (Tfdmter::*nombre)(const QString &, int), const QString &codigo, int tipo)
{
    // The member pointer lets the collector and salesperson lookups share one body. An empty code,
    // an absent module or a database error all leave the name empty.
    QString n;
    if (fdmter && !codigo.isEmpty())
        FbConnection::guarded([&] { n = (fdmter->*nombre)(codigo, tipo == 45 && fdm ? fdm->sucursal : 0).trimmed(); });
    return n;
}
} // namespace

QString TConsultaCartera::nombre_cobrador() const
{
    return nombre_codigo(&Tfdmter::nombre_cobrador, texto(QStringLiteral("COBR_COD")), m_def.tipo);
}

QString TConsultaCartera::nombre_vendedor() const
{
    return nombre_codigo(&Tfdmter::nombre_vendedor, texto(QStringLiteral("VEND_COD")), m_def.tipo);
}

QString TConsultaCartera::nombre_tipo_nota() const
{
    const QString tipo = texto(m_k->raiz + QStringLiteral("_TIPO"));
    QString n;
    if (!tipo.isEmpty())
        FbConnection::guarded([&] {
            n = fdm->Velmora.scalar(QStringLiteral("SELECT NCTI_NOMBRE FROM NOTAS_CARTERA_TIPOS WHERE NCTI_COD = ?"), {tipo})
                    .toString()
                    .trimmed();
        });
    return n;
}

// Returns the NIT as stored, or an empty text both when it does not exist and when the read
// failed; the warning tells the user about the first case only.
QString TConsultaCartera::busque_nit(const QString &nit)
{
    const QString n = nit.trimmed();
    QString guardado;
    // A database error is reported by the guard, not as a missing NIT.
    const bool leido = FbConnection::guarded([&] {
        guardado = fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NIT FROM TERCEROS WHERE TERC_NIT = ?"), {n}).toString().trimmed();
    });
    if (leido && guardado.isEmpty()) dialogs().warning(QStringLiteral("no existe el nit No  ") + n);
    return guardado;
}

// Turns the first two columns of a query into code and label, so each statement must select them
// in that order. An error gives an empty list.
static QList<TConsultaCartera::Opcion> opciones(const QString &sql, const QVariantList &parametros = {})
{
    QList<TConsultaCartera::Opcion> l;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(sql, parametros))
            l.append({f.value(0).toString().trimmed(), f.value(1).toString().trimmed()});
    });
    return l;
}

QList<TConsultaCartera::Opcion> TConsultaCartera::sucursales(const QString &nit)
{
    return opciones(QStringLiteral("SELECT CLCU_COD, CLSU_NOMBRE FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? ORDER BY CLCU_COD"), {nit.trimmed()});
}

QList<TConsultaCartera::Opcion> TConsultaCartera::terceros()
{
    return opciones(QStringLiteral("SELECT TERC_NIT, TERC_NOM FROM TERCEROS ORDER BY TERC_NIT"));
}
