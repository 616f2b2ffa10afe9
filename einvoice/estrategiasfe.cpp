#include "einvoice/estrategiasfe.h"

#include "einvoice/enviofe.h"
#include "einvoice/familiafe.h"
#include "einvoice/proveedorfe.h"
#include "shell/dm.h"

#include <QHash>
#include <QMap>
#include <QMutex>

#include <memory>

namespace {
QString limpio(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString ajuste(const QString &modulo, const QString &categoria, const QString &clave)
{
    return fdm ? fdm->configuracion(modulo, categoria, clave) : QString();
}

using Numeracion = std::function<NumeracionFE(const FamiliaFE &, ContextoFE &, const BusquedaNumeracionFE &)>;

// A purchase adjustment note goes by the numbering of the document it adjusts, found by its prefix
// and number as the print column `dato` names them (the whole text, or its last six characters
// as the number), of the type the column `dato_tipo` gives (empty: `tipo`), by the query of that
// type (0: any other); the adjusted document's code goes into the context.
Numeracion numeracion_ajustada(const QString &dato, const QString &dato_tipo, int tipo_defecto, const QMap<int, QString> &consultas)
{
    return [=](const FamiliaFE &, ContextoFE &c, const BusquedaNumeracionFE &busque) {
        NumeracionFE n;
        const QString ref = limpio(c.dato(dato));
        const int tipo = dato_tipo.isEmpty() ? tipo_defecto : c.dato(dato_tipo).toInt();
        const QString sql = consultas.value(tipo, consultas.value(0));
        if (ref.isEmpty() || sql.isEmpty()) return n;
        bool ok = false;
        const qlonglong numero = ref.right(6).toLongLong(&ok);
        const QVariantList a = fdm->Velmora.selectRow(sql, {ref, ref.left(qMax(0, int(ref.size()) - 6)), ok ? numero : -1});
        c.prefijo_referencia = limpio(a.value(0));
        c.numero_referencia = limpio(a.value(1));
        c.cufe_referencia = limpio(a.value(2));
        if (!c.prefijo_referencia.isEmpty()) n.fila = busque(tipo, c.prefijo_referencia, c.numero_referencia, false);
        return n;
    };
}

// Any key outside the family's dispatch table (one no row names) is the library's.
bool fuera_del_despacho(const FamiliaFE &f, const QString &clave)
{
    for (const FamiliaFE::Camino &k : f.despacho)
        if (!k.clave.isEmpty() && k.clave == clave) return false;
    return true;
}

QString de_la_numeracion(const DocumentoFE &doc)
{
    return doc.url_proveedor;
}

// The sales invoice a sales note refers to (prefix, number as given) when it has no code yet though
// its numbering sends it to a provider that answers with one: the note waits for it (a note of an
// invoice the authority does not know yet is refused). Empty when the note may go: no invoice, no
// such row, one with its code, one on a paper numbering or a hand-off key that never hears back.
QString factura_sin_codigo(const QString &prefijo, const QString &numero)
{
    if (prefijo.isEmpty() || numero.isEmpty() || !fdm) return QString();
    const QVariantList f = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 F.FACT_CUFE, F.FACT_NUMERO FROM FACTURAS F WHERE F.PREF_PRE = ? AND "
                       "LPAD(TRIM(F.FACT_NUMERO), 8, '0') = LPAD(TRIM(CAST(? AS VARCHAR(20))), 8, '0')"),
        {prefijo, numero});
    if (f.isEmpty() || !limpio(f.value(0)).isEmpty()) return QString();
    const QString propio = limpio(f.value(1));
    bool ok = false;
    propio.toLongLong(&ok);
    if (!ok) return QString();
    const QVariantList a = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_ARCHFE, AUTO_TOKENEMP FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? AND "
                       "CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)"),
        {prefijo, propio, propio});
    const QString clave = limpio(a.value(0));
    if (a.isEmpty() || (clave.isEmpty() && limpio(a.value(1)).isEmpty())) return QString();
    if (clave == QLatin1String("SI") || clave == QLatin1String("CARVAJAL")) return QString();
    return prefijo + propio;
}

QString texto_factura_sin_codigo(const QString &factura)
{
    return QStringLiteral("la factura ") + factura +
           QStringLiteral(" a la que se refiere aún no tiene su código único (CUFE). Envíe primero esa factura (se envía al abrir "
                          "su impresión) y luego abra de nuevo esta impresión.");
}

// The return's invoice (DEVT_FACTURA) while it waits for its code; a return sent without
// reference to it does not wait.
QString factura_de_devolucion(const ContextoFE &c)
{
    const QVariantList r = fdm ? fdm->Velmora.selectRow(QStringLiteral("SELECT DEVT_FACTURA, DEVT_NOREFDIAN FROM DEVOLUCIONES_VENTAS "
                                                                       "WHERE DEVT_ID = ?"),
                                                        {c.id.toLongLong()})
                               : QVariantList();
    const QString ref = limpio(r.value(0));
    if (ref.size() <= 8 || limpio(r.value(1)) == QLatin1String("S")) return QString();
    return factura_sin_codigo(ref.left(ref.size() - 8), ref.right(8));
}

// The customer note's invoice (FACTELE) while it waits for its code; a note marked to go
// without invoice reference (SINREF) does not wait.
QString factura_de_nota(const ContextoFE &c)
{
    const QString ref = limpio(c.dato(QStringLiteral("FACTELE")));
    if (ref.size() <= 8 || limpio(c.dato(QStringLiteral("SINREF"))) == QLatin1String("S")) return QString();
    return factura_sin_codigo(ref.left(ref.size() - 8), ref.right(8));
}

// The sales return: its invoice's numbering when it has none naming the provider's user; a
// return of a remission is never sent (its representation rebuilt like a coded one's), and its
// representation is rendered whether stored or not; the library's plain call, its answer in its
// own file.
EstrategiasFE de_devolucion()
{
    EstrategiasFE e = EstrategiasFE::comunes();
    e.numeracion = EstrategiasFE::numeracion_referida(
        31,
        QStringLiteral("SELECT SUBSTRING(DEVT_FACTURA FROM 1 FOR CHAR_LENGTH(DEVT_FACTURA) - 8), RIGHT(DEVT_FACTURA, 8) FROM "
                       "DEVOLUCIONES_VENTAS WHERE DEVT_ID = ? AND CHAR_LENGTH(TRIM(DEVT_FACTURA)) > 8"),
        QString(), false);
    e.paso = [](const ContextoFE &c) {
        const QString remision = limpio(c.dato(QStringLiteral("REMISION")));
        if (!remision.isEmpty() && remision != QLatin1String("0")) return EstrategiasFE::Paso::Representar;
        return factura_de_devolucion(c).isEmpty() ? EstrategiasFE::Paso::Enviar : EstrategiasFE::Paso::Retener;
    };
    e.retenido = [](const ContextoFE &c) { return texto_factura_sin_codigo(factura_de_devolucion(c)); };
    e.renderiza = [](bool) { return true; };
    e.biblioteca.personalizada = false;
    e.biblioteca.respuesta = QStringLiteral("hkafact21fresult.txt");
    // Each refused line is told; the reading stops at a line for another document (nothing told)
    // or at one not approved (after its own box).
    e.biblioteca.error_linea = QStringLiteral("Error enviando nota crédito electrónica:");
    e.biblioteca.detiene_lectura = true;
    e.biblioteca.adjunto_por_resultado = true;
    e.biblioteca.sin_respuesta = QStringLiteral("Error enviando la Nota Crédito electrónica ");
    e.biblioteca.consulta_factura = QStringLiteral("SELECT DEVT_FACTID FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?");
    return e;
}

// The customer notes: the modified invoice's numbering (by FACTELE) without one of their own
// naming the provider's user, its code stored with theirs; the library's own procedure, no
// attachments, any key outside the dispatch; the credit note at the installation's address.
EstrategiasFE de_nota_cliente(bool debito)
{
    EstrategiasFE e = EstrategiasFE::comunes();
    e.numeracion = EstrategiasFE::numeracion_referida(31, QString(), QStringLiteral("FACTELE"), true);
    e.paso = [](const ContextoFE &c) { return factura_de_nota(c).isEmpty() ? EstrategiasFE::Paso::Enviar : EstrategiasFE::Paso::Retener; };
    e.retenido = [](const ContextoFE &c) { return texto_factura_sin_codigo(factura_de_nota(c)); };
    BibliotecaFamiliaFE &b = e.biblioteca;
    b.procedimiento = QStringLiteral("CADENA_FACTELECTRONICA21");
    b.adjuntos = false;
    b.atiende = fuera_del_despacho;
    if (!debito)
        b.direccion = [](const DocumentoFE &) {
            return ajuste(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QStringLiteral("URL WEBSERVICE FACTURA ELECTRONICA"));
        };
    b.error_linea = debito ? QStringLiteral("Error enviando nota débito electrónica:") : QStringLiteral("Error enviando nota crédito electrónica:");
    b.sin_respuesta = debito ? QStringLiteral("Error enviando la Nota débito electrónica ") : QStringLiteral("Error enviando la Nota Crédito electrónica ");
    // The credit note carries the health-sector section of the invoice it modifies.
    if (!debito)
        b.consulta_factura = QStringLiteral("SELECT FIRST 1 F.FACT_ID FROM IMPR_NOTACRCL(?, 'N') P JOIN FACTURAS F ON "
                                            "CHAR_LENGTH(P.FACTELE) > 8 AND F.PREF_PRE = SUBSTRING(P.FACTELE FROM 1 FOR "
                                            "CHAR_LENGTH(P.FACTELE) - 8) AND LPAD(TRIM(F.FACT_NUMERO), 8, '0') = RIGHT(P.FACTELE, 8)");
    return e;
}

// The purchase-side documents: the support documents by their own numbering, their adjustment
// notes by the adjusted document's once that has its code (the supplier credit note also needs
// both tokens); the library's own procedure and endpoint setting, no attachments.
EstrategiasFE de_compra(int tipo)
{
    EstrategiasFE e = EstrategiasFE::comunes();
    const bool soporte = tipo == 21 || tipo == 51;
    const bool nota = tipo == 52 || tipo == 51;
    if (!soporte) {
        QMap<int, QString> consultas;
        consultas.insert(21, QStringLiteral("SELECT FIRST 1 PREF_PRE, FACO_NUMERO, FACO_NRONDE FROM FACTURAS_COMPRA WHERE "
                                            "PREF_PRE || FACO_NUMERO = ? OR (PREF_PRE = ? AND FACO_NUMERO SIMILAR TO '[0-9]+' "
                                            "AND CAST(FACO_NUMERO AS BIGINT) = ?)"));
        const bool credito = tipo == 52;
        if (credito) {
            consultas.insert(51, QStringLiteral("SELECT FIRST 1 PREF_PRE, NDPR_NUMERO, NDPR_NRONDE FROM NOTAS_DEBITO_PROVEEDOR "
                                                "WHERE PREF_PRE || NDPR_NUMERO = ? OR (PREF_PRE = ? AND NDPR_NUMERO "
                                                "SIMILAR TO '[0-9]+' AND CAST(NDPR_NUMERO AS BIGINT) = ?)"));
            consultas.insert(0, QStringLiteral("SELECT FIRST 1 REDS_PREF, REDS_NUMERO, REDS_CUDS FROM RESUMEN_DOCSOPORTE "
                                               "WHERE REDS_PREF || REDS_NUMERO = ? OR (REDS_PREF = ? AND REDS_NUMERO "
                                               "SIMILAR TO '[0-9]+' AND CAST(REDS_NUMERO AS BIGINT) = ?)"));
        }
        e.numeracion = credito ? numeracion_ajustada(QStringLiteral("DOCSOPORTE"), QStringLiteral("TIPODS"), 21, consultas)
                               : numeracion_ajustada(QStringLiteral("FACTURA"), QString(), 21, consultas);
        e.paso = [credito](const ContextoFE &c) {
            const bool incompleto = c.cufe_referencia.isEmpty() || (credito && (c.token_empresa.isEmpty() || c.token_clave.isEmpty()));
            return incompleto ? EstrategiasFE::Paso::Retener : EstrategiasFE::Paso::Enviar;
        };
        e.retenido = [](const ContextoFE &c) {
            const QString ajustado = c.prefijo_referencia + c.numero_referencia;
            if (c.cufe_referencia.isEmpty())
                return QStringLiteral("el documento soporte ") + ajustado +
                       QStringLiteral(" que ajusta aún no tiene su código único (CUDS). Envíe primero ese documento (se envía al "
                                      "abrir su impresión) y luego abra de nuevo esta impresión.");
            return QStringLiteral("la numeración del documento soporte ") + ajustado +
                   QStringLiteral(" no tiene el usuario y la clave del proveedor (AUTO_TOKENEMP, AUTO_TOKENPSW). Complételos en su "
                                  "autorización de numeración y abra de nuevo esta impresión.");
        };
    }
    BibliotecaFamiliaFE &b = e.biblioteca;
    b.procedimiento = QStringLiteral("CADENA_FACTELECTRONICA21");
    b.direccion = [](const DocumentoFE &) {
        return ajuste(QStringLiteral("CXPAGAR"), QStringLiteral("DOCUMENTOS"), QStringLiteral("URL WEBSERVICE DOCUMENTO SOPORTE"));
    };
    b.adjuntos = false;
    b.error_linea = soporte ? QStringLiteral("Error enviando documento soporte electrónico:") : QStringLiteral("Error enviando nota electrónica:");
    b.sin_respuesta = soporte ? QStringLiteral("Error enviando documento soporte electrónico ") : QStringLiteral("Error enviando la Nota electrónica ");
    // The purchase invoice passes over its "208" answer lines without a word.
    if (tipo == 21) b.estados_callados = {QStringLiteral("208")};
    // The invoice and the return: any key outside the table; the notes: an empty key or "HKA".
    if (!nota)
        b.atiende = fuera_del_despacho;
    else
        b.atiende = [](const FamiliaFE &, const QString &clave) { return clave.isEmpty() || clave == QLatin1String("HKA"); };
    return e;
}

struct Registro
{
    QMutex cerrojo;
    // Held by pointer: a family's values stay where they are while others register.
    QHash<const FamiliaFE *, std::shared_ptr<const EstrategiasFE>> tabla;
};
Registro &registro()
{
    static Registro r;
    static const bool iniciado = [] {
        EstrategiasFE factura = EstrategiasFE::comunes();
        factura.biblioteca.rotulos = true;
        factura.biblioteca.puntos_a_guion = true;
        const auto ponga = [](const FamiliaFE *f, EstrategiasFE e) { r.tabla.insert(f, std::make_shared<const EstrategiasFE>(std::move(e))); };
        ponga(&FamiliaFE::facturas(), factura);
        ponga(&FamiliaFE::devoluciones(), de_devolucion());
        ponga(&FamiliaFE::notas_debito(), de_nota_cliente(true));
        ponga(&FamiliaFE::notas_credito(), de_nota_cliente(false));
        for (int tipo : {21, 24, 52, 51}) ponga(FamiliaFE::de_compras(tipo), de_compra(tipo));
        return true;
    }();
    Q_UNUSED(iniciado);
    return r;
}
} // namespace

EstrategiasFE EstrategiasFE::comunes()
{
    EstrategiasFE e;
    e.numeracion = numeracion_propia();
    e.paso = [](const ContextoFE &) { return Paso::Enviar; };
    e.renderiza = [](bool guardar) { return guardar; };
    // Any key of no other path, nor one the family's own dispatch names (a path added with it).
    e.biblioteca.atiende = [](const FamiliaFE &f, const QString &clave) { return ProveedorFE::es_biblioteca(clave) && fuera_del_despacho(f, clave); };
    e.biblioteca.direccion = de_la_numeracion;
    return e;
}

std::function<NumeracionFE(const FamiliaFE &, ContextoFE &, const BusquedaNumeracionFE &)> EstrategiasFE::numeracion_propia()
{
    return [](const FamiliaFE &f, ContextoFE &c, const BusquedaNumeracionFE &busque) {
        NumeracionFE n;
        n.fila = busque(f.tipo_documento, c.prefijo, c.numero, false);
        n.propia = !n.fila.isEmpty();
        return n;
    };
}

std::function<NumeracionFE(const FamiliaFE &, ContextoFE &, const BusquedaNumeracionFE &)>
EstrategiasFE::numeracion_referida(int tipo, const QString &consulta, const QString &dato, bool con_codigo)
{
    return [=](const FamiliaFE &f, ContextoFE &c, const BusquedaNumeracionFE &busque) {
        NumeracionFE n;
        // The own numbering counts only when it names the provider's user.
        n.fila = busque(f.tipo_documento, c.prefijo, c.numero, false);
        if (limpio(n.fila.value(0)).isEmpty()) n.fila.clear();
        n.propia = !n.fila.isEmpty();
        // The referenced invoice named by a print-data column: prefix, then its number in 8 digits.
        if (!dato.isEmpty()) {
            const QString ref = limpio(c.dato(dato));
            if (ref.size() > 8) {
                c.prefijo_referencia = ref.left(ref.size() - 8);
                c.numero_referencia = ref.right(8);
            }
        }
        if (!n.fila.isEmpty() || (consulta.isEmpty() && c.prefijo_referencia.isEmpty())) return n;
        // Its range compared as integers, under the referenced document's own type.
        QVariantList ref{c.prefijo_referencia, c.numero_referencia};
        if (!consulta.isEmpty()) ref = fdm->Velmora.selectRow(consulta, {c.id.toLongLong()});
        if (ref.size() < 2 || limpio(ref.value(0)).isEmpty()) return n;
        n.fila = busque(tipo, limpio(ref.value(0)), limpio(ref.value(1)), false);
        // The invoice's code goes with the document's when it went by the invoice's numbering.
        if (con_codigo)
            c.cufe_referencia = limpio(fdm->Velmora.scalar(
                QStringLiteral("SELECT FIRST 1 FACT_CUFE FROM FACTURAS WHERE PREF_PRE = ? AND LPAD(TRIM(FACT_NUMERO), 8, '0') = "
                               "LPAD(TRIM(CAST(? AS VARCHAR(20))), 8, '0')"),
                {limpio(ref.value(0)), limpio(ref.value(1))}));
        return n;
    };
}

const EstrategiasFE &EstrategiasFE::de(const FamiliaFE &familia)
{
    static const EstrategiasFE plenas = comunes();
    Registro &r = registro();
    QMutexLocker l(&r.cerrojo);
    const auto it = r.tabla.constFind(&familia);
    return it == r.tabla.constEnd() ? plenas : **it;
}

void EstrategiasFE::registre(const FamiliaFE &familia, EstrategiasFE estrategias)
{
    Registro &r = registro();
    QMutexLocker l(&r.cerrojo);
    r.tabla.insert(&familia, std::make_shared<const EstrategiasFE>(std::move(estrategias)));
}
