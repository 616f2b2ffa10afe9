/*
 * Runs an article search from the caller's request to the action on the chosen rows. The request
 * arrives in shared fields of fdm and fdmart, which tome_apertura moves into the object; prepare
 * then turns that state and the person's choices into a statement with its arguments. Results go
 * back the same shared way, as a selection id or an article code for the next window.
 * tome_apertura has to run before prepare, because the state filter depends on the flags it
 * collects.
 */
#include "catalog/buscarti.h"

#include "catalog/dmart.h"
#include "catalog/replica.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "catalog/consultasarticulo.h"
#include "shell/dm.h"

namespace {
QString modulo_de_acceso() { return ConsultasArticulo::modulo_acceso(); }
} // namespace

// The hand-over fields work once: they are cleared as they are read so that the next search does
// not inherit them. A second call for the same opening would find them empty and lose the
// maintenance and sales modes.
void TBuscarti::tome_apertura()
{
    modulo_acceso = modulo_de_acceso();
    // The main menu opens the search for maintenance with either flag.
    mantenimiento = fdm->modo_mantenimiento || fdm->modo_consulta;
    fdm->modo_mantenimiento = false;
    fdm->modo_consulta = false;
    ventas = fdm->busqueda_ventas;
    fdm->busqueda_ventas = false;
    texto_inicial.clear();
    codigo_ubicar.clear();
    // A handed text wins over a handed article: codigo_ubicar then stays empty, though the chosen
    // article is still cleared below. With the setting at "SI" the text is left in fdmart and the
    // next search starts with it again.
    if (fdmart && !fdmart->texto_busqueda.isEmpty()) {
        texto_inicial = fdmart->texto_busqueda;
        if (fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("ARTICULOS"),
                               QStringLiteral("CONSERVAR CRITERO DE BUSQUEDA DE ARTICULOS DESDE DOCUMENTO DE VENTAS")) !=
            QLatin1String("SI"))
            fdmart->texto_busqueda.clear();
    } else {
        codigo_ubicar = fdm->articulo_seleccionado;
    }
    fdm->articulo_seleccionado.clear();
    // The flag is stored in the negative, so without fdmart multiple selection is allowed.
    seleccion_multiple = !(fdmart && fdmart->sin_seleccion_multiple);
    if (fdmart) fdmart->sin_seleccion_multiple = false;
    texto = texto_inicial;
    modo = 2;
    por_palabras = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"),
                                      QStringLiteral("BUSQUEDA PREDETERMINADA POR PALABRAS INDIVIDUALES")) ==
                   QLatin1String("SI");
}

QStringList TBuscarti::palabras(const QString &texto, bool por_palabras)
{
    QStringList r;
    if (!texto.isEmpty()) {
        if (por_palabras) {
            // Consecutive blanks produce empty pieces, and these take up places too: "tor", two
            // blanks and "8" give %tor%, %% and %8%.
            const QStringList piezas = texto.split(QLatin1Char(' '));
            for (const QString &p : piezas) {
                if (r.size() == 5) break;
                r << QLatin1Char('%') + p + QLatin1Char('%');
            }
        } else {
            r << QLatin1Char('%') + texto + QLatin1Char('%');
        }
    }
    while (r.size() < 5) r << QString();
    // The size is five for every input, which argumentos needs to index w[0] to w[4] without a
    // check.
    return r;
}

QString TBuscarti::orden(int modo)
{
    switch (modo) {
    case 0: return QStringLiteral("CODIGO");
    case 3: return QStringLiteral("REF");
    // Modes 1 and 2 share the description order, and so would an unknown mode.
    default: return QStringLiteral("DES");
    }
}

QString TBuscarti::filtro_estado() const
{
    // In maintenance the sales flag has no effect. Outside it, mostrar_inactivos is ignored, so
    // ticking it cannot bring other rows into a document's search.
    if (mantenimiento) return mostrar_inactivos ? QStringLiteral("S") : QStringLiteral("C");
    return ventas ? QStringLiteral("N") : QStringLiteral("C");
}

QString TBuscarti::compone_query()
{
    // The procedure returns the rows ordered by the mode's column, so the first packet arrives
    // before the last row is read; every value is a bound argument.
    fdm->orden_articulos = orden(modo);
    return QStringLiteral("SELECT * FROM CONSULTA_ARTICULOS_VTAS(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QVariantList TBuscarti::argumentos() const
{
    const QStringList w = palabras(texto, por_palabras);
    // Bound by position to the ten placeholders. The words are not contiguous: the first is the
    // fourth argument, and the other four follow the any-word flag and the mode.
    return {fdm->hoy().toString(QStringLiteral("yyyy/MM/dd")),
            filtro_estado(),
            fdm->modulo,
            w[0],
            cualquier_palabra ? QStringLiteral("S") : QStringLiteral("N"),
            modo,
            w[1],
            w[2],
            w[3],
            w[4]};
}

void TBuscarti::prepare(ClientDataSet &ds)
{
    // The data set is closed before its connection, statement and parameters are replaced, and is
    // left closed: opening it is up to the caller. A packet size of zero or less falls back to
    // 1000 rows.
    ds.close();
    ds.setConnection(&fdm->Velmora);
    ds.setCommandText(compone_query());
    ds.setParams(argumentos());
    ds.setPacketRecords(fdm->registros_paquete > 0 ? fdm->registros_paquete : 1000);
}

QString TBuscarti::mensaje_acceso()
{
    return QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");
}

bool TBuscarti::acceso(int opcion, bool avisar) const
{
    // The fallback lets the right be checked on an object whose tome_apertura has not run.
    const QString m = modulo_acceso.isEmpty() ? modulo_de_acceso() : modulo_acceso;
    if (fdm->valide_acceso(m, opcion)) return true;
    if (avisar) dialogs().info(mensaje_acceso());
    return false;
}

int TBuscarti::seleccione_varios(const QStringList &codigos)
{
    if (codigos.isEmpty()) return 0;
    int id = 0;
    // All the codes go in one transaction, so a failure at any of them stores no partial
    // selection. With id 12, the codes A and B become the rows (12, 0, A, A) and (12, 1, B, B),
    // the item keeping the order of the list.
    if (!FbConnection::guarded([&] {
        id = fdmart->SIdConsart();
        FbTransaction t(fdm->Velmora);
        FbQuery q(fdm->Velmora, t);
        q.prepare(QStringLiteral("INSERT INTO CONSOLIDE_ARTICULOS (CONA_ID, CONA_ITEM, ARTI_COD, CONA_CODPROV) "
                                 "VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < codigos.size(); ++i) {
            q.clearBindings();
            q.bindAll({id, i, codigos[i], codigos[i]});
            q.execute();
        }
        t.commit();
    }))
        return 0;
    // Set only after the commit; on a failure the previous selection id stays as it was.
    fdmart->id_seleccion = QString::number(id);
    return id;
}

QString TBuscarti::ventana_existencias(const QString &codigo)
{
    const QString control = fdmart->control_existe_articulo(codigo);
    if (control == QLatin1String("N")) {
        dialogs().info(QStringLiteral("El artículo ") + codigo + QStringLiteral(" no tiene control de existencias."));
        return {};
    }
    // The stock window takes its article from this field, so it is set only when a window will be
    // named. Any control other than "N" and "T" leads to the general one.
    fdm->articulo_consulta = codigo;
    return control == QLatin1String("T") ? QStringLiteral("TFExistercero") : QStringLiteral("TFExistencias");
}

// The right is checked before the code, so a person without it sees the message even with no
// article chosen. The local delete must succeed before any other company is contacted; when it
// fails, nothing is sent or queued.
TBuscarti::Borrado TBuscarti::elimine(const QString &codigo, const QString &descripcion)
{
    if (!acceso(2)) return Borrado::SinAcceso;
    if (codigo.isEmpty()) return Borrado::Nada;
    if (!dialogs().yesNo(QStringLiteral("Esta seguro de eliminar el artículo ") + descripcion + QStringLiteral("?"), false))
        return Borrado::Cancelado;
    if (!FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("DELETE FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
    }))
        return Borrado::Error;
    if (TReplica::replicar_articulos()) {
        // An unreachable company, or one that refuses the delete, keeps a "d" row for the retry.
        TReplica::replique(QStringLiteral("d"), {codigo}, [&](FbConnection &destino, const TReplica::Compania &c) {
            try {
                destino.execute(QStringLiteral("DELETE FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
            } catch (...) {
                TReplica::encole(0, codigo, c.codigo, QStringLiteral("d"), c.servidor);
                // Thrown again so that replique also learns of the failure, once the queue row has
                // been asked for.
                throw;
            }
        }, [](const QString &t) { if (fdm->barra_estado) fdm->barra_estado(t); });
        fdm->ConReplica.disconnect();
    }
    return Borrado::Hecho;
}
