#pragma once
// "Nuevo evento de soporte": the event an adviser records (module, option, topic, diagnosis,
// answer, what the customer still has to do, state), the pick lists it offers, and its save with
// an id taken from the generator at that moment.

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVariant>

class TSoporte : public QObject
{
    Q_OBJECT
public:
    using Codigos = QList<QPair<QVariant, QString>>;
    explicit TSoporte(QObject *parent = nullptr);

    // Advisers by name; the modules of the first program; the options of a module.
    Codigos asesores() const;
    Codigos modulos() const;
    Codigos opciones(int modulo) const;

    struct Evento
    {
        QDate fecha = QDate::currentDate();
        QTime hora = QTime::currentTime();
        QVariant asesor;
        int modulo = 11;
        QVariant opcion;
        QString tema, diagnostico, respuesta, pendiente;
        QString estado = QStringLiteral("P"); // 'R' resuelto, 'P' pendiente
    };
    // F2: without a topic the notice and false; otherwise the event written with the next id of
    // the generator. A refusal is said by the translator and gives false (the event stays).
    bool grabe(const Evento &e);
    int id_grabado() const { return m_id; }

private:
    int m_programa = 0;
    int m_id = 0;
};
