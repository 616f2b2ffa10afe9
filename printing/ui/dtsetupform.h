#pragma once
// Print-options dialog "Opciones de impresión": printer, preview or file, file format, copies,
// collate and duplex of a report system. Cancel leaves the report system as it was.

#include <QDialog>

class SistemaReporte;
class QRadioButton;
class QLabel;
class QLineEdit;
class QComboBox;
class QCheckBox;
class QPushButton;
class QToolButton;

class TdtSetupForm : public QDialog
{
    Q_OBJECT
public:
    explicit TdtSetupForm(QWidget *parent = nullptr);
    void asigne(SistemaReporte *sistema);
    SistemaReporte *sistema() const { return m_s; }

    // Shown for a print: the setup step of every print form.
    static bool configure(SistemaReporte &s, QWidget *parent = nullptr);

    QRadioButton *rbImpresora, *rbVista, *rbArchivo;
    QLabel *lImpresora;
    QLineEdit *eArchivo, *eCopias;
    QToolButton *bBuscar;
    QComboBox *cFormato;
    QCheckBox *cIntercalar, *cDuplex;
    QPushButton *bConfigurar, *bOk, *bCancelar;

    void aplique();

private:
    void estado();
    SistemaReporte *m_s = nullptr;
};
