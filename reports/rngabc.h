#pragma once
// The dialog "ABC del inventario" on REP_ABC_INVENTARIO: the classes of the articles by their share
// of the sales over a number of days before the cut-off date, printed, exported or shown as a
// pie chart, and on request written to the catalogue through CLASIFICA_INVENTARIO.

#include "reports/rangoinforme.h"

class RangoAbc : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngabcinventa"); }
    QString caption() const override { return QStringLiteral("ABC del inventario"); }
    QString nombreArchivo() const override { return QStringLiteral("abcInventario"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    QStringList calculadas() const override { return {QStringLiteral("valor")}; }
    void calcule_fila(FilaInforme &f, const EstadoRango &e, FbConnection &conn) const override;
    QString invalido(const EstadoRango &e) const override;
    QString textoPosterior(const EstadoRango &e) const override;
    void posterior(const EstadoRango &e, FbConnection &conn) const override;

    // The days of the edit: blanks give 1; -1 when the text is not a whole number from 1 to 999.
    static int dias(const QString &texto);

    // The slices of the chart: `valor` of each row labelled by NOMBRE, largest first, with its
    // share of the total in percent (0 when the total is 0).
    struct Porcion
    {
        QString nombre;
        double valor = 0, porcentaje = 0;
    };
    static QList<Porcion> porciones(const QList<QVariantMap> &filas);
};
