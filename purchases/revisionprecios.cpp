/*
 * Runs a price review over the articles of a purchase and saves the accepted prices as a revision.
 * abra() reads the settings, lists and prefixes, settles any unfinished revision with id 0 and
 * fills the rows. The caller then edits the rows, through cambie_nuevo() for a new price, and may
 * change the list or prefix. acepte() writes the header, the marked lines and the next prefix
 * number in one transaction, and only afterwards sends the prices on.
 */
#include "purchases/revisionprecios.h"

#include "catalog/preciosart.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/principal.h"

TRevisionPrecios::TRevisionPrecios(QString modulo) : m_modulo(std::move(modulo)) {}

// With cost 800 and new price 1000, the markup is 1000 * 100 / 800 - 100 = 25 and the margin is
// 100 - 800 * 100 / 1000 = 20. The divisor differs by mode, so each mode guards its own zero and
// returns the current percentage.
double TRevisionPrecios::porcentaje(bool utilidad, double costo, double nuevo, double actual)
{
    if (utilidad) return costo != 0 ? Rounding::round(nuevo * 100 / costo - 100, 4, Rounding::Half::AwayFromZero) : actual;
    return nuevo != 0 ? Rounding::round(100 - costo * 100 / nuevo, 4, Rounding::Half::AwayFromZero) : actual;
}

void TRevisionPrecios::cambie_nuevo(int fila, double nuevo)
{
    // A row number outside the list is ignored.
    if (fila < 0 || fila >= filas.size()) return;
    Fila &f = filas[fila];
    f.nuevo = nuevo;
    f.porc = porcentaje(m_utilidad, f.costo, nuevo, f.porc);
}

TRevisionPrecios::Apertura TRevisionPrecios::abra(const QStringList &articulos)
{
    if (!fdm->valide_acceso(m_modulo, 3)) {
        dialogs().info(QStringLiteral("Acceso no permitido. Contacte al administrador del sistema."));
        return Apertura::SinAcceso;
    }
    if (articulos.isEmpty()) {
        dialogs().info(QStringLiteral("No hay articulos registrados en la factura para revisar los precios"));
        return Apertura::SinLineas;
    }
    // Access and the article list are checked on every call, but once the review has been read a
    // new article list is not taken over and the edited rows stay.
    if (m_leida) return Apertura::Abierta;
    m_articulos = articulos;
    const bool ok = FbConnection::guarded([&] {
        m_utilidad = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("ARTICULOS"),
                                        QStringLiteral("SUGERIR PRECIOS CON PORCENTAJE DE MARGEN O UTILIDAD"))
                         .trimmed() == QLatin1String("UTILIDAD");
        m_listas.clear();
        // Without a branch (0) there is no filter and the lists of every branch are offered.
        const QString filtro = fdm->sucursal ? QStringLiteral(" WHERE SUCU_ID = ? OR SUCU_ID = 0") : QString();
        const QVariantList p = fdm->sucursal ? QVariantList{fdm->sucursal} : QVariantList{};
        for (const auto &f : fdm->Velmora.select(
                 QStringLiteral("SELECT LIPR_COD, LIPR_NOM, LIPR_UTIL, LIPR_MARGEN, LIPR_IVAINC FROM LISTA_PRECIOS") + filtro +
                     QStringLiteral(" ORDER BY LIPR_COD"),
                 p))
            m_listas.append({f.value(0).toInt(), f.value(1).toString().trimmed(), f.value(2).toDouble(), f.value(3).toDouble(),
                             f.value(4).toString().trimmed() == QLatin1String("S")});
        m_lista = m_listas.isEmpty() ? 0 : m_listas.first().codigo;
        m_prefijos.clear();
        for (const auto &f : fdm->Velmora.select(QStringLiteral(
                 "SELECT PREF_PRE FROM PREFIJOS WHERE TIDO_COD = 39 AND PREF_ACTIVO = 'S' ORDER BY PREF_PRE")))
            m_prefijos << f.value(0).toString().trimmed();
        const QVariantList previa = fdm->Velmora.selectRow(
            QStringLiteral("SELECT RVPR_PREF, RVPR_NUMERO, RVPR_LISTA, RVPR_FECFIN FROM REVISION_PRECIOS WHERE RVPR_ID = 0"));
        m_recuperada = false;
        // Sets today's date, the first prefix and its number as defaults, which a recovered
        // revision overwrites below. It needs m_prefijos already filled.
        nueva_revision();
        if (!previa.isEmpty()) {
            const int r = dialogs().ask(DialogService::Question,
                                        QStringLiteral("Se encontró una revisión previa que no está correctamente registrada. Desea "
                                                       "Eliminarla o Recuperarla?"),
                                        DialogService::Abort | DialogService::Retry, DialogService::Retry);
            if (r == DialogService::Abort) {
                // The provisional one is kept, annulled, under an id of its own.
                FbTransaction t(fdm->Velmora);
                const int id = fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_REVPRECIO")).toInt();
                fdm->Velmora.execute(QStringLiteral("UPDATE REVISION_PRECIOS SET RVPR_ID = ?, RVPR_ANULADO = 'S' WHERE RVPR_ID = 0"), {id});
                t.commit();
            } else {
                // Remembered for acepte(), which must then update the row with id 0 instead of
                // inserting a new one.
                m_recuperada = true;
                m_prefijo = previa.value(0).toString().trimmed();
                m_numero = previa.value(1).toString().trimmed();
                // A stored list of 0 or an invalid date keeps the default already set.
                if (previa.value(2).toInt()) m_lista = previa.value(2).toInt();
                if (previa.value(3).toDate().isValid()) m_fecha = previa.value(3).toDate();
            }
        }
        // Comes last because the query depends on the list and date, which recovery may have
        // changed. The rows are computed anew; the stored lines of the provisional revision are
        // not read.
        cargue_filas();
    });
    // m_leida stays false after an error, so the next call reads everything again.
    if (!ok) return Apertura::Error;
    m_leida = true;
    return Apertura::Abierta;
}

void TRevisionPrecios::nueva_revision()
{
    m_fecha = QDate::currentDate();
    m_prefijo.clear();
    m_numero.clear();
    if (!m_prefijos.isEmpty()) elija_prefijo(m_prefijos.first());
}

// The number shown is only a proposal, since acepte() looks for a free one when saving. If the
// read fails, the previous number remains.
void TRevisionPrecios::elija_prefijo(const QString &prefijo)
{
    m_prefijo = prefijo;
    FbConnection::guarded([&] {
        m_numero = fdm->Velmora.scalar(QStringLiteral("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = 39 AND PREF_PRE = ?"), {prefijo})
                       .toString()
                       .trimmed();
    });
}

// Rereading replaces the rows, so new prices and marks not yet accepted are lost.
void TRevisionPrecios::elija_lista(int codigo)
{
    m_lista = codigo;
    FbConnection::guarded([&] { cargue_filas(); });
}

void TRevisionPrecios::cargue_filas()
{
    filas.clear();
    for (const QString &a : m_articulos) {
        Fila f;
        f.articulo = a;
        // An article for which the procedure returns nothing still gets a row, with empty texts
        // and zero amounts, because value() yields a default past the end.
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT DESCR, FIJO, UNIDAD, COSTO, PORC, SUGERIDO, DIFER, NUEVO, OK FROM REVISA_PRECIOS_ARTICULO_COMPRAS(?, ?, ?)"),
            {a, m_fecha, m_lista});
        f.descripcion = r.value(0).toString().trimmed();
        f.precio = r.value(1).toDouble();
        f.unidad = r.value(2).toString().trimmed();
        f.costo = r.value(3).toDouble();
        f.porc = r.value(4).toDouble();
        f.sugerido = r.value(5).toDouble();
        f.diferencia = r.value(6).toDouble();
        f.nuevo = r.value(7).toDouble();
        f.cambiar = r.value(8).toString().trimmed();
        filas << f;
    }
}

// Saves the header even when no row is marked "S"; the revision then has no lines.
bool TRevisionPrecios::acepte()
{
    QList<TPreciosart::PrecioAceptado> aceptados;
    const bool ok = FbConnection::guarded([&] {
        FbTransaction t(fdm->Velmora);
        FbConnection &c = fdm->Velmora;
        const int id = c.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_REVPRECIO")).toInt();
        // The number is taken again inside the save: the prefix's next one no revision holds.
        QString numero = m_numero.isEmpty() ? QStringLiteral("000001") : m_numero;
        // If 000007 is taken, 8 is tried next, and so on until one is free. The row with id 0 is
        // left out because it may be the provisional revision being saved, which would otherwise
        // block its own number.
        while (!c.selectRow(QStringLiteral("SELECT 1 FROM REVISION_PRECIOS WHERE RVPR_PREF = ? AND RVPR_NUMERO = ? AND RVPR_ID <> 0"),
                            {m_prefijo, numero})
                    .isEmpty())
            numero = Tfdm::complete_numero(QString::number(numero.toLongLong() + 1));
        // The order of these eight values serves both statements below, so a change here must be
        // made in both. The review date fills both the start and the end date.
        const QVariantList cabeza{id,     m_prefijo, numero, m_lista, QDate::currentDate(), m_fecha, m_fecha,
                                  principal ? principal->codigo_usuario.left(10) : QString()};
        if (m_recuperada) {
            // The provisional lines go while they can still be found under id 0; the marked rows
            // are written under the new id instead.
            c.execute(QStringLiteral("DELETE FROM REVPRECIOS_DETALLE WHERE RVPR_ID = 0"));
            c.execute(QStringLiteral("UPDATE REVISION_PRECIOS SET RVPR_ID = ?, RVPR_PREF = ?, RVPR_NUMERO = ?, RVPR_LISTA = ?, "
                                     "RVPR_FECHA = ?, RVPR_FECINI = ?, RVPR_FECFIN = ?, RVPR_USUARIO = ? WHERE RVPR_ID = 0"),
                      cabeza);
        } else {
            c.execute(QStringLiteral("INSERT INTO REVISION_PRECIOS (RVPR_ID, RVPR_PREF, RVPR_NUMERO, RVPR_LISTA, RVPR_FECHA, RVPR_FECINI, "
                                     "RVPR_FECFIN, RVPR_USUARIO, RVPR_ANULADO, RVPR_CONFIRMA, RVPR_NUMOK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                     "'N', 'N', 'N')"),
                      cabeza);
        }
        int item = 0;
        for (const Fila &f : std::as_const(filas)) {
            // Skipped rows do not advance the item, so marking the first and third rows gives
            // items 1 and 2.
            if (f.cambiar != QLatin1String("S")) continue;
            c.execute(QStringLiteral("INSERT INTO REVPRECIOS_DETALLE (RVPR_ID, RVPD_ITEM, ARTI_COD, RVPD_DESC, RVPD_UNIDAD, RVPD_PRVIEJO, "
                                     "RVPR_PRNUEVO, RVPD_COSTO, RVPD_PORC, RPVD_SUGERIDO, RVPR_ANULADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, 'N')"),
                      {id, ++item, f.articulo, f.descripcion, f.unidad, f.precio, f.nuevo, f.costo, f.porc, f.sugerido});
            aceptados.append({f.articulo, m_lista, f.nuevo});
        }
        // The prefix moves past the number actually used, not the one proposed: saving 000008
        // leaves 9 as the next.
        c.execute(QStringLiteral("UPDATE PREFIJOS SET PREF_ACTUAL = ? WHERE TIDO_COD = 39 AND PREF_PRE = ?"),
                  {Tfdm::complete_numero(QString::number(numero.toLongLong() + 1)), m_prefijo});
        t.commit();
        // Set only after the commit, so a refused save keeps the previous id and number.
        m_guardado = id;
        m_numero = numero;
    });
    if (!ok) return false;
    // No row with id 0 is left to update, so accepting again inserts a new revision.
    m_recuperada = false;
    // Sent after the commit, so the related companies receive only prices that were stored here.
    TPreciosart::replique_precios(aceptados);
    return true;
}
