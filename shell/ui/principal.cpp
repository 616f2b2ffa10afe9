#include "shell/ui/principal.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/aplicacion.h"
#include "shell/ui/menserror.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {
// Colours are stored as decimal numbers with red in the low byte.
QColor color_numero(const QString &texto, const QColor &defecto)
{
    bool ok = false;
    const uint v = texto.toUInt(&ok);
    if (!ok) return defecto;
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

QString degradado(const QColor &a, const QColor &b, bool vertical)
{
    return QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:%1, y2:%2, stop:0 %3, stop:1 %4);")
        .arg(vertical ? 0 : 1)
        .arg(vertical ? 1 : 0)
        .arg(a.name(), b.name());
}
} // namespace

Tfprincipal::Tfprincipal(Tprincipal &core, QWidget *parent) : QMainWindow(parent), m_core(core)
{
    setObjectName(QStringLiteral("Tfprincipal"));
    setWindowTitle(QStringLiteral("Inventario Velmora 2026-2"));

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_top = new QFrame(central);
    m_top->setObjectName(QStringLiteral("panel_superior"));
    m_top->setFixedHeight(64);
    auto *topLay = new QHBoxLayout(m_top);
    topLay->setContentsMargins(12, 6, 12, 6);
    auto etiqueta = [this](const QString &t) {
        auto *l = new QLabel(t, m_top);
        l->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
        return l;
    };
    auto valor = [this]() {
        auto *l = new QLabel(m_top);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        return l;
    };
    auto *grid = new QVBoxLayout;
    auto *fila1 = new QHBoxLayout;
    auto *fila2 = new QHBoxLayout;
    fila1->addWidget(etiqueta(QStringLiteral("Usuario:")));
    fila1->addWidget(m_usuario = valor());
    fila1->addSpacing(24);
    fila1->addWidget(m_agenciaEtiqueta = etiqueta(QStringLiteral("Agencia")));
    fila1->addWidget(m_agencia = valor());
    fila1->addStretch();
    fila2->addWidget(etiqueta(QStringLiteral("Compañía:")));
    fila2->addWidget(m_compania = valor());
    fila2->addSpacing(12);
    fila2->addWidget(m_nombreCompania = valor());
    fila2->addStretch();
    m_usuario->setObjectName(QStringLiteral("usuario"));
    m_compania->setObjectName(QStringLiteral("compania"));
    m_nombreCompania->setObjectName(QStringLiteral("nombre_compania"));
    m_agencia->setObjectName(QStringLiteral("agencia"));
    m_agenciaEtiqueta->setObjectName(QStringLiteral("etiqueta_agencia"));
    m_agenciaEtiqueta->hide();
    m_agencia->hide();
    grid->addLayout(fila1);
    grid->addLayout(fila2);
    topLay->addLayout(grid, 1);
    m_logo = new QLabel(m_top);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setStyleSheet(QStringLiteral("background: transparent;"));
    topLay->addWidget(m_logo);
    topLay->addSpacing(180 - 12);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_left = new QFrame(central);
    m_left->setObjectName(QStringLiteral("panel_botones"));
    m_left->setFixedWidth(150);
    m_leftLayout = new QVBoxLayout(m_left);
    m_leftLayout->setContentsMargins(6, 8, 6, 8);
    m_leftLayout->addStretch();
    m_area = new QMdiArea(central);
    m_area->setObjectName(QStringLiteral("area"));
    body->addWidget(m_left);
    body->addWidget(m_area, 1);

    outer->addWidget(m_top);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    m_revision = new QLabel(m_core.texto_revision, this);
    m_revision->setObjectName(QStringLiteral("revision"));
    statusBar()->addPermanentWidget(m_revision);

    auto *recargar = new QAction(QStringLiteral("Recargar configuración"), this);
    recargar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    recargar->setShortcutContext(Qt::ApplicationShortcut);
    connect(recargar, &QAction::triggered, this, &Tfprincipal::Action1Execute);
    addAction(recargar);

    if (fdm) {
        fdm->barra_estado = [this](const QString &t) { statusBar()->showMessage(t); };
        fdm->advertencia = [this](const QString &t) {
            statusBar()->setStyleSheet(QStringLiteral("color: red;"));
            statusBar()->showMessage(t, 3000);
            QTimer::singleShot(3000, this, [this] { statusBar()->setStyleSheet(QString()); });
        };
        fdm->mostrar_menserror = [this](const QString &T, const QString &M) {
            QApplication::beep();
            Tfmenserror box(this);
            box.ponga_mensaje(T, M);
            box.exec();
        };
    }
    aplique_colores();
}

Tfprincipal::~Tfprincipal()
{
    if (fdm) {
        fdm->barra_estado = nullptr;
        fdm->advertencia = nullptr;
        fdm->mostrar_menserror = nullptr;
    }
}

void Tfprincipal::aplique_colores()
{
    const QColor principalColor = color_numero(fdm ? fdm->color_principal : QString(), QColor(0x2e, 0x5c, 0x8a));
    const QColor finalColor = color_numero(fdm ? fdm->color_ventana : QString(), QColor(0xd6, 0xe4, 0xf0));
    m_top->setStyleSheet(QStringLiteral("QFrame#panel_superior {") + degradado(principalColor, finalColor, false) +
                         QStringLiteral("}"));
    m_left->setStyleSheet(QStringLiteral("QFrame#panel_botones {") + degradado(finalColor, principalColor, true) +
                          QStringLiteral("}"));
    statusBar()->setStyleSheet(QString());
}

void Tfprincipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_core.primera_activacion) QTimer::singleShot(0, this, &Tfprincipal::FormActivate);
}

QString Tfprincipal::texto_estado() const
{
    return statusBar()->currentMessage();
}

void Tfprincipal::termine(int codigo)
{
    if (codigo > m_codigoSalida) m_codigoSalida = codigo;
    QTimer::singleShot(0, this, &QWidget::close);
}

void Tfprincipal::FormActivate()
{
    if (!m_core.primera_activacion) return;
    m_desatendido = TAplicacion::sin_pantalla();
    const Tprincipal::Resultado r = m_core.arranque();

    m_revision->setText(m_core.texto_revision);
    m_usuario->setText(m_core.texto_usuario);
    m_compania->setText(m_core.texto_compania);
    m_nombreCompania->setText(m_core.texto_nombre_compania);
    m_agenciaEtiqueta->setVisible(m_core.agencia_visible);
    m_agencia->setVisible(m_core.agencia_visible);
    m_agencia->setText(m_core.texto_agencia);
    if (!m_core.logo_compania.isEmpty()) {
        QPixmap logo;
        if (logo.loadFromData(m_core.logo_compania)) m_logo->setPixmap(logo.scaledToHeight(52, Qt::SmoothTransformation));
    }
    aplique_colores();

    bool cerrar = false;
    bool lote = false;
    if (r != Tprincipal::Resultado::Error) {
        try {
            if (auto codigo = m_core.codigo_lote()) {
                lote = true;
                if (!ejecute_lote(*codigo, cerrar)) {
                    termine(1);
                    return;
                }
            }
        } catch (const AppError &e) {
            fdm->ManejarError(e.message());
            if (m_desatendido) {
                termine(1);
                return;
            }
        }
    }

    if (r == Tprincipal::Resultado::Exito) {
        if (fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"),
                               QStringLiteral("ABRIR CONSULTA DE MOVIMIENTOS AL ENTRAR")) == QLatin1String("SI")) {
            if (fdm->valide_acceso(QStringLiteral("INVENTARIO"), 140)) {
                if (QWidget *w = WindowRegistry::instance().create(QStringLiteral("Tfconsmovcons"), this)) {
                    m_area->addSubWindow(w);
                    w->show();
                }
            } else {
                dialogs().message(DialogService::Information,
                                  QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
            }
        }
    } else if (r == Tprincipal::Resultado::Fallo) {
        dialogs().message(DialogService::Error,
                          QStringLiteral("Acceso no permitido. Ingrese al módulo principal o especifique un nombre de usuario válido."));
        termine(1);
        return;
    } else {
        termine(1);
        return;
    }

    if (cerrar) {
        termine(dialogs().hadError() ? 1 : 0);
    } else if (m_desatendido) {
        // Nobody can work in this window: end after the start-up (and the batch work).
        termine(dialogs().hadError() ? 1 : 0);
    }
}

bool Tfprincipal::ejecute_lote(int codigo, bool &cerrar)
{
    cerrar = false;
    auto plan = Tprincipal::plan_lote(codigo, m_core.argumentos, QDate::currentDate());
    if (!plan) return true;
    if (!fdm->valide_acceso(QStringLiteral("INVENTARIO"), plan->opcion)) {
        if (m_desatendido) {
            dialogs().message(DialogService::Error,
                              QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        }
        return true;
    }
    if (plan->termina) m_desatendido = true;
    QWidget *w = WindowRegistry::instance().create(plan->clase, this);
    if (!w) {
        const QString texto = QStringLiteral("La ventana %1 \"%2\" del código %3 no está disponible en esta versión.")
                                  .arg(plan->clase, plan->titulo)
                                  .arg(codigo);
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        std::fflush(stderr);
        return false;
    }
    w->setWindowFlags(Qt::Window);
    w->hide();
    for (auto it = plan->campos.constBegin(); it != plan->campos.constEnd(); ++it)
        w->setProperty(it.key().toLatin1().constData(), it.value());
    QMetaObject::invokeMethod(w, plan->accion.toLatin1().constData(), Qt::DirectConnection);
    if (plan->termina) {
        w->deleteLater();
        cerrar = true;
    }
    return true;
}

void Tfprincipal::Action1Execute()
{
    if (fdm) fdm->cargue_configuracion();
}

void Tfprincipal::closeEvent(QCloseEvent *e)
{
    if (!m_cerrando) {
        m_cerrando = true;
        m_core.cierre();
    }
    QMainWindow::closeEvent(e);
}
