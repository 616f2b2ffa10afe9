#pragma once
// A PDF viewer of whole pages fitted to its width: the view module's (platform/vistasqt.h),
// loaded with the first viewer made; without the module the place says why.

#include <QWidget>

class VistasQt;

class VisorPdf : public QWidget
{
    Q_OBJECT
public:
    explicit VisorPdf(QWidget *parent = nullptr);
    ~VisorPdf() override;

    // Shows the file; true when it reads as a PDF.
    bool cargue(const QString &archivo);
    void cierre();
    // A document is shown.
    bool listo() const;

private:
    VistasQt *m_vistas;
    QWidget *m_visor = nullptr;
};
