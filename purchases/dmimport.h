#pragma once
// Imports data module: the hand-over fields between the import windows, the statements of the
// import invoice, its lines, its expenses and the import catalogs, the names of international
// carriers and customs deposits, and the postings of an import invoice (137) and of its closing
// (132). One global instance, fdmimport, created at start-up right after TfdmArt.

#include <QDate>
#include <QObject>
#include <QString>

struct ProcedimientoContable;

class Tfdmimport : public QObject
{
    Q_OBJECT
public:
    Tfdmimport();
    ~Tfdmimport() override;

    // ---- hand-over fields ----
    // FAPO_ID of the import invoice the consult shows: type 137's found-document slot, shared
    // with 132.
    static QString &id_factpro();
    QString id_factpro_imprimir; // the invoice the print form takes (and clears)
    QString tipo_gasto_elegido;  // TIGI_COD chosen in the expense types' catalog
    // The expense types' catalog opens as a picker (set by the opener, taken by the window).
    bool elegir_tipo_gasto = false;
    int deposito_encontrado = 0; // DETO_COD of the last deposit looked up (0: none)
    static QString &id_importacion(); // import file (133) or import-expense document (138)
    static QString &id_solicitud();   // import request (139)

    // ---- statements ----
    static QString sql_factura() { return QStringLiteral("SELECT * FROM FACTURA_PROFORMA WHERE FAPO_ID = :ID"); }
    static QString sql_lineas() { return QStringLiteral("SELECT * FROM FACTURA_PROFORMA_DET WHERE FAPO_ID = ? ORDER BY FPDE_ITEM"); }
    static QString sql_gastos() { return QStringLiteral("SELECT * FROM FACTURA_PROFORMA_GASTOS WHERE FAPO_ID = ? ORDER BY FPGA_ITEM"); }
    static QString sql_tipos_gasto() { return QStringLiteral("SELECT * FROM TIPO_GASTOS_IMPORTACION"); }
    static QString sql_monedas() { return QStringLiteral("SELECT * FROM TIPOS_MONEDA"); }
    static QString sql_tasas() { return QStringLiteral("SELECT * FROM TASA_CAMBIO_MONEDA"); }
    static QString sql_terminos() { return QStringLiteral("SELECT * FROM TERMINOS_COMERCIO_INT"); }
    static QString sql_formas_pago() { return QStringLiteral("SELECT * FROM FORMA_PAGOS"); }

    // Name of an active international carrier; empty when there is none.
    QString nombre_transportador(const QString &nit);
    // Name of a customs deposit's third party (empty when none); sets deposito_encontrado.
    QString nombre_deposito(int codigo);

    // Postings: the posting id, or 0 (errors are listed; Tfdm.mostrar_contabilizacion is set).
    // The invoice's local errors are read under 137, its NIIF errors under 1137; the closing's
    // under 137, and it has no NIIF step.
    int contabilice_facturai(int id, int interfaz, const QDate &fecha);
    int contabilice_cierrefaci(int id, int interfaz, const QDate &fecha);
    static const ProcedimientoContable &proc_facturai();
    static const ProcedimientoContable &proc_cierrefaci();
};

extern Tfdmimport *fdmimport;
