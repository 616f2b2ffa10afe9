#include "purchases/ui/imprremisionc.h"

#include "platform/windowregistry.h"
#include "printing/ui/teclasimpresion.h"
#include "purchases/dmcmp.h"
#include "purchases/imprremisionc.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprremisionc);

Tfimprremisionc::Tfimprremisionc(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("Imprimir remisión"));
    setFixedSize(344, 160);
    auto *v = new QVBoxLayout(this);
    lTexto = new QLabel(QString::fromUtf8("Prepare la impresora y presione Imprimir para generar la remisión"));
    lTexto->setWordWrap(true);
    lTexto->setAlignment(Qt::AlignCenter);
    v->addWidget(lTexto, 1);
    auto *h = new QHBoxLayout;
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    bEmail = new QPushButton(QStringLiteral("F12:Email"));
    bImprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    for (auto *b : {bSalir, bEmail, bImprimir}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(bImprimir, &QPushButton::clicked, this, &Tfimprremisionc::imprimir);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    if (QWidget *w = parent ? parent->window() : nullptr) {
        const int top = int(std::ceil((w->height() - 160 - 140) / 2.0));
        const int left = int(std::ceil((w->width() - 344 - 125) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }
    const qint64 id = fdmcmp ? fdmcmp->id_remision.toLongLong() : 0;
    if (fdmcmp) fdmcmp->id_remision.clear();
    if (!fdm) return;
    try {
        m_impresion = std::make_unique<ImprRemisionc>(fdm->Velmora, id);
        m_impresion->carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
        m_impresion->cargue();
    } catch (const std::exception &e) {
        m_impresion.reset();
        fdm->ManejarError(QString::fromUtf8(e.what()));
    }
}

Tfimprremisionc::~Tfimprremisionc() = default;

void Tfimprremisionc::imprimir()
{
    if (m_impresion) {
        try {
            m_impresion->imprima();
        } catch (const std::exception &e) {
            if (fdm) fdm->ManejarError(QString::fromUtf8(e.what()));
        }
    }
    accept();
}

void Tfimprremisionc::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F10) return;
    if (!TeclasImpresion::atienda(e, [this](bool) { imprimir(); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
