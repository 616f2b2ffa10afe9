#pragma once
// "Salidas de mercancía": the capture of a stock exit on the capture window base, over the exit's
// core (TSalida). The exit adds its reservation ("Reserva:"), its inventory orders ("Orden:"), the lines of an entry
// ("S+F8:Trae Entrada"), the header warehouse's stock of a range ("S+F7:Trae Exist.") and the
// article search's multi-row selection. Shift+F7 and Shift+F8 are not bound: only the buttons act.

#include "stock/salida.h"
#include "stock/ui/capturadocumento.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QGroupBox;
class QLineEdit;

class TFSalidas : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit TFSalidas(QWidget *parent = nullptr);
    ~TFSalidas() override;

    TSalida salida;

    void muestre_entrada();
    void copie_entrada(); // "F2:Copiar" of "Entrada a traer"
    void muestre_existencias();
    QGroupBox *caja_entrada() const { return m_entrada; }
    QGroupBox *caja_existencias() const { return m_existencias; }
    QLineEdit *reserva() const { return m_reserva; }
    QLineEdit *orden() const { return m_orden; }
    // "Replicar como entrada " (shown when "REPLICAR COMO ENTRADA EN OTRA COMPANIA" is "SI").
    QGroupBox *caja_replica() const { return m_replica; }
    void conecte_replica(); // "Continuar"

protected:
    bool abra_documento() override { return salida.abra(); }
    void agregue_encabezado(QGridLayout *enc) override;
    void agregue_cajas(QVBoxLayout *lay) override;
    void agregue_botones(QHBoxLayout *barra) override;
    void llene_listas() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    void despues_grabar() override;

private:
    void reserva_digitada();
    void orden_digitada();
    void busque_ordenes();
    QLineEdit *m_reserva = nullptr, *m_orden = nullptr, *m_entNumero = nullptr;
    QComboBox *m_entPrefijo = nullptr;
    QGroupBox *m_entrada = nullptr, *m_existencias = nullptr, *m_replica = nullptr;
    QComboBox *m_repServidor = nullptr, *m_repPrefijo = nullptr, *m_repBodega = nullptr;
    QLineEdit *m_repNumero = nullptr;
    QCheckBox *m_repGenerar = nullptr;
    QPushButton *m_repConectar = nullptr;
};
