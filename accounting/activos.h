#pragma once
// Fixed assets without a screen: depreciation runs and disposals (DEPRECIACION with its units
// rows), value tests (ACTIVOS_FIJOS_VALOR), their posting through the one posting road, the
// deletion of a run together with its voucher, and the book values the asset forms show. The
// depreciation itself is the database's (DEPRECIE_CORRIDA), computed on the saved run.

#include "accounting/contabilizacion.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

// An asset depreciated by units or hours in a run: what ultima_depreciacion_unidades gives and
// the units the user types.
struct UnidadesActivo
{
    QString activo, descripcion, fecult;
    int unirest = 0;
    int unidades = 0;
};

struct CorridaDepreciacion
{
    int id = 0; // DEPR_ID, 0 until saved
    QString fecha, tipo, prefijo, numero, concepto, referencia;
    QString libros = QStringLiteral("A"); // 'C' local only, 'N' NIIF only, 'A' both
    QString activo;                       // the asset of a disposal; empty for a run
    QList<UnidadesActivo> unidades;
};

// A value test: the book value against the recoverable amount, the greater of the value in use
// and the fair value (the fair value on a tie).
struct ValorActivo
{
    int id = 0; // ACFV_ID, 0 until saved
    QString activo, fecha, tipo, prefijo, numero, concepto;
    double valor = 0, vruso = 0, csuso = 0, prventa = 0, csventa = 0;
    double recuperable = 0, diferencia = 0;
    double valor_uso() const;
    double valor_razonable() const;
    // Recomputes the recoverable amount and the difference from the four inputs.
    void calcule();
};

class ClientDataSet;

// One asset record, new (code empty) or read by code, with its split over projects and cost
// centres: the group's lives copied when the group changes, the split numbered on from the
// highest item read, and saves that keep the row and what was typed when refused.
class TActivoFijo : public QObject
{
    Q_OBJECT
public:
    // No code: a new asset; a code no asset has (blank included): an empty record.
    explicit TActivoFijo(const QString &codigo = {}, QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    ClientDataSet &centros() { return *m_centros; }
    bool existe() const { return m_existe; }
    // The groups (ACGR_ID, ACGR_NOM, ACGR_MESDEP, ACGR_MESDEPN) and a group's subgroups (ACSG_ID, ACSG_NOMBRE).
    static QList<QVariantList> grupos();
    static QList<QVariantList> subgrupos(int grupo);
    // The group chosen: its id, and the local and NIIF lives copied into the asset.
    void cambie_grupo(int grupo);
    // F2: true when written; false (reported) keeps the row in edit.
    bool grabe();
    // "F5:Centros": a new split row numbered one above the last given; its F2.
    void nuevo_centro();
    // The split's row `fila` taken away (written by the panel's F2).
    void borre_centro(int fila);
    bool grabe_centros();
    void cancele_centros();
    // "Valor actual:" of both books at the end of the user's accounting period.
    double valor_actual(bool niif) const;

private:
    ClientDataSet *m_ds, *m_centros;
    bool m_existe = false;
    int m_ultimo_centro = 0;
};

class CatalogoGrilla;
class CatalogoMaestroDetalle;

// "Grupos de activos": the groups (lives, depreciation method) with their subgroups, one apply
// writing both; the pick hands the current subgroup's group and code.
class TGruposActivos : public QObject
{
    Q_OBJECT
public:
    explicit TGruposActivos(QObject *parent = nullptr);
    CatalogoGrilla &grupos() { return *m_grupos; }
    CatalogoGrilla &subgrupos() { return *m_subgrupos; }
    CatalogoMaestroDetalle &nucleo() { return *m_md; }
    void lea();
    QString grupo_actual() const;
    void nuevo_subgrupo();
    // F2: true when every change of both was written.
    bool grabe();
    void cancele();
    // "Selecciona": the subgroup row `fila` of the subgroups into Tfdmcnt.grupo_elegido and
    // subgrupo_elegido; nothing when there is none.
    void elija(int fila);
    // The names of ACGR_TIPODEP 1..5.
    static const QStringList &metodos();

private:
    CatalogoGrilla *m_grupos, *m_subgrupos;
    CatalogoMaestroDetalle *m_md;
};

class Tactivos
{
public:
    static constexpr int kTipoDepreciacion = 90; // runs and disposals, by DEPR_ID
    static constexpr int kTipoValor = 91;        // value tests, by ACFV_ID
    static ProcedimientoContable procedimiento_depreciacion();
    static ProcedimientoContable procedimiento_valor();
    static void registre_tipos();

    static inline const QString kSinUnidades = QStringLiteral("Debe indicar el número de unidades/horas producidas.");

    // The assets a run of that date depreciates by units, in the database's order, with their
    // descriptions and 0 units.
    static QList<UnidadesActivo> por_unidades(const QString &fecha);
    // A units row with no units is refused with its message.
    static bool valide_unidades(const UnidadesActivo &u);

    // Saves the run (or disposal) with its units, computes it and writes its pending posting in
    // one transaction, then the review and the voucher. The DEPR_ID, 0 when refused (reported,
    // nothing stored).
    static int grabe(CorridaDepreciacion &c);
    // The same for a value test; the ACFV_ID, 0 when refused.
    static int grabe(ValorActivo &v);
    // Deletes a run or disposal with its detail, units and voucher in one transaction.
    static bool elimine(int id);
    // The asset list: by code or description, the text contained (any order) or from it on.
    static QString sql_lista(bool por_nombre, const QString &texto, bool cualquier_orden, QVariantList &params);
    // Deletes an asset; false (reported) when the database refuses it.
    static bool borre(const QString &activo);
    // The earlier value tests of an asset: ACFV_FECHA, ACFV_VALOR, ACFV_VRUSO, ACFJ_CSUSO,
    // ACFV_PRVENTA, ACFV_CSVENTA, ACFV_VRRECUP, ACFV_DIFER, by date.
    static QList<QVariantList> valores(const QString &activo);
    // The runs and disposals: the concept containing `concepto`, the date from `fecha` on, by
    // `orden` (a column of the list) or by type, prefix and number descending when empty.
    static QString sql_corridas(const QString &concepto, const QString &fecha, const QString &orden, QVariantList &params);
    // The vouchers of an asset in one book, by date.
    static QString sql_comprobantes(const QString &activo, bool niif, QVariantList &params);
    // Book value at 'yyyymmdd', net of depreciation (ACTIVO_VALOR / ACTIVO_VALOR_NIIF).
    static double valor(const QString &activo, const QString &fecha, bool niif);
};
