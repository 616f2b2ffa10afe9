#pragma once
// The report menus: "Informes" and its four submenus, small child windows of buttons standing at
// the lower left of the main window. A button checks its report's option and opens the report's
// range dialog; a refusal closes the menu, except "Existencias", which stays open.

#include <QWidget>

class TfmnuBase : public QWidget
{
    Q_OBJECT
public:
    struct Boton
    {
        const char *texto;
        int opcion; // -1: no check
        const char *clase;
    };
    TfmnuBase(const char *clase, const char *titulo, int alto, int ancho, int izquierda, bool cierraAlRechazar,
              QList<Boton> botones, QWidget *parent);
    void pulse(const Boton &b);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    int m_alto, m_izquierda;
    bool m_cierra;
};

class Tfmnuinformes : public TfmnuBase
{
    Q_OBJECT
public:
    explicit Tfmnuinformes(QWidget *parent = nullptr);
};

class Tfmnucatalogos : public TfmnuBase
{
    Q_OBJECT
public:
    explicit Tfmnucatalogos(QWidget *parent = nullptr);
};

class Tfmnucomproba : public TfmnuBase
{
    Q_OBJECT
public:
    explicit Tfmnucomproba(QWidget *parent = nullptr);
};

class Tfmnuexisten : public TfmnuBase
{
    Q_OBJECT
public:
    explicit Tfmnuexisten(QWidget *parent = nullptr);
};

class Tfmnumovimien : public TfmnuBase
{
    Q_OBJECT
public:
    explicit Tfmnumovimien(QWidget *parent = nullptr);
};
