/*
 * Shows one saved cash receipt by layering its means of payment over a generic receivables
 * consult. Each abra first lets the consult load the header, the paid documents and the crosses,
 * and reads the payments only when that reports Abierta. The annulment test and the posting gate
 * then combine the header with the first payment row, so they mean something only after abra. The
 * list of where the payments went is loaded separately, when asked for.
 */
#include "payables/consrecicaja.h"

#include "shell/consultadocumento.h"
#include "parties/dmter.h"
#include "payables/dmcja.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {
// The receipt's print completes its kind's row; the viewer is reached through the cash hand-over.
const TipoDocumento &fila_recibo = [] () -> const TipoDocumento & {
    // Runs during static initialisation, so it must not touch fdm or fdmcja. It sets only the
    // print window: the posting procedures of type 61 are registered from payables/dmcja.cpp.
    TipoDocumento t;
    t.tipo = 61;
    t.ventana_impresion = QStringLiteral("Tfimprrecicaja");
    return TipoDocumento::registre(std::move(t));
}();
} // namespace

const TConsultaCartera::Definicion &TConsRecicaja::definicion()
{
    // Built once, on the first call. The lambdas capture nothing and read fdmcja each time they
    // run, so that module must exist by the time a receipt is posted.
    static const TConsultaCartera::Definicion d{61,
                                                 QStringLiteral("CAJA"),
                                                 21,
                                                 QString::fromUtf8("No se encontró el recibo de caja solicitado."),
                                                 [](const QString &p) { return fdmcja->abre_interfaz(61, p, true); },
                                                 [](int id, int i, const QDate &f) { return fdmcja->contabilice_recibo(id, i, f); }};
    return d;
}

// The hand-over slot is a lambda so that fdmcja is looked up when needed and may be null, whereas
// fdm is dereferenced at once and must already exist. The ledger join also asks for the reference
// to equal the document itself, which picks the document's own entry and not one that refers to it
// from another document. The joins are LEFT so that a paid line still shows when its type, ledger
// entry or collector is not found.
TConsRecicaja::TConsRecicaja()
    : consulta(definicion(),
               {[]() -> QString * { return fdmcja ? &fdmcja->id_recibo : nullptr; }, false,
                // The documents paid with their prefix and number in the ledger and their collector's name.
                QStringLiteral("SELECT D.*, T.TIDO_NOMCORTO, M.MVCL_PREFIJO, M.MVCL_NUMERO, B.COBR_NOMBRE FROM RECIBOS_CAJA_DETALLE D "
                               "LEFT JOIN TIPO_DOCUMENTO T ON T.TIDO_COD = D.RCDE_TIPODOC "
                               "LEFT JOIN MOVIMIENTO_CLIENTES M ON M.MVCL_TIPODOC = D.RCDE_TIPODOC AND M.MVCL_IDDOC = D.RCDE_IDDOC "
                               "AND M.MVCL_TIPOREF = D.RCDE_TIPODOC AND M.MVCL_IDREF = D.RCDE_IDDOC "
                               "LEFT JOIN COBRADORES B ON B.COBR_COD = D.COBR_COD WHERE D.RECA_ID = ? ORDER BY D.RCDE_ITEM"),
                {}, 0,
                QStringLiteral("SELECT C.*, T.TIDO_NOMCORTO FROM RECIBOS_CAJA_CRUCEC C LEFT JOIN TIPO_DOCUMENTO T ON "
                               "T.TIDO_COD = C.RCCR_TIPODOC WHERE C.RECA_ID = ? ORDER BY C.RCCR_ITEM"),
                QStringLiteral("RCCR_ABONO")}),
      pago(nullptr, &fdm->Velmora), cruces_pago(nullptr, &fdm->Velmora)
{
}

TConsultaCartera::Apertura TConsRecicaja::abra()
{
    const auto r = consulta.abra();
    // The payments are keyed by consulta.id(), so they are read only after the consult has opened
    // a receipt.
    if (r == TConsultaCartera::Apertura::Abierta) FbConnection::guarded([&] { cargue_detalles(); });
    return r;
}

TConsultaCartera::Apertura TConsRecicaja::abra(qint64 id)
{
    const auto r = consulta.abra(id);
    if (r == TConsultaCartera::Apertura::Abierta) FbConnection::guarded([&] { cargue_detalles(); });
    return r;
}

namespace {
void lea(ClientDataSet &ds, const QString &sql, const QVariantList &params)
{
    // The old result is closed before the command and its parameters change. After all rows are
    // fetched the cursor is put on row 0, a step that an empty result must skip.
    ds.close();
    ds.setCommandText(sql);
    ds.setParams(params);
    ds.open();
    ds.fetchAll();
    if (!ds.isEmpty()) ds.setRecNo(0);
}
} // namespace

void TConsRecicaja::cargue_detalles()
{
    // The single value binds the only placeholder of the query. ORDER BY RCPA_ITEM matters beyond
    // display, since anulado() looks at row 0 as the first payment.
    const QVariantList id{consulta.id()};
    lea(pago, QStringLiteral("SELECT P.*, F.FOPA_NOM FROM RECIBOS_CAJA_PAGO P LEFT JOIN FORMAS_PAGO F ON F.FOPA_ID = P.FOPA_ID "
                             "WHERE P.RECA_ID = ? ORDER BY P.RCPA_ITEM"),
        id);
    // A receipt whose first means of payment was annulled shows as annulled, with its reason.
    m_razon = consulta.razon();
    // This has to follow the loading of pago, because anulado() reads it. A reason already held by
    // the consult wins; the extra lookup runs only when that one is empty.
    if (anulado() && m_razon.isEmpty()) m_razon = ConsultaDocumento::razon_anulacion(61, consulta.id());
}

double TConsRecicaja::vr_origen() const
{
    return TConsultaCartera::valor_origen(consulta.numero(QStringLiteral("RECA_MONTO")), consulta.numero(QStringLiteral("RECA_TRM")));
}

double TConsRecicaja::suma_cruces() const
{
    return consulta.suma_cruces();
}

bool TConsRecicaja::anulado() const
{
    // The header decides first. Otherwise the receipt counts as annulled when the payment with the
    // lowest RCPA_ITEM carries "S"; a closed or empty payment list counts as not annulled.
    if (consulta.anulado()) return true;
    return pago.active() && !pago.isEmpty() && pago.rowValue(0, pago.fieldIndex(QStringLiteral("RCPA_ANULADO"))).toString().trimmed() ==
                                                    QLatin1String("S");
}

bool TConsRecicaja::contabilidad_activa() const
{
    // The comparison is with "N" exactly, so a blank flag also keeps posting off, and anulado()
    // then adds the check on the first payment.
    return consulta.texto(QStringLiteral("RECA_ANULADO")) == QLatin1String("N") && !anulado();
}

bool TConsRecicaja::detalle_pago_activo() const
{
    // Without the third-party module the answer is false.
    return fdmter && fdmter->valide_solocliente(consulta.texto(QStringLiteral("TERC_NIT"))) == QLatin1String("S");
}

QString TConsRecicaja::concepto_prestamo() const
{
    const QString prestamo = consulta.texto(QStringLiteral("RECA_PRESTAMO"));
    // Both an empty field and "0" stand for no loan, and neither reaches the database. A value
    // such as "37" is looked up as PRNO_ID 37.
    if (prestamo.isEmpty() || prestamo == QLatin1String("0")) return {};
    QString c;
    FbConnection::guarded([&] {
        c = fdm->Velmora.scalar(QStringLiteral("SELECT PRNO_CONC FROM PRESTAMOS_NOMINA WHERE PRNO_ID = ?"), {prestamo.toInt()})
                .toString()
                .trimmed();
    });
    return c;
}

QString TConsRecicaja::nombre_pagador() const
{
    QString n;
    if (fdmter) FbConnection::guarded([&] { n = fdmter->nom_tercero(consulta.texto(QStringLiteral("TERC_NIT"))).trimmed(); });
    return n;
}

Tcontabilizacion::Accion TConsRecicaja::contabilice()
{
    // Repeats the F11 condition here, so a call that bypasses the viewer's button still cannot
    // post an annulled receipt.
    if (!contabilidad_activa()) return Tcontabilizacion::Accion::Nada;
    return consulta.contabilice();
}

bool TConsRecicaja::cargue_cruces_pago()
{
    // The result tells whether the query ran, not whether it found rows: a receipt without such
    // crosses still gives true with an empty list.
    return FbConnection::guarded([&] {
        lea(cruces_pago, QStringLiteral("SELECT * FROM CRUCES_DOCUMENTOS_CAJA(?)"), {consulta.id()});
    });
}
