/*
 * Shows the movements of one account in one accounting period, for the local book, the NIIF book
 * or one third party in the NIIF book. abra takes the account left in fdmcnt and reads the names,
 * but loads no rows; recalcule must follow it to fill movimientos. The period controls change the
 * year or month held in fdmcnt, which other code shares, and then load again. The class given at
 * construction decides which database procedures are used.
 */
#include "accounting/auxiliar.h"
#include "parties/dmter.h"

#include "accounting/dmcnt.h"
#include "shell/dm.h"

#include <QRegularExpression>

Tauxiliar::Tauxiliar(Clase c, QObject *parent) : QObject(parent), clase(c), movimientos(this, &fdm->Velmora)
{
    movimientos.setObjectName(QStringLiteral("Movimientos"));
    movimientos.setPacketRecords(1000);
}

// The account and third party are cleared from fdmcnt once taken, so a request is used once;
// opening again needs them to be set again.
void Tauxiliar::abra()
{
    cuenta = fdmcnt->cuenta_consulta;
    fdmcnt->cuenta_consulta.clear();
    fdmcnt->inicie_periodo();
    FbConnection::guarded([&] {
        nombre_cuenta = clase == Clase::Local
                            ? fdm->Velmora.scalar(QStringLiteral("SELECT CUEN_NOM FROM CUENTAS WHERE CUEN_COD = ?"), {cuenta}).toString()
                            : fdmcnt->nom_cuenta_niif(cuenta);
        if (clase == Clase::TerceroNiif) {
            nit = fdmcnt->tercero_consulta;
            fdmcnt->tercero_consulta.clear();
            nombre_tercero = Tfdmter::nombre_tercero(nit);
        }
    });
}

void Tauxiliar::recalcule(const QString &orden)
{
    FbConnection::guarded([&] {
        // periodo_contable counts from 0 while the procedures are given the period from 1, so 0 is
        // sent as 1.
        const int periodo = fdmcnt->periodo_contable + 1;
        QString sql;
        QVariantList p;
        if (clase == Clase::TerceroNiif) {
            sql = QStringLiteral("SELECT * FROM AUXILIAR_TERCERO_MES_N(?, ?, ?, ?)");
            p = {cuenta, nit, fdmcnt->ano_contable, periodo};
        } else {
            // The opening balance is asked for as of day 1 of the period. A third-party ledger
            // skips this and keeps saldo_inicial at 0.
            const QVariant s = fdm->Velmora.scalar(clase == Clase::Local ? QStringLiteral("SELECT * FROM SALDO_CUENTA(?, ?)")
                                                                          : QStringLiteral("SELECT * FROM SALDO_CUENTA_NIIF(?, ?)"),
                                                    {cuenta, fdmcnt->compone_fecha(1)});
            if (s.isValid()) saldo_inicial = s.toDouble();
            sql = clase == Clase::Local ? QStringLiteral("SELECT * FROM AUXILIAR_CUENTA_MES(?, ?, ?)")
                                        : QStringLiteral("SELECT * FROM AUXILIAR_CUENTA_MES_NIIF(?, ?, ?)");
            p = {cuenta, fdmcnt->ano_contable, periodo};
        }
        // The order is one of the rows' own columns, never typed text.
        static const QStringList columnas{QStringLiteral("TIPOCOMP"), QStringLiteral("PREFIJO"), QStringLiteral("NUMERO"),
                                          QStringLiteral("FECHA"),    QStringLiteral("CONCEPTO"), QStringLiteral("NIT"),
                                          QStringLiteral("CIUDAD"),   QStringLiteral("REF"),      QStringLiteral("BASE"),
                                          QStringLiteral("PORC"),     QStringLiteral("DEBITO"),   QStringLiteral("CREDITO")};
        // The name is joined to the SQL because a parameter cannot stand for a column. Case is
        // ignored: "numero" orders by NUMERO, while a name not in the list falls back to FECHA.
        m_orden = columnas.contains(orden.toUpper()) ? orden.toUpper() : QStringLiteral("FECHA");
        movimientos.close();
        movimientos.setCommandText(sql + QStringLiteral(" ORDER BY ") + m_orden);
        movimientos.setParams(p);
        movimientos.open();
    });
}

// Like the other period controls, this reloads with the default argument, so the rows go back to
// date order.
void Tauxiliar::cambie_ano(const QString &ano)
{
    fdmcnt->ano_contable = ano;
    recalcule();
}

void Tauxiliar::cambie_mes(int mes)
{
    fdmcnt->periodo_contable = mes;
    recalcule();
}

void Tauxiliar::anterior()
{
    fdmcnt->mes_menos();
    recalcule();
}

void Tauxiliar::siguiente()
{
    fdmcnt->mes_mas();
    recalcule();
}

QString Tauxiliar::nombre_periodo() const
{
    // nombre_periodo is read one place above the period's index; value gives an empty text when
    // that place does not exist.
    return fdmcnt->nombre_periodo.value(fdmcnt->periodo_contable + 1);
}

// Gives 0 when the ledger is closed or has no rows, which borre_actual takes as nothing to delete.
int Tauxiliar::id_actual() const
{
    if (!movimientos.active() || movimientos.isEmpty()) return 0;
    return movimientos.value(QStringLiteral("ID")).toInt();
}

Tcomprobante::Borrado Tauxiliar::borre_actual()
{
    const int id = id_actual();
    if (id == 0) return Tcomprobante::Borrado::Cancelado;
    const Tcomprobante::Borrado r = Tcomprobante::pida_borrar(
        id, clase == Clase::Local ? QString()
                                  : QStringLiteral("Recuerde que al borrar esta eiminando el movimiento NIIF y el movimiento "
                                                   "en la contabilidad según decreto 2694. "));
    // Only a real deletion reloads the ledger, and the current order is passed on so that the rows
    // do not jump back to date order.
    if (r == Tcomprobante::Borrado::Borrado) recalcule(m_orden);
    return r;
}
