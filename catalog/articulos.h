#pragma once
// The light article windows: the list "Artículos del inventario" (search by code or description,
// delete) and the new and change windows over code, description and unit alone.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>

class ClientDataSet;

namespace Articulos {
// The list's statement: every article when the text is empty; otherwise the articles whose
// column contains the text (`cualquier_orden`) or is at least the text, ordered by that column.
// The text is bound, never pasted.
QString sql_lista(bool por_descripcion, const QString &texto, bool cualquier_orden, QVariantList &params);

// "F3:Eliminar" after its question: option 2 of the running module first ("Acceso no
// permitido..." when refused), then the row goes; a refusal of the database reaches the error
// translator. True when the article was deleted.
bool borre(const QString &codigo);
} // namespace Articulos

// The article row of the new and change windows (ARTICULO by ARTI_COD), with the defaults of a
// new article and the user stamped on every change.
class TArticuloSimple : public QObject
{
    Q_OBJECT
public:
    // codigo empty: a new article (insert state with the defaults); otherwise that article in edit.
    explicit TArticuloSimple(const QString &codigo = {});
    ClientDataSet &ds() { return *m_ds; }
    bool existe() const { return m_existe; }
    // Posts and writes the row; false keeps it as typed (the error was shown).
    bool grabe();
    // A fresh new article with the defaults (the new window's Esc).
    void nuevo();
    void cancele();

private:
    ClientDataSet *m_ds;
    bool m_existe = false;
};
