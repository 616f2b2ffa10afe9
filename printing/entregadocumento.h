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
    int lineas_vacias = 2;                            // empty lines between the text and the footer's rule
    bool pie = true;                                  // false: the body goes alone, without the program's footer
    // Further files attached after the PDF, asked once the press has run (it may write them).
    std::function<QStringList()> adjuntos;
    // The message when the document's recipient has no address; the account's message when empty.
    QString sin_destinatario;
    // An incomplete account names its sender, host and user (never its password).
    bool cuenta_detallada = false;
    // Messaging gateway.
    QString telefono, numero, monto;
    // The gateway's document send: its path and the member that carries the number.
    QString ruta_mensajeria = QStringLiteral("/send-message/invoice-notification");
    QString miembro_numero = QStringLiteral("invoiceNumber");
    // A message text sends the PDF with it to the plain message path instead of a document
    // notification (no number or amount members).
    QString mensaje;
};

// A sales document's deliveries as data: the document (read by its print), its PDF and the
// texts of its mails. The recipients follow one rule for all: the customer's address (button),
// its notice address (notice), its phone (gateway); the copy to the seller when configured
// (button), else the configured copy address, never equal to the recipient.
struct ReglasEntrega
{
    QString prefijo, numero, nit, vendedor;
    double total = 0;
    QString pdf;             // the PDF file a press writes
    QString asunto;          // the button's subject after the company's name: "-PEDIDO No "
    QString asunto_aviso;    // the notice's: " - PEDIDO No "
    QString texto;           // the button's text
    QString texto_aviso;     // the notice's text, followed by the total as 1,234,567.5
    QString sin_correo;      // customer without address: empty gives the account's message
    QString sin_aviso;       // customer without notice address: likewise
    bool aviso_al_correo = false; // the notice goes to the button's recipients (customer's address, seller's copy)
    bool cuenta_detallada = false; // an incomplete account names its sender, host and user
    bool aviso_al_vendedor = false; // the notice's copy follows the button's (seller first)
    QString ruta_mensajeria = QStringLiteral("/send-message/invoice-notification");
    QString miembro_numero = QStringLiteral("invoiceNumber");
    QString mensaje;         // the gateway's message with the PDF; empty: a document notification
    int lineas_vacias = 2;   // empty lines between the mails' text and the footer's rule
};

class EntregaDocumento
{
public:
    enum class Resultado { Enviado, NoAplica, SinCuenta, SinDestinatario, SinPdf, Error };

    // Account, recipients, the press, the mail; "Correo enviado a " + the recipients when it went,
    // "ERROR: " + the reason when sending fails.
    static Resultado por_correo(const DocumentoEntrega &d);
    // The press, the phone, the gateway's document send.
    static Resultado por_mensajeria(const DocumentoEntrega &d);

    // A document's deliveries by its rules: "F12:Email", the notice at opening (its setting on and
    // the customer no point of sale's) and "F7:Whatsapp".
    using Prensa = std::function<void(const QString &pdf)>;
    static Resultado correo(const ReglasEntrega &r, const Prensa &imprima);
    static Resultado aviso(const ReglasEntrega &r, const Prensa &imprima);
    static Resultado mensajeria(const ReglasEntrega &r, const Prensa &imprima);

    // The configured copy address when it holds "@", else empty.
    static QString direccion_copia();
    // The copy for recipient `para`: empty when it equals the recipient or holds no "@".
    static QStringList copia_para(const QString &copia, const QStringList &para);

    // The text followed by `lineas_vacias` empty lines, a rule and the program's line with its
    // web address.
    static QString con_pie(const QString &texto, int lineas_vacias = 2);

private:
    // Removes a previous file, runs the press; true when the PDF exists afterwards.
    static bool genere_pdf(const DocumentoEntrega &d);
};
