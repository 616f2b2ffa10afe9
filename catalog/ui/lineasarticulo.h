#pragma once
// The side windows of one article on the catalog grid: "Alertas artículo", "Equivalencias",
// "Tiempos Cocina" (times, queue and the minimums table), "Cocineros" and "Funciones Cocina".
// Each takes its article from articulo_precios (and clears it); F2 saves and closes only when
// every change was written, Esc discards.

#include "parties/ui/catalogos.h"

class QLabel;
class QLineEdit;

// A side window of one article: its code and description above the grid, and the article
// search opened by a double click, whose choice fills the current line's `campo`.
class VentanaLineasArticulo : public VentanaCatalogo
{
    Q_OBJECT
public:
    VentanaLineasArticulo(const QString &articulo, CatalogoGrilla *core, const QStringList &campos,
                          const QStringList &titulos, QWidget *parent);
    QString articulo() const { return m_articulo; }
    // The article chosen in the search becomes the current line's code (a new line when none).
    void tome_articulo(const QString &codigo);
    void busque_articulo();

protected:
    QString m_articulo;
    QString m_campoBusqueda;
    QLabel *m_descripcion = nullptr;
};

class Tfalertas : public VentanaLineasArticulo
{
    Q_OBJECT
public:
    explicit Tfalertas(QWidget *parent = nullptr);
    Tfalertas(const QString &articulo, QWidget *parent);
    void Grabar() override;
};

class Tfequivaleart : public VentanaLineasArticulo
{
    Q_OBJECT
public:
    explicit Tfequivaleart(QWidget *parent = nullptr);
    Tfequivaleart(const QString &articulo, QWidget *parent);
};

class Tfarticulococi : public VentanaLineasArticulo
{
    Q_OBJECT
public:
    explicit Tfarticulococi(QWidget *parent = nullptr);
    Tfarticulococi(const QString &articulo, QWidget *parent);
    ~Tfarticulococi() override;
    QLineEdit *fijo() const { return m_fijo; }
    QLineEdit *operario() const { return m_operario; }
    QLineEdit *cola() const { return m_cola; }
    void Grabar() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QLineEdit *m_fijo, *m_operario, *m_cola;
    bool m_recargar;
};

class Tfcocineros : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfcocineros(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

class Tfcocinafunc : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfcocinafunc(QWidget *parent = nullptr);
};
