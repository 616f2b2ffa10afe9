#pragma once
// Print of a stock document on the layout print engine: over the print rows of any document,
// the lines of its voucher in both books and the item names every stock print shares
// (numbering, dates, totals, copy name, article lookups, accounting items). A document kind
// (entry, exit, transfer) adds its print-row query, its annulled flag and its own names.

#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"
#include "printing/variantesmotor.h"

#include <QHash>
#include <QImage>
#include <QList>
#include "printing/filaimpresion.h"
#include <functional>

class FbConnection;

class ImpresionInventario : public ImpresionDocumento
{
public:
    ImpresionInventario(FbConnection &conn, int tipo, qint64 id);

    // Reads the print rows, the annulled flag, the sums and the voucher lines of both books.
    void cargue();
    // F2 (the document's prefix) or F10 (the base prefix "0000"): the layout, the setup step when
    // previews are configured, the stamp of an annulled document, the copy count of a completed
    // print. "No se encontró el formato de impresión." when the layout does not exist.
    TrabajoImpresion::Resultado imprima(bool prefijo_base = false);

    // Run settings: the application folder (where "anulado.bmp" lives), a PDF file to write
    // straight to, and a hook on the report system before the run (destination, tests).
    QString carpeta;
    QString archivo_pdf;
    std::function<void(SistemaReporte &)> preparar;

    int tipo() const { return m_tipo; }
    qint64 id() const { return m_id; }
    bool anulado() const { return m_anulado; }
    virtual QString prefijo() const;  // the layout prefix of F2 (the document's prefix)
    QString prefijo_formato() const { return m_prefijoFormato; } // the layout prefix of the last run
    int paginas() const { return m_paginas; }
    const SistemaReporte &sistema() const { return m_sistema; }

    // The stamp drawn over an annulled document when "anulado.bmp" cannot be read.
    static QImage marca_anulado();

    // What the member differs by (posting sections, copies, F10, branch data, drawings, logo,
    // preview); a member sets it in its constructor.
    const VariantesMotor::VarianteInventario &variante() const { return m_variante; }

    // The entry's and exit's figures: the lines' net totals and VAT summed in the header, the
    // total as the net plus VAT plus consumption tax, each the sum of the stored lines.
    CifrasImpresion cifras() const override;

    // Company items from the user's branch or the company, the logo at its own size.
    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;

    // The engine's accounting block.

protected:
    // The kind's print rows ("SELECT * FROM IMPR_...(?)" with the id) and annulled flag.
    virtual QString consulta_filas() const = 0;
    virtual QString consulta_anulado() const = 0; // empty: the kind is never annulled
    // The values of the rows query (the id) and the rows' column that names the layout prefix.
    virtual QVariantList parametros_filas() const { return {m_id}; }
    virtual QString columna_prefijo() const { return QStringLiteral("PREF"); }
    // Job title of the run.
    virtual QString titulo() const = 0;
    // Title of the pages in the program's preview (the job title unless the kind names them apart).
    virtual QString titulo_paginas() const { return titulo(); }
    // The engine's options for the kind (stamps are added by imprima).
    virtual OpcionesMotor opciones() const;
    // The voucher's lines are printed (entries and exits).
    virtual bool con_contabilidad() const { return m_variante.contabilidad; }
    // The kind's last settings of the print step (its printer rule) before the run.
    virtual void ajuste(TrabajoImpresion &) const {}
    // What the kind does after each run (the exit's labels).
    virtual void despues_imprimir(TrabajoImpresion::Resultado) {}

    // Third party, warehouse and VAT totals of the entry and exit prints.
    void vocabulario_tercero_bodega();
    // The last cost of the lines and its total (exit and transfer prints).
    void vocabulario_ultimo_costo();

    double m_sumIva = 0, m_sumCant = 0;
    VariantesMotor::VarianteInventario m_variante;

private:
    void vocabulario_comun();

    bool m_anulado = false;
    QString m_prefijoFormato;
    QString m_copia;
    QVariantList m_sucursal; // name, address and phones of the user's branch; empty without one
    int m_paginas = 0;
    SistemaReporte m_sistema;
};
