/*
 * Shows one saved provisional receipt, again by adding the means of payment to a generic
 * receivables consult. The consult opens the header and the paid documents, and the payments
 * follow only if it reports Abierta. The name lookups and the posting gate go through
 * encontrado(), so before a receipt is open they give an empty text or do nothing.
 */
#include "payables/consreciprov.h"

#include "parties/dmter.h"
#include "payables/dmcja.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {
// The receipt's windows complete its kind's row.
const TipoDocumento &fila_reciprov = [] () -> const TipoDocumento & {
    // The detail table and its column root must agree with the query in the constructor, which
    // reads RPDE_ columns from the same table. The posting names repeat those that
    // payables/dmcja.cpp registers for type 65, so a change to one needs the same change to the
    // other.
    TipoDocumento t;
    t.tipo = TConsReciprov::kTipo;
    t.detalle = QStringLiteral("RECIBO_PROVISIONAL_DETALLE");
    t.raiz_detalle = QStringLiteral("RPDE");
    t.ventana_consulta = QStringLiteral("Tfconsreciprov");
    t.ventana_impresion = QStringLiteral("Tfimprreciprov");
    t.contabil_local = QStringLiteral("CONTABIL_RECIPROV");
    t.contabil_niif = QStringLiteral("CONTABIL_RECIPROV_NIIF");
    return TipoDocumento::registre(std::move(t));
}();
} // namespace

const TConsultaCartera::Definicion &TConsReciprov::definicion()
{
    // No lambda captures anything: kTipo is a compile-time constant and fdmcja is read at each
    // call, so the module must exist when posting starts.
    static const TConsultaCartera::Definicion d{kTipo,
                                                 QStringLiteral("CAJA"),
                                                 21,
                                                 QString::fromUtf8("No se encontró el recibo provisional solicitado."),
                                                 [](const QString &p) { return fdmcja->abre_interfaz(kTipo, p, true); },
                                                 [](int id, int i, const QDate &f) { return fdmcja->contabilice_reciprov(id, i, f); }};
    return d;
}

// Unlike the cash receipt, no crosses query is given. The body only names fila_reciprov to mark it
// as used; its registration does not depend on a viewer being constructed.
TConsReciprov::TConsReciprov()
    : consulta(definicion(),
               {[]() -> QString * { return fdmcja ? &fdmcja->id_recibo_provisional : nullptr; }, false,
                QStringLiteral("SELECT D.*, T.TIDO_NOMCORTO FROM RECIBO_PROVISIONAL_DETALLE D LEFT JOIN TIPO_DOCUMENTO T ON "
                               "T.TIDO_COD = D.RPDE_TIPODOC WHERE D.RCPR_ID = ? ORDER BY D.RPDE_ITEM")}),
      pago(nullptr, &fdm->Velmora)
{
    (void)fila_reciprov;
}

TConsultaCartera::Apertura TConsReciprov::abra()
{
    const auto r = consulta.abra();
    // The consult must have an open receipt first, because the payments query takes its id.
    if (r == TConsultaCartera::Apertura::Abierta) FbConnection::guarded([&] { cargue_pagos(); });
    return r;
}

TConsultaCartera::Apertura TConsReciprov::abra(qint64 id)
{
    const auto r = consulta.abra(id);
    if (r == TConsultaCartera::Apertura::Abierta) FbConnection::guarded([&] { cargue_pagos(); });
    return r;
}

void TConsReciprov::cargue_pagos()
{
    pago.close();
    pago.setCommandText(QStringLiteral("SELECT P.*, F.FOPA_NOM FROM RECIBO_PROVISIONAL_PAGO P LEFT JOIN FORMAS_PAGO F ON "
                                       "F.FOPA_ID = P.FOPA_ID WHERE P.RCPR_ID = ? ORDER BY P.RPPA_ITEM"));
    // Binds the receipt id to the query's one placeholder, and has to come before open().
    pago.setParams({consulta.id()});
    pago.open();
    pago.fetchAll();
}

bool TConsReciprov::detalle_pago_activo() const
{
    // encontrado() is tested first so that the payer's NIT is read only from a loaded header; a
    // missing third-party module also gives false.
    return encontrado() && fdmter && fdmter->valide_solocliente(consulta.texto(QStringLiteral("TERC_NIT"))) == QLatin1String("S");
}

QString TConsReciprov::nombre_caja() const
{
    // A receipt without a cash box skips the query. A failed query gives an empty name through
    // value_or, so the viewer still opens.
    if (!encontrado() || consulta.texto(QStringLiteral("CAJA_ID")).isEmpty()) return {};
    return FbConnection::guarded([&] { return Tfdmcja::nombre_caja(consulta.encabezado.value(QStringLiteral("CAJA_ID"))); })
        .value_or(QString());
}

QString TConsReciprov::nombre_cobrador() const
{
    // The collector's code is kept in the header's VEND_COD column. No receipt, no code, no fdmter
    // or a failed lookup all end in an empty name.
    const QString cobrador = encontrado() ? consulta.texto(QStringLiteral("VEND_COD")) : QString();
    if (cobrador.isEmpty()) return {};
    return FbConnection::guarded([&] { return fdmter ? fdmter->nombre_cobrador(cobrador).trimmed() : QString(); }).value_or(QString());
}

Tcontabilizacion::Accion TConsReciprov::contabilice()
{
    // An annulled receipt is never posted.
    if (!contabilidad_activa()) return Tcontabilizacion::Accion::Nada;
    return consulta.contabilice();
}
