#pragma once
// One saved supplier application (type 53) as its viewer shows it, read-only: no access option,
// the id from Tfdmcxp.id_aplicacion (read and left set), the applied documents with their type
// names, the supplier's name, F11 (its voucher, or the posting of both books and the review; never
// for an annulled application) and F2 (its print).

#include "accounting/contabilizacion.h"
#include "receivables/consultacartera.h"

class TConsAplicaCxp
{
public:
    static constexpr int kTipo = 53;
    TConsAplicaCxp();
    static const TConsultaCartera::Definicion &definicion();

    TConsultaCartera consulta; // header and applied documents (with TIDO_NOMCORTO)

    TConsultaCartera::Apertura abra() { return consulta.abra(); }
    TConsultaCartera::Apertura abra(qint64 id) { return consulta.abra(id); }
    bool encontrado() const { return consulta.encabezado.active() && !consulta.encabezado.isEmpty(); }
    bool contabilidad_activa() const { return encontrado() && !consulta.anulado(); }
    QString nombre_proveedor() const;
    // The grid's suggested file name.
    static QString archivo_grilla() { return QStringLiteral("APLICACIONCXP"); }

    Tcontabilizacion::Accion contabilice();};
