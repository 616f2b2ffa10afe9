#pragma once
// The composition of one product, held in memory until F2: its component lines with the
// substitutes of each, its labour and other processes, its process steps and the production
// fields of its own ARTICULO row. The save writes all of them in one transaction and then copies
// the components to the related companies (kind "R"). The labour profiles (PERFIL_PRODUCCION)
// with their search and their row for the new and change windows.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class ClientDataSet;

class TComposicion : public QObject
{
    Q_OBJECT
public:
    explicit TComposicion(const QString &producto, QObject *parent = nullptr);

    QString producto() const { return m_producto; }
    QString descripcion() const { return m_descripcion; }

    // Components (ARTICULOS_PRODUCTO, with the component's description in DESCRIPCION), their
    // substitutes (PRODUCTO_EQUIVALENCIAS of every line, DESCEQ the substitute's description),
    // labour (ARTICULOS_MANO_OBRA, NOMBRE the profile's), other processes and steps.
    ClientDataSet &componentes() { return *m_comp; }
    ClientDataSet &equivalencias() { return *m_equiv; }
    ClientDataSet &mano_obra() { return *m_mano; }
    ClientDataSet &procesos() { return *m_procesos; }
    ClientDataSet &montaje() { return *m_montaje; }

    // The display settings read at opening.
    bool ver_precio() const { return m_verPrecio; }
    bool ver_costos() const { return m_verCostos; }
    bool ver_produccion() const { return m_verProduccion; }

    // The production fields as typed in the header (numbers in the workstation's separator).
    struct Campos
    {
        QString ciclo, merma, sobrante, porcsobr, utilp, gastost, ogastos, otrosg, porsegmp, porsegmo, porgfab, porsegog;
        bool prodcant = false, ensamble = false, reusob = false, sobtot = false;
    };
    Campos campos;

    // Next items: the highest at opening plus the lines added since.
    int siguiente_componente() const { return m_itemComp + 1; }

    // A new component line: next item, the product, the waste of "Merma:" and "N" in the flags.
    void nuevo_componente();
    // "Componente" typed on the current line: a text beginning with "?" asks for the article
    // search (Busqueda, nothing changed); otherwise the code or bar code is resolved to the
    // article, its unit and description (unit cleared first; Invalido when no article matched).
    enum class Tecleo { Busqueda, Valido, Invalido };
    Tecleo tome_componente(const QString &texto);
    // Called when "?" was typed in a line's "Componente": the window opens the article search.
    std::function<void()> pida_busqueda;
    // The units of the current line's component (its unit pick list).
    QStringList unidades_componente() const;
    // A component line's own check: a line with a component needs a quantity or, failing that, a
    // percentage. The message, or empty when it passes.
    QString revise_componente(int fila) const;
    // Leaving "Merma:": a value unlike the one remembered, with component lines, asks whether
    // every line takes it. The new value is remembered either way.
    void cambie_merma(const QString &nueva);
    // Leaving the surplus-material field: "?" asks for the search; a code that names no article
    // is said and emptied (Invalido). Valido also for an empty field.
    Tecleo tome_sobrante(QString &codigo);

    // Labour: a new line (next item, unit price 0); a line with the profile picked in the
    // profiles search (its cost per minute as unit price); the profiles for its "Nombre" list.
    void nuevo_mano_obra();
    void tome_perfil(int id);
    QList<QPair<int, QString>> perfiles() const { return m_perfiles; }
    QString revise_mano_obra(int fila) const;
    void nuevo_proceso();
    QString revise_proceso(int fila) const;
    void nuevo_montaje();

    // Substitutes of the current component line: the candidates (ARTICULO_EQUIVALENCIA of its
    // article, code and description) and a new substitute (next item of the line).
    QList<QPair<QString, QString>> candidatos_equivalencia() const;
    void nueva_equivalencia();
    // Removes the current component line with its substitutes.
    void borre_componente();

    bool pendiente() const;
    // F2: option 0 of the module, every line checked, then components with their substitutes,
    // steps, labour, other processes and the product's fields in one transaction. False (said)
    // keeps everything as typed. After the write the components are read again and copied.
    bool grabe();
    void descarte();

private:
    void abra();
    void descarte_vacios();
    static bool vacio(const QVariant &v);

    QString m_producto, m_descripcion;
    ClientDataSet *m_comp, *m_equiv, *m_mano, *m_procesos, *m_montaje;
    QList<QPair<int, QString>> m_perfiles;
    QList<double> m_valorMinuto;
    bool m_verPrecio = false, m_verCostos = false, m_verProduccion = false;
    int m_itemComp = 0, m_itemMano = 0, m_itemProceso = 0, m_itemMontaje = 0;
    QString m_mermaRecordada;
};

// The labour profiles: their search statement, their deletion and the row of the new and change
// windows.
namespace Perfiles {
// Every profile when the text is empty; otherwise those whose code (`por_nombre` false) or name
// contains the text (`cualquier_orden`) or is at least the text, ordered by that column. A code
// search compares numbers; the text is always bound.
QString sql_busqueda(bool por_nombre, const QString &texto, bool cualquier_orden, QVariantList &params);
// Deletes the profile; a refusal of the database goes to the error translator.
bool borre(int id);
} // namespace Perfiles

class TPerfil : public QObject
{
    Q_OBJECT
public:
    // Empty code: a new profile (cost per minute 0); otherwise that profile in edit, when found.
    explicit TPerfil(const QString &codigo = {}, QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    bool existe() const { return m_existe; }
    // Posts and writes; false keeps the row as typed (the database's message was shown).
    bool grabe();
    void cancele();

private:
    ClientDataSet *m_ds;
    bool m_existe = false;
};
