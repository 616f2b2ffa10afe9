#pragma once
// Desktop alert of the instant messages: one message at a time with its priority colour,
// navigation, "Leído" (a click on the message), "Contestar al autor" and "Cerrar".

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

class Tfalerta : public QWidget
{
    Q_OBJECT
public:
    explicit Tfalerta(QWidget *parent = nullptr);
    void agregue(const QString &html, unsigned color);
    void vacie();
    int cantidad() const { return m_textos.size(); }
    QString texto(int i) const { return m_textos.value(i); }
    int actual() const { return m_actual; }
    void muestre(int i);
    QString posicion() const; // "%d of %d"

    void siguiente();
    void anterior();

    std::function<void(int)> al_clic, al_contestar, al_mover;
    std::function<void()> al_cerrar;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QList<QString> m_textos;
    QList<unsigned> m_colores;
    int m_actual = 0;
    bool m_apartada = false; // hidden while a modal window blocks it
    QLabel *m_mensaje;
    QLabel *m_posicion;
};
