#pragma once
// "Exportar articulos": sends a range or a list of articles to the warehouse-management
// service (Texportawms) and closes when done.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfexportawms : public QWidget
{
    Q_OBJECT
public:
    explicit Tfexportawms(QWidget *parent = nullptr);

    QLineEdit *Inicial;
    QLineEdit *Final;
    QComboBox *Lista;
    QPushButton *Exportar;
    QPushButton *Salir;
    QLabel *Estado;
    QLabel *Progreso;

    // F5.
    void ExportarClick();
    // Takes the article chosen in the article search into the field that asked for it.
    void FormActivate();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;

private:
    void cierre();
    QLineEdit *m_pidio = nullptr;
    QList<int> m_listas;
};
