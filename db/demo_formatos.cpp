// The demo's layouts: every numbering in use of a kind that prints has a layout, so a prefix without one
// of its own gets a copy of the layout of another numbering of its kind (the fullest one), as its
// own: by its items it answers for itself, and for no electronic prefix. An inactive numbering
// keeps none (the layout designer's demo of a copy).

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
// The amounts of the sales, purchase and stock documents' totals and the caption a reader needs
// beside each.
const std::pair<const char *, const char *> kRotulos[] = {
    {"MONTO", "Valor"},
    {"SUBTOTAL", "Subtotal"},
    {"SUBTOTAL SIN IMPTOS", "Subtotal"},
    {"DESCUENTO PIE MONTO", "Descuento"},
    {"VALOR ADICIONAL", "Valor adicional"},
    {"VALOR FLETE", "Fletes"},
    {"IVA TOTAL", "IVA"},
    {"TOTAL CONSUMO", "Impoconsumo"},
    {"CONSUMO DOCUMENTO", "Impoconsumo"},
    {"TOTAL IMPUESTO BOLSA", "Impuesto a las bolsas"},
    {"TOTAL INALC", "Impuesto nacional al consumo"},
    {"VALOR EXTRA", "Valor extra"},
    {"RETEFUENTE MONTO", "Retención en la fuente"},
    {"RETENCION IVA MONTO", "Retención de IVA"},
    {"RETENCION ICA MONTO", "Retención de ICA"},
    {"TOTAL FACTURA", "Total"},
    {"TOTAL A PAGAR", "Neto a pagar"},
    {"SALDO PENDIENTE", "Saldo pendiente"},
    {"TOTAL PENDIENTE", "Total del documento"},
};

// Every demo layout reads: a total without a caption on its line gets one to its left, in the
// pass the total prints in and moving with it; a layout with no fixed text at the height of its top
// data items gets the kind's name as its title (column headings are no title; label sheets keep none),
// above the layout's top box or rule when one starts where the title would stand.
void rotulos_formatos(FbConnection &conn, const DemoData::Options &)
{
    FbTransaction tra(conn);
    for (const auto &[dato, rotulo] : kRotulos)
        conn.execute(QStringLiteral(
                         "INSERT INTO FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_POSX, FOLI_POSY, FOLI_X, FOLI_Y, "
                         "FOLI_CADENA, FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_REPITE) "
                         "SELECT D.TIDO_COD, D.PREF_PRE, 500 + D.DAFO_ITEM, 'T', D.DAFO_POSX - 480, D.DAFO_POSY, 0, 0, ?, D.DAFO_FONT, "
                         "D.DAFO_FSIZE, IIF(D.DAFO_LIQUIDA = 'S' AND D.DAFO_POSYVAR = 'S', 'S', 'N'), 'N' FROM FORMATO_DATOS D "
                         "WHERE D.DAFO_DATO = ? AND D.DAFO_IMPRIME = 'S' AND D.DAFO_REPITE = 'N' AND D.DAFO_POSX > 600 AND NOT EXISTS "
                         "(SELECT 1 FROM FORMATO_LINEAS L WHERE L.TIDO_COD = D.TIDO_COD AND L.PREF_PRE = D.PREF_PRE AND L.FOLI_TIPO = 'T' "
                         "AND ABS(L.FOLI_POSY - D.DAFO_POSY) < 15 AND L.FOLI_POSX < D.DAFO_POSX AND L.FOLI_POSX > D.DAFO_POSX - 700) "
                         "AND NOT EXISTS (SELECT 1 FROM FORMATO_LINEAS L WHERE L.TIDO_COD = D.TIDO_COD AND L.PREF_PRE = D.PREF_PRE "
                         "AND L.FOLI_ITEM = 500 + D.DAFO_ITEM)"),
                     {QString::fromUtf8(rotulo), QString::fromLatin1(dato)});
    conn.execute(QStringLiteral(
        "INSERT INTO FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_POSX, FOLI_POSY, FOLI_X, FOLI_Y, FOLI_CADENA, "
        "FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_REPITE) "
        "SELECT F.TIDO_COD, F.PREF_PRE, 499, 'T', 600, IIF(EXISTS (SELECT 1 FROM FORMATO_LINEAS B WHERE B.TIDO_COD = F.TIDO_COD AND "
        "B.PREF_PRE = F.PREF_PRE AND B.FOLI_TIPO IN ('C', 'L') AND B.FOLI_POSY BETWEEN 35 AND 60), 14, 30), 0, 0, "
        "UPPER(SUBSTRING(T.TIDO_NOMLARGO FROM 1 FOR 60)), 'Arial', 12, 'N', 'N' "
        "FROM FORMATOS F JOIN TIPO_DOCUMENTO T ON T.TIDO_COD = F.TIDO_COD WHERE NOT EXISTS (SELECT 1 FROM FORMATO_LINEAS L "
        "WHERE L.TIDO_COD = F.TIDO_COD AND L.PREF_PRE = F.PREF_PRE AND L.FOLI_TIPO = 'T' AND L.FOLI_POSY < 450 AND "
        "L.FOLI_LIQUIDA = 'N' AND L.FOLI_POSY <= 50 + COALESCE((SELECT MIN(D.DAFO_POSY) FROM FORMATO_DATOS D WHERE D.TIDO_COD = F.TIDO_COD "
        "AND D.PREF_PRE = F.PREF_PRE AND D.DAFO_IMPRIME = 'S'), 450)) AND NOT EXISTS (SELECT 1 FROM FORMATO_LINEAS L WHERE L.TIDO_COD = F.TIDO_COD AND "
        "L.PREF_PRE = F.PREF_PRE AND L.FOLI_ITEM = 499) AND F.TIDO_COD <> 36"));
    tra.commit();
}

void formatos_prefijos(FbConnection &conn, const DemoData::Options &)
{
    // Layout data are keyed by prefixes of up to four characters.
    const auto faltan = conn.select(QStringLiteral(
        "SELECT P.TIDO_COD, P.PREF_PRE FROM PREFIJOS P WHERE CHAR_LENGTH(P.PREF_PRE) <= 4 AND P.PREF_ACTIVO IS DISTINCT FROM 'N' AND NOT EXISTS "
        "(SELECT 1 FROM FORMATOS F WHERE F.TIDO_COD = P.TIDO_COD AND F.PREF_PRE = P.PREF_PRE) AND EXISTS "
        "(SELECT 1 FROM FORMATOS F WHERE F.TIDO_COD = P.TIDO_COD) ORDER BY 1, 2"));
    for (const auto &f : faltan) {
        const int tipo = f[0].toInt();
        const QString prefijo = f[1].toString();
        const QString modelo = conn.scalar(QStringLiteral(
                                               "SELECT FIRST 1 F.PREF_PRE FROM FORMATOS F WHERE F.TIDO_COD = ? AND F.PREF_PRE <> ? "
                                               "ORDER BY IIF(F.FORM_PREFITE = F.PREF_PRE, 0, 1), (SELECT COUNT(*) FROM FORMATO_DATOS D WHERE D.TIDO_COD = F.TIDO_COD "
                                               "AND D.PREF_PRE = F.PREF_PRE) DESC, F.PREF_PRE"),
                                           {tipo, prefijo})
                                   .toString();
        if (modelo.isEmpty()) continue;
        FbTransaction tra(conn);
        conn.execute(QStringLiteral("INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, "
                                    "FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_PREFITE, FORM_PREFFE, FORM_HORIZ) "
                                    "SELECT TIDO_COD, ?, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, FORM_FONT, FORM_FSIZE, "
                                    "FORM_PAPELAN, FORM_PAPELAL, IIF(FORM_PREFITE = PREF_PRE, ?, NULL), NULL, FORM_HORIZ FROM FORMATOS "
                                    "WHERE TIDO_COD = ? AND PREF_PRE = ?"),
                     {prefijo, prefijo, tipo, modelo});
        conn.execute(QStringLiteral("INSERT INTO FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_POSX, FOLI_POSY, FOLI_X, "
                                    "FOLI_Y, FOLI_CADENA, FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_IMAGEN, FOLI_REPITE) "
                                    "SELECT TIDO_COD, ?, FOLI_ITEM, FOLI_TIPO, FOLI_POSX, FOLI_POSY, FOLI_X, FOLI_Y, FOLI_CADENA, "
                                    "FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_IMAGEN, FOLI_REPITE FROM FORMATO_LINEAS "
                                    "WHERE TIDO_COD = ? AND PREF_PRE = ?"),
                     {prefijo, tipo, modelo});
        conn.execute(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, "
                                    "DAFO_LONG, DAFO_FORMATO, DAFO_REPITE, DAFO_FONT, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM, "
                                    "DAFO_CORTARPALABRAS, DAFO_JUSTIFICA) "
                                    "SELECT TIDO_COD, ?, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, DAFO_LONG, DAFO_FORMATO, "
                                    "DAFO_REPITE, DAFO_FONT, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM, DAFO_CORTARPALABRAS, "
                                    "DAFO_JUSTIFICA FROM FORMATO_DATOS WHERE TIDO_COD = ? AND PREF_PRE = ?"),
                     {prefijo, tipo, modelo});
        tra.commit();
    }
}

static RegistroDemo registro_rotulos(989, &rotulos_formatos);
static RegistroDemo registro(990, &formatos_prefijos);
} // namespace
