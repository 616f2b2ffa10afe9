/*
 * Puts the four movement buttons and the caller's own through one loop, so all get the same look
 * and focus rule; the movements share vaya, which keeps the row in range.
 */
#include "shell/ui/navegador.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>

QHBoxLayout *navegador(QWidget *padre, QTableView *vista, const QList<BotonNavegador> &propios)
{
    auto *fila = new QHBoxLayout;
    // The model is looked up at each click, and an empty one moves nothing. With 5 rows, ">" on
    // row 4 asks for 5 and stays on 4; "<" without a current row asks for -2 and lands on 0.
    auto vaya = [vista](int f) {
        const int n = vista->model() ? vista->model()->rowCount() : 0;
        if (n == 0) return;
        f = std::clamp(f, 0, n - 1);
        vista->setCurrentIndex(vista->model()->index(f, std::max(0, vista->currentIndex().column())));
        vista->selectRow(f);
    };
    QList<BotonNavegador> botones{
        {"|<", "primero", [vaya] { vaya(0); }},
        {"<", "anterior", [vaya, vista] { vaya(vista->currentIndex().row() - 1); }},
        {">", "siguiente", [vaya, vista] { vaya(vista->currentIndex().row() + 1); }},
        {">|", "ultimo", [vaya, vista] { vaya(vista->model() ? vista->model()->rowCount() - 1 : 0); }},
    };
    botones << propios;
    for (const BotonNavegador &b : botones) {
        auto *t = new QToolButton(padre);
        t->setText(QString::fromUtf8(b.texto));
        t->setObjectName(QString::fromLatin1(b.nombre));
        t->setFocusPolicy(Qt::NoFocus);
        QObject::connect(t, &QToolButton::clicked, padre, b.hacer);
        fila->addWidget(t);
    }
    fila->addStretch();
    return fila;
}
