#pragma once
// The editors of the creditor record, shared by "Nuevo acreedor" and "Modificar acreedor": the
// identification on top, then the tabs "Ubicación y pagos", "Clasificación", "Retenciones",
// "Contabilización ", "Contactos" and "Otros datos". Each editor writes its field through
// RegistroProveedor (so the rules run) and shows what the record holds.

#include <QHash>
#include <QWidget>

class DbGrid;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class RegistroProveedor;

class FormaProveedor : public QWidget
{
    Q_OBJECT
public:
    FormaProveedor(int modo, QWidget *parent);
    ~FormaProveedor() override;

    RegistroProveedor &core() { return *m_core; }
    // The editor of a field: "TERC_..." of the third party, "P." + column of the supplier row.
    QWidget *editor(const QString &campo) const { return m_editores.value(campo); }
    QLineEdit *linea(const QString &campo) const;
    QTabWidget *pestanas() const { return m_tabs; }
    DbGrid *grilla_contactos() const { return m_gContactos; }
    QListWidget *lista_responsabilidades() const { return m_responsabilidades; }
    QLabel *registro() const { return m_registro; }

    virtual void Grabar();
    void Salir();
    void Responsabilidades();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    QHBoxLayout *fila_botones() const { return m_fila; }
    QGridLayout *rejilla_identificacion() const { return m_gId; }
    virtual void tras_grabar() {}
    void refresque();
    void confirme_editores();
    void llene_listas();
    void abra_catalogo(const QString &clase);

    QLineEdit *texto(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int largo, int span = 1);
    QComboBox *lista(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int span = 1);
    QCheckBox *casilla(QWidget *padre, const QString &texto, const QString &campo);
    QPushButton *elegir(QGridLayout *g, int fila, int col, const QString &clase);

    RegistroProveedor *m_core;
    QLabel *m_registro = nullptr;
    DbGrid *m_gContactos = nullptr;
    QPlainTextEdit *m_obs = nullptr;

private:
    void ponga(const QString &campo, const QVariant &valor);
    void enfoque(const QString &campo);
    void llene(QComboBox *c, const QList<QPair<QString, QString>> &l, bool conCodigo);
    QLineEdit *cuenta(QGridLayout *g, int fila, int col, const QString &campo, bool niif);

    QHash<QString, QWidget *> m_editores;
    QHash<QString, QLabel *> m_etiquetas;
    QTabWidget *m_tabs = nullptr;
    QGridLayout *m_gId = nullptr;
    QListWidget *m_responsabilidades = nullptr;
    QHBoxLayout *m_fila = nullptr;
    bool m_refrescando = false;
    bool m_enMarco = false;
};
