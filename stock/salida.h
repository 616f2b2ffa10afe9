#pragma once
// The stock exit (type 12): its row of the document-kind registry (tables, columns, windows and
// copy), its capture, save, search and view definitions, and the exit's capture: its switches,
// the line rules, the open line, the hand-overs it takes and what only exits do with a line (the
// cost at the average and the stock check over every line of the article).
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/cargaorden.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

#include <memory>

// The exit's registry row.
const DocumentoInventario &documento_salida();
// An exit as a copy in another database writes it: its columns, carrying type `tiporef` (12 for
// an exit, 13 for the exit half of a transfer).
TReplica::MapaDocumento mapa_copia_salida(int tiporef);
// The engines' own texts and keys for the exit.
TCapturaDocumento::Definicion definicion_salida();
TVistaDocumento::Definicion definicion_vista_salida();
// The save of an exit: the shared steps, and after the posting the entry it makes in a related
// company ("Replicar como entrada ").
class TGrabacionSalida : public TGrabacionDocumento
{
public:
    using TGrabacionDocumento::TGrabacionDocumento;
    std::function<void(qint64 id)> copia_entrada;

protected:
    // The stock of every article and warehouse over all the lines, once more before the write.
    bool revise_documento() override { return revise_existencias(); }
    void despues_contabilizar() override
    {
        if (copia_entrada) copia_entrada(id());
    }
};
std::unique_ptr<TGrabacionSalida> grabacion_salida(TCapturaDocumento &documento, TLineasDocumento &reglas);

// The stock exit search: "Selecciona" hands the exit over to the entry that copies it.
class TBusquedaSalida : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaSalida(QObject *parent = nullptr);
    static Definicion definicion_salida();
    void seleccione() override;

protected:
    // The entry the exit left in a related company is annulled there, then the stock company's copy.
    void anule_copias(qint64 id, const QString &documento) override;
};

class TSalida
{
public:
    // Configuration read when the window is created: the stock documents' settings and the
    // exit's own switches ("SI" switches on).
    struct Configuracion : AjustesInventario
    {
        bool solo_barras = false, consolidar_repetidos = false, replicar_como_entrada = false, verificar_reserva = false;
        bool lote_sin_cantidad = false; // lots proposed without regard to the quantity leaving
        static Configuracion lea();
    };

    TSalida();
    TSalida(const TSalida &) = delete;
    TSalida &operator=(const TSalida &) = delete;

    Configuracion config;
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;
    // Inventory orders: one by number ("Orden:", its pending lines, third party and warehouse,
    // every time the box is left) or a consolidation made in the order search; the lines leave
    // at the average cost, and an order's lot line that gets no lot is dropped.
    TCargaOrden ordenes;
    // Id of the reservation loaded into the exit, as text; "0" when none. While one is in force
    // the lines' stock is not checked (the reserved goods are the ones that leave).
    QString reserva_id = QStringLiteral("0");
    bool reserva_cargada() const { return reserva_id != QLatin1String("0") && !reserva_id.isEmpty(); }

    // Opens the exit (recovering or removing a provisional one); false: no prefix, close.
    bool abra();
    // State of a new exit (after the engine's new header).
    void reinicie();
    // Activation: the lists again, then the hand-overs of other windows (the entry chosen for the
    // entry-copy box).
    void active();
    QString entrada_prefijo, entrada_numero; // the entry-copy box
    // "Imptos incluídos" changed: every line's amounts again.
    void cambie_imptos(bool incluidos);

    // Base units of an article over the lines, the open one with its current quantity in place
    // of its stored one.
    double unidades_articulo(const QString &articulo) const;
    // The open line's quantity against the stock of its warehouse, counted with the article's
    // other lines (`solo_linea`: on its own); false (quantity 0) when the stock check refuses it.
    bool revise_existencia(bool solo_linea = false);
    // The open line's lot against its balance at the exit date: short, its message and the lot
    // cleared (false), or the quantity cut to the balance when lots are proposed regardless of it.
    bool revise_lote();

    // Lines loaded from elsewhere, each written field by field so it passes a typed line's steps.
    // "Reserva:" left with a text (prefix followed by a six-digit number): the reservation's
    // lines, third party and warehouse; with "VERIFICAR CODIGOS DE LA RESERVA" only the
    // reservation in force, against which each typed article is checked.
    enum class Reserva { Ninguna, Anulada, Verificar, Cargada, Detenida };
    Reserva cargue_reserva(const QString &texto);
    // "F2:Copiar" of "Entrada a traer": false when nothing was loaded (no such entry, declined).
    bool cargue_entrada(const QString &prefijo, const QString &numero);
    // "Traer" of "Rango artículos a traer": the header warehouse's stock at the exit date.
    bool cargue_existencias(const QString &grupo_desde, const QString &grupo_hasta, const QString &subgrupo_desde,
                            const QString &subgrupo_hasta, const QString &marca_desde, const QString &marca_hasta);
    // The article search's multi-row selection.
    bool cargue_seleccion() { return lineas.cargue_seleccion(); }
    // Active entry prefixes (the "Entrada a traer" box).
    static QStringList prefijos_entrada();

    // "Replicar como entrada ": the entry this exit makes in a related company at the save.
    struct CopiaEntrada
    {
        QStringList servidores;            // "Servidor:", one database text per related company
        bool generar = false;              // "Generar entrada en otra compañía"
        bool conectada = false;            // "Conectar" opened the replication connection
        bool numero_editable = true;       // the prefix there does not number by itself
        QString servidor, compania, prefijo, numero, bodega;
        QStringList prefijos, bodegas;     // that company's entry prefixes and warehouses
    };
    CopiaEntrada copia;
    void lea_servidores();
    // The company code of a database text: the (three) characters after "/datos/".
    static QString compania_de(const QString &servidor);
    // "Conectar" ("Continuar"): the replication connection to the server chosen, its prefixes and
    // warehouses and the company's proposed prefix; unreachable, a queued row naming that
    // server's company and "No se pudo entablar la conexión con " + the server.
    bool conecte_copia(const QString &servidor);
    // The prefix of the entry there: its proposed number, and whether the number may be typed.
    void cambie_prefijo_copia(const QString &prefijo);
    // After the posting of the save: the entry in the other company when the switch is on and the
    // connection open, at the exit's cost or the average cost there ("REPLICAR ENTRADA CON COSTO
    // DE ORIGEN O DE DESTINO"). A copy refused there is queued and reported. The connection is
    // closed in every case: the next exit needs "Conectar" again.
    bool copie_como_entrada(qint64 id);

private:
    bool despues_articulo(TEdicionLineas &l);
    // A scanned line the stock refused: cancelled, and a new line waits first for the next code.
    bool descarte_escaneo(TEdicionLineas &l);
    // Asks `pregunta` when the exit has lines; Yes removes them.
    void reemplace(const QString &pregunta);
};
