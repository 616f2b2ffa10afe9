#include "invoicing/consventa.h"

#include "catalog/dmart.h"
#include "platform/dberror.h"
#include "shell/dm.h"

#include <stdexcept>

namespace {
TConsultaTipo::Definicion de_venta(TConsultaTipo::Definicion d)
{
    d.operaciones_registro = {QStringLiteral("I"), QStringLiteral("U")};
    return d;
}
} // namespace

TConsVenta::TConsVenta(Definicion definicion, QObject *parent)
    : TConsultaTipo(de_venta(std::move(definicion)), parent), m_tipo(m_def.tipo), m_enc(tipo_documento().raiz),
      m_lin(tipo_documento().raiz_detalle)
{
    encabezado.setObjectName(QStringLiteral("CFactura"));
    lineas.setObjectName(QStringLiteral("CDetalle"));
}

TConsVenta::~TConsVenta() = default;

TConsVenta::Apertura TConsVenta::protegida(const std::function<Apertura()> &paso)
{
    return FbConnection::guarded(paso).value_or(Apertura::Error);
}

TConsVenta::Figuras TConsVenta::figure(const LineaVenta &l, const QString &iva) const
{
    Figuras f;
    f.prneto = l.prneto;
    if (!l.articulo.isEmpty() && !l.unidad.isEmpty()) {
        fdmart->utilidad_doc(l.articulo, l.unidad, fecha(), l.cantidad, l.prneto, f.costo, f.utilidad, iva);
        fdmart->peso_y_volumen(l.articulo, l.unidad, l.cantidad, f.peso, f.volumen);
    }
    return f;
}

TotalesVenta::Sumas TConsVenta::sumas(bool con_consumo_nacional) const
{
    TotalesVenta::Sumas s;
    double d1 = 0, d2 = 0, d3 = 0, inalc = 0;
    for (const LineaVenta &l : m_reglas->lineas) {
        s.total += l.total;
        s.iva += l.ivamonto;
        s.consumo += l.consumo;
        s.dtos += l.dtomonto * l.cantidad;
        d1 += l.dtom1;
        d2 += l.dtom2;
        d3 += l.dtom3;
        inalc += l.inalcm;
    }
    s.hay_dtos = !m_reglas->lineas.isEmpty();
    if (s.hay_dtos) {
        s.dto1 = d1;
        s.dto2 = d2;
        s.dto3 = d3;
        if (con_consumo_nacional) s.inalc = inalc;
    }
    return s;
}

TConsVenta::Figuras TConsVenta::figuras(int fila) const
{
    return fila >= 0 && fila < m_figuras.size() ? m_figuras[fila] : Figuras();
}

double TConsVenta::prneto(int fila) const
{
    return figuras(fila).prneto;
}

double TConsVenta::peso_total() const
{
    double s = 0;
    for (const Figuras &f : m_figuras) s += f.peso;
    return s;
}

double TConsVenta::volumen_total() const
{
    double s = 0;
    for (const Figuras &f : m_figuras) s += f.volumen;
    return s;
}

double TConsVenta::utilidad_total() const
{
    double s = 0;
    for (const Figuras &f : m_figuras) s += f.utilidad;
    return s;
}

void TConsVenta::prepare_consulta()
{
    fdm->tipo_doc_consulta = QString::number(m_tipo);
    fdm->id_doc_consulta = QString::number(m_id);
}
