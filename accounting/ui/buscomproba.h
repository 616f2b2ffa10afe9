/*
 * Declares two plain QWidget windows rather than dialogs, so neither has a result code or an
 * accept and reject of its own. The first pairs a grid and filter boxes with a public rules
 * object; the second holds lists, range boxes and a progress bar. Both take their keys through
 * keyPressEvent and an event filter, and both hand out their input boxes by name through campo.
 */
#pragma once
// "Búsqueda de comprobantes" and "Aprobar movimientos": find vouchers, print, open, delete, mark
// as reviewed and approve by ranges.

#include "accounting/buscomproba.h"
#include "accounting/okmov.h"

#include <QWidget>

class DbGrid;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

class Tfbuscomproba : public QWidget
{
    Q_OBJECT
public:
    explicit Tfbuscomproba(QWidget *parent = nullptr);
    ~Tfbuscomproba() override;
    Tbuscomproba core;
    DbGrid *grilla() const { return m_grid; }
    QComboBox *tipo() const { return m_tipo; }
    QLineEdit *campo(const QString &nombre) const;

    void buscar();
    void imprimir();
    void modificar();
    void eliminar();
    void revisado();
    void ok_rango();
    void doctos();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void sincronice();
    QComboBox *m_tipo;
    QLineEdit *m_prefijo, *m_numero, *m_desde, *m_hasta, *m_concepto, *m_referencia;
    DbGrid *m_grid;
};

class Tfokmov : public QWidget
{
    Q_OBJECT
public:
    explicit Tfokmov(QWidget *parent = nullptr);
    QComboBox *tipo() const { return m_tipo; }
    QComboBox *prefijo() const { return m_prefijo; }
    QLineEdit *campo(const QString &nombre) const;
    // "F2:Cambiar" (key F3): the number of vouchers marked, -1 when stopped.
    int cambiar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void cargue_prefijos();
    QComboBox *m_tipo, *m_prefijo;
    QLineEdit *m_desde, *m_hasta, *m_numDesde, *m_numHasta, *m_tercDesde, *m_tercHasta;
    // Null until a box has been set, so it can be tested first. The other pointers here have no
    // initializer and hold nothing usable before the constructor fills them.
    QLineEdit *m_terceroElegido = nullptr;
    QProgressBar *m_barra;
};
