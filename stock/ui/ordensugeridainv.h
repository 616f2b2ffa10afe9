#pragma once
// "Orden de compra sugerida inventario": the proposal for the order capture's destination
// warehouse with its supporting figures; the days of availability re-read it, the suggested
// quantities may be changed, and "F5:Copiar" hands the positive ones to the capture.

#include "stock/ordensugeridainv.h"

#include <QWidget>

class DbGrid;
class QLineEdit;

class Tfordensugeridainv : public QWidget
{
    Q_OBJECT
public:
    explicit Tfordensugeridainv(QWidget *parent = nullptr);
    TOrdenSugeridaInv core;
    DbGrid *grilla() const { return m_grilla; }
    QLineEdit *dias() const { return m_dias; }

public slots:
    void Copiar();
    void Proveedor();
    void Reservas();
    void Ordenes();
    void Costos();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void lea();
    // The current row's article into Tfdm.articulo_consulta (and today's date into
    // Tfdm.fecha_corte), then the window; nothing on an empty list.
    void abra_articulo(const QString &clase, bool con_fecha);
    DbGrid *m_grilla;
    QLineEdit *m_dias;
};
