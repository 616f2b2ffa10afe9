#pragma once
// One saved purchase order (type 23) as its consult shows it: the supplier and warehouse names,
// the goods before taxes and the net to pay, the supplier's minimum order, the send to the
// warehouse-management service as a document to receive, and the related company an order
// placed with it can be copied into as a customer order there. The window never saves.

#include "shell/consultatipo.h"
#include "shell/exportawms.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariantList>

class TConsOrdenComp : public TConsultaTipo
{
    Q_OBJECT
public:
    static constexpr int kTipo = 23;
    explicit TConsOrdenComp(QObject *parent = nullptr);
    ~TConsOrdenComp() override;

    Apertura abra(qint64 id) override;
    using TConsultaTipo::abra;

    QString proveedor() const { return m_proveedor; }
    QString bodega() const { return m_bodega; }
    double pedido_minimo() const { return m_minimo; }
    bool aprobada() const { return texto(QStringLiteral("ORDC_APROBADO")) == QLatin1String("S"); }
    // "Suma Mercancía:" (line totals less their VAT and the two food taxes) and "Neto a pagar:".
    double suma_mercancia() const;
    double neto_pagar() const;
    // A line's subtotal: its total less VAT and consumption tax.
    double subtotal(int fila) const;

    // The related company: the configured third party, its servers, and whether this order is
    // placed with it (the group "Replicar como pedido" shows).
    QStringList servidores() const { return m_servidores; }
    bool relacionada() const { return m_relacionada; }
    // "Conectar": the replication connection on `servidor`; unreachable, the order is queued
    // under that server's related company and reported. Connected, the related company's
    // customer-order prefixes and points of sale (id, name) are read. The connection closes with
    // the consult.
    bool conecte(const QString &servidor);
    bool conectada() const { return m_conectada; }
    QStringList prefijos_pedido() const { return m_prefijos; }
    QList<QPair<int, QString>> puntos_venta() const { return m_puntos; }
    void desconecte();

    // "F11:WMS": the CrearDocumentos envelope, every text value cleaned by WMSencode and then
    // XML-escaped.
    struct DatosWms
    {
        QString prefijo, numero, nit, contacto;
        QDate fecha;
        QList<QPair<QString, double>> lineas; // article, quantity
    };
    DatosWms datos_wms() const;
    static QString sobre_wms(const DatosWms &d, const QString &espacio);
    Texportawms::Resultado envie_wms();
    static QString archivo_log_wms() { return QStringLiteral("\\Compras\\LOGRESTWMS.TXT"); }

private:
    QString m_proveedor, m_bodega;
    double m_minimo = 0;
    QStringList m_servidores, m_prefijos;
    QList<QPair<int, QString>> m_puntos;
    bool m_relacionada = false, m_conectada = false;
};
