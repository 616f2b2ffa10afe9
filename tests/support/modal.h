#pragma once
// Drives a modal window a test's call is waiting in: `f` runs on it once it is up.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

template <class T> void cuando_abra(std::function<void(T *)> f)
{
    auto *timer = new QTimer;
    timer->setInterval(30);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            f(w);
            // A failed check inside f must not leave the caller waiting for a person.
            if (QApplication::activeModalWidget() != w) return;
            if (auto *d = qobject_cast<QDialog *>(w)) d->QDialog::done(QDialog::Rejected);
            else w->close();
        }
    });
    timer->start();
}
