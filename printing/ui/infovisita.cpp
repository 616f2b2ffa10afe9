/*
 * Prints or exports the visit report for the date in eFecha. Both actions build their own
 * InformeVisita over the shared connection in fdm, so nothing is kept between them, and both close
 * the window when they finish.
 */
#include "printing/ui/infovisita.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/informevisita.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfinfovisita);

Tfinfovisita::Tfinfovisita(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Informe de visita"));
    setFixedSize(324, 140);
    auto *v = new QVBoxLayout(this);
    auto *t = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar el reporte"));
    t->setWordWrap(true);
    v->addWidget(t);
    auto *f = new QFormLayout;
    eFecha = new QDateEdit(QDate::currentDate());
    eFecha->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    eFecha->setCalendarPopup(true);
    f->addRow(QStringLiteral("Fecha de visita:"), eFecha);
    v->addLayout(f);
    auto *h = new QHBoxLayout;
    bImprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    bExportar = new QPushButton(QStringLiteral("F4:Exportar"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (auto *b : {bImprimir, bExportar, bSalir}) h->addWidget(b);
    v->addLayout(h);
    connect(bImprimir, &QPushButton::clicked, this, &Tfinfovisita::imprimir);
    connect(bExportar, &QPushButton::clicked, this, &Tfinfovisita::exportar);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    // Relies on the fixed size set above. On a free area of 1920 by 1080 the centres are (959,
    // 539) and (161, 69), which puts the corner at (798, 470).
    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void Tfinfovisita::imprimir()
{
    FbConnection::guarded([&] {
        InformeVisita inf(fdm->Velmora);
        // Without a main window the directory is passed as an empty string.
        inf.imprima(eFecha->date(), principal ? principal->Diraplicacion() : QString(),
                    fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QStringLiteral("NOMBRE COMPANIA")));
    });
    close();
}

void Tfinfovisita::exportar()
{
    FbConnection::guarded([&] {
        InformeVisita inf(fdm->Velmora);
        // The rows are read before asking for a file name, so a date without events gives only the
        // message.
        const auto filas = inf.eventos(eFecha->date());
        if (filas.isEmpty()) {
            dialogs().info(InformeVisita::sin_datos());
        } else {
            const QString nombre = dialogs().saveFileName(windowTitle(), InformeVisita::nombre_propuesto(eFecha->date()),
                                                          InformeVisita::filtro_exportacion());
            if (!nombre.isEmpty()) {
                // The format follows the extension typed; text when there is none.
                QString filtro = QStringLiteral("Archivo texto (*.txt)");
                for (const QString &f : InformeVisita::filtro_exportacion().split(QStringLiteral(";;"))) {
                    const int a = f.lastIndexOf(QLatin1String("(*"));
                    // Cuts the extension out of the filter: in "Archivo texto (*.txt)" a is 14 and
                    // the size 21, so mid(16, 4) gives ".txt". The comparison ignores case, so a
                    // name ending in ".TXT" matches too.
                    if (nombre.endsWith(f.mid(a + 2, f.size() - a - 3), Qt::CaseInsensitive)) filtro = f;
                }
                InformeVisita::escriba(filas, nombre, filtro);
            }
        }
    });
    // Also reached when there were no rows or the file dialog was cancelled.
    close();
}
