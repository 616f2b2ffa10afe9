#pragma once
// Prints of the customer application (43), the customer advance (45), the returned cheque (77)
// and the customer debit and credit notes (41, 42) on their layouts, members of the receivables
// print family: the document's print rows (the application's applied documents, its crosses as a
// second source; the cheque's and the notes' voucher lines of both books), the copy name, the
// annulled watermark and the copy count of a completed print; the notes also print their unique
// code and its QR, in the note's foreign currency or in pesos. The print windows take the id from
// the kind's print hand-over.

#include "einvoice/enviofe.h"
#include "einvoice/facturafe.h"
#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"
#include "printing/variantesmotor.h"

#include <functional>

class FbConnection;

namespace ImpresionCartera {
// What every receivables print sets on its run: the annulled watermark ("anulado.bmp" of the
// application folder, else the drawn stamp) and the setup dialog by the preview setting.
void disponga(TrabajoImpresion &t, bool anulado, const QString &carpeta);
} // namespace ImpresionCartera

class ImprCartera : public ImpresionDocumento
{
public:
    enum class Documento { Aplicacion, Anticipo, DevolucionCheque, NotaDebito, NotaCredito };
    ImprCartera(FbConnection &conn, Documento d, qint64 id);

    static int tipo_de(Documento d);
    // The window's caption and its label.
    static QString titulo(Documento d);
    static QString texto_listo(Documento d);

    // The rows, the crosses or voucher lines and the annulled mark; a note also its rate and, not
    // annulled, its unique code.
    void cargue();
    // The opening of the print form: cargue and, for a note, its electronic sending through the
    // frame of every electronic document under the note's family (sent once, while its code
    // column is empty); the code stored at this opening is the one printed.
    ResultadoFE abra();
    // The visible step of a sending (its text; empty when it ends).
    std::function<void(const QString &)> paso;
    // The family of a note's electronic sending; nullptr for the other documents.
    static const FamiliaFE *familia_de(Documento d);
    // F2: on the layout of the document's prefix (no fallback); a completed print counts a copy.
    TrabajoImpresion::Resultado imprima();

    // Run settings: the application folder ("anulado.bmp") and a hook on the report system.
    QString carpeta;
    std::function<void(SistemaReporte &)> preparar;

    // The notes: "Imprimir nota en moneda extranjera" (set by cargue for a note that names a
    // foreign currency and its rate; the print reads the note again in that currency or in pesos), the QR's lookup site
    // of the test environment, and the code a sending at this opening stored (printed in place of
    // the one read).
    bool moneda_extranjera = false;
    bool modo_pruebas = false;
    void tome_codigo(const QString &codigo) { m_codigo = codigo.trimmed(); }
    bool es_nota() const { return m_doc == Documento::NotaDebito || m_doc == Documento::NotaCredito; }
    bool extranjera() const { return m_extranjera; }
    QString codigo() const { return m_codigo; }
    QString texto_qr() const;

    Documento documento() const { return m_doc; }
    bool anulado() const { return m_anulado; }
    bool encontrado() const { return !m_filas.isEmpty(); }
    QString prefijo() const;
    QString numero_documento() const;
    const SistemaReporte &sistema() const { return m_sistema; }

private:
    void vocabulario();
    void vocabulario_nota();
    void lea_nota(bool extranjera);

    Documento m_doc;
    VariantesMotor::VarianteDocumento m_variante;
    int m_cruces = -1;
    bool m_anulado = false;
    bool m_extranjera = false;
    ComposicionFE::MonedaNotaFE m_moneda;
    FilaImpresion m_fila_qr; // the note's print row in the currency it is sent in
    QString m_codigo;
    QString m_copia;
    SistemaReporte m_sistema;
};
