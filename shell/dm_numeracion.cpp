// Document identity and numbering: whether a prefix and number are taken, the check of a number
// on a new document, prefix and number of an id, type names, annulment texts, default prefixes
// and the date check against the lock dates.

#include "shell/dm.h"
#include "shell/tipodocumento.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"

namespace {
// A type's row when it has one and the service reads its header. Table and column names come
// from the kind table only, never from input.
const TipoDocumento *tabla_de(int tipo, char servicio)
{
    // Null means the type is unknown, has no header table or lacks the service, and callers take
    // it as "not covered" and run no query.
    const TipoDocumento *t = TipoDocumento::busque(tipo);
    return t && !t->encabezado.isEmpty() && t->cubre(servicio) ? t : nullptr;
}
} // namespace

// Pads on the left to six characters, so "42" becomes "000042" and an empty text "000000". Six
// characters or more come back whole, never cut.
QString Tfdm::complete_numero(const QString &numero)
{
    if (numero.size() > 5) return numero;
    return numero.rightJustified(6, QLatin1Char('0'));
}

// Same rule with the width given: valide_numero asks for 8 on types 31 and 50, so "42" becomes
// "00000042".
QString Tfdm::complete_numero_n(const QString &numero, int ancho)
{
    if (numero.size() >= ancho) return numero;
    return numero.rightJustified(ancho, QLatin1Char('0'));
}

// ---- found-document slots ----------------------------------------------------------------------

int Tfdm::ranura_de(int tipo)
{
    // A type missing from the kind table keys its slot by its own code.
    const TipoDocumento *t = TipoDocumento::busque(tipo);
    return t ? t->ranura_efectiva() : tipo;
}

bool Tfdm::tiene_ranura(int tipo)
{
    const TipoDocumento *t = TipoDocumento::busque(tipo);
    return t && t->con_ranura;
}

// Creates an empty entry on first use, so the caller can assign through the reference. It points
// into the hash: use it at once, because adding another slot may move the entries.
QString &Tfdm::id_documento_slot(int tipo)
{
    return m_ranuras[ranura_de(tipo)];
}

// Unlike id_documento_slot this adds no entry; a slot never used reads as an empty text.
QString Tfdm::id_documento_encontrado(int tipo) const
{
    return m_ranuras.value(ranura_de(tipo));
}

// The list holds slot keys, not document types, so a type that shares a slot must be passed
// through ranura_de first. Entries are emptied but stay in the hash.
void Tfdm::limpie_ranuras(const QList<int> &excepto)
{
    for (auto it = m_ranuras.begin(); it != m_ranuras.end(); ++it)
        if (!excepto.contains(it.key())) it.value().clear();
}

// ---- lookups -----------------------------------------------------------------------------------

bool Tfdm::existe_numero(int tipo, const QString &prefijo, const QString &numero)
{
    // An empty number counts as taken and leaves the slot untouched, which is why valide_numero
    // handles the empty field before calling here.
    if (numero.isEmpty()) return true;
    const TipoDocumento *t = tabla_de(tipo, 'E');
    if (!t) return false;
    // The lookup uses the padded form: typing "42" finds the document stored as "000042".
    const QString n = complete_numero(numero);
    // Only table and column names are put into the text; the values travel as parameters, and
    // their order in the list must follow the question marks: number, prefix, type.
    QString sql = QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = ?").arg(t->columna_id, t->encabezado, t->columna_numero);
    QVariantList params{n};
    if (!t->sin_prefijo) {
        sql += QStringLiteral(" AND %1 = ?").arg(t->prefijo());
        params << prefijo;
    }
    // Where the kind asks for it, the type code keeps a document of another type in the same table
    // from counting as a match.
    if (t->filtra_tipo) {
        sql += QStringLiteral(" AND TIDO_COD = ?");
        params << tipo;
    }
    // When guarded() yields no value the answer is false, which also ends the search loop in
    // valide_numero.
    return FbConnection::guarded([&] {
        const QVariant id = Velmora.scalar(sql, params);
        // A miss empties the slot too, so no id of an earlier lookup remains there.
        if (tiene_ranura(tipo)) id_documento_slot(tipo) = id.isValid() ? id.toString() : QString();
        return id.isValid();
    }).value_or(false);
}

bool Tfdm::valide_numero(int tipo, const QString &prefijo, const QString &propuesto, QString &campo)
{
    // Must come before the lookup, since existe_numero answers true for an empty number.
    if (campo.isEmpty()) return true;
    const QList<int> conservadas = TipoDocumento::ranuras_conservadas();
    // Emptied before the lookup so that an id found afterwards comes from this check; the slots
    // the kind table marks as kept survive.
    limpie_ranuras(conservadas);
    if (!existe_numero(tipo, prefijo, campo)) return true;
    // The texts are compared as typed: with "000041" proposed, typing "41" finds the same document
    // but leads to the question below, not to the next number.
    if (campo == propuesto) {
        // The user kept the proposed number: move on to the next free one.
        QString r = propuesto;
        // The proposal is already known to be taken, so the step comes before the test: from
        // "000041" it tries "000042", then "000043", until one is free. For a type with a slot,
        // the last lookup, a miss, leaves that slot empty.
        do {
            const qint64 siguiente = r.toLongLong() + 1;
            r = (tipo == 31 || tipo == 50) ? complete_numero_n(QString::number(siguiente), 8)
                                           : complete_numero(QString::number(siguiente));
        } while (existe_numero(tipo, prefijo, r));
        // The caller's field is changed, so it must be read again after a true result.
        campo = r;
        return true;
    }
    // Yes returns true as a free number does; the difference is the id that existe_numero left in
    // the slot, for types that have one. The default answer is No.
    if (dialogs().ask(DialogService::Question,
                      QStringLiteral("Documento ") + campo + QStringLiteral(" previamente registrado. Consultar?"),
                      DialogService::Yes | DialogService::No, DialogService::No) == DialogService::Yes)
        return true;
    // On refusal the found id is dropped; slot 50 is spared here in addition to the kept ones.
    limpie_ranuras(conservadas + QList<int>{50});
    return false;
}

namespace {
// Prefix and number of a document; false when no row or the type is not covered.
bool lea_documento(Tfdm &dm, int tipo, qint64 id, char servicio, QString &prefijo, QString &numero)
{
    const TipoDocumento *t = tabla_de(tipo, servicio);
    if (!t) return false;
    QString sql;
    // An invoice is read only when a delivery row of type 31 points to it; without one there is no
    // row and the result is false.
    if (tipo == 30) {
        sql = QStringLiteral("SELECT FIRST 1 F.PREF_PRE, F.FACT_NUMERO FROM FACTURAS F JOIN ENTREGA_DOCUMENTOS E "
                             "ON E.ENDO_IDDOC = F.FACT_ID AND E.TIDO_COD = 31 WHERE F.FACT_ID = ?");
    } else {
        // A constant stands in for the missing prefix, so the prefix stays in column 0 and the
        // number in column 1 for every type. Type 99 gets a single space instead.
        const QString pref = !t->sin_prefijo ? t->prefijo() : QStringLiteral("CAST('0000' AS VARCHAR(10))");
        sql = QStringLiteral("SELECT FIRST 1 %1, %2 FROM %3 WHERE %4 = ?")
                  .arg(tipo == 99 ? QStringLiteral("CAST(' ' AS VARCHAR(1))") : pref, t->columna_numero, t->encabezado,
                       t->columna_id);
    }
    QVariantList params{id};
    if (t->filtra_tipo) {
        sql += QStringLiteral(" AND TIDO_COD = ?");
        params << tipo;
    }
    return FbConnection::guarded([&] {
        const QVariantList r = dm.Velmora.selectRow(sql, params);
        // The outputs are assigned only after a row is found, so a miss leaves the caller's texts
        // alone.
        if (r.isEmpty()) return false;
        prefijo = r.value(0).toString();
        numero = r.value(1).toString();
        return true;
    }).value_or(false);
}
} // namespace

// Joins both parts without a separator: prefix "0000" and number "000042" give "0000000042". Empty
// when the document is not found.
QString Tfdm::num_documento(int tipo, qint64 id)
{
    QString p, n;
    if (!lea_documento(*this, tipo, id, 'N', p, n)) return QString();
    return p + n;
}

void Tfdm::numero_documento(int tipo, qint64 id, QString &numero, QString &prefijo)
{
    // Types below 11 empty both texts, whereas a failed lookup of a higher type leaves them as
    // they came.
    if (tipo < 11) {
        numero.clear();
        prefijo.clear();
        return;
    }
    QString p, n;
    if (!lea_documento(*this, tipo, id, 'P', p, n)) return;
    prefijo = p;
    numero = n;
}

QString Tfdm::nombre_tipo(int tipo)
{
    return FbConnection::guarded([&] {
        return Velmora.scalar(QStringLiteral("SELECT TIDO_NOMCORTO FROM TIPO_DOCUMENTO WHERE TIDO_COD = ?"), {tipo})
            .toString();
    }).value_or(QString());
}

// Builds the text from the first annulment entry of the audit table, the one with the lowest
// AUDI_ID.
QString Tfdm::razon_anulacion(int tipo, qint64 id)
{
    QString razon, nombre, fecha;
    bool hay = false;
    FbConnection::guarded([&] {
        const QVariantList r = Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 AUDI_RAZON, AUDI_USUARIO, AUDI_FECHA FROM AUDITORIA "
                           "WHERE TIDO_COD = ? AND AUDI_IDDOC = ? AND AUDI_OPER = 'A' ORDER BY AUDI_ID"),
            {tipo, id});
        if (!r.isEmpty()) {
            hay = true;
            razon = r.value(0).toString();
            fecha = r.value(2).toDate().toString(QStringLiteral("yyyy/MM/dd"));
            // User names live in the general database; without that connection the sentence is
            // still built, with the name blank.
            if (ConGeneral.connected())
                nombre = ConGeneral.scalar(QStringLiteral("SELECT USUA_NOMBRE FROM USUARIO WHERE USUA_COD = ?"),
                                           {r.value(1).toString()})
                             .toString();
        }
    });
    // An entry without a reason and a missing entry both fall to the sentence below; in the second
    // case name and date are blank as well.
    if (hay && !razon.isEmpty())
        return razon + QStringLiteral(". Anulado por:") + nombre + QStringLiteral(", el dia: ") + fecha;
    return QStringLiteral("Sin explicación del usuario. Anulado por:") + nombre + QStringLiteral(", el dia: ") + fecha;
}

// Makes sure the type has an active '0000' prefix. An existing row is only reactivated, so its
// PREF_ACTUAL is kept; a new one starts at '000001'. Count and write share one transaction.
void Tfdm::registre_prefijo(int tipo)
{
    FbConnection::guarded([&] {
        FbTransaction tra(Velmora);
        const QVariant hay =
            Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_PRE = '0000'"), {tipo});
        if (hay.toInt() == 0)
            Velmora.execute(QStringLiteral("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_AUTO, PREF_ACTUAL, PREF_IVAINC, "
                                           "PREF_ACTIVO) VALUES (?, '0000', 'N', '000001', 'N', 'S')"),
                            {tipo});
        else
            Velmora.execute(QStringLiteral("UPDATE PREFIJOS SET PREF_ACTIVO = 'S' WHERE TIDO_COD = ? AND PREF_PRE = '0000'"),
                            {tipo});
        tra.commit();
    });
}

// ---- document date ---------------------------------------------------------------------------

void Tfdm::valide_fecha(QDate &D)
{
    if (!D.isValid()) return;
    const auto corta = [](const QDate &d) { return d.toString(QStringLiteral("yyyy/MM/dd")); };
    const QString textoA = configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                         QStringLiteral("FECHA DE BLOQUEO ADMINISTRATIVO"));
    const QDate A = QDate::fromString(textoA.trimmed(), QStringLiteral("yyyy/MM/dd"));
    // This setting is mandatory: an empty or unreadable text is reported and ends the check with
    // the date unchanged.
    if (!A.isValid()) {
        ManejarError(QStringLiteral("La configuración FECHA DE BLOQUEO ADMINISTRATIVO tiene '%1', que no es una fecha "
                                    "válida (año/mes/día). Corríjala en la configuración general.")
                         .arg(textoA));
        return;
    }
    // The lock day itself is closed: with a lock at 2024/03/31, that day or an earlier one becomes
    // 2024/04/01.
    if (D <= A) {
        dialogs().message(DialogService::Information, QStringLiteral("Los módulos estan bloqueados a: ") + corta(A));
        D = A.addDays(1);
        return;
    }
    const QString C = configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"),
                                    QStringLiteral("FECHA DE BLOQUEO"))
                          .trimmed();
    if (C.isEmpty()) return;
    // Cut by position, "20240331" gives 2024, 03 and 31. The length test below is needed because
    // "202403031" would yield the same valid date.
    const QDate fc(C.left(4).toInt(), C.mid(4, 2).toInt(), C.right(2).toInt());
    if (!fc.isValid() || C.size() != 8) {
        ManejarError(QStringLiteral("La configuración FECHA DE BLOQUEO de contabilidad tiene '%1', que no es una fecha "
                                    "válida (añomesdía, 8 cifras). Corríjala en la configuración de contabilidad.")
                         .arg(C));
        return;
    }
    const QDate hoyD = hoy();
    if (D <= fc) {
        dialogs().message(DialogService::Information, QStringLiteral("La contabilidad esta bloqueada a: ") + corta(fc));
        D = hoyD < fc ? fc : hoyD;
        return;
    }
    const QString textoM = configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                         QStringLiteral("MAXIMO NUMERO DE DIAS PARA DOCUMENTOS FUTUROS"));
    bool ok = false;
    const int M = textoM.toInt(&ok);
    // toInt() accepts surrounding spaces, so the comparison with the trimmed text is what refuses
    // " 30".
    if (!ok || textoM.trimmed() != textoM) {
        ManejarError(QStringLiteral("La configuración MAXIMO NUMERO DE DIAS PARA DOCUMENTOS FUTUROS tiene '%1', que no "
                                    "es un número entero. Corríjala en la configuración general.")
                         .arg(textoM));
        return;
    }
    // The last day of the margin is still accepted: with 30 days and today 2024/03/01, 2024/03/31
    // passes and 2024/04/01 is set back to today.
    if (D > hoyD.addDays(M)) {
        dialogs().message(DialogService::Information,
                          QStringLiteral("La fecha del documento es demasiado lejana. Revise la fecha del mismo y la "
                                         "fecha del sistema."));
        D = hoyD;
    }
}
