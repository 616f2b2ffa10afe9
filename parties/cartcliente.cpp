/*
 * Loads one customer's receivables and credit, and prepares what other windows and the senders
 * need to work with them. The constructor takes the customer from the opener once; abra fills m_ds
 * and must run before the methods that use its rows. Those leave the type, id or NIT in shared fdm
 * and fdmter fields and mostly return the class of the window to open. The reminder texts are
 * built from the rows of the last abra, but take the cut-off date from corte when called.
 */
#include "parties/cartcliente.h"
#include "parties/dmter.h"
#include "parties/mensajeriawa.h"
#include "parties/hechoscartera.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"

namespace {
// Serves as procedure argument, as hand-over text and in the messages the customer reads, so a
// change of format reaches all three.
QString fecha_sql(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}
} // namespace

CarteraCliente::CarteraCliente(QObject *parent) : QObject(parent)
{
    // Taken and cleared, so a later window doesn't start with this customer. modo_consulta below
    // is just read; whoever set it clears it.
    m_nit = fdmter ? fdmter->nit_seleccionado : QString();
    if (fdmter) fdmter->nit_seleccionado.clear();
    m_consulta = fdm->modo_consulta;
    m_seleccionar = HechosCartera::seleccion_pedida();
    corte = fdm->hoy();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("QCartera"));
    // suma_saldo, recordatorio and the search in abra walk recordCount, so the whole result has to
    // be loaded, not just a first packet.
    m_ds->setPacketRecords(-1);
    fdm->ConfigurarProviders(this);
    m_conMoneda = fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                     QStringLiteral("PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CARTERA")) == QLatin1String("SI");
    m_conConvenio = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                                       QStringLiteral("PREGUNTAR CONVENIO DE CARTERA EN FACTURAS")) == QLatin1String("SI");
    // Administrators hold every option.
    m_anticipos = fdm->valide_acceso(QStringLiteral("CARTERA"), 5);
    // The code "0" stands for all branches, the same value abra sends when sucursal is empty.
    m_sucursales << qMakePair(QStringLiteral("0"), QStringLiteral("Todas..."));
    // The reads share one guarded block: if one fails, the values after it keep their defaults.
    FbConnection::guarded([&] {
        if (fdmter) m_nombre = fdmter->nombre_cliente(m_nit);
        const QVariantList t = fdm->Velmora.selectRow(
            QStringLiteral("SELECT T.TERC_CONTACTO, C.VEND_COD FROM TERCEROS T LEFT JOIN CLIENTES C ON C.TERC_NIT = T.TERC_NIT "
                           "WHERE T.TERC_NIT = ?"),
            {m_nit});
        m_contacto = t.value(0).toString();
        m_vendedor = t.value(1).isNull() ? QString() : t.value(1).toString();
        for (const QVariantList &r : fdm->Velmora.select(
                 QStringLiteral("SELECT CLCU_COD, CLSU_NOMBRE FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? ORDER BY CLCU_COD"), {m_nit}))
            m_sucursales << qMakePair(r.value(0).toString(), r.value(1).toString());
        // The credit: the limit less the balance up to today (asked for tomorrow), computed once.
        m_cupo = fdmter ? fdmter->cupo_credito(m_nit) : 0;
        // A limit of 1000 with a balance of 300 leaves 700. A null balance counts as zero, and a
        // balance above the limit gives a negative figure.
        const QVariant b = fdm->Velmora.scalar(QStringLiteral("SELECT SALDO FROM SALDO_CLIENTE_FAC(?, ?, 0)"),
                                               {m_nit, fecha_sql(fdm->hoy().addDays(1))});
        m_disponible = m_cupo - (b.isNull() ? 0.0 : b.toDouble());
    });
}

CarteraCliente::~CarteraCliente()
{
    // Ends the selection request and the branch left by historico, so neither carries over to the
    // next window.
    HechosCartera::pida_seleccion(false);
    if (fdmter) fdmter->sucursal_historia.clear();
}

QList<QPair<int, QString>> CarteraCliente::monedas() const
{
    QList<QPair<int, QString>> l;
    FbConnection::guarded([&] {
        for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TIMO_COD, TIMO_NOMBRE FROM TIPOS_MONEDA ORDER BY TIMO_COD")))
            l << qMakePair(r.value(0).toInt(), r.value(1).toString());
    });
    return l;
}

void CarteraCliente::abra()
{
    // The procedure name can't be a parameter; it is one of two fixed names, so joining it to the
    // text brings in nothing typed by the user.
    const QString proc = por_facturar ? QStringLiteral("CARTERA_CLIENTE_REM") : QStringLiteral("CARTERA_CLIENTE");
    // The current document is noted before close, while its row can still be read.
    const bool habia = m_ds->active() && !m_ds->isEmpty();
    const QVariant tipo = habia ? m_ds->value(QStringLiteral("TIPO")) : QVariant();
    const QVariant id = habia ? m_ds->value(QStringLiteral("ID")) : QVariant();
    m_ds->close();
    // The last parameter switches the filter: 1 makes the condition true for every row, and 0
    // leaves out type 45. Those rows thus appear only with right 5 of CARTERA. The six values must
    // keep the order of the marks.
    m_ds->setCommandText(QStringLiteral("SELECT * FROM ") + proc +
                         QStringLiteral("(?, ?, ?, ?, 'N', ?) WHERE (? = 1 OR TIPO <> 45)"));
    m_ds->setParams({m_nit, fecha_sql(corte), sucursal.isEmpty() ? QStringLiteral("0") : sucursal, moneda, fdm->sucursal,
                     m_anticipos ? 1 : 0});
    FbConnection::guarded([&] { m_ds->open(); });
    // Back on the document that was current (a re-read after a note or a payment keeps the place).
    const int ct = m_ds->fieldIndex(QStringLiteral("TIPO")), ci = m_ds->fieldIndex(QStringLiteral("ID"));
    // Type and id are compared together, so a document of another type with the same id isn't
    // taken for it. If nothing was current, tipo is invalid and the loop doesn't run. If the
    // document is gone, the cursor stays where open left it.
    for (int r = 0; tipo.isValid() && ct >= 0 && ci >= 0 && r < m_ds->recordCount(); ++r)
        if (m_ds->rowValue(r, ct) == tipo && m_ds->rowValue(r, ci) == id) {
            m_ds->setRecNo(r);
            break;
        }
}

double CarteraCliente::suma_saldo() const
{
    // Reads by row index instead of moving the cursor. Without the SALDO column the sum is 0.
    double s = 0;
    const int c = m_ds->fieldIndex(QStringLiteral("SALDO"));
    for (int r = 0; c >= 0 && r < m_ds->recordCount(); ++r) s += m_ds->rowValue(r, c).toDouble();
    return s;
}

VisorCartera CarteraCliente::consulte()
{
    // TIPO chooses the viewer and ID the document; with no row the result carries a message
    // instead of a window.
    if (!m_ds->active() || m_ds->isEmpty()) return {{}, VisoresCartera::texto_sin_documento(), true};
    return VisoresCartera::por_tipo(m_ds->value(QStringLiteral("TIPO")).toInt(), m_ds->value(QStringLiteral("ID")).toInt());
}

bool CarteraCliente::tiene_recibo_provisional() const
{
    // The mark alone isn't enough: the receipt's id must also be other than zero, since
    // recibo_provisional hands it over.
    return m_ds->active() && !m_ds->isEmpty() && m_ds->text(QStringLiteral("RECIPROV")) == QLatin1String("S") &&
           m_ds->value(QStringLiteral("RECPROV_ID")).toInt() != 0;
}

VisorCartera CarteraCliente::recibo_provisional()
{
    if (!tiene_recibo_provisional()) return {};
    HechosCartera::entregue_recibo_provisional(m_ds->text(QStringLiteral("RECPROV_ID")));
    return {QStringLiteral("Tfconsreciprov"), {}, false};
}

QString CarteraCliente::abonos()
{
    if (!m_ds->active() || m_ds->isEmpty()) return {};
    // The window named below finds its document through these two fields, so they are set before
    // the name is returned.
    fdm->tipo_documento = m_ds->text(QStringLiteral("TIPO"));
    fdm->id_documento = m_ds->text(QStringLiteral("ID"));
    return QStringLiteral("Tfabonoscli");
}

bool CarteraCliente::seleccione()
{
    // False leaves the chosen-document fields untouched.
    if (!m_ds->active() || m_ds->isEmpty()) return false;
    fdm->tipo_elegido = m_ds->text(QStringLiteral("TIPO"));
    fdm->prefijo_elegido = m_ds->text(QStringLiteral("PREFIJO"));
    fdm->numero_elegido = m_ds->text(QStringLiteral("NUMERO"));
    fdm->nombre_tipo_elegido = m_ds->text(QStringLiteral("TIPONOM"));
    fdm->id_documento = m_ds->text(QStringLiteral("ID"));
    return true;
}

QString CarteraCliente::notas()
{
    fdmter->nit_consulta = m_nit;
    fdmter->notas_desde_cartera = true;
    // The current document goes along when there is one; without it the window is still opened for
    // the customer.
    if (m_ds->active() && !m_ds->isEmpty()) seleccione();
    return QStringLiteral("Tfnotascliente");
}

QString CarteraCliente::pedidos()
{
    // Type 34 is also what the customer search uses for Pedidos. The branch and the cut-off date
    // go along, so the list can match what is shown here.
    fdm->tipo_documento = QStringLiteral("34");
    fdm->tipo_destino = QStringLiteral("31");
    fdmter->sucursal_documentos = sucursal;
    fdmter->nit_consulta = m_nit;
    fdm->fecha_corte = fecha_sql(corte);
    return QStringLiteral("Tfdocxcliente");
}

QString CarteraCliente::historico()
{
    fdmter->nit_consulta = m_nit;
    // Stays set until the destructor clears it, so the history window must read it while this
    // object lives.
    fdmter->sucursal_historia = sucursal;
    fdm->fecha_historia = fecha_sql(corte);
    return QStringLiteral("Tfhistcartera");
}

int CarteraCliente::consolide(const QList<QPair<int, qint64>> &documentos, int destino)
{
    if (documentos.isEmpty()) return 0;
    int id = 0;
    const bool ok = FbConnection::guarded([&] {
        // The id and all its rows belong to one transaction, and commit comes last, so a group is
        // stored whole or not at all.
        FbTransaction t(fdm->Velmora);
        id = fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_CONS")).toInt();
        // Items are numbered from 0 in the order given: three documents get 0, 1 and 2.
        for (int i = 0; i < documentos.size(); ++i)
            fdm->Velmora.execute(QStringLiteral("INSERT INTO CONSOLIDE_FALTANTES (CEFA_ID, CEFA_ITEM, CEFA_TIPOORI, CEFA_IDORI, "
                                                "CEFA_TIPODES) VALUES (?, ?, ?, ?, ?)"),
                                 {id, i, documentos[i].first, documentos[i].second, destino});
        t.commit();
    });
    // id may already hold a number when an insert fails; returning 0 keeps callers from using a
    // group that was never committed.
    return ok ? id : 0;
}

int CarteraCliente::seleccione_varios(const QList<int> &filas)
{
    // The entries are row positions in the dataset as it is now, so they must be used before
    // another abra reorders or replaces the rows.
    if (filas.isEmpty() || !m_ds->active()) return 0;
    const int ct = m_ds->fieldIndex(QStringLiteral("TIPO")), ci = m_ds->fieldIndex(QStringLiteral("ID"));
    QList<QPair<int, qint64>> docs;
    for (int f : filas) docs << qMakePair(m_ds->rowValue(f, ct).toInt(), m_ds->rowValue(f, ci).toLongLong());
    const int id = consolide(docs, 61);
    if (id == 0) return 0;
    // Set only after the group is stored; on failure the field keeps its earlier value.
    fdm->consolidado_recibo = QString::number(id);
    return id;
}

int CarteraCliente::nota_de_fila()
{
    // An empty NOTA column means there is nothing to look up, which spares the query.
    if (!m_ds->active() || m_ds->isEmpty() || m_ds->text(QStringLiteral("NOTA")).isEmpty()) return 0;
    int id = 0;
    FbConnection::guarded([&] {
        // Several notes can hang on one document, and MAX takes the one with the highest id. With
        // none it gives null, which becomes 0, and the hand-over fields stay as they were.
        id = fdm->Velmora
                 .scalar(QStringLiteral("SELECT MAX(NOCL_ID) FROM NOTAS_CLIENTES WHERE TERC_NIT = ? AND CLSU_COD = ? AND "
                                        "NOCL_TIPODOC = ? AND NOCL_IDDOC = ?"),
                         {m_nit, m_ds->text(QStringLiteral("CODSUC")), m_ds->value(QStringLiteral("TIPO")),
                          m_ds->value(QStringLiteral("ID"))})
                 .toInt();
    });
    if (id != 0) {
        fdmter->nit_consulta = m_nit;
        fdmter->nota_seleccionada = QString::number(id);
    }
    return id;
}

QString CarteraCliente::moneda_texto(double valor)
{
    // The absolute value is formatted and the sign put in front by hand, so -5 starts with "-$5"
    // and not "$-5".
    const QString m = NumberMask::format(std::abs(valor), QStringLiteral("#,##0.00"));
    return (valor < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + m;
}

QString CarteraCliente::texto_mensaje(int id)
{
    QString t;
    FbConnection::guarded([&] {
        t = fdm->Velmora.scalar(QStringLiteral("SELECT REPM_MENSAJE FROM REPORTES_MENSAJE WHERE REPM_ID = ?"), {id}).toString();
    });
    return t;
}

QString CarteraCliente::recordatorio(bool correo)
{
    // One builder serves both channels: mail gets CRLF line ends and tabs between columns, the
    // messaging text gets plain line feeds and hyphens.
    const QString nl = correo ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QString sep = correo ? QStringLiteral("\t\t") : QStringLiteral("-");
    const QString corteTexto = fecha_sql(corte);
    QStringList l;
    l << (correo ? QStringLiteral("SE#ORES:") : QStringLiteral("SEÑORES:")) << m_nombre
      << QStringLiteral("Atn: ") + m_contacto << QString();
    // The date is joined straight to the stored text, so any space between them must come from
    // that text.
    l << texto_mensaje(990) + corteTexto << QString();
    l << (correo ? QStringList{QStringLiteral("DOCUMENTO"), QStringLiteral("NUMERO"), QStringLiteral("FECHA FACTURA"),
                               QStringLiteral("VENCIMIENTO"), QStringLiteral("SALDO PENDIENTE")}
                       .join(sep)
                 : QStringLiteral("DOCUMENTO-NUMERO-FECHA FACTURA-VENCIMIENTO-SALDO PENDIENTE"));
    // The values must follow the order of the headings above. Prefix and number share one column:
    // A and 120 give A120.
    for (int r = 0; m_ds->active() && r < m_ds->recordCount(); ++r) {
        auto v = [&](const char *f) { return m_ds->rowValue(r, m_ds->fieldIndex(QLatin1String(f))); };
        l << QStringList{v("TIPONOM").toString(), v("PREFIJO").toString() + v("NUMERO").toString(),
                         v("FECDOC").toDate().toString(QStringLiteral("yyyy/MM/dd")),
                         v("VENCE").toDate().toString(QStringLiteral("yyyy/MM/dd")), moneda_texto(v("SALDO").toDouble())}
                 .join(sep);
    }
    // The total adds up the same rows just listed, so the two agree; with no rows the line is left
    // out.
    if (m_ds->active() && !m_ds->isEmpty())
        l << QString()
          << QStringLiteral("TOTAL CARTERA A LA FECHA:") + (correo ? QString() : QStringLiteral(" ")) + moneda_texto(suma_saldo());
    l << QString() << texto_mensaje(991) << QString() << QString() << texto_mensaje(999);
    return l.join(nl);
}

QString CarteraCliente::texto_correo()
{
    return recordatorio(true);
}

QString CarteraCliente::texto_whatsapp()
{
    return recordatorio(false);
}

QString CarteraCliente::direccion_correo()
{
    QString dir;
    FbConnection::guarded([&] {
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT C.CLIE_MAILCART, T.TERC_EMAIL FROM TERCEROS T LEFT JOIN CLIENTES C ON C.TERC_NIT = T.TERC_NIT "
                           "WHERE T.TERC_NIT = ?"),
            {m_nit});
        // The customer's own receivables address goes first and the third party's general one is
        // the fallback. Trimming before the test makes an address of blanks count as missing.
        dir = r.value(0).toString().trimmed();
        if (dir.isEmpty()) dir = r.value(1).toString().trimmed();
    });
    return dir;
}

bool CarteraCliente::prepare_correo()
{
    // Checked before any field is written, so a refusal leaves the shared mail fields as they
    // were.
    if (direccion_correo().isEmpty()) {
        dialogs().message(DialogService::Information, texto_sin_correo());
        return false;
    }
    fdm->nit_correo = m_nit;
    fdm->correo_cartera = QStringLiteral("S");
    fdm->mensaje_correo = QStringLiteral("990");
    fdm->vendedor_correo = m_vendedor;
    return true;
}

// Unlike prepare_correo it doesn't look for an address; it fills in the subject and the attachment
// and asks for another message number.
void CarteraCliente::prepare_envio_adjunto(const QString &archivo)
{
    fdm->asunto_correo = QStringLiteral("RELACION DE CARTERA ") + m_nombre + QStringLiteral(" CON CORTE A ") + fecha_sql(corte);
    fdm->adjunto_correo = archivo;
    fdm->nit_correo = m_nit;
    fdm->mensaje_correo = QStringLiteral("1");
    fdm->correo_cartera = QStringLiteral("S");
    fdm->vendedor_correo = m_vendedor;
}

QString CarteraCliente::telefono_whatsapp()
{
    QString tel;
    FbConnection::guarded([&] {
        // The number comes from the third party's TERC_FAX column.
        tel = fdm->Velmora.scalar(QStringLiteral("SELECT TERC_FAX FROM TERCEROS WHERE TERC_NIT = ?"), {m_nit}).toString().trimmed();
    });
    // A number with "+" is already complete. The empty one returns here too, otherwise the prefix
    // alone would pass for a number.
    if (tel.isEmpty() || tel.startsWith(QLatin1Char('+'))) return tel;
    // The prefix as configured at this moment.
    QString prefijo;
    FbConnection::guarded([&] {
        prefijo = fdm->Velmora
                      .scalar(QStringLiteral("SELECT CONF_VALOR FROM CONFIGURACION WHERE CONF_MODULO = 'GENERAL' AND "
                                             "CONF_CATEGORIA = 'GENERAL' AND CONF_PROPIEDAD = "
                                             "'PREFIJO DE PASIS PREDETERMINADO PARA MENSAJES DE WHATSAPP'"))
                      .toString()
                      .trimmed();
    });
    // Prefix "+1" and number "555" give "+1555"; with no prefix configured the number goes out as
    // stored.
    return prefijo + tel;
}

bool CarteraCliente::envie_whatsapp()
{
    const QString tel = telefono_whatsapp();
    // False covers both a missing number and a send that didn't end as Enviado; telefono_whatsapp
    // tells a caller which it was.
    if (tel.isEmpty()) return false;
    return Tmensajeriawa::enviar_mensaje(tel, texto_whatsapp()) == Tmensajeriawa::Resultado::Enviado;
}
