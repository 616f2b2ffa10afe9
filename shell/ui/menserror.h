#pragma once
// "Mensaje de error o advertencia": the translated text, the raw message kept for the copy and
// chat buttons.

#include <QDialog>

class QLabel;

class Tfmenserror : public QDialog
{
    Q_OBJECT
public:
    explicit Tfmenserror(QWidget *parent = nullptr);
    void ponga_mensaje(const QString &traducido, const QString &original);
    QString texto() const;
    QString original() const { return m_original; }

    // Opens the chat window about the message when that window exists.
    void pregunte_chat();
    void copie();

private:
    QLabel *m_label;
    QString m_original;
};
