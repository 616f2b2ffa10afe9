#pragma once
// "Procedimientos de usuario": the selectable procedures an installation registered in
// PROCEDIMIENTOS_USUARIO for the running module, the statement that runs one (a registered
// procedure of the database only, its dates and texts bound), its result with the shapes and
// sums of its number columns, and the save of the result.

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class ClientDataSet;

class TProcusr : public QObject
{
    Q_OBJECT
public:
    struct Procedimiento
    {
        int codigo = 0;
        QString nombre, sp, explica;
        QStringList etiquetas; // PRUS_PARAM1 .. PRUS_PARAM5
        // "CALCULE_DV" takes no range and no argument.
        bool sin_rango() const;
    };
    explicit TProcusr(QObject *parent = nullptr);

    // The procedures of the module ("MANTENIMIENTO": all), in code order.
    void lea(const QString &modulo);
    const QList<Procedimiento> &procedimientos() const { return m_procs; }
    // Position of the procedure named by its PRUS_SP (letter case ignored), -1 when none.
    int busque(const QString &sp) const;

    // The statement of a run: "select * from" the procedure, then for a ranged one the two dates,
    // the first box and the boxes whose label is not empty, all as bound values.
    struct Sentencia
    {
        QString sql;
        QVariantList valores;
    };
    // Empty sql with the reason (said by ejecute) when the procedure is not registered or the
    // database has no selectable procedure of that name.
    Sentencia sentencia(int indice, const QDate &desde, const QDate &hasta, const QStringList &cajas, QString *porque) const;

    // Runs it: true when the rows arrived; a failure keeps the previous result (the translator
    // said why).
    bool ejecute(int indice, const QDate &desde, const QDate &hasta, const QStringList &cajas);
    ClientDataSet *resultado() const { return m_resultado; }
    int ejecutado() const { return m_ejecutado; }
    // The result's columns that are neither text nor date, and their mask ("#,###.00" with a
    // range, "#,###" without).
    QStringList numericas() const;
    QString mascara() const;

    // The save dialog's kinds, in order; the chosen one's extension is appended when missing.
    static QString filtro();
    // Writes the whole result to the file in the kind of the entry chosen (or of its extension);
    // the name written, empty when nothing was (said).
    QString guarde(const QString &archivo, const QString &entrada) const;

private:
    QList<Procedimiento> m_procs;
    ClientDataSet *m_resultado = nullptr;
    int m_ejecutado = -1;
};
