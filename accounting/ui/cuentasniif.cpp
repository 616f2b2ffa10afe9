/*
 * Registers the NIIF account list, built on Tflistacuentas with true, and turns away a user who
 * fails the access check.
 */
#include "accounting/ui/cuentasniif.h"

#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QTimer>

VELMORA_REGISTER_WINDOW(Tfcuentasniif);

Tfcuentasniif::Tfcuentasniif(QWidget *parent) : Tflistacuentas(true, parent)
{
    setObjectName(QStringLiteral("Tfcuentasniif"));
    setWindowTitle(QStringLiteral("Mantenimiento de cuentas NIIF"));
    resize(760, 460);
    if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 1)) {
        dialogs().info(QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        // The reject waits for the event loop because the window is still being constructed here.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}
