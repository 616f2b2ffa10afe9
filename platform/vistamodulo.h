#pragma once
// The place in a window of one view of the views module (platform/vistasqt.h): the view, made by
// the module it loads, or the reason the module could not be loaded.

#include "platform/vistasqt.h"

#include <QWidget>

class VistaModulo : public QWidget
{
    Q_OBJECT
protected:
    // que: what the view is, for the message without the module; crea: the module's maker.
    VistaModulo(QWidget *parent, const QString &que, QWidget *(VistasQt::*crea)(QWidget *));

    VistasQt *m_vistas;
    QWidget *m_vista = nullptr;
};
