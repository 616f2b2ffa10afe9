#pragma once
// "Ubicación del cliente": the customer's point in "Lat." and "Long", the map page opened in the
// desktop's browser ("Ver mapa"), F2 stores the point and closes, Esc closes.

#include <QWidget>

class QLineEdit;
class Tubicacli;

class Tfubicacli : public QWidget
{
    Q_OBJECT
public:
    explicit Tfubicacli(QWidget *parent = nullptr);
    ~Tfubicacli() override;
    QLineEdit *latitud() const { return m_lat; }
    QLineEdit *longitud() const { return m_lng; }
    QString pagina() const { return m_pagina; }

    void Grabar();
    void Cancelar();
    void VerMapa();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    Tubicacli *m_core;
    QLineEdit *m_lat, *m_lng;
    QString m_pagina;
};
