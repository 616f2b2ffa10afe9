#pragma once
// "Datos adicionales artículo": an article's weight, dimensions, free description and its two
// switches, and its named pictures; "Nueva imagen al articulo" adds one picture under the next
// free item of the article.

#include <QObject>
#include <QString>

class ClientDataSet;

class TDatosadicart : public QObject
{
    Q_OBJECT
public:
    explicit TDatosadicart(const QString &articulo, QObject *parent = nullptr);
    ClientDataSet &articulo() { return *m_articulo; }
    ClientDataSet &fotos() { return *m_fotos; }
    QString codigo() const { return m_codigo; }
    void lea_fotos();
    // F2: access, then the article's row; false keeps the window open.
    bool grabe();
    // F3 after its question (with the picture's name): the current picture goes.
    bool borre_foto();
    void cancele();

private:
    QString m_codigo;
    ClientDataSet *m_articulo, *m_fotos;
};

class TNvaimgarti : public QObject
{
    Q_OBJECT
public:
    explicit TNvaimgarti(const QString &articulo, QObject *parent = nullptr);
    ClientDataSet &foto() { return *m_foto; }
    QString codigo() const { return m_codigo; }
    QString descripcion() const { return m_descripcion; }
    // The button beside "Nombre imagen:": false with "Falta indicar el nombre de la imagen" when
    // the name is empty; otherwise the file's picture goes into the row.
    bool falta_nombre() const;
    bool cargue(const QString &archivo);
    // F2: the picture is written; a refusal keeps the window open with it.
    bool grabe();

private:
    QString m_codigo, m_descripcion;
    ClientDataSet *m_foto;
};
