#pragma once
// "Consulta de factura de venta" without its window: the invoice read through the sales data
// module's queries, its display totals as a function of the loaded rows, its audit line, and
// the hand-overs of its keys (print, posting, crossings). Nothing is written back.

#include "catalog/replica.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class ClientDataSet;
class FbConnection;

class ConsFactVenta
{
public:
    // The window's lines data set: the invoice's lines as read, by item (statement and id set).
    void prepare_lineas(ClientDataSet &ds) const;
    explicit ConsFactVenta(FbConnection &conn);

    // Reads and clears Tfdmfact.id_factura; false after the message when there is no invoice.
    bool abra();
    bool abra(const QString &id);

    QString id;
    QVariantMap factura;          // FACTURAS row
    QList<QVariantMap> lineas;    // FACTURAS_DETALLE rows, with PRNETO
    QVariantMap salud;            // FACTURAS_SALUD row (empty: none)
    QString auditoria;            // "ID:" + id + " Registro: " + the newest registration
    bool anulada = false;
    QString razon_anulacion;

    // What the window shows below the lines.
    struct Totales
    {
        double suma_total = 0, suma_iva = 0, suma_inalcm = 0, suma_base = 0, suma_cajas = 0;
        double subtotal = 0;       // "Suma Mercancía:" / "Ingresos propios:"
        double consumo = 0;        // "I. Nal al consumo:" when responsible for it
        double ingresos_terceros = 0;
        double neto = 0;           // "Neto a pagar:"
        double cambio = 0;         // "Cambio:"
        QString medio_pago;        // "Medio pago:"
        QString convenio;
        QString tercero_flete;     // "Tercero flete:" NIT and name
        QString termino_entrega;   // "F entrega:"
    };
    // The settings that take part: dates of the withholding rules, the third-party income group,
    // the consumption-tax responsibility.
    struct Reglas
    {
        QDate fecha_cree, fecha_ica, fecha_retenciones;
        bool responsable_impoconsumo = false;
        double ingresos_terceros = 0; // income of the group's lines (read by the caller)
        bool grupo_terceros = false;
    };
    static Totales totales(const QVariantMap &factura, const QList<QVariantMap> &lineas, const Reglas &reglas);
    Totales totales() const;
    Reglas reglas() const;
    // Net unit price of a line: empty with a quantity of 0.
    static QVariant precio_neto(const QVariantMap &linea);

    // Which optional columns and fields the settings show (the lines grid's column numbers
    // 0-28, and names of fields: "flete", "pronto_pago", "ingresos_terceros", "anticipo",
    // "registro_web", "decreto", "consumo", "garantia", "ultraprocesados", "bebidas", "convenio",
    // "descuentos_adicionales", "orden_compra", "autorizacion_servicio", "vale", "tasa", "cotizacion",
    // "pedido", "remision", "fechas", "entrega").
    struct Visibles
    {
        QList<bool> columnas = QList<bool>(29, true);
        QHash<QString, bool> campos;
        bool campo(const QString &n) const { return campos.value(n, false); }
    };
    Visibles visibles() const;

    // The panels shown on request.
    struct PesoVolumen
    {
        double peso = 0, volumen = 0; // "Kg", "dm3"
    };
    PesoVolumen peso_volumen() const;
    struct Utilidad
    {
        QString articulo, unidad;
        double cantidad = 0, precio_neto = 0, costo = 0, utilidad = 0;
    };
    QList<Utilidad> utilidades() const;
    QVariantMap bases_iva() const; // BASES_DOCUMENTO(31, id)
    // Shift+F12: the pending delivery of a line (document number and item), both empty when none.
    QPair<QString, QString> pendiente(int linea) const;
    // The health-sector codes by name ("FASS_MODPAGO", "FASS_COPLAN", "FASS_TIPOOPER", "FASS_CAUSANOCONT").
    static QString nombre_salud(const QString &campo, const QString &codigo);

    // F12: the notes form's hand-over (as the crossings'). F8: the label form's, false when the
    // invoice has no marked article. The customer button: the customer edit form's. Shift+F6:
    // the article of line `linea` for its additional data.
    void entregue_notas() { entregue_cruces(); }
    bool entregue_rotulos();
    void entregue_cliente();
    bool entregue_articulo(int linea);

    // F2: the print form's hand-over (the send-now flag is left as the caller set it); false
    // after the access message.
    bool entregue_impresion();
    // After the print form: the invoice's stored unique code read again (the form may have sent it).
    QString relea_cufe();
    // F7 and the related numbers: the crossings form's hand-over.
    void entregue_cruces();
    // F11: the invoice's posting through the sales interface and the posting review; the
    // voucher's consecutive, 0 when nothing was posted.
    int contabilice();
    // The voucher of an invoice already posted (its ENCO_CONSEC), and how the window opens it in
    // the voucher editor.
    QString voucher_existente;
    std::function<void(const QString &consec)> abrir_comprobante;

    // "Replica Fac": the invoice into the companies REPLICA_VENTAS lists for its prefix and point
    // of sale, once each (sought under the prefix the copy gets); unreachable ones are queued.
    // The copies made.
    int replique_factura();
    // "Replica Inv": the invoice's stock movement as a stock exit of the stock company, once; the
    // new exit's id, 0 when none was made (an unreachable company is queued).
    int replique_existencias();
    static TReplica::MapaDocumento mapa_factura(FbConnection &conn);

    static QString sin_acceso() { return QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."); }
    static QString no_encontrada() { return QStringLiteral("No se encontró la factura a consultar"); }

private:
    FbConnection &m_conn;
};
