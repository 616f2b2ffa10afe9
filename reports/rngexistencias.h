#pragma once
// The stock dialog "Existencias artículos" and the cost dialog "Costo inventario", both on the
// procedure EXISTENCIAS_DESDE_HASTA.

#include "reports/rangoinforme.h"

// Configuration switches the two dialogs read (each "SI" in the configuration table).
struct ConfigExistencias
{
    bool reservasYOrdenes = false; // "GENERAR REPORTE DE EXISTENCIAS CALCULANDO RESERVAS Y ORDENES"
    bool planillaCantidad = false; // "INCLUIR CANTIDAD EN REPORTE DE PLANILLA DE CONTEO"
    bool pesoConCosto = false;     // "INCLUIR COSTO EN REPORTE DE EXISTENCIAS CON PESO DE LOS PRODUCTOS"
    bool invima = false;           // "PREGUNTAR CODIGO INVIMA PARA CADA ARTICULO"
    bool consumoMayorCosto = false; // "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO"
};

class RangoExistencias : public TRangoInforme
{
public:
    explicit RangoExistencias(ConfigExistencias c = {}) : cfg(c) {}
    QString clase() const override { return QStringLiteral("Tfrngexistencias"); }
    QString caption() const override { return QStringLiteral("Existencias artículos"); }
    QString nombreArchivo() const override { return QStringLiteral("ExisArti"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    void al_marcar(const QString &control, EstadoSwitches &s) const override;
    bool pdfLote() const override { return true; }

protected:
    ConfigExistencias cfg;
    // The arguments: cut-off + 1 day, articles, group or brand range, warehouses, order, meaning,
    // detail, the dialog's five option letters, branch and list; then " where ".
    void argumentosComunes(Sentencia &s, const EstadoRango &e, const QString &articuloVacio, const QStringList &opciones) const;
    // The stand and lot-expiry filters; true when "Ordenar por Stand" is checked.
    static bool filtrosStandLote(Sentencia &s, const EstadoRango &e);
    static QString detalle(const EstadoRango &e);
    static Rango bodegas(const EstadoRango &e) { return lookup(e.bodIni, e.bodFin, false, QString(), QStringLiteral("zz")); }
};

// One row of the cost report as the calculated columns see it.
struct FilaCosto
{
    double cant = 0, costo = 0, costotot = 0, ultcosto = 0, iva = 0, consumo = 0, reservado = 0;
    double ivamonto = 0, costoiva = 0;
    double exist = 0, costoFis = 0; // calculated
};

class RangoCostos : public RangoExistencias
{
public:
    using RangoExistencias::RangoExistencias;
    QString clase() const override { return QStringLiteral("Tfrngcostos"); }
    QString caption() const override { return QStringLiteral("Costo inventario"); }
    QString nombreArchivo() const override { return QStringLiteral("CostoInven"); }
    QStringList agrupaciones() const override
    {
        return TRangoInforme::agrupaciones() << QStringLiteral("Tarifa IVA");
    }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    void al_marcar(const QString &control, EstadoSwitches &s) const override;
    bool pdfLote() const override { return false; }
    QStringList calculadas() const override { return {QStringLiteral("Exist"), QStringLiteral("CostoFis"), QStringLiteral("Costosin")}; }
    void calcule_fila(FilaInforme &f, const EstadoRango &e, FbConnection &conn) const override;
    // TipoCosto: 0 "Norma local", 1 "NIIF", 2 "Negociación".
    static QString baseCosto(int tipo) { return tipo == 1 ? QStringLiteral("S") : tipo == 2 ? QStringLiteral("G") : QStringLiteral("N"); }
    // The calculated columns of one row (four decimals, half to even). A row of quantity 0 spreads
    // nothing per unit: its unit cost stays as it is.
    void calcule(FilaCosto &f, const EstadoRango &e) const;
    int tipoCosto = 0;
};
