#pragma once
// The editors of the creditor record, shared by "Nuevo acreedor" and "Modificar acreedor": the
// identification on top, then the tabs "Ubicación y pagos", "Clasificación", "Retenciones",
// "Contabilización ", "Contactos" and "Otros datos". Each editor writes its field through
// RegistroProveedor (so the rules run) and shows what the record holds.

#include "parties/ui/formaregistro.h"

class DbGrid;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class RegistroProveedor;

class FormaProveedor : public FormaRegistro
{
    Q_OBJECT
public:
    FormaProveedor(int modo, QWidget *parent);
    ~FormaProveedor() override;

    RegistroProveedor &core() { return *m_core; }
    DbGrid *grilla_contactos() const { return m_gContactos; }
    QLabel *registro() const { return m_registro; }

    void Grabar() override;
    void Responsabilidades();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    QHBoxLayout *fila_botones() const { return m_fila; }
    QGridLayout *rejilla_identificacion() const { return m_gId; }
    virtual void tras_grabar() {}
    void refresque() override;
    void llene_listas();
    EdicionTercero &registro() override;
    ClientDataSet &detalle() override;
    void ponga_detalle(const QString &columna, const QVariant &valor) override;
    void catalogo_cerrado() override { llene_listas(); }

    RegistroProveedor *m_core;
    QLabel *m_registro = nullptr;
    DbGrid *m_gContactos = nullptr;
    QPlainTextEdit *m_obs = nullptr;

private:

    QGridLayout *m_gId = nullptr;
    QHBoxLayout *m_fila = nullptr;
    bool m_enMarco = false;
};
