/*
 * Edits the text of a report template in a plain editor and saves it through the PlantillaReporte
 * it was given. The button and F2 both lead to grabe(), which closes the dialog only after a
 * successful save; Esc leaves without writing.
 */
#include "printing/ui/disenoplantilla.h"

#include "platform/dialogservice.h"
#include "printing/plantillareporte.h"
#include "shell/ui/ventanas.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

// The template is held by reference, so it must outlive the dialog.
TfDisenoPlantilla::TfDisenoPlantilla(PlantillaReporte &plantilla, QWidget *parent) : QDialog(parent), m_plantilla(plantilla)
{
    setObjectName(QStringLiteral("TfDisenoPlantilla"));
    setWindowTitle(QStringLiteral("Diseño de la plantilla"));
    auto *lay = new QVBoxLayout(this);
    auto *ruta = new QLabel(plantilla.archivo());
    ruta->setObjectName(QStringLiteral("archivo"));
    lay->addWidget(ruta);
    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("texto"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Read as UTF-8 here and written as UTF-8 in grabe(); both sides must use the same encoding or
    // accented letters would change on saving.
    m_editor->setPlainText(QString::fromUtf8(plantilla.texto()));
    lay->addWidget(m_editor, 1);
    QHBoxLayout *fila = nullptr;
    QFrame *botones = Ventanas::panel_botones(this, &fila);
    connect(Ventanas::boton(fila, QStringLiteral("F2: Grabar"), QStringLiteral("grabar")), &QPushButton::clicked, this,
            [this] { grabe(); });
    // The key works while the cursor is in the text, which keeps every other key for itself.
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, [this] { grabe(); });
    fila->addStretch();
    connect(Ventanas::boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("salir")), &QPushButton::clicked, this, &QDialog::reject);
    lay->addWidget(botones);
    resize(640, 480);
}

// When guarde() refuses the text, its message is shown and the dialog stays open with the edits
// intact, so they can be corrected.
bool TfDisenoPlantilla::grabe()
{
    if (!m_plantilla.guarde(m_editor->toPlainText().toUtf8())) {
        dialogs().warning(m_plantilla.error());
        return false;
    }
    accept();
    return true;
}
