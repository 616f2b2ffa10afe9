/*
 * Holds the services the shell shares through fdm: configuration kept in memory, access rights,
 * data set wiring, error handling and HTML text. A failure inside a non-silent
 * FbConnection::guarded comes back through the reporter set in the constructor; data sets report
 * through the callbacks ConfigurarProviders gives them. On both paths the original text is logged
 * first, then translated and shown. cargue_configuracion fills the map that configuracion and
 * configuracion_si_hay read, so it has to run before them, while configuracion_vigente asks the
 * database again and refreshes its entry.
 */
#include "shell/dm.h"
#include "shell/modulos.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/errorlog.h"
#include "platform/fbquery.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

Tfdm *fdm = nullptr;
VELMORA_REGISTER_DATAMODULE(1, Tfdm, fdm);

namespace {
// The separator character keeps the three parts apart: without it, "AB" + "C" and "A" + "BC" would
// share one key.
QString claveConfig(const QString &m, const QString &c, const QString &p)
{
    return m + QChar(0x1f) + c + QChar(0x1f) + p;
}
} // namespace

int texto_a_entero(const QString &texto)
{
    bool ok = false;
    int v = texto.toInt(&ok);
    // toInt() itself accepts blanks around the number, so the comparison with the trimmed text is
    // what refuses " 12". Empty text, letters and values beyond the range of int already fail in
    // toInt().
    if (!ok || texto.trimmed() != texto)
        throw AppError(QStringLiteral("'%1' no es un número entero válido.").arg(texto));
    return v;
}

Tfdm::Tfdm()
{
    fdm = this;
    // The position is the period number: 1 to 12 are the months, 13 is Ajustes and 14 Cierre. The
    // empty entry at 0 keeps the numbers from shifting by one.
    nombres_periodo = {QString(), QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
                       QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"),
                       QStringLiteral("Julio"), QStringLiteral("Agosto"), QStringLiteral("Septiembre"),
                       QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre"),
                       QStringLiteral("Ajustes"), QStringLiteral("Cierre")};
    // ConfigurarProviders gives this to each data set as its packet size, so a longer result
    // arrives in several fetches.
    registros_paquete = 1000;
    consulta_silenciosa = false;
    iniciar_barra();
    // Operations run under FbConnection::guarded report here.
    FbConnection::setErrorReporter([](const QString &m) {
        // fdm is looked up when the error arrives instead of being captured, so a report that
        // comes after the module is destroyed is dropped and touches no dead object.
        if (fdm) fdm->ManejarError(m);
    });
}

Tfdm::~Tfdm()
{
    // Cleared only when it still points here; if another instance has taken its place, that one
    // stays reachable.
    if (fdm == this) fdm = nullptr;
}

// ---- configuration ---------------------------------------------------------------------------

QString Tfdm::configuracion(const QString &m, const QString &c, const QString &p)
{
    // Looks only in memory. A missing entry shows an error and returns an empty text, which the
    // caller cannot tell from a stored empty value; configuracion_si_hay makes that difference
    // without a message.
    auto it = m_config.constFind(claveConfig(m, c, p));
    if (it != m_config.constEnd()) return it.value();
    dialogs().message(DialogService::Error, QStringLiteral("No se encontró la configuración ") + m +
                                                 QLatin1Char('-') + c + QLatin1Char('-') + p);
    return QString();
}

bool Tfdm::configuracion_si_hay(const QString &m, const QString &c, const QString &p, QString &valor) const
{
    const auto it = m_config.constFind(claveConfig(m, c, p));
    // valor is left untouched when there is no entry, so a caller may put its default there
    // beforehand.
    if (it == m_config.constEnd()) return false;
    valor = it.value();
    return true;
}

QString Tfdm::configuracion_vigente(const QString &m, const QString &c, const QString &p)
{
    const std::optional<QVariant> v = FbConnection::guarded(
        [&] {
            return Velmora.scalar(QStringLiteral("SELECT FIRST 1 CONF_VALOR FROM CONFIGURACION WHERE CONF_MODULO = ? AND "
                                                 "CONF_CATEGORIA = ? AND CONF_PROPIEDAD = ?"),
                                  {m, c, p});
        },
        FbConnection::Guard::Silent);
    // Three outcomes are kept apart: no value means the query failed, an invalid one means there
    // is no such row, and a null is a row whose value is empty. Only a row that was found
    // refreshes the map; the other two fall back to the value in memory, which may end in the
    // message of configuracion.
    if (v && v->isValid()) {
        const QString valor = v->isNull() ? QString() : v->toString();
        m_config.insert(claveConfig(m, c, p), valor);
        return valor;
    }
    return configuracion(m, c, p);
}

void Tfdm::cargue_configuracion()
{
    m_config.clear();
    // The flag goes up only after the last row is stored, so a failed read leaves it false with
    // the map empty. If two rows share a key, the one read later wins.
    m_configCargada = false;
    FbConnection::guarded([&] {
        const auto rows = Velmora.select(QStringLiteral(
            "SELECT CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR FROM CONFIGURACION"));
        for (const auto &r : rows)
            m_config.insert(claveConfig(r[0].toString(), r[1].toString(), r[2].toString()), r[3].toString());
        m_configCargada = true;
    });
}

// ---- access rights ---------------------------------------------------------------------------

bool Tfdm::valide_acceso(const QString &mod, int opcion)
{
    return acceso_editacomproba(usuario, mod, opcion);
}

bool Tfdm::acceso_editacomproba(const QString &user, const QString &mod, int opcion)
{
    // An administrator passes without a query. For others the row with the lowest ACUS_ID decides:
    // "N" followed by "S" refuses. No row and a database failure refuse as well.
    if (principal && principal->es_administrador) return true;
    return FbConnection::guarded([&] {
        FbQuery q(Velmora);
        q.prepare(QStringLiteral("SELECT ACUS_SI FROM ACCESO_USUARIO WHERE USER_COD = ? AND ACUS_MODULO = ? "
                                 "AND ACUS_OPCION = ? ORDER BY ACUS_ID"));
        q.bindAll({user, mod, opcion});
        q.open();
        bool granted = q.next() && q.value(0).toString() == QLatin1String("S");
        q.close();
        return granted;
    }).value_or(false);
}

QString Tfdm::valide_usuario(const QString &codigo)
{
    QVariant v;
    const std::optional<QVariantList> row = FbConnection::guarded([&] {
        return ConGeneral.selectRow(QStringLiteral("SELECT USUA_NOMBRE FROM USUARIO WHERE USUA_COD = ?"),
                                              {codigo});
    });
    // No value means the query failed and guarded() has already reported it, so a second message
    // would be misleading. An empty row means that the code does not exist.
    if (!row) return QString();
    if (!row->isEmpty()) return row->value(0).toString();
    dialogs().message(DialogService::Error, QStringLiteral("Nombre de usuario incorrecto"));
    return QString();
}

// ---- data-access wiring ------------------------------------------------------------------------

void Tfdm::ConfigurarProviders(QObject *owner)
{
    // Walks the tree of children, going down through data sets and plain containers alike, so it
    // has to be called after the data sets are created. The callbacks capture this module, which
    // must outlive them. Running it again simply assigns the same settings anew.
    const auto children = owner->children();
    for (QObject *c : children) {
        if (auto *ds = qobject_cast<ClientDataSet *>(c)) {
            ds->setPacketRecords(registros_paquete);
            ds->beforeFetch = [this](ClientDataSet &) { inicio_consulta(); };
            ds->afterFetch = [this](ClientDataSet &) { fin_consulta(); };
            auto onError = [this](ClientDataSet &d, const QString &m) { ManejarClientError(d, m); };
            ds->onEditError = onError;
            ds->onPostError = onError;
            ds->onDeleteError = onError;
            // An update error carries a DbError from the database and is translated by its
            // constraint text; the three above are the data set's own refusals and take the other
            // branch of traduzca_error.
            ds->onUpdateError = [this](ClientDataSet &d, const DbError &e) { ManejarError(d, e); };
            if (!ds->children().isEmpty()) ConfigurarProviders(ds);
        } else if (!c->children().isEmpty()) {
            ConfigurarProviders(c);
        }
    }
}

QString Tfdm::nombre_campo(const QString &nombre)
{
    if (!Velmora.connected()) return nombre;
    QString visto = nombre;
    // Silent because this runs while an error is being translated: a failed lookup must not raise
    // another message in the middle of it. The column's own name is the fallback.
    FbConnection::guarded([&] {
        const QVariant d = Velmora.scalar(QStringLiteral("SELECT DESCRIPCION FROM NOMBRES_CAMPOS WHERE NOMBRE = ?"),
                                          {nombre});
        if (d.isValid()) visto = d.toString();
    }, FbConnection::Guard::Silent);
    return visto;
}

// The first match wins, so order matters: causes that may come by any path stand first, then the
// texts tied to a data set, then those of a connection. ds with proveedor means an update the
// database refused, ds alone a refusal of the data set itself, and no ds anything else. An
// unmatched text comes back unchanged with ds and with a Spanish introduction without it.
QString Tfdm::traduzca_error(const QString &M, ClientDataSet *ds, bool proveedor)
{
    // Another workstation holds or changed the same rows: said in the system's words, whatever
    // path the error came by.
    for (const char *frase : {"update conflicts with concurrent update", "lock time-out on wait transaction",
                              "lock conflict on no wait transaction", "deadlock",
                              "Record not found or changed by another user"})
        if (M.contains(QLatin1String(frase)))
            return QStringLiteral("Otro usuario está modificando la misma información y no se pudo grabar. Intente de "
                                  "nuevo en unos momentos; los datos de la ventana se conservan.");
    // A full disk is no damage to the database: the engine wrote nothing of the operation.
    if (M.contains(QLatin1String("No space left on device")))
        return QStringLiteral("El disco de la base de datos está lleno: no se grabó nada y la base de datos no se dañó. "
                              "Libere espacio en el disco e intente de nuevo.");
    if (M.contains(QLatin1String("Bad international character in tag isc_dpb_password")))
        return QStringLiteral("La clave tiene caracteres que no se pueden usar. Escríbala de nuevo.");
    if (M.contains(QLatin1String("attempted update on read-only database")))
        return QStringLiteral("La base de datos de la compañía es de solo lectura: no se grabó nada. Pida al administrador "
                              "que la habilite para escritura.");
    // Both phrases are required, so an "I/O error" with another cause goes on to the tests below.
    if (M.contains(QLatin1String("Permission denied")) && M.contains(QLatin1String("I/O error")))
        return QStringLiteral("No hay permiso para abrir o escribir el archivo de la base de datos: no se grabó nada. Pida al "
                              "administrador que revise los permisos del archivo.");
    // A location longer than the system accepts reaches the engine as an empty file name.
    for (const FbConnection *c : {&Velmora, &ConGeneral}) {
        const QString ruta = c->database();
        // The whole location is measured in characters but each folder in bytes, because an
        // accented letter can take more than one: in UTF-8, 130 letters "ñ" are 260 bytes and
        // exceed 255. A long location alone proves nothing, so the message must also speak of an
        // I/O error.
        bool larga = ruta.size() > 4095;
        for (const QString &parte : ruta.split(QLatin1Char('/'))) larga = larga || parte.toLocal8Bit().size() > 255;
        if (larga && M.contains(QLatin1String("I/O error")))
            return QStringLiteral("La ubicación de la base de datos %1 es demasiado larga (%2 caracteres; el sistema acepta "
                                  "hasta 4.095, y 255 por carpeta). Corrija la ubicación en conexion.cfg o en el argumento 5 "
                                  "de la línea de comandos.")
                .arg(ruta.left(40) + QStringLiteral("…"))
                .arg(ruta.size());
    }
    // The engine refuses to open the company's file for writing (no permission, a read-only
    // file, another owner): said with the file and what to do.
    static const QRegularExpression sinPermiso(QStringLiteral("no permission for read-write access to database\\s*([^\\r\\n]*)"));
    // The capture stops at the end of the line, so later lines of the engine's message are not
    // taken for part of the file name. Its quotes are removed before it is shown.
    const QRegularExpressionMatch np = sinPermiso.match(M);
    if (np.hasMatch())
        return QStringLiteral("No hay permiso de lectura y escritura sobre la base de datos %1: el programa no puede "
                              "abrirla. Pida al administrador que dé al usuario del programa permiso de lectura y escritura "
                              "sobre el archivo y su carpeta.")
            .arg(np.captured(1).trimmed().remove(QLatin1Char('"')));
    if (M.contains(QLatin1String("Login name too long")))
        return QStringLiteral("El nombre de usuario es demasiado largo para el motor de base de datos. Ingrese con el "
                              "código de usuario correcto.");
    if (ds && proveedor) {
        // Skips 18 characters and takes 20, exactly the length of "violation of PRIMARY" and
        // "violation of FOREIGN". The match depends on that position; a phrase starting elsewhere
        // returns M as it came. The table shown is the provider's name without its first
        // character.
        const QString part = M.mid(18, 20);
        QString table = ds->providerName().mid(1);
        if (part == QLatin1String("violation of PRIMARY"))
            return QStringLiteral("Ya existe el registro en la tabla ") + table + QLatin1Char(' ') + M;
        if (part == QLatin1String("violation of FOREIGN"))
            return QStringLiteral("Está borrando o insertando un registro en la tabla ") + table +
                   QStringLiteral(" que tiene una relación con otra tabla. ") + M;
        return M;
    }
    if (ds) {
        // The text compared next ends in the middle of a word because it is cut to these same 30
        // characters; changing one length without the other would stop the match.
        const QString head = M.left(30);
        if (head == QLatin1String("Cannot delete master record wi"))
            return QStringLiteral("Error. Borre antes los detalles dependientes del registro.");
        if (head.startsWith(QLatin1String("Fie"))) {
            QString list;
            // Names every required field that is empty, not just the one the error mentions, so
            // the user can fill them all at once. Null and empty text both count as empty.
            for (int i = 0; i < ds->fieldCount(); ++i) {
                const DsField &f = ds->field(i);
                const QVariant v = ds->value(i);
                bool empty = !v.isValid() || v.isNull() || v.toString().isEmpty();
                if (f.required && empty) list += nombre_campo(f.name) + QStringLiteral(", ");
            }
            return QStringLiteral("Los campos ") + list + QStringLiteral(" son obligatorios.");
        }
        if (head.startsWith(QLatin1String("key"))) {
            QString keys;
            // The message does not say which columns collided, so they are taken from the data
            // set's current index.
            for (const QString &f : ds->indexFields()) keys += nombre_campo(f) + QLatin1Char(' ');
            return QStringLiteral("Ya existe un registro con el mismo ") + keys + QStringLiteral(". ") + M;
        }
        return M;
    }
    // Gives the text between the first two double quotes, so file "/datos/a.fdb" gives
    // /datos/a.fdb. With fewer than two quotes the result is empty.
    auto quoted = [&M]() {
        int a = M.indexOf(QLatin1Char('"'));
        if (a < 0) return QString();
        int b = M.indexOf(QLatin1Char('"'), a + 1);
        if (b < 0) return QString();
        return M.mid(a + 1, b - a - 1);
    };
    if (M.left(9) == QLatin1String("dbExpress")) {
        if (M.contains(QLatin1String("Your user name and password are not defined")))
            return QStringLiteral("El nombre de Usuario o la clave son incorrectas.");
        if (M.contains(QLatin1String("I/O error for file"))) {
            // A file that is there but cannot be read as a database is not a missing file.
            const QString archivo = quoted();
            if (!archivo.isEmpty() && QFileInfo::exists(archivo))
                return QStringLiteral("El archivo de base de datos %1 está dañado, vacío o no se puede leer.").arg(archivo);
            return QStringLiteral("No se encontró el archivo o la ruta ") + archivo;
        }
        static const QRegularExpression invalida(QStringLiteral("file (.*) is not a valid database"));
        const QRegularExpressionMatch m = invalida.match(M);
        if (m.hasMatch())
            return QStringLiteral("El archivo de base de datos %1 está dañado, vacío o no se puede leer.").arg(m.captured(1));
        if (M.contains(QLatin1String("Unable to complete network request")))
            return QStringLiteral("No se encontró el equipo servidor con nombre ") + quoted();
    }
    // The data layer's own refusals of a text are already in the system's words.
    if (M.startsWith(QLatin1String("El texto "))) return M;
    // The original text stays in the message, so an unknown error can still be identified from
    // what the user reads.
    return QStringLiteral("Se presento el siguiente error: ") + M;
}

static void presentar(Tfdm &dm, const QString &T, const QString &M)
{
    // The error window needs both an installed handler and an interactive session. Otherwise only
    // the translated text goes to loggedError, as registrar has already logged the original.
    if (dm.mostrar_menserror && dialogs().interactive())
        dm.mostrar_menserror(T, M);
    else
        dialogs().loggedError(T);
}

static void registrar(Tfdm &dm, const QString &M)
{
    // Folder and user are set again before each entry, so append() works with the current ones.
    // Without a main window the folder keeps its earlier setting.
    if (principal) ErrorLog::setFolder(principal->Diraplicacion_silenciosa());
    ErrorLog::setUser(dm.usuario);
    ErrorLog::append(M);
    dm.mostrar_barra(M);
}

void Tfdm::ManejarError(ClientDataSet &ds, const DbError &error)
{
    const QString M = error.message();
    registrar(*this, M);
    presentar(*this, traduzca_error(M, &ds, true), M);
}

void Tfdm::ManejarError(const QString &M)
{
    registrar(*this, M);
    presentar(*this, traduzca_error(M, nullptr, false), M);
}

void Tfdm::ManejarError(const QString &M, const QString &mostrado)
{
    // For callers with their own wording: the log still gets the original text, and mostrado is
    // shown without translation.
    registrar(*this, M);
    presentar(*this, mostrado, M);
}

void Tfdm::ManejarClientError(ClientDataSet &ds, const QString &M)
{
    registrar(*this, M);
    // The object name tells which data set refused, as in "lineas: " before the message, so data
    // sets need their names set when they are created.
    mostrar_advertencia(ds.objectName() + QStringLiteral(": ") + M);
    presentar(*this, traduzca_error(M, &ds, false), M);
}

void Tfdm::ENoManejada(const std::exception &error)
{
    // The program's own exceptions are tried first because they carry their message as a QString;
    // for others what() is read as text in the system's local encoding.
    if (auto *db = dynamic_cast<const DbError *>(&error)) return ManejarError(db->message());
    if (auto *app = dynamic_cast<const AppError *>(&error)) return ManejarError(app->message());
    ManejarError(QString::fromLocal8Bit(error.what()));
}

// ---- text ---------------------------------------------------------------------------------------

QString Tfdm::Htmlencode(const QString &texto)
{
    QString t = texto;
    // The ampersand has to go first: done last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // From here on the changes lose information: a backslash becomes a hyphen and a line break a
    // blank, and Htmldecode cannot bring them back. The pair "\r\n" goes before the single
    // characters, so it gives one blank and not two.
    t.replace(QLatin1Char('\\'), QLatin1Char('-'));
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QString Tfdm::Htmldecode(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // The ampersand goes last here, the reverse of encoding: "&amp;lt;" must end as the text
    // "&lt;", while decoding it first would go on to produce "<".
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

