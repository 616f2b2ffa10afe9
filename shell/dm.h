#pragma once
// Main data module: the connections of the run, the configuration, access rights and the
// error translator. One global instance, fdm, created first and alive for the whole run.

#include "platform/fbconnection.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ClientDataSet;

class Tfdm : public QObject
{
    Q_OBJECT
public:
    Tfdm();
    ~Tfdm() override;

    // Connections: company database, general database, copies to related companies.
    FbConnection Velmora{QStringLiteral("Velmora")};
    FbConnection ConGeneral{QStringLiteral("ConGeneral")};
    FbConnection ConReplica{QStringLiteral("ConReplica")};

    // Run values.
    QString modulo = QStringLiteral("INVENTARIO");
    QString ano_actual;
    short mes_actual = 0;
    QString usuario;
    QString nombre_usuario;
    int sucursal = 0;
    int duracion_busqueda = 0;
    QString color_ventana;
    QString color_principal;
    QStringList nombres_periodo; // 1..14 ("Enero" .. "Cierre"); index 0 unused
    int registros_paquete = 1000;
    bool consulta_silenciosa = false;

    // Hand-over fields of the posting review and the pickers.
    int tipo_contabiliza = 0;             // document type to review
    int id_contabiliza = 0;               // document id to review
    bool mostrar_contabilizacion = false; // the posting asked for a review
    bool seleccion_modal = false;         // the next picker is opened modally
    bool modo_mantenimiento = false;      // the next list opens for maintenance
    QString id_interfaz;                  // interface the edit form opens

    // Configuration store.
    QString configuracion(const QString &modulo, const QString &categoria, const QString &propiedad);
    void cargue_configuracion();
    bool configuracion_cargada() const { return m_configCargada; }

    // Access rights.
    bool valide_acceso(const QString &modulo, int opcion);
    bool acceso_editacomproba(const QString &usuario, const QString &modulo, int opcion);
    QString valide_usuario(const QString &codigo);

    // Data-access wiring and the error translator.
    void ConfigurarProviders(QObject *owner);
    // A provider's update error (apply of a dataset's changes).
    void ManejarError(ClientDataSet &dataset, const DbError &error);
    // Any other error: the sender's message.
    void ManejarError(const QString &mensaje);
    void ManejarClientError(ClientDataSet &dataset, const QString &mensaje);
    void ENoManejada(const std::exception &error);
    // The text shown for a raw message M: provider errors (dataset given, proveedor set),
    // client dataset errors (dataset given) and other errors.
    QString traduzca_error(const QString &M, ClientDataSet *dataset, bool proveedor);

    // Text escapes for XML, JSON and the clipboard.
    static QString Htmlencode(const QString &texto);
    static QString Htmldecode(const QString &texto);

    // Names shown for columns (NOMBRES_CAMPOS, else the column name).
    QString nombre_campo(const QString &nombre);

    // Status bar: plain text, and a red timed warning.
    void mostrar_barra(const QString &texto);
    void mostrar_advertencia(const QString &texto);

    // Set by the main window; without it the texts go nowhere (tests, batch runs).
    std::function<void(const QString &)> barra_estado;
    std::function<void(const QString &)> advertencia;
    // Shows the translated text T of the raw message M modally (the error window); without it
    // the dialog service shows T.
    std::function<void(const QString &T, const QString &M)> mostrar_menserror;

    static QString aviso_solicitando() { return QStringLiteral("Solicitando información. Espere un momento..."); }

private:
    QHash<QString, QString> m_config;
    bool m_configCargada = false;
    QHash<QString, QString> m_nombresCampos;
    bool m_nombresCargados = false;
};

extern Tfdm *fdm;

// Integer conversion with the platform's rule: anything but an optional sign and digits is a
// conversion error (AppError) that reaches the error translator.
int texto_a_entero(const QString &texto);
