/*
 * Serves the PDF documents of one record from a table whose name and columns come from the
 * definition, so the same code works for different tables. The list class writes the current row's
 * bytes to a temporary file and remembers its path, so that reloading, showing another row or
 * destroying the object removes it. The registering class starts with one inserted row: cargue
 * puts the bytes in it, and grabe numbers, titles and applies it. Both take the key once, in the
 * constructor, and need fdm to exist by then.
 */
#include "shell/documentosadjuntos.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/apppath.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"

#include <QDir>
#include <QFile>

QString DocumentosAdjuntos::carpeta()
{
    // Without a main window the copies go to the system's temporary folder.
    return principal ? principal->Diraplicacion_silenciosa() : QDir::tempPath();
}

QString DocumentosAdjuntos::clave_archivo(const QString &clave)
{
    QString s;
    // Separators and wildcards become underscores, so the key can neither change the path in copia
    // nor widen the pattern in limpie: "900.123-4" gives "900_123-4".
    for (QChar c : clave) s.append(c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_'));
    return s;
}

DocumentosAdjuntos::DocumentosAdjuntos(const DefinicionAdjuntos &d, QObject *parent)
    : QObject(parent), m_def(d), m_clave(d.tome ? d.tome() : QString())
{
    m_nombre = m_def.nombre ? m_def.nombre(m_clave) : QString();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("TDocs") + m_def.tabla);
    // Names of tables and columns cannot be bound as parameters, so they come from the definition,
    // while the key is bound.
    m_ds->setCommandText(QStringLiteral("select * from %1 where %2 = ? order by %3").arg(m_def.tabla, m_def.clave, m_def.item));
    m_ds->setParams({m_clave});
    fdm->ConfigurarProviders(this);
}

DocumentosAdjuntos::~DocumentosAdjuntos()
{
    limpie();
}

void DocumentosAdjuntos::lea()
{
    // The copy goes first, because reopening may leave another row current.
    abandone();
    FbConnection::guarded([&] {
        if (m_ds->active()) m_ds->close();
        m_ds->open();
    });
}

QString DocumentosAdjuntos::copia(const QString &item) const
{
    // Prefix and key must keep the form limpie searches for: key "900.1" with item "2" gives
    // "pdf900_12.pdf".
    return AppPath::join(carpeta(), QStringLiteral("\\pdf") + clave_archivo(m_clave) + item + QStringLiteral(".pdf"));
}

QString DocumentosAdjuntos::muestre()
{
    abandone();
    if (!m_ds->active() || m_ds->isEmpty()) return QString();
    const QByteArray bytes = m_ds->value(m_def.archivo).toByteArray();
    if (bytes.isEmpty()) return QString();
    const QString ruta = copia(m_ds->text(m_def.item));
    QFile f(ruta);
    // A short write counts as a failure too, so the viewer is not given a cut file. The file
    // closes when f goes out of scope, before the caller can use the path.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        dialogs().error(QStringLiteral("No se pudo escribir el archivo ") + ruta);
        return QString();
    }
    m_mostrada = ruta;
    return ruta;
}

void DocumentosAdjuntos::abandone()
{
    if (!m_mostrada.isEmpty() && QFile::exists(m_mostrada)) QFile::remove(m_mostrada);
    m_mostrada.clear();
}

bool DocumentosAdjuntos::borre()
{
    // Without a modulo function the right is checked against the module current in fdm.
    if (!fdm->valide_acceso(m_def.modulo ? m_def.modulo() : fdm->modulo, m_def.opcion)) {
        dialogs().message(DialogService::Information,
                          QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        return false;
    }
    // True also covers an empty list and a declined question; false is kept for a missing right.
    if (!m_ds->active() || m_ds->isEmpty()) return true;
    const QVariant item = m_ds->value(m_def.item);
    if (!item.isValid()) return true;
    if (dialogs().ask(DialogService::Question,
                      QStringLiteral("Desea borrar definitivamente el documento ") + m_ds->text(m_def.titulo) +
                          QStringLiteral("?"),
                      DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
        return true;
    FbConnection::guarded([&] {
        // Item numbers start again at 1 for each record, so the key has to go with the item.
        fdm->Velmora.execute(QStringLiteral("delete from %1 where %2 = ? and %3 = ?").arg(m_def.tabla, m_def.clave, m_def.item),
                             {m_clave, item});
    });
    lea();
    return true;
}

void DocumentosAdjuntos::limpie()
{
    // The pattern below also matches the copy being shown, so its path is simply forgotten.
    m_mostrada.clear();
    QDir dir(carpeta());
    const QString patron = QStringLiteral("pdf") + clave_archivo(m_clave) + QStringLiteral("*.pdf");
    for (const QString &f : dir.entryList({patron}, QDir::Files)) dir.remove(f);
}

void DocumentosAdjuntos::prepare_nuevo()
{
    if (m_def.entregue) m_def.entregue(m_clave);
}

// ---- registering ----------------------------------------------------------------------------------

NuevoDocumentoAdjunto::NuevoDocumentoAdjunto(const DefinicionAdjuntos &d, QObject *parent)
    : QObject(parent), m_def(d), m_clave(d.tome ? d.tome() : QString())
{
    m_nombre = m_def.nombre ? m_def.nombre(m_clave) : QString();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("TNuevoDoc") + m_def.tabla);
    // grabe numbers from 1 upwards, so -1 matches no row and the dataset opens empty, with just
    // its columns.
    m_ds->setCommandText(QStringLiteral("select * from %1 where %2 = ? and %3 = -1").arg(m_def.tabla, m_def.clave, m_def.item));
    m_ds->setParams({m_clave});
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        m_ds->open();
        m_ds->insert();
        m_ds->setValue(m_def.clave, m_clave);
        // Provisional value; grabe replaces it with the real number.
        m_ds->setValue(m_def.item, 1);
    });
}

bool NuevoDocumentoAdjunto::cargue(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        dialogs().error(QStringLiteral("No se pudo leer el archivo ") + archivo);
        return false;
    }
    // A save refused by applyUpdates leaves the row posted but pending. It is put back in edit so
    // that another file can be loaded before trying again.
    if (m_ds->state() == ClientDataSet::Browse && m_ds->changeCount() > 0 && !m_ds->isEmpty()) {
        m_ds->setRecNo(0);
        m_ds->edit();
    }
    if (m_ds->state() != ClientDataSet::Insert && m_ds->state() != ClientDataSet::Edit) return false;
    m_ds->setValue(m_def.archivo, f.readAll());
    return true;
}

bool NuevoDocumentoAdjunto::grabe(const QString &titulo)
{
    if (!Digitado::acepte(Digitado::texto(QStringLiteral("Título doc."), titulo, 255))) return false;
    // A refused save left the new row waiting: it is edited again.
    if (m_ds->state() == ClientDataSet::Browse && m_ds->changeCount() > 0 && !m_ds->isEmpty()) {
        m_ds->setRecNo(0);
        m_ds->edit();
    }
    if (m_ds->state() != ClientDataSet::Insert && m_ds->state() != ClientDataSet::Edit) return false;
    // The record's next free item, read now: two documents never share one.
    int item = 1;
    if (!FbConnection::guarded([&] {
            // For a record without documents max is null, which toInt turns into 0, so the first
            // item is 1. With items 1, 2 and 5 the next is 6; gaps are not filled.
            item = fdm->Velmora.scalar(QStringLiteral("select max(%1) from %2 where %3 = ?").arg(m_def.item, m_def.tabla, m_def.clave),
                                       {m_clave})
                       .toInt() +
                   1;
        }))
        return false;
    m_ds->setValue(m_def.item, item);
    m_ds->setValue(m_def.titulo, titulo);
    if (!m_ds->post()) return false;
    return m_ds->applyUpdates(0) == 0;
}

void NuevoDocumentoAdjunto::cancele()
{
    // cancel drops the edit in progress, and cancelUpdates a row still pending from a refused
    // save.
    m_ds->cancel();
    m_ds->cancelUpdates();
}
