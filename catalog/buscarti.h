#pragma once
// Rules of the article search: what the window takes from its caller on creation, the words and
// arguments of consulta_articulos_vtas, the multi-row selection handed back through
// CONSOLIDE_ARTICULOS, the rights of its commands, the stock window an article opens and the
// deletion of an article here and in the related companies.

#include <QString>
#include <QStringList>
#include <QVariantList>

class ClientDataSet;

class TBuscarti
{
public:
    // Reads the caller's hand-over fields and clears them (the chosen-article field, the search
    // text, the maintenance, sales-line and single-selection flags).
    void tome_apertura();

    bool mantenimiento = false;
    bool ventas = false;
    bool seleccion_multiple = true;
    QString texto_inicial;   // the text handed from a document line; empty when none
    QString codigo_ubicar;   // the article the cursor starts on
    QString modulo_acceso;   // the running module, "CARTERA" read as "INVENTARIO"

    // What the person chose on the window.
    QString texto;
    bool cualquier_palabra = true;
    bool por_palabras = true;
    bool mostrar_inactivos = false;
    int modo = 2; // 0 code, 1 description, 2 additional, 3 bar code

    // The five words: with por_palabras the text is cut at every blank and each piece wrapped in
    // percent signs, else the whole text; pieces beyond the fifth are dropped, missing ones empty.
    static QStringList palabras(const QString &texto, bool por_palabras);
    // The column the rows come ordered by in a mode.
    static QString orden(int modo);
    // "S", "C" or "N" as the window's mode asks.
    QString filtro_estado() const;
    // The statement and its ten bound arguments; the order column goes to Tfdm.orden_articulos.
    QString compone_query();
    QVariantList argumentos() const;
    void prepare(ClientDataSet &ds);

    // Command rights on the access module; a refused one shows the access message.
    bool acceso(int opcion, bool avisar = true) const;
    static QString mensaje_acceso();

    // "Sel. varios": stores the codes in a new selection and hands its id back in
    // TfdmArt.id_seleccion. Returns the id, 0 when there was nothing to store.
    static int seleccione_varios(const QStringList &codigos);

    // The stock window of an article by its stock control (empty: the message was shown).
    static QString ventana_existencias(const QString &codigo);

    enum class Borrado { Nada, SinAcceso, Cancelado, Error, Hecho };
    // Deletes the article here and, when articles are replicated, in every active related
    // company; a company where the delete could not be made keeps a "d" queue row.
    Borrado elimine(const QString &codigo, const QString &descripcion);
};
