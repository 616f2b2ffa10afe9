#pragma once
// "Busqueda de artículos": the one article finder. A caller hands a code or a search text, the
// window lists consulta_articulos_vtas and hands back the chosen code (Tfdm.articulo_seleccionado)
// or a multi-row selection (TfdmArt.id_seleccion); from a row it opens the article's windows.

#include "catalog/buscarti.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class ClientDataSet;
class DbGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFBuscarti : public QWidget
{
    Q_OBJECT
public:
    explicit TFBuscarti(QWidget *parent = nullptr);
    ~TFBuscarti() override;

    TBuscarti &core() { return m_core; }
    ClientDataSet *CArticulos() const { return m_ds.get(); }
    DbGrid *grilla() const { return m_grilla; }
    QLineEdit *texto() const { return m_texto; }
    QTimer *temporizador() { return &m_timer; }
    QPushButton *boton(const QString &nombre) const;
    QString codigo_actual() const;

public slots:
    void Buscar();
    void Selecciona();
    void SelVarios();
    void Actualizar();
    void Eliminar();
    void Modificar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;

private:
    void tome_valores();
    void reabra();
    void ubique(const QString &codigo);
    void abra(const QString &clase);
    void abra_con_acceso(int opcion, const QString &clase, const std::function<void()> &antes);
    void cierre_ventana();
    void tecla(QKeyEvent *e);

    TBuscarti m_core;
    std::unique_ptr<ClientDataSet> m_ds;
    QLineEdit *m_texto;
    QCheckBox *m_cualquier, *m_palabras, *m_filtros, *m_inactivos;
    QList<QRadioButton *> m_modos;
    DbGrid *m_grilla;
    QLabel *m_panel;
    QTimer m_timer;
    bool m_enBusqueda = false;
    bool m_cerrando = false;
    bool m_enMarco = false;
};
