#pragma once
// Cash data module: the hand-over fields through which other windows open the treasury viewers.
// One global instance, fdmcja. Its found-document slots (types 45, 54/62, 55, 61, 63 to 68)
// live in Tfdm's slots.

#include <QObject>
#include <QString>

class Tfdmcja : public QObject
{
    Q_OBJECT
public:
    Tfdmcja();
    ~Tfdmcja() override;

    // The opened viewer reads and clears them.
    QString id_recibo, id_recibo_provisional, id_egreso;
    // The opened print reads and clears them.
    QString id_impr_recibo, id_impr_egreso, id_impr_reciprov;
    // What the cash-receipt print adds to the received total; 0 at start-up.
    double valor_adicional_recibo = 0;
};

extern Tfdmcja *fdmcja;
