#pragma once
// Tfconsremiprov ("Consulta de remisión proveedor"): one saved supplier remission, read-only,
// over TConsRemiProv: print (F2, the consult closes with the print), posting ("F11:Contabilidad",
// not for an annulled remission), notes of the remission or of a line, the copy into the stock
// company ("Replica Inv") and the price review of its articles ("F10:Revisar Precios").

#include "purchases/consremiprov.h"
#include "shell/ui/consultadocumento.h"

class DbGrid;
class QGroupBox;
class QPushButton;
class Tfrevisionprecios;

class Tfconsremiprov : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconsremiprov(QWidget *parent = nullptr);
    TConsRemiProv &consulta() { return m_core; }
    bool abierta() const { return m_abierta; }
    DbGrid *grilla() const { return m_grid; }
    QPushButton *boton_contabilidad() const { return m_bContabil; }
    QPushButton *boton_replica() const { return m_bReplica; }
    QPushButton *boton_revision() const { return m_bRevision; }

    void imprimir();
    void contabilizar() { contabilice([this] { return m_core.contabilice(); }, m_bContabil); }
    void notas(bool de_linea);
    void revisar_precios();
    Tfrevisionprecios *panel_revision() const { return m_revision; }

private:
    void cree();

    TConsRemiProv m_core;
    bool m_abierta = false;
    DbGrid *m_grid = nullptr;
    QGroupBox *m_panel = nullptr;
    QPushButton *m_bContabil = nullptr, *m_bReplica = nullptr, *m_bRevision = nullptr;
    Tfrevisionprecios *m_revision = nullptr;
};
