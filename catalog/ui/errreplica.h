#pragma once
// "Errores de replicación": the pending rows of the copy queue, sent again one at a time (F2) or
// every marked row ("Tr.Marcados"), each by its kind; F5 rereads the list.

#include <QWidget>
#include <memory>

class ClientDataSet;
class DbGrid;
class QCheckBox;
class QLabel;
class QLineEdit;

class Tferrreplica : public QWidget
{
    Q_OBJECT
public:
    explicit Tferrreplica(QWidget *parent = nullptr);
    ~Tferrreplica() override;

    DbGrid *grilla() const { return m_grilla; }
    void Transmitir();         // F2: the current row
    void TransmitirMarcados(); // every selected row
    void Actualizar();         // F5

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void transmita(int fila);
    void filtre();

    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla = nullptr;
    QCheckBox *m_filtros = nullptr;
    QWidget *m_filaFiltros = nullptr;
    QList<QLineEdit *> m_filtro;
    QLabel *m_panel = nullptr;
};
