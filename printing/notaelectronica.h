#pragma once
// What the prints of electronic documents (the sales invoice, the customer debit and credit notes,
// the sales returns' credit note and the purchases' support documents) print of their electronic
// state: the unique code and the QR text, one builder for every family, that ends with the tax
// authority's lookup address, its test site only in test mode.

#include "printing/motorimpresion.h"

#include <QDate>
#include <QString>

namespace NotaElectronica {

// Which electronic document a QR text describes: its keys follow the tax authority's layout for
// the invoice, for the notes (credit and debit notes of sales) and for the support documents of
// purchases (invoice, return and supplier notes).
enum class DocumentoQr { Factura, Nota, Soporte };

struct DatosQr
{
    DocumentoQr documento = DocumentoQr::Nota;
    QString prefijo, numero;  // the number is written without its leading zeros
    QDate fecha;
    QString hora;             // the document's time, "HH:mm:ss" (longer texts are cut to it); empty: none
    QString nit_emisor;       // who issues the document: the company; a support document's seller
    QString nit_receptor;     // the customer; a support document's buyer (the company)
    double valor = 0;         // the amount before taxes
    double iva = 0;           // VAT
    double otros = 0;         // every tax other than VAT (consumption, bags, sugary drinks, ultra-processed)
    double total = 0;
    QString codigo;           // the document's unique code (CUFE, CUDE or CUDS)
    bool pruebas = false;     // the lookup site of the test environment
};

// One "Key: value" line each, joined by LF: number, date (yyyy-mm-dd), time with the -05:00
// offset, the two NITs without their check digits, the amounts with two decimals, the unique code,
// and last the authority's lookup address of the code, with no line end after it.
QString texto_qr(const DatosQr &d);

// The authority's document-lookup site of the setting (production, or test in test mode), without
// a trailing slash.
QString sitio_consulta(bool pruebas);

// Test mode of the electronic documents: ("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO
// FACTURA ELECTRONICA") is "SI".
bool modo_pruebas();

// The "CODIGO QR" item: the QR of the text in a square of 1.5 inches; nothing without a text.
Valor codigo_qr(const QString &texto);

// What the user is told when an electronic note has no unique code yet.
QString sin_codigo(const QString &documento);

} // namespace NotaElectronica
