/*
 * Defines the reservation as document type 17 and adds its own rules to the shared capture, save
 * and search classes. The registry row is built at load time, and the definitions carry the same
 * type number. TReservas joins a document, its line rules and a line editor; a hook on the editor
 * checks stock after a quantity or unit changes, and the expiry is worked out again when the date
 * is set through this class. The search leaves the chosen number in fdminv for the exit to pick
 * up.
 */
#include "stock/reservas.h"

#include "catalog/dmart.h"
#include "shell/dm.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

ColumnasLinea columnas_reserva()
{
    ColumnasLinea c;
    c.item = t("RSDE_ITEM");
    c.codbar = t("RSDE_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("RSDE_DESC");
    c.bodega = t("BODE_COD");
    // This column is spelled RDSE, not RSDE like its neighbours; TSalida::cargue_reserva reads the
    // same name, so it must not be made uniform here alone.
    c.cantidad = t("RDSE_CANT");
    c.unidad = t("RSDE_UNIDAD");
    c.factor = t("RSDE_FACTOR");
    c.obs = t("RSDE_OBS");
    c.anulado = t("RSDE_ANULADO");
    c.transmit = t("RSDE_TRANSMIT");
    return c;
}

DocumentoInventario fila_reserva()
{
    DocumentoInventario d;
    d.tipo = 17;
    d.encabezado = t("RESERVAS");
    d.detalle = t("RESERVAS_DETALLE");
    d.columna_id = t("RESE_ID");
    d.columna_numero = t("RESE_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_RESERVA");
    d.raiz = t("RESE");
    d.raiz_detalle = t("RSDE");
    d.columna_fecha = t("RESE_FECHA");
    d.columna_bodega = t("BODE_COD");
    d.columna_nit = t("TERC_NIT");
    d.columna_nomterc = t("RESE_NOMTERC");
    d.columna_usuario = t("RESE_USUARIO");
    d.lineas = columnas_reserva();
    d.importes = VarianteImportes::Salida;
    d.lotes_seriales = false;
    d.valores_nuevos = {{t("RESE_ANULADO"), t("N")}, {t("RESE_TRANSMIT"), t("N")}, {t("NUMOK"), t("N")}};
    d.ventana_captura = t("Tfreservas");
    d.ventana_vista = t("Tfedtreservas");
    d.ventana_busqueda = t("Tfbuscreserva");
    d.ventana_impresion = t("Tfimprreserva");
    d.aviso_prueba = t("Debe registrar antes al menos una reserva.");
    d.opcion_vista = 71;
    return d;
}

// Runs while the program loads, and objects in one source file are initialised in the order
// written, so fila_reserva must not use kVence, which is defined further down.
const DocumentoInventario &registro_reserva = TfdmInv::registre(fila_reserva());

TLineasDocumento::Opciones opciones(const AjustesInventario &a)
{
    TLineasDocumento::Opciones o;
    o.filtrar_bodega_grupo = a.filtrar_bodegas_grupo;
    // Nothing enters the stock: no maximum, no refusal of automatic assemblies.
    o.ensamble_automatico = false;
    return o;
}

const QString kVence = QStringLiteral("RESE_VENCE");
} // namespace

const DocumentoInventario &documento_reserva()
{
    return registro_reserva;
}

TCapturaDocumento::Definicion definicion_reserva()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 17;
    d.pregunta_recuperacion =
        QStringLiteral("Se encontró una reserva previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    return d;
}

TVistaDocumento::Definicion definicion_vista_reserva()
{
    TVistaDocumento::Definicion d;
    d.tipo = 17;
    d.no_encontrado = QStringLiteral("No se encuentra la reserva solicitada");
    return d;
}

TReservas::TReservas()
    : config(AjustesInventario::lea()), doc(definicion_reserva()), reglas(columnas_reserva(), opciones(config)),
      lineas(doc, reglas)
{
    // Quantity and unit pass the stock check with the reservations counted; a refusal leaves
    // the quantity at 0 (the check says why by the configured policy).
    lineas.despues_campo = [](TEdicionLineas &l, const QString &campo) {
        const ColumnasLinea &c = l.reglas().col;
        if (campo != c.cantidad && campo != c.unidad) return true;
        const QString articulo = l.linea.value(c.articulo).toString();
        const double q = l.linea.value(c.cantidad).toDouble();
        if (articulo.isEmpty() || q == 0) return true;
        // Read the result by its use here, not by the name: true accepts the line, false sets the
        // quantity to 0 and refuses the field.
        if (fdmart->existencia_insuficiente(articulo, l.linea.value(c.bodega).toString(), l.fecha(), q,
                                            l.linea.value(c.unidad).toString(), true))
            return true;
        l.linea.insert(c.cantidad, 0.0);
        return false;
    };
}

bool TReservas::abra()
{
    // A line left open belongs to the earlier document, so it is dropped before another is opened.
    if (lineas.abierta()) lineas.cancele();
    if (!doc.abra()) return false;
    // A recovered reservation keeps the expiry it was stored with.
    if (!doc.recuperado()) fecha_cambiada();
    return true;
}

bool TReservas::active()
{
    doc.active();
    return fdmart && !fdmart->id_seleccion.isEmpty() && lineas.cargue_seleccion();
}

void TReservas::cambie_fecha(QDate fecha)
{
    doc.cambie_fecha(fecha);
    fecha_cambiada();
}

void TReservas::fecha_cambiada()
{
    // The date is read back from the document rather than passed in, so the expiry follows what
    // the document holds. A date of 2024-01-31 gives 2024-03-01; an invalid date leaves the expiry
    // alone.
    const QDate f = doc.valor(QStringLiteral("RESE_FECHA")).toDate();
    if (f.isValid()) doc.asigne(kVence, f.addDays(30));
}

QDate TReservas::vence() const
{
    return doc.valor(kVence).toDate();
}

void TReservas::cambie_vence(QDate fecha)
{
    // A date set here lasts until fecha_cambiada runs again and overwrites it.
    doc.asigne(kVence, fecha);
}

TGrabacionReserva::TGrabacionReserva(TReservas &reserva)
    : TGrabacionDocumento(reserva.doc, reserva.reglas, Variante{17, QStringLiteral("Debe indicar los artículos a reservar."), {}}),
      m_r(reserva)
{
}

void TGrabacionReserva::siguiente()
{
    // The shared step comes first, because fecha_cambiada works from the date of the document it
    // leaves behind.
    TGrabacionDocumento::siguiente();
    m_r.fecha_cambiada();
}

TBusquedaDocumento::Definicion TBusquedaReserva::definicion_reserva()
{
    Definicion d;
    d.tipo = 17;
    d.buscar_por = {QStringLiteral("RESE_NUMERO"), QStringLiteral("RESE_FECHA"), QStringLiteral("RESE_CONC"),
                    QStringLiteral("RESE_NOMTERC")};
    d.opcion_anular = 72;
    d.nombre = d.nombre_eliminar = QStringLiteral("la reserva");
    d.sucursal = Definicion::Sucursal::PrefijosYCero;
    d.columnas = {QStringLiteral("RESE_ID"),   QStringLiteral("PREF_PRE"),     QStringLiteral("RESE_NUMERO"),
                  QStringLiteral("RESE_FECHA"), QStringLiteral("RESE_CONC"),   QStringLiteral("RESE_NOMTERC"),
                  QStringLiteral("RESE_ANULADO")};
    d.bandera_seleccion = &Tfdm::seleccion_reserva;
    d.enter_selecciona = true;
    return d;
}

TBusquedaReserva::TBusquedaReserva(QObject *parent) : TBusquedaDocumento(definicion_reserva(), parent) {}

// Does nothing without a selected row. Prefix RS with number 42 is handed over as RS000042; a
// number already longer than six digits is kept whole.
void TBusquedaReserva::seleccione()
{
    if (!fdminv || id_actual() <= 0) return;
    // The exit reads the prefix followed by the six-digit number on its next activation.
    fdminv->reserva_elegida() = prefijo_actual() + numero_actual().trimmed().rightJustified(6, QLatin1Char('0'));
}
