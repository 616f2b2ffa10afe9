#pragma once
// "Consulta Aplicaciones  Proveedores": one saved supplier application over TConsAplicaCxp,
// read-only, with its applied documents and their sums. F2 prints, "F11:Contabilidad" posts or
// opens the voucher (off for an annulled application), F12 opens the notes, Esc closes.

#include "payables/consaplicacxp.h"
#include "shell/ui/consultadocumento.h"

class DbGrid;
class QLabel;
class QPushButton;

class Tfconsaplicacxp : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconsaplicacxp(QWidget *parent = nullptr);

    TConsAplicaCxp &consulta() { return m_core; }
    DbGrid *grilla() const { return m_grid; }
    QPushButton *boton_contabilidad() const { return m_bContabil; }
    QLabel *anulado() const { return m_anulado; }
    QLabel *auditoria() const { return m_auditoria; }

    void imprimir();
    void contabilizar() { contabilice([this] { return m_core.contabilice(); }, m_bContabil); }
    void abra_notas();

private:
    void cree();

    TConsAplicaCxp m_core;
    DbGrid *m_grid = nullptr;
    QPushButton *m_bContabil = nullptr;
    QLabel *m_anulado = nullptr, *m_auditoria = nullptr;
};
