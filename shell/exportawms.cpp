/*
 * Sends articles to a warehouse web service as SOAP messages and decides from the answer whether
 * they were accepted. exporte gets the codes from seleccion and passes them one by one to
 * envie_articulo, which reads the article, and envie posts the XML built by mensaje to the
 * configured address. A missing article or address ends as Omitido, while a failure on the way
 * ends as Rechazado. The reads adapt to the columns and procedures present in the database, so an
 * absent optional one leaves an empty value instead of stopping the export.
 */
#include "shell/exportawms.h"
#include "shell/dm.h"
#include "platform/dialogservice.h"
#include "platform/outsideexchange.h"
#include "platform/textwriters.h"

#include <QSet>

namespace {

// Callers test this set before naming an optional column, since a query with an unknown column
// would fail as a whole.
QSet<QString> columnas(const QString &tabla)
{
    const QStringList c = fdm->Velmora.columns(tabla);
    return QSet<QString>(c.cbegin(), c.cend());
}

bool existe_procedimiento(const QString &nombre)
{
    // Firebird keeps unquoted names in upper case and the comparison is exact, so the name must be
    // passed in upper case.
    return fdm->Velmora
               .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?"), {nombre})
               .toInt() > 0;
}

QString texto(const QVariant &v)
{
    // Null and invalid values become an empty string, the form in which the rest of the code tests
    // for missing data.
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

QString o_sin(const QString &v)
{
    return v.isEmpty() ? QStringLiteral("SIN") : v;
}

QString decimal(const QVariant &v)
{
    // A missing measure is sent as "0", so its element is not left empty.
    return v.isValid() && !v.isNull() ? NumberMask::plain(v.toDouble(), 8) : QStringLiteral("0");
}

} // namespace

// Splits a setting of the form url|user|password at its first two bars, so the password may itself
// contain bars: "U|ana|x|y" gives U, ana and "x|y". Only the address is trimmed, and the user and
// password may be empty.
Texportawms::Destino Texportawms::destino(const QString &valor)
{
    Destino d;
    const int a = valor.indexOf(QLatin1Char('|'));
    const int b = a < 0 ? -1 : valor.indexOf(QLatin1Char('|'), a + 1);
    // Fewer than two bars gives back the default Destino, with nothing filled in.
    if (b < 0) return d;
    d.url = valor.left(a).trimmed();
    // With "U|ana|x|y", a is 1 and b is 5, so three characters are taken.
    d.usuario = valor.mid(a + 1, b - a - 1);
    d.clave = valor.mid(b + 1);
    d.valido = !d.url.isEmpty();
    return d;
}

ArticuloWms Texportawms::lea_articulo(const QString &codigo)
{
    static const QStringList campos = {QStringLiteral("ARTI_COD"),   QStringLiteral("ARTI_DES"),
                                       QStringLiteral("ARTI_DESCORTA"), QStringLiteral("ARTI_UNIDAD"),
                                       QStringLiteral("GRUP_COD"),   QStringLiteral("SUBG_COD"),
                                       QStringLiteral("MARC_COD"),   QStringLiteral("FABR_COD"),
                                       QStringLiteral("ARTI_FECHA"), QStringLiteral("ARTI_PESO"),
                                       QStringLiteral("ARTI_LARGO"), QStringLiteral("ARTI_ANCHO"),
                                       QStringLiteral("ARTI_ALTO")};
    const QSet<QString> hay = columnas(QStringLiteral("ARTICULO"));
    QStringList lista;
    // An absent column is selected as NULL, which keeps the positions fixed: r[9] is the weight
    // whether or not ARTI_PESO exists. The order of campos and the indexes below must therefore
    // change together.
    for (const QString &c : campos) lista << (hay.contains(c) ? c : QStringLiteral("NULL"));
    // Only names from the fixed list above reach the text; the code is a parameter.
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ARTICULO WHERE ARTI_COD = ?"),
        {codigo});
    ArticuloWms a;
    // The empty cod tells envie_articulo that there is no such article.
    if (r.isEmpty()) return a;
    a.cod = texto(r[0]);
    a.des = texto(r[1]);
    a.descorta = texto(r[2]);
    a.unidad = texto(r[3]);
    a.grup = texto(r[4]);
    a.subg = texto(r[5]);
    a.marc = texto(r[6]);
    a.fabr = texto(r[7]);
    a.fecha = r[8].toDate();
    a.peso = r[9];
    a.largo = r[10];
    a.ancho = r[11];
    a.alto = r[12];
    if (existe_procedimiento(QStringLiteral("NOMBRES_GRUPOS_INVENTARIO"))) {
        const QVariantList n = fdm->Velmora.selectRow(
            QStringLiteral("SELECT NOMGRUP, NOMSUBG, NOMMARC, NOMFABR FROM NOMBRES_GRUPOS_INVENTARIO(?, ?, ?, ?)"),
            {a.grup, a.subg, a.marc, a.fabr});
        // value() gives an invalid variant when the procedure returned no row, and texto turns it
        // into an empty name; plain indexing would go out of range.
        a.nomgrup = texto(n.value(0));
        a.nomsubg = texto(n.value(1));
        a.nommarc = texto(n.value(2));
        a.nomfabr = texto(n.value(3));
    }
    const QSet<QString> barras = columnas(QStringLiteral("BARRAS_ARTICULO"));
    // Both columns must exist before the query names them. An article with several barcodes sends
    // a single one, with no order set for choosing it.
    if (barras.contains(QStringLiteral("COBA_COD")) && barras.contains(QStringLiteral("ARTI_COD")))
        a.barra = texto(fdm->Velmora.scalar(
            QStringLiteral("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = ?"), {a.cod}));
    return a;
}

// Builds the name and value pairs that mensaje writes out in this same order. Fields of the
// article are mixed with fixed values, and "SIN" fills in for missing classification codes.
QList<QPair<QString, QString>> Texportawms::elementos(const ArticuloWms &a)
{
    QList<QPair<QString, QString>> e;
    auto add = [&e](const char *n, const QString &v) { e.append({QString::fromLatin1(n), v}); };
    // Adds several elements that share one fixed value, in the order listed.
    auto todos = [&add](std::initializer_list<const char *> ns, const char *v) {
        for (const char *n : ns) add(n, QString::fromLatin1(v));
    };
    add("operacion", QStringLiteral("AM"));
    add("usa_consecutivo", QStringLiteral("N"));
    add("articulo", a.cod);
    add("tipo_producto", o_sin(a.fabr));
    add("nombre_tipo_producto", a.nomfabr);
    // The code is the unit's first four characters, the name the whole unit: "UNIDAD" gives "UNID"
    // and "UNIDAD".
    add("presentacion", a.unidad.left(4));
    add("nombre_presentacion", a.unidad);
    add("nombre", a.des);
    add("nombre_corto", a.descorta.isEmpty() ? a.des : a.descorta);
    add("nombre_comercial", a.des);
    add("nombre_foto", a.cod + QStringLiteral(".jpg"));
    add("grupo_linea", a.grup);
    add("nombre_grupo_linea", a.nomgrup);
    add("tipo_linea", o_sin(a.subg));
    // "SIN" depends on the code, not on the name: a code whose name was not found sends an empty
    // name. The brand below follows the same rule.
    add("nombre_tipo_linea", a.subg.isEmpty() ? QStringLiteral("SIN") : a.nomsubg);
    add("linea", o_sin(a.marc));
    add("nombre_linea", a.marc.isEmpty() ? QStringLiteral("SIN") : a.nommarc);
    todos({"sublinea", "nombre_sublinea"}, "SIN");
    // Gives tipo_atributo1, atributo1, tipo_atributo2 and so on up to 6, type before value.
    for (int i = 1; i <= 6; ++i) {
        e.append({QStringLiteral("tipo_atributo%1").arg(i), QStringLiteral("SIN")});
        e.append({QStringLiteral("atributo%1").arg(i), QStringLiteral("SIN")});
    }
    add("codigo_barra", a.barra);
    todos({"porcentaje_iva", "porcentaje_retencion"}, "CERO");
    todos({"es_importado", "es_producto_terminado"}, "S");
    todos({"es_servicio", "es_controlado"}, "N");
    add("es_propio", QStringLiteral("S"));
    todos({"es_esencial", "es_restringido_venta", "es_materia_prima", "es_unidad_minima", "es_presentacion",
           "es_retornable", "es_empaque", "es_refrigerado", "controla_temperatura"},
          "N");
    todos({"temperatura_minima", "temperatura_maxima"}, "0");
    todos({"permite_desempacar", "maneja_fraccion", "maneja_serie"}, "N");
    todos({"series_adicionales", "min_caracteres_serie", "max_caracteres_serie"}, "0");
    add("maneja_lote", QStringLiteral("N"));
    todos({"min_caracteres_lote", "max_caracteres_lote"}, "0");
    todos({"maneja_documento1", "maneja_documento2", "maneja_estado"}, "N");
    add("estado_articulo", QStringLiteral("DISP"));
    todos({"maneja_fecha_vencimiento", "maneja_fecha_fabricacion", "maneja_revision", "maneja_dimension",
           "maneja_contenido"},
          "N");
    todos({"valor_mercado", "valor_ultima_compra"}, "0");
    // An article without a date sends the element empty.
    add("fecha_ultima_compra", a.fecha.isValid() ? a.fecha.toString(QStringLiteral("yyyy/MM/dd")) : QString());
    add("activo", QStringLiteral("S"));
    todos({"unidad_minima_pedido", "maximo_apilado"}, "1");
    // The stored weight is divided by 1000 to match the KLG unit sent below: 2500 becomes 2.5. The
    // same figure serves as gross and net weight.
    const QString peso = a.peso.isValid() && !a.peso.isNull() ? NumberMask::plain(a.peso.toDouble() / 1000.0, 4, true)
                                                              : QStringLiteral("0");
    add("peso_bruto", peso);
    add("peso", peso);
    add("unidad_medida_peso", QStringLiteral("KLG"));
    // Measures go out without conversion, labelled CMS below, and each one fills both the gross
    // and the net element.
    add("largo_bruto", decimal(a.largo));
    add("largo_neto", decimal(a.largo));
    add("ancho_bruto", decimal(a.ancho));
    add("ancho_neto", decimal(a.ancho));
    add("alto_bruto", decimal(a.alto));
    add("alto_neto", decimal(a.alto));
    add("unidad_medida_longitud", QStringLiteral("CMS"));
    todos({"volumen", "factor_conversion"}, "1");
    add("unidad_medida_conversion", QStringLiteral("UND"));
    add("unidades_por_estiba", QStringLiteral("1"));
    add("metodo_rotacion", QStringLiteral("2"));
    add("forma_almacenaje", QStringLiteral("1"));
    add("tipo_rotacion", QStringLiteral("A"));
    todos({"validador", "dias_antes_vencimiento"}, "0");
    todos({"controla_peso", "maneja_peso", "maneja_unidad_alterna", "tipo_unidad_alterna", "serie_unica",
           "partida_arancelaria", "permite_alistar_mas"},
          "N");
    todos({"porcentaje_alistar_mas", "porcentaje_tolerancia_mayor", "porcentaje_tolerancia_menor"}, "0");
    return e;
}

QString Texportawms::mensaje(const ArticuloWms &a, const QString &espacio)
{
    XmlWriter x(QStringLiteral(" "));
    x.open(QStringLiteral("validarArticulos"), {QStringLiteral("xmlns"), espacio});
    // The empty xmlns cancels the namespace inherited from validarArticulos, so this element and
    // the ones inside it belong to no namespace.
    x.open(QStringLiteral("arreglo_articulos"), {QStringLiteral("xmlns"), QString()});
    for (const auto &e : elementos(a)) x.element(e.first, e.second);
    x.close(QStringLiteral("arreglo_articulos"));
    x.close(QStringLiteral("validarArticulos"));
    return Soap::envelope(x.text(), QStringLiteral(" "));
}

// Replaces characters that have a meaning of their own in URLs and form data, one for one, so the
// length stays the same: "A&B+C#1" becomes "AyB C 1".
QString Texportawms::wmsencode(QString texto)
{
    texto.replace(QLatin1Char('&'), QLatin1Char('y'));
    texto.replace(QLatin1Char('+'), QLatin1Char(' '));
    texto.replace(QLatin1Char('#'), QLatin1Char(' '));
    return texto;
}

// Posts one message and shows the user its outcome. The body comes from cuerpo when given,
// otherwise from e.cuerpo. If the guarded block fails there is no value, and the result is
// Rechazado.
Texportawms::Resultado Texportawms::envie(const Envio &e, const std::function<QString()> &cuerpo)
{
    return FbConnection::guarded([&] {
        const Destino d = destino(fdm->configuracion(e.modulo, e.categoria, QStringLiteral("URL WEBSERVICE WMS")));
        // Without a usable address it leaves quietly, before the body is built or anything is
        // logged.
        if (!d.valido) return Resultado::Omitido;
        ExchangeCall c;
        c.log = e.log.isEmpty() ? archivo_log() : e.log;
        // The title names the user only; the password is passed separately as a secret of the
        // call.
        c.title = e.encabezado + QStringLiteral("\r\n Usr:") + d.usuario;
        c.secrets << d.clave;
        c.request.url = d.url;
        c.request.body = (cuerpo ? cuerpo() : e.cuerpo).toUtf8();
        c.request.userAgent = "Mozilla/4.0";
        c.request.accept = "*.*";
        c.request.contentType = e.tipo;
        c.request.acceptCompressed = true;
        c.request.extraHeaders << HttpClient::basicAuthorization(d.usuario, d.clave);
        const ExchangeResult resp = OutsideExchange::send(c);
        const QString respuesta = resp.answer();
        // The status alone is not enough: an answer with 200 but without the exact OK text goes on
        // to the refusal below.
        const bool correcto = resp.status() == 200 || resp.status() == 201;
        if (correcto && respuesta.contains(QLatin1String("<estado>OK</estado>"))) {
            if (!e.exito.isEmpty()) dialogs().info(e.exito);
            return Resultado::Aceptado;
        }
        // The service's own message; without one, the answer or the transport's reason.
        QString texto = Tfdm::Htmldecode(AnswerReader::between(respuesta, QStringLiteral("<mensaje>"), QStringLiteral("</mensaje>")));
        // With 200 or 201 the caller's prefix goes before the message. With other statuses the
        // whole decoded answer is shown, but only if the caller asked for it and the answer has no
        // message of its own.
        if (correcto) texto = e.prefijo + texto;
        else if (e.respuesta_completa && !respuesta.contains(QLatin1String("</mensaje>"))) texto = Tfdm::Htmldecode(respuesta);
        dialogs().warning(texto.isEmpty() ? resp.reason : texto);
        return Resultado::Rechazado;
    }).value_or(Resultado::Rechazado);
}

Texportawms::Resultado Texportawms::envie_articulo(const QString &codigo, const QByteArray &tipo, const QString &exito)
{
    return FbConnection::guarded([&] {
        const ArticuloWms a = lea_articulo(codigo);
        // An unknown code is skipped before any setting is read or anything is sent.
        if (a.cod.isEmpty()) return Resultado::Omitido;
        Envio e;
        e.modulo = QStringLiteral("INVENTARIO");
        e.categoria = QStringLiteral("ARTICULOS");
        e.encabezado = QStringLiteral("Enviar articulo ") + a.cod;
        e.tipo = tipo;
        e.exito = exito;
        const QString espacio = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"),
                                                   QStringLiteral("NAMESPACE WEBSERVICE WMS"));
        // envie calls the lambda before returning, so capturing the local article and namespace by
        // reference holds. The XML is built only once the address has proved usable.
        return envie(e, [&] { return mensaje(a, espacio); });
    }).value_or(Resultado::Rechazado);
}

Texportawms::Resultado Texportawms::publique_articulo(const QString &codigo)
{
    // The success text makes envie confirm an accepted article with a dialog.
    return envie_articulo(codigo, QByteArrayLiteral("application/x-www-form-urlencoded"),
                          QStringLiteral("Articulo correctamente actualizado en WMS"));
}

QStringList Texportawms::seleccion(QString inicial, QString final_, int lista)
{
    inicial = inicial.trimmed();
    final_ = final_.trimmed();
    // One code alone means just that article: "A10" with no end becomes A10 to A10. An end without
    // a start keeps the empty start, so the range runs from the lowest codes up to it.
    if (final_.isEmpty()) final_ = inicial;
    // With both ends empty the range becomes "0" to "zz". Codes are compared as text, so "10"
    // sorts before "9".
    if (inicial.isEmpty() && final_.isEmpty()) {
        inicial = QStringLiteral("0");
        final_ = QStringLiteral("zz");
    }
    QList<QVariantList> filas;
    if (lista == 0) {
        // Inactive articles, marked 'I', are left out when the column exists. COALESCE keeps those
        // with a null state, because comparing null with 'I' would not be true and would drop
        // them.
        const bool estado = columnas(QStringLiteral("ARTICULO")).contains(QStringLiteral("ESAR_COD"));
        filas = fdm->Velmora.select(
            QStringLiteral("SELECT ARTI_COD FROM ARTICULO WHERE ARTI_COD BETWEEN ? AND ?") +
                (estado ? QStringLiteral(" AND COALESCE(ESAR_COD, '') <> 'I'") : QString()) +
                QStringLiteral(" ORDER BY ARTI_COD"),
            {inicial, final_});
    } else {
        // A chosen list is still limited by the range, but the state is not checked here. The join
        // leaves out list entries whose article no longer exists.
        filas = fdm->Velmora.select(QStringLiteral("SELECT A.ARTI_COD FROM ARTICULO A JOIN LISTA_ARTICULOS_DET D "
                                                   "ON D.ARTI_COD = A.ARTI_COD WHERE D.LIAR_ID = ? AND A.ARTI_COD "
                                                   "BETWEEN ? AND ? ORDER BY A.ARTI_COD"),
                                    {lista, inicial, final_});
    }
    QStringList out;
    for (const QVariantList &f : filas) out << f.value(0).toString();
    return out;
}

QList<QPair<int, QString>> Texportawms::listas()
{
    // The number is what seleccion expects as lista, where 0 means no list.
    QList<QPair<int, QString>> out;
    for (const QVariantList &f :
         fdm->Velmora.select(QStringLiteral("SELECT LIAR_ID, LIAR_NOMBRE FROM LISTA_ARTICULOS ORDER BY LIAR_NOMBRE")))
        out.append({f.value(0).toInt(), f.value(1).toString()});
    return out;
}

int Texportawms::exporte(const QString &inicial, const QString &final_, int lista,
                         const std::function<void(const QString &, const QString &)> &aviso)
{
    QStringList codigos;
    // The codes are all read before the first send, so the loop does not depend on an open query.
    // If the selection fails, nothing is sent and the count is 0.
    if (!FbConnection::guarded([&] {
        codigos = seleccion(inicial, final_, lista);
    }))
        return 0;
    int enviados = 0;
    for (const QString &c : codigos) {
        // The description is read only when someone listens, which spares a query per article
        // otherwise. If that read fails, the notice goes out without a description and the send is
        // still tried.
        if (aviso) {
            QString des;
            FbConnection::guarded([&] {
                des = fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = ?"), {c}).toString();
            }, FbConnection::Guard::Silent); // the send below reports a database that stopped answering
            aviso(c + QStringLiteral(" : ") + des, QStringLiteral("Recalculando existencias y costos artículo ") + c);
        }
        // A refusal does not stop the loop and counts as sent: with three accepted, one refused
        // and one skipped, the result is 4.
        if (envie_articulo(c) != Resultado::Omitido) ++enviados;
    }
    return enviados;
}
