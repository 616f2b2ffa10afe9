/*
 * Builds the report menus as small windows of buttons, all driven by TfmnuBase. Each derived class
 * passes a title, a size, a position and a table of buttons, and a button names a window class
 * that is looked up in WindowRegistry. A click goes through pulse, which checks access when the
 * button has an option number and then opens that class. The main menu opens the submenus in the
 * same way as the submenus open report dialogs.
 */
#include "reports/ui/mnuinformes.h"

#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/menus.h"
#include "shell/ui/ventanas.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

TfmnuBase::TfmnuBase(const char *clase, const char *titulo, int alto, int ancho, int izquierda, bool cierraAlRechazar,
                     QList<Boton> botones, QWidget *parent)
    : QWidget(parent), m_alto(alto), m_izquierda(izquierda), m_cierra(cierraAlRechazar)
{
    setObjectName(QLatin1String(clase));
    setWindowTitle(QString::fromUtf8(titulo));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ancho, alto);
    setProperty("tamano_fijo", true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(2);
    for (const Boton &b : botones) {
        auto *p = new QPushButton(QString::fromUtf8(b.texto), this);
        p->setObjectName(QLatin1String(b.clase));
        p->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px;"));
        // Availability is decided once, when the menu is built: a class missing from the registry
        // leaves its button disabled, with a tooltip naming it.
        const bool hay = WindowRegistry::instance().contains(QLatin1String(b.clase));
        p->setEnabled(hay);
        if (!hay) p->setToolTip(Tmenus::no_disponible().arg(QLatin1String(b.clase)));
        // The button data is captured by copy because the list ends with the constructor. The copy
        // holds bare pointers, so the texts must outlive the window, as the string literals used
        // below do.
        connect(p, &QPushButton::clicked, this, [this, b] { pulse(b); });
        lay->addWidget(p);
    }
    lay->addStretch();
}

// Option numbers below zero skip the access check. On refusal the message comes before the close,
// and the method returns at once because the window deletes itself on closing.
void TfmnuBase::pulse(const Boton &b)
{
    if (b.opcion >= 0 && !fdm->valide_acceso(QStringLiteral("INVENTARIO"), b.opcion)) {
        dialogs().message(DialogService::Information, Tmenus::rechazo());
        if (m_cierra) Ventanas::cierre(this);
        return;
    }
    // Every click opens a new dialog; the menu stays open.
    Ventanas::abra(QLatin1String(b.clase), this);
}

void TfmnuBase::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // At the lower left of the main window: top = client height - height - 140.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // In an area 700 high, a menu of 343 lands at 700 - 343 - 140 = 217; at 400 the sum is -83 and
    // becomes 0, which keeps the top edge in view. A menu not hosted in an MDI area is not moved.
    if (sub && sub->mdiArea()) sub->move(m_izquierda, std::max(0, sub->mdiArea()->viewport()->height() - m_alto - 140));
}

void TfmnuBase::keyPressEvent(QKeyEvent *e)
{
    // Escape closes the menu when pressed without modifiers; other keys go on to QWidget.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Ventanas::cierre(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Its buttons carry no option because they lead to submenus, whose own buttons do the checking. It
// spans 1 to 159 across, so the submenus at 165 open beside it.
Tfmnuinformes::Tfmnuinformes(QWidget *parent)
    : TfmnuBase("Tfmnuinformes", "Informes", 174, 158, 1, true,
                {{" Catálogos", -1, "Tfmnucatalogos"}, {"Comprobantes", -1, "Tfmnucomproba"}, {"&Existencias", -1, "Tfmnuexisten"},
                 {"&Movimientos", -1, "Tfmnumovimien"}},
                parent)
{
}

Tfmnucatalogos::Tfmnucatalogos(QWidget *parent)
    : TfmnuBase("Tfmnucatalogos", "Catálogos", 232, 184, 165, true,
                {{" Catálogo artículos", 90, "Tfrngarticulos"}, {" &Productos", 91, "Tfrngproductos"},
                 {" Códigos barras", 92, "Tfrngartbarras"}, {" &Grupos inventario", 93, "Tfrnggrupos"},
                 {" &Marcas", 94, "Tfrngmarcas"}, {" &Bodegas", 95, "Tfrngbodegas"}},
                parent)
{
}

// "Faltante ordenes" has no option number and opens without a check here.
Tfmnucomproba::Tfmnucomproba(QWidget *parent)
    : TfmnuBase("Tfmnucomproba", "Comprobantes", 148, 172, 165, true,
                {{" C&ronológico", 100, "Tfrngcronologico"}, {"&Consecutivos", 101, "Tfrngconsecutivo"},
                 {"Faltante ordenes", -1, "Tfrngfaltantes"}},
                parent)
{
}

// The false keeps this menu open after a refusal. Over-maximum and under-minimum share option 112,
// so access to one grants the other.
Tfmnuexisten::Tfmnuexisten(QWidget *parent)
    : TfmnuBase("Tfmnuexisten", "Existencias", 343, 179, 165, false,
                {{" &Existencias", 110, "Tfrngexistencias"}, {" Existencia y &Costo", 111, "Tfrngcostos"},
                 {" Sobre Má&ximo", 112, "Tfrngmaximos"}, {" Bajo Mí&nimo", 112, "Tfrngminimos"},
                 {" &Disponibilidad", 113, "Tfrngdisponibilidad"}, {" &Rotación", 114, "Tfrngrotacion"},
                 {" &Reservas", 115, "Tfrngreservas"}, {" &Ordenes inventario", 116, "Tfrngordenes"},
                 {" En &tránsito", 117, "Tfrngtransito"}, {" &ABC del inventario", 118, "Tfrngabcinventa"}},
                parent)
{
}

// The last entry opens without an option check, unlike the six before it.
Tfmnumovimien::Tfmnumovimien(QWidget *parent)
    : TfmnuBase("Tfmnumovimien", "Movimientos", 245, 176, 165, true,
                {{"&Mov. x artículo", 120, "Tfrngcomprarti"}, {"&Kardex", 121, "Tfrngkardexarti"},
                 {"Com&parativo", 122, "Tfrngcompara"}, {"&Doc. x artículo", 123, "Tfrngcomproxart"},
                 {"&Ensambles", 124, "Tfrngensambles"}, {"&Ordenes producción", 125, "Tfrngproduccion"},
                 {" &Analisis Inventario", -1, "Tfrnganalisisinve"}},
                parent)
{
}

// The names registered here are the ones the buttons of Tfmnuinformes ask for; a submenu left out
// would show there as a disabled button.
VELMORA_REGISTER_WINDOW(Tfmnuinformes);
VELMORA_REGISTER_WINDOW(Tfmnucatalogos);
VELMORA_REGISTER_WINDOW(Tfmnucomproba);
VELMORA_REGISTER_WINDOW(Tfmnuexisten);
VELMORA_REGISTER_WINDOW(Tfmnumovimien);
