/*
 * Resolves a product code typed on a document header and writes the article's columns through
 * m_doc. valide is the entry point; the later calls read the current product back from ARTI_COD in
 * the document, so that column is what ties unit, factor and quantity to one article. The batch
 * flag and the unit list live only in the object, so a recovered document needs recupere before
 * they can be used.
 */
#include "production/productodocumento.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/lineas.h"

void imptos_componente(QVariantMap &linea, const QString &raiz, const QString &iva_reglas, const QString &consumo_reglas)
{
    linea.insert(iva_reglas, 0.0);
    linea.insert(consumo_reglas, 0.0);
    double iva = 0, consumo = 0;
    const QString a = linea.value(QStringLiteral("ARTI_COD")).toString();
    // Both values stay 0 on a line without an article, so they overwrite what a previous article
    // left there.
    if (!a.isEmpty()) fdmart->imptos_articulo(a, iva, consumo);
    linea.insert(raiz + QStringLiteral("_IVAPORC"), iva);
    linea.insert(raiz + QStringLiteral("_CONSUMO"), consumo);
}

TProductoDocumento::TProductoDocumento(TCapturaDocumento &doc, const QString &raiz, bool filtrar_bodega_grupo)
    : m_doc(doc), m_raiz(raiz), m_filtrar(filtrar_bodega_grupo)
{
}

QString TProductoDocumento::col(const char *sufijo) const
{
    return m_raiz + QLatin1Char('_') + QLatin1String(sufijo);
}

QString TProductoDocumento::articulo() const
{
    return m_doc.valor(QStringLiteral("ARTI_COD")).toString();
}

void TProductoDocumento::limpie()
{
    for (const QString &c : {col("CODBAR"), QStringLiteral("ARTI_COD"), col("DESC"), col("UNIDAD")}) m_doc.asigne(c, QString());
    lote = false;
    unidades.clear();
}

bool TProductoDocumento::valide(const QString &entrada)
{
    const QString texto = entrada.trimmed();
    if (texto.isEmpty()) return false;
    // Typing "?tornillo" leaves "tornillo" as the search text and returns false before any
    // document field is touched, so the current product survives.
    if (texto.startsWith(QLatin1Char('?'))) {
        fdmart->texto_busqueda = texto.mid(1);
        return false;
    }
    m_doc.asigne(col("CODBAR"), texto);
    m_doc.asigne(col("DESC"), QString());
    m_doc.asigne(col("UNIDAD"), QString());
    QString codigo, desc, unidad;
    lote = fdmart->valide_articulo(texto, codigo, desc, unidad);
    // An empty description is the sign of an unknown code; the text stored above is then cleared
    // again.
    if (desc.isEmpty()) {
        limpie();
        return false;
    }
    const QString bodega = m_doc.valor(m_doc.documento().columna_bodega).toString();
    if (m_filtrar && !fdmart->grupo_bodega(codigo, bodega)) {
        dialogs().info(QStringLiteral("Artículo no válido en la bodega ") + bodega);
        limpie();
        return false;
    }
    fdmart->mostrar_alerta_articulo(codigo, m_doc.valor(m_doc.documento().columna_fecha).toDate());
    m_doc.asigne(QStringLiteral("ARTI_COD"), codigo);
    m_doc.asigne(col("DESC"), desc);
    m_doc.asigne(col("UNIDAD"), unidad);
    m_doc.asigne(col("FACTOR"), fdmart->factor_unidad(codigo, unidad));
    // A batch typed for the previous product must not stay on one without batches.
    if (!lote) m_doc.asigne(col("LOTE"), QString());
    fdmart->lista_unidades(codigo, unidades);
    return true;
}

QString TProductoDocumento::cambie_unidad(const QString &u)
{
    const QString p = articulo();
    QString unidad = u;
    if (!p.isEmpty()) fdmart->valide_unidad(p, unidad);
    m_doc.asigne(col("UNIDAD"), unidad);
    // Without a product the unit is kept as typed and counts as one base unit.
    m_doc.asigne(col("FACTOR"), p.isEmpty() ? 1.0 : fdmart->factor_unidad(p, unidad));
    return unidad;
}

double TProductoDocumento::cantidad(double valor) const
{
    // The product's own setting, not that of the article validated last.
    const QString p = articulo();
    if (p.isEmpty()) return valor;
    // Only an exact "N" rounds to whole numbers; a null setting or a missing article keeps the
    // decimals.
    const bool decimales =
        fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_DECIMALES FROM ARTICULO WHERE ARTI_COD = ?"), {p}).toString() !=
        QLatin1String("N");
    return TLineasDocumento::redondee_cantidad(valor, decimales);
}

void TProductoDocumento::recupere()
{
    const QString p = articulo();
    lote = !p.isEmpty() && fdmart->control_existe_articulo(p) == QLatin1String("L");
    unidades.clear();
    if (!p.isEmpty()) fdmart->lista_unidades(p, unidades);
}
