/*
 * Keeps the composition of one product in memory: components, their substitutes, labour, other
 * processes and assembly steps as five data sets, plus the product's header values in campos. The
 * constructor installs the field hooks, which fill in descriptions and totals, and then loads
 * everything; item counters number the new lines. Edits stay in the sets until grabe checks the
 * lines, drops the blank ones and writes lines and header in one transaction, or descarte throws
 * them away. Perfiles and TPerfil search, delete and edit the labour profiles whose rate is copied
 * into the labour lines.
 */
#include "production/composicion.h"

#include "catalog/dmart.h"
#include "catalog/replicacatalogo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <algorithm>
#include <cmath>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

QString conf(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(t(m), t(c), t(p)).trimmed();
}

// The query may join another table for a name that is only shown, so the table to write and its
// key are given apart from it.
ClientDataSet *conjunto(QObject *padre, const char *nombre, const char *sql, const char *tabla, const QStringList &claves)
{
    auto *d = new ClientDataSet(padre, &fdm->Velmora);
    d->setObjectName(t(nombre));
    d->setCommandText(t(sql));
    d->setUpdateTable(t(tabla));
    d->setKeyFields(claves);
    d->setPacketRecords(-1);
    return d;
}

// MAX over no rows is null, which toInt turns into 0, so the first line of a product gets item 1.
int mayor(const char *sql, const QString &producto)
{
    return fdm->Velmora.scalar(t(sql), {producto}).toInt();
}

// Fixed point with four decimals, as the totals are kept.
double producto4(const QVariant &a, const QVariant &b)
{
    // Rounds to the nearest instead of cutting: 2.5 by 0.33335 is 0.833375, kept as 0.8334. A null
    // operand counts as 0.
    return std::round(a.toDouble() * b.toDouble() * 10000.0) / 10000.0;
}

// False means only that an open edit was refused; a set with nothing open has nothing to post and
// gives true.
bool poste(ClientDataSet &d)
{
    if (d.state() == ClientDataSet::Edit || d.state() == ClientDataSet::Insert) return d.post();
    return true;
}
} // namespace

// Null and blank text count as empty, but a zero does not, since it reads as the text 0.
bool TComposicion::vacio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

TComposicion::TComposicion(const QString &producto, QObject *parent) : QObject(parent), m_producto(producto.trimmed())
{
    m_comp = conjunto(this, "TArticulosProducto",
                      "SELECT P.*, A.ARTI_DES AS DESCRIPCION FROM ARTICULOS_PRODUCTO P LEFT JOIN ARTICULO A ON "
                      "A.ARTI_COD = P.ARPR_COMP WHERE P.ARTI_COD = ? ORDER BY P.ARPR_ITEM",
                      "ARTICULOS_PRODUCTO", {t("ARTI_COD"), t("ARPR_ITEM")});
    m_equiv = conjunto(this, "TEquivalencias",
                       "SELECT E.*, A.ARTI_DES AS DESCEQ FROM PRODUCTO_EQUIVALENCIAS E LEFT JOIN ARTICULO A ON "
                       "A.ARTI_COD = E.PREQ_EQUIVALE WHERE E.ARTI_COD = ? ORDER BY E.ARPR_ITEM, E.PREQ_ITEM",
                       "PRODUCTO_EQUIVALENCIAS", {t("ARTI_COD"), t("ARPR_ITEM"), t("PREQ_ITEM")});
    m_mano = conjunto(this, "TManoObra",
                      "SELECT M.*, P.PRRH_NOMBRE AS NOMBRE FROM ARTICULOS_MANO_OBRA M LEFT JOIN PERFIL_PRODUCCION P ON "
                      "P.PRRH_ID = M.PRRH_ID WHERE M.ARTI_COD = ? ORDER BY M.ARMO_ITEM",
                      "ARTICULOS_MANO_OBRA", {t("ARTI_COD"), t("ARMO_ITEM")});
    m_procesos = conjunto(this, "TOtrosProcesos", "SELECT * FROM ARTICULOS_OTROS_PROCESOS WHERE ARTI_COD = ? ORDER BY AROP_ITEM",
                          "ARTICULOS_OTROS_PROCESOS", {t("ARTI_COD"), t("AROP_ITEM")});
    m_montaje = conjunto(this, "TMontaje", "SELECT * FROM PRODUCTO_MONTAJE WHERE ARTI_COD = ? ORDER BY PRMO_ITEM",
                         "PRODUCTO_MONTAJE", {t("ARTI_COD"), t("PRMO_ITEM")});
    // The substitutes are written with their components, in the same transaction.
    m_comp->addDetail(m_equiv, {t("ARTI_COD"), t("ARPR_ITEM")}, {t("ARTI_COD"), t("ARPR_ITEM")});
    // The queries filter by product alone, so m_equiv brings the substitutes of all the component
    // lines; code that wants those of one line compares ARPR_ITEM.
    for (ClientDataSet *d : {m_comp, m_equiv, m_mano, m_procesos, m_montaje}) d->setParams({m_producto});
    fdm->ConfigurarProviders(this);

    m_comp->onFieldChange = [this](ClientDataSet &d, const DsField &f) {
        if (f.name != QLatin1String("ARPR_CODBAR")) return;
        // Only a search request needs more work here: tome_componente has already filled or
        // cleared the line in the other cases. Without a handler in pida_busqueda the request ends
        // quietly.
        if (tome_componente(d.text(t("ARPR_CODBAR"))) == Tecleo::Busqueda && pida_busqueda) pida_busqueda();
    };
    m_equiv->onFieldChange = [](ClientDataSet &d, const DsField &f) {
        if (f.name != QLatin1String("PREQ_EQUIVALE")) return;
        const QString c = d.text(t("PREQ_EQUIVALE")).trimmed();
        d.setValue(t("DESCEQ"), c.isEmpty() ? QVariant() : QVariant(fdmart->desc_articulo(c)));
    };
    m_mano->onFieldChange = [this](ClientDataSet &d, const DsField &f) {
        if (f.name == QLatin1String("PRRH_ID")) {
            const int id = d.value(t("PRRH_ID")).toInt();
            for (int i = 0; i < m_perfiles.size(); ++i)
                if (m_perfiles[i].first == id) {
                    d.setValue(t("NOMBRE"), m_perfiles[i].second);
                    // m_valorMinuto is filled in step with m_perfiles, so one index serves both.
                    // The rate is copied, and the line keeps it until a profile is chosen again or
                    // another price is entered.
                    d.setValue(t("ARMO_PRUNIT"), m_valorMinuto.value(i));
                }
        } else if (f.name == QLatin1String("ARMO_CANT") || f.name == QLatin1String("ARMO_PRUNIT")) {
            // Either factor recalculates the total: 30 at 250.5 gives 7515.
            d.setValue(t("ARMO_TOTAL"), producto4(d.value(t("ARMO_CANT")), d.value(t("ARMO_PRUNIT"))));
        }
    };
    m_procesos->onFieldChange = [](ClientDataSet &d, const DsField &f) {
        if (f.name == QLatin1String("AROP_CANT") || f.name == QLatin1String("AROP_PRUNIT"))
            d.setValue(t("AROP_TOTAL"), producto4(d.value(t("AROP_CANT")), d.value(t("AROP_PRUNIT"))));
    };

    // Each switch is on only for exactly SI after trimming; any other text, empty included, leaves
    // it off.
    m_verPrecio = conf("FACTURACION", "FACTURAS", "FACTURAR ITEMS INDIVIDUALES DEL ENSAMBLE CON PRECIO DEL ENSAMBLE") ==
                  QLatin1String("SI");
    m_verCostos = conf("INVENTARIO", "ENSAMBLES", "PREGUNTAR COSTOS DE MANO DE OBRA POR PRODUCTO") == QLatin1String("SI");
    m_verProduccion = conf("INVENTARIO", "ENSAMBLES", "HABILITAR EL CONTROL DE ORDENES DE PRODUCCION") == QLatin1String("SI");
    abra();
}

// Loads profiles, lines, counters and header in one guarded block, then leaves the cursor on the
// last component or on a new blank one. The profile lists are emptied first so that a second call
// does not double them.
void TComposicion::abra()
{
    FbConnection::guarded([&] {
        m_descripcion = fdmart->desc_articulo(m_producto);
        m_perfiles.clear();
        m_valorMinuto.clear();
        for (const QVariantList &f :
             fdm->Velmora.select(t("SELECT PRRH_ID, PRRH_NOMBRE, PRRH_VRMINUTO FROM PERFIL_PRODUCCION ORDER BY PRRH_NOMBRE"))) {
            m_perfiles.append({f.value(0).toInt(), f.value(1).toString().trimmed()});
            m_valorMinuto.append(f.value(2).toDouble());
        }
        for (ClientDataSet *d : {m_comp, m_equiv, m_mano, m_procesos, m_montaje}) d->open();
        // The counters start from the highest stored item and not from the number of rows, because
        // removed lines leave gaps: with items 1, 2 and 5 the next one is 6, where a count would
        // give 4.
        m_itemComp = mayor("SELECT MAX(ARPR_ITEM) FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = ?", m_producto);
        m_itemMano = mayor("SELECT MAX(ARMO_ITEM) FROM ARTICULOS_MANO_OBRA WHERE ARTI_COD = ?", m_producto);
        m_itemProceso = mayor("SELECT MAX(AROP_ITEM) FROM ARTICULOS_OTROS_PROCESOS WHERE ARTI_COD = ?", m_producto);
        m_itemMontaje = mayor("SELECT MAX(PRMO_ITEM) FROM PRODUCTO_MONTAJE WHERE ARTI_COD = ?", m_producto);

        const QVariantList a = fdm->Velmora.selectRow(
            t("SELECT ARTI_PRODCANT, ARTI_ENSAMBLE, ARTI_CICLO, ARTI_MERMA, ARTI_SOBRANTE, ARTI_PORCSOBR, ARTI_REUSOB, "
              "ARTI_SOBTOT, ARTI_UTILP, ARTI_GASTOST, ARTI_OGASTOS, ARTI_PORSEGMP, ARTI_PORSEGMO, ARTI_PORSEGOG, "
              "ARTI_PORGFAB, ARTI_OTROSG FROM ARTICULO WHERE ARTI_COD = ?"),
            {m_producto});
        // The positions used below follow the order of the columns in the query, so a column added
        // in the middle shifts the ones after it. A missing row reads as false and empty texts.
        auto si = [&](int i) { return a.value(i).toString().trimmed() == QLatin1String("S"); };
        // Null stays an empty text instead of 0, because grabe treats a blank differently from a
        // typed zero in some of the fields.
        auto numero = [&](int i) { return a.value(i).isNull() ? QString() : Digitado::texto_numero(a.value(i).toDouble()); };
        campos.prodcant = si(0);
        campos.ensamble = si(1);
        campos.ciclo = numero(2);
        campos.merma = numero(3);
        campos.sobrante = a.value(4).toString().trimmed();
        campos.porcsobr = numero(5);
        campos.reusob = si(6);
        campos.sobtot = si(7);
        campos.utilp = numero(8);
        campos.gastost = numero(9);
        campos.ogastos = numero(10);
        campos.porsegmp = numero(11);
        campos.porsegmo = numero(12);
        campos.porsegog = numero(13);
        campos.porgfab = numero(14);
        campos.otrosg = a.value(15).toString().trimmed();
    });
    // This is the value cambie_merma compares with, so it must follow each load and each save.
    m_mermaRecordada = campos.merma;
    // If loading failed, the set may still be closed, and no line can be added to it.
    if (!m_comp->active()) return;
    // No component yet: the counters start again and one line waits to be typed.
    if (m_comp->isEmpty()) {
        m_itemComp = 0;
        m_itemMontaje = std::max(0, m_itemMontaje);
        nuevo_componente();
    } else {
        m_comp->last();
    }
}

// Adds a component line with the header's merma and its flags on N. The line being typed is posted
// first, and if that is refused no line is added and no number is used.
void TComposicion::nuevo_componente()
{
    if (!m_comp->active()) return;
    if (!poste(*m_comp)) return;
    m_comp->append();
    m_comp->setValue(t("ARTI_COD"), m_producto);
    m_comp->setValue(t("ARPR_ITEM"), ++m_itemComp);
    const ValorDigitado merma = Digitado::numero(t("Merma"), campos.merma);
    // The test for blank is needed apart from ok(): a blank merma leaves the new line's field
    // unset, and a text that is no number is passed over.
    if (!campos.merma.trimmed().isEmpty() && merma.ok()) m_comp->setValue(t("ARPR_MERMA"), merma.valor);
    for (const char *c : {"ARPR_PREGUNTAR", "ARPR_QUITAR", "ARPR_BASE", "ARPR_NOMULT", "ARPR_LLEVAR"}) m_comp->setValue(t(c), t("N"));
    // Posted at once, so the line is a row of the set before a code is typed; if it never gets
    // one, descarte_vacios removes it on saving.
    m_comp->post();
}

// Resolves the typed code on the current component line, and is what the ARPR_CODBAR hook calls. A
// leading question mark asks for the search, a blank clears the component, and anything else must
// name an article.
TComposicion::Tecleo TComposicion::tome_componente(const QString &texto)
{
    ClientDataSet &d = *m_comp;
    const QString codigo = texto.trimmed();
    if (codigo.startsWith(QLatin1Char('?'))) {
        d.setValue(t("ARPR_CODBAR"), QVariant());
        return Tecleo::Busqueda;
    }
    // This branch does not write ARPR_CODBAR. If clearing the code in the other branches sets off
    // the hook again, the second pass ends here instead of going round.
    if (codigo.isEmpty()) {
        d.setValue(t("ARPR_COMP"), QVariant());
        d.setValue(t("DESCRIPCION"), QVariant());
        return Tecleo::Valido;
    }
    QString comp, des, unidad;
    // The three texts start empty, so a lookup that fails ends in the same branch as a code that
    // is not found.
    FbConnection::guarded([&] { fdmart->valide_articulo(codigo, comp, des, unidad); });
    if (comp.isEmpty()) {
        // The message was given; the line keeps no code that names no article.
        d.setValue(t("ARPR_CODBAR"), QVariant());
        d.setValue(t("ARPR_COMP"), QVariant());
        d.setValue(t("ARPR_UNIDAD"), QVariant());
        d.setValue(t("DESCRIPCION"), QVariant());
        return Tecleo::Invalido;
    }
    // ARPR_CODBAR keeps what was typed while ARPR_COMP takes the article found. Descriptions,
    // units and substitutes go by the second; the tests for a blank line go by the first.
    d.setValue(t("ARPR_COMP"), comp);
    d.setValue(t("ARPR_UNIDAD"), unidad.isEmpty() ? QVariant() : QVariant(unidad));
    d.setValue(t("DESCRIPCION"), des);
    return Tecleo::Valido;
}

QStringList TComposicion::unidades_componente() const
{
    QStringList l;
    // A negative recNo means there is no current row to read from.
    if (!m_comp->active() || m_comp->recNo() < 0) return l;
    const QString c = m_comp->text(t("ARPR_COMP")).trimmed();
    if (!c.isEmpty()) FbConnection::guarded([&] { fdmart->lista_unidades(c, l); });
    return l;
}

// An empty result means the line passes. A line without a code passes too, since grabe drops it
// later; one with a code needs a quantity or a percentage, so 0 with 5 passes and 0 with 0 is
// refused.
QString TComposicion::revise_componente(int fila) const
{
    const ClientDataSet &d = *m_comp;
    if (fila < 0 || fila >= d.recordCount()) return {};
    if (vacio(d.rowValue(fila, d.fieldIndex(t("ARPR_CODBAR"))))) return {};
    if (d.rowValue(fila, d.fieldIndex(t("ARPR_CANT"))).toDouble() != 0.0) return {};
    if (d.rowValue(fila, d.fieldIndex(t("ARPR_PORC"))).toDouble() != 0.0) return {};
    return t("Debe indicar una cantidad o un porcentaje para el componente.");
}

// Takes a new merma for the header and, if the user agrees, copies it to the component lines.
void TComposicion::cambie_merma(const QString &nueva)
{
    // The comparison is by text, so 5 and 5.0 count as a change, while spaces around the number do
    // not.
    if (nueva.trimmed() == m_mermaRecordada.trimmed()) return;
    const ValorDigitado v = Digitado::numero(t("Merma"), nueva);
    // A refused number leaves both campos.merma and the remembered value as they were.
    if (!Digitado::acepte(v)) return;
    campos.merma = nueva;
    bool hay = false;
    // One line with a code is enough to ask the question; when all are blank there is nothing
    // worth asking about.
    for (int r = 0; r < m_comp->recordCount() && !hay; ++r)
        hay = !vacio(m_comp->rowValue(r, m_comp->fieldIndex(t("ARPR_CODBAR"))));
    if (hay && dialogs().yesNo(t("Desea asignar la nueva merma a todos los componentes?"))) {
        poste(*m_comp);
        // The loop moves the cursor through the rows, so the place is kept here and restored at
        // the end.
        const int actual = m_comp->recNo();
        for (int r = 0; r < m_comp->recordCount(); ++r) {
            m_comp->setRecNo(r);
            // A row that cannot be edited keeps its old merma and the others go on.
            if (!m_comp->edit()) continue;
            m_comp->setValue(t("ARPR_MERMA"), v.valor);
            m_comp->post();
        }
        m_comp->setRecNo(actual);
    }
    // Remembered after a no as well, so the same value does not bring the question back.
    m_mermaRecordada = nueva;
}

// codigo goes in and out: it returns trimmed, and empty after a question mark or an unknown
// article. A blank is valid and means no article, which grabe stores as null.
TComposicion::Tecleo TComposicion::tome_sobrante(QString &codigo)
{
    codigo = codigo.trimmed();
    if (codigo.startsWith(QLatin1Char('?'))) {
        codigo.clear();
        return Tecleo::Busqueda;
    }
    if (codigo.isEmpty()) return Tecleo::Valido;
    QString des;
    FbConnection::guarded([&] { des = fdmart->desc_articulo(codigo); });
    if (des.isEmpty()) {
        dialogs().info(t("No se encontró el artículo ") + codigo);
        codigo.clear();
        return Tecleo::Invalido;
    }
    return Tecleo::Valido;
}

void TComposicion::nuevo_mano_obra()
{
    if (!m_mano->active() || !poste(*m_mano)) return;
    m_mano->append();
    m_mano->setValue(t("ARTI_COD"), m_producto);
    // The counter is not turned back when a line is dropped, so numbers may have gaps, but none is
    // given twice between two loads.
    m_mano->setValue(t("ARMO_ITEM"), ++m_itemMano);
    m_mano->setValue(t("ARMO_PRUNIT"), 0);
    m_mano->post();
}

void TComposicion::tome_perfil(int id)
{
    if (!m_mano->active()) return;
    // A line being typed takes it; otherwise a new one.
    const bool libre = m_mano->recNo() >= 0 && m_mano->rowStatus(m_mano->recNo()) == ClientDataSet::Inserted &&
                       vacio(m_mano->value(t("PRRH_ID")));
    // A line that is already stored, or that has its profile, is left alone and the choice goes to
    // a new line.
    if (!libre) nuevo_mano_obra();
    if (!m_mano->edit()) return;
    // Setting the id is enough: the field hook brings the name and the rate, and the total follows
    // from the rate.
    m_mano->setValue(t("PRRH_ID"), id);
    m_mano->post();
}

QString TComposicion::revise_mano_obra(int fila) const
{
    const ClientDataSet &d = *m_mano;
    // ARMO_SERVICIO tells whether the line is in use, not the profile. A line with a profile but
    // no service passes here and is removed by descarte_vacios.
    if (fila < 0 || fila >= d.recordCount() || vacio(d.rowValue(fila, d.fieldIndex(t("ARMO_SERVICIO"))))) return {};
    if (d.rowValue(fila, d.fieldIndex(t("ARMO_CANT"))).toDouble() != 0.0) return {};
    return t("Debe indicar una cantidad para el servicio.");
}

void TComposicion::nuevo_proceso()
{
    if (!m_procesos->active() || !poste(*m_procesos)) return;
    m_procesos->append();
    m_procesos->setValue(t("ARTI_COD"), m_producto);
    m_procesos->setValue(t("AROP_ITEM"), ++m_itemProceso);
    m_procesos->setValue(t("AROP_PRUNIT"), 0);
    m_procesos->post();
}

QString TComposicion::revise_proceso(int fila) const
{
    const ClientDataSet &d = *m_procesos;
    if (fila < 0 || fila >= d.recordCount() || vacio(d.rowValue(fila, d.fieldIndex(t("AROP_PROCESO"))))) return {};
    // Only the quantity is required: 3 at a price of 0 passes, with a total of 0.
    if (d.rowValue(fila, d.fieldIndex(t("AROP_CANT"))).toDouble() != 0.0) return {};
    return t("Debe indicar una cantidad para el gasto.");
}

// Assembly lines have no rule of their own in grabe; one left without PRMO_PROCESO is dropped on
// saving.
void TComposicion::nuevo_montaje()
{
    if (!m_montaje->active() || !poste(*m_montaje)) return;
    m_montaje->append();
    m_montaje->setValue(t("ARTI_COD"), m_producto);
    m_montaje->setValue(t("PRMO_ITEM"), ++m_itemMontaje);
    m_montaje->post();
}

// Offers the equivalents recorded for the current component's article in general, apart from the
// substitutes of this product. The inner join leaves out equivalents that have no article.
QList<QPair<QString, QString>> TComposicion::candidatos_equivalencia() const
{
    QList<QPair<QString, QString>> l;
    if (!m_comp->active() || m_comp->recNo() < 0) return l;
    const QString c = m_comp->text(t("ARPR_COMP")).trimmed();
    if (c.isEmpty()) return l;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(t("SELECT E.AREQ_EQUIVALE, A.ARTI_DES FROM ARTICULO_EQUIVALENCIA E JOIN "
                                                           "ARTICULO A ON A.ARTI_COD = E.AREQ_EQUIVALE WHERE E.ARTI_COD = ? "
                                                           "ORDER BY E.AREQ_ITEM"),
                                                         {c}))
            l.append({f.value(0).toString().trimmed(), f.value(1).toString().trimmed()});
    });
    return l;
}

void TComposicion::nueva_equivalencia()
{
    if (!m_comp->active() || m_comp->recNo() < 0 || !m_equiv->active()) return;
    poste(*m_comp);
    const int linea = m_comp->value(t("ARPR_ITEM")).toInt();
    int siguiente = 0;
    // The highest substitute item of the line, stored or typed.
    FbConnection::guarded([&] {
        siguiente = fdm->Velmora
                        .scalar(t("SELECT MAX(PREQ_ITEM) FROM PRODUCTO_EQUIVALENCIAS WHERE ARTI_COD = ? AND ARPR_ITEM = ?"),
                                {m_producto, linea})
                        .toInt();
    });
    // Both sources are needed: the database may still hold an item removed here but not yet saved,
    // and the set may hold items not yet written. With 3 stored and 4 typed, the new one gets 5.
    const int cl = m_equiv->fieldIndex(t("ARPR_ITEM")), ci = m_equiv->fieldIndex(t("PREQ_ITEM"));
    for (int r = 0; r < m_equiv->recordCount(); ++r)
        if (m_equiv->rowValue(r, cl).toInt() == linea) siguiente = std::max(siguiente, m_equiv->rowValue(r, ci).toInt());
    if (!poste(*m_equiv)) return;
    m_equiv->append();
    m_equiv->setValue(t("ARTI_COD"), m_producto);
    m_equiv->setValue(t("ARPR_ITEM"), linea);
    m_equiv->setValue(t("PREQ_COMPONENTE"), m_comp->value(t("ARPR_COMP")));
    m_equiv->setValue(t("PREQ_ITEM"), siguiente + 1);
    m_equiv->post();
}

void TComposicion::borre_componente()
{
    if (!m_comp->active() || m_comp->recNo() < 0) return;
    // The open edit is dropped first. Cancelling a line that was just being added can leave no
    // current row, hence the second test.
    m_comp->cancel();
    if (m_comp->recNo() < 0) return;
    const int linea = m_comp->value(t("ARPR_ITEM")).toInt();
    poste(*m_equiv);
    const int cl = m_equiv->fieldIndex(t("ARPR_ITEM"));
    // Goes from the last row to the first, because removing a row shifts the ones after it. The
    // substitutes go before their component, so none is left pointing to a line that is gone.
    for (int r = m_equiv->recordCount() - 1; r >= 0; --r)
        if (m_equiv->rowValue(r, cl).toInt() == linea) {
            m_equiv->setRecNo(r);
            m_equiv->remove();
        }
    m_comp->remove();
}

void TComposicion::descarte_vacios()
{
    // Posts the open line, then removes backwards each row whose given field is blank. The
    // optional step runs while the row still exists, so it can read the row's key.
    auto quite = [](ClientDataSet &d, const char *campo, std::function<void(int)> antes = {}) {
        poste(d);
        const int c = d.fieldIndex(t(campo));
        for (int r = d.recordCount() - 1; r >= 0; --r)
            if (vacio(d.rowValue(r, c))) {
                if (antes) antes(r);
                d.setRecNo(r);
                d.remove();
            }
    };
    // Substitutes of a component without a code go with it, even if they name an article
    // themselves; otherwise they would keep the number of a line that no longer exists.
    quite(*m_comp, "ARPR_CODBAR", [this](int r) {
        m_comp->setRecNo(r);
        const int linea = m_comp->value(t("ARPR_ITEM")).toInt();
        const int cl = m_equiv->fieldIndex(t("ARPR_ITEM"));
        for (int e = m_equiv->recordCount() - 1; e >= 0; --e)
            if (m_equiv->rowValue(e, cl).toInt() == linea) {
                m_equiv->setRecNo(e);
                m_equiv->remove();
            }
    });
    quite(*m_equiv, "PREQ_EQUIVALE");
    quite(*m_mano, "ARMO_SERVICIO");
    quite(*m_procesos, "AROP_PROCESO");
    quite(*m_montaje, "PRMO_PROCESO");
}

// Counts posted changes and a line still open for typing. The header values in campos are not
// looked at, so a change in them alone gives false.
bool TComposicion::pendiente() const
{
    for (ClientDataSet *d : {m_comp, m_equiv, m_mano, m_procesos, m_montaje})
        if (d->active() && (d->changeCount() > 0 || d->state() == ClientDataSet::Edit || d->state() == ClientDataSet::Insert))
            return true;
    return false;
}

// Saves in a fixed order: access, posting, line rules, header numbers, removal of blanks, writing.
// True means that the transaction was committed.
bool TComposicion::grabe()
{
    // Opened from CARTERA, the window asks for the access of INVENTARIO; otherwise the current
    // module decides.
    const QString modulo = fdm->modulo == QLatin1String("CARTERA") ? t("INVENTARIO") : fdm->modulo;
    if (!fdm->valide_acceso(modulo, 0)) {
        dialogs().info(t("Acceso no permitido. NO se grabarán los cambios."));
        return false;
    }
    // A set that did not open stops the saving, as its lines were never loaded.
    for (ClientDataSet *d : {m_comp, m_equiv, m_mano, m_procesos, m_montaje})
        if (!d->active() || !poste(*d)) return false;

    // Every line's own check before anything is written; the cursor goes to the refused line.
    auto revise = [](ClientDataSet &d, const std::function<QString(int)> &regla) {
        for (int r = 0; r < d.recordCount(); ++r) {
            const QString m = regla(r);
            if (m.isEmpty()) continue;
            d.setRecNo(r);
            dialogs().info(m);
            return false;
        }
        return true;
    };
    if (!revise(*m_comp, [this](int r) { return revise_componente(r); }) ||
        !revise(*m_mano, [this](int r) { return revise_mano_obra(r); }) ||
        !revise(*m_procesos, [this](int r) { return revise_proceso(r); }))
        return false;

    // The header's numbers: empty is 0 for the ones always written; the others only when typed.
    struct Numero
    {
        // texto points into campos, so each row of the table reads the value as it stands now.
        // siempre tells whether a blank is written or skipped.
        const char *columna, *titulo;
        QString *texto;
        bool siempre;
    };
    const Numero numeros[] = {{"ARTI_CICLO", "Ciclo", &campos.ciclo, true},
                              {"ARTI_MERMA", "Merma", &campos.merma, true},
                              {"ARTI_PORCSOBR", "Porc", &campos.porcsobr, true},
                              {"ARTI_UTILP", "% Utilidad", &campos.utilp, true},
                              {"ARTI_GASTOST", "G.transporte", &campos.gastost, true},
                              {"ARTI_OGASTOS", "Otros gastos", &campos.ogastos, true},
                              {"ARTI_PORSEGMP", "Porcentaje seguridad", &campos.porsegmp, false},
                              {"ARTI_PORSEGMO", "Porcentaje seguridad", &campos.porsegmo, false},
                              {"ARTI_PORSEGOG", "Porcentaje seguridad", &campos.porsegog, false},
                              {"ARTI_PORGFAB", "Porc.G.Fabricación", &campos.porgfab, false}};
    QStringList sets;
    QVariantList valores;
    for (const Numero &n : numeros) {
        const QString texto = n.texto->trimmed();
        // The four percentages not always written keep their stored value when left blank; to set
        // one to zero, a 0 must be typed.
        if (texto.isEmpty() && !n.siempre) continue;
        const ValorDigitado v = Digitado::numero(t(n.titulo), texto);
        if (!Digitado::acepte(v)) return false;
        // sets and valores must grow together, since each question mark takes its value by
        // position.
        sets << t(n.columna) + t(" = ?");
        // The cycle is stored as a whole number: 2.6 is written as 3.
        valores << (QLatin1String(n.columna) == QLatin1String("ARTI_CICLO") ? QVariant(qRound64(v.valor.toDouble()))
                                                                            : v.valor);
    }
    const QString sobrante = campos.sobrante.trimmed();
    sets << t("ARTI_SOBRANTE = ?");
    // A blank here erases the stored article by writing null, unlike ARTI_OTROSG below, which is
    // then left out of the update.
    valores << (sobrante.isEmpty() ? QVariant() : QVariant(sobrante));
    if (!campos.otrosg.trimmed().isEmpty()) {
        const ValorDigitado v = Digitado::texto(t("Otros gastos"), campos.otrosg.trimmed(), 60);
        if (!Digitado::acepte(v)) return false;
        sets << t("ARTI_OTROSG = ?");
        valores << v.valor;
    }
    auto sn = [](bool b) { return b ? t("S") : t("N"); };
    sets << t("ARTI_PRODCANT = ?") << t("ARTI_REUSOB = ?") << t("ARTI_SOBTOT = ?") << t("ARTI_ENSAMBLE = ?");
    valores << sn(campos.prodcant) << sn(campos.reusob) << sn(campos.sobtot) << sn(campos.ensamble);
    // The product goes last because its question mark is in the WHERE, after all the columns.
    valores << m_producto;

    // Done only after the checks above have passed, so a refusal by one of them leaves the blank
    // lines in place for the user to fill.
    descarte_vacios();
    // One transaction: a refusal anywhere leaves the database as it was and the window as typed.
    const bool escrito = FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        m_comp->writeUpdates();
        m_montaje->writeUpdates();
        m_mano->writeUpdates();
        m_procesos->writeUpdates();
        fdm->Velmora.execute(t("UPDATE ARTICULO SET ") + sets.join(t(", ")) + t(" WHERE ARTI_COD = ?"), valores);
        tra.commit();
    });
    if (!escrito) return false;
    // The changes count as stored only after the commit. Done earlier, a failed write would leave
    // the sets with nothing pending and a second try would not write them.
    for (ClientDataSet *d : {m_comp, m_mano, m_procesos, m_montaje}) d->mergeChangeLog();
    m_mermaRecordada = campos.merma;
    // Reads the components and substitutes again as stored. The outcome is not tested, because the
    // data is already committed by now.
    FbConnection::guarded([&] {
        m_comp->refresh();
        m_equiv->refresh();
    });
    // Comes after the commit, for this product alone, and has no effect on the result returned.
    TReplicaCatalogo::replique(t("R"), m_producto, m_producto);
    return true;
}

void TComposicion::descarte()
{
    for (ClientDataSet *d : {m_comp, m_equiv, m_mano, m_procesos, m_montaje}) {
        if (!d->active()) continue;
        // The open line is cancelled first, then the changes already posted. campos keeps what was
        // typed, as only abra reads the header again.
        d->cancel();
        d->cancelUpdates();
    }
}

// Builds the profile search and fills params to match its question marks. The typed text travels
// only in params, while the column names come from fixed texts; a blank search lists all the
// profiles.
QString Perfiles::sql_busqueda(bool por_nombre, const QString &texto, bool cualquier_orden, QVariantList &params)
{
    const QString col = por_nombre ? t("PRRH_NOMBRE") : t("PRRH_ID");
    QString sql = t("SELECT PRRH_ID, PRRH_NOMBRE, PRRH_VRMINUTO FROM PERFIL_PRODUCCION");
    params.clear();
    const QString x = texto.trimmed();
    if (!x.isEmpty()) {
        if (cualquier_orden) {
            // The code is looked for among its digits.
            sql += por_nombre ? t(" WHERE PRRH_NOMBRE LIKE ? ESCAPE '\\'")
                              : t(" WHERE CAST(PRRH_ID AS VARCHAR(12)) LIKE ? ESCAPE '\\'");
            // The ESCAPE clause goes with this pattern: a backslash in it marks a character to be
            // taken literally.
            params << Digitado::patron_contiene(x);
        } else if (por_nombre) {
            // This is a starting point and not a filter by prefix: the list runs from the typed
            // name to the end.
            sql += t(" WHERE PRRH_NOMBRE >= ?");
            params << x;
        } else {
            // For 12 the comparison is numeric and lists 12, 13 and 100. For 12A it is by
            // characters, so 2 is listed and 100 is not.
            bool ok = false;
            const qint64 n = x.toLongLong(&ok);
            // A code that is no number compares as text with the code's digits.
            sql += ok ? t(" WHERE PRRH_ID >= ?") : t(" WHERE CAST(PRRH_ID AS VARCHAR(12)) >= ?");
            params << (ok ? QVariant(n) : QVariant(x));
        }
    }
    return sql + t(" ORDER BY ") + col;
}

// Goes straight to the database, with no change log to cancel; false means that the statement
// failed.
bool Perfiles::borre(int id)
{
    return FbConnection::guarded(
        [&] { fdm->Velmora.execute(t("DELETE FROM PERFIL_PRODUCCION WHERE PRRH_ID = ?"), {id}); });
}

TPerfil::TPerfil(const QString &codigo, QObject *parent) : QObject(parent), m_ds(new ClientDataSet(this, &fdm->Velmora))
{
    m_ds->setObjectName(t("Tperfilprod"));
    m_ds->setCommandText(t("SELECT * FROM PERFIL_PRODUCCION WHERE PRRH_ID = ?"));
    bool ok = false;
    const int id = codigo.trimmed().toInt(&ok);
    // A code that is no number asks for -1, so the set still opens with its columns, ready for a
    // new row.
    m_ds->setParams({ok ? id : -1});
    m_ds->setUpdateTable(t("PERFIL_PRODUCCION"));
    m_ds->setKeyFields({t("PRRH_ID")});
    m_ds->onNewRecord = [](ClientDataSet &d) { d.setValue(t("PRRH_VRMINUTO"), 0); };
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        m_ds->open();
        m_existe = ok && !m_ds->isEmpty();
        // Three outcomes: a profile found opens for editing, a blank code starts a new one, and a
        // code that finds nothing leaves the set open with no row, with m_existe false.
        if (m_existe) m_ds->edit();
        else if (codigo.trimmed().isEmpty()) m_ds->append();
    });
}

bool TPerfil::grabe()
{
    if (!m_ds->active()) return false;
    if (!m_ds->post()) return false;
    // A result other than 0 means the row was not written. It is opened for editing again, so the
    // typed values stay at hand for another try.
    if (m_ds->applyUpdates(0) != 0) {
        if (!m_ds->isEmpty()) m_ds->edit();
        return false;
    }
    return true;
}

void TPerfil::cancele()
{
    if (!m_ds->active()) return;
    // Same order as in descarte: first the open edit, then what was posted but not written.
    m_ds->cancel();
    m_ds->cancelUpdates();
}
