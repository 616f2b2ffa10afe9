#pragma once
// The production data module: the hand-over fields between the production windows, the choice
// of a production accounting interface and the resource-availability checks, each of which
// keeps its own working set of rows in PROD_PLANPROD_CONSOLIDADO until its next call or the end
// of the run. One global instance, fdmpro.

#include <QDate>
#include <QObject>
#include <QString>
#include <optional>

class Tfdmpro : public QObject
{
    Q_OBJECT
public:
    Tfdmpro();
    ~Tfdmpro() override;

    QString id_orden_impr;     // order the production-order prints read
    QString id_recurso_humano; // profile chosen in the human-resource profile search
    // Labour profile (PRRH_ID) picked in the profiles search or opened for change there; the
    // composition window takes it on its next activation.
    QString perfil_seleccionado;
    QString consecutivo_disponibilidad, consecutivo_disponibilidad_grilla; // working sets

    // Interface (INTERFAZ_PRODUCCION) to post a document of the type and prefix with. None
    // defined: the message and no value, which stops the caller's save. Otherwise 0 when
    // `elegir` is false or the chooser was left without a choice, else the chosen id.
    std::optional<int> abre_interfaz(int tipo, const QString &prefijo, bool elegir);

    // Whether the article may be programmed for the quantity at the date: false only when a
    // resource is short and "ACCION A TOMAR SI EL RECURSO ES INSUFICIENTE" is "PROHIBIR".
    bool recurso_insuficiente(const QString &articulo, const QString &unidad, const QDate &fecha, double cantidad);
    // The same for line-by-line use in a grid: its own working set, the date in its messages.
    bool recurso_insuficiente_grilla(const QString &articulo, const QString &unidad, const QDate &fecha,
                                     double cantidad);

private:
    bool revise_recursos(QString &consecutivo, bool grilla, const QString &articulo, const QString &unidad,
                         const QDate &fecha, double cantidad);
    static void borre_trabajo(const QString &consecutivo);
};

extern Tfdmpro *fdmpro;
