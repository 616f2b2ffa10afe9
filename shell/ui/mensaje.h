#pragma once
// "Mensaje instantáneo": writes a message to one user or to all, and shows the user's history
// and the users with whether they work today ("Conectado").

#include <QWidget>

class ClientDataSet;
class DbGrid;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QTimer;

class Tfmensaje : public QWidget
{
    Q_OBJECT
public:
    explicit Tfmensaje(QWidget *parent = nullptr);

    DbGrid *historia() const { return m_historia; }
    DbGrid *usuarios() const { return m_usuarios; }
    QLineEdit *texto() const { return m_texto; }
    QComboBox *prioridad() const { return m_prioridad; }
    QString destino_actual() const;
    qint64 respuesta() const { return m_respuesta; }
    bool caja_visible() const;

    void enviar();         // F2
    void enviar_todos();   // F5
    void cargue_usuarios();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void cargue_historia();
    void envie(const QString &destino);
    void cierre();

    ClientDataSet *m_cHistoria;
    ClientDataSet *m_cUsuarios;
    DbGrid *m_historia;
    DbGrid *m_usuarios;
    QLineEdit *m_texto;
    QDateEdit *m_fecha;
    QTimeEdit *m_hora;
    QComboBox *m_prioridad;
    QFrame *m_caja;
    QLabel *m_cajaTexto;
    QTimer *m_timerUsuarios;
    qint64 m_respuesta = 0;
    QString m_filtro;
};
