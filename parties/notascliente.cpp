/*
 * Keeps the notes written about a customer, one note at a time or as a list, in the NOTAS_CLIENTES
 * table. The windows talk through fields shared on fdm and fdmter: the list leaves a NIT or a note
 * id there, and the next object picks it up in its constructor. A new note can point to a
 * receivable; its text is split into prefix and number, resolved to an id and stored in the row.
 * Edits stay in the dataset until grabe posts and applies them, while the list deletes straight in
 * the database and reads itself again.
 */
#include "parties/notascliente.h"
#include "parties/dmter.h"
#include "parties/hechoscartera.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

namespace {
ClientDataSet *tabla(QObject *dueno)
{
    auto *ds = new ClientDataSet(dueno, &fdm->Velmora);
    ds->setObjectName(QStringLiteral("TNotas"));
    ds->setUpdateTable(QStringLiteral("NOTAS_CLIENTES"));
    ds->setKeyFields({QStringLiteral("NOCL_ID")});
    return ds;
}
} // namespace

QList<QPair<QString, int>> NotaCliente::clases()
{
    return {{QStringLiteral("FACTVENT"), 31}, {QStringLiteral("NOTADBCL"), 41}, {QStringLiteral("DEVOCHEQ"), 77},
            {QStringLiteral("NOTACRCL"), 42}, {QStringLiteral("ANTICIPO"), 45}, {QStringLiteral("CUOTACRE"), 49}};
}

// An unknown kind gives 0, which resuelva then passes on as the type of the document.
int NotaCliente::tipo_de_clase(const QString &clase)
{
    for (const auto &c : clases())
        if (c.first == clase) return c.second;
    return 0;
}

// Code 45 is skipped in the loop because the fallback gives the same ANTICIPO. Any other code
// outside the table also ends there, so the result is never empty.
QString NotaCliente::clase_de_tipo(const QString &tipo)
{
    for (const auto &c : clases())
        if (QString::number(c.second) == tipo && c.second != 45) return c.first;
    return QStringLiteral("ANTICIPO");
}

// With type 31, "FE00001234" has ten characters and gives "FE" and "00001234"; with type 42,
// "NC000123" gives "NC" and "000123". Text no longer than the number part has an empty prefix.
QPair<QString, QString> NotaCliente::divida(int tipo, const QString &texto)
{
    const int n = tipo == 31 || tipo == 49 ? 8 : 6;
    if (texto.size() <= n) return {QString(), texto};
    return {texto.left(texto.size() - n), texto.right(n)};
}

NotaCliente::NotaCliente(Modo modo, QObject *parent) : QObject(parent)
{
    m_ds = tabla(this);
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TINO_COD, TINO_NOM FROM TIPO_NOTA_CLIENTE ORDER BY TINO_COD")))
            m_tipos << qMakePair(r.value(0).toInt(), r.value(1).toString());
    });
    if (modo == Modo::Nueva) {
        // Both hand-over values are cleared as soon as they are read, so that the next window does
        // not start with this customer.
        m_desdeCartera = fdmter->notas_desde_cartera;
        fdmter->notas_desde_cartera = false;
        const QString nit = fdmter->nit_consulta;
        fdmter->nit_consulta.clear();
        m_ds->setCommandText(QStringLiteral("SELECT * FROM NOTAS_CLIENTES WHERE NOCL_ID = -1"));
        FbConnection::guarded([&] {
            m_ds->open();
            m_nombre = fdmter->nombre_cliente(nit);
        });
        m_ds->append();
        m_ds->setValue(QStringLiteral("NOCL_ID"), 1);
        m_ds->setValue(QStringLiteral("TERC_NIT"), nit);
        // Type 3 is the one that carries a document. Otherwise the lowest code is proposed, or 0
        // when the types could not be read.
        m_ds->setValue(QStringLiteral("TINO_COD"), m_desdeCartera ? 3 : (m_tipos.isEmpty() ? 0 : m_tipos.first().first));
        m_ds->setValue(QStringLiteral("NOCL_FECHA"), fdm->hoy());
        m_ds->setValue(QStringLiteral("NOCL_TIPODOC"), 0);
        m_ds->setValue(QStringLiteral("NOCL_IDDOC"), 0);
        m_ds->setValue(QStringLiteral("NOCL_NUMDOC"), QString());
        m_ds->setValue(QStringLiteral("CLSU_COD"), QStringLiteral("01"));
        return;
    }
    const int id = fdmter->nota_seleccionada.toInt();
    fdmter->notas_desde_cartera = false;
    fdmter->nit_consulta.clear();
    m_ds->setCommandText(QStringLiteral("SELECT * FROM NOTAS_CLIENTES WHERE NOCL_ID = ?"));
    m_ds->setParams({id});
    // A failed open and an empty result both count as not found; the row is put in edit further
    // down, once it is known to exist.
    m_encontrada = FbConnection::guarded([&] { m_ds->open(); }) && !m_ds->isEmpty();
    if (!m_encontrada) {
        dialogs().message(DialogService::Information, QStringLiteral("No se encontró la nota de cliente."));
        return;
    }
    FbConnection::guarded([&] { m_nombre = fdmter->nombre_cliente(nit()); });
    m_ds->edit();
}

QString NotaCliente::nit() const
{
    return m_ds->active() ? m_ds->text(QStringLiteral("TERC_NIT")) : QString();
}

void NotaCliente::tipo_nota(int tino)
{
    m_ds->setValue(QStringLiteral("TINO_COD"), tino);
}

void NotaCliente::compromiso()
{
    m_ds->setValue(QStringLiteral("NOCL_ALARMA"), fdm->hoy().addDays(30));
}

// A non-empty numero_elegido is the signal that a document waits. The result is true even when
// resuelva finds nothing, so the caller still receives the kind and text that were tried.
bool NotaCliente::tome_elegido(QString *clase, QString *texto)
{
    if (fdm->numero_elegido.isEmpty()) return false;
    tipo_nota(3);
    *clase = clase_de_tipo(fdm->tipo_elegido);
    *texto = fdm->prefijo_elegido + fdm->numero_elegido;
    resuelva(*clase, *texto);
    fdm->prefijo_elegido.clear();
    fdm->numero_elegido.clear();
    return true;
}

bool NotaCliente::resuelva(const QString &clase, const QString &texto)
{
    // The id stays 0 when the query fails, so an error and a missing document take the same path.
    // The customer and the date of the note are part of the search, and both must be in the row
    // beforehand.
    const int tipo = tipo_de_clase(clase);
    const auto partes = divida(tipo, texto.trimmed());
    int id = 0;
    FbConnection::guarded([&] {
        id = HechosCartera::id_documento(tipo, partes.first, partes.second, nit(), m_ds->value(QStringLiteral("NOCL_FECHA")).toDate());
    });
    if (id == 0) {
        // The box is emptied, and so is the document an earlier resolution left in the row.
        m_ds->setValue(QStringLiteral("NOCL_NUMDOC"), QString());
        m_ds->setValue(QStringLiteral("NOCL_TIPODOC"), 0);
        m_ds->setValue(QStringLiteral("NOCL_IDDOC"), 0);
        dialogs().message(DialogService::Information, QStringLiteral("No existe el documento a pagar"));
        return false;
    }
    m_ds->setValue(QStringLiteral("NOCL_NUMDOC"), texto.trimmed());
    m_ds->setValue(QStringLiteral("NOCL_TIPODOC"), tipo);
    m_ds->setValue(QStringLiteral("NOCL_IDDOC"), id);
    // The branch the ledger gives the document.
    FbConnection::guarded([&] {
        const QVariant suc = fdm->Velmora.scalar(
            QStringLiteral("SELECT FIRST 1 MVCL_SUCURSAL FROM MOVIMIENTO_CLIENTES WHERE MVCL_TIPOREF = ? AND MVCL_IDREF = ?"),
            {tipo, id});
        // A document without movements leaves the branch code as it was.
        if (!suc.isNull()) m_ds->setValue(QStringLiteral("CLSU_COD"), suc);
    });
    return true;
}

// First half of the pick that tome_elegido completes. The cut-off is the date of the note, not
// today.
void NotaCliente::prepare_busqueda()
{
    HechosCartera::pida_seleccion(true);
    fdm->modo_consulta = false;
    fdm->fecha_corte = m_ds->value(QStringLiteral("NOCL_FECHA")).toDate().toString(QStringLiteral("yyyy/MM/dd"));
    fdmter->nit_seleccionado = nit();
}

bool NotaCliente::grabe()
{
    if (!m_ds->post()) return false;
    bool ok = false;
    // The flag turns true just when no row was refused; an exception leaves it false, and the row
    // returns to edit for another attempt.
    FbConnection::guarded([&] { ok = m_ds->applyUpdates(0) == 0; });
    if (!ok) m_ds->edit();
    return ok;
}

void NotaCliente::cancele()
{
    // The open edit is dropped first, then the changes already posted but not applied.
    m_ds->cancel();
    m_ds->cancelUpdates();
}

ListaNotasCliente::ListaNotasCliente(QObject *parent) : QObject(parent)
{
    m_nit = fdmter->nit_consulta;
    fdmter->nit_consulta.clear();
    m_ds = tabla(this);
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] { m_nombre = fdmter->nombre_cliente(m_nit); });
    lea();
}

void ListaNotasCliente::lea()
{
    m_ds->close();
    // The TIDO_CART condition sits in the join and not in the WHERE, so notes without a document,
    // whose type is 0, stay in the list with an empty short name. The id orders notes of the same
    // day.
    m_ds->setCommandText(QStringLiteral("SELECT N.NOCL_ID, N.TINO_COD, T.TINO_NOM, N.NOCL_FECHA, N.NOCL_TEXTO, N.NOCL_ALARMA, "
                                        "N.NOCL_TIPODOC, D.TIDO_NOMCORTO, N.NOCL_NUMDOC FROM NOTAS_CLIENTES N "
                                        "LEFT JOIN TIPO_NOTA_CLIENTE T ON T.TINO_COD = N.TINO_COD "
                                        "LEFT JOIN TIPO_DOCUMENTO D ON D.TIDO_COD = N.NOCL_TIPODOC AND D.TIDO_CART = 'S' "
                                        "WHERE N.TERC_NIT = ? ORDER BY N.NOCL_FECHA DESC, N.NOCL_ID DESC"));
    m_ds->setParams({m_nit});
    FbConnection::guarded([&] { m_ds->open(); });
}

QString ListaNotasCliente::nueva()
{
    fdmter->nit_consulta = m_nit;
    return QStringLiteral("Tfnotascliente");
}

// Returns the window to open, or an empty text when there is no customer or no row. The id must be
// handed over before that window builds its NotaCliente.
QString ListaNotasCliente::modifique()
{
    if (m_nit.isEmpty() || !m_ds->active() || m_ds->isEmpty()) return {};
    fdmter->nit_consulta = m_nit;
    fdmter->nota_seleccionada = m_ds->text(QStringLiteral("NOCL_ID"));
    return QStringLiteral("Tfmodnotacliente");
}

bool ListaNotasCliente::borre()
{
    if (!m_ds->active() || m_ds->isEmpty()) return false;
    if (dialogs().ask(DialogService::Question,
                      QStringLiteral("Desea borrar definitivamente la Nota ") + m_ds->text(QStringLiteral("NOCL_TEXTO")),
                      DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
        return false;
    // The id is taken before the delete, which goes around the dataset; lea then brings the list
    // in line with the table whether or not the delete succeeded.
    const int id = m_ds->value(QStringLiteral("NOCL_ID")).toInt();
    const bool ok = FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("DELETE FROM NOTAS_CLIENTES WHERE NOCL_ID = ?"), {id});
    });
    lea();
    return ok;
}
