#pragma once
// The one delivery of a printed document: its PDF, written by a PDF-only press of its print,
// goes by e-mail from the current user's own account, or to the customer's phone through the
// messaging gateway. Each document adds only its recipients and texts.

#include <QString>
#include <QStringList>
#include <functional>

struct DocumentoEntrega
{
    QString pdf;                                      // the PDF file the press writes
    std::function<void(const QString &pdf)> imprima;  // a PDF-only press of the document into that file
    // E-mail.
    QStringList para, copias;
    QString asunto, texto;                            // the footer is added to the text
    // Further files attached after the PDF, asked once the press has run (it may write them).
    std::function<QStringList()> adjuntos;
    // The message when the document's recipient has no address; the account's message when empty.
    QString sin_destinatario;
    // Messaging gateway.
    QString telefono, numero, monto;
};

class EntregaDocumento
{
public:
    enum class Resultado { Enviado, NoAplica, SinCuenta, SinDestinatario, SinPdf, Error };

    // Account, recipients, the press, the mail; "ERROR: " + the reason when sending fails.
    static Resultado por_correo(const DocumentoEntrega &d);
    // The press, the phone, the gateway's document send.
    static Resultado por_mensajeria(const DocumentoEntrega &d);

    // The text followed by two empty lines, a rule and the program's line with its web address.
    static QString con_pie(const QString &texto);

private:
    // Removes a previous file, runs the press; true when the PDF exists afterwards.
    static bool genere_pdf(const DocumentoEntrega &d);
};
