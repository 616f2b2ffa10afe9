/*
 * Serves two listings of inventory vouchers from one class, chosen by m_consecutivo: a
 * chronological one by dates and a consecutive one by prefix and number. The flag selects the
 * procedure, the title, the report, the exported fields and the visible controls, so a change to
 * one listing usually touches each method. The kinds of voucher ticked in the dialog travel as one
 * number made from the weights set in controles.
 */
#include "reports/rngcomprobantes.h"

// The full range replaces the bounds only when both are blank: ("", "") becomes "0" to "zz". If
// either one is filled, both pass exactly as typed.
QPair<QString, QString> RangoComprobantes::rango(const QString &desde, const QString &hasta)
{
    if (desde.isEmpty() && hasta.isEmpty()) return {QStringLiteral("0"), QStringLiteral("zz")};
    return {desde, hasta};
}

Sentencia RangoComprobantes::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const QString detalle = sn(e.marcado(QStringLiteral("CkDetalle"))), anulados = sn(e.marcado(QStringLiteral("CkAnulados")));
    // The chronological listing sends the dates as arguments and filters the prefix afterwards on
    // the result, so without a prefix there is no where clause at all.
    if (!m_consecutivo) {
        s.agregue(QStringLiteral("select * from rep_comprobantes_inv("));
        s.valor(mascara(e));
        s.agregue(QStringLiteral(","));
        s.valor(detalle);
        s.agregue(QStringLiteral(","));
        s.valor(e.fechaIni);
        s.agregue(QStringLiteral(","));
        s.valor(e.fechaFin);
        s.agregue(QStringLiteral(", "));
        s.valor(QString());
        s.agregue(QStringLiteral(", "));
        s.valor(anulados);
        s.agregue(QStringLiteral(","));
        s.valor(e.agencia);
        s.agregue(QStringLiteral(")"));
        // A "to" prefix without a "from" is ignored; a "from" alone is both bounds.
        if (!e.prefIni.isEmpty()) {
            s.agregue(QStringLiteral(" where PREF >= "));
            s.valor(e.prefIni);
            s.agregue(QStringLiteral(" and PREF <= "));
            s.valor(e.prefFin.isEmpty() ? e.prefIni : e.prefFin);
        }
        return s;
    }
    // The consecutive listing takes its prefix and number bounds as arguments, so they always need
    // a value; that is why they go through rango first. No dates are sent.
    const auto pref = rango(e.prefIni, e.prefFin), num = rango(e.numIni, e.numFin);
    s.agregue(QStringLiteral("select * from rep_consecutivos_inv("));
    s.valor(mascara(e));
    s.agregue(QStringLiteral(","));
    s.valor(detalle);
    // The order is positional: prefix from, prefix to, number from, number to.
    for (const QString &v : {pref.first, pref.second, num.first, num.second}) {
        s.agregue(QStringLiteral(","));
        s.valor(v);
    }
    s.agregue(QStringLiteral(", "));
    s.valor(anulados);
    s.agregue(QStringLiteral(","));
    s.valor(e.agencia);
    s.agregue(QStringLiteral(")"));
    return s;
}

QString RangoComprobantes::titulo(const EstadoRango &e) const
{
    if (!m_consecutivo)
        return QStringLiteral("Comprobantes: Fechas:") + fechaCorta(e.fechaIni) + QStringLiteral("...") + fechaCorta(e.fechaFin);
    // Repeats the rango calls of sentencia so that the heading shows the bounds in force. With all
    // four boxes blank it reads "Comprobantes:Pref:0...zz Números:0...zz".
    const auto pref = rango(e.prefIni, e.prefFin), num = rango(e.numIni, e.numFin);
    return (e.marcado(QStringLiteral("CkDetalle")) ? QStringLiteral("Comprobantes detallados:") : QStringLiteral("Comprobantes:")) +
           QStringLiteral("Pref:") + pref.first + QStringLiteral("...") + pref.second + QStringLiteral(" Números:") + num.first +
           QStringLiteral("...") + num.second;
}

EleccionInforme RangoComprobantes::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    const bool det = e.marcado(QStringLiteral("CkDetalle"));
    // Detail is chosen twice from the same box: here for the layout and in sentencia for the rows
    // the procedure returns. The two must agree, as the detailed layouts print item lines.
    r.informe = m_consecutivo ? (det ? QStringLiteral("ConsecutivoDet") : QStringLiteral("ConsecutivoTot"))
                              : (det ? QStringLiteral("ComprobantesDet") : QStringLiteral("ComprobantesTot"));
    return r;
}

QList<QPair<QString, QString>> RangoComprobantes::columnas() const
{
    // Titles shared by both listings. Some fields in the lists below, such as OBS and NOMTIPO,
    // have no pair here, so what they show is left to columnasTituladas.
    static const QList<QPair<const char *, const char *>> titulos = {
        {"PREF", "Prefijo"}, {"NUMERO", "Número"}, {"FECHA", "Fecha"}, {"VENCE", "Vence"}, {"CONCEPTO", "Concepto"},
        {"REFER", "Referencia"}, {"CODBODORI", "Bodega"}, {"NOMBODORI", "Bodega"}, {"CODBODDES", "Bodega Destino"},
        {"NOMBODDES", "Bodega Destino"}, {"NOMTERCERO", "Tercero"}, {"PRODCODBAR", "Cód.Barras"}, {"PRODDES", "Destino"},
        {"PRODCANT", "Cantidad"}, {"PRODUNIDAD", "Unidad"}, {"PRODLOTE", "Lote"}, {"ARTICULO", "Artículo"},
        {"CODBAR", "Cód. Barras"}, {"ARTIDES", "Descripción"}, {"CANT", "Cantidad"}, {"EXANT", "Existencia Anterior"},
        {"UNIDAD", "Unidad"}, {"BODITEM", "Item Bodega"}, {"COSTO", "Costo"}, {"DTOPORC", "Descuento %"},
        {"DTOMONTO", "Descuento"}, {"IVAPORC", "IVA %"}, {"IVAMONTO", "IVA"}, {"CONSUMO", "Consumo"}, {"SUBTOTAL", "Subtotal"},
        {"TOTAL", "Total"}, {"LOTE", "Lote"}, {"ANULADO", "Anulado"}};
    // Each listing has its own field list because the two sets differ: ID, ITEM, COSTON, PRECIO,
    // OBSITEM and the USRREG, FECREG and HORAREG fields appear only in the chronological one, and
    // SUBTOTAL sits at a different place.
    static const QStringList crono = {"ID", "PREF", "NUMERO", "FECHA", "VENCE", "CONCEPTO", "REFER", "CODBODORI", "NOMBODORI",
                                      "CODBODDES", "NOMBODDES", "NOMTERCERO", "PRODCODBAR", "PRODDES", "PRODCANT", "PRODUNIDAD",
                                      "PRODLOTE", "OBS", "ITEM", "ARTICULO", "CODBAR", "ARTIDES", "CANT", "EXANT", "UNIDAD",
                                      "BODITEM", "COSTO", "COSTON", "DTOPORC", "DTOMONTO", "IVAPORC", "IVAMONTO", "CONSUMO",
                                      "SUBTOTAL", "TOTAL", "LOTE", "ANULADO", "NOMTIPO", "OPERARIO", "MAQUINA", "TURNO",
                                      "PRECIO", "OBSITEM", "USRREG", "FECREG", "HORAREG"};
    static const QStringList consec = {"PREF", "NUMERO", "FECHA", "VENCE", "CONCEPTO", "REFER", "CODBODORI", "NOMBODORI",
                                       "CODBODDES", "NOMBODDES", "NOMTERCERO", "PRODCODBAR", "PRODDES", "PRODCANT", "PRODUNIDAD",
                                       "PRODLOTE", "ARTICULO", "CODBAR", "ARTIDES", "CANT", "EXANT", "UNIDAD", "BODITEM",
                                       "COSTO", "DTOPORC", "DTOMONTO", "IVAPORC", "IVAMONTO", "CONSUMO", "TOTAL", "LOTE",
                                       "ANULADO", "SUBTOTAL", "NOMTIPO", "OPERARIO", "MAQUINA", "TURNO", "OBS"};
    return columnasTituladas(m_consecutivo ? consec : crono, titulos);
}

ControlesRango RangoComprobantes::controles() const
{
    ControlesRango c;
    c.grupos = c.subgrupos = c.marcas = c.bodegas = c.fabricantes = c.corte = false;
    c.articulos = false;
    // The controls mirror the arguments of each procedure: dates for the chronological listing,
    // numbers for the consecutive one, and prefixes for both.
    c.fechas = !m_consecutivo;
    c.prefijos = true;
    c.numeros = m_consecutivo;
    c.alto = m_consecutivo ? 369 : 340;
    c.margenAncho = 125;
    c.opcionExportar = 102;
    c.proyecto = QStringLiteral("comprobantes.rav");
    c.sinDatos = QStringLiteral("No hay datos para el reporte.");
    // A user bound to a branch never sees the branch box; the chronological list opens on its kinds.
    c.agenciaOculta = true;
    c.tituloAlEntrar = true;
    if (!m_consecutivo) c.enfoque = QStringLiteral("CkEntradas");
    // Each weight is twice the one before, so every combination of boxes adds up to a different
    // number: entries and adjustments give 1 + 8 = 9. A new kind has to take the next unused power
    // of two. The list is not static because the caption of CkOrdenes depends on m_consecutivo.
    const QList<std::tuple<const char *, const char *, int>> tipos = {
        {"CkEntradas", "Entradas", 1}, {"CkSalidas", "Salidas", 2}, {"CkTransferencias", "Transferencias", 4},
        {"CkAjustes", "Ajustes saldos", 8}, {"CkEnsambles", "Ensambles", 16}, {"CkDesensambles", "Desensambles", 32},
        {"CkReservas", "Reservas", 64}, {"CkOrdenes", m_consecutivo ? "Ordenes" : "Ordenes Inv.", 128},
        {"CkPlan", "Plan producción", 256}, {"CkOrdProd", "Ord. producción", 512}, {"CkEntProd", "Entradas prod.", 1024},
        {"CkSalProd", "Salidas/Dev prod.", 2048}};
    for (const auto &[n, t, w] : tipos)
        if (!m_consecutivo || w <= 256) c.comprobantes.append({QLatin1String(n), QString::fromUtf8(t), w});
    // Both names are read with `marcado` in sentencia, and CkDetalle also in titulo and informe; a
    // name changed here alone would no longer match those lookups.
    c.switches = {{QStringLiteral("CkDetalle"), QStringLiteral("Detalle de comprobantes"), false},
                  {QStringLiteral("CkAnulados"), QStringLiteral("Anulados"), false}};
    return c;
}
