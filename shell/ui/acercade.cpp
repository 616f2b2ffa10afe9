#include "shell/ui/acercade.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfacercade);

Tfacercade::Tfacercade(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfacercade"));
    setWindowTitle(QStringLiteral("Acerca de"));
    auto *titulo = new QLabel(QStringLiteral("<h2>Inventario Velmora 2026</h2>"), this);
    auto *texto = new QLabel(QStringLiteral("Módulo de inventario de la suite de gestión empresarial.<br>"
                                            "Corvane · Versión 2026-2"),
                             this);
    titulo->setAlignment(Qt::AlignCenter);
    texto->setAlignment(Qt::AlignCenter);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(titulo);
    lay->addWidget(texto);
    setFixedSize(420, 160);
}

void Tfacercade::muestre_como_presentacion()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::SplashScreen);
    show();
    repaint();
    QApplication::processEvents();
    QTimer::singleShot(1000, this, &QWidget::close);
}
