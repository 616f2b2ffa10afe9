/*
 * Runs the opening and the press of a sales invoice's print form, apart from its window. The
 * opening reads settings into public flags, prepares the electronic-invoice context and the
 * printer object, installs the callbacks that the send and the press use, and then runs the send.
 * The press turns the flags into print options, and the e-mail and messaging deliveries reuse it
 * in PDF-only mode. The opening has to come first: while m_impresion is null, or a reason not to
 * print is set, the press and both deliveries return at once.
 */
#include "invoicing/formaimprfactura.h"

#include "einvoice/representacionfe.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QFile>

namespace {
// Without the data module the answer is an empty string, so callers fall back to their default for
// a setting that is not configured.
QString facturas(const char *clave)
{
    return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QString::fromUtf8(clave)) : QString();
}
// The comparison is exact: an empty value, "NO" and "si" in small letters all read as off.
bool si(const char *clave)
{
    return facturas(clave) == QLatin1String("SI");
}
} // namespace

FormaImprFactura::FormaImprFactura(FbConnection &conn) : m_conn(conn), m_envio(FamiliaFE::facturas()) {}

FormaImprFactura::~FormaImprFactura() = default;

ResultadoFE FormaImprFactura::abra(const Entrega &e)
{
    previsualizar = fdm && fdm->configuracion(fdm->modulo, QStringLiteral("GENERAL"),
                                              QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
    imprimir_vale = si("IMPRIMIR VALE PARA RECLAMAR FACTURA");
    vale_marcado = imprimir_vale;
    formato_por_items = si("SELECCIONAR FORMATO DE IMPRESION SEGUN NUMERO DE ITEMS");
    formato_general = false;
    copias = 1;
    // Only an invoice just saved takes the configured number of copies; a later reprint starts at
    // 1. Text that is not a number, or a value of 0 or less, also leaves 1: "3" gives 3 copies, ""
    // gives 1.
    if (e.recien_grabado) {
        bool ok = false;
        const int n = facturas("NUMERO DE COPIAS A IMPRIMIR DE LA FACTURA AUTOMATICAMENTE").toInt(&ok);
        if (ok && n > 0) copias = n;
    }
    copias_editables = fdm && fdm->valide_acceso(QStringLiteral("FACTURACION"), 23);
    id_factura = e.id;
    recien_grabado = e.recien_grabado;
    // Reset here because al_cerrar sets it on some outcomes only; a second opening would otherwise
    // keep the earlier notice.
    aviso = EntregaDocumento::Resultado::NoAplica;

    const QVariant trm = m_conn.scalar(QStringLiteral("SELECT FACT_TRM FROM FACTURAS WHERE FACT_ID = ?"), {id_factura.toLongLong()});
    // The foreign-currency box shows only for a rate that is present and differs from 1: 4000
    // shows it, 1 or NULL hides it.
    moneda_visible = !trm.isNull() && trm.toDouble() != 1;
    moneda_marcada = moneda_visible && si("IMPRIMIR EN MONEDA EXTRANJERA DE FORMA PREDETERMINADA SI TRM DIFERENTE DE 1");

    m_contexto = ContextoFE();
    m_contexto.id = id_factura;
    m_contexto.enviar = e.enviar;
    m_contexto.permiso_contingencia = e.contingencia;
    m_contexto.extranjera = moneda_marcada;
    m_contexto.orden_datos = ImprFactura::clausula_orden(facturas("ORDENAR ITEMS POR CODIGO DE ARTICULO"), false);
    m_impresion = std::make_unique<ImprFactura>(m_conn, id_factura.toLongLong());
    m_impresion->extranjera = moneda_marcada;
    // The already-coded branch stores the invoice's own rendering on the layout of its prefix's
    // electronic layout.
    m_contexto.representacion = [this](const QString &pdf) {
        // A printer object of its own, so loading and rendering here leave the rows and flags of
        // m_impresion as they are.
        ImprFactura p(m_conn, id_factura.toLongLong());
        p.extranjera = moneda_marcada;
        p.modo_pruebas = m_contexto.modo_debug;
        p.cargue(ImprFactura::clausula_orden(facturas("ORDENAR ITEMS POR CODIGO DE ARTICULO"), false));
        QString prefijo = m_conn.scalar(QStringLiteral("SELECT FIRST 1 PREF_PRE FROM FORMATOS WHERE TIDO_COD = 31 AND FORM_PREFFE = ?"),
                                        {p.prefijo()}).toString().trimmed();
        // No layout names this prefix in FORM_PREFFE, so the invoice's own prefix picks the
        // layout. If that one does not exist either, the callback reports false without printing.
        if (prefijo.isEmpty()) prefijo = p.prefijo();
        if (!Formato::existe(m_conn, 31, prefijo)) return false;
        return p.imprima(prefijo, pdf) == TrabajoImpresion::Impreso;
    };
    // Installed before m_envio.abra, which receives only the context and reaches the form's flags
    // through this callback.
    m_envio.al_cerrar = [this](ContextoFE &c, const ResultadoFE &r) {
        if (r.estado == ResultadoFE::NoCerrado) return;
        nombre_documento = c.nombre_documento;
        const auto num = [&](const char *col) { return c.dato(QString::fromLatin1(col)).toDouble(); };
        imprimir_certificado = si("IMPRIMIR ADICIONALMENTE CERTIFICADO DE RETENCION AL IMPRIMIR FACTURAS CON RETENCION EN LA FUENTE") &&
                               (num("RTEFTEMONTO") != 0 || num("RTEICAPORC") != 0 || num("RTEIVAPORC") != 0);
        certificado_marcado = imprimir_certificado;
        imprimir_sorteo = si("GENERAR BOLETAS DE SORTEO POR COMPRAS");
        // Ticked when the invoice earned tickets with a prefix.
        sorteo_marcado = imprimir_sorteo &&
                         !m_conn.scalar(QStringLiteral("SELECT FIRST 1 PREF FROM IMPR_SORTEO(?)"), {id_factura.toLongLong()})
                              .toString()
                              .trimmed()
                              .isEmpty();
        // The setting has three states: "NO" hides the delivery order, "SI" offers it ticked, and
        // other text, an empty value included, offers it unticked.
        const QString orden = facturas("GENERAR ORDEN DE ENTREGA POR BODEGA AL IMPRIMIR");
        imprimir_orden_entrega = orden != QLatin1String("NO");
        orden_marcada = orden == QLatin1String("SI");
        // An error the opening did not handle sends no notice.
        if (r.estado != ResultadoFE::Error) aviso = EntregaFactura::aviso_registro(id_factura, recien_grabado, impresion_pdf());
    };
    representacion_proveedor = [this](const QString &pdf) {
        // The name given by the send comes first. The printer's own name is the substitute, and
        // m_impresion is tested because an opening that ends in NoCerrado releases it.
        const QString nombre = !nombre_documento.isEmpty() ? nombre_documento
                                                           : (m_impresion ? m_impresion->nombre_documento() : QString());
        const RepresentacionFE::Resultado r = RepresentacionFE::imprima(FamiliaFE::facturas(), id_factura, nombre, pdf);
        return r == RepresentacionFE::Resultado::Impreso || r == RepresentacionFE::Resultado::Guardado;
    };
    // Cleared before the send because its closing callback can press a PDF, and prensa refuses
    // while a reason from an earlier opening is still set.
    sin_impresion.clear();
    codigo.clear();
    const ResultadoFE r = m_envio.abra(m_contexto);
    anulada = m_contexto.anulado;
    codigo = !r.codigo.isEmpty() ? r.codigo : m_contexto.codigo;
    sin_impresion = motivo_sin_impresion(r, m_contexto.documento());
    // In test mode the QR's lookup points at the authority's enablement site.
    m_impresion->modo_pruebas = m_contexto.modo_debug;
    if (r.estado == ResultadoFE::NoCerrado) {
        cerrar = true;
        // With the printer gone, later calls to prensa, correo and whatsapp return without doing
        // anything.
        m_impresion.reset();
        return r;
    }
    FbConnection::guarded([&] {
        // The rows are read after the send has run, in the same order that orden_datos gave to it.
        m_impresion->cargue(ImprFactura::clausula_orden(facturas("ORDENAR ITEMS POR CODIGO DE ARTICULO"), false));
    });
    return r;
}

// An empty result means the invoice may be printed. Outcomes not listed in the switch fall to the
// default and print.
QString FormaImprFactura::motivo_sin_impresion(const ResultadoFE &r, const QString &documento)
{
    const QString d = QStringLiteral("La factura electrónica ") + documento;
    const QString sin = QStringLiteral(" no se puede imprimir: todavía no tiene su código único (CUFE). ");
    switch (r.estado) {
    case ResultadoFE::Rechazado:
        // Nothing reached the provider: there is no refusal to correct, only the address.
        if (r.sin_direccion)
            return d + sin + QStringLiteral("No se envió: la numeración no tiene configurada la dirección del servicio del proveedor ") +
                   r.camino + QStringLiteral("; configúrela y ábrala de nuevo para enviarla.");
        return d + sin + QStringLiteral("El proveedor no la aceptó; corrija lo que indica su mensaje y ábrala de nuevo para enviarla.");
    case ResultadoFE::EnCurso:
        return d + sin + QStringLiteral("Se está enviando desde otra estación; ábrala de nuevo en unos momentos.");
    case ResultadoFE::Pendiente:
        return d + sin + QStringLiteral("Un envío anterior no terminó y falta saber si el proveedor la registró; ábrala de nuevo para "
                                        "consultarlo.");
    case ResultadoFE::Error:
        // Only an error of the send itself: one of the opening's other steps leaves it printable.
        if (!r.en_envio || !r.codigo.isEmpty()) return {};
        return d + sin + QStringLiteral("El envío no terminó por el error mostrado; ábrala de nuevo para enviarla.");
    default: return {};
    }
}

// Copies the flags as they stand now, so a box the user changed after the opening counts on this
// press. A refused press returns a default result with no prints and no PDF.
ResultadoPrensa FormaImprFactura::prensa(bool generar_pdf)
{
    ResultadoPrensa r;
    if (!m_impresion || !sin_impresion.isEmpty()) return r;
    OpcionesPrensa o;
    o.copias = copias;
    o.generar_pdf = generar_pdf;
    o.formato_general = formato_general;
    o.formato_por_items = formato_por_items;
    o.previsualizar = previsualizar;
    o.carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
    o.nombre_documento = nombre_documento;
    o.representacion = representacion_proveedor;
    o.certificados = imprimir_certificado && certificado_marcado;
    // The tickets come out once per opening: a later press of the same form prints none.
    o.sorteo = imprimir_sorteo && sorteo_marcado && !m_sorteo_impreso;
    o.vale = vale_marcado;
    o.orden_entrega = imprimir_orden_entrega && orden_marcada;
    o.rotulos = rotulos;
    m_impresion->extranjera = moneda_visible && moneda_marcada;
    r = PrensaFactura(*m_impresion).prensa(o);
    // Only a paper press that printed something uses up the raffle tickets; a PDF-only press
    // leaves them for the next one.
    if (o.sorteo && !generar_pdf && r.impresiones > 0) m_sorteo_impreso = true;
    nombre_documento = o.nombre_documento;
    return r;
}

// The returned function keeps a pointer to this form and presses when it is called, so the form
// has to outlive it.
EntregaFactura::Impresion FormaImprFactura::impresion_pdf()
{
    return [this](const QString &pdf) {
        const ResultadoPrensa r = prensa(true);
        // The press names its file by the document name; the delivery attaches the file it asked for.
        if (r.pdf.isEmpty() || !QFile::exists(r.pdf) || r.pdf == pdf) return;
        // QFile::copy does not overwrite, so an older file of that name has to go first.
        QFile::remove(pdf);
        QFile::copy(r.pdf, pdf);
    };
}

// Applies the same two tests as prensa, so a delivery is not started for an invoice whose PDF the
// press would refuse.
EntregaDocumento::Resultado FormaImprFactura::correo()
{
    if (!m_impresion || !sin_impresion.isEmpty()) return EntregaDocumento::Resultado::NoAplica;
    return EntregaFactura::correo(id_factura, impresion_pdf());
}

EntregaDocumento::Resultado FormaImprFactura::whatsapp()
{
    if (!m_impresion || !sin_impresion.isEmpty()) return EntregaDocumento::Resultado::NoAplica;
    return EntregaFactura::whatsapp(id_factura, impresion_pdf());
}
