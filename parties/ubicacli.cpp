/*
 * Reads a customer's stored point, draws it on a Leaflet map page written to disk, and stores a
 * point given back as text. lea has to run first: it sets the customer number, the two coordinates
 * and the default flag that escriba_pagina and grabe work from. Coordinates are kept as text and
 * become numbers again in grabe, which checks them before the UPDATE.
 */
#include "parties/ubicacli.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/exchangelog.h"
#include "platform/fbconnection.h"
#include "platform/textwriters.h"

#include <QFile>
#include <QLocale>

namespace {
QString cfg(const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QLatin1String(propiedad)).trimmed();
}

// A coordinate as the database reads it, with "." as decimal separator.
QString coordenada(const QVariant &v)
{
    // Null and blank values give an empty text, which lea takes as a missing coordinate. A stored
    // 0 is a real one and gives "0.000000".
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty()) return {};
    return QString::number(v.toDouble(), 'f', 6);
}

bool numero(QString texto, double &v)
{
    texto = texto.trimmed();
    bool ok = false;
    // The workstation's locale reads the text first; the "." notation is tried when that fails, so
    // a text both would accept takes the locale's value.
    v = QLocale().toDouble(texto, &ok);
    if (!ok) v = texto.toDouble(&ok);
    return ok;
}
} // namespace

void Tubicacli::lea()
{
    m_nit = fdmter ? fdmter->nit_consulta : QString();
    QVariantList r;
    FbConnection::guarded([&] {
        r = fdm->Velmora.selectRow(QStringLiteral("SELECT CLIE_LATI, CLIE_LNGT FROM CLIENTES WHERE TERC_NIT = ?"), {m_nit});
    });
    // value() past the end of the list gives an invalid QVariant, so an empty result ends as empty
    // coordinates, just like null fields.
    m_lat = coordenada(r.value(0));
    m_lng = coordenada(r.value(1));
    // One missing half discards the other: latitude 5.1 without a longitude becomes 4.598, -74.076
    // with the flag raised.
    m_defecto = m_lat.isEmpty() || m_lng.isEmpty();
    if (m_defecto) {
        m_lat = lat_defecto();
        m_lng = lng_defecto();
    }
}

QString Tubicacli::pagina(const QString &lat, const QString &lng, const QString &libreria, const QString &mosaicos)
{
    // Trailing slashes are cut because the file names added below bring their own.
    QString lib = libreria;
    while (lib.endsWith(QLatin1Char('/'))) lib.chop(1);
    const QString a = XmlWriter::escapeAttribute(lib);
    // Gives "[4.598, -74.076]", used both as map centre and as marker. The texts enter the script
    // unquoted, so they must already be numbers with ".".
    const QString punto = QLatin1Char('[') + lat + QStringLiteral(", ") + lng + QLatin1Char(']');
    // The browser refuses a file whose hash differs from its integrity value, so the configured
    // address must serve exactly these Leaflet files; another release needs new hashes.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">") +
           QStringLiteral("<link rel=\"stylesheet\" href=\"") + a +
           QStringLiteral("/leaflet.css\" integrity=\"sha256-p4NxAoJBhIIN+hmNHrzRCf9tD/miZyoHS5obTRR9BMY=\" crossorigin=\"\">") +
           QStringLiteral("<script src=\"") + a +
           QStringLiteral("/leaflet.js\" integrity=\"sha256-20nQCchB9co0qIjJZRGuk2/Z9VM+kNiyxNV1lvTlZBo=\" crossorigin=\"\"></script>") +
           QStringLiteral("<style>html, body, #map { height: 100%; margin: 0; padding: 0; } "
                          "#punto { position: absolute; top: 8px; right: 8px; z-index: 1000; background: #fff; padding: 4px; "
                          "font: 12px sans-serif; }</style></head>") +
           QStringLiteral("<body><div id=\"map\"></div><div id=\"punto\">Lat. <input id=\"latciu\" size=\"11\" readonly value=\"") +
           lat + QStringLiteral("\"> Long <input id=\"lonciu\" size=\"11\" readonly value=\"") + lng +
           QStringLiteral("\"></div><script>var map = L.map('map').setView(") + punto +
           QStringLiteral(", 15); L.tileLayer(") + JsonWriter::quote(mosaicos) +
           QStringLiteral(", {attribution: '\u00a9 OpenStreetMap'}).addTo(map); var marker = L.marker(") + punto +
           QStringLiteral(").addTo(map); map.on('click', function (e) { marker.setLatLng(e.latlng); "
                          "document.getElementById('latciu').value = e.latlng.lat.toFixed(6); "
                          "document.getElementById('lonciu').value = e.latlng.lng.toFixed(6); });</script></body></html>");
}

QString Tubicacli::escriba_pagina() const
{
    const QString ruta = AppPath::join(ExchangeLog::folder(), archivo());
    QFile f(ruta);
    // The name is fixed, so a new page replaces the last one. An empty path tells the caller that
    // there is no page to open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        dialogs().error(QStringLiteral("No se pudo escribir el archivo ") + ruta);
        return {};
    }
    f.write(pagina(m_lat, m_lng, cfg("DIRECCION DE LA LIBRERIA DE MAPAS"), cfg("PLANTILLA DE MOSAICOS DEL MAPA")).toUtf8());
    return ruta;
}

bool Tubicacli::grabe(const QString &lat, const QString &lng)
{
    // A blank half means there is nothing to store, which counts as success and lets the window
    // close.
    if (lat.trimmed().isEmpty() || lng.trimmed().isEmpty()) return true;
    double la = 0, lo = 0;
    // The limits themselves are valid: 90 passes and 90.5 is refused. Below, both sides are
    // compared at six decimals, so a typed "4.5980" still equals the default "4.598".
    if (!numero(lat, la) || !numero(lng, lo) || la < -90 || la > 90 || lo < -180 || lo > 180) {
        dialogs().info(QStringLiteral("La latitud y la longitud deben ser números (latitud entre -90 y 90, longitud "
                                      "entre -180 y 180)."));
        return false;
    }
    // The default point stands for "nowhere yet": untouched, it is not stored.
    if (m_defecto && QString::number(la, 'f', 6) == QString::number(lat_defecto().toDouble(), 'f', 6) &&
        QString::number(lo, 'f', 6) == QString::number(lng_defecto().toDouble(), 'f', 6))
        return true;
    // The values follow the order of the SQL, longitude before latitude. The row is the customer
    // lea read, even if nit_consulta has changed since.
    return FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("UPDATE CLIENTES SET CLIE_LNGT = ?, CLIE_LATI = ? WHERE TERC_NIT = ?"),
                             {lo, la, m_nit});
    });
}
