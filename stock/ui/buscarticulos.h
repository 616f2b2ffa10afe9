#pragma once
// "Busqueda de artículos" of the stock adjustment: the articles of consulta_articulos_vtas by code
// or description, searched on Enter, "Buscar", a title click or one second after typing (when
// configured); hands back one article or several (CONSOLIDE_ARTICULOS) to its opener.

#include "stock/buscarticulos.h"

#include <QWidget>
#include <memory>

class ClientDataSet;
class DbGrid;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTimer;

class TFBuscarticulos : public QWidget
{
    Q_OBJECT
public:
    explicit TFBuscarticulos(QWidget *parent = nullptr);
    ~TFBuscarticulos() override;

    TBuscarticulos core;
    QLineEdit *texto() const { return m_texto; }
    DbGrid *grilla() const { return m_grilla; }
    QTimer *temporizador() const { return m_timer; }
    int busquedas() const { return m_busquedas; } // searches run (tests)

    void Buscar();
    void Selecciona();
    void SelVarios();

    // The current row moves to the article's row when it is listed.
    void ubique(const QString &codigo);
    QString codigo_actual() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    // Esc from any other field or button of the window also closes it.
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void cierre();
    std::unique_ptr<ClientDataSet> m_ds;
    QLineEdit *m_texto;
    QRadioButton *m_codigo, *m_descripcion;
    QCheckBox *m_cualquier, *m_palabras;
    DbGrid *m_grilla;
    QTimer *m_timer;
    bool m_solo_consulta = false;
    int m_busquedas = 0;
};
