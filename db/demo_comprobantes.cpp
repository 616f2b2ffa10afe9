// The demo's accounting vouchers: a year of vouchers typed by hand in both books (transfers from
// cash to the bank, purchases with VAT and payments to suppliers), so that the ledgers, the
// balances by third party and the voucher search have something to show.

#include "db/schema.h"
#include "platform/fbconnection.h"

#include <QDate>

namespace {
// One line of a voucher before it is written. Either the debit or the credit is zero, and the
// debits of a voucher's lines add up to its credits.
struct Linea
{
    // Points to a string literal, so the line owns nothing and can be copied freely.
    const char *cuenta;
    bool tercero;
    double debito, credito;
};

// Writes 12 vouchers a month, 144 in all, cycling through the three kinds. Each one is built as a
// list of lines, from which come the header's amount and then the detail rows of both books; the
// prefixes are moved on at the end.
void comprobantes(FbConnection &conn, const DemoData::Options &)
{
    QStringList nits;
    for (const QVariantList &r : conn.select(QStringLiteral("SELECT FIRST 6 TERC_NIT FROM TERCEROS ORDER BY TERC_NIT")))
        nits << r[0].toString();
    // Keeps the list from being empty, since azar(0) would divide by zero.
    if (nits.isEmpty()) nits << QString();
    const int ano = QDate::currentDate().year();
    const QString insEnc = QStringLiteral(
        "INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA, ENCO_CONCEPTO, "
        "ENCO_REFER, ENCO_USUARIO, TERC_NIT, ENCO_MONTO, ENCO_DESCONTABLE, ENCO_REPNIIF, ENCO_OK) "
        "VALUES (GEN_ID(GEN_COMPROBANTE, 1), ?, '01', ?, ?, ?, ?, 'ADMIN', ?, ?, 'S', 'S', ?) RETURNING ENCO_CONSEC");
    // Shared by both detail inserts, so the two books take the same columns in the same order.
    const QString campos = QStringLiteral(
        " (ENCO_CONSEC, CODE_ITEM, CUEN_COD, TERC_NIT, CODE_CONCEPTO, CODE_REFER, CODE_DEBITO, CODE_CREDITO, "
        "CODE_DESCONTABLE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'S')");
    const QString insLocal = QStringLiteral("INSERT INTO COMPROBANTE_DETALLE") + campos;
    const QString insNiif = QStringLiteral("INSERT INTO COMPROBANTE_DETALLE_NIIF") + campos;
    // A type not seen yet starts at 0, so its first voucher is number 1.
    QMap<QString, int> numeros;
    FbTransaction tra(conn);
    unsigned semilla = 2026;
    // Returns 0 to n - 1. The unsigned arithmetic wraps by definition, and the high bits are used
    // because the low ones of such a generator repeat quickly. The fixed seed repeats the sequence
    // on each run.
    auto azar = [&semilla](int n) {
        semilla = semilla * 1103515245u + 12345u;
        return int((semilla >> 16) % unsigned(n));
    };
    for (int mes = 1; mes <= 12; ++mes) {
        for (int k = 0; k < 12; ++k) {
            const int clase = k % 3;
            const QString nit = nits[azar(nits.size())];
            // Gives 100000 to 990000 in steps of 10000, so the 19 % comes out in whole pesos:
            // 200000 carries 38000.
            const double valor = (azar(90) + 10) * 10000.0;
            const double iva = valor * 0.19;
            QList<Linea> lineas;
            QString tipo, concepto, ref;
            if (clase == 0) {
                tipo = QStringLiteral("CD");
                concepto = QStringLiteral("TRASLADO CAJA A BANCOS");
                ref = QStringLiteral("CONSIG");
                lineas = {{"111005", false, valor, 0}, {"110505", false, 0, valor}};
            } else if (clase == 1) {
                tipo = QStringLiteral("CD");
                concepto = QStringLiteral("COMPRA DE MERCANCIA A CREDITO");
                ref = QStringLiteral("COMPRA");
                // The supplier is credited with goods plus tax, 238000 for goods of 200000, which
                // balances the two debits.
                lineas = {{"143505", false, valor, 0}, {"240810", true, iva, 0}, {"220505", true, 0, valor + iva}};
            } else {
                tipo = QStringLiteral("CE");
                concepto = QStringLiteral("PAGO A PROVEEDOR");
                ref = QStringLiteral("PAGO");
                lineas = {{"220505", true, valor, 0}, {"111005", false, 0, valor}};
            }
            // Runs from day 1 to day 26, so it exists in every month, February included. It rises
            // with k, which keeps the numbers of each type in date order.
            const int dia = 1 + (k * 28) / 12;
            const QString fecha = QStringLiteral("%1%2%3").arg(ano).arg(mes, 2, 10, QLatin1Char('0')).arg(dia, 2, 10, QLatin1Char('0'));
            const QString numero = QStringLiteral("%1").arg(++numeros[tipo], 6, 10, QLatin1Char('0'));
            double monto = 0;
            for (const Linea &l : lineas) monto += l.debito;
            // The first months are reviewed; the rest wait for the review mark.
            const int id = conn.scalar(insEnc, {tipo, numero, fecha, concepto, ref, nit, monto,
                                                mes <= 6 ? QStringLiteral("S") : QStringLiteral("N")})
                               .toInt();
            int item = 0;
            for (const Linea &l : lineas) {
                ++item;
                const QVariantList p{id, item, QString::fromLatin1(l.cuenta), l.tercero ? QVariant(nit) : QVariant(),
                                     concepto, ref, l.debito, l.credito};
                // The same values go to both books, so their lines are identical.
                conn.execute(insLocal, p);
                conn.execute(insNiif, p);
            }
        }
    }
    // Stores the number after the last one used: 96 CD vouchers leave 000097 and 48 CE vouchers
    // leave 000049.
    for (auto it = numeros.cbegin(); it != numeros.cend(); ++it)
        conn.execute(QStringLiteral("UPDATE PREFIJOS_CONTA SET PREF_NUMERO = ? WHERE TICO_COD = ? AND PRCO_PREF = '01'"),
                     {QStringLiteral("%1").arg(it.value() + 1, 6, 10, QLatin1Char('0')), it.key()});
    tra.commit();
}

static RegistroDemo registro(520, &comprobantes);
} // namespace
