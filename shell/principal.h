#pragma once
// The rules of the main window: the run values read from the command line and the databases,
// the application folder and database location, the start-up, the batch plans and the close.
// The window (Tfprincipal) shows what this class decides.

#include "platform/fbconnection.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class Tprincipal
{
public:
    explicit Tprincipal(QStringList argumentos);
    ~Tprincipal();

    // The program's version as the about box and the printed catalogs show it.
    static QString version_programa() { return QStringLiteral("2026"); }

    QStringList argumentos; // argument 0 is the program

    QString codigo_usuario;
    QString codigo_compania;
    QString clave_bd;
    QString ubicacion_argumento;
    QString separador = QStringLiteral("/");
    bool es_administrador = false;
    QString nit_compania, nombre_compania, direccion_compania, telefonos_compania, encabezado_compania;
    QByteArray logo_compania;
    QString codigo_vendedor;
    bool primera_activacion = true;

    // What the top and status panels show after the start-up.
    QString texto_revision = QStringLiteral("Rev2: 2026/08/29 BD: ");
    QString texto_usuario;
    QString texto_compania;
    QString texto_nombre_compania;
    bool agencia_visible = false;
    QString texto_agencia;
    bool produccion_visible = false;

    // The application folder: the "Directorio" setting; shows the missing-key message.
    QString Diraplicacion();
    // The same without the message (for the error log, which must not raise another box).
    QString Diraplicacion_silenciosa() const;
    // The database location: argument 5, else "conexion.cfg" without its last two characters.
    QString ubicaciondb();
    // Database string of another company: the value itself when it holds ":", else the
    // location's datos folder.
    QString base_compania(const QString &codigo);

    // Unscrambles the password argument with the three key values.
    static QByteArray desofusque(const QByteArray &texto, int k1, int k2, int k3);
    // The database password the command line's argument gives: the administrator key as it
    // stands, else the argument unscrambled with the installation's key values.
    static QString clave_de_argumento(const QString &argumento);

    // Begins attaching the two databases of the command line (user, company, password and
    // location) in threads of their own while the program builds its window; arranque() takes
    // them. Nothing is begun when the command line or the location does not name them: the
    // start then reports it as always.
    static void anticipe_conexiones(const QStringList &argumentos, FbConnection::Anticipadas &a);

    enum class Resultado { Exito, Fallo, Error };
    // Steps of the first activation up to the user's branch. Error: an error was reported
    // while starting (a connection, a conversion); the start-up ends there.
    Resultado arranque();

    // Batch code of argument 7 (empty: none). Throws AppError when it is not an integer.
    std::optional<int> codigo_lote() const;

    // What a batch code does: the window, its access option, its fields, the action and
    // whether the program ends after it.
    struct PlanLote
    {
        int codigo = 0;
        int opcion = 0;
        QString clase;
        QString titulo;
        QVariantMap campos;   // property name -> value, set on the window before the action
        QString accion;       // method invoked on the window
        bool termina = true;  // the main window closes afterwards
    };
    // Codes not in the table give nothing. Date arguments that are not dates throw AppError.
    static std::optional<PlanLote> plan_lote(int codigo, const QStringList &argumentos, const QDate &hoy);

    // Close of the main window: clears today's FECCON of the user.
    void cierre();

    // TfdmArt connects its second-company connection when the start-up asks for it.
    static inline std::function<void(const QString &base)> conectar_compania2;

private:
    QString m_dirCache;
};

extern Tprincipal *principal;

// Settings of the installation that replace built-in values.
namespace Instalacion {
QString clave_administrador(); // the database server's default administrator password
int clave_k(int i);            // the unscrambling key values 1..3
} // namespace Instalacion
