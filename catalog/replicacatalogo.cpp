/*
 * Copies catalog records from the local database to another company's by turning table
 * descriptions into SQL. replique checks the settings and gives TReplica a callback; the callback
 * reaches copie, which takes the descriptions of the kind from tablas and runs them in list order.
 * For each table the local rows are read first, rows to be replaced are then deleted there, the
 * local rows are written one by one, and leftovers are removed last. Nothing here opens or commits
 * a transaction.
 */
#include "catalog/replicacatalogo.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <QSet>

namespace {
using Tabla = TReplicaCatalogo::Tabla;
using S = Tabla::Sobrantes;

QStringList l(std::initializer_list<const char *> nombres)
{
    QStringList r;
    for (const char *n : nombres) r << QString::fromLatin1(n);
    return r;
}

bool vacio(const QVariant &v)
{
    // A numeric 0 is a value, so a discount of 0 still travels; null or a text of blanks such as "
    // " is empty. The rules for ceros, vacios, si_vacio and opcionales all depend on this test.
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

const Tabla &grupos()
{
    static const Tabla t{QStringLiteral("GRUPO"), {}, l({"GRUP_COD"}),
                         l({"GRUP_COD", "GRUP_NOM", "GRUP_CTAINVENT", "GRUP_CTAVENTAS", "GRUP_CTACOSTOS", "GRUP_CTAIVACMP",
                            "GRUP_CTAIVAVNT", "GRUP_CTACOMP", "GRUP_CTADEV", "GRUP_CTARTFTEV", "GRUP_CTARTFTEC"}),
                         l({"GRUP_COMIPOR", "GRUP_COMIMONTO", "GRUP_RTFTEB", "GRUP_RTFTEP", "GRUP_DSCTO"}), {}, {}, S::Quedan};
    return t;
}
const Tabla &subgrupos()
{
    static const Tabla t{QStringLiteral("SUBGRUPO"), {}, l({"GRUP_COD", "SUBG_COD"}), l({"GRUP_COD", "SUBG_COD", "SUBG_NOM"}),
                         {}, {}, {}, S::Quedan};
    return t;
}
const Tabla &unidades()
{
    static const Tabla t{QStringLiteral("UNIDAD_ARTICULO"), QStringLiteral("ARTI_COD"), l({"ARTI_COD", "UNAR_UNIDAD"}),
                         l({"ARTI_COD", "UNAR_UNIDAD", "UNAR_FACCAN", "UNAR_FACPRE"}), {}, {}, {}, S::Borrados};
    return t;
}
const QStringList &columnas_barras()
{
    static const QStringList c = l({"ARTI_COD", "COBA_COD", "COBA_DES", "COBA_UNIDAD"});
    return c;
}
} // namespace

QList<Tabla> TReplicaCatalogo::tablas(const QString &tipo, bool precios)
{
    // Groups go first so that a new group is already there when its subgroups are written. Neither
    // table has a parent column, so both are copied whole and `valor` goes unused.
    if (tipo == QLatin1String("G")) return {grupos(), subgrupos()};
    if (tipo == QLatin1String("M"))
        return {{QStringLiteral("MARCAS"), {}, l({"MARC_COD"}), l({"MARC_COD", "MARC_NOM", "MARC_DSCTO", "MARC_COMIPOR"}), {},
                 l({"MARC_DSCTO", "MARC_COMIPOR"}), {}, S::Quedan}};
    if (tipo == QLatin1String("F"))
        return {{QStringLiteral("FABRICANTES"), {}, l({"FABR_COD"}), l({"FABR_COD", "FABR_NOM", "TERC_NIT", "FABR_ACTIVO"}), {},
                 {}, l({"TERC_NIT"}), S::Quedan}};
    if (tipo == QLatin1String("U")) return {unidades()};
    // Matching is by COBA_COD alone, so a code that exists there under another article is moved to
    // this ARTI_COD. Codes removed here stay there, whereas "A" replaces the article's whole set.
    if (tipo == QLatin1String("B"))
        return {{QStringLiteral("BARRAS_ARTICULO"), QStringLiteral("ARTI_COD"), l({"COBA_COD"}), columnas_barras(), {}, {}, {},
                 S::Quedan}};
    if (tipo == QLatin1String("C"))
        return {{QStringLiteral("CONTABIL_ARTICULO"), QStringLiteral("ARTI_COD"), l({"ARTI_COD"}),
                 l({"ARTI_COD", "COAR_CTAINV", "COAR_CTAIVAC", "COAR_CTAIVAV", "COAR_CTACONS", "COAR_CTADEV", "COAR_CTAVNT",
                    "COAR_CTACOS", "COAR_CTARTFTEV", "COAR_CTARTFTE", "COAR_RTBASE", "COAR_RTFTE", "COAR_RTICAB", "COAR_RTICA"}),
                 {}, {}, {}, S::Reemplazo}};
    if (tipo == QLatin1String("P")) {
        QList<Tabla> r{{QStringLiteral("PRECIOS_ARTICULO"), QStringLiteral("ARTI_COD"), l({"LIPR_COD", "ARTI_COD"}),
                        l({"LIPR_COD", "ARTI_COD", "PRAR_FIJO", "PRAR_MARGEN", "PRAR_UTIL", "PRAR_AUTO", "PRAR_CONSUMO",
                           "PRAR_COMI", "PRAR_COMIMONTO", "PRAR_CANTMIN", "PRAR_DTO1", "PRAR_DTO2", "PRAR_COMIC", "PRAR_REDON",
                           "PRAR_ESCALAS"}),
                        {}, {}, {}, S::Reemplazo}};
        const bool minimo = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"),
                                               QStringLiteral("INCLUIR PRECIO MINIMO EN LA REPLICACION DEL ARTICULO")) ==
                            QLatin1String("SI");
        // A price copy never creates the article. Without the setting, columnas holds just the
        // key, so the first update has nothing to set and only ARTI_DTOMAX can travel. With it,
        // ARTI_PRECIO is copied even when empty, while ARTI_PRMAX and ARTI_DTOMAX still need a
        // value.
        Tabla a{QStringLiteral("ARTICULO"), QStringLiteral("ARTI_COD"), l({"ARTI_COD"}), l({"ARTI_COD"}),
                l({"ARTI_DTOMAX"}), {}, {}, S::Quedan, true};
        if (minimo) {
            a.columnas = l({"ARTI_COD", "ARTI_PRECIO"});
            a.opcionales = l({"ARTI_PRMAX", "ARTI_DTOMAX"});
        }
        r << a;
        return r;
    }
    // An empty ARPR_BASE arrives as "N", and an empty ARPR_PORC, ARPR_MERMA or ARPR_PRECIO as 0.
    // The false is solo_actualiza, spelled out because si_vacio comes after it in the aggregate.
    if (tipo == QLatin1String("R"))
        return {{QStringLiteral("ARTICULOS_PRODUCTO"), QStringLiteral("ARTI_COD"), l({"ARTI_COD", "ARPR_ITEM"}),
                 l({"ARTI_COD", "ARPR_ITEM", "ARPR_CANT", "ARPR_UNIDAD", "ARPR_CODBAR", "ARPR_COMP", "ARPR_PORC", "ARPR_MERMA",
                    "ARPR_BASE", "ARPR_PRECIO", "ARPR_NOMULT", "ARPR_PREGUNTAR", "ARPR_QUITAR"}),
                 {}, l({"ARPR_PORC", "ARPR_MERMA", "ARPR_PRECIO"}), {}, S::Reemplazo, false,
                 {{QStringLiteral("ARPR_BASE"), QStringLiteral("N")}}}};
    // The article row goes before the tables that refer to it by ARTI_COD. The price, composition
    // and account columns are listed separately from those of "P", "R" and "C", so a column added
    // there is not carried here.
    if (tipo == QLatin1String("A")) {
        QList<Tabla> r;
        r << Tabla{QStringLiteral("ARTICULO"), QStringLiteral("ARTI_COD"), l({"ARTI_COD"}),
                   l({"ARTI_COD", "ARTI_DES", "GRUP_COD", "ARTI_DESVAR", "ARTI_TIPO", "ARTI_EXIST", "ARTI_FECHA", "ARTI_UNIDAD",
                      "TAIV_COD", "ARTI_CONSUMO", "ARTI_MAX", "ARTI_MIN", "ARTI_DIAS", "ESAR_COD"}),
                   l({"SUBG_COD", "MARC_COD", "ARTI_PRECIO", "ARTI_DIANALIS", "ARTI_DESCORTA", "ARTI_PRODCANT", "ARTI_CICLO",
                      "ARTI_ENSAMBLE", "ARTI_MERMA", "ARTI_SOBRANTE", "ARTI_PORCSOBR", "ARTI_REUSOB", "ARTI_DEC2799"}),
                   {}, {}, S::Quedan};
        r << unidades();
        r << Tabla{QStringLiteral("BARRAS_ARTICULO"), QStringLiteral("ARTI_COD"), l({"COBA_COD"}), columnas_barras(), {}, {}, {},
                   S::Reemplazo};
        if (precios)
            r << Tabla{QStringLiteral("PRECIOS_ARTICULO"), QStringLiteral("ARTI_COD"), l({"LIPR_COD", "ARTI_COD"}),
                       l({"LIPR_COD", "ARTI_COD", "PRAR_FIJO", "PRAR_MARGEN", "PRAR_UTIL", "PRAR_AUTO", "PRAR_CONSUMO", "PRAR_COMI",
                          "PRAR_COMIMONTO", "PRAR_CANTMIN"}),
                       {}, {}, {}, S::Reemplazo};
        r << Tabla{QStringLiteral("ARTICULOS_PRODUCTO"), QStringLiteral("ARTI_COD"), l({"ARTI_COD", "ARPR_ITEM"}),
                   l({"ARTI_COD", "ARPR_ITEM", "ARPR_CANT", "ARPR_UNIDAD", "ARPR_CODBAR", "ARPR_COMP"}), {}, {}, {}, S::Reemplazo};
        r << Tabla{QStringLiteral("CONTABIL_ARTICULO"), QStringLiteral("ARTI_COD"), l({"ARTI_COD"}),
                   l({"ARTI_COD", "COAR_CTAINV", "COAR_CTAIVAC", "COAR_CTAIVAV", "COAR_CTACONS", "COAR_CTADEV", "COAR_CTAVNT",
                      "COAR_CTACOS", "COAR_CTACOMP", "COAR_CTARTFTEV", "COAR_CTARTFTE", "COAR_RTFTE", "COAR_RTBASE",
                      "COAR_CTAIVADEC"}),
                   {}, l({"COAR_RTFTE", "COAR_RTBASE"}), {}, S::Reemplazo};
        return r;
    }
    return {};
}

void TReplicaCatalogo::copie(FbConnection &destino, const Tabla &t, const QVariant &valor)
{
    const bool por_padre = !t.padre.isEmpty();
    // One clause and parameter serve the local read, the delete and the remote read, so all three
    // cover the same rows. Without padre they cover the whole table, which a Reemplazo entry would
    // then empty there.
    const QString donde = por_padre ? QStringLiteral(" WHERE %1 = ?").arg(t.padre) : QString();
    const QVariantList filtro = por_padre ? QVariantList{valor} : QVariantList{};
    // Optional columns are read after the regular ones, so opcionales[i] is at f[columnas.size() +
    // i]. For GRUPO, with 11 regular columns, GRUP_DSCTO (i = 4) is at index 15.
    QStringList leidas = t.columnas;
    leidas << t.opcionales;
    const auto filas = fdm->Velmora.select(
        QStringLiteral("SELECT %1 FROM %2%3").arg(leidas.join(QStringLiteral(", ")), t.tabla, donde), filtro);

    // This runs even when no local rows were found, so a record emptied here ends up empty there
    // too.
    if (t.sobrantes == S::Reemplazo)
        destino.execute(QStringLiteral("DELETE FROM %1%2").arg(t.tabla, donde), filtro);

    const QString escriba = t.sobrantes == S::Reemplazo ? FbConnection::insertSql(t.tabla, t.columnas)
                                                         : QStringLiteral("UPDATE OR INSERT INTO %1 (%2) VALUES (%3) MATCHING (%4)")
                                                               .arg(t.tabla, t.columnas.join(QStringLiteral(", ")),
                                                                    QStringList(t.columnas.size(), QStringLiteral("?"))
                                                                        .join(QStringLiteral(", ")),
                                                                    t.llave.join(QStringLiteral(", ")));
    QSet<QString> llaves;
    for (const QVariantList &f : filas) {
        QVariantList v;
        QVariantList llave;
        for (int i = 0; i < t.columnas.size(); ++i) {
            QVariant x = f.value(i);
            // The first rule that lists the column wins. A column in none of them is copied as it
            // is, so an empty value here overwrites the one there.
            if (vacio(x) && t.ceros.contains(t.columnas[i])) x = 0;
            else if (vacio(x) && t.vacios.contains(t.columnas[i])) x = QString();
            else if (vacio(x) && t.si_vacio.contains(t.columnas[i])) x = t.si_vacio.value(t.columnas[i]);
            v << x;
        }
        // The key is the value as read, before the rules for empty values. Each key column must
        // also be in columnas; otherwise indexOf gives -1 and the key part comes out null.
        for (const QString &k : t.llave) llave << f.value(t.columnas.indexOf(k));
        if (!t.solo_actualiza) {
            destino.execute(escriba, v);
        } else {
            QStringList sets, cond;
            QVariantList valores;
            for (int i = 0; i < t.columnas.size(); ++i) {
                // Key columns go only into the WHERE, whose placeholders follow those of the SET;
                // hence valores + llave in that order.
                if (t.llave.contains(t.columnas[i])) continue;
                sets << t.columnas[i] + QStringLiteral(" = ?");
                valores << v[i];
            }
            for (const QString &k : t.llave) cond << k + QStringLiteral(" = ?");
            if (!sets.isEmpty())
                destino.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(t.tabla, sets.join(QStringLiteral(", ")), cond.join(QStringLiteral(" AND "))),
                                valores + llave);
        }

        // The second update carries only what is set here, so an empty value leaves theirs.
        QStringList sets;
        QVariantList valores;
        for (int i = 0; i < t.opcionales.size(); ++i) {
            const QVariant x = f.value(t.columnas.size() + i);
            if (vacio(x)) continue;
            sets << t.opcionales[i] + QStringLiteral(" = ?");
            valores << x;
        }
        QStringList cond;
        for (const QString &k : t.llave) cond << k + QStringLiteral(" = ?");
        if (!sets.isEmpty())
            destino.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(t.tabla, sets.join(QStringLiteral(", ")), cond.join(QStringLiteral(" AND "))),
                            valores + llave);
        QStringList k;
        for (const QVariant &x : llave) k << x.toString().trimmed();
        // The 0x1f separator keeps "A" + "BC" different from "AB" + "C". Trimming on both sides
        // stops the padding of fixed-width columns from making equal keys look different.
        llaves.insert(k.join(QChar(0x1f)));
    }

    // The remote keys are read after the writes, so rows just written are found in llaves and
    // kept. If there are no local rows, llaves is empty and every row of the record there is
    // deleted.
    if (t.sobrantes == S::Borrados) {
        QStringList cond;
        for (const QString &k : t.llave) cond << k + QStringLiteral(" = ?");
        const auto remotas = destino.select(
            QStringLiteral("SELECT %1 FROM %2%3").arg(t.llave.join(QStringLiteral(", ")), t.tabla, donde), filtro);
        for (const QVariantList &r : remotas) {
            QStringList k;
            for (const QVariant &x : r) k << x.toString().trimmed();
            if (!llaves.contains(k.join(QChar(0x1f))))
                destino.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.tabla, cond.join(QStringLiteral(" AND "))), r);
        }
    }
}

void TReplicaCatalogo::copie(FbConnection &destino, const QString &tipo, const QVariant &valor, bool precios)
{
    for (const Tabla &t : tablas(tipo, precios)) copie(destino, t, valor);
}

int TReplicaCatalogo::replique(const QString &tipo, const QString &codigo, const QVariant &valor)
{
    if (!TReplica::replicar_articulos(tipo == QLatin1String("P"))) return 0;
    // `codigo` is what TReplica receives to identify the record, while `valor` is what the SQL
    // filters by. precios stays false on this path, so "A" would carry no prices.
    const int n = TReplica::replique(
        tipo, {codigo}, [&](FbConnection &destino, const TReplica::Compania &) { copie(destino, tipo, valor); },
        [](const QString &t) {
            if (fdm->barra_estado) fdm->barra_estado(t);
        });
    return n;
}
