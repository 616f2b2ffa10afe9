#pragma once
// The windows that list the documents holding one article (its orders, its reservations): the
// read-only grid over the list, "F4:Consultar" or a double click opening the current row's
// document, "Esc:Salir", the proposed export name and the fixed size. Each list gives its rows
// and the hand-over of a row's document.

#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>

class ClientDataSet;
class DbGrid;

class TfdocumentosArticulo : public QWidget
{
    Q_OBJECT
public:
    struct Textos
    {
        QString clase, titulo, archivo;
        QStringList campos, titulos;
        QSize tamano;
    };
    DbGrid *grilla() const { return m_grilla; }

public slots:
    void Consultar();

protected:
    explicit TfdocumentosArticulo(QWidget *parent);
    // Builds the window over the list, once the member's core has read it; `documento` hands the
    // current row's document over and names its window ("" when none).
    void construya(const Textos &t, ClientDataSet &lista, std::function<QString()> documento);
    void keyPressEvent(QKeyEvent *e) override;

    DbGrid *m_grilla = nullptr;

private:
    std::function<QString()> m_documento;
};
