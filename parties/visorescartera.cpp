/*
 * Turns the type and id of a receivables row into the window that shows it, or into a message when
 * there is none. por_movimiento translates a class name to its number through kClases and por_tipo
 * then chooses the helper. The helpers hand the id over before they return the window's class, so
 * it is waiting when the caller opens that window. Nothing is opened here.
 */
#include "parties/visorescartera.h"
#include "parties/hechoscartera.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <QHash>

namespace {
// The credit causation's kind row: its viewer.
const bool fila_causacion = [] {
    TipoDocumento t;
    t.tipo = 48;
    t.ventana_consulta = QStringLiteral("Tfconscausacredito");
    // Its documents never come up in an article's movements.
    t.desde_articulo = false;
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

namespace {
struct Clase
{
    int tipo;
    const char *nombre;
};
// Read in both directions, by number and by name, so neither may appear twice.
const Clase kClases[] = {{31, "FACTVENT"}, {32, "REMISION"}, {33, "DEVOLCLI"}, {34, "PEDIDO"},   {41, "NOTADBCL"},
                         {42, "NOTACRCL"}, {43, "APLICACL"}, {45, "ANTICLIE"}, {48, "CREDCART"}, {49, "CUOTACRE"},
                         {61, "RECICAJA"}, {62, "EGRESOS"},  {77, "DEVOCHEQ"}};

// A document with a row in the kind table: its window and hand-over slot from there.
VisorCartera venta(int tipo, int id)
{
    const TipoDocumento &k = TipoDocumento::de(tipo);
    k.entregue(QString::number(id));
    return {k.ventana_documento(), {}, false};
}

VisorCartera de_campo(int tipo, int id, const char *clase)
{
    // If the id cannot be handed over, the result is an empty viewer with neither a class nor a
    // message.
    if (!HechosCartera::entregue(tipo, id)) return {};
    return {QLatin1String(clase), {}, false};
}

VisorCartera causacion(int id)
{
    return venta(48, id);
}

VisorCartera cuota(int idCuota)
{
    // An instalment has no window of its own: its credit is looked up and shown. 0 means that no
    // credit was found.
    const int credito = VisoresCartera::credito_de_cuota(idCuota);
    if (credito == 0) return {{}, VisoresCartera::texto_cuota_sin_credito(), false};
    return causacion(credito);
}
} // namespace

QString VisoresCartera::texto_sin_documento()
{
    return QStringLiteral("No Existe un Documento a Consultar");
}

QString VisoresCartera::texto_cuota_sin_credito()
{
    return QStringLiteral("No se econtró el crédito para esa cuota");
}

QString VisoresCartera::clase_movimiento(int tipo)
{
    for (const Clase &c : kClases)
        if (c.tipo == tipo) return QLatin1String(c.nombre);
    // A type outside the table still gets a label: 50 becomes "TIPO50". tipo_de_clase does not
    // read such labels back and returns 0 for them.
    return QStringLiteral("TIPO") + QString::number(tipo);
}

int VisoresCartera::tipo_de_clase(const QString &clase)
{
    for (const Clase &c : kClases)
        if (clase == QLatin1String(c.nombre)) return c.tipo;
    return 0;
}

int VisoresCartera::credito_de_cuota(int idCuota)
{
    // Starts at 0, and a null result also turns into 0 through toInt, which cuota takes as not
    // found.
    int id = 0;
    FbConnection::guarded([&] {
        id = fdm->Velmora.scalar(QStringLiteral("SELECT CRCA_ID FROM CREDITO_CARTERA_CUOTAS WHERE CRCC_IDCUOTA = ?"), {idCuota})
                 .toInt();
    });
    return id;
}

VisorCartera VisoresCartera::por_tipo(int tipo, int id)
{
    // Types registered in the kind table go through venta, which finds their window there; the
    // others name their window here. An unlisted type gives an empty viewer.
    switch (tipo) {
    case 31: return venta(31, id);
    case 32: return venta(32, id);
    case 33: return venta(33, id);
    case 34: return venta(34, id);
    case 41: return de_campo(41, id, "Tfconsnotadebicar");
    case 42: return de_campo(42, id, "Tfconsnotacredcar");
    case 43: return de_campo(43, id, "TfaplicacionCaR");
    case 45: return de_campo(45, id, "Tfconsanticipocar");
    case 48: return causacion(id);
    case 49: return cuota(id);
    case 61: return de_campo(61, id, "Tfconsrecicaja");
    case 62: return venta(62, id);
    case 77: return de_campo(77, id, "Tfconsdevolucioncheque");
    default: return {};
    }
}

VisorCartera VisoresCartera::por_movimiento(const QString &clase, int id)
{
    // 32 and 34 are left out although por_tipo can show them, so REMISION and PEDIDO get the
    // message here. So does an unknown class, whose type is 0.
    static const QList<int> conVisor = {31, 33, 41, 42, 43, 45, 48, 49, 61, 62, 77};
    const int tipo = tipo_de_clase(clase);
    if (!conVisor.contains(tipo)) return {{}, QStringLiteral("Consulte el Documento en el Módulo Correspondiente"), false};
    return por_tipo(tipo, id);
}

int VisoresCartera::tipo_abonos(const QString &clase)
{
    // A subset of kClases: NOTACRCL gives 42, while RECICAJA, though a known class, gives 0.
    static const QHash<QString, int> tipos = {{QStringLiteral("FACTVENT"), 31}, {QStringLiteral("DEVOLCLI"), 33},
                                              {QStringLiteral("NOTADBCL"), 41}, {QStringLiteral("NOTACRCL"), 42},
                                              {QStringLiteral("ANTICLIE"), 45}, {QStringLiteral("CUOTACRE"), 49}};
    return tipos.value(clase, 0);
}
