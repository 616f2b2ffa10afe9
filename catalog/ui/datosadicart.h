/*
 * Declares two article windows, one for an article's extra data with a grid and photo, the other
 * for loading and saving a new image. Each window keeps its logic in a core object reached through
 * core(), overrides keyPressEvent(), and offers its actions as public methods.
 */
#pragma once
// "Datos adicionales artículo" and "Nueva imagen al articulo".

#include <QWidget>

class DbGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TDatosadicart;
class TNvaimgarti;

class Tfdatosadicart : public QWidget
{
    Q_OBJECT
public:
    explicit Tfdatosadicart(QWidget *parent = nullptr);
    // Dereferences the pointer directly, so the constructor must have set m_core before a caller
    // asks for it.
    TDatosadicart &core() { return *m_core; }
    DbGrid *grilla() const { return m_grilla; }
    void Grabar(); // F2
    void Nuevo();  // F5
    void Borrar(); // F3
    void Salir();  // Esc

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    void muestre_foto();
    bool lea_campos();
    TDatosadicart *m_core;
    QLineEdit *m_peso, *m_largo, *m_ancho, *m_alto;
    QPlainTextEdit *m_obs;
    QCheckBox *m_pesoAuto, *m_decimales;
    DbGrid *m_grilla;
    QLabel *m_foto;
};

class Tfnvaimgarti : public QWidget
{
    Q_OBJECT
public:
    explicit Tfnvaimgarti(QWidget *parent = nullptr);
    TNvaimgarti &core() { return *m_core; }
    void Cargar(); // the button beside "Nombre imagen:"
    void Grabar(); // F2
    void Cancela(); // Esc

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TNvaimgarti *m_core;
    QLineEdit *m_nombre, *m_descripcion;
    QLabel *m_foto;
};
