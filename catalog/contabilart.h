#pragma once
// "Contabilización artículo": an article's own accounts in the local chart (CONTABIL_ARTICULO)
// and the NIIF chart (CONTABIL_ARTICULO_NIIF), the proposal from its group or VAT rate, the save
// of both rows in one transaction and the copy of the local row (kind "C").

#include <QObject>
#include <QStringList>
#include <functional>

class ClientDataSet;

class TContabilart : public QObject
{
    Q_OBJECT
public:
    // The article, its group and VAT rate (read from the article when not given).
    TContabilart(const QString &articulo, QString grupo, QString tarifa, QObject *parent = nullptr);
    ClientDataSet &local() { return *m_local; }
    ClientDataSet &niif() { return *m_niif; }
    QString articulo() const { return m_articulo; }

    // Accounts of the local tab that are checked when typed.
    static const QStringList &validadas();
    // A typed account: "?" opens the picker, otherwise the chart's check (set by the window).
    std::function<QString(const QString &valor)> revise_cuenta;

    // "F5:Sugerir" after its question: the group's values when "OPCION PARA CAMBIAR
    // AUTOMATICAMENTE LAS CTAS CONTABLES DEL ARTICULO" is "GRUPOS", else the VAT rate's, into both
    // rows (the local chart's codes in both); false when the question was answered no.
    bool sugiera();
    // F2: access, then both rows in one transaction; a refusal writes neither and keeps both.
    // On success the new-article window may save (articulo_con_cuentas) and the local row is
    // copied to the related companies.
    bool grabe();
    void cancele();

private:
    ClientDataSet *abra(const QString &tabla);
    QString m_articulo, m_grupo, m_tarifa;
    ClientDataSet *m_local, *m_niif;
};
