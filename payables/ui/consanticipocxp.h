#pragma once
// "Consulta Anticipos": one saved supplier advance over TConsAnticipoCxp, every box read-only,
// with "Total" and "Neto:"; F2 prints (and reads the advance again), Esc closes.

#include "payables/consanticipocxp.h"
#include "shell/ui/consultadocumento.h"

class QLabel;

class Tfconsanticipocxp : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconsanticipocxp(QWidget *parent = nullptr);

    TConsAnticipoCxp &consulta() { return m_core; }
    QLabel *anulado() const { return m_anulado; }
    QLabel *auditoria() const { return m_auditoria; }

    void imprimir();

private:
    void cree();
    void muestre();

    TConsAnticipoCxp m_core;
    QLabel *m_anulado = nullptr, *m_auditoria = nullptr;
};
