#pragma once
// "Importación de datos inventario 3/3": the column of each data in the file, the run with its
// progress and a cancel that stores nothing; the window closes when the import ends.

#include "stock/importacion.h"

#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class Tfimportarinv3 : public QWidget
{
    Q_OBJECT
public:
    explicit Tfimportarinv3(QWidget *parent = nullptr);

    QTableWidget *Grilla;
    QProgressBar *Progreso;
    QLineEdit *Actual;
    QPushButton *Importar, *Cancelar, *Salir;

    // The mapping as the grid holds it now.
    QList<TImportacionInventario::Mapeo> mapeo() const;
    // F2: runs the import; the outcome as the user was told it.
    TImportacionInventario::Resultado Ejecute();
    bool en_curso() const { return m_en_curso; }
    // Asked to stop: the run stops at its next progress step and stores nothing.
    void Cancele() { m_cancelar = true; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QList<TImportacionInventario::Mapeo> m_mapeo;
    bool m_en_curso = false;
    bool m_cancelar = false;
};
