/*
 * Builds and runs the customer search and decides what each action of the panel leads to. The
 * constructor takes the opener's hand-over and turns settings into filters; busque combines these
 * with the public options through consulta_de and componga and loads m_ds. accion then works on
 * the current row of m_ds, checks the right, leaves the NIT in a shared fdmter field and returns
 * the window class, so the caller opens the window after it returns.
 */
#include "parties/busqclientes.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

namespace {
// The inner join drops third parties without a customer row, while the left join keeps customers
// without a zone. The WHERE is already here, so componga can add each filter with AND.
const char *const kBase =
    "SELECT T.TERC_NIT, C.CLIE_COD, T.TERC_NOM, C.COBR_COD, C.VEND_COD, C.ZONA_COD, T.TERC_CIU, T.TERC_TEL, "
    "T.TERC_CONTACTO, C.CLIE_ESTADO, Z.SUCU_ID FROM TERCEROS T JOIN CLIENTES C ON C.TERC_NIT = T.TERC_NIT "
    "LEFT JOIN ZONAS Z ON Z.ZONA_COD = C.ZONA_COD WHERE T.TERC_CLIE = 'S'";

QString acceso_negado()
{
    return QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");
}
} // namespace

QString BusquedaClientes::columna_sql(Columna c)
{
    // A column name can't be bound as a parameter, so it comes from this fixed set and goes into
    // the statement as text.
    switch (c) {
    case Nit: return QStringLiteral("T.TERC_NIT");
    case Codigo: return QStringLiteral("C.CLIE_COD");
    case Contacto: return QStringLiteral("T.TERC_CONTACTO");
    case Nombre: break;
    }
    return QStringLiteral("T.TERC_NOM");
}

BusquedaClientes::Consulta BusquedaClientes::componga(const Criterios &c)
{
    Consulta q;
    q.sql = QLatin1String(kBase);
    // Parameters are positional: each filter adds its mark and its value together, in the same
    // order. Salesperson "7" and branch 2 give 7, 2 and then the search words.
    if (!c.vendedor.isEmpty()) {
        q.sql += QStringLiteral(" AND C.VEND_COD = ?");
        q.params << c.vendedor.toInt();
    }
    // Zones of branch 0 show up in every branch. A customer without a zone has a null SUCU_ID,
    // which fails both comparisons, so this filter leaves it out.
    if (c.sucursal != 0) {
        q.sql += QStringLiteral(" AND (Z.SUCU_ID = ? OR Z.SUCU_ID = 0)");
        q.params << c.sucursal;
    }
    // A null state counts as active; without COALESCE the comparison with null would drop those
    // rows.
    if (!c.inactivos) q.sql += QStringLiteral(" AND COALESCE(C.CLIE_ESTADO, '') <> 'I'");
    const QString col = columna_sql(c.columna);
    if (!c.texto.isEmpty()) {
        if (c.forma == QLatin1String("EXACTA")) {
            if (c.cualquier_posicion) {
                q.sql += QStringLiteral(" AND UPPER(") + col + QStringLiteral(") CONTAINING UPPER(CAST(? AS VARCHAR(255)))");
            } else {
                // This is a starting point in the order, not a prefix match: "MAR" keeps MARIA and
                // PEDRO and drops LUIS.
                q.sql += QStringLiteral(" AND UPPER(") + col + QStringLiteral(") >= UPPER(CAST(? AS VARCHAR(255)))");
            }
            q.params << c.texto;
        } else {
            // Every blank cuts a word; two blanks in a row give an empty word, which every row matches.
            const QStringList palabras = c.texto.split(QLatin1Char(' '));
            QStringList cond;
            for (const QString &p : palabras) {
                cond << QStringLiteral("UPPER(") + col + QStringLiteral(") CONTAINING UPPER(CAST(? AS VARCHAR(255)))");
                q.params << p;
            }
            const QString union_ = c.forma == QLatin1String("TODAS") ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            // The parentheses keep OR inside the group. Without them a row matching just the last
            // word would get past the salesperson, branch and state filters, because AND binds
            // tighter. "ANA RUIZ" gives two conditions with ANA and RUIZ as parameters. The list
            // has at least one entry, since splitting a non-empty text yields one or more pieces.
            q.sql += QStringLiteral(" AND ") + (cond.size() > 1 ? QStringLiteral("(") + cond.join(union_) + QStringLiteral(")")
                                                                : cond.first());
        }
    }
    q.sql += QStringLiteral(" ORDER BY ") + col;
    return q;
}

BusquedaClientes::BusquedaClientes(QObject *parent) : QObject(parent)
{
    // fdm has to exist before this object is built. The mode is cleared at once so that the next
    // window doesn't inherit it.
    m_consulta = fdm->modo_consulta;
    fdm->modo_consulta = false;
    if (fdmter) {
        m_textoInicial = fdmter->nombre_seleccionado;
        fdmter->nombre_seleccionado.clear();
        // Copied but not cleared here; puede_activar clears it once access is granted.
        m_nitInicial = fdmter->nit_seleccionado;
    }
    m_duracion = fdm->duracion_busqueda > 0 ? fdm->duracion_busqueda : 1000;
    auto conf = [](const char *m, const char *c, const char *p) {
        return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p));
    };
    m_cursorBusqueda = conf("CARTERA", "CLIENTES", "UBICAR CURSOR INCIALMENTE EN LA CASILLA DE BUSQUEDA O EN LA GRILLA DE DATOS") ==
                       QLatin1String("BUSQUEDA");
    m_forma = conf("CARTERA", "GENERAL", "FORMA DE HACER LAS BUSQUEDAS DE CLIENTES DE VARIAS PALABRAS");
    m_puntosLibres = conf("CARTERA", "CLIENTES", "REQUERIR PERMISO DE USUARO A PUNTOS DE CLIENTES PARA HACER REDENCIONES") ==
                     QLatin1String("SI");
    // Two conditions must hold: the session has a branch other than 0 and the setting asks for the
    // filter. Otherwise m_sucursal stays 0 and every branch is listed.
    if (fdm->sucursal != 0 && conf("CARTERA", "GENERAL", "MOSTRAR SOLO LOS CLIENTES DE LA AGENCIA DEPENDIENDO DE LA ZONA") ==
                                  QLatin1String("SI"))
        m_sucursal = fdm->sucursal;
    // The salesperson filter: the user's own salesperson, unless that one sells for cash.
    const QString vend = principal ? principal->codigo_vendedor : QString();
    if (conf("CARTERA", "GENERAL", "MOSTRAR UNICAMENTE LOS CLIENTES DEL VENDEDOR ASIGNADO AL USUARIO") == QLatin1String("SI") &&
        !vend.isEmpty() && vend != QLatin1String("0")) {
        bool ok = false;
        const int cod = vend.toInt(&ok);
        QString contado;
        if (ok)
            FbConnection::guarded([&] {
                contado = fdm->Velmora.scalar(QStringLiteral("SELECT VEND_CONTADO FROM VENDEDORES WHERE VEND_COD = ?"), {cod})
                              .toString();
            });
        // If the lookup fails, contado stays empty and the filter applies, so an error narrows the
        // list instead of widening it. A code that isn't a number sets no filter.
        if (ok && contado != QLatin1String("S")) m_vendedor = vend;
    }
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("QClientes"));
    fdm->ConfigurarProviders(this);
}

// Settings and filters keep their defaults here: m_forma is empty, so componga would match any
// word, and the pending name is discarded rather than kept as the initial text. nit_seleccionado
// is left alone.
BusquedaClientes::BusquedaClientes(SinAjustes, QObject *parent) : QObject(parent)
{
    m_consulta = fdm->modo_consulta;
    fdm->modo_consulta = false;
    if (fdmter) fdmter->nombre_seleccionado.clear();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    fdm->ConfigurarProviders(this);
}

BusquedaClientes::Consulta BusquedaClientes::consulta_de(const QString &texto) const
{
    Criterios c;
    c.columna = columna;
    c.texto = texto;
    c.forma = m_forma;
    c.cualquier_posicion = cualquier_posicion;
    c.inactivos = inactivos;
    c.vendedor = m_vendedor;
    c.sucursal = m_sucursal;
    return componga(c);
}

void BusquedaClientes::busque(const QString &texto)
{
    // Kept so that actualice and elimine can repeat the same search.
    m_texto = texto;
    const Consulta q = consulta_de(texto);
    m_ds->close();
    m_ds->setCommandText(q.sql);
    m_ds->setParams(q.params);
    FbConnection::guarded([&] { m_ds->open(); });
}

void BusquedaClientes::actualice()
{
    // The NIT has to be read before busque closes the dataset.
    const QString nit = nit_actual();
    busque(m_texto);
    if (!nit.isEmpty()) m_ds->locate(QStringLiteral("TERC_NIT"), nit);
}

QString BusquedaClientes::nit_actual() const
{
    return m_ds->active() && !m_ds->isEmpty() ? m_ds->text(QStringLiteral("TERC_NIT")) : QString();
}

bool BusquedaClientes::puede_activar()
{
    // Either right is enough; the second is checked just when the first is refused.
    if (!fdm->valide_acceso(QStringLiteral("FACTURACION"), 11) && !fdm->valide_acceso(QStringLiteral("CARTERA"), 1))
        return false;
    if (fdmter) fdmter->nit_seleccionado.clear();
    return true;
}

bool BusquedaClientes::acceso(int opcion)
{
    if (fdm->valide_acceso(QStringLiteral("CARTERA"), opcion)) return true;
    dialogs().message(DialogService::Information, acceso_negado());
    return false;
}

bool BusquedaClientes::elimine()
{
    // Only a refused right returns false, which accion turns into closing the hub. An empty list,
    // a "No" or a failed delete returns true and leaves it open.
    if (!acceso(2)) return false;
    const QString nit = nit_actual();
    if (nit.isEmpty()) return true;
    if (dialogs().ask(DialogService::Question,
                      QStringLiteral("Desea borrar definitivamente el tercero con NIT ") + nit + QStringLiteral(" ?"),
                      DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
        return true;
    // The list is read again only after the delete succeeded.
    if (FbConnection::guarded([&] {
            fdm->Velmora.execute(QStringLiteral("DELETE FROM TERCEROS WHERE TERC_NIT = ?"), {nit});
        }))
        busque(m_texto);
    return true;
}

BusquedaClientes::Resultado BusquedaClientes::accion(Accion a)
{
    Resultado r;
    const QString nit = nit_actual();
    auto refused = [&] {
        r.cerrar = true;
        return r;
    };
    // These actions come first because they handle a missing customer themselves: Nuevo needs
    // none, and Eliminar still checks its right. Those in the second switch need a current row.
    // Articulos has no case in either and returns an empty result.
    switch (a) {
    case Accion::Eliminar:
        if (!elimine()) return refused();
        return r;
    case Accion::Nuevo:
        if (fdm->modulo == QLatin1String("FACTURACION") || fdm->modulo == QLatin1String("CARTERA"))
            r.clase = QStringLiteral("Tfnvocliente");
        return r;
    case Accion::Selecciona:
        if (nit.isEmpty()) return r;
        fdmter->nit_seleccionado = nit;
        r.cerrar = true;
        return r;
    default: break;
    }
    if (nit.isEmpty()) return r;
    switch (a) {
    // Each target gets the NIT in a particular field, nit_consulta or nit_seleccionado, and the
    // two aren't interchangeable: CarteraCliente, for one, takes nit_seleccionado.
    case Accion::Modificar:
        fdmter->nit_consulta = nit;
        r.clase = QStringLiteral("Tfmodcliente");
        break;
    case Accion::VentasArticulo:
        if (!acceso(6)) return refused();
        fdmter->nit_seleccionado = nit;
        r.clase = QStringLiteral("Tfvtasxarticli");
        break;
    case Accion::Puntos:
        if (!m_puntosLibres && !acceso(7)) return refused();
        fdmter->nit_consulta = nit;
        r.clase = QStringLiteral("Tfptoscliente");
        break;
    case Accion::Cartera:
        if (!acceso(8)) return refused();
        fdmter->nit_seleccionado = nit;
        // CarteraCliente reads fdm->modo_consulta while it is built and doesn't clear it, so the
        // request travels in the result and the caller sets and clears the mode.
        r.modo_consulta = true;
        r.clase = QStringLiteral("Tfcartcliente");
        break;
    case Accion::Movimientos:
        if (!acceso(9)) return refused();
        fdmter->nit_seleccionado = nit;
        r.clase = QStringLiteral("Tfmovcliente");
        break;
    case Accion::VentasAno:
        if (!acceso(9)) return refused();
        fdmter->nit_consulta = nit;
        r.clase = QStringLiteral("Tfvtasanualesc");
        break;
    case Accion::Pedidos:
    case Accion::Cotizaciones:
        // Both actions open the same window, and tipo_destino alone tells them apart.
        fdm->tipo_destino = a == Accion::Pedidos ? QStringLiteral("34") : QStringLiteral("35");
        fdmter->nit_consulta = nit;
        r.clase = QStringLiteral("Tfdocvtaxcli");
        break;
    default: break;
    }
    return r;
}
