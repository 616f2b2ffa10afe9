#pragma once
// Instant messages between users of the suite (MENSAJERIA): the poll of the due, unread messages
// of a user, the read mark, the history, the user list and the sending of a new message.

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

class ClientDataSet;

class Tmensajeria
{
public:
    struct Mensaje
    {
        qint64 id = 0;
        QString autor;
        QString mensaje;
        int nivel = 3;
    };
    // Unread rows addressed to the user (case ignored) that are due at the given moment.
    static QList<Mensaje> pendientes(const QString &usuario, const QDateTime &ahora);
    // The alert text of a message and its colour by priority (1 pink, 2 light yellow, 3 light cyan).
    static QString texto_alerta(const Mensaje &m);
    static unsigned color_alerta(int nivel); // 0xRRGGBB
    // The id of an alert text: the text up to its first "<br>".
    static QString id_de_texto(const QString &texto);
    static void marque_leido(const QString &id);
    static QString autor_de(const QString &id);

    struct Nuevo
    {
        QString destino;
        QString mensaje;
        QDate fecha;
        QTime hora;
        int nivel = 3;
        qint64 respuesta = 0;
    };
    static void envie(const Nuevo &n);
    static QString todos() { return QStringLiteral("Todos"); }

    // The window's data sets: the user's message history (from one sender when given), newest
    // first, and the users with whether they connected today.
    static void abra_historia(ClientDataSet &ds, const QString &usuario, const QString &remite);
    static void abra_usuarios(ClientDataSet &ds, const QDate &hoy);
};
