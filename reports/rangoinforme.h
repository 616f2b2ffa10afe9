#pragma once
// The core of every report range dialog: the state of its controls, the composed statement
// (text with bound values, and the same text with the values written in, as the dialog shows
// it), the range defaults and the two shapes of a range filter, the default title and the
// report and band choice. Each dialog is a small definition on this base.

#include "shell/listas.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <tuple>

// A lookup control: the text it shows and the key value of its row.
struct ValorLookup
{
    QString texto;
    QString clave;
    bool vacio() const { return texto.isEmpty(); }
};

// The controls of a range dialog as the user left them.
struct EstadoRango
{
    QString desde, hasta;                 // EDesde / EHasta
    ValorLookup grpIni, grpFin, subIni, subFin, marIni, marFin, fabIni, fabFin, bodIni, bodFin;
    QString standIni, standFin;           // Standi / Standf
    QDate venIni = QDate(QDate::currentDate().year(), 1, 1);   // lot expiry range
    QDate venFin = QDate(QDate::currentDate().year(), 12, 31);
    QDate fecha = QDate::currentDate();   // EFecIni, "Corte:"
    // A date range "Desde:" / "Hasta:" (the current month by default).
    QDate fechaIni = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    QDate fechaFin = fechaIni.addMonths(1).addDays(-1);
    // The second period of a comparison (the current month by default).
    QDate fecha2Ini = fechaIni, fecha2Fin = fechaFin;
    QString tercIni, tercFin;             // third parties "Terceros:"
    ValorLookup vendIni, vendFin;         // salespeople " Rango de vendedores " (key: the code)
    QString prefIni, prefFin, numIni, numFin; // prefixes and numbers of vouchers
    QString dias = QStringLiteral("  1"); // days edit of the ABC
    QString titulo;                       // ETit
    QString agenciaTexto = QStringLiteral("Todas");
    int agencia = 0;                      // branch id, 0 for every branch
    int lista = 0;                        // LIAR_ID of the article list, 0 for "Ninguna"
    int orden = 0;                        // RGOrd: 0 "Código", 1 "Descripción"
    int agrupa = 0;                       // RGagrupa index
    int eleccion = 0;                     // index in the definition's kinds group (ControlesRango::elecciones)
    QSet<QString> marcados;               // the checked switches, by control name
    QHash<QString, ValorLookup> listas;   // the name lists, by control name: the name and its id ("0" for the first entry)
    bool marcado(const QString &control) const { return marcados.contains(control); }
    void marque(const QString &control, bool si = true)
    {
        if (si) marcados.insert(control);
        else marcados.remove(control);
    }
};

// A statement with '?' markers and its values, in order.
struct Sentencia
{
    QString sql;
    QVariantList valores;
    // The statement with each value written in: texts and dates quoted (dates "yyyy/mm/dd"),
    // numbers bare.
    QString comoTexto() const;
    void agregue(const QString &texto) { sql += texto; }
    void valor(const QVariant &v, const QString &marca = QStringLiteral("?"))
    {
        sql += marca;
        valores << v;
    }
};

// A range after its defaults: the values that travel and whether the user gave it.
struct Rango
{
    QString desde, hasta;
    bool dado = false;
};

// The bands of a page whose group key the run empties, and the data texts it rebinds.
struct EleccionInforme
{
    QString informe;                       // report name; its page is informe + ".Page1"
    QStringList bandasVacias;              // bands whose group key is emptied
    QList<QPair<QString, QString>> bandasClave; // band, new group key
    QList<QPair<QString, QString>> textos;      // data text, new data field ("" shows nothing)
    QList<QPair<QString, QString>> rotulos;     // named text, new text
    bool usuario_por_codigo = false;            // the page names the user by code, not by name
    QString pagina() const { return informe + QStringLiteral(".Page1"); }
};

class FbConnection;

// One row of the report dataset, by field name (upper case), as the calculated columns see it.
class FilaInforme
{
public:
    FilaInforme(const QHash<QString, int> &indice, QVariantList &valores) : m_indice(indice), m_valores(valores) {}
    QVariant valor(const QString &campo) const { return m_valores.value(m_indice.value(campo.toUpper(), -1)); }
    double numero(const QString &campo) const { return valor(campo).toDouble(); }
    void fije(const QString &campo, const QVariant &v)
    {
        const int i = m_indice.value(campo.toUpper(), -1);
        if (i >= 0 && i < m_valores.size()) m_valores[i] = v;
    }

private:
    const QHash<QString, int> &m_indice;
    QVariantList &m_valores;
};

// A list of the names of a table headed by an entry for all of them ("Todos"): its control, the
// label, the first entry and the query of its ids and names.
struct ListaRango
{
    QString control, rotulo, primero, sql;
    // Its ids and names.
    ParesCodigo lea() const;
};

// What a dialog shows: which ranges, the switches (control name, caption, checked at creation),
// the size and the allowances of its placement, the save filter's kinds.
struct ControlesRango
{
    bool stands = false, vencimiento = false, agencia = true, lista = false, costo = false;
    bool fabricantes = true;
    bool fabricanteLlenaHasta = true; // choosing a manufacturer "from" fills an empty "to"
    bool buscaArticulo = true;      // a double click on an article box opens the article search
    bool enterSiguiente = true;     // Enter in a box moves to the next control
    QList<std::tuple<QString, QString, bool>> switches;
    int alto = 559, ancho = 381, margenAlto = 140, margenAncho = 135;
    // Which range controls the window has beyond the articles.
    bool articulos = true, grupos = true, subgrupos = true, marcas = true, bodegas = true, corte = true;
    bool bodegaUnica = false;       // one warehouse lookup "Bodega:" (bodIni) in place of the range
    bool fechas = false, terceros = false, prefijos = false, numeros = false, dias = false;
    bool grafico = false;           // the "F5:Gráfico" button
    // Voucher kinds of the group box "Comprobantes": control name, caption, weight in the mask.
    QList<std::tuple<QString, QString, int>> comprobantes;
    int opcionExportar = 119;       // the export right of "F4:Exportar"
    QString proyecto = QStringLiteral("existencias.rav"); // report project under carpetaProyecto
    QString carpetaProyecto = QStringLiteral("\\inventario\\reportes\\"); // its folder under the application folder
    QString proyectoIncluido;       // the built-in copy used when the folder has none (empty: proyecto)
    // Reports printed from editable templates instead: the chosen report's "<report>.fr3" under
    // this folder of the application folder, the built-in project's page when it is missing
    // (empty: the project).
    QString carpetaPlantillas;
    QString tituloTrabajo = QStringLiteral("Reportes de inventario"); // the print job's name
    bool alImpresora = false;       // the print options propose the printer, not the preview
    // The salesperson range " Rango de vendedores " (lookups by code listing code and name), locked
    // to the user's salesperson when the company shows each salesperson only their own documents.
    bool vendedores = false;
    QString rotuloCorte = QStringLiteral("Corte:");           // the caption of the cut date
    QString formatoCorte = QStringLiteral("yyyy/MM/dd");      // how the cut date is typed
    bool ordenSinAgrupacion = false;                          // the order choice shown with no grouping
    QString sinDatos = QStringLiteral("No hay datos que cumplan con los rangos indicados.");
    bool xlsx = true;               // the save dialog offers the .xlsx kind
    QString nombreXls = QStringLiteral("Libro de Microsoft Excel (*.xls)");
    QString hojaXlsx;               // sheet of an interactive .xlsx export ("Sheet1" when empty)
    QList<ListaRango> listas;       // name lists after the warehouses
    bool tituloAlEntrar = false;    // an empty title takes the default one when the user enters it
    bool agenciaOculta = false;     // the branch box is hidden (not only disabled) for a user with a branch
    QString enfoque;                // the control that has the focus when the dialog opens (empty: the first)
    // A listing of a whole table without ranges: no title box, the printer prompt in its place,
    // Enter runs it; its export needs no right (opcionExportar 0).
    bool sinRangos = false;
    // The radio group of the definition's choices (agrupaciones): its caption, the one checked
    // at creation, and whether the order choice is shown beside it.
    QString tituloAgrupacion = QStringLiteral(" Agrupación ");
    int agrupaInicial = 0;
    bool ordenamiento = true;
    bool teclaExportar = false;     // F4 runs the export as its button does
    QString moduloExportar = QStringLiteral("INVENTARIO"); // the module of the export right
    bool fechasVacianTitulo = false; // changing a date of the range empties the title
    bool dosPeriodos = false;       // a second date range "Período2" after the first, "Período1"
    QString rotuloTerceros = QStringLiteral("Terceros:"); // the caption of the third-party range
    int largoTerceros = 20;         // the characters its boxes take
    bool prefijoUnico = false;      // one prefix box "Prefijo:" (prefIni) in place of the range
    // A radio group of kinds beside the order and grouping: its caption and items (the index
    // travels as EstadoRango::eleccion, the first checked at creation).
    QString tituloEleccion;
    QStringList elecciones;
};

// Enabled, hidden and checked switches after a click (the option interplay).
struct EstadoSwitches
{
    QSet<QString> marcados, deshabilitados, ocultos;
};

class TRangoInforme
{
public:
    virtual ~TRangoInforme() = default;

    // Name of the window class, caption and the export's default file name.
    virtual QString clase() const = 0;
    virtual QString caption() const = 0;
    virtual QString nombreArchivo() const = 0;
    // The grouping captions of RGagrupa, in order.
    virtual QStringList agrupaciones() const
    {
        return {QStringLiteral("Ninguna"), QStringLiteral("Grupo"), QStringLiteral("Subgrupo"), QStringLiteral("Marca")};
    }
    // The statement for the controls, after their range defaults.
    virtual Sentencia sentencia(const EstadoRango &e) const = 0;
    // The title used when "Título:" is empty.
    virtual QString titulo(const EstadoRango &e) const = 0;
    // The report of the project and the bands the run changes.
    virtual EleccionInforme informe(const EstadoRango &e) const = 0;
    // Exported columns in order: field name and title.
    virtual QList<QPair<QString, QString>> columnas() const = 0;
    // The exported columns of the rows the controls choose (a definition with two statements).
    virtual QList<QPair<QString, QString>> columnasDe(const EstadoRango &) const { return columnas(); }
    // The controls of the window.
    virtual ControlesRango controles() const = 0;
    // The option interplay after a click on a switch.
    virtual void al_marcar(const QString &control, EstadoSwitches &s) const {}
    // Calculated columns added to every row, and their computation (conn: lookups per row).
    virtual QStringList calculadas() const { return {}; }
    virtual void calcule_fila(FilaInforme &f, const EstadoRango &e, FbConnection &conn) const {}
    // The columns a batch export of this kind leaves out (kind as "CSV", "XLSX" ...).
    virtual QStringList ocultasLote(const QString &formato) const { return {}; }
    // A batch run may print to PDF.
    virtual bool pdfLote() const { return false; }
    // A message that stops the run before the statement (empty: the run goes on).
    virtual QString invalido(const EstadoRango &e) const { return {}; }
    // Work done after the output when there were rows (also after an export and in batch), and the
    // busy text shown meanwhile (empty: nothing to do).
    virtual QString textoPosterior(const EstadoRango &e) const { return {}; }
    virtual void posterior(const EstadoRango &e, FbConnection &conn) const {}

    // The sum of the weights of the checked voucher kinds.
    int mascara(const EstadoRango &e) const;

    // The title the run uses: the typed one unchanged, else the default one.
    QString tituloInforme(const EstadoRango &e) const { return e.titulo.isEmpty() ? titulo(e) : e.titulo; }
    QString agrupacion(const EstadoRango &e) const { return agrupaciones().value(e.agrupa); }
    bool agrupaMarca(const EstadoRango &e) const { return agrupacion(e) == QLatin1String("Marca"); }
    static QString ordenPalabra(const EstadoRango &e) { return e.orden == 1 ? QStringLiteral("nombre") : QStringLiteral("codigo"); }
    static QString ordenCaption(const EstadoRango &e) { return e.orden == 1 ? QStringLiteral("Descripción") : QStringLiteral("Código"); }
    static QString ordenLetra(const EstadoRango &e) { return e.orden == 1 ? QStringLiteral("D") : QStringLiteral("C"); }
    static QString sn(bool si) { return si ? QStringLiteral("S") : QStringLiteral("N"); }
    // The keys the grouping puts before the order word in an ORDER BY ("codgrupo, " ...).
    static QString ordenGrupos(const EstadoRango &e);
    // Export columns: the fields in order, each titled from the table or by its own name.
    static QList<QPair<QString, QString>> columnasTituladas(const QStringList &campos,
                                                            const QList<QPair<const char *, const char *>> &titulos);

    // Article range: an empty "to" takes the "from"; both empty give vacio .. "zz".
    static Rango articulos(const EstadoRango &e, const QString &vacio);
    // A lookup range: when either lookup shows a text both are used (texts or key values),
    // else the defaults; "dado" tells whether it differs from the defaults.
    static Rango lookup(const ValorLookup &ini, const ValorLookup &fin, bool porClave, const QString &desdeDef,
                        const QString &hastaDef);
    // A range filter: strict "(col >= ? and col <= ?)" when given, else the null-tolerant
    // "((col is null) or (col >= ? and col <= ?))".
    static void filtro(Sentencia &s, const QString &columna, const Rango &r);
    // The pieces ";Grp:", ";Sub:", ";Mar:" (when a lookup of the range shows a text) and ";Agrup:".
    QString tituloGrupos(const EstadoRango &e) const;
    static QString fechaCorta(const QDate &d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }
    // The bands emptied by grouping on the stock pages: "Grupo", "SubGrupo", "Marca".
    static QStringList bandasAgrupacion(const QString &agrupacion);
    // The same with each level's totals band ("TotGrupo", "TotSubg", "TotMarca") beside it.
    static QStringList bandasConTotales(const QString &agrupacion);
};

// The salespeople a range lists, code and name by name: of the user's branch and of branch 0 when
// the user has a branch (sucursal != 0), else every one.
ParesCodigo vendedores_rango(int sucursal);
// The salesperson both range ends are locked to: the user's one when the company setting "VER SOLO
// DOCUMENTOS DEL VENDEDOR ASIGNADO ..." is "SI" and the user has one other than "0"; else empty.
QString vendedor_bloqueado(const QString &configuracion, const QString &vendedorUsuario);

// The warehouse filter after a branch choice: a branch keeps its warehouses and those of branch 0;
// "Todas" (branch 0) goes back to the user's own branch filter, or to every warehouse.
QString filtroBodegas(int sucursalUsuario, int agencia);
