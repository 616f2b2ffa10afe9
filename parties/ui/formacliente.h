#pragma once
// The editors of the customer record, shared by "Nuevo cliente" and "Modificar cliente": the
// third party on top, then the tabs "Cartera", "Contactos", "Sucursales", "Impuestos",
// "Contabilización", "Clasificacion" and "Instrucciones". Each editor writes its field through
// RegistroCliente (so the rules run) and shows what the record holds.

#include "parties/ui/formaregistro.h"

class ClientDataSet;
class DbGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class RegistroCliente;

class FormaCliente : public FormaRegistro
{
    Q_OBJECT
public:
    FormaCliente(int modo, QWidget *parent);
    ~FormaCliente() override;

    RegistroCliente &core() { return *m_core; }
    DbGrid *grilla_sucursales() const { return m_gSucursales; }
    DbGrid *grilla_contactos() const { return m_gContactos; }

    void Grabar() override;
    void Responsabilidades();

protected:
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    QHBoxLayout *fila_botones() const { return m_fila; }
    QGridLayout *rejilla_tercero() const { return m_gTercero; }
    QGridLayout *rejilla_cartera() const { return m_gCartera; }
    virtual void tras_grabar() {}
    // On activation: the catalogs re-read, a city waiting for the current branch.
    virtual void activada();
    void refresque() override;
    void llene_listas();
    EdicionTercero &registro() override;
    ClientDataSet &detalle() override;
    void ponga_detalle(const QString &columna, const QVariant &valor) override;
    void catalogo_cerrado() override { activada(); }
    // A choice list shown over the window under its field (over it when there is no room below).
    void despliegue(QListWidget *lista, QWidget *campo);
    // Column widths by the field's length (a short code narrow, a name or address wide), set once.
    static void anchos_por_campo(DbGrid *g, const ClientDataSet &ds);

    RegistroCliente *m_core;
    QLabel *m_registro = nullptr;
    DbGrid *m_gSucursales = nullptr;
    QList<QPair<QString, QString>> m_gruposCobro; // the branch grid names each one
    DbGrid *m_gContactos = nullptr;
    QPlainTextEdit *m_memo = nullptr;

private:
    QGridLayout *m_gTercero = nullptr;
    QGridLayout *m_gCartera = nullptr;
    QHBoxLayout *m_fila = nullptr;
    bool m_enMarco = false;
};
