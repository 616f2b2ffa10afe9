/*
 * Builds the voucher template search: the constructor loads the voucher types, busque turns the
 * filled filters into one statement and opens it in lista, and seleccione passes the current row
 * on through the shared fdmcnt. The types are read through fdm, so fdm must exist before an object
 * of this class is made.
 */
#include "accounting/plantillas.h"

#include "accounting/dmcnt.h"
#include "platform/digitado.h"
#include "shell/dm.h"

Tplantillas::Tplantillas(QObject *parent) : QObject(parent), lista(this, &fdm->Velmora)
{
    lista.setObjectName(QStringLiteral("QPlantilla"));
    fdm->ConfigurarProviders(this);
    lista.setPacketRecords(-1);
    tipos.append({QStringLiteral("__"), QStringLiteral("Todos")});
    for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT TICO_COD, TICO_NOM FROM TIPO_COMPROBANTE")))
        tipos.append({f[0].toString(), f[1].toString()});
}

void Tplantillas::busque(const QString &tipo, const QString &prefijo, const QString &concepto,
                         const QString &referencia)
{
    QStringList cond;
    QVariantList params;
    // Conditions and values are appended in pairs, so the positional ? marks stay in step with
    // params. Type "__" with prefix "A" and no texts gives "where prco_pref = ?" and one value.
    if (!tipo.isEmpty() && tipo != QLatin1String("__")) {
        cond << QStringLiteral("tico_cod = ?");
        params << tipo;
    }
    if (!prefijo.isEmpty()) {
        cond << QStringLiteral("prco_pref = ?");
        params << prefijo;
    }
    if (!concepto.isEmpty()) {
        cond << QStringLiteral("plan_concepto like ? escape '\\'");
        params << Digitado::patron_contiene(concepto);
    }
    if (!referencia.isEmpty()) {
        cond << QStringLiteral("plan_refer like ? escape '\\'");
        params << Digitado::patron_contiene(referencia);
    }
    lista.close();
    lista.setCommandText(QStringLiteral("select * from plantilla_encabezado ") +
                         (cond.isEmpty() ? QString() : QStringLiteral("where ") + cond.join(QStringLiteral(" and ")) + QLatin1Char(' ')) +
                         QStringLiteral("order by tico_cod, prco_pref"));
    lista.setParams(params);
    lista.open();
}

void Tplantillas::seleccione()
{
    fdmcnt->plantilla_elegida = lista.isEmpty() ? QString() : lista.value(QStringLiteral("PLAN_ID")).toString();
}
