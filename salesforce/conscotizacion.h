#pragma once
// One saved sales quote (type 35) as its consult and change form holds it: the id of
// Tfdmfact.id_cotizacion (read once and cleared), options 51 and 53 and whether another document
// took the quote over, the header and its lines recomputed through the shared sales-line rules
// with the quote's options, the totals, the edits of lines and foot, and the save of header and
// lines in one transaction, each changed row located by its values as read.

#include "invoicing/consventa.h"

#include <QHash>

class TConsCotizacion : public TConsVenta
{
    Q_OBJECT
public:
    explicit TConsCotizacion(QObject *parent = nullptr);
    ~TConsCotizacion() override;

    // Hand-over and option 51, then the quote; the field is empty afterwards whatever happened.
    using TConsultaTipo::abra;
    Apertura abra(qint64 id) override;

    // The settings the form obeys: columns and boxes shown or editable.
    struct Ajustes
    {
        bool descuentos_adicionales = false, modificar_adicionales = false, descripcion = false, factor = false,
             descuento = false, consumo = true, precio_editable = true, lista_editable = true, fecha_editable = true,
             pie_descuento = false, pie_descuento_monto = false, adicional = false, extra = false, tasa_cambio = false,
             boton_descuentos = false, impuesto_nacional = false, validar_existencias = false, pie_igual_suma = false;
        double maximo_dto1 = 0, maximo_pronto_pago = 0;
        // The description's background as configured (a colour name or number; empty: none).
        QString color_descripcion;
    };
    const Ajustes &ajustes() const { return m_ajustes; }

    // Option 53 and no document took the quote over: "F2: Grabar" (else "F2: Imprimir").
    bool grabable() const { return m_derecho && m_destino.isEmpty(); }
    // Option 53: the lines may be edited (a quote taken over cannot be saved all the same).
    bool editable() const { return m_derecho; }
    // The long name of the document that took the quote over; empty when none.
    QString destino() const { return m_destino; }

    // The edits of a line's field (grid row = dataset row) and of a header field, each running
    // its rule, the line arithmetic and the totals; false when refused.
    bool asigne(int fila, const QString &campo, const QVariant &valor);
    bool asigne_encabezado(const QString &campo, const QVariant &valor);
    // A new line at the end (-1 when the quote holds its maximum of lines); a line deleted.
    int nueva_linea();
    void borre_linea(int fila);
    // "%Dto" or "Lista" of a line given to every line.
    void rellene(const QString &campo, const QVariant &valor);
    // "Descuentos": quantity pricing by group and brand.
    void precios_por_grupo();

    // "F2: Grabar".
    enum class Grabacion { Grabada, SinDerecho, Rechazada, Error };
    Grabacion grabe();
    // The field of the header the last refused save points at ("VEND_COD", "COTI_FECHA", "PTVT_ID").
    QString campo_faltante() const { return m_faltante; }

    // The net price of the line as the rules left it.
    double prneto(int fila) const override;
    double impuesto_nacional() const { return m_impuestoNacional; }
    bool descuento_solo_lectura() const { return m_dtoSoloLectura; }
    // Price lists offered for the line's article (code, name).
    QList<QPair<int, QString>> listas(int fila) const;

    QString referencia(int fila) const override;
    QString archivo_grilla() const { return QStringLiteral("cotizacion") + prefijo() + numero(); }
    // F2 without "F2: Grabar" and after a save: the quote into the print form's hand-over.
    void prepare_impresion();

    static constexpr int kTipo = 35;

private:
    void lea_ajustes();
    LineaVenta linea(int fila) const;
    void escriba(int fila, const LineaVenta &l);
    void ponga(ClientDataSet &ds, int fila, const QHash<QString, QVariant> &valores);
    void recalcule();
    void totales();
    void figure(int fila);
    void existencia(LineaVenta &l);
    void mensajes(const TotalesVenta &t);
    TotalesVenta::BaseLinea base(const LineaVenta &l);

    Ajustes m_ajustes;
    bool m_derecho = false, m_cargada = false, m_bloqueo = false;
    QString m_destino, m_faltante;
    double m_impuestoNacional = 0, m_ultimoTotal = 0, m_ultimoSubtotal = 0;
    bool m_dtoSoloLectura = false;
    QHash<QString, TotalesVenta::BaseLinea> m_tasas; // withholding data per article
};
