/*
 * Deletes a stored voucher after checking that the user may do it and that no document generated
 * it. pida_borrar runs the checks, asks the question and leaves the work to borre, which asks
 * nothing and checks nothing itself. The Borrado result tells the caller which step ended the
 * request.
 */
#include "accounting/comprobante.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

QString Tcomprobante::acceso_negado()
{
    return QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");
}

QString Tcomprobante::mensaje_generado(int tiporef)
{
    QString nombre;
    FbConnection::guarded([&] {
        nombre = fdm->Velmora.scalar(QStringLiteral("SELECT TIDO_NOMLARGO FROM TIPO_DOCUMENTO WHERE TIDO_COD = ?"), {tiporef})
                     .toString();
    });
    // When the name can't be read or the type has none, the message is still given, with nothing
    // where the name goes.
    return QStringLiteral("Debe utilizar la opcion ") + nombre + QStringLiteral(" para borrar el comprobante");
}

bool Tcomprobante::borre(int id)
{
    const QString usuario = principal ? principal->codigo_usuario : fdm->usuario;
    return FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        fdm->Velmora.execute(QStringLiteral("UPDATE COMPROBANTE_ENCABEZADO SET ENCO_USUARIO = ? WHERE ENCO_CONSEC = ?"),
                             {usuario, id});
        fdm->Velmora.execute(QStringLiteral("DELETE FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"), {id});
        fdm->Velmora.execute(QStringLiteral("DELETE FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ?"), {id});
        fdm->Velmora.execute(QStringLiteral("DELETE FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {id});
        // The commit is reached only when all four statements went through. Both sets of lines go
        // before the header whose ENCO_CONSEC they carry.
        tra.commit();
    });
}

Tcomprobante::Borrado Tcomprobante::pida_borrar(int id, const QString &aviso)
{
    if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 32)) {
        dialogs().info(acceso_negado());
        return Borrado::SinAcceso;
    }
    QVariantList r;
    if (!FbConnection::guarded([&] {
            r = fdm->Velmora.selectRow(QStringLiteral("SELECT TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_TIPOREF FROM "
                                                      "COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"),
                                       {id});
        }))
        return Borrado::Error;
    // A voucher that no longer exists counts as cancelled, without a message. A null ENCO_TIPOREF
    // converts to 0 below and so passes as a voucher typed by hand.
    if (r.isEmpty()) return Borrado::Cancelado;
    if (r[3].toInt() != 0) {
        dialogs().info(mensaje_generado(r[3].toInt()));
        return Borrado::Generado;
    }
    if (!dialogs().yesNo(aviso + QStringLiteral("Desea borrar definitivamente el comprobante ") + r[0].toString().trimmed() +
                             QLatin1Char(' ') + r[1].toString() + QLatin1Char(' ') + r[2].toString() + QLatin1Char('?'),
                         false))
        return Borrado::Cancelado;
    return borre(id) ? Borrado::Borrado : Borrado::Error;
}
