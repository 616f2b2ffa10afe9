/*
 * Opens one saved remission, works out each line's figures and batch expiry, and can copy its
 * stock movement to the stock company. Unlike a document that is recalculated on opening, it takes
 * its amounts as stored and does not post lines through the sales rules. Opening fills the
 * settings, the line figures and the expiry dates in that order, and an annulment found at the end
 * switches the copy off. Two registrations made at load time connect the type to its windows and
 * postings and connect queued copies to their retry.
 */
#include "sales/consremision.h"

#include "catalog/dmart.h"
#include "catalog/replica.h"
#include "invoicing/dmfact.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/menus.h"
#include "shell/tipodocumento.h"
#include "stock/salida.h"

namespace {

QString texto_de(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

double numero_de(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

bool ajuste_si(const char *modulo, const char *categoria, const char *propiedad)
{
    // Only the exact answer "SI" switches a setting on; every other text counts as off.
    return fdm->configuracion(QLatin1String(modulo), QLatin1String(categoria), QString::fromUtf8(propiedad)) ==
           QLatin1String("SI");
}

// The remission's kind row: its lines, windows, postings and article labels.
const TipoDocumento &fila_remision = [] () -> const TipoDocumento & {
    TipoDocumento t;
    t.tipo = TConsRemision::kTipo;
    t.ventana_impresion = QStringLiteral("Tfimprremision");
    t.detalle = QStringLiteral("REMISIONES_VENTA_DETALLE");
    t.raiz_detalle = QStringLiteral("RVDE");
    t.ventana_consulta = QStringLiteral("Tfconsremision");
    t.contabil_local = QStringLiteral("CONTABIL_REMICLIE");
    t.contabil_niif = QStringLiteral("CONTABIL_REMICLIE_NIIF");
    // Labels come only from lines whose article has ARTI_IMPLABF = 'S', in item order.
    t.rotulos = {QStringLiteral("SELECT D.ARTI_COD, D.RVDE_CANT, D.RVDE_ITEM FROM REMISIONES_VENTA_DETALLE D JOIN ARTICULO A ON "
                                 "A.ARTI_COD = D.ARTI_COD WHERE D.REVT_ID = ? AND A.ARTI_IMPLABF = 'S' ORDER BY D.RVDE_ITEM"),
                 TipoDocumento::Rotulos::Cantidad::Linea, false};
    return TipoDocumento::registre(std::move(t));
}();

// The remission as the stock company's exit (type 12 referring to the remission).
const CopiaVenta &copia_remision()
{
    // A function-local static is built on first use, so mapa_copia_salida is not called during
    // static initialization, when objects of other source files might not exist yet. Sending,
    // retrying and the concept text all share this one description.
    static const CopiaVenta c{TConsRemision::kTipo,          QStringLiteral("REMISIONES_VENTA"), QStringLiteral("REMISIONES_VENTA_DETALLE"),
                              QStringLiteral("REVT"),         QStringLiteral("RVDE"),            QStringLiteral("RV No."),
                              QStringLiteral("R"),            mapa_copia_salida(TConsRemision::kTipo),
                              QStringLiteral("No se encuentra la remisión ")};
    return c;
}
// The key "R" is the same code the copy description carries, which leads a queued row back to
// reenvie. The comma expression discards the registration's result and yields true, giving the
// constant a value so that the call runs at load time.
[[maybe_unused]] const bool reintento_remision =
    (TReplica::registre_reintento(QStringLiteral("R"), [](const TReplica::FilaCola &f) { return copia_remision().reenvie(f); }), true);

} // namespace

TConsRemision::TConsRemision(QObject *parent)
    : TConsVenta({kTipo, QStringLiteral("FACTURACION"), 31, QStringLiteral("No se encontró la resmisión a consultar"),
                  [](const QString &prefijo) { return fdmfact->abre_interfaz(kTipo, prefijo, true); },
                  [](int id, int interfaz, const QDate &fecha) { return fdmfact->contabilice_remiclie(id, interfaz, fecha); }},
                 parent)
{
    (void)fila_remision;
    // Its registration line is the insert alone.
    m_def.operaciones_registro = {QStringLiteral("I")};
    fdm->ConfigurarProviders(this);
}

TConsRemision::~TConsRemision() = default;

void TConsRemision::lea_ajustes()
{
    Ajustes &a = m_ajustes;
    a.copago = ajuste_si("FACTURACION", "REMISIONES", "USAR VALOR DEL FLETE COMO ANTICIPO O COPAGO DEL PACIENTE");
    a.descripcion = ajuste_si("FACTURACION", "DOCUMENTOS", "PERMITIR RENGLONES DE DESCRIPCION ADICIONALES");
    a.bodega = ajuste_si("FACTURACION", "DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM");
    a.cajas = ajuste_si("FACTURACION", "DOCUMENTOS", "PREGUNTAR NUMERO DE CAJAS POR ITEM");
    a.factor = ajuste_si("FACTURACION", "DOCUMENTOS", "MOSTRAR COLUMNA FACTOR CANTIDAD EN DOCUMENTOS");
    a.lote = ajuste_si("FACTURACION", "DOCUMENTOS", "MOSTRAR COLUMNA DE LOTE POR ITEM");
    a.descuento = ajuste_si("FACTURACION", "DOCUMENTOS", "PERMITIR DESCUENTOS POR ITEM");
    // Inverted on purpose: the setting hides the consumption tax while the flag shows it.
    a.consumo = !ajuste_si("FACTURACION", "FACTURAS", "OCULTAR IMPUESTO AL CONSUMO EN ARTICULOS");
    a.tasa = ajuste_si("GENERAL", "GENERAL", "PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CARTERA");
    a.replicar = ajuste_si("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS");
}

TConsRemision::Apertura TConsRemision::abra(qint64 id)
{
    // Both lists are indexed by line, so they are emptied together before the guarded block; a
    // failed opening then leaves no rows from the previous remission.
    m_figuras.clear();
    m_vence.clear();
    return protegida([&] {
        lea_ajustes();
        if (const Apertura a = lea(id); a != Apertura::Abierta) return a;
        lea_registro();
        const QString iva = texto(QStringLiteral("REVT_IVAINC"));
        // The quantity column is resolved once before the loop because its name comes from
        // columna_linea and does not change between rows.
        const int c = [&](const char *s) { return lineas.fieldIndex(columna_linea(s)); }("CANT");
        for (int i = 0; i < lineas.recordCount(); ++i) {
            auto v = [&](const QString &col) { return lineas.rowValue(i, lineas.fieldIndex(col)); };
            LineaVenta l;
            l.articulo = texto_de(v(QStringLiteral("ARTI_COD")));
            l.unidad = texto_de(v(QStringLiteral("RVDE_UNIDAD")));
            l.cantidad = numero_de(lineas.rowValue(i, c));
            const double precio = numero_de(v(QStringLiteral("RVDE_PRUNIT")));
            // Net unit price after the percentage discount: 20000 with 10 % gives 20000 * 0.9 =
            // 18000 before fijo. figure receives the line with this price, so it must be set
            // first.
            l.prneto = ReglasLineaVenta::fijo(precio * (1 - numero_de(v(QStringLiteral("RVDE_DTOPORC"))) / 100.0));
            m_figuras << figure(l, iva);
            const QString lote = texto_de(v(QStringLiteral("RVDE_LOTE")));
            // A line without a batch gets a null date but still adds an entry, which keeps m_vence
            // aligned with the rows. Otherwise the expiry is looked up by article, batch and
            // warehouse together, with one query per line.
            m_vence << (lote.isEmpty() ? QDate()
                                       : fdm->Velmora
                                             .scalar(QStringLiteral("SELECT FIRST 1 LOTE_VENCE FROM LOTES WHERE ARTI_COD = ? AND "
                                                                    "LOTE_NRO = ? AND BODE_COD = ?"),
                                                     {l.articulo, lote, texto_de(v(QStringLiteral("BODE_COD")))})
                                             .toDate());
        }
        // Goods value is the line totals less their VAT: 238000 with 38000 of VAT gives 200000.
        // The net to pay is the stored total itself, with no withholdings subtracted.
        m_sumaMercancia = suma_total() - suma_iva();
        m_netoPagar = TConsultaTipo::numero(QStringLiteral("REVT_TOTAL"));
        if (anulado()) {
            m_razon = fdm->razon_anulacion(kTipo, m_id);
            // Overrides the setting for this remission only, so replique_inventario refuses an
            // annulled one. lea_ajustes reads the setting again on the next opening.
            m_ajustes.replicar = false;
        }
        return Apertura::Abierta;
    });
}

QString TConsRemision::referencia(int fila) const
{
    if (fila < 0 || fila >= lineas.recordCount()) return {};
    const QString articulo = texto_de(lineas.rowValue(fila, lineas.fieldIndex(QStringLiteral("ARTI_COD"))));
    const QString codbar = texto_de(lineas.rowValue(fila, lineas.fieldIndex(QStringLiteral("RVDE_CODBAR"))));
    // A distinct bar code already identifies the line, so the article code is returned; when the
    // two match or the bar code is empty, the catalogue's bar code is returned instead.
    if (!codbar.isEmpty() && codbar != articulo) return articulo;
    return fdmart->barras_articulo(articulo);
}

QDate TConsRemision::vence_lote(int fila) const
{
    // A row outside the list gives a null date, the same answer as a line without a batch.
    return fila >= 0 && fila < m_vence.size() ? m_vence[fila] : QDate();
}

bool TConsRemision::prepare_impresion()
{
    // Option 33 is checked before the hand-over, so a refused user sees the message and nothing
    // reaches the print window.
    if (!fdm->valide_acceso(QStringLiteral("FACTURACION"), 33)) {
        dialogs().info(Tmenus::rechazo());
        return false;
    }
    return entregue_impresion();
}

QString TConsRemision::concepto_salida(const QString &prefijo, const QString &numero, const QString &cliente)
{
    return copia_remision().texto_concepto(prefijo, numero, cliente);
}

TConsRemision::Replica TConsRemision::replique_inventario()
{
    // Also covers the state before any opening, when there is no id to look up.
    if (!m_ajustes.replicar || m_id <= 0) return Replica::Deshabilitada;
    // Only a remission that moved stock is copied.
    const QString mov = FbConnection::guarded([&] {
                            return texto_de(fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 MVAR_CONS FROM MOVIMIENTO_ARTICULO "
                                                                          "WHERE MVAR_TIPODOC = ? AND MVAR_IDREF = ?"),
                                                           {kTipo, m_id}));
                        }).value_or(QString());
    // An empty result, a stored 0 and a lookup that returned no value all end here, so the copy is
    // attempted only with a real movement number in hand.
    if (mov.isEmpty() || mov == QLatin1String("0")) return Replica::SinMovimiento;
    return replique(copia_remision(), texto(QStringLiteral("REVT_NOMTERC")));
}
