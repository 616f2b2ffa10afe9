#pragma once
// The rules of the third-party search (Tfterceros): maintenance or pick mode, the query by NIT,
// name or contact, the choice handed back, the delete with its right and confirmation.

#include <QObject>
#include <QString>

class ClientDataSet;

class BusquedaTerceros : public QObject
{
    Q_OBJECT
public:
    enum Columna { Nit, Nombre, Contacto };
    explicit BusquedaTerceros(QObject *parent = nullptr);

    ClientDataSet &ds() { return *m_ds; }
    // Maintenance mode (every third party, "Activo" shown) or pick mode (active ones, "Selecciona").
    bool mantenimiento() const { return m_mantenimiento; }
    // Opened as a modal picker.
    bool seleccion_modal() const { return m_modal; }
    int duracion_busqueda_ms() const { return m_duracion; }
    bool cursor_en_busqueda() const { return m_cursorBusqueda; }

    Columna columna = Nombre;
    bool cualquier_posicion = true;

    // Runs the search with the text (empty: everything ordered by the chosen column).
    void busque(const QString &texto);
    // The timer's rule: more than two characters.
    static bool texto_suficiente(const QString &texto) { return texto.size() > 2; }
    void actualice();

    // "Selecciona": the current row's NIT and name into the hand-over fields.
    bool seleccione();
    // F3: right 12, confirmation, delete. False when the right is refused (the window closes).
    bool elimine();
    // F5: right 10 ("Acceso no permitido. Comuníquese ..." when refused).
    bool puede_crear();
    // F4: the current NIT into nit_consulta.
    bool prepare_cambio();

private:
    ClientDataSet *m_ds;
    bool m_mantenimiento = false;
    bool m_modal = false;
    int m_duracion = 1000;
    bool m_cursorBusqueda = true;
    QString m_texto;
};
