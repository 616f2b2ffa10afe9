#pragma once
// "Imprimir rótulo artículo": the labels to print (one grid row per article with its label count
// and document line), loaded from the hand-overs of the article search and of the documents,
// extended by ranges, written to ARTICULOS_REPORTE and printed through the layout engine as a
// label sheet (type 36 and the chosen prefix), to a printer or unattended to a PDF file.

#include "printing/motorimpresion.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

struct Formato;

class TImprArticulo
{
public:
    static constexpr int kTipo = 36;

    struct Fila
    {
        QString articulo, nombre;
        int cantidad = 1;
        QVariant item; // the source document's line; empty until the print numbers it
    };
    QList<Fila> filas;
    int contador_items = 0;
    bool pdf_automatico = false;
    // The last loaded document: id and type code (0 when no document).
    QString id_documento;
    int tipo_documento = 0;

    QString prefijo, texto_fijo;
    QString lista1, lista2; // price-list codes, empty when not chosen
    QString fila_inicio = QStringLiteral("1"), col_inicio = QStringLiteral("1");

    // Reads and clears every hand-over (the article of the search, the six document slots and
    // the fixed text), loading the rows of each one that is set.
    void cargue_traspasos();
    // The lines of document `tipo` (21, 11, 12, 39, 31 or 32) with id `id`.
    void cargue_documento(int tipo, const QString &id);
    // Label count of a document line: 1 with "UNO", else the quantity rounded down.
    static int rotulos_linea(double cantidad, bool uno);
    // A row for the article (count 1) with the next item number; the article search's pick.
    void agregue_articulo(const QString &codigo);
    // A row is kept only with an article and a count other than 0.
    static bool fila_valida(const Fila &f) { return !f.articulo.trimmed().isEmpty() && f.cantidad != 0; }

    // "F2: Agregar" of the range panel: active articles from `desde` to `hasta` ("" to "zz" when
    // both are empty), within the group, subgroup and brand bounds given. Returns the rows added.
    int agregue_rango(QString desde, QString hasta, const QString &grupo1, const QString &grupo2, const QString &subg1,
                      const QString &subg2, const QString &marca1, const QString &marca2);

    // Active prefixes of type 36 and the price lists (code, name); the default list's code.
    static QStringList prefijos();
    static QList<QPair<QString, QString>> listas();
    static QString lista_predeterminada();

    // The print: the prefix and its layout are checked first ("Debe seleccionar el prefijo.",
    // "No se encontró el formato de impresión."), then ARTICULOS_REPORTE is written (rows without
    // an item get the next number) and the labels are printed. Unattended (pdf_automatico) it
    // writes archivo_pdf() without any dialog. True when something was printed.
    enum class Resultado { Impreso, Cancelado, SinPrefijo, SinFormato, Fallo };
    Resultado imprima();
    // The labels of the documents in the hand-overs, written unattended to archivo_pdf() with the
    // first label prefix and the default price list (the document prints' labels PDF).
    static Resultado imprima_pdf_traspasos();
    // Writes ARTICULOS_REPORTE from the rows (a row's count down to 1).
    void llene_reporte();
    // The label rows impr_articulo returns for the current choices, with BARRAS and TotPrecio1-4.
    QList<QVariantMap> rotulos();
    QString lista1_efectiva() const;
    QString lista2_efectiva() const { return lista2.trimmed().isEmpty() ? QStringLiteral("0") : lista2.trimmed(); }
    // The unattended file: inventario/artsa<text>.PDF for an exit, facturacion/artfv<text>.PDF else.
    QString archivo_pdf() const;
    int paginas() const { return m_paginas; }
    // The engine's options of a label sheet for the start row and column typed.
    OpcionesMotor opciones() const;

private:
    int m_paginas = 0;
};

// The label item vocabulary: the 78 names over the rows of impr_articulo and the loaded document.
class VocabularioRotulos : public VocabularioDocumento
{
public:
    VocabularioRotulos(const TImprArticulo &rotulos, QList<QVariantMap> filas, const Formato &formato);
    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    int filas(int) const override { return int(m_filas.size()); }
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    // The QR text of a label row.
    QString texto_qr(const QVariantMap &fila) const;
    // The QR picture: the code painted on a white 250 by 270 picture.
    static QImage imagen_qr(const QString &texto);

private:
    Valor documento(const QString &nombre, const QVariantMap &fila);
    const TImprArticulo &m_r;
    QList<QVariantMap> m_filas;
    const Formato &m_f;
};
