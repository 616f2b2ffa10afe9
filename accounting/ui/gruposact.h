#pragma once
// "Grupos de activos": the asset groups (lives, depreciation method) above and the current
// group's subgroups below; "Selecciona" hands the current subgroup to the asset form.

#include "shell/ui/catalogos.h"

class TGruposActivos;

class Tfgruposact : public VentanaMaestroDetalle
{
    Q_OBJECT
public:
    explicit Tfgruposact(QWidget *parent = nullptr);
    TGruposActivos &grupos() { return *m_gr; }
    void Selecciona() override;

protected:
    bool event(QEvent *e) override;

private:
    Tfgruposact(TGruposActivos *gr, QWidget *parent);
    TGruposActivos *m_gr;
};
