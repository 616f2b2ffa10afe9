// Shared services of the main data module: amount in words, rounding, e-mail check, fixed-width
// text, the status-bar messages and the two message boxes.

#include "shell/dm.h"
#include "shell/montoletras.h"
#include "platform/rounding.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"

#include <QLocale>
#include <QTimer>
#include <cmath>

QDate Tfdm::hoy() const
{
    return ahora().date();
}

QDateTime Tfdm::ahora() const
{
    // hoy() goes through here as well, so a clock set in reloj governs both the date and the time.
    return reloj ? reloj() : QDateTime::currentDateTime();
}

// ---- amount in words -----------------------------------------------------------------------

namespace {
// Indexed by the hundreds digit. Entry 1 is blank because the loop chooses between CIEN and
// CIENTO; each word carries its own trailing space.
const char *const kCentenas[] = {"", "", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ", "QUINIENTOS ",
                                 "SEISCIENTOS ", "SETECIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS "};
// Indexed by the units digit and covers 10 to 15 only; 16 to 19 are composed from DIECI and the
// units word.
const char *const kDiez[] = {"DIEZ ", "ONCE ", "DOCE ", "TRECE ", "CATORCE ", "QUINCE "};
// Entries 1 and 2 are blank because the tens and the twenties have branches of their own.
const char *const kDecenas[] = {"", "", "", "TREINTA ", "CUARENTA ", "CINCUENTA ",
                                "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA "};
const char *const kUnidades[] = {"", "UN ", "DOS ", "TRES ", "CUATRO ", "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE "};
} // namespace

// The empty currency selects the configured one, and with it the configured ending.
QString Tfdm::numero_a_letras(double monto)
{
    return numero_a_letras_moneda(*this, monto, QString());
}

// Writes the whole units in words and the cents in digits. The amount is split into four groups of
// three digits, spelled from the thousands of millions down, and MIL or MILLONES is added
// according to the group's place.
QString numero_a_letras_moneda(Tfdm &dm, double monto, const QString &moneda)
{
    // Written as a negation so that NaN also ends here, along with zero and negative amounts.
    if (!(monto > 0)) return QString();
    // A currency passed in replaces the configured one, but the name of the fraction still comes
    // from the configuration.
    const QString C = !moneda.isEmpty() ? moneda
                                        : dm.configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                           QStringLiteral("NOMBRE DE LA MONEDA A USAR EN LOS MONTOS EN LETRAS"));
    const QString F = dm.configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                       QStringLiteral("FRACCION DE MONEDA EN MONTOS EN LETRAS"));
    const QString E = dm.configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                       QStringLiteral("FINAL DE LA CADENA DE MONTOS EN LETRAS"));

    // A refusal names the amount as it came, in its shortest exact form (1e+300, not 300 digits;
    // 999999999999.995, not a rounded amount that could be written).
    const QString dado = QString::number(monto, std::fabs(monto) < 1e16 ? 'f' : 'g', QLocale::FloatingPointShortest);
    // Must precede the conversion to an integer: 1e13 times 10000 is 1e17, which fits in 64 bits,
    // while an infinite or far larger amount would not.
    if (!std::isfinite(monto) || monto >= 1e13)
        throw AppError(QStringLiteral("El monto %1 no se puede escribir en letras: el máximo es 999.999.999.999.").arg(dado));
    // A currency value carries four decimals: work on it as an exact count of ten-thousandths.
    const qint64 q = qint64(std::llround(monto * 10000.0));
    qint64 entero = q / 10000;
    const int fraccion = int(q % 10000);
    // For 12.345 the count is 123450: 12 units, 34 cents and a rest of 50, and 34 is even, so it
    // stays. For 12.355 the 35 is odd and becomes 36.
    int centavos = fraccion / 100;
    const int resto = fraccion % 100;
    if (resto > 50 || (resto == 50 && (centavos % 2) == 1)) ++centavos; // halves to even
    // The carry has to happen before the limit is tested, because it can push the units past the
    // largest amount that can be written.
    if (centavos == 100) { // 0.995 and up: the cents carry into the units
        centavos = 0;
        ++entero;
    }

    // The words reach thousands of millions: a larger amount is refused, never written wrong.
    if (entero > Q_INT64_C(999999999999))
        throw AppError(QStringLiteral("El monto %1 no se puede escribir en letras: el máximo es 999.999.999.999.").arg(dado));
    QString W;
    static const qint64 kPotencias[] = {1, 1000, 1000000, 1000000000};
    for (int g = 3; g >= 0; --g) {
        // Dividing drops the lower groups and the remainder drops the higher ones: 1234567 gives
        // 0, 1, 234 and 567 for g from 3 to 0.
        const int grupo = int((entero / kPotencias[g]) % 1000);
        const int h = grupo / 100, t = (grupo / 10) % 10, u = grupo % 10;
        // Exactly 100 is CIEN; with tens or units behind it, as in 101, it is CIENTO.
        if (h == 1)
            W += (t != 0 || u != 0) ? QStringLiteral("CIENTO ") : QStringLiteral("CIEN ");
        else if (h >= 2)
            W += QLatin1String(kCentenas[h]);
        // DIECI and VEINTI have no trailing space, so the units word added below joins them: 17
        // gives DIECISIETE and 22 VEINTIDOS.
        if (t == 1 && u <= 5)
            W += QLatin1String(kDiez[u]);
        else if (t == 1)
            W += QStringLiteral("DIECI");
        else if (t == 2)
            W += u != 0 ? QStringLiteral("VEINTI") : QStringLiteral("VEINTE ");
        else if (t >= 3)
            W += QLatin1String(kDecenas[t]);
        // The joining Y appears from thirty on: 45 is CUARENTA Y CINCO.
        if (t >= 3 && u != 0) W += QStringLiteral("Y ");
        // After a ten, units 1 to 5 are skipped because kDiez already spelled the whole number; 6
        // to 9 are still needed to complete DIECI.
        if (u >= 1 && u <= 5 && t != 1) W += QLatin1String(kUnidades[u]);
        if (u >= 6) W += QLatin1String(kUnidades[u]);
        if ((g == 1 || g == 3) && grupo != 0) W += QStringLiteral("MIL ");
        // An empty millions group still needs the word when thousands of millions came before it:
        // 2000000000 gives DOS MIL in the first group and MILLONES here.
        if (g == 2 && !(grupo == 0 && W.isEmpty()))
            W += (h == 0 && t == 0 && u == 1) ? QStringLiteral("MILLON ") : QStringLiteral("MILLONES ");
    }
    // Only an amount with nothing below the millions ends this way: 2000000 reads DOS MILLONES DE
    // before the currency, 2000001 takes no DE.
    if (W.endsWith(QLatin1String("MILLON ")) || W.endsWith(QLatin1String("MILLONES "))) W += QStringLiteral("DE ");
    QString r = W + C + QLatin1Char(' ');
    // Cents stay in digits and are left out when zero: 1234.50 ends in the currency name, 50 and
    // the fraction name.
    if (centavos != 0) r += QString::number(centavos) + QLatin1Char(' ') + F;
    // The configured ending ("M/CTE", local currency) goes with the configured currency only.
    return moneda.isEmpty() ? r + QLatin1Char(' ') + E : r.trimmed();
}

// ---- rounding ------------------------------------------------------------------------------

double Tfdm::Redondear(int d, double valor)
{
    // To 10^d (d = -2: cents); an exact half of the decimal value goes to the larger value.
    return Rounding::round(valor, -d, Rounding::Half::Up);
}

// ---- e-mail check ----------------------------------------------------------------------------

namespace {
bool caracter_valido(QChar c)
{
    // ASCII only, so accented letters and ñ are refused in both parts of the address.
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
           u == '_';
}
} // namespace

bool Tfdm::ValidarEmail(const QString &email, QString *veredicto)
{
    // Stores the reason and returns false, so each check below can end with a single return. The
    // first failure decides the text; the pointer may be null.
    auto falla = [veredicto](const QString &t) {
        if (veredicto) *veredicto = t;
        return false;
    };
    if (email.trimmed().isEmpty()) return falla(QStringLiteral("El campo de email está vacío"));
    if (email.size() < 5) return falla(QStringLiteral("El email es demasiado corto (mínimo 5 caracteres)"));
    const int arroba = email.indexOf(QLatin1Char('@'));
    if (arroba < 0) return falla(QStringLiteral("Falta el símbolo @ en el email"));
    if (email.indexOf(QLatin1Char('@'), arroba + 1) >= 0)
        return falla(QStringLiteral("El email contiene más de un símbolo @"));
    // With a single @ that is neither first nor last, both parts cut out below have at least one
    // character.
    if (arroba == 0 || arroba == email.size() - 1)
        return falla(QStringLiteral("El símbolo @ no puede estar al inicio o al final"));
    const QString local = email.left(arroba);
    const QString dominio = email.mid(arroba + 1);
    if (local.isEmpty()) return falla(QStringLiteral("La parte local (antes del @) está vacía"));
    if (local.size() > 64) return falla(QStringLiteral("La parte local es demasiado larga (máximo 64 caracteres)"));
    for (QChar c : local)
        if (!caracter_valido(c)) return falla(QStringLiteral("Carácter inválido en la parte local: ") + c);
    if (local.startsWith(QLatin1Char('.')) || local.endsWith(QLatin1Char('.')))
        return falla(QStringLiteral("La parte local no puede empezar o terminar con punto"));
    if (local.contains(QLatin1String("..")))
        return falla(QStringLiteral("La parte local no puede tener puntos consecutivos"));
    if (dominio.isEmpty()) return falla(QStringLiteral("La parte del dominio (después del @) está vacía"));
    if (dominio.size() >= 256) return falla(QStringLiteral("El dominio es demasiado largo (máximo 255 caracteres)"));
    if (!dominio.contains(QLatin1Char('.'))) return falla(QStringLiteral("El dominio debe contener al menos un punto"));
    if (dominio.startsWith(QLatin1Char('.')) || dominio.endsWith(QLatin1Char('.')) ||
        dominio.startsWith(QLatin1Char('-')) || dominio.endsWith(QLatin1Char('-')))
        return falla(QStringLiteral("El dominio no puede empezar o terminar con punto o guión"));
    for (QChar c : dominio)
        if (!caracter_valido(c)) return falla(QStringLiteral("Carácter inválido en el dominio: ") + c);
    // Counts what follows the last point: "b.co" gives 4 - 1 - 1 = 2 and passes, "b.c" gives 1 and
    // is refused.
    if (dominio.size() - dominio.lastIndexOf(QLatin1Char('.')) - 1 < 2)
        return falla(QStringLiteral("La extensión del dominio debe tener al menos 2 caracteres"));
    if (veredicto) *veredicto = QStringLiteral("Email válido");
    return true;
}

// The result has exactly the length asked for: "AB" to 4 gets two spaces behind, "ABCDE" to 3 is
// cut to "ABC".
QString Tfdm::complete_cadena(const QString &texto, int longitud)
{
    if (texto.size() > longitud) return texto.left(longitud);
    return texto.leftJustified(longitud, QLatin1Char(' '));
}

// Pads on the left, but an overlong text still loses its right end: "12345" to 3 gives "123".
QString Tfdm::complete_cadena_r(const QString &texto, int longitud)
{
    if (texto.size() > longitud) return texto.left(longitud);
    return texto.rightJustified(longitud, QLatin1Char(' '));
}

// ---- status bar ------------------------------------------------------------------------------

void Tfdm::iniciar_barra()
{
    // Must run before the other timer methods, which use the pointer without testing it. The timer
    // belongs to this object, and it repeats until fin_mensaje_barra stops it.
    m_timerBarra = new QTimer(this);
    m_timerBarra->setSingleShot(false);
    m_timerBarra->setInterval(2500);
    connect(m_timerBarra, &QTimer::timeout, this, &Tfdm::fin_mensaje_barra);
}

int Tfdm::intervalo_barra() const
{
    return m_timerBarra->interval();
}

bool Tfdm::temporizador_barra_activo() const
{
    return m_timerBarra->isActive();
}

// State and text are stored before the hook runs, so a hook that asks for them sees the new ones;
// they are kept even when no hook is set.
void Tfdm::ponga_barra(EstadoBarra e, const QString &texto, const QString &color)
{
    m_estadoBarra = e;
    m_textoBarra = texto;
    if (pinte_barra) pinte_barra(texto, color);
}

// Replaces the text only: state and timer are untouched, so a running warning timer will still
// clear the bar when it fires.
void Tfdm::mostrar_barra(const QString &texto)
{
    m_textoBarra = texto;
    if (barra_estado) barra_estado(texto);
}

namespace {
// A missing, non-numeric, zero or negative setting falls back to 3.
int duracion_advertencias(Tfdm &dm)
{
    const QString v = dm.configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                       QStringLiteral("DURACION DE LAS ADVERTENCIAS"));
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 3;
}
} // namespace

void Tfdm::mostrar_advertencia(const QString &texto)
{
    if (advertencia) advertencia(texto);
    if (pitido) pitido();
    // The setting counts seconds here: 3 gives 3000 ms. A warning replaces whatever the bar shows,
    // a fetch notice included, and starting the timer again gives it its full time.
    m_timerBarra->setInterval(duracion_advertencias(*this) * 1000);
    ponga_barra(EstadoBarra::Advertencia, QStringLiteral("Advertencia: ") + texto, QStringLiteral("red"));
    m_timerBarra->start();
}

void Tfdm::mostrar_alerta(const QString &texto)
{
    if (pitido) pitido();
    // The beep has already sounded, but a reminder never displaces a text in progress; it is
    // simply not shown.
    if (m_estadoBarra != EstadoBarra::Inactiva) return;
    // The factor is 100 here, so a setting of 3 gives 300 ms.
    m_timerBarra->setInterval(duracion_advertencias(*this) * 100);
    ponga_barra(EstadoBarra::Recordatorio, QStringLiteral("RECORDAR: ") + texto, QStringLiteral("yellow"));
    m_timerBarra->start();
}

void Tfdm::inicio_consulta()
{
    // A warning or reminder on the bar stays; the fetch notice appears only on an idle bar and
    // starts no timer, so fin_consulta has to remove it.
    if (consulta_silenciosa || m_estadoBarra != EstadoBarra::Inactiva) return;
    ponga_barra(EstadoBarra::Solicitando, aviso_solicitando(), QStringLiteral("blue"));
    if (repinte) repinte();
}

void Tfdm::fin_consulta()
{
    // Removes only the notice of inicio_consulta. If a warning took its place during the query,
    // the warning stays until its timer ends.
    if (m_estadoBarra != EstadoBarra::Solicitando) return;
    ponga_barra(EstadoBarra::Inactiva, QString(), QStringLiteral("skyblue"));
    if (repinte) repinte();
}

void Tfdm::fin_mensaje_barra()
{
    // The timer repeats, so without this stop it would keep firing and wipe later texts.
    m_timerBarra->stop();
    ponga_barra(EstadoBarra::Inactiva, QString(), QStringLiteral("skyblue"));
}

void Tfdm::mensaje_error(const QString &texto)
{
    if (pitido) pitido();
    // The timed box needs both the hook and an interactive dialog service; otherwise the message
    // goes through the service.
    if (caja_error && dialogs().interactive())
        caja_error(texto);
    else
        dialogs().message(DialogService::Error, texto, QStringLiteral("Advertencia"));
}

void Tfdm::mensaje_FE(const QString &texto)
{
    dialogs().message(DialogService::Information, texto);
}

// ---- consolidation of inventory orders -------------------------------------------------------

int Tfdm::consolide_ordenes(const QList<qint64> &ordenes, int tipo_destino, int tipo_origen)
{
    // Leaves before an id is drawn or a transaction is opened.
    if (ordenes.isEmpty()) return 0;
    int id = 0;
    FbTransaction t(Velmora);
    id = Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_CONS")).toInt();
    // The position in the list becomes the item number: orders 70 and 81 are stored as items 0 and
    // 1 under the same id.
    for (int i = 0; i < ordenes.size(); ++i)
        Velmora.execute(QStringLiteral("INSERT INTO CONSOLIDE_FALTANTES (CEFA_ID, CEFA_ITEM, CEFA_TIPOORI, CEFA_IDORI, "
                                       "CEFA_TIPODES) VALUES (?, ?, ?, ?, ?)"),
                        {id, i, tipo_origen, ordenes.at(i), tipo_destino});
    // Runs after the inserts because it receives only the id and depends on the rows stored under
    // it. An exception before the commit below skips both the commit and the return of the id.
    Velmora.execute(QStringLiteral("EXECUTE PROCEDURE CONSOLIDE_PENDIENTES(?)"), {id});
    t.commit();
    return id;
}
