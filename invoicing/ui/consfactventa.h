#pragma once
// "Consulta de factura de venta": a thin view over ConsFactVenta. F2 prints (Tfimprfactura),
// F7 the crossings, F11 the posting, F12 the notes, F8 the labels, "Replica Inv" and "Replica Fac"
// the copies into related companies, "F7:Reg.WEB" (shown with its address set) the web replica;
// Esc closes. Buttons of forms the program does not have yet
// are disabled.

#include "invoicing/consfactventa.h"
#include "shell/ui/consultadocumento.h"

#include <QHash>

#include <QWidget>
#include <memory>

class ClientDataSet;
class DbGrid;
class QLabel;
class QPushButton;

class Tfconsfactventa : public TfconsultaDocumento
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
    void notas();
    void rotulos();
    void cliente();
    // The panels shown on request, by name: "linea", "peso", "utilidad", "referencia",
    // "pendiente", "bases", "salud".
    QWidget *panel(const QString &nombre) const { return m_paneles.value(nombre); }
    void muestre_panel(const QString &nombre);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void muestre();
    QLabel *campo(const QString &nombre, const QString &texto = QString());
    QWidget *nuevo_panel(const QString &nombre, const QString &titulo, const QString &boton,
                         const QList<QPair<QString, QString>> &campos);
    void aplique_opciones();
    int linea_actual() const;

    ConsFactVenta m_consulta;
    std::unique_ptr<ClientDataSet> m_lineas;
    DbGrid *m_grilla = nullptr;
    QHash<QString, QLabel *> m_campos;
    QHash<QString, QWidget *> m_paneles;
    QPushButton *bCliente = nullptr, *bBases = nullptr, *bSalud = nullptr;
    bool m_abierta = false;
};
