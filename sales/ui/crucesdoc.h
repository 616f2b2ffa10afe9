#pragma once
// "Cruces de documentos": the crossings of the document the opener left in
// Tfdm.tipo_doc_consulta and Tfdm.id_doc_consulta. F4 or Enter opens the crossed document's
// consult window when the program has it; Esc closes.

#include "sales/crucesdoc.h"

#include <QWidget>
#include <memory>

class ClientDataSet;
class DbGrid;
class QPushButton;

class Tfcrucesdoc : public QWidget
{
    Q_OBJECT
public:
    explicit Tfcrucesdoc(QWidget *parent = nullptr);
    ~Tfcrucesdoc() override;

    DbGrid *grilla() const { return m_grilla; }
    const CrucesDoc &cruces() const { return m_cruces; }
    // F4: the crossed document under the cursor; its window's class (empty: none opened).
    QString consulte();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    CrucesDoc m_cruces;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla = nullptr;
    QPushButton *m_consultar = nullptr, *m_salir = nullptr;
};
