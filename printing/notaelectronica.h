#pragma once
// What the prints of electronic notes (customer debit and credit notes, the sales returns' credit
// note) print of their electronic state: the note's unique code and the seven-line QR text that
// ends with the tax authority's lookup address, its test site only in test mode.

#include "printing/motorimpresion.h"

#include <QDate>
#include <QString>

namespace NotaElectronica {

struct DatosQr
{
    QString prefijo, numero;  // the number is written without its leading zeros
    QString nit_facturador;   // the company's tax id
    QString nit_adquiriente;  // the customer's
    QDate fecha;
    QString hora;             // the note's creation time as registered (empty: none)
    double monto = 0;         // the note's base amount
    QString codigo;           // the note's unique code
    bool pruebas = false;     // the lookup site of the test environment
};

// "NroFactura=ND123", "NitFacturador=", "NitAdquiriente=", "FechaFactura=" date and time,
// "ValorTotalFactura=", "CUFE=", "URL=" address + code; lines joined by CR LF, none after the last.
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
