#pragma once
// "Consulta de factura de venta": a thin view over ConsFactVenta. F2 prints (Tfimprfactura),
// F7 the crossings, F11 the posting, F12 the notes, F8 the labels, "Replica Inv" and "Replica Fac"
// the copies into related companies, "F7:Reg.WEB" (shown with its address set) the web replica;
// Esc closes. Buttons of forms the program does not have yet
// are disabled.

#include "printing/consfactventa.h"

#include <QHash>

#include <QWidget>
#include <memory>

class ClientDataSet;
class DbGrid;
class QLabel;
class QPushButton;

class Tfconsfactventa : public QWidget
{
    Q_OBJECT
public:
    explicit Tfconsfactventa(QWidget *parent = nullptr);
    ~Tfconsfactventa() override;

    ConsFactVenta &consulta() { return m_consulta; }
    DbGrid *grilla() const { return m_grilla; }
    QLabel *etiqueta(const QString &nombre) const;
    QPushButton *bImprimir, *bContabilidad, *bNotas, *bRotulos, *bCruces, *bReplicaInv, *bReplicaFac, *bReplicaWeb, *bSalir;

    void imprimir();
    void cruces();
    void contabilizar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestre();
    QLabel *campo(const QString &nombre, const QString &texto = QString());

    ConsFactVenta m_consulta;
    std::unique_ptr<ClientDataSet> m_lineas;
    DbGrid *m_grilla = nullptr;
    QHash<QString, QLabel *> m_campos;
    bool m_abierta = false;
};
