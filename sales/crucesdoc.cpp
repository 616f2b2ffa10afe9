/*
 * Finds what a source document, named by a type code and an id, has been crossed with and what it
 * still owes toward a destination type, and turns that into an e-mail text or a jump to another
 * document's window. The source is fixed at construction; cargue fills the crossings and
 * cargue_pendientes the pending rows with their value. correo reads both results, so the two loads
 * come before it, and consulte indexes the loaded crossings by row. The prepare_ methods leave
 * those lists alone and put the same statements on a window's own data sets.
 */
#include "sales/crucesdoc.h"
#include "platform/clientdataset.h"
#include "shell/listas.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

CrucesDoc::CrucesDoc()
{
    // Without fdm the source stays empty, which the two loads take as nothing to read.
    if (!fdm) return;
    tipo = fdm->tipo_doc_consulta;
    id = fdm->id_doc_consulta;
    // Clearing makes the hand-over good for one use: a later object built without a new hand-over
    // starts empty instead of repeating this document.
    fdm->tipo_doc_consulta.clear();
    fdm->id_doc_consulta.clear();
}

CrucesDoc::CrucesDoc(const QString &t, const QString &i) : tipo(t), id(i) {}

void CrucesDoc::cargue()
{
    // Emptied before the guard, so a load that can't run leaves no rows of an earlier one.
    cruces.clear();
    if (!fdm || tipo.isEmpty() || id.isEmpty()) return;
    cruces = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM CRUCES_DOCUMENTOS(?, ?, 'A') ORDER BY FECHA DESC"),
                                     {tipo.toInt(), id.toLongLong()});
}

QList<int> CrucesDoc::destinos(int t)
{
    // A remission (32) offers just 31, while 35 offers 31, 32 and 34. Codes not listed, and the 0
    // an empty type converts to, take the default list.
    switch (t) {
    case 11: case 12: case 13: return {18};
    case 21: return {22};
    case 22: return {21};
    case 23: return {21, 22};
    case 25: return {21, 22, 23};
    case 31: return {32};
    case 32: return {31};
    case 34: return {31, 32};
    case 35: return {31, 32, 34};
    default: return {31, 32, 34, 35};
    }
}

QList<QPair<int, QString>> CrucesDoc::tipos_destino() const
{
    QList<QPair<int, QString>> t;
    if (!fdm) return t;
    const QList<int> d = destinos(tipo.toInt());
    // Filtering the rows as they come keeps the name order, on which destino_inicial depends. A
    // code of destinos without a TIPO_DOCUMENTO row is not offered.
    for (const QVariantList &r :
         fdm->Velmora.select(QStringLiteral("SELECT TIDO_COD, TIDO_NOMLARGO FROM TIPO_DOCUMENTO ORDER BY TIDO_NOMLARGO")))
        if (d.contains(r.value(0).toInt())) t.append({r.value(0).toInt(), r.value(1).toString().trimmed()});
    return t;
}

int CrucesDoc::destino_inicial(const QList<QPair<int, QString>> &tipos)
{
    for (const auto &t : tipos)
        if (t.first == 31) return 31;
    // 0 means no destination; cargue_pendientes loads nothing for it.
    return tipos.isEmpty() ? 0 : tipos.last().first;
}

void CrucesDoc::cargue_pendientes(int tipo_destino)
{
    destino = tipo_destino;
    pendientes.clear();
    // The loop below accumulates, so the value restarts at zero on each load.
    valor_pendiente = 0;
    if (!fdm || tipo.isEmpty() || id.isEmpty() || destino == 0) return;
    pendientes = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM FALTANTE_DOCUMENTO(?, ?, ?)"),
                                         {tipo.toInt(), destino, id.toLongLong()});
    // 3 units at 1000 and 2 at 500 give 4000. An empty quantity or price counts as 0; the DTO and
    // TOTAL columns play no part.
    for (const QVariantMap &p : pendientes)
        valor_pendiente += p.value(QStringLiteral("CANT")).toDouble() * p.value(QStringLiteral("PRUNIT")).toDouble();
}

bool CrucesDoc::correo(int cruce, Correo &c) const
{
    if (pendientes.isEmpty()) {
        dialogs().warning(sin_pendientes());
        return false;
    }
    const int t = tipo.toInt();
    const QString nombre = fdm->nombre_tipo(t), documento = fdm->num_documento(t, id.toLongLong());
    c.asunto = QStringLiteral("PENDIENTES POR ENTREGAR ") + nombre + QLatin1Char(' ') + documento;
    if (t == 34) {
        const QString orden = fdm->Velmora.scalar(QStringLiteral("SELECT PEDI_ORDENC FROM PEDIDOS WHERE PEDI_ID = ?"), {id.toLongLong()})
                                  .toString()
                                  .trimmed();
        if (!orden.isEmpty()) c.asunto += QStringLiteral(" ORDEN: ") + orden;
    }
    const QString crlf = QStringLiteral("\r\n");
    c.cuerpo = QStringLiteral("A continuacion relacionamos los pendientes por entregar del documento ") + nombre + QLatin1Char(' ') + documento;
    // value() yields an empty map for -1 or a row past the end, so NUMERO is blank and the
    // delivery sentence below is left out.
    const QVariantMap x = cruces.value(cruce);
    if ((t == 34 || t == 32) && !x.value(QStringLiteral("NUMERO")).toString().trimmed().isEmpty()) {
        const QVariant total =
            t == 34 ? fdm->Velmora.scalar(QStringLiteral("SELECT PEDI_TOTAL FROM PEDIDOS WHERE PEDI_ID = ?"), {id.toLongLong()})
                    : fdm->Velmora.scalar(QStringLiteral("SELECT REVT_TOTAL FROM REMISIONES_VENTA WHERE REVT_ID = ?"), {id.toLongLong()});
        // A document without a total shows nothing delivered rather than dividing by zero.
        const double tot = total.toDouble();
        // With a total of 10000 and 2500 still pending toward the last destination loaded, 100 -
        // 25 gives 75.00.
        const double porcentaje = tot != 0 ? 100.0 - valor_pendiente * 100.0 / tot : 0.0;
        c.cuerpo += QStringLiteral(" con el documento ") + fdm->nombre_tipo(x.value(QStringLiteral("TIPODES")).toInt()) + QLatin1Char(' ') +
                    x.value(QStringLiteral("PREFIJO")).toString().trimmed() + x.value(QStringLiteral("NUMERO")).toString().trimmed() +
                    QStringLiteral(" a la fecha :") + fdm->hoy().toString(QStringLiteral("yyyy/MM/dd")) +
                    QStringLiteral(" que actualmente tiene un porcentaje de entrega de ") +
                    NumberMask::format(porcentaje, QStringLiteral("#0.00")) + QLatin1Char('%');
    }
    const QString tabs = QStringLiteral("\t\t");
    // The first two titles take the same widths, 15 and 100, as the lines below; change them
    // together or the columns part.
    c.cuerpo += crlf + crlf + Tfdm::complete_cadena(QStringLiteral("ARTICULO"), 15) + tabs +
                Tfdm::complete_cadena(QStringLiteral("DESCRIPCION"), 100) + tabs + QStringLiteral("PENDIENTE\tUNIDAD") + crlf;
    QStringList lineas;
    const auto num = [](const QVariant &v) {
        if (!v.isValid() || v.isNull()) return QString();
        // Four decimals, then trailing zeros and a bare point go: 12.5000 becomes "12.5" and
        // 100.0000 becomes "100". Testing for the point stops the loop before it eats the zeros of
        // 100.
        QString s = QString::number(v.toDouble(), 'f', 4);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
        return s;
    };
    // Each line shows pending over original quantity: 3 left of 10 reads "3/10".
    for (const QVariantMap &p : pendientes)
        lineas << Tfdm::complete_cadena(p.value(QStringLiteral("ARTI")).toString().trimmed(), 15) + tabs +
                      Tfdm::complete_cadena(p.value(QStringLiteral("DES")).toString().trimmed(), 100) + tabs +
                      num(p.value(QStringLiteral("CANT"))) + QLatin1Char('/') + num(p.value(QStringLiteral("CANTORI"))) + tabs +
                      p.value(QStringLiteral("UNIDAD")).toString().trimmed();
    c.cuerpo += lineas.join(crlf) + crlf;
    return true;
}

CrucesDoc::Consulta CrucesDoc::consulta(int tipodes)
{
    const TipoDocumento &k = TipoDocumento::de(tipodes);
    if (k.ventana_documento().isEmpty()) return {};
    // The lambda keeps a reference to the object de() returned, so that object must outlive the
    // Consulta. In the empty case above entrega has no target: test clase before calling it.
    return {k.ventana_documento(), [&k](const QString &i) { k.entregue(i); }};
}

QString CrucesDoc::consulte(int fila) const
{
    if (fila < 0 || fila >= cruces.size()) return {};
    const QVariantMap &c = cruces.at(fila);
    const Consulta k = consulta(c.value(QStringLiteral("TIPODES")).toInt());
    if (k.clase.isEmpty()) return {};
    // The id is handed over before the class is returned, so it is in place when the caller opens
    // the window.
    k.entrega(c.value(QStringLiteral("ID")).toString());
    return k.clase;
}

void CrucesDoc::prepare_cruces(ClientDataSet &ds) const
{
    // Keep this statement equal to cargue's: with another order, a row of the data set would no
    // longer match the same row of cruces.
    Listas::prepare(ds, QStringLiteral("SELECT * FROM CRUCES_DOCUMENTOS(?, ?, 'A') ORDER BY FECHA DESC"), {tipo.toInt(), id.toLongLong()});
}

void CrucesDoc::prepare_pendientes(ClientDataSet &ds, int tipo_destino) const
{
    // Closed first because the set may still be open on the destination chosen before.
    ds.close();
    Listas::prepare(ds, QStringLiteral("SELECT * FROM FALTANTE_DOCUMENTO(?, ?, ?)"), {tipo.toInt(), tipo_destino, id.toLongLong()});
}
