#pragma once
// An amount in Spanish words under the currency a document names (a foreign-currency note reads
// "DOLARES", not the configured "PESOS"), with the configured fraction word and without the
// configured ending ("M/CTE" names the local currency); an empty name is the configured currency
// and ending: Tfdm::numero_a_letras.

#include <QString>

class Tfdm;

QString numero_a_letras_moneda(Tfdm &dm, double monto, const QString &moneda);
