/*
 * Window over a TContabilart core: deje carries an editor's text into the core's datasets, and
 * muestre brings their values back to the screen.
 */
#pragma once
// "Contabilización artículo": the article's accounts on the tabs "Colgap Dec.2649" and "NIIF".

#include <QHash>
#include <QWidget>

class QLineEdit;
class QTabWidget;
class TContabilart;

class Tfcontabilart : public QWidget
{
    Q_OBJECT
public:
    explicit Tfcontabilart(QWidget *parent = nullptr);
    TContabilart &core() { return *m_core; }
    QTabWidget *pestanas() const { return m_tabs; }
    QLineEdit *campo(bool niif, const QString &columna) const { return m_campos[niif].value(columna); }
    void Grabar();  // F2
    void Sugerir(); // F5
    void Salir();   // Esc

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void muestre();
    void deje(bool niif, const QString &columna);
    TContabilart *m_core;
    QTabWidget *m_tabs;
    // Editors by column name; index 0 is the local tab and 1 the NIIF tab, so a niif flag serves
    // directly as index.
    QHash<QString, QLineEdit *> m_campos[2];
};
