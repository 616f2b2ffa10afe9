#include "accounting/imprcomproba.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "printing/formato.h"
#include "printing/itemscomunes.h"
#include "printing/trabajoimpresion.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"

#include <QFile>

namespace {
QString txt(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}
Valor texto(const QVariantMap &f, const char *columna)
{
    return Valor::txt(txt(f.value(QString::fromLatin1(columna))));
}
Valor cifra(Valor::Tipo tipo, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return Valor::de(tipo, QString());
    return Valor::de(tipo, QString::number(v.toDouble(), 'f', 4));
}
} // namespace

ImpresionComprobante::ImpresionComprobante(FbConnection &conn, qint64 id, bool niif) : m_conn(conn), m_id(id), m_niif(niif)
{
}

void ImpresionComprobante::cargue()
{
    m_filas = m_conn.selectMaps(
        m_niif ? QStringLiteral("SELECT * FROM IMPR_COMPROBANTE_NIIF(?)") : QStringLiteral("SELECT * FROM IMPR_COMPROBANTE(?)"),
        {m_id});
    m_sumDb = m_sumCr = 0;
    for (QVariantMap &m : m_filas) {
        const double db = m.value(QStringLiteral("DEBITO")).toDouble(), cr = m.value(QStringLiteral("CREDITO")).toDouble();
        m.insert(QStringLiteral("NETO"), m.value(QStringLiteral("ITEM")).isNull() ? QVariant() : QVariant(db - cr));
        // The cost centre and subcentre in one column of the template.
        const QString centro = txt(m.value(QStringLiteral("PROYECTO"))), sub = txt(m.value(QStringLiteral("CENTRO")));
        m.insert(QStringLiteral("CENTROS"), sub.isEmpty() ? centro : centro + QLatin1Char('-') + sub);
        m_sumDb += db;
        m_sumCr += cr;
    }
    // A voucher without lines comes as its header row alone.
    m_lineas = int(m_filas.size());
    if (m_lineas == 1 && m_filas.first().value(QStringLiteral("ITEM")).isNull()) m_lineas = 0;
}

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
    if (m_filas.isEmpty()) return SinComprobante;
    return por_formato() ? por_layout(prefijo_base) : por_plantilla();
}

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
        if (!r.columnas.isEmpty()) return r;
    }
    const bool media = reporte == QLatin1String("Comprobantemed");
    ReporteBandas r;
    r.titulo = QStringLiteral("{Titulo}");
    r.subtitulos = {QStringLiteral("{Compania}"),
                    QStringLiteral("{NombreTipo}   No. {Tipo} {Prefijo}-{Numero}        Fecha: {Fecha}"),
                    QStringLiteral("Tercero: {Nit} {Tercero}        Concepto: {Concepto}")};
    r.tamano = media ? 8 : 9;
    r.margen = media ? 0.4 : 0.5;
    r.columnas = {
        {QStringLiteral("Cuenta"), QStringLiteral("CUENTA"), 0.8, false, -1, false, false},
        {QStringLiteral("Nombre de la cuenta"), QStringLiteral("NOMCUENTA"), 1.9, false, -1, false, false},
        {QStringLiteral("Tercero"), QStringLiteral("NIT"), 0.95, false, -1, false, false},
        {QStringLiteral("C. costo"), QStringLiteral("CENTROS"), 0.65, false, -1, false, false},
        {QStringLiteral("Concepto"), QStringLiteral("ITCONCEPTO"), 1.6, false, -1, false, false},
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
    const QVariantMap &f = m_filas.first();
    rep.parametros.insert(QStringLiteral("Compania"), fdm ? fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                                               QStringLiteral("NOMBRE COMPANIA"))
                                                          : QString());
    rep.parametros.insert(QStringLiteral("Usuario"), fdm ? fdm->nombre_usuario : QString());
    rep.parametros.insert(QStringLiteral("Titulo"), m_niif ? QStringLiteral("Comprobante contable NIIF")
                                                           : QStringLiteral("Comprobante contable"));
    const struct
    {
        const char *parametro, *columna;
    } datos[] = {{"Tipo", "TIPO"},   {"NombreTipo", "NOMTIPO"}, {"Prefijo", "PREF"},       {"Numero", "NUMERO"},
                 {"Fecha", "FECHA"}, {"Nit", "NITENC"},         {"Tercero", "NOMENC"},     {"Concepto", "CONCEPTO"},
                 {"Referencia", "REFER"}};
    for (const auto &d : datos) rep.parametros.insert(QString::fromLatin1(d.parametro), txt(f.value(QString::fromLatin1(d.columna))));
    const QList<QVariantMap> lineas = m_filas.mid(0, m_lineas);
    m_sistema = SistemaReporte();
    m_sistema.titulo_trabajo = QStringLiteral("Imprimiendo documento");
    if (m_reporte == QLatin1String("Comprobantemed")) m_sistema.papel = QSizeF(8.5, 5.5);
    if (preparar) preparar(m_sistema);
    const auto r = m_sistema.ejecute([&](ReportCanvas &c) { rep.dibuje(c, lineas); });
    if (r == SistemaReporte::Cancelado) return Cancelado;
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
    if (!Formato::cargue(m_conn, 1, prefijo)) {
        dialogs().warning(sin_formato(tipo()));
        return SinFormato;
    }
    TrabajoImpresion t(m_conn, 1, prefijo, *this);
    t.opciones = VariantesMotor::comprobante();
    // The setup dialog on every print; the layout's printer, paper and orientation do not apply.
    t.previsualizar = true;
    t.preparar = [this](SistemaReporte &s) {
        s.mostrar_configuracion = true;
        s.papel.reset();
        s.horizontal = false;
        s.impresora.clear();
        s.titulo_trabajo = QStringLiteral("Imprimiendo documento");
        if (preparar) preparar(s);
    };
    const auto r = t.imprima();
    m_sistema = t.sistema();
    switch (r) {
    case TrabajoImpresion::Impreso: return Impreso;
    case TrabajoImpresion::Cancelado: return Cancelado;
    case TrabajoImpresion::SinFormato: return SinFormato;
    case TrabajoImpresion::Fallo: return Fallo;
    }
    return Fallo;
}

Valor ImpresionComprobante::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    if (auto v = ItemsComunes::valor(nombre, m_conn, 1, m_id, c.pagina)) return *v;
    const QVariantMap f = m_filas.value(0);
    static const QHash<QString, const char *> columnas{
        {QStringLiteral("TIPO"), "TIPO"},           {QStringLiteral("NOMBRE TIPO"), "NOMTIPO"},
        {QStringLiteral("PREFIJO"), "PREF"},        {QStringLiteral("NUMERO"), "NUMERO"},
        {QStringLiteral("FECHA"), "FECHA"},         {QStringLiteral("CONCEPTO"), "CONCEPTO"},
        {QStringLiteral("REFERENCIA"), "REFER"},    {QStringLiteral("ENCABEZADO NIT"), "NITENC"},
        {QStringLiteral("ENCABEZADO NOMBRE"), "NOMENC"}, {QStringLiteral("OBSERVACIONES"), "OBS"},
    };
    if (const char *col = columnas.value(nombre)) return texto(f, col);
    if (nombre == QLatin1String("TOTAL DEBITOS")) return Valor::moneda(m_sumDb);
    if (nombre == QLatin1String("TOTAL CREDITOS")) return Valor::moneda(m_sumCr);
    if (nombre == QLatin1String("MONTO COMPROBANTE")) return cifra(Valor::Moneda, f.value(QStringLiteral("MONTO")));
    if (nombre == QLatin1String("MONTO LETRAS")) {
        const QVariant m = f.value(QStringLiteral("MONTO"));
        if (m.isNull() || !fdm) return Valor::nada();
        return Valor::txt(fdm->numero_a_letras(m.toDouble()));
    }
    return Valor::nada();
}

Valor ImpresionComprobante::detalle(const QString &nombre, const ContextoImpresion &c)
{
    if (c.fila < 0 || c.fila >= m_lineas) return Valor::nada();
    const QVariantMap &f = m_filas.at(c.fila);
    static const QHash<QString, const char *> textos{
        {QStringLiteral("ITEM"), "ITEM"},
        {QStringLiteral("CUENTA"), "CUENTA"},
        {QStringLiteral("NOMBRE CUENTA"), "NOMCUENTA"},
        {QStringLiteral("NIT TERCERO"), "NIT"},
        {QStringLiteral("NOMBRE TERCERO"), "NOMTERCERO"},
        {QStringLiteral("CENTRO COSTO"), "PROYECTO"},
        {QStringLiteral("SUBCENTRO COSTO"), "CENTRO"},
        {QStringLiteral("NOMBRE CENTRO COSTO"), "NOMPROY"},
        {QStringLiteral("NOMBRE SUBCEBTRO COSTO"), "NOMCENT"},
        {QStringLiteral("CONCEPTO ITEM"), "ITCONCEPTO"},
        {QStringLiteral("ARTICULO"), "ARTICULO"},
        {QStringLiteral("DESCRIPCION ARTICULO"), "NOMARTIC"},
        {QStringLiteral("DOCUMENTO ITEM"), "NUMDOC"},
        {QStringLiteral("DOCUMENTO APLICACION"), "NUMAPLICA"},
        {QStringLiteral("DOCUMENTO VENCE"), "VENCE"},
    };
    if (const char *col = textos.value(nombre)) return texto(f, col);
    static const QHash<QString, const char *> cifras{
        {QStringLiteral("DEBITO ITEM"), "DEBITO"}, {QStringLiteral("CREDITO ITEM"), "CREDITO"},
        {QStringLiteral("NETO ITEM"), "NETO"},     {QStringLiteral("BASE ITEM"), "BASE"},
        {QStringLiteral("PORCENTAJE ITEM"), "PORC"},
    };
    if (const char *col = cifras.value(nombre)) return cifra(Valor::Numero, f.value(QString::fromLatin1(col)));
    if (nombre == QLatin1String("REFERENCIA ITEM")) {
        // A number prints as a number; a reference that is not one prints as it is.
        const QString r = txt(f.value(QStringLiteral("ITREFER")));
        bool ok = false;
        r.toDouble(&ok);
        return ok ? Valor::numero(r) : Valor::txt(r);
    }
    return Valor::nada();
}
