#include "accounting/contabilizacion.h"

#include "accounting/contabiliza.h"
#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kErrores = QStringLiteral("Se presentaron los siguientes errores en la contabilización: ");
const QString kQuedaPendiente = QStringLiteral("El documento queda pendiente por contabilizar. Puede terminar la "
                                               "contabilización desde la consulta del documento.");

} // namespace

int Tcontabilizacion::abre_interfaz(const QString &tabla, const QString &columnaId, const QString &columnaNombre,
                                    int tipo, const QString &prefijo, bool elegir)
{
    Opciones opciones;
    if (!FbConnection::guarded([&] {
        const auto filas = fdm->Velmora.select(QStringLiteral("SELECT %1 ID, %2 NOMBRE FROM %3 WHERE TIDO_COD = ? AND "
                                                              "PREF_PRE = ? ORDER BY %1")
                                                   .arg(FbConnection::identifier(columnaId), FbConnection::identifier(columnaNombre),
                                                        FbConnection::identifier(tabla)),
                                               {tipo, prefijo});
        for (const auto &f : filas) opciones.append({f[0].toInt(), f[1].toString()});
    }))
        return 0;
    return elija_interfaz(opciones, elegir,
                          QStringLiteral("No se han definido interfaces para el tipo ") + fdm->nombre_tipo(tipo) +
                              QStringLiteral(" con prefijo ") + prefijo + QStringLiteral(". No podrá grabar hasta no definirla."));
}

int Tcontabilizacion::elija_interfaz(const Opciones &opciones, bool elegir, const QString &sin_interfaz)
{
    if (opciones.isEmpty()) {
        dialogs().info(sin_interfaz);
        return 0;
    }
    if (!elegir) return 0;
    const int id = opciones.size() == 1 ? opciones.first().first : preguntar_interfaz ? preguntar_interfaz(opciones) : -1;
    if (id == 0) dialogs().info(QStringLiteral("La interfaz contable para este documento es incorrecta (ID=0)."));
    return std::max(id, 0);
}

QString Tcontabilizacion::texto_errores(int tipo, int documento, const QString &encabezado)
{
    QString texto = encabezado.isEmpty() ? kErrores : encabezado;
    const auto filas = fdm->Velmora.select(QStringLiteral("SELECT ERRO_CODIGO, ERRO_CADENA FROM ERRORES WHERE "
                                                          "ERRO_TIPODOC = ? AND ERRO_IDDOC = ? ORDER BY ERRO_ID"),
                                           {tipo, documento});
    for (const auto &f : filas) texto += f[0].toString() + QLatin1Char(':') + f[1].toString() + QLatin1Char(' ');
    return texto;
}

Tcontabilizacion::Pendiente Tcontabilizacion::escriba_pendiente(const ProcedimientoContable &proc, int documento,
                                                                int interfaz, const QDate &fecha)
{
    Pendiente r;
    r.proc = proc;
    r.documento = documento;
    // The opening year is read first: a value that is not a year stops the posting before
    // anything is written.
    const int apertura = proc.niif.isEmpty()
                             ? 0
                             : texto_a_entero(fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"),
                                                                 QStringLiteral("ANO BALANCE DE APERTURA NIIF")));
    // Both books in one transaction: a NIIF step that fails leaves no half-made local one.
    FbTransaction tra(fdm->Velmora);
    const QVariantList fila =
        fdm->Velmora.selectRow(QStringLiteral("SELECT * FROM %1(?, ?)").arg(FbConnection::identifier(proc.local)), {documento, interfaz});
    if (fila.size() < 3) {
        tra.commit();
        return r;
    }
    r.errores_local = fila[0].toInt();
    QString revision = fila[1].toString();
    r.idcnt = fila[2].toInt();
    if (r.errores_local == 0 && !proc.niif.isEmpty() && fecha.year() >= apertura) {
        const QVariantList filaNiif = fdm->Velmora.selectRow(
            QStringLiteral("SELECT * FROM %1(?, ?, ?)").arg(FbConnection::identifier(proc.niif)), {documento, interfaz, r.idcnt});
        if (filaNiif.size() < 3) {
            revision.clear();
        } else {
            r.errores_niif = filaNiif[0].toInt();
            revision = filaNiif[1].toString();
        }
    }
    tra.commit();
    r.revisar = revision == QLatin1String("S");
    return r;
}

int Tcontabilizacion::informe(const Pendiente &p)
{
    fdm->mostrar_contabilizacion = false;
    if (p.idcnt == 0 && p.errores_local == 0) return 0;
    FbConnection::guarded([&] {
        if (p.errores_local > 0) dialogs().error(texto_errores(p.proc.tipo, p.documento, p.proc.encabezado_errores));
        if (p.errores_niif > 0)
            dialogs().error(texto_errores(p.proc.tipo_errores_niif ? p.proc.tipo_errores_niif : p.proc.tipo, p.documento,
                                         p.proc.encabezado_errores_niif));
    });
    // A posting with recorded errors always goes to a person.
    fdm->mostrar_contabilizacion = p.revisar || p.errores_local > 0 || p.errores_niif > 0;
    return p.idcnt;
}

int Tcontabilizacion::contabilice(const ProcedimientoContable &proc, int documento, int interfaz, const QDate &fecha)
{
    fdm->mostrar_contabilizacion = false;
    Pendiente p;
    if (!FbConnection::guarded([&] { p = escriba_pendiente(proc, documento, interfaz, fecha); })) return 0;
    return informe(p);
}

int Tcontabilizacion::pendiente_de(int tipo, int documento)
{
    return FbConnection::guarded([&] {
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT MAX(CNTB_ID) FROM CONTABILIZACION WHERE CNTB_TIPOREF = ? AND CNTB_IDREF = ?"),
                    {tipo, documento})
            .toInt();
    }).value_or(0);
}

void Tcontabilizacion::anule_comprobante(int tipo, int documento, bool eliminar)
{
    fdm->Velmora.execute(QStringLiteral("EXECUTE PROCEDURE ANULE_COMPROBANTE_DOCUMENTO(?, ?, ?)"),
                         {tipo, documento, eliminar ? QStringLiteral("S") : QStringLiteral("N")});
}

int Tcontabilizacion::contabiliza_pendiente(int idcnt)
{
    // Two postings on one voucher prefix meet on its number: tried again a few times.
    return FbConnection::guarded([&] {
        return FbConnection::retryOnConflict([&] {
            FbTransaction tra(fdm->Velmora);
            const QVariantList ref = fdm->Velmora.selectRow(
                QStringLiteral("SELECT CNTB_TIPOREF, CNTB_IDREF FROM CONTABILIZACION WHERE CNTB_ID = ?"), {idcnt});
            if (ref.isEmpty()) return 0;
            fdm->Velmora.execute(QStringLiteral("EXECUTE PROCEDURE CONTABILIZA_PENDIENTE(?)"), {idcnt});
            const QVariant consec = fdm->Velmora.scalar(
                QStringLiteral("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = ? AND ENCO_IDREF = ?"),
                {ref[0], ref[1]});
            tra.commit();
            return consec.toInt();
        }, [](int intento, const DbError &) { return intento < 3; });
    }).value_or(0);
}

int Tcontabilizacion::revise(int tipo, int documento, int idcnt, bool confirmar_siempre)
{
    if (idcnt == 0) return 0;
    const int resultado = revisar ? revisar(tipo, documento) : revise_sin_ventana(tipo, documento);
    const int consec = resultado == 0 && !confirmar_siempre ? 0 : contabiliza_pendiente(idcnt);
    // The pending posting stays until its voucher is written; the user is told so.
    if (consec == 0 && pendiente_de(tipo, documento) != 0) dialogs().info(kQuedaPendiente);
    return consec;
}

namespace {
// The consults' F11 (TConsultaTipo) on the one posting flow; the voucher just written is shown
// at once, as the next F11 would show it.
const bool kConsultas = [] {
    ContabilidadDocumento::contabilice = [](const ContabilidadDocumento::Pedido &p) {
        int comprobante = 0;
        const auto a = Tcontabilizacion::contabilice_o_abra(
            p.tipo, int(p.id), p.interfaz,
            [&](int interfaz) {
                if (p.propia) return p.propia(int(p.id), interfaz, p.fecha);
                return Tcontabilizacion::contabilice(Tcontabilizacion::procedimiento(p.tipo), int(p.id), interfaz, p.fecha);
            },
            &comprobante);
        if (a == Tcontabilizacion::Accion::Contabilizado && comprobante != 0 && fdmcnt &&
            fdm->acceso_editacomproba(fdm->usuario, QStringLiteral("CONTABILIDAD"), 31)) {
            fdmcnt->comprobante_editar = QString::number(comprobante);
            return Tcontabilizacion::Accion::Comprobante;
        }
        return a;
    };
    return true;
}();
} // namespace

Tcontabilizacion::Accion Tcontabilizacion::contabilice_o_abra(int tipo, int documento, const std::function<int()> &interfaz,
                                                             const std::function<int(int)> &contabilice, int *comprobante,
                                                             bool confirmar_siempre)
{
    int nada = 0;
    int &consec = comprobante ? *comprobante : nada;
    consec = 0;
    if (documento <= 0) return Accion::Nada;
    if (!FbConnection::guarded([&] {
            consec = fdm->Velmora
                         .scalar(QStringLiteral("SELECT FIRST 1 ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = ? "
                                                "AND ENCO_IDREF = ? ORDER BY ENCO_CONSEC"),
                                 {tipo, documento})
                         .toInt();
        }))
        return Accion::Nada;
    if (consec != 0) {
        if (!fdm->acceso_editacomproba(fdm->usuario, QStringLiteral("CONTABILIDAD"), 31)) {
            dialogs().info(QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
            return Accion::SinAcceso;
        }
        if (fdmcnt) fdmcnt->comprobante_editar = QString::number(consec);
        return Accion::Comprobante;
    }
    // A posting left pending (an Esc in the review, a crash) is finished as it was left.
    if (const int pendiente = pendiente_de(tipo, documento)) {
        fdm->mostrar_contabilizacion = true;
        consec = revise(tipo, documento, pendiente, confirmar_siempre);
        return Accion::Contabilizado;
    }
    const int idInterfaz = interfaz();
    if (idInterfaz == 0) return Accion::Nada;
    consec = revise(tipo, documento, contabilice(idInterfaz), confirmar_siempre);
    return Accion::Contabilizado;
}

int Tcontabilizacion::revise_sin_ventana(int tipo, int documento)
{
    // A posting that needs a person stays pending.
    Tcontabiliza revision;
    if (!revision.abra(tipo, documento)) return -1;
    return revision.confirmacion_automatica && revision.grabar() ? 1 : 0;
}

int Tcontabilizacion::contabilice_documento(const ProcedimientoContable &proc, int documento, int interfaz,
                                            const QDate &fecha)
{
    const int idcnt = contabilice(proc, documento, interfaz, fecha);
    return revise(proc.tipo, documento, idcnt, proc.confirmar_siempre);
}

ProcedimientoContable Tcontabilizacion::procedimiento(int tipo)
{
    ProcedimientoContable p;
    p.tipo = tipo;
    const TipoDocumento &k = TipoDocumento::de(tipo);
    p.local = k.contabil_local;
    p.niif = k.contabil_niif;
    return p;
}
