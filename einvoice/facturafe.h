#pragma once
// The sales invoice as every provider sees it, read once from its print rows and the invoice's
// own row: header, buyer, lines with their taxes, totals by rate and the notes. The provider
// composers map it to their formats and read no print row by column name. The credit note, the
// customer note and the support document reuse its parts and add what they have of their own.

#include "einvoice/compositoresfe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantMap>

#include <optional>

struct DocumentoFE;

namespace ComposicionFE {

// The header: numbering, dates, payment, seller, currency and the invoiced period.
struct CabeceraFE
{
    QString prefijo;        // PREF
    QString numero;         // the document's number without leading zeros
    QString autorizacion;   // AUTORIZACION: the numbering resolution
    QDate fecha, vence;     // FECHA, VENCE
    QTime hora;             // HORA
    double dias_vence = 0;  // DIASVENCE
    QString forma_pago;     // FORMAP
    QString medio_pago_dian, medio_pago_nombre; // of the payment form (FORMAS_PAGO)
    bool contado = false;   // FACT_CONTADO 'S'
    QString orden;          // FACT_ORDENCLI: the customer's order
    QString moneda;         // MONEDA as printed
    double trm = 1;         // TRM: the exchange rate, 1 when absent or empty
    double factor = 1;      // FACT_FACTOR: the currency factor, 1 when empty
    QString vendedor, nombre_vendedor; // VENDEDOR, NOMVENDEDOR
    double items = 0;       // NUMITEMS
    QVariant punto_venta;   // PUNTOVTA: the point of sale's id, a lookup key
    QString sucursal;       // SUCUR: the customer's branch
    QString paciente;       // PACIENTE: the detail customer
    QString periodo_inicio, periodo_fin; // FECINI, FECFIN
};

// The issuer: the company of the main window and its configuration keys.
struct EmisorFE
{
    QString nit, nombre, direccion, telefonos; // of the company
    QString dv;                // "DV NIT DE LA COMPANIA"
    QString tipo_id;           // "TIPO DE IDENTIFICACION DE LA COMPANIA"
    QString responsabilidades; // "RESPONSABILIDADES RUT DE LA COMPANIA"
    QString regimen;           // "TIPO DE REGIMEN IVA/INC DE LA COMPANIA"
    QString matricula;         // "NUMERO MATRICULA MERCANTIL DE LA COMPANIA"
    QString postal;            // "CODIGO ZONA POSTAL COMPANIA"
    QString actividad;         // "CODIGO ACTIVIDAD ECONOMICA PRINCIPAL"
    QString nombre_ciudad;     // "CIUDAD COMPANIA"
    // "CODIGO DE CIUDAD A SUGERIR" with its department and name (CIUDADES).
    Ciudad ciudad;
};

// The buyer: its id as printed, its contact data, its third party and its city.
struct ParteFE
{
    QString nit, dv, telefono;           // NIT, DV, TELEFONO
    QString direccion, contacto, celular; // DIRECCION, CONTACTO, CEL of the print
    TerceroFE tercero;
    Ciudad ciudad;                       // CIUDAD_TERCERO
};

// One tax of a line: its base, rate (percent; 0 for the per-unit taxes) and amount.
struct ImpuestoFE
{
    enum Tipo { Iva, Consumo, Bolsa, Ultraprocesado, Azucarada };
    Tipo tipo = Iva;
    double base = 0, tarifa = 0, monto = 0;
};

struct LineaFE
{
    QVariant item;                            // ITEM: the line's number, a lookup key
    QString articulo, descripcion;            // ARTICULO, ARTIDES
    QString referencia, marca, observacion;   // REFITEM, NOMMARCA, OBSITEM
    QString lote, vence_lote;                 // LOTE, VLOTE
    QString mandante;                         // MANDANTE: the principal it is sold for
    QString tarifa;                           // TARIFA: its VAT rate code
    double cantidad = 0;                      // CANT
    double precio = 0, precio_sin_iva = 0;    // PRUNIT, PRSINIVA
    double precio_referencia = 0;             // PRECIOREF
    double subtotal = 0;                      // SUBTOTIT: after the line discount, before taxes
    double subtotal_sin_descuento = 0;        // SUBTOTITLSINDTO as the print computes it
    double total = 0;                         // TOTAL
    double descuento_porc = 0, descuento = 0; // DTOITPORC, DTOITMONTO
    double descuento_factura_porc = 0;        // DTOPORC
    bool descuento_combinado = false;         // any of the invoice and line discounts applies
    double parte_restante = 1;                // the share left after them
    double iva_porc = 0, iva = 0;             // IVAPORC, IVAITMONTO
    double consumo = 0, bolsa = 0;            // CONSUMO, IMPBOLSA: the consumption and bag taxes
    double inalc = 0, inalc_porc = 0;         // INALC, INALCP: the national consumption tax
    double ultraprocesado = 0, ultraprocesado_porc = 0; // ITIMPUPM, ITIMPUPP
    double azucarada = 0, azucarada_cant = 0, azucarada_unit = 0; // ITIMPBA, ITIMPBAC, ITIMPBAU
    // VAT on the subtotal, then the other taxes that are not zero.
    QList<ImpuestoFE> impuestos() const;
};

// The taxable base and VAT of one VAT rate (the print's SUMA<code> and IVA<code> of its codes).
struct TarifaFE
{
    double porcentaje = 0, base = 0, iva = 0;
};

struct RetencionFE
{
    double porcentaje = 0, monto = 0;
};

struct TotalesFE
{
    double subtotal = 0;   // SUBTOTAL: the lines before taxes
    double iva = 0;        // IVAMONTO
    double total = 0;      // TOTALFAC
    double pagar = 0;      // TOTALPAGAR: the total less the withholdings
    double descuento = 0;  // DTOMONTO: the invoice discount
    double descuento_porc = 0; // DTOPORC
    double adicional = 0;  // ADICIONAL: the additional charge
    double extra = 0;      // EXTRA: the extra value (a tip when positive)
    double anticipo = 0;   // ANTICIPO
    double excluido = 0;   // SUMAEX: the base of the excluded lines
    double consumo = 0, bolsa = 0; // TOTCONSUMO, TOTIMPBOLSA
    double inalc = 0, base_inalc = 0; // TOTINALC, SUMAINALC
    double azucarada = 0, ultraprocesado = 0; // TOTIMPBA, TOTIMPUP
    RetencionFE fuente, iva_retenido, ica; // RTEFTE, RTEIVA, RTEICA: percent and amount
    // The print's SUMA<code> and IVA<code> by VAT code.
    BasesIva bases;
    // Every rate of TARIFA_IVA, highest first.
    QList<TarifaFE> tarifas;
    // The rate's base and VAT; zero for a rate the table does not hold.
    TarifaFE tarifa(double porcentaje) const;
};

struct FacturaFE
{
    CabeceraFE cabecera;
    EmisorFE emisor;
    ParteFE comprador;
    QList<LineaFE> lineas;
    TotalesFE totales;
    QString notas; // OBS
};

// The invoice a note refers to: as the note's row and print data name it, and its own row.
struct ReferenciaFE
{
    QString documento;      // DEVT_FACTURA: the invoice's prefix followed by its number in 8 digits
    QString prefijo, numero; // its parts (numero keeps its zeros); empty without an invoice
    QString cufe;           // CUFE of the print data: the invoice's unique code
    QDate fecha;            // FECFACDIAN: its validation date
    bool sin_referencia = false; // DEVT_NOREFDIAN 'S': sent without reference to the invoice
    QVariant id;            // DEVT_FACTID; null without an invoice row
    QString uuid;           // FACT_UUID: the provider's own identifier of the invoice
    std::optional<double> total; // FACT_TOTAL of the invoice row
    // The invoice row itself (DEVT_FACTID): prefix, number, code and date as stored.
    struct Fila
    {
        QString prefijo, numero, cufe;
        QDate fecha;
    };
    std::optional<Fila> fila;
    // The invoice's number as the notes send it: with "IMPRIMIR REPORTES DE COMPROBANTES Y
    // CONSECUTIVOS CON CEROS A LA IZQUIERDA" on, its prefix and number without zeros; else as stored.
    QString numero_enviado() const;
};

// A credit note: the document as an invoice is read, and its invoice.
struct NotaFE
{
    FacturaFE documento;
    ReferenciaFE referencia;
    bool iva_incluido = false; // DEVT_IVAINC 'S'
    // The return is its invoice whole: it has the reference and the invoice's total (as
    // currency values); the discrepancy of a partial return or one without reference is 1.
    bool completa() const;
};

// A print row's line subtotal before its line discounts, to four decimals (the print's
// SUBTOTITLSINDTO: the print computes its column with it).
double subtotal_sin_descuento(const QVariantMap &fila);

// The invoice of the document's print rows (doc.datos) and its FACTURAS row.
// The issuer as the main window and the configuration give it.
EmisorFE lea_emisor();
FacturaFE lea_factura(const DocumentoFE &doc);
// The credit note of the document's print rows and its return row (the family's table).
NotaFE lea_nota(const DocumentoFE &doc);

} // namespace ComposicionFE
