#pragma once
// "Analisis Inventario": the movements of a period in the pivot ("F2:Calcula"), shaped by the
// chosen template of "Cargar ejemplo:" (or the default "Inventario.mds"), and the arranged layout
// saved as a template with "Grabar Plantilla".

#include "stock/analisisinv.h"

#include <QWidget>

class QComboBox;
class QLabel;
class VistaPivote;

class Tfanalisisinv : public QWidget
{
    Q_OBJECT
public:
    explicit Tfanalisisinv(QWidget *parent = nullptr);

    TAnalisisInv core;
    VistaPivote *vista() const { return m_vista; }
    QComboBox *ejemplos() const { return m_ejemplos; }

public slots:
    void Calcula();
    void GrabarPlantilla();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void lea_plantillas();
    class CampoFecha *m_desde, *m_hasta;
    QComboBox *m_ejemplos;
    QLabel *m_aviso;
    VistaPivote *m_vista;
};
