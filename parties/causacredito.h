#pragma once
// The rules of the credit causation viewer (Tfconscausacredito): the causation and its
// instalments, the collectors and prefixes lists, the re-base on an invoice handed over, and the
// annulment (or the administrator's delete of an annulled one) with its reason.

#include <QList>
#include <QObject>
#include <QPair>

class ClientDataSet;

class CausacionCredito : public QObject
{
    Q_OBJECT
public:
    // Reads id_credito (Tfdmfact's causation slot) and opens the causation.
    explicit CausacionCredito(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    ClientDataSet &cuotas() { return *m_cuotas; }
    bool encontrada() const { return m_encontrada; }
    int id() const { return m_id; }
    QString nombre() const { return m_nombre; }
    QList<QPair<int, QString>> cobradores() const { return m_cobradores; }
    QStringList prefijos() const { return m_prefijos; }
    QList<QPair<QString, QString>> sucursales() const { return m_sucursales; }
    bool anulada() const;

    // Activation: a NIT in nit_seleccionado, an invoice in id_factura (nothing is saved).
    void active();

    // F3. Without the reason key: asks and annuls or deletes. With it, `pide_razon()` is true and
    // the window asks the reason, then calls anule(razon).
    bool pide_razon() const { return m_conRazon; }
    // Refused right (message shown): false.
    bool puede_anular();
    // The two branches; the reason lands on the audit row. Re-reads the causation afterwards
    // (a deleted one leaves encontrada() false). False when nothing was done.
    bool anule(const QString &razon = QString());
    static QString texto_sin_razon()
    {
        return QStringLiteral("Debera ingresar una razon por la cual esta anulando/eliminando el documento. Intentelo de nuevo.");
    }

private:
    void lea();
    ClientDataSet *m_ds, *m_cuotas;
    int m_id = 0;
    bool m_encontrada = false;
    bool m_conRazon = false;
    QString m_nombre;
    QList<QPair<int, QString>> m_cobradores;
    QStringList m_prefijos;
    QList<QPair<QString, QString>> m_sucursales;
};
