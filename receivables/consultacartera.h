#pragma once
// One saved receivables document (cash receipt, customer notes, application, advance, returned
// cheque) as its viewer shows it: the consult core read from the hand-over field its data module
// keeps (cleared, or kept for the application and the advance), with the figures the viewers
// compute. Nothing is stored but the notes' "send without invoice reference" mark.

#include "shell/consultatipo.h"

class TConsultaCartera : public TConsultaTipo
{
    Q_OBJECT
public:
    // Where the id comes from and what the lines are (empty: none).
    struct Entrega
    {
        std::function<QString *()> campo;
        bool conserva = false;
        QString lineas;
        // The interface chosen from the whole document (empty: the definition's, by prefix).
        std::function<int(const TConsultaCartera &)> interfaz = {};
        // A prefix of this type must exist before the document opens (0: none needed).
        int tipo_prefijo = 0;
        // The payables documents it crosses, by the document's id, and their amount column
        // (empty: none).
        QString cruces = {}, abono_cruce = {};
    };

    explicit TConsultaCartera(const Definicion &definicion, Entrega entrega, QObject *parent = nullptr);

    // The id taken from the hand-over field (cleared unless kept, also on a refusal), the access,
    // then the document.
    Apertura abra();
    // The document with its crosses.
    Apertura abra(qint64 id) override;

    // The payables documents crossed (TIDO_NOMCORTO with the cross's own columns) and the sum
    // of their amounts.
    ClientDataSet cruces;
    double suma_cruces() const;

    // The CREE self-withholding is taken off a note dated before the setting's date (both as
    // 'yyyy/MM/dd' text; an empty setting never takes it off).
    static bool resta_cree(const QDate &fecha, const QString &fechaAjuste);
    // A note's or an advance's total with its taxes, and its total after withholdings (the
    // stems NDCL, NCCL, ANCL).
    double total_con_iva() const;
    double total() const;
    // The amount in the currency of origin: amount / rate (four decimals) with a rate, else the
    // amount.
    static double valor_origen(double monto, double tasa);

    // The customer notes: "Aplicar a:" (the kind of document the note applies to).
    QString aplicar_a() const;
    // F2 on a note: with the note not yet sent (no provider number) and the box ticked, the mark
    // "send without invoice reference" is stored 'S' once; true when it was stored now.
    bool marque_sin_referencia(bool marcado);
    // The third party's name (empty when none).
    static QString nombre_tercero(const QString &nit);
    // The names of the document's collector and salesperson (COBR_COD, VEND_COD); the advance
    // shows only those of the user's branch or of none. Empty when there is none.
    QString nombre_cobrador() const;
    QString nombre_vendedor() const;
    // The notes: the name of their note type (NOTAS_CARTERA_TIPOS), empty when none.
    QString nombre_tipo_nota() const;
    // The advance's tax-id box on leaving it: the NIT as stored for the typed one; none:
    // "no existe el nit No  " + NIT and an empty answer.
    static QString busque_nit(const QString &nit);
    // A code and its name, as the lookups list them.
    struct Opcion
    {
        QString codigo, nombre;
    };
    // The customer's branches, for the advance's branch box.
    static QList<Opcion> sucursales(const QString &nit);
    // Every third party's tax id and name, the credit note's tax-id list.
    static QList<Opcion> terceros();

protected:
    QString consulta_lineas() const override;

private:
    Entrega m_entrega;
    QString m_fecha_cree;
};
