#pragma once
// Rules of the voucher entry form "Comprobantes contables": the voucher being typed (header and
// the two books of lines with their line rules), the header rules (type, prefix, number, day of
// this window's period, third party, principal), the id-0 recovery, templates, the store on a
// page change and the save. The voucher editor (Tedtmovimien) stands on the same record.

#include "accounting/bloquecomprobante.h"
#include "accounting/lineascomprobante.h"
#include "platform/clientdataset.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class Tfdmcnt;

class Tmovimien : public QObject
{
    Q_OBJECT
public:
    explicit Tmovimien(QObject *parent = nullptr);
    ~Tmovimien() override;

    ClientDataSet encabezado, local, niif;
    Tlineascomprobante reglas_local, reglas_niif;
    Tlineascomprobante &reglas(bool enNiif) { return enNiif ? reglas_niif : reglas_local; }
    ClientDataSet &lineas(bool enNiif) { return enNiif ? niif : local; }

    // Configuration read on opening.
    bool descuadre_permitido = false;
    bool preguntar_mandante = false;
    bool inicia_en_niif = false;
    QString ano_apertura_niif;
    void lea_configuracion();

    // This window's period: taken from Tfdmcnt when the window opens and changed only by this
    // window's own period controls, so another window stepping the program's period does not
    // re-date the voucher.
    QString ano;
    int periodo = 0;
    int dia = 1;
    void periodo_anterior();
    void periodo_siguiente();
    // 'yyyymmdd' of this period with the day clamped to its last day (month 13 = "Ajustes").
    QString fecha(int d) const;
    int ultimo_dia() const;

    QList<QPair<QString, QString>> tipos; // TICO_COD, TICO_NOM
    QStringList categorias;               // every CONC_COD, the category column's pick list
    // Document types a receivables or payables line may record: TIDO_COD, long name.
    QList<QPair<int, QString>> tipos_cartera;
    using Prefijo = BloqueComprobante::Prefijo;
    QList<Prefijo> prefijos;
    QString tipo_recordado;
    bool grabando = false;

    // Opens the voucher `id` (0: the voucher being typed). False when it does not exist.
    bool abra(int id);
    // A voucher left with id 0: asks "Eliminarlo o Recuperarlo" (Abort deletes it, Retry goes on
    // with it). True when a voucher was recovered.
    bool recupere();
    // A new voucher header with its defaults; the type is the remembered one when given.
    void nuevo();

    // Header rules.
    bool cambie_tipo(const QString &tipo);
    void cambie_prefijo(const QString &prefijo);
    bool prefijo_bloqueado() const { return prefijos.size() == 1; }
    bool numero_solo_lectura() const;
    // The number typed: five characters or fewer are completed to six; six are checked (a used
    // number may be consulted: Tfdmcnt.comprobante_editar is then set and the proposal returns).
    QString cambie_numero(const QString &numero);
    // Day box left: a day past the period's end becomes its last day.
    int salga_dia(int d);
    void poste_encabezado();
    // Header third party and principal: "?" searches, an unknown NIT is offered for creation.
    QString cambie_tercero(const QString &nit);
    QString cambie_mandante(const QString &nit, QString &nombre);

    void ponga_encabezado(const QString &campo, const QVariant &valor);
    QString texto(const QString &campo) const { return encabezado.text(campo); }
    int id() const { return encabezado.value(QStringLiteral("ENCO_CONSEC")).toInt(); }

    bool hay_lineas(bool enNiif) const;
    bool cuadrado(bool enNiif) const;
    // The balance check of a book that has lines; false with its message.
    bool revise_cuadre(bool enNiif);
    // Gives the id when the voucher has none and applies header and both books in one
    // transaction; the voucher is read back on success. False (reported) when refused.
    bool almacene(bool reescribir = false);
    // A new voucher's number still free in its type and prefix; when another voucher took it
    // meanwhile, an automatic numbering moves to the next free one (said), a typed one is refused.
    bool numero_libre();
    // Store on leaving or entering the NIIF page (not while saving).
    bool cambio_pagina(bool hacia_niif);
    // F2: both books checked, stored; true when the voucher is in the database. The editor's
    // save rewrites the header (without touching its texts) and leaves the day of new vouchers.
    bool grabar(bool editor = false);
    // The NIIF book filled from the local lines by their accounts' equivalents (CUEN_EQNIIF);
    // Incompleta when a local account has none (the copy stops there).
    enum class Copia { Completa, Incompleta, Fallo };
    Copia copie_equivalencias_niif();
    // Template lines loaded into the books; the header takes its concept and reference.
    bool cargue_plantilla(const QString &planId);
    bool hay_cambios() const;
    void descarte();

protected:
    void prepare_lineas(ClientDataSet &ds, bool enNiif);
    // The template's lines of one book, numbered 1, 2, 3 ...; `concepto` replaces theirs when given.
    bool cargue_lineas_plantilla(const QString &planId, bool enNiif, const QString &concepto);
    void pase_periodo(void (Tfdmcnt::*paso)());
    void fije_id(int nuevo);
    QString config(const QString &cat, const QString &prop) const;
    bool m_enCambio = false;
};
