#pragma once
// Print of a purchase order (type 23) on its layout: the order's print rows (IMPR_ORDENCMP) for a
// range of warehouses, or one page set per warehouse with its own PDF file; the copy count under
// "COMPRAS"; the order's PDF mailed to the supplier through the one document delivery; and its
// print rows exported to a file.

#include "printing/entregadocumento.h"
#include "printing/impresioncompras.h"

class ImprOrden : public ImpresionCompras
{
public:
    ImprOrden(FbConnection &conn, qint64 id);

    // The warehouse range as the two lookups show it (both empty: "0" to "zz"), and one page set
    // per warehouse.
    QString desde, hasta;
    bool por_bodega = false;

    // Reads the annulled flag and the rows of the range.
    void cargue();
    // Rows of one warehouse range (SumCant follows them).
    void cargue_rango(const QString &primera, const QString &ultima);
    // The range the command prints.
    QPair<QString, QString> rango() const;

    // "F12:Email": the order's PDF to the supplier from the user's own account.
    EntregaDocumento::Resultado correo();
    // The message of the e-mail (recipients, subject, CR LF body); the press is set by correo().
    DocumentoEntrega mensaje();

    // "F5: Exportar": the rows of all warehouses, written in the chosen kind (0 txt, 1 csv, 2 htm,
    // 3 rtf, 4 xls) to the name with its extension added when its last three letters are not it.
    static QString filtro_exportacion();
    static QString nombre_exportacion(const QString &nombre, int tipo);
    bool exporte(const QString &nombre, int tipo, QString *error = nullptr);

    // <application folder>\Orden compra No <prefix><number>.PDF, and a warehouse's file with
    // "-Bod" and its code before ".PDF".
    QString archivo_orden() const;
    QString archivo_bodega(const QString &bodega) const;

    double suma_cantidades() const { return m_sumCant; }

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    QString modulo_copias() const override { return QStringLiteral("COMPRAS"); }
    QString nombre_copia() override;
    QString prefijo_formato() const override;
    void corra_comando() override;

private:
    void vocabulario();
    double m_sumCant = 0;
    QString m_prefijoOrden, m_numeroOrden;
};
