/*
 * Describes the supplier advance to the shared receivables viewer, registers its windows and looks
 * up the supplier's name.
 */
#include "payables/consanticipocxp.h"

#include "payables/dmcxp.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {
// Initialised with the file's static data, which registers the document type before any viewer is
// built.
const TipoDocumento &fila_anticipo = [] () -> const TipoDocumento & {
    TipoDocumento t;
    t.tipo = TConsAnticipoCxp::kTipo;
    t.ventana_consulta = QStringLiteral("Tfconsanticipocxp");
    t.ventana_impresion = QStringLiteral("Tfimpranticipoprv");
    return TipoDocumento::registre(std::move(t));
}();
} // namespace

const TConsultaCartera::Definicion &TConsAnticipoCxp::definicion()
{
    // Advances are not posted from here; an unknown advance shows no message.
    static const TConsultaCartera::Definicion d{kTipo, QStringLiteral("C. X PAGAR"), 51, QString(), {}};
    return d;
}

// The slot is given as a function, so fdmcxp is looked up at use and may still be null here.
TConsAnticipoCxp::TConsAnticipoCxp()
    : consulta(definicion(), {[]() -> QString * { return fdmcxp ? &fdmcxp->id_anticipo : nullptr; }, false, QString()})
{
    (void)fila_anticipo;
}

QString TConsAnticipoCxp::nombre_proveedor() const
{
    return encontrado() ? TConsultaCartera::nombre_tercero(consulta.texto(QStringLiteral("TERC_NIT"))) : QString();
}
