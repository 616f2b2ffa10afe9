#pragma once
// The voucher block of the accounting forms: the voucher type, its prefixes and the number
// proposed for the next voucher, and the day of the user's accounting period composed into the
// date. The voucher entry form reads its types and prefixes here; the depreciation run, the
// disposal and the new-value form hold one block each, in their variant.

#include <QList>
#include <QPair>
#include <QString>

class BloqueComprobante
{
public:
    // Completo: a type change chooses its first prefix and, with one prefix, proposes its number
    // and locks the prefix (runs). SinCambioTipo: a type change neither chooses a prefix nor
    // proposes a number (disposals). ConPrefijo: as Completo, and a prefix change takes that
    // prefix's number (value tests).
    enum class Variante { Completo, SinCambioTipo, ConPrefijo };
    explicit BloqueComprobante(Variante v = Variante::Completo) : variante(v) {}

    struct Prefijo
    {
        QString prefijo, numero;
        bool automatico = false;
    };
    // TICO_COD and TICO_NOM of the voucher types, in the given order; the active prefixes of a type.
    static QList<QPair<QString, QString>> tipos_de(const QString &orden = QStringLiteral("TICO_COD"));
    static QList<Prefijo> prefijos_de(const QString &tipo);
    // The asset forms' block has always shown its refusal with the leading "@".
    static inline const QString kSinPrefijos = QStringLiteral("@Debe registrar antes los prefijos.");

    Variante variante;
    QList<QPair<QString, QString>> tipos;
    QList<Prefijo> prefijos;
    QString tipo, prefijo, numero;
    bool prefijo_habilitado = true;
    int dia = 1;

    void cargue_tipos() { tipos = tipos_de(); }
    // Entering "Tipo:" with none chosen selects the first type.
    void entre_tipo();
    // The type chosen: false (with the message) when it has no prefixes.
    bool cambie_tipo(const QString &t);
    void cambie_prefijo(const QString &p);
    // Leaving the prefix list with an empty number proposes the prefix's number.
    void salga_prefijo();
    // Leaving "Día:" and before posting: the date 'yyyymmdd' of the day in the user's period, a
    // day past the month's end becoming its last day (with a beep).
    QString salga_dia(int d);
    QString fecha();
    // The year and month name shown beside the day.
    static QString ano();
    static QString mes();

private:
    QString numero_de(const QString &p) const;
};
