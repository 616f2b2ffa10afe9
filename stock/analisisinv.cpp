/*
 * Loads one period of inventory movements from the database into a pivot cube and keeps the cube's
 * layouts as template files. The constructor sets the period, the application folder and the field
 * list; cargue later fills rows by position against that same list, so the two must stay in step.
 * Layouts take a separate path through carpeta_plantillas: diseno reads one and falls back twice,
 * grabe writes one.
 */
#include "stock/analisisinv.h"

#include "platform/apppath.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kDefecto = QStringLiteral("Inventario.mds");
}

TAnalisisInv::TAnalisisInv()
{
    // Without a data module the machine's own date serves, so the object can be built early;
    // cargue does need a live fdm.
    const QDate hoy = fdm ? fdm->hoy() : QDate::currentDate();
    desde = QDate(hoy.year(), hoy.month(), 1);
    // First of the next month less one day: 2024-02-01 gives 2024-03-01, then 2024-02-29, so month
    // lengths and leap years need no table.
    hasta = desde.addMonths(1).addDays(-1);
    carpeta_aplicacion = principal ? principal->Diraplicacion_silenciosa() : QString();
    // The cube's fields by their captions.
    pivote.defina_campos({{"CodArt", "Código"},
                          {"Descripcion", "Descripción"},
                          {"Grupo", "Grupo"},
                          {"Subgrupo", "Subgrupo"},
                          {"Marca", "Marca"},
                          {"Fabricante", "Fabricante"},
                          {"Bodega", "Bodega"},
                          {"Cantidad", "Cantidad"},
                          {"Costo", "Costo"},
                          {"PrefDoc", "Prefijo"},
                          {"NumDoc", "Número"},
                          {"TipoDoc", "Tipo documento"},
                          {"Fecha", "Fecha"},
                          {"EXIS_INI_TOTAL", "Existencia inicial"},
                          {"EXIS_FIN_TOTAL", "Existencia final"},
                          {"EXIS_INI_BOD", "Existencia inicial bodega"},
                          {"EXIS_FIN_BOD", "Existencia final bodega"},
                          {"COSTO_INI_TOTAL", "Costo inicial"},
                          {"COSTO_FIN_TOTAL", "Costo final"}});
}

QString TAnalisisInv::carpeta_plantillas() const
{
    // The "x" only stands in for a file name in the path; chopped(1) takes off that one character
    // and leaves the separator at the end.
    return AppPath::joinCreating(carpeta_aplicacion, QStringLiteral("\\Inventario\\reportes\\x")).chopped(1);
}

QStringList TAnalisisInv::plantillas() const
{
    QStringList r;
    for (const QFileInfo &f : QDir(carpeta_plantillas()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (f.fileName().endsWith(QLatin1String(".mds"), Qt::CaseInsensitive)) r << f.fileName();
    return r;
}

bool TAnalisisInv::cargue()
{
    QList<QVariantMap> filas;
    // Rows collect in a local list, so a read that fails midway leaves the pivot with what it held
    // before.
    const bool ok = FbConnection::guarded([&] {
        FbQuery q(fdm->Velmora);
        // The column order must match defina_campos, 19 on each side. Firebird folds these
        // unquoted aliases to upper case, so the rows are keyed by position and not by the
        // returned names.
        q.prepare(QStringLiteral("SELECT CODIGO CodArt, NOMBRE Descripcion, CODGRUPO Grupo, CODSUBG Subgrupo, CODMARC Marca, "
                                 "CODFABR Fabricante, CODBOD Bodega, CANT Cantidad, COSTO Costo, PREF PrefDoc, NUMERO NumDoc, "
                                 "NOMTIPO TipoDoc, FECHA Fecha, EXISINIT EXIS_INI_TOTAL, EXISFINT EXIS_FIN_TOTAL, "
                                 "EXISINIB EXIS_INI_BOD, EXISFINB EXIS_FIN_BOD, COSTINI COSTO_INI_TOTAL, COSTFIN COSTO_FIN_TOTAL "
                                 "FROM ANALISIS_INVENTARIO(?, ?)"));
        q.bindAll({desde, hasta});
        q.open();
        const QStringList nombres = pivote.campos();
        while (q.next()) {
            QVariantMap m;
            // The cube's own spelling of each column.
            for (int c = 0; c < q.columnCount() && c < nombres.size(); ++c) m.insert(nombres[c], q.value(c));
            filas << m;
        }
    });
    if (ok) pivote.cargue(std::move(filas));
    return ok;
}

Pivote::Diseno TAnalisisInv::predeterminado()
{
    Pivote::Diseno d;
    d.filas = {{QStringLiteral("Grupo"), Pivote::Parte::Valor}};
    d.columnas = {{QStringLiteral("Bodega"), Pivote::Parte::Valor}};
    d.medidas = {{QStringLiteral("Cantidad"), Pivote::Agregado::Suma}, {QStringLiteral("Costo"), Pivote::Agregado::Suma}};
    return d;
}

Pivote::Diseno TAnalisisInv::diseno(const QString &plantilla) const
{
    const QString carpeta = carpeta_plantillas();
    Pivote::Diseno d;
    // An empty name goes straight to the default file; a named template that cannot be read ends
    // there too.
    if (!plantilla.isEmpty() && Pivote::Diseno::lea(QDir(carpeta).filePath(plantilla), d)) return d;
    const QString defecto = AppPath::join(carpeta, QStringLiteral("\\") + kDefecto);
    if (Pivote::Diseno::lea(defecto, d)) return d;
    d = predeterminado();
    // The write is best effort: if it fails, the built-in layout is still returned and the next
    // call tries again.
    d.guarde(QDir(carpeta).filePath(kDefecto));
    return d;
}

QString TAnalisisInv::grabe(const QString &nombre, const Pivote::Diseno &d) const
{
    const QString archivo = Pivote::nombre_plantilla(QFileInfo(nombre).fileName());
    // An absolute name keeps its own folder; any other loses its directories, so "sub/Ventas" is
    // saved as Ventas in the templates folder.
    const QString ruta = QFileInfo(nombre).isAbsolute() ? QFileInfo(nombre).absoluteDir().filePath(archivo)
                                                        : QDir(carpeta_plantillas()).filePath(archivo);
    return d.guarde(ruta) ? archivo : QString();
}
