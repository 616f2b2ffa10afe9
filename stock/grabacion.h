#pragma once
// The save of a stock document: close the open line, at least one line, merge repeated lines,
// interface, internal id, serial rows, the document in one transaction, posting, copies to
// other companies, print and the next document. One template; each kind adds its own steps.

#include <QString>
#include <functional>
#include <memory>

class TCapturaDocumento;
class TLineasDocumento;

class TGrabacionDocumento
{
public:
    TGrabacionDocumento(TCapturaDocumento &documento, TLineasDocumento &reglas);
    virtual ~TGrabacionDocumento();

    // Progress text of the window's status panel; an empty text hides it.
    std::function<void(const QString &)> estado;

    // Runs the save. True when the document was written; the engine then holds the next
    // document with the same prefix.
    bool grabe();
    // Internal id of the document just written (0 before).
    int id() const { return m_id; }

protected:
    TCapturaDocumento &m_doc;
    TLineasDocumento &m_reglas;
    int m_id = 0;
};

// The stock entry's save.
std::unique_ptr<TGrabacionDocumento> grabacion_entrada(TCapturaDocumento &documento, TLineasDocumento &reglas);
