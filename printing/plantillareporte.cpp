/*
 * Keeps a report template, its rows and the text it came from in step. cargue picks the file's
 * text or the default and rebuilds the report from it, guarde validates and writes a new text and
 * then reloads, and dibuje prints the rows that filas selects. Each load replaces the whole
 * report, so texts set with fije_texto must be set again after cargue or guarde; the registered
 * rows survive.
 */
#include "printing/plantillareporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

PlantillaReporte::PlantillaReporte(QString archivo, QByteArray defecto) : m_archivo(std::move(archivo)), m_defecto(std::move(defecto)) {}

QString PlantillaReporte::revise(const QByteArray &json)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError)
        return QStringLiteral("La plantilla no es válida (posición %1): %2").arg(e.offset).arg(e.errorString());
    if (!d.isObject()) return QStringLiteral("La plantilla no es válida: se esperaba un objeto.");
    const QJsonObject o = d.object();
    // An absent key passes, because undefined converts to an empty list and the loop has nothing
    // to check; an explicit null is refused.
    const auto columnas = o.value(QLatin1String("columnas"));
    if (!columnas.isUndefined() && !columnas.isArray()) return QStringLiteral("La plantilla no es válida: \"columnas\" debe ser una lista.");
    for (const auto &c : columnas.toArray())
        if (!c.isObject() || c.toObject().value(QLatin1String("campo")).toString().isEmpty())
            return QStringLiteral("La plantilla no es válida: cada columna necesita su \"campo\".");
    const auto textos = o.value(QLatin1String("textos"));
    if (!textos.isUndefined() && !textos.isObject()) return QStringLiteral("La plantilla no es válida: \"textos\" debe ser un objeto.");
    return {};
}

bool PlantillaReporte::cargue()
{
    m_error.clear();
    m_desde_archivo = false;
    // The default goes in first, so a file that cannot be read or fails revise leaves it in use. A
    // missing file is no error.
    m_texto = m_defecto;
    QFile f(m_archivo);
    if (!m_archivo.isEmpty() && f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("No se pudo leer la plantilla ") + m_archivo;
        } else {
            const QByteArray t = f.readAll();
            m_error = revise(t);
            if (m_error.isEmpty()) {
                m_texto = t;
                m_desde_archivo = true;
            }
        }
    }
    QString e;
    m_reporte = ReporteBandas::desde_json(m_texto, &e);
    m_datos = QJsonDocument::fromJson(m_texto).object().value(QLatin1String("datos")).toString();
    return m_error.isEmpty();
}

void PlantillaReporte::registre_datos(const QString &nombre, const QList<QVariantMap> &filas)
{
    // A repeated name, compared with case, replaces the rows in place: the position matters
    // because filas takes the first set when the template names none.
    for (auto &c : m_conjuntos)
        if (c.first == nombre) {
            c.second = filas;
            return;
        }
    m_conjuntos.append({nombre, filas});
}

QList<QVariantMap> PlantillaReporte::filas() const
{
    // A template that names an unregistered set prints no rows; it does not fall back to the
    // first.
    for (const auto &c : m_conjuntos)
        if (m_datos.isEmpty() || c.first.compare(m_datos, Qt::CaseInsensitive) == 0) return c.second;
    return {};
}

void PlantillaReporte::dibuje(ReportCanvas &c) const
{
    m_reporte.dibuje(c, filas());
}

bool PlantillaReporte::guarde(const QByteArray &json)
{
    m_error = revise(json);
    if (!m_error.isEmpty()) return false;
    QDir().mkpath(QFileInfo(m_archivo).absolutePath());
    // QSaveFile writes to a temporary file until commit, so a failed or short write leaves the old
    // template in place.
    QSaveFile f(m_archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit()) {
        m_error = QStringLiteral("No se pudo grabar la plantilla ") + m_archivo;
        return false;
    }
    return cargue();
}
