#pragma once
// "Ubicación del cliente": the customer's point (CLIE_LATI, CLIE_LNGT) on a street map. The
// page "temp_mapa.html" is written to the application folder and opened in the desktop's
// browser; a click on the map moves the marker and shows its point in the page's inputs
// "latciu" and "lonciu", from which the person types it into the window. Only a point the
// person set is stored: the default point nobody placed is never saved.

#include <QString>

class Tubicacli
{
public:
    static QString lat_defecto() { return QStringLiteral("4.598"); }
    static QString lng_defecto() { return QStringLiteral("-74.076"); }
    static QString archivo() { return QStringLiteral("temp_mapa.html"); }

    // Reads the customer of nit_consulta (left as it is); an empty coordinate gives both defaults.
    void lea();
    QString nit() const { return m_nit; }
    QString latitud() const { return m_lat; }
    QString longitud() const { return m_lng; }
    bool por_defecto() const { return m_defecto; }

    // The page, on one line, for the point and the configured library address and tiles.
    static QString pagina(const QString &lat, const QString &lng, const QString &libreria, const QString &mosaicos);
    // Writes the page for the point read; its path.
    QString escriba_pagina() const;
    // F2: both values must be numbers (the workstation's separator or "."); they are stored when
    // the person changed the point or the customer already had one. False (said) keeps the window.
    bool grabe(const QString &lat, const QString &lng);

private:
    QString m_nit, m_lat, m_lng;
    bool m_defecto = false;
};
