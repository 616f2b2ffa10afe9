/*
 * Keeps the designer of printed layouts working: it lists saved layouts, edits one in memory,
 * shifts or scales stored positions and finds a document for a test print. An edit starts with
 * nuevo, elija_tipo and elija_prefijo, or with abra for a stored layout, and both ways fill the
 * public formato and modo that later calls read. prepare_filas then sets up two in-memory
 * datasets, llene_filas copies formato into them and lea_filas copies the rows back. grabe and
 * exporte work on formato alone, so grid changes count only once lea_filas has run.
 */
#include "printing/definicionformato.h"

#include "platform/clientdataset.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <map>

QList<ListaFormatos::Fila> ListaFormatos::cargue(FbConnection &conn)
{
    QList<Fila> out;
    // Columns are read by position, so the select list in consulta has to keep the order type,
    // name, prefix.
    for (const auto &r : conn.select(consulta()))
        out.append({r[0].toInt(), r[1].toString(), r[2].toString()});
    return out;
}

void ListaFormatos::prepare(ClientDataSet &ds)
{
    ds.setCommandText(consulta());
}

// Reads the prefixes defined for the type, not the layouts, so the list also holds prefixes that
// already have one; elija_prefijo turns those down.
QStringList ListaFormatos::prefijos(FbConnection &conn, int tipo)
{
    QStringList out;
    for (const auto &r : conn.select(QStringLiteral("select pref_pre from prefijos where tido_cod = ? order by pref_pre"), {tipo}))
        out << r[0].toString();
    return out;
}

QList<DefinicionFormato::Tipo> DefinicionFormato::tipos() const
{
    QList<Tipo> out;
    for (const auto &r : m_conn.select(QStringLiteral("select tido_cod, tido_nomlargo from tipo_documento where tido_modulo = "
                                                      "'INVENTARIO' order by tido_nomlargo")))
        out.append({r[0].toInt(), r[1].toString()});
    return out;
}

// Starts an empty layout and its numbering: the first item from nuevo_dato gets number 1, the
// first element from nueva_linea number 2.
void DefinicionFormato::nuevo()
{
    // Replacing the whole object also drops the items, elements and header values of a layout
    // edited before.
    formato = Formato();
    formato.paginas = QStringLiteral("S");
    modo = Nuevo;
    nombre_tipo.clear();
    m_sigDato = 1;
    m_sigLinea = 2;
}

// The prefix is cleared because it was chosen for the former type. The name comes from tipos, so a
// code outside module INVENTARIO leaves nombre_tipo empty. The type stays set in formato even when
// the returned list is empty.
QStringList DefinicionFormato::elija_tipo(int tipo)
{
    formato.tipo = tipo;
    formato.prefijo.clear();
    nombre_tipo.clear();
    for (const Tipo &t : tipos())
        if (t.codigo == tipo) nombre_tipo = t.nombre;
    const QStringList p = ListaFormatos::prefijos(m_conn, tipo);
    if (p.isEmpty()) dialogs().warning(aviso_sin_prefijos());
    return p;
}

// Checks against formato.tipo, so elija_tipo has to run first. A refused prefix leaves
// formato.prefijo empty, and grabe will not save in that state.
bool DefinicionFormato::elija_prefijo(const QString &prefijo)
{
    if (!m_conn.selectRow(QStringLiteral("select tido_cod from formatos where tido_cod = ? and pref_pre = ?"),
                          {formato.tipo, prefijo})
             .isEmpty()) {
        dialogs().warning(aviso_existe());
        formato.prefijo.clear();
        return false;
    }
    formato.prefijo = prefijo;
    return true;
}

// Until the layout has been found nothing is changed, so a failed call leaves formato, modo and
// the numbering as they were.
bool DefinicionFormato::abra(int tipo, const QString &prefijo)
{
    auto f = Formato::cargue(m_conn, tipo, prefijo);
    if (!f) {
        dialogs().warning(aviso_no_existe());
        return false;
    }
    formato = *f;
    modo = Modificar;
    nombre_tipo = m_conn.scalar(QStringLiteral("select tido_nomlargo from tipo_documento where tido_cod = ?"), {tipo}).toString();
    // Numbering goes on after the highest stored number: with elements 1, 2 and 7 the next one is
    // 8, and gaps are not refilled. With no stored rows max yields no number and counting starts
    // at 1.
    const QVariant ml = m_conn.scalar(
        QStringLiteral("select max(foli_item) from formato_lineas where tido_cod = ? and pref_pre = ?"), {tipo, prefijo});
    const QVariant md = m_conn.scalar(
        QStringLiteral("select max(dafo_item) from formato_datos where tido_cod = ? and pref_pre = ?"), {tipo, prefijo});
    m_sigLinea = ml.isValid() ? ml.toInt() + 1 : 1;
    m_sigDato = md.isValid() ? md.toInt() + 1 : 1;
    return true;
}

// Only builds the item; it joins the grid through agregue and formato through lea_filas. Font and
// size are copied from the layout now, so changing them there later does not alter items already
// made.
std::optional<DatoFormato> DefinicionFormato::nuevo_dato()
{
    if (formato.tipo <= 0) return std::nullopt;
    DatoFormato d;
    d.ini = 1;
    // The number is used up at once. An item the caller then discards leaves a gap, but no two
    // items of one session share a number.
    d.item = m_sigDato++;
    d.font = formato.font;
    d.fsize = formato.fsize;
    d.imprime = QStringLiteral("S");
    d.repite = QStringLiteral("N");
    return d;
}

// Works like nuevo_dato with its own counter. The letter T is the kind that agregue shows as
// "Texto".
std::optional<LineaFormato> DefinicionFormato::nueva_linea()
{
    if (formato.tipo <= 0) return std::nullopt;
    LineaFormato l;
    l.tipo = QStringLiteral("T");
    l.item = m_sigLinea++;
    l.font = formato.font;
    l.fsize = formato.fsize;
    l.liquida = QStringLiteral("N");
    l.repite = QStringLiteral("N");
    return l;
}

namespace {
// Hands a missing number over as an invalid QVariant, so an empty position does not turn into a
// real 0.
QVariant valor(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}
// Reduces a flag column to S or N. Only an exact capital S counts as yes; empty, null, lower case
// or other text becomes N.
QString sn(const ClientDataSet &ds, int fila, const char *campo)
{
    return ds.rowValue(fila, ds.fieldIndex(QLatin1String(campo))).toString() == QLatin1String("S") ? QStringLiteral("S")
                                                                                                  : QStringLiteral("N");
}
QString texto(const ClientDataSet &ds, int fila, const char *campo)
{
    return ds.rowValue(fila, ds.fieldIndex(QLatin1String(campo))).toString();
}
// Each letter stands at the index of its name in tipos_elemento: T Texto, L Linea, C Cuadro, G
// Grafico. agregue and lea_filas translate by that index, so both lists must be changed together
// and in the same order.
const QString kLetras = QStringLiteral("TLCG");
// The dataset opened again with no rows: every column may stay empty while the form holds it.
void vacie(ClientDataSet &ds)
{
    ds.open();
    for (int i = 0; i < ds.fieldCount(); ++i) ds.field(i).required = false;
}
void prepare_vacia(ClientDataSet &ds, FbConnection &conn, const QString &tabla)
{
    // The condition 1 = 0 matches no row but still delivers the table's columns. The table name is
    // joined into the SQL as it stands, so pass fixed names from code, as prepare_filas does.
    ds.close();
    ds.setConnection(&conn);
    ds.setCommandText(QStringLiteral("select * from ") + tabla + QStringLiteral(" where 1 = 0"));
    ds.setPacketRecords(-1);
}
} // namespace

// The campo names must match the dataset columns, because lea_filas looks up the titles for its
// messages by them. DAFO_ITEM is not offered as a column; the row carries it unseen.
QList<DefinicionFormato::Columna> DefinicionFormato::columnas_datos() const
{
    QList<Columna> c{{QStringLiteral("DAFO_DATO"), QStringLiteral("Dato")},
                     {QStringLiteral("DAFO_IMPRIME"), QStringLiteral("Imprimir")},
                     {QStringLiteral("DAFO_POSX"), QStringLiteral("Pos. X")},
                     {QStringLiteral("DAFO_POSY"), QStringLiteral("Pos Y")},
                     {QStringLiteral("DAFO_INI"), QStringLiteral("Inicio")},
                     {QStringLiteral("DAFO_LONG"), QStringLiteral("Longitud")},
                     {QStringLiteral("DAFO_FORMATO"), QStringLiteral("Formato")},
                     {QStringLiteral("DAFO_REPITE"), QStringLiteral("Rep.")},
                     {QStringLiteral("DAFO_FONT"), QStringLiteral("Font")},
                     {QStringLiteral("DAFO_FSIZE"), QStringLiteral("Tamaño")},
                     {QStringLiteral("DAFO_LIQUIDA"), QStringLiteral("Liq.")},
                     {QStringLiteral("DAFO_POSYVAR"), QStringLiteral("Y var")}};
    // The rows hold these two fields in both modes; only the grid's column list differs. lea_filas
    // makes the same distinction when it reads them.
    if (modo == Modificar)
        c << Columna{QStringLiteral("DAFO_CORTARPALABRAS"), QStringLiteral("Cortar")}
          << Columna{QStringLiteral("DAFO_JUSTIFICA"), QStringLiteral("Just")};
    return c;
}

// TIPO is the calculated field added in prepare_filas and holds the readable name, while FOLI_TIPO
// with the letter is not listed here.
QList<DefinicionFormato::Columna> DefinicionFormato::columnas_lineas()
{
    return {{QStringLiteral("TIPO"), QStringLiteral("Tipo")},          {QStringLiteral("FOLI_POSX"), QStringLiteral("PosX")},
            {QStringLiteral("FOLI_POSY"), QStringLiteral("PosY")},     {QStringLiteral("FOLI_X"), QStringLiteral("Lon.X")},
            {QStringLiteral("FOLI_Y"), QStringLiteral("Lon.Y")},       {QStringLiteral("FOLI_CADENA"), QStringLiteral("Cadena")},
            {QStringLiteral("FOLI_FONT"), QStringLiteral("Font")},     {QStringLiteral("FOLI_FSIZE"), QStringLiteral("Tamaño")},
            {QStringLiteral("FOLI_LIQUIDA"), QStringLiteral("Y var")}, {QStringLiteral("FOLI_REPITE"), QStringLiteral("Rep.")}};
}

const QStringList &DefinicionFormato::tipos_elemento()
{
    static const QStringList t{QStringLiteral("Texto"), QStringLiteral("Linea"), QStringLiteral("Cuadro"), QStringLiteral("Grafico")};
    return t;
}

// Has to run before llene_filas, which only reopens the datasets and relies on the connection, the
// query and TIPO being in place.
void DefinicionFormato::prepare_filas(ClientDataSet &datos, ClientDataSet &lineas)
{
    prepare_vacia(datos, m_conn, QStringLiteral("formato_datos"));
    prepare_vacia(lineas, m_conn, QStringLiteral("formato_lineas"));
    // Added while the dataset is still closed, before vacie opens it, because the query does not
    // supply this column.
    lineas.addCalculatedField(QStringLiteral("TIPO"));
    vacie(datos);
    vacie(lineas);
}

// Writes one complete row, including fields the grid may not show. DAFO_ITEM must go along, since
// lea_filas takes the item's number from there.
void DefinicionFormato::agregue(ClientDataSet &ds, const DatoFormato &d)
{
    ds.append();
    ds.setValue(QStringLiteral("DAFO_DATO"), d.dato);
    ds.setValue(QStringLiteral("DAFO_IMPRIME"), d.imprime);
    ds.setValue(QStringLiteral("DAFO_POSX"), valor(d.posx));
    ds.setValue(QStringLiteral("DAFO_POSY"), valor(d.posy));
    ds.setValue(QStringLiteral("DAFO_INI"), valor(d.ini));
    ds.setValue(QStringLiteral("DAFO_LONG"), valor(d.lon));
    ds.setValue(QStringLiteral("DAFO_FORMATO"), d.formato);
    ds.setValue(QStringLiteral("DAFO_REPITE"), d.repite);
    ds.setValue(QStringLiteral("DAFO_FONT"), d.font);
    ds.setValue(QStringLiteral("DAFO_FSIZE"), valor(d.fsize));
    ds.setValue(QStringLiteral("DAFO_LIQUIDA"), d.liquida);
    ds.setValue(QStringLiteral("DAFO_POSYVAR"), d.posyvar);
    ds.setValue(QStringLiteral("DAFO_ITEM"), d.item);
    ds.setValue(QStringLiteral("DAFO_CORTARPALABRAS"), d.cortar);
    ds.setValue(QStringLiteral("DAFO_JUSTIFICA"), d.justifica);
    ds.post();
}

void DefinicionFormato::agregue(ClientDataSet &ds, const LineaFormato &l)
{
    ds.append();
    // Looks up the name by the letter's index: "C" is at 2 and gives "Cuadro". An unknown letter
    // gives -1, which max raises to 0, so it appears as "Texto"; lea_filas then reads that name
    // and stores T.
    ds.setValue(QStringLiteral("TIPO"), tipos_elemento().at(std::max(0, int(kLetras.indexOf(l.tipo.left(1))))));
    ds.setValue(QStringLiteral("FOLI_TIPO"), l.tipo);
    ds.setValue(QStringLiteral("FOLI_POSX"), valor(l.posx));
    ds.setValue(QStringLiteral("FOLI_POSY"), valor(l.posy));
    ds.setValue(QStringLiteral("FOLI_X"), valor(l.x));
    ds.setValue(QStringLiteral("FOLI_Y"), valor(l.y));
    ds.setValue(QStringLiteral("FOLI_CADENA"), l.cadena);
    ds.setValue(QStringLiteral("FOLI_FONT"), l.font);
    ds.setValue(QStringLiteral("FOLI_FSIZE"), valor(l.fsize));
    ds.setValue(QStringLiteral("FOLI_LIQUIDA"), l.liquida);
    ds.setValue(QStringLiteral("FOLI_REPITE"), l.repite);
    ds.setValue(QStringLiteral("FOLI_ITEM"), l.item);
    // A null image goes in as no value at all, not as an image of zero bytes.
    ds.setValue(QStringLiteral("FOLI_IMAGEN"), l.imagen.isNull() ? QVariant() : QVariant(l.imagen));
    ds.post();
}

// Reopening empties both datasets first, so a second call does not double the rows.
void DefinicionFormato::llene_filas(ClientDataSet &datos, ClientDataSet &lineas) const
{
    vacie(datos);
    vacie(lineas);
    // Sorting works on copies, so formato keeps its own order here; lea_filas later rebuilds it in
    // row order. The stable sort leaves items of equal name in their former sequence.
    QList<DatoFormato> d = formato.datos;
    std::stable_sort(d.begin(), d.end(), [](auto &a, auto &b) { return a.dato < b.dato; });
    QList<LineaFormato> l = formato.lineas;
    std::stable_sort(l.begin(), l.end(), [](auto &a, auto &b) { return a.cadena < b.cadena; });
    for (DatoFormato x : d) {
        // Justification is chosen as N (none), A (fill the length) or D (right-align); an 'S'
        // stored by the old check box stands for A.
        const QString j = x.justifica.left(1);
        // The isEmpty test is needed because contains is true for an empty string. So "D" stays D,
        // "S" becomes A, and both "" and "X" become N.
        x.justifica = j == QLatin1String("S") ? QStringLiteral("A") : QStringLiteral("NAD").contains(j) && !j.isEmpty() ? j : QStringLiteral("N");
        agregue(datos, x);
    }
    for (const LineaFormato &x : l) agregue(lineas, x);
    datos.first();
    lineas.first();
}

// Blanks around the number are ignored: " 12 " gives 12. "12,5" is reported, and so is 3000000000,
// which does not fit an int. An error text already present is kept, so the first bad field wins.
std::optional<int> DefinicionFormato::entero(const QString &t, const QString &campo, QString *error)
{
    const QString v = t.trimmed();
    if (v.isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok) return n;
    if (error && error->isEmpty()) *error = QStringLiteral("%1: \"%2\" no es un número entero.").arg(campo, v);
    return std::nullopt;
}

// Rebuilds the items and elements of formato from the grids. The old lists are gone even when an
// error comes back, with the bad values left empty, so the caller has to check the returned text
// before calling grabe.
QString DefinicionFormato::lea_filas(const ClientDataSet &datos, const ClientDataSet &lineas)
{
    QString error;
    QHash<QString, QString> titulos;
    for (const Columna &c : columnas_datos() + columnas_lineas()) titulos.insert(c.campo, c.titulo);
    // Builds the label for a message from column title and row: the text "1a" in DAFO_POSX of item
    // TOTAL is reported as Pos. X (TOTAL): "1a" no es un número entero.
    auto numero = [&](const ClientDataSet &ds, int r, const char *campo, const QString &fila) {
        return entero(texto(ds, r, campo), titulos.value(QLatin1String(campo)) + QStringLiteral(" (") + fila + QLatin1Char(')'), &error);
    };
    formato.datos.clear();
    for (int r = 0; r < datos.recordCount(); ++r) {
        DatoFormato d;
        d.dato = texto(datos, r, "DAFO_DATO").trimmed();
        // A row without a name is skipped before its numbers are read, so wrong text in it raises
        // no error.
        if (d.dato.isEmpty()) continue;
        d.item = datos.rowValue(r, datos.fieldIndex(QStringLiteral("DAFO_ITEM"))).toInt();
        d.imprime = sn(datos, r, "DAFO_IMPRIME");
        d.posx = numero(datos, r, "DAFO_POSX", d.dato);
        d.posy = numero(datos, r, "DAFO_POSY", d.dato);
        d.ini = numero(datos, r, "DAFO_INI", d.dato);
        d.lon = numero(datos, r, "DAFO_LONG", d.dato);
        d.formato = texto(datos, r, "DAFO_FORMATO");
        d.repite = sn(datos, r, "DAFO_REPITE");
        d.font = texto(datos, r, "DAFO_FONT");
        d.fsize = numero(datos, r, "DAFO_FSIZE", d.dato);
        d.liquida = sn(datos, r, "DAFO_LIQUIDA");
        d.posyvar = sn(datos, r, "DAFO_POSYVAR");
        d.cortar = texto(datos, r, "DAFO_CORTARPALABRAS");
        d.justifica = texto(datos, r, "DAFO_JUSTIFICA");
        // Only an edited layout shows these two columns, so only then are they brought to definite
        // values. In a new layout they stay as the row holds them, possibly empty.
        if (modo == Modificar) {
            d.cortar = sn(datos, r, "DAFO_CORTARPALABRAS");
            if (d.justifica.isEmpty()) d.justifica = QStringLiteral("N");
        }
        formato.datos << d;
    }
    formato.lineas.clear();
    for (int r = 0; r < lineas.recordCount(); ++r) {
        LineaFormato l;
        // Elements may have no text to name them, so messages use the row number counted from 1. A
        // row with an empty FOLI_CADENA is kept, unlike an item without a name.
        const QString fila = QString::number(r + 1);
        l.item = lineas.rowValue(r, lineas.fieldIndex(QStringLiteral("FOLI_ITEM"))).toInt();
        // Reverses the lookup in agregue: "Grafico" is at index 3 and gives G. A name that is not
        // in the list counts as index 0 and gives T.
        l.tipo = kLetras.at(std::max(0, int(tipos_elemento().indexOf(texto(lineas, r, "TIPO")))));
        l.posx = numero(lineas, r, "FOLI_POSX", fila);
        l.posy = numero(lineas, r, "FOLI_POSY", fila);
        l.x = numero(lineas, r, "FOLI_X", fila);
        l.y = numero(lineas, r, "FOLI_Y", fila);
        l.cadena = texto(lineas, r, "FOLI_CADENA");
        l.font = texto(lineas, r, "FOLI_FONT");
        l.fsize = numero(lineas, r, "FOLI_FSIZE", fila);
        l.liquida = sn(lineas, r, "FOLI_LIQUIDA");
        l.repite = sn(lineas, r, "FOLI_REPITE");
        l.imagen = lineas.rowValue(r, lineas.fieldIndex(QStringLiteral("FOLI_IMAGEN"))).toByteArray();
        formato.lineas << l;
    }
    return error;
}

// Saves formato as it stands, so lea_filas must have run without error before. The missing type or
// prefix is thrown inside the try, so it reaches the user the same way as a database failure.
bool DefinicionFormato::grabe()
{
    try {
        if (formato.tipo <= 0 || formato.prefijo.isEmpty()) throw AppError(QStringLiteral("Debe elegir el documento y el prefijo."));
        formato.grabe(m_conn);
        // Set only after the save succeeded. From here on columnas_datos offers 14 columns instead
        // of 12 and lea_filas fills in the two extra fields.
        modo = Modificar;
        return true;
    } catch (const std::exception &e) {
        if (fdm) fdm->ManejarError(QString::fromUtf8(e.what()));
        else dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
}

// Writes what formato holds now, saved or not. The file name is built from nombre_tipo and the
// prefix, so both should be set before; an empty result means that nothing usable was written.
QString DefinicionFormato::exporte(const QString &carpeta)
{
    const QString ruta = Formato::nombre_script(carpeta, nombre_tipo, formato.prefijo);
    QFile f(ruta);
    const QByteArray data = formato.script();
    // The write is tried only if the file opened, and a write of fewer bytes than the script has
    // counts as a failure too. Truncate replaces the content of a file of the same name.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
        const QString m = QStringLiteral("No se pudo escribir el archivo ") + ruta + QStringLiteral(": ") + f.errorString();
        if (fdm) fdm->ManejarError(m);
        else dialogs().error(m);
        return {};
    }
    // Closed before the notice, so the file is no longer held open while the user reads that it is
    // ready.
    f.close();
    dialogs().info(QStringLiteral("Archivo ") + ruta + QStringLiteral(" generado con éxito."));
    return ruta;
}

// The letter alone does not tell the direction: M and Y halve, vertically and horizontally, while
// C and X double in the same order. The four scaling actions have escala set.
const QList<AccionMover> &MoverFormato::acciones()
{
    static const QList<AccionMover> a{
        {QLatin1Char('R'), QStringLiteral("Mover a la derecha"), false},
        {QLatin1Char('L'), QStringLiteral("Mover a la izquierda"), false},
        {QLatin1Char('U'), QStringLiteral("Mover hacia arriba"), false},
        {QLatin1Char('D'), QStringLiteral("Mover hacia abajo"), false},
        {QLatin1Char('M'), QStringLiteral("Reducir verticalmente a la mitad"), true},
        {QLatin1Char('Y'), QStringLiteral("Reducir horizontalmente a la mitad"), true},
        {QLatin1Char('C'), QStringLiteral("Expandir verticalmente al doble"), true},
        {QLatin1Char('X'), QStringLiteral("Expandir horizontalmente al doble"), true},
    };
    return a;
}

// Works on the stored layout through conn and does not touch any DefinicionFormato; one already
// loaded shows the new positions only after abra.
bool MoverFormato::ejecute(FbConnection &conn, int tipo, const QString &prefijo, const QString &posiciones,
                           const QString &desde, const QString &hasta, QChar accion)
{
    try {
        // Blank text takes the default, other text is trimmed and converted. With desde "100" and
        // hasta empty the range passed on is 100 to 2000. The conversion runs inside the try so
        // that its error is reported like one from the database.
        auto numero = [](const QString &t, int def) { return t.trimmed().isEmpty() ? def : texto_a_entero(t.trimmed()); };
        Formatos::mueva(conn, tipo, prefijo, numero(posiciones, 0), numero(desde, 0), numero(hasta, 2000), accion);
        return true;
    } catch (const std::exception &e) {
        if (fdm) fdm->ManejarError(QString::fromUtf8(e.what()));
        else dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
}

namespace {
// By type; a map keeps the rows in place when another kind registers.
std::map<int, PruebaImpresion::Tipo> &pruebas()
{
    // Created at the first call, so a print form can register at any time, even during static
    // initialisation.
    static std::map<int, PruebaImpresion::Tipo> t;
    return t;
}
} // namespace

void PruebaImpresion::registre(Tipo tipo)
{
    // The key is taken before the row is moved into the map. Registering a code again replaces its
    // row, and pointers handed out by tipo then show the new content.
    const int codigo = tipo.tipo;
    pruebas()[codigo] = std::move(tipo);
}

// Gives null for a code that nobody registered. The pointer refers to the row inside the map and
// stays valid, since no row is erased here.
const PruebaImpresion::Tipo *PruebaImpresion::tipo(int codigo)
{
    const auto it = pruebas().find(codigo);
    return it == pruebas().end() ? nullptr : &it->second;
}

// An unregistered type gives nullopt silently, while a prefix without documents first shows the
// type's notice.
std::optional<QString> PruebaImpresion::documento(FbConnection &conn, int codigo, const QString &prefijo)
{
    const Tipo *t = tipo(codigo);
    if (!t) return std::nullopt;
    const QVariant id = conn.scalar(t->consulta, {prefijo});
    // A max query returns one row even when nothing matches, with null in it, so an empty text has
    // to count as no document as well.
    if (!id.isValid() || id.toString().isEmpty()) {
        dialogs().warning(t->aviso);
        return std::nullopt;
    }
    return id.toString();
}
