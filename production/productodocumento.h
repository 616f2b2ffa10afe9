#pragma once
// The product on the header of an assembly or a dismantling (columns <stem>_CODBAR, ARTI_COD,
// <stem>_DESC, <stem>_UNIDAD, <stem>_FACTOR, <stem>_LOTE): the code as typed through the article
// services (an unknown code cleared, the warehouse-group filter, the article's alert), its units,
// batch flag, unit and factor, and whole quantities for a product that takes no decimals.
#include <QString>
#include <QStringList>

#include <QVariantMap>

class TCapturaDocumento;

// The article's VAT percentage and consumption tax into a component line's <stem>_IVAPORC and
// <stem>_CONSUMO (shown and printed; the line's amount is its cost times its quantity).
// The line rules' own tax values (`iva`, `consumo`, working fields here) go to 0.
void imptos_componente(QVariantMap &linea, const QString &raiz, const QString &iva, const QString &consumo);

class TProductoDocumento
{
public:
    TProductoDocumento(TCapturaDocumento &doc, const QString &raiz, bool filtrar_bodega_grupo);

    QStringList unidades;
    bool lote = false; // the product is managed by batches

    QString articulo() const;
    // The typed code: false when refused (the product's fields cleared) or a search ("?").
    bool valide(const QString &texto);
    // The product's fields and flags cleared.
    void limpie();
    // The unit as the article corrects it, with its factor written.
    QString cambie_unidad(const QString &unidad);
    // A quantity of a product that takes no decimals, as a whole number (half to even).
    double cantidad(double valor) const;
    // The flags and units again, for a recovered provisional document.
    void recupere();

private:
    QString col(const char *sufijo) const;
    TCapturaDocumento &m_doc;
    QString m_raiz;
    bool m_filtrar;
};
