#include "parties/docsterc.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/apppath.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

#include <QDir>
#include <QFile>

namespace {
QString tome_nit()
{
    QString nit;
    if (fdmter) {
        nit = fdmter->nit_consulta;
        fdmter->nit_consulta.clear();
    }
    return nit;
}
} // namespace

QString DocumentosTercero::carpeta()
{
    return principal ? principal->Diraplicacion_silenciosa() : QDir::tempPath();
}

QString DocumentosTercero::nit_archivo(const QString &nit)
{
    QString s;
    for (QChar c : nit) s.append(c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_'));
    return s;
}

DocumentosTercero::DocumentosTercero(QObject *parent) : QObject(parent), m_nit(tome_nit())
{
    m_nombre = fdmter ? fdmter->nom_tercero(m_nit) : QString();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("TDocsterc"));
    m_ds->setCommandText(QStringLiteral("select * from tercero_documentos where terc_nit = ? order by tedo_item"));
    m_ds->setParams({m_nit});
    fdm->ConfigurarProviders(this);
}

DocumentosTercero::~DocumentosTercero()
{
    limpie();
}

void DocumentosTercero::lea()
{
    abandone();
    FbConnection::guarded([&] {
        m_ds->open();
    });
}

QString DocumentosTercero::copia(const QString &item) const
{
    return AppPath::join(carpeta(), QStringLiteral("\\pdf") + nit_archivo(m_nit) + item + QStringLiteral(".pdf"));
}

QString DocumentosTercero::muestre()
{
    abandone();
    if (!m_ds->active() || m_ds->isEmpty()) return QString();
    const QByteArray bytes = m_ds->value(QStringLiteral("TEDO_ARCHIVO")).toByteArray();
    if (bytes.isEmpty()) return QString();
    const QString ruta = copia(m_ds->text(QStringLiteral("TEDO_ITEM")));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        dialogs().error(QStringLiteral("No se pudo escribir el archivo ") + ruta);
        return QString();
    }
    m_mostrada = ruta;
    return ruta;
}

void DocumentosTercero::abandone()
{
    if (!m_mostrada.isEmpty() && QFile::exists(m_mostrada)) QFile::remove(m_mostrada);
    m_mostrada.clear();
}

bool DocumentosTercero::borre()
{
    if (!fdm->valide_acceso(modulo_acceso_terceros(), 12)) {
        dialogs().message(DialogService::Information,
                          QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        return false;
    }
    if (!m_ds->active() || m_ds->isEmpty()) return true;
    const QVariant item = m_ds->value(QStringLiteral("TEDO_ITEM"));
    if (!item.isValid()) return true;
    if (dialogs().ask(DialogService::Question,
                      QStringLiteral("Desea borrar definitivamente el documento ") +
                          m_ds->text(QStringLiteral("TEDO_NOMBRE")) + QStringLiteral("?"),
                      DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
        return true;
    FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("delete from tercero_documentos where terc_nit = ? and tedo_item = ?"),
                             {m_nit, item});
    });
    lea();
    return true;
}

void DocumentosTercero::limpie()
{
    m_mostrada.clear();
    QDir dir(carpeta());
    const QString patron = QStringLiteral("pdf") + nit_archivo(m_nit) + QStringLiteral("*.pdf");
    for (const QString &f : dir.entryList({patron}, QDir::Files)) dir.remove(f);
}

void DocumentosTercero::prepare_nuevo()
{
    if (fdmter) fdmter->nit_consulta = m_nit;
}

// ---- registering ----------------------------------------------------------------------------------

NuevoDocumentoTercero::NuevoDocumentoTercero(QObject *parent) : QObject(parent), m_nit(tome_nit())
{
    m_nombre = fdmter ? fdmter->nom_tercero(m_nit) : QString();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("TDocsterc"));
    m_ds->setCommandText(QStringLiteral("select * from tercero_documentos where terc_nit = ? and tedo_item = -1"));
    m_ds->setParams({m_nit});
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        m_ds->open();
        m_ds->insert();
        m_ds->setValue(QStringLiteral("TERC_NIT"), m_nit);
        m_ds->setValue(QStringLiteral("TEDO_ITEM"), 1);
    });
}

bool NuevoDocumentoTercero::cargue(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        dialogs().error(QStringLiteral("No se pudo leer el archivo ") + archivo);
        return false;
    }
    if (m_ds->state() != ClientDataSet::Insert) return false;
    m_ds->setValue(QStringLiteral("TEDO_ARCHIVO"), f.readAll());
    return true;
}

bool NuevoDocumentoTercero::grabe(const QString &titulo)
{
    if (m_ds->state() != ClientDataSet::Insert) return false;
    m_ds->setValue(QStringLiteral("TEDO_NOMBRE"), titulo.left(255));
    if (!m_ds->post()) return false;
    return m_ds->applyUpdates(0) == 0;
}

void NuevoDocumentoTercero::cancele()
{
    m_ds->cancel();
    m_ds->cancelUpdates();
}
