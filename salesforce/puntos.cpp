/*
 * Keeps the reward points of customers and salespeople: rule grids, a dated ledger with balances,
 * a bulk import, range reports, and redemptions from capture to search, consult and print. A Quien
 * value picks between two parallel sets of tables, columns and procedures, with the prefixes PTRE
 * and PTVR marking the two kinds of redemption. Queries go through fdm->Velmora, mostly inside
 * FbConnection::guarded, so after a failed lookup a result usually keeps the value it was given
 * beforehand. A redemption starts as a row with id 0 tied to its user, takes its real id in
 * RedencionPuntos::grabe, and from then on is found by the search, the consult and the print
 * through that id.
 */
#include "salesforce/puntos.h"

#include "parties/dmter.h"
#include "platform/apppath.h"
#include "platform/delimitado.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/gridexport.h"
#include "printing/itemscomunes.h"
#include "printing/reportebandas.h"
#include "printing/sistemareporte.h"
#include "printing/variantesmotor.h"
#include "receivables/imprcartera.h"
#include "shell/catalogo.h"
#include "shell/consultadocumento.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QString t(const char *s)
{
    // Decoding as UTF-8 keeps accented letters whole; read as Latin-1, each of them would come out
    // as two characters.
    return QString::fromUtf8(s);
}

// The whole first column of the first row of a lookup, or an empty value.
QVariant uno(const QString &sql, const QVariantList &p)
{
    // Not guarded here: the callers wrap it in FbConnection::guarded, and a new caller has to do
    // the same.
    return fdm->Velmora.scalar(sql, p);
}

} // namespace

// ---- rule grids ------------------------------------------------------------------------------

CatalogoGrilla *Puntos::premios(QObject *parent)
{
    // The redemption window offers only prizes whose PTPR_ACTIVO is 'S', the value given here for
    // that column.
    return new CatalogoGrilla(QStringLiteral("TPremios"), QStringLiteral("SELECT * FROM PUNTOS_PREMIOS ORDER BY PTPR_COD"),
                              QStringLiteral("PUNTOS_PREMIOS"), QStringLiteral("PTPR_COD"),
                              {{QStringLiteral("PTPR_ACTIVO"), QStringLiteral("S")}}, parent);
}

// Adds a looked-up column to the stored ones: afterOpen fills it for the rows read, and
// onFieldChange keeps it in step when a code is typed.
CatalogoGrilla *Puntos::articulos(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("TPuntosArticulos"), QStringLiteral("SELECT * FROM PUNTOS_ARTICULOS ORDER BY PTAR_COD"),
                                 QStringLiteral("PUNTOS_ARTICULOS"), QStringLiteral("PTAR_COD"), {}, parent);
    // The article's description beside its factor: shown, never written.
    ClientDataSet &ds = c->ds();
    ds.addCalculatedField(QStringLiteral("DESCRIPCION"));
    ds.afterOpen = [](ClientDataSet &d) {
        // All rows must be in memory before the loop, which runs up to recordCount and would
        // otherwise leave later rows without a description.
        d.fetchAll();
        for (int i = 0; i < d.recordCount(); ++i) {
            d.setRecNo(i);
            d.edit();
            d.setValue(QStringLiteral("DESCRIPCION"), descripcion_articulo(d.text(QStringLiteral("PTAR_COD"))));
            d.post();
        }
        // The descriptions went in through edit and post, just as a user's changes do. Merging the
        // log makes them part of the starting state, so a grid that was only opened has nothing
        // pending to save.
        d.mergeChangeLog();
        // The loop ends on the last row, so the cursor goes back to the top; an empty grid has no
        // row to go to.
        if (d.recordCount() > 0) d.first();
    };
    ds.onFieldChange = [](ClientDataSet &d, const DsField &f) {
        // Only a change of the code triggers the lookup. The test on the name also keeps the write
        // of DESCRIPCION from starting another one.
        if (f.name == QLatin1String("PTAR_COD")) d.setValue(QStringLiteral("DESCRIPCION"), descripcion_articulo(d.text(QStringLiteral("PTAR_COD"))));
    };
    return c;
}

CatalogoGrilla *Puntos::dias_especiales(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("TPuntosDias"), QStringLiteral("SELECT * FROM PUNTOS_DIASESPECIAL ORDER BY PTDE_ID"),
                                 QStringLiteral("PUNTOS_DIASESPECIAL"), QStringLiteral("PTDE_ID"), {}, parent);
    c->descarte_sin({QStringLiteral("PTDE_FECINI")});
    // The counter is shared with the al_nuevo function, which outlives this call. Counting in
    // memory gives several unsaved rows different ids: with a highest stored id of 7, two new rows
    // take 8 and 9, although neither is in the table yet. An empty table gives 0, so the first row
    // takes 1.
    auto siguiente = std::make_shared<int>(0);
    FbConnection::guarded([&] { *siguiente = uno(QStringLiteral("SELECT COALESCE(MAX(PTDE_ID), 0) FROM PUNTOS_DIASESPECIAL"), {}).toInt(); });
    c->al_nuevo = [siguiente](ClientDataSet &ds) { ds.setValue(QStringLiteral("PTDE_ID"), ++*siguiente); };
    return c;
}

CatalogoGrilla *Puntos::factores_vendedor(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TComisionesPuntos"), QStringLiteral("SELECT * FROM COMISIONES_PUNTOS ORDER BY COPU_COD"),
                              QStringLiteral("COMISIONES_PUNTOS"), QStringLiteral("COPU_COD"), {}, parent);
}

// Returns an empty text for a blank code, without a query, and also for an unknown code or a
// failed lookup. The code is searched as given, not trimmed, and the description is cut to 60
// characters.
QString Puntos::descripcion_articulo(const QString &codigo)
{
    if (codigo.trimmed().isEmpty()) return {};
    QString d;
    FbConnection::guarded([&] { d = uno(QStringLiteral("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).toString(); });
    return d.left(60);
}

QString Puntos::acceso_negado()
{
    return t("Acceso no permitido. comuníquese con el administrador del sistema.");
}

// The same window opens from two modules with different option numbers. FACTURACION checks its own
// option; any other module is checked under CARTERA, and without a data module access is denied.
bool Puntos::acceso_cliente(int opcion_facturacion, int opcion_cartera)
{
    if (!fdm) return false;
    if (fdm->modulo == QLatin1String("FACTURACION")) return fdm->valide_acceso(QStringLiteral("FACTURACION"), opcion_facturacion);
    return fdm->valide_acceso(QStringLiteral("CARTERA"), opcion_cartera);
}

// ---- ledgers ---------------------------------------------------------------------------------

Puntos::Libro::Libro(Quien quien, const QString &codigo, QObject *parent)
    : QObject(parent), movimientos(this, &fdm->Velmora), m_quien(quien), m_codigo(codigo.trimmed())
{
    movimientos.setObjectName(QStringLiteral("movimientos"));
    // Both ranges start from today: a customer sees the last 365 days, a salesperson the whole
    // current month.
    hasta = fdm->hoy();
    if (quien == Quien::Cliente) {
        desde = hasta.addDays(-365);
    } else {
        desde = QDate(hasta.year(), hasta.month(), 1);
        // One month after the first day, less one day, is the month's last day whatever its
        // length: from 1 February it goes to 1 March and back to 28 or 29 February.
        hasta = desde.addMonths(1).addDays(-1);
    }
}

// Reads the movements between desde and hasta, both days included. The two statements return
// different columns, so code that uses the rows must pick names by m_quien, as codigo_actual does.
void Puntos::Libro::lea(bool ordenado)
{
    movimientos.close();
    if (m_quien == Quien::Cliente) {
        // The source document's prefix and number are carried by the row; a redemption shows
        // as "0000" and its number.
        movimientos.setCommandText(
            QStringLiteral("SELECT P.PTCL_ID, P.PTCL_NIT, P.PTCL_FECHA, SUBSTRING(T.TIDO_NOMCORTO FROM 1 FOR 10) AS OPERACION, "
                           "SUBSTRING(TRIM(COALESCE(P.PTCL_PREF, '')) || TRIM(COALESCE(P.PTCL_NUMERO, '')) FROM 1 FOR 12) AS NUMERO_DOC, "
                           "P.PTCL_DB, P.PTCL_CR, IIF(R.PTRE_ID IS NULL, NULL, '0000' || R.PTRE_NUMERO) AS REDENCION, "
                           "P.PTCL_TIPODOC, P.PTCL_IDDOC, P.PTCL_IDRED FROM PUNTOS_CLIENTE P "
                           "LEFT JOIN TIPO_DOCUMENTO T ON T.TIDO_COD = P.PTCL_TIPODOC "
                           "LEFT JOIN PUNTOS_REDENCION R ON R.PTRE_ID = P.PTCL_IDRED "
                           "WHERE P.PTCL_NIT = ? AND P.PTCL_FECHA BETWEEN ? AND ?") +
            (ordenado ? QStringLiteral(" ORDER BY P.PTCL_FECHA") : QString()));
        // The values follow the order of the question marks: code, first day, last day.
        movimientos.setParams({m_codigo, desde, hasta});
    } else {
        bool ok = false;
        const int codigo = m_codigo.toInt(&ok);
        movimientos.setCommandText(
            QStringLiteral("SELECT P.PTVT_ID, P.VEND_COD, P.PTVT_FECHA, SUBSTRING(T.TIDO_NOMCORTO FROM 1 FOR 10) AS OPERACION, "
                           "P.PTVT_SALDO, P.PTVT_DB, P.PTVT_CR, P.PTVT_TIPODOC, P.PTVT_IDDOC FROM PUNTOS_VENDEDOR P "
                           "LEFT JOIN TIPO_DOCUMENTO T ON T.TIDO_COD = P.PTVT_TIPODOC "
                           "WHERE P.VEND_COD = ? AND P.PTVT_FECHA BETWEEN ? AND ?") +
            (ordenado ? QStringLiteral(" ORDER BY P.PTVT_FECHA") : QString()));
        // VEND_COD is compared as an integer. A code that is not one is sent as -1, so the query
        // still opens with its columns instead of failing on the conversion.
        movimientos.setParams({ok ? QVariant(codigo) : QVariant(-1), desde, hasta});
    }
    FbConnection::guarded([&] { movimientos.open(); });
}

void Puntos::Libro::saldos()
{
    // Cleared first, so a failed lookup or an invalid salesperson code shows 0 and not the figures
    // of an earlier call. For a salesperson por_vencer stays 0, since only the customer's
    // procedure is asked for it.
    acumulados = por_vencer = 0;
    FbConnection::guarded([&] {
        if (m_quien == Quien::Cliente) {
            const QVariantList r =
                fdm->Velmora.selectRow(QStringLiteral("SELECT PTACUM, PTVENCER FROM CONSULTA_PUNTOS_CLIENTE(0, ?, ?)"), {m_codigo, hasta});
            acumulados = std::trunc(r.value(0).toDouble());
            por_vencer = std::trunc(r.value(1).toDouble());
        } else {
            bool ok = false;
            const int codigo = m_codigo.toInt(&ok);
            if (ok)
                acumulados = std::trunc(
                    uno(QStringLiteral("SELECT PTACUM FROM CONSULTA_PUNTOS_VENDEDOR(?, ?)"), {codigo, hasta}).toDouble());
        }
    });
}

// Takes the code from the current movement row, not from m_codigo, so it is empty when the range
// has no movements.
QString Puntos::Libro::codigo_actual() const
{
    if (!movimientos.active() || movimientos.isEmpty()) return {};
    return movimientos.text(m_quien == Quien::Cliente ? QStringLiteral("PTCL_NIT") : QStringLiteral("VEND_COD")).trimmed();
}

// ---- import ----------------------------------------------------------------------------------

Puntos::Importacion Puntos::importe(Quien quien, const QByteArray &datos, const QDate &fecha, const std::function<void(int)> &progreso)
{
    // Each line is a code and its points. A row the database refuses is counted and the loop goes
    // on, while a text that cannot be converted stops the import. Rows written before the stop are
    // not undone here, and the result tells how many there were.
    Importacion r;
    // At least 1, so that the percentage does not divide by zero with empty data.
    const qint64 total = std::max<qint64>(1, datos.size());
    // The cutting reader keeps a last line without its line end and holds 51 fields of 255
    // characters at most.
    const QList<QStringList> filas = Delimitado::lea(datos, ',', 51, 255, [&](qint64 leidos) {
        if (progreso) progreso(int(leidos * 100 / total));
    });
    for (const QStringList &c : filas) {
        const QString clave = c.value(0);
        if (clave.isEmpty()) continue;
        // A line without its points field earns nothing; a points text that is not a number
        // (a decimal comma among them) stops the import, as a code that is not an integer does.
        const QString texto = c.value(1).trimmed();
        // Starts as true because an empty points text skips the conversion and counts as 0.
        bool ok = true;
        const double puntos = texto.isEmpty() ? 0.0 : texto.toDouble(&ok);
        if (!ok) {
            dialogs().error(QLatin1Char('\'') + texto + t("' no es un valor numérico válido."));
            r.detenida = true;
            break;
        }
        QVariant codigo = clave;
        if (quien == Quien::Vendedor) {
            // Only a salesperson's code must be an integer; a customer's is sent as the text that
            // was read.
            const int v = clave.trimmed().toInt(&ok);
            if (!ok) {
                dialogs().error(QLatin1Char('\'') + clave + t("' no es un valor entero válido."));
                r.detenida = true;
                break;
            }
            codigo = v;
        }
        // The points go into the DB column with CR and SALDO at 0: the line "1001,50" becomes one
        // movement on the given date with DB 50. Each insert has its own guard, so one failure
        // does not end the loop.
        const bool escrita = FbConnection::guarded([&] {
            if (quien == Quien::Cliente)
                fdm->Velmora.execute(QStringLiteral("INSERT INTO PUNTOS_CLIENTE (PTCL_ID, PTCL_NIT, PTCL_FECHA, PTCL_TIPODOC, PTCL_IDDOC, "
                                                    "PTCL_DB, PTCL_CR, PTCL_SALDO) VALUES (0, ?, ?, 31, 0, ?, 0, 0)"),
                                     {codigo, fecha, puntos});
            else
                fdm->Velmora.execute(QStringLiteral("INSERT INTO PUNTOS_VENDEDOR (PTVT_ID, VEND_COD, PTVT_FECHA, PTVT_TIPODOC, PTVT_IDDOC, "
                                                    "PTVT_DB, PTVT_CR, PTVT_SALDO) VALUES (0, ?, ?, 31, 0, ?, 0, 0)"),
                                     {codigo, fecha, puntos});
        });
        escrita ? ++r.escritas : ++r.rechazadas;
    }
    return r;
}

// True means the file was opened and passed to importe. Its counts of written and rejected rows
// are not handed on, so a caller that needs them must call importe itself.
bool Puntos::importe_archivo(Quien quien, const QString &archivo, const QDate &fecha, const std::function<void(int)> &progreso)
{
    QFile f(archivo);
    if (archivo.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
        dialogs().info(t("Error al abrir el archivo, asegúrece que el nombre sea correcto y que no esté abierto en otra aplicación "
                         "en este momento."));
        return false;
    }
    // The file is read whole and closed before the first insert, so it is not held open during a
    // long import.
    const QByteArray datos = f.readAll();
    f.close();
    importe(quien, datos, fecha, progreso);
    dialogs().info(t("Importación finalizada."));
    return true;
}

// ---- reports ---------------------------------------------------------------------------------

QString Puntos::sin_datos_clientes()
{
    return QStringLiteral("No se encontraron datos que cumplan con los rangos.");
}

QString Puntos::sin_datos_vendedores()
{
    return QStringLiteral("No hay datos que cumplan con los rangos indicados.");
}

// Builds the statement that both customer report readers run, so a grid and a print with the same
// range show the same rows in the same order.
QPair<QString, QVariantList> Puntos::sentencia_clientes(const RangoClientes &r)
{
    QString desde = r.desde.trimmed(), hasta = r.hasta.trimmed();
    // With both ends blank the range runs from "0" to "zz" as text. With only the start given it
    // covers that one code: "900" and blank becomes 900 to 900. With only the end given the start
    // stays empty.
    if (desde.isEmpty() && hasta.isEmpty()) {
        desde = QStringLiteral("0");
        hasta = QStringLiteral("zz");
    } else if (hasta.isEmpty()) {
        hasta = desde;
    }
    // The sort column is one of two fixed names, while the range values are bound. When movements
    // are listed, FECHA as second key puts each customer's rows in date order.
    return {QStringLiteral("SELECT * FROM REPORTE_PUNTOS(?, ?, ?, ?, ?, ?) ORDER BY ") +
                (r.por_nombre ? QStringLiteral("NOMBRE") : QStringLiteral("NIT")) + (r.movimiento ? QStringLiteral(", FECHA") : QString()),
            {desde, hasta, r.fecha1, r.fecha2, r.sin_puntos ? QStringLiteral("S") : QStringLiteral("N"),
             r.movimiento ? QStringLiteral("S") : QStringLiteral("N")}};
}

void Puntos::lea_reporte_clientes(ClientDataSet &ds, const RangoClientes &r)
{
    const auto s = sentencia_clientes(r);
    // Closed before the statement and its parameters are replaced, so the data set can be used
    // again for another range. The open below has no guard here, unlike reporte_clientes.
    ds.close();
    ds.setConnection(&fdm->Velmora);
    ds.setCommandText(s.first);
    ds.setParams(s.second);
    ds.setPacketRecords(-1);
    ds.open();
}

// A failed query returns an empty list, the same as a range without data.
QList<QVariantMap> Puntos::reporte_clientes(const RangoClientes &r)
{
    const auto s = sentencia_clientes(r);
    QList<QVariantMap> filas;
    FbConnection::guarded([&] { filas = fdm->Velmora.selectMaps(s.first, s.second); });
    return filas;
}

QString Puntos::titulo_vendedores(const RangoVendedores &r)
{
    if (!r.titulo.isEmpty()) return r.titulo;
    return QStringLiteral("Vendedores:") + r.desde + QStringLiteral("...") + r.hasta + QStringLiteral(" Fechas:") +
           r.fecha1.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("...") + r.fecha2.toString(QStringLiteral("yyyy/MM/dd"));
}

QList<QVariantMap> Puntos::reporte_vendedores(const RangoVendedores &r, QString *error)
{
    // With both ends blank the range is 0 to 99999. If only one is blank it fails the integer
    // conversion and gives an error, unlike the customers' range, where a blank end repeats the
    // start.
    int desde = 0, hasta = 99999;
    if (!(r.desde.trimmed().isEmpty() && r.hasta.trimmed().isEmpty())) {
        bool ok1 = false, ok2 = false;
        desde = r.desde.trimmed().toInt(&ok1);
        hasta = r.hasta.trimmed().toInt(&ok2);
        if (!ok1 || !ok2) {
            // When both ends are wrong the start is the one named.
            const QString malo = !ok1 ? r.desde : r.hasta;
            if (error) *error = QLatin1Char('\'') + malo + t("' no es un valor entero válido.");
            return {};
        }
    }
    QList<QVariantMap> filas;
    // A failure here does not fill *error, which covers only the range check above; the list just
    // comes back empty.
    FbConnection::guarded([&] {
        filas = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM PUNTOS_VENDEDOR_FECHAS(?, ?, ?, ?) ORDER BY GRUPO, NOMVEN"),
                                        {desde, hasta, r.fecha1, r.fecha2});
    });
    return filas;
}

// Finds the page of the report, adds the parameters, reduces the rows to one line per salesperson
// if asked, and runs it. True only when the result is Impreso; a failure shows its message, and
// any other ending returns false in silence.
bool Puntos::imprima(const Informe &i, const QList<QVariantMap> &filas, const std::function<void(SistemaReporte &)> &preparar)
{
    // The project of the application folder when there is one, else the one built in.
    ProyectoReporte p;
    QString error;
    const QString externo = principal ? AppPath::join(principal->Diraplicacion_silenciosa(), QStringLiteral("\\facturacion\\Reportes\\") + i.archivo)
                                      : QString();
    // An external project that exists but does not load falls back to the built-in one, so a
    // damaged file does not stop the report.
    if (externo.isEmpty() || !QFile::exists(externo) || !ProyectoReporte::cargue(externo, p, &error))
        ProyectoReporte::cargue(QStringLiteral(":/puntos/") + i.archivo, p, &error);
    ReporteBandas *pagina = p.pagina(i.informe, i.informe + QStringLiteral(".Page1"));
    if (!pagina) {
        dialogs().error(error.isEmpty() ? QStringLiteral("No se encontró el reporte ") + i.informe : error);
        return false;
    }
    ReporteBandas rep = *pagina;
    for (auto it = i.parametros.cbegin(); it != i.parametros.cend(); ++it) rep.parametros.insert(it.key(), it.value());
    QList<QVariantMap> lineas = filas;
    if (i.sin_detalle) {
        // Without detail the salesperson band does not break and each salesperson prints as one
        // line with the sums of its movements.
        rep.fije_clave(QStringLiteral("Vend"), QString());
        lineas.clear();
        for (const QVariantMap &f : filas) {
            // Only the last line is compared, so a salesperson's rows must come together, as the
            // order by GRUPO and NOMVEN in reporte_vendedores places them. Rows A 10, A 5 and B 7
            // become A 15 and B 7; an A after the B would start a new line.
            if (lineas.isEmpty() || lineas.last().value(QStringLiteral("CODVEN")) != f.value(QStringLiteral("CODVEN"))) {
                QVariantMap v;
                for (const char *c : {"GRUPO", "CODVEN", "NOMVEN"}) v.insert(QLatin1String(c), f.value(QLatin1String(c)));
                lineas << v;
            }
            // Taken after the possible append, which can move the list's elements and would leave
            // an earlier reference dangling.
            QVariantMap &v = lineas.last();
            for (const char *c : {"BASE", "DB", "CR"})
                v.insert(QLatin1String(c), v.value(QLatin1String(c)).toDouble() + f.value(QLatin1String(c)).toDouble());
        }
    }
    SistemaReporte s;
    s.destino_predeterminado = SistemaReporte::Vista;
    s.titulo_trabajo = i.informe;
    // Runs after the defaults are set, so the caller can replace the preview destination or the
    // job title.
    if (preparar) preparar(s);
    const auto r = s.ejecute([&](ReportCanvas &c) { rep.dibuje(c, lineas); });
    if (r == SistemaReporte::Fallo) dialogs().error(s.error());
    return r == SistemaReporte::Impreso;
}

// The code that searches and reports by salesperson must be limited to. Empty means no limit: the
// setting is not "SI", the user has no salesperson or has "0", or the session objects do not exist
// yet.
QString Puntos::vendedor_restringido()
{
    if (!fdm || !principal) return {};
    if (fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                           QStringLiteral("VER SOLO DOCUMENTOS DEL VENDEDOR ASIGNADO AL USUARIO EN LAS BUSQUEDAS Y REPORTES POR VENDEDOR")) !=
        QLatin1String("SI"))
        return {};
    const QString v = principal->codigo_vendedor.trimmed();
    return v.isEmpty() || v == QLatin1String("0") ? QString() : v;
}

QList<QVariantMap> Puntos::vendedores_por_nombre()
{
    QList<QVariantMap> r;
    FbConnection::guarded([&] { r = fdm->Velmora.selectMaps(QStringLiteral("SELECT VEND_COD, VEND_NOMBRE FROM VENDEDORES ORDER BY VEND_NOMBRE")); });
    return r;
}

// Does not filter by PTPR_ACTIVO, so it also finds the name of a prize that is no longer offered
// for redemption.
QString Puntos::nombre_premio(const QString &codigo)
{
    QString n;
    FbConnection::guarded([&] { n = uno(QStringLiteral("SELECT PTPR_NOMBRE FROM PUNTOS_PREMIOS WHERE PTPR_COD = ?"), {codigo}).toString(); });
    return n;
}

// Each pair is the column of REPORTE_PUNTOS and its heading, in the order in which exporte writes
// them. The first name must match the column exactly, or its cells stay empty.
QList<QPair<QString, QString>> Puntos::columnas_clientes()
{
    return {{QStringLiteral("NIT"), QStringLiteral("NIT")},          {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")},
            {QStringLiteral("DIRECCION"), t("Dirección")},           {QStringLiteral("TELEFONO"), t("Teléfono")},
            {QStringLiteral("PTACUM"), QStringLiteral("Acumulados")}, {QStringLiteral("PTVENCER"), QStringLiteral("Por vencer")},
            {QStringLiteral("FECHA"), QStringLiteral("Fecha")},      {QStringLiteral("TIPODOC"), QStringLiteral("Tipo doc.")},
            {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")}, {QStringLiteral("DEB"), t("Débitos")},
            {QStringLiteral("CRED"), t("Créditos")}};
}

QList<QPair<QString, QString>> Puntos::columnas_vendedores()
{
    QList<QPair<QString, QString>> c;
    // The column names serve as headings too.
    for (const char *n : {"GRUPO", "CODVEN", "NOMVEN", "CLIENTE", "FECDOC", "NUMDOC", "MONDOC", "FECREC", "NUMREC", "MONREC", "BASE", "COMI",
                          "PORC", "DB", "CR"})
        c << qMakePair(QLatin1String(n), QLatin1String(n));
    return c;
}

bool Puntos::exporte(const QList<QVariantMap> &filas, const QList<QPair<QString, QString>> &columnas, const QString &archivo,
                     const QString &filtro_elegido)
{
    // The kind chosen in the save dialog ("... (*.csv)"), else the one the name says.
    bool conocido = false;
    // From "CSV (*.csv)" this takes ".csv", and the "x" put before it makes "x.csv", a file name
    // whose extension formato_de can read. The last bracket is used, so brackets earlier in the
    // description do no harm.
    const int a = filtro_elegido.lastIndexOf(QLatin1String("(*")), b = filtro_elegido.lastIndexOf(QLatin1Char(')'));
    GridExport::Format f = a >= 0 && b > a ? GridExport::formato_de(QStringLiteral("x") + filtro_elegido.mid(a + 2, b - a - 2), &conocido)
                                           : GridExport::Texto;
    // Reached without a usable filter or with one formato_de does not know; the extension of the
    // file name then decides.
    if (!conocido) f = GridExport::formato_de(archivo);
    GridData d;
    for (const auto &c : columnas) d.headers << c.second;
    for (const QVariantMap &fila : filas) {
        QVariantList v;
        // A row that lacks a column adds an empty value, which keeps the cells under their
        // headings.
        for (const auto &c : columnas) v << fila.value(c.first);
        d.rows << v;
    }
    QString error;
    // The name is given the extension of the chosen format, so the file written can differ from
    // the name passed in.
    if (!GridExport::escriba(d, GridExport::con_extension(archivo, f), f, &error)) {
        dialogs().error(error);
        return false;
    }
    return true;
}

// ---- new redemption --------------------------------------------------------------------------

QString RedencionPuntos::pregunta_provisional()
{
    return t("Se encontró un documento de redención previo que no está correctamente registrado. Desea Eliminarlo o Recuperarlo?");
}

// Either resumes the row with id 0 that this user left or starts a new one. On a resumed row the
// window can offer pregunta_provisional; to drop it, call descarte_provisional and then nueva,
// since the first leaves the data set closed.
RedencionPuntos::RedencionPuntos(Puntos::Quien quien, const QString &codigo, QObject *parent)
    : QObject(parent), fila(this, &fdm->Velmora), m_quien(quien)
{
    const bool cliente = quien == Puntos::Quien::Cliente;
    m_tabla = cliente ? QStringLiteral("PUNTOS_REDENCION") : QStringLiteral("PUNTOS_VEND_REDENCION");
    m_raiz = cliente ? QStringLiteral("PTRE") : QStringLiteral("PTVR");
    fila.setObjectName(QStringLiteral("redencion"));
    fila.setUpdateTable(m_tabla);
    fila.setKeyFields({m_raiz + QStringLiteral("_ID")});
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        if (cliente) {
            // The active prizes are read once; lea_premios then filters this list in memory each
            // time a customer's balance is known.
            m_todos = fdm->Velmora.selectMaps(
                QStringLiteral("SELECT PTPR_COD, PTPR_NOMBRE, PTPR_PUNTOS, PTPR_GRUPO, PTPR_SUBGRUPO FROM PUNTOS_PREMIOS "
                               "WHERE PTPR_ACTIVO = 'S' ORDER BY PTPR_COD"));
        } else {
            vendedores = fdm->Velmora.selectMaps(
                QStringLiteral("SELECT VEND_COD, VEND_NOMBRE FROM VENDEDORES WHERE VEND_ESTADO = 'A' ORDER BY VEND_NOMBRE"));
        }
        // The provisional row this user left, if any.
        fila.setCommandText(QStringLiteral("SELECT * FROM %1 WHERE %2_ID = 0 AND %2_USUARIO = ?").arg(m_tabla, m_raiz));
        fila.setParams({fdm->usuario});
        fila.open();
    });
    // If the open failed the data set is not active. That counts as no provisional row, and nueva
    // tries the open again.
    m_provisional = fila.active() && !fila.isEmpty();
    if (!m_provisional) {
        nueva();
        // Goes through cambie_cliente, not a plain setValue, so that the name, the balance and the
        // affordable prizes are loaded with the code.
        if (cliente) cambie_cliente(codigo);
        else if (!codigo.trimmed().isEmpty()) fila.setValue(QStringLiteral("PTVR_VEND"), codigo.trimmed().toInt());
    } else {
        fila.edit();
        // The order matters: the customer brings the balance, the prize sets the group and
        // subgroup, and only then can cambie_articulo check the article against them. A prize with
        // fixed points also writes its present points over those stored in the row.
        if (cliente) {
            cambie_cliente(fila.text(QStringLiteral("PTRE_NIT")));
            cambie_premio(fila.text(QStringLiteral("PTPR_COD")));
            const QString art = fila.text(QStringLiteral("PTRE_ARTICULO"));
            if (!art.isEmpty()) cambie_articulo(art);
        }
        m_bloqueado = !cliente;
    }
}

// Deletes the user's row with id 0 and closes the data set, so that the nueva that follows opens
// it afresh without the old row.
void RedencionPuntos::descarte_provisional()
{
    FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE %2_ID = 0 AND %2_USUARIO = ?").arg(m_tabla, m_raiz), {fdm->usuario});
    });
    fila.close();
    m_provisional = false;
}

void RedencionPuntos::nueva()
{
    if (!fila.active()) FbConnection::guarded([&] { fila.open(); });
    fila.append();
    // Id 0 marks the row as provisional: the constructor finds such rows again by user, the search
    // and the consult leave them out, and grabe replaces the 0 with a real id.
    fila.setValue(m_raiz + QStringLiteral("_ID"), 0);
    // Must be set before cambie_cliente, which asks for the balance as of this date.
    fila.setValue(m_raiz + QStringLiteral("_FECHA"), fdm->hoy());
    fila.setValue(m_raiz + QStringLiteral("_ANULADO"), QStringLiteral("N"));
    fila.setValue(m_raiz + QStringLiteral("_USUARIO"), fdm->usuario);
    if (m_quien == Puntos::Quien::Cliente) {
        QVariantList p;
        FbConnection::guarded([&] {
            p = fdm->Velmora.selectRow(QStringLiteral("SELECT PREF_ACTUAL, PREF_AUTO FROM PREFIJOS WHERE TIDO_COD = 81 AND PREF_ACTIVO = 'S'"));
        });
        // The number comes from the active prefix of document type 81; without one it is left
        // empty. The same prefix's PREF_AUTO decides the lock on the next line.
        fila.setValue(QStringLiteral("PTRE_NUMERO"), p.value(0).toString().trimmed());
        m_bloqueado = p.value(1).toString() == QLatin1String("S");
        m_articulo.clear();
    } else {
        // The number proposed; the database takes the next one again when the row is stored.
        QString ultimo;
        FbConnection::guarded([&] { ultimo = uno(QStringLiteral("SELECT MAX(PTVR_NUMERO) FROM PUNTOS_VEND_REDENCION"), {}).toString().trimmed(); });
        bool ok = false;
        const qint64 n = ultimo.toLongLong(&ok);
        // The highest number plus one, padded to six digits: "000041" gives "000042". With no
        // redemptions yet, or a highest number that is not an integer, it proposes "000001".
        fila.setValue(QStringLiteral("PTVR_NUMERO"), ok ? QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0')) : QStringLiteral("000001"));
        m_bloqueado = true;
    }
}

// Offers the prizes the balance covers: with 120 points those of 100 and 120 stay and one of 150
// drops out. cambie_premio searches the full list instead, so a resumed row finds its prize even
// when the balance no longer reaches it.
void RedencionPuntos::lea_premios()
{
    premios.clear();
    for (const QVariantMap &p : m_todos)
        if (p.value(QStringLiteral("PTPR_PUNTOS")).toDouble() <= m_saldo) premios << p;
}

// True does not mean success: it is returned only for a text that starts with '?', which is not
// looked up as a customer. A customer found, one not found and a blank text all return false.
bool RedencionPuntos::cambie_cliente(const QString &nit)
{
    if (m_quien != Puntos::Quien::Cliente) return false;
    const QString n = nit.trimmed();
    // A posted row is in Browse and has to return to edit before a field is set; a row just
    // appended is already open for changes.
    if (fila.state() == ClientDataSet::Browse) fila.edit();
    fila.setValue(QStringLiteral("PTRE_NIT"), nit);
    m_nombre.clear();
    if (n.isEmpty()) return false;
    if (n.startsWith(QLatin1Char('?'))) return true;
    QString nombre;
    FbConnection::guarded([&] { nombre = fdmter ? fdmter->nombre_cliente(n) : QString(); });
    // The name is also empty when the lookup fails or fdmter does not exist, and both are treated
    // as a customer not found. The code is cleared and the balance set to 0, which leaves only
    // prizes that cost nothing.
    if (nombre.isEmpty()) {
        dialogs().warning(QStringLiteral("Cliente no encontrado."));
        fila.setValue(QStringLiteral("PTRE_NIT"), QString());
        m_saldo = 0;
        lea_premios();
        return false;
    }
    m_nombre = nombre;
    FbConnection::guarded([&] {
        // The balance is the one on the redemption's date, cut to whole points: 99.9 does not
        // reach a prize of 100.
        m_saldo = std::trunc(uno(QStringLiteral("SELECT PTACUM FROM CONSULTA_PUNTOS_CLIENTE(0, ?, ?)"),
                                 {n, fila.value(QStringLiteral("PTRE_FECHA")).toDate()})
                                 .toDouble());
    });
    lea_premios();
    return false;
}

// Copies what the prize fixes. A code that is not among the active prizes is still stored in the
// row, but points, group and subgroup stay as they were.
void RedencionPuntos::cambie_premio(const QString &codigo)
{
    if (m_quien != Puntos::Quien::Cliente) return;
    if (fila.state() == ClientDataSet::Browse) fila.edit();
    fila.setValue(QStringLiteral("PTPR_COD"), codigo);
    for (const QVariantMap &p : m_todos) {
        if (p.value(QStringLiteral("PTPR_COD")).toString() != codigo) continue;
        const int puntos = p.value(QStringLiteral("PTPR_PUNTOS")).toInt();
        // A prize with points of its own writes them and locks the field, so one of 150 sets
        // PTRE_PUNTOS to 150. A prize with 0 leaves the points open and keeps what the row holds.
        m_puntosBloqueados = puntos != 0;
        if (puntos != 0) fila.setValue(QStringLiteral("PTRE_PUNTOS"), puntos);
        m_grupo = p.value(QStringLiteral("PTPR_GRUPO")).toString().trimmed();
        m_subgrupo = p.value(QStringLiteral("PTPR_SUBGRUPO")).toString().trimmed();
        // Once a prize tied to a group was chosen the article stays open for the window's life.
        if (!m_grupo.isEmpty() && !m_subgrupo.isEmpty()) m_habArticulo = true;
        return;
    }
}

// Accepts the article only within the group and subgroup of the chosen prize, so cambie_premio has
// to run first.
void RedencionPuntos::cambie_articulo(const QString &codigo)
{
    if (m_quien != Puntos::Quien::Cliente) return;
    if (fila.state() == ClientDataSet::Browse) fila.edit();
    fila.setValue(QStringLiteral("PTRE_ARTICULO"), codigo);
    m_articulo.clear();
    if (codigo.trimmed().isEmpty()) return;
    QString des;
    // Kept apart from the description, so that an article with an empty description is not taken
    // for one outside the group.
    bool hay = false;
    FbConnection::guarded([&] {
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = ? AND GRUP_COD = ? AND SUBG_COD = ?"), {codigo, m_grupo, m_subgrupo});
        hay = !r.isEmpty();
        des = r.value(0).toString();
    });
    if (!hay) {
        dialogs().info(t("El artículo indicado no pertenece al grupo ") + m_grupo + QLatin1Char('-') + m_subgrupo);
        // The code stays in the row; m_articulo, cleared above, is what shows that no description
        // was found for it.
        return;
    }
    m_articulo = des;
}

// Saves the redemption and returns its id, or 0 if any step fails. After a 0 the row is still in
// memory, so the call can be repeated.
qint64 RedencionPuntos::grabe()
{
    const QString id = m_raiz + QStringLiteral("_ID");
    // After a failed send the row has already been posted and is in Browse; it is opened again so
    // that a retry can go through the same steps.
    if (fila.state() == ClientDataSet::Browse && !fila.isEmpty()) fila.edit();
    const bool ok = FbConnection::guarded([&] {
        // The procedure is asked only while the id is 0, so a repeated save does not use up
        // another one.
        if (fila.value(id).toLongLong() == 0) {
            const QString proc = m_quien == Puntos::Quien::Cliente ? QStringLiteral("CAMBIE_ID_REDIPTOS") : QStringLiteral("CAMBIE_ID_REDPTOSV");
            fila.setValue(id, fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM ") + proc));
        }
    });
    // Without a real id nothing is posted: a row sent with 0 would count as provisional and not
    // appear in the search.
    if (!ok) return 0;
    if (fila.state() != ClientDataSet::Browse && !fila.post()) return 0;
    // The id taken stays: a second F2 only sends again.
    const int fallas = fila.applyUpdates(0);
    // Both are checked: an error in the send, or a change still waiting in the log, means the row
    // did not reach the table.
    if (fallas > 0 || fila.changeCount() > 0) return 0;
    return fila.value(id).toLongLong();
}

// ---- search ----------------------------------------------------------------------------------

BusquedaRedencion::BusquedaRedencion(Puntos::Quien quien, QObject *parent) : QObject(parent), lista(this, &fdm->Velmora), m_quien(quien)
{
    lista.setObjectName(QStringLiteral("lista"));
}

// The positions matter: buscar_por indexes this list as 0 number, 1 date and 2 name, and
// busque_por_fecha takes position 1 as the date.
QStringList BusquedaRedencion::columnas_busqueda(Puntos::Quien q)
{
    if (q == Puntos::Quien::Cliente) return {QStringLiteral("PTRE_NUMERO"), QStringLiteral("PTRE_FECHA"), QStringLiteral("TERC_NOM")};
    return {QStringLiteral("PTVR_NUMERO"), QStringLiteral("PTVR_FECHA"), QStringLiteral("VEND_NOMBRE")};
}

// Builds and opens the list in the given order, filtered by texto if there is one. The condition
// id > 0 leaves out provisional rows still being captured.
void BusquedaRedencion::abra(const QString &ordenar)
{
    // Column names come from the lists above, never from input; the text is a bound value.
    const bool cliente = m_quien == Puntos::Quien::Cliente;
    const QStringList cols = columnas_busqueda(m_quien);
    QString sql = cliente ? QStringLiteral("SELECT R.PTRE_ID, R.PTRE_NUMERO, R.PTRE_FECHA, T.TERC_NOM, R.PTRE_PUNTOS, R.PTRE_ANULADO "
                                           "FROM PUNTOS_REDENCION R LEFT JOIN TERCEROS T ON T.TERC_NIT = R.PTRE_NIT WHERE R.PTRE_ID > 0")
                          : QStringLiteral("SELECT R.PTVR_ID, R.PTVR_NUMERO, R.PTVR_FECHA, V.VEND_NOMBRE, R.PTVR_PUNTOS, R.PTVR_ANULADO "
                                           "FROM PUNTOS_VEND_REDENCION R LEFT JOIN VENDEDORES V ON V.VEND_COD = R.PTVR_VEND WHERE R.PTVR_ID > 0");
    QVariantList p;
    // A value outside 0 to 2 is moved to the nearest end, so 5 searches by name.
    const QString col = cols.value(std::clamp(buscar_por, 0, 2));
    if (!texto.isEmpty()) {
        // The cast lets the date be searched as text like the other columns. With
        // cualquier_posicion the text may stand anywhere; otherwise the list holds the values from
        // the text onward, so "M" keeps names from M to the end of the alphabet, not only those
        // beginning with M.
        if (cualquier_posicion) sql += QStringLiteral(" AND CAST(%1 AS VARCHAR(8191) CHARACTER SET ISO8859_1) CONTAINING ?").arg(col);
        else sql += QStringLiteral(" AND UPPER(CAST(%1 AS VARCHAR(8191) CHARACTER SET ISO8859_1)) >= UPPER(?)").arg(col);
        p << texto;
    }
    // Any other name, an empty one included, falls back to the column being searched.
    const QString orden_col = cols.contains(ordenar) || ordenar.endsWith(QLatin1String("_PUNTOS")) || ordenar.endsWith(QLatin1String("_ANULADO"))
                                  ? ordenar
                                  : col;
    // The id as second key gives rows with the same date or name a fixed order, the highest id
    // first.
    sql += QStringLiteral(" ORDER BY %1 DESC, %2_ID DESC").arg(orden_col, cliente ? QStringLiteral("R.PTRE") : QStringLiteral("R.PTVR"));
    // Read before the close, which loses the current row; after the open the cursor goes back to
    // the same redemption if it is still listed.
    const qint64 actual = id_actual();
    lista.close();
    lista.setCommandText(sql);
    lista.setParams(p);
    FbConnection::guarded([&] { lista.open(); });
    if (actual > 0) lista.locate(cliente ? QStringLiteral("PTRE_ID") : QStringLiteral("PTVR_ID"), actual);
}

void BusquedaRedencion::busque()
{
    abra(orden);
}

// Does not touch orden, so the next busque returns to the order chosen before. The text filter
// stays in force.
void BusquedaRedencion::busque_por_fecha()
{
    abra(columnas_busqueda(m_quien).value(1));
}

// 0 stands for no current row. It cannot be mistaken for a redemption, because the list holds only
// ids above 0.
qint64 BusquedaRedencion::id_actual() const
{
    if (!lista.active() || lista.isEmpty()) return 0;
    return lista.value(m_quien == Puntos::Quien::Cliente ? QStringLiteral("PTRE_ID") : QStringLiteral("PTVR_ID")).toLongLong();
}

QString BusquedaRedencion::numero_actual() const
{
    if (!lista.active() || lista.isEmpty()) return {};
    return lista.text(m_quien == Puntos::Quien::Cliente ? QStringLiteral("PTRE_NUMERO") : QStringLiteral("PTVR_NUMERO")).trimmed();
}

bool BusquedaRedencion::anulado_actual() const
{
    if (!lista.active() || lista.isEmpty()) return false;
    // Anything but "N" counts as voided, a blank included, whereas ImprRedencion::cargue marks the
    // print only for "S".
    return lista.text(m_quien == Puntos::Quien::Cliente ? QStringLiteral("PTRE_ANULADO") : QStringLiteral("PTVR_ANULADO")) != QLatin1String("N");
}

// Works in two stages: a live redemption is voided and keeps its row, and one already voided is
// deleted, which only an administrator can do. The result names what was done, and is Nada after a
// No or a failed statement.
BusquedaRedencion::Paso BusquedaRedencion::anule()
{
    const qint64 id = id_actual();
    if (id <= 0) return Paso::Nada;
    const bool cliente = m_quien == Puntos::Quien::Cliente;
    const QString tabla = cliente ? QStringLiteral("PUNTOS_REDENCION") : QStringLiteral("PUNTOS_VEND_REDENCION");
    const QString raiz = cliente ? QStringLiteral("PTRE") : QStringLiteral("PTVR");
    Paso paso = Paso::Nada;
    if (!anulado_actual()) {
        // The statement runs only after a Yes, and the step is recorded only if it succeeded.
        if (dialogs().yesNo(t("Esta seguro de anular la Redención ") + numero_actual() + QLatin1Char('?'), false) &&
            FbConnection::guarded([&] {
                fdm->Velmora.execute(QStringLiteral("UPDATE %1 SET %2_ANULADO = 'S' WHERE %2_ID = ?").arg(tabla, raiz), {id});
            }))
            paso = Paso::Anulado;
    } else if (principal && principal->es_administrador) {
        if (dialogs().yesNo(t("Esta seguro de eliminar completamente la Redención ") + numero_actual() + QLatin1Char('?'), false) &&
            FbConnection::guarded([&] { fdm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE %2_ID = ?").arg(tabla, raiz), {id}); }))
            paso = Paso::Eliminado;
    } else {
        return Paso::Nada;
    }
    // Reads the list again, after a No as well, so that it shows the new state or drops the
    // deleted row; abra keeps the cursor on the same id.
    busque();
    return paso;
}

// Hands the choice over as text in fdmter->redencion_seleccionada, where the window that asked
// picks it up. False leaves the earlier value there untouched.
bool BusquedaRedencion::consulte()
{
    const qint64 id = id_actual();
    if (id <= 0 || !fdmter) return false;
    fdmter->redencion_seleccionada = QString::number(id);
    return true;
}

// ---- consult ---------------------------------------------------------------------------------

ConsultaRedencion ConsultaRedencion::lea(Puntos::Quien q, qint64 id)
{
    ConsultaRedencion c;
    FbConnection::guarded([&] {
        if (q == Puntos::Quien::Cliente) {
            const QList<QVariantMap> r = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM PUNTOS_REDENCION WHERE PTRE_ID = ? AND PTRE_ID > 0"), {id});
            // This return leaves only the guarded function; the caller still receives c, with
            // encontrada false.
            if (r.isEmpty()) return;
            c.fila = r.first();
            c.titular = fdmter ? fdmter->nombre_cliente(c.fila.value(QStringLiteral("PTRE_NIT")).toString()) : QString();
            // The registration line as every document consult shows it.
            if (const QString a = ConsultaDocumento::registro(81, id); !a.isEmpty()) c.registro = QStringLiteral("Registro: ") + a;
        } else {
            const QList<QVariantMap> r = fdm->Velmora.selectMaps(
                QStringLiteral("SELECT R.*, V.VEND_NOMBRE FROM PUNTOS_VEND_REDENCION R LEFT JOIN VENDEDORES V ON V.VEND_COD = R.PTVR_VEND "
                               "WHERE R.PTVR_ID = ? AND R.PTVR_ID > 0"),
                {id});
            if (r.isEmpty()) return;
            c.fila = r.first();
            c.titular = c.fila.value(QStringLiteral("VEND_NOMBRE")).toString();
        }
        // Set last, so an error in an earlier lookup leaves it false even if fila was already
        // filled. Callers should test it before using the other fields.
        c.encontrada = true;
    });
    return c;
}

// ---- print -----------------------------------------------------------------------------------

ImprRedencion::ImprRedencion(FbConnection &conn, Puntos::Quien quien, qint64 id) : ImpresionDocumento(conn, 81, id), m_quien(quien)
{
    // Relies on m_quien, already set in the initializer list, to decide which items the print
    // knows.
    vocabulario();
}

void ImprRedencion::cargue()
{
    const bool cliente = m_quien == Puntos::Quien::Cliente;
    // A salesperson's redemption has its own print rows, with the columns of the customer's.
    lea_filas(cliente ? QStringLiteral("SELECT * FROM IMPR_REDENCION(?)") : QStringLiteral("SELECT * FROM IMPR_REDENCION_VENDEDOR(?)"), {m_id},
              QStringLiteral("NUMERO"));
    // Read from the redemption itself, as the print rows are not asked for it. imprima uses it for
    // the layout of a voided document.
    m_anulado = texto(m_conn.scalar(cliente ? QStringLiteral("SELECT PTRE_ANULADO FROM PUNTOS_REDENCION WHERE PTRE_ID = ?")
                                            : QStringLiteral("SELECT PTVR_ANULADO FROM PUNTOS_VEND_REDENCION WHERE PTVR_ID = ?"),
                                    {m_id})) == QLatin1String("S");
}

QString ImprRedencion::numero() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("NUMERO")));
}

// Uses m_anulado and numero() before the job runs, so cargue must have been called first;
// otherwise the title has no number and a voided redemption is not marked.
TrabajoImpresion::Resultado ImprRedencion::imprima()
{
    TrabajoImpresion tr(m_conn, 81, QStringLiteral("0000"), *this);
    // One header pass over every layout row, without line offsets.
    tr.opciones = VariantesMotor::documentos();
    tr.opciones.secciones = {Seccion::Encabezado};
    tr.opciones.por_liquidacion = false;
    ImpresionCartera::disponga(tr, m_anulado, carpeta);
    tr.titulo = QStringLiteral("Redencion No. ") + numero();
    tr.preparar = preparar;
    const auto r = tr.imprima();
    m_sistema = tr.sistema();
    return r;
}

Valor ImprRedencion::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    // The company's own row, never the branch's.
    static const QStringList compania = {QStringLiteral("NOMBRE COMPANIA"), QStringLiteral("DIR COMPANIA"), QStringLiteral("TELS COMPANIA")};
    // The position in the list picks the company field: 0 name, 1 address, 2 telephones. Any other
    // item gives -1 and goes to the base class.
    const int i = int(compania.indexOf(nombre));
    if (i >= 0) {
        const QString t = !principal ? QString()
                          : i == 0   ? principal->nombre_compania
                          : i == 1   ? principal->direccion_compania
                                     : principal->telefonos_compania;
        // A missing value is returned as nothing, not as an empty text.
        return t.isEmpty() ? Valor::nada() : Valor::txt(t);
    }
    return ImpresionDocumento::encabezado(nombre, c);
}

// Ties each item name a layout can use to a column of the print rows: "TERC NOMBRE" prints
// NOMCLIENTE. Both print procedures must return these columns under the same names, because most
// of the pairs serve customers and salespeople alike.
void ImprRedencion::vocabulario()
{
    const auto T = Valor::Texto, N = Valor::Numero;
    using Par = std::pair<const char *, const char *>;
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"NUMERO", "NUMERO"}, {"FECHA", "FECHA"}, {"TERC NIT", "NIT"},
                                                                    {"TERC NOMBRE", "NOMCLIENTE"}, {"TERC DIRECCION", "DIR"},
                                                                    {"TERC TELEFONO", "TEL"}, {"PREMIO CODIGO", "PREMIO"},
                                                                    {"PREMIO NOMBRE", "NOMPREMIO"}})
        cabecera(QLatin1String(nombre), T, QLatin1String(columna));
    // The salesperson's print does not know the article items.
    if (m_quien == Puntos::Quien::Cliente)
        for (const auto &[nombre, columna] : std::initializer_list<Par>{{"PREMIO ARTICULO", "ARTICULO"}, {"PREMIO ARTICULO DESCRIPCION", "ARTIDES"}})
            cabecera(QLatin1String(nombre), T, QLatin1String(columna));
    // Registered as numbers, not text, unlike the items above.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"PUNTOS", "PUNTOS"}, {"PUNTOS ACUMULADOS", "PUNTOSACUM"}, {"PUNTOS POR VENCER", "PUNTOSVENC"}})
        cabecera(QLatin1String(nombre), N, QLatin1String(columna));
    // Has no column of its own: it is worked out from FECHA when the item is asked for.
    cabecera(QStringLiteral("FECHA LETRAS"), [](const FilaImpresion &f) { return ItemsComunes::fecha_letras(f.value(QStringLiteral("FECHA")).toDate()); });
}
