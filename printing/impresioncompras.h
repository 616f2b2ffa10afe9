#pragma once
// The print family of the purchase and payables documents (purchase order, supplier remission,
// disbursement, bank deposit ...): a document's print rows on its layout, the items every member
// shares (prefix, number, dates, copy name, the company or the user's branch, user, page, audit),
// the annulled stamp, the preview setting, PDF mode and one copy count per print command under
// the member's module. A member gives its rows, its item table and what its command runs.

#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"
#include "shell/tipodocumento.h"

#include <functional>
#include <initializer_list>
#include <memory>

class FbConnection;

class ImpresionCompras : public ImpresionDocumento
{
public:
    ImpresionCompras(FbConnection &conn, int tipo, qint64 id);

    // The application folder ("anulado.bmp", the PDF files), the file of a PDF-mode command, and a
    // hook on the report system before each run (destination, tests).
    QString carpeta;
    QString archivo_pdf;
    std::function<void(SistemaReporte &)> preparar;

    // The print command: the layout of the type and the rows' prefix ("No se encontró el formato
    // de impresión." without one), the member's runs, then one copy count when a run printed.
    TrabajoImpresion::Resultado imprima();

    int tipo() const { return m_tipo; }
    bool anulado() const { return m_anulado; }
    QString prefijo() const;
    QString numero_documento() const;
    int paginas() const { return m_paginas; }       // pages of the last run
    int corridas() const { return m_corridas; }     // runs of the last command that printed
    const SistemaReporte &sistema() const { return m_sistema; }
    // The PDF files the last command wrote.
    const QStringList &archivos() const { return m_archivos; }

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;

    // The print of the document whose id a hand-over field holds, as a print window opens it: the
    // field is read and cleared, the print gets the application folder and its rows. A failure is
    // reported and gives no print.
    template <class T>
    static std::unique_ptr<T> abra(QString &entrega)
    {
        const qint64 id = entrega.toLongLong();
        entrega.clear();
        return abra<T>(id);
    }
    // The same for the id handed over in the slot of the kind `tipo`.
    template <class T>
    static std::unique_ptr<T> abra_entregado(int tipo)
    {
        return abra<T>(TipoDocumento::tome_documento(tipo));
    }
    template <class T>
    static std::unique_ptr<T> abra(qint64 id)
    {
        std::unique_ptr<T> p;
        if (!construya([&](FbConnection &c, const QString &carpeta) {
                p = std::make_unique<T>(c, id);
                p->carpeta = carpeta;
                p->cargue();
            }))
            p.reset();
        return p;
    }
    // The print command, a failure reported.
    void imprima_informando();

protected:
    // Runs `crear` on the company database with the application folder; false when it failed.
    static bool construya(const std::function<void(FbConnection &, const QString &carpeta)> &crear);
    // The annulled flag: the first column of this query with the id is 'S'; empty: never annulled.
    virtual QString consulta_anulado() const = 0;
    // The job title ("Orden de compra No. " + prefix + number ...).
    virtual QString titulo() const = 0;
    // The report's title as it prints, when it is another (empty: the job title).
    virtual QString titulo_informe() const { return {}; }
    virtual OpcionesMotor opciones() const;
    // The module whose "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO." counts
    // copies; empty: the member counts none.
    virtual QString modulo_copias() const { return {}; }
    // The module whose "PREVISUALIZAR IMPRESION DE DOCUMENTOS" offers the print options (empty:
    // the program's own).
    virtual QString modulo_vista() const { return {}; }
    virtual QString nombre_copia();
    // The layout's type and prefix (the document's type and the rows' PREF).
    virtual int tipo_formato() const { return m_tipo; }
    virtual QString prefijo_formato() const { return prefijo(); }
    // The runs of a command: one run over the loaded rows into archivo_pdf; the order prints one
    // per warehouse.
    virtual void corra_comando();
    // The last settings of a run's print step.
    virtual void ajuste(TrabajoImpresion &) const {}

    // A member's code table: item name, print-row column, kind.
    struct Columna
    {
        const char *nombre, *columna;
        Valor::Tipo tipo;
    };
    void cabeceras(std::initializer_list<Columna> tabla);
    void lineas(std::initializer_list<Columna> tabla);
    // A print-row amount in words (Tfdm.numero_a_letras); nothing when the column is empty.
    static Calculo en_letras(const QString &columna);
    // "TERCERO EMAIL" and "TERCERO CELULAR" of the rows' NIT.
    void vocabulario_tercero();

    // The article lookups of the line items ("ARTICULO BARRAS", "ARTICULO INVIMA" ...) on the
    // rows' ARTICULO and UNIDAD; riesgo is the expression that names the article's risk class.
    void vocabulario_articulo(const QString &riesgo);

    // Reads the annulled flag (called by the members when they load their rows).
    void lea_anulado();
    // Rows whose prefix column is PREFIJO: the family's PREF takes it, so the layout and the
    // shared items find it.
    void prefijo_de_columna(const QString &columna = QStringLiteral("PREFIJO"));
    // "LOGO COMPANIA" only in the logo step (Seccion::Logo), drawn once: the first page only.
    bool logo_solo_en_paso = false;
    // The caption of the print options dialog (empty: the report system's default).
    QString titulo_opciones;
    // One run over the rows loaded now; pdf empty: to the printer (or the setup dialog).
    TrabajoImpresion::Resultado corra(const QString &pdf);

private:
    bool m_anulado = false;
    QString m_copia;
    int m_paginas = 0, m_corridas = 0;
    bool m_impreso = false;
    QStringList m_archivos;
    SistemaReporte m_sistema;
};
