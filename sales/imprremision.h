#pragma once
// The customer-remission print (type 32) on the layout print engine: the rows of impr_remision
// (by group and description when so configured) with their calculated columns and sums, the
// header and line items as tables (the article's items are the order's), the copies of a press
// with their audit row (232) and no copy count, the second printer, what follows a press (the
// pending delivery and the article labels), and the remission's PDF for its deliveries by
// e-mail, notice and messaging gateway.

#include "printing/formato.h"
#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"
#include "sales/entregaventa.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class FbConnection;

class ImprRemision : public ImpresionDocumento, public EntregaVenta
{
public:
    // Its figures add up as every sales and purchase print's do.
    CifrasImpresion cifras() const override { return cifras_comerciales(); }
    ImprRemision(FbConnection &conn, qint64 id);

    bool imprimir_ceros = false;
    bool observaciones_memo = false;
    bool previsualizar = false;
    bool notificar = false;
    bool rotulos_automaticos = false;
    int copias_predeterminadas = 1;
    QString carpeta;

    bool formato_base = false; // F10: the layouts of prefix "0000" from then on
    std::function<void(SistemaReporte &)> preparar;

    // Settings, annulled flag, print rows; false after the message when there is no remission.
    bool abra();
    bool anulado() const { return m_anulado; }
    QString prefijo() const;
    QString numero() const;
    double total() const;
    // The remission left quantities of a pending delivery: "Imprimir pendiente por entregar"
    // is offered and ticked.
    bool hay_pendiente() const { return m_hay_pendiente; }

    // What a press leaves to follow it.
    struct Seguimiento
    {
        qint64 pendiente = 0;  // the pending delivery to print (0: none)
        QString fecha_pendiente; // its cut-off: the remission's date, "yyyy/MM/dd"
        bool rotulos = false;  // the labels of the marked articles
        QString texto_rotulo;  // prefix + number, a blank and the customer's name
    };
    struct Resultado
    {
        int renderizaciones = 0;
        int auditadas = 0;
        bool cerrar = false;
        QList<Seguimiento> seguimientos; // one per printed copy
    };
    // A press with that many copies; `pendiente`: ckpend is ticked. `tras_copia` runs after each
    // printed copy with what follows it, before the next copy prints.
    // With a file, the deliveries' run renders every copy to it and leaves the form open.
    Resultado imprima(int copias, bool pendiente, const std::function<void(const Seguimiento &)> &tras_copia = {},
                      const QString &pdf = QString());
    Seguimiento seguimiento(bool pendiente) const;
    // The deliveries' PDF is the print run itself, with the form's fields below: its copies, each
    // audited, the second printer's rendering and each copy's follow-ups.
    bool imprima_pdf(const QString &archivo) override;
    int copias = 1;                 // the copies field
    bool pendiente = false;         // ckpend shown and ticked
    std::function<void(const Seguimiento &)> tras_copia;
    // Application folder + "\Remision No " + prefix + number + ".PDF".
    QString archivo_pdf() const;

    ReglasEntrega reglas() const override;

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    // Its own detail names: each row asks detalle().
    ItemDetalle resuelva_detalle(const QString &nombre) override { return VocabularioDocumento::resuelva_detalle(nombre); }
    OpcionesMotor opciones() const;

    static QStringList nombres_encabezado();
    static QStringList nombres_detalle();

    struct Sumas
    {
        double cant = 0, princ = 0, alter = 0, consumo = 0, dtoit = 0, volumen = 0, peso = 0;
    };
    const Sumas &sumas() const { return m_sumas; }

private:
    void calcule();
    TrabajoImpresion::Resultado rendere(bool segunda, const QString &pdf);
    QString prefijo_formato() const;
    QString facturacion(const char *categoria, const char *propiedad) const;

    bool m_anulado = false, m_hay_pendiente = false;
    std::optional<Formato> m_formato;
    Sumas m_sumas;
};
