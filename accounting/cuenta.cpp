#include "accounting/cuenta.h"
#include "accounting/puc.h"

#include "accounting/cuentas.h"
#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

Tcuenta::Tcuenta(bool enNiif, bool esNueva, QObject *parent)
    : QObject(parent), niif(enNiif), nueva(esNueva), cuenta(this, &fdm->Velmora)
{
    cuenta.setObjectName(QStringLiteral("TCuentas"));
    fdm->ConfigurarProviders(this);
    cuenta.setPacketRecords(-1);
    cuenta.setUpdateTable(tabla());
    cuenta.setKeyFields({QStringLiteral("CUEN_COD")});
}

bool Tcuenta::abra()
{
    const QString codigo = fdmcnt->cuenta_elegida;
    fdmcnt->cuenta_elegida.clear();
    if (nueva) {
        if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 0)) {
            dialogs().info(QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
            return false;
        }
        cuenta.setCommandText(QStringLiteral("SELECT * FROM %1 WHERE CUEN_COD = ''").arg(tabla()));
        cuenta.open();
        nueva_fila();
        if (!codigo.isEmpty()) {
            cuenta.setValue(QStringLiteral("CUEN_COD"), codigo);
            codigo_cambiado();
        }
        return true;
    }
    cuenta.setCommandText(QStringLiteral("SELECT * FROM %1 WHERE CUEN_COD = ?").arg(tabla()));
    cuenta.setParams({codigo});
    cuenta.open();
    if (cuenta.isEmpty()) return false;
    banderas_bloqueadas = Tcuentas::tiene_movimientos(niif, codigo);
    cuenta.edit();
    m_terc = cuenta.text(QStringLiteral("CUEN_TERCERO"));
    m_cent = cuenta.text(QStringLiteral("CUEN_CENTRO"));
    m_ret = cuenta.text(QStringLiteral("CUEN_RETENCION"));
    return true;
}

void Tcuenta::nueva_fila()
{
    cuenta.append();
    for (const char *c : {"CUEN_TIPO", "CUEN_TERCERO", "CUEN_CENTRO", "CUEN_RETENCION"})
        cuenta.setValue(QLatin1String(c), QStringLiteral("N"));
    cuenta.setValue(QStringLiteral("CUEN_ACTIVA"), QStringLiteral("S"));
    cuenta.setValue(QStringLiteral("CUEN_BASEMIN"), 0.0);
    cuenta.setValue(QStringLiteral("CUEN_PORC"), 0.0);
}

void Tcuenta::codigo_cambiado()
{
    const QString cod = cuenta.text(QStringLiteral("CUEN_COD"));
    if (!nueva || cod.isEmpty()) return;
    if (fdm->Velmora.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE CUEN_COD = ?").arg(tabla()), {cod}).isValid()) {
        dialogs().info(QStringLiteral("La cuenta ") + cod + QStringLiteral(" ya existe."));
        cuenta.setValue(QStringLiteral("CUEN_COD"), QString());
        return;
    }
    const QString padre = fdmcnt->padre(cod);
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT CUEN_TERCERO, CUEN_CENTRO, CUEN_RETENCION FROM %1 WHERE CUEN_COD = ?").arg(tabla()), {padre});
    if (r.isEmpty()) return;
    cuenta.setValue(QStringLiteral("CUEN_TERCERO"), r[0]);
    cuenta.setValue(QStringLiteral("CUEN_CENTRO"), r[1]);
    cuenta.setValue(QStringLiteral("CUEN_RETENCION"), r[2]);
}

void Tcuenta::desde_puc(const FilaPuc &p)
{
    if (!nueva) return;
    if (cuenta.state() != ClientDataSet::Browse) cuenta.cancel();
    nueva_fila();
    cuenta.setValue(QStringLiteral("CUEN_COD"), p.codigo);
    codigo_cambiado();
    cuenta.setValue(QStringLiteral("CUEN_NOM"), p.nombre);
    cuenta.setValue(QStringLiteral("CUEN_TERCERO"), p.terc);
    cuenta.setValue(QStringLiteral("CUEN_RETENCION"), p.reten);
    cuenta.setValue(QStringLiteral("CUEN_CENTRO"), QStringLiteral("N"));
    cuenta.setValue(QStringLiteral("CUEN_TIPO"), QStringLiteral("N"));
    cuenta.setValue(QStringLiteral("CUEN_CTAJUSTE"), p.ctaajus);
    cuenta.setValue(QStringLiteral("CUEN_CTACORRECION"), p.ctacorr);
    cuenta.setValue(QStringLiteral("CUEN_AJUSDB"), p.ajdb);
}

void Tcuenta::retencion(bool activa)
{
    cuenta.setValue(QStringLiteral("CUEN_RETENCION"), activa ? QStringLiteral("S") : QStringLiteral("N"));
    if (activa) {
        cuenta.setValue(QStringLiteral("CUEN_TERCERO"), QStringLiteral("S"));
    } else {
        cuenta.setValue(QStringLiteral("CUEN_BASEMIN"), QVariant());
        cuenta.setValue(QStringLiteral("CUEN_PORC"), QVariant());
    }
}

bool Tcuenta::grabe()
{
    if (nueva && cuenta.text(QStringLiteral("CUEN_COD")).isEmpty()) {
        dialogs().info(QStringLiteral("Falta ingresar el código de la cuenta."));
        return false;
    }
    if (cuenta.text(QStringLiteral("CUEN_NOM")).isEmpty()) {
        dialogs().info(QStringLiteral("Falta ingresar el nombre de la cuenta."));
        return false;
    }
    const QString cod = cuenta.text(QStringLiteral("CUEN_COD"));
    const QString terc = cuenta.text(QStringLiteral("CUEN_TERCERO"));
    const QString cent = cuenta.text(QStringLiteral("CUEN_CENTRO"));
    const QString ret = cuenta.text(QStringLiteral("CUEN_RETENCION"));
    if (!cuenta.post() || cuenta.applyUpdates(0) != 0) {
        if (nueva) {
            // A failed new account leaves nothing half made; the form is ready for the next one.
            cuenta.cancelUpdates();
            nueva_fila();
        } else if (cuenta.state() == ClientDataSet::Browse) {
            cuenta.edit();
        }
        return false;
    }
    if (nueva) {
        nueva_fila();
        return true;
    }
    if ((terc != m_terc || cent != m_cent || ret != m_ret) &&
        dialogs().yesNo(QStringLiteral("Desea aplicar el cambio a las subcuentas?"))) {
        FbConnection::guarded([&] {
            Tcuentas::propague_subcuentas(niif, cod, terc, cent, ret);
        });
    }
    m_terc = terc;
    m_cent = cent;
    m_ret = ret;
    cuenta.edit();
    return true;
}

QString Tcuenta::auditoria() const
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUDI_FECHA, AUDI_HORA, AUDI_USUARIO FROM AUDITORIA WHERE TIDO_COD = 100 AND "
                       "AUDI_COD = ? ORDER BY AUDI_FECHA DESC, AUDI_HORA DESC, AUDI_ID DESC"),
        {cuenta.text(QStringLiteral("CUEN_COD"))});
    if (r.isEmpty()) return QStringLiteral("Modificado: ");
    return QStringLiteral("Modificado: ") + r[0].toDate().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("  ") +
           r[1].toTime().toString(QStringLiteral("HH:mm:ss")).left(8) + QStringLiteral("  ") + r[2].toString();
}

bool Tcuenta::navegue(bool siguiente)
{
    if (nueva) return false;
    const QString cod = cuenta.text(QStringLiteral("CUEN_COD"));
    if (cuenta.state() != ClientDataSet::Browse && !cuenta.post()) return false;
    if (cuenta.changeCount() > 0 && cuenta.applyUpdates(0) != 0) {
        cuenta.edit();
        return false;
    }
    const QVariant otro = fdm->Velmora.scalar(
        siguiente ? QStringLiteral("SELECT FIRST 1 CUEN_COD FROM %1 WHERE CUEN_COD > ? ORDER BY CUEN_COD").arg(tabla())
                  : QStringLiteral("SELECT FIRST 1 CUEN_COD FROM %1 WHERE CUEN_COD < ? ORDER BY CUEN_COD DESC").arg(tabla()),
        {cod});
    if (!otro.isValid()) {
        if (fdmcnt) {
            ++fdmcnt->pitidos;
            if (Tfdmcnt::pitido) Tfdmcnt::pitido();
        }
        cuenta.edit();
        return false;
    }
    cuenta.close();
    fdmcnt->cuenta_elegida = otro.toString();
    return abra();
}
