/*
 * Starts and ends a program session and turns batch command lines into plans. arranque() takes
 * user, company, password and location from the arguments, connects the company database and then
 * the general one, and fills fdm and this object from both. The path helpers are shared with
 * anticipe_conexiones(), which builds the same targets from its arguments without touching an
 * instance. codigo_lote() and plan_lote() only interpret arguments and open nothing. cierre()
 * takes back the date stamp that arranque() wrote.
 */
#include "shell/principal.h"
#include "shell/dm.h"
#include "platform/apppath.h"
#include "platform/appsettings.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"

#include <QFile>
#include <QLocale>

Tprincipal *principal = nullptr;

QString Instalacion::clave_administrador()
{
    return AppSettings::value(QStringLiteral("ClaveAdministrador")).toString();
}

// The index becomes part of the setting name, so 2 reads "ClaveK2". A missing or non-numeric
// setting gives 0, which leaves that key out of the sum in desofusque().
int Instalacion::clave_k(int i)
{
    return AppSettings::value(QStringLiteral("ClaveK%1").arg(i)).toInt();
}

Tprincipal::Tprincipal(QStringList args) : argumentos(std::move(args))
{
    principal = this;
    // These defaults are set only when the data module already exists, so it has to be created
    // before this object for them to take effect.
    if (fdm) {
        fdm->ano_actual = QString::number(QDate::currentDate().year());
        fdm->mes_actual = short(QDate::currentDate().month());
        fdm->modulo = QStringLiteral("INVENTARIO");
    }
}

Tprincipal::~Tprincipal()
{
    // A newer instance may have taken over the global pointer; only the instance it still points
    // to clears it.
    if (principal == this) principal = nullptr;
}

// Reads the setting afresh on each call and refreshes the cache that Diraplicacion_silenciosa()
// uses. A missing setting shows an error, empties the cache and returns an empty string.
QString Tprincipal::Diraplicacion()
{
    if (!AppSettings::contains(AppSettings::directorioKey())) {
        dialogs().message(DialogService::Error,
                          QStringLiteral("No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\Corvane\\Velmora2026\\Directorio"));
        m_dirCache.clear();
        return QString();
    }
    m_dirCache = AppSettings::value(AppSettings::directorioKey()).toString();
    return m_dirCache;
}

// Never shows a message: it prefers the value cached by the last Diraplicacion() and otherwise
// reads the setting, without storing it because the method is const.
QString Tprincipal::Diraplicacion_silenciosa() const
{
    if (!m_dirCache.isEmpty()) return m_dirCache;
    return AppSettings::value(AppSettings::directorioKey()).toString();
}

namespace {
// The location "conexion.cfg" of the application folder holds, without its last two characters.
std::optional<QString> ubicacion_de_archivo(const QString &carpeta)
{
    QFile f(AppPath::join(carpeta, QStringLiteral("\\conexion.cfg")));
    // No value means the file could not be opened. A file of two characters or fewer does open and
    // gives an empty location, so callers that care must test for both.
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QString content = QString::fromLatin1(f.readAll());
    content.chop(2);
    return content;
}

// With location "srv:/v", separator "/" and company "01" this gives "srv:/v/datos/01/velmora.fdb".
QString ruta_compania(const QString &ubicacion, const QString &separador, const QString &compania)
{
    return ubicacion + separador + QStringLiteral("datos") + separador + compania + separador + QStringLiteral("velmora.fdb");
}

QString ruta_general(const QString &ubicacion, const QString &separador)
{
    return ubicacion + separador + QStringLiteral("datos") + separador + QStringLiteral("general.fdb");
}
} // namespace

// Argument 5, once arranque() has stored it, wins over conexion.cfg, and then neither the setting
// nor the file is read. If the file cannot be opened, the user sees a message and the result is
// empty.
QString Tprincipal::ubicaciondb()
{
    if (!ubicacion_argumento.isEmpty()) return ubicacion_argumento;
    const std::optional<QString> u = ubicacion_de_archivo(Diraplicacion());
    if (!u) {
        dialogs().message(DialogService::Error,
                          QStringLiteral("No se encontró el archivo de conexión con la base de datos."));
        return QString();
    }
    return *u;
}

QString Tprincipal::base_compania(const QString &codigo)
{
    // A colon marks a complete database path, which is used as it stands; a plain company code is
    // placed under the current location.
    if (codigo.contains(QLatin1Char(':'))) return codigo;
    return ruta_compania(ubicaciondb(), separador, codigo);
}

// Each byte loses the text length, its position counted from 1, and one of three keys taken in
// turn (k1 for positions 1, 4, 7). In a text of 3 bytes with k1 = 10, a first byte of 100 becomes
// 100 - 3 - 1 - 10 = 86.
QByteArray Tprincipal::desofusque(const QByteArray &texto, int k1, int k2, int k3)
{
    const int L = texto.size();
    QByteArray out(L, '\0');
    for (int p = 1; p <= L; ++p) {
        int k = (p % 3 == 1) ? k1 : (p % 3 == 2) ? k2 : k3;
        int code = static_cast<unsigned char>(texto[p - 1]);
        // The mask wraps negative results into a byte: -9 becomes 247.
        out[p - 1] = char(static_cast<unsigned char>((code - L - p - k) & 0xff));
    }
    return out;
}

// An argument equal to the configured administrator key is returned unchanged; anything else goes
// through desofusque(). An empty setting never matches, so in that case the argument is always
// transformed.
QString Tprincipal::clave_de_argumento(const QString &argumento)
{
    const QString admin = Instalacion::clave_administrador();
    if (!admin.isEmpty() && argumento == admin) return argumento;
    return QString::fromLatin1(desofusque(argumento.toLatin1(), Instalacion::clave_k(1), Instalacion::clave_k(2),
                                          Instalacion::clave_k(3)));
}

// Hands over the company and general database targets ahead of arranque(), using the same argument
// positions, path helpers and "/" separator. Keep both in step, or the targets announced here will
// differ from the ones arranque() connects to.
void Tprincipal::anticipe_conexiones(const QStringList &argumentos, FbConnection::Anticipadas &a)
{
    const QString a1 = argumentos.value(1), a4 = argumentos.value(4);
    if (a4.isEmpty() || a1 != QLatin1String("ENTRADA")) return;
    // Reads the setting directly instead of through ubicaciondb(), so a missing setting or file
    // ends quietly here and the message is left to arranque().
    const std::optional<QString> ubic = !argumentos.value(5).isEmpty() ? std::optional<QString>(argumentos.value(5))
                                                                       : ubicacion_de_archivo(AppSettings::value(AppSettings::directorioKey()).toString());
    if (!ubic || ubic->isEmpty()) return;
    const QString usuario = argumentos.value(2), clave = clave_de_argumento(a4);
    a.anticipe(ruta_compania(*ubic, QStringLiteral("/"), argumentos.value(3)), usuario, clave);
    a.anticipe(ruta_general(*ubic, QStringLiteral("/")), usuario, clave);
}

Tprincipal::Resultado Tprincipal::arranque()
{
    primera_activacion = false;
    const QString a1 = argumentos.value(1), a4 = argumentos.value(4);
    // Without the word "ENTRADA" and a password argument the start is refused before any
    // connection is touched.
    if (a4.isEmpty() || a1 != QLatin1String("ENTRADA")) return Resultado::Fallo;

    // From here on fdm is used without a check, so the data module must exist before arranque() is
    // called.
    Tfdm &dm = *fdm;
    return FbConnection::guarded([&] {
        separador = QStringLiteral("/");
        codigo_usuario = argumentos.value(2);
        codigo_compania = argumentos.value(3);
        clave_bd = clave_de_argumento(a4);
        // Has to be stored before ubicaciondb() is called, because that is where it takes
        // precedence over the file.
        ubicacion_argumento = argumentos.value(5);

        const QString ubic = ubicaciondb();
        // Any earlier connection is closed first, so that connect() below opens with the new
        // database, user and password.
        dm.Velmora.disconnect();
        dm.Velmora.setDatabase(ruta_compania(ubic, separador, codigo_compania));
        dm.Velmora.setUser(codigo_usuario);
        dm.Velmora.setPassword(clave_bd);
        dm.Velmora.connect();
        // The start's reads of each database in one transaction of its own: every transaction
        // start and end writes pages, synchronously with forced writes on. On the company
        // database it is the connection's kept read transaction, in which the pending messages
        // are read right after the start and then every ten seconds.
        FbTransaction lectura(dm.Velmora, FbTransaction::KeptReadScope);

        dm.cargue_configuracion();

        // The column may arrive as a date or as text: a date is written as 2026/02/28, other
        // values as they come. The result is appended to the text already held.
        const QVariant revi = dm.Velmora.scalar(QStringLiteral("SELECT FIRST 1 REVI_FECHA FROM REVISION"));
        texto_revision += revi.typeId() == QMetaType::QDate ? revi.toDate().toString(QStringLiteral("yyyy/MM/dd"))
                                                             : revi.toString();

        dm.ConGeneral.disconnect();
        dm.ConGeneral.setDatabase(ruta_general(ubic, separador));
        dm.ConGeneral.setUser(codigo_usuario);
        dm.ConGeneral.setPassword(clave_bd);
        dm.ConGeneral.connect();
        // The user's last connection and the reads of the general database in one write.
        FbTransaction general(dm.ConGeneral);
        // Another workstation of the same user starting at this moment stamps the same date: its
        // conflicting write is no reason to refuse this start.
        FbConnection::unlessConflict([&] {
            dm.ConGeneral.execute(QStringLiteral("UPDATE USUARIO SET FECCON = ? WHERE USUA_COD = ?"),
                                  {QDate::currentDate(), codigo_usuario});
        });

        const QVariant adm = dm.ConGeneral.scalar(QStringLiteral("SELECT USUA_ADMIN FROM USUARIO WHERE USUA_COD = ?"),
                                                  {codigo_usuario});
        // Only "S" grants administrator rights; a null or a missing user row leaves them off.
        es_administrador = adm.toString() == QLatin1String("S");

        dm.nombre_usuario = dm.valide_usuario(codigo_usuario);

        const QVariantList comp = dm.ConGeneral.selectRow(
            QStringLiteral("SELECT COMP_NIT, COM_NOMBRE, COMP_DIR, COMP_TELS, COMP_ENCABEZADO, COMP_LOGO "
                           "FROM COMPANIA WHERE COMP_COD = ?"),
            {codigo_compania});
        // If the company has no row in the general database, these fields keep their previous
        // values and the start goes on.
        if (!comp.isEmpty()) {
            nit_compania = comp[0].toString();
            nombre_compania = comp[1].toString();
            direccion_compania = comp[2].toString();
            telefonos_compania = comp[3].toString();
            encabezado_compania = comp[4].toString();
            logo_compania = comp[5].toByteArray();
        }
        // Committed before the user checks below, so the connection date stays written even when
        // one of them refuses the start.
        general.commit();

        // The configured number is multiplied by 1000: 5 becomes 5000.
        dm.duracion_busqueda = texto_a_entero(dm.configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                               QStringLiteral("DURACION DE LAS BUSQUEDAS"))) * 1000;
        const QString otra = dm.configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                                              QStringLiteral("CODIGO COMPANIA CONSULTA EXISTENCIAS"));
        // The second company is connected only when one is configured and a handler is installed.
        // Its setting may be a company code or a full path with a colon, since base_compania()
        // accepts both.
        if (!otra.isEmpty() && conectar_compania2) conectar_compania2(base_compania(otra));

        dm.color_ventana = dm.configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"),
                                            QStringLiteral("COLOR FINAL VENTANA PRINCIPAL"));
        dm.color_principal = dm.configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"),
                                              QStringLiteral("COLOR VENTANA PRINCIPAL"));
        dm.usuario = codigo_usuario;

        if (dm.nombre_usuario.isEmpty()) {
            dialogs().message(DialogService::Error, QStringLiteral("Usuario no registrado."));
            return Resultado::Fallo;
        }
        // The left join keeps users who have no branch: their row still comes back, with a null
        // branch name. An empty result therefore means that the user is not in this company.
        const QVariantList u = dm.Velmora.selectRow(
            QStringLiteral("SELECT U.SUCU_ID, S.SUCU_NOMBRE, U.VEND_COD FROM USUARIO U "
                           "LEFT JOIN SUCURSALES S ON S.SUCU_ID = U.SUCU_ID WHERE U.USER_COD = ?"),
            {codigo_usuario});
        if (u.isEmpty()) {
            dialogs().message(DialogService::Error, QStringLiteral("Usuario no registrado en la compañía."));
            return Resultado::Fallo;
        }
        // A null branch turns into 0, which hides the agency text below. Branch 3 named "Centro"
        // shows as "3-Centro".
        dm.sucursal = u[0].toInt();
        // The user's own salesperson (the customer search's filter); none when not set.
        codigo_vendedor = u[2].isNull() ? QString() : u[2].toString();
        texto_usuario = dm.nombre_usuario;
        texto_compania = codigo_compania;
        texto_nombre_compania = dm.configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                 QStringLiteral("NOMBRE COMPANIA"));
        agencia_visible = dm.sucursal != 0;
        if (agencia_visible) texto_agencia = QString::number(dm.sucursal) + QLatin1Char('-') + u[1].toString();
        produccion_visible = dm.configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ENSAMBLES"),
                                              QStringLiteral("HABILITAR EL CONTROL DE ORDENES DE PRODUCCION")) ==
                             QLatin1String("SI");
        // The lambda's result passes through guarded(); when that yields no value, the start
        // reports Error, which callers can tell apart from the Fallo of a refused start.
        return Resultado::Exito;
    }).value_or(Resultado::Error);
}

// No argument 7 means an interactive run, reported as no value. Text that is not a whole number
// throws instead, so a mistyped code is not taken for an interactive run.
std::optional<int> Tprincipal::codigo_lote() const
{
    const QString a7 = argumentos.value(7);
    if (a7.isEmpty()) return std::nullopt;
    bool ok = false;
    const int codigo = a7.toInt(&ok);
    // toInt() tolerates surrounding blanks, so the comparison with the trimmed text is what
    // rejects "139 ".
    if (!ok || a7.trimmed() != a7)
        throw AppError(QStringLiteral("El código de proceso (argumento 7) '%1' no es un número entero.").arg(a7));
    return codigo;
}

// The date of batch argument n (counted as the command line gives them, the program's name 0).
static QDate fecha_argumento(const QStringList &a, int n)
{
    const QString texto = a.value(n);
    QDate d = QDate::fromString(texto, QStringLiteral("yyyy/MM/dd"));
    // The second format accepts months and days without a leading zero, such as 2026/2/8. An
    // impossible date such as 2026/02/30 fails both and throws, as does an empty argument.
    if (!d.isValid()) d = QDate::fromString(texto, QStringLiteral("yyyy/M/d"));
    if (!d.isValid())
        throw AppError(QStringLiteral("La fecha del argumento %1, '%2', no es una fecha válida: escríbala como "
                                      "año/mes/día (2026/02/28).")
                           .arg(n)
                           .arg(texto));
    return d;
}

// Translates a batch code and its arguments into the window to open, the fields to fill and the
// action to run. The access option equals the code unless a case changes it, and an unknown code
// gives no plan. The caller supplies today's date, so the default dates depend on that value
// alone.
std::optional<Tprincipal::PlanLote> Tprincipal::plan_lote(int codigo, const QStringList &a, const QDate &hoy)
{
    PlanLote p;
    p.codigo = codigo;
    p.opcion = codigo;
    const QString salida = a.value(8);
    const QString tipo = a.value(9).isEmpty() ? QStringLiteral("CSV") : a.value(9);
    // Default start of the period: for 2026/02/28 it is 2026/02/01.
    const QDate primero(hoy.year(), hoy.month(), 1);
    // Common part of the report cases, where argument 8 is the output file and 9 its type, CSV by
    // default. It sets the action to "exportar", so a case that prints must change the action
    // after this call.
    auto informe = [&](const char *clase, const char *titulo) {
        // Without a file the window would take the run for an interactive one and write nothing.
        if (salida.trimmed().isEmpty())
            throw AppError(QStringLiteral("No se indicó el archivo de salida del informe: no se escribió nada."));
        p.clase = QString::fromLatin1(clase);
        p.titulo = QString::fromUtf8(titulo);
        p.campos.insert(QStringLiteral("archivo_salida"), salida);
        p.campos.insert(QStringLiteral("tipo_salida"), tipo);
        p.accion = QStringLiteral("exportar");
    };
    // An empty or absent argument inserts no field at all, which differs from inserting an empty
    // value.
    auto si_dado = [&](int i, const char *campo) {
        if (!a.value(i).isEmpty()) p.campos.insert(QString::fromLatin1(campo), a.value(i));
    };
    switch (codigo) {
    case 100:
        informe("Tfrngcronologico", "Comprobantes cronológicos");
        p.campos.insert(QStringLiteral("fecha_inicial"), primero);
        p.campos.insert(QStringLiteral("fecha_final"), hoy);
        p.campos.insert(QStringLiteral("detalle_comprobantes"), true);
        if (tipo == QLatin1String("PDF")) p.accion = QStringLiteral("imprimir");
        break;
    case 110:
        informe("Tfrngexistencias", "Existencias artículos");
        p.campos.insert(QStringLiteral("fecha"), hoy);
        // Only an exact "S" turns the option on; an absent argument inserts false.
        p.campos.insert(QStringLiteral("detalle_bodega"), a.value(10) == QLatin1String("S"));
        p.campos.insert(QStringLiteral("sin_existencia"), a.value(11) == QLatin1String("S"));
        if (tipo == QLatin1String("PDF")) p.accion = QStringLiteral("imprimir");
        break;
    case 111:
        informe("Tfrngcostos", "Costo inventario");
        p.campos.insert(QStringLiteral("fecha"), hoy);
        p.campos.insert(QStringLiteral("detalle_bodega"), true);
        p.campos.insert(QStringLiteral("descontar_reservada"), true);
        p.campos.insert(QStringLiteral("sin_existencia"), true);
        break;
    case 113:
        informe("Tfrngdisponibilidad", "Disponibilidad del inventario");
        si_dado(10, "bodega_inicial");
        si_dado(11, "bodega_final");
        p.campos.insert(QStringLiteral("fecha"), hoy);
        p.campos.insert(QStringLiteral("detalle_bodega"), true);
        break;
    case 118:
        informe("Tfrngabcinventa", "ABC del inventario");
        // Without argument 10 the field is left out. Blanks around the number are accepted, so "
        // 30 " gives 30, while 0 and 1000 throw.
        if (!a.value(10).isEmpty()) {
            // The days reach the report as a whole number from 1 to 999, never as pasted text.
            bool ok = false;
            const int dias = a.value(10).trimmed().toInt(&ok);
            if (!ok || dias < 1 || dias > 999)
                throw AppError(QStringLiteral("El número de días \"%1\" no es un número entero de 1 a 999.").arg(a.value(10)));
            p.campos.insert(QStringLiteral("dias_analisis"), dias);
        }
        p.campos.insert(QStringLiteral("clasificar_automatico"), a.value(11) == QLatin1String("S"));
        p.campos.insert(QStringLiteral("fecha"), hoy);
        break;
    case 119:
        // The movement and kardex reports are granted by their own report options (120 and 121).
        informe("Tfrngcomprarti", "Movimiento por artículo");
        // Here the code and the access option differ: code 119 is checked as 120, and code 120
        // below as 121.
        p.opcion = 120;
        si_dado(10, "bodega_inicial");
        si_dado(11, "bodega_final");
        p.campos.insert(QStringLiteral("fecha_inicial"), a.value(12).isEmpty() ? primero : fecha_argumento(a, 12));
        p.campos.insert(QStringLiteral("detalle_movimiento"), true);
        break;
    case 120:
        informe("Tfrngkardexarti", "Kardex por artículo");
        p.opcion = 121;
        si_dado(10, "bodega");
        p.campos.insert(QStringLiteral("fecha_inicial"), a.value(12).isEmpty() ? primero : fecha_argumento(a, 12));
        p.campos.insert(QStringLiteral("detalle_movimiento"), true);
        break;
    case 139:
        p.clase = QStringLiteral("Tfchequeosaldos");
        p.titulo = QStringLiteral("Recálculo de saldos");
        // This code has no output file: arguments 8 and 9 are the item range, inserted even when
        // empty. The date in argument 10 is required, because fecha_argumento() throws on an empty
        // text.
        p.campos.insert(QStringLiteral("articulo_inicial"), a.value(8));
        p.campos.insert(QStringLiteral("articulo_final"), a.value(9));
        p.campos.insert(QStringLiteral("fecha"), fecha_argumento(a, 10));
        p.accion = QStringLiteral("recalcular");
        p.termina = false;
        break;
    case 143:
        p.clase = QStringLiteral("Tfprocusr");
        p.titulo = QStringLiteral("Procedimientos de usuario");
        si_dado(8, "procedimiento");
        // Both dates are optional here, so they are parsed only when given; a date that is given
        // but invalid still throws.
        if (!a.value(9).isEmpty()) p.campos.insert(QStringLiteral("fecha_inicial"), fecha_argumento(a, 9));
        if (!a.value(10).isEmpty()) p.campos.insert(QStringLiteral("fecha_final"), fecha_argumento(a, 10));
        si_dado(11, "parametro1");
        si_dado(12, "parametro2");
        si_dado(13, "parametro3");
        si_dado(14, "parametro4");
        p.accion = QStringLiteral("generar");
        p.termina = false;
        break;
    default:
        return std::nullopt;
    }
    return p;
}

// Clears today's connection stamp of the connected user. Does nothing without a data module or an
// open general database.
void Tprincipal::cierre()
{
    if (!fdm || !fdm->ConGeneral.connected()) return;
    FbConnection::guarded([&] {
        const QString user = fdm->ConGeneral.user();
        const QDate hoy = QDate::currentDate();
        const int n = fdm->ConGeneral
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE FECCON = ? AND USUA_COD = ?"),
                                  {hoy, user})
                          .toInt();
        // Only a stamp with today's date is removed. A session started on 2026/02/28 and closed
        // the next day counts 0 rows and leaves the stamp as it was.
        if (n == 1)
            fdm->ConGeneral.execute(QStringLiteral("UPDATE USUARIO SET FECCON = NULL WHERE FECCON = ? AND USUA_COD = ?"),
                                    {hoy, user});
    });
}
