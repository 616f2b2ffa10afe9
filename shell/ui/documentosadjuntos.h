#pragma once
// The list of a record's attached PDF documents with an embedded viewer, and the window that
// registers a new one; each record kind is a definition (shell/documentosadjuntos.h) and two
// thin window classes.

#include "shell/documentosadjuntos.h"

#include <QWidget>

class DataSetModel;
class QLineEdit;
class QTableView;
class VisorPdf;

class VentanaDocumentos : public QWidget
{
    Q_OBJECT
public:
    VentanaDocumentos(const DefinicionAdjuntos &d, QWidget *parent);
    ~VentanaDocumentos() override;
    DocumentosAdjuntos &core() { return *m_core; }
    QTableView *grilla() const { return m_grilla; }
    VisorPdf *documento() const { return m_visor; }
    QString mostrado() const { return m_mostrado; }

    void Nuevo();
    void Borrar();
    void Releer();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;

private:
    void muestre_actual();
    DocumentosAdjuntos *m_core;
    DataSetModel *m_modelo;
    QTableView *m_grilla;
    VisorPdf *m_visor;
    QString m_mostrado;
};

class VentanaNuevoDocumento : public QWidget
{
    Q_OBJECT
public:
    VentanaNuevoDocumento(const DefinicionAdjuntos &d, QWidget *parent);
    NuevoDocumentoAdjunto &core() { return *m_core; }
    QLineEdit *titulo() const { return m_titulo; }
    VisorPdf *documento() const { return m_visor; }

    void Archivo();
    // Closes when the document was stored; a refusal keeps the window with what was given.
    void Grabar();
    void Cancela();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    NuevoDocumentoAdjunto *m_core;
    QLineEdit *m_titulo;
    VisorPdf *m_visor;
};
