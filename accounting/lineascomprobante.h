#pragma once
// Rules of the lines of one book of an accounting voucher (local chart or NIIF chart): the item
// counter, the remembered concept and reference, the default third party, the checks of account,
// third party, centre and category with their names and balances, the withholding arithmetic,
// debit/credit exclusivity, the balancing suggestion, the totals, the column rules and the checks
// made when a line is posted. The voucher entry form and the voucher editor keep one per book;
// the posting review uses the same rules over its pending lines with its own policy.

#include "platform/clientdataset.h"

#include <QString>
#include <functional>

class Tlineascomprobante
{
public:
    // Columns of the lines: the voucher's (CODE_*) or the pending posting's (CNDE_*).
    struct Campos
    {
        QString item, cuenta, tercero, proyecto, centro, concepto, categoria, referencia, base, porc, debito, credito,
            descontable, articulo;
    };
    static const Campos &campos_comprobante();
    static const Campos &campos_contabilizacion();

    // What the posting review does differently from the voucher forms.
    struct Politica
    {
        // Computed amounts: rounded to 10^n, exact halves to even (n from the configuration);
        // the review rounds to cents, an exact half up.
        bool centavos = false;
        // A line with an account must carry a debit or a credit (the review).
        bool exige_valor = false;
        // A line with an amount but no account is refused rather than dropped (the review).
        bool valor_sin_cuenta = false;
    };

    Tlineascomprobante(ClientDataSet &lineas, bool niif);
    Tlineascomprobante(ClientDataSet &lineas, bool niif, const Campos &campos, const Politica &politica);

    ClientDataSet &ds;
    const bool niif;
    const Campos c;
    Politica politica;

    // Last item given; a new line gets the next one.
    int contador = 0;
    QString concepto_recordado, referencia_recordada;
    QString tercero_defecto;
    // Local book of the entry form: the header's third party stays the default unless empty.
    bool tercero_de_linea = true;

    // Configuration read when the form opens.
    int potencia = 0;                  // "REDONDEO AL MULTIPLO DE DIEZ EN COMPROBANTES"
    bool mostrar_saldos = false;       // "MOSTRAR SALDO POR CUENTA Y POR TERCERO AL DIGITAR MOVIMIENTOS"
    bool inhabilitar_porcentaje = false;
    bool filtrar_centros = false;
    void lea_configuracion();

    // Year ('yyyy') and period (1..13) of the balance procedures.
    QString ano;
    int periodo = 1;

    // Header values new lines and empty cells take.
    std::function<QString()> concepto_encabezado, referencia_encabezado, descontable_encabezado;

    // Boxes under the grid.
    QString nombre_cuenta, nombre_tercero, nombre_proyecto, nombre_centro;
    QString saldo_cuenta, saldo_tercero, saldo_centro;

    // Side panel shown after the account column.
    enum class Panel { Ninguno, Articulo, Activo, Cartera };
    Panel panel = Panel::Ninguno;
    QString descripcion_articulo;

    // A grid is being edited (or the header was posted): moving to a line validates it again.
    bool validar_al_moverse = false;

    // ---- operations of the forms ----
    bool nueva_linea();
    // Field rules; installed on the dataset's onFieldChange.
    void campo_cambiado(const QString &campo);
    // Column rules by position (0 account .. 11 discountable).
    bool columna_solo_lectura(int columna);
    void salga_columna(int columna);
    // Line posting checks; installed as the dataset's beforePost.
    bool valide_linea();
    void movido_a_linea();
    void sugiera_db_cr();
    // Sums of the book, the line being inserted included, in cents.
    void sumas(double &debitos, double &creditos) const;
    bool cuadrado() const;
    // Posts the pending line when it has an account, discards it otherwise; false when refused.
    bool poste_pendiente();
    bool vacio() const;

    // Opens the pickers by class name (the form takes their choice at activation).
    static bool abra_ventana(const QString &clase);
    // Opens the new third party window on a NIT that was not found; it hands the NIT back once saved.
    static bool cree_tercero(const QString &nit);

    // ---- shared arithmetic ----
    // x rounded to a multiple of 10^n, exact halves to the even multiple.
    static double redondee(double x, int n);
    static double centavos(double x);
    // Withholding: base > 0 gives a debit, base < 0 a credit; false when nothing changes.
    static bool retencion(double base, double porc, const std::function<double(double)> &redondeo, double &debito,
                          double &credito);
    static QString nombre_tercero_de(const QString &nit);
    static QString moneda(double v);

    // Account attributes of the book's chart; empty when the account is unknown.
    struct Atributos
    {
        bool existe = false;
        QString tercero, centro, retencion, tipo;
        double basemin = 0, porc = 0;
    };
    Atributos atributos(const QString &cuenta) const;

private:
    bool editando() const;
    void ponga(const QString &campo, const QVariant &v);
    double num(const QString &campo) const;
    void valide_cuenta(bool enCambio);
    void valide_tercero();
    void valide_centro();
    void calcule();
    double redondeo(double x) const;
    void detenga(const QString &mensaje);
    QString saldo(const QString &sql, const QVariantList &p) const;

    bool m_enCambio = false;
};
