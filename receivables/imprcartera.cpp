#include "receivables/imprcartera.h"

#include "platform/apppath.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <QLocale>

namespace {
// The kinds' print windows: each takes its document from the kind's print hand-over.
const bool g_registrados = [] {
    for (const auto &[tipo, ventana] : {std::pair{43, "Tfimprimeplicacion"}, std::pair{45, "Tfimprimeanticiposcar"},
                                        std::pair{77, "Tfimprdevcheque"}}) {
        TipoDocumento f;
        f.tipo = tipo;
        f.ventana_impresion = QString::fromLatin1(ventana);
        TipoDocumento::registre(std::move(f));
    }
    return true;
}();
} // namespace

void ImpresionCartera::disponga(TrabajoImpresion &t, bool anulado, const QString &carpeta)
{
    if (anulado) {
        const QImage marca(AppPath::join(carpeta, QStringLiteral("\\anulado.bmp")));
        // Without the picture the document still must not print as a valid one.
        t.opciones.marcas_imagen << (marca.isNull() ? ImpresionDocumento::marca_anulado() : marca);
    }
    t.previsualizar = fdm && fdm->configuracion(fdm->modulo, QStringLiteral("GENERAL"),
                                                QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
}

int ImprCartera::tipo_de(Documento d)
{
    switch (d) {
    case Documento::Aplicacion: return 43;
    case Documento::Anticipo: return 45;
    case Documento::DevolucionCheque: break;
    }
    return 77;
}

QString ImprCartera::titulo(Documento d)
{
    switch (d) {
    case Documento::Aplicacion: return QString::fromUtf8("Imprimir Aplicación");
    case Documento::Anticipo: return QStringLiteral("Imprimir Anticipo Proveedor");
    case Documento::DevolucionCheque: break;
    }
    return QStringLiteral("Imprimir dev cheques");
}

QString ImprCartera::texto_listo(Documento d)
{
    switch (d) {
    case Documento::Aplicacion: return QString::fromUtf8("Prepare la impresora y presione Imprimir para generar la aplicación");
    case Documento::Anticipo: return QStringLiteral("Prepare la impresora y presione Imprimir para generar el anticipo");
    case Documento::DevolucionCheque: break;
    }
    return QString::fromUtf8("Prepare la impresora y presione Imprimir para generar la devolución");
}

ImprCartera::ImprCartera(FbConnection &conn, Documento d, qint64 id) : ImpresionDocumento(conn, tipo_de(d), id), m_doc(d)
{
    // Applications and advances count their copies under "CARTERA", the returned cheque under
    // "CAJA"; none of them waits for further copies.
    m_variante.modulo = d == Documento::DevolucionCheque ? QStringLiteral("CAJA") : QStringLiteral("CARTERA");
    m_variante.clave_espera.clear();
    if (d == Documento::Aplicacion) m_cruces = agregue_fuente();
    if (d == Documento::DevolucionCheque) {
        m_contable = agregue_fuente();
        m_niif = agregue_fuente();
    }
    vocabulario();
}

QString ImprCartera::prefijo() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("PREFIJO")));
}

QString ImprCartera::numero_documento() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("NUMERO")));
}

void ImprCartera::cargue()
{
    const QVariantList id{m_id};
    switch (m_doc) {
    case Documento::Aplicacion:
        lea_filas(QStringLiteral("SELECT * FROM IMPR_APLICLIE(?)"), id, QStringLiteral("ITEM"));
        filas_fuente(m_cruces, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CRUCES(43, ?)"), id));
        m_anulado = texto(m_conn.scalar(QStringLiteral("SELECT APCL_ANULADO FROM APLICACION_CLIENTE WHERE APCL_ID = ?"), id)) ==
                    QLatin1String("S");
        break;
    case Documento::Anticipo:
        lea_filas(QStringLiteral("SELECT * FROM IMPR_ANTICLIE(?)"), id, QStringLiteral("NUMERO"));
        m_anulado = texto(m_conn.scalar(QStringLiteral("SELECT ANCL_ANULADO FROM ANTICIPOS_CLIENTE WHERE ANCL_ID = ?"), id)) ==
                    QLatin1String("S");
        break;
    case Documento::DevolucionCheque:
        // The cheque with the company's account and its bank; the header names as the other
        // members' (PREFIJO, NUMERO, FECHA) so the family reads them alike.
        lea_filas(QStringLiteral("SELECT D.DVCH_ID, D.CUBA_COD, D.PRBA_PREF AS PREFIJO, D.TERC_NIT, D.DVCH_FECHA AS FECHA, "
                                 "D.DVCH_NUMDOC AS NUMERO, D.DVCH_CONC, D.DVCH_BANCO, D.DVCH_CUENTA, D.DVCH_NROCH, D.DVCH_FECCH, "
                                 "D.DVCH_MONTO, D.DVCH_CARTERA, C.CUBA_CODCTA, C.BANC_COD, C.CUBA_NUMERO, B.BANC_NOM AS BANC_NOMBRE, "
                                 "T.TERC_NOM FROM DEVOLUCION_CHEQUES D LEFT JOIN CUENTAS_BANCO C ON C.CUBA_COD = D.CUBA_COD "
                                 "LEFT JOIN BANCOS B ON B.BANC_COD = C.BANC_COD LEFT JOIN TERCEROS T ON T.TERC_NIT = D.TERC_NIT "
                                 "WHERE D.DVCH_ID = ?"),
                  id, QStringLiteral("DVCH_ID"));
        filas_fuente(m_contable, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(77, ?, 'C')"), id));
        filas_fuente(m_niif, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(77, ?, 'N')"), id));
        m_anulado = texto(m_conn.scalar(QStringLiteral("SELECT DVCH_ANULADO FROM DEVOLUCION_CHEQUES WHERE DVCH_ID = ?"), id)) ==
                    QLatin1String("S");
        break;
    }
}

TrabajoImpresion::Resultado ImprCartera::imprima()
{
    m_copia = TrabajoImpresion::nombre_copia(m_conn, m_tipo, m_id);
    TrabajoImpresion t(m_conn, m_tipo, prefijo(), *this);
    t.opciones = m_doc == Documento::DevolucionCheque ? VariantesMotor::cheque_devuelto() : VariantesMotor::documentos();
    ImpresionCartera::disponga(t, m_anulado, carpeta);
    switch (m_doc) {
    case Documento::Aplicacion: t.titulo = QString::fromUtf8("Aplicación de créditos No. "); break;
    case Documento::Anticipo: t.titulo = QStringLiteral("Anticipo Cliente No. "); break;
    case Documento::DevolucionCheque: t.titulo = QString::fromUtf8("Devolución No. "); break;
    }
    t.titulo += prefijo() + numero_documento();
    // Only a completed print counts a copy (a run cancelled in the setup dialog counts none).
    if (m_variante.cuenta_copias) t.contar_copia = TrabajoImpresion::contador_copias(m_conn, m_variante.modulo, m_tipo, m_id);
    t.preparar = preparar;
    const auto r = t.imprima();
    m_sistema = t.sistema();
    return r;
}

void ImprCartera::vocabulario()
{
    using V = Valor;
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    using Par = std::pair<const char *, const char *>;
    const auto col = [](const QVariantMap &f, const char *c) { return texto(f.value(QLatin1String(c))); };
    cabecera(QStringLiteral("NOMBRE COPIA"), [this](const QVariantMap &) { return m_copia.isEmpty() ? V::nada() : V::txt(m_copia); });
    cabecera(QStringLiteral("NUMERO BARRAS"),
             [col](const QVariantMap &f) { return V::txt(QLatin1Char('*') + col(f, "NUMERO") + QLatin1Char('*')); });
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"PREFIJO", "PREFIJO"}, {"NUMERO", "NUMERO"}, {"FECHA", "FECHA"}})
        cabecera(QLatin1String(nombre), T, QLatin1String(columna));
    if (m_doc == Documento::DevolucionCheque) {
        cabecera(QStringLiteral("FECHA LETRAS"), T, QStringLiteral("FECHA"));
        // One value per name: the returned cheque's own bank, and the name of the company
        // account's bank under a name of its own.
        for (const auto &[nombre, columna] : std::initializer_list<Par>{
                 {"CONCEPTO", "DVCH_CONC"}, {"COD CUENTA", "CUBA_COD"}, {"NRO CHEQUE", "DVCH_NROCH"}, {"CTA CHEQUE", "DVCH_CUENTA"},
                 {"CARTERA", "DVCH_CARTERA"}, {"COD BANCO", "BANC_COD"}, {"NRO CUENTA", "CUBA_NUMERO"}, {"TERCERO NIT", "TERC_NIT"},
                 {"TERCERO NOMBRE", "TERC_NOM"}, {"BANCO", "DVCH_BANCO"}, {"NOMBRE BANCO", "BANC_NOMBRE"}, {"FECHA CHEQUE", "DVCH_FECCH"}})
            cabecera(QLatin1String(nombre), T, QLatin1String(columna));
        cabecera(QStringLiteral("MONTO"), N, QStringLiteral("DVCH_MONTO"));
        for (const auto &[fuente, libro] : {std::pair{m_contable, QStringLiteral("C")}, std::pair{m_niif, QStringLiteral("N")}})
            for (const QString &nombre : nombres_contables(libro))
                linea(fuente, nombre, [nombre, libro](const QVariantMap &f) { return item_contable(nombre, libro, f); });
        return;
    }
    cabecera(QStringLiteral("FECHA LETRAS"), [](const QVariantMap &f) {
        const QDate d = f.value(QStringLiteral("FECHA")).toDate();
        if (!d.isValid()) return V::nada();
        return V::txt(QLocale(QLocale::Spanish, QLocale::Colombia).toString(d, QStringLiteral("dddd, MMMM d, yyyy")));
    });
    for (const auto &[nombre, columna] : std::initializer_list<Par>{
             {"CONCEPTO", "CONCEPTO"}, {"NIT", "NIT"}, {"TERC NOMBRE", "NOMBRE"}, {"TERC DIRECCION", "DIR"}, {"TERC CIUDAD", "CIU"},
             {"TERC TELEFONO", "TEL"}, {"TERC CONTACTO", "CONTACTO"}, {"TERC FAX", "FAX"}, {"COD CLIENTE", "CLIE_COD"},
             {"COD COBRADOR", "COBR_COD"}, {"NOM COBRADOR", "COBR_NOM"}})
        cabecera(QLatin1String(nombre), T, QLatin1String(columna));
    if (m_doc == Documento::Anticipo) {
        for (const auto &[nombre, columna] : std::initializer_list<Par>{{"CELULAR", "CEL"}, {"EMAIL", "EMAIL"}, {"COD ZONA", "ZONA_COD"}})
            cabecera(QLatin1String(nombre), T, QLatin1String(columna));
        for (const auto &[nombre, columna] : std::initializer_list<Par>{{"IVA PORC", "IVAPORC"}, {"RETEFUENTE PORC", "RTFTEPORC"},
                                                                        {"RETEIVA PORC", "RTIVAPORC"}, {"RETEICA PORC", "RTICAPORC"},
                                                                        {"RETENCION CREE PORC", "RTCREE"}})
            cabecera(QLatin1String(nombre), N, QLatin1String(columna));
        for (const auto &[nombre, columna] : std::initializer_list<Par>{{"MONTO", "MONTO"}, {"IVA MONTO", "IVAMONTO"},
                                                                        {"RETEFUENTE MONTO", "RTFTEMONTO"}, {"RETEIVA MONTO", "RTIVAMONTO"},
                                                                        {"RETEICA MONTO", "RTICAMONTO"}, {"RETENCION CREE MONTO", "RTCREEM"}})
            cabecera(QLatin1String(nombre), M, QLatin1String(columna));
        return;
    }
    cabecera(QStringLiteral("OBSERVACION"), T, QStringLiteral("OBS"));
    // Applied documents.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"PREFDOC", "PREFDOC"}, {"NUMDOC", "NUMDOC"}, {"TIPODOC", "TIPODOC"}})
        linea(QLatin1String(nombre), T, QLatin1String(columna));
    linea(QStringLiteral("ITEM"), N, QStringLiteral("ITEM"));
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"ABONO", "ABONO"}, {"RETEFUENTE", "RTFTEMONTO"},
                                                                    {"RETEIVA", "RTIVAMONTO"}, {"RETEICA", "RTICAMONTO"}})
        linea(QLatin1String(nombre), M, QLatin1String(columna));
    // Crossed documents.
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"CRUCE ITEM", "ITEMDOC"}, {"CRUCE TIPO", "TIPODOC"}, {"CRUCE PREFIJO", "PREFDOC"},
                                                                    {"CRUCE NUMERO", "NUMDOC"}, {"CRUCE REFERENCIA", "NUMPRV"}})
        linea(m_cruces, QLatin1String(nombre), T, QLatin1String(columna));
    for (const auto &[nombre, columna] : std::initializer_list<Par>{{"CRUCE ABONO", "ABONODOC"}, {"CRUCE RETEFUENTE", "RTFTEDOC"},
                                                                    {"CRUCE RETEIVA", "RTIVADOC"}, {"CRUCE RETEICA", "RTICADOC"},
                                                                    {"CRUCE DESCUENTO", "DSCTODOC"}, {"CRUCE SALDO", "SALDODOC"},
                                                                    {"CRUCE ANTERIOR", "ANTERDOC"}})
        linea(m_cruces, QLatin1String(nombre), N, QLatin1String(columna));
}
