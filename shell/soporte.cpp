/*
 * Serves the support event window: its pick lists and the save of one event. The constructor fixes
 * the program whose modules and options are listed, so modulos and opciones depend on what it
 * read. grabe checks the texts first, then takes an id and inserts the row in one guarded step.
 */
#include "shell/soporte.h"

#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {
TSoporte::Codigos codigos_soporte(const QString &sql, const QVariantList &v = {})
{
    // Stays empty when the query fails, so the window gets an empty list, not an error value.
    TSoporte::Codigos r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(sql, v)) r.append({f.value(0), f.value(1).toString().trimmed()});
    });
    return r;
}
} // namespace

TSoporte::TSoporte(QObject *parent) : QObject(parent)
{
    // The lowest program id is used; with no program, or on a failed read, m_programa does not get
    // a real id and the lists filter by 0.
    FbConnection::guarded([&] {
        m_programa = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 PROG_ID FROM PROGRAMAS ORDER BY PROG_ID")).toInt();
    });
}

TSoporte::Codigos TSoporte::asesores() const
{
    return codigos_soporte(QStringLiteral("SELECT ASES_ID, ASES_NOMBRE FROM ASESORES ORDER BY ASES_NOMBRE"));
}

TSoporte::Codigos TSoporte::modulos() const
{
    return codigos_soporte(QStringLiteral("SELECT MODU_ID, MODU_NOMBRE FROM MODULOS WHERE PROG_ID = ? ORDER BY MODU_NOMBRE"),
                           {m_programa});
}

TSoporte::Codigos TSoporte::opciones(int modulo) const
{
    return codigos_soporte(
        QStringLiteral("SELECT OPCI_ID, OPCI_NOMBRE FROM OPCIONES WHERE PROG_ID = ? AND MODU_ID = ? ORDER BY OPCI_NOMBRE"),
        {m_programa, modulo});
}

bool TSoporte::grabe(const Evento &e)
{
    if (e.tema.trimmed().isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("Debe ingresar el módulo, opción y tema del evento."));
        return false;
    }
    // The first text refused ends the save, before an id is taken. Only the topic is given a
    // length, 100.
    for (const auto &[campo, texto, largo] : {std::tuple<const char *, QString, int>{"Tema", e.tema, 100},
                                              {"Diagnóstico", e.diagnostico, 0},
                                              {"Respuesta", e.respuesta, 0},
                                              {"Pendiente cliente", e.pendiente, 0}})
        if (!Digitado::acepte(Digitado::texto(QString::fromUtf8(campo), texto, largo))) return false;
    // Texts left empty are stored as NULL, not as an empty string.
    const auto nulo = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    int id = 0;
    const bool ok = FbConnection::guarded([&] {
        // Generators work outside transactions: if the insert fails the number is already spent,
        // so gaps in SOPO_ID are normal.
        id = fdm->Velmora.scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_SOPORTE_ID FROM RDB$DATABASE")).toInt();
        fdm->Velmora.execute(QStringLiteral("INSERT INTO SOPORTE (SOPO_ID, SOPO_FECHA, SOPO_HORA, ASES_ID, SOPO_MODULO, SOPO_OPCION, "
                                            "SOPO_TEMA, SOPO_EXPLICACION, SOPO_RESPUESTA, SOPO_ESTADO, SOPO_PENDIENTE) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {id, e.fecha, e.hora, e.asesor, e.modulo, e.opcion, e.tema.trimmed(), nulo(e.diagnostico),
                              nulo(e.respuesta), e.estado, nulo(e.pendiente)});
    });
    // Set only after a successful insert, so id_grabado() keeps naming the last event that was
    // saved.
    if (ok) m_id = id;
    return ok;
}
