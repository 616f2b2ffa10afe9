#pragma once
// The consults of saved purchase documents over TConsultaCompra: Tfconsfactcomp ("Consulta
// factura de compra") and its twin Tfconsdevolcomp ("Consulta devolución en compra"), one window
// for both; Tfnotascredito2 ("Consulta Descuentos en Cuenta") and Tfnotasdebito2 ("Consulta
// Cargos en Cuenta"), one window for both notes. Everything shown is read-only.

#include "purchases/consultacompra.h"
#include "shell/ui/consultadocumento.h"
#include "shell/ui/ventanas.h"

#include <QHash>
#include <QWidget>

class DbGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tfrevisionprecios;

class VentanaConsultaCompra : public TfconsultaDocumento
{
    Q_OBJECT
public:
    VentanaConsultaCompra(const TConsultaCompra::Definicion &def, QWidget *parent);
    TConsultaCompra &consulta() { return m_core; }
    bool abierta() const { return m_abierta; }
    DbGrid *grilla() const { return m_grid; }
    QGroupBox *panel_linea() const { return m_panel; }
    QPushButton *boton_contabilidad() const { return m_bContabil; }

    void imprimir();
    // F9: the invoice's article labels.
    void rotulos();
    void contabilizar() { contabilice([this] { return m_core.contabilice(); }, m_bContabil); }
    // "F10:Rev. Precios": the price review of the invoice's articles.
    void revisar_precios();
    Tfrevisionprecios *panel_revision() const { return m_revision; }
    void muestre_panel();
    // "F12:Notas": the notes of this document.
    void abra_notas();

private:
    void cree();
    void muestre_linea();
    bool factura() const { return m_core.definicion().tipo == 21; }

    TConsultaCompra m_core;
    bool m_abierta = false;
    DbGrid *m_grid = nullptr;
    QGroupBox *m_panel = nullptr;
    QLabel *m_anulado = nullptr, *m_auditoria = nullptr;
    QLineEdit *m_ultCosto = nullptr, *m_articulo = nullptr;
    PanelLinea m_linea;
    QPushButton *m_bContabil = nullptr;
    Tfrevisionprecios *m_revision = nullptr;
};

class Tfconsfactcomp : public VentanaConsultaCompra
{
    Q_OBJECT
public:
    explicit Tfconsfactcomp(QWidget *parent = nullptr);
};

class Tfconsdevolcomp : public VentanaConsultaCompra
{
    Q_OBJECT
public:
    explicit Tfconsdevolcomp(QWidget *parent = nullptr);
};

class VentanaNotaProveedor : public TfconsultaDocumento
{
    Q_OBJECT
public:
    VentanaNotaProveedor(const TConsultaCompra::Definicion &def, QWidget *parent);
    TConsultaCompra &consulta() { return m_core; }
    bool abierta() const { return m_abierta; }
    QGroupBox *bases_iva() const { return m_bases; }
    QGroupBox *articulos() const { return m_articulos; }
    DbGrid *grilla() const { return m_grid; }
    QPushButton *boton_contabilidad() const { return m_bContabil; }

    void imprimir();
    void contabilizar() { contabilice([this] { return m_core.contabilice(); }, m_bContabil); }

private:
    bool credito() const { return m_core.definicion().tipo == 52; }

    TConsultaCompra m_core;
    bool m_abierta = false;
    DbGrid *m_grid = nullptr;
    QGroupBox *m_bases = nullptr, *m_articulos = nullptr;
    QPushButton *m_bContabil = nullptr;
};

class Tfnotascredito2 : public VentanaNotaProveedor
{
    Q_OBJECT
public:
    explicit Tfnotascredito2(QWidget *parent = nullptr);
};

class Tfnotasdebito2 : public VentanaNotaProveedor
{
    Q_OBJECT
public:
    explicit Tfnotasdebito2(QWidget *parent = nullptr);
};
