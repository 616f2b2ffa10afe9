#pragma once
// "Cruces de documentos": the crossings of the document the opener left in
// Tfdm.tipo_doc_consulta and Tfdm.id_doc_consulta, and its items pending toward the destination
// chosen in "Documento:". F4 or Enter opens the crossed document's consult window when the
// program has it; "F12:E-mail" mails the pending items; Esc closes.

#include "sales/crucesdoc.h"

#include <QWidget>
#include <memory>

class ClientDataSet;
class DbGrid;
class QComboBox;
class QPushButton;

class Tfcrucesdoc : public QWidget
{
    Q_OBJECT
public:
    explicit Tfcrucesdoc(QWidget *parent = nullptr);
    ~Tfcrucesdoc() override;

    DbGrid *grilla() const { return m_grilla; }
    DbGrid *pendientes() const { return m_pendientes; }
    QComboBox *documento() const { return m_documento; }
    // "F12:E-mail": the e-mail form with the pending items (false when nothing is pending).
    bool correo();
    const CrucesDoc &cruces() const { return m_cruces; }
    // F4: the crossed document under the cursor; its window's class (empty: none opened).
    QString consulte();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    CrucesDoc m_cruces;
    void cargue_pendientes(int destino);

    std::unique_ptr<ClientDataSet> m_ds, m_dsPendientes;
    DbGrid *m_grilla = nullptr, *m_pendientes = nullptr;
    QComboBox *m_documento = nullptr;
    QList<QPair<int, QString>> m_tipos;
    QPushButton *m_consultar = nullptr, *m_correo = nullptr, *m_salir = nullptr;
};
