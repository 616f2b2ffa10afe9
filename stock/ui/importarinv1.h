#pragma once
// "Importación de datos inventario": step 1 of the import wizard, what to import and, for an
// opening stock, the entry's date, prefix, number and warehouse.

#include "stock/importacion.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;

class Tfimportarinv1 : public QWidget
{
    Q_OBJECT
public:
    explicit Tfimportarinv1(QWidget *parent = nullptr);

    QButtonGroup *Importar;
    QGroupBox *Documento;
    QDateEdit *Fecha;
    QComboBox *Prefijo;
    QLineEdit *Numero;
    QComboBox *Bodega;

    // F2: records the choices and opens step 2; false when the entry's data is refused.
    bool Siguiente();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void tipo_elegido();
    void prefijo_elegido();
    QList<TImportacionInventario::Prefijo> m_prefijos;
};
