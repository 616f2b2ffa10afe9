/*
 * Runs a report definition from the check of its range to a file, a chart or a printed page.
 * ejecute opens the query, fetches one row to learn whether there is data, and hands the cursor
 * with that row to exporte, grafique or imprima. All three read through Lector, which gives the
 * fetched row first and has the definition fill the calculated columns. The name index built in
 * ejecute must follow the order in which Lector lays out a row. The file written and the row count
 * are kept in m_escrito and m_filas.
 */
#include "reports/ejecucioninforme.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "platform/gridexport.h"
#include "printing/plantillareporte.h"
#include "printing/reportebandas.h"
#include "printing/sistemareporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

// The rows of the cursor with the calculated columns filled, the first one already fetched.
class Lector
{
public:
    // The query, index, definition, state and connection are held by reference, so a reader must
    // not outlive the call that made it.
    Lector(FbQuery &q, QVariantList primera, const QHash<QString, int> &indice, const TRangoInforme &def, const EstadoRango &e,
           FbConnection &conn)
        : m_q(q), m_primera(std::move(primera)), m_indice(indice), m_def(def), m_e(e), m_conn(conn),
          m_calculadas(int(def.calculadas().size()))
    {
    }
    bool siguiente(QVariantList &fila)
    {
        // ejecute has already advanced the cursor to this row; calling next() first would lose it.
        if (m_hayPrimera) {
            fila = std::move(m_primera);
            m_hayPrimera = false;
        } else {
            if (!m_q.next()) return false;
            fila = m_q.takeRow();
        }
        // The calculated columns are added after the query's own and start at 0.0, so each has a
        // place before calcule_fila runs. With 5 query columns and 2 calculated ones they take
        // positions 5 and 6, as in the index.
        for (int i = 0; i < m_calculadas; ++i) fila << QVariant(0.0);
        FilaInforme f(m_indice, fila);
        m_def.calcule_fila(f, m_e, m_conn);
        ++m_leidas;
        return true;
    }
    int leidas() const { return m_leidas; }

private:
    FbQuery &m_q;
    QVariantList m_primera;
    bool m_hayPrimera = true;
    const QHash<QString, int> &m_indice;
    const TRangoInforme &m_def;
    const EstadoRango &m_e;
    FbConnection &m_conn;
    int m_calculadas;
    int m_leidas = 0;
};
} // namespace

QString TEjecucionInforme::archivoProyecto(const QString &carpeta, const QString &proyecto, const QString &subcarpeta)
{
    // No separator is put between the subfolder and the project, so the subfolder must end with
    // its own.
    return AppPath::join(carpeta, subcarpeta + proyecto);
}

QByteArray TEjecucionInforme::proyectoIncluido(const QString &proyecto)
{
    QFile f(QStringLiteral(":/reportes/") + proyecto);
    // A project that is not among the resources gives empty bytes, not an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray TEjecucionInforme::paginaIncluida(const QString &proyecto, const QString &informe, const QString &pagina)
{
    // A missing or unreadable project gives an empty array here, so the search ends with an empty
    // result. Report and page names are compared without regard to case, and the page found is
    // returned as a JSON document of its own.
    const QJsonArray informes = QJsonDocument::fromJson(proyectoIncluido(proyecto)).object().value(QLatin1String("reportes")).toArray();
    for (const auto &i : informes) {
        if (i.toObject().value(QLatin1String("nombre")).toString().compare(informe, Qt::CaseInsensitive) != 0) continue;
        for (const auto &p : i.toObject().value(QLatin1String("paginas")).toArray())
            if (p.toObject().value(QLatin1String("nombre")).toString().compare(pagina, Qt::CaseInsensitive) == 0)
                return QJsonDocument(p.toObject()).toJson();
    }
    return {};
}

QString TEjecucionInforme::filtroExportacion(const ControlesRango &c)
{
    QStringList l = {QStringLiteral("Archivo texto (*.txt)"), QStringLiteral("Valores separados por comas (*.csv)"),
                     QStringLiteral("Archivo HTML (*.htm)"), QStringLiteral("Texto con formato (*.rtf)"), c.nombreXls};
    if (c.xlsx) l << QStringLiteral("Libro de Microsoft Excel (*.xlsx)");
    return l.join(QStringLiteral(";;"));
}

QList<int> TEjecucionInforme::tiposExportacion(const ControlesRango &c)
{
    // The order must match filtroExportacion, as exporte turns the position of the chosen filter
    // into a kind: the CSV filter is at position 1, and so is Csv. The workbook is last in both
    // lists, so leaving it out moves none of the others.
    QList<int> l = {GridExport::Texto, GridExport::Csv, GridExport::Html, GridExport::Rtf, GridExport::Xls};
    if (c.xlsx) l << GridExport::Xlsx;
    return l;
}

QString TEjecucionInforme::archivoLote(const QString &archivo, const QString &formato)
{
    // The workbook's extension, unless the name given already ends with it.
    return formato == QLatin1String("XLSX") && !archivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
               ? archivo + QStringLiteral(".xlsx")
               : archivo;
}

QString TEjecucionInforme::pdfLote(const QString &carpeta, const QString &archivo)
{
    // A bare name lands in the application folder; a full path is kept as given, and a name that
    // already ends in ".pdf" gets no second one.
    const QString nombre = archivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? archivo
                                                                                           : archivo + QStringLiteral(".pdf");
    if (QDir::isAbsolutePath(nombre)) return QDir::cleanPath(nombre);
    return AppPath::join(carpeta, QStringLiteral("\\") + nombre);
}

void TEjecucionInforme::aviso(const QString &texto) const
{
    // In a batch run what stops the report is an error: it ends the program with a non-zero status.
    dialogs().message(lote() ? DialogService::Error : DialogService::Information, texto);
}

TEjecucionInforme::Fin TEjecucionInforme::ejecute(EstadoRango &e, bool exportar)
{
    // Cleared at the start so that a run that fails does not show the file or count of the one
    // before.
    m_escrito.clear();
    m_filas = 0;
    const QString invalido = m_def.invalido(e);
    if (!invalido.isEmpty()) {
        // Called before the message here, and after the first fetch on the normal path, so a run
        // that reaches either point calls it once.
        if (al_abrir) al_abrir();
        dialogs().message(DialogService::Error, invalido);
        return Fin::Fallo;
    }
    const Sentencia s = m_def.sentencia(e);
    FbQuery q(m_conn);
    q.prepare(s.sql);
    q.bindAll(s.valores);
    q.open();
    // This first fetch tells an empty result from a full one; the row stays in the query until
    // takeRow hands it on below.
    const bool hay = q.next();
    if (al_abrir) al_abrir();
    if (!hay) {
        aviso(m_def.controles().sinDatos);
        return Fin::SinDatos;
    }
    QHash<QString, int> indice;
    // Names are kept in upper case, so look-ups must use upper case too. A repeated name keeps its
    // last position, and a calculated column named like a query column therefore takes its place.
    for (int i = 0; i < q.columnCount(); ++i) indice.insert(q.column(i).name.toUpper(), i);
    int k = q.columnCount();
    for (const QString &c : m_def.calculadas()) indice.insert(c.toUpper(), k++);
    // A title already set is kept. The one built here stays in the caller's state, so another run
    // with that state uses it again unless it is emptied.
    if (e.titulo.isEmpty()) e.titulo = m_def.titulo(e);
    // Export goes before the chart, and the chart before printing. Just one branch runs, so the
    // first row is taken once.
    const Fin fin = exportar ? exporte(q, q.takeRow(), indice, e)
                    : grafico ? grafique(q, q.takeRow(), indice, e)
                              : imprima(q, q.takeRow(), indice, e);
    // A cancelled output still reaches the definition's later step, while a failed one does not.
    // An empty textoPosterior means there is no such step.
    if (fin == Fin::Hecho || fin == Fin::Cancelado) {
        const QString texto = m_def.textoPosterior(e);
        if (!texto.isEmpty()) {
            if (al_posterior) al_posterior(texto);
            m_def.posterior(e, m_conn);
        }
    }
    return fin;
}

QList<QVariantMap> TEjecucionInforme::filas(FbQuery &q, QVariantList primera, const QHash<QString, int> &indice,
                                            const EstadoRango &e)
{
    // The keys keep the query's own spelling, unlike the upper-case index. They are listed in the
    // same order as the row's values, the calculated ones last.
    QStringList nombres;
    for (int i = 0; i < q.columnCount(); ++i) nombres << q.column(i).name;
    nombres << m_def.calculadas();
    QList<QVariantMap> r;
    Lector lector(q, std::move(primera), indice, m_def, e, m_conn);
    QVariantList fila;
    // The whole result is held in memory, as the chart and the page receive a full list; exporte
    // reads row by row instead.
    while (lector.siguiente(fila)) {
        QVariantMap m;
        for (int i = 0; i < nombres.size(); ++i) m.insert(nombres[i], fila.value(i));
        r << m;
    }
    m_filas = int(r.size());
    return r;
}

TEjecucionInforme::Fin TEjecucionInforme::grafique(FbQuery &q, QVariantList primera, const QHash<QString, int> &indice,
                                                   const EstadoRango &e)
{
    grafico(filas(q, std::move(primera), indice, e), e.titulo);
    return Fin::Hecho;
}

TEjecucionInforme::Fin TEjecucionInforme::exporte(FbQuery &q, QVariantList primera, const QHash<QString, int> &indice,
                                                  const EstadoRango &e)
{
    const ControlesRango c = m_def.controles();
    QString nombre, hoja;
    GridExport::Format tipo = GridExport::Csv;
    if (lote()) {
        static const QHash<QString, GridExport::Format> tipos = {
            {QStringLiteral("CSV"), GridExport::Csv}, {QStringLiteral("RTF"), GridExport::Rtf},
            {QStringLiteral("XLS"), GridExport::Xls}, {QStringLiteral("XLSX"), GridExport::Xlsx}};
        // The format must be in capitals exactly as listed: "csv" is refused. PDF is not here
        // because imprima makes it.
        if (!tipos.contains(formato)) {
            dialogs().message(DialogService::Error, QStringLiteral("Formato de salida no reconocido: %1").arg(formato));
            return Fin::Fallo;
        }
        tipo = tipos.value(formato);
        nombre = archivoLote(archivo, formato);
    } else {
        QString elegido;
        const QString filtro = filtroExportacion(c);
        nombre = dialogs().saveFileName(QStringLiteral("Guardar como"), m_def.nombreArchivo(), filtro, &elegido);
        if (nombre.isEmpty()) return Fin::Cancelado;
        // When the dialog returns a filter that is not in the list, the position is -1 and the
        // kind is taken from the name typed. The extension is settled after that, once the kind is
        // known.
        const int i = int(filtro.split(QStringLiteral(";;")).indexOf(elegido));
        tipo = i >= 0 ? GridExport::Format(tiposExportacion(c).at(i)) : GridExport::formato_de(nombre);
        nombre = GridExport::con_extension(nombre, tipo);
        if (tipo == GridExport::Xlsx) hoja = c.hojaXlsx;
    }
    // The workbook takes every field of the dataset; the other kinds the grid's columns.
    QStringList campos, titulos;
    if (tipo == GridExport::Xlsx) {
        for (int i = 0; i < q.columnCount(); ++i) campos << q.column(i).name;
        campos << m_def.calculadas();
        titulos = campos;
    } else {
        for (const auto &p : m_def.columnasDe(e)) {
            campos << p.first;
            titulos << p.second;
        }
    }
    // Columns are hidden only in a batch run, and the definition may hide different ones for each
    // format.
    const QStringList ocultas = lote() ? m_def.ocultasLote(formato) : QStringList();
    QList<int> posiciones;
    QStringList encabezados;
    // Positions and headings grow together, so a skipped field drops out of both. With A, B and C
    // at 0, 1 and 2 and B hidden, the positions are 0 and 2 and the headings those of A and C.
    for (int i = 0; i < campos.size(); ++i) {
        if (ocultas.contains(campos[i], Qt::CaseInsensitive)) continue;
        posiciones << indice.value(campos[i].toUpper(), -1); // -1: a column the rows lack stays empty
        encabezados << titulos[i];
    }
    Lector lector(q, std::move(primera), indice, m_def, e, m_conn);
    QVariantList fila;
    // The writer pulls rows through this function until it returns false. The full row is read and
    // calculated first, and only then cut down to the chosen positions, so a calculation can use a
    // column that is not exported.
    auto siguiente = [&](QVariantList &salida) {
        if (!lector.siguiente(fila)) return false;
        salida.clear();
        salida.reserve(posiciones.size());
        for (int p : posiciones) salida << (p >= 0 ? fila.value(p) : QVariant());
        return true;
    };
    QString error;
    if (!GridExport::escriba(e.titulo, encabezados, siguiente, nombre, tipo, &error, hoja)) {
        dialogs().message(DialogService::Error, error);
        return Fin::Fallo;
    }
    // Set only once the writing has succeeded, so a failed export leaves a count of 0 and no file
    // name.
    m_filas = lector.leidas();
    m_escrito = nombre;
    return Fin::Hecho;
}

TEjecucionInforme::Fin TEjecucionInforme::imprima(FbQuery &q, QVariantList primera, const QHash<QString, int> &indice,
                                                  const EstadoRango &e)
{
    ProyectoReporte proyecto;
    const ControlesRango c = m_def.controles();
    const QString nombreProyecto = c.proyecto;
    // The project among the resources may have another name than the one on disk; when none is
    // given, both share it.
    const QString incluido = c.proyectoIncluido.isEmpty() ? nombreProyecto : c.proyectoIncluido;
    QString ruta = archivoProyecto(carpeta, nombreProyecto, c.carpetaProyecto);
    const EleccionInforme eleccion = m_def.informe(e);
    QString error;
    std::optional<PlantillaReporte> plantilla;
    // Points into plantilla or proyecto, so both must stay alive and in place until the drawing
    // below has ended.
    ReporteBandas *pagina = nullptr;
    if (!c.carpetaPlantillas.isEmpty()) {
        // The report's own template file, with the shipped page when there is none.
        ruta = AppPath::join(carpeta, c.carpetaPlantillas + eleccion.informe + QStringLiteral(".fr3"));
        plantilla.emplace(ruta, paginaIncluida(incluido, eleccion.informe, eleccion.pagina()));
        if (!plantilla->cargue()) {
            dialogs().message(DialogService::Error, plantilla->error());
            return Fin::Fallo;
        }
        // A template with no text leaves the page null, and the check below then reports the
        // report as missing.
        if (!plantilla->texto().isEmpty()) pagina = &plantilla->reporte();
    } else {
        // A project on disk goes before the one in the resources. If it exists but cannot be
        // loaded the run stops, without falling back to the other.
        if (QFile::exists(ruta)) {
            if (!ProyectoReporte::cargue(ruta, proyecto, &error)) {
                dialogs().message(DialogService::Error, error);
                return Fin::Fallo;
            }
        } else {
            proyecto = ProyectoReporte::desde_json(proyectoIncluido(incluido), &error);
        }
        pagina = proyecto.pagina(eleccion.informe, eleccion.pagina());
    }
    if (!pagina) {
        dialogs().message(DialogService::Error,
                          QStringLiteral("El reporte %1 no existe en el proyecto %2").arg(eleccion.pagina(), ruta));
        return Fin::Fallo;
    }
    // Bands are emptied before the keys are set, so a band named in both lists is given its key
    // last.
    for (const QString &b : eleccion.bandasVacias) pagina->fije_clave(b, QString());
    for (const auto &b : eleccion.bandasClave) pagina->fije_clave(b.first, b.second);
    for (const auto &t : eleccion.textos) pagina->fije_campo(t.first, t.second);
    for (const auto &t : eleccion.rotulos) pagina->fije_texto(t.first, t.second);
    pagina->parametros.insert(QStringLiteral("Compania"), compania);
    pagina->parametros.insert(QStringLiteral("Titulo"), e.titulo);
    pagina->parametros.insert(QStringLiteral("Usuario"), eleccion.usuario_por_codigo ? codigo_usuario : usuario);

    // Read after the page is known to exist, so a missing layout does not cost a full read. The
    // row count is set here, before printing, so unlike an export a cancelled print still leaves
    // it filled.
    const QList<QVariantMap> filas = this->filas(q, std::move(primera), indice, e);
    // A template takes its rows under the data-set name its text gives.
    if (plantilla) plantilla->registre_datos(QStringLiteral("frxDBDataset1"), filas);

    SistemaReporte sistema;
    sistema.titulo_trabajo = c.tituloTrabajo;
    sistema.vista_maximizada = true;
    sistema.renderizadores = {{QStringLiteral("Texto plano (TXT)"), QStringLiteral("*.txt")},
                              {QStringLiteral("Adobe Acrobat (PDF)"), QStringLiteral("*.pdf")},
                              {QStringLiteral("Web Page (HTML)"), QStringLiteral("*.htm")},
                              {QStringLiteral("Rich Text Format (RTF)"), QStringLiteral("*.rtf")}};
    sistema.horizontal = pagina->horizontal;
    if (lote() && formato == QLatin1String("PDF")) {
        sistema.mostrar_configuracion = false;
        sistema.destino_predeterminado = SistemaReporte::Archivo;
        // The position of PDF in the list above, counted from 0: changing that list's order means
        // changing this number.
        sistema.renderizador = 1;
        // A name that is a folder is no PDF file: refused, not written beside it as "name.pdf".
        const QString dado = QDir::isAbsolutePath(archivo) ? archivo : AppPath::join(carpeta, QStringLiteral("\\") + archivo);
        if (!archivo.trimmed().isEmpty() && QFileInfo(dado).isDir()) {
            dialogs().message(DialogService::Error,
                              QStringLiteral("El archivo de salida %1 es una carpeta: indique el nombre del archivo PDF. No se "
                                             "escribió nada.")
                                  .arg(QDir::toNativeSeparators(dado)));
            return Fin::Fallo;
        }
        sistema.archivo_salida = pdfLote(carpeta, archivo);
    } else {
        sistema.destino_predeterminado = c.alImpresora ? SistemaReporte::Impresora : SistemaReporte::Vista;
    }
    // Inside this function c is the canvas and hides the ControlesRango of the same name. A
    // template draws the rows registered with it, while a project page is handed them here.
    const auto r = sistema.ejecute([&](ReportCanvas &c) {
        if (plantilla) plantilla->dibuje(c);
        else pagina->dibuje(c, filas);
    });
    if (r == SistemaReporte::Fallo) {
        dialogs().message(DialogService::Error, sistema.error());
        return Fin::Fallo;
    }
    // No message is shown, but the result lets ejecute go on to the later step.
    if (r == SistemaReporte::Cancelado) return Fin::Cancelado;
    // The destination is read after the run, not from the default set above, so a file name is
    // kept only when the output did go to a file.
    if (sistema.destino == SistemaReporte::Archivo) m_escrito = sistema.archivo_salida;
    return Fin::Hecho;
}
