#pragma once
// The production receipt (type 20, "Entradas productos por Ordenes "): good and rejected units of
// a production order's product entering stock, by shift and operator. Its row of the
// document-kind registry, the view's definition, and the receipt's capture over the shared
// engine: the order it belongs to, the over-production limit in base units (checked when a line
// is posted and again at the save), the weight of the good units, the cost the order's
// consumption gives it, and the offer to conclude the order once it is complete.
#include "production/ordendocumento.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

#include <functional>

const DocumentoInventario &documento_prodentrada();
TCapturaDocumento::Definicion definicion_prodentrada();
TVistaDocumento::Definicion definicion_vista_prodentrada();

class TProduccionEntrada;

// The receipt's line checks: a line with neither good nor rejected units is dropped, one that
// takes the order past its limit is refused with its message.
class TLineasEntrada : public TLineasDocumento
{
public:
    TLineasEntrada(TProduccionEntrada &entrada, ColumnasLinea columnas, Opciones opciones)
        : TLineasDocumento(std::move(columnas), opciones), m_ent(entrada)
    {
    }
    Revision valide_linea(const QVariantMap &linea, bool es_lote, bool cargando,
                          const std::function<bool(const QString &)> &existe_bodega) const override;

private:
    TProduccionEntrada &m_ent;
};

class TProduccionEntrada
{
public:
    struct Configuracion : AjustesInventario
    {
        // "MAXIMO PORCENTAJE DE EXCESO EN ORDENES DE PRODUCCION"; an empty or non-numeric value is 0.
        double exceso = 0;
        static Configuracion lea();
        static double porcentaje(const QString &texto);
    };

    TProduccionEntrada();
    TProduccionEntrada(const TProduccionEntrada &) = delete;
    TProduccionEntrada &operator=(const TProduccionEntrada &) = delete;

    Configuracion config;
    TCapturaDocumento doc;
    TLineasEntrada reglas;
    TEdicionLineas lineas;
    OrdenDocumento orden;
    QStringList unidades;                          // the product's units
    QList<QPair<int, QString>> supervisores, operarios, turnos;
    double recibidas = 0;                          // good base units of the order's other live receipts

    // Opens the receipt for order `orden` (recovering or removing a provisional one). False: no
    // prefix, close.
    bool abra(int orden);
    void lea_listas();
    // Shifts and operators (id and name), for the windows that show them by name.
    static QList<QPair<int, QString>> lea_turnos();
    static QList<QPair<int, QString>> lea_operarios();
    // The order's figures again (a resumed provisional receipt gets them too).
    void tome_orden(int orden);

    // Good base units of the stored lines, the line on `fila` left out, plus `extra`.
    double buenas(int fila = -1, double extra = 0) const;
    // The good base units the order may reach: ordered × (1 + excess / 100).
    double limite() const { return orden.base() * (1 + config.exceso / 100.0); }
    // The rejected-units article: empty clears it; an unknown or inactive code is refused (cleared).
    bool cambie_rechazado(const QString &codigo);

    // The save: the open line closed, the limit again, the shared steps, and the offer to
    // conclude the order. True when written; the id in `id_grabado`.
    bool grabe(const std::function<void(const QString &)> &estado = {});
    int id_grabado = 0;
    bool concluida = false; // the save concluded the order
    static const char *exceso_mensaje;

private:
    bool despues_campo(TEdicionLineas &l, const QString &campo);
};

class TGrabacionProduccionEntrada : public TGrabacionDocumento
{
public:
    explicit TGrabacionProduccionEntrada(TProduccionEntrada &e);

protected:
    bool revise_documento() override;
    void despues_escribir() override;
    void siguiente() override;

private:
    TProduccionEntrada &m_ent;
};
