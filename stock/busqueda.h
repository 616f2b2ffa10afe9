#pragma once
// Search of saved stock documents: the list of a period composed from the typed text, the
// annulment (or an administrator's delete of an annulled document) with the user's reason in
// the audit row, the annulment of the copy in the stock company, and the hand-overs to the view,
// the cross references and the capture windows. One mechanism; each document kind is a
// definition plus, where it differs, an override.

#include "platform/clientdataset.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

struct DocumentoInventario;
class Tfdm;

class TBusquedaDocumento : public QObject
{
    Q_OBJECT
public:
    // The search's own texts and keys; tables, column stems, the view and its hand-over slot
    // and the queue letter come from the kind's row.
    struct Definicion
    {
        int tipo = 0;             // document type (prefixes, audit rows, cross references)
        QStringList buscar_por;   // columns of "Buscar por ", in the radio group's order
        int opcion_anular = 0;    // "INVENTARIO" option of the annulment
        QString nombre;           // "la entrada": ends the confirmations
        QString nombre_eliminar;  // "la entrada" in the delete confirmation

        // What the members differ by. The defaults are the stock documents' search.
        // A branch user's list: the branch's prefixes, also the branch-0 prefixes its capture
        // offers, those or a destination warehouse (`columna_destino`) of the branch or of
        // branch 0, or not limited by branch.
        enum class Sucursal { Prefijos, PrefijosYCero, PrefijoODestino, Todas };
        Sucursal sucursal = Sucursal::Prefijos;
        QString columna_destino;
        int opcion_abrir = 0;     // "INVENTARIO" option the window needs to open (0: none)
        bool con_bodega = true;   // without a branch: the documents joined with their warehouse
        bool periodo = true;      // the "Desde:" / "Hasta:" range limits the list
        QStringList columnas;     // header columns of the list (empty: the kind's own stems)
        QString orden;            // ordering clause (empty: newest date first, then highest id)
        int tope = 0;             // at most this many rows (0: all)
        bool anula_lineas = true; // the annulment flags the lines too (else the database does)
        // The reason written: the whole text of the box, or its first line.
        enum class Razon { Todo, PrimeraLinea };
        Razon razon = Razon::Todo;
        // Pick mode: the opener's flag in Tfdm (taken on creation and cleared) or always on.
        bool Tfdm::*bandera_seleccion = nullptr;
        bool siempre_seleccion = false;
        bool enter_selecciona = false; // Enter runs "Selecciona"
        // List columns of the id, prefix, number and annulled flag (empty: the kind's own stems).
        QString columna_id, columna_prefijo, columna_numero, columna_anulado;
    };

    // One statement and its bound values.
    struct Sentencia
    {
        QString sql;
        QVariantList parametros;
    };

    enum class Paso { Nada, Anulado, Eliminado };

    explicit TBusquedaDocumento(Definicion definicion, QObject *parent = nullptr);
    const Definicion &definicion() const { return m_def; }
    const DocumentoInventario &documento() const { return *m_documento; }

    // Search values, as the window's controls hold them.
    QString texto;
    QDate desde, hasta;
    int buscar_por = 0; // index into Definicion::buscar_por
    bool cualquier_posicion = false;

    ClientDataSet lista;

    // The list's statement for the values above and the user's branch (Tfdm.sucursal).
    virtual Sentencia sentencia() const;
    // Composes and opens the list.
    void busque();
    // Re-reads the list and returns to the document that was current.
    void refresque();

    // Current document (0 on an empty list).
    qint64 id_actual() const;
    QString prefijo_actual() const;
    QString numero_actual() const;
    bool anulado_actual() const;

    // Pick mode (a double-click selects instead of consulting).
    bool seleccion() const { return m_seleccion; }
    // The reason as the member writes it.
    QString razon_de(const QString &texto) const;

    // Settings read on creation.
    bool replica_existencias() const { return m_replica; }
    bool pide_razon() const;

    // The annulment right ("INVENTARIO" option).
    bool puede_anular() const;
    // The annulment step on the current document, with the user's reason written into the
    // audit row of what it did (in the same transaction); copies in the stock company follow.
    Paso anule(const QString &razon = {});

    // The kind of the current row: the member's own, or the row's when a list mixes kinds.
    virtual const DocumentoInventario &documento_actual() const { return *m_documento; }
    // What the confirmations call the current document ("la entrada").
    virtual QString nombre_actual(bool eliminar) const { return eliminar ? m_def.nombre_eliminar : m_def.nombre; }

    // Hand-overs. consulte: false when there is no document to open; the window then opens
    // ventana_consulta().
    virtual bool consulte();
    virtual QString ventana_consulta() const;
    void cruces();
    virtual void seleccione();

protected:
    // A member's own refusal of the annulment or deletion of a document, shown before anything
    // is asked (false: nothing is done).
    virtual bool admite_anulacion(qint64 /*id*/) { return true; }
    // The copies of an annulled document in the stock company.
    virtual void anule_copias(qint64 id, const QString &documento);
    // Connects Tfdm.ConReplica to `base` and runs `anula` there in one transaction, closing the
    // connection after; an unreachable database is queued (document `id`, `documento`, `cia`,
    // `cola`, `tipodoc`) and said.
    static void anule_en(const QString &base, qint64 id, const QString &documento, const QString &cia, const QString &cola,
                         int tipodoc, const std::function<void()> &anula);
    // In the connected Tfdm.ConReplica: flags annulled the headers of `encabezado` (stem `raiz`)
    // with the ids `ids` selects, and their lines in `detalle` (stem `raiz_detalle`).
    static void anule_filas(const QString &encabezado, const QString &raiz, const QString &detalle,
                            const QString &raiz_detalle, const QString &ids, const QVariantList &parametros);
    // Header columns of the list, in order.
    // The header columns the list reads; a kind adds its own.
    virtual QString columnas() const;
    QString columna_lista(const QString &propia, const char *sufijo) const;

    Definicion m_def;
    const DocumentoInventario *m_documento;
    bool m_replica = false;
    bool m_seleccion = false;
};
