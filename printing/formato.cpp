/*
 * Keeps print layouts in the database: a FORMATOS header row with its FORMATO_DATOS and
 * FORMATO_LINEAS rows, all keyed by document type and prefix. A layout is loaded whole into a
 * Formato, changed in memory and saved whole, with the stored detail rows replaced by the lists it
 * holds. It can also be written out as a script of INSERT statements. Copying, moving and deleting
 * work directly on the tables, so a Formato already in memory does not follow them. Each of the
 * writing operations opens its own transaction and commits after its last statement.
 */
#include "printing/formato.h"

#include "platform/apppath.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <QStringConverter>
#include <algorithm>

namespace {
// Keeps a database null apart from a stored 0, which toInt alone would merge; var turns the empty
// optional back into a null when the layout is saved.
std::optional<int> optInt(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toInt();
}
std::optional<double> optDouble(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toDouble();
}
QVariant var(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}
QVariant var(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}
// Empty text is stored as null. As s reads a null as empty text, a load followed by a save leaves
// nulls as nulls, but turns a stored empty string into a null.
QVariant txt(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}
QString s(const QVariant &v)
{
    return v.toString();
}
} // namespace

// Returns nullopt when the header row does not exist, without looking for detail rows. A header
// with no details is a valid layout with empty lists.
std::optional<Formato> Formato::cargue(FbConnection &conn, int tipo, const QString &prefijo)
{
    // The layout's three reads in the connection's kept read transaction (or the caller's).
    FbTransaction lectura(conn, FbTransaction::KeptReadScope);
    // Fields are taken by position, so a column added or moved in this SELECT must be matched in
    // the r[...] indices below. The same holds for the two detail reads.
    const QVariantList r = conn.selectRow(
        QStringLiteral("SELECT FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, FORM_FONT, FORM_FSIZE, "
                       "FORM_PAPELAN, FORM_PAPELAL, FORM_PREFITE, FORM_PREFFE, FORM_HORIZ FROM FORMATOS "
                       "WHERE TIDO_COD = ? AND PREF_PRE = ?"),
        {tipo, prefijo});
    if (r.isEmpty()) return std::nullopt;
    Formato f;
    f.tipo = tipo;
    f.prefijo = prefijo;
    f.impresora = s(r[0]);
    f.nroitems = optInt(r[1]);
    f.paginas = s(r[2]);
    f.entrelinea = optInt(r[3]);
    f.font = s(r[4]);
    f.fsize = optInt(r[5]);
    f.papelan = optDouble(r[6]);
    f.papelal = optDouble(r[7]);
    f.prefite = s(r[8]);
    f.preffe = s(r[9]);
    f.horiz = s(r[10]);
    // The order by name fixes the order of datos in memory, and so which entry dato() finds first
    // if a name is repeated.
    const auto datos = conn.select(
        QStringLiteral("SELECT DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, DAFO_LONG, DAFO_FORMATO, DAFO_REPITE, "
                       "DAFO_FONT, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM, DAFO_CORTARPALABRAS, DAFO_JUSTIFICA "
                       "FROM FORMATO_DATOS WHERE TIDO_COD = ? AND PREF_PRE = ? ORDER BY DAFO_DATO"),
        {tipo, prefijo});
    for (const auto &d : datos) {
        DatoFormato x;
        x.dato = s(d[0]);
        x.imprime = s(d[1]);
        x.posx = optInt(d[2]);
        x.posy = optInt(d[3]);
        x.ini = optInt(d[4]);
        x.lon = optInt(d[5]);
        x.formato = s(d[6]);
        x.repite = s(d[7]);
        x.font = s(d[8]);
        x.fsize = optInt(d[9]);
        x.liquida = s(d[10]);
        x.posyvar = s(d[11]);
        // The item is a plain int, so a null number reads as 0 and would be saved as 0, unlike the
        // optional positions.
        x.item = d[12].toInt();
        x.cortar = s(d[13]);
        x.justifica = s(d[14]);
        f.datos.append(x);
    }
    const auto lineas = conn.select(
        QStringLiteral("SELECT FOLI_ITEM, FOLI_TIPO, FOLI_POSX, FOLI_POSY, FOLI_X, FOLI_Y, FOLI_CADENA, FOLI_FONT, FOLI_FSIZE, "
                       "FOLI_LIQUIDA, FOLI_IMAGEN, FOLI_REPITE FROM FORMATO_LINEAS WHERE TIDO_COD = ? AND PREF_PRE = ? "
                       "ORDER BY FOLI_ITEM"),
        {tipo, prefijo});
    for (const auto &l : lineas) {
        LineaFormato x;
        x.item = l[0].toInt();
        x.tipo = s(l[1]);
        x.posx = optInt(l[2]);
        x.posy = optInt(l[3]);
        x.x = optInt(l[4]);
        x.y = optInt(l[5]);
        x.cadena = s(l[6]);
        x.font = s(l[7]);
        x.fsize = optInt(l[8]);
        x.liquida = s(l[9]);
        // A null picture becomes an empty byte array, which grabe writes back as null.
        x.imagen = l[10].toByteArray();
        x.repite = s(l[11]);
        f.lineas.append(x);
    }
    return f;
}

bool Formato::existe(FbConnection &conn, int tipo, const QString &prefijo)
{
    FbTransaction lectura(conn, FbTransaction::KeptReadScope);
    // The query selects the constant 1, so a valid result can only mean that the row exists; no
    // nullable column can blur the answer.
    return conn.scalar(QStringLiteral("SELECT 1 FROM FORMATOS WHERE TIDO_COD = ? AND PREF_PRE = ?"), {tipo, prefijo}).isValid();
}

// Saves the header by update or insert, then deletes and rewrites both detail lists. An entry
// taken out of datos or lineas therefore disappears from the tables too. The single transaction
// keeps the deletes and the new rows together.
void Formato::grabe(FbConnection &conn) const
{
    FbTransaction tra(conn);
    // Type and prefix go last because they fill the WHERE of the UPDATE. The INSERT lists its
    // columns in this same order so that one list of values serves both; a new column must go
    // before the keys in all three places.
    const QVariantList cab{txt(impresora), var(nroitems), txt(paginas), var(entrelinea), txt(font), var(fsize), var(papelan),
                           var(papelal), txt(prefite), txt(preffe), txt(horiz), tipo, prefijo};
    const int n = conn.execute(
        QStringLiteral("UPDATE FORMATOS SET FORM_IMPRE = ?, FORM_NROITEMS = ?, FORM_PAGINAS = ?, FORM_ENTRELINEA = ?, "
                       "FORM_FONT = ?, FORM_FSIZE = ?, FORM_PAPELAN = ?, FORM_PAPELAL = ?, FORM_PREFITE = ?, FORM_PREFFE = ?, "
                       "FORM_HORIZ = ? WHERE TIDO_COD = ? AND PREF_PRE = ?"),
        cab);
    // No row updated means the layout is new under this type and prefix.
    if (n == 0)
        conn.execute(QStringLiteral("INSERT INTO FORMATOS (FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, FORM_FONT, "
                                    "FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_PREFITE, FORM_PREFFE, FORM_HORIZ, TIDO_COD, "
                                    "PREF_PRE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     cab);
    conn.execute(QStringLiteral("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = ? AND PREF_PRE = ?"), {tipo, prefijo});
    conn.execute(QStringLiteral("DELETE FROM FORMATO_LINEAS WHERE TIDO_COD = ? AND PREF_PRE = ?"), {tipo, prefijo});
    // The statement is prepared once and only its values are bound again for each entry. The
    // seventeen values must follow the order of its column list, which differs from the one in
    // script().
    FbQuery qd(conn);
    qd.prepare(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, "
                              "DAFO_INI, DAFO_LONG, DAFO_FORMATO, DAFO_REPITE, DAFO_FONT, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, "
                              "DAFO_ITEM, DAFO_CORTARPALABRAS, DAFO_JUSTIFICA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?)"));
    for (const DatoFormato &d : datos) {
        // The name is bound as it is, without txt, so an empty name is stored as empty text and
        // not as null.
        qd.bindAll({tipo, prefijo, d.dato, txt(d.imprime), var(d.posx), var(d.posy), var(d.ini), var(d.lon), txt(d.formato),
                    txt(d.repite), txt(d.font), var(d.fsize), txt(d.liquida), txt(d.posyvar), d.item, txt(d.cortar),
                    txt(d.justifica)});
        qd.execute();
    }
    FbQuery ql(conn);
    ql.prepare(QStringLiteral("INSERT INTO FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_POSX, FOLI_POSY, "
                              "FOLI_X, FOLI_Y, FOLI_CADENA, FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_IMAGEN, FOLI_REPITE) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const LineaFormato &l : lineas) {
        ql.bindAll({tipo, prefijo, l.item, txt(l.tipo), var(l.posx), var(l.posy), var(l.x), var(l.y), txt(l.cadena),
                    txt(l.font), var(l.fsize), txt(l.liquida), l.imagen.isEmpty() ? QVariant() : QVariant(l.imagen),
                    txt(l.repite)});
        ql.execute();
    }
    tra.commit();
}

// Compares the name exactly, including case, and returns nullptr when there is none. The pointer
// leads into datos: adding or removing entries can leave it dangling, so it should not be kept
// across such changes.
const DatoFormato *Formato::dato(const QString &nombre) const
{
    for (const DatoFormato &d : datos)
        if (d.dato == nombre) return &d;
    return nullptr;
}

// One more than the highest number in use, so gaps are not filled: items 1, 2 and 5 give 6, and an
// empty list gives 1. The number is not reserved; a second call before the entry is added returns
// the same one.
int Formato::siguiente_dato() const
{
    int m = 0;
    for (const auto &d : datos) m = std::max(m, d.item);
    return m + 1;
}

int Formato::siguiente_linea() const
{
    int m = 0;
    for (const auto &l : lineas) m = std::max(m, l.item);
    return m + 1;
}

// Counts only entries marked exactly "S" that have a vertical position. With 40 printed, 90 not
// printed and one printed without position, the result is 40. It is 0 when no entry counts.
int Formato::max_posy_impresos() const
{
    int m = 0;
    for (const auto &d : datos)
        if (d.imprime == QLatin1String("S") && d.posy) m = std::max(m, *d.posy);
    return m;
}

// Doubles the quotes inside the text so that they do not end the SQL literal: O'Neil becomes
// 'O''Neil'. The copy made from texto leaves the caller's string alone.
QString Formatos::literal(const QString &texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

namespace {
QString num(const std::optional<int> &v)
{
    return v ? QString::number(*v) : QStringLiteral("NULL");
}
// QString::number writes a decimal point whatever the user's locale, so a width of 21.5 cannot
// turn into two values in the comma-separated list. Fifteen significant digits avoid the binary
// tail of a double.
QString num(const std::optional<double> &v)
{
    return v ? QString::number(*v, 'g', 15) : QStringLiteral("NULL");
}
QString lit(const QString &v) // quoted, or NULL when empty
{
    return v.isEmpty() ? QStringLiteral("NULL") : Formatos::literal(v);
}
} // namespace

// Builds the script from the layout in memory, including changes not yet saved. It holds only
// INSERTs, the header first, and does not remove a layout already stored under the same key.
QByteArray Formato::script() const
{
    using Formatos::literal;
    QStringList out;
    // The header's texts go through literal, so an empty one is written as '' where grabe would
    // store null. An empty horiz is written as 'N'.
    out << QStringLiteral("insert into FORMATOS (TIDO_COD, PREF_PRE, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, "
                          "FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_PREFITE, FORM_PREFFE, FORM_HORIZ) values (") +
               QStringList{QString::number(tipo), literal(prefijo), literal(impresora), num(nroitems), literal(paginas),
                           num(entrelinea), literal(font), num(fsize), num(papelan), num(papelal), literal(prefite),
                           literal(preffe), literal(horiz.isEmpty() ? QStringLiteral("N") : horiz)}
                   .join(QLatin1Char(',')) +
               QStringLiteral(");");
    QList<DatoFormato> ds = datos;
    // Sorts a copy, since the method is const and the order of datos must stay. The comparison
    // goes by character code, not by the language's alphabet, and equal names keep their order.
    std::stable_sort(ds.begin(), ds.end(), [](const auto &a, const auto &b) { return a.dato < b.dato; });
    // The values follow this statement's own column order, with the length before the start. The
    // item is wrapped in an optional because a plain int would match both overloads of num equally
    // and not compile.
    for (const DatoFormato &d : ds)
        out << QStringLiteral("insert into FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, "
                              "DAFO_FORMATO, DAFO_LONG, DAFO_REPITE, DAFO_FONT, DAFO_FSIZE, DAFO_LIQUIDA,DAFO_POSYVAR, DAFO_ITEM, "
                              "DAFO_INI, DAFO_CORTARPALABRAS, DAFO_JUSTIFICA) values (") +
                   QStringList{QString::number(tipo), literal(prefijo), literal(d.dato), literal(d.imprime), num(d.posx),
                               num(d.posy), lit(d.formato), num(d.lon), lit(d.repite), lit(d.font), num(d.fsize),
                               lit(d.liquida), lit(d.posyvar), num(std::optional<int>(d.item)), num(d.ini), lit(d.cortar),
                               lit(d.justifica)}
                       .join(QLatin1Char(',')) +
                   QStringLiteral(");");
    QList<LineaFormato> ls = lineas;
    // Lines go out by their text, not by item number; those without text come first, in the order
    // they had.
    std::stable_sort(ls.begin(), ls.end(), [](const auto &a, const auto &b) { return a.cadena < b.cadena; });
    // The picture column is written as a fixed NULL, so the script carries a line's positions and
    // texts but not its image bytes.
    for (const LineaFormato &l : ls)
        out << QStringLiteral("insert into FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_X, FOLI_Y, FOLI_POSX, "
                              "FOLI_POSY, FOLI_CADENA,FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_IMAGEN, FOLI_REPITE) values (") +
                   QStringList{QString::number(tipo), literal(prefijo), QString::number(l.item), lit(l.tipo), num(l.x),
                               num(l.y), num(l.posx), num(l.posy), lit(l.cadena), lit(l.font), num(l.fsize), lit(l.liquida)}
                       .join(QLatin1Char(',')) +
                   QStringLiteral(",NULL, ") + lit(l.repite) + QStringLiteral(");");
    QString text;
    // Each statement ends in CR LF, the last one included. The bytes are Latin-1, so characters
    // outside that set are not preserved.
    for (const QString &l : out) text += l + QStringLiteral("\r\n");
    return text.toLatin1();
}

// Type name and prefix are joined with no separator: "PEDIDO" and "A" give "FTOPEDIDOA.SQL" in the
// folder.
QString Formato::nombre_script(const QString &carpeta, const QString &nombreTipo, const QString &prefijo)
{
    return AppPath::join(carpeta, QStringLiteral("\\FTO") + nombreTipo + prefijo + QStringLiteral(".SQL"));
}

// The rows are copied inside the database, without passing through a Formato. Nothing is deleted
// under hacia first, and a desde that has no rows copies nothing and raises no error by itself.
void Formatos::copie(FbConnection &conn, int tipo, const QString &desde, const QString &hacia)
{
    FbTransaction tra(conn);
    // The new prefix is a parameter in the select list, where the server has no column to take its
    // type from; the CAST supplies it. It is also the first placeholder, hence hacia before tipo
    // and desde.
    conn.execute(QStringLiteral("INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, "
                                "FORM_ENTRELINEA, FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL) "
                                "SELECT TIDO_COD, CAST(? AS VARCHAR(6)), FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, "
                                "FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL FROM FORMATOS WHERE TIDO_COD = ? AND "
                                "PREF_PRE = ?"),
                 {hacia, tipo, desde});
    conn.execute(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, "
                                "DAFO_FORMATO, DAFO_LONG, DAFO_REPITE, DAFO_FONT, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, "
                                "DAFO_ITEM, DAFO_INI) SELECT TIDO_COD, CAST(? AS VARCHAR(4)), DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, "
                                "DAFO_POSY, DAFO_FORMATO, DAFO_LONG, DAFO_REPITE, DAFO_FONT, DAFO_FSIZE, DAFO_LIQUIDA, "
                                "DAFO_POSYVAR, DAFO_ITEM, DAFO_INI FROM FORMATO_DATOS WHERE TIDO_COD = ? AND PREF_PRE = ?"),
                 {hacia, tipo, desde});
    conn.execute(QStringLiteral("INSERT INTO FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_X, FOLI_Y, "
                                "FOLI_POSX, FOLI_POSY, FOLI_CADENA, FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_IMAGEN) "
                                "SELECT TIDO_COD, CAST(? AS VARCHAR(6)), FOLI_ITEM, FOLI_TIPO, FOLI_X, FOLI_Y, FOLI_POSX, "
                                "FOLI_POSY, FOLI_CADENA, FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_IMAGEN FROM FORMATO_LINEAS "
                                "WHERE TIDO_COD = ? AND PREF_PRE = ?"),
                 {hacia, tipo, desde});
    tra.commit();
}

// The shift is done by the MOVER_FORMATO procedure, which receives the six values by position, the
// action as a one-character text. A layout loaded before the call keeps its old positions, and
// saving it afterwards would write them back.
void Formatos::mueva(FbConnection &conn, int tipo, const QString &prefijo, int posiciones, int desde, int hasta, QChar accion)
{
    FbTransaction tra(conn);
    conn.execute(QStringLiteral("EXECUTE PROCEDURE MOVER_FORMATO (?, ?, ?, ?, ?, ?)"),
                 {tipo, prefijo, posiciones, desde, hasta, QString(accion)});
    tra.commit();
}

// The full key limits the delete to one prefix of the type. A key without a row deletes nothing
// and still commits.
void Formatos::borre(FbConnection &conn, int tipo, const QString &prefijo)
{
    FbTransaction tra(conn);
    conn.execute(QStringLiteral("DELETE FROM FORMATOS WHERE TIDO_COD = ? AND PREF_PRE = ?"), {tipo, prefijo});
    tra.commit();
}
