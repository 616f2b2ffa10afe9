#pragma once
// The supplier catalogue of one supplier (PROVEEDOR_ARTICULO): change and removal of an article
// by its key, the cost-file import, the cost scales and the stock report e-mailed to the supplier.

#include <QDate>
#include <QList>
#include <QString>
#include <QObject>
#include <QVariantList>

class CatalogoGrilla;
class CatalogoMaestroDetalle;
class ClientDataSet;

class TArtxprov
{
public:
    explicit TArtxprov(const QString &nit) : m_nit(nit) {}
    QString nit() const { return m_nit; }

    // The supplier's row of an article: false when the supplier has none (nothing is changed).
    bool cambie(const QString &articulo, const QString &ref, double costo, const QDate &fecha, const QString &descripcion);
    bool remueva(const QString &articulo);

    // Applies each record of a cost file at once; a record the database refuses or whose article
    // is unknown is skipped. Returns the rows written; a cost that is not a number stops the
    // import with its message (the rows before it stay).
    struct Importacion
    {
        int escritas = 0, omitidas = 0;
        QString error;
    };
    Importacion importe(const QByteArray &datos, const QDate &fecha, const std::function<void(qint64)> &progreso = {});

    // The stock report of the supplier's articles (rows of ORDEN_SUGERIDA_CEROS).
    QString cuerpo_correo(const QString &proveedor, const QList<QVariantList> &filas, const QString &compania,
                          const QString &telefonos, const QString &pie, const QString &firma) const;

private:
    QString m_nit;
};

// The cost scales of one supplier's article held in memory: headers and their lines are added,
// removed and typed in the grids, one apply writes both, a cancel discards them.
class TEscalasCosto : public QObject
{
    Q_OBJECT
public:
    explicit TEscalasCosto(const QString &nit, QObject *parent = nullptr);
    CatalogoMaestroDetalle &nucleo() { return *m_md; }
    CatalogoGrilla &encabezados();
    CatalogoGrilla &lineas();
    // Reads the stored headers and lines of the article, dropping what was pending.
    void lea(const QString &articulo);
    // A new header dated `fecha` in local currency, with the next id of the database.
    void nueva_escala(const QDate &fecha);
    // A new line of the current header, numbered after its stored and pending lines.
    void nueva_linea();
    // Removes the current header with its pending lines, or the current line.
    void borre_escala();
    void borre_linea();
    // The current header's id (0 without one).
    int escala_actual() const;
    // True when every change was written; false keeps the changes (the error was shown).
    bool grabe();
    void cancele();

private:
    QString m_nit, m_articulo;
    CatalogoMaestroDetalle *m_md;
};

// "Costo + Imptos" of the supplier list: the cost with VAT to a whole number, a half to the even
// neighbour.
double costo_con_impuestos(double costo, double iva);
