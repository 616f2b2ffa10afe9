#include "payables/ui/impregreso.h"

#include "payables/dmcja.h"
#include "payables/impregreso.h"
#include "platform/windowregistry.h"
#include "printing/ui/teclasimpresion.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimpregreso);

Tfimpregreso::Tfimpregreso(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Imprimir egreso"));
    setFixedSize(324, 140);
    auto *v = new QVBoxLayout(this);
    lTexto = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar el egreso"));
    lTexto->setWordWrap(true);
    lTexto->setAlignment(Qt::AlignCenter);
    v->addWidget(lTexto, 1);
    auto *h = new QHBoxLayout;
    bImprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    bEmail = new QPushButton(QStringLiteral("F12:Email"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (auto *b : {bImprimir, bEmail, bSalir}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(bImprimir, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(bEmail, &QPushButton::clicked, this, &Tfimpregreso::email);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    if (QWidget *w = parent ? parent->window() : nullptr) {
        const int top = int(std::ceil((w->height() - 140 - 140) / 2.0));
        const int left = int(std::ceil((w->width() - 324 - 125) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }
    const qint64 id = fdmcja ? fdmcja->id_impr_egreso.toLongLong() : 0;
    if (fdmcja) fdmcja->id_impr_egreso.clear();
    if (!fdm) return;
    try {
        m_impresion = std::make_unique<ImprEgreso>(fdm->Velmora, id);
        m_impresion->carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
        m_impresion->cargue();
    } catch (const std::exception &e) {
        m_impresion.reset();
        fdm->ManejarError(QString::fromUtf8(e.what()));
    }
}

Tfimpregreso::~Tfimpregreso() = default;

void Tfimpregreso::termine()
{
    // With "ESPERAR PARA IMPRIMIR VARIAS COPIAS DEL DOCUMENTO" the window stays for more copies.
    if (fdm && fdm->configuracion(QStringLiteral("CAJA"), QStringLiteral("DOCUMENTOS"),
                                  QStringLiteral("ESPERAR PARA IMPRIMIR VARIAS COPIAS DEL DOCUMENTO")) == QLatin1String("SI"))
        return;
    accept();
}

void Tfimpregreso::imprimir(bool prefijo_base)
{
    if (m_impresion) {
        try {
            // F10 once set stays set for the further copies.
            if (prefijo_base) m_impresion->prefijo_base = true;
            m_impresion->imprima();
        } catch (const std::exception &e) {
            if (fdm) fdm->ManejarError(QString::fromUtf8(e.what()));
        }
    }
    termine();
}

void Tfimpregreso::email()
{
    if (!m_impresion) return;
    EntregaDocumento::Resultado r = EntregaDocumento::Resultado::Error;
    try {
        r = m_impresion->correo();
    } catch (const std::exception &e) {
        if (fdm) fdm->ManejarError(QString::fromUtf8(e.what()));
    }
    if (r == EntregaDocumento::Resultado::SinCuenta || r == EntregaDocumento::Resultado::SinDestinatario) return;
    termine();
}

void Tfimpregreso::keyPressEvent(QKeyEvent *e)
{
    if (!TeclasImpresion::atienda(e, [this](bool base) { imprimir(base); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
