#pragma once
// The stock adjustment (type 14): its row of the document-kind registry, its capture, save and
// view definitions, the count rules of a physical count (mode, zone, passes, recount) and the
// adjustment's capture: the previous stock of each line, the article checks of the zone, the
// next-article proposal, the range and stand loads and the merge of repeated counts.
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

#include <functional>
#include <memory>

// The adjustment's registry row.
const DocumentoInventario &documento_ajuste();
TCapturaDocumento::Definicion definicion_ajuste();
TVistaDocumento::Definicion definicion_vista_ajuste();

// One line of the merge: the count as typed, in its unit and factor.
struct ConteoLinea
{
    QString clave;        // article + warehouse (+ lot for lot articles)
    double cantidad = 0;  // counted, in `unidad`
    QString unidad;
    double factor = 1;
};
// The merge of repeated counts in item order: the first line of a key stays; later lines of the
// same unit add their count, of another unit turn the carried count into base units (factor 1,
// the article's base unit `base`, unchanged when it is empty). Every kept line gets the carried
// count; the result holds the kept lines' indexes and counts, in order. Counts keep their decimals.
struct FusionConteo
{
    QList<int> quedan;
    QList<ConteoLinea> valores;
    static FusionConteo calcule(const QList<ConteoLinea> &lineas, const std::function<QString(int)> &unidad_base);
};

// The adjustment made by a line, in base units: count × factor − previous stock.
double ajuste_linea(double contado, double factor, double anterior);
// The working values of an adjustment line: "AJUSTE" (the adjustment) and "EXNUEVA" (the count
// in base units).
void calcule_linea_ajuste(QVariantMap &linea);

// The articles of "Rango artículos a traer": group range "0"–"zz", subgroup and brand "0"–"zzz"
// when both boxes are empty; subgroup and brand conditions only when not the whole range.
struct SentenciaRango
{
    QString sql;
    QVariantList parametros;
    static SentenciaRango componga(const QString &grupo_desde, const QString &grupo_hasta, const QString &subgrupo_desde,
                                   const QString &subgrupo_hasta, const QString &marca_desde, const QString &marca_hasta);
};

// Count rules: the count mode of the configuration, the zone label and article checks, the
// pass state machine and the recount from the differences of the first two passes.
class TConteo
{
public:
    enum class Modo { No, Stand, Grupo, Subgrupo, Marca, Fabricante };
    static Modo modo_de(const QString &texto);
    static QString rotulo(Modo modo);
    static QString nombre_pasada(int pasada); // "Primera", "Segunda", "Reconteo", "Unica"

    TConteo(TCapturaDocumento &doc, Modo modo, bool puede_confirmar);
    Modo modo() const { return m_modo; }

    // "Ajuste sin confirmar" may be changed by the user.
    bool casilla_editable() const { return m_casilla && m_confirmar; }

    // The zone check of an article (article code resolved); false refuses it. In stand mode the
    // user may assign the article to the zone's stand.
    bool verifique_articulo(const QString &articulo);
    // The next article in code order after `articulo`, active and inside the zone.
    QString siguiente_articulo(const QString &articulo) const;

    // A changed zone: for passes other than 3, a taken pass clears the zone (false).
    bool cambie_zona(const QString &zona);
    // A chosen pass and the rules it runs (a taken pass moves the choice on, a recount without
    // both earlier passes moves it back).
    void cambie_pasada(int pasada);
    // The taken pass's message, also used when the save finds it taken.
    QString mensaje_pasada_tomada(int pasada) const;
    // A non-annulled document of `pasada` for the document's warehouse, zone and date.
    bool existe_pasada(int pasada) const;

    // Recount hooks: the differing articles to load (the lines were removed), and the save of a
    // recount without differences.
    std::function<void(const QStringList &articulos)> cargar_reconteo;
    std::function<void()> grabar_vacio;

    int pasada() const;
    QString zona() const;

private:
    void regla(int pasada);
    TCapturaDocumento &m_doc;
    Modo m_modo;
    bool m_confirmar;
    bool m_casilla = true;
    bool m_en_reconteo = false;
};

// The save of an adjustment: the merge always, an empty recount allowed, the pass checked again
// inside the transaction, the zone completed, and posting only for a confirmed adjustment.
class TGrabacionAjuste : public TGrabacionDocumento
{
public:
    TGrabacionAjuste(TCapturaDocumento &documento, TLineasDocumento &reglas, bool completar_zona, bool puede_confirmar);
    // Calls made to CEROS_AJUSTE by the last save (tests).
    int ceros_llamados() const { return m_ceros; }

protected:
    void consolide() override;
    bool revise_documento() override;
    bool admite_sin_lineas() const override;
    void escriba_documento() override;
    void despues_escribir() override;
    void escriba_contabilizacion() override;
    void contabilice() override;

private:
    bool confirmado() const;
    bool m_completar, m_confirmar;
    int m_ceros = 0;
};
std::unique_ptr<TGrabacionAjuste> grabacion_ajuste(TCapturaDocumento &documento, TLineasDocumento &reglas,
                                                   bool completar_zona, bool puede_confirmar);

// "Búsqueda de ajustes al inventario": the search family's member for adjustments, with the
// comparison of the first two passes of the current row's count ("F5:Comparar").
class TBusquedaAjuste : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaAjuste(QObject *parent = nullptr);
    static Definicion definicion_ajuste();
    enum class Comparacion { Nada, SinPasadas, SinDiferencias, Imprimir };
    // Both passes must exist and differ (else their message); then the count's date, warehouse
    // and zone are handed to the comparison print.
    Comparacion compare();

protected:
    QString columnas() const override;
};

// "F2: Consolidar" of "Consolidar ajustes": the day's adjustments of a warehouse and prefix
// gathered by the database into one; `ceros` adds the uncounted articles with stock at zero.
// The new adjustment's id, 0 after "No se encontraron ajustes con artículos por consolidar.".
int consolide_ajustes(const QDate &fecha, const QString &prefijo, const QString &bodega, bool ceros);

// "Ajuste de existencias" of a saved adjustment: an unconfirmed one may change its lines and be
// confirmed (which posts it); a confirmed one only prints and posts; an annulled one neither.
class TVistaAjuste : public TVistaDocumento
{
    Q_OBJECT
public:
    explicit TVistaAjuste(QObject *parent = nullptr);

    // Opens the handed-over adjustment and its lines for editing.
    Apertura abra_ajuste();
    bool editable() const { return m_editable; }  // unconfirmed when opened
    bool ver_conteo() const { return m_conteo; }  // option 43: the count columns and the check box
    bool confirmado() const;
    // "Sólo imprimir sin ajustar" (only with option 43, on an editable adjustment that is not a
    // first or second count).
    bool puede_confirmar() const;
    void confirme(bool sin_confirmar);
    // F2: the interface, then the print of a confirmed adjustment, or the changes written (and
    // posted when now confirmed) before the print. False when nothing was done.
    bool grabe();
    // F11: an unconfirmed or annulled adjustment is not posted.
    Contable contabilice();
    // The print form, shown for the id (the window opens it; tests record it).
    std::function<void()> imprimir;
    // A stock document's message of the last refusal (tests).
    static QString sin_confirmar_rechazo();

private:
    bool despues_articulo(TEdicionLineas &l);
    bool despues_campo(TEdicionLineas &l, const QString &campo);
    void existencia(QVariantMap &l, bool es_lote, bool ambas);
    void calcule_todas();
    bool m_editable = false, m_conteo = false;
};

class TAjuste
{
public:
    struct Configuracion : AjustesInventario
    {
        QString modo;                       // "HACER AJUSTES POR CONTEO FISICO POR STAND"
        bool busqueda_propia = true;        // the adjustment's own article search (not TFBuscarti)
        bool traer_stand = false, sugerir_siguiente = false, ver_anterior = true;
        static Configuracion lea();
    };

    TAjuste();
    TAjuste(const TAjuste &) = delete;
    TAjuste &operator=(const TAjuste &) = delete;

    Configuracion config;
    bool puede_confirmar; // "INVENTARIO" option 43
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;
    TConteo conteo;

    bool abra();
    // Activation: the lists again and the article list handed back by the article search.
    void active();
    // The save with this capture's settings.
    bool grabe(const std::function<void(const QString &)> &estado = {});

    // "Ajuste sin confirmar" (ignored when the user may not confirm or the pass forbids it).
    void confirme(bool sin_confirmar);
    // The header warehouse changed from `anterior`: with lines, asks whether they move to it.
    void cambie_bodega(const QString &anterior, const QString &bodega);
    // The zone typed: the pass check, then in stand mode the stand's articles when configured.
    void cambie_zona(const QString &zona);

    // "Traer" of "Rango artículos a traer".
    bool traiga_rango(const QStringList &rango);
    // The articles of the zone's stand (mode "SI").
    bool traiga_stand();

    // The proposal for the next new line (empty when none).
    QString siguiente;
    // Footer: lines and the sum of the adjustments.
    double suma_ajustes() const;
    // "Ajuste" of a line (a working field) and of every stored line (a document taken up again).
    void calcule(QVariantMap &linea) const;
    void calcule_todas();

private:
    bool despues_articulo(TEdicionLineas &l);
    bool despues_campo(TEdicionLineas &l, const QString &campo);
    void anterior_linea(QVariantMap &linea, bool es_lote);
    void cargue_articulos(const QStringList &articulos, bool con_cero);
    bool m_cargando = false;
};
