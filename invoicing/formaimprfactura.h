#pragma once
// The sales-invoice print form without its window: the state and opening of the form (options,
// the invoice's state, its print data, the electronic-invoice frame for the invoice family, the
// closing steps) and its press. The window Tfimprfactura shows this state and hands keys to it.

#include "einvoice/enviofe.h"
#include "invoicing/entregafactura.h"
#include "invoicing/imprfactura.h"
#include "invoicing/prensafactura.h"

#include <memory>

class FbConnection;

class FormaImprFactura
{
public:
    // What the opener hands over (Tfdmfact's fields).
    struct Entrega
    {
        QString id;
        bool recien_grabado = false;
        bool enviar = false;
        bool contingencia = false;
    };

    explicit FormaImprFactura(FbConnection &conn);
    ~FormaImprFactura();

    // The opening: options, state, print data, sending when due, closing steps.
    ResultadoFE abra(const Entrega &e);

    // State of the form after the opening.
    QString id_factura;
    bool recien_grabado = false;
    bool previsualizar = false;
    bool imprimir_vale = false;
    bool formato_por_items = false;
    bool formato_general = false;
    bool anulada = false;
    int copias = 1;
    bool copias_editables = false;
    bool moneda_visible = false, moneda_marcada = false;
    bool imprimir_certificado = false, imprimir_sorteo = false, imprimir_orden_entrega = false;
    // The companion documents' boxes: ticked at opening as the settings say, then as the user leaves them.
    bool certificado_marcado = false, sorteo_marcado = false, vale_marcado = false, orden_marcada = false;
    QString nombre_documento;
    bool cerrar = false; // the opening asks the window to close once shown
    // Why the invoice cannot be printed after its send was due and it has no code (a refusal, a
    // send of another workstation, an outcome not settled); empty: it prints.
    QString sin_impresion;
    // The invoice's unique code after the opening (empty: none).
    QString codigo;
    // The reason for the outcome of a send that left the invoice without its code; empty when it
    // may be printed.
    static QString motivo_sin_impresion(const ResultadoFE &r, const QString &documento);

    bool envio_en_curso() const { return m_envio.envio_en_curso(); }
    ImprFactura *impresion() const { return m_impresion.get(); }
    TEnvioFE &envio() { return m_envio; }
    const ContextoFE &contexto() const { return m_contexto; }

    // One press; F10 first sets the general layout for the rest of the form's life. With
    // generar_pdf the invoice PDF is made and the form stays open.
    ResultadoPrensa prensa(bool generar_pdf = false);
    // The provider's representation of a coded invoice (e-mail, gateway, press): the stored
    // copy, the library's PDF or the state query's file; set by the opening.
    std::function<bool(const QString &pdf)> representacion_proveedor;
    // Opens the article-label form (set by the window).
    std::function<void()> rotulos;

    // "F12:Email" and "F7:Whatsapp": the invoice PDF of a PDF-only press, by e-mail to the
    // customer, through the messaging gateway to the customer's phone.
    EntregaDocumento::Resultado correo();
    EntregaDocumento::Resultado whatsapp();
    // The notice of a registered sale of the last opening (closing steps).
    EntregaDocumento::Resultado aviso = EntregaDocumento::Resultado::NoAplica;

private:
    bool m_sorteo_impreso = false; // the raffle tickets of this opening are out
    // The PDF-only press the deliveries render with, into the file they name.
    EntregaFactura::Impresion impresion_pdf();

    FbConnection &m_conn;
    TEnvioFE m_envio;
    ContextoFE m_contexto;
    std::unique_ptr<ImprFactura> m_impresion;
};
