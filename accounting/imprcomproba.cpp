/*
 * Turns one accounting voucher into a print job. The constructor registers the named values a
 * stored layout can ask for, cargue reads the rows and derives the sums and two extra columns, and
 * imprima picks the stored layout or the banded report by looking at the first row. Whichever
 * route runs a job leaves its SistemaReporte in m_sistema, and sistema() and paginas() answer from
 * there. cargue has to come before imprima, because without rows the print ends at once as
 * SinComprobante.
 */
#include "accounting/imprcomproba.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/formato.h"
#include "printing/trabajoimpresion.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"

#include <QFile>

namespace {
// A null value becomes an empty string and padding around a code is cut, so the results can be
// compared directly with literals such as "S" and tested with isEmpty.
QString txt(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}
} // namespace

ImpresionComprobante::ImpresionComprobante(FbConnection &conn, qint64 id, bool niif)
    : ImpresionDocumento(conn, 1, id), m_niif(niif)
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    const struct
    {
        const char *nombre, *columna;
    } cabeceras[] = {{"TIPO", "TIPO"},       {"NOMBRE TIPO", "NOMTIPO"},       {"PREFIJO", "PREF"},
                     {"NUMERO", "NUMERO"},   {"FECHA", "FECHA"},               {"CONCEPTO", "CONCEPTO"},
                     {"REFERENCIA", "REFER"}, {"ENCABEZADO NIT", "NITENC"},     {"ENCABEZADO NOMBRE", "NOMENC"},
                     {"OBSERVACIONES", "OBS"}};
    for (const auto &c : cabeceras) cabecera(QString::fromLatin1(c.nombre), T, QString::fromLatin1(c.columna));
    // The two totals are read through this when the item is evaluated, not when it is registered.
    // Both sums are still 0 here; cargue fills them later.
    cabecera(QStringLiteral("TOTAL DEBITOS"), [this](const FilaImpresion &) { return Valor::moneda(m_sumDb); });
    cabecera(QStringLiteral("TOTAL CREDITOS"), [this](const FilaImpresion &) { return Valor::moneda(m_sumCr); });
    cabecera(QStringLiteral("MONTO COMPROBANTE"), M, QStringLiteral("MONTO"));
    cabecera(QStringLiteral("MONTO LETRAS"), [](const FilaImpresion &f) {
        const QVariant m = f.value(QStringLiteral("MONTO"));
        if (m.isNull() || !fdm) return Valor::nada();
        return Valor::txt(fdm->numero_a_letras(m.toDouble()));
    });

    const struct
    {
        const char *nombre, *columna;
    } textos[] = {
        {"ITEM", "ITEM"},
        {"CUENTA", "CUENTA"},
        {"NOMBRE CUENTA", "NOMCUENTA"},
        {"NIT TERCERO", "NIT"},
        {"NOMBRE TERCERO", "NOMTERCERO"},
        {"CENTRO COSTO", "PROYECTO"},
        {"SUBCENTRO COSTO", "CENTRO"},
        {"NOMBRE CENTRO COSTO", "NOMPROY"},
        {"NOMBRE SUBCEBTRO COSTO", "NOMCENT"},
        {"CONCEPTO ITEM", "ITCONCEPTO"},
        {"ARTICULO", "ARTICULO"},
        {"DESCRIPCION ARTICULO", "NOMARTIC"},
        {"DOCUMENTO ITEM", "NUMDOC"},
        {"DOCUMENTO APLICACION", "NUMAPLICA"},
        {"DOCUMENTO VENCE", "VENCE"},
    };
    for (const auto &l : textos) linea(QString::fromLatin1(l.nombre), T, QString::fromLatin1(l.columna));
    const struct
    {
        const char *nombre, *columna;
    } cifras[] = {{"DEBITO ITEM", "DEBITO"}, {"CREDITO ITEM", "CREDITO"}, {"NETO ITEM", "NETO"},
                  {"BASE ITEM", "BASE"},     {"PORCENTAJE ITEM", "PORC"}};
    for (const auto &l : cifras) linea(QString::fromLatin1(l.nombre), N, QString::fromLatin1(l.columna));
    linea(QStringLiteral("REFERENCIA ITEM"), [](const FilaImpresion &f) {
        // A number prints as a number; a reference that is not one prints as it is.
        const QString r = txt(f.value(QStringLiteral("ITREFER")));
        bool ok = false;
        r.toDouble(&ok);
        return ok ? Valor::numero(r) : Valor::txt(r);
    });
}

// One pass over the rows adds NETO and CENTROS to each and accumulates the totals. NETO serves the
// layout item "NETO ITEM", CENTROS the cost centre column of the banded report.
void ImpresionComprobante::cargue()
{
    lea_filas(m_niif ? QStringLiteral("SELECT * FROM IMPR_COMPROBANTE_NIIF(?)") : QStringLiteral("SELECT * FROM IMPR_COMPROBANTE(?)"),
              {m_id});
    // Restarting from 0 lets cargue be called again without adding to the sums of the earlier
    // read.
    m_sumDb = m_sumCr = 0;
    for (FilaImpresion &m : m_filas) {
        const double db = m.value(QStringLiteral("DEBITO")).toDouble(), cr = m.value(QStringLiteral("CREDITO")).toDouble();
        // A debit of 150 gives 150 and a credit of 40 gives -40. A row without ITEM gets a null
        // instead of a 0, yet its debit and credit still enter the sums.
        m.insert(QStringLiteral("NETO"), m.value(QStringLiteral("ITEM")).isNull() ? QVariant() : QVariant(db - cr));
        // The cost centre and subcentre in one column of the template.
        const QString centro = txt(m.value(QStringLiteral("PROYECTO"))), sub = txt(m.value(QStringLiteral("CENTRO")));
        // "10" and "02" become "10-02"; with no subcentre the centre stands alone, without a
        // trailing dash.
        m.insert(QStringLiteral("CENTROS"), sub.isEmpty() ? centro : centro + QLatin1Char('-') + sub);
        m_sumDb += db;
        m_sumCr += cr;
    }
}

// The first row decides for the whole voucher. Before cargue, or when nothing was found, the
// answer is false, and cifras then names the report's fields.
bool ImpresionComprobante::por_formato() const
{
    return !m_filas.isEmpty() && txt(m_filas.first().value(QStringLiteral("FTO"))) == QLatin1String("S");
}

QString ImpresionComprobante::tipo() const
{
    return m_filas.isEmpty() ? QString() : txt(m_filas.first().value(QStringLiteral("TIPO")));
}

ImpresionComprobante::Resultado ImpresionComprobante::imprima(bool prefijo_base)
{
    // This test also protects por_plantilla, which takes the first row without checking that there
    // is one.
    if (m_filas.isEmpty()) return SinComprobante;
    return por_formato() ? por_layout(prefijo_base) : por_plantilla();
}

// Only the exact key "CARTA" selects the full-page report; an empty or unknown key falls to the
// half-letter one.
QString ImpresionComprobante::reporte(const QString &clave_papel)
{
    return clave_papel == QLatin1String("CARTA") ? QStringLiteral("Comprobante") : QStringLiteral("Comprobantemed");
}

ReporteBandas ImpresionComprobante::plantilla(const QString &carpeta, const QString &reporte)
{
    // A template of the installation ("contabilidad/Reportes/<report>.json") replaces ours.
    QFile f(AppPath::join(carpeta, QStringLiteral("\\contabilidad\\Reportes\\") + reporte.toLower() + QStringLiteral(".json")));
    if (!carpeta.isEmpty() && f.open(QIODevice::ReadOnly)) {
        ReporteBandas r = ReporteBandas::desde_json(f.readAll());
        // A file that opens but yields no columns is treated like a missing one, and the built-in
        // template below is used.
        if (!r.columnas.isEmpty()) return r;
    }
    const bool media = reporte == QLatin1String("Comprobantemed");
    ReporteBandas r;
    // The names in braces must match the keys that por_plantilla inserts into textos and
    // parametros, so renaming one means changing both places.
    r.titulo = QStringLiteral("{Titulo}");
    r.subtitulos = {QStringLiteral("{Compania}"),
                    QStringLiteral("{NombreTipo}   No. {Tipo} {Prefijo}-{Numero}        Fecha: {Fecha}"),
                    QStringLiteral("Tercero: {Nit} {Tercero}        Concepto: {Concepto}")};
    r.tamano = media ? 8 : 9;
    r.margen = media ? 0.4 : 0.5;
    r.columnas = {
        {QStringLiteral("Cuenta"), QStringLiteral("CUENTA"), 0.8, false, -1, false, false},
        {QStringLiteral("Nombre de la cuenta"), QStringLiteral("NOMCUENTA"), 1.9, false, -1, false, true},
        {QStringLiteral("Tercero"), QStringLiteral("NIT"), 0.95, false, -1, false, false},
        {QStringLiteral("C. costo"), QStringLiteral("CENTROS"), 0.65, false, -1, false, false},
        {QStringLiteral("Concepto"), QStringLiteral("ITCONCEPTO"), 1.6, false, -1, false, true},
        {QString::fromUtf8("Débito"), QStringLiteral("DEBITO"), 0.8, true, 2, true, false},
        {QString::fromUtf8("Crédito"), QStringLiteral("CREDITO"), 0.8, true, 2, true, false},
    };
    r.pie = QString::fromUtf8("Elaboró: {Usuario}");
    return r;
}

ImpresionComprobante::Resultado ImpresionComprobante::por_plantilla()
{
    const QString papel = fdm ? fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("COMPROBANTES"),
                                                   QStringLiteral("TAMANO DEL PAPEL PARA IMPRIMIR COMPROBANTES CONTABLES"))
                              : QStringLiteral("CARTA");
    m_reporte = reporte(papel);
    ReporteBandas rep = plantilla(carpeta, m_reporte);
    // Header values are repeated on the rows, so the first one is enough for the title area.
    const FilaImpresion &f = m_filas.first();
    // The company and the title are the print's own words (named texts); the rest are the voucher's values.
    rep.textos.insert(QStringLiteral("Compania"), fdm ? fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                                           QStringLiteral("NOMBRE COMPANIA"))
                                                      : QString());
    rep.parametros.insert(QStringLiteral("Usuario"), fdm ? fdm->nombre_usuario : QString());
    rep.textos.insert(QStringLiteral("Titulo"), m_niif ? QStringLiteral("Comprobante contable NIIF") : QStringLiteral("Comprobante contable"));
    const struct
    {
        const char *parametro, *columna;
    } datos[] = {{"Tipo", "TIPO"},   {"NombreTipo", "NOMTIPO"}, {"Prefijo", "PREF"},       {"Numero", "NUMERO"},
                 {"Fecha", "FECHA"}, {"Nit", "NITENC"},         {"Tercero", "NOMENC"},     {"Concepto", "CONCEPTO"},
                 {"Referencia", "REFER"}};
    for (const auto &d : datos) rep.parametros.insert(QString::fromLatin1(d.parametro), txt(f.value(QString::fromLatin1(d.columna))));
    // The banded report reads its rows by name.
    QList<QVariantMap> lineas;
    // The bound is m_lineas from the base class, not the size of m_filas. It must not exceed the
    // row count, since QList::at does not accept an index past the end.
    for (int i = 0; i < m_lineas; ++i) lineas << m_filas.at(i).mapa();
    // Starting from a fresh object keeps the settings of an earlier print out of this one.
    m_sistema = SistemaReporte();
    m_sistema.titulo_trabajo = QStringLiteral("Imprimiendo documento");
    // The half-letter size goes in before preparar runs, so the caller's hook still has the last
    // word on it.
    if (m_reporte == QLatin1String("Comprobantemed")) m_sistema.papel = QSizeF(8.5, 5.5);
    if (preparar) preparar(m_sistema);
    const auto r = m_sistema.ejecute([&](ReportCanvas &c) { rep.dibuje(c, lineas); });
    if (r == SistemaReporte::Cancelado) return Cancelado;
    // A cancelled job returns quietly because the user chose it; a failed one shows the printing
    // error first.
    if (r == SistemaReporte::Fallo) {
        dialogs().error(m_sistema.error());
        return Fallo;
    }
    return Impreso;
}

ImpresionComprobante::Resultado ImpresionComprobante::por_layout(bool prefijo_base)
{
    // The layout of a voucher type is stored under the type code as prefix.
    const QString prefijo = prefijo_base ? QStringLiteral("0000") : tipo();
    if (!Formato::existe(m_conn, 1, prefijo)) {
        dialogs().warning(sin_formato(tipo()));
        return SinFormato;
    }
    TrabajoImpresion t(m_conn, 1, prefijo, *this);
    t.opciones = VariantesMotor::comprobante();
    // The setup dialog on every print; the layout's printer, paper and orientation do not apply.
    t.previsualizar = true;
    // The resets come first and the caller's hook last, so whatever the caller sets in preparar
    // survives them.
    t.preparar = [this](SistemaReporte &s) {
        s.mostrar_configuracion = true;
        s.papel.reset();
        s.horizontal = false;
        s.impresora.clear();
        s.titulo_trabajo = QStringLiteral("Imprimiendo documento");
        if (preparar) preparar(s);
    };
    const auto r = t.imprima();
    // The job object dies with this method, so its printing state is kept in m_sistema for
    // paginas() and sistema().
    m_sistema = t.sistema();
    switch (r) {
    case TrabajoImpresion::Impreso: return Impreso;
    case TrabajoImpresion::Cancelado: return Cancelado;
    case TrabajoImpresion::SinFormato: return SinFormato;
    case TrabajoImpresion::Fallo: return Fallo;
    }
    // Reached only if the engine returns a value outside the four cases, which is then taken as a
    // failure.
    return Fallo;
}
