#pragma once
// "Notas al documento" (Tfnotasdoc): the notes of one document, or of one of its lines, with
// the current note's text and attached PDF; "F3:Borrar", "F5:Nueva". "Registrar Nota al
// documento" (Tfnvanotadoc): a new note with its type, summary, reference, text and PDF.

#include "shell/ui/ventanaconsulta.h"

class DbGrid;
class NotasDocumento;
class NuevaNotaDocumento;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class VisorPdf;

class Tfnotasdoc : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfnotasdoc(QWidget *parent = nullptr);
    ~Tfnotasdoc() override;
    NotasDocumento &core() { return *m_core; }
    DbGrid *grilla_notas() const { return m_grilla; }
    VisorPdf *documento() const { return m_visor; }
    QPlainTextEdit *texto() const { return m_texto; }
    // The note under the grid's cursor: its text, and its file in the viewer when it has one.
    void muestre_nota();

protected:
    void activada() override;

private:
    NotasDocumento *m_core;
    DbGrid *m_grilla;
    QPlainTextEdit *m_texto;
    VisorPdf *m_visor;
};

class Tfnvanotadoc : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfnvanotadoc(QWidget *parent = nullptr);
    ~Tfnvanotadoc() override;
    NuevaNotaDocumento &core() { return *m_core; }
    // The attach button: the file dialog for a PDF.
    void adjunte();
    void adjunte(const QString &ruta);
    // "F2:Grabar": stored and closed; a refused note keeps the window open with what was typed.
    void Grabar();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    NuevaNotaDocumento *m_core;
    QComboBox *m_tipo;
    QLineEdit *m_resumen, *m_referencia;
    QPlainTextEdit *m_texto;
    VisorPdf *m_visor;
};
