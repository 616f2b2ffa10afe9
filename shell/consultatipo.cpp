/*
 * Opens one saved document and keeps what its consult shows: header, lines, registration line and
 * annulment reason. Control runs from abra() through the access check to abra(id), which reads
 * with lea(), adds the registration line and ends with selle(). The kind's row m_k supplies table
 * and column names, so the same statements serve different kinds. The copy selle() takes is what
 * modificada() compares with later. fdm must exist before an object is built.
 */
#include "shell/consultatipo.h"

#include "shell/consultadocumento.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

TConsultaTipo::TConsultaTipo(const Definicion &definicion, QObject *parent)
    : QObject(parent), encabezado(this, &fdm->Velmora), lineas(this, &fdm->Velmora), m_def(definicion),
      m_k(&TipoDocumento::de(definicion.tipo))
{
    encabezado.setObjectName(QStringLiteral("encabezado"));
    lineas.setObjectName(QStringLiteral("lineas"));
    fdm->ConfigurarProviders(this);
}

TConsultaTipo::Apertura TConsultaTipo::abra()
{
    // Taken before the access check, so a refused opening leaves no id behind in the slot for the
    // next one.
    const qint64 id = TipoDocumento::tome_documento(m_def.tipo);
    if (!ConsultaDocumento::acceso(m_def.modulo, m_def.opcion)) return Apertura::SinAcceso;
    return abra(id);
}

TConsultaTipo::~TConsultaTipo() = default;

QString TConsultaTipo::relea(const QString &campo) const
{
    // Table and column names cannot be bound as parameters, so they go through identifier(); only
    // the id is bound.
    if (m_id <= 0) return {};
    return fdm->Velmora
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(FbConnection::identifier(campo), FbConnection::identifier(m_k->encabezado),
                         FbConnection::identifier(m_k->columna_id)),
                {m_id})
        .toString()
        .trimmed();
}

TConsultaTipo::Apertura TConsultaTipo::lea(qint64 id)
{
    m_id = id;
    m_auditoria.clear();
    m_razon.clear();
    encabezado.close();
    lineas.close();
    encabezado.setCommandText(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                  .arg(FbConnection::identifier(m_k->encabezado), FbConnection::identifier(m_k->columna_id)));
    encabezado.setParams({m_id});
    encabezado.open();
    if (m_id <= 0 || encabezado.isEmpty()) {
        // A kind without its own text opens empty without a word.
        if (!m_def.no_encontrado.isEmpty()) dialogs().info(m_def.no_encontrado);
        return Apertura::NoEncontrada;
    }
    lineas.setCommandText(consulta_lineas());
    lineas.setParams({m_id});
    lineas.open();
    // suma() and filas() walk the rows by recordCount(), so all packets are brought in now and not
    // just the first.
    lineas.fetchAll();
    return Apertura::Abierta;
}

QString TConsultaTipo::consulta_lineas() const
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
        .arg(FbConnection::identifier(m_k->detalle), FbConnection::identifier(m_k->columna_id),
             FbConnection::identifier(m_k->raiz_detalle + QStringLiteral("_ITEM")));
}

void TConsultaTipo::lea_registro()
{
    m_auditoria = QStringLiteral("ID:") + QString::number(m_id) + QStringLiteral(" Registro: ") +
                  ConsultaDocumento::registro(m_def.tipo, m_id, m_def.operaciones_registro, m_def.registro_con_razon);
}

TConsultaTipo::Apertura TConsultaTipo::abra(qint64 id)
{
    // A database failure is reported by guarded() and leaves no value, which becomes NoEncontrada;
    // the reason and the seal are then skipped.
    const Apertura abierta = FbConnection::guarded([&] {
        if (const Apertura a = lea(id); a != Apertura::Abierta) return a;
        lea_registro();
        return Apertura::Abierta;
    }).value_or(Apertura::NoEncontrada);
    if (abierta != Apertura::Abierta) return abierta;
    if (anulado()) m_razon = ConsultaDocumento::razon_anulacion(m_def.tipo, m_id);
    selle();
    return Apertura::Abierta;
}

namespace {
QList<QVariantList> filas(const ClientDataSet &ds)
{
    QList<QVariantList> r;
    if (!ds.active()) return r;
    for (int f = 0; f < ds.recordCount(); ++f) {
        QVariantList v;
        for (int c = 0; c < ds.fieldCount(); ++c) v << ds.rowValue(f, c);
        r << v;
    }
    return r;
}
} // namespace

void TConsultaTipo::selle()
{
    m_selloEncabezado = filas(encabezado);
    m_selloLineas = filas(lineas);
}

bool TConsultaTipo::modificada() const
{
    if (!encabezado.active()) return false;
    for (const ClientDataSet *ds : {&encabezado, &lineas})
        if (ds->state() == ClientDataSet::Edit || ds->state() == ClientDataSet::Insert) return true;
    // Values are compared, not edits: a posted change from 5 to 6 and back to 5 counts as
    // unmodified.
    return filas(encabezado) != m_selloEncabezado || filas(lineas) != m_selloLineas;
}

bool TConsultaTipo::anulado() const
{
    return encabezado.active() && !encabezado.isEmpty() && texto(m_k->raiz + QStringLiteral("_ANULADO")) == QLatin1String("S");
}

double TConsultaTipo::suma(const QString &campo) const
{
    const int c = lineas.fieldIndex(campo);
    // A column the lines lack sums to 0, and a null counts as 0: 10, null and 2.5 give 12.5.
    if (c < 0) return 0;
    double s = 0;
    for (int r = 0; r < lineas.recordCount(); ++r) s += lineas.rowValue(r, c).toDouble();
    return s;
}

ContabilidadDocumento::Accion TConsultaTipo::contabilice()
{
    using ContabilidadDocumento::Accion;
    if (anulado() || !ContabilidadDocumento::contabilice) return Accion::Nada;
    const QString pref = prefijo();
    // The interface choice is passed as a function and not called here, so the receiver asks for
    // it only if it needs one. It captures this object, which must live until the call ends.
    return ContabilidadDocumento::contabilice(
        {m_def.tipo, m_id, fecha(), [this, pref] { return m_def.interfaz ? m_def.interfaz(pref) : 0; }, m_def.contabilice});
}
