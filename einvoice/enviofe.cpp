#include "einvoice/enviofe.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QFile>

namespace {
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString ident(const QString &n)
{
    return FbConnection::identifier(n);
}

QString config(const FamiliaFE &f, const QString &clave)
{
    return fdm ? fdm->configuracion(f.modulo, f.categoria, clave) : QString();
}
} // namespace

QString TEnvioFE::texto_no_disponible(const QString &clave)
{
    return QStringLiteral("El envío por el proveedor ") + (clave.isEmpty() ? QStringLiteral("de la librería") : clave) +
           QStringLiteral(" no está disponible en esta versión del programa. El documento no se envió; puede imprimirlo.");
}

std::optional<QString> TEnvioFE::camino(const FamiliaFE &familia, const ContextoFE &c)
{
    const QString clave = c.proveedor.trimmed();
    for (const FamiliaFE::Camino &k : familia.despacho) {
        const bool es = k.clave.isEmpty() ? ProveedorFE::es_biblioteca(clave) : clave == k.clave;
        if (!es) continue;
        // One key names one path at most: a row that matches but does not apply sends nothing.
        if (k.credenciales && (c.token_empresa.isEmpty() || c.token_clave.isEmpty())) return std::nullopt;
        if (k.omite_contingencia && c.contingencia == QLatin1String("S") && !c.permiso_contingencia) return std::nullopt;
        if (k.solo_sin_codigo && !texto(c.dato(QStringLiteral("CUFE"))).isEmpty()) return std::nullopt;
        return clave;
    }
    return std::nullopt;
}

void TEnvioFE::lea_autorizacion(ContextoFE &c)
{
    const FamiliaFE &f = m_familia;
    const QString columnas = QStringLiteral("SELECT FIRST 1 AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_ARCHFE, AUTO_CONTINGENCIA, AUTO_URL, "
                                            "AUTO_REPGRA, AUTO_RGPLAN FROM AUTORIZACIONES WHERE TIDO_COD = ? AND PREF_PRE = ? AND ");
    const QString rango = f.rango_texto ? QStringLiteral("AUTO_INICIAL <= ? AND AUTO_FINAL >= ?")
                                        : QStringLiteral("CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND "
                                                         "CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)");
    QVariantList r;
    const auto busque = [&](const QString &prefijo, const QString &numero) {
        if (numero.isEmpty()) return QVariantList();
        return fdm->Velmora.selectRow(columnas + rango, {f.tipo_autorizacion ? f.tipo_autorizacion : f.tipo_documento, prefijo,
                                                         numero, numero});
    };
    r = busque(c.prefijo, c.numero);
    // A family whose numbering may be the referenced document's (a note of an invoice).
    if (r.isEmpty() && !f.consulta_referencia.isEmpty()) {
        const QVariantList ref = fdm->Velmora.selectRow(f.consulta_referencia, {c.id.toLongLong()});
        if (ref.size() >= 2) r = busque(texto(ref.value(0)), texto(ref.value(1)));
    }
    c.token_empresa = texto(r.value(0));
    c.token_clave = texto(r.value(1));
    c.proveedor = texto(r.value(2));
    c.contingencia = texto(r.value(3));
    c.url_proveedor = texto(r.value(4));
    c.rep_grafica = texto(r.value(5));
    c.rg_plan = texto(r.value(6));
    if (c.rg_plan.isEmpty()) c.rg_plan = QStringLiteral("7");
}

void TEnvioFE::guarde_representacion(ContextoFE &c)
{
    const FamiliaFE &f = m_familia;
    if (f.columna_repgra.isEmpty() || !c.representacion) return;
    if (config(f, QStringLiteral("GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS")) != QLatin1String("SI") ||
        c.rep_grafica != QLatin1String("S"))
        return;
    c.nombre_documento = f.prefijo_pdf + texto(c.dato(QStringLiteral("PREF"))) + texto(c.dato(QStringLiteral("NUMERO")));
    const QVariant guardada = fdm->Velmora.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                      .arg(ident(f.columna_repgra), ident(f.tabla), ident(f.columna_id)),
                                                  {c.id.toLongLong()});
    if (!guardada.isNull() && !guardada.toByteArray().isEmpty()) return; // stored once
    const QString pdf = AppPath::join(principal ? principal->Diraplicacion_silenciosa() : QString(),
                                      QStringLiteral("\\") + c.nombre_documento + QStringLiteral(".PDF"));
    if (!c.representacion(pdf)) return;
    QFile archivo(pdf);
    if (!archivo.open(QIODevice::ReadOnly)) return;
    FbTransaction tra(fdm->Velmora);
    fdm->Velmora.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(ident(f.tabla), ident(f.columna_repgra), ident(f.columna_id)),
                         {archivo.readAll(), c.id.toLongLong()});
    tra.commit();
}

ResultadoFE TEnvioFE::despache(ContextoFE &c)
{
    ResultadoFE r;
    const std::optional<QString> clave = camino(m_familia, c);
    if (!clave) {
        r.estado = ResultadoFE::SinCamino;
        return r;
    }
    r.camino = *clave;
    std::unique_ptr<ProveedorFE> p = ProveedorFE::crear(m_familia, *clave);
    if (!p) {
        r.estado = ResultadoFE::NoDisponible;
        r.texto = texto_no_disponible(*clave);
        c.avise(r.texto);
        return r;
    }
    p->enviar(c);
    r.codigo = texto(fdm->Velmora.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(ident(m_familia.columna_cufe), ident(m_familia.tabla), ident(m_familia.columna_id)),
                                         {c.id.toLongLong()}));
    r.estado = r.codigo.isEmpty() ? ResultadoFE::Rechazado : ResultadoFE::Aceptado;
    return r;
}

ResultadoFE TEnvioFE::abra(ContextoFE &c)
{
    const FamiliaFE &f = m_familia;
    ResultadoFE r;
    m_enCurso = false;
    try {
        // The document's state.
        QString sql = QStringLiteral("SELECT %1, %2").arg(ident(f.columna_anulado), ident(f.columna_cufe));
        sql += f.columna_transmit.isEmpty() ? QStringLiteral(", NULL") : QStringLiteral(", ") + ident(f.columna_transmit);
        sql += f.columna_tipofe.isEmpty() ? QStringLiteral(", NULL") : QStringLiteral(", ") + ident(f.columna_tipofe);
        sql += QStringLiteral(" FROM %1 WHERE %2 = ?").arg(ident(f.tabla), ident(f.columna_id));
        const QVariantList e = fdm->Velmora.selectRow(sql, {c.id.toLongLong()});
        c.anulado = texto(e.value(0)) == QLatin1String("S");
        c.codigo = texto(e.value(1));
        c.tipo_fe = texto(e.value(3)).isEmpty() ? 10 : e.value(3).toInt();
        if (!f.columna_transmit.isEmpty() && !e.isEmpty() && texto(e.value(2)) != QLatin1String("N")) {
            dialogs().warning(f.texto_no_cerrado);
            r.estado = ResultadoFE::NoCerrado;
            return r; // nothing loaded, nothing sent; the caller closes
        }
        // The print data.
        QString datos = QStringLiteral("SELECT * FROM %1(?").arg(ident(f.procedimiento_impresion));
        QVariantList params{c.id.toLongLong()};
        if (f.impresion_con_moneda) {
            datos += QStringLiteral(", ?");
            params << (c.extranjera ? QStringLiteral("S") : QStringLiteral("N"));
        }
        c.datos = fdm->Velmora.selectMaps(datos + QLatin1Char(')'), params);
        c.prefijo = texto(c.dato(QStringLiteral("PREF")));
        c.numero = texto(c.dato(QStringLiteral("NUMERO")));
        c.vendedor = texto(c.dato(QStringLiteral("VENDEDOR")));
        c.punto_venta = texto(c.dato(QStringLiteral("PUNTOVTA")));
        c.modo_debug = config(f, f.clave_modo_debug) == QLatin1String("SI");

        // The gate.
        const bool debido = config(f, f.clave_envio_automatico) == QLatin1String("SI") || c.enviar;
        if (c.anulado || !debido) {
            r.estado = ResultadoFE::SinEnvio;
        } else {
            lea_autorizacion(c);
            if (!c.codigo.isEmpty()) {
                r.estado = ResultadoFE::YaCodificado;
                r.codigo = c.codigo;
                guarde_representacion(c);
            } else {
                m_enCurso = true;
                c.correo_fe = texto(fdm->Velmora.scalar(QStringLiteral("SELECT TERC_EMAILFE FROM TERCEROS WHERE TERC_NIT = ?"),
                                                        {texto(c.dato(QStringLiteral("NIT")))}));
                r = despache(c);
            }
        }
    } catch (const std::exception &ex) {
        // A path's unhandled error is shown; the sending flag and the closing steps do not stay
        // behind it.
        r.estado = ResultadoFE::Error;
        r.texto = QString::fromUtf8(ex.what());
        if (fdm) fdm->ManejarError(r.texto);
    }
    m_enCurso = false;
    if (al_cerrar) al_cerrar(c, r);
    return r;
}
