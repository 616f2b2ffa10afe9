#pragma once
// The stock flavour of the consult core: one saved stock document shown read-only, its header
// and lines read by the id of its kind's slot (which is always cleared), the access right, the
// audit line and the annulment text of TConsultaTipo, plus the settings the view obeys, the lines
// in force, and the print, accounting and copy steps. Each document kind is a definition.

#include "shell/consultatipo.h"
#include "stock/dminv.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class TCapturaDocumento;

class TVistaDocumento : public TConsultaTipo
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

    // What F11 did.
    enum class Contable { Nada, Contabilizado, Comprobante, SinAcceso };

    explicit TVistaDocumento(Definicion definicion, QObject *parent = nullptr);
    ~TVistaDocumento() override;
    const Definicion &definicion() const { return m_vista; }
    const DocumentoInventario &documento() const { return *m_documento; }

    // abra() reads the id of the kind's slot, checks the right and reads the document; the slot
    // is empty afterwards whatever happened. Shows the refusal or not-found message.
    using TConsultaTipo::abra;
    Apertura abra(qint64 id) override;

    QString prefijo() const;
    QString numero() const;
    QDate fecha() const;
    // auditoria(): "Registro: " + date-time-user of the document's registration (empty when none).

    // Settings.
    const AjustesInventario &ajustes() const { return m_ajustes; }
    int decimales_cantidad() const { return m_ajustes.decimales_cantidad; }
    bool bodega_por_item() const { return m_ajustes.bodega_por_item; }
    bool replica_existencias() const { return m_ajustes.replicar; }

    // Name of a warehouse ("" when unknown).
    QString nombre_bodega(const QString &codigo) const;
    // Name of a third party by its NIT ("" when unknown).
    QString nombre_tercero(const QString &nit) const;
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
    QString consulta_lineas() const override;
    void lea_registro() override;

    Definicion m_vista;
    const DocumentoInventario *m_documento;
    AjustesInventario m_ajustes;
    std::unique_ptr<TCapturaDocumento> m_captura;
    std::unique_ptr<TLineasDocumento> m_reglas;
    std::unique_ptr<TEdicionLineas> m_edicion;
};
