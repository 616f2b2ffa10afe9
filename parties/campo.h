#pragma once
// An output field that a service writes into: a column of the caller's own dataset (in edit or
// insert) or a plain value of the caller.

#include <QString>
#include <QVariant>

class ClientDataSet;

class CampoSalida
{
public:
    CampoSalida() = default;
    CampoSalida(ClientDataSet &ds, QString campo) : m_ds(&ds), m_campo(std::move(campo)) {}
    explicit CampoSalida(QVariant &valor) : m_valor(&valor) {}

    bool vacio() const { return !m_ds && !m_valor; }
    void poner(const QVariant &v) const;
    QVariant valor() const;
    QString texto() const { return valor().toString(); }

private:
    ClientDataSet *m_ds = nullptr;
    QString m_campo;
    QVariant *m_valor = nullptr;
};
