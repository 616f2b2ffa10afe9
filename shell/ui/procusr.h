#pragma once
// "Procedimientos de usuario": pick a registered procedure, give the range and its parameters,
// "F5:Generar" shows its rows with the sums of the number columns, "F2:Grabar" saves them. The
// batch run (code 143) fills the same window hidden through its properties and runs "generar".

#include <QDate>
#include <QWidget>

class CampoFecha;
class DbGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TProcusr;

class Tfprocusr : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString procedimiento READ procedimiento WRITE set_procedimiento)
    Q_PROPERTY(QDate fecha_inicial READ fecha_inicial WRITE set_fecha_inicial)
    Q_PROPERTY(QDate fecha_final READ fecha_final WRITE set_fecha_final)
    Q_PROPERTY(QString parametro1 READ parametro1 WRITE set_parametro1)
    Q_PROPERTY(QString parametro2 READ parametro2 WRITE set_parametro2)
    Q_PROPERTY(QString parametro3 READ parametro3 WRITE set_parametro3)
    Q_PROPERTY(QString parametro4 READ parametro4 WRITE set_parametro4)
public:
    explicit Tfprocusr(QWidget *parent = nullptr);
    TProcusr &core() { return *m_core; }
    QComboBox *nombre() const { return m_nombre; }
    CampoFecha *desde() const { return m_desde; }
    CampoFecha *hasta() const { return m_hasta; }
    QLineEdit *caja(int i) const { return m_cajas[i]; }
    QLabel *etiqueta(int i) const { return m_etiquetas[i]; }
    QLabel *aviso() const { return m_aviso; }
    DbGrid *grilla() const { return m_grilla; }

    QString procedimiento() const;
    // A procedure not registered is said (it stays unchosen).
    void set_procedimiento(const QString &sp);
    QDate fecha_inicial() const;
    void set_fecha_inicial(const QDate &d);
    QDate fecha_final() const;
    void set_fecha_final(const QDate &d);
    QString parametro1() const;
    void set_parametro1(const QString &v);
    QString parametro2() const;
    void set_parametro2(const QString &v);
    QString parametro3() const;
    void set_parametro3(const QString &v);
    QString parametro4() const;
    void set_parametro4(const QString &v);

    void elija(int indice);
    // "F5:Generar".
    Q_INVOKABLE bool generar();
    // "F2:Grabar": the whole result to the file the user names; the name written.
    QString Grabar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TProcusr *m_core;
    QComboBox *m_nombre;
    CampoFecha *m_desde, *m_hasta;
    QLabel *m_rotDesde, *m_rotHasta, *m_aviso, *m_ocupado;
    QLabel *m_etiquetas[5];
    QLineEdit *m_cajas[5];
    QPlainTextEdit *m_explica;
    DbGrid *m_grilla;
};
