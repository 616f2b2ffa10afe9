#pragma once
// A PDF viewer of whole pages fitted to its width: the view module's (platform/vistasqt.h),
// loaded with the first viewer made; without the module the place says why.

#include "platform/vistamodulo.h"

class VisorPdf : public VistaModulo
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
};
