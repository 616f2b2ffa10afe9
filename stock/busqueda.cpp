/*
 * Composes and opens the list of saved stock documents, and annuls or deletes its current row. The
 * constructor merges the definition, the configuration and the opener's flag; busque turns the
 * search values into one statement through sentencia, and the current row's id, prefix, number and
 * state are then read back from the list. anule changes the document, its voucher and its audit
 * row in one transaction, and only after the commit does anule_copias repeat an annulment in the
 * other database. The list is not re-read by anule; refresque does that.
 */
#include "stock/busqueda.h"

#include "accounting/contabilizacion.h"
#include "catalog/replica.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/dminv.h"

// The kind is looked up through m_def because the parameter has already been moved from. This
// relies on m_def being declared before m_documento, since members are initialised in declaration
// order. Only a pointer to the kind's row is kept, so that row must outlive the search.
TBusquedaDocumento::TBusquedaDocumento(Definicion definicion, QObject *parent)
    : QObject(parent), lista(this, &fdm->Velmora), m_def(std::move(definicion)),
      m_documento(&TfdmInv::descripcion(m_def.tipo))
{
    lista.setObjectName(QStringLiteral("lista"));
    fdm->ConfigurarProviders(this);
    m_replica = AjustesInventario::lea().replicar;
    // The default period: today and the configured number of days before it.
    const int dias = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("DOCUMENTOS"),
                                        QStringLiteral("NUMERO DE DIAS PARA BUSCAR DOCUMENTOS"))
                         .trimmed()
                         .toInt();
    hasta = fdm->hoy();
    // A missing or non-numeric setting converts to 0 and the period is today alone; with 7, a
    // search on the 15th starts on the 8th.
    desde = hasta.addDays(-dias);
    m_seleccion = m_def.siempre_seleccion;
    if (m_def.bandera_seleccion) {
        m_seleccion = m_seleccion || fdm->*m_def.bandera_seleccion;
        // Cleared even when siempre_seleccion already decided the mode, so the request cannot
        // carry over to the next search opened.
        fdm->*m_def.bandera_seleccion = false;
    }
}

QString TBusquedaDocumento::razon_de(const QString &texto) const
{
    const QString t = m_def.razon == Definicion::Razon::PrimeraLinea ? texto.section(QLatin1Char('\n'), 0, 0) : texto;
    // A reason of blanks becomes empty, and anule then leaves the audit row's reason untouched.
    return t.trimmed();
}

QString TBusquedaDocumento::columnas() const
{
    // The leading "e." serves the first column and the separator the rest: A and B give "e.A,
    // e.B". A custom list must still include the columns that id_actual and its companions read.
    if (!m_def.columnas.isEmpty()) return QStringLiteral("e.") + m_def.columnas.join(QStringLiteral(", e."));
    const QString &p = m_documento->raiz;
    return QStringLiteral("e.%1_ID, e.PREF_PRE, e.%1_NUMERO, e.%1_FECHA, e.%1_CONC, e.%1_NOMTERC, e.%1_REFER, "
                          "e.%1_ANULADO")
        .arg(p);
}

TBusquedaDocumento::Sentencia TBusquedaDocumento::sentencia() const
{
    // Table and column names come from the definition, never from input; every typed value is
    // a bound parameter.
    Sentencia s;
    const QString &p = m_documento->raiz;
    const QString select = QStringLiteral("select %1%2 from %3 e")
                               .arg(m_def.tope > 0 ? QStringLiteral("first %1 ").arg(m_def.tope) : QString(), columnas(),
                                    m_documento->encabezado);
    bool donde = true; // the joining word of the next condition: " and " after a where
    // Branch 0 means no branch limit. When a limit applies, this path wins over con_bodega and the
    // warehouse join is left out.
    if (fdm->sucursal != 0 && m_def.sucursal != Definicion::Sucursal::Todas) {
        // A branch user also sees the documents of the company-wide prefixes its capture offers.
        s.sql = select + QStringLiteral(", PREFIJOS p where e.PREF_PRE = p.PREF_PRE and p.TIDO_COD = ? and ");
        // Values are appended in the order their placeholders appear in the text. For type 5 and
        // branch 3 with PrefijoODestino, the full list is 5, 3, 3, desde, hasta, texto; moving a
        // condition means moving its value too.
        s.parametros << m_def.tipo << fdm->sucursal;
        switch (m_def.sucursal) {
        case Definicion::Sucursal::PrefijosYCero: s.sql += QStringLiteral("p.SUCU_ID in (?, 0)"); break;
        case Definicion::Sucursal::PrefijoODestino:
            // The outer parentheses keep the "or" from swallowing the conditions joined by "and".
            // With exists instead of a join, a document appears once and needs no destination
            // warehouse to be listed by its prefix.
            s.sql += QStringLiteral("(p.SUCU_ID in (?, 0) or exists (select 1 from BODEGA d where d.BODE_COD = e.%1 and "
                                    "d.SUCU_ID in (?, 0)))")
                         .arg(m_def.columna_destino);
            s.parametros << fdm->sucursal;
            break;
        default: s.sql += QStringLiteral("p.SUCU_ID = ?"); break;
        }
    } else if (m_def.con_bodega) {
        // As an inner join, this drops documents whose warehouse code is null or absent from
        // BODEGA.
        s.sql = select + QStringLiteral(", BODEGA b where e.BODE_COD = b.BODE_COD");
    } else {
        s.sql = select;
        donde = false;
    }
    // Lets each later condition be added without knowing which came before: with no join, the
    // period gets " where " and the text then gets " and ".
    const auto une = [&] {
        s.sql += donde ? QStringLiteral(" and ") : QStringLiteral(" where ");
        donde = true;
    };
    if (m_def.periodo) {
        une();
        s.sql += QStringLiteral("e.%1_FECHA between ? and ?").arg(p);
        s.parametros << desde << hasta;
    }
    // Empty text or an index outside the list adds no condition. Without cualquier_posicion the
    // comparison is a starting point, not a prefix match: "M" keeps MESA and also SILLA.
    if (!texto.isEmpty() && buscar_por >= 0 && buscar_por < m_def.buscar_por.size()) {
        const QString &col = m_def.buscar_por.at(buscar_por);
        une();
        // CONTAINING ignores case and takes the text literally (no wildcards). The column is read
        // as Latin-1 text, so a date searched by a word with accents finds nothing instead of
        // failing in the engine.
        if (cualquier_posicion)
            s.sql += QStringLiteral("cast(e.%1 as varchar(8191) character set ISO8859_1) containing ?").arg(col);
        else
            s.sql += QStringLiteral("upper(e.%1) >= upper(?)").arg(col);
        s.parametros << texto;
    }
    // The id breaks ties between documents of the same date. A clause from the definition is used
    // as it stands, so it must carry its own aliases.
    s.sql += m_def.orden.isEmpty() ? QStringLiteral(" order by e.%1_FECHA desc, e.%1_ID desc").arg(p)
                                   : QStringLiteral(" order by ") + m_def.orden;
    return s;
}

void TBusquedaDocumento::busque()
{
    const Sentencia s = sentencia();
    lista.close();
    lista.setCommandText(s.sql);
    lista.setParams(s.parametros);
    // A failed open is handled inside guarded and not reported to the caller, which is why the
    // readers below test lista.active() first.
    FbConnection::guarded([&] {
        lista.open();
    });
}

QString TBusquedaDocumento::columna_lista(const QString &propia, const char *sufijo) const
{
    if (!propia.isEmpty()) return propia;
    return m_documento->raiz + QLatin1String(sufijo);
}

void TBusquedaDocumento::refresque()
{
    // Must be read before busque, which closes the list and loses the current row.
    const qint64 id = id_actual();
    busque();
    if (id > 0 && lista.active()) lista.locate(columna_lista(m_def.columna_id, "_ID"), id);
}

qint64 TBusquedaDocumento::id_actual() const
{
    // 0 doubles as "no document"; anule, consulte and refresque all treat it so.
    if (!lista.active() || lista.isEmpty()) return 0;
    return lista.value(columna_lista(m_def.columna_id, "_ID")).toLongLong();
}

QString TBusquedaDocumento::prefijo_actual() const
{
    if (!lista.active() || lista.isEmpty()) return QString();
    // The prefix column does not follow the stem-plus-suffix pattern of columna_lista, so its
    // default comes from the kind.
    return lista.text(m_def.columna_prefijo.isEmpty() ? m_documento->prefijo() : m_def.columna_prefijo);
}

QString TBusquedaDocumento::numero_actual() const
{
    return lista.active() && !lista.isEmpty() ? lista.text(columna_lista(m_def.columna_numero, "_NUMERO")) : QString();
}

bool TBusquedaDocumento::anulado_actual() const
{
    // Anything but "N" counts as annulled, an empty value included, and so sends anule down the
    // delete path.
    return lista.active() && !lista.isEmpty() &&
           lista.text(columna_lista(m_def.columna_anulado, "_ANULADO")) != QLatin1String("N");
}

bool TBusquedaDocumento::pide_razon() const
{
    return fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                              QStringLiteral("ESTABLECER CONTROL DEL PORQUE SE ANULAN LOS DOCUMENTOS")) ==
           QLatin1String("SI");
}

bool TBusquedaDocumento::puede_anular() const
{
    return fdm->valide_acceso(QStringLiteral("INVENTARIO"), m_def.opcion_anular);
}

TBusquedaDocumento::Paso TBusquedaDocumento::anule(const QString &razon)
{
    const qint64 id = id_actual();
    if (id <= 0) return Paso::Nada;
    if (!admite_anulacion(id)) return Paso::Nada;
    // Taken before anything changes, because anule_copias later matches the copies on this exact
    // text.
    const QString documento = prefijo_actual() + numero_actual();
    // A list of several kinds annuls each row in its own kind's tables.
    const DocumentoInventario &d = documento_actual();
    if (d.encabezado.isEmpty()) return Paso::Nada;
    const QString &p = d.raiz;
    const int tipo = d.tipo;
    Paso paso = Paso::Nada;
    // The row's state picks the step: a live document is annulled, an already annulled one is
    // deleted, and only by an administrator. A refusal at any point returns Nada before the
    // database is touched.
    if (anulado_actual()) {
        if (!principal || !principal->es_administrador) return Paso::Nada;
        if (!dialogs().yesNo(QStringLiteral("Esta seguro de eliminar completamente ") + nombre_actual(true) +
                                 QLatin1Char(' ') + documento + QLatin1Char('?'),
                             false))
            return Paso::Nada;
        paso = Paso::Eliminado;
    } else {
        if (!dialogs().yesNo(QStringLiteral("Esta seguro de anular ") + nombre_actual(false) + QLatin1Char(' ') + documento +
                                 QLatin1Char('?'),
                             false))
            return Paso::Nada;
        paso = Paso::Anulado;
    }
    if (!FbConnection::guarded([&] {
        // The document, its lines and the reason of its audit row: one operation.
        FbTransaction tra(fdm->Velmora);
        if (paso == Paso::Eliminado) {
            fdm->Velmora.execute(QStringLiteral("delete from %1 where %2_ID = ?").arg(d.encabezado, p), {id});
        } else {
            fdm->Velmora.execute(QStringLiteral("update %1 set %2_ANULADO = 'S', %2_USUARIO = ? where %2_ID = ?")
                                     .arg(d.encabezado, p),
                                 {fdm->usuario, id});
            // The flag column uses the lines' stem, but the lines are found by the header's id
            // column, hence two different stems in one statement.
            if (m_def.anula_lineas && !d.detalle.isEmpty())
                fdm->Velmora.execute(QStringLiteral("update %1 set %2_ANULADO = 'S' where %3_ID = ?")
                                         .arg(d.detalle, d.raiz_detalle, p),
                                     {id});
        }
        // The books follow: the voucher is annulled with the document, or removed with it.
        Tcontabilizacion::anule_comprobante(tipo, int(id), paso == Paso::Eliminado);
        // The audit row must already exist by now, since nothing here inserts it. The highest
        // AUDI_ID for this type, id and operation is the latest one; if there is none, max gives
        // null and the update changes no row.
        if (const QString r = razon_de(razon); !r.isEmpty())
            fdm->Velmora.execute(
                QStringLiteral("update AUDITORIA set AUDI_RAZON = ? where AUDI_ID = (select max(AUDI_ID) from "
                               "AUDITORIA where TIDO_COD = ? and AUDI_IDDOC = ? and AUDI_OPER = ?)"),
                {r.left(250), tipo, id, paso == Paso::Eliminado ? QStringLiteral("D") : QStringLiteral("A")});
        tra.commit();
    }))
        return Paso::Nada;
    // Runs on another connection after the commit, so a failure there cannot undo the annulment
    // here. A deletion leaves the copies alone.
    if (paso == Paso::Anulado) anule_copias(id, documento);
    return paso;
}

void TBusquedaDocumento::anule_en(const QString &base, qint64 id, const QString &documento, const QString &cia,
                                  const QString &cola, int tipodoc, const std::function<void()> &anula)
{
    // Without a connection the work is queued with all it needs to be repeated, and anula is not
    // run.
    if (!TReplica::conecte(base)) {
        TReplica::encole(id, documento, cia, cola, base, tipodoc);
        dialogs().warning(QStringLiteral("No se pudo entablar la conexión con ") + base);
        return;
    }
    FbConnection::guarded([&] {
        FbTransaction tra(fdm->ConReplica);
        anula();
        tra.commit();
    });
    // Placed outside guarded so the shared connection is closed even when the annulment failed.
    fdm->ConReplica.disconnect();
}

void TBusquedaDocumento::anule_filas(const QString &encabezado, const QString &raiz, const QString &detalle,
                                     const QString &raiz_detalle, const QString &ids, const QVariantList &parametros)
{
    // ids is a whole select whose first column is the header id. No transaction is opened here;
    // the caller's covers every update.
    for (const QVariantList &f : fdm->ConReplica.select(ids, parametros)) {
        const qint64 copia = f.value(0).toLongLong();
        fdm->ConReplica.execute(QStringLiteral("update %1 set %2_ANULADO = 'S' where %2_ID = ?").arg(encabezado, raiz), {copia});
        if (!detalle.isEmpty())
            fdm->ConReplica.execute(
                QStringLiteral("update %1 set %2_ANULADO = 'S' where %3_ID = ?").arg(detalle, raiz_detalle, raiz), {copia});
    }
}

void TBusquedaDocumento::anule_copias(qint64 id, const QString &documento)
{
    // The copy this company wrote into the stock company: same table, this type and id as its
    // reference, and the document's prefix and number as its reference text.
    if (!m_replica) return;
    const QString base = TReplica::base_existencias();
    if (base.isEmpty()) return;
    // Each kind of copy (a transfer left an exit and an entry there), found by type and id.
    QList<TReplica::MapaDocumento> mapas = m_documento->copias();
    // A kind that lists no copies is taken to have one, in tables and columns named like its own.
    if (mapas.isEmpty()) {
        TReplica::MapaDocumento m;
        m.encabezado = m_documento->encabezado;
        m.detalle = m_documento->detalle;
        m.col_id = m_documento->columna_id;
        m.col_item = m_documento->lineas.item;
        mapas << m;
    }
    // All the maps run in one transaction, so a transfer's exit and entry are annulled together or
    // not at all.
    anule_en(base, id, documento, QStringLiteral("INV"), m_documento->cola_anulacion, 0, [&] {
        for (const TReplica::MapaDocumento &m : mapas) {
            // The stem is the first four characters of the id column: ABCD_ID gives ABCD, and from
            // it ABCD_TIPOREF and ABCD_IDREF. Stems of another length would build wrong names.
            const QString p = m.col_id.left(4);
            // Copies already marked 'S' are not selected, so repeating the step changes nothing.
            anule_filas(m.encabezado, p, m.detalle, m.col_item.left(4),
                        QStringLiteral("select %1_ID from %2 where %1_TIPOREF = ? and %1_IDREF = ? and %1_REFER = ? and "
                                       "%1_ANULADO <> 'S'")
                            .arg(p, m.encabezado),
                        {m_def.tipo, id, documento});
        }
    });
}

QString TBusquedaDocumento::ventana_consulta() const
{
    return documento_actual().ventana_vista;
}

bool TBusquedaDocumento::consulte()
{
    const qint64 id = id_actual();
    if (id <= 0 || m_documento->encabezado.isEmpty()) return false;
    // id() returns a reference, so this assignment leaves the id in the hand-over slot of the
    // search's own kind, not that of the row's kind. With no document the slot keeps its earlier
    // value.
    m_documento->id() = QString::number(id);
    return true;
}

void TBusquedaDocumento::cruces()
{
    fdm->tipo_doc_consulta = QString::number(m_def.tipo);
    // Unlike consulte, this does not refuse an empty list: it stores "0".
    fdm->id_doc_consulta = QString::number(id_actual());
}

// Empty so that a kind without a pick action needs no override.
void TBusquedaDocumento::seleccione() {}
