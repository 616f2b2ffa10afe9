#include "catalog/datosadicart.h"

#include "catalog/dmart.h"
#include "catalog/unidadarticulo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

#include <QFile>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
} // namespace

TDatosadicart::TDatosadicart(const QString &articulo, QObject *parent) : QObject(parent), m_codigo(articulo.trimmed())
{
    m_articulo = new ClientDataSet(this, &fdm->Velmora);
    m_articulo->setObjectName(t("TArticulo"));
    m_articulo->setCommandText(t("SELECT * FROM ARTICULO WHERE ARTI_COD = ?"));
    m_articulo->setParams({m_codigo});
    m_articulo->setUpdateTable(t("ARTICULO"));
    m_articulo->setKeyFields({t("ARTI_COD")});
    m_fotos = new ClientDataSet(this, &fdm->Velmora);
    m_fotos->setObjectName(t("TFotos"));
    m_fotos->setCommandText(t("SELECT ARTI_COD, FTAR_ITEM, FTAR_NOMBRE, FTAR_IMAGEN FROM FOTOS_ARTICULO WHERE ARTI_COD = ? "
                              "ORDER BY FTAR_ITEM"));
    m_fotos->setParams({m_codigo});
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        m_articulo->open();
        if (!m_articulo->isEmpty()) m_articulo->edit();
    });
    lea_fotos();
}

void TDatosadicart::lea_fotos()
{
    FbConnection::guarded([&] {
        if (m_fotos->active()) m_fotos->close();
        m_fotos->open();
        m_fotos->fetchAll();
    });
}

bool TDatosadicart::grabe()
{
    if (!UnidadArticulo::acceso_grabar()) return false;
    if (!m_articulo->active() || m_articulo->isEmpty()) return false;
    if (!m_articulo->post()) return false;
    if (m_articulo->applyUpdates(0) != 0) {
        m_articulo->edit();
        return false;
    }
    return true;
}

bool TDatosadicart::borre_foto()
{
    if (!m_fotos->active() || m_fotos->isEmpty() || m_fotos->recNo() < 0) return false;
    const QString nombre = m_fotos->text(t("FTAR_NOMBRE")).trimmed();
    const QVariant item = m_fotos->value(t("FTAR_ITEM"));
    if (!dialogs().yesNo(t("Desea borrar definitivamente la imagen ") + nombre + t("?"))) return false;
    const bool ok = FbConnection::guarded([&] {
        fdm->Velmora.execute(t("DELETE FROM FOTOS_ARTICULO WHERE ARTI_COD = ? AND FTAR_ITEM = ?"), {m_codigo, item});
    });
    lea_fotos();
    return ok;
}

void TDatosadicart::cancele()
{
    m_articulo->cancel();
    m_articulo->cancelUpdates();
}

TNvaimgarti::TNvaimgarti(const QString &articulo, QObject *parent) : QObject(parent), m_codigo(articulo.trimmed())
{
    m_foto = new ClientDataSet(this, &fdm->Velmora);
    m_foto->setObjectName(t("TFotos"));
    m_foto->setCommandText(t("SELECT ARTI_COD, FTAR_ITEM, FTAR_NOMBRE, FTAR_IMAGEN FROM FOTOS_ARTICULO WHERE ARTI_COD = ? "
                             "ORDER BY FTAR_ITEM"));
    m_foto->setParams({m_codigo});
    m_foto->setUpdateTable(t("FOTOS_ARTICULO"));
    m_foto->setKeyFields({t("ARTI_COD"), t("FTAR_ITEM")});
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        if (fdmart) m_descripcion = fdmart->desc_articulo(m_codigo);
        m_foto->open();
        m_foto->fetchAll();
        // The next free item of the article, so a second picture never collides with the first.
        int mayor = fdm->Velmora.scalar(t("SELECT MAX(FTAR_ITEM) FROM FOTOS_ARTICULO WHERE ARTI_COD = ?"), {m_codigo}).toInt();
        for (int r = 0; r < m_foto->recordCount(); ++r)
            mayor = std::max(mayor, m_foto->rowValue(r, m_foto->fieldIndex(t("FTAR_ITEM"))).toInt());
        m_foto->append();
        m_foto->setValue(t("ARTI_COD"), m_codigo);
        m_foto->setValue(t("FTAR_ITEM"), mayor + 1);
    });
}

bool TNvaimgarti::falta_nombre() const
{
    return m_foto->active() && m_foto->text(t("FTAR_NOMBRE")).trimmed().isEmpty();
}

bool TNvaimgarti::cargue(const QString &archivo)
{
    if (archivo.isEmpty()) return false;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        dialogs().error(t("No se pudo leer el archivo ") + archivo);
        return false;
    }
    m_foto->setValue(t("FTAR_IMAGEN"), f.readAll());
    return true;
}

bool TNvaimgarti::grabe()
{
    if (!m_foto->active()) return false;
    if (!m_foto->post()) return false;
    if (m_foto->applyUpdates(0) != 0) {
        // Kept as it was, so the person can change the name or the picture and try again.
        for (int r = 0; r < m_foto->recordCount(); ++r)
            if (m_foto->rowStatus(r) == ClientDataSet::Inserted) {
                m_foto->setRecNo(r);
                m_foto->edit();
                break;
            }
        return false;
    }
    return true;
}
