#pragma once
// Article export to the warehouse-management service: the SOAP 1.1 message validarArticulos for
// one article, sent over HTTPS with basic authentication from "URL WEBSERVICE WMS"
// ("URL|user|password"), the answer's state and message, the log "\Inventario\LOGRESTWMS.TXT",
// and the selection of a range or a list for the export window.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct ArticuloWms
{
    QString cod, des, descorta, unidad, grup, subg, marc, fabr;
    QDate fecha;
    QVariant peso, largo, ancho, alto; // invalid when null
    QString nomgrup, nomsubg, nommarc, nomfabr;
    QString barra; // first bar code, empty when none
};

class Texportawms
{
public:
    static QString archivo_log() { return QStringLiteral("\\Inventario\\LOGRESTWMS.TXT"); }

    struct Destino
    {
        QString url, usuario, clave;
        bool valido = false; // two "|" and a URL
    };
    // "URL|user|password"; the password is everything after the second "|".
    static Destino destino(const QString &valor);

    // The article's fields, names of its classification and first bar code. Columns, tables and
    // procedures that this database lacks read as empty.
    static ArticuloWms lea_articulo(const QString &codigo);

    // The elements of arreglo_articulos, in order (name, value).
    static QList<QPair<QString, QString>> elementos(const ArticuloWms &a);
    // The whole body: envelope, body, validarArticulos in its namespace, arreglo_articulos.
    static QString mensaje(const ArticuloWms &a, const QString &espacio);

    enum class Resultado { Aceptado, Rechazado, Omitido };

    // One send to the warehouse-management service, as its callers (the article export, the
    // inventory order view, the assembly view) give it.
    struct Envio
    {
        QString modulo, categoria; // where "URL WEBSERVICE WMS" is read
        QString encabezado;        // first line of the log record ("Enviar ORDEN INVENTARIO OI00000001")
        QString cuerpo;            // the SOAP envelope, sent unchanged
        QString exito;             // shown after "<estado>OK</estado>" (empty: nothing)
        QString prefijo;           // before the service's message of a 200 or 201 refusal ("WMS:")
        // Another status without "</mensaje>" shows the whole answer (else the empty message).
        bool respuesta_completa = false;
        QByteArray tipo = QByteArrayLiteral("application/x-www-form-urlencoded"); // the body's content type
        QString log;               // the exchange log (empty: the inventory one)
    };
    // Reads the setting ("URL|user|password"; nothing happens without two "|" and a URL), posts
    // the body with basic authentication, appends the log record (no password) and shows the
    // outcome. The body is built by the caller only when the setting is usable.
    static Resultado envie(const Envio &envio, const std::function<QString()> &cuerpo = {});
    // Text values of the messages: "&" becomes "y", "+" and "#" a blank; the XML escaping follows.
    static QString wmsencode(QString texto);
    // Reads the article and the configuration, sends, logs the exchange and, when the service
    // does not answer "<estado>OK</estado>", shows its message.
    // The new-article window sends it as "application/json" and says `exito` when accepted.
    static Resultado envie_articulo(const QString &codigo,
                                    const QByteArray &tipo = QByteArrayLiteral("application/x-www-form-urlencoded"),
                                    const QString &exito = {});
    // The article form's publication after a save: as above, and an accepted article says
    // "Articulo correctamente actualizado en WMS" (the range export stays silent on success).
    static Resultado publique_articulo(const QString &codigo);

    // Codes to export, by article code: list 0 = "Ninguna" (articles not inactive), else the
    // members of that list. An empty final code takes the initial; both empty: "0" to "zz".
    static QStringList seleccion(QString inicial, QString final_, int lista);
    // The named lists (id, name) for the drop-down after "Ninguna".
    static QList<QPair<int, QString>> listas();

    // Exports the selection; aviso(progress text, status text) before each article.
    static int exporte(const QString &inicial, const QString &final_, int lista,
                       const std::function<void(const QString &, const QString &)> &aviso = {});
};
