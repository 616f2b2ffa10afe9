#pragma once
// One saved stock document shown read-only: its header and lines read by the id of its hand-over
// field (which is always cleared), the access right, the audit line, the annulment text, the
// settings the view obeys, and the print and accounting steps. One mechanism; each document kind
// is a definition.

#include "platform/clientdataset.h"
#include "stock/dminv.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TCapturaDocumento;

class TVistaDocumento : public QObject
{
    Q_OBJECT
public:
    // The view's own text; tables, columns, right, print form and copy come from the kind's row.
    struct Definicion
    {
        int tipo = 0;
        QString no_encontrado; // message of an unknown id
        // When set, F11 and "Replica Inv" refuse an annulled document with this message.
        QString anulado_rechazo;
        // The lines' statement with the id as its parameter (empty: the kind's line table).
        QString consulta_lineas;
        // Lines flagged annulled are neither shown nor edited.
        bool solo_lineas_vigentes = false;
    };

    enum class Apertura { Abierta, SinAcceso, NoEncontrada };
    // What F11 did.
    enum class Contable { Nada, Contabilizado, Comprobante, SinAcceso };

    explicit TVistaDocumento(Definicion definicion, QObject *parent = nullptr);
    ~TVistaDocumento() override;
    const Definicion &definicion() const { return m_def; }
    const DocumentoInventario &documento() const { return *m_documento; }

    ClientDataSet encabezado;
    ClientDataSet lineas;

    // Reads the id of the hand-over field, checks the right and reads the document; the field
    // is empty afterwards whatever happened. Shows the refusal or not-found message.
    Apertura abra();

    qint64 id() const { return m_id; }
    QString prefijo() const;
    QString numero() const;
    QDate fecha() const;
    // "Registro: " + date-time-user of the document's registration (empty when none).
    QString auditoria() const { return m_auditoria; }
    bool anulado() const;
    // The annulment text (reason, user, date); empty when the document is not annulled.
    QString razon() const { return m_razon; }

    // Settings.
    const AjustesInventario &ajustes() const { return m_ajustes; }
    int decimales_cantidad() const { return m_ajustes.decimales_cantidad; }
    bool bodega_por_item() const { return m_ajustes.bodega_por_item; }
    bool replica_existencias() const { return m_ajustes.replicar; }

    // Name of a warehouse ("" when unknown).
    QString nombre_bodega(const QString &codigo) const;
    // "Ref:" of the current line: the article code when a bar code was typed on it, otherwise
    // the article's first bar code.
    QString referencia_linea() const;

    // F2: the id into the hand-over field the print reads.
    void prepare_impresion();
    // F11: posts the document when it has no voucher yet (interface, posting, review); otherwise
    // puts its voucher into Tfdmcnt.comprobante_editar for the voucher editor when the user may
    // open it (the refusal is shown).
    Contable contabilidad();
    // "Replica Inv": the document into the stock company, once; true when a copy was written.
    bool replique_inventario();

    // Changing a saved document through the capture engine's line rules (kinds whose view edits
    // lines): prepare_edicion makes the capture, its line rules and the open line; abra_edicion
    // loads the document opened by abra() into them; grabe_cambios writes what changed, and what
    // `dentro` writes, in one transaction (false after the shared error message, edits kept).
    void prepare_edicion(const TLineasDocumento::Opciones &opciones);
    TCapturaDocumento *captura() const { return m_captura.get(); }
    TLineasDocumento *reglas() const { return m_reglas.get(); }
    TEdicionLineas *edicion() const { return m_edicion.get(); }
    bool abra_edicion();
    bool grabe_cambios(const std::function<void()> &dentro = {});

protected:
    // An annulled document of a kind that refuses it: its message, true.
    bool rechace_anulado() const;

    Definicion m_def;
    const DocumentoInventario *m_documento;
    AjustesInventario m_ajustes;
    qint64 m_id = 0;
    QString m_auditoria, m_razon;
    std::unique_ptr<TCapturaDocumento> m_captura;
    std::unique_ptr<TLineasDocumento> m_reglas;
    std::unique_ptr<TEdicionLineas> m_edicion;
};
