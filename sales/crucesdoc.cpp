#include "sales/crucesdoc.h"

#include "accounting/dmfact.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "stock/dminv.h"

CrucesDoc::CrucesDoc()
{
    if (!fdm) return;
    tipo = fdm->tipo_doc_consulta;
    id = fdm->id_doc_consulta;
    fdm->tipo_doc_consulta.clear();
    fdm->id_doc_consulta.clear();
}

CrucesDoc::CrucesDoc(const QString &t, const QString &i) : tipo(t), id(i) {}

void CrucesDoc::cargue()
{
    cruces.clear();
    if (!fdm || tipo.isEmpty() || id.isEmpty()) return;
    cruces = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM CRUCES_DOCUMENTOS(?, ?, 'A') ORDER BY FECHA DESC"),
                                     {tipo.toInt(), id.toLongLong()});
}

QList<int> CrucesDoc::destinos(int t)
{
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

CrucesDoc::Consulta CrucesDoc::consulta(int tipodes)
{
    const auto inv = [](int t) {
        return [t](const QString &i) {
            if (fdm) fdm->id_documento_slot(t) = i;
        };
    };
    switch (tipodes) {
    case 11: return {QStringLiteral("Tfedtentrada"), inv(11)};
    case 12: return {QStringLiteral("Tfedtsalidas"), inv(12)};
    case 13: return {QStringLiteral("Tfedttraslado"), inv(13)};
    case 21: return {QStringLiteral("Tfconsfactcomp"), [](const QString &i) { if (fdmfact) fdmfact->id_factura_compra() = i; }};
    case 22: return {QStringLiteral("Tfconsremiprov"), [](const QString &i) { if (fdmfact) fdmfact->id_remision() = i; }};
    case 23: return {QStringLiteral("Tfconsordencomp"), [](const QString &i) { if (fdmfact) fdmfact->id_pedido() = i; }};
    case 24: return {QStringLiteral("Tfconsdevolcomp"), [](const QString &i) { if (fdmfact) fdmfact->id_devolucion_compra() = i; }};
    case 31: return {QStringLiteral("Tfconsfactventa"), [](const QString &i) { if (fdmfact) fdmfact->id_factura() = i; }};
    case 32: return {QStringLiteral("Tfconsremision"), [](const QString &i) { if (fdmfact) fdmfact->id_remision() = i; }};
    case 33: return {QStringLiteral("Tfconsdevolucion"), [](const QString &i) { if (fdmfact) fdmfact->id_devolucion() = i; }};
    case 34: return {QStringLiteral("Tfconspedido"), [](const QString &i) { if (fdmfact) fdmfact->id_pedido() = i; }};
    case 35: return {QStringLiteral("Tfconscotizacion"), [](const QString &i) { if (fdmfact) fdmfact->id_cotizacion() = i; }};
    default: return {};
    }
}

QString CrucesDoc::consulte(int fila) const
{
    if (fila < 0 || fila >= cruces.size()) return {};
    const QVariantMap &c = cruces.at(fila);
    const Consulta k = consulta(c.value(QStringLiteral("TIPODES")).toInt());
    if (k.clase.isEmpty()) return {};
    k.entrega(c.value(QStringLiteral("ID")).toString());
    return k.clase;
}
