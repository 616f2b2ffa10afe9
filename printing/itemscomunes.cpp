/*
 * Answers the item names common to document prints from the session objects fdm and principal, the
 * branch table and the registration rows of AUDITORIA. valor() tries the names in turn and leaves
 * three company names to compania_sucursal(), which prefers the user's branch. Two empty results
 * differ: nullopt means the name is not a shared one, so a caller can look further, while
 * Valor::nada() means the name is known but has nothing to print. Either session object may be
 * null; the items then fall back or come out empty.
 */
#include "printing/itemscomunes.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {
Valor texto(const QString &t)
{
    return t.isEmpty() ? Valor::nada() : Valor::txt(t);
}

// The newest registration row of the document: its date, time or user.
Valor auditoria(FbConnection &conn, const QString &columna, int tipo, qint64 id)
{
    // A column name cannot be a bound parameter, so it is put into the text; valor() passes
    // literals here. Descending AUDI_ID with FIRST 1 picks the newest insertion row.
    const QVariantList r = conn.selectRow(QStringLiteral("SELECT FIRST 1 %1 FROM AUDITORIA WHERE TIDO_COD = ? AND "
                                                         "AUDI_OPER = 'I' AND AUDI_IDDOC = ? ORDER BY AUDI_ID DESC")
                                              .arg(columna),
                                          {tipo, id});
    if (r.isEmpty() || r.value(0).isNull()) return Valor::nada();
    const QVariant v = r.value(0);
    // One function serves the three columns, so the format follows the type the database returned
    // and not the column asked for.
    if (v.metaType().id() == QMetaType::QDate) return texto(v.toDate().toString(QStringLiteral("yyyy/MM/dd")));
    if (v.metaType().id() == QMetaType::QTime) return texto(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    return texto(v.toString().trimmed());
}
} // namespace

std::optional<Valor> ItemsComunes::valor(const QString &nombre, FbConnection &conn, int tipo, qint64 id, int pagina)
{
    if (nombre == QLatin1String("NUMERO PAGINA")) return Valor::txt(QString::number(pagina));
    if (nombre == QLatin1String("NOMBRE USUARIO")) return texto(fdm ? fdm->nombre_usuario : QString());
    if (nombre == QLatin1String("CODIGO USUARIO"))
        return texto(principal ? principal->codigo_usuario : fdm ? fdm->usuario : QString());
    if (nombre == QLatin1String("FECHA REGISTRO")) return auditoria(conn, QStringLiteral("AUDI_FECHA"), tipo, id);
    if (nombre == QLatin1String("HORA REGISTRO")) return auditoria(conn, QStringLiteral("AUDI_HORA"), tipo, id);
    if (nombre == QLatin1String("USUARIO REGISTRO")) return auditoria(conn, QStringLiteral("AUDI_USUARIO"), tipo, id);
    // Name, address and phones of the user's branch, else the company's.
    if (auto v = compania_sucursal(nombre, conn)) return *v;
    if (nombre == QLatin1String("NIT COMPANIA")) return texto(principal ? principal->nit_compania : QString());
    if (nombre == QLatin1String("ENCABEZA COMPANIA")) return texto(principal ? principal->encabezado_compania : QString());
    if (nombre == QLatin1String("LOGO COMPANIA")) {
        // Bytes that do not decode as an image leave img null, which gives the same result as
        // having no logo.
        QImage img;
        if (principal && !principal->logo_compania.isEmpty()) img.loadFromData(principal->logo_compania);
        return img.isNull() ? Valor::nada() : Valor::imagenDe(img);
    }
    return std::nullopt;
}

std::optional<Valor> ItemsComunes::compania_sucursal(const QString &nombre, FbConnection &conn)
{
    static const QStringList nombres = {QStringLiteral("NOMBRE COMPANIA"), QStringLiteral("DIR COMPANIA"),
                                        QStringLiteral("TELS COMPANIA")};
    // The index picks both the column of the branch query and the company field below, so the
    // three lists must keep the same order: 0 name, 1 address, 2 phones.
    const int i = int(nombres.indexOf(nombre));
    if (i < 0) return std::nullopt;
    if (fdm && fdm->sucursal != 0) {
        const QVariantList s = conn.selectRow(
            QStringLiteral("SELECT SUCU_NOMBRE, SUCU_DIRECCION, SUCU_TELEFONOS FROM SUCURSALES WHERE SUCU_ID = ?"), {fdm->sucursal});
        // value(i) of an empty row list is an empty text, so a missing branch row and a blank
        // branch field both go on to the company's value.
        const QString t = s.value(i).toString().trimmed();
        if (!t.isEmpty()) return Valor::txt(t);
    }
    if (!principal) return Valor::nada();
    return texto(i == 0 ? principal->nombre_compania : i == 1 ? principal->direccion_compania : principal->telefonos_compania);
}

Valor ItemsComunes::fecha_letras(const QDate &fecha)
{
    if (!fecha.isValid()) return Valor::nada();
    // A fifth of March that falls on a Tuesday begins "martes, marzo 5, " and ends with the year.
    return Valor::txt(QLocale(QLocale::Spanish, QLocale::Colombia).toString(fecha, QStringLiteral("dddd, MMMM d, yyyy")));
}
