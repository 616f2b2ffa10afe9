#pragma once
// Runs of the report range dialogs in tests: the texts one print to the preview draws, the lines
// an export writes (the file proposed to the save dialog), and a run as a user without rights.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "reports/ui/rngbase.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace informes_rango {

// The texts of the report the key (F2, or Enter in a listing) sent to the preview.
inline QStringList impresos(TfrngBase *w, Qt::Key tecla = Qt::Key_F2)
{
    CapturaImpresion captura(true);
    QTest::keyClick(w, tecla);
    QStringList textos;
    for (const auto &t : captura.paginas.texts()) textos << t.text;
    return textos;
}

// The lines (headings first) the export writes into `nombre` under the test's folder, by its
// button or by F4; {"abierta"} when the dialog stays open, the messages shown when no file came.
inline QStringList exportados(EntornoDemo &demo, TfrngBase *ventana, const QString &nombre, bool tecla = false)
{
    QPointer<TfrngBase> w = ventana;
    const QString archivo = demo.env->root() + QLatin1Char('/') + nombre;
    QFile::remove(archivo);
    demo.dialogs->fileAnswers = {archivo};
    if (tecla) QTest::keyClick(w, Qt::Key_F4);
    else QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BotonExportar")), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return w.isNull(); }, 2000)) return {QStringLiteral("abierta")};
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return demo.dialogs->texts();
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Runs `f` as the seller, who holds none of the reports' export rights.
template <class F> void como_vendedor(EntornoDemo &demo, F f)
{
    demo.core->es_administrador = false;
    const QString antes = fdm->usuario;
    fdm->usuario = QStringLiteral("VENDEDOR");
    f();
    fdm->usuario = antes;
    demo.core->es_administrador = true;
}

inline const QString sin_acceso = QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");

} // namespace informes_rango
