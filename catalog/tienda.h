#pragma once
// The online store: an article's product (created, or updated when it is already there and its
// description, group or brand changed) and the stock push of a range of articles, over the
// outside-exchange base, logged in "\Inventario\LOGRESTSHOP.TXT". The store credential is a
// secret of the exchange: never logged, never shown.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class TTienda
{
public:
    static QString archivo_log() { return QStringLiteral("\\Inventario\\LOGRESTSHOP.TXT"); }
    // Both settings are set.
    static bool configurada();

    struct Producto
    {
        QString codigo, descripcion, grupo, subgrupo, marca, exist, idtienda;
        QList<QByteArray> fotos; // one entry per FOTOS_ARTICULO row, empty when it has no image
    };
    static Producto lea(const QString &codigo);
    // The JSON body; "GRUPO" mode sends the group as the product type only.
    static QByteArray cuerpo(const Producto &p, bool grupo_como_tipo);
    // The text after "\"id\":" up to the next ",", from a position; empty when absent.
    static QString id_en(const QByteArray &respuesta, int desde = 0);

    enum class Resultado { Omitido, Creado, Actualizado, Error };
    // Sends the article when it is new to the store or `cambio` says its description, group or
    // brand changed; a created product's ids are stored on the article. Shows the outcome.
    static Resultado publique(const QString &codigo, bool cambio);

    // The new article's product as the store is sent it on creation: one member a line (CR LF),
    // four blanks before the product's members and eight before its variant's; an article
    // without stock control leaves `inventory_management` null.
    static QByteArray cuerpo_producto(const Producto &p);
    // Creates the saved article as a product with one variant and stores both ids; nothing is
    // said on success, "Error:" and the answer otherwise.
    static Resultado cree_producto(const QString &codigo);
    // The variant price update's body.
    static QByteArray cuerpo_precio(const QString &variante, double precio);
    // After the article's prices were saved: the price of the store's list (`precios` by list
    // code) to its variant. Nothing is sent without that list's row or a variant id.
    static Resultado actualice_precio(const QString &codigo, const QMap<int, double> &precios);

    // Pushes the stock of each article (of the warehouse setting, today) whose store variant is
    // known: one message per article and step. Returns the articles updated.
    static int sincronice(const QStringList &codigos);
    // Codes of the ranges of the synchronisation panel.
    static QStringList seleccion(QString desde, QString hasta, QString grupo_desde, QString grupo_hasta, QString subg_desde,
                                 QString subg_hasta, QString marca_desde, QString marca_hasta);
};
