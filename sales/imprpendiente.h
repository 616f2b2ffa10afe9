#pragma once
// The pending-delivery print (type 40) on the layout print engine: the rows of impr_pendiente at
// a cut-off date, only the lines still pending when asked, its sums, the header and line items
// ("PASAN" by "TOTAL PENDIENTE", line amounts in number style, drawings in the header passes
// only); one rendering a press, without copies, audit row or PDF.

#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"

#include <functional>

class FbConnection;

class ImprPendiente : public ImpresionDocumento
{
public:
    // `corte`: "yyyy/MM/dd" (empty: today); `solo_saldo`: only the lines with something pending.
    ImprPendiente(FbConnection &conn, qint64 id, const QString &corte, bool solo_saldo);

    bool imprimir_ceros = false;
    bool observaciones_memo = false;
    bool previsualizar = false;
    bool formato_base = false;
    std::function<void(SistemaReporte &)> preparar;

    bool abra();
    bool anulado() const { return m_anulado; }
    QString prefijo() const;
    QString numero() const;
    QString corte() const { return m_corte; }
    // One rendering; true when it printed. `cerrar`: the form closes afterwards.
    bool imprima(bool *cerrar = nullptr);

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    // Its own detail names: each row asks detalle().
    ItemDetalle resuelva_detalle(const QString &nombre) override { return VocabularioDocumento::resuelva_detalle(nombre); }
    OpcionesMotor opciones() const;
    // The pending lines add up to the pending balance, all the lines to the document's total.
    CifrasImpresion cifras() const override;

private:
    QString m_corte;
    bool m_solo_saldo = false, m_anulado = false;
    double m_peso = 0, m_cant = 0, m_cantp = 0, m_dtoit = 0;
    std::optional<Formato> m_formato; // the layout of the rendering under way
};
