#pragma once
// The program's one table of document kinds, keyed by the document type (TIDO_COD): where a kind
// lives, how it is numbered, its hand-over slot, its windows and its postings. The shell seeds
// one row per type at start; each kind completes its row from its own file (TipoDocumento::
// registre), and an area may extend the row with its own columns by deriving from it.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <source_location>

struct TipoDocumento
{
    TipoDocumento() = default;
    TipoDocumento(const TipoDocumento &) = default;
    TipoDocumento(TipoDocumento &&) = default;
    TipoDocumento &operator=(const TipoDocumento &) = default;
    TipoDocumento &operator=(TipoDocumento &&) = default;
    virtual ~TipoDocumento() = default;

    int tipo = 0;
    // Header and lines tables, their column stems ("ENTR", "ENDE"), the id, prefix and number
    // columns and the procedure that gives the next id.
    QString encabezado, detalle, raiz, raiz_detalle;
    QString columna_id, columna_prefijo, columna_numero, procedimiento_id;
    bool sin_prefijo = false;  // the header has no prefix column
    bool filtra_tipo = false;  // several types share the header: rows carry TIDO_COD
    // Numbering services that read the header: E number taken, N number of an id, P prefix and
    // number of an id (empty: all three).
    QString servicios;

    // Hand-over slot: the type whose found-document slot it shares (0: its own), and whether the
    // number check leaves there the id it found.
    int ranura = 0;
    bool con_ranura = true;
    // The slot keeps its id when a number check clears the others.
    bool conserva_ranura = false;

    // Window classes of its capture, view (stock), search, print and consult.
    QString ventana_captura, ventana_vista, ventana_busqueda, ventana_impresion, ventana_consulta;
    // Its window opens from an article's movements, serials and orders (sales orders and quotes
    // never reach them).
    bool desde_articulo = true;
    QString contabil_local, contabil_niif; // posting procedures (empty: not posted)

    // Its article labels: the statement of the label lines (article, quantity, item; the id its
    // parameter), how many labels a line gives (its quantity, one, or one when the purchases'
    // one-label setting says so) and whether the id comes in the kind's slot or the labels'.
    struct Rotulos
    {
        enum class Cantidad { Linea, Uno, SegunAjuste };
        QString consulta;
        Cantidad cantidad = Cantidad::Linea;
        bool por_ranura = false;
    } rotulos;

    // The source files that registered the row, the last first (none: seeded by the shell alone).
    QStringList origenes;

    QString prefijo() const { return sin_prefijo ? QString() : columna_prefijo.isEmpty() ? QStringLiteral("PREF_PRE") : columna_prefijo; }
    bool cubre(char servicio) const;
    int ranura_efectiva() const { return ranura ? ranura : tipo; }
    // The window that shows one document of the kind: its consult, else its view.
    QString ventana_documento() const { return ventana_consulta.isEmpty() ? ventana_vista : ventana_consulta; }

    // The hand-over: the kind's found-document slot, and the id taken from it (the slot cleared).
    QString &id() const;
    QString tome_id() const;
    // Hands an id over to the kind's window; false when it has no window to show it.
    bool entregue(const QString &id) const;
    // Hands an id over to the kind's print window, which takes it once from the same slot
    // (tome_id); false when the kind has no print window.
    bool entregue_impresion(qint64 id) const;
    // What a rule without a window does after a save: hands the id over and opens the print,
    // modal and waited for; false when nothing opened (no print window, no screen).
    bool abra_impresion(qint64 id) const;

    // The row of a type (null: none); an empty row when the type has none.
    static const TipoDocumento *busque(int tipo);
    static const TipoDocumento &de(int tipo);
    static QList<const TipoDocumento *> todos();
    // Adds or completes a kind's row: what it leaves empty keeps the seeded value. Rows live until
    // the program ends, so a reference handed out stays valid.
    static const TipoDocumento &registre(std::unique_ptr<TipoDocumento> fila,
                                         std::source_location donde = std::source_location::current());
    static const TipoDocumento &registre(TipoDocumento fila, std::source_location donde = std::source_location::current())
    {
        return registre(std::make_unique<TipoDocumento>(std::move(fila)), donde);
    }
    // The hand-over of a type: the id in its slot, taken and cleared; as a number (0: none).
    static QString tome_id(int tipo);
    static qint64 tome_documento(int tipo);
    // The slots (by slot, see ranura_efectiva) a number check leaves alone.
    static QList<int> ranuras_conservadas();

private:
    void complete_desde(const TipoDocumento &semilla);
};
