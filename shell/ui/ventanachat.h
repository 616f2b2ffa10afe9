#pragma once
// What the two chat windows share: the history pane, the question box, the waiting panel whose
// text changes at 20 and 45 seconds, the login on creation and the exchange run off the
// user-interface thread while the window waits for it.

#include "shell/chat.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTextEdit;

class VentanaChat : public QWidget
{
    Q_OBJECT
public:
    explicit VentanaChat(QWidget *parent = nullptr);

    QTextEdit *Historial;
    QPlainTextEdit *Pregunta;
    QLabel *Espera;

    TChat &chat() { return m_chat; }
    bool ocupado() const { return m_ocupado; }
    bool ingresado() const { return m_ingresado; }
    // The login (run once; the window stays usable when it fails).
    void ingrese();

protected:
    // Steps shared by both windows: the question into the history, nothing sent without a
    // token, the waiting panel, the request, the answer.
    void envie(TChat::Alcance alcance, bool limpiar);
    // The question lines of the box.
    QStringList lineas() const;
    void agregue_pregunta(const QStringList &lineas);
    void agregue_nota(const QString &texto);
    void agregue_respuesta(const QStringList &partes);
    // Runs `trabajo` on a thread of its own, showing the waiting panel until it returns.
    TChat::Resultado espere(const std::function<TChat::Resultado()> &trabajo, const QString &texto);
    // After the login: a window may send what waited for it.
    virtual void ingreso_terminado() {}
    void closeEvent(QCloseEvent *e) override;

private:
    TChat m_chat;
    bool m_ocupado = false;
    bool m_ingresado = false;
};
