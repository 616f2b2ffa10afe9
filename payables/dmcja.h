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
    // The cash receipt the receipt print opens (it reads and clears it).
    QString id_impr_recibo;
    // An amount the receipt print adds to the received total; nothing gives it another value.
    double valor_adicional_recibo = 0;
};

extern Tfdmcja *fdmcja;
