#pragma once
// The rules of the customer search hub (Tfbuscclie): pick or consultation mode, the query
// composer (whole text, every word or any word; salesperson and branch filters; inactive rows),
// the actions of the bottom panel with their rights and hand-over fields, and the delete.

#include <QObject>
#include <QString>
#include <QVariantList>

class ClientDataSet;

class BusquedaClientes : public QObject
{
    Q_OBJECT
public:
    enum Columna { Nit, Nombre, Codigo, Contacto };

    // What the composer needs; every value the user typed goes as a parameter.
    struct Criterios
    {
        Columna columna = Nombre;
        QString texto;
        QString forma;                 // "EXACTA", "TODAS" or anything else (any word)
        bool cualquier_posicion = true;
        bool inactivos = false;
        QString vendedor;              // only this salesperson's customers (empty: all)
        int sucursal = 0;              // only zones of this branch or of none (0: all)
    };
    struct Consulta
    {
        QString sql;
        QVariantList params;
    };
    static Consulta componga(const Criterios &c);
    static QString columna_sql(Columna c);

    // Takes and clears modo_consulta and nombre_seleccionado; remembers nit_seleccionado.
    explicit BusquedaClientes(QObject *parent = nullptr);
    ~BusquedaClientes() override = default;

    ClientDataSet &ds() { return *m_ds; }
    bool consulta() const { return m_consulta; }
    QString texto_inicial() const { return m_textoInicial; }
    QString nit_inicial() const { return m_nitInicial; }
    int duracion_busqueda_ms() const { return m_duracion; }
    bool cursor_en_busqueda() const { return m_cursorBusqueda; }
    // The salesperson whose customers are listed (empty: no filter) and the branch filter.
    QString vendedor_filtro() const { return m_vendedor; }
    int sucursal_filtro() const { return m_sucursal; }

    Columna columna = Nombre;
    bool cualquier_posicion = true;
    bool inactivos = false;

    // The one-second timer's rule: more than two characters.
    static bool texto_suficiente(const QString &texto) { return texto.size() > 2; }
    void busque(const QString &texto);
    // The statement of a search for `texto` with the current options (the customers' composer).
    virtual Consulta consulta_de(const QString &texto) const;
    // Re-reads keeping the current customer.
    void actualice();
    QString nit_actual() const;

    // Activation: FACTURACION 11 or CARTERA 1; false closes the hub silently. Clears nit_seleccionado.
    virtual bool puede_activar();

    // The actions of the bottom panel. `clase` is the window to open (empty: nothing); `cerrar`
    // closes the hub (a refused right, after its message, or "Selecciona").
    enum class Accion { Eliminar, Modificar, Nuevo, VentasArticulo, Puntos, Cartera, Movimientos, VentasAno,
                        Pedidos, Cotizaciones, Selecciona, Articulos };
    struct Resultado
    {
        QString clase;
        bool cerrar = false;
        bool modo_consulta = false; // set modo_consulta while creating the window, clear it after
    };
    virtual Resultado accion(Accion a);

protected:
    // A search of another party role on this one: the mode and the hand-over only, no customer setting.
    struct SinAjustes {};
    BusquedaClientes(SinAjustes, QObject *parent);

private:
    bool acceso(int opcion);
    bool elimine();
    ClientDataSet *m_ds;
    bool m_consulta = false;
    QString m_textoInicial, m_nitInicial;
    int m_duracion = 1000;
    bool m_cursorBusqueda = true;
    QString m_forma;
    QString m_vendedor;
    int m_sucursal = 0;
    bool m_puntosLibres = false;
    QString m_texto;
};
