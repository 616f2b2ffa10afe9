#pragma once
// "Plan Unico de Cuentas": the national chart of the company's kind, the picker of the
// new-account form and the creation of the marked accounts ("Crear Seleccionados").

#include "accounting/puc.h"
#include "shell/ui/listabusqueda.h"

#include <optional>

class Tfpuc : public VentanaListaBusqueda
{
    Q_OBJECT
public:
    explicit Tfpuc(QWidget *parent = nullptr);
    // The picker: opened modally with "Enter:Selecciona" shown; the row chosen, none on a
    // cancellation (Esc, or "Crear Seleccionados").
    static std::optional<FilaPuc> elija(QWidget *desde);
    // The codes of the marked rows, in the grid's order.
    QStringList marcados() const;
    // F11: CREE_CUENTA_PUC for each marked row, then the window closes without a pick.
    void CrearSeleccionados();

private:
    std::optional<FilaPuc> *m_destino = nullptr;
};
