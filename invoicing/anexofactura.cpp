/*
 * Prints a one-row annex of an invoice: imprima turns a Trabajo into an engine job that calls back
 * for item values, and encabezado answers from the annex's kind first and from the invoice second.
 */
#include "invoicing/anexofactura.h"

#include "platform/fbconnection.h"
#include "invoicing/imprfactura.h"
#include "printing/variantesmotor.h"

AnexoFactura::AnexoFactura(ImprFactura &factura, int tipo, FilaImpresion fila)
    : ImpresionDocumento(factura.conexion(), tipo, factura.id()), m_factura(factura), m_fila(std::move(fila))
{
}

Valor AnexoFactura::columna(Valor::Tipo tipo, const char *c) const
{
    return valor(tipo, m_fila.value(QString::fromLatin1(c)));
}

Valor AnexoFactura::texto_o_nada(const QString &t) const
{
    return t.isEmpty() ? Valor::nada() : Valor::txt(t);
}

// propio goes first, so a kind can override a name the invoice also knows.
Valor AnexoFactura::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    if (auto v = propio(nombre)) return *v;
    return m_factura.item_compartido(nombre, c);
}

TrabajoImpresion::Resultado AnexoFactura::imprima(const Trabajo &t)
{
    TrabajoImpresion j(m_conn, m_tipo, t.prefijo, *this);
    j.opciones = VariantesMotor::anexo_factura(m_factura.imprimir_ceros);
    j.previsualizar = t.previsualizar;
    j.archivo_pdf = t.pdf;
    j.titulo = t.titulo;
    // A PDF path cancels the preview.
    const bool vista = t.vista && t.pdf.isEmpty(), sin = t.sin_preparacion;
    const auto preparar = t.preparar;
    // Captures copies, so the hook does not depend on this function's locals. The caller's own
    // hook runs last and can overrule both the cleared printer setup and the preview.
    j.preparar = [vista, sin, preparar](SistemaReporte &s) {
        if (sin) {
            s.impresora.clear();
            s.papel.reset();
            s.horizontal = false;
        }
        if (vista) s.destino_predeterminado = SistemaReporte::Vista;
        if (preparar) preparar(s);
    };
    return j.imprima();
}
