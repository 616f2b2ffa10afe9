/*
 * Gathers the articles to label, expands them to one table row per label, and prints them with the
 * format of the chosen prefix. Rows reach filas from a typed code, a range, a document or the
 * hand-over of another module. imprima() then loads the format, has llene_reporte() rewrite
 * ARTICULOS_REPORTE, reads the label data with rotulos() and runs the print job. During the job
 * VocabularioRotulos turns each item name of the format into a value, from the label row first and
 * from the loaded document last.
 */
#include "catalog/imprarticulo.h"

#include "catalog/dmart.h"
#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/codigos.h"
#include "printing/formato.h"
#include "printing/itemscomunes.h"
#include "printing/trabajoimpresion.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"
#include "shell/principal.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QTime>
#include <cmath>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

QString conf(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QString::fromLatin1(m), QString::fromLatin1(c), QString::fromLatin1(p));
}

// Zero is not empty here: a price of 0 still prints, while null or blank text does not.
bool vacio(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

QString texto(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    return v.toString().trimmed();
}

Valor txt(const QVariant &v)
{
    const QString s = texto(v);
    return s.isEmpty() ? Valor::nada() : Valor::txt(s);
}
Valor num(const QVariant &v, bool moneda)
{
    if (vacio(v)) return Valor::nada();
    return moneda ? Valor::moneda(v.toDouble()) : Valor::numero(v.toDouble());
}
} // namespace

// Rounds down to whole labels. The 1e-9 absorbs floating-point residue: 2.9999999999 gives 3 and
// not 2, while 2.5 gives 2 and 0.4 gives 0, which means no label for that line.
int TImprArticulo::rotulos_linea(double cantidad, bool uno)
{
    if (uno) return 1;
    return int(std::floor(cantidad + 1e-9));
}

void TImprArticulo::agregue_articulo(const QString &codigo)
{
    if (codigo.trimmed().isEmpty()) return;
    Fila f;
    f.articulo = codigo.trimmed();
    // The row is added even when the name cannot be read; the name is then empty.
    FbConnection::guarded([&] { f.nombre = fdmart->desc_articulo(f.articulo); });
    f.item = ++contador_items;
    filas << f;
}

void TImprArticulo::cargue_traspasos()
{
    if (!fdm->articulo_seleccionado.isEmpty()) {
        // This row gets no item number here; llene_reporte() assigns one when the labels are
        // written.
        Fila f;
        f.articulo = fdm->articulo_seleccionado.trimmed();
        FbConnection::guarded([&] { f.nombre = fdmart->desc_articulo(f.articulo); });
        filas << f;
    }
    // The kinds with labels: an id in the kind's slot, or in the article module's hand-over.
    for (const TipoDocumento *k : TipoDocumento::todos()) {
        if (k->rotulos.consulta.isEmpty()) continue;
        const QString id = k->rotulos.por_ranura || !fdmart ? k->tome_id().trimmed() : fdmart->id_rotulos.value(k->tipo).trimmed();
        if (!id.isEmpty()) cargue_documento(k->tipo, id);
    }
    // The hand-over is emptied once read, so opening the labels again does not load the same
    // article and documents twice. A fixed text already set is kept unless a new one came.
    fdm->articulo_seleccionado.clear();
    if (fdmart) {
        fdmart->id_rotulos.clear();
        if (!fdmart->texto_rotulo.isEmpty()) texto_fijo = fdmart->texto_rotulo;
        fdmart->texto_rotulo.clear();
    }
}

// Adds the lines of a document. The kind's query must return article, quantity and item in that
// order, and a kind without a query adds nothing.
void TImprArticulo::cargue_documento(int tipo, const QString &id)
{
    const bool uno = conf("COMPRAS", "FACTURAS", "IMPRIMIR UN SOLO ROTULO POR ARTICULO O LA CANTIDAD ENTRADA") ==
                     QLatin1String("UNO");
    const TipoDocumento::Rotulos &rot = TipoDocumento::de(tipo).rotulos;
    if (rot.consulta.isEmpty()) return;
    const QString &sql = rot.consulta;
    using Cantidad = TipoDocumento::Rotulos::Cantidad;
    FbConnection::guarded([&] {
        for (const QVariantList &r : fdm->Velmora.select(sql, {id.toLongLong()})) {
            Fila f;
            f.articulo = r.value(0).toString().trimmed();
            // For a quantity of 3.7, Uno gives 1 label, SegunAjuste gives 1 when the setting says
            // "UNO", and the remaining cases give 3.
            f.cantidad = rot.cantidad == Cantidad::Uno ? 1 : rotulos_linea(r.value(1).toDouble(), rot.cantidad == Cantidad::SegunAjuste && uno);
            f.item = r.value(2);
            if (!fila_valida(f)) continue;
            f.nombre = fdmart->desc_articulo(f.articulo);
            filas << f;
        }
        // Reached once the whole query has been read. The two fields hold a single document, so
        // after several loads the last one answers the document items for all the labels.
        id_documento = id;
        tipo_documento = tipo;
    });
}

int TImprArticulo::agregue_rango(QString desde, QString hasta, const QString &grupo1, const QString &grupo2,
                                 const QString &subg1, const QString &subg2, const QString &marca1, const QString &marca2)
{
    desde = desde.trimmed();
    hasta = hasta.trimmed();
    // The order of these two lines matters. "100" with a blank end becomes 100 to 100, a single
    // article; both blank first become an empty range and then run from the empty string to "zz".
    // A blank start with an end given means everything up to that end.
    if (hasta.isEmpty()) hasta = desde;
    if (desde.isEmpty() && hasta.isEmpty()) hasta = t("zz");
    // Inactive articles are left out, and so are those with a null ESAR_COD, because SQL does not
    // count a comparison with null as true.
    QString sql = t("SELECT ARTI_COD FROM ARTICULO WHERE ESAR_COD <> 'I' AND ARTI_COD >= ? AND ARTI_COD <= ?");
    QVariantList p{desde, hasta};
    // Text and parameters must grow together, as the values are bound by position. The column name
    // is put into the text and so must come from a literal; what the user typed is bound.
    auto entre = [&](const char *col, const QString &a, const QString &b) {
        if (a.trimmed().isEmpty() && b.trimmed().isEmpty()) return;
        sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(QLatin1String(col));
        p << a.trimmed() << b.trimmed();
    };
    entre("GRUP_COD", grupo1, grupo2);
    entre("SUBG_COD", subg1, subg2);
    entre("MARC_COD", marca1, marca2);
    int n = 0;
    FbConnection::guarded([&] {
        for (const QVariantList &r : fdm->Velmora.select(sql + t(" ORDER BY ARTI_COD"), p)) {
            Fila f;
            f.articulo = r.value(0).toString().trimmed();
            f.nombre = fdmart->desc_articulo(f.articulo);
            filas << f;
            ++n;
        }
    });
    // If the query breaks off halfway, the rows read so far stay in filas and are counted.
    return n;
}

// The order matters beyond display: imprima_pdf_traspasos() prints with the first prefix of this
// list. An error gives an empty list.
QStringList TImprArticulo::prefijos()
{
    QStringList r;
    FbConnection::guarded([&] {
        for (const QVariantList &f :
             fdm->Velmora.select(t("SELECT PREF_PRE FROM PREFIJOS WHERE TIDO_COD = 36 AND PREF_ACTIVO = 'S' ORDER BY PREF_PRE")))
            r << f.value(0).toString().trimmed();
    });
    return r;
}

QList<QPair<QString, QString>> TImprArticulo::listas()
{
    QList<QPair<QString, QString>> r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(t("SELECT LIPR_COD, LIPR_NOM FROM LISTA_PRECIOS ORDER BY LIPR_COD")))
            r << qMakePair(f.value(0).toString(), f.value(1).toString().trimmed());
    });
    return r;
}

// When several lists are marked as default the lowest code wins; with none the result is empty,
// and lista1_efectiva() falls back on the setting.
QString TImprArticulo::lista_predeterminada()
{
    QString r;
    FbConnection::guarded([&] {
        r = fdm->Velmora.scalar(t("SELECT FIRST 1 LIPR_COD FROM LISTA_PRECIOS WHERE LIPR_PREDET = 'S' ORDER BY LIPR_COD")).toString();
    });
    return r;
}

QString TImprArticulo::lista1_efectiva() const
{
    if (!lista1.trimmed().isEmpty()) return lista1.trimmed();
    return conf("FACTURACION", "FACTURAS", "CODIGO DE LA LISTA DE PRECIOS A MOSTRAR EN ARTICULOS").trimmed();
}

// Kind 12 goes to the inventory folder and the rest to the invoicing one. The fixed text is part
// of the name: kind 12 with "15" gives \inventario\artsa15.PDF, so two runs with the same text
// share a file.
QString TImprArticulo::archivo_pdf() const
{
    const QString base = principal ? principal->Diraplicacion_silenciosa() : QString();
    const bool salida = tipo_documento == 12;
    return AppPath::joinCreating(base, (salida ? t("\\inventario\\artsa") : t("\\facturacion\\artfv")) + texto_fijo + t(".PDF"));
}

OpcionesMotor TImprArticulo::opciones() const
{
    bool ok = false;
    const int f = fila_inicio.trimmed().toInt(&ok);
    bool ok2 = false;
    const int c = col_inicio.trimmed().toInt(&ok2);
    // A start that is not a number counts as 1, so "3" and a blank column start at row 3, column
    // 1. Numbers are handed on without a range check.
    return VariantesMotor::rotulos(ok ? f : 1, ok2 ? c : 1);
}

// Replaces the whole content of ARTICULOS_REPORTE with the current rows, one record per label. The
// delete and the inserts share one transaction, committed at the end, so a half-filled table is
// not committed.
void TImprArticulo::llene_reporte()
{
    FbTransaction tra(fdm->Velmora);
    fdm->Velmora.execute(t("DELETE FROM ARTICULOS_REPORTE"));
    for (Fila &f : filas) {
        if (!fila_valida(f)) continue;
        for (int n = f.cantidad; n >= 1; --n) {
            // Done on the first copy and kept in the row, so the labels of one row share an item
            // and a second print reuses it. A quantity of 3 without an item writes ARRE_NRO 3, 2
            // and 1 under the same new number.
            if (vacio(f.item)) f.item = ++contador_items;
            fdm->Velmora.execute(t("INSERT INTO ARTICULOS_REPORTE (ARTI_COD, ARRE_ITEM, ARRE_NRO) VALUES (?, ?, ?)"),
                                 {f.articulo, f.item, n});
        }
    }
    tra.commit();
}

// Run it after llene_reporte(), as imprima() does. It has no guard of its own: a database error
// goes up to the caller.
QList<QVariantMap> TImprArticulo::rotulos()
{
    bool ok1 = false, ok2 = false;
    const int l1 = lista1_efectiva().toInt(&ok1), l2 = lista2_efectiva().toInt(&ok2);
    // A price list that is blank or not a number is passed as 0.
    QList<QVariantMap> r =
        fdm->Velmora.selectMaps(t("SELECT * FROM IMPR_ARTICULO(1, ?, ?, ?)"), {prefijo, ok1 ? l1 : 0, ok2 ? l2 : 0});
    for (QVariantMap &m : r) {
        // Takes an active bar code in the article's own unit, the lowest when there are several.
        // Codes of other units are passed over, and an article without a match gets an empty text.
        m.insert(t("BARRAS"), fdm->Velmora
                                  .scalar(t("SELECT FIRST 1 B.COBA_COD FROM BARRAS_ARTICULO B JOIN ARTICULO A ON "
                                            "A.ARTI_COD = B.ARTI_COD WHERE B.ARTI_COD = ? AND B.COBA_ACTIVO = 'S' AND "
                                            "B.COBA_UNIDAD = A.ARTI_UNIDAD ORDER BY B.COBA_COD"),
                                          {m.value(t("ARTICULO"))})
                                  .toString()
                                  .trimmed());
        for (int i = 1; i <= 4; ++i) {
            const QVariant p = m.value(QStringLiteral("PRECIO%1").arg(i)), c = m.value(QStringLiteral("CANTMIN%1").arg(i));
            // Price times minimum quantity: 1200 with a minimum of 3 gives 3600. If either is
            // missing the total stays null and the item prints nothing, rather than 0.
            m.insert(QStringLiteral("TotPrecio%1").arg(i), vacio(p) || vacio(c) ? QVariant() : QVariant(p.toDouble() * c.toDouble()));
        }
    }
    return r;
}

// Checks the prefix and the format before touching the table, so a print that cannot start leaves
// ARTICULOS_REPORTE as it was.
TImprArticulo::Resultado TImprArticulo::imprima()
{
    if (prefijo.trimmed().isEmpty()) {
        dialogs().info(t("Debe seleccionar el prefijo."));
        return Resultado::SinPrefijo;
    }
    std::optional<Formato> f;
    // Two different outcomes: a failed read ends as Fallo, while a read that finds no format
    // leaves f empty and gets its own warning below.
    if (!FbConnection::guarded([&] { f = Formato::cargue(fdm->Velmora, kTipo, prefijo); })) return Resultado::Fallo;
    if (!f) {
        dialogs().warning(TrabajoImpresion::sin_formato());
        return Resultado::SinFormato;
    }
    QList<QVariantMap> filas_rotulo;
    if (!FbConnection::guarded([&] {
            llene_reporte();
            filas_rotulo = rotulos();
        }))
        return Resultado::Fallo;
    VocabularioRotulos vocabulario(*this, filas_rotulo, *f);
    TrabajoImpresion trabajo(fdm->Velmora, kTipo, prefijo, vocabulario);
    trabajo.opciones = opciones();
    // An automatic PDF skips the preview whatever the setting says.
    trabajo.previsualizar =
        !pdf_automatico && fdm->configuracion(fdm->modulo, t("GENERAL"), t("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
    trabajo.titulo = t("Rótulo articulo ") + (filas_rotulo.isEmpty() ? QString() : texto(filas_rotulo.first().value(t("ARTICULO"))));
    if (pdf_automatico) trabajo.archivo_pdf = archivo_pdf();
    // Starts as Fallo so that an error caught by the guard is reported as a failure and not as a
    // print.
    TrabajoImpresion::Resultado r = TrabajoImpresion::Fallo;
    FbConnection::guarded([&] { r = trabajo.imprima(); });
    // Applies to one job: the next imprima() on this object follows the preview setting again.
    pdf_automatico = false;
    m_paginas = trabajo.paginas();
    switch (r) {
    case TrabajoImpresion::Impreso: return Resultado::Impreso;
    case TrabajoImpresion::Cancelado: return Resultado::Cancelado;
    case TrabajoImpresion::SinFormato: return Resultado::SinFormato;
    default: return Resultado::Fallo;
    }
}

VocabularioRotulos::VocabularioRotulos(const TImprArticulo &rotulos, QList<QVariantMap> filas, const Formato &formato)
    : m_r(rotulos), m_filas(std::move(filas)), m_f(formato)
{
}

Valor VocabularioRotulos::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    // The logo pass: the company logo only.
    if (nombre == QLatin1String("LOGO COMPANIA"))
        return ItemsComunes::valor(nombre, fdm->Velmora, 0, 0, c.pagina).value_or(Valor::nada());
    return Valor::nada();
}

// Builds one "name=value" line per datum, each ended by CRLF. A missing value keeps its line with
// nothing after the sign, and the price goes in without currency format. The URL, when there is
// one, closes the text without a name.
QString VocabularioRotulos::texto_qr(const QVariantMap &f) const
{
    const QString crlf = QStringLiteral("\r\n");
    QString s = t("Codigo=") + texto(f.value(t("ARTICULO"))) + crlf + t("Descripcion=") + texto(f.value(t("DESCRIPCION"))) + crlf +
                t("Unidad=") + texto(f.value(t("UNIDAD"))) + crlf + t("Barras=") + texto(f.value(t("BARRAS"))) + crlf +
                t("Grupo=") + texto(f.value(t("NOMGRP"))) + crlf + t("Marca=") + texto(f.value(t("NOMMARC"))) + crlf +
                t("Valor=") + texto(f.value(t("PRECIO"))) + crlf + t("Fecha=") + texto(f.value(t("FECHA"))) + crlf +
                t("Observaciones=") + m_r.texto_fijo + crlf;
    const QString url = texto(f.value(t("URL")));
    if (!url.isEmpty()) s += url;
    return s;
}

QImage VocabularioRotulos::imagen_qr(const QString &texto)
{
    const QImage m = Codigos::qr(texto);
    if (m.isNull()) return {};
    const double escala = 250.0 / m.width();
    // The code is scaled to about 250 pixels a side and drawn at the top left; the remaining 20
    // pixels of height stay white. detalle() relies on these proportions when it works out the
    // height.
    const int lado = int(m.width() * escala);
    QImage img(250, 270, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawImage(QRect(0, 0, lado, lado), m);
    return img;
}

// Items that depend on the document the labels came from. Without a loaded document, as for typed
// codes or ranges, they give nothing. The item of the label row picks the document line.
Valor VocabularioRotulos::documento(const QString &nombre, const QVariantMap &fila)
{
    const int tipo = m_r.tipo_documento;
    const QString id = m_r.id_documento;
    if (tipo == 0 || id.isEmpty()) return Valor::nada();
    const qint64 doc = id.toLongLong();
    const QVariant item = fila.value(t("ITEM"));
    // Gives a null value on a database error, which txt() and num() turn into nothing, so one
    // failing item does not stop the job.
    auto uno = [&](const QString &sql, const QVariantList &p) -> QVariant {
        QVariant v;
        FbConnection::guarded([&] { v = fdm->Velmora.scalar(sql, p); });
        return v;
    };
    if (nombre == QLatin1String("NUMERO LOTE")) {
        // The lot of the line, in the lines table of the document's kind (names from the kind table).
        const TipoDocumento &k = TipoDocumento::de(tipo);
        if (k.detalle.isEmpty() || k.raiz_detalle.isEmpty()) return Valor::nada();
        // Names cannot be bound as parameters, so they are put into the text. With FADE,
        // FACTURAS_DETALLE and FACT_ID it reads FADE_LOTE from FACTURAS_DETALLE where FACT_ID and
        // FADE_ITEM match.
        return txt(uno(QStringLiteral("SELECT %1_LOTE FROM %2 WHERE %3 = ? AND %1_ITEM = ?")
                           .arg(k.raiz_detalle, k.detalle, k.columna_id),
                       {doc, item}));
    }
    if (nombre == QLatin1String("NUMERO SERIAL")) {
        // One serial a line there; on a label they go on one line.
        QString s = texto(uno(t("SELECT FIRST 1 SERIALES FROM SERIALES_ITEM_DOCUMENTO(?, ?, ?)"), {tipo, doc, item}));
        s.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
        return s.isEmpty() ? Valor::nada() : Valor::txt(s);
    }
    if (nombre == QLatin1String("NUMERO DOCUMENTO")) {
        QString n;
        FbConnection::guarded([&] { n = fdm->num_documento(tipo, doc); });
        return n.isEmpty() ? Valor::nada() : Valor::txt(n);
    }
    if (nombre == QLatin1String("FECHA DOCUMENTO")) {
        switch (tipo) {
        case 21: return txt(uno(t("SELECT FACO_FECHA FROM FACTURAS_COMPRA WHERE FACO_ID = ?"), {doc}));
        case 31: return txt(uno(t("SELECT FACT_FECHA FROM FACTURAS WHERE FACT_ID = ?"), {doc}));
        default: return Valor::nada();
        }
    }
    if (nombre == QLatin1String("NOMBRE CLIENTE")) {
        switch (tipo) {
        case 32: return txt(uno(t("SELECT REVT_NOMTERC FROM REMISIONES_VENTA WHERE REVT_ID = ?"), {doc}));
        case 31: return txt(uno(t("SELECT FACT_NOMCLIENTE FROM FACTURAS WHERE FACT_ID = ?"), {doc}));
        case 21:
            // The other kinds here take the name from the document itself; the purchase invoice is
            // looked up in TERCEROS by its NIT.
            return txt(uno(t("SELECT T.TERC_NOM FROM FACTURAS_COMPRA F JOIN TERCEROS T ON T.TERC_NIT = F.TERC_NIT WHERE F.FACO_ID = ?"),
                           {doc}));
        case 11: return txt(uno(t("SELECT ENTR_NOMTERC FROM ENTRADAS WHERE ENTR_ID = ?"), {doc}));
        case 12: return txt(uno(t("SELECT SALI_NOMTERC FROM SALIDAS WHERE SALI_ID = ?"), {doc}));
        default: return Valor::nada();
        }
    }
    // The sales-invoice items read the invoice: only for a loaded sales invoice.
    if (tipo != 31) return Valor::nada();
    if (nombre == QLatin1String("DIRECCION CLIENTE"))
        return txt(uno(t("SELECT T.TERC_DIR FROM FACTURAS F JOIN TERCEROS T ON T.TERC_NIT = F.TERC_NIT WHERE F.FACT_ID = ?"), {doc}));
    if (nombre == QLatin1String("CIUDAD CLIENTE"))
        return txt(uno(t("SELECT T.TERC_CIU FROM FACTURAS F JOIN TERCEROS T ON T.TERC_NIT = F.TERC_NIT WHERE F.FACT_ID = ?"), {doc}));
    if (nombre == QLatin1String("CANTIDAD DOCUMENTO"))
        return num(uno(t("SELECT FADE_CANT FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_ITEM = ?"), {doc, item}), false);
    // Sums the whole invoice, so it repeats on each label, unlike the item above, which reads one
    // line.
    if (nombre == QLatin1String("CANTIDAD TOTAL"))
        return num(uno(t("SELECT CAST(SUM(FADE_CANT) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE WHERE FACT_ID = ?"), {doc}), false);
    if (nombre == QLatin1String("UNIDAD DOCUMENTO"))
        return txt(uno(t("SELECT FADE_UNIDAD FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_ITEM = ?"), {doc, item}));
    return Valor::nada();
}

// Resolves a name in a fixed order: the three tables of label columns, the computed items, the
// items common to other prints, and last the document. The first match ends the search even when
// its value is empty, so a new name must not repeat one handled earlier.
Valor VocabularioRotulos::detalle(const QString &n, const ContextoImpresion &c)
{
    if (c.fila < 0 || c.fila >= m_filas.size()) return Valor::nada();
    const QVariantMap &f = m_filas[c.fila];
    auto col = [&](const char *k) { return f.value(QString::fromLatin1(k)); };
    // Text items straight from the label row.
    static const QHash<QString, QString> textos{
        {t("CODIGO"), t("ARTICULO")},       {t("DESCRIPCION"), t("DESCRIPCION")},
        {t("DESCRIPCION CORTA"), t("DESCCORTA")}, {t("CODIGO INVIMA"), t("INVIMA")},
        {t("FECHA"), t("FECHA")},           {t("GRUPO"), t("CODGRP")},
        {t("NOMBRE GRUPO"), t("NOMGRP")},   {t("SUBGRUPO"), t("COSUBG")},
        {t("NOMBRE SUBGRUPO"), t("NOMSUBG")}, {t("MARCA"), t("CODMARC")},
        {t("NOMBRE MARCA"), t("NOMMARC")},  {t("LISTA"), t("LISTAP")},
        {t("NOMBRE LISTA"), t("NOMLISTA")}, {t("PRECIO SIN FORMATO"), t("PRECIO")},
        {t("PORCENTAJE IVA"), t("PORIVA")}, {t("COSTO PROMEDIO"), t("COSTOP")},
        {t("ULTIMO COSTO"), t("UCOSTO")},   {t("COSTO PROMEDIO MAS IVA"), t("COSTOPMASIVA")},
        {t("ULTIMO COSTO MAS IVA"), t("UCOSTOMASIVA")}, {t("UNIDAD"), t("UNIDAD")},
        {t("UNIDAD ALTERNA 1"), t("UNIALT1")}, {t("UNIDAD ALTERNA 2"), t("UNIALT2")},
        {t("UNIDAD ALTERNA 3"), t("UNIALT3")}, {t("FACTOR UNIDAD 1"), t("FACUNI1")},
        {t("FACTOR UNIDAD 2"), t("FACUNI2")}, {t("FACTOR UNIDAD 3"), t("FACUNI3")},
        {t("BARRAS EAN"), t("BARRAS")},
    };
    // These get the currency format, weight and P.U.M. included. "PRECIO SIN FORMATO" reads the
    // same column as "PRECIO" but sits in the text table for that reason.
    static const QHash<QString, QString> monedas{
        {t("PRECIO"), t("PRECIO")},         {t("PRECIO1"), t("PRECIO1")},       {t("PRECIO2"), t("PRECIO2")},
        {t("PRECIO3"), t("PRECIO3")},       {t("PRECIO4"), t("PRECIO4")},       {t("TOTAL PRECIO1"), t("TotPrecio1")},
        {t("TOTAL PRECIO2"), t("TotPrecio2")}, {t("TOTAL PRECIO3"), t("TotPrecio3")}, {t("TOTAL PRECIO4"), t("TotPrecio4")},
        {t("PESO"), t("PESO")},             {t("P.U.M."), t("PUM")},            {t("PRECIO UNIDAD 1"), t("PREUNI1")},
        {t("PRECIO UNIDAD 2"), t("PREUNI2")}, {t("PRECIO UNIDAD 3"), t("PREUNI3")},
    };
    static const QHash<QString, QString> numeros{
        {t("CANTIDAD MINIMA 1"), t("CANTMIN1")}, {t("CANTIDAD MINIMA 2"), t("CANTMIN2")},
        {t("CANTIDAD MINIMA 3"), t("CANTMIN3")}, {t("CANTIDAD MINIMA 4"), t("CANTMIN4")},
        {t("CONSECUTIVO ARTICULO"), t("NROART")},
    };
    if (auto it = textos.find(n); it != textos.end()) return txt(f.value(*it));
    if (auto it = monedas.find(n); it != monedas.end()) return num(f.value(*it), true);
    if (auto it = numeros.find(n); it != numeros.end()) return num(f.value(*it), false);

    const QString articulo = texto(col("ARTICULO"));
    // The asterisks are the start and stop characters of Code 39, needed when the text is printed
    // with a bar code font.
    if (n == QLatin1String("CODIGO BARRAS")) return Valor::txt(t("*") + articulo + t("*"));
    if (n == QLatin1String("BARRAS")) return Valor::txt(t("*") + texto(col("BARRAS")) + t("*"));
    if (n == QLatin1String("FECHA LETRAS")) {
        const QDate d = col("FECHA").toDate();
        return d.isValid() ? Valor::txt(QLocale(QLocale::Spanish, QLocale::Colombia).toString(d, t("dddd, MMMM d, yyyy")))
                           : Valor::nada();
    }
    if (n == QLatin1String("LISTA2")) return Valor::txt(m_r.lista2_efectiva());
    if (n == QLatin1String("NOMBRE LISTA2")) {
        QVariant v;
        FbConnection::guarded(
            [&] { v = fdm->Velmora.scalar(t("SELECT LIPR_NOM FROM LISTA_PRECIOS WHERE LIPR_COD = ?"), {m_r.lista2_efectiva().toInt()}); });
        return txt(v);
    }
    if (n == QLatin1String("TEXTO FIJO")) return m_r.texto_fijo.isEmpty() ? Valor::nada() : Valor::txt(m_r.texto_fijo);
    if (n == QLatin1String("FECHA IMPRESION")) return Valor::txt(fdm->hoy().toString(t("yyyy/MM/dd")));
    if (n == QLatin1String("HORA IMPRESION")) return Valor::txt(fdm->ahora().time().toString(t("HH:mm:ss")));
    if (n == QLatin1String("FECHA REGISTRO") || n == QLatin1String("HORA REGISTRO") || n == QLatin1String("USUARIO REGISTRO")) {
        const QString c2 = n == QLatin1String("FECHA REGISTRO") ? t("AUDI_FECHA")
                           : n == QLatin1String("HORA REGISTRO") ? t("AUDI_HORA")
                                                                 : t("AUDI_USUARIO");
        QVariant v;
        FbConnection::guarded([&] {
            // Reads the latest insert record of the article, so if a code was recorded as new more
            // than once, the last time counts.
            v = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 %1 FROM AUDITORIA WHERE TIDO_COD = 101 AND AUDI_OPER = 'I' AND "
                                                   "AUDI_COD = ? ORDER BY AUDI_ID DESC")
                                        .arg(c2),
                                    {articulo});
        });
        // texto() gives a fixed format to dates but not to times, so a time is formatted here.
        if (v.metaType().id() == QMetaType::QTime) return Valor::txt(v.toTime().toString(t("HH:mm:ss")));
        return txt(v);
    }
    // With branch 0 this is skipped and the name goes on to the common items below.
    if ((n == QLatin1String("DIR COMPANIA") || n == QLatin1String("TELS COMPANIA")) && fdm->sucursal != 0) {
        QVariant v;
        FbConnection::guarded([&] {
            v = fdm->Velmora.scalar(QStringLiteral("SELECT %1 FROM SUCURSALES WHERE SUCU_ID = ?")
                                        .arg(n == QLatin1String("DIR COMPANIA") ? t("SUCU_DIRECCION") : t("SUCU_TELEFONOS")),
                                    {fdm->sucursal});
        });
        return txt(v);
    }
    if (n == QLatin1String("IMAGEN BARRAS INTERNO")) {
        if (articulo.isEmpty()) return Valor::nada();
        // Drawn as a Code 39 image, so the code goes in without the asterisks of the text item.
        Valor v = Valor::barras(articulo);
        v.code39 = true;
        // A hundredth of an inch per module: two dots or more at the printers' resolutions.
        v.modulo_pulgadas = 0.01;
        v.alto_pulgadas = 0.5;
        return v;
    }
    if (n == QLatin1String("CODIGO QR") || n == QLatin1String("CODIGO QR EMPRESA")) {
        const bool empresa = n == QLatin1String("CODIGO QR EMPRESA");
        const QString s = empresa ? fdm->configuracion(t("GENERAL"), t("GENERAL"), t("URL PARA QR EMPRESA")) : texto_qr(f);
        if (s.isEmpty()) return Valor::nada();
        Valor v = Valor::qr(s);
        const DatoFormato *d = m_f.dato(n);
        v.ancho = d ? d->lon.value_or(0) : 0;
        // The code fills the top of a box 250 wide by 270 high: the item's length across and, down,
        // its size (the company's code: its length again).
        const int alto = d ? (empresa ? d->lon.value_or(0) : d->fsize.value_or(0)) : 0;
        // Multiplies before dividing because this is integer arithmetic: a size of 54 gives 54 *
        // 250 / 270 = 50, whereas 250 / 270 first would give 0. An item absent from the format
        // gives 0.
        v.alto = alto * 250 / 270;
        return v;
    }
    if (n == QLatin1String("LOGO COMPANIA")) return Valor::nada(); // drawn once, before the labels
    if (auto v = ItemsComunes::valor(n, fdm->Velmora, 0, 0, c.pagina)) return *v;
    return documento(n, f);
}

// Works on an object of its own, so the rows and texts of an open labels window are not touched.
// The hand-over is consumed by the load, and a second call finds nothing left of it.
TImprArticulo::Resultado TImprArticulo::imprima_pdf_traspasos()
{
    TImprArticulo rotulos;
    rotulos.cargue_traspasos();
    // With no active prefix this is empty, and imprima() then shows its message and returns
    // SinPrefijo.
    rotulos.prefijo = prefijos().value(0);
    rotulos.lista1 = lista_predeterminada();
    rotulos.pdf_automatico = true;
    return rotulos.imprima();
}
