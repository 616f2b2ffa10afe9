#pragma once
// One saved document as its consult shows it, driven by its kind's row: the id taken from the
// kind's slot (read once and cleared), the access check, the header and its lines, the
// registration line, the annulment reason, F11 (its voucher, or the posting through its
// interface and the review) and the print hand-over. A family (stock, sales, purchases) adds its
// own figures by overriding the opening of an id; the window stores nothing of it.

#include "platform/clientdataset.h"
#include "shell/contabilidaddocumento.h"
#include "shell/tipodocumento.h"

#include <QDate>
#include <QObject>
#include <functional>

class TConsultaTipo : public QObject
{
    Q_OBJECT
public:
    // The consult's own access and text; tables, columns and hand-over come from the kind's row.
    struct Definicion
    {
        int tipo = 0;
        QString modulo;        // access module and option (none: every user)
        int opcion = 0;
        QString no_encontrado;
        std::function<int(const QString &prefijo)> interfaz;    // the interface choice
        // The posting and its review (empty: the kind's posting procedures through the one flow).
        std::function<int(int id, int interfaz, const QDate &fecha)> contabilice = {};
        // The registration line: the logged operations it reads, with the annulment reason.
        QStringList operaciones_registro = {QStringLiteral("I")};
        bool registro_con_razon = false;
    };

    explicit TConsultaTipo(const Definicion &definicion, QObject *parent = nullptr);
    ~TConsultaTipo() override;
    const Definicion &definicion() const { return m_def; }
    // The kind's row: tables and column stems (FACO: FACO_ANULADO, FACO_NUMERO ...).
    const TipoDocumento &tipo_documento() const { return *m_k; }

    enum class Apertura { Abierta, SinAcceso, NoEncontrada, Error };
    // The id handed over in the kind's slot (taken whatever happens), the access, then abra(id).
    Apertura abra();
    // The document `id` (tests and the copy forms, without the hand-over); a family adds its own
    // reading here. Failures go to the error handler.
    virtual Apertura abra(qint64 id);

    ClientDataSet encabezado, lineas;
    qint64 id() const { return m_id; }
    QString texto(const QString &campo) const { return encabezado.text(campo).trimmed(); }
    double numero(const QString &campo) const { return encabezado.value(campo).toDouble(); }
    // The prefix in the kind's own column (the returned cheque's PRBA_PREF); none for a kind
    // without prefix.
    QString prefijo() const
    {
        const QString c = m_k->prefijo();
        return c.isEmpty() ? QString() : texto(c);
    }
    QString numero_documento() const { return texto(m_k->raiz + QStringLiteral("_NUMERO")); }
    QString columna_fecha() const { return m_k->raiz + QStringLiteral("_FECHA"); }
    QDate fecha() const { return encabezado.value(columna_fecha()).toDate(); }
    bool anulado() const;
    QString auditoria() const { return m_auditoria; } // "ID:" + id + " Registro: " + date-hour-user
    QString razon() const { return m_razon; }
    // Sum of a line column.
    double suma(const QString &campo) const;

    // F11: nothing for an annulled document; the voucher in the editor, or the posting and its
    // review.
    ContabilidadDocumento::Accion contabilice();
    // F2/F12: the document into its kind's print hand-over; false when the kind has no print.
    bool entregue_impresion() const { return m_id > 0 && m_k->entregue_impresion(m_id); }
    // One header column read again (the print may have sent the document and stored its
    // electronic code meanwhile), trimmed.
    QString relea(const QString &campo) const;
    // True when header or lines differ from what the opening left (a row being edited counts):
    // what the opening itself figures is not a change of the user's.
    bool modificada() const;

protected:
    // Header and lines of `id` (throws on a database failure); NoEncontrada after the message.
    Apertura lea(qint64 id);
    // The lines' statement with the id as its parameter: the kind's lines table by item.
    virtual QString consulta_lineas() const;
    // The registration line "ID:" + id + " Registro: " + date-hour-user.
    virtual void lea_registro();
    // Header and lines as they stand taken as the opened document, what modificada() compares
    // with; a family that figures the document when opening calls it after its figures.
    void selle();

    Definicion m_def;
    const TipoDocumento *m_k;
    qint64 m_id = 0;
    QString m_auditoria, m_razon;

private:
    QList<QVariantList> m_selloEncabezado, m_selloLineas;
};
