#pragma once
// The viewers of the receivables documents the customer inquiries open: one window over the
// receivables consult, each member giving its caption, size, boxes, lines and buttons. F2 prints
// (the notes first store the "Enviar sin referencia a factura" mark), F11 posts or opens the
// voucher, Esc closes; the returned cheque opens the receipt that took it.

#include "receivables/documentoscartera.h"
#include "shell/ui/consultadocumento.h"

#include <memory>

class DbGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfconsultaCartera : public TfconsultaDocumento
{
    Q_OBJECT
public:
    struct Vista
    {
        DocumentosCartera::Documento documento;
        QString clase, titulo;
        QSize tamano;
        int margen_alto = 80, margen_ancho = 80;
        bool contabiliza = true;
    };

    TfconsultaCartera(const Vista &vista, QWidget *parent = nullptr);

    TConsultaCartera &consulta() { return *m_core; }
    bool abierta() const { return m_abierta; }
    QLineEdit *caja(const QString &rotulo) const { return m_cajas.caja(rotulo); }
    QPushButton *boton_contabilidad() const { return m_bContabil; }
    QCheckBox *sin_referencia() const { return m_sinRef; }
    QLabel *anulado() const { return m_anulado; }
    // The debit note's "Bases de IVA" panel and the button that shows it.
    QGroupBox *bases_iva() const { return m_bases; }
    QPushButton *boton_bases() const { return m_verBases; }
    // The advance's tax-id box and branch box; the credit note's list of third parties.
    QLineEdit *nit() const { return m_nit; }
    QComboBox *sucursal() const { return m_sucursal; }
    QComboBox *terceros() const { return m_terceros; }

    void imprimir();
    void contabilizar() { contabilice([this] { return m_core->contabilice(); }, m_bContabil); }
    // The returned cheque: the receipt that took the cheque, in its own viewer.
    void abra_recibo();

    void muestre_bases();
    void oculte_bases();
    // The application's "Cruce cuentas": the payables documents crossed, with the focus on
    // their grid; its "F2:Continuar" (or F2) hides them.
    QGroupBox *panel_cruces() const { return m_cruces; }
    DbGrid *grilla_cruces() const { return m_grillaCruces; }
    void muestre_cruces();
    void oculte_cruces();
    // The advance's tax-id box left: the NIT looked up, the branches of the customer loaded.
    void deje_nit();

private:
    void cree();
    QList<FormaCampos::Campo> campos();
    QComboBox *lista_terceros();
    void cargue_sucursales(const QString &nit, const QString &actual);
    void muestre_nombre(const QString &nombre);

    Vista m_vista;
    std::unique_ptr<TConsultaCartera> m_core;
    bool m_abierta = false;
    QPushButton *m_bContabil = nullptr;
    QCheckBox *m_sinRef = nullptr;
    QLabel *m_anulado = nullptr;
    QGroupBox *m_bases = nullptr, *m_cruces = nullptr;
    DbGrid *m_aplicados = nullptr, *m_grillaCruces = nullptr;
    QPushButton *m_verBases = nullptr;
    QLineEdit *m_nit = nullptr;
    QString m_nit_buscado;
    QComboBox *m_sucursal = nullptr, *m_terceros = nullptr;
};

class Tfconsnotadebicar : public TfconsultaCartera
{
    Q_OBJECT
public:
    explicit Tfconsnotadebicar(QWidget *parent = nullptr);
};

class Tfconsnotacredcar : public TfconsultaCartera
{
    Q_OBJECT
public:
    explicit Tfconsnotacredcar(QWidget *parent = nullptr);
};

class TfaplicacionCaR : public TfconsultaCartera
{
    Q_OBJECT
public:
    explicit TfaplicacionCaR(QWidget *parent = nullptr);
};

class Tfconsanticipocar : public TfconsultaCartera
{
    Q_OBJECT
public:
    explicit Tfconsanticipocar(QWidget *parent = nullptr);
};

class Tfconsdevolucioncheque : public TfconsultaCartera
{
    Q_OBJECT
public:
    explicit Tfconsdevolucioncheque(QWidget *parent = nullptr);
};
