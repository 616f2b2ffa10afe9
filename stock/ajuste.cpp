/*
 * Captures, recounts, saves, views and consolidates stock adjustments, document type 14, on top of
 * the generic document classes. TAjuste drives the capture: its line editor calls back for each
 * article or field, TConteo decides which count pass and zone are allowed, and the save merges
 * repeated lines before writing them. A line's adjustment is count times factor minus the previous
 * stock, so that stock has to be read before the line is calculated. AJUS_NOAJUSTAR ties the parts
 * together: 'N' is a confirmed adjustment, and only then does a save go on to accounting.
 * TVistaAjuste reopens a saved adjustment and lets it change while it is still unconfirmed.
 */
#include "stock/ajuste.h"

#include "catalog/dmart.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "shell/dm.h"

#include <QHash>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// Maps the roles of the generic line code to this document's columns. The quantity is AJUS_EXNUE,
// the count itself, so editing and merging lines work on what was counted; the difference to the
// stock is the calculated field AJUSTE.
ColumnasLinea columnas_ajuste()
{
    ColumnasLinea c;
    c.item = t("AJUS_ITEM");
    c.codbar = t("AJUS_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("AJDE_DESC");
    c.bodega = t("BODE_COD");
    c.cantidad = t("AJUS_EXNUE");
    c.unidad = t("AJUS_UNIDAD");
    c.factor = t("AJUS_FACTOR");
    c.lote = t("AJUS_LOTE");
    c.vence = t("AJDE_LVENCE");
    c.obs = t("AJDE_OBS");
    c.anulado = t("AJDE_ANULADO");
    c.transmit = t("AJDE_TRANSMIT");
    return c;
}

DocumentoInventario fila_ajuste()
{
    DocumentoInventario d;
    d.tipo = 14;
    d.encabezado = t("AJUSTES");
    d.detalle = t("AJUSTES_DETALLE");
    d.columna_id = t("AJUS_ID");
    d.columna_numero = t("AJUS_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_AJUSTEINV");
    d.contabil_local = t("CONTABIL_AJUSTE");
    d.contabil_niif = t("CONTABIL_AJUSTE_NIIF");
    d.raiz = t("AJUS");
    d.raiz_detalle = t("AJDE");
    d.columna_fecha = t("AJUS_FECHA");
    d.columna_bodega = t("BODE_COD");
    d.columna_usuario = t("AJUS_USUARIO");
    d.lineas = columnas_ajuste();
    d.importes = VarianteImportes::Traslado;
    // Neither field is typed: calcule_linea_ajuste fills both, so any code that changes the count,
    // the factor or the previous stock has to call it again.
    d.calculados_detalle = {t("AJUSTE"), t("EXNUEVA")};
    d.textos_detalle = {t("UPRINCIPAL")};
    d.seriales_entran = true;
    // A new document starts unconfirmed ('S' in AJUS_NOAJUSTAR) and as pass 3, the single count,
    // so saving it as it stands posts nothing to accounting.
    d.valores_nuevos = {{t("AJUS_ANULADO"), t("N")},
                        {t("AJUS_TRANSMIT"), t("N")},
                        {t("AJUS_NOAJUSTAR"), t("S")},
                        {t("AJUS_PASADA"), 3}};
    d.ventana_captura = t("Tfajustes");
    d.ventana_vista = t("Tfedtajuste");
    d.ventana_busqueda = t("Tfbuscajuste");
    d.ventana_impresion = t("Tfimprajuste");
    d.aviso_prueba = t("Debe registrar antes al menos un ajuste.");
    d.opcion_vista = 41;
    return d;
}

// Initialising this reference is what registers the document type, with no call needed from
// elsewhere; documento_ajuste hands out the same registered object.
const DocumentoInventario &registro_ajuste = TfdmInv::registre(fila_ajuste());

// Shared by the check made while the zone is chosen and by the key violation at saving, so both
// report a taken pass in the same words.
QString mensaje_pasada(int pasada, const QString &bodega, const QString &zona)
{
    return t("Ya existe la pasada ") + QString::number(pasada) + t(" para la bodega ") + bodega +
           t(" y la zona/stand ") + zona;
}

QString txt(const QVariantMap &m, const QString &c) { return m.value(c).toString(); }
} // namespace

const DocumentoInventario &documento_ajuste()
{
    return registro_ajuste;
}

TCapturaDocumento::Definicion definicion_ajuste()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 14;
    d.pregunta_recuperacion =
        t("Se encontró un ajuste previo que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    return d;
}

TVistaDocumento::Definicion definicion_vista_ajuste()
{
    TVistaDocumento::Definicion d;
    d.tipo = 14;
    d.no_encontrado = t("No se encuentra el ajuste solicitado");
    return d;
}

// The count is brought to the base unit before the stock is subtracted: 3 boxes of 12 against a
// previous stock of 30 give 3 * 12 - 30 = 6, and a count below the stock gives a negative
// adjustment.
double ajuste_linea(double contado, double factor, double anterior)
{
    return TfdmArt::fijo4(contado * factor - anterior);
}

// A line without a factor column counts as factor 1, but a factor that is present and empty reads
// as 0. With a count of 3, a factor of 12 and a previous stock of 30, EXNUEVA becomes 36 and
// AJUSTE 6.
void calcule_linea_ajuste(QVariantMap &l)
{
    const double f = l.contains(t("AJUS_FACTOR")) ? l.value(t("AJUS_FACTOR")).toDouble() : 1.0;
    const double q = l.value(t("AJUS_EXNUE")).toDouble();
    l.insert(t("AJUSTE"), ajuste_linea(q, f, l.value(t("AJUS_EXANT")).toDouble()));
    l.insert(t("EXNUEVA"), TfdmArt::fijo4(q * f));
}

// ---- merge ------------------------------------------------------------------------------------

FusionConteo FusionConteo::calcule(const QList<ConteoLinea> &lineas, const std::function<QString(int)> &unidad_base)
{
    // Lines with the same key collapse into the first of them. The two lists run in parallel:
    // quedan[k] is the index of the surviving input line and valores[k] its merged count, in order
    // of first appearance.
    FusionConteo r;
    QHash<QString, int> posicion; // key -> index into r.valores
    for (int i = 0; i < lineas.size(); ++i) {
        const ConteoLinea &l = lineas[i];
        const auto it = posicion.constFind(l.clave);
        if (it == posicion.constEnd()) {
            // The size is taken before the append below, so it is the index the new entry is about
            // to get.
            posicion.insert(l.clave, int(r.valores.size()));
            r.quedan << i;
            r.valores << l;
            continue;
        }
        ConteoLinea &c = r.valores[*it];
        // Counts in one unit add up directly and the factor stays as it is: 2 boxes and 3 boxes
        // are 5 boxes.
        if (c.unidad == l.unidad) {
            c.cantidad = TfdmArt::fijo4(c.cantidad + l.cantidad);
        } else {
            // Different units meet in the base unit: 2 boxes of 12 and 5 single units give 2 * 12
            // + 5 * 1 = 29, kept from then on with factor 1. A third line of 1 box would then make
            // 29 * 1 + 1 * 12 = 41.
            c.cantidad = TfdmArt::fijo4(c.cantidad * c.factor + l.cantidad * l.factor);
            // The callback receives the index of the surviving line in the input list, not its
            // position in valores, because the caller looks the article up in its own lines.
            const QString base = unidad_base ? unidad_base(r.quedan[*it]) : QString();
            if (!base.isEmpty()) {
                c.unidad = base;
                c.factor = 1;
            }
        }
    }
    return r;
}

// ---- range ------------------------------------------------------------------------------------

SentenciaRango SentenciaRango::componga(const QString &gd, const QString &gh, const QString &sd, const QString &sh,
                                        const QString &md, const QString &mh)
{
    // A pair left wholly empty becomes the widest range, from "0" to the given top value; a pair
    // with either end filled is passed on unchanged.
    const auto rango = [](const QString &a, const QString &b, const char *alto) {
        return a.isEmpty() && b.isEmpty() ? std::pair{t("0"), t(alto)} : std::pair{a, b};
    };
    const auto [g1, g2] = rango(gd, gh, "zz");
    const auto [s1, s2] = rango(sd, sh, "zzz");
    const auto [m1, m2] = rango(md, mh, "zzz");
    SentenciaRango r;
    r.sql = t("select ARTI_COD CODIGO,0 CANT, ARTI_UNIDAD UNIDAD from ARTICULO WHERE ESAR_COD = 'A' AND GRUP_COD >= ? "
              "AND GRUP_COD <= ?");
    r.parametros = {g1, g2};
    // The condition is added only for a real restriction. In SQL a comparison with NULL is not
    // true, so a full-range condition would drop articles that have no subgroup; the brand below
    // is treated alike. Groups 01 to 05 and brands A to C give four parameters, 01, 05, A, C, in
    // the order of their placeholders.
    if (s1 != QLatin1String("0") || s2 != QLatin1String("zzz")) {
        r.sql += t(" AND SUBG_COD >= ? AND SUBG_COD <= ?");
        r.parametros << s1 << s2;
    }
    if (m1 != QLatin1String("0") || m2 != QLatin1String("zzz")) {
        r.sql += t(" AND MARC_COD >= ? AND MARC_COD <= ?");
        r.parametros << m1 << m2;
    }
    r.sql += t(" ORDER BY ARTI_COD");
    return r;
}

// ---- count rules ------------------------------------------------------------------------------

TConteo::Modo TConteo::modo_de(const QString &texto)
{
    // Case and outer spaces are ignored. "SI" stands for counting by stand, and any text not
    // listed, an empty one included, means no zone control.
    const QString m = texto.trimmed().toUpper();
    if (m == QLatin1String("SI")) return Modo::Stand;
    if (m == QLatin1String("GRUPO")) return Modo::Grupo;
    if (m == QLatin1String("SUBGRUPO")) return Modo::Subgrupo;
    if (m == QLatin1String("MARCA")) return Modo::Marca;
    if (m == QLatin1String("FABRICANTE")) return Modo::Fabricante;
    return Modo::No;
}

QString TConteo::rotulo(Modo modo)
{
    switch (modo) {
    case Modo::Stand: return t("Stand:");
    case Modo::Grupo: return t("Grupo:");
    case Modo::Subgrupo: return t("SubGrupo:");
    case Modo::Marca: return t("Marca:");
    case Modo::Fabricante: return t("Fabricante:");
    case Modo::No: break;
    }
    return t("Zona:");
}

// The stored pass is the index: 0 is the first count, 1 the second, 2 the recount and 3 the single
// count. Any other number gives an empty name instead of reading outside the table.
QString TConteo::nombre_pasada(int pasada)
{
    static const char *n[] = {"Primera", "Segunda", "Reconteo", "Unica"};
    return pasada >= 0 && pasada <= 3 ? t(n[pasada]) : QString();
}

TConteo::TConteo(TCapturaDocumento &doc, Modo modo, bool puede_confirmar)
    : m_doc(doc), m_modo(modo), m_confirmar(puede_confirmar)
{
}

// A document whose pass is missing or null is taken as the single count, the one pass that may be
// repeated for a zone.
int TConteo::pasada() const
{
    const QVariant v = m_doc.valor(t("AJUS_PASADA"));
    return v.isValid() && !v.isNull() ? v.toInt() : 3;
}

QString TConteo::zona() const
{
    return m_doc.valor(t("AJUS_STAND")).toString().trimmed();
}

// A pass is taken when a document that is not annulled has the same warehouse, zone, date and
// pass. Without a zone nothing can be taken, so no query is made.
bool TConteo::existe_pasada(int p) const
{
    const QString z = zona();
    if (z.isEmpty()) return false;
    return fdm->Velmora
        .scalar(t("select first 1 ajus_id from ajustes where bode_cod = ? and ajus_stand = ? and ajus_fecha = ? and "
                  "AJUS_ANULADO = 'N' AND ajus_pasada = ? and ajus_id <> 0"),
                {m_doc.valor(t("BODE_COD")), z, m_doc.valor(t("AJUS_FECHA")), p})
        .isValid();
}

QString TConteo::mensaje_pasada_tomada(int p) const
{
    return mensaje_pasada(p, m_doc.valor(t("BODE_COD")).toString(), zona());
}

// Tells whether the article may enter the count of the current zone; false makes the caller blank
// the line. Each mode compares the zone with a different attribute of the article, and in stand
// mode the user may assign the article instead of having it refused.
bool TConteo::verifique_articulo(const QString &a)
{
    const QString z = zona();
    // No zone chosen yet: nothing to check against.
    if (a.isEmpty() || z.isEmpty() || m_modo == Modo::No) return true;
    FbConnection &c = fdm->Velmora;
    const QString bodega = m_doc.valor(t("BODE_COD")).toString();
    const auto refuse = [](const char *m) {
        dialogs().message(DialogService::Information, t(m));
        return false;
    };
    switch (m_modo) {
    case Modo::Stand: {
        const QString stand =
            c.scalar(t("select stand_cod from stands where arti_cod = ? and stand_bodega = ?"), {a, bodega}).toString().trimmed();
        if (stand == z) return true;
        if (!dialogs().yesNo(t("El artículo indicado no pertenece al stand. Asignar?"))) return false;
        // Matching on article and warehouse leaves an article one stand per warehouse, so
        // accepting moves it away from its earlier stand. The statement runs while the line is
        // checked, not with the saving of the document.
        c.execute(t("update or insert into stands(stand_cod, arti_cod, stand_bodega) values(?, ?, ?) "
                    "matching (arti_cod, stand_bodega)"),
                  {z, a, bodega});
        return true;
    }
    case Modo::Subgrupo: {
        const QVariantList r = c.selectRow(t("select grup_cod, subg_cod from articulo where arti_cod = ?"), {a});
        // In this mode the zone is group and subgroup joined: "01" and "005" must equal the zone
        // "01005". siguiente_articulo takes the same text apart again.
        const QString gs = r.value(0).toString().trimmed() + r.value(1).toString().trimmed();
        if (gs == z) return true;
        dialogs().message(DialogService::Information,
                          t("El artículo indicado no pertenece al Grupo-Subgrupo del ajuste, pertenece a ") + gs);
        return false;
    }
    case Modo::Grupo:
        if (c.scalar(t("select grup_cod from articulo where arti_cod = ?"), {a}).toString().trimmed() == z) return true;
        return refuse("El artículo indicado no pertenece al grupo.");
    case Modo::Marca:
        if (c.scalar(t("select marc_cod from articulo where arti_cod = ?"), {a}).toString().trimmed() == z) return true;
        return refuse("El artículo indicado no pertenece a la marca.");
    case Modo::Fabricante:
        if (c.scalar(t("select fabr_cod from articulo where arti_cod = ?"), {a}).toString().trimmed() == z) return true;
        return refuse("El artículo indicado no pertenece al fabricante.");
    case Modo::No: break;
    }
    return true;
}

// Finds the next higher article code within the same zone, skipping those in state 'I', and gives
// an empty text when there is none. Each mode adds its condition and its parameters together, so
// placeholders and values stay in step.
QString TConteo::siguiente_articulo(const QString &a) const
{
    if (a.isEmpty()) return {};
    const QString z = zona();
    QString sql = t("select first 1 arti_cod from articulo where esar_cod <> 'I' and arti_cod > ?");
    QVariantList p{a};
    switch (m_modo) {
    case Modo::Stand:
        sql += t(" and exists (select 1 from stands s where s.arti_cod = articulo.arti_cod and s.stand_cod = ? and "
                 "s.stand_bodega = ?)");
        p << z << m_doc.valor(t("BODE_COD"));
        break;
    case Modo::Grupo: sql += t(" and grup_cod = ?"); p << z; break;
    // The first two characters are the group and the rest the subgroup: "01005" becomes "01" and
    // "005". This relies on group codes being two characters long.
    case Modo::Subgrupo: sql += t(" and grup_cod = ? and subg_cod = ?"); p << z.left(2) << z.mid(2); break;
    case Modo::Marca: sql += t(" and marc_cod = ?"); p << z; break;
    case Modo::Fabricante: sql += t(" and fabr_cod = ?"); p << z; break;
    case Modo::No: break;
    }
    return fdm->Velmora.scalar(sql + t(" order by arti_cod"), p).toString().trimmed();
}

// Returns false only when the document's pass is already taken for the new zone; the zone is then
// emptied, and the caller must not load articles for it.
bool TConteo::cambie_zona(const QString &texto)
{
    const QString z = texto.trimmed();
    // Stored before any check, because existe_pasada and regla read the zone back from the
    // document.
    m_doc.asigne(t("AJUS_STAND"), z);
    if (z.isEmpty()) return true;
    const int p = pasada();
    if (p == 3 || !existe_pasada(p)) {
        // A recount chosen before its zone runs its rule once the zone is known.
        if (p == 2) regla(2);
        return true;
    }
    dialogs().message(DialogService::Information, mensaje_pasada_tomada(p));
    m_doc.asigne(t("AJUS_STAND"), QString());
    return false;
}

void TConteo::cambie_pasada(int p)
{
    m_doc.asigne(t("AJUS_PASADA"), p);
    regla(p);
}

// Settles which pass the document can really be. A taken first count moves on to the second and a
// taken second to the recount, while a recount without its two earlier counts goes back to the
// first. If only the first count exists, choosing the recount goes 2, 0, 1 and stops at 1, the
// count still to be made.
void TConteo::regla(int p)
{
    // First and second counts only gather figures, so they are forced to unconfirmed and the
    // confirmation box is locked.
    const auto sin_confirmar = [this] {
        m_doc.asigne(t("AJUS_NOAJUSTAR"), t("S"));
        m_casilla = false;
    };
    const auto mueva = [this](int a) {
        m_doc.asigne(t("AJUS_PASADA"), a);
        regla(a);
    };
    switch (p) {
    case 0:
        sin_confirmar();
        if (existe_pasada(0)) {
            dialogs().message(DialogService::Information,
                              t("Ya existe un conteo de primera pasada para esa bodega y zona/stand el dia de hoy."));
            mueva(1);
        }
        return;
    case 1:
        if (!existe_pasada(1)) {
            sin_confirmar();
            return;
        }
        dialogs().message(DialogService::Information,
                          t("Ya existe un conteo de segunda pasada para esa bodega y zona/stand el dia de hoy."));
        mueva(2);
        return;
    case 3:
        // The single count only unlocks the box; the stored confirmation value stays as it was.
        m_casilla = true;
        return;
    case 2:
        break;
    default:
        return;
    }
    // Without a zone the recount waits, and cambie_zona runs this rule again once there is one.
    // The flag stops a recount started from inside itself, as can happen through the moves between
    // passes or the callbacks below.
    if (m_en_reconteo || zona().isEmpty()) return;
    m_en_reconteo = true;
    // Resets the flag on every way out, exceptions from the database included; otherwise one
    // failed recount would block all later ones.
    struct Salida
    {
        bool &b;
        ~Salida() { b = false; }
    } salida{m_en_reconteo};
    if (existe_pasada(2)) {
        dialogs().message(DialogService::Information, mensaje_pasada_tomada(2));
        m_doc.asigne(t("AJUS_STAND"), QString());
        return;
    }
    // Annulled first and second counts count here.
    const QVariant par = fdm->Velmora.scalar(
        t("select first 1 a1.ajus_id from ajustes a1, ajustes a2 where a1.bode_cod = a2.bode_cod and a1.ajus_stand = "
          "a2.ajus_stand and a1.ajus_fecha = a2.ajus_fecha and a1.ajus_pasada = 1 and a2.ajus_pasada = 0 and "
          "a1.bode_cod = ? and a1.ajus_stand = ? and a1.ajus_fecha = ?"),
        {m_doc.valor(t("BODE_COD")), zona(), m_doc.valor(t("AJUS_FECHA"))});
    if (!par.isValid()) {
        dialogs().message(DialogService::Information, t("No se encontraron las pasadas 1 y 2 para esta bodega zona/stand. "
                                                        "Registre antes los dos ajustes."));
        mueva(0);
        return;
    }
    m_casilla = true;
    QStringList articulos;
    // The article is taken by position, the fourth column of the procedure's result, so the order
    // of its output columns matters here.
    for (const QVariantList &f : fdm->Velmora.select(t("select * FROM DIFERENCIAS_CONTEO(?, ?, ?)"),
                                                     {m_doc.valor(t("AJUS_FECHA")), m_doc.valor(t("BODE_COD")), zona()}))
        articulos << f.value(3).toString().trimmed();
    // Called with an empty list too: the capture then drops its present lines, which leaves the
    // document ready to be saved as an empty recount if the user agrees below.
    if (cargar_reconteo) cargar_reconteo(articulos);
    if (articulos.isEmpty() && dialogs().yesNo(t("No hay diferencias entre los conteos. Grabar reconteo?")) && grabar_vacio)
        grabar_vacio();
}

// ---- save -------------------------------------------------------------------------------------

TGrabacionAjuste::TGrabacionAjuste(TCapturaDocumento &documento, TLineasDocumento &reglas, bool completar_zona,
                                   bool puede_confirmar)
    : TGrabacionDocumento(documento, reglas,
                          [] {
                              Variante v;
                              v.tipo = 14;
                              v.sin_lineas = t("Debe indicar los artículos a ajustar.");
                              v.consolidar_siempre = true;
                              return v;
                          }()),
      m_completar(completar_zona), m_confirmar(puede_confirmar)
{
}

std::unique_ptr<TGrabacionAjuste> grabacion_ajuste(TCapturaDocumento &documento, TLineasDocumento &reglas,
                                                   bool completar_zona, bool puede_confirmar)
{
    return std::make_unique<TGrabacionAjuste>(documento, reglas, completar_zona, puede_confirmar);
}

// The column is a negative: 'N' means the adjustment is confirmed, and any other value, an empty
// one included, means it is not.
bool TGrabacionAjuste::confirmado() const
{
    return m_doc.valor(t("AJUS_NOAJUSTAR")).toString() == QLatin1String("N");
}

// A recount may be saved without lines, which is how two counts without differences are closed;
// other passes need at least one article.
bool TGrabacionAjuste::admite_sin_lineas() const
{
    return m_doc.valor(t("AJUS_PASADA")).toInt() == 2;
}

// Merges repeated lines before they are written. Lines with the same key become one, with
// quantity, unit and factor from FusionConteo and every other field from the line that came first.
void TGrabacionAjuste::consolide()
{
    const ColumnasLinea &col = m_reglas.col;
    QList<QVariantMap> lineas = m_doc.lineas();
    // Sorting by item makes the surviving line the one with the lowest item, and a stable sort
    // keeps equal items in their present order. The indexes returned by the merge refer to this
    // sorted list, so it must not be reordered afterwards.
    std::stable_sort(lineas.begin(), lineas.end(), [&](const QVariantMap &a, const QVariantMap &b) {
        return a.value(col.item).toInt() < b.value(col.item).toInt();
    });
    QList<ConteoLinea> conteos;
    // The articles' reads share one transaction: a commit per line would cost a disk write each.
    FbTransaction lectura(fdm->Velmora, FbTransaction::ReadScope);
    for (const QVariantMap &l : std::as_const(lineas))
        conteos << ConteoLinea{clave_linea(l), l.value(col.cantidad).toDouble(), txt(l, col.unidad),
                               l.contains(col.factor) ? l.value(col.factor).toDouble() : 1.0};
    const FusionConteo f = FusionConteo::calcule(conteos, [&](int i) {
        return fdm->Velmora.scalar(t("select arti_unidad from articulo where arti_cod = ?"), {txt(lineas[i], col.articulo)})
            .toString()
            .trimmed();
    });
    lectura.commit();
    bool cambia = f.quedan.size() != lineas.size();
    for (int k = 0; k < f.quedan.size() && !cambia; ++k)
        cambia = f.valores[k].cantidad != conteos[f.quedan[k]].cantidad;
    // Nothing was merged, so the document keeps its lines and their order untouched.
    if (!cambia) return;
    QList<QVariantMap> quedan;
    for (int k = 0; k < f.quedan.size(); ++k) {
        QVariantMap l = lineas[f.quedan[k]];
        l.insert(col.cantidad, f.valores[k].cantidad);
        l.insert(col.unidad, f.valores[k].unidad);
        l.insert(col.factor, f.valores[k].factor);
        quedan << l;
    }
    // The old lines go only once the merged copies are complete, since those are built from them.
    m_doc.elimine_lineas();
    for (const QVariantMap &l : std::as_const(quedan)) m_doc.agregue_linea(l);
}

// Overrides whatever the screen left in the confirmation flag. A pass that is null reads as 0 here
// and is therefore held back like a first count.
bool TGrabacionAjuste::revise_documento()
{
    // Only a user with the right confirms, and never a first or second count.
    const int p = m_doc.valor(t("AJUS_PASADA")).toInt();
    if (!m_confirmar || p == 0 || p == 1) m_doc.asigne(t("AJUS_NOAJUSTAR"), t("S"));
    return true;
}

// existe_pasada can only look at what is saved at that moment, so two workstations may both find
// the pass free; the database key decides. Its violation becomes a readable message, and any other
// error goes on unchanged.
void TGrabacionAjuste::escriba_documento()
{
    try {
        TGrabacionDocumento::escriba_documento();
    } catch (...) {
        // Another workstation saved the same pass of this count first.
        if (!FbConnection::currentNames(QStringLiteral("PK_AJUSTES_PASADAS"))) throw;
        throw AppError(mensaje_pasada(m_doc.valor(t("AJUS_PASADA")).toInt(), m_doc.valor(t("BODE_COD")).toString(),
                                      m_doc.valor(t("AJUS_STAND")).toString().trimmed()));
    }
}

// Works on the id of the written document, so it belongs after the write.
void TGrabacionAjuste::despues_escribir()
{
    if (!m_completar) return;
    fdm->Velmora.execute(t("EXECUTE PROCEDURE CEROS_AJUSTE(?)"), {m_id});
    ++m_ceros;
}

// An unconfirmed adjustment is saved without its accounting. This step and contabilice read the
// same flag, so it must not change between them.
void TGrabacionAjuste::escriba_contabilizacion()
{
    if (confirmado()) TGrabacionDocumento::escriba_contabilizacion();
}

void TGrabacionAjuste::contabilice()
{
    if (confirmado()) TGrabacionDocumento::contabilice();
}

// ---- search ----------------------------------------------------------------------------------

TBusquedaDocumento::Definicion TBusquedaAjuste::definicion_ajuste()
{
    Definicion d;
    d.tipo = 14;
    d.buscar_por = {t("AJUS_NUMERO"), t("AJUS_FECHA"), t("AJUS_CONC"), t("AJUS_STAND")};
    d.opcion_anular = 42;
    d.nombre = t("el ajuste");
    d.nombre_eliminar = t("el ajuste");
    d.razon = Definicion::Razon::PrimeraLinea;
    return d;
}

TBusquedaAjuste::TBusquedaAjuste(QObject *parent) : TBusquedaDocumento(definicion_ajuste(), parent) {}

QString TBusquedaAjuste::columnas() const
{
    // "Ajustado" is ticked for a confirmed adjustment.
    return t("e.AJUS_ID, e.PREF_PRE, e.AJUS_NUMERO, e.AJUS_FECHA, e.AJUS_CONC, e.BODE_COD, e.AJUS_STAND, e.AJUS_PASADA, "
             "e.AJUS_ANULADO, e.AJUS_NOAJUSTAR, IIF(e.AJUS_NOAJUSTAR = 'N', 'S', 'N') AJUSTADO");
}

// Checks whether the current row's warehouse, zone and date have both a first and a second count,
// and whether those differ. Only when both hold does it answer Imprimir.
TBusquedaAjuste::Comparacion TBusquedaAjuste::compare()
{
    if (!lista.active() || lista.isEmpty()) return Comparacion::Nada;
    const QDate fecha = lista.value(t("AJUS_FECHA")).toDate();
    const QString bodega = lista.text(t("BODE_COD")), zona = lista.text(t("AJUS_STAND"));
    const QVariant par = fdm->Velmora.scalar(
        t("select first 1 a1.ajus_id from ajustes a1, ajustes a2 where a1.bode_cod = a2.bode_cod and a1.ajus_stand = "
          "a2.ajus_stand and a1.ajus_fecha = ? and a2.ajus_fecha = ? and a1.ajus_pasada = 1 and a2.ajus_pasada = 0 and "
          "a1.bode_cod = ? and a1.ajus_stand = ?"),
        {fecha, fecha, bodega, zona});
    if (!par.isValid()) {
        dialogs().message(DialogService::Information, t("No se encontraron las pasadas 1 y 2 para esta bodega zona/stand. "
                                                        "Registre antes los dos ajustes."));
        return Comparacion::SinPasadas;
    }
    if (fdm->Velmora.select(t("select * FROM DIFERENCIAS_CONTEO(?, ?, ?)"), {fecha, bodega, zona}).isEmpty()) {
        dialogs().message(DialogService::Information, t("No hay diferencias entre las pasadas 1 y 2 de los ajustes."));
        return Comparacion::SinDiferencias;
    }
    // Hands the three keys over through the shared module. They are set on this path only; after
    // any other answer the module still holds its earlier values.
    fdminv->fecha_conteo = fecha;
    fdminv->bodega_conteo = bodega;
    fdminv->stand_conteo = zona;
    return Comparacion::Imprimir;
}

// Returns the id of the consolidated adjustment, or 0 when there was nothing to consolidate, which
// the user is told here.
int consolide_ajustes(const QDate &fecha, const QString &prefijo, const QString &bodega, bool ceros)
{
    int id = 0;
    {
        // The procedure is called through a select, so its work needs the explicit commit. The
        // block ends the transaction before the message box, which may stay open for long.
        FbTransaction tra(fdm->Velmora);
        id = fdm->Velmora
                 .scalar(t("SELECT ID FROM CONSOLIDE_AJUSTES(?, ?, ?, ?)"),
                         {fecha, prefijo.trimmed(), bodega, ceros ? t("S") : t("N")})
                 .toInt();
        tra.commit();
    }
    if (id == 0) dialogs().message(DialogService::Information, t("No se encontraron ajustes con artículos por consolidar."));
    return id;
}

// ---- the view ---------------------------------------------------------------------------------

namespace {
TVistaDocumento::Definicion definicion_vista_edicion()
{
    TVistaDocumento::Definicion d = definicion_vista_ajuste();
    d.anulado_rechazo = t("El ajuste está anulado.");
    d.solo_lineas_vigentes = true;
    return d;
}
} // namespace

QString TVistaAjuste::sin_confirmar_rechazo()
{
    return t("El ajuste no está confirmado: confírmelo antes de contabilizarlo.");
}

TVistaAjuste::TVistaAjuste(QObject *parent) : TVistaDocumento(definicion_vista_edicion(), parent)
{
    TLineasDocumento::Opciones o;
    o.filtrar_bodega_grupo = m_ajustes.filtrar_bodegas_grupo;
    // A count of zero is a real result: with 8 in stock and none found, the adjustment is -8.
    o.admite_cero = true;
    o.vence_obligatorio = false;
    prepare_edicion(o);
    edicion()->mensaje_ensamble = t("No puede hacer un ajuste de un producto con ensamble automático.");
    edicion()->despues_articulo = [this](TEdicionLineas &l) { return despues_articulo(l); };
    edicion()->despues_campo = [this](TEdicionLineas &l, const QString &c) { return despues_campo(l, c); };
}

// Any result but Abierta goes straight back to the caller, without opening the editing or setting
// the rights below.
TVistaDocumento::Apertura TVistaAjuste::abra_ajuste()
{
    const Apertura a = abra();
    if (a != Apertura::Abierta) return a;
    abra_edicion();
    // Taken from the header as loaded: a saved adjustment stays open to changes until it is
    // annulled or confirmed.
    m_editable = !anulado() && encabezado.text(t("AJUS_NOAJUSTAR")) == QLatin1String("S");
    m_conteo = fdm->valide_acceso(t("INVENTARIO"), 43);
    calcule_todas();
    return a;
}

bool TVistaAjuste::confirmado() const
{
    return captura()->valor(t("AJUS_NOAJUSTAR")).toString() == QLatin1String("N");
}

bool TVistaAjuste::puede_confirmar() const
{
    // A first or second count never adjusts stock.
    const int p = captura()->valor(t("AJUS_PASADA")).toInt();
    return m_editable && m_conteo && p != 0 && p != 1;
}

// Does nothing without the right to confirm. The argument is a negative like the column: true
// stores 'S', unconfirmed. The choice sits in the capture until grabe writes it.
void TVistaAjuste::confirme(bool sin_confirmar)
{
    if (!puede_confirmar()) return;
    captura()->asigne(t("AJUS_NOAJUSTAR"), sin_confirmar ? t("S") : t("N"));
}

void TVistaAjuste::calcule_todas()
{
    TCapturaDocumento &c = *captura();
    for (int i = 0; i < c.num_lineas(); ++i) {
        QVariantMap l = c.linea(i);
        calcule_linea_ajuste(l);
        l.insert(t("UPRINCIPAL"),
                 fdm->Velmora.scalar(t("select arti_unidad from articulo where arti_cod = ?"), {l.value(t("ARTI_COD"))})
                     .toString()
                     .trimmed());
        c.escriba_linea(i, l);
    }
    // Folds the calculated values into the loaded data, so that they do not stand as pending
    // changes made by the user.
    c.cabecera.mergeChangeLog();
}

// Reads the stock at the document's date into the line and recalculates it. With ambas the count
// is set to that stock as well, which discards a count already typed.
void TVistaAjuste::existencia(QVariantMap &l, bool es_lote, bool ambas)
{
    const QString a = l.value(t("ARTI_COD")).toString(), b = l.value(t("BODE_COD")).toString();
    const QDate f = captura()->valor(t("AJUS_FECHA")).toDate();
    double saldo = 0;
    if (es_lote) {
        QString lote = l.value(t("AJUS_LOTE")).toString();
        // A lot-controlled line without a lot asks for one first. If none comes back, the previous
        // stock stays 0.
        if (lote.isEmpty()) {
            double q = 0;
            fdmart->seleccione_lote(a, b, q, l.value(t("AJUS_UNIDAD")).toString(), lote);
            if (!lote.isEmpty()) l.insert(t("AJUS_LOTE"), lote);
        }
        if (!lote.isEmpty())
            saldo = fdm->Velmora.scalar(t("SELECT SALDO FROM SALDO_LOTE_FECHA(?, ?, ?, ?)"), {a, b, lote, f}).toDouble();
    } else {
        saldo = fdm->Velmora.scalar(t("SELECT SALDO FROM SALDO_INVENTARIO(?, ?, ?)"), {a, b, f}).toDouble();
    }
    l.insert(t("AJUS_EXANT"), TfdmArt::fijo4(saldo));
    if (ambas) l.insert(t("AJUS_EXNUE"), TfdmArt::fijo4(saldo));
    l.insert(t("UPRINCIPAL"),
             fdm->Velmora.scalar(t("select arti_unidad from articulo where arti_cod = ?"), {a}).toString().trimmed());
    calcule_linea_ajuste(l);
}

bool TVistaAjuste::despues_articulo(TEdicionLineas &l)
{
    // A new line starts at its stock: counted and previous stock alike, an adjustment of 0.
    existencia(l.linea, l.es_lote, true);
    return true;
}

// Another warehouse starts the line afresh, count included, while another lot keeps the count and
// only rereads the stock. A count of 10 at factor 1 against a lot with 8 gives 2; moved to a lot
// with 15 it gives -5.
bool TVistaAjuste::despues_campo(TEdicionLineas &l, const QString &campo)
{
    if (campo == t("BODE_COD")) existencia(l.linea, l.es_lote, true);
    else if (campo == t("AJUS_LOTE")) existencia(l.linea, l.es_lote, false);
    else calcule_linea_ajuste(l.linea);
    return true;
}

// Closes the open line first, since its changes would otherwise miss the save. A document that can
// no longer be edited is only printed, and that counts as success.
bool TVistaAjuste::grabe()
{
    TEdicionLineas &l = *edicion();
    if (l.abierta() && !l.cierre()) return false;
    TCapturaDocumento &c = *captura();
    if (anulado()) return false;
    if (c.num_lineas() == 0) {
        dialogs().message(DialogService::Information, t("Debe indicar los artículos a ajustar."));
        return false;
    }
    // Asked for before anything is written, so an answer of 0 leaves the document as it was.
    const int interfaz = fdminv->abre_interfaz(14, prefijo(), true);
    if (interfaz == 0) return false;
    if (!m_editable) {
        prepare_impresion();
        if (imprimir) imprimir();
        return true;
    }
    // Read once, so that the pending posting written with the changes and the report after them
    // follow the same decision.
    const bool confirmar = confirmado();
    Tcontabilizacion::Pendiente pendiente;
    const bool ok = grabe_cambios([&] {
        if (confirmar)
            pendiente = Tcontabilizacion::escriba_pendiente(TfdmInv::procedimiento(14), int(m_id), interfaz,
                                                            c.valor(t("AJUS_FECHA")).toDate());
    });
    if (!ok) return false;
    if (confirmar) {
        // Reached only after the changes were saved, using what the callback above left in
        // pendiente. Confirmation then closes the document to further editing in this view.
        const int idcnt = Tcontabilizacion::informe(pendiente);
        Tcontabilizacion::revise(14, int(m_id), idcnt);
        m_editable = false;
    }
    prepare_impresion();
    if (imprimir) imprimir();
    return true;
}

TVistaDocumento::Contable TVistaAjuste::contabilice()
{
    // Two copies are consulted: the header as loaded and the capture with the choice made on
    // screen. Either one being confirmed is enough, and an annulled document passes on to
    // contabilidad without this message.
    if (!anulado() && encabezado.text(t("AJUS_NOAJUSTAR")) != QLatin1String("N") && !confirmado()) {
        dialogs().message(DialogService::Information, sin_confirmar_rechazo());
        return Contable::Nada;
    }
    return contabilidad();
}

// ---- the capture ------------------------------------------------------------------------------

namespace {
bool si(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p)) == QLatin1String("SI");
}

TLineasDocumento::Opciones opciones(const TAjuste::Configuracion &c)
{
    TLineasDocumento::Opciones o;
    o.filtrar_bodega_grupo = c.filtrar_bodegas_grupo;
    o.admite_cero = true;
    o.vence_obligatorio = false;
    return o;
}
} // namespace

TAjuste::Configuracion TAjuste::Configuracion::lea()
{
    Configuracion c;
    // Assigns only the inherited part, the settings shared with other adjustment code; the fields
    // of this type are filled below.
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    c.modo = fdm->configuracion(t("INVENTARIO"), t("AJUSTES"), t("HACER AJUSTES POR CONTEO FISICO POR STAND")).trimmed();
    // Stored inverted: the window uses its own search when the option is not "SI".
    c.busqueda_propia = !si("INVENTARIO", "AJUSTES", "VER EXISTENCIA DE ARTICULOS DESDE LOS AJUSTES");
    c.traer_stand = si("INVENTARIO", "AJUSTES", "TRAER AUTOMATICAMENTE LOS ARTICULOS DEL STAND");
    c.sugerir_siguiente = si("INVENTARIO", "AJUSTES", "SUGERIR CODIGO DE ARTICULO SIGUIENTE EN AJUSTES DE EXISTENCIAS");
    c.ver_anterior = si("INVENTARIO", "AJUSTES", "VER EXISTENCIA ANTERIOR AL HACER AJUSTES DE INVENTARIO");
    return c;
}

// C++ initialises members in the order of their declaration, and here each builds on earlier ones:
// the rules need the document and the configuration, the editor needs both document and rules. The
// callbacks capture this, so a copied object would still act on the first one.
TAjuste::TAjuste()
    : config(Configuracion::lea()), puede_confirmar(fdm->valide_acceso(t("INVENTARIO"), 43)), doc(definicion_ajuste()),
      reglas(doc.documento().lineas, opciones(config)), lineas(doc, reglas),
      conteo(doc, TConteo::modo_de(config.modo), puede_confirmar)
{
    lineas.mensaje_ensamble = t("No puede hacer un ajuste de un producto con ensamble automático.");
    lineas.despues_articulo = [this](TEdicionLineas &l) { return despues_articulo(l); };
    lineas.despues_campo = [this](TEdicionLineas &l, const QString &c) { return despues_campo(l, c); };
    // Proposes the next article on a newly inserted line. Bulk loading is left out, because there
    // each line brings its own code, and so is a document that has no lines yet.
    lineas.despues_insertar = [this](TEdicionLineas &l) {
        if (config.sugerir_siguiente && !m_cargando && !siguiente.isEmpty() && doc.num_lineas() > 0)
            l.asigne(reglas.col.codbar, siguiente);
    };
    conteo.cargar_reconteo = [this](const QStringList &articulos) {
        lineas.elimine_todas();
        doc.contador_lineas = 10000;
        cargue_articulos(articulos, false);
    };
    // Runs while regla(2) is still active. A successful save then switches to pass 3, which that
    // rule handles before it reaches its re-entry flag.
    conteo.grabar_vacio = [this] { grabe(); };
}

bool TAjuste::abra()
{
    siguiente.clear();
    if (!doc.abra()) return false;
    // A recovered document has its calculated fields worked out again from the counts and previous
    // stocks it holds.
    if (doc.recuperado()) calcule_todas();
    return true;
}

void TAjuste::active()
{
    doc.active();
    QString &id = fdmart->id_seleccion;
    if (id.isEmpty()) return;
    const int cona = id.toInt();
    // The shared selection is emptied as soon as it is read, so a later activation does not load
    // the same articles twice. It is used up even if the open line cannot be closed below.
    id.clear();
    if (lineas.abierta() && !lineas.cierre()) return;
    QStringList articulos;
    for (const QVariantList &f : fdm->Velmora.select(
             t("SELECT ARTI_COD FROM CONSOLIDE_ARTICULOS WHERE CONA_ID = ? ORDER BY CONA_ITEM"), {cona}))
        articulos << f.value(0).toString().trimmed();
    cargue_articulos(articulos, false);
}

bool TAjuste::grabe(const std::function<void(const QString &)> &estado)
{
    if (lineas.abierta() && !lineas.cierre()) return false;
    // Every count mode but "NO" (an empty one too) completes the zone after the save.
    auto g = grabacion_ajuste(doc, reglas, config.modo.toUpper() != QLatin1String("NO"), puede_confirmar);
    g->estado = estado;
    const bool ok = g->grabe();
    // Only a successful save drops the suggested article and returns to the single count; after a
    // failure the user goes on with the same pass.
    if (ok) {
        siguiente.clear();
        conteo.cambie_pasada(3);
    }
    return ok;
}

void TAjuste::confirme(bool sin_confirmar)
{
    if (!conteo.casilla_editable()) return;
    doc.asigne(t("AJUS_NOAJUSTAR"), sin_confirmar ? t("S") : t("N"));
}

// The header always takes the new warehouse. The lines follow only if it really changed, there are
// some, and the user agrees.
void TAjuste::cambie_bodega(const QString &antes, const QString &bodega)
{
    doc.asigne(t("BODE_COD"), bodega);
    if (bodega == antes) return;
    if (doc.num_lineas() == 0 ||
        !dialogs().yesNo(t("Hay artículos registrados en la bodega anterior, actualizar el detalle a la nueva bodega?")))
        return;
    lineas.cierre();
    // Each line is moved on its own: one that cannot be edited or refuses the warehouse is
    // cancelled and keeps its old one, and the rest still go ahead. despues_campo rereads the
    // previous stock when the warehouse changes.
    for (int i = 0; i < doc.num_lineas(); ++i)
        if (lineas.edite(i) && lineas.asigne(reglas.col.bodega, bodega)) lineas.poste();
        else lineas.cancele();
}

// The zone change has to come first: it stores the zone that traiga_stand reads, and its refusal
// of a taken pass prevents the load.
void TAjuste::cambie_zona(const QString &zona)
{
    if (conteo.cambie_zona(zona) && conteo.modo() == TConteo::Modo::Stand && config.traer_stand && !zona.trimmed().isEmpty())
        traiga_stand();
}

// Loads the articles one by one and goes on past those that are refused. The flag keeps
// despues_insertar from writing its suggestion into the lines being loaded, and con_cero gives
// each line an explicit count of 0.
void TAjuste::cargue_articulos(const QStringList &articulos, bool con_cero)
{
    m_cargando = true;
    for (const QString &a : articulos) {
        TEdicionLineas::Campos c{{reglas.col.codbar, a}};
        if (con_cero) c.append({reglas.col.cantidad, 0.0});
        if (!lineas.cargue_linea(c)) lineas.cancele();
    }
    m_cargando = false;
}

// Expects six texts: from and to for group, subgroup and brand. Missing ones read as empty, which
// opens that range fully. Answering no to the question keeps the present lines and adds the range
// to them.
bool TAjuste::traiga_rango(const QStringList &r)
{
    if (doc.num_lineas() > 0 && dialogs().yesNo(t("Desea borrar los items actuales y reemplazar por el rango seleccionado?")))
        lineas.elimine_todas();
    const SentenciaRango s = SentenciaRango::componga(r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5));
    const QList<QVariantList> filas = fdm->Velmora.select(s.sql, s.parametros);
    if (filas.isEmpty()) {
        dialogs().message(DialogService::Information, t("No hay artículos en la bodega a esa fecha."));
        return false;
    }
    m_cargando = true;
    for (const QVariantList &f : filas)
        if (!lineas.cargue_linea({{reglas.col.codbar, f.value(0).toString().trimmed()},
                                  {reglas.col.unidad, f.value(2).toString().trimmed()},
                                  {reglas.col.cantidad, 0.0}}))
            lineas.cancele();
    m_cargando = false;
    return true;
}

// Unlike the range, a no here stops the load, as the stand's articles always replace the present
// lines. False also means that the stand has no articles.
bool TAjuste::traiga_stand()
{
    if (doc.num_lineas() > 0) {
        if (!dialogs().yesNo(t("Perderá los items actuales y se reemplazarán por los items del stand. Continuar?")))
            return false;
        lineas.elimine_todas();
    }
    QStringList articulos;
    for (const QVariantList &f : fdm->Velmora.select(t("select arti_cod from stands where stand_cod = ? and stand_bodega = ? "
                                                       "order by arti_cod"),
                                                     {conteo.zona(), doc.valor(t("BODE_COD"))}))
        articulos << f.value(0).toString().trimmed();
    cargue_articulos(articulos, true);
    return !articulos.isEmpty();
}

// Reads only the previous stock and leaves the count alone. A lot-controlled line without a lot
// gets 0 until one is entered, when despues_campo reads it again.
void TAjuste::anterior_linea(QVariantMap &l, bool es_lote)
{
    const QString a = txt(l, reglas.col.articulo), b = txt(l, reglas.col.bodega);
    const QDate f = doc.valor(t("AJUS_FECHA")).toDate();
    double saldo = 0;
    if (es_lote) {
        const QString lote = txt(l, reglas.col.lote);
        if (!lote.isEmpty())
            saldo = fdm->Velmora.scalar(t("SELECT SALDO FROM SALDO_LOTE_FECHA(?, ?, ?, ?)"), {a, b, lote, f}).toDouble();
    } else {
        saldo = fdm->Velmora.scalar(t("SELECT SALDO FROM SALDO_INVENTARIO(?, ?, ?)"), {a, b, f}).toDouble();
    }
    l.insert(t("AJUS_EXANT"), TfdmArt::fijo4(saldo));
}

bool TAjuste::despues_articulo(TEdicionLineas &l)
{
    QVariantMap &linea = l.linea;
    const ColumnasLinea &c = reglas.col;
    const QString codigo = txt(linea, c.articulo);
    // Blanks the article's fields and returns false, so a refusal can return its result directly.
    const auto limpie = [&] {
        for (const QString &k : {c.codbar, c.articulo, c.descripcion, c.unidad}) linea.insert(k, QString());
        return false;
    };
    if (fdmart->control_existe_articulo(codigo) == QLatin1String("S")) {
        dialogs().message(DialogService::Information, t("No puede ajustar artículos con control de seriales. Use la opción "
                                                        "de entradas o salidas de mercancía."));
        return limpie();
    }
    if (!conteo.verifique_articulo(codigo)) return limpie();
    // The stock comes before the calculation that subtracts it, and both come after the checks, so
    // a refused article costs no stock query.
    anterior_linea(linea, l.es_lote);
    calcule(linea);
    if (config.sugerir_siguiente) siguiente = conteo.siguiente_articulo(codigo);
    return true;
}

bool TAjuste::despues_campo(TEdicionLineas &l, const QString &campo)
{
    // Stock is kept by warehouse and lot, so only these two fields call for a new reading; after
    // any other field the figures already on the line are enough.
    if (campo == reglas.col.lote || campo == reglas.col.bodega) anterior_linea(l.linea, l.es_lote);
    calcule(l.linea);
    return true;
}

void TAjuste::calcule(QVariantMap &l) const
{
    calcule_linea_ajuste(l);
}

void TAjuste::calcule_todas()
{
    for (int i = 0; i < doc.num_lineas(); ++i) {
        QVariantMap l = doc.linea(i);
        calcule(l);
        doc.escriba_linea(i, l);
    }
}

// Works the total out from count, factor and previous stock instead of reading the calculated
// field. Each line is already in its base unit and the signs offset each other: adjustments of 6
// and -2 sum to 4.
double TAjuste::suma_ajustes() const
{
    double s = 0;
    for (const QVariantMap &l : doc.lineas())
        s += ajuste_linea(l.value(reglas.col.cantidad).toDouble(),
                          l.contains(reglas.col.factor) ? l.value(reglas.col.factor).toDouble() : 1.0,
                          l.value(t("AJUS_EXANT")).toDouble());
    return s;
}
