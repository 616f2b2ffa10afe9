#pragma once
// A one-page document printed with a sales invoice (withholding certificate, raffle ticket,
// delivery voucher): one row of its own, drawn in one header pass on its layout by the layout
// engine. The kind names what its own items print; the company, the user's branch and the
// invoice's registration come from the invoice print, as the invoice prints them.

#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"

class ImprFactura;

class AnexoFactura : public ImpresionDocumento
{
public:
    AnexoFactura(ImprFactura &factura, int tipo, FilaImpresion fila);

    // One job on layout (tipo, prefijo): to the PDF file when pdf is given, else to the printer
    // (or the preview when vista), the setup dialog only when previsualizar. The layout's printer
    // and paper apply unless sin_preparacion (the ReteIVA certificate keeps the engine's defaults).
    struct Trabajo
    {
        QString prefijo;
        QString titulo;
        bool previsualizar = false;
        QString pdf;
        bool vista = false;
        bool sin_preparacion = false;
        std::function<void(SistemaReporte &)> preparar;
    };
    TrabajoImpresion::Resultado imprima(const Trabajo &t);

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    Valor detalle(const QString &, const ContextoImpresion &) override { return Valor::nada(); }
    ItemDetalle resuelva_detalle(const QString &nombre) override { return VocabularioDocumento::resuelva_detalle(nombre); }

protected:
    // The kind's own item, or nullopt for a name it does not know.
    virtual std::optional<Valor> propio(const QString &nombre) = 0;
    Valor columna(Valor::Tipo tipo, const char *columna) const;
    Valor texto_o_nada(const QString &t) const;

    ImprFactura &m_factura;
    FilaImpresion m_fila;
};
