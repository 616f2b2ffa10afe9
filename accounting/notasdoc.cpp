/*
 * Reads, writes out, deletes and creates the notes attached to a document, which is identified by
 * a type, an id and an optional line. These travel through shared state: two fields of fdm and one
 * static string. A caller fills them with entregue or nueva immediately before the receiving
 * object is built, and either constructor takes them and empties them. The list object then works
 * from its own copies, so it can query again at will, while the new-note object puts them straight
 * into its pending record.
 */
#include "accounting/notasdoc.h"

#include "platform/apppath.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QDate>
#include <QFile>

namespace {
// Empty, blank and "0" all mean the whole document, so both classes test the line here.
bool linea_elegida(const QString &item) { return !item.trimmed().isEmpty() && item.trimmed() != QLatin1String("0"); }
} // namespace

NotasDocumento::NotasDocumento(QObject *parent) : QObject(parent)
{
    m_tipo = fdm->tipo_doc_consulta.trimmed();
    m_id = fdm->id_doc_consulta.trimmed();
    m_item = item_entregado().trimmed();
    // Cleared once copied, so that a window opened later without a hand-over does not pick up this
    // document.
    fdm->tipo_doc_consulta.clear();
    fdm->id_doc_consulta.clear();
    NotasDocumento::item_entregado().clear();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("TNotasDoc"));
    lea();
}

QString &NotasDocumento::item_entregado()
{
    static QString item;
    return item;
}

void NotasDocumento::entregue(int tipo, qint64 id, int item)
{
    fdm->tipo_doc_consulta = QString::number(tipo);
    fdm->id_doc_consulta = QString::number(id);
    item_entregado() = item ? QString::number(item) : QString();
}

void NotasDocumento::lea()
{
    m_ds->close();
    const int item = linea_elegida(m_item) ? m_item.toInt() : 0;
    // The line is bound twice. With 0 the first condition holds for every row and the whole
    // document is listed; with 3 it fails, and only rows whose ITEM is 3 remain.
    m_ds->setCommandText(QStringLiteral("SELECT ID, USUARIO, FECHA, HORA, TIPONOTA, RESUMEN, TEXTO, IMAGEN, ITEM "
                                        "FROM BUSQUEDA_NOTASDOC(?, ?) WHERE ? = 0 OR ITEM = ?"));
    m_ds->setParams({m_tipo.toInt(), m_id.toLongLong(), item, item});
    FbConnection::guarded([&] { m_ds->open(); });
}

QString NotasDocumento::archivo_actual() const
{
    if (!m_ds->active() || m_ds->isEmpty()) return {};
    const QByteArray pdf = m_ds->value(QStringLiteral("IMAGEN")).toByteArray();
    if (pdf.isEmpty()) return {};
    // The type's name is part of a file name: separators in it must not lead elsewhere.
    QString nombre = m_ds->text(QStringLiteral("TIPONOTA")).trimmed();
    nombre.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
    const QString ruta = AppPath::join(carpeta, QStringLiteral("\\pdf") + nombre + QStringLiteral(".pdf"));
    QFile f(ruta);
    // A short write counts as a failure too. The name carries only the note type, so another note
    // of the same type replaces the previous file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(pdf) != pdf.size()) {
        dialogs().message(DialogService::Error, QStringLiteral("No se pudo escribir el archivo ") + ruta);
        return {};
    }
    return ruta;
}

bool NotasDocumento::borre()
{
    if (!m_ds->active() || m_ds->isEmpty()) return false;
    const QString pregunta = QStringLiteral("Desea borrar definitivamente la nota ") + m_ds->text(QStringLiteral("RESUMEN")) +
                             QStringLiteral(" de ") + m_ds->value(QStringLiteral("FECHA")).toDate().toString(QStringLiteral("yyyy/MM/dd")) +
                             QStringLiteral("?");
    if (!dialogs().yesNo(pregunta)) return false;
    const int id = m_ds->value(QStringLiteral("ID")).toInt();
    const bool ok = FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("DELETE FROM NOTAS_DOCUMENTO WHERE NODO_ID = ?"), {id});
    });
    // Read again even when the delete failed, so the list shows what the database holds; the
    // result still reports the delete alone.
    lea();
    return ok;
}

QString NotasDocumento::nueva() const
{
    // The constructor emptied the hand-over, so it is filled again from the copies before the
    // caller opens the returned window.
    fdm->tipo_doc_consulta = m_tipo;
    fdm->id_doc_consulta = m_id;
    item_entregado() = m_item;
    return QStringLiteral("Tfnvanotadoc");
}

NuevaNotaDocumento::NuevaNotaDocumento(QObject *parent) : QObject(parent)
{
    const QString tipo = fdm->tipo_doc_consulta.trimmed(), id = fdm->id_doc_consulta.trimmed(),
                  item = NotasDocumento::item_entregado().trimmed();
    fdm->tipo_doc_consulta.clear();
    fdm->id_doc_consulta.clear();
    NotasDocumento::item_entregado().clear();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("TNotaDoc"));
    m_ds->setUpdateTable(QStringLiteral("NOTAS_DOCUMENTO"));
    m_ds->setKeyFields({QStringLiteral("NODO_ID")});
    // This query is opened for its columns; the record itself comes from the append below.
    m_ds->setCommandText(QStringLiteral("SELECT * FROM NOTAS_DOCUMENTO WHERE NODO_ID = -1"));
    FbConnection::guarded([&] {
        for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TIND_ID, TIND_NOMBRE FROM TIPO_NOTADOC ORDER BY TIND_NOMBRE")))
            m_tipos << qMakePair(r.value(0).toInt(), r.value(1).toString().trimmed());
        m_ds->open();
        m_ds->append();
        // Zero marks a note that has no id yet; grabe replaces it when saving.
        m_ds->setValue(QStringLiteral("NODO_ID"), 0);
        m_ds->setValue(QStringLiteral("TIDO_COD"), tipo.toInt());
        m_ds->setValue(QStringLiteral("NODO_IDDOC"), id.toLongLong());
        m_ds->setValue(QStringLiteral("NODO_FECHA"), fdm->hoy());
        m_ds->setValue(QStringLiteral("NODO_USER"), fdm->usuario);
        // Left unset for a note on the whole document.
        if (linea_elegida(item)) m_ds->setValue(QStringLiteral("NODO_ITEM"), item.toInt());
    });
}

bool NuevaNotaDocumento::adjunte(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        dialogs().message(DialogService::Warning, QStringLiteral("No se pudo leer el archivo ") + ruta);
        return false;
    }
    m_ds->setValue(QStringLiteral("NODO_ARCHIVO"), f.readAll());
    return true;
}

bool NuevaNotaDocumento::grabe()
{
    bool ok = false;
    FbConnection::guarded([&] {
        // The id is requested only while it is still 0, so a second attempt after a refused save
        // keeps the number already obtained.
        if (m_ds->value(QStringLiteral("NODO_ID")).toInt() == 0)
            m_ds->setValue(QStringLiteral("NODO_ID"), fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_IDNOTADOC")));
        if (!m_ds->post()) return;
        // Success needs zero errors from the apply; a refused post or a database error leaves ok
        // false.
        ok = m_ds->applyUpdates(0) == 0;
    });
    return ok;
}

void NuevaNotaDocumento::cancele()
{
    // The open edit is dropped first, then changes posted but not applied, such as those left by a
    // refused grabe.
    m_ds->cancel();
    m_ds->cancelUpdates();
}
