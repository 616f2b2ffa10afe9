#pragma once
// "Normas NIIF": the standards above and the current standard's items below, kept here and
// picked from here ("Selecciona" hands the item to the standards of an account).

#include "shell/ui/catalogos.h"

class TNormas;

class Tfnormas : public VentanaMaestroDetalle
{
    Q_OBJECT
public:
    explicit Tfnormas(QWidget *parent = nullptr);
    TNormas &normas() { return *m_normas; }
    void Selecciona() override;

protected:
    bool event(QEvent *e) override;

private:
    Tfnormas(TNormas *n, QWidget *parent);
    TNormas *m_normas;
};
