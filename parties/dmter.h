#pragma once
// Data module of third parties: one place to ask about a third party by its tax id (NIT):
// existence, names per role and state, customer and supplier withholding data, credit limit,
// overdue balance and the check digit; and the hand-over fields between the windows.

#include "parties/campo.h"

#include <QDate>
#include <QObject>
#include <QString>

class Tfdmter : public QObject
{
    Q_OBJECT
public:
    Tfdmter();
    ~Tfdmter() override;

    // ---- hand-over fields (the window that reads one clears it) ----
    QString nit_seleccionado;
    QString nombre_seleccionado;
    QString nit_consulta;
    bool seleccionar_articulo = false; // the sales per article open as an article picker
    QString vendedor_seleccionado;
    QString zona_seleccionada;
    QString ciudad_seleccionada;
    QString cobrador_seleccionado;
    QString codigo_vendedor, codigo_cobrador; // the salesperson or collector whose commissions open
    bool notas_desde_cartera = false;
    QString nota_seleccionada;
    QString sucursal_documentos;
    QString sucursal_historia;
    QString redencion_seleccionada;
    bool mandante_elegido = false;
    QString id_documento_85, id_documento_86, id_documento_88, id_documento_89;

    // Text of the shared lists; each window opens its own dataset over them.
    static QString sql_tercero() { return QStringLiteral("SELECT * FROM TERCEROS WHERE TERC_NIT = :NIT"); }
    static QString sql_ciudades() { return QStringLiteral("SELECT * FROM CIUDADES ORDER BY CIUD_NOM"); }
    static QString sql_paises() { return QStringLiteral("SELECT * FROM PAISES ORDER BY PAIS_NOM"); }
    static QString sql_tipoid() { return QStringLiteral("SELECT * FROM TIPO_ID"); }

    // ---- existence and names ----
    bool existe_nit(const QString &nit);
    QString nom_tercero(const QString &nit);
    // The name of a third party in any state; empty when there is none.
    static QString nombre_tercero(const QString &nit);
    // E-mail, contact and name of a third party (empty when there is none).
    struct Contacto
    {
        QString correo, contacto, nombre;
    };
    static Contacto contacto_tercero(const QString &nit);
    QString nombre_proveedor(const QString &nit);
    QString valide_proveedor(const QString &nit);
    QString nombre_cliente(const QString &nit);
    QString valide_solocliente(const QString &nit);
    QString nombre_empleado(const QString &nit);
    bool valide_conductor(const QString &nit);
    QString nombre_conductor(const QString &nit);
    // A salesperson's or collector's name by its code; with a branch, only those of that branch
    // or of none. Empty when there is none.
    QString nombre_vendedor(const QString &codigo, int sucursal = 0);
    QString nombre_cobrador(const QString &codigo, int sucursal = 0);
    int cobrador_cliente(const QString &nit);
    bool valide_tercero(const QString &nit);

    // ---- validations that write the caller's fields ----
    static QString inactivo() { return QStringLiteral("**__INACTIVO__**"); }
    QString valide_cliente(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rteiva,
                           const CampoSalida &rteica, const CampoSalida &rtcree, const CampoSalida &vendedor);
    QString valide_cliente_fac(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rteiva,
                               const CampoSalida &rteica, const CampoSalida &rtcree, const CampoSalida &vendedor);
    QString valide_clientCartera(const QString &nit, const CampoSalida &cobrador);
    QString valide_retenCartera(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rtcree,
                                const CampoSalida &rteiva, const CampoSalida &rteica, const CampoSalida &cobrador);
    QString valide_proveedor_ret(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rteiva,
                                 const CampoSalida &rteica, const CampoSalida &rtcree, const CampoSalida &simplificado);
    QString valide_retenciones(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rtcree,
                               const CampoSalida &rteiva, const CampoSalida &rteica);

    // ---- amounts (four decimals; 0 when there is no row) ----
    double base_rtfte(const QString &nit);
    double base_rtiva(const QString &nit);
    double base_rtica(const QString &nit);
    double base_rtfte_cli(const QString &nit);
    double base_rtiva_cli(const QString &nit);
    double descuento_max(const QString &nit);
    double cupo_credito(const QString &nit);
    double cartera_vencida_cliente(const QString &nit, const QDate &fecha);
    double precio_proveedor(const QString &a, const QString &b, const QString &c, const QDate &fecha, double cantidad,
                            int entero);
    double precio_proveedor_escala(const QString &a, const QString &b, const QString &c, const QDate &fecha,
                                   double cantidad, int entero);

    // Check digit of a NIT (modulo 11). Anything but digits, or more than fifteen of them, is a
    // conversion error (AppError); an empty NIT gives 0.
    static int dv(const QString &nit);
    // Why a NIT has no check digit (longer than 15 digits, not only digits); empty when it has one.
    static QString revise_nit(const QString &nit);

private:
    QString valide_cliente_estado(const QString &nit, bool soloActivo, const CampoSalida &rtefte,
                                  const CampoSalida &rteiva, const CampoSalida &rteica, const CampoSalida &rtcree,
                                  const CampoSalida &vendedor);
    double monto(const QString &sql, const QString &nit);
    double costo(const QString &procedimiento, const QString &a, const QString &b, const QString &c,
                 const QDate &fecha, double cantidad, int entero);
    QString texto(const QString &sql, const QString &nit);
};

extern Tfdmter *fdmter;

// Module whose access options the third-party windows check: the running module, with "CAJA"
// standing in for "C. X PAGAR".
QString modulo_acceso_terceros();
