/*
 * Reads the user procedures registered for a module, builds the statement that runs one of them,
 * runs it and saves its rows. lea fills the list whose positions the other methods take as an
 * index; ejecute gets the SQL and its bound values from sentencia, and a successful run replaces
 * the held result and remembers its index. numericas, mascara and guarde work from that last run,
 * so they come after it. A database failure shows here as a false from FbConnection::guarded or as
 * a value left empty.
 */
#include "shell/procusr.h"

#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/gridexport.h"
#include "shell/dm.h"

bool TProcusr::Procedimiento::sin_rango() const
{
    return sp.trimmed().compare(QLatin1String("CALCULE_DV"), Qt::CaseInsensitive) == 0;
}

TProcusr::TProcusr(QObject *parent) : QObject(parent) {}

void TProcusr::lea(const QString &modulo)
{
    // Emptied before the query, so a failed read leaves no procedures instead of those of the
    // module read before.
    m_procs.clear();
    FbConnection::guarded([&] {
        const bool todos = modulo == QLatin1String("MANTENIMIENTO");
        // The marker and its value go together: for all modules there is no WHERE and the value
        // list is empty, otherwise one ? and one value.
        const QString sql = QStringLiteral("SELECT PRUS_COD, PRUS_NOMBRE, PRUS_SP, PRUS_PARAM1, PRUS_PARAM2, PRUS_PARAM3, "
                                           "PRUS_PARAM4, PRUS_PARAM5, PRUS_EXPLICA FROM PROCEDIMIENTOS_USUARIO") +
                            (todos ? QString() : QStringLiteral(" WHERE PRUS_MODULO = ?")) + QStringLiteral(" ORDER BY PRUS_COD");
        for (const QVariantList &f : fdm->Velmora.select(sql, todos ? QVariantList() : QVariantList{modulo})) {
            Procedimiento p;
            p.codigo = f.value(0).toInt();
            p.nombre = f.value(1).toString().trimmed();
            p.sp = f.value(2).toString().trimmed();
            // Blank labels are kept too, so label i stands for box i when sentencia pairs them.
            for (int i = 3; i <= 7; ++i) p.etiquetas << f.value(i).toString().trimmed();
            p.explica = f.value(8).toString();
            m_procs << p;
        }
    });
}

// Both names are compared trimmed (lea trimmed the stored one); if two rows name the same
// procedure, the lower code wins.
int TProcusr::busque(const QString &sp) const
{
    for (int i = 0; i < m_procs.size(); ++i)
        if (m_procs[i].sp.compare(sp.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TProcusr::Sentencia TProcusr::sentencia(int indice, const QDate &desde, const QDate &hasta, const QStringList &cajas,
                                        QString *porque) const
{
    Sentencia s;
    if (indice < 0 || indice >= m_procs.size()) {
        if (porque) *porque = QStringLiteral("Debe elegir un procedimiento registrado.");
        return s;
    }
    const Procedimiento &p = m_procs[indice];
    // The name travels as an identifier of the database's own selectable procedures, never as
    // typed text.
    QString nombre;
    // In Firebird's system table, type 1 marks the procedures that return rows through SELECT. The
    // name is upper-cased because identifiers created without quotes are stored that way. If this
    // query fails, nombre stays empty and the run is refused as for an unknown name.
    FbConnection::guarded([&] {
        nombre = fdm->Velmora
                     .scalar(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_TYPE = 1 "
                                            "AND TRIM(RDB$PROCEDURE_NAME) = ?"),
                             {p.sp.toUpper()})
                     .toString();
    });
    if (nombre.isEmpty()) {
        if (porque) *porque = QStringLiteral("El procedimiento %1 no existe en la base de datos o no devuelve filas.").arg(p.sp);
        return s;
    }
    // An identifier cannot be bound as a parameter, so the name found goes into the text in
    // quotes, with inner quotes doubled.
    const QString id = QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    if (p.sin_rango()) {
        s.sql = QStringLiteral("select * from ") + id;
        return s;
    }
    // The dates and the first box go in whatever the first label holds; the other four boxes count
    // only when labelled. With labels "Bodega", "", "Grupo", "", "" the values are the two dates,
    // box 0 and box 2, which gives (?,?,?,?). A box absent from cajas is bound as empty text, so
    // the number of values depends on the labels alone.
    s.valores << desde << hasta << cajas.value(0);
    for (int i = 1; i < 5; ++i)
        if (!p.etiquetas.value(i).isEmpty()) s.valores << cajas.value(i);
    QStringList marcas;
    for (int i = 0; i < s.valores.size(); ++i) marcas << QStringLiteral("?");
    s.sql = QStringLiteral("select * from ") + id + QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    return s;
}

bool TProcusr::ejecute(int indice, const QDate &desde, const QDate &hasta, const QStringList &cajas)
{
    QString porque;
    const Sentencia s = sentencia(indice, desde, hasta, cajas, &porque);
    if (s.sql.isEmpty()) {
        dialogs().message(DialogService::Error, porque);
        return false;
    }
    // The rows are opened in a new dataset and the old one is deleted only once that succeeds. A
    // pointer taken earlier from resultado() is dead after a successful run.
    auto *ds = new ClientDataSet(this, &fdm->Velmora);
    ds->setObjectName(QStringLiteral("QProcusr"));
    ds->setCommandText(s.sql);
    ds->setParams(s.valores);
    ds->setPacketRecords(-1);
    if (!FbConnection::guarded([&] { ds->open(); })) {
        delete ds;
        return false;
    }
    for (int i = 0; i < ds->fieldCount(); ++i) ds->field(i).readOnly = true;
    delete m_resultado;
    m_resultado = ds;
    m_ejecutado = indice;
    return true;
}

QStringList TProcusr::numericas() const
{
    QStringList r;
    if (!m_resultado) return r;
    for (int i = 0; i < m_resultado->fieldCount(); ++i) {
        const int t = m_resultado->field(i).metaType;
        if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong) r << m_resultado->field(i).name;
    }
    return r;
}

QString TProcusr::mascara() const
{
    // Before the first run m_ejecutado is -1, which gives the mask with decimals.
    const bool sin = m_ejecutado >= 0 && m_ejecutado < m_procs.size() && m_procs[m_ejecutado].sin_rango();
    return sin ? QStringLiteral("#,###") : QStringLiteral("#,###.00");
}

QString TProcusr::filtro()
{
    return QStringLiteral("Archivo texto (*.txt);;Valores separados por comas (*.csv);;Archivo HTML (*.htm);;"
                          "Texto con formato (*.rtf);;Libro de Microsoft Excel 97-2003 (*.xls);;Libro de Microsoft Excel (*.xlsx)");
}

QString TProcusr::guarde(const QString &archivo, const QString &entrada) const
{
    if (!m_resultado || archivo.isEmpty()) return {};
    static const GridExport::Format formatos[] = {GridExport::Texto, GridExport::Csv, GridExport::Html,
                                                  GridExport::Rtf,   GridExport::Xls, GridExport::Xlsx};
    // The entries of filtro() and formatos must keep the same order: the csv entry is at position
    // 1 and picks Csv. An entry that is not in the list gives -1, and the file's extension
    // decides.
    const int i = filtro().split(QStringLiteral(";;")).indexOf(entrada);
    const GridExport::Format f = i >= 0 ? formatos[i] : GridExport::formato_de(archivo);
    const QString nombre = GridExport::con_extension(archivo, f);
    QStringList titulos;
    for (int c = 0; c < m_resultado->fieldCount(); ++c) titulos << m_resultado->field(c).name;
    int fila = 0;
    // Row source for the writer: each call fills v with one row and advances fila, and false marks
    // the end. Without the clear, each row would also carry the columns of the rows before it.
    const GridExport::Siguiente siguiente = [&](QVariantList &v) {
        if (fila >= m_resultado->recordCount()) return false;
        v.clear();
        for (int c = 0; c < m_resultado->fieldCount(); ++c) v << m_resultado->rowValue(fila, c);
        ++fila;
        return true;
    };
    QString error;
    const QString titulo = m_ejecutado >= 0 ? m_procs[m_ejecutado].nombre : QString();
    if (!GridExport::escriba(titulo, titulos, siguiente, nombre, f, &error, QStringLiteral("Sheet1"))) {
        dialogs().message(DialogService::Error, error);
        return {};
    }
    return nombre;
}
