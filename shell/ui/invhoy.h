#pragma once
// "Inventario Hoy": the inventory at a chosen date, refreshed every minute and on "F2:Calcula".

#include <QWidget>

class DbGrid;
class Grafico;
class CampoFecha;
class QLabel;
class QTimer;
class Tinvhoy;
class Tfprincipal;

class Tfinvhoy : public QWidget
{
    Q_OBJECT
public:
    explicit Tfinvhoy(QWidget *parent = nullptr);

    Tinvhoy *datos() const { return m_datos; }
    CampoFecha *fecha() const { return m_fecha; }
    QTimer *temporizador() const { return m_timer; }
    DbGrid *grid(int panel) const; // 0 summary, 1 week, 2 sold out, 3 without movement
    QString valor(const QString &campo) const; // text of a summary label
    void calcule();                            // the refresh at the date last accepted
    void calcule_digitada();                   // F2: reads the typed date first
    // Context menu of a panel: "Copiar datos" / "Exportar datos".
    void copie(int panel);
    bool exporte(int panel);
    void abra_agotado(int fila);
    void abra_sin_movimiento(int fila);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestre();
    QWidget *menu_panel(QWidget *panel, int indice);

    Tinvhoy *m_datos;
    CampoFecha *m_fecha;
    QTimer *m_timer;
    DbGrid *m_grids[4];
    QHash<QString, QLabel *> m_valores;
    Grafico *m_grafico;
};
