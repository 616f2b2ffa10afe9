#pragma once
// "Documentos por tercero" (list with an embedded PDF viewer) and "Registrar documento del tercero".

#include <QWidget>

class DataSetModel;
class DocumentosTercero;
class NuevoDocumentoTercero;
class QLineEdit;
class QPdfDocument;
class QPdfView;
class QTableView;

class Tfdocsterc : public QWidget
{
    Q_OBJECT
public:
    explicit Tfdocsterc(QWidget *parent = nullptr);
    ~Tfdocsterc() override;
    DocumentosTercero &core() { return *m_core; }
    QTableView *grilla() const { return m_grilla; }
    QPdfDocument *documento() const { return m_doc; }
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
    DocumentosTercero *m_core;
    DataSetModel *m_modelo;
    QTableView *m_grilla;
    QPdfDocument *m_doc;
    QPdfView *m_visor;
    QString m_mostrado;
};

class Tfnvodocterc : public QWidget
{
    Q_OBJECT
public:
    explicit Tfnvodocterc(QWidget *parent = nullptr);
    NuevoDocumentoTercero &core() { return *m_core; }
    QLineEdit *titulo() const { return m_titulo; }
    QPdfDocument *documento() const { return m_doc; }

    void Archivo();
    void Grabar();
    void Cancela();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    NuevoDocumentoTercero *m_core;
    QLineEdit *m_titulo;
    QPdfDocument *m_doc;
    QPdfView *m_visor;
};
