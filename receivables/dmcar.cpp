#include "receivables/dmcar.h"
#include "shell/dm.h"
#include "shell/modulos.h"

Tfdmcar *fdmcar = nullptr;
VELMORA_REGISTER_DATAMODULE(7, Tfdmcar, fdmcar);

Tfdmcar::Tfdmcar()
{
    fdmcar = this;
}

Tfdmcar::~Tfdmcar()
{
    if (fdmcar == this) fdmcar = nullptr;
}

int Tfdmcar::id_doc(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha)
{
    saldo = rtfte = rtiva = rtica = rcree = 0;
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT NERROR, ID, SALDO, RTFTE, RTIVA, RTICA, RCREE FROM BUSCA_ID_DOC_CARTERA(?, ?, ?, ?, ?)"),
        {tipo, prefijo, numero, nit, fecha.toString(QStringLiteral("yyyy/MM/dd"))});
    if (r.isEmpty() || r.value(0).toInt() != 0) return 0;
    saldo = r.value(2).toDouble();
    rtfte = r.value(3).toDouble();
    rtiva = r.value(4).toDouble();
    rtica = r.value(5).toDouble();
    rcree = r.value(6).toDouble();
    return r.value(1).toInt();
}

double Tfdmcar::saldo_doc_cartera(int tipo, int id, const QDate &fecha)
{
    const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT SALDO FROM SALDO_DOC_CARTERA(?, ?, ?, 1)"),
                                                  {tipo, id, fecha.toString(QStringLiteral("yyyy/MM/dd"))});
    if (r.isEmpty()) return 0;
    double s = r.value(0).toDouble();
    if (tipo == 45) {
        const QVariant reca = fdm->Velmora.scalar(QStringLiteral("SELECT RECA_ID FROM ANTICIPOS_CLIENTE WHERE ANCL_ID = ?"), {id});
        if (reca.toInt() == 0) s = -s;
    }
    return s;
}
