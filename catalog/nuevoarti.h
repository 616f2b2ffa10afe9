#pragma once
// Rules of the new-article window: the defaults of each new record, the automatic code by the
// configured numbering mode, the code and container checks, the save with its copy to the related
// companies (inserted the first time, updated afterwards), the reopening after a companion window
// and the publication to the warehouse-management service or the online store.

#include <QObject>
#include <QString>
#include <QList>

class ClientDataSet;
class FbConnection;

class TNuevoarti : public QObject
{
    Q_OBJECT
public:
    // "CODIFICAR CON NUMERACION CONSECUTIVA": Otro is any other value (no code is proposed, the
    // code field stays read-only).
    enum class Modo { No, Si, Grupo, Subgrupo, Marca, GrupoMarca, Otro };
    static Modo modo(const QString &valor);

    // The next automatic code of a mode with n digits. Articles whose code begins with ".t" never
    // count. Empty for No and Otro, or when the mode's prefix is missing. When a stored number
    // cannot be taken as a whole number "No se puede usar la opción de codificación automática
    // por usar códigos alfanuméricos" is shown and the number is 0 (the prefix and n zeros).
    // Mode Si reads the largest code as an integer in the database: a refusal there reaches the
    // error translator and gives an empty code. The import wizard numbers with the same call.
    static QString codigo_automatico(Modo m, int n, const QString &grupo, const QString &subgrupo,
                                     const QString &marca);

    explicit TNuevoarti(QObject *parent = nullptr);
    ~TNuevoarti() override;

    ClientDataSet &ds() { return *m_ds; }
    Modo modo() const { return m_modo; }
    int digitos() const { return m_digitos; }
    bool codigo_automatico_activo() const { return m_modo != Modo::No; }
    // The settings that show or hide parts of the window.
    bool con_envases() const { return m_envases; }
    bool con_bonos() const { return m_bonos; }
    bool con_invima() const { return m_invima; }

    // A fresh record with the defaults (and, in mode Si, the next code); marked new.
    void nuevo();
    bool marcado_nuevo() const { return m_nuevo; }
    QString ultimo_codigo() const { return m_ultimo; }

    // Checks, saves and copies the current article; true when it is saved.
    bool grabe_articulo();
    // F2: the accounts rule, the save, the warehouse-management message or the store product,
    // then the next new record. True when the article was saved.
    bool grabe_y_publique();
    // A companion window's save: the article saved and Tfdm.reabrir_articulo set.
    bool prepare_companero();
    // On activation: with Tfdm.reabrir_articulo set, the saved article back in edit.
    void reabra();
    // "Generar bono pago" checked: the default bonus value.
    void active_bono();
    // The container code chosen in the article search.
    void tome_envase(const QString &codigo);

    // The branches the article is active in (ARTICULOS_SUCURSAL), and their save as a whole.
    QList<int> sucursales() const;
    bool grabe_sucursales(const QList<int> &ids);

    // The related company's statements of a saved article: the insert of its first copy, or
    // the update of any later one.
    static void inserte_replica(FbConnection &destino, const QString &codigo);
    static void actualice_replica(FbConnection &destino, const QString &codigo);

private:
    void campo_cambiado(const QString &campo);
    void abra(const QString &codigo);

    ClientDataSet *m_ds;
    Modo m_modo = Modo::No;
    int m_digitos = 0;
    bool m_envases = false, m_bonos = false, m_invima = false;
    bool m_nuevo = false;
    bool m_asignando = false;
    QString m_ultimo;
    QString m_propuesto; // the last automatic code the window wrote; any other code was typed
};
