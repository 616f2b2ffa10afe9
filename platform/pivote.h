#pragma once
// A pivot table of our own: rows of named values aggregated into a table whose rows and columns
// are the distinct values of chosen fields (a date field by year, month, day or weekday), each
// cell the sum (or count, minimum, maximum) of chosen measures, with filters that keep rows by a
// field's values and the totals of rows and columns. The layout travels as JSON in files of
// extension ".mds". Plain code: the window over it is a view.

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

class Pivote
{
public:
    // What a field contributes to a row or column key.
    enum class Parte { Valor, Anio, Mes, Dia, DiaSemana };
    enum class Agregado { Suma, Cuenta, Minimo, Maximo };

    struct Eje
    {
        QString campo;
        Parte parte = Parte::Valor;
        bool operator==(const Eje &o) const { return campo == o.campo && parte == o.parte; }
    };
    struct Medida
    {
        QString campo;
        Agregado agregado = Agregado::Suma;
    };
    // The arrangement of a pivot (a "slice").
    struct Diseno
    {
        QList<Eje> filas, columnas;
        QList<Medida> medidas;
        // Field (with its part, as etiqueta() names it) -> the key texts kept; absent: all.
        QHash<QString, QStringList> filtros;

        QJsonObject json() const;
        static Diseno de_json(const QJsonObject &o);
        // Writes or reads a layout file; false when it cannot be written or read as a layout.
        bool guarde(const QString &archivo) const;
        static bool lea(const QString &archivo, Diseno &d);
    };

    // The computed table.
    struct Resultado
    {
        QList<QStringList> filas, columnas; // the keys, sorted
        // celdas[fila][columna * medidas + medida]; totals per row and column and the grand total.
        QVector<QVector<double>> celdas;
        QVector<QVector<double>> total_filas; // [fila][medida]
        QVector<QVector<double>> total_columnas; // [columna][medida]
        QVector<double> total;                   // [medida]
        int medidas = 0;
        double celda(int fila, int columna, int medida = 0) const { return celdas.value(fila).value(columna * medidas + medida); }
    };

    // Field names with the captions shown for them.
    void defina_campos(const QList<std::pair<QString, QString>> &campos);
    QString etiqueta_campo(const QString &campo) const;
    QStringList campos() const { return m_campos; }
    void cargue(QList<QVariantMap> filas) { m_filas = std::move(filas); }
    const QList<QVariantMap> &filas() const { return m_filas; }

    Resultado calcule(const Diseno &d) const;
    // The distinct key texts of a field part over the loaded rows (for the filter lists).
    QStringList valores(const Eje &e) const;

    // The key text of a value: a date by its part ("2026", "2026/03", "2026/03/15", "1 Lunes").
    static QString clave(const QVariant &v, Parte p);
    // "Fecha.Mes" and so on: how an axis is named in filters and captions.
    static QString nombre_eje(const Eje &e);
    // A template name as it is saved: cut at its first ".mds" (any case) and ended with ".mds".
    static QString nombre_plantilla(const QString &nombre);

private:
    QStringList m_campos;
    QHash<QString, QString> m_etiquetas;
    QList<QVariantMap> m_filas;
};
