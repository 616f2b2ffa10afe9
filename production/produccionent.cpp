/*
 * Captures, checks and saves production receipts, the kind 20 document, on top of the shared
 * capture, line and save classes. Opening one reads the pick lists, then the document, then the
 * order with the units its earlier receipts already brought in; the line rules, the field hook and
 * the save all work from those figures. Over-production is tested on one sum, recibidas plus
 * buenas(), when a line is validated and again when the document is revised. After a successful
 * save the user may be offered to conclude the order. The order's figures must therefore be loaded
 * before any line is checked.
 */
#include "production/produccionent.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
double num(const QVariantMap &m, const QString &c) { return m.value(c).toDouble(); }
// A missing, null or zero factor counts as 1, so it cannot wipe out the quantity: 5 units at
// factor 12 are 60 base units, and at factor 0 they stay 5. The SQL in tome_orden applies the same
// rule, which keeps both halves of the limit comparable.
double factor(const QVariantMap &m, const QString &c) { return num(m, c) == 0 ? 1.0 : num(m, c); }

ColumnasLinea columnas_entrada()
{
    ColumnasLinea c;
    c.item = t("PREN_ITEM");
    c.codbar = t("PREN_CODBAR"); // working field: the product's code as the order names it
    c.articulo = t("ARTI_COD");
    c.descripcion = t("PREN_DESC");
    c.bodega = t("BODE_COD");
    // Good units are the quantity the shared line code sees. Rejected units (PREN_CANTMAL) have no
    // place in this mapping, so the code below names that column directly.
    c.cantidad = t("PREN_CANTOK");
    c.unidad = t("PREN_UNIDAD");
    c.factor = t("PREN_FACTOR");
    c.obs = t("PREN_OBS");
    c.anulado = t("PREN_ANULADO");
    c.transmit = t("PREN_TRANSMIT");
    return c;
}

DocumentoInventario fila_entrada()
{
    DocumentoInventario d;
    d.tipo = 20;
    d.encabezado = t("PRODUCCION_ENTRADA_ENC");
    d.detalle = t("PRODUCCION_ENTRADA_DET");
    // Header and detail columns carry different prefixes here, PRDE and PREN, so the two roots
    // cannot be swapped.
    d.raiz = t("PRDE");
    d.raiz_detalle = t("PREN");
    d.columna_id = t("PRDE_ID");
    d.columna_prefijo = t("PRDE_PREF");
    d.columna_numero = t("PRDE_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_PRODENT");
    d.contabil_local = t("CONTABIL_PRODUCCION_ENT");
    d.contabil_niif = t("CONTABIL_PRODENT_NIIF");
    d.columna_fecha = t("PRDE_FECHA");
    d.columna_bodega = t("PRDE_BODPROD");
    d.columna_usuario = t("PRDE_USUARIO");
    d.lineas = columnas_entrada();
    d.importes = VarianteImportes::Orden;
    d.lotes_seriales = false;
    // A new header starts with its flags at N. tome_orden adds up only receipts whose PRDE_ANULADO
    // equals 'N', so a null there would leave the receipt out of the order's total.
    d.valores_nuevos = {{t("PRDE_ANULADO"), t("N")}, {t("PRDE_TRANSMIT"), t("N")}, {t("PRDE_NUMOK"), t("N")}};
    d.textos_detalle = {t("OPERARIO")};
    d.ventana_captura = t("Tfproduccionent");
    d.ventana_vista = t("Tfproduccionent");
    return d;
}

// Initialising this reference is what registers the kind; no other call does it here. It happens
// during static initialisation, when globals of other units may not exist yet, so fila_entrada
// should keep to literals and constants.
const DocumentoInventario &registro_entrada = TfdmInv::registre(fila_entrada());

TLineasDocumento::Opciones opciones()
{
    TLineasDocumento::Opciones o;
    // A line of rejected units only has no good units.
    o.admite_cero = true;
    o.vence_obligatorio = false;
    o.ensamble_automatico = false;
    return o;
}
} // namespace

// Plain UTF-8 text, so whoever shows it passes it through t() first. The line check and the check
// at the save share it.
const char *TProduccionEntrada::exceso_mensaje =
    "El número de unidades producidas excede el total ordenado más el porcentaje configurado.";

const DocumentoInventario &documento_prodentrada() { return registro_entrada; }

TCapturaDocumento::Definicion definicion_prodentrada()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 20;
    d.pregunta_recuperacion =
        t("Se encontró una Entrada previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    return d;
}

TVistaDocumento::Definicion definicion_vista_prodentrada()
{
    TVistaDocumento::Definicion d;
    d.tipo = 20;
    d.no_encontrado = t("No se encontró el documento de entrada.");
    d.anulado_rechazo = t("El documento está anulado.");
    return d;
}

// Text that is not a plain positive number gives 0: "5%" and "5,5" do not parse, and "-3" is
// discarded. " 10 " gives 10. The setting can thus widen the order's limit but not reduce it below
// the ordered units.
double TProduccionEntrada::Configuracion::porcentaje(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok && v > 0 ? v : 0.0;
}

TProduccionEntrada::Configuracion TProduccionEntrada::Configuracion::lea()
{
    Configuracion c;
    // The cast assigns only the inherited part, so the shared inventory settings are filled in
    // place and exceso is read on its own afterwards.
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    c.exceso = porcentaje(
        fdm->configuracion(t("INVENTARIO"), t("ENSAMBLES"), t("MAXIMO PORCENTAJE DE EXCESO EN ORDENES DE PRODUCCION")));
    return c;
}

// The checks run from cheapest to widest: an empty line goes first, then the shared rules, and the
// order's limit is tested only on a line those rules accept. An empty message in the result is
// what makes the drop silent.
TLineasDocumento::Revision TLineasEntrada::valide_linea(const QVariantMap &l, bool es_lote, bool cargando,
                                                         const std::function<bool(const QString &)> &existe_bodega) const
{
    // Neither good nor rejected units: the line is dropped without a word.
    if (num(l, col.cantidad) <= 0 && num(l, t("PREN_CANTMAL")) <= 0) return Revision{false, {}};
    Revision r = TLineasDocumento::valide_linea(l, es_lote, cargando, existe_bodega);
    if (!r.aceptada) return r;
    // Good units in base units, with the order's other receipts, against the allowed excess.
    const double total = m_ent.recibidas + m_ent.buenas(m_ent.lineas.fila(), num(l, col.cantidad) * factor(l, col.factor));
    // The line being validated is left out of the stored sum and added with its new quantity, so
    // an edit is not counted twice. With 100 ordered, 5 % excess, 60 received earlier and 30 on
    // other lines, a line of 15 reaches 105 and passes; 16 is refused. The 1e-9 absorbs binary
    // rounding at the exact limit. Lines with rejected units only skip the test.
    if (num(l, col.cantidad) > 0 && total > m_ent.limite() + 1e-9)
        return Revision{false, t(TProduccionEntrada::exceso_mensaje)};
    return r;
}

// reglas receives *this before construction has finished, so the TLineasEntrada constructor may
// keep the reference but must not use it. lineas comes last because it works on both doc and
// reglas.
TProduccionEntrada::TProduccionEntrada()
    : config(Configuracion::lea()), doc(definicion_prodentrada()), reglas(*this, doc.documento().lineas, opciones()),
      lineas(doc, reglas)
{
    lineas.sugerir_costo = false;
    // Both hooks capture this, so a copied object would call back into the original; that is one
    // reason copying is deleted.
    lineas.despues_campo = [this](TEdicionLineas &l, const QString &campo) { return despues_campo(l, campo); };
    // Each line is the order's product, in the order's unit until the user picks another.
    lineas.valores_linea = [this](QVariantMap &l) {
        QString codigo, descripcion, unidad;
        if (!orden.articulo.isEmpty()) fdmart->valide_articulo(orden.articulo, codigo, descripcion, unidad);
        l.insert(t("ARTI_COD"), codigo);
        l.insert(t("PREN_DESC"), descripcion);
        l.insert(t("PREN_UNIDAD"), orden.unidad.isEmpty() ? unidad : orden.unidad);
        // The factor is looked up with the unit just stored in the line, so the unit has to be
        // inserted first. Without a product code the factor is 1.
        l.insert(t("PREN_FACTOR"), codigo.isEmpty() ? 1.0 : fdmart->factor_unidad(codigo, l.value(t("PREN_UNIDAD")).toString()));
        l.insert(t("PREN_CANTMAL"), 0.0);
        l.insert(t("PREN_PESO"), 0.0);
        if (!turnos.isEmpty()) l.insert(t("PREN_TURNO"), turnos.first().first);
    };
}

namespace {
// Column 0 is taken as the id and column 1 as the name, so a query passed here must select them in
// that order.
QList<QPair<int, QString>> nombres(const char *sql)
{
    QList<QPair<int, QString>> r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(t(sql))) r << qMakePair(f.value(0).toInt(), f.value(1).toString());
    });
    return r;
}
} // namespace

QList<QPair<int, QString>> TProduccionEntrada::lea_turnos()
{
    return nombres("SELECT ENSA_TURNO, ENSA_NOMBRE FROM ENSAMBLE_TURNO ORDER BY ENSA_TURNO");
}

QList<QPair<int, QString>> TProduccionEntrada::lea_operarios()
{
    return nombres("SELECT ENOP_ID, ENOP_NOMBRE FROM ENSAMBLE_OPERARIO ORDER BY ENOP_ID");
}

// The order by id matters beyond display: the first shift becomes the default of a new line and
// the first supervisor that of a new receipt.
void TProduccionEntrada::lea_listas()
{
    const auto lea = [](const char *sql, QList<QPair<int, QString>> &lista) {
        lista.clear();
        for (const QVariantList &f : fdm->Velmora.select(t(sql))) lista << qMakePair(f.value(0).toInt(), f.value(1).toString());
    };
    FbConnection::guarded([&] {
        lea("SELECT SUPE_ID, SUPE_NOM FROM SUPERVISOR ORDER BY SUPE_ID", supervisores);
        lea("SELECT ENOP_ID, ENOP_NOMBRE FROM ENSAMBLE_OPERARIO ORDER BY ENOP_ID", operarios);
        lea("SELECT ENSA_TURNO, ENSA_NOMBRE FROM ENSAMBLE_TURNO ORDER BY ENSA_TURNO", turnos);
    });
}

void TProduccionEntrada::tome_orden(int id)
{
    orden.lea(id);
    unidades.clear();
    if (!orden.articulo.isEmpty()) fdmart->lista_unidades(orden.articulo, unidades);
    // Annulled receipts do not count; this document's own lines are counted apart.
    recibidas = fdm->Velmora
                    .scalar(t("SELECT CAST(SUM(CAST(D.PREN_CANTOK AS DOUBLE PRECISION) * IIF(COALESCE(D.PREN_FACTOR, 0) = 0, 1, "
                              "D.PREN_FACTOR)) AS NUMERIC(18,4)) FROM PRODUCCION_ENTRADA_DET D, PRODUCCION_ENTRADA_ENC E "
                              "WHERE E.PRDE_ID = D.PRDE_ID AND E.PRDE_ANULADO = 'N' AND E.PRDE_ID <> 0 AND E.PROR_ID = ?"),
                            {id})
                    .toDouble();
}

bool TProduccionEntrada::abra(int id)
{
    lea_listas();
    if (!doc.abra()) return false;
    // A recovered receipt that already names an order keeps it, whatever id was asked for: opened
    // for order 7, a receipt of order 5 goes on with 5. One recovered without an order is filled
    // in below like a new one.
    tome_orden(doc.recuperado() && doc.valor(t("PROR_ID")).toInt() != 0 ? doc.valor(t("PROR_ID")).toInt() : id);
    if (!doc.recuperado() || doc.valor(t("PROR_ID")).toInt() == 0) {
        doc.asigne(t("PROR_ID"), orden.id);
        doc.asigne(t("PROR_NIT"), orden.nit);
        doc.asigne(t("PROR_PRODUCTO"), orden.producto);
        doc.asigne(t("PRDE_BODPROD"), orden.bodega);
        doc.asigne(t("PRDE_BODRECH"), orden.bodega);
        if (!supervisores.isEmpty()) doc.asigne(t("PRDE_SUPERVISOR"), supervisores.first().first);
    }
    return true;
}

// With the default fila of -1 no line is skipped and the result is the whole document. Lines of 10
// at factor 12 and 5 at factor 1 give 125; buenas(0, 24) replaces the first and gives 29.
double TProduccionEntrada::buenas(int fila, double extra) const
{
    const ColumnasLinea &c = reglas.col;
    double s = extra;
    for (int i = 0; i < doc.num_lineas(); ++i)
        if (i != fila) {
            const QVariantMap m = doc.linea(i);
            s += num(m, c.cantidad) * factor(m, c.factor);
        }
    return s;
}

// The code returned by the catalogue is stored, not the text typed. An inactive article is
// announced here, while an unknown one only returns false, leaving any message to the caller.
bool TProduccionEntrada::cambie_rechazado(const QString &texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty()) {
        doc.asigne(t("PRDE_RECHAZADO"), QString());
        return true;
    }
    QString articulo, descripcion, unidad;
    fdmart->valide_articulo(codigo, articulo, descripcion, unidad);
    if (descripcion.isEmpty() || articulo.isEmpty()) {
        doc.asigne(t("PRDE_RECHAZADO"), QString());
        return false;
    }
    if (fdmart->estado_articulo(articulo) == QLatin1String("I")) {
        fdm->mostrar_advertencia(t("El artículo ") + articulo + t(" está inactivo."));
        doc.asigne(t("PRDE_RECHAZADO"), QString());
        return false;
    }
    doc.asigne(t("PRDE_RECHAZADO"), articulo);
    return true;
}

bool TProduccionEntrada::despues_campo(TEdicionLineas &l, const QString &campo)
{
    const ColumnasLinea &c = reglas.col;
    if (campo != c.cantidad && campo != c.unidad) return true;
    QVariantMap &m = l.linea;
    // The factor follows the unit before the weight is worked out, since the weight below
    // multiplies by it.
    if (campo == c.unidad)
        m.insert(c.factor, m.value(c.articulo).toString().isEmpty()
                               ? 1.0
                               : fdmart->factor_unidad(m.value(c.articulo).toString(), m.value(c.unidad).toString()));
    // The weight of the good units, in base units.
    const QVariant peso = fdm->Velmora.scalar(t("SELECT ARTI_PESO FROM ARTICULO WHERE ARTI_COD = ?"), {m.value(c.articulo)});
    // A weight of 250 in ARTI_PESO with 2 units at factor 12 gives 2 × 12 × 250 / 1000 = 6. An
    // unknown article or a null weight gives 0.
    m.insert(t("PREN_PESO"), peso.isNull() || !peso.isValid()
                                 ? 0.0
                                 : TfdmArt::fijo4(num(m, c.cantidad) * factor(m, c.factor) * peso.toDouble() / 1000.0));
    return true;
}

bool TProduccionEntrada::grabe(const std::function<void(const QString &)> &estado)
{
    // Cleared before anything can return, so a failed save does not show the result of an earlier
    // one.
    concluida = false;
    if (lineas.abierta() && !lineas.cierre()) return false;
    if (doc.num_lineas() == 0) return false;
    TGrabacionProduccionEntrada g(*this);
    g.estado = estado;
    // Summed before the save, so the offer to conclude rests on the lines as they were sent to it.
    // The offer compares with the ordered units, without the excess: 70 received earlier plus 30
    // now completes an order of 100.
    const double documento = buenas();
    if (!g.grabe()) return false;
    id_grabado = g.id();
    // Reaching the ordered units offers to conclude the order.
    if (documento > 0 && recibidas + documento >= orden.base() - 1e-9 &&
        dialogs().yesNo(t("Se completó el total de unidades de la orden. Desea concluir la orden ") + orden.numero +
                            QLatin1Char('?'),
                        true)) {
        // The receipt is already written at this point. If this update fails, concluida stays
        // false and grabe still returns true.
        concluida = FbConnection::guarded([&] {
            FbTransaction tra(fdm->Velmora);
            fdm->Velmora.execute(t("update produccion_orden set pror_estado = 'O', pror_usuario = ? where pror_id = ?"),
                                 {fdm->usuario, orden.id});
            tra.commit();
        });
    }
    return true;
}

// The variant is built by a lambda called on the spot because the base class needs it complete
// before any member of this class exists.
TGrabacionProduccionEntrada::TGrabacionProduccionEntrada(TProduccionEntrada &e)
    : TGrabacionDocumento(e.doc, e.reglas,
                          [] {
                              TGrabacionDocumento::Variante v;
                              v.tipo = 20;
                              v.sin_lineas = t("Debe incluir al menos un item en la entrada.");
                              return v;
                          }()),
      m_ent(e)
{
}

// Unlike the check on a single line, this one skips no row: it takes every stored line at its
// present quantity.
bool TGrabacionProduccionEntrada::revise_documento()
{
    // The limit again: a line may have been left over it.
    if (m_ent.recibidas + m_ent.buenas() > m_ent.limite() + 1e-9) {
        dialogs().info(t(TProduccionEntrada::exceso_mensaje));
        return false;
    }
    return true;
}

// The procedure gets nothing but the id, so it can only work on lines already written under that
// id.
void TGrabacionProduccionEntrada::despues_escribir()
{
    // The receipt enters at what the order consumed per base unit, before it is posted.
    fdm->Velmora.execute(t("EXECUTE PROCEDURE COSTEE_PRODUCCION_ENTRADA(?)"), {id()});
}

// The saved id is left as text in the document kind's slot once the receipt is written.
void TGrabacionProduccionEntrada::siguiente()
{
    documento().id() = QString::number(id());
}
