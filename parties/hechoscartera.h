#pragma once
// The receivables and cash facts the parties' windows read and hand over, without the parties
// knowing the data modules that hold them: the receivables and cash data modules install their
// part while they live. Without it a balance reads 0, no document is found and nothing is
// handed over.

#include <QDate>
#include <QString>

#include <functional>

namespace HechosCartera {

// Receivables' part (installed by its data module).
struct Cartera
{
    // The receivable's id of a type, prefix and number of the customer, payable on the date; 0: none.
    std::function<int(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha)> id_documento;
    // The balance of a receivable on a date.
    std::function<double(int tipo, int id, const QDate &fecha)> saldo_documento;
    // The hand-over field the viewer of a document kind reads (notes, applications, advances,
    // returned cheques); nullptr for a kind without one.
    std::function<QString *(int tipo)> entrega;
    // The customer statement is opened to pick a document for a customer note.
    bool *seleccionar_documento = nullptr;
};

// Cash's part (installed by its data module): the hand-over fields of the receipt viewers.
struct Caja
{
    QString *recibo = nullptr;
    QString *recibo_provisional = nullptr;
};

void instale(Cartera *cartera);
void instale(Caja *caja);
// The owner leaving takes its part away (only its own).
void retire(const Cartera *cartera);
void retire(const Caja *caja);

int id_documento(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha);
double saldo_documento(int tipo, int id, const QDate &fecha);
// The document's id into the hand-over field of its kind's viewer (61: the cash receipt); false
// when no installed part has one for the kind.
bool entregue(int tipo, int id);
void entregue_recibo_provisional(const QString &id);
bool seleccion_pedida();
void pida_seleccion(bool pedida);

} // namespace HechosCartera
