#pragma once
// Maintenance menu "Mantenimiento": a small child window of buttons, each under its access
// option; the windows it opens close with it.

#include <QWidget>

class Tfprincipal;

class TFMenumant : public QWidget
{
    Q_OBJECT
public:
    explicit TFMenumant(QWidget *parent = nullptr);
    void actualice();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
};
