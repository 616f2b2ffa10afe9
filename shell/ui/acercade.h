#pragma once
// About window, also the splash shown while the data modules are created.

#include <QDialog>

class Tfacercade : public QDialog
{
    Q_OBJECT
public:
    explicit Tfacercade(QWidget *parent = nullptr);
    // Shows it modeless, paints it at once and closes it after one second.
    void muestre_como_presentacion();
};
