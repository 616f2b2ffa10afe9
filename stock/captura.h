#pragma once
// The capture engine of every stock document: the header and its nested lines held in memory
// (a master dataset with its detail) until the save applies their change log, the provisional
// row with id 0 and its recovery, prefix and number, date, warehouse and
// third party, the branch-filtered prefixes and warehouses, the frequent concepts and the leave
// rules. What differs per document kind comes in its Definicion; windows are views over it.

#include "platform/clientdataset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

struct DocumentoInventario;

class TCapturaDocumento
{
public:
    // The capture's own texts and keys; the rest comes from the kind's row in the registry.
    struct Definicion
    {
        int tipo = 0;                  // the kind (TfdmInv::documento)
        QString pregunta_recuperacion; // asked when a provisional row (id 0) exists
        // Configuration key (module, category, property) that makes the third party mandatory.
        QStringList clave_tercero_obligatorio;
        // A saved document's lines flagged annulled (the kind's annulled column 'S') are not read;
        // new lines still number after the highest stored one.
        bool solo_lineas_vigentes = false;
        // A taken number the user declines to consult puts the proposed number back (otherwise
        // the number empties).
        bool rechazo_devuelve_propuesto = false;
    };

    explicit TCapturaDocumento(Definicion definicion);

    const Definicion &definicion() const { return m_def; }
    const DocumentoInventario &documento() const { return *m_documento; }

    // Opens the document: warehouses, prefixes and concepts of the user's branch, then the
    // provisional row (recovered or removed) or a new header. False: no prefix, close.
    bool abra();

    // The header row and its lines, in memory until the save applies them. Values the kind's
    // tables do not hold are kept in working fields of their own, which are never written.
    ClientDataSet cabecera, detalle;
    // The kind's second nested set (DocumentoInventario::anexo), open only when it has one.
    ClientDataSet anexo;
    QList<QVariantMap> filas_anexo() const;
    void agregue_anexo(const QVariantMap &fila); // stored after the others
    int contador_anexo = 0;
    QVariantMap encabezado() const; // the header's values that are set
    QVariant valor(const QString &campo) const;
    // Writes a header field (a name the header does not have is a program error).
    void asigne(const QString &campo, const QVariant &valor);
    // The stored lines, each as its values that are set; a line open in the grid is not among
    // them until it is posted.
    QList<QVariantMap> lineas() const;
    int num_lineas() const { return detalle.active() ? detalle.recordCount() : 0; }
    QVariantMap linea(int fila) const;
    void agregue_linea(const QVariantMap &linea); // stored after the others
    void escriba_linea(int fila, const QVariantMap &linea);
    void elimine_linea(int fila);
    void elimine_lineas();
    // Every value of `valores` into the row the dataset edits or inserts (others empty).
    static void copie(ClientDataSet &ds, const QVariantMap &valores);
    // Serial rows of the document (SERIALES_DOCUMENTO columns), every line's together.
    QList<QVariantMap> seriales;
    bool recuperado() const { return m_recuperado; }
    // Line a refused save points at (the window moves its cursor there and clears it); -1 none.
    int fila_senalada = -1;

    // New header with its defaults; clears lines and counters.
    void nuevo();
    // A saved document under its id, for a view that changes it: its header and lines, the lists
    // its lines are checked against, and the line and second-set counters after their largest
    // items. False when there is no such document.
    bool abra_guardado(qint64 id);

    // The lists the header chooses from (rows of PREFIJOS, BODEGA, CONCEPTOS_FRECUENTES).
    QList<QVariantMap> prefijos, bodegas;
    QStringList conceptos;
    bool prefijo_habilitado() const { return prefijos.size() >= 2; }
    bool numero_solo_lectura() const { return m_numeroSoloLectura; }
    QString bodega_predeterminada() const { return m_bodegaPredet; }
    bool existe_bodega(const QString &codigo) const;
    void refresque_listas();

    // Activation: refreshes the lists and takes the third party chosen in the third-party list;
    // the kind takes its own hand-overs after it.
    void active();

    // A serial typed on row `fila` of `seriales`: kept when the check accepts it, emptied after
    // the refusal message otherwise.
    bool asigne_serial(int fila, const QString &serial);
    // "F5:Continua" of the serials box: rows `filas` walked in turn; an empty serial, or one the
    // rules refuse again (cleared), stops the walk with its message (false).
    bool revise_seriales(const QList<int> &filas);
    // Whether serial row `serial` enters stock (its SEDO_ENTRADA, else the kind's direction).
    bool entra(const QVariantMap &serial) const;

    // Field changes, each with its rule.
    void aplique_prefijo(const QString &prefijo);
    // Pads a short number, checks a full one; false when the typed number was refused (emptied).
    bool cambie_numero(const QString &texto);
    void cambie_fecha(QDate fecha);
    // An unknown NIT is reported and stays.
    void cambie_nit(const QString &nit);
    // Checks before the header is posted (the kind's own, then the mandatory third party).
    bool valide_encabezado();
    std::function<bool()> revise_encabezado;

    // Called with the id of a saved document the user chose to consult from the number check.
    std::function<void(const QString &id)> consultar;

    // The Esc rules: outside the lines the window may close when there are no lines or the user
    // accepts losing them; inside the line grid only when the line is not being edited.
    bool puede_salir(bool en_lineas, bool linea_en_edicion);

    int contador_lineas = 0;
    // A save took the document's id and has not written it yet: lines reached are read again.
    bool revalidar = false;
    int siguiente_item() { return ++contador_lineas; }

private:
    void cuente_lineas_guardadas(qint64 id);
    Definicion m_def;
    const DocumentoInventario *m_documento;
    bool m_recuperado = false;
    bool m_preparado = false;
    void abra_datos(int id);
    bool m_numeroSoloLectura = false;
    QString m_bodegaPredet;
    QString filtro_sucursal() const;
    void lea_prefijos();
    void lea_bodegas();
    void lea_conceptos();
    const QVariantMap *prefijo(const QString &p) const;
};
