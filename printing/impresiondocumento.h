#pragma once
// A document print read from its print rows (one row per line with the header columns repeated):
// the rows reader, the header and line item names a document kind registers (a column of the
// rows, or computed from a row) and the names every document print shares (company, user,
// page, audit). Stock, voucher, sales, purchase and receivables prints stand on it and add only
// their rows query and their own names.

#include "printing/filaimpresion.h"
#include "printing/motorimpresion.h"

#include <QHash>
#include <QList>
#include <functional>

class FbConnection;

class ImpresionDocumento : public VocabularioDocumento
{
public:
    ImpresionDocumento(FbConnection &conn, int tipo, qint64 id);

    const QList<FilaImpresion> &filas_impresion() const { return m_filas; }
    FbConnection &conexion() const { return m_conn; }
    qint64 id() const { return m_id; }

    // The engine's questions: shared names first, then the registered ones.
    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    // Detail row sources: the print rows (0) and the further ones a kind adds, walked in step.
    int fuentes() const override { return 1 + int(m_otras.size()); }
    int filas(int fuente) const override;
    int fuente_de(const QString &nombre) const override { return m_fuenteDe.value(nombre, 0); }
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    // A registered line item resolved once a print (its row source and calculation). A kind that
    // overrides detalle() overrides this too, at least with VocabularioDocumento's (detalle() on
    // each row).
    ItemDetalle resuelva_detalle(const QString &nombre) override;
    // The accounting blocks read by lea_contables: the posting lines of each book.
    int filas_contables(const QString &libro) override { return int(m_contables.value(libro).size()); }
    Valor contable(const QString &nombre, const ContextoImpresion &c) override;

    // An accounting item of a posting line (IMPR_CONTABILIZACION's columns): book "C" takes the
    // local names ("CUENTA CONTABLE" ...), the other books their NIIF names.
    static Valor item_contable(const QString &nombre, const QString &libro, const FilaImpresion &linea);

    // The stamp drawn over a void document when "anulado.bmp" cannot be read.
    static QImage marca_anulado();

    // The rows of a query, its values by column index and its column names (upper case) shared.
    static QList<FilaImpresion> lea(FbConnection &conn, const QString &sql, const QVariantList &parametros);

protected:
    using Calculo = std::function<Valor(const FilaImpresion &fila)>;

    // Reads the print rows. A document without lines comes as one header row whose item column
    // is empty: it has no line to print.
    void lea_filas(const QString &sql, const QVariantList &parametros, const QString &columna_item = QStringLiteral("ITEM"));

    // Vocabulary: an item name read from a column of the print rows, or computed from a row.
    void cabecera(const QString &nombre, Valor::Tipo tipo, const QString &columna);
    void cabecera(const QString &nombre, Calculo calculo);
    // An item every page and copy prints alike (a lookup on the stored document): computed once
    // per reading of the rows.
    void cabecera_fija(const QString &nombre, Calculo calculo);
    void linea(const QString &nombre, Valor::Tipo tipo, const QString &columna);
    void linea(const QString &nombre, Calculo calculo);
    // A further detail source (its index, rows given later with filas_fuente) and its items.
    int agregue_fuente();
    void filas_fuente(int fuente, QList<FilaImpresion> filas);
    void linea(int fuente, const QString &nombre, Valor::Tipo tipo, const QString &columna);
    void linea(int fuente, const QString &nombre, Calculo calculo);
    // The document's posting lines of each book (IMPR_CONTABILIZACION of its type and id), for
    // the accounting blocks.
    void lea_contables(const QStringList &libros = {QStringLiteral("C"), QStringLiteral("N")});
    // The accounting item names of a book ("C": the local names, else the NIIF ones).
    static QStringList nombres_contables(const QString &libro);
    // The first column of the first row of a lookup, as text; nothing when empty or no row.
    Valor busque(const QString &sql, const QVariantList &parametros);

    // The figures of the sales and purchase documents' prints, whose item names they share: the
    // lines' subtotals, VAT and consumption tax summed in the header, the invoice total as the
    // subtotal less the footer discount plus the additional value, the taxes and the extra value,
    // and the header columns of the kind's row those items print.
    CifrasImpresion cifras_comerciales() const;

    // A column's value as the engine takes it: numbers with four decimals, dates as yyyy/MM/dd.
    static Valor valor(Valor::Tipo tipo, const QVariant &v);
    static QString texto(const QVariant &v);
    static double numero(const FilaImpresion &fila, const QString &columna);
    // Row i of rows, or an empty row when there is none (read in place, no copy).
    static const FilaImpresion &fila_de(const QList<FilaImpresion> &filas, qsizetype i);
    // The sum of a column over the document's lines (not rounded).
    double suma_lineas(const QString &columna) const;

    FbConnection &m_conn;
    const int m_tipo;
    const qint64 m_id;
    QList<FilaImpresion> m_filas;
    int m_lineas = 0;

private:
    static Valor de(const QHash<QString, Calculo> &tabla, const QString &nombre, const FilaImpresion &fila);
    QHash<QString, Calculo> m_cabecera, m_linea;
    QHash<QString, Valor> m_fijas; // the fixed items computed since the rows were read
    QList<QList<FilaImpresion>> m_otras;
    QHash<QString, int> m_fuenteDe;
    QHash<QString, QList<FilaImpresion>> m_contables;
};
