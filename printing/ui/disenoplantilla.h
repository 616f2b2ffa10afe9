#pragma once
// The small editor of our report templates ("F3: Diseñar"): the template's text, checked before
// it is saved over its file; a text that would not print is said and not saved.

#include <QDialog>

class PlantillaReporte;
class QPlainTextEdit;

class TfDisenoPlantilla : public QDialog
{
    Q_OBJECT
public:
    TfDisenoPlantilla(PlantillaReporte &plantilla, QWidget *parent = nullptr);
    QPlainTextEdit *editor() const { return m_editor; }
    // Checks and saves; true when the file was written (the dialog then closes).
    bool grabe();

private:
    PlantillaReporte &m_plantilla;
    QPlainTextEdit *m_editor;
};
