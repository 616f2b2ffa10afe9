#pragma once
// Loyalty points of customers and salespeople: the rule grids (prizes, article factors, special
// days, concept factors), the ledgers with their balances and the initial-points import, the
// points reports, and the redemptions (new, search, consult, print). The database writes the
// points a document earns and a redemption uses; the program reads the balances it computes.

#include "platform/clientdataset.h"
#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class CatalogoGrilla;
class FbConnection;

namespace Puntos {

enum class Quien { Cliente, Vendedor };

// The rule grids: a new prize starts active; article factors in code order; a special day takes
// the next number after the largest stored (numbers of dropped rows are not reused) and is
// dropped without its start date; concept factors dropped without their code.
CatalogoGrilla *premios(QObject *parent = nullptr);
CatalogoGrilla *articulos(QObject *parent = nullptr);
CatalogoGrilla *dias_especiales(QObject *parent = nullptr);
CatalogoGrilla *factores_vendedor(QObject *parent = nullptr);
// The article's description shown beside its factor (empty when there is none).
QString descripcion_articulo(const QString &codigo);

// "Acceso no permitido. comuníquese con el administrador del sistema."
QString acceso_negado();
// The customer points' access checks: the option of the FACTURACION column when the running
// module is "FACTURACION", else that of "CARTERA".
bool acceso_cliente(int opcion_facturacion, int opcion_cartera);

// A customer's or a salesperson's ledger between two dates and the balance at the second.
class Libro : public QObject
{
    Q_OBJECT
public:
    Libro(Quien quien, const QString &codigo, QObject *parent = nullptr);
    Quien quien() const { return m_quien; }
    QString codigo() const { return m_codigo; }

    QDate desde, hasta;
    ClientDataSet movimientos;
    // Reads the rows of the period (`ordenado`: by date; else in the database's order).
    void lea(bool ordenado = true);
    // The balances at `hasta` (the salesperson's has no points to expire).
    void saldos();
    double acumulados = 0, por_vencer = 0;
    // The holder of the current row (the redemption takes the window's own: see codigo()).
    QString codigo_actual() const;

private:
    Quien m_quien;
    QString m_codigo;
};

// The initial points of a file: one record per line, fields split by commas, a double quote
// switching quoting; field 1 the customer's NIT (a salesperson's integer code), field 2 the
// points with "." as decimal separator. A line with an empty first field writes nothing; each
// other line writes one ledger row of type 31 at `fecha`, sent at once; a row the database
// refuses is shown and skipped; a second field (a salesperson code) that is not a number stops the
// import with its message, keeping the rows written before.
struct Importacion
{
    int escritas = 0;
    int rechazadas = 0;
    bool detenida = false;
};
Importacion importe(Quien quien, const QByteArray &datos, const QDate &fecha, const std::function<void(int)> &progreso = {});
// The file named by the user: "Error al abrir el archivo, ..." when it cannot be read; at the end
// "Importación finalizada.". False when the file could not be read.
bool importe_archivo(Quien quien, const QString &archivo, const QDate &fecha, const std::function<void(int)> &progreso = {});

// The customers' points report: the rows of reporte_puntos ordered by NIT or by name.
struct RangoClientes
{
    QString desde, hasta; // both empty: "0" .. "zz"; an empty "Hasta:" takes "Desde:"
    QDate fecha1, fecha2;
    bool movimiento = false, sin_puntos = false, por_nombre = false;
};
QList<QVariantMap> reporte_clientes(const RangoClientes &r);
// Its statement and parameters, and the rows read into a dataset (the report panel's grid).
QPair<QString, QVariantList> sentencia_clientes(const RangoClientes &r);
void lea_reporte_clientes(ClientDataSet &ds, const RangoClientes &r);
// The salespeople's points report: both codes empty are 0 .. 99999; one empty is refused with
// the conversion message (`error`).
struct RangoVendedores
{
    QString desde, hasta;
    QDate fecha1, fecha2;
    bool detalle = false;
    QString titulo;
};
QList<QVariantMap> reporte_vendedores(const RangoVendedores &r, QString *error = nullptr);
QString titulo_vendedores(const RangoVendedores &r);
QString sin_datos_clientes();
QString sin_datos_vendedores();
// The report page of the built-in project (or of "Reportes\<archivo>" under "\facturacion\" of
// the application folder when there is one) drawn through the report system's setup dialog and
// preview; false when nothing was printed.
struct Informe
{
    QString archivo, informe;
    QHash<QString, QString> parametros;
    // Page changes of the salesperson report without detail.
    bool sin_detalle = false;
};
bool imprima(const Informe &i, const QList<QVariantMap> &filas, const std::function<void(class SistemaReporte &)> &preparar = {});

// The salesperson a user's reports are limited to (empty: none): "VER SOLO DOCUMENTOS DEL
// VENDEDOR ASIGNADO AL USUARIO EN LAS BUSQUEDAS Y REPORTES POR VENDEDOR" with a salesperson set.
QString vendedor_restringido();
// Every salesperson by name (the report's boxes); a prize's name.
QList<QVariantMap> vendedores_por_nombre();
QString nombre_premio(const QString &codigo);
// The report rows to a file of the chosen kind (its extension appended when the name lacks it),
// under the columns' titles; false with a message when it cannot be written.
bool exporte(const QList<QVariantMap> &filas, const QList<QPair<QString, QString>> &columnas, const QString &archivo,
             const QString &filtro_elegido);
QList<QPair<QString, QString>> columnas_clientes();
QList<QPair<QString, QString>> columnas_vendedores();

} // namespace Puntos

// A new redemption of points: a customer's for a prize of the plan (its number the type-81
// prefix's current one), or a salesperson's for a typed prize (the next number after the largest
// stored, taken again by the database at the save). One class, two definitions.
class RedencionPuntos : public QObject
{
    Q_OBJECT
public:
    RedencionPuntos(Puntos::Quien quien, const QString &codigo, QObject *parent = nullptr);
    Puntos::Quien quien() const { return m_quien; }

    ClientDataSet fila;
    // Active prizes (customers), filtered by the balance once the customer is known.
    QList<QVariantMap> premios;
    // The active salespeople, by name.
    QList<QVariantMap> vendedores;

    // True when a provisional row this user left (id 0) exists.
    bool hay_provisional() const { return m_provisional; }
    // Abort: deletes the provisional row this user left. Retry: it is edited on.
    void descarte_provisional();

    bool numero_bloqueado() const { return m_bloqueado; }
    double saldo() const { return m_saldo; }
    QString nombre_cliente() const { return m_nombre; }
    QString descripcion_articulo() const { return m_articulo; }
    bool articulo_habilitado() const { return m_habArticulo; }
    bool puntos_bloqueados() const { return m_puntosBloqueados; }
    QString grupo_premio() const { return m_grupo; }
    QString subgrupo_premio() const { return m_subgrupo; }

    // The customer: "" nothing; "?..." asks for the search (true); unknown: "Cliente no
    // encontrado." and the NIT cleared.
    bool cambie_cliente(const QString &nit);
    void cambie_premio(const QString &codigo);
    // The article handed out: shown when it belongs to the prize's group and subgroup, else
    // "El artículo indicado no pertenece al grupo " + group + "-" + subgroup (the code stays).
    void cambie_articulo(const QString &codigo);

    // F2: takes the id when it is 0 and sends the row; the id (0 when it failed; the error was
    // shown and the row stays for another F2).
    qint64 grabe();
    static QString pregunta_provisional();

private:
    void nueva();
    void lea_premios();

    Puntos::Quien m_quien;
    QString m_tabla, m_raiz;
    bool m_provisional = false, m_bloqueado = false, m_habArticulo = false, m_puntosBloqueados = false;
    double m_saldo = 0;
    QString m_nombre, m_articulo, m_grupo, m_subgrupo;
    QList<QVariantMap> m_todos;
};

// The redemptions' search: by number, date or holder's name, anywhere in the text or from it;
// the list newest first by the chosen column; F3 annuls a valid one, or deletes an annulled one
// for an administrator.
class BusquedaRedencion : public QObject
{
    Q_OBJECT
public:
    explicit BusquedaRedencion(Puntos::Quien quien, QObject *parent = nullptr);
    Puntos::Quien quien() const { return m_quien; }

    QString texto;
    int buscar_por = 2; // 0 number, 1 date, 2 holder
    bool cualquier_posicion = true;
    QString orden;      // a clicked column's field (empty: the search column)
    ClientDataSet lista;

    static QStringList columnas_busqueda(Puntos::Quien q);
    void busque();
    // The list of an activation: by date, newest first.
    void busque_por_fecha();
    qint64 id_actual() const;
    QString numero_actual() const;
    bool anulado_actual() const;
    enum class Paso { Nada, Anulado, Eliminado };
    Paso anule();
    // F4: the current id into the hand-over; false without one.
    bool consulte();

private:
    void abra(const QString &orden);
    Puntos::Quien m_quien;
};

// A stored redemption as its consult shows it.
struct ConsultaRedencion
{
    bool encontrada = false;
    QVariantMap fila;
    QString titular;  // customer's or salesperson's name
    QString registro; // "Registro: " + date - hour - user of its creation (customers)
    static ConsultaRedencion lea(Puntos::Quien q, qint64 id);
    static QString no_encontrada() { return QStringLiteral("No se encontró el documento de redención."); }
};

// The print of a redemption on the layout of type 81 and prefix "0000" (shared by both kinds):
// one header pass, the company row always, the annulled watermark; no copy is counted.
class ImprRedencion : public ImpresionDocumento
{
public:
    ImprRedencion(FbConnection &conn, Puntos::Quien quien, qint64 id);
    // The points it redeemed, as stored.
    CifrasImpresion cifras() const override
    {
        CifrasImpresion c;
        c.columnas = {{QStringLiteral("PUNTOS"), m_quien == Puntos::Quien::Cliente
                                                     ? QStringLiteral("SELECT PTRE_PUNTOS FROM PUNTOS_REDENCION WHERE PTRE_ID = ?")
                                                     : QStringLiteral("SELECT PTVR_PUNTOS FROM PUNTOS_VEND_REDENCION WHERE PTVR_ID = ?")}};
        return c;
    }
    void cargue();
    TrabajoImpresion::Resultado imprima();
    bool anulado() const { return m_anulado; }
    QString numero() const;

    QString carpeta;
    std::function<void(SistemaReporte &)> preparar;
    const SistemaReporte &sistema() const { return m_sistema; }

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;

private:
    void vocabulario();
    Puntos::Quien m_quien;
    bool m_anulado = false;
    SistemaReporte m_sistema;
};
