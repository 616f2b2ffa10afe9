#pragma once
// Operations on a stored accounting voucher shared by the voucher editor, the voucher search and
// the ledgers: the deletion of a voucher typed by hand (asked, then both books and the header in
// one transaction) and the review mark.

#include <QString>

class Tcomprobante
{
public:
    enum class Borrado { Borrado, Cancelado, SinAcceso, Generado, Error };

    // Deletes the voucher `id` after the checks and the question: option 32, a voucher generated
    // by a document is refused naming its document type, then "Desea borrar definitivamente ...".
    // `aviso` goes before the question (the NIIF ledgers recall that both books go).
    static Borrado pida_borrar(int id, const QString &aviso = QString());
    // The deletion itself: the user recorded on the header, then the local lines, the NIIF lines
    // and the header, in one transaction. False (reported) when the database refused.
    static bool borre(int id);
    // "Debe utilizar la opcion " + the document type's long name + " para borrar el comprobante".
    static QString mensaje_generado(int tiporef);
    static QString acceso_negado();
};
