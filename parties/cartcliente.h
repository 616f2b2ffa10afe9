#pragma once
// The rules of the customer statement (Tfcartcliente): the open receivables of one customer at a
// cut-off date with ageing, the credit limit and what is available today, the viewer of each
// row, the hand-overs to the payments, notes, orders and history windows, the picks for a note
// or a cash receipt, and the payment reminders by e-mail and through the messaging gateway.

#include "parties/visorescartera.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class ClientDataSet;

class CarteraCliente : public QObject
{
    Q_OBJECT
public:
    // Takes and clears nit_seleccionado; reads modo_consulta and seleccionar_documento.
    explicit CarteraCliente(QObject *parent = nullptr);
    ~CarteraCliente() override;

    ClientDataSet &ds() { return *m_ds; }
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }
    bool consulta() const { return m_consulta; }
    bool seleccionar_documento() const { return m_seleccionar; }
    bool con_moneda() const { return m_conMoneda; }
    bool con_convenio() const { return m_conConvenio; }
    // The customer's branches, preceded by ("0", "Todas...").
    QList<QPair<QString, QString>> sucursales() const { return m_sucursales; }
    QList<QPair<int, QString>> monedas() const;

    QDate corte;
    QString sucursal = QStringLiteral("0");
    int moneda = 0;
    bool por_facturar = false;

    double cupo() const { return m_cupo; }
    double disponible() const { return m_disponible; }
    // Reads the statement with the values above.
    void abra();
    double suma_saldo() const;

    // F4 on the current row (`hay_fila` false: no row).
    VisorCartera consulte();
    // F6/F7: the provisional receipt of the current row (empty class when it has none).
    bool tiene_recibo_provisional() const;
    VisorCartera recibo_provisional();
    // F8, F9, "F11:Pedidos", "Histórico": hand-overs; the window to open.
    QString abonos();
    QString notas();
    QString pedidos();
    QString historico();
    // Enter in pick mode: the current row into the elegido fields.
    bool seleccione();
    // F5 in pick mode: the rows (dataset rows, in selection order) as a consolidation set for a
    // cash receipt; the set id, 0 when nothing was written.
    int seleccione_varios(const QList<int> &filas);
    // A consolidation set of documents (type, id; items numbered from 0 in this order) for a
    // document of type `destino`, in one transaction: its id from CAMBIE_ID_CONS, 0 when nothing
    // was written.
    static int consolide(const QList<QPair<int, qint64>> &documentos, int destino);
    // Double click on the balance column: the latest note of the row's document; 0 when none.
    int nota_de_fila();

    // Reminders. The texts as sent, from the rows listed now.
    QString texto_correo();
    QString texto_whatsapp();
    // The address for the e-mail reminder (empty: "Debe ingresar ..." was shown).
    QString direccion_correo();
    // Fills the e-mail form's hand-over fields; false when the customer has no address.
    bool prepare_correo();
    // "Enviar por correo" of the grid: the attachment and subject hand-over.
    void prepare_envio_adjunto(const QString &archivo);
    // The phone with the configured country prefix; empty: no phone.
    QString telefono_whatsapp();
    // Sends the messaging reminder; false when there is no phone or it failed.
    bool envie_whatsapp();

    static QString texto_sin_correo() { return QStringLiteral("Debe ingresar el correo electrónico del cliente."); }
    static QString moneda_texto(double valor);

private:
    QString texto_mensaje(int id);
    QString recordatorio(bool correo);
    ClientDataSet *m_ds;
    QString m_nit, m_nombre, m_contacto, m_vendedor;
    bool m_consulta = false;
    bool m_seleccionar = false;
    bool m_conMoneda = false, m_conConvenio = false;
    bool m_anticipos = false;
    double m_cupo = 0, m_disponible = 0;
    QList<QPair<QString, QString>> m_sucursales;
};
