#pragma once
// The production order print: the order with its components and routing ("Produccion"), and
// with the receipts recorded against it ("ProduccionE"), on the banded-report layer from the
// project "Reportes\documentos.rav" of the application's "inventario" folder (a built-in
// project when the file is missing). The two print dialogs differ only in their options.

#include "printing/reportebandas.h"
#include "printing/sistemareporte.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class TImpresionProduccion
{
public:
    struct Opciones
    {
        QString clase;               // window class
        int margen_ancho = 125;      // left allowance of its position
        bool email = true;           // "F12:Email" (no action)
        bool limpia_orden_impr = false; // takes the order from Tfdmpro.id_orden_impr (else from the kind's slot)
    };
    static Opciones captura(); // Tfimprproduccion, after a capture
    static Opciones vista();   // Tfimprordproduccion, after a change

    explicit TImpresionProduccion(Opciones opciones);
    const Opciones &opciones() const { return m_op; }

    // Takes the id (from Tfdmpro.id_orden_impr or the kind's slot, either cleared) and reads the
    // three row sources.
    void abra();
    QString id;
    QList<QVariantMap> produccion, montaje, entradas;

    // "ProduccionE" when the order has receipts, else "Produccion".
    QString informe() const { return entradas.isEmpty() ? QStringLiteral("Produccion") : QStringLiteral("ProduccionE"); }
    // The user of the order's first audit row, else the current user.
    QString usuario() const;
    QString titulo() const;

    // Application folder of the project file; a hook on the report system before the run.
    QString carpeta;
    std::function<void(SistemaReporte &)> preparar;
    SistemaReporte::Resultado imprima();
    int paginas() const { return m_paginas; }
    QString error() const { return m_error; }

    static QByteArray proyecto_incluido();

private:
    Opciones m_op;
    int m_paginas = 0;
    QString m_error;
};
