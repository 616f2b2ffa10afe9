#pragma once
// "Producción": the production menu, a small child window at the left edge of the main window
// whose buttons open the production plan, the production orders and the sales orders pending
// production under their access options. It stays open after a button opened its window.
#include <QWidget>

class QPushButton;

class Tfmnuproduc : public QWidget
{
    Q_OBJECT
public:
    explicit Tfmnuproduc(QWidget *parent = nullptr);
    QPushButton *plan() const { return m_plan; }
    QPushButton *ordenes() const { return m_ordenes; }
    QPushButton *pendientes() const { return m_pendientes; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void abra(const QString &clase);
    QPushButton *m_plan, *m_ordenes, *m_pendientes;
};
