/*
 * Sets up the cost change document, type 10, on top of the shared inventory engines: a registry
 * row naming its tables and columns, and the definitions with which it is captured, viewed, saved
 * and searched. During capture TCambCosto ties the provisional document, the line rules and the
 * line editor together. Once an article is accepted, the editor's hook fills the previous and new
 * costs, and valide_linea later decides whether the line may stay. Saving works on that same
 * document and those same rules.
 */
#include "stock/cambcosto.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
// A column missing from the map reads as an empty string, so callers can test isEmpty() without
// looking for the key first.
QString txt(const QVariantMap &m, const QString &c) { return m.value(c).toString(); }

// The typed code, the description and the main unit are working fields of the line: the table
// keeps the article and the six costs.
const QString kCodigo = QStringLiteral("CACD_CODIGO");
const QString kDesc = QStringLiteral("CACD_DESC");
const QString kUnidad = QStringLiteral("CACD_UNIDAD");

// Shared by the registry row and the constructor of the line rules, so the capture engine and the
// rules agree on the column names.
ColumnasLinea columnas_cambcosto()
{
    ColumnasLinea c;
    c.item = t("CACO_ITEM");
    c.codbar = kCodigo;
    c.articulo = t("ARTI_COD");
    c.descripcion = kDesc;
    c.unidad = kUnidad;
    c.anulado = t("CACD_ANULADO");
    c.transmit = t("CACD_TRANSMIT");
    return c;
}

DocumentoInventario fila_cambcosto()
{
    DocumentoInventario d;
    d.tipo = 10;
    d.encabezado = t("CAMBIO_COSTO");
    d.detalle = t("CAMBIO_COSTOS_DET");
    d.columna_id = t("CACO_ID");
    d.columna_numero = t("CACO_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_CAMBCOSTO");
    d.contabil_local = t("CONTABIL_CAMBCOSTO");
    d.contabil_niif = t("CONTABIL_CAMBCOSTO_NIIF");
    d.contabiliza_siempre = true;
    d.raiz = t("CACO");
    d.raiz_detalle = t("CACD");
    d.columna_fecha = t("CACO_FECHA");
    d.columna_imptos = t("CACO_IMPTOS");
    d.columna_usuario = t("CACO_USUARIO");
    d.columna_concepto = t("CACO_CONCEPTO");
    d.lineas = columnas_cambcosto();
    d.importes = VarianteImportes::CambioCosto;
    // With this false, taking up a provisional document leaves the serial list empty instead of
    // reading SERIALES_DOCUMENTO.
    d.lotes_seriales = false;
    // nuevo() starts from these values and adds the id, type and date. CACO_IMPTOS holds only
    // until aplique_prefijo replaces it with the prefix's PREF_IVAINC. A key that is no column of
    // the header table becomes a working field in abra_datos.
    d.valores_nuevos = {{t("CACO_IMPTOS"), t("N")}, {t("CACO_ANULADO"), t("N")}, {t("CACO_TRANSMIT"), t("N")},
                        {t("NUMOK"), t("N")},       {t("CACO_CLASE"), 1}};
    d.ventana_captura = t("Tfcambcosto");
    d.ventana_vista = t("Tfedtcambcosto");
    d.ventana_busqueda = t("Tfbusccambcosto");
    d.ventana_impresion = t("Tfimprcambcosto");
    d.aviso_prueba = t("Debe registrar antes al menos un cambio de costo.");
    return d;
}

// Keep this below kCodigo, kDesc and kUnidad: fila_cambcosto copies them, and the objects of one
// source file are initialised from top to bottom.
const DocumentoInventario &registro_cambcosto = TfdmInv::registre(fila_cambcosto());

TLineasDocumento::Opciones opciones(bool consumo_en_costo)
{
    TLineasDocumento::Opciones o;
    o.consumo_en_costo = consumo_en_costo;
    // Costs of articles no longer sold are revalued too; nothing enters the stock.
    o.admite_inactivos = true;
    o.ensamble_automatico = false;
    return o;
}

// Used both to store the costs and to compare them, so valide_linea sees no change in a difference
// that rounding removes.
double f2(double v) { return Tfdm::Redondear(-2, v); }
} // namespace

const DocumentoInventario &documento_cambcosto()
{
    return registro_cambcosto;
}

TCapturaDocumento::Definicion definicion_cambcosto()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 10;
    d.pregunta_recuperacion = QStringLiteral("Se encontró un cambio de costo previo que no está correctamente registrado. "
                                             "Desea Eliminarlo o Recuperarlo?");
    return d;
}

// The LEFT JOIN keeps a line whose article is not in ARTICULO, with null description and unit. The
// aliases are the names held by kDesc and kUnidad.
TVistaDocumento::Definicion definicion_vista_cambcosto()
{
    TVistaDocumento::Definicion d;
    d.tipo = 10;
    d.no_encontrado = QStringLiteral("No se encontró el cambio de costo registrado.");
    // Each line with its article's description and main unit.
    d.consulta_lineas = QStringLiteral("SELECT D.*, A.ARTI_DES CACD_DESC, A.ARTI_UNIDAD CACD_UNIDAD FROM CAMBIO_COSTOS_DET D "
                                       "LEFT JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE D.CACO_ID = ? ORDER BY D.CACO_ITEM");
    return d;
}

// ---- line rules ---------------------------------------------------------------------------------

const QString TLineasCambioCosto::kCostoAnt = QStringLiteral("CACD_COSTOANT");
const QString TLineasCambioCosto::kCostoNvo = QStringLiteral("CACD_COSTONVO");
const QString TLineasCambioCosto::kNiifAnt = QStringLiteral("CACD_COSTONANT");
const QString TLineasCambioCosto::kNiifNvo = QStringLiteral("CACD_COSTONNVO");
const QString TLineasCambioCosto::kNegAnt = QStringLiteral("CACD_COSTONEGA");
const QString TLineasCambioCosto::kNegNvo = QStringLiteral("CACD_COSTONEGN");

TLineasCambioCosto::TLineasCambioCosto(bool consumo_en_costo)
    : TLineasDocumento(columnas_cambcosto(), opciones(consumo_en_costo))
{
}

// Takes both rates from the article and returns the line total that ImportesLinea works out for
// this cost. An article without a VAT tariff counts as 0, and so does a value absent from the row,
// because value() falls back to a default.
double TLineasCambioCosto::con_impuestos(const QString &articulo, double costo) const
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT COALESCE(T.TAIV_PORC, 0), COALESCE(A.ARTI_CONSUMO, 0) FROM ARTICULO A "
                       "LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = A.TAIV_COD WHERE A.ARTI_COD = ?"),
        {articulo});
    ImportesLinea::Datos d;
    d.costo = costo;
    d.iva = r.value(0).toDouble();
    d.consumo = r.value(1).toDouble();
    // Fixed to true because costos_anteriores calls this only when the document's costs include
    // taxes.
    d.impuestos_incluidos = true;
    d.consumo_en_costo = opc.consumo_en_costo;
    return ImportesLinea::calcule(VarianteImportes::CambioCosto, d).total;
}

// Overwrites the unit, the description and all six costs of the line, so new costs already typed
// are lost if it runs again. Each pair starts equal: an average of 100 without taxes goes into
// both the previous and the new column, and valide_linea refuses the line until one new cost is
// changed.
void TLineasCambioCosto::costos_anteriores(QVariantMap &l, const QDate &fecha, bool imptos) const
{
    const QString a = txt(l, col.articulo);
    // Unit costs of the article's main unit, whatever unit a typed bar code named.
    const QString unidad =
        fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ?"), {a}).toString().trimmed();
    l.insert(col.unidad, unidad);
    l.insert(col.descripcion, fdmart->desc_articulo(a).left(300));
    double costos[3] = {fdmart->costo_promedio(a, unidad, fecha), fdmart->costo_promedio_niif(a, unidad, fecha),
                        fdmart->costo_promedio_neg(a, unidad, fecha)};
    // Taxes are worked out on the averages as read; f2 rounds the result afterwards.
    if (imptos)
        for (double &c : costos) c = con_impuestos(a, c);
    // Both arrays must keep the order of costos: local, NIIF, negotiation. The loop pairs them by
    // index.
    const QString *ant[] = {&kCostoAnt, &kNiifAnt, &kNegAnt};
    const QString *nvo[] = {&kCostoNvo, &kNiifNvo, &kNegNvo};
    for (int i = 0; i < 3; ++i) {
        l.insert(*ant[i], f2(costos[i]));
        l.insert(*nvo[i], f2(costos[i]));
    }
}

TLineasDocumento::Revision TLineasCambioCosto::valide_linea(const QVariantMap &l, bool, bool,
                                                            const std::function<bool(const QString &)> &) const
{
    if (txt(l, col.articulo).isEmpty()) return Revision{false, {}}; // cancelled silently
    const auto v = [&](const QString &c) { return f2(l.value(c).toDouble()); };
    // One changed cost is enough. With previous costs of 1000, 1000 and 900, a new NIIF cost of
    // 1050 passes while the other two stay equal.
    if (v(kCostoNvo) == v(kCostoAnt) && v(kNiifNvo) == v(kNiifAnt) && v(kNegNvo) == v(kNegAnt))
        return Revision{false, QStringLiteral("Al menos uno de los costos nuevos debe ser diferente al anterior")};
    const std::pair<const QString *, const char *> ceros[] = {
        {&kCostoNvo, "Está seguro de dejar el nuevo costo en cero?"},
        {&kNiifNvo, "Está seguro de dejar el nuevo costo NIIF en cero?"},
        {&kNegNvo, "Está seguro de dejar el nuevo costo de negocación en cero?"}};
    // Each new cost of zero gets its own question, also when the previous cost was zero. The first
    // "no" ends the check with an empty message, since the user has just answered.
    for (const auto &[c, pregunta] : ceros)
        if (v(*c) == 0 && !dialogs().yesNo(QString::fromUtf8(pregunta), false)) return Revision{false, {}, true};
    return Revision{};
}

// ---- capture --------------------------------------------------------------------------------

bool TCambCosto::muestra_negociacion(const QString &fecha_clave, const QDate &hoy)
{
    // Compared as text, character by character, with today written yyyy/mm/dd.
    return fecha_clave.trimmed() <= hoy.toString(QStringLiteral("yyyy/MM/dd"));
}

TCambCosto::Configuracion TCambCosto::Configuracion::lea()
{
    Configuracion c;
    // Assigns only the inherited part of c; negociacion is worked out by the next statement.
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    // Text order equals date order here because year, month and day come in that sequence with
    // leading zeros: "2024/01/15" is not after "2024/03/01", so the columns show. An empty key
    // sorts before every date and shows them too.
    c.negociacion = muestra_negociacion(
        fdm->configuracion(QStringLiteral("COMPRAS"), QStringLiteral("DOCUMENTOS"),
                           QStringLiteral("FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL "
                                          "COSTO FACTURADO")),
        fdm->hoy());
    return c;
}

// Members are initialised in the order the class declares them: reglas needs config, and lineas
// needs doc and reglas. The hook keeps this object's address.
TCambCosto::TCambCosto()
    : config(Configuracion::lea()), doc(definicion_cambcosto()), reglas(config.consumo_en_costo), lineas(doc, reglas)
{
    // The date and the tax mark are read when the hook runs, not when it is set.
    lineas.despues_articulo = [this](TEdicionLineas &l) {
        reglas.costos_anteriores(l.linea, l.fecha(), l.impuestos_incluidos());
        return true;
    };
}

bool TCambCosto::abra()
{
    // A line still being edited is dropped first, since doc.abra() closes and reopens the rows
    // beneath the editor.
    if (lineas.abierta()) lineas.cancele();
    if (!doc.abra()) return false;
    // Lines taken up again show their article's code, description and unit.
    for (int i = 0; i < doc.num_lineas(); ++i) {
        QVariantMap l = doc.linea(i);
        // Only the working fields are refilled. The six costs stay as they were stored and are not
        // recalculated from today's averages.
        const QString a = txt(l, reglas.col.articulo);
        l.insert(kCodigo, a);
        l.insert(kDesc, fdmart->desc_articulo(a).left(300));
        l.insert(kUnidad, fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ?"), {a})
                              .toString()
                              .trimmed());
        // The complete map goes back, because a field missing from it would be cleared.
        doc.escriba_linea(i, l);
    }
    return true;
}

// Applying a prefix afterwards replaces this mark with the prefix's own.
void TCambCosto::marque_impuestos(bool incluidos)
{
    doc.asigne(QStringLiteral("CACO_IMPTOS"), incluidos ? QStringLiteral("S") : QStringLiteral("N"));
}

TGrabacionCambioCosto::TGrabacionCambioCosto(TCambCosto &cambio)
    : TGrabacionDocumento(cambio.doc, cambio.reglas,
                          Variante{10, QStringLiteral("Debe incluir al menos un item en el documento."), {}})
{
}

// Inside this class the name means this static method, not the free function of the same name that
// defines the capture.
TBusquedaDocumento::Definicion TBusquedaCambioCosto::definicion_cambcosto()
{
    Definicion d;
    d.tipo = 10;
    d.buscar_por = {t("CACO_NUMERO"), t("CACO_FECHA"), t("CACO_CONCEPTO")};
    d.opcion_anular = 46;
    d.nombre = t("el cambio de costo");
    d.nombre_eliminar = t("el Cambio de costo");
    d.sucursal = Definicion::Sucursal::Todas;
    d.con_bodega = false;
    d.periodo = false;
    d.columnas = {t("CACO_ID"), t("PREF_PRE"), t("CACO_NUMERO"), t("CACO_FECHA"), t("CACO_CONCEPTO"), t("CACO_ANULADO")};
    d.razon = Definicion::Razon::PrimeraLinea;
    return d;
}

TBusquedaCambioCosto::TBusquedaCambioCosto(QObject *parent) : TBusquedaDocumento(definicion_cambcosto(), parent) {}
