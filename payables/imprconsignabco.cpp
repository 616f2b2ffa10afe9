/*
 * Prints a bank deposit and registers its print window for type 71. cargue loads the deposit rows,
 * adds up their amounts and then reads the voucher lines; the TOTAL item shows that sum. The
 * remaining methods narrow the shared purchase print to what a deposit shows: its own engine
 * variant, upright paper, and several header items left blank.
 */
#include "payables/imprconsignabco.h"

#include "platform/fbconnection.h"
#include "printing/variantesmotor.h"
#include "shell/tipodocumento.h"

namespace {
// The bank deposit's print window.
const bool fila_consignacion = [] {
    // Runs during static initialisation, through the initialiser of a constant whose value is not
    // otherwise used. Removing that constant would also remove the registration.
    TipoDocumento t;
    t.tipo = 71;
    t.ventana_impresion = QStringLiteral("Tfimprconsignabco");
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

ImprConsignaBco::ImprConsignaBco(FbConnection &conn, qint64 id) : ImpresionCompras(conn, 71, id)
{
    const auto T = Valor::Texto, N = Valor::Numero;
    cabeceras({
        {"FECHA LETRAS", "FECHA", T}, {"CONCEPTO", "CONCEPTO", T}, {"TITULAR", "TITULAR", T},
        {"NUMERO CTA", "NROCUENTA", T}, {"CODIGO BANCO", "CODBANCO", T}, {"BANCO", "NOMBANCO", T},
        {"CODIGO CTA", "CODCUENTA", T}, {"TOTAL FORMA PAGO 1", "TOTALFORMA1", N}, {"TOTAL FORMA PAGO 2", "TOTALFORMA2", N},
        {"TOTAL FORMA PAGO 3", "TOTALFORMA3", N}, {"TOTAL FORMA PAGO 4", "TOTALFORMA4", N},
    });
    cabecera(QStringLiteral("NUMERO BARRAS"), [](const FilaImpresion &f) {
        return Valor::txt(QLatin1Char('*') + texto(f.value(QStringLiteral("NUMERO"))) + QLatin1Char('*'));
    });
    // The deposit's total; the engine moves it down with the item lines of the last page.
    cabecera(QStringLiteral("TOTAL"), [this](const FilaImpresion &) { return Valor::numero(m_sumMonto); });
    // DET_MONTO, shown here as MONTO PAGO, is also the column cargue adds up for TOTAL, so the two
    // must keep the same source.
    lineas({
        {"FORMA PAGO", "FORPAGO", T},     {"CODIGO BANCO CHEQUE", "DET_CODBCO", T}, {"CUENTA CHEQUE", "DET_CUENTA", T},
        {"NUMERO CHEQUE", "DET_NUMERO", T}, {"FECHA PAGO", "DET_FECHA", T},        {"NUMERO RECIBO", "DET_RDC", T},
        {"MONTO PAGO", "DET_MONTO", N},
    });
}

QString ImprConsignaBco::consulta_anulado() const
{
    return QStringLiteral("SELECT CONS_ANULADO FROM CONSIGNA WHERE CONS_ID = ?");
}

QString ImprConsignaBco::titulo() const
{
    return QStringLiteral("Consignación  No. ") + prefijo() + numero_documento();
}

OpcionesMotor ImprConsignaBco::opciones() const
{
    return VariantesMotor::consignacion();
}

void ImprConsignaBco::ajuste(TrabajoImpresion &t) const
{
    // The deposit prints upright whatever the layout says, and its setup dialog keeps the report
    // system's own caption.
    auto previo = t.preparar;
    // The earlier callback is captured by value, because t.preparar is being replaced and would
    // otherwise be lost. It is called after the two settings, and only if there was one.
    t.preparar = [previo](SistemaReporte &s) {
        s.horizontal = false;
        s.titulo_configuracion = QStringLiteral("Output Options");
        if (previo) previo(s);
    };
}

void ImprConsignaBco::cargue()
{
    lea_anulado();
    lea_filas(QStringLiteral("SELECT * FROM IMPR_CONSIGNA(?)"), {m_id});
    // Reset first, so loading again does not add to the old total. Rows of 100 and 250 give 350.
    // The TOTAL item reads this member when it prints, which is why it could be registered before
    // any data existed.
    m_sumMonto = 0;
    for (int i = 0; i < m_lineas; ++i) m_sumMonto += numero(m_filas.at(i), QStringLiteral("DET_MONTO"));
    lea_contables();
}

Valor ImprConsignaBco::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    // The deposit prints no logo and no copy name.
    if (nombre == QLatin1String("LOGO COMPANIA") || nombre == QLatin1String("NOMBRE COPIA") ||
        nombre == QLatin1String("NUMERO COMPLETO BARRAS") || nombre == QLatin1String("PAGINAS TOTALES") ||
        nombre == QLatin1String("NUMERO PAGINA"))
        return Valor::nada();
    // Besides the logo and copy name, the full barcode number and both page counters are blank on
    // a deposit; every other name goes to the base class.
    return ImpresionCompras::encabezado(nombre, c);
}

