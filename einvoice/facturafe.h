#pragma once
// The sales invoice as every provider sees it, read once from its print rows and the invoice's
// own row: header, buyer, lines with their taxes, totals by rate and the notes. The provider
// composers map it to their formats and read no print row by column name. The credit note, the
// customer note and the support document reuse its parts and add what they have of their own.

#include "einvoice/compositoresfe.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

struct DocumentoFE;
class FbConnection;

namespace ComposicionFE {

// A customer note's currency, one for its print, its request and its QR: foreign only when the
// note names a currency other than the company's (TIPOS_MONEDA code 0) and carries an exchange
// rate other than 0 and 1; otherwise the company's at rate 1, whatever rate the note holds.
struct MonedaNotaFE
{
    bool extranjera = false;
    QString iso = QStringLiteral("COP"); // TIMO_CODISO of the named currency when foreign
    QString nombre;                      // TIMO_NOMBRE when foreign ("DOLARES"): the amounts in words
    double trm = 1;
};
MonedaNotaFE moneda_nota_cliente(FbConnection &conn, bool debito, qlonglong id);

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
    QVariant punto_venta;   // PUNTOVTA: the point of sale's id
    QString nit_punto_venta; // that point of sale's own customer (PUNTO_VENTA.TERC_NIT)
    QString tipo_fe;        // FACT_TIPOFE: the invoice's operation type (trimmed)
    QString sucursal;       // SUCUR: the customer's branch
    QString paciente;       // PACIENTE: the detail customer
    QString periodo_inicio, periodo_fin; // FECINI, FECFIN
    QString despacho, remision, pedido; // DESPACHO, REMISION, PEDIDO as printed
    QString condiciones_pago;           // CONTCRED
    // The remissions and orders the invoice consolidates (prefix and number, joined with ",").
    QString remisiones, pedidos;
    // The document row's currency (TIPOS_MONEDA.TIMO_CODISO, empty without one) and its rate
    // (FACT_TRM when not null; DEVT_TRM when the currency is found).
    QString moneda_iso;
    std::optional<double> trm_factura;
    // The numbering's resolution as the invoice's notes name it ("Res. DIAN ... Rango del ...").
    QString texto_resolucion;
    // That numbering (TIDO_COD 31, the prefix and AUTORIZACION): its dates and bounds as stored.
    QDate autorizacion_fecha, autorizacion_vence;
    QString autorizacion_inicial, autorizacion_final;
    // The prefix's numbering whose range holds the number is a contingency one (AUTO_CONTINGENCIA 'S').
    bool contingencia = false;
    // The payment form's DIAN code when MEDIOS_PAGO_DIAN holds it.
    QString medio_pago_registrado;
    // The address and telephones of the prefix's branch (PREFIJOS.SUCU_ID other than 0), as stored;
    // empty without one.
    QString direccion_sucursal, telefonos_sucursal;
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
    QString municipio;         // that city's municipality code (CIUD_CODPT)
};

// The buyer: its id as printed, its contact data, its third party and its city.
struct ParteFE
{
    QString nit, dv, telefono;           // NIT, DV, TELEFONO
    QString direccion, contacto, celular; // DIRECCION, CONTACTO, CEL of the print
    QString fax;                          // FAX
    QString nombre;                      // NOMCLIENTE as printed
    TerceroFE tercero;
    // The detail customer (PACIENTE) as a third party and its city; empty without one.
    TerceroFE detalle;
    Ciudad ciudad_detalle;
    // The customer's branch (SUCUR) and its city (CIUDAD_SUCURSAL, read when the branch names one).
    SucursalFE sucursal;
    Ciudad ciudad_sucursal;
    // The third party and city of its accounting id (TERC_NITCONTA) when that is another id.
    TerceroFE contable;
    Ciudad ciudad_contable;
    Comprador fiscal;                    // its kind, id type, responsibilities, regime, municipality
    Ciudad ciudad;                       // CIUDAD_TERCERO
    QString pais_id;                     // TERCEROS.PAIS_ID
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
    bool excluido_articulo = false;           // the article's VAT rate (ARTICULO.TAIV_COD) is excluded
    double inalc_articulo = 0;                // ARTICULO.ARTI_INALC: the article's national consumption rate
    // The principal of the invoice's line of the same number: the invoice's own, a return's
    // invoice's; empty without one.
    MandanteFE mandante_factura;
    TerceroFE tercero_mandante;               // MANDANTE as a third party; empty without one
    // The article's smallest fixed price other than 0 (PRECIOS_ARTICULO), read for a line
    // without price that is not given away; 0 without one.
    double precio_fijo = 0;
    QString tarifa;                           // TARIFA: its VAT rate code
    bool tarifa_excluida = false;             // that code is excluded (TARIFA_IVA.TAIV_EXCLUIDO 'S')
    double cantidad = 0;                      // CANT
    double precio = 0, precio_sin_iva = 0;    // PRUNIT, PRSINIVA
    double precio_referencia = 0;             // PRECIOREF
    double precio_neto = 0;                   // PRNETO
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
    // The print's SUMA<k> and IVA<k> of the rate's first code k in TARIFA_IVA (1 to 8; none else).
    BaseIva primer_codigo;
};

struct RetencionFE
{
    double porcentaje = 0, monto = 0;
};

// A row of the VAT rate table (TARIFA_IVA).
struct CodigoIvaFE
{
    QString codigo;        // TAIV_COD, trimmed
    double porcentaje = 0; // TAIV_PORC
    QString excluido;      // TAIV_EXCLUIDO, trimmed ("S" excluded, "N" not)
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
    // Every rate of TARIFA_IVA, highest first; the table itself.
    QList<TarifaFE> tarifas;
    QList<CodigoIvaFE> tabla_iva;
    // The invoice's lines given away whole (FADE_DTOPORC 100) by their VAT rate: their list price
    // in the invoice's factor, less their VAT when the prices include it.
    QMap<double, double> gratis;
    // The lines given away whole, all rates: their list price and their VAT in the factor.
    SumaIva gratis_todas;
    // The invoice's lines at an excluded rate without national consumption tax: their TOTAL; the
    // lines' amounts before taxes (TOTAL less VAT, sugary, ultra-processed, consumption and national
    // consumption taxes) at rates not excluded, and of the lines with national consumption tax.
    double excluido_detalle = 0, base_no_excluida = 0, base_inalc_detalle = 0;
    // The lines with consumption tax summed by article (in article order): quantity and tax; the
    // quantity of the bag article ("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR"): the
    // invoice's lines of it with consumption tax, all the return's.
    struct ConsumoArticulo
    {
        QString articulo;
        double cantidad = 0, consumo = 0;
    };
    QList<ConsumoArticulo> consumo_articulos;
    double cantidad_bolsas = 0;
    // With a sugary-drinks tax: the print's largest unit value and summed quantity of it (the
    // invoice's IMPR_FACTURA in pesos, a return's lines). With an ultra-processed tax: the lines'
    // TOTAL less that tax and VAT, and its largest rate.
    double azucarada_unidad = 0, azucarada_cantidad = 0;
    double ultraprocesado_base = 0, ultraprocesado_tasa = 0;
    // The rate's base and VAT; zero for a rate the table does not hold.
    TarifaFE tarifa(double porcentaje) const;
    // The codes of a rate; whether a code is excluded ("S").
    QStringList codigos(double porcentaje) const;
    bool excluida(const QString &codigo) const;
    // The codes of rate 0 other than "0" that are not excluded; the print's sums over them, with SUMAEX
    // in the base unless code "0" is excluded (suma_iva's exige).
    QStringList codigos_cero() const;
    SumaIva cero(bool exige = false) const;
    // A rate's sums with its lines given away whole in its base.
    SumaIva con_gratis(double porcentaje, bool exige = true) const;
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
    QString impreso;        // FACTURA: the invoice as the return's print names it (trimmed)
    QString codigo_devolucion; // DEVT_CUFE: the return's own record of the invoice's code (trimmed)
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
    QString nombre_impreso;    // NOMTERCERO: the buyer's name as the return prints it
    // The return's numbering (type 33) whose range holds its number: AUTO_NUMERO (trimmed; empty
    // without one), its dates and its bounds as stored.
    struct Numeracion
    {
        QString resolucion, inicial, final_;
        QDate fecha, vence;
    };
    Numeracion numeracion;
    // The returned invoice's numbering (type 31 of its prefix whose range holds its number), its
    // number as stored.
    Numeracion numeracion_factura;
    // The return's lines: their TOTAL less their national consumption tax.
    double base_inalc_lineas = 0;
    // The invoice's payment: FACT_CONTADO 'S', the DIAN code of its payment form (by its id), its
    // order (FACT_ORDENCLI); none without the invoice row.
    struct Pago
    {
        bool contado = false;
        QString medio_dian, orden;
    };
    std::optional<Pago> pago;
    // The return is its invoice whole: it has the reference and the invoice's total (as
    // currency values); the discrepancy of a partial return or one without reference is 1.
    bool completa() const;
};

// A customer debit or credit note, read once from its print row and its own row: its one line
// with its taxes and withholdings, its period date and kind, its amount split by rate, its creation
// time, its numbering, its currency, the customer and the invoice it modifies.
struct NotaClienteFE
{
    bool debito = true;
    EmisorFE emisor;
    // The print row.
    QDate fecha, vence;   // FECHA, VENCE
    QString concepto;     // CONCEPTO: the line's description
    QString observacion;  // OBS
    QString telefono, celular, contacto, direccion; // TEL, CEL, CONTACTO, DIR
    QString nombre;       // NOMBRE as printed (not trimmed)
    QString cobrador, nombre_cobrador; // COBR_COD, COBR_NOM
    QString cufe_impreso; // CUFE: the modified invoice's code as printed
    QString sinref;       // SINREF as printed ("S" without reference, "N" with it)
    double monto = 0;     // MONTO: the line's amount before taxes
    double iva_porc = 0, iva = 0;       // IVAPORC, IVAMONTO
    double descuento_porc = 0, descuento = 0; // DTOPORC, DTOMONTO
    // DTOP, DTOM: the debit note's foot discount, and both as printed ("" without the column).
    double descuento_pie = 0;
    QString descuento_pie_porc_impreso, descuento_pie_impreso;
    QString fax;          // FAX
    QString monto_impreso, iva_impreso, iva_porc_impreso, total_impreso; // MONTO, IVAMONTO, IVAPORC, TOTAL as text
    QString descuento_porc_impreso, descuento_impreso;                   // DTOPORC, DTOMONTO as text
    double total = 0, extra = 0, adicional = 0; // TOTAL, EXTRA, ADICIONAL
    double pagar = 0;     // TOTALPAGAR: the total less the withholdings
    double azucarada = 0;               // IMPBA
    double ultraprocesado = 0, ultraprocesado_porc = 0; // IMPUPM, IMPUPP
    RetencionFE fuente, iva_retenido, ica; // RTFTE*, RTIVA*, RTICA*: percent and amount
    // The note's own row.
    QString hora;      // AUDI_HORA of the creation record as hh:mm:ss; empty without one
    QString hora_registro; // the same in its text form (h:mm:ss)
    QDate periodo;     // <t>FECFAC
    QString tipo;      // <t>TIPO, the note's kind
    QString discrepancia; // NCTI_TIPO of that kind
    // The split: exempt, then the bases and VAT at 19, 5 and 16 %.
    double exento = 0, base[3] = {0, 0, 0}, iva_tarifa[3] = {0, 0, 0};
    // The numbering authorisation of the note (empty when none matches).
    QString resolucion, resolucion_fecha, resolucion_vence, resolucion_inicial, resolucion_final;
    bool con_resolucion = false;
    // The currency's ISO code and rate (moneda_nota_cliente): COP at 1 unless the note names a
    // foreign currency (<t>MONEDA) and a rate; its name for the amounts in words.
    QString moneda = QStringLiteral("COP");
    double trm = 1;
    QString nombre_moneda;
    bool moneda_extranjera = false;
    // FACTELE: the invoice the note modifies as prefix + 8-digit number, and its FACTURAS row.
    QString factele, prefijo_factura, numero_factura;
    bool referencia = false; // FACTELE given and the note not marked without reference (SINREF)
    bool factura_existe = false;
    QString factura_cufe, factura_uuid, factura_formap_dian;
    QDate factura_fecha;
    bool factura_contado = true;
    // The invoice as the notes name it: with "IMPRIMIR REPORTES DE COMPROBANTES Y CONSECUTIVOS CON
    // CEROS A LA IZQUIERDA" on, its prefix and number without zeros; else FACTELE as printed.
    QString factura_enviada;

    // The customer (the print data's NIT), its third party and its city; and the id it is sent
    // under (its accounting id when it has one) with that id's third party and city.
    QString nit;
    TerceroFE cliente;
    Comprador fiscal; // the customer's kind, id type, responsibilities, regime and municipality
    Ciudad ciudad;
    QString nit_envio;
    TerceroFE tercero_envio;
    Ciudad ciudad_envio;
    QString pais_iso; // the customer's country (PAISES.PAIS_CODISO)

    // A note that refers to an invoice the company does not hold is not sent: the error says so.
    void exija_factura(const DocumentoFE &doc) const;
};
NotaClienteFE lea_nota_cliente(const DocumentoFE &doc);

// One line of a purchase invoice or return.
struct LineaSoporteFE
{
    bool vacia = false;                  // ITEM null: the row of a document without lines
    QString articulo, descripcion;       // ARTICULO, ARTIDES
    double cantidad = 0, precio = 0;     // CANT, PRUNIT
    std::optional<double> precio_sin_iva_impreso; // PRSINIVA, when the print data has it
    double subtotal = 0, total = 0;      // SUBTOTIT (before taxes), TOTAL
    double iva_porc = 0, iva = 0;        // IVAPORC, IVAITMONTO
    double consumo = 0;                  // CONSUMO
    double descuento_porc = 0, descuento = 0; // DTOITPORC, DTOITMONTO
};

// One VAT rate of TARIFA_IVA and the print data's sums at its place in the prints (TAIV_ORDIMP:
// SUMA<place>, IVA<place>); 0 for a rate without a place or a column.
struct TarifaSoporteFE
{
    QString codigo;        // TAIV_COD
    double porcentaje = 0; // TAIV_PORC
    bool excluido = false; // TAIV_EXCLUIDO 'S'
    QString lugar;         // TAIV_ORDIMP; empty without one
    double base = 0, iva = 0;
};

// The document a purchase return or a supplier credit note adjusts.
struct AjustadoSoporteFE
{
    QString impreso;            // FACTURA (return), DOCSOPORTE (credit note) as printed
    QString codigo_impreso;     // CUDSFAC: the returned invoice's code as printed
    QDate fecha_impresa;        // FECHAFAC, FECHADS
    int tipo_impreso = 0;       // TIPODS: the adjusted document's type (credit note)
    // The frame's reference (the numbering's opening found it).
    QString referencia_prefijo, referencia_numero, referencia_codigo;
    // The return's invoice row (DVCO_FACID).
    struct Factura
    {
        QString prefijo, numero, codigo; // PREF_PRE, FACO_NUMERO, FACO_NRONDE
        QDate fecha;                     // FACO_FECHA
        double total = 0;                // FACO_TOTAL
        bool impuestos_incluidos = false; // FACO_IMPTOS 'S'
    };
    std::optional<Factura> factura;
    // The credit note's adjusted document looked up by the frame's reference when the print has
    // no date: by its type (TIPODS 51 a debit note), and as a purchase invoice.
    QDate fecha_soporte, fecha_factura;
    // As the documents name it: the return's invoice row, else the frame's reference, else the
    // printed name (its last six characters the number); its name as sent (prefix and number
    // without zeros), its code and date; found: the return's invoice row with a date, the credit
    // note's reference.
    QString prefijo, numero, nombre, codigo;
    QDate fecha;
    bool encontrado = false;
};

// A purchase-side document (support document 21, purchase return 24, supplier credit 52 and
// debit 51 notes), read once from its print rows, its own row, the supplier and its numbering.
struct SoporteFE
{
    int tipo = 21;
    bool nota() const { return tipo == 52 || tipo == 51; }
    bool ajuste() const { return tipo == 24 || tipo == 52; }
    EmisorFE emisor;
    bool prueba = false;        // sent to the provider's test environment
    // The header.
    QString prefijo, numero;    // PREF (notes PREFIJO), NUMERO as printed
    QDate fecha, vence;         // FECHA, VENCE
    QString hora;               // the creation record's AUDI_HORA as hh:mm:ss; empty without one
    QString observacion;        // OBS as printed (not trimmed)
    QString concepto;           // CONCEPTO: the note's description
    QString tipo_nota;          // IDTIPONE: the credit note's correction concept, else its kind's
    bool simplificado = false;  // SIMPLIFICADO 'S'
    std::optional<double> items; // NUMITEMS (notes ITEMS), when the print data has it
    // The supplier as printed and as its third party, its city and whether it is resident.
    QString nit, dv;            // NIT; DV, or the supplier's without the column
    QString nombre_impreso;     // NOMTERCERO (notes NOMBRE)
    QString telefono, celular, direccion; // TELEFONO, CEL, DIRECCION (notes TEL, CEL, DIR)
    TerceroFE proveedor;
    Ciudad ciudad;
    bool residente_proveedor = false;       // PROVEEDORES.PROV_RESIDENTE 'S'
    std::optional<bool> residente_impreso;  // RESIDENTE 'S'; none when the print has no value
    // The numbering of its type and prefix whose range holds the number (bounds as integers).
    bool con_autorizacion = false;
    QString autorizacion_numero, autorizacion_inicial, autorizacion_final;
    QDate autorizacion_fecha, autorizacion_vence;
    // The currency: a note's own (TIPOS_MONEDA code and rate as stored, 0 without one), else COP at 1.
    QString moneda = QStringLiteral("COP");
    double trm = 1;
    // Prices with their taxes included: the document's own row, and the one its prices come
    // from (the returned invoice's for a return).
    bool impuestos_incluidos = false, impuestos_incluidos_factura = false;
    // The totals.
    double subtotal = 0;         // SUBTOTAL (the invoice and the return)
    double monto = 0;            // MONTO: a note's amount before taxes
    double iva_porc = 0;         // IVAPORC: a note's rate
    double total_iva = 0;        // IVAMONTO
    double total = 0;            // TOTALFAC (notes TOTAL)
    double pagar = 0;            // TOTALPAGAR
    double extra = 0;            // EXTRA
    double consumo = 0;          // TOTCONSUMO
    double azucarada = 0;        // TOTIMPBA (notes IMPBAMONTO)
    double ultraprocesado = 0, ultraprocesado_porc = 0; // TOTIMPUP (notes IMPUPMONTO), IMPUPPORC
    double descuento = 0, descuento_porc = 0, adicional = 0; // DTOMONTO, DTOPORC, ADICIONAL
    std::optional<double> descuento_impreso, descuento_porc_impreso, adicional_impreso; // the same, when printed
    double descuento_nota[4] = {0, 0, 0, 0}; // DTO1M .. DTO4M: the debit note's discounts
    double base_retencion_nota = 0; // BASERTFTE, else MONTO
    RetencionFE fuente, iva_retenido, ica; // RTEFTE*, RTEIVA*, RTEICA* (notes RTFTE*, RTIVA*, RTICA*)
    // The VAT: SUMAEX, every rate's sums, and the tiers exempt, 19 %, 5 %, 16 % (bases) with the
    // VAT of the last three: the invoice's and return's by each rate's place counted once, a
    // note's BASE0 .. BASE3 and IVA1 .. IVA3 (without them its amount at its rate).
    double excluido = 0;
    QList<TarifaSoporteFE> tarifas;
    double base[4] = {0, 0, 0, 0}, iva[3] = {0, 0, 0};
    QList<LineaSoporteFE> lineas;
    AjustadoSoporteFE ajustado;

    // The base and VAT of the rates that meet a condition.
    template <class Condicion> SumaIva sume(Condicion condicion) const
    {
        SumaIva s;
        for (const TarifaSoporteFE &t : tarifas)
            if (condicion(t)) s.base += t.base, s.iva += t.iva;
        return s;
    }
};
// The print rows' part of the document (no lookups): the frame's reader and hand-made rows.
SoporteFE lea_filas_soporte(int tipo, const QList<QVariantMap> &filas);
SoporteFE lea_soporte(const DocumentoFE &doc);

// A print row's line subtotal before its line discounts, to four decimals (the print's
// SUBTOTITLSINDTO: the print computes its column with it).
double subtotal_sin_descuento(const QVariantMap &fila);
// The same from the row's SUBTOTIT, CANT, DTOITMONTO, DTOIT1M, DTOIT2M and DTOIT3M.
double subtotal_sin_descuento(const QVariant &subtotit, const QVariant &cant, const QVariant &dtoitmonto, const QVariant &dtoit1m,
                              const QVariant &dtoit2m, const QVariant &dtoit3m);

// The invoice of the document's print rows (doc.datos) and its FACTURAS row.
// The issuer as the main window and the configuration give it.
EmisorFE lea_emisor();
FacturaFE lea_factura(const DocumentoFE &doc);
// The credit note of the document's print rows and its return row (the family's table).
NotaFE lea_nota(const DocumentoFE &doc);

} // namespace ComposicionFE
