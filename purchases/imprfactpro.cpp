/*
 * Prints one import invoice by joining its database rows to a report template. Either constructor
 * fixes the id and the template and reads the rows once through lea; prepare then reloads the
 * template and fills in data, company name and header parameters, and imprima draws the result.
 * Rows are not read again between prints, so a later change to the invoice needs a new object.
 * cifras stands apart: it only describes how the printed figures must agree.
 */
#include "purchases/imprfactpro.h"

#include "platform/apppath.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "purchases/dmimport.h"
#include "shell/dm.h"
#include "shell/principal.h"

namespace {
QString carpeta_fp(const QString &c)
{
    // An explicit folder wins; otherwise the application's folder is used, or an empty path when
    // there is no principal.
    if (!c.isEmpty()) return c;
    return principal ? principal->Diraplicacion() : QString();
}
} // namespace

TImprFactpro::TImprFactpro() : m_plantilla(QString(), QByteArray())
{
    if (fdmimport) {
        // Empty or non-numeric text converts to 0, which lea treats as no invoice. The field is
        // cleared next so that a later print does not pick up the same id.
        m_id = fdmimport->id_factpro_imprimir.toLongLong();
        fdmimport->id_factpro_imprimir.clear();
    }
    m_plantilla = PlantillaReporte(ruta_plantilla(carpeta_fp({})), plantilla_predeterminada());
    lea();
}

TImprFactpro::TImprFactpro(qint64 id, const QString &carpeta)
    : m_id(id), m_plantilla(ruta_plantilla(carpeta_fp(carpeta)), plantilla_predeterminada())
{
    lea();
}

QString TImprFactpro::ruta_plantilla(const QString &carpeta)
{
    return AppPath::join(carpeta, QStringLiteral("\\importacion\\reportes\\factpro.fr3"));
}

void TImprFactpro::lea()
{
    // Cleared first, so an id of 0 or less, or a query that fails, leaves no rows.
    m_filas.clear();
    if (m_id <= 0) return;
    FbConnection::guarded([&] {
        m_filas = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_FACTPRO(?)"), {m_id});
    });
}

QByteArray TImprFactpro::plantilla_predeterminada()
{
    // The "datos" name must match the one prepare registers, and each "campo" is a column of the
    // rows. Names in braces, such as {TOTALFAC}, are header values, except {Memo2}, the text that
    // receives the company name.
    return QByteArrayLiteral(R"({
  "datos": "frxDBDataset1",
  "titulo": "{Memo2}",
  "textos": {"Memo2": ""},
  "subtitulos": ["FACTURA DE IMPORTACIÓN {PREF} {NUMERO}   Fecha: {FECHA}   Vence: {VENCE}",
                 "Proveedor: {NIT} {NOMTERCERO}",
                 "Moneda: {MONEDA}   TRM: {TRM}   Importación: {IMPORTA}   Orden: {PEDIDO}"],
  "columnas": [
    {"titulo": "Item", "campo": "ITEM", "ancho": 0.4, "alineacion": "derecha"},
    {"titulo": "Código", "campo": "CODBAR", "ancho": 1.0},
    {"titulo": "Descripción", "campo": "ARTIDES", "ancho": 2.1, "memo": true},
    {"titulo": "Cantidad", "campo": "CANT", "ancho": 0.7, "alineacion": "derecha", "decimales": 2, "suma": true},
    {"titulo": "Unidad", "campo": "UNIDAD", "ancho": 0.5},
    {"titulo": "Pr.Unit.ME", "campo": "PRUNITMON", "ancho": 0.8, "alineacion": "derecha", "decimales": 4},
    {"titulo": "Impuestos", "campo": "IVAITMONTO", "ancho": 0.9, "alineacion": "derecha", "decimales": 2, "suma": true},
    {"titulo": "Total", "campo": "TOTAL", "ancho": 1.1, "alineacion": "derecha", "decimales": 2, "suma": true}
  ],
  "pie": "FOB: {FOB}   Gastos: {TOTGASTOS}   Subtotal: {SUBTOTAL}   IVA: {IVAMONTO}   Total factura: {TOTALFAC}"
})");
}

PlantillaReporte &TImprFactpro::prepare()
{
    m_plantilla.cargue();
    m_plantilla.registre_datos(QStringLiteral("frxDBDataset1"), m_filas);
    // The company's name goes where the template keeps a text "Memo2"; a template without it
    // prints without the name.
    m_plantilla.fije_texto(QStringLiteral("Memo2"),
                           fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QStringLiteral("NOMBRE COMPANIA")));
    ReporteBandas &r = m_plantilla.reporte();
    // The header is repeated on every row, so the first one is enough. With no rows, no header
    // parameter is set.
    if (!m_filas.isEmpty())
        for (auto it = m_filas.first().cbegin(); it != m_filas.first().cend(); ++it) {
            const QVariant &v = it.value();
            // Numbers are told apart by their variant type: a double TRM is formatted with 4, a
            // double TOTALFAC with 2, and text or dates with -1.
            const int t = v.metaType().id();
            r.parametros.insert(it.key(), t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int
                                              ? ReporteBandas::valor(v, it.key() == QLatin1String("TRM") ? 4 : 2)
                                              : ReporteBandas::valor(v, -1));
        }
    return m_plantilla;
}

SistemaReporte::Resultado TImprFactpro::imprima(const std::function<void(SistemaReporte &)> &preparar)
{
    PlantillaReporte &p = prepare();
    SistemaReporte s;
    s.destino_predeterminado = SistemaReporte::Vista;
    s.destino = SistemaReporte::Vista;
    s.titulo_trabajo = QStringLiteral("Impresión de factura");
    // Runs after the defaults above, so the caller's choice of destination prevails.
    if (preparar) preparar(s);
    const auto r = s.ejecute([&](ReportCanvas &c) { p.dibuje(c); });
    // Any result other than Fallo empties the error left by an earlier attempt.
    m_error = r == SistemaReporte::Fallo ? s.error() : QString();
    return r;
}

CifrasImpresion TImprFactpro::cifras()
{
    CifrasImpresion c;
    // Each pair is a line field and the header figure its sum must reach. With SUBTOTAL 1000,
    // IVAMONTO 190 and TOTCONSUMO 0, TOTALFAC must be 1190.
    c.sumas = {{QStringLiteral("TOTAL"), QStringLiteral("TOTAL")},
               {QStringLiteral("IVAITMONTO"), QStringLiteral("IVAITMONTO")},
               {QStringLiteral("TOTAL"), QStringLiteral("TOTALFAC")},
               {QStringLiteral("IVAITMONTO"), QStringLiteral("IVAMONTO")},
               {QStringLiteral("CONSUMO"), QStringLiteral("TOTCONSUMO")}};
    c.subtotal = QStringLiteral("SUBTOTAL");
    c.mas = {QStringLiteral("IVAMONTO"), QStringLiteral("TOTCONSUMO")};
    c.total = QStringLiteral("TOTALFAC");
    const auto columna = [](const char *col) {
        return QStringLiteral("SELECT COALESCE(%1, 0) FROM FACTURA_PROFORMA WHERE FAPO_ID = ?").arg(QLatin1String(col));
    };
    c.columnas = {{QStringLiteral("TOTALFAC"), columna("FAPO_TOTAL")},
                  {QStringLiteral("IVAMONTO"), columna("FAPO_IVAMONTO")},
                  {QStringLiteral("IVAITMONTO"), columna("FAPO_IVAMONTO")},
                  {QStringLiteral("TOTGASTOS"), columna("FAPO_TOTGTOS")},
                  {QStringLiteral("FOB"), columna("FAPO_FOB")}};
    return c;
}
