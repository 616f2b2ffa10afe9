#pragma once
// The posting of one saved document as its consult asks for it (F11), installed by accounting:
// the shell's consults know only this, so a kind that posts nothing runs without accounting.

#include <QDate>
#include <functional>

namespace ContabilidadDocumento {
// What F11 did: nothing, posted and reviewed, its voucher handed to the voucher editor, or the
// user may not see the voucher.
enum class Accion { Nada, Contabilizado, Comprobante, SinAcceso };

struct Pedido
{
    int tipo = 0;
    qint64 id = 0;
    QDate fecha;
    std::function<int()> interfaz;                                     // the interface choice
    std::function<int(int id, int interfaz, const QDate &fecha)> propia; // empty: the kind's procedures
};
// Its voucher when it has one, else the posting through its interface and the review; the
// voucher just written is handed to the editor at once. Nothing without accounting installed.
using Contabilice = std::function<Accion(const Pedido &)>;
inline Contabilice contabilice;
} // namespace ContabilidadDocumento
