#pragma once
// One saved purchase or payables document as its consult form shows it: the id taken from its
// hand-over field (read once and cleared), the access check, the header and its lines, the
// registration line, the annulment reason, the figures the form computes, and F11 (its voucher,
// or the posting through its interface and the review). The form stores nothing of it.

#include "accounting/contabilizacion.h"
#include "platform/clientdataset.h"
#include "shell/tipodocumento.h"

#include <QDate>
#include <QObject>
#include <functional>

class TConsultaCompra : public QObject
{
    Q_OBJECT
public:
    // The consult's own access and text; tables, columns and hand-over come from the kind's row.
    struct Definicion
    {
        int tipo = 0;
        QString modulo;        // access module and option
        int opcion = 0;
        QString no_encontrado;
        std::function<int(const QString &prefijo)> interfaz;    // the interface choice
        std::function<int(int id, int interfaz, const QDate &fecha)> contabilice;
    };
    static const Definicion &factura();
    static const Definicion &devolucion();
    static const Definicion &nota_credito();
    static const Definicion &nota_debito();

    explicit TConsultaCompra(const Definicion &definicion, QObject *parent = nullptr);
    const Definicion &definicion() const { return m_def; }
    // The kind's row: tables and column stems (FACO: FACO_ANULADO, FACO_NUMERO ...).
    const TipoDocumento &tipo_documento() const { return *m_k; }

    enum class Apertura { Abierta, SinAcceso, NoEncontrada };
    Apertura abra();
    // The document `id` (tests and the copy forms, without the hand-over field).
    Apertura abra(qint64 id);

    ClientDataSet encabezado, lineas;
    qint64 id() const { return m_id; }
    QString texto(const QString &campo) const { return encabezado.text(campo).trimmed(); }
    double numero(const QString &campo) const { return encabezado.value(campo).toDouble(); }
    QString prefijo() const { return texto(QStringLiteral("PREF_PRE")); }
    QString numero_documento() const { return texto(m_k->raiz + QStringLiteral("_NUMERO")); }
    QString columna_fecha() const { return m_k->raiz + QStringLiteral("_FECHA"); }
    QDate fecha() const { return encabezado.value(columna_fecha()).toDate(); }
    bool anulado() const;
    QString auditoria() const { return m_auditoria; } // "ID:" + id + " Registro: " + date-hour-user
    QString razon() const { return m_razon; }

    // Sum of a line column.
    double suma(const QString &campo) const;
    // Line figures: the subtotal without taxes and the total at the negotiated cost, with VAT
    // and consumption tax when the prices exclude taxes.
    static double subtotal_linea(double total, double iva, double consumo, double impba, double impup);
    static double total_costoneg(double cant, double costoneg, double ivaporc, double consumo, bool imptos_incluidos);
    // Invoice and return: goods before taxes and what is left to pay after withholdings.
    double suma_mercancia() const;
    double neto_pagar() const;
    // The article's cost the day before the document (0 when none).
    double ultimo_costo(const QString &articulo) const;
    // Supplier notes: the amount shown, the total with taxes and the net (the CREE withholding
    // only for a note dated before "FECHA AUTORETENEDOR DE RETENCION CREE").
    double monto_nota() const;
    double total_nota() const;
    double neto_nota() const;

    // F11: the voucher in the editor, or the posting and its review.
    Tcontabilizacion::Accion contabilice();

private:
    Definicion m_def;
    const TipoDocumento *m_k;
    qint64 m_id = 0;
    QString m_auditoria, m_razon;
};
