#include "catalog/dmart.h"
#include "platform/digitado.h"

#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/modulos.h"
#include "shell/principal.h"

#include <QLocale>
#include <firebird/Interface.h>
#include <QRegularExpression>
#include <array>
#include <cmath>

TfdmArt *fdmart = nullptr;
VELMORA_REGISTER_DATAMODULE(2, TfdmArt, fdmart);

namespace {

QString texto(const QVariant &v)
{
    return v.isValid() ? v.toString() : QString();
}

double numero(const QVariant &v)
{
    return v.isValid() ? v.toDouble() : 0.0;
}

// Rounds to an integer; an exact half of the decimal value goes to the even neighbour.
double entero_par(double x)
{
    return Rounding::round(x, 0, Rounding::Half::Even);
}

// Numbers in the stock messages: thousands separators and two decimals.
QString miles2(double v)
{
    return NumberMask::format(v, QStringLiteral("#,##0.00"));
}

QString simple(double v)
{
    return NumberMask::plain(v, 4);
}

// One read transaction for the queries of a routine (joins the caller's when one is open).
struct Lectura
{
    FbTransaction t{fdm->Velmora, FbTransaction::ReadScope};
    ~Lectura()
    {
        try {
            if (t.isOpen()) t.commit();
        } catch (...) {
        }
    }
};

bool trm_extranjera(double trm)
{
    return trm != 0.0 && trm != 1.0;
}

} // namespace

LecturaLinea::LecturaLinea() : m_t(std::make_unique<FbTransaction>(fdm->Velmora, FbTransaction::KeptReadScope)) {}

LecturaLinea::~LecturaLinea()
{
    try {
        if (m_t->isOpen()) m_t->commit();
    } catch (...) {
    }
}

LineaLeida::LineaLeida(const RevisionLinea &linea)
{
    fdmart->lea_linea(linea);
}

LineaLeida::~LineaLeida()
{
    if (fdmart) fdmart->olvide_linea();
}

namespace {
// One call for a block of lines: for each, the row VALIDE_ARTICULO_LINEA gives its typed code (as
// busque_articulo asks it), then, for the article it names, the row FACTOR_UNIDAD_CANT gives the
// line's unit (the article's when the line has none) and the row of its taxes. V, F, T: 'S' a row
// was read, 'V' the statement gave none, 'N' it was not asked (the program does not ask it either).
QString texto_bloque()
{
    QStringList entrada{QStringLiteral("H DATE = ?"), QStringLiteral("N VARCHAR(20) = ?")}, cuerpo;
    for (int i = 0; i < LineasLeidas::bloque; ++i) {
        entrada << QStringLiteral("C%1 VARCHAR(40) = ?, U%1 VARCHAR(10) = ?").arg(i);
        cuerpo << QStringLiteral("IF (C%1 IS NOT NULL) THEN FOR SELECT * FROM LINEA(:C%1, :U%1, :H, :N) INTO :V, :TIPO, "
                                 ":DESCRIPCION, :UNIDAD, :ID, :LOTE, :DECIMALES, :ALERTA, :F, :F_UNIDAD, :FACTOR, :T, :PORC, "
                                 ":CONSUMO DO BEGIN I = %1; SUSPEND; END")
                      .arg(i);
    }
    static const QString salida = QStringLiteral(
        "V CHAR(1), TIPO SMALLINT, DESCRIPCION VARCHAR(100), UNIDAD VARCHAR(10), ID VARCHAR(20), LOTE CHAR(1), "
        "DECIMALES CHAR(1), ALERTA VARCHAR(300), F CHAR(1), F_UNIDAD VARCHAR(10), FACTOR NUMERIC(15,4), T CHAR(1), "
        "PORC TYPE OF COLUMN TARIFA_IVA.TAIV_PORC, CONSUMO TYPE OF COLUMN ARTICULO.ARTI_CONSUMO");
    return QStringLiteral("EXECUTE BLOCK (") + entrada.join(QStringLiteral(", ")) + QStringLiteral(") RETURNS (I INTEGER, ") +
           salida +
           QStringLiteral(
               ") AS "
               "DECLARE PROCEDURE LINEA (C VARCHAR(40), U VARCHAR(10), H DATE, N VARCHAR(20)) RETURNS (") +
           salida +
           QStringLiteral(
               ") AS BEGIN "
               "V = 'V'; F = 'N'; T = 'N'; "
               "FOR SELECT TIPO, DESCRIPCION, UNIDAD, ID, LOTE, DECIMALES, ALERTA FROM VALIDE_ARTICULO_LINEA(:C, :N, 'N', :H) "
               "INTO :TIPO, :DESCRIPCION, :UNIDAD, :ID, :LOTE, :DECIMALES, :ALERTA DO BEGIN V = 'S'; LEAVE; END "
               "IF (V = 'S' AND TIPO IN (1, 2) AND ID IS NOT NULL AND CHAR_LENGTH(ID) > 0) THEN BEGIN "
               "  F_UNIDAD = COALESCE(U, UNIDAD); "
               "  IF (F_UNIDAD IS NOT NULL AND CHAR_LENGTH(F_UNIDAD) > 0) THEN BEGIN "
               "    F = 'V'; "
               "    FOR SELECT FACTOR FROM FACTOR_UNIDAD_CANT(:ID, :F_UNIDAD) INTO :FACTOR DO BEGIN F = 'S'; LEAVE; END "
               "  END "
               "  T = 'V'; "
               "  FOR SELECT T.TAIV_PORC, A.ARTI_CONSUMO FROM ARTICULO A, TARIFA_IVA T "
               "      WHERE A.TAIV_COD = T.TAIV_COD AND A.ARTI_COD = :ID INTO :PORC, :CONSUMO DO BEGIN T = 'S'; LEAVE; END "
               "END "
               "SUSPEND; "
               "END "
               "BEGIN ") +
           cuerpo.join(QLatin1Char(' ')) + QStringLiteral(" END");
}
} // namespace

LineasLeidas::LineasLeidas() = default;

LineasLeidas::~LineasLeidas()
{
    if (fdmart) fdmart->olvide_bloque();
}

void LineasLeidas::lea(const QList<Linea> &lineas)
{
    TfdmArt &a = *fdmart;
    a.olvide_bloque();
    const QDate hoy = a.hoy();
    QVariantList parametros(2 + 2 * bloque); // the unused lines null: not asked
    parametros[0] = hoy;
    parametros[1] = QString(); // busque_articulo's third party: none
    const int n = std::min<int>(lineas.size(), bloque);
    for (int i = 0; i < n; ++i) {
        parametros[2 + 2 * i] = lineas[i].tecleado;
        if (!lineas[i].unidad.isEmpty()) parametros[3 + 2 * i] = lineas[i].unidad;
    }
    QHash<QString, QVariantList> validacion, factor, imptos;
    const std::optional<QString> error = FbConnection::refusal([&] {
        if (!m_q) {
            auto q = std::make_unique<FbQuery>(fdm->Velmora);
            q->prepare(texto_bloque());
            m_q = std::move(q);
        }
        m_q->bindAll(parametros);
        m_q->open();
        while (m_q->next()) {
            const QVariantList &f = m_q->row();
            const QString tecleado = lineas.value(f.value(0).toInt()).tecleado;
            const QString v = texto(f.value(1));
            validacion.insert(tecleado, v == QLatin1String("S") ? f.mid(2, 7) : QVariantList{});
            const QString id = texto(f.value(5));
            const QString fl = texto(f.value(9));
            if (fl != QLatin1String("N"))
                factor.insert(id + QChar(0x1f) + texto(f.value(10)), fl == QLatin1String("S") ? QVariantList{f.value(11)} : QVariantList{});
            const QString tl = texto(f.value(12));
            if (tl != QLatin1String("N"))
                imptos.insert(id, tl == QLatin1String("S") ? f.mid(13, 2) : QVariantList{});
        }
        m_q->close();
    });
    if (error) return;
    a.m_bloque_vivo = true;
    a.m_bloque_hoy = hoy;
    a.m_bloque_validacion = std::move(validacion);
    a.m_bloque_factor = std::move(factor);
    a.m_bloque_imptos = std::move(imptos);
}

void TfdmArt::olvide_bloque()
{
    m_bloque_vivo = false;
    m_bloque_validacion.clear();
    m_bloque_factor.clear();
    m_bloque_imptos.clear();
}

// ---- the figures of one line ----------------------------------------------------------------------

// REVISE_LINEA_ARTICULO's row, cut into the rows each check's own statements give. Each group
// serves only the arguments it was read for; a check called with others reads its own.
struct TfdmArt::Respuestas
{
    enum Columna {
        Tipo, Descripcion, Unidad, Id, Lote, Decimales, Alerta, FUnidad, FFactor, ELeido, EArticulo, EExist, EEnsamble,
        EValex, ETiene, EExistencia, EReservado, EMinimoLeido, EMinimo, PLeido, PLista, POrdinaria, PBase, PEscLista,
        PEscFijo, PEscConsumo, PEscCantmin, PEscRedon, LLista, LHallada, LFijo, LConsumo, LCantmin, LRedon, ALeido,
        AConsumo, PFactorLeido, PFactor, Columnas
    };
    // What the procedure was asked.
    QString bodega, negativos, id, unidad;
    QDate fecha, validez;
    QTime hora;
    int diasem = 0, sucursal = 0, punto_venta = 0, fijos = 0, lista_entrada = 0;
    bool vigentes = false;
    // What it read.
    QVariantList validacion, factor, articulo, existencia, escala, fila_lista, factor_precio;
    QVariant valex, minimo, base, lista_fila, consumo_articulo;
    bool existencia_leida = false, minimo_leido = false, precio_leido = false, ordinaria = false, consumo_leido = false;
    int lista = 0;

    static bool si(const QVariant &v) { return v.toString() == QLatin1String("S"); }
    void lea(const QVariantList &r)
    {
        if (r.size() < Columnas) return;
        validacion = r.mid(Tipo, FUnidad - Tipo);
        const int tipo = r[Tipo].toInt();
        if (tipo < 1 || tipo > 2) return;
        id = texto(r[Id]);
        unidad = texto(r[FUnidad]);
        if (r[FFactor].isValid()) factor = {r[FFactor]};
        existencia_leida = si(r[ELeido]);
        if (si(r[EArticulo])) articulo = {r[EExist], r[EEnsamble]};
        valex = r[EValex];
        if (si(r[ETiene])) existencia = {r[EExistencia], r[EReservado]};
        minimo_leido = si(r[EMinimoLeido]);
        minimo = r[EMinimo];
        precio_leido = si(r[PLeido]);
        lista = r[PLista].toInt();
        ordinaria = si(r[POrdinaria]);
        base = r[PBase];
        if (r[PEscLista].isValid()) escala = r.mid(PEscLista, 5);
        lista_fila = r[LLista];
        if (si(r[LHallada])) fila_lista = QVariantList{r[LLista]} + r.mid(LFijo, 4);
        consumo_leido = si(r[ALeido]);
        consumo_articulo = r[AConsumo];
        if (si(r[PFactorLeido]) && r[PFactor].isValid()) factor_precio = {r[PFactor]};
    }
    bool de(const QString &codigo, const QString &u) const { return !id.isEmpty() && codigo == id && u == unidad; }
    bool existencia_de(const QString &codigo, const QString &b, const QDate &f, const QString &u) const
    {
        return existencia_leida && de(codigo, u) && b == bodega && f == fecha;
    }
    bool precio_de(const QString &codigo, const QString &u, bool vig, int m, const QTime &h, const QDate &val, int suc,
                   int pv) const
    {
        return precio_leido && de(codigo, u) && vig == vigentes && m == diasem && h == hora && val == validez &&
               suc == sucursal && pv == punto_venta;
    }
};

// ---- decision of existencia_insuficiente ------------------------------------------------------

DecisionExistencia DecisionExistencia::decida(const Entradas &e)
{
    DecisionExistencia r;
    auto aviso = [&](bool modal, const QString &t) { r.mensajes.append({modal, t}); };
    if (e.codigo.isEmpty() || e.bodega.isEmpty()) return r;
    if (e.accion == QLatin1String("IGNORAR")) return r;
    if (!e.articulo_existe || e.arti_exist == QLatin1String("N") || e.arti_exist == QLatin1String("T") ||
        e.arti_ensamble != QLatin1String("N"))
        return r;
    if ((e.negativos == QLatin1String("SUBGRUPO") || e.negativos == QLatin1String("MARCA")) &&
        e.valex != QLatin1String("S"))
        return r;
    r.consulta_existencia = true;
    if (!e.tiene_existencia) {
        aviso(true, QStringLiteral("El artículo nunca ha tenido existencia en la bodega."));
        r.permitir = false;
        return r;
    }
    if (e.cantidad > e.existencia) {
        // The texts are made only for the actions that show them.
        const auto base = [&] {
            return QStringLiteral("la existencia del artículo ") + e.codigo + QStringLiteral(" es insuficiente en la bodega ") +
                   e.bodega;
        };
        const auto cifras = [&] {
            return QStringLiteral("Disponible: ") + miles2(e.existencia) + QStringLiteral(" Mov:") + miles2(e.cantidad);
        };
        if (e.accion == QLatin1String("AVISAR")) {
            aviso(false, e.acceso ? base() + QStringLiteral(". ") + cifras() : base());
            return r;
        }
        if (e.accion == QLatin1String("AVISARG") || e.accion == QLatin1String("PROHIBIR")) {
            aviso(true, e.acceso ? base() + QLatin1Char('\r') + cifras() : base());
            r.permitir = e.accion == QLatin1String("AVISARG");
            return r;
        }
    }
    if (e.reservas) {
        const double disponible = e.existencia - e.reservado;
        if (e.cantidad > disponible) {
            const QString base = QStringLiteral("La existencia del artículo ") + e.codigo + QStringLiteral(" está reservada.");
            if (e.accion_reservada == QLatin1String("PROHIBIR")) {
                aviso(true, e.acceso ? base + QLatin1Char('\r') + QStringLiteral("Disponible: ") + miles2(disponible) : base);
                r.permitir = false;
                return r;
            }
            if (e.accion_reservada == QLatin1String("AVISAR")) {
                aviso(false, e.acceso ? base + QStringLiteral(" Disponible: ") + miles2(disponible) : base);
                return r;
            }
        }
    }
    if (e.avisar_minimo) {
        r.consulta_minimo = true;
        if (e.minimo != 0.0 && e.existencia - e.cantidad < e.minimo)
            aviso(false, QStringLiteral("La existencia quedará bajo el mínimo."));
    }
    return r;
}

DecisionExistencia DecisionExistencia::decida_pedido(const Entradas &e)
{
    DecisionExistencia r;
    auto aviso = [&](bool modal, const QString &t) { r.mensajes.append({modal, t}); };
    if (e.codigo.isEmpty() || e.bodega.isEmpty()) return r;
    if (!e.articulo_existe || e.arti_exist == QLatin1String("N") || e.arti_ensamble != QLatin1String("N")) return r;
    r.consulta_existencia = true;
    if (!e.tiene_existencia) {
        aviso(false, QStringLiteral("El artículo nunca ha tenido existencia en este punto de venta."));
        return r;
    }
    if (e.existencia < e.cantidad) {
        if (e.accion == QLatin1String("AVISAR")) {
            aviso(false, e.acceso ? QStringLiteral("Existencia insuficiente en el punto de venta. Disponible: ") + miles2(e.existencia)
                                  : QStringLiteral("Existencia insuficiente en el punto de venta."));
            return r;
        }
        if (e.accion == QLatin1String("PROHIBIR")) {
            aviso(true, QStringLiteral("Existencia insuficiente en la bodega bodega ") + e.bodega +
                            (e.acceso ? QStringLiteral("\rDisponible: ") + miles2(e.existencia) : QString()));
            r.permitir = false;
            return r;
        }
    }
    const double disponible = e.existencia - e.reservado;
    if (disponible < e.cantidad) {
        if (e.accion_reservada == QLatin1String("PROHIBIR")) {
            aviso(true, QStringLiteral("La existencia en la bodega especificada esta reservada.\rDisponible: ") + miles2(disponible));
            r.permitir = false;
            return r;
        }
        if (e.accion_reservada == QLatin1String("AVISAR"))
            aviso(false, e.acceso ? QStringLiteral("La existencia se encuentra actualmente reservada. Disponible: ") + miles2(disponible)
                                  : QStringLiteral("La existencia se encuentra actualmente reservada."));
    }
    if (e.avisar_minimo) {
        r.consulta_minimo = true;
        if (e.minimo != 0.0 && e.minimo > e.existencia - e.cantidad)
            aviso(false, QStringLiteral("La existencia se encuentra quedará bajo el mínimo."));
    }
    return r;
}

DecisionExistencia DecisionExistencia::decida_cotizacion(const Entradas &e)
{
    DecisionExistencia r;
    auto aviso = [&](const QString &t) { r.mensajes.append({false, t}); };
    if (e.codigo.isEmpty() || e.bodega.isEmpty()) return r;
    r.consulta_existencia = true;
    if (!e.tiene_existencia) aviso(QStringLiteral("El artículo nunca ha tenido existencia en este punto de venta."));
    else if (e.existencia < e.cantidad) aviso(QStringLiteral("Existencia insuficiente en el punto de venta."));
    else if (e.cantidad > e.existencia - e.reservado) aviso(QStringLiteral("La existencia se encuentra actualmente reservada."));
    else if (e.avisar_minimo) {
        r.consulta_minimo = true;
        if (e.minimo != 0.0 && e.minimo > e.existencia - e.cantidad)
            aviso(QStringLiteral("La existencia se encuentra quedará bajo el mínimo."));
    }
    return r;
}

// ---- module ----------------------------------------------------------------------------------

TfdmArt::TfdmArt()
{
    fdmart = this;
    auto ds = [this](const char *nombre, const char *sql, FbConnection *conn = nullptr) {
        auto *d = new ClientDataSet(this, conn ? conn : (fdm ? &fdm->Velmora : nullptr));
        d->setObjectName(QLatin1String(nombre));
        d->setCommandText(QLatin1String(sql));
        return d;
    };
    TGrupos = ds("TGrupos", "SELECT * FROM GRUPO ORDER BY GRUP_COD");
    TSubgrupo = ds("TSubgrupo", "SELECT * FROM SUBGRUPO WHERE GRUP_COD = :GRUP_COD ORDER BY SUBG_COD");
    TMarcas = ds("TMarcas", "SELECT * FROM MARCAS ORDER BY MARC_NOM");
    TBodega = ds("TBodega", "SELECT * FROM BODEGA ORDER BY BODE_NOM");
    TBoddest = ds("TBoddest", "SELECT * FROM BODEGA ORDER BY BODE_NOM");
    QBodega = ds("QBodega", "SELECT * FROM BODEGA");
    QBod = ds("QBod", "SELECT * FROM BODEGA");
    TBodgrupos = ds("TBodgrupos", "SELECT * FROM BODEGA_GRUPOS WHERE BODE_COD = :BODE_COD");
    TFabricante = ds("TFabricante", "SELECT * FROM FABRICANTES");
    TTarifiva = ds("TTarifiva", "SELECT * FROM TARIFA_IVA");
    TNivelins = ds("TNivelins", "SELECT * FROM NIVEL_INSPECCION");
    TListprecios = ds("TListprecios", "SELECT * FROM LISTA_PRECIOS");
    TLiprusr = ds("TLiprusr", "SELECT * FROM LISTAPRE_USUARIOS WHERE LIPR_COD = :LIPR_COD");
    TArticulo = ds("TArticulo", "SELECT * FROM ARTICULO WHERE ARTI_COD = :COD");
    TArticulos = ds("TArticulos", "SELECT * FROM ARTICULO");
    QArticulos = ds("QArticulos", "select * from articulo");
    TArticuloPrecios = ds("TArticuloPrecios", "SELECT * FROM PRECIOS_ARTICULO WHERE ARTI_COD = :ARTI_COD");
    TArtiAlerta = ds("TArtiAlerta", "SELECT * FROM ARTICULO_ALERTAS WHERE ARTI_COD = :ARTI_COD");
    TArtiequiv = ds("TArtiequiv", "SELECT * FROM ARTICULO_EQUIVALENCIA WHERE ARTI_COD = :ARTI_COD");
    TArtsuc = ds("TArtsuc", "SELECT * FROM ARTICULOS_SUCURSAL WHERE ARTI_COD = :ARTI_COD");
    TBodart = ds("TBodart", "SELECT * FROM ARTICULO_BODEGA WHERE ARTI_COD = :ARTI_COD");
    TStands = ds("TStands", "SELECT * FROM STANDS WHERE ARTI_COD = :ARTI AND stand_BODEGA = :BOD");
    TArticuloBarras = ds("TArticuloBarras", "SELECT * FROM BARRAS_ARTICULO");
    TArticuloUnidad = ds("TArticuloUnidad", "SELECT * FROM UNIDAD_ARTICULO");
    TArtiCoci = ds("TArtiCoci", "SELECT * FROM ARTICULO_MINIMOS");
    TSerialdoc = ds("TSerialdoc", "SELECT * FROM SERIALES_DOCUMENTO WHERE TIDO_COD = :TIPO AND SEDO_IDDOC = :ID");
    TConsart = ds("TConsart", "SELECT * FROM CONSOLIDE_ARTICULOS WHERE CONA_ID = :ID");
    TEspecprod = ds("TEspecprod", "SELECT * FROM ARTICULO_ESPEC WHERE ARTI_COD = :ARTI_COD");
    QExistencia2 = ds("QExistencia2", "SELECT * FROM EXISTENCIAS_UNIDAD(:ARTI, :FECHA, :UNIDAD)", &Compania2);
    // Article alerts are the main data module's reminders; a rejected article clears the one chosen
    // in the article search.
    alerta = [](const QString &t) {
        if (fdm) fdm->mostrar_alerta(t);
    };
    limpiar_articulo_seleccionado = [] {
        if (fdm) fdm->articulo_seleccionado.clear();
    };
    Tprincipal::conectar_compania2 = [](const QString &base) {
        if (fdmart) fdmart->conectar_compania2(base);
    };
}

TfdmArt::~TfdmArt()
{
    // The datasets go before the connections they read.
    qDeleteAll(findChildren<ClientDataSet *>(Qt::FindDirectChildrenOnly));
    Tprincipal::conectar_compania2 = nullptr;
    if (fdmart == this) fdmart = nullptr;
}

void TfdmArt::conectar_compania2(const QString &base)
{
    Compania2.disconnect();
    Compania2.setDatabase(base);
    if (principal) {
        Compania2.setUser(principal->codigo_usuario);
        Compania2.setPassword(principal->clave_bd);
    } else if (fdm) {
        Compania2.setUser(fdm->Velmora.user());
    }
    Compania2.connect();
}

// The statements come prepared from the connection's statement cache.
QVariantList TfdmArt::fila(const QString &sql, const QVariantList &params)
{
    FbQuery q(fdm->Velmora);
    q.prepare(sql);
    q.bindAll(params);
    q.open();
    QVariantList r;
    if (q.next()) r = q.row();
    q.close();
    return r;
}

QList<QVariantList> TfdmArt::filas(const QString &sql, const QVariantList &params)
{
    FbQuery q(fdm->Velmora);
    q.prepare(sql);
    q.bindAll(params);
    q.open();
    QList<QVariantList> r;
    while (q.next()) r.append(q.row());
    q.close();
    return r;
}

QList<QVariantList> TfdmArt::filas_linea(const QString &sql, const QVariantList &params)
{
    if (!m_linea_viva) return filas(sql, params);
    QString clave = sql;
    for (const QVariant &v : params) clave += QChar(0x1f) + v.toString();
    auto it = m_leidas_linea.constFind(clave);
    if (it != m_leidas_linea.constEnd()) return *it;
    return *m_leidas_linea.insert(clave, filas(sql, params));
}

QVariantList TfdmArt::fila_linea(const QString &sql, const QVariantList &params)
{
    return filas_linea(sql, params).value(0);
}

QString TfdmArt::config(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p));
}

int TfdmArt::digito_compania()
{
    return texto_a_entero(config("FACTURACION", "ARTICULOS", "REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"));
}

double TfdmArt::fijo4(double valor)
{
    return Rounding::round(valor, 4, Rounding::Half::Even);
}

int TfdmArt::SIdConsart()
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_CONSART")).toInt();
}

int TfdmArt::SIdEsp()
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_ESPEC")).toInt();
}

// ---- validation ------------------------------------------------------------------------------

bool TfdmArt::valide_comun(bool compras, bool avisos_barra, const QString &nit, const QString &codigo,
                           QString &campo_codigo, QString &campo_descripcion, QString &campo_unidad, bool avisar,
                           const QVariantList *leida)
{
    Lectura lectura;
    if (codigo.isEmpty()) return false;
    // Lookup, decimals and the alert of the line's article in one call.
    const QVariantList r = leida ? *leida
                                 : fila(QStringLiteral("SELECT TIPO, DESCRIPCION, UNIDAD, ID, LOTE, DECIMALES, ALERTA "
                                                       "FROM VALIDE_ARTICULO_LINEA(?, ?, ?, ?)"),
                                        {codigo, nit, compras ? QStringLiteral("S") : QStringLiteral("N"), hoy()});
    const int tipo = r.isEmpty() ? 0 : r[0].toInt();
    const int maximo = compras ? 3 : 2;
    if (tipo == 0) {
        campo_codigo.clear();
        if (limpiar_articulo_seleccionado) limpiar_articulo_seleccionado();
        if (!avisar) return false;
        if (avisos_barra) {
            fdm->mostrar_advertencia(QStringLiteral("El artículo ") + codigo + QStringLiteral(" no existe."));
            return false;
        }
        dialogs().message(DialogService::Warning, Digitado::codigo_no_encontrado(codigo));
        return false;
    }
    if (tipo < 1 || tipo > maximo) return false;
    campo_codigo = texto(r[3]);
    if (r[6].isValid() && alerta) alerta(texto(r[6]) + QStringLiteral(". ARTICULO:") + codigo);
    if (campo_descripcion.isEmpty()) campo_descripcion = texto(r[1]);
    admite_decimales = texto(r[5]) != QLatin1String("N");
    const QString unidad = texto(r[2]);
    if (!unidad.isEmpty() || campo_codigo == QLatin1String(".t")) {
        if (campo_unidad.isEmpty()) campo_unidad = unidad;
        return texto(r[4]) == QLatin1String("L");
    }
    if (!avisar) return false;
    if (avisos_barra)
        fdm->mostrar_advertencia(QStringLiteral("No se encontró una unidad válida para el artículo ") + codigo);
    else
        dialogs().message(DialogService::Information,
                          QStringLiteral("No se encontró una unidad válida para el arrículo ") + campo_codigo);
    return false;
}

bool TfdmArt::valide_articulo(const QString &codigo, QString &campo_codigo, QString &campo_descripcion,
                              QString &campo_unidad)
{
    return valide_comun(false, false, QString(), codigo, campo_codigo, campo_descripcion, campo_unidad, true,
                        validacion_leida(codigo));
}

bool TfdmArt::busque_articulo(const QString &codigo, QString &campo_codigo, QString &campo_descripcion,
                              QString &campo_unidad)
{
    valide_comun(false, false, QString(), codigo, campo_codigo, campo_descripcion, campo_unidad, false,
                 validacion_leida(codigo));
    return !campo_codigo.isEmpty();
}

bool TfdmArt::valide_articulo_cmp(const QString &nit, const QString &codigo, QString &campo_codigo,
                                  QString &campo_descripcion, QString &campo_unidad)
{
    Lectura lectura;
    if (codigo.isEmpty()) return false;
    // The code already on the line: only the batch flag.
    const QVariantList r = fila(QStringLiteral("SELECT TIPO, DESCRIPCION, UNIDAD, ID, LOTE FROM VALIDE_ARTICULO_CMP(?, ?)"),
                                {codigo, nit});
    const int tipo = r.isEmpty() ? 0 : r[0].toInt();
    if (tipo >= 1 && tipo <= 3 && !campo_codigo.isEmpty() && campo_codigo == texto(r[3]))
        return texto(r[4]) == QLatin1String("L");
    return valide_comun(true, false, nit, codigo, campo_codigo, campo_descripcion, campo_unidad);
}

bool TfdmArt::valide_articulo_cotcmp(const QString &nit, const QString &codigo, QString &campo_codigo,
                                     QString &campo_descripcion, QString &campo_unidad)
{
    return valide_comun(true, true, nit, codigo, campo_codigo, campo_descripcion, campo_unidad);
}

bool TfdmArt::existe_articulo(const QString &codigo)
{
    if (codigo.isEmpty()) return false;
    const QVariantList r = fila(QStringLiteral("SELECT TIPO FROM VALIDE_ARTICULO(?)"), {codigo});
    const int tipo = r.isEmpty() ? 0 : r[0].toInt();
    return tipo == 1 || tipo == 2;
}

QString TfdmArt::desc_articulo(const QString &codigo)
{
    if (codigo.isEmpty()) return {};
    return texto(fila(QStringLiteral("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).value(0));
}

QString TfdmArt::descorta_articulo(const QString &codigo)
{
    if (codigo.isEmpty()) return {};
    return texto(fila(QStringLiteral("SELECT ARTI_DESCORTA FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).value(0));
}

QString TfdmArt::ingtercero_articulo(const QString &codigo)
{
    if (codigo.isEmpty()) return QStringLiteral("N");
    const QVariantList r = fila(QStringLiteral("SELECT ARTI_TERCERO FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
    return r.isEmpty() ? QStringLiteral("N") : texto(r[0]);
}

QString TfdmArt::control_existe_articulo(const QString &codigo)
{
    if (codigo.isEmpty()) return QStringLiteral("N");
    const QVariantList r = fila(QStringLiteral("SELECT ARTI_EXIST FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
    return r.isEmpty() ? QStringLiteral("N") : texto(r[0]);
}

bool TfdmArt::descvar_articulo(const QString &codigo)
{
    if (codigo.isEmpty()) return true;
    return texto(fila(QStringLiteral("SELECT ARTI_DESVAR FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).value(0)) ==
           QLatin1String("S");
}

QString TfdmArt::barras_articulo(const QString &codigo)
{
    if (codigo.isEmpty()) return {};
    return texto(fila(QStringLiteral("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = ?"), {codigo}).value(0));
}

QString TfdmArt::stand_articulo(const QString &codigo, const QString &bodega)
{
    if (codigo.isEmpty()) return {};
    return texto(fila(QStringLiteral("SELECT STAND_COD FROM STANDS WHERE ARTI_COD = ? AND STAND_BODEGA = ?"),
                      {codigo, bodega}).value(0));
}

bool TfdmArt::tiene_movimiento(const QString &codigo)
{
    if (codigo.isEmpty()) return false;
    return !fila(QStringLiteral("SELECT FIRST 1 MVAR_CONS FROM MOVIMIENTO_ARTICULO WHERE MVAR_CONS > 0 AND ARTI_COD = ?"),
                 {codigo}).isEmpty();
}

QString TfdmArt::estado_articulo(const QString &codigo)
{
    Lectura lectura;
    if (codigo.isEmpty()) return QStringLiteral("A");
    QString estado = texto(fila(QStringLiteral("SELECT ESAR_COD FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).value(0));
    if (estado == QLatin1String("K")) estado = QStringLiteral("A");
    if (estado == QLatin1String("A") &&
        config("INVENTARIO", "ARTICULOS", "ACTIVAR ARTICULOS POR SUCURSAL") == QLatin1String("SI") && fdm->sucursal != 0) {
        if (fila(QStringLiteral("SELECT SUCU_ID FROM ARTICULOS_SUCURSAL WHERE ARTI_COD = ? AND SUCU_ID = ?"),
                 {codigo, fdm->sucursal}).isEmpty())
            estado = QStringLiteral("I");
    }
    return estado;
}

void TfdmArt::mostrar_alerta_articulo(const QString &codigo, const QDate &fecha)
{
    const QVariantList r = fila(QStringLiteral("SELECT ARAL_MENSAJE FROM ARTICULO_ALERTAS WHERE ARTI_COD = ? "
                                               "AND ARAL_FECHAINI <= ? AND ARAL_FECHAFIN >= ? ORDER BY ARTI_ITEM + 0"),
                                {codigo, fecha, fecha});
    if (r.isEmpty()) return;
    if (alerta) alerta(texto(r[0]) + QStringLiteral(". ARTICULO:") + codigo);
}

bool TfdmArt::grupo_bodega(const QString &codigo, const QString &bodega)
{
    const QVariantList r = fila(QStringLiteral(
        "SELECT B.BODG_ITEM FROM ARTICULO A, BODEGA_GRUPOS B WHERE A.GRUP_COD = B.BODG_GRUPO AND "
        "((A.SUBG_COD = B.BODG_SUBG) OR (B.BODG_SUBG = '') OR (B.BODG_SUBG IS NULL)) AND A.ARTI_COD = ? AND B.BODE_COD = ?"),
        {codigo, bodega});
    if (r.isEmpty()) return false;
    return texto_a_entero(texto(r[0])) != 0;
}

bool TfdmArt::entrada_ensamble_automatico(const QString &codigo)
{
    if (config("INVENTARIO", "ENSAMBLES", "PERMITIR HACER INGRESOS AL INVENTARIO DE PRODUCTOS CON ENSAMBLE AUTOMATICO") !=
        QLatin1String("NO"))
        return false;
    return texto(fila(QStringLiteral("SELECT ARTI_ENSAMBLE FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).value(0)) ==
           QLatin1String("S");
}

// ---- units and batches -------------------------------------------------------------------------

void TfdmArt::lista_unidades(const QString &codigo, QStringList &lista)
{
    lista.clear();
    for (const auto &r : filas_linea(QStringLiteral("SELECT UNIDAD FROM UNIDADES(?)"), {codigo})) lista.append(texto(r[0]));
}

void TfdmArt::valide_unidad(const QString &codigo, QString &campo_unidad)
{
    Lectura lectura;
    if (codigo.isEmpty() || campo_unidad.isEmpty()) return;
    QStringList unidades;
    lista_unidades(codigo, unidades);
    if (unidades.contains(campo_unidad)) return;
    campo_unidad = unidades.value(0);
}

double TfdmArt::factor_unidad(const QString &codigo, const QString &unidad)
{
    return factor_de(codigo, unidad, m_linea.get());
}

double TfdmArt::factor_de(const QString &codigo, const QString &unidad, const Respuestas *rl)
{
    if (codigo.isEmpty() || unidad.isEmpty()) return 1.0;
    const auto leido = m_bloque_vivo ? m_bloque_factor.constFind(codigo + QChar(0x1f) + unidad) : m_bloque_factor.cend();
    const QVariantList r = rl && rl->de(codigo, unidad) ? rl->factor
                           : leido != m_bloque_factor.cend()
                               ? *leido
                               : fila(QStringLiteral("SELECT FACTOR FROM FACTOR_UNIDAD_CANT(?, ?)"), {codigo, unidad});
    if (r.isEmpty() || !r[0].isValid()) return 1.0;
    return r[0].toDouble();
}

void TfdmArt::lista_lotes(const QString &codigo, const QString &bodega, double cantidad, QStringList &lista)
{
    lista.clear();
    for (const auto &r : filas(QStringLiteral("SELECT LOTE FROM LISTA_LOTES(?, ?, ?)"), {codigo, bodega, cantidad}))
        lista.append(texto(r[0]));
}

void TfdmArt::lista_lotesv(const QString &codigo, const QString &bodega, double cantidad, QStringList &lotes,
                           QStringList &textos)
{
    lotes.clear();
    textos.clear();
    for (const auto &r : filas(QStringLiteral("SELECT LOTE, VENCE, SALDO FROM LISTA_LOTES(?, ?, ?)"),
                               {codigo, bodega, cantidad})) {
        lotes.append(texto(r[0]));
        textos.append(texto(r[0]) + QStringLiteral(" V:") + r[1].toDate().toString(QStringLiteral("yyyy/MM/dd")) +
                      QStringLiteral(" Cnt:") + simple(numero(r[2])));
    }
}

void TfdmArt::seleccione_lote(const QString &codigo, const QString &bodega, double &campo_cantidad,
                              const QString &unidad, QString &lote_)
{
    Lectura lectura;
    if (codigo.isEmpty()) return;
    const double factor = factor_unidad(codigo, unidad);
    const double base = fijo4(campo_cantidad * factor);
    const QString elegido =
        texto(fila(QStringLiteral("SELECT LOTE FROM SELECCIONE_LOTE(?, ?, ?)"), {codigo, bodega, base}).value(0));
    if (!elegido.isEmpty()) {
        lote_ = elegido;
        return;
    }
    const QVariantList r = fila(QStringLiteral("SELECT LOTE, SALDO FROM MAYOR_SALDO_LOTE(?, ?)"), {codigo, bodega});
    if (r.isEmpty()) {
        fdm->mostrar_advertencia(QStringLiteral("No hay ningún lote para ese artículo."));
        lote_.clear();
        campo_cantidad = 0;
        return;
    }
    fdm->mostrar_advertencia(QStringLiteral("La existencia de cualquier lote de ") + codigo +
                             QStringLiteral(" es insuficiente. Se suguiere la cantidad máxima disponible."));
    lote_ = texto(r[0]);
    campo_cantidad = factor == 0.0 ? 0.0 : fijo4(numero(r[1]) / factor);
}

double TfdmArt::saldo_lote(const QString &codigo, const QString &bodega, const QString &lote_)
{
    if (codigo.isEmpty() || lote_.isEmpty()) return 0;
    return numero(fila(QStringLiteral("SELECT SALDO FROM SALDO_LOTE(?, ?, ?)"), {codigo, bodega, lote_}).value(0));
}

bool TfdmArt::bodega_lote(const QString &bodega)
{
    return texto(fila(QStringLiteral("SELECT BODE_LOTES FROM BODEGA WHERE BODE_COD = ?"), {bodega}).value(0)) ==
           QLatin1String("S");
}

bool TfdmArt::alerta_vencimiento_lote(const QString &codigo, const QString &bodega, const QDate &fecha,
                                      const QString &lote_)
{
    Lectura lectura;
    if (control_existe_articulo(codigo) != QLatin1String("L")) return true;
    const QDate elegido = fila(QStringLiteral("SELECT LOTE_VENCE FROM LOTES WHERE ARTI_COD = ? AND BODE_COD = ? AND LOTE_NRO = ?"),
                               {codigo, bodega, lote_}).value(0).toDate();
    const QVariantList otro = fila(QStringLiteral(
        "SELECT FIRST 1 LOTE_VENCE, LOTE_NRO FROM LOTES WHERE ARTI_COD = ? AND BODE_COD = ? AND LOTE_SALDO > 0 "
        "AND LOTE_FECHA <= ? AND LOTE_NRO <> ? AND (LOTE_VENCE IS NULL OR LOTE_VENCE >= ?) ORDER BY LOTE_VENCE, LOTE_ID"),
        {codigo, bodega, fecha, lote_, fecha}); // a batch expired by then is no better choice
    if (otro.isEmpty()) return true;
    const QDate vence = otro[0].toDate();
    if (!vence.isValid() || !elegido.isValid()) return true;
    const QString a = elegido.toString(QStringLiteral("yyyy/MM/dd")), b = vence.toString(QStringLiteral("yyyy/MM/dd"));
    if (a > b) {
        dialogs().message(DialogService::Warning,
                          QStringLiteral("El lote ") + texto(otro[1]) + QStringLiteral(" del artículo ") + codigo +
                              QStringLiteral(" en la bodega ") + bodega + QStringLiteral(" se vence antes (") + b +
                              QStringLiteral(") que el lote seleccionado:") + lote_);
        return false;
    }
    return true;
}

void TfdmArt::peso_y_volumen(const QString &codigo, const QString &unidad, double cantidad, double &peso,
                             double &volumen)
{
    Lectura lectura;
    const QVariantList r = fila(QStringLiteral("SELECT ARTI_PESO, ARTI_ANCHO, ARTI_LARGO, ARTI_ALTO FROM ARTICULO WHERE ARTI_COD = ?"),
                                {codigo});
    if (r.isEmpty()) {
        peso = 0;
        volumen = 0;
        return;
    }
    const double factor = factor_unidad(codigo, unidad);
    peso = r[0].isValid() ? r[0].toDouble() * cantidad * factor / 1000.0 : 0.0;
    volumen = (r[1].isValid() && r[2].isValid() && r[3].isValid())
                  ? r[1].toDouble() * r[2].toDouble() * r[3].toDouble() * cantidad * factor / 1000.0
                  : 0.0;
}

// ---- stock -----------------------------------------------------------------------------------

DecisionExistencia TfdmArt::existencia_pedido(const QString &codigo, const QString &bodega, const QString &unidad,
                                             double cantidad, const QDate &fecha)
{
    Lectura lectura;
    DecisionExistencia::Entradas e;
    e.codigo = codigo;
    e.bodega = bodega;
    e.cantidad = cantidad;
    if (codigo.isEmpty() || bodega.isEmpty()) return {};
    const QVariantList art = fila(QStringLiteral("SELECT ARTI_EXIST, ARTI_ENSAMBLE FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
    e.articulo_existe = !art.isEmpty();
    if (e.articulo_existe) {
        e.arti_exist = texto(art[0]);
        e.arti_ensamble = texto(art[1]);
    }
    if (!DecisionExistencia::decida_pedido(e).consulta_existencia) return {};
    const QVariantList ex = fila(QStringLiteral("SELECT EXISTENCIA, RESERVADO FROM EXISTENCIAS_UNIDAD(?, ?, ?) WHERE BODEGA = ?"),
                                 {codigo, fecha, unidad, bodega});
    e.tiene_existencia = !ex.isEmpty();
    if (e.tiene_existencia) {
        e.existencia = numero(ex[0]);
        e.reservado = numero(ex[1]);
    }
    e.accion = config("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE");
    e.accion_reservada = config("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA");
    e.avisar_minimo = config("INVENTARIO", "EXISTENCIAS", "AVISAR SI EXISTENCIA BAJO MINIMO") == QLatin1String("SI");
    if (e.avisar_minimo)
        e.minimo = numero(fila(QStringLiteral("SELECT MINIMO FROM MINIMO_ARTICULO(?, ?, ?)"), {codigo, fecha, bodega}).value(0));
    e.acceso = fdm->valide_acceso(QStringLiteral("FACTURACION"), 4);
    return DecisionExistencia::decida_pedido(e);
}

DecisionExistencia TfdmArt::existencia_cotizacion(const QString &codigo, const QString &bodega, const QString &unidad,
                                                 double cantidad, const QDate &fecha)
{
    Lectura lectura;
    DecisionExistencia::Entradas e;
    e.codigo = codigo;
    e.bodega = bodega;
    e.cantidad = cantidad;
    if (codigo.isEmpty() || bodega.isEmpty()) return {};
    const QVariantList ex = fila(QStringLiteral("SELECT EXISTENCIA, RESERVADO FROM EXISTENCIAS_UNIDAD(?, ?, ?) WHERE BODEGA = ?"),
                                 {codigo, fecha, unidad, bodega});
    e.tiene_existencia = !ex.isEmpty();
    if (e.tiene_existencia) {
        e.existencia = numero(ex[0]);
        e.reservado = numero(ex[1]);
    }
    e.avisar_minimo = config("INVENTARIO", "EXISTENCIAS", "AVISAR SI EXISTENCIA BAJO MINIMO") == QLatin1String("SI");
    if (e.avisar_minimo && DecisionExistencia::decida_cotizacion(e).consulta_minimo)
        e.minimo = numero(fila(QStringLiteral("SELECT MINIMO FROM MINIMO_ARTICULO(?, ?, ?)"), {codigo, fecha, bodega}).value(0));
    return DecisionExistencia::decida_cotizacion(e);
}

bool TfdmArt::existencia_insuficiente(const QString &codigo, const QString &bodega, const QDate &fecha,
                                      double cantidad, const QString &unidad, bool reservas)
{
    return existencia_de(codigo, bodega, fecha, cantidad, unidad, reservas, m_linea.get());
}

bool TfdmArt::existencia_de(const QString &codigo, const QString &bodega, const QDate &fecha, double cantidad,
                            const QString &unidad, bool reservas, const Respuestas *rl)
{
    Lectura lectura;
    DecisionExistencia::Entradas e;
    e.codigo = codigo;
    e.bodega = bodega;
    e.cantidad = cantidad;
    e.reservas = reservas;
    if (codigo.isEmpty() || bodega.isEmpty()) return true;
    e.accion = config("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE");
    if (e.accion == QLatin1String("IGNORAR")) return true;
    // The line's figures, when they were read for this article, unit, warehouse and date.
    const bool leidas = rl && rl->existencia_de(codigo, bodega, fecha, unidad);
    const QVariantList art =
        leidas ? rl->articulo : fila(QStringLiteral("SELECT ARTI_EXIST, ARTI_ENSAMBLE FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
    e.articulo_existe = !art.isEmpty();
    if (e.articulo_existe) {
        e.arti_exist = texto(art[0]);
        e.arti_ensamble = texto(art[1]);
    }
    e.negativos = config("INVENTARIO", "EXISTENCIAS",
                         "PERMITIR EXISTENCIAS NEGATIVAS CON BASE EN CONFIGURACION DEL SUBGRUPO/MARCA DE INVENTARIO");
    // The sub-group's or brand's flag says whether the stock is checked at all: it is read before
    // the decision.
    const bool subgrupo = e.negativos == QLatin1String("SUBGRUPO"), marca = e.negativos == QLatin1String("MARCA");
    if (e.articulo_existe && (subgrupo || marca)) {
        if (leidas && rl->negativos == e.negativos)
            e.valex = texto(rl->valex);
        else if (subgrupo)
            e.valex = texto(fila(QStringLiteral("SELECT S.SUBG_VALEX FROM SUBGRUPO S, ARTICULO A WHERE A.GRUP_COD = S.GRUP_COD "
                                                "AND A.SUBG_COD = S.SUBG_COD AND A.ARTI_COD = ?"), {codigo}).value(0));
        else
            e.valex = texto(fila(QStringLiteral("SELECT M.MARC_VALEX FROM MARCAS M, ARTICULO A WHERE A.MARC_COD = M.MARC_COD "
                                                "AND A.ARTI_COD = ?"), {codigo}).value(0));
    }
    DecisionExistencia d = DecisionExistencia::decida(e);
    if (!d.consulta_existencia) return d.permitir; // no message before the stock is read
    const QVariantList ex = leidas ? rl->existencia
                                   : fila(QStringLiteral("SELECT EXISTENCIA, RESERVADO FROM EXISTENCIAS_UNIDAD_BOD(?, ?, ?, ?)"),
                                          {codigo, fecha, unidad, bodega});
    e.tiene_existencia = !ex.isEmpty();
    if (e.tiene_existencia) {
        e.existencia = numero(ex[0]);
        e.reservado = numero(ex[1]);
    }
    e.accion_reservada = config("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA");
    e.avisar_minimo = config("INVENTARIO", "EXISTENCIAS", "AVISAR SI EXISTENCIA BAJO MINIMO") == QLatin1String("SI");
    d = DecisionExistencia::decida(e);
    if (d.consulta_minimo) {
        e.minimo = leidas && rl->minimo_leido
                       ? numero(rl->minimo)
                       : numero(fila(QStringLiteral("SELECT MINIMO FROM MINIMO_ARTICULO(?, ?, ?)"), {codigo, fecha, bodega}).value(0));
        d = DecisionExistencia::decida(e);
    }
    if (!d.mensajes.isEmpty() && fdm->valide_acceso(QStringLiteral("INVENTARIO"), 4)) {
        e.acceso = true;
        d = DecisionExistencia::decida(e);
    }
    for (const auto &m : d.mensajes) {
        if (m.modal) dialogs().message(DialogService::Warning, m.texto);
        else fdm->mostrar_advertencia(m.texto);
    }
    return d.permitir;
}

double TfdmArt::existencia_disponible(const QString &codigo, const QString &bodega, const QDate &fecha,
                                      const QString &unidad)
{
    if (codigo.isEmpty() || bodega.isEmpty()) return 0;
    const QVariantList ex = fila(QStringLiteral("SELECT EXISTENCIA FROM EXISTENCIAS_UNIDAD_BOD(?, ?, ?, ?)"),
                                 {codigo, fecha, unidad, bodega});
    if (ex.isEmpty()) {
        dialogs().message(DialogService::Warning, QStringLiteral("El artículo nunca ha tenido existencia en la bodega."));
        return 0;
    }
    const double v = numero(ex[0]);
    return v > 0 ? v : 0;
}

double TfdmArt::maximo_articulo(const QString &codigo, const QString &bodega, const QDate &fecha, double cantidad)
{
    if (codigo.isEmpty() || cantidad == 0.0) return 0;
    const double exceso = numero(fila(QStringLiteral("SELECT EXCESO FROM MAXIMO_ARTICULO(?, ?, ?, ?)"),
                                      {codigo, fecha, bodega, cantidad}).value(0));
    if (exceso > 0)
        dialogs().message(DialogService::Warning, QStringLiteral("El artículo ") + codigo +
                                                      QStringLiteral(" quedará por encima del máximo recomendado en ") +
                                                      simple(exceso) + QStringLiteral(" unidades."));
    return exceso;
}

// ---- prices ----------------------------------------------------------------------------------

double TfdmArt::redondeo_a_cincuenta(double valor, double factor)
{
    const double v = factor != 0.0 ? fijo4(valor * factor) : valor;
    return entero_par(v * 2.0 / 100.0) * 100.0 / 2.0;
}

double TfdmArt::redondee_precio(double valor, int d)
{
    if (d == 5) return redondeo_a_cincuenta(valor, 0);
    const double p = std::pow(10.0, d);
    return entero_par(valor / p) * p;
}

double TfdmArt::precio(Variante v, const QString &codigo, const QString &unidad, int &lista, double &campo_consumo,
                       double cantidad, int punto_venta, double trm, const QDate &fecha, const Respuestas *rl)
{
    Lectura lectura;
    if (codigo.isEmpty() || unidad.isEmpty()) return 0;
    const bool vigentes = config("FACTURACION", "DOCUMENTOS", "SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES") ==
                          QLatin1String("SI");
    int d = digito_compania();
    const QDateTime momento = ahora();
    const QTime hora = momento.time();
    const int m = 1 << momento.date().dayOfWeek();
    const QDate validez = v == Variante::Normal ? momento.date() : fecha;
    if (v == Variante::Pos) trm = 0;
    // The line's figures, when they were read for this article, unit and moment.
    const Respuestas *pl =
        rl && v == Variante::Normal && rl->precio_de(codigo, unidad, vigentes, m, hora, validez, fdm->sucursal, punto_venta)
            ? rl
            : nullptr;

    // The list valid at this weekday and hour.
    if (v == Variante::Normal && vigentes && pl && pl->lista_entrada == lista) {
        lista = pl->lista;
    } else if (v == Variante::Normal && vigentes) {
        const QVariantList r = fila(QStringLiteral("SELECT LIPR_COD FROM LISTA_PRECIOS WHERE (BIN_AND(LIPR_DIASEM, ?) <> 0) "
                                                   "AND LIPR_HORAINI <= ? AND LIPR_HORAFIN >= ? ORDER BY LIPR_COD"),
                                    {m, hora, hora});
        if (!r.isEmpty()) lista = r[0].toInt();
    } else if (v == Variante::Pos) {
        const QVariantList r = fila(QStringLiteral("SELECT LIPR_COD FROM LISTA_PRECIOS WHERE (BIN_AND(LIPR_DIASEM, ?) <> 0) "
                                                   "AND LIPR_HORAINI <= ? AND LIPR_HORAFIN >= ? AND ((SUCU_ID = 0) OR (SUCU_ID = ?)) "
                                                   "ORDER BY LIPR_COD"),
                                    {m, hora, hora, fdm->sucursal});
        if (!r.isEmpty()) lista = r[0].toInt();
    }

    double precio_ = 0;
    bool escala = false;
    const bool ordinaria = pl && pl->lista == lista ? pl->ordinaria
                                                    : !fila(QStringLiteral("SELECT LIPR_COD FROM PRECIOS_ARTICULO WHERE LIPR_COD = ? AND "
                                                                           "PRAR_ESCALAS = 'N' AND ARTI_COD = ?"), {lista, codigo}).isEmpty();
    const int fijos = texto_a_entero(config("FACTURACION", "DOCUMENTOS", "LISTA DE PRECIOS FIJOS SIN TENER EN CUENTA LA CANTIDAD"));
    if (!ordinaria && !(fijos != 0 && fijos == lista)) {
        // Quantity scale: the scale row of any list of the branch with the largest minimum the
        // quantity in base units reaches.
        const double base = fijo4(cantidad * factor_de(codigo, unidad, rl));
        QString sql = QStringLiteral("SELECT FIRST 1 P.LIPR_COD, P.PRAR_FIJO, P.PRAR_CONSUMO, P.PRAR_CANTMIN, P.PRAR_REDON "
                                     "FROM PRECIOS_ARTICULO P, LISTA_PRECIOS L WHERE L.LIPR_COD = P.LIPR_COD AND "
                                     "P.PRAR_ESCALAS = 'S' AND P.ARTI_COD = ? AND P.PRAR_FIJO <> 0 AND P.PRAR_CANTMIN >= 0.01 "
                                     "AND P.PRAR_CANTMIN <= ? ");
        QVariantList params{codigo, base};
        if (fdm->sucursal != 0) {
            sql += QStringLiteral("AND ((L.SUCU_ID = ?) OR (L.SUCU_ID = 0)) ");
            params << fdm->sucursal;
        } else {
            sql += QStringLiteral("AND ((L.SUCU_ID IS NULL) OR (L.SUCU_ID = 0) OR EXISTS (SELECT 1 FROM PUNTO_VENTA V "
                                  "WHERE V.PTVT_ID = ? AND V.SUCU_ID = L.SUCU_ID)) ");
            params << punto_venta;
        }
        if (vigentes) {
            sql += QStringLiteral("AND ((L.LIPR_FECINI <= ?) AND (L.LIPR_FECFIN >= ?) AND (L.LIPR_HORAINI <= ?) AND "
                                  "(L.LIPR_HORAFIN >= ?) AND ((L.LIPR_DIASEM = 0) OR (BIN_AND(L.LIPR_DIASEM, ?) <> 0))) ");
            params << validez << validez << hora << hora << m;
        }
        sql += QStringLiteral("AND P.LIPR_COD <> ? ORDER BY P.PRAR_CANTMIN DESC");
        params << fijos;
        // The procedure sought the scale with the base it computed: its row serves only that base.
        const QVariantList r = pl && pl->base.isValid() && pl->base.toDouble() == base && pl->fijos == fijos ? pl->escala
                                                                                                          : fila(sql, params);
        if (!r.isEmpty()) {
            escala = true;
            lista = r[0].toInt();
            if (r[4].isValid()) d = r[4].toInt();
            const double consumo = numero(r[2]);
            if (r[2].isValid() && consumo != 0.0) {
                if (v == Variante::Pos) campo_consumo = fijo4(cantidad * consumo * factor_unidad(codigo, unidad));
                else campo_consumo = trm_extranjera(trm) ? fijo4(consumo / trm) : consumo;
            }
            precio_ = numero(r[1]);
            if (trm_extranjera(trm)) precio_ = fijo4(precio_ / trm);
        }
    }
    if (!escala) {
        const QVariantList r = pl && pl->lista_fila.isValid() && pl->lista_fila.toInt() == lista
                                   ? pl->fila_lista
                                   : fila(QStringLiteral("SELECT LIPR_COD, PRAR_FIJO, PRAR_CONSUMO, PRAR_CANTMIN, PRAR_REDON "
                                                         "FROM PRECIOS_ARTICULO WHERE ARTI_COD = ? AND LIPR_COD = ?"),
                                          {codigo, lista});
        if (r.isEmpty()) return 0;
        if (r[4].isValid()) d = r[4].toInt();
        const double cantmin = numero(r[3]);
        if (v == Variante::Normal &&
            config("FACTURACION", "DOCUMENTOS", "VERIFICAR CANTIDAD MINIMA EN PRECIOS SIN TRAER PRECIO MINIMO") ==
                QLatin1String("SI") &&
            cantidad > 0 && cantidad < cantmin) {
            dialogs().message(DialogService::Warning, QStringLiteral("La cantidad indicada (") + simple(cantidad) +
                                                          QStringLiteral(") es menor a la mínima para la lista (") +
                                                          simple(cantmin) + QStringLiteral(")"));
            return 0;
        }
        precio_ = numero(r[1]);
        if (trm_extranjera(trm)) precio_ = fijo4(precio_ / trm);
        const double consumo = numero(r[2]);
        if (r[2].isValid() && consumo != 0.0)
            campo_consumo = consumo;
        else
            campo_consumo = pl && pl->consumo_leido
                                ? numero(pl->consumo_articulo)
                                : numero(fila(QStringLiteral("SELECT ARTI_CONSUMO FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).value(0));
    }
    // The unit's price factor.
    const QVariantList f = pl ? pl->factor_precio : fila(QStringLiteral("SELECT FACTOR FROM FACTOR_UNIDAD_PRE(?, ?)"), {codigo, unidad});
    const bool hayFactor = !f.isEmpty() && f[0].isValid();
    if (d == 5) return redondeo_a_cincuenta(precio_, hayFactor ? f[0].toDouble() : 0.0);
    return redondee_precio(hayFactor ? fijo4(precio_ * f[0].toDouble()) : precio_, d);
}

double TfdmArt::precio_articulo(const QString &codigo, const QString &unidad, int &campo_lista, double &campo_consumo,
                                double cantidad, int punto_venta, double trm)
{
    return precio(Variante::Normal, codigo, unidad, campo_lista, campo_consumo, cantidad, punto_venta, trm, QDate(),
                  m_linea.get());
}

double TfdmArt::precio_articulo_fecha(const QString &codigo, const QString &unidad, int lista, double &campo_consumo,
                                      double cantidad, int punto_venta, double trm, const QDate &fecha)
{
    int l = lista;
    return precio(Variante::Fecha, codigo, unidad, l, campo_consumo, cantidad, punto_venta, trm, fecha);
}

double TfdmArt::precio_articulo_pos(const QString &codigo, const QString &unidad, int lista, double &campo_consumo,
                                    double cantidad, int punto_venta, const QDate &fecha)
{
    int l = lista;
    return precio(Variante::Pos, codigo, unidad, l, campo_consumo, cantidad, punto_venta, 0, fecha);
}

bool TfdmArt::lea_respuestas(const RevisionLinea &l, Respuestas &r)
{
    const auto ajuste = [](const char *m, const char *c, const char *p, QString &valor) {
        return fdm->configuracion_si_hay(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p), valor);
    };
    QString accion, minimo, vigentes, fijos;
    // Without one of the settings each check reads its own figures (and tells the missing one).
    if (l.tecleado.isEmpty() ||
        !ajuste("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", accion) ||
        !ajuste("INVENTARIO", "EXISTENCIAS",
                "PERMITIR EXISTENCIAS NEGATIVAS CON BASE EN CONFIGURACION DEL SUBGRUPO/MARCA DE INVENTARIO", r.negativos) ||
        !ajuste("INVENTARIO", "EXISTENCIAS", "AVISAR SI EXISTENCIA BAJO MINIMO", minimo) ||
        !ajuste("FACTURACION", "DOCUMENTOS", "SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES", vigentes) ||
        !ajuste("FACTURACION", "DOCUMENTOS", "LISTA DE PRECIOS FIJOS SIN TENER EN CUENTA LA CANTIDAD", fijos))
        return false;
    // A fixed list that is no number stops the price check, as it always does: after the others.
    try {
        r.fijos = texto_a_entero(fijos);
    } catch (const AppError &) {
        return false;
    }
    r.vigentes = vigentes == QLatin1String("SI");
    const QDateTime ahora_ = ahora();
    r.bodega = l.bodega;
    r.fecha = l.fecha;
    r.hora = ahora_.time();
    r.validez = ahora_.date();
    r.diasem = 1 << ahora_.date().dayOfWeek();
    r.sucursal = fdm->sucursal;
    r.punto_venta = l.punto_venta;
    r.lista_entrada = l.lista;
    r.lea(fila(QStringLiteral("SELECT * FROM REVISE_LINEA_ARTICULO(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {l.tecleado, hoy(), l.unidad, l.bodega, l.fecha, l.cantidad, accion, r.negativos,
                minimo == QLatin1String("SI") ? QStringLiteral("S") : QStringLiteral("N"), l.lista,
                r.vigentes ? QStringLiteral("S") : QStringLiteral("N"), r.diasem, r.hora, r.validez, r.sucursal,
                l.punto_venta, r.fijos}));
    return !r.validacion.isEmpty();
}

bool TfdmArt::revise_linea(RevisionLinea &l)
{
    Lectura lectura;
    // One moment for the whole line: the alerts' day and the price lists' weekday and hour.
    MomentoDocumento momento(*this);
    l.codigo.clear();
    l.descripcion.clear();
    l.unidad_articulo.clear();
    l.lote = false;
    l.factor = 1;
    l.permitida = true;
    l.precio = 0;
    Respuestas r;
    const bool completa = lea_respuestas(l, r);
    QString codigo, descripcion, unidad;
    l.lote = valide_comun(false, false, QString(), l.tecleado, codigo, descripcion, unidad, true,
                          completa ? &r.validacion : nullptr);
    if (codigo.isEmpty()) return false;
    l.codigo = codigo;
    l.descripcion = descripcion;
    l.unidad_articulo = unidad;
    const QString u = l.unidad.isEmpty() ? unidad : l.unidad;
    const Respuestas *rl = completa ? &r : nullptr;
    l.factor = factor_de(codigo, u, rl);
    l.permitida = existencia_de(codigo, l.bodega, l.fecha, l.cantidad, u, l.reservas, rl);
    l.precio = precio(Variante::Normal, codigo, u, l.lista, l.consumo, l.cantidad, l.punto_venta, l.trm, QDate(), rl);
    return true;
}

void TfdmArt::lea_linea(const RevisionLinea &l)
{
    olvide_linea();
    m_linea_viva = true;
    m_linea_momento = !m_momento;
    if (m_linea_momento) m_momento = reloj();
    try {
        auto r = std::make_unique<Respuestas>();
        if (!lea_respuestas(l, *r)) return;
        m_linea = std::move(r);
        m_linea_tecleado = l.tecleado;
    } catch (...) {
        olvide_linea();
        throw;
    }
}

void TfdmArt::olvide_linea()
{
    m_linea.reset();
    m_linea_tecleado.clear();
    m_linea_viva = false;
    m_leidas_linea.clear();
    if (m_linea_momento) m_momento.reset();
    m_linea_momento = false;
}

const QVariantList *TfdmArt::validacion_leida(const QString &tecleado) const
{
    if (m_linea && !tecleado.isEmpty() && tecleado == m_linea_tecleado) return &m_linea->validacion;
    if (m_bloque_vivo && !tecleado.isEmpty() && hoy() == m_bloque_hoy)
        if (const auto it = m_bloque_validacion.constFind(tecleado); it != m_bloque_validacion.cend()) return &*it;
    return nullptr;
}

bool TfdmArt::exento_dec1818(const QString &codigo, int tipo, const QString &prefijo, const QString &nit,
                             const QString &sucursal_cliente)
{
    if (texto(fila(QStringLiteral("SELECT G.GRUP_DEC1818 FROM ARTICULO A, GRUPO G WHERE A.GRUP_COD = G.GRUP_COD AND A.ARTI_COD = ?"),
                   {codigo}).value(0)) != QLatin1String("S"))
        return false;
    if (texto(fila(QStringLiteral("SELECT PREF_DEC1818 FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_PRE = ?"),
                   {tipo, prefijo}).value(0)) == QLatin1String("S"))
        return true;
    return texto(fila(QStringLiteral("SELECT CLSU_DEC1818 FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?"),
                      {nit, sucursal_cliente}).value(0)) == QLatin1String("S");
}

double TfdmArt::precio_minimo(const QString &codigo, const QString &unidad, const QString &iva_incluido, double trm)
{
    Lectura lectura;
    const double factor = factor_unidad(codigo, unidad);
    const QVariantList r = fila(QStringLiteral("SELECT T.TAIV_PORC, A.ARTI_CONSUMO, A.ARTI_PRECIO FROM ARTICULO A, TARIFA_IVA T "
                                               "WHERE A.TAIV_COD = T.TAIV_COD AND A.ARTI_COD = ?"), {codigo});
    if (r.isEmpty()) return 0;
    const bool mayor_costo = config("INVENTARIO", "ARTICULOS", "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO") == QLatin1String("SI");
    const double consumo = numero(r[1]);
    double p = fijo4(numero(r[2]) * factor);
    if (mayor_costo) p = p - fijo4(factor * consumo);
    if (trm_extranjera(trm)) p = fijo4(p / trm);
    if (iva_incluido == QLatin1String("S")) {
        p = fijo4(p * (1 + numero(r[0]) / 100.0));
        if (mayor_costo) p += fijo4(factor * consumo);
    }
    return redondee_precio(p, digito_compania());
}

double TfdmArt::precio_minimov(const QString &codigo, const QString &unidad, const QString &iva_incluido, double trm,
                               int tipo, const QString &prefijo, const QString &nit, const QString &sucursal_cliente)
{
    Lectura lectura;
    const double factor = factor_unidad(codigo, unidad);
    const QVariantList r = fila(QStringLiteral("SELECT T.TAIV_PORC, A.ARTI_CONSUMO, A.ARTI_PRECIO, A.ARTI_IMPBA, A.ARTI_IMPUP, "
                                               "A.ARTI_ISVTA FROM ARTICULO A, TARIFA_IVA T WHERE A.TAIV_COD = T.TAIV_COD "
                                               "AND A.ARTI_COD = ?"), {codigo});
    if (r.isEmpty()) return 0;
    const double consumo = numero(r[1]);
    double p = fijo4(numero(r[2]) * factor);
    if (config("INVENTARIO", "ARTICULOS", "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO") == QLatin1String("SI"))
        p -= fijo4(factor * consumo);
    const double iva = exento_dec1818(codigo, tipo, prefijo, nit, sucursal_cliente) ? 0.0 : numero(r[0]);
    if (trm_extranjera(trm)) p = fijo4(p / trm);
    if (iva_incluido == QLatin1String("S")) {
        p = fijo4(p * (1 + iva / 100.0));
        if (config("FACTURACION", "ARTICULOS", "IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA") ==
            QLatin1String("SI"))
            p += fijo4(factor * consumo);
        if (texto(r[5]) == QLatin1String("S")) p = fijo4((p + numero(r[3])) * (1 + numero(r[4]) / 100.0));
    }
    return redondee_precio(p, digito_compania());
}

double TfdmArt::precio_maximov(const QString &codigo, const QString &unidad, const QString &iva_incluido, double trm,
                               int tipo, const QString &prefijo, const QString &nit, const QString &sucursal_cliente)
{
    Lectura lectura;
    const QVariantList f = fila(QStringLiteral("SELECT FACTOR FROM FACTOR_UNIDAD_PRE(?, ?)"), {codigo, unidad});
    const double factor = f.isEmpty() ? 0.0 : numero(f[0]);
    const QVariantList r = fila(QStringLiteral("SELECT T.TAIV_PORC, A.ARTI_CONSUMO, A.ARTI_PRMAX FROM ARTICULO A, TARIFA_IVA T "
                                               "WHERE A.TAIV_COD = T.TAIV_COD AND A.ARTI_COD = ?"), {codigo});
    if (r.isEmpty()) return 0;
    double p = fijo4(numero(r[2]) * factor);
    if (p == 0.0) return 0;
    const bool mayor_costo = config("INVENTARIO", "ARTICULOS", "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO") == QLatin1String("SI");
    const double consumo = numero(r[1]);
    if (mayor_costo) p -= fijo4(factor * consumo);
    const double iva = exento_dec1818(codigo, tipo, prefijo, nit, sucursal_cliente) ? 0.0 : numero(r[0]);
    if (trm_extranjera(trm)) p = fijo4(p / trm);
    if (iva_incluido == QLatin1String("S")) {
        p = fijo4(p * (1 + iva / 100.0));
        if (mayor_costo) p += fijo4(factor * consumo);
    }
    return redondee_precio(p, digito_compania());
}

double TfdmArt::descuento_articulo(const QString &codigo)
{
    const QVariant v = fila(QStringLiteral("SELECT ARTI_DTOMAX FROM ARTICULO A WHERE ARTI_COD = ?"), {codigo}).value(0);
    if (!v.isValid() || v.toString().isEmpty()) return 100;
    if (v.toDouble() == 0.0)
        return config("FACTURACION", "DOCUMENTOS", "INTERPRETAR DESCUENTO MAXIMO POR ARTICULO EN CERO COMO LIMITE") ==
                       QLatin1String("SI")
                   ? 0
                   : 100;
    return v.toDouble();
}

int TfdmArt::redondeo_articulo(const QString &codigo, int lista)
{
    const QVariant v = fila(QStringLiteral("SELECT PRAR_REDON FROM PRECIOS_ARTICULO WHERE ARTI_COD = ? AND LIPR_COD = ?"),
                            {codigo, lista}).value(0);
    if (v.isValid()) return v.toInt();
    return digito_compania();
}

int TfdmArt::lista_listas(const QString &codigo, const QString &marca, const QDate &fecha, QStringList &lista)
{
    lista.clear();
    const auto rs = filas(QStringLiteral("SELECT CODLISTA, NOMLISTA FROM LISTAS_ARTICULO(?, ?, 0, ?, ?, ?) ORDER BY CODLISTA"),
                          {codigo, fecha, marca, ahora().time(), fdm->sucursal});
    for (const auto &r : rs) lista.append(texto(r[1]));
    return rs.isEmpty() ? 0 : rs.first().value(0).toInt();
}

// ---- taxes and costs ---------------------------------------------------------------------------

void TfdmArt::imptos_articulo(const QString &codigo, double &iva, double &consumo)
{
    const auto leido = m_bloque_vivo ? m_bloque_imptos.constFind(codigo) : m_bloque_imptos.cend();
    const QVariantList r = leido != m_bloque_imptos.cend() ? *leido : fila_linea(QStringLiteral("SELECT T.TAIV_PORC, A.ARTI_CONSUMO FROM ARTICULO A, TARIFA_IVA T "
                                                     "WHERE A.TAIV_COD = T.TAIV_COD AND A.ARTI_COD = ?"), {codigo});
    iva = numero(r.value(0));
    consumo = numero(r.value(1));
}

void TfdmArt::imptos_articuloc(const QString &nit, const QString &codigo, double &iva, double &consumo, double &impup,
                               double &impba)
{
    Lectura lectura;
    const QVariantList r = fila(QStringLiteral("SELECT T.TAIV_PORC, A.ARTI_CONSUMO, A.ARTI_IMPUP, A.ARTI_IMPBA FROM ARTICULO A, "
                                               "TARIFA_IVA T WHERE A.TAIV_COD = T.TAIV_COD AND A.ARTI_COD = ?"), {codigo});
    iva = numero(r.value(0));
    consumo = numero(r.value(1));
    const QVariantList p = fila(QStringLiteral("SELECT PROV_IMPBA, PROV_IMPUP FROM PROVEEDORES WHERE TERC_NIT = ?"), {nit});
    impba = texto(p.value(0)) == QLatin1String("S") ? numero(r.value(3)) : 0.0;
    impup = texto(p.value(1)) == QLatin1String("S") ? numero(r.value(2)) : 0.0;
}

void TfdmArt::imptos_articulov(const QString &codigo, double &iva, double &consumo, int tipo, const QString &prefijo,
                               const QString &nit, const QString &sucursal_cliente)
{
    Lectura lectura;
    imptos_articulo(codigo, iva, consumo);
    if (exento_dec1818(codigo, tipo, prefijo, nit, sucursal_cliente)) {
        iva = 0;
        consumo = 0;
    }
}

void TfdmArt::imptos_articulovi(const QString &codigo, double &iva, double &consumo, double &ultra, double &bebidas,
                                int tipo, const QString &prefijo, const QString &nit, const QString &sucursal_cliente)
{
    Lectura lectura;
    if (codigo.isEmpty()) return;
    const QVariantList r = fila(QStringLiteral("SELECT T.TAIV_PORC, A.ARTI_CONSUMO, A.ARTI_IMPUP, A.ARTI_IMPBA, A.ARTI_ISVTA "
                                               "FROM ARTICULO A, TARIFA_IVA T WHERE A.TAIV_COD = T.TAIV_COD AND A.ARTI_COD = ?"),
                                {codigo});
    iva = numero(r.value(0));
    consumo = numero(r.value(1));
    const bool isvta = texto(r.value(4)) == QLatin1String("S");
    bebidas = isvta && config("FACTURACION", "DOCUMENTOS", "RESPONSABLE DE IMPUESTO A BEBIDAS AZUCARADAS") == QLatin1String("SI")
                  ? numero(r.value(3)) : 0.0;
    ultra = isvta && config("FACTURACION", "DOCUMENTOS", "RESPONSABLE DE IMPUESTO A ULTRAPROCESADOS") == QLatin1String("SI")
                ? numero(r.value(2)) : 0.0;
    if (!r.isEmpty() && exento_dec1818(codigo, tipo, prefijo, nit, sucursal_cliente)) {
        iva = 0;
        consumo = 0;
        ultra = 0;
        bebidas = 0;
    }
}

void TfdmArt::imptos_articuloimp(const QString &codigo, double &iva, double &consumo, double &arancel)
{
    const QVariantList r = fila(QStringLiteral("SELECT T.TAIV_PORC, A.ARTI_CONSUMO, A.ARTI_PORCARAN FROM ARTICULO A, "
                                               "TARIFA_IVA T WHERE A.TAIV_COD = T.TAIV_COD AND A.ARTI_COD = ?"), {codigo});
    iva = numero(r.value(0));
    consumo = numero(r.value(1));
    arancel = numero(r.value(2));
}

double TfdmArt::costo(const char *procedimiento, const char *columna, const QString &codigo, const QString &unidad,
                      const QDate &fecha)
{
    if (codigo.isEmpty() || unidad.isEmpty()) return 0;
    const QString sql = QStringLiteral("SELECT %1 FROM %2(?, ?, ?)").arg(QLatin1String(columna), QLatin1String(procedimiento));
    return fijo4(numero(fila_linea(sql, {codigo, fecha, unidad}).value(0)));
}

double TfdmArt::costo_promedio(const QString &c, const QString &u, const QDate &f)
{
    return costo("COSTO_PROMEDIO_UNIDAD", "COSTO", c, u, f);
}

double TfdmArt::costo_promedio_niif(const QString &c, const QString &u, const QDate &f)
{
    return costo("COSTO_PROMEDIO_UNIDAD_NIIF", "COSTO", c, u, f);
}

double TfdmArt::ultimo_costo(const QString &c, const QString &u, const QDate &f)
{
    return costo("ULTIMO_COSTO", "UCOSTO", c, u, f);
}

double TfdmArt::ultimo_costo_niif(const QString &c, const QString &u, const QDate &f)
{
    return costo("ULTIMO_COSTO_NIIF", "UCOSTO", c, u, f);
}

double TfdmArt::costo_neg(const char *columna, const QString &codigo, const QString &unidad, const QDate &fecha)
{
    Lectura lectura;
    if (codigo.isEmpty() || unidad.isEmpty()) return 0;
    const QString sql = QStringLiteral("SELECT %1 FROM COSTO_NEG_PROMEDIO_Y_ULTIMO(?, ?)").arg(QLatin1String(columna));
    return fijo4(numero(fila(sql, {codigo, fecha}).value(0)) * factor_unidad(codigo, unidad));
}

double TfdmArt::costo_promedio_neg(const QString &c, const QString &u, const QDate &f)
{
    return costo_neg("COSTOP", c, u, f);
}

double TfdmArt::ultimo_costo_neg(const QString &c, const QString &u, const QDate &f)
{
    return costo_neg("UCOSTO", c, u, f);
}

void TfdmArt::utilidad_doc(const QString &codigo, const QString &unidad, const QDate &fecha, double cantidad,
                           double precio_, double &campo_costo, double &campo_utilidad, const QString &iva_incluido)
{
    Lectura lectura;
    campo_costo = costo_promedio(codigo, unidad, fecha);
    if (iva_incluido == QLatin1String("S")) {
        const double iva = numero(fila(QStringLiteral("SELECT T.TAIV_PORC FROM ARTICULO A, TARIFA_IVA T WHERE "
                                                      "A.TAIV_COD = T.TAIV_COD AND A.ARTI_COD = ?"), {codigo}).value(0));
        campo_costo = fijo4(campo_costo * (1 + (entero_par(iva * 100.0) / 100.0) / 100.0));
    }
    campo_utilidad = fijo4((precio_ - campo_costo) * cantidad);
}
