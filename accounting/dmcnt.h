#pragma once
// Accounting data module: the accounting calendar shared by every accounting window, the
// hand-over fields of the accounting windows and the rules on accounts, cost centres and
// voucher numbers. One global instance, fdmcnt.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Tfdmcnt : public QObject
{
    Q_OBJECT
public:
    Tfdmcnt();
    ~Tfdmcnt() override;

    // Calendar: year as text, period 0 January .. 11 December, 12 "Ajustes".
    QString ano_contable;
    int periodo_contable = 0;
    QStringList nombre_periodo; // 1..14; index 0 unused
    int dia_comprobante = 1;

    // Hand-over fields (the reader clears them).
    QString cuenta_elegida;
    bool eleccion_niif = false;
    QString cuenta_buscar;
    QString cuenta_consulta;
    QString tercero_consulta;
    QString comprobante_editar;
    QString plantilla_elegida;
    QString centro_elegido;
    QString proyecto_elegido;
    QString concepto_elegido;
    QString tipo_buscar;
    QString activo_actual;
    QString grupo_elegido, subgrupo_elegido;
    QString norma_elegida, item_norma_elegido;

    // 'yyyymmdd' of the current year and period; a day past the period's end is clamped (beep).
    QString compone_fecha(int dia);
    QString compone_fecha_admin(int dia);
    QString dias_periodo() const;
    void mes_menos();
    void mes_mas();
    // The ledgers start the calendar on today's year and month when nothing set it yet.
    void inicie_periodo();

    QString nom_cuenta(const QString &codigo);
    QString nom_cuenta_niif(const QString &codigo);
    bool valide_cuenta(const QString &codigo);
    bool valide_cuenta_niif(const QString &codigo);
    QString nom_centro(const QString &proyecto);
    QString nom_subcentro(const QString &proyecto, const QString &centro);
    bool valide_centro(const QString &proyecto, const QString &centro);

    bool existe_ComContable(const QString &tipo, const QString &prefijo, const QString &numero);
    // Checks a typed voucher number and moves the prefix's numbering past used numbers; may
    // rewrite `numero`.
    bool valide_NumComConta(const QString &tipo, const QString &prefijo, const QString &propuesto, QString &numero);
    QString desc_activo(const QString &codigo);
    QString padre(const QString &codigo);
    double saldo_cuenta(const QString &cuenta, const QString &fecha);

    // The computer's beep; counted so that tests see it.
    int pitidos = 0;
    static inline std::function<void()> pitido;
    void beep();

private:
    bool valide(const QString &codigo, bool niif);
    void guarde_periodo();
};

extern Tfdmcnt *fdmcnt;
