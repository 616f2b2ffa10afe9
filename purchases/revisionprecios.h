#pragma once
// The price review after a purchase ("Revision Precios Compras"): for every article of the
// document, its price in one list beside the suggestion of REVISA_PRECIOS_ARTICULO_COMPRAS, the
// new price and its markup or margin; the accepted rows saved as a price revision (type 39) with
// its lines in one transaction and sent to the related companies. A revision left with id 0 is
// found again and offered for deletion or recovery.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TRevisionPrecios
{
public:
    struct Fila
    {
        QString articulo, descripcion, unidad, cambiar;
        double precio = 0, costo = 0, porc = 0, sugerido = 0, diferencia = 0, nuevo = 0;
    };
    struct Lista
    {
        int codigo = 0;
        QString nombre;
        double utilidad = 0, margen = 0;
        bool iva_incluido = false;
    };
    enum class Apertura { Abierta, SinAcceso, SinLineas, Error };

    // The module whose option 3 grants the review.
    explicit TRevisionPrecios(QString modulo);

    // Opens the review over the document's articles (in its lines' order). The first opening
    // reads the mode, the lists (of the user's branch and branch 0), the type-39 prefixes and a
    // provisional revision; later ones keep what the review holds.
    Apertura abra(const QStringList &articulos);
    bool abierta() const { return m_leida; }

    bool utilidad() const { return m_utilidad; } // markup over the cost; else margin over the price
    const QList<Lista> &listas() const { return m_listas; }
    int lista() const { return m_lista; }
    // Another list: every row read again from the database for it.
    void elija_lista(int codigo);
    const QStringList &prefijos() const { return m_prefijos; }
    QString prefijo() const { return m_prefijo; }
    QString numero() const { return m_numero; }
    void elija_prefijo(const QString &prefijo);

    QList<Fila> filas;
    // "Nuevo" changed: "Porc." follows, to four decimals; a zero cost (markup) or a zero new
    // price (margin) leaves it as it was.
    void cambie_nuevo(int fila, double nuevo);
    static double porcentaje(bool utilidad, double costo, double nuevo, double actual);

    // "F2:Aceptar": the rows marked "S" as the revision's lines, numbered from 1, saved with a new
    // id and the prefix's next number; refused, nothing is stored or sent and false comes back.
    bool acepte();
    qint64 id_guardado() const { return m_guardado; }

private:
    void cargue_filas();
    void nueva_revision();

    QString m_modulo;
    QStringList m_articulos;
    bool m_leida = false, m_utilidad = false, m_recuperada = false;
    QList<Lista> m_listas;
    int m_lista = 0;
    QStringList m_prefijos;
    QString m_prefijo, m_numero;
    QDate m_fecha;
    qint64 m_guardado = 0;
};
