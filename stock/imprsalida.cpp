#include "stock/imprsalida.h"

#include "catalog/dmart.h"
#include "catalog/imprarticulo.h"
#include "platform/apppath.h"
#include "platform/fbconnection.h"
#include "platform/mailsender.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/dminv.h"

#include <QFile>

namespace {
QString conf(const char *propiedad)
{
    return fdm ? fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("SALIDAS"), QString::fromUtf8(propiedad)) : QString();
}
} // namespace

ImprSalida::ImprSalida(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 12, id)
{
    const auto N = Valor::Numero, M = Valor::Moneda;
    m_variante.impresora_por_nombre = true;
    vocabulario_tercero_bodega();
    vocabulario_ultimo_costo();
    // The exit prints its cost and consumption tax as plain numbers, and its line total as stored.
    linea(QStringLiteral("COSTO"), N, QStringLiteral("COSTO"));
    linea(QStringLiteral("CONSUMO"), N, QStringLiteral("CONSUMO"));
    linea(QStringLiteral("TOTAL ITEM"), M, QStringLiteral("TOTALITEM"));
    linea(QStringLiteral("OBS ITEM"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT SADE_OBS FROM SALIDAS_DETALLE WHERE SALI_ID = ? AND SADE_ITEM = ?"),
                      {m_id, f.value(QStringLiteral("ITEM"))});
    });
}

QString ImprSalida::documento() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    return f.value(QStringLiteral("PREF")).toString().trimmed() + f.value(QStringLiteral("NUMERO")).toString().trimmed();
}

QString ImprSalida::titulo() const
{
    return QString::fromUtf8("Salida de mercancía No. ") + documento();
}

QString ImprSalida::archivo_salida() const
{
    return AppPath::joinCreating(carpeta, QStringLiteral("\\inventario\\Sal") + documento() + QStringLiteral(".PDF"));
}

QString ImprSalida::archivo_rotulos() const
{
    return AppPath::joinCreating(carpeta, QStringLiteral("\\inventario\\artsa") + documento() + QStringLiteral(".PDF"));
}

void ImprSalida::despues_imprimir(TrabajoImpresion::Resultado r)
{
    if (r != TrabajoImpresion::Impreso && r != TrabajoImpresion::Cancelado) return;
    if (conf("IMPRIMIR ROTULOS DE ARTICULOS MARCADOS PARA IMPRIMIR AL FACTURAR") != QLatin1String("SI") || !fdm) return;
    if (m_conn.select(QStringLiteral("SELECT FIRST 1 D.ARTI_COD FROM SALIDAS_DETALLE D JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD "
                                     "WHERE A.ARTI_IMPLABF = 'S' AND D.SALI_ID = ?"),
                      {m_id})
            .isEmpty())
        return;
    // The label engine takes the exit from its hand-overs, as its window does, and writes its
    // PDF without any dialog.
    fdm->id_documento_slot(12) = QString::number(m_id);
    if (fdmart) fdmart->texto_rotulo = documento();
    TImprArticulo::imprima_pdf_traspasos();
}

EntregaDocumento::Resultado ImprSalida::correo()
{
    DocumentoEntrega d;
    d.pdf = archivo_salida();
    d.imprima = [this](const QString &pdf) {
        // A labels PDF of an earlier print is not sent again: this press writes it anew.
        QFile::remove(archivo_rotulos());
        archivo_pdf = pdf;
        imprima(false);
        archivo_pdf.clear();
    };
    // The third party is found by the exit's NIT, not by its name: two third parties may share a
    // name, and the exit must not go to the other one.
    const QString para = m_conn.scalar(QStringLiteral("SELECT T.TERC_EMAIL FROM SALIDAS S JOIN TERCEROS T ON T.TERC_NIT = S.TERC_NIT "
                                                      "WHERE S.SALI_ID = ?"),
                                       {m_id})
                             .toString()
                             .trimmed();
    d.para = MailSender::splitAddresses(para);
    d.cuenta_detallada = true;
    d.copias = EntregaDocumento::copia_para(EntregaDocumento::direccion_copia(), d.para);
    d.asunto = (principal ? principal->nombre_compania : QString()) + QString::fromUtf8("-Salida Mercancía No ") + documento();
    d.texto = QString::fromUtf8("Adjunto salida de mercancía expedida a su nombre.");
    d.lineas_vacias = 1;
    d.adjuntos = [this] {
        QStringList r;
        if (!QFile::exists(archivo_rotulos())) return r;
        r << archivo_rotulos();
        const QString extra = conf("ARCHIVO PDF A ADJUNTAR A LAS SALIDAS CON ROTULOS DE ARTICULOS").trimmed();
        if (!extra.isEmpty() && QFile::exists(extra)) r << extra;
        return r;
    };
    return EntregaDocumento::por_correo(d);
}
