/*
 * Describes the supplier application to the shared receivables viewer, with its detail query, and
 * guards its posting. The type is registered with its detail table, windows and accounting names
 * during static initialisation.
 */
#include "payables/consaplicacxp.h"

#include "payables/dmcxp.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {
const TipoDocumento &fila_aplicacion = [] () -> const TipoDocumento & {
    TipoDocumento t;
    t.tipo = TConsAplicaCxp::kTipo;
    t.detalle = QStringLiteral("APLICACION_PROVEEDOR_DETALLE");
    t.raiz_detalle = QStringLiteral("APPD");
    t.ventana_consulta = QStringLiteral("Tfconsaplicacxp");
    t.ventana_impresion = QStringLiteral("Tfimpraplicacionp");
    t.contabil_local = QStringLiteral("CONTABIL_APLICAPR");
    t.contabil_niif = QStringLiteral("CONTABIL_APLICAPR_NIIF");
    return TipoDocumento::registre(std::move(t));
}();
} // namespace

const TConsultaCartera::Definicion &TConsAplicaCxp::definicion()
{
    // Both functions look up fdmcxp when called, not when this is built; neither tests it for
    // null, so the module must exist by the time of posting.
    static const TConsultaCartera::Definicion d{kTipo,
                                                 QString(),
                                                 0,
                                                 QString::fromUtf8("No se encuentra la  Aplicación solicitada. "),
                                                 [](const QString &p) { return fdmcxp->abre_interfaz(kTipo, p, true); },
                                                 [](int id, int i, const QDate &f) { return fdmcxp->contabilice_aplicapr(id, i, f); }};
    return d;
}

// The slot is looked up at use and may be null. The left join keeps an applied document whose type
// has no row in TIPO_DOCUMENTO.
TConsAplicaCxp::TConsAplicaCxp()
    : consulta(definicion(),
               {[]() -> QString * { return fdmcxp ? &fdmcxp->id_aplicacion : nullptr; }, true,
                QStringLiteral("SELECT D.*, T.TIDO_NOMCORTO FROM APLICACION_PROVEEDOR_DETALLE D LEFT JOIN TIPO_DOCUMENTO T ON "
                               "T.TIDO_COD = D.APPD_TIPODOC WHERE D.APPR_ID = ? ORDER BY D.APPD_ITEM")})
{
    (void)fila_aplicacion;
}

QString TConsAplicaCxp::nombre_proveedor() const
{
    return encontrado() ? TConsultaCartera::nombre_tercero(consulta.texto(QStringLiteral("TERC_NIT"))) : QString();
}

// Returns Nada both when no application is loaded and when it is annulled; otherwise the viewer
// core does the posting.
Tcontabilizacion::Accion TConsAplicaCxp::contabilice()
{
    // An annulled application is never posted.
    if (!contabilidad_activa()) return Tcontabilizacion::Accion::Nada;
    return consulta.contabilice();
}
