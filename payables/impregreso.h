#pragma once
// Print of a disbursement (type 62) on its layout, or on the bank's cheque layout (type 72) when
// it is paid from a bank and the settings ask for it, with an extra cheque for one configured
// bank account: the documents paid, the payments, the voucher lines of both books and the
// cross-offs printed side by side, the logo before the first header, empty numbers as zero, one
// copy count under "CAJA".

#include "printing/entregadocumento.h"
#include "printing/impresioncompras.h"

#include <optional>

class ImprEgreso : public ImpresionCompras
{
public:
    ImprEgreso(FbConnection &conn, qint64 id);

    // What it was paid with adds up to its total: the cash payments' sum plus the bank's amount.
    CifrasImpresion cifras() const override
    {
        CifrasImpresion c;
        c.sumas = {{QStringLiteral("PAGO MONTO"), QStringLiteral("TOTAL MONTO CAJA")}};
        // "MONTO MOV. BANCO" is the current payment row's bank amount: it makes up the total only
        // when the disbursement has one bank movement (with more, the total stands against the database).
        int bancos = 0;
        for (const FilaImpresion &f : m_pagos) bancos += f.value(QStringLiteral("MONTOBCO")).isNull() ? 0 : 1;
        if (bancos <= 1) {
            c.subtotal = QStringLiteral("TOTAL MONTO CAJA");
            c.mas = {QStringLiteral("MONTO MOV. BANCO")};
            c.total = QStringLiteral("TOTAL EGRESO");
        }
        c.columnas = {{QStringLiteral("TOTAL EGRESO"), QStringLiteral("SELECT EGRE_MONTO FROM EGRESOS WHERE EGRE_ID = ?")},
                      {QStringLiteral("TOTAL MONTO CAJA"),
                       QStringLiteral("SELECT COALESCE(SUM(EGCA_MONTO), 0) FROM EGRESOS_CAJA WHERE EGRE_ID = ? AND EGCA_ANULADO = 'N'")}};
        return c;
    }

    // F10: the layout of prefix "0000" of the chosen type.
    bool prefijo_base = false;

    // Reads the annulled flag and the five row sources.
    void cargue();
    // The layout the command prints with: (72, the bank's prefix) for a bank payment when
    // "IMPRIMIR CON FORMATO DEL CHEQUE SI EL PAGO ES DEL BANCO" is "SI", else (62, the prefix).
    QPair<int, QString> formato_elegido() const;
    // <application folder>\Tesoreria\Egreso<prefix><number>.PDF, and the extra cheque's own file.
    QString archivo_egreso() const;
    QString archivo_cheque() const;
    // "F12:Email": the disbursement's PDF (and the extra cheque's) to the beneficiary.
    EntregaDocumento::Resultado correo();

    int fuentes() const override { return 5; }
    int filas(int fuente) const override;
    int fuente_de(const QString &nombre) const override;
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    // Its own detail names: each row asks detalle().
    ItemDetalle resuelva_detalle(const QString &nombre) override { return VocabularioDocumento::resuelva_detalle(nombre); }
    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    OpcionesMotor opciones() const override;
    QString modulo_copias() const override { return QStringLiteral("CAJA"); }
    QString nombre_copia() override;
    int tipo_formato() const override { return m_adicional ? m_adicional->first : formato_elegido().first; }
    QString prefijo_formato() const override { return m_adicional ? m_adicional->second : formato_elegido().second; }
    void corra_comando() override;

private:
    QString conf(const char *categoria, const char *propiedad) const;
    Valor detalle_de(const QString &nombre, const ContextoImpresion &c);
    Valor encabezado_de(const QString &nombre, const ContextoImpresion &c);
    QList<FilaImpresion> m_pagos, m_cruces;
    QHash<QString, QList<FilaImpresion>> m_contables;
    std::optional<QPair<int, QString>> m_adicional; // the extra cheque's layout while it prints
};
