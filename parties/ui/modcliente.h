#pragma once
// "Modificar cliente": the customer of nit_consulta with what only this window handles:
// agreements, monthly billing, commissions per article with their history and import, visit
// and delivery days of the branches, a message to the "Whatsapp:" number, e-mail, and the
// notes, location and documents of the customer.

#include "parties/ui/formacliente.h"

class DbGrid;
class QFrame;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QCheckBox;

class Tfmodcliente : public FormaCliente
{
    Q_OBJECT
public:
    explicit Tfmodcliente(QWidget *parent = nullptr);
    bool cerrada() const { return m_cerrada; }

    void Ubicacion();
    void Notas();
    void Doctos();
    void Correo(bool cartera);
    void Mensaje();
    void EnvieMensaje();
    void Convenios();
    void Variacion();
    void Importar();
    void Importe();
    void Visitas();
    void Continuar();

    DbGrid *grilla_comisiones() const { return m_gComisiones; }
    QFrame *panel_mensaje() const { return m_pMensaje; }
    QFrame *panel_visitas() const { return m_pVisitas; }
    QFrame *panel_importar() const { return m_pImportar; }
    QLineEdit *archivo_importar() const { return m_archivo; }
    QListWidget *lista_convenios() const { return m_convenios; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void activada() override;

private:
    QFrame *panel(const QString &titulo);
    void lea_mensualidades();

    bool m_cerrada = false;
    QPushButton *m_grabar = nullptr;
    DbGrid *m_gComisiones = nullptr;
    DbGrid *m_gVariacion = nullptr;
    DbGrid *m_gMeses = nullptr;
    QSpinBox *m_ano = nullptr;
    QFrame *m_pMensaje = nullptr, *m_pVisitas = nullptr, *m_pImportar = nullptr, *m_pVariacion = nullptr;
    QPlainTextEdit *m_mensaje = nullptr;
    QLineEdit *m_archivo = nullptr;
    QProgressBar *m_progreso = nullptr;
    QListWidget *m_convenios = nullptr;
    QList<QCheckBox *> m_visita, m_entrega;
    QLineEdit *m_secV = nullptr, *m_secE = nullptr;
};
