#pragma once
// One saved customer order (type 34) as its consult form shows it: the id handed over in its
// kind's slot (read once and cleared), option 61, the header and its lines, the registration line, the
// annulment text, the first document that took it over, each line's cost, profit, weight and
// volume, the line checks and the totals recomputed through the shared sales-line rules, the
// stock check of a quantity, the print hand-over (option 63) and the order's send to the
// warehouse-management service. It stores nothing.

#include "invoicing/consventa.h"
#include "shell/exportawms.h"


class TConsPedido : public TConsVenta
{
    Q_OBJECT
public:
    explicit TConsPedido(QObject *parent = nullptr);
    ~TConsPedido() override;

    static constexpr int kTipo = 34;

    // abra(): hand-over, option 61, the order; the slot is empty afterwards whatever happened.
    using TConsultaTipo::abra;
    Apertura abra(qint64 id) override;

    // The settings the form obeys (columns shown and the line rules' keys).
    struct Ajustes
    {
        bool descuentos_adicionales = false, evento = false, numero_interno = false, descripcion = false,
             bodega = false, factor = false, descuento = false, consumo = true;
        bool validar_existencias = false;
        double maximo_dto1 = 0;
    };
    const Ajustes &ajustes() const { return m_ajustes; }

    QString estado() const { return m_estado; }       // "FACTURADO: FE1" ...; empty: hidden

    // The header as the totals left it.
    const TotalesVenta::Encabezado &totales() const { return m_h; }

    QString referencia(int fila) const override;
    // The grid's file name: "pedido" + prefix + number.
    QString archivo_grilla() const { return QStringLiteral("pedido") + prefijo() + numero(); }

    // The code left by the article search as a new line, priced by the line rules and counted in
    // the totals; never stored. False when it is no article or the order holds its maximum.
    bool agregue_articulo(const QString &codigo);

    // The stock check of a line's quantity (the quantity may become 0).
    void existencia(LineaVenta &l);

    // F2: option 63 (false after the refusal); prepare_impresion also hands the order over to
    // its kind's print.
    bool puede_imprimir() const;
    bool prepare_impresion();

    // "F11:WMS".
    struct DatosWms
    {
        QString prefijo, numero, nit, nombre, orden_cliente, email, contacto, direccion;
        QString pais, nombre_pais, ciudad_cod, departamento, nombre_ciudad;
        QDate fecha, entrega;
        QList<QPair<QString, double>> lineas; // article, quantity
    };
    DatosWms datos_wms() const;
    // The validarSalidas envelope, every value XML-escaped after WMSencode.
    static QString sobre_wms(const DatosWms &d, const QString &espacio);
    Texportawms::Resultado envie_wms();
    static QString archivo_log_wms() { return QStringLiteral("\\Facturacion\\LOGRESTWMS.TXT"); }

private:
    void lea_ajustes();
    void recalcule();
    LineaVenta linea(int fila) const;
    void totales(double referencia_inicial);
    QString busque_estado() const;

    Ajustes m_ajustes;
    QString m_estado;
    double m_referencia = 0;
    QStringList m_mensajes_apertura; // the totals' messages held while the opening posts the lines
    TotalesVenta::Encabezado m_h;
    bool m_exento = false;
    int m_listaCliente = 0;
};
