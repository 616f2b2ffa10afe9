#pragma once
// The save of a stock document: close the open line, at least one line, merge repeated lines,
// interface, internal id, serial rows, the document in one transaction, posting, copies to
// other companies, print and the next document. One template; each kind adds its own steps.

#include "accounting/contabilizacion.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class TCapturaDocumento;
class TLineasDocumento;
struct DocumentoInventario;

class TGrabacionDocumento
{
public:
    // The save's own text and key; print form, copies and posting come from the kind's row.
    struct Variante
    {
        int tipo = 0;                 // the kind (0: the capture's)
        QString sin_lineas;           // message when there is no line
        QStringList clave_consolidar; // configuration key (module, category, property) of the merge
        bool consolidar_siempre = false; // the kind merges repeated lines whatever the configuration
        bool sin_contabilizar = false; // saved without interface or pending posting (the view's F11 posts it)
    };

    TGrabacionDocumento(TCapturaDocumento &documento, TLineasDocumento &reglas, Variante variante);
    TGrabacionDocumento(TCapturaDocumento &documento, TLineasDocumento &reglas);
    virtual ~TGrabacionDocumento();

    // Progress text of the window's status panel; an empty text hides it.
    std::function<void(const QString &)> estado;

    // Runs the save. True when the document was written; the engine then holds the next
    // document with the same prefix.
    bool grabe();
    // Internal id of the document just written (0 before).
    int id() const { return m_id; }
    // Accounting interface chosen by the last save (0: none).
    int interfaz() const { return m_interfaz; }

    // Hook of the benchmark and of tests: called after each step with its name ("grabacion",
    // "contabilizacion", "replica", "impresion").
    std::function<void(const QString &paso)> paso_terminado;

protected:
    // Steps a document kind may extend.
    virtual bool revise_documento() { return true; }
    // A document the kind may save without lines.
    virtual bool admite_sin_lineas() const { return false; }
    // Inside the transaction, after the header and lines and before the pending posting: the
    // kind's own rows that complete the document.
    virtual void despues_escribir() {}
    virtual void consolide();
    virtual bool escriba(); // the document in one transaction, retried on a conflict
    virtual void escriba_documento(); // one attempt, inside the transaction
    void avance_numero();   // inside it: the prefix's next proposed number
    // Document numbers: an empty number is refused unless the prefix numbers by itself; inside
    // the transaction the number is checked again and a taken or empty one becomes the prefix's
    // next free number.
    bool revise_numero();
    void asegure_numero();
    // Inside the transaction: the pending posting, written with the document.
    virtual void escriba_contabilizacion();
    virtual void replique_precios();
    virtual void contabilice();
    // After the posting, before the copies: a kind's own follow-up (an exit copies itself as an
    // entry). The document stands already; nothing here undoes it.
    virtual void despues_contabilizar() {}
    virtual void replique_existencias();
    virtual void imprima();
    virtual void siguiente();

    // The stock of every article and warehouse (`bodega` when given, else each line's) over all
    // the lines, in the article's base unit. The first refusal (its message shown by the check)
    // points the capture at that article's first line.
    bool revise_existencias(const QString &bodega = QString());
    // Key of a line in the merge: article and warehouse, and the lot for lot articles.
    QString clave_linea(const QVariantMap &linea, QString *clase = nullptr) const;
    // Columns of a table (cached), so only real columns of the held maps are written.
    static QStringList columnas(const QString &tabla);

    TCapturaDocumento &m_doc;
    TLineasDocumento &m_reglas;
    Variante m_var;
    const DocumentoInventario &documento() const;
    int m_id = 0;
    int m_interfaz = 0;
    QString m_prefijo, m_numero;
    Tcontabilizacion::Pendiente m_pendiente;
};
