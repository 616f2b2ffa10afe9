/*
 * Opens an existing voucher for editing and decides which of its two books may be changed.
 * abra_editar takes the id from fdmcnt, loads the voucher through the base class, copies its date
 * to the line rules and ends with aplique_bloqueo. That method derives the locks from the header,
 * the configuration and the user's rights, and it runs again after a page change or a failed save.
 * The last two methods empty one book's lines and refill them, from the equivalences or from a
 * template.
 */
#include "accounting/edtmovimien.h"

#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

Tedtmovimien::Tedtmovimien(QObject *parent) : Tmovimien(parent)
{
    const QString usuario = principal ? principal->codigo_usuario : fdm->usuario;
    puede_grabar = fdm->acceso_editacomproba(usuario, QStringLiteral("CONTABILIDAD"), 30);
}

QString Tedtmovimien::auditoria(int tipo, int idc)
{
    QString t;
    FbConnection::guarded([&] {
        // The newest audit row wins; AUDI_ID settles rows with the same date and time. Without a
        // row the text stays empty, and the caller shows its label alone.
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 AUDI_FECHA, AUDI_HORA, AUDI_USUARIO FROM AUDITORIA WHERE TIDO_COD = ? AND "
                           "AUDI_IDDOC = ? ORDER BY AUDI_FECHA DESC, AUDI_HORA DESC, AUDI_ID DESC"),
            {tipo, idc});
        if (r.isEmpty()) return;
        t = r[0].toDate().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("  ") + r[1].toTime().toString(QStringLiteral("HH:mm:ss")) +
            QStringLiteral("  ") + r[2].toString();
    });
    return t;
}

bool Tedtmovimien::abra_editar()
{
    const int idc = fdmcnt->comprobante_editar.toInt();
    // Cleared before the checks, so a failed opening does not leave the id behind for the next
    // one. An empty or non-numeric id converts to 0 and is reported as not found.
    fdmcnt->comprobante_editar.clear();
    if (idc == 0 || !abra(idc)) {
        dialogs().info(QStringLiteral("No se encontró el comprobante solicitado."));
        return false;
    }
    const QString f = texto(QStringLiteral("ENCO_FECHA"));
    ano = f.left(4);
    // Two numberings meet here: "20250315" gives periodo 2, counted from 0 as in the calendar,
    // while the line rules receive month 3.
    periodo = f.mid(4, 2).toInt() - 1;
    dia = f.mid(6, 2).toInt();
    for (Tlineascomprobante *r : {&reglas_local, &reglas_niif}) {
        r->ano = ano;
        r->periodo = periodo + 1;
        r->validar_al_moverse = true;
    }
    const int tiporef = encabezado.value(QStringLiteral("ENCO_TIPOREF")).toInt();
    const int idref = encabezado.value(QStringLiteral("ENCO_IDREF")).toInt();
    informacion = QStringLiteral("Id: ") + QString::number(idc);
    // The original document is looked up only when both its type and its id are set and the type
    // is not 58 or 59; otherwise the line shows just the id.
    if (tiporef != 0 && tiporef != 58 && tiporef != 59 && idref != 0) {
        QString numero, prefijo, corto;
        FbConnection::guarded([&] {
            fdm->numero_documento(tiporef, idref, numero, prefijo);
            corto = fdm->Velmora.scalar(QStringLiteral("SELECT TIDO_NOMCORTO FROM TIPO_DOCUMENTO WHERE TIDO_COD = ?"), {tiporef})
                        .toString();
        });
        informacion += QStringLiteral(" Original:") + corto + QLatin1Char(' ') + prefijo + numero;
    }
    auditoria_local = QStringLiteral("ID:") + QString::number(idc) + QStringLiteral(" Modificado: ") + auditoria(1, idc);
    auditoria_niif = QStringLiteral("Modificado: ") + auditoria(1001, idc);
    m_enCambio = true;
    ponga_encabezado(QStringLiteral("ENCO_NOMTERC"), Tlineascomprobante::nombre_tercero_de(texto(QStringLiteral("TERC_NIT"))));
    m_enCambio = false;
    FbConnection::guarded([&] {
        const QList<QVariantList> p = fdm->Velmora.select(
            QStringLiteral("SELECT PRCO_PREF, PREF_NUMERO, PRCO_AUTO FROM PREFIJOS_CONTA WHERE TICO_COD = ?"),
            {texto(QStringLiteral("TICO_COD"))});
        prefijos.clear();
        for (const QVariantList &r : p) prefijos << Prefijo{r[0].toString(), r[1].toString(), r[2].toString() == QLatin1String("S")};
    });
    // Comes last because the locks are worked out from the header's date and reference type, which
    // must be loaded by then.
    aplique_bloqueo();
    return true;
}

void Tedtmovimien::aplique_bloqueo()
{
    const QString usuario = principal ? principal->codigo_usuario : fdm->usuario;
    ponga_encabezado(QStringLiteral("ENCO_USUARIO"), usuario);
    // Right 33 switches to the administrator's lock date, and that one date then applies to both
    // books. Other users get a separate date for each.
    const bool admin = fdm->acceso_editacomproba(usuario, QStringLiteral("CONTABILIDAD"), 33);
    auto conf = [](const QString &p) {
        return fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"), p).trimmed();
    };
    const QString fechaLocal = conf(admin ? QStringLiteral("FECHA BLOQUEO ADMINISTRADOR") : QStringLiteral("FECHA DE BLOQUEO"));
    const QString fechaNiif = conf(admin ? QStringLiteral("FECHA BLOQUEO ADMINISTRADOR") : QStringLiteral("FECHA DE BLOQUEO NIIF"));
    const QString f = texto(QStringLiteral("ENCO_FECHA"));
    // Text comparison of 'yyyymmdd': the lock date itself stays open, an empty one locks nothing.
    local_cambiable = fechaLocal.isEmpty() || !(f < fechaLocal);
    // With a lock date of "20250331", a voucher of "20250330" is closed and one of "20250331" can
    // still be changed.
    niif_cambiable = fechaNiif.isEmpty() || !(f < fechaNiif);
    m_imprime = !local_cambiable && !niif_cambiable;
    // A voucher that came from another document closes its local book unless the setting is
    // exactly "SI". This comes after the date test and overrides it; niif_cambiable keeps its
    // value.
    if (fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("COMPROBANTES"),
                           QStringLiteral("MODIFICAR COMPROBANTES GENERADOS POR OTROS MODULOS")) != QLatin1String("SI") &&
        encabezado.value(QStringLiteral("ENCO_TIPOREF")).toInt() != 0) {
        local_cambiable = false;
        m_imprime = true;
    }
    reglas_local.tercero_defecto = texto(QStringLiteral("TERC_NIT"));
    reglas_local.tercero_de_linea = true;
}

bool Tedtmovimien::grabar_editor()
{
    const bool ok = grabar(true);
    // After a failed save the editor stays on the voucher, so the user and the locks are set
    // again.
    if (!ok) aplique_bloqueo();
    return ok;
}

bool Tedtmovimien::cambio_pagina_editor(bool hacia_niif)
{
    if (!puede_grabar) return true;
    const bool ok = cambio_pagina(hacia_niif);
    // Applied whether or not the page change succeeded. A user without the saving right never gets
    // here and changes pages freely.
    aplique_bloqueo();
    return ok;
}

bool Tedtmovimien::replique_niif()
{
    if (texto(QStringLiteral("ENCO_REPNIIF")) != QLatin1String("S")) {
        dialogs().info(QStringLiteral("El comprobante debe tener el check de replicar a NIIF antes de usar esta opción."));
        return false;
    }
    if (!dialogs().yesNo(QStringLiteral("Esta seguro de descartar la información de NIIF y reemplazarla por la equivalencia?")))
        return false;
    // Pending local edits are posted before anything is removed, so a line that fails its checks
    // stops the operation with the NIIF lines still whole.
    if (!reglas_local.poste_pendiente()) return false;
    // An open edit is dropped first, since its row is about to go. Each round returns to the first
    // row, so the loop does not depend on where remove leaves the cursor.
    if (niif.state() != ClientDataSet::Browse) niif.cancel();
    while (!niif.isEmpty()) {
        niif.first();
        niif.remove();
    }
    // Only Fallo counts as failure; any other outcome of the copy returns true.
    return copie_equivalencias_niif() != Copia::Fallo;
}

bool Tedtmovimien::cargue_plantilla_local(const QString &planId)
{
    // The question appears only when there are lines to lose. Answering no leaves the voucher
    // untouched, because the removal starts after this point.
    if (hay_lineas(false) &&
        !dialogs().yesNo(QStringLiteral("Al traer la plantilla perderá los movimientos digitados en el comprobante, Continuar?")))
        return false;
    if (local.state() != ClientDataSet::Browse) local.cancel();
    while (!local.isEmpty()) {
        local.first();
        local.remove();
    }
    return cargue_lineas_plantilla(planId, false, texto(QStringLiteral("ENCO_CONCEPTO")));
}
