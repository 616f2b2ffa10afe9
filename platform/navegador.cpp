/*
 * Builds the button strip that steers a grid. The four moves all end in vaya(), which keeps the
 * target inside the rows, while the other buttons run the functions handed in. The grid is used at
 * each click, so it must live as long as this widget.
 */
#include "platform/navegador.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

Navegador::Navegador(QTableView *grilla, const Acciones &a, QWidget *parent) : QWidget(parent), m_grilla(grilla)
{
    setObjectName(QStringLiteral("navegador"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    // Read at the click, not now. Without a current cell it is -1, so the next button goes to row
    // 0.
    const auto fila = [this] { return m_grilla->currentIndex().row(); };
    const struct
    {
        const char *texto, *tip;
        std::function<void()> accion;
    } botones[] = {
        {"|<", "Primero", [this] { vaya(0); }},
        {"<", "Anterior", [this, fila] { vaya(fila() - 1); }},
        {">", "Siguiente", [this, fila] { vaya(fila() + 1); }},
        {">|", "Último", [this] { vaya(m_grilla->model() ? m_grilla->model()->rowCount() - 1 : 0); }},
        {"+", "Insertar", a.insertar},
        {"-", "Eliminar", a.eliminar},
        {"\u2713", "Grabar", a.grabar},
        {"x", "Cancelar", a.cancelar},
        {"\u21bb", "Refrescar", a.refrescar},
    };
    for (const auto &b : botones) {
        if (!b.accion) continue;
        auto *t = new QToolButton;
        t->setText(QString::fromUtf8(b.texto));
        t->setToolTip(QString::fromUtf8(b.tip));
        t->setObjectName(QString::fromUtf8(b.tip));
        t->setFocusPolicy(Qt::NoFocus);
        t->setAutoRaise(true);
        connect(t, &QToolButton::clicked, this, b.accion);
        lay->addWidget(t);
    }
    lay->addStretch();
}

void Navegador::vaya(int fila)
{
    QAbstractItemModel *m = m_grilla->model();
    // std::clamp below needs an upper limit of at least 0, hence the return on an empty model.
    if (!m || m->rowCount() == 0) return;
    const int c = std::max(m_grilla->currentIndex().column(), 0);
    m_grilla->setCurrentIndex(m->index(std::clamp(fila, 0, m->rowCount() - 1), c));
    m_grilla->setFocus();
}
