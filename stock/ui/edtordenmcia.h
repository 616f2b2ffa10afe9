#pragma once
// "Consulta de ordenes de mercancía": one saved inventory order on the view window base, printed
// with F2 and sent to the warehouse-management service with "F11:WMS" (a button only). The order
// has no posting, labels or stock copy; its amounts are hidden from users without option 83.

#include "stock/ui/edtdocumento.h"

class Tfedtordenmcia : public TfedtDocumento
{
    Q_OBJECT
public:
    explicit Tfedtordenmcia(QWidget *parent = nullptr);

public slots:
    void Wms();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
