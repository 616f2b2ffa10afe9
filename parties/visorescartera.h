#pragma once
// Which viewer shows a receivables document, and the hand-over field it reads: one table for the
// customer statement, the movements and the payments windows. The sales viewers read their ids
// from the sales found-document slots of Tfdm (Tfdmfact's id fields are those slots).

#include <QString>
#include <QStringList>

struct VisorCartera
{
    QString clase;   // window to open (empty: nothing)
    QString mensaje; // shown instead (empty: none)
    bool cerrar = false;
    QStringList sin_botones; // captions of the viewer's buttons not offered from here
};

namespace VisoresCartera {
// The movement kind a document type is listed under ("FACTVENT", "CUOTACRE" ...).
QString clase_movimiento(int tipo);
int tipo_de_clase(const QString &clase);
// By document type (statement rows; payments of a document). Writes the viewer's hand-over field.
VisorCartera por_tipo(int tipo, int id);
// By movement kind (movements window).
VisorCartera por_movimiento(const QString &clase, int id);
// The document type whose payments "F8:Abonos" lists for a movement kind, 0 for none.
int tipo_abonos(const QString &clase);
// The causation of an instalment; 0 when it has none.
int credito_de_cuota(int idCuota);
QString texto_sin_documento();
QString texto_cuota_sin_credito();
} // namespace VisoresCartera
