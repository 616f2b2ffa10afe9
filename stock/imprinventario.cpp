/*
 * Loads a stock document's print rows and runs one print job over them, while the derived kind
 * supplies queries, title and options through virtual methods. The constructors only register item
 * names; their values are worked out when the engine asks for them. cargue has to come before
 * imprima, because it leaves the rows, sums, annulled flag and branch data that imprima,
 * encabezado and the item lambdas read. imprima then assembles the job in a fixed order, runs it
 * and keeps its page count and report. cifras separately describes how the printed totals relate
 * to each other and to the stored lines.
 */
#include "stock/imprinventario.h"

#include "platform/apppath.h"
#include "platform/fbconnection.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"
#include "catalog/dmart.h"
#include "stock/dminv.h"

#include <QDate>
#include <QFont>
#include <QLocale>
#include <QPainter>


// The shared names are registered before the derived constructor's body runs, so a kind adds its
// own after them. The kind's queries are pure virtual and cannot be called from here, which is why
// reading waits for cargue.
ImpresionInventario::ImpresionInventario(FbConnection &conn, int tipo, qint64 id) : ImpresionDocumento(conn, tipo, id)
{
    vocabulario_comun();
}

QString ImpresionInventario::prefijo() const
{
    // The column is virtual because not every kind's rows call it PREF; ImprCompAjuste uses PREF1.
    // Without rows the prefix is empty.
    return m_filas.isEmpty() ? QString() : m_filas.first().value(columna_prefijo()).toString().trimmed();
}

OpcionesMotor ImpresionInventario::opciones() const
{
    return VariantesMotor::inventario();
}

void ImpresionInventario::cargue()
{
    lea_filas(consulta_filas(), parametros_filas());
    // Reset first, or a second cargue would add to the old sums. Lines with CANT 2 and 3 leave
    // m_sumCant at 5.
    m_sumIva = m_sumCant = 0;
    // m_lineas must not exceed the size of m_filas, since at() accepts no index past the end.
    for (int i = 0; i < m_lineas; ++i) {
        m_sumIva += numero(m_filas.at(i), QStringLiteral("IVAMONTO"));
        m_sumCant += numero(m_filas.at(i), QStringLiteral("CANT"));
    }
    const QString anulado = consulta_anulado();
    // An empty query means the kind has no annulment, and the database is not asked. Only exactly
    // "S" counts as annulled; a null flag reads as empty text and gives false.
    m_anulado = !anulado.isEmpty() && m_conn.scalar(anulado, {m_id}).toString() == QLatin1String("S");
    m_sucursal.clear();
    // Read only when the variant wants branch data and the user has a branch. Otherwise the list
    // stays empty, which is how encabezado knows to use the main company. The columns must keep
    // the order name, address, phones, because encabezado picks them by index.
    if (m_variante.compania_sucursal && fdm && fdm->sucursal != 0)
        m_sucursal = m_conn.selectRow(
            QStringLiteral("SELECT SUCU_NOMBRE, SUCU_DIRECCION, SUCU_TELEFONOS FROM SUCURSALES WHERE SUCU_ID = ?"), {fdm->sucursal});
    // con_contabilidad is virtual, so a kind can refuse the voucher whatever its variant says, as
    // ImprOrdenInv does.
    lea_contables(con_contabilidad() ? QStringList{QStringLiteral("C"), QStringLiteral("N")} : QStringList());
}

TrabajoImpresion::Resultado ImpresionInventario::imprima(bool prefijo_base)
{
    // Set before the job is built, since both the job and the layout lookup further down use it.
    m_prefijoFormato = prefijo_base ? QStringLiteral("0000") : prefijo();
    // The copy name shows the count before this run.
    m_copia = fdminv ? fdminv->nombre_copia(m_tipo, m_id) : TrabajoImpresion::nombre_copia(m_conn, m_tipo, m_id);
    TrabajoImpresion t(m_conn, m_tipo, m_prefijoFormato, *this);
    // The options come first and the variant is applied over them; the other way round, this
    // assignment would wipe out the variant's changes. The stamp is appended later for the same
    // reason.
    t.opciones = opciones();
    VariantesMotor::aplique(t.opciones, m_variante);
    if (m_anulado) {
        // carpeta has to be set by the caller before the run for the picture to be found there.
        QImage marca(AppPath::join(carpeta, QStringLiteral("\\anulado.bmp")));
        // Without the picture the document still must not print as a valid one.
        t.opciones.marcas_imagen << (marca.isNull() ? marca_anulado() : marca);
    }
    // The preview needs both fdm and a setting of exactly "SI"; in any other case the flag is
    // false.
    t.previsualizar = fdm && fdm->configuracion(fdm->modulo, QStringLiteral("GENERAL"),
                                                QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
    t.archivo_pdf = archivo_pdf;
    t.titulo = titulo();
    // A variant that does not count copies leaves contar_copia unset, though NOMBRE COPIA still
    // gets its text above.
    if (m_variante.cuenta_copias)
        t.contar_copia = TrabajoImpresion::contador_copias(m_conn, QStringLiteral("INVENTARIO"), m_tipo, m_id);
    // Worked out before the run and captured by value, because this local is gone if the job calls
    // the hook after imprima returns.
    const QString titulo_vista = m_variante.vista_propia ? titulo_paginas() : QString();
    t.preparar = [this, titulo_vista](SistemaReporte &s) {
        // The program's preview is headed with the report; the engine's keeps its own caption.
        if (!titulo_vista.isEmpty()) s.titulo_vista = titulo_vista;
        // The caller's hook runs last, so it can override the preview title. The test is needed
        // because calling an empty std::function throws.
        if (preparar) preparar(s);
    };
    // The layout is read here to learn its printer before the run, then handed to the job. A blank
    // printer name leaves nombre_impresora as it was.
    if (m_variante.impresora_por_nombre) {
        const std::optional<Formato> f = Formato::cargue(m_conn, m_tipo, m_prefijoFormato);
        if (f && !f->impresora.trimmed().isEmpty()) t.nombre_impresora = f->impresora.trimmed();
        t.tome_formato(f);
    }
    // The kind adjusts the job after all the common settings, so its values win.
    ajuste(t);
    const auto r = t.imprima();
    // Pages and report are stored before despues_imprimir, so the kind's hook sees those of this
    // run. The hook is called whatever the result and has to check it itself.
    m_paginas = t.paginas();
    m_sistema = t.sistema();
    despues_imprimir(r);
    return r;
}

QImage ImpresionInventario::marca_anulado()
{
    return ImpresionDocumento::marca_anulado();
}

// Answers the company items and, if the variant asks for it, the logo's size; every other name
// goes to the base class.
Valor ImpresionInventario::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    // The positions matter: 0 name, 1 address, 2 phones, the same order as the branch columns read
    // in cargue.
    static const QStringList compania = {QStringLiteral("NOMBRE COMPANIA"), QStringLiteral("DIR COMPANIA"),
                                         QStringLiteral("TELS COMPANIA")};
    const int i = int(compania.indexOf(nombre));
    if (i >= 0) {
        QString t;
        // Once branch data is loaded, a blank branch field prints nothing; it does not fall back
        // to the company's value.
        if (!m_sucursal.isEmpty()) t = m_sucursal.value(i).toString().trimmed();
        else if (principal)
            t = i == 0 ? principal->nombre_compania : i == 1 ? principal->direccion_compania : principal->telefonos_compania;
        return t.isEmpty() ? Valor::nada() : Valor::txt(t);
    }
    if (m_variante.logo_tamano_propio && nombre == QLatin1String("LOGO COMPANIA")) {
        Valor v = ImpresionDocumento::encabezado(nombre, c);
        // Without a picture there is nothing to measure, so the base value goes back unchanged.
        if (v.tipo != Valor::Imagen || v.imagen.isNull()) return v;
        // Its own size: the picture's pixels at its resolution (96 dpi when it names none).
        const auto ppp = [](int puntos_metro) { return puntos_metro > 0 ? puntos_metro * 0.0254 : 96.0; };
        // A logo 600 pixels wide at 11811 dots per metre has about 300 dots per inch and prints 2
        // inches wide. Width and height use their own resolutions, so pixels that are not square
        // keep their proportions.
        v.ancho_pulgadas = v.imagen.width() / ppp(v.imagen.dotsPerMeterX());
        v.alto_pulgadas = v.imagen.height() / ppp(v.imagen.dotsPerMeterY());
        return v;
    }
    return ImpresionDocumento::encabezado(nombre, c);
}

// ---- vocabulary ------------------------------------------------------------------------------

void ImpresionInventario::vocabulario_comun()
{
    using V = Valor;
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    // Header.
    cabecera(QStringLiteral("PREFIJO"), T, QStringLiteral("PREF"));
    cabecera(QStringLiteral("NUMERO"), T, QStringLiteral("NUMERO"));
    // Prefix and number between asterisks, the start and stop marks of Code 39: "EN" and 25 give
    // "*EN25*".
    cabecera(QStringLiteral("NUMERO COMPLETO BARRAS"), [](const FilaImpresion &f) {
        return V::txt(QLatin1Char('*') + texto(f.value(QStringLiteral("PREF"))) + texto(f.value(QStringLiteral("NUMERO"))) +
                      QLatin1Char('*'));
    });
    cabecera(QStringLiteral("FECHA"), T, QStringLiteral("FECHA"));
    cabecera(QStringLiteral("FECHA LETRAS"), [](const FilaImpresion &f) {
        const QDate d = f.value(QStringLiteral("FECHA")).toDate();
        // A missing or unreadable date prints nothing.
        if (!d.isValid()) return V::nada();
        return V::txt(QLocale(QLocale::Spanish, QLocale::Colombia).toString(d, QStringLiteral("dddd, MMMM d, yyyy")));
    });
    cabecera(QStringLiteral("CONCEPTO"), T, QStringLiteral("CONCEPTO"));
    cabecera(QStringLiteral("REFERENCIA"), T, QStringLiteral("REFER"));
    cabecera(QStringLiteral("TOTAL DOCUMENTO"), N, QStringLiteral("TOTALDOC"));
    cabecera(QStringLiteral("CONSUMO DOCUMENTO"), N, QStringLiteral("CONSUMODOC"));
    cabecera(QStringLiteral("TOTAL MAS CONSUMO"), N, QStringLiteral("TOTALMASIMP"));
    cabecera(QStringLiteral("VOLUMEN TOTAL"), N, QStringLiteral("VOLUMTOT"));
    cabecera(QStringLiteral("PESO TOTAL"), N, QStringLiteral("PESOTOT"));
    // The lambda reads the member when the item is printed. Registration happens in the
    // constructor, where the sum is still 0, so capturing its value would print 0.
    cabecera(QStringLiteral("SUMA CANTIDADES"), [this](const FilaImpresion &) { return V::numero(m_sumCant); });
    cabecera(QStringLiteral("OBSERVACIONES"), T, QStringLiteral("OBS"));
    // imprima sets m_copia just before the job is built, so this too must be read late.
    cabecera(QStringLiteral("NOMBRE COPIA"), [this](const FilaImpresion &) { return V::txt(m_copia); });
    cabecera(QStringLiteral("PAGINAS TOTALES"), T, QStringLiteral("PAGTOTAL"));
    cabecera(QStringLiteral("NUMERO DE ITEMS"), N, QStringLiteral("NUMITEMS"));

    // Lines.
    linea(QStringLiteral("ARTICULO"), T, QStringLiteral("ARTICULO"));
    linea(QStringLiteral("COD_ARTICULO"), T, QStringLiteral("CODBAR"));
    linea(QStringLiteral("DESCRIPCION COMP"), T, QStringLiteral("ARTIDES"));
    linea(QStringLiteral("CANTIDAD"), N, QStringLiteral("CANT"));
    linea(QStringLiteral("UNIDAD"), T, QStringLiteral("UNIDAD"));
    linea(QStringLiteral("BODEGA ITEM"), T, QStringLiteral("BODITEM"));
    linea(QStringLiteral("STAND ITEM"), T, QStringLiteral("STAND"));
    linea(QStringLiteral("IVA PORC"), N, QStringLiteral("IVAPORC"));
    linea(QStringLiteral("IVA MONTO"), M, QStringLiteral("IVAMONTO"));
    linea(QStringLiteral("PRECIO"), M, QStringLiteral("PRECIO"));
    linea(QStringLiteral("TOTAL"), M, QStringLiteral("TOTAL"));
    linea(QStringLiteral("LOTE"), T, QStringLiteral("LOTE"));
    linea(QStringLiteral("LOTE VENCE"), T, QStringLiteral("LOTEVENCE"));
    linea(QStringLiteral("SERIALES"), T, QStringLiteral("SERIALES"));
    linea(QStringLiteral("VOLUMEN UNIT"), N, QStringLiteral("VOLUMUNIT"));
    linea(QStringLiteral("PESO UNIT"), N, QStringLiteral("PESOUNIT"));
    linea(QStringLiteral("ARTICULO INVIMA"), T, QStringLiteral("INVIMA"));
    linea(QStringLiteral("ARTICULO IUM"), T, QStringLiteral("IUM"));
    linea(QStringLiteral("ARTICULO CUM"), T, QStringLiteral("CUM"));
    // The factor belongs to the pair of article and unit, so both go into the query.
    linea(QStringLiteral("FACTOR CANTIDAD"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT UNAR_FACCAN FROM UNIDAD_ARTICULO WHERE ARTI_COD = ? AND UNAR_UNIDAD = ?"),
                      {f.value(QStringLiteral("ARTICULO")), f.value(QStringLiteral("UNIDAD"))});
    });
    // Takes an active code for the line's own unit. FIRST 1 with the ordering makes the choice
    // repeatable when there are several.
    linea(QStringLiteral("ARTICULO BARRAS"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = ? AND COBA_UNIDAD = ? "
                                     "AND COBA_ACTIVO = 'S' ORDER BY COBA_COD"),
                      {f.value(QStringLiteral("ARTICULO")), f.value(QStringLiteral("UNIDAD"))});
    });
    // Columns of the article itself; the risk level maps to its text in the query.
    const struct
    {
        // expresion is SQL text, a column or a CASE. A risk level of 2 prints "IIA RIESGO
        // MODERADO"; one outside 1 to 5 gives null, as the CASE has no ELSE.
        const char *nombre, *expresion;
    } articulo[] = {
        {"ARTICULO NIVEL RIESGO", "CASE ARTI_NIVRIES WHEN 1 THEN 'I RIESGO BAJO' WHEN 2 THEN 'IIA RIESGO MODERADO' "
                                  "WHEN 3 THEN 'IIB ALTO RIESGO' WHEN 4 THEN 'III MUY ALTO RIESGO' WHEN 5 THEN 'NO APLICA' END"},
        {"ARTICULO INVIMA RIESGO", "ARTI_INVRIES"},
        {"ARTICULO CODIGO ATC", "ARTI_CODATC"},
        {"ARTICULO CONTROLADO", "ARTI_MEDCONTR"},
        {"ARTICULO REGULADO", "ARTI_MEDREGUL"},
        {"ARTICULO VALOR REGULADO", "ARTI_VRREGUL"},
        {"ARTICULO DESC. ADICIONAL", "ARTI_OBS"},
        {"ARTICULO DESCRIPCION CORTA", "ARTI_DESCORTA"},
    };
    for (const auto &a : articulo) {
        // A column cannot be a bound parameter, so the expression is spliced in from the fixed
        // table above, while the article code stays bound.
        const QString sql = QStringLiteral("SELECT %1 FROM ARTICULO WHERE ARTI_COD = ?").arg(QString::fromLatin1(a.expresion));
        // sql is captured by value because it ends with each pass of the loop, long before the
        // item is printed.
        linea(QString::fromLatin1(a.nombre), [this, sql](const FilaImpresion &f) { return busque(sql, {f.value(QStringLiteral("ARTICULO"))}); });
    }
}

// Called from the constructors of kinds whose rows carry these columns; it only registers names,
// so it can run before cargue.
void ImpresionInventario::vocabulario_tercero_bodega()
{
    cabecera(QStringLiteral("TERCERO"), Valor::Texto, QStringLiteral("NOMTERCERO"));
    cabecera(QStringLiteral("BODEGA"), Valor::Texto, QStringLiteral("NOMBODEGA"));
    cabecera(QStringLiteral("COD BODEGA"), Valor::Texto, QStringLiteral("CODBODEGA"));
    cabecera(QStringLiteral("IVA TOTAL"), [this](const FilaImpresion &) { return Valor::numero(m_sumIva); });
    // TOTALDOC 1000 with line VAT of 190 gives 1190. It adds m_sumIva, not the IVA TOTAL item, so
    // a kind that registers that name again, as ImprOrdenInv does, does not change this sum.
    cabecera(QStringLiteral("TOTAL MAS IVA"), [this](const FilaImpresion &f) {
        return Valor::numero(TfdmArt::fijo4(numero(f, QStringLiteral("TOTALDOC")) + m_sumIva));
    });
}

void ImpresionInventario::vocabulario_ultimo_costo()
{
    // Adds up TOTALULT over the lines when the item is printed, so the kind's rows must carry that
    // column.
    cabecera(QStringLiteral("SUMA TOTAL ULTIMO"), [this](const FilaImpresion &) {
        return Valor::numero(TfdmArt::fijo4(suma_lineas(QStringLiteral("TOTALULT"))));
    });
    linea(QStringLiteral("ULTIMO COSTO"), Valor::Numero, QStringLiteral("ULTIMO"));
    linea(QStringLiteral("TOTAL ULTIMO"), Valor::Moneda, QStringLiteral("TOTALULT"));
}


CifrasImpresion ImpresionInventario::cifras() const
{
    CifrasImpresion c;
    // Each pair names a line item and the header item that holds its sum.
    c.sumas = {{QStringLiteral("TOTAL"), QStringLiteral("TOTAL DOCUMENTO")}, {QStringLiteral("IVA MONTO"), QStringLiteral("IVA TOTAL")}};
    c.subtotal = QStringLiteral("TOTAL DOCUMENTO");
    // Subtotal plus these gives the total: 1000 net, 190 VAT and 80 consumption tax make 1270.
    c.mas = {QStringLiteral("IVA TOTAL"), QStringLiteral("CONSUMO DOCUMENTO")};
    c.total = QStringLiteral("TOTAL MAS CONSUMO");
    // The stored lines' sums, where the kind's lines carry them.
    const TipoDocumento &k = TipoDocumento::de(m_tipo);
    const QString d = k.raiz_detalle;
    // A kind without a detail table keeps only the relations between printed items, with no stored
    // sums to compare.
    if (k.detalle.isEmpty() || d.isEmpty()) return c;
    const QStringList columnas = m_conn.columns(k.detalle);
    // Adds a stored sum only when the detail table has all the columns it needs, so a kind lacking
    // one gets no query that would fail.
    auto suma = [&](const QString &item, const QStringList &cols, const QString &expresion) {
        for (const QString &col : cols)
            if (!columnas.contains(d + QLatin1Char('_') + col)) return;
        // Each @ becomes the table's column root: with root ENDE, "@CANT * @CONSUMO" turns into
        // "ENDE_CANT * ENDE_CONSUMO". COALESCE makes a document without lines sum to 0, not null.
        c.columnas.append({item, QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ?")
                                     .arg(QString(expresion).replace(QStringLiteral("@"), d + QLatin1Char('_')), k.detalle, k.columna_id)});
    };
    // The stored TOTAL column answers for the grand total, whereas the printed TOTAL of the lines
    // adds up to TOTAL DOCUMENTO.
    suma(QStringLiteral("TOTAL MAS CONSUMO"), {QStringLiteral("TOTAL")}, QStringLiteral("@TOTAL"));
    suma(QStringLiteral("IVA TOTAL"), {QStringLiteral("IVAMONTO")}, QStringLiteral("@IVAMONTO"));
    // Consumption tax is stored per unit, so it is multiplied by the quantity: 4 units at 20 add
    // 80.
    suma(QStringLiteral("CONSUMO DOCUMENTO"), {QStringLiteral("CANT"), QStringLiteral("CONSUMO")}, QStringLiteral("@CANT * @CONSUMO"));
    return c;
}
