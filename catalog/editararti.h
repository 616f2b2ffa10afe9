#pragma once
// Rules of the article change window: loading an article by code or bar code, the neighbour by
// the last search's order, the save (rights, medicine data, the store, the related companies,
// the warehouse-management service) and the replicated update.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class ClientDataSet;
class FbConnection;

class TEditararti
{
public:
    TEditararti();
    ~TEditararti();

    ClientDataSet &CArticulo() { return *m_ds; }
    QString codigo() const { return m_codigo; }
    QString modulo_acceso() const;

    // Loads the article of a code or a bar code and puts it in edit; a code that names no article
    // shows "Código ... no encontrado" and keeps the loaded one.
    bool cargue(const QString &tecleado);
    void descarte();

    // Previous or next article by the last search's order (code or description); empty: none.
    QString vecino(bool siguiente) const;

    // The first missing medicine datum when they are required (empty: none missing).
    QString falta_medicamento() const;

    enum class Grabado { SinAcceso, Rechazado, Error, Hecho };
    Grabado grabe();

    // The update of one related company: the article's columns as the replication sets them;
    // false when the company lacks the article (nothing is created there).
    static bool actualice_replica(FbConnection &destino, const QVariantMap &articulo, bool con_precio);

    // The article's warehouses (warehouse, branch) and branches, written as a whole.
    QList<QPair<QString, int>> bodegas() const;
    bool grabe_bodegas(const QList<QPair<QString, int>> &filas, const QString &bodega_compras);
    QList<int> sucursales() const;
    bool grabe_sucursales(const QList<int> &filas);
    // The first article whose description sorts after the text; empty when none.
    static QString despues_de(const QString &texto);

    // The article's specifications (ARTICULO_ESPEC), written as a whole: rows with id 0 are new
    // and take an id from CAMBIE_ID_ESPEC; stored rows missing from the list are removed.
    struct Especificacion
    {
        int id = 0;
        int item = 0;
        QString nombre;
        int tipo = 2; // 1 number, 2 text, 3 list
        QString opciones;
        bool operator==(const Especificacion &o) const
        {
            return id == o.id && item == o.item && nombre == o.nombre && tipo == o.tipo && opciones == o.opciones;
        }
    };
    QList<Especificacion> especificaciones() const;
    // The largest stored item number of the article's specifications (0 when none).
    int ultimo_item_especificacion() const;
    bool grabe_especificaciones(const QList<Especificacion> &filas);
    // After the person accepted it: the prices that include VAT follow the new rate on saving.
    void marque_cambio_precio_iva();

    // "Registro: " and the newest audit row of the article.
    QString auditoria() const;
    bool tiene_movimiento() const;

private:
    std::unique_ptr<ClientDataSet> m_ds;
    QString m_codigo;
    QString m_des, m_grupo, m_marca; // as loaded: the store copy is updated when they change
};
