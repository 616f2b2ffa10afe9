/*
 * Holds one article at a time in m_ds, from proposing its code to saving and publishing it. The
 * constructor reads the settings, opens the dataset and calls nuevo, which appends a row with
 * defaults; later field changes reach campo_cambiado, which checks codes and renews the proposal.
 * grabe_articulo stores the row before copying it to other companies, since the copies are read
 * back from the database. m_propuesto tells a proposed code from a typed one, m_ultimo is the code
 * last sent to be saved, and m_nuevo decides whether the copies are inserted or updated.
 */
#include "catalog/nuevoarti.h"

#include "catalog/dmart.h"
#include "catalog/editararti.h"
#include "catalog/replica.h"
#include "catalog/tienda.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "shell/exportawms.h"

#include <QDate>

namespace {
QString conf(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QString::fromUtf8(m), QString::fromUtf8(c), QString::fromUtf8(p));
}
QString art(const char *p)
{
    return conf("INVENTARIO", "ARTICULOS", p);
}
const char *const kAlfanumerico = "No se puede usar la opción de codificación automática por usar códigos alfanuméricos";

// Columns of the first copy of a new article, and those of them that are numbers (0 when empty).
const QStringList &columnas_insercion()
{
    // The same list builds the SELECT and the INSERT of inserte_replica, so values match columns
    // by position. A column added here is copied with no other change, but a numeric one must also
    // go in numeros_insercion.
    static const QStringList c{"ARTI_COD",   "ARTI_DES",   "GRUP_COD",  "ARTI_DESVAR",   "ARTI_TIPO",   "ARTI_EXIST",
                               "ARTI_FECHA", "ARTI_UNIDAD", "ARTI_PRECIO", "TAIV_COD",   "ARTI_CONSUMO", "ARTI_MAX",
                               "ARTI_MIN",   "ARTI_LARGO", "ARTI_ANCHO", "ARTI_ALTO",     "ARTI_PESO",   "ARTI_OBS",
                               "ARTI_DIAS",  "ESAR_COD",   "ARTI_DESCORTA", "ARTI_CUM",   "ARTI_INVIMA", "ARTI_FOMENTO"};
    return c;
}
const QStringList &numeros_insercion()
{
    static const QStringList c{"ARTI_PRECIO", "TAIV_COD",  "ARTI_CONSUMO", "ARTI_MAX",  "ARTI_MIN",  "ARTI_LARGO",
                               "ARTI_ANCHO",  "ARTI_ALTO", "ARTI_PESO",    "ARTI_DIAS", "ARTI_FOMENTO"};
    return c;
}
bool vacio(const QVariant &v)
{
    // Blank text counts as empty, but a 0 does not.
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}
} // namespace

// The match is exact, including case and spaces. Any other text gives Otro, which like No yields
// no automatic code.
TNuevoarti::Modo TNuevoarti::modo(const QString &valor)
{
    if (valor == QLatin1String("NO")) return Modo::No;
    if (valor == QLatin1String("SI")) return Modo::Si;
    if (valor == QLatin1String("GRUPO")) return Modo::Grupo;
    if (valor == QLatin1String("SUBGRUPO")) return Modo::Subgrupo;
    if (valor == QLatin1String("MARCA")) return Modo::Marca;
    if (valor == QLatin1String("GRUPO-MARCA")) return Modo::GrupoMarca;
    return Modo::Otro;
}

// Si numbers the whole table; the other automatic modes number the articles within a
// classification and put its codes in front. The result is empty when the mode has no numbering, a
// needed classification is missing or the read fails.
QString TNuevoarti::codigo_automatico(Modo m, int n, const QString &grupo, const QString &subgrupo, const QString &marca)
{
    n = std::max(0, n);
    if (m == Modo::Si) {
        QString codigo;
        FbConnection::guarded([&] {
            // The cast makes 100 count above 99, which text order would not. Codes starting with
            // .t are left out because they are not numbers; any other code that cannot be cast
            // makes the query fail and leaves the result empty. An empty table starts at 1, and a
            // largest code of 41 gives 42.
            const QVariant mayor = fdm->Velmora.scalar(QStringLiteral(
                "SELECT MAX(CAST(ARTI_COD AS BIGINT)) FROM ARTICULO WHERE ARTI_COD NOT STARTING WITH '.t'"));
            codigo = Tfdm::complete_numero_n(QString::number(mayor.isNull() ? 1 : mayor.toLongLong() + 1), n);
        });
        return codigo;
    }
    const QString g = grupo.trimmed(), s = subgrupo.trimmed(), k = marca.trimmed();
    QString prefijo, donde;
    QVariantList valores;
    // Each case sets the prefix, the condition and its values together. The values must follow the
    // order of the question marks in donde, since the prefix is bound after them.
    switch (m) {
    case Modo::Grupo:
        if (g.isEmpty()) return {};
        prefijo = g;
        donde = QStringLiteral("GRUP_COD = ?");
        valores = {g};
        break;
    case Modo::Subgrupo:
        if (g.isEmpty() || s.isEmpty()) return {};
        prefijo = g + s;
        donde = QStringLiteral("GRUP_COD = ? AND SUBG_COD = ?");
        valores = {g, s};
        break;
    case Modo::Marca:
        if (k.isEmpty()) return {};
        prefijo = k;
        donde = QStringLiteral("MARC_COD = ?");
        valores = {k};
        break;
    case Modo::GrupoMarca:
        if (g.isEmpty() || k.isEmpty()) return {};
        prefijo = g + k;
        donde = QStringLiteral("GRUP_COD = ? AND MARC_COD = ?");
        valores = {g, k};
        break;
    default: return {};
    }
    // The largest number after the prefix, each written with n digits (a longer one keeps its
    // first n), compared as text as the stored codes are.
    QString mayor;
    bool leido = FbConnection::guarded([&] {
        // Requires both the classification and the prefix, so an article of the group with a code
        // of another form does not affect the count.
        const auto filas = fdm->Velmora.select(
            QStringLiteral("SELECT ARTI_COD FROM ARTICULO WHERE ") + donde +
                QStringLiteral(" AND ARTI_COD STARTING WITH ? AND ARTI_COD NOT STARTING WITH '.t'"),
            valores + QVariantList{prefijo});
        for (const QVariantList &f : filas) {
            QString resto = f.value(0).toString().trimmed().mid(prefijo.size());
            // Equal widths make text order agree with number order. With prefix 12 and n = 4,
            // 12007 leaves 007 and becomes 0007, while 1200151 leaves 00151 and is cut to 0015.
            resto = resto.size() >= n ? resto.left(n) : resto.rightJustified(n, QLatin1Char('0'));
            // Letters sort after digits, so a remainder starting with a letter beats the numeric
            // ones and ends in the message below.
            if (resto > mayor) mayor = resto;
        }
    });
    // Stops here because an empty mayor would otherwise look like a group without articles and
    // propose number 1.
    if (!leido) return {};
    qint64 siguiente = 1;
    if (!mayor.isEmpty()) {
        bool ok = false;
        const qint64 v = mayor.right(n).toLongLong(&ok);
        if (!ok) {
            dialogs().info(QString::fromUtf8(kAlfanumerico));
            // After the message the prefix is still returned, followed by number 0 instead of a
            // next number.
            siguiente = 0;
        } else {
            siguiente = v + 1;
        }
    }
    // With prefix 12, n = 4 and 0015 as the largest, 16 is completed to n and placed after 12.
    return prefijo + Tfdm::complete_numero_n(QString::number(siguiente), n);
}

TNuevoarti::TNuevoarti(QObject *parent) : QObject(parent), m_ds(new ClientDataSet(this, &fdm->Velmora))
{
    // Settings are read once here, so a change in them reaches only objects created later.
    m_envases = art("CONTROLAR INVENTARIO DE ENVASES ASOCIADOS A ARTICULOS DEL INVENTARIO") == QLatin1String("SI");
    m_modo = modo(art("CODIFICAR CON NUMERACION CONSECUTIVA"));
    // Text that is not a number gives 0 digits.
    m_digitos = art("NUMERO DE CARACTERES DEL CODIGO CONSECUTIVO AUTOMATICO").trimmed().toInt();
    m_bonos = conf("FACTURACION", "ARTICULOS", "PERMITIR GENERAR BONOS DE PAGO AL FACTURAR ARTICULOS SELECCIONADOS") ==
              QLatin1String("SI");
    m_invima = art("PREGUNTAR CODIGO INVIMA PARA CADA ARTICULO") == QLatin1String("SI");

    m_ds->setObjectName(QStringLiteral("TArticulo"));
    m_ds->setCommandText(QStringLiteral("SELECT * FROM ARTICULO WHERE ARTI_COD = ?"));
    m_ds->setUpdateTable(QStringLiteral("ARTICULO"));
    m_ds->setKeyFields({QStringLiteral("ARTI_COD")});
    // Values set by code trigger this as well as typed ones, so campo_cambiado can be entered
    // again from its own setValue calls.
    m_ds->onFieldChange = [this](ClientDataSet &, const DsField &f) { campo_cambiado(f.name); };
    fdm->ConfigurarProviders(this);
    // Must come before nuevo, which does nothing while the dataset is closed. Opening by code 0 is
    // enough to have the columns ready for the append.
    abra(QStringLiteral("0"));
    nuevo();
}

TNuevoarti::~TNuevoarti() = default;

// Unsaved changes are dropped before the dataset is closed and opened with the new code. If the
// opening fails it may stay closed, so callers check active() before using it.
void TNuevoarti::abra(const QString &codigo)
{
    FbConnection::guarded([&] {
        if (m_ds->active()) {
            m_ds->cancel();
            m_ds->cancelUpdates();
            m_ds->close();
        }
        m_ds->setParams({codigo});
        m_ds->open();
    });
}

void TNuevoarti::nuevo()
{
    if (!m_ds->active()) return;
    m_ds->cancel();
    m_ds->cancelUpdates();
    // Keeps campo_cambiado quiet while the defaults go in. It is turned off again before the
    // automatic code is set, so that code still gets the check for duplicates.
    m_asignando = true;
    m_ds->append();
    auto pon = [this](const char *c, const QVariant &v) { m_ds->setValue(QString::fromLatin1(c), v); };
    // The stock levels in days are whole-number columns here: 1 on, 0 off.
    pon("ARTI_MAXDIAS", conf("INVENTARIO", "EXISTENCIAS", "MAXIMO INVENTARIO EN DIAS") == QLatin1String("SI") ? 1 : 0);
    pon("ARTI_MINDIAS", conf("INVENTARIO", "EXISTENCIAS", "MINIMO INVENTARIO EN DIAS") == QLatin1String("SI") ? 1 : 0);
    for (const char *c : {"ARTI_DESVAR", "ARTI_UNIPVTA"}) pon(c, QStringLiteral("S"));
    for (const char *c : {"ARTI_MERMAENT", "ARTI_IMPLABF", "ARTI_TERCERO", "ARTI_ISVTA"}) pon(c, QStringLiteral("N"));
    pon("ARTI_TIPO", QStringLiteral("A"));
    pon("ESAR_COD", QStringLiteral("A"));
    const QString exist = art("CONTROL DE EXISTENCIAS POR ARTICULO PREDETERMINADO").left(1);
    // Only the first letter of the setting is stored; without a setting the column is left as it
    // is.
    if (!exist.isEmpty()) pon("ARTI_EXIST", exist);
    pon("ARTI_EVEXIS", conf("FACTURACION", "PEDIDOS", "AGRUPAR PEDIDOS POR EVENTO") == QLatin1String("SI") ? "S" : "N");
    pon("TAIV_COD", 0);
    for (const char *c : {"ARTI_FOMENTO", "ARTI_MAX", "ARTI_MIN", "ARTI_DIAS", "ARTI_PRECIO", "ARTI_CONSUMO", "ARTI_VALORBONO",
                          "ARTI_LARGO", "ARTI_ANCHO", "ARTI_ALTO", "ARTI_PESO"})
        pon(c, 0);
    pon("ARTI_FECHA", fdm->hoy());
    m_asignando = false;
    m_nuevo = true;
    // Each new article is held to the accounts rule again, whatever the one before had.
    fdm->articulo_con_cuentas = art("PERMITIR CREAR ARTICULOS SIN CUENTAS CONTABLES") == QLatin1String("SI");
    // Forgets the proposal made for the previous article, so that code is not taken for one
    // proposed for this row.
    m_propuesto.clear();
    // Only this mode can number an article without its classification. The others wait until
    // campo_cambiado sees the field they depend on.
    if (m_modo == Modo::Si) {
        m_propuesto = codigo_automatico(m_modo, m_digitos, {}, {}, {});
        m_ds->setValue(QStringLiteral("ARTI_COD"), m_propuesto);
    }
}

// Handles three cases: a code must be free, a container must exist, and a classification change
// may renew the automatic code.
void TNuevoarti::campo_cambiado(const QString &campo)
{
    if (m_asignando) return;
    const QString v = m_ds->text(campo).trimmed();
    if (campo == QLatin1String("ARTI_COD")) {
        // An empty value stops here, which also ends the nested call made when a duplicate code is
        // cleared below. Without fdmart the code is not checked.
        if (v.isEmpty() || !fdmart) return;
        // An empty description is taken to mean that the code is free.
        const QString des = fdmart->desc_articulo(v);
        // The article being saved again has its own code.
        if (des.isEmpty() || (m_ds->state() != ClientDataSet::Insert && v == m_ultimo)) return;
        dialogs().info(QStringLiteral("El código ya está asignado al artículo:") + des);
        m_ds->setValue(QStringLiteral("ARTI_COD"), QString());
        return;
    }
    if (campo == QLatin1String("ARTI_ENVASE")) {
        // A value starting with a question mark is left alone, without looking it up as an
        // article.
        if (v.isEmpty() || v.startsWith(QLatin1Char('?')) || !fdmart) return;
        if (!fdmart->existe_articulo(v)) {
            dialogs().info(QStringLiteral("No se eonctró el articulo ") + v);
            m_ds->setValue(QStringLiteral("ARTI_ENVASE"), QString());
        }
        return;
    }
    // The automatic code follows the classification only while the article is new: a saved
    // article keeps its code (its units, prices and copies are under it).
    if (m_ds->state() != ClientDataSet::Insert) return;
    // In the modes with two parts the second one triggers the numbering, so the group has to be
    // filled in before the subgroup or brand.
    const bool recalcule = (campo == QLatin1String("GRUP_COD") && m_modo == Modo::Grupo) ||
                           (campo == QLatin1String("SUBG_COD") && m_modo == Modo::Subgrupo) ||
                           (campo == QLatin1String("MARC_COD") && (m_modo == Modo::Marca || m_modo == Modo::GrupoMarca));
    if (!recalcule) return;
    // A code the user typed stays: only an empty code or the window's own proposal follows.
    const QString actual = m_ds->text(QStringLiteral("ARTI_COD")).trimmed();
    // If 120016 was proposed and the user replaced it with 12A, a later change of group leaves 12A
    // in place.
    if (!actual.isEmpty() && actual != m_propuesto) return;
    // The proposal is stored before the field is set, so both agree when the next change compares
    // them. If the classification is incomplete, it is empty and clears the earlier proposal.
    m_propuesto = codigo_automatico(m_modo, m_digitos, m_ds->text(QStringLiteral("GRUP_COD")),
                                    m_ds->text(QStringLiteral("SUBG_COD")), m_ds->text(QStringLiteral("MARC_COD")));
    m_ds->setValue(QStringLiteral("ARTI_COD"), m_propuesto);
}

// Returns true once the row is stored, and leaves it in edit state. The copies to other companies
// do not affect the result.
bool TNuevoarti::grabe_articulo()
{
    if (!m_ds->active()) return false;
    const QString codigo = m_ds->text(QStringLiteral("ARTI_COD")).trimmed();
    if (codigo.isEmpty() || m_ds->text(QStringLiteral("ARTI_DES")).trimmed().isEmpty() ||
        m_ds->text(QStringLiteral("GRUP_COD")).trimmed().isEmpty()) {
        dialogs().info(QStringLiteral("Debe indicar al menos código, descripción y grupo"));
        return false;
    }
    // Set before posting, so if the save fails the code is still known as this article's own while
    // its values are corrected.
    m_ultimo = codigo;
    if (m_ds->state() != ClientDataSet::Browse && !m_ds->post()) return false;
    // Applies only when changes are pending, so saving an untouched article again succeeds. Any
    // error counts as a failed save.
    if (m_ds->changeCount() > 0 && m_ds->applyUpdates(0) > 0) {
        // The values stay in the window for correction.
        if (!m_ds->isEmpty()) m_ds->edit();
        return false;
    }
    if (TReplica::replicar_articulos()) {
        // Taken once before the run, so every company gets the same treatment; m_nuevo is cleared
        // only afterwards, making the next save an update.
        const bool insertar = m_nuevo;
        TReplica::replique(
            QStringLiteral("A"), {codigo},
            [&](FbConnection &destino, const TReplica::Compania &) {
                if (insertar) inserte_replica(destino, codigo);
                else actualice_replica(destino, codigo);
            },
            [](const QString &t) {
                if (fdm->barra_estado) fdm->barra_estado(t);
            });
        fdm->ConReplica.disconnect();
        m_nuevo = false;
    }
    // Leaves the row open for more changes. It is no longer an insert, so the classification stops
    // changing the code.
    m_ds->edit();
    return true;
}

// Reads the row from the main database, not from m_ds, so it must run after the updates are
// applied. If the row is not found, nothing is copied.
void TNuevoarti::inserte_replica(FbConnection &destino, const QString &codigo)
{
    const QStringList &cols = columnas_insercion();
    QVariantList v = fdm->Velmora.selectRow(
        QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
    if (v.isEmpty()) return;
    for (int i = 0; i < cols.size(); ++i) {
        // An empty date stays NULL, since neither 0 nor empty text is a date. Of the rest, an
        // empty ARTI_PESO becomes 0 and an empty ARTI_OBS becomes empty text.
        if (!vacio(v[i]) || cols[i] == QLatin1String("ARTI_FECHA")) continue;
        v[i] = numeros_insercion().contains(cols[i]) ? QVariant(0) : QVariant(QString());
    }
    destino.execute(FbConnection::insertSql(QStringLiteral("ARTICULO"), cols), v);
    // These three are kept out of the insert because it would turn an empty one into empty text.
    // They are set one by one, and only when they have a value.
    const QVariantList c = fdm->Velmora.selectRow(
        QStringLiteral("SELECT SUBG_COD, MARC_COD, FABR_COD FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
    const char *const opcionales[] = {"SUBG_COD", "MARC_COD", "FABR_COD"};
    for (int i = 0; i < 3; ++i)
        if (!vacio(c.value(i)))
            destino.execute(QStringLiteral("UPDATE ARTICULO SET %1 = ? WHERE ARTI_COD = ?").arg(QLatin1String(opcionales[i])),
                            {c.value(i), codigo});
}

void TNuevoarti::actualice_replica(FbConnection &destino, const QString &codigo)
{
    // Takes the whole stored row, not the shorter insert list, so changes in any column are
    // available to the update.
    const QList<QVariantMap> a = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
    // An article that company lacks stays missing there.
    if (!a.isEmpty()) TEditararti::actualice_replica(destino, a.first(), true);
}

bool TNuevoarti::grabe_y_publique()
{
    // Checked before saving, so a refusal leaves the database untouched and the values still in
    // the dataset.
    if (!fdm->articulo_con_cuentas) {
        dialogs().info(QStringLiteral("Debe indicar las cuentas contables del articulo"));
        return false;
    }
    if (!grabe_articulo()) return false;
    const QString codigo = m_ultimo;
    // With a WMS address configured the article goes there and the store is not tried, even if it
    // is configured too. The article is already saved, so neither outcome changes the return
    // value.
    if (!art("URL WEBSERVICE WMS").trimmed().isEmpty()) {
        Texportawms::envie_articulo(codigo, "application/json", QStringLiteral("Articulo correctamente actualizado en WMS"));
    } else if (TTienda::configurada()) {
        TTienda::cree_producto(codigo);
    }
    abra(QStringLiteral("0"));
    nuevo();
    return true;
}

// Saves first, so whatever opens next finds the article stored, and then leaves the flag in fdm
// for reabra. A failed save sets no flag.
bool TNuevoarti::prepare_companero()
{
    if (!grabe_articulo()) return false;
    fdm->reabrir_articulo = true;
    return true;
}

void TNuevoarti::reabra()
{
    if (!fdm->reabrir_articulo) return;
    // The flag is used up at once, so further calls do nothing until prepare_companero sets it
    // again.
    fdm->reabrir_articulo = false;
    if (m_ultimo.isEmpty()) return;
    // Reads the article again from the database, so changes stored elsewhere in the meantime
    // appear; anything unsaved here is dropped.
    abra(m_ultimo);
    if (m_ds->active() && !m_ds->isEmpty()) m_ds->edit();
}

void TNuevoarti::active_bono()
{
    m_ds->setValue(QStringLiteral("ARTI_VALORBONO"),
                   conf("FACTURACION", "ARTICULOS", "VALOR PREDETERMINADO DEL BONO DE PAGO FACTURADO").toDouble());
}

void TNuevoarti::tome_envase(const QString &codigo)
{
    if (codigo.isEmpty()) return;
    // A row at rest must be put in edit state before its value is set. The new code then passes
    // through campo_cambiado, which clears it if no such article exists.
    if (m_ds->state() == ClientDataSet::Browse) m_ds->edit();
    m_ds->setValue(QStringLiteral("ARTI_ENVASE"), codigo);
}

// Reads the stored branches of the code now in the field. A failed read looks the same as an
// article without branches.
QList<int> TNuevoarti::sucursales() const
{
    QList<int> r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(
                 QStringLiteral("SELECT SUCU_ID FROM ARTICULOS_SUCURSAL WHERE ARTI_COD = ? ORDER BY SUCU_ID"),
                 {m_ds->text(QStringLiteral("ARTI_COD")).trimmed()}))
            r << f.value(0).toInt();
    });
    return r;
}

// Replaces the whole set: with 1 and 2 stored, passing 2 and 3 leaves 2 and 3, and an empty list
// removes them all.
bool TNuevoarti::grabe_sucursales(const QList<int> &ids)
{
    const QString codigo = m_ds->text(QStringLiteral("ARTI_COD")).trimmed();
    if (codigo.isEmpty()) return false;
    return FbConnection::guarded([&] {
        // The delete and the inserts share one transaction, and the commit comes after the last
        // insert, so a failure midway does not commit a partial set.
        FbTransaction t(fdm->Velmora);
        fdm->Velmora.execute(QStringLiteral("DELETE FROM ARTICULOS_SUCURSAL WHERE ARTI_COD = ?"), {codigo});
        for (int s : ids)
            fdm->Velmora.execute(QStringLiteral("INSERT INTO ARTICULOS_SUCURSAL (ARTI_COD, SUCU_ID) VALUES (?, ?)"), {codigo, s});
        t.commit();
    });
}
