#pragma once
// Print of a cash receipt on its layout (type 61, the receipt's prefix or "0000" after F10): the
// receipt with the documents it paid, its means of payment, the lines of its voucher in both
// books and its crosses as five detail sources walked in step; the customer's balances, the copy
// name and the watermark of an annulled receipt. After a print it opens the deposits made from
// the receipt one by one; "F12:Email" mails the PDF to the customer through the one delivery.

#include "printing/entregadocumento.h"
#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"
#include "printing/variantesmotor.h"

#include <QDate>
#include <functional>

class FbConnection;

class ImprReciCaja : public ImpresionDocumento
{
public:
    // Its means of payment add up to the total received.
    CifrasImpresion cifras() const override
    {
        CifrasImpresion c;
        c.sumas = {{QStringLiteral("PAGO MONTO"), QStringLiteral("TOTAL RECIBIDO")}};
        return c;
    }
    ImprReciCaja(FbConnection &conn, qint64 id);

    // The six sources, the annulled mark, the deposits and the user's branch.
    void cargue();

    // F2 (the receipt's layout) or F10 (the "0000" layout from then on). A print that found its
    // layout opens the deposits (when `con_consignaciones`) unless it wrote the e-mail's PDF; a
    // completed print to the printer counts a copy under "CAJA".
    TrabajoImpresion::Resultado imprima(bool prefijo_base = false);
    // "F12:Email": the receipt's PDF to the customer's address, from the user's own account.
    EntregaDocumento::Resultado email();
    // Whether the last e-mail ran its print (a refused account or recipient runs none).
    bool correo_imprimio() const { return m_correoImprimio; }

    // Run settings: the application folder (where "anulado.bmp" lives and the PDF is written),
    // a hook on the report system before the run (destination, tests), and the deposit print the
    // window installs (it receives the deposit's id).
    QString carpeta;
    std::function<void(SistemaReporte &)> preparar;
    bool con_consignaciones = true;
    std::function<void(int consignacion)> imprima_consignacion;
    // The amount added to the received total (Tfdmcja.valor_adicional_recibo; 0 by default).
    double valor_adicional = 0;

    bool anulado() const { return m_anulado; }
    bool encontrado() const { return !m_filas.isEmpty(); }
    QString prefijo() const;
    QString numero_recibo() const;
    QString nit() const;
    const QList<int> &consignaciones() const { return m_consignaciones; }
    QString prefijo_formato() const { return m_prefijoFormato; }
    int paginas() const { return m_paginas; }
    const SistemaReporte &sistema() const { return m_sistema; }
    // The form waits for further copies ("CAJA", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS
    // COPIAS DEL DOCUMENTO" is "SI").
    bool esperar() const;
    // "Recibo de Caja No " + prefix + number + ".PDF" in the application folder.
    QString archivo_correo() const;

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;

    static QString sin_correo_cliente() { return QStringLiteral("El cliente no tiene una dirección de correo electrónico registrada."); }

private:
    void vocabulario();
    QDate fecha() const;

    VariantesMotor::VarianteDocumento m_variante;
    int m_docs = 0, m_pagos = 0, m_cruces = 0, m_contable = 0, m_niif = 0;
    bool m_anulado = false;
    bool m_base = false;
    QString m_archivoPdf;
    bool m_correoImprimio = false;
    QString m_prefijoFormato;
    QString m_copia;
    int m_nroitems = 0;
    QList<int> m_consignaciones;
    QVariantList m_sucursal; // name, address and phones of the user's branch; empty without one
    int m_paginas = 0;
    SistemaReporte m_sistema;
};
