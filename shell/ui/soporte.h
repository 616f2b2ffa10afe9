#pragma once
// "Nuevo evento de soporte": F2 saves the event and closes (a refusal keeps it open with what was
// typed); Esc, or closing by any means, discards it.

#include <QWidget>

class CampoFecha;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class TSoporte;

class Tfsoporte : public QWidget
{
    Q_OBJECT
public:
    explicit Tfsoporte(QWidget *parent = nullptr);
    TSoporte &core() { return *m_core; }
    QLineEdit *tema() const { return m_tema; }
    QComboBox *modulo() const { return m_modulo; }
    QComboBox *opcion() const { return m_opcion; }
    QComboBox *asesor() const { return m_asesor; }
    QComboBox *estado() const { return m_estado; }
    QPlainTextEdit *diagnostico() const { return m_diagnostico; }

    void Grabar();
    void Cancelar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void llene_opciones();
    TSoporte *m_core;
    CampoFecha *m_fecha;
    QTimeEdit *m_hora;
    QComboBox *m_asesor, *m_modulo, *m_opcion, *m_estado;
    QLineEdit *m_tema;
    QPlainTextEdit *m_diagnostico, *m_respuesta, *m_pendiente;
};
