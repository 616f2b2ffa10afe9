/*
 * Declares the dialog that edits and picks from the list in its public core; its slots save or
 * select, and cierre is their common way out.
 */
#pragma once
// "Conceptos": the accounting concepts, also their picker.

#include "accounting/conceptos.h"

#include <QDialog>

class QTableView;
class ModeloLineas;

class Tfconceptos : public QDialog
{
    Q_OBJECT
public:
    explicit Tfconceptos(QWidget *parent = nullptr);
    Tconceptos core;
    QTableView *grilla() const { return m_grid; }

public slots:
    void seleccionar();
    void grabar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // r is a QDialog result code; any value but Accepted cancels the pending updates.
    void cierre(int r);
    QTableView *m_grid;
    ModeloLineas *m_model;
};
