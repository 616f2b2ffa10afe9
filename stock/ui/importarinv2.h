#pragma once
// "Importación de datos inventario 2/3": the file to import, its type, separator and text
// delimiter.

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLineEdit;

class Tfimportarinv2 : public QWidget
{
    Q_OBJECT
public:
    explicit Tfimportarinv2(QWidget *parent = nullptr);

    QButtonGroup *TipoArchivo;
    QLineEdit *Ubicacion;
    QComboBox *Separador;
    QComboBox *Delimitador;

    // F8: the file dialog.
    void Explorar();
    // F2: checks the path, records the settings and opens step 3.
    bool Siguiente();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
