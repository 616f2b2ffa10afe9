// Document kinds defined only here, with no shared file changed. A stock kind: its tables, one
// registry row, its definitions and its print rows; it goes through the shared capture, line
// rules, save, search, view (core and window base), print and annulment as the entry does. A
// kind outside stock: one row of the kind table over the demonstration document with lines of
// its own; the one consult core opens, posts and refuses it as it does the purchase documents,
// and its sales flavour with a consult window on the shared base shows, posts and prints it.

#include "tests/support/entorno.h"
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/imprinventario.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"
#include "stock/ui/edtdocumento.h"
#include "shell/consultatipo.h"
#include "invoicing/consventa.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "platform/windowregistry.h"
#include "shell/ui/consultadocumento.h"
#include "catalog/consultasarticulo.h"
#include "sales/crucesdoc.h"
#include "platform/dbgrid.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const int kTipo = 991;

// Header and lines of a warehouse note: no stock ledger, no posting.
const char *kEsquema = R"(
CREATE TABLE NOTAS_BODEGA (
  NOBO_ID INTEGER NOT NULL PRIMARY KEY, TIDO_COD INTEGER, PREF_PRE VARCHAR(10) NOT NULL, NOBO_NUMERO VARCHAR(20),
  NOBO_FECHA DATE, BODE_COD VARCHAR(10), TERC_NIT VARCHAR(20), NOBO_NOMTERC VARCHAR(100), NOBO_CONC VARCHAR(100),
  NOBO_REFER VARCHAR(30), NOBO_IMPTOS CHAR(1), NOBO_ANULADO CHAR(1) DEFAULT 'N', NOBO_USUARIO VARCHAR(20));
CREATE TABLE NOTAS_BODEGA_DET (
  NOBO_ID INTEGER NOT NULL, NOBD_ITEM INTEGER NOT NULL, ARTI_COD VARCHAR(20) NOT NULL, NOBD_CODBAR VARCHAR(50),
  NOBD_DESC VARCHAR(300), BODE_COD VARCHAR(10), NOBD_CANT NUMERIC(15,4), NOBD_UNIDAD VARCHAR(10),
  NOBD_FACTOR NUMERIC(15,4), NOBD_LOTE VARCHAR(50), NOBD_COSTO NUMERIC(15,2), NOBD_IVAPORC NUMERIC(9,4),
  NOBD_IVAMONTO NUMERIC(15,2), NOBD_TOTAL NUMERIC(15,2), NOBD_ANULADO CHAR(1) DEFAULT 'N',
  PRIMARY KEY (NOBO_ID, NOBD_ITEM));
CREATE GENERATOR GEN_NOTAS_BODEGA;
SET TERM ^ ;
CREATE PROCEDURE CAMBIE_ID_NOTABODEGA RETURNS (ID INTEGER) AS
BEGIN
  ID = NEXT VALUE FOR GEN_NOTAS_BODEGA;
  SUSPEND;
END^
SET TERM ; ^
UPDATE OR INSERT INTO TIPO_DOCUMENTO (TIDO_COD, TIDO_NOMCORTO, TIDO_NOMLARGO, TIDO_MODULO, TIDO_INVE)
  VALUES (991, 'NOTB', 'NOTA DE BODEGA', 'INVENTARIO', 'S') MATCHING (TIDO_COD);
UPDATE OR INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_ACTUAL) VALUES (991, 'NB01', '7') MATCHING (TIDO_COD, PREF_PRE);
INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, FORM_FONT, FORM_FSIZE,
  FORM_PAPELAN, FORM_PAPELAL, FORM_HORIZ) VALUES (991, '0000', '', 20, 'S', 45, 'Arial', 10, 8.5, 11, 'N');
INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_POSX, DAFO_POSY, DAFO_LONG, DAFO_REPITE, DAFO_ITEM)
  VALUES (991, '0000', 'CONCEPTO', 100, 100, 40, 'N', 1);
INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_POSX, DAFO_POSY, DAFO_LONG, DAFO_REPITE, DAFO_ITEM)
  VALUES (991, '0000', 'NUMERO', 1200, 100, 10, 'N', 2);
INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_POSX, DAFO_POSY, DAFO_LONG, DAFO_REPITE, DAFO_ITEM)
  VALUES (991, '0000', 'ARTICULO', 100, 300, 20, 'S', 3);
INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_POSX, DAFO_POSY, DAFO_LONG, DAFO_FORMATO, DAFO_REPITE, DAFO_ITEM)
  VALUES (991, '0000', 'CANTIDAD', 700, 300, 12, '#,##0.00', 'S', 4);
)";

// The kind's print: its rows and the names every stock print shares.
class ImprNota : public ImpresionInventario
{
public:
    ImprNota(FbConnection &c, qint64 id) : ImpresionInventario(c, kTipo, id) {}

protected:
    QString consulta_filas() const override
    {
        return QStringLiteral("SELECT h.PREF_PRE AS PREF, h.NOBO_NUMERO AS NUMERO, h.NOBO_FECHA AS FECHA, "
                              "h.NOBO_CONC AS CONCEPTO, d.NOBD_ITEM AS ITEM, d.ARTI_COD AS ARTICULO, d.NOBD_CANT AS CANT "
                              "FROM NOTAS_BODEGA h JOIN NOTAS_BODEGA_DET d ON d.NOBO_ID = h.NOBO_ID WHERE h.NOBO_ID = ? "
                              "ORDER BY d.NOBD_ITEM");
    }
    QString consulta_anulado() const override { return QStringLiteral("SELECT NOBO_ANULADO FROM NOTAS_BODEGA WHERE NOBO_ID = ?"); }
    QString titulo() const override { return QStringLiteral("Nota de bodega"); }
    bool con_contabilidad() const override { return false; }
};

// The kind outside stock: lines and an annulment flag for the demonstration document (990),
// whose posting procedures come with the fixture.
const char *kEsquemaDemo = R"(
ALTER TABLE DEMO_DOCUMENTO ADD DEDO_ANULADO CHAR(1) DEFAULT 'N';
CREATE TABLE DEMO_DOCUMENTO_DET (
  DEDO_ID INTEGER NOT NULL, DEDD_ITEM INTEGER NOT NULL, ARTI_COD VARCHAR(20), DEDD_CANT NUMERIC(15,4),
  DEDD_TOTAL NUMERIC(15,2), PRIMARY KEY (DEDO_ID, DEDD_ITEM));
INSERT INTO DEMO_DOCUMENTO_DET VALUES (1, 2, 'A000002', 1, 400000);
INSERT INTO DEMO_DOCUMENTO_DET VALUES (1, 1, 'A000001', 3, 600000);
)";

TipoDocumento documento_demo()
{
    TipoDocumento d;
    d.tipo = 990;
    d.encabezado = "DEMO_DOCUMENTO";
    d.detalle = "DEMO_DOCUMENTO_DET";
    d.raiz_detalle = "DEDD";
    d.columna_id = "DEDO_ID";
    d.columna_numero = "DEDO_NUMERO";
    d.ventana_consulta = "Tfconsdemo";
    d.ventana_impresion = "Tfimprdemo";
    d.contabil_local = "CONTABIL_DEMO_DOCUMENTO";
    d.contabil_niif = "CONTABIL_DEMO_DOCUMENTO_NIIF";
    return d;
}

// The demonstration document as a sales-side consult: the sales flavour of the core, with the
// kind's posting; nothing of it is in a shared file.
class ConsDemo : public TConsVenta
{
public:
    ConsDemo()
        : TConsVenta({990, {}, 0, "No se encontró el documento.",
                      [](const QString &p) { return Tcontabilizacion::abre_interfaz_inventario(990, p, true); }},
                     nullptr)
    {
    }
    QString referencia(int fila) const override
    {
        return fila >= 0 && fila < lineas.recordCount() ? lineas.rowValue(fila, lineas.fieldIndex("ARTI_COD")).toString() : QString();
    }
};

// Its consult window on the shared base: header fields by column, the lines by column names with
// their footer sum, the annulled panel, F2 through the kind's print window and F11 off for an
// annulled document.
class Tfconsdemo : public TfconsultaDocumento
{
public:
    Tfconsdemo()
    {
        abierta = consulta.abra() == TConsultaTipo::Apertura::Abierta;
        auto *v = new QVBoxLayout(this);
        cabecera = new QGridLayout;
        v->addLayout(cabecera);
        using F = FormaCampos::Formato;
        // A field not shown (the third party here) keeps its place.
        FormaCampos(cabecera, consulta.encabezado, m_cajas, 4)
            .ponga({{"Número:", {}, 1, F::Texto, true, [this] { return consulta.prefijo() + ' ' + consulta.numero(); }},
                    {"Fecha:", "DEDO_FECHA", 1, F::Fecha},
                    {"Tercero:", "TERC_NIT", 1, F::Texto, false},
                    {"Concepto:", "DEDO_CONCEPTO", 1}});
        grilla = new DbGrid;
        grilla_lineas(grilla, &consulta.lineas, {{"ARTI_COD", "Artículo"}, {"DEDD_CANT", "Cantidad"}, {"DEDD_TOTAL", "Total"}},
                      {"DEDD_TOTAL"});
        v->addWidget(grilla);
        anulado = panel_anulado("ANULADO: " + consulta.razon(), consulta.anulado());
        v->addWidget(anulado);
        // Keys and buttons in one table: the base builds the row.
        using T = TeclasConsulta;
        m_teclas = {T::boton("F2: Imprimir", "imprimir", [this] { imprima(990, consulta.id()); }, Qt::Key_F2),
                    T::boton("F11:Contabilidad", "contabilidad", [this] { accion = consulta.contabilice(); }, Qt::Key_F11,
                             [this] { return bContabil->isEnabled(); })};
        v->addWidget(fila_botones());
        bContabil = boton_de("contabilidad");
        bContabil->setEnabled(abierta && !consulta.anulado());
        // The grid hands its keys to the table; a filter of the member's own on the application
        // (as one that watches the focus does) takes no key from other windows.
        reciba_teclas(grilla);
        qApp->installEventFilter(this);
    }
    QString valor(const QString &rotulo) const { return m_cajas.valor(rotulo); }
    // Row and column of a header box.
    QPoint lugar(const QString &rotulo) const
    {
        int f = -1, c = -1, fs, cs;
        cabecera->getItemPosition(cabecera->indexOf(m_cajas.caja(rotulo)), &f, &c, &fs, &cs);
        return {c, f};
    }

    ConsDemo consulta;
    QGridLayout *cabecera;
    bool abierta = false;
    DbGrid *grilla;
    QLabel *anulado;
    QPushButton *bContabil;
    Tcontabilizacion::Accion accion = Tcontabilizacion::Accion::Nada;
};

// The kind's one registry row.
DocumentoInventario nota_bodega()
{
    DocumentoInventario d;
    d.tipo = kTipo;
    d.encabezado = "NOTAS_BODEGA";
    d.detalle = "NOTAS_BODEGA_DET";
    d.columna_id = "NOBO_ID";
    d.columna_numero = "NOBO_NUMERO";
    d.procedimiento_id = "CAMBIE_ID_NOTABODEGA";
    d.raiz = "NOBO";
    d.raiz_detalle = "NOBD";
    d.columna_fecha = "NOBO_FECHA";
    d.columna_bodega = "BODE_COD";
    d.columna_imptos = "NOBO_IMPTOS";
    d.columna_nit = "TERC_NIT";
    d.columna_nomterc = "NOBO_NOMTERC";
    d.columna_usuario = "NOBO_USUARIO";
    ColumnasLinea &c = d.lineas;
    c.item = "NOBD_ITEM";
    c.codbar = "NOBD_CODBAR";
    c.articulo = "ARTI_COD";
    c.descripcion = "NOBD_DESC";
    c.bodega = "BODE_COD";
    c.cantidad = "NOBD_CANT";
    c.unidad = "NOBD_UNIDAD";
    c.factor = "NOBD_FACTOR";
    c.lote = "NOBD_LOTE";
    c.costo = "NOBD_COSTO";
    c.iva_porc = "NOBD_IVAPORC";
    c.iva_monto = "NOBD_IVAMONTO";
    c.total = "NOBD_TOTAL";
    c.anulado = "NOBD_ANULADO";
    d.valores_nuevos = {{"NOBO_ANULADO", "N"}};
    d.opcion_vista = 11;
    d.ventana_vista = "Tfedtnota";
    return d;
}
} // namespace

class TstTipoDocumento : public QObject, public EntornoDemo
{
    Q_OBJECT
    QStringList impresiones; // the ids the kind's print window took

private slots:
    void initTestCase()
    {
        abra_entorno(10, true, true);
        sin_comprobantes_demo(*env);
        Tcontabilizacion::revisar = nullptr;
        Tcontabilizacion::preguntar_interfaz = nullptr;
        env->companyScriptText(QString::fromUtf8(kEsquema));
        env->companyScriptText(QString::fromUtf8(kEsquemaDemo));
        TfdmInv::registre(nota_bodega());
        TipoDocumento::registre(documento_demo());
        // The kind's print window takes its id from the kind's slot, as every print does.
        WindowRegistry::instance().add("Tfimprdemo", [this](QWidget *) -> QWidget * {
            impresiones << TipoDocumento::tome_id(990);
            return nullptr;
        });
    }
    void cleanupTestCase() { cierre_entorno(); }
    // Each window a kind's row names comes from a file of that window's own area: the row is
    // registered by its kind's file, never filled in from a table elsewhere (the shell).
    void kindRowsNameWindowsOfTheirOwnArea()
    {
        const auto area = [](const QString &archivo) {
            QStringList p = QDir::fromNativeSeparators(archivo).split(QLatin1Char('/'));
            p.removeLast();
            if (!p.isEmpty() && p.last() == QLatin1String("ui")) p.removeLast();
            return p.isEmpty() ? QString() : p.last();
        };
        int vistas = 0;
        for (const TipoDocumento *t : TipoDocumento::todos())
            for (const QString &v : {t->ventana_captura, t->ventana_vista, t->ventana_busqueda, t->ventana_impresion, t->ventana_consulta}) {
                if (v.isEmpty()) continue;
                QStringList areas;
                for (const QString &o : t->origenes) areas << area(o);
                QVERIFY2(!t->origenes.isEmpty() && !areas.contains(QStringLiteral("shell")),
                         qPrintable(QStringLiteral("type %1 names %2 from the shell").arg(t->tipo).arg(v)));
                const QString fuente = WindowRegistry::instance().source(v);
                if (fuente.isEmpty()) continue; // a window this build does not have
                ++vistas;
                QVERIFY2(areas.contains(area(fuente)), qPrintable(QStringLiteral("type %1 names %2 (%3) from %4")
                                                                      .arg(t->tipo)
                                                                      .arg(v, area(fuente), t->origenes.join(QLatin1Char(',')))));
            }
        QVERIFY(vistas > 40);
    }

    void foundByNumberingCrossingsAndArticleDocuments()
    {
        fdm->Velmora.execute("INSERT INTO NOTAS_BODEGA (NOBO_ID, TIDO_COD, PREF_PRE, NOBO_NUMERO) VALUES (9001, 991, 'NB01', '000100')");
        fdm->id_documento_slot(kTipo).clear();
        QVERIFY(fdm->existe_numero(kTipo, "NB01", "100"));
        QCOMPARE(fdm->id_documento_slot(kTipo), QStringLiteral("9001"));
        QVERIFY(!fdm->existe_numero(kTipo, "NB02", "100"));
        QVERIFY(fdm->id_documento_slot(kTipo).isEmpty());
        QCOMPARE(fdm->num_documento(kTipo, 9001), QStringLiteral("NB01000100"));
        QString numero, prefijo;
        fdm->numero_documento(kTipo, 9001, numero, prefijo);
        QCOMPARE(prefijo + numero, QStringLiteral("NB01000100"));

        const CrucesDoc::Consulta c = CrucesDoc::consulta(kTipo);
        QCOMPARE(c.clase, QStringLiteral("Tfedtnota"));
        c.entrega("9001");
        QCOMPARE(TipoDocumento::tome_id(kTipo), QStringLiteral("9001"));
        QVERIFY(fdm->id_documento_slot(kTipo).isEmpty());

        QString abierta;
        QVERIFY(ConsultasArticulo::abra_documento(kTipo, 9001, false, [&](const QString &k) { abierta = k; }));
        QCOMPARE(abierta, QStringLiteral("Tfedtnota"));
        QCOMPARE(TipoDocumento::tome_id(kTipo), QStringLiteral("9001"));
        fdm->Velmora.execute("DELETE FROM NOTAS_BODEGA WHERE NOBO_ID = 9001");
    }

    // The consult of the kind outside stock: handed over by the crossings, opened by the one
    // core from its row with its lines in item order; F11 posts it, then opens its voucher; an
    // annulled one is not posted.
    void consultOfAKindOutsideStock()
    {
        const CrucesDoc::Consulta k = CrucesDoc::consulta(990);
        QCOMPARE(k.clase, QStringLiteral("Tfconsdemo"));
        k.entrega("1");
        TConsultaTipo c({990, {}, 0, "No se encontró el documento.",
                         [](const QString &p) { return Tcontabilizacion::abre_interfaz_inventario(990, p, true); }});
        QCOMPARE(c.abra(), TConsultaTipo::Apertura::Abierta);
        QVERIFY(fdm->id_documento_slot(990).isEmpty());
        QCOMPARE(c.prefijo() + c.numero_documento(), QStringLiteral("DM000001"));
        QCOMPARE(c.fecha(), QDate(2026, 3, 10));
        QCOMPARE(c.lineas.recordCount(), 2);
        QCOMPARE(c.lineas.text("ARTI_COD"), QStringLiteral("A000001"));
        QCOMPARE(c.suma("DEDD_TOTAL"), 1000000.0);
        QVERIFY(c.auditoria().startsWith("ID:1 Registro: "));
        QVERIFY(!c.anulado());

        limpie_dialogos();
        QCOMPARE(c.contabilice(), Tcontabilizacion::Accion::Comprobante); // written, and shown at once
        const int consec = fdm->Velmora.scalar("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 990 "
                                               "AND ENCO_IDREF = 1").toInt();
        QVERIFY(consec > 0);
        QCOMPARE(fdmcnt->comprobante_editar, QString::number(consec));
        fdmcnt->comprobante_editar.clear();
        QCOMPARE(c.contabilice(), Tcontabilizacion::Accion::Comprobante);
        QCOMPARE(fdmcnt->comprobante_editar, QString::number(consec));

        fdm->Velmora.execute("UPDATE DEMO_DOCUMENTO SET DEDO_ANULADO = 'S' WHERE DEDO_ID = 1");
        QCOMPARE(c.abra(1), TConsultaTipo::Apertura::Abierta);
        QVERIFY(c.anulado());
        QCOMPARE(c.contabilice(), Tcontabilizacion::Accion::Nada);
        QCOMPARE(c.abra(2), TConsultaTipo::Apertura::NoEncontrada);
        QCOMPARE(dialogs->texts().last(), QStringLiteral("No se encontró el documento."));
    }

    // The sales-side kind in its window: handed over, shown from its row (header by column, lines
    // with their sum), posted by F11; F2 opens the kind's print with the id handed over once. An
    // annulled one shows its panel, keeps F11 off (nothing is posted) and still prints.
    void salesSideConsultWindow()
    {
        fdm->Velmora.execute("INSERT INTO DEMO_DOCUMENTO (DEDO_ID, PREF_PRE, DEDO_NUMERO, DEDO_FECHA, TERC_NIT, DEDO_CONCEPTO, "
                             "DEDO_SUBTOTAL, DEDO_IVA, DEDO_CONSUMO, DEDO_TOTAL, DEDO_CTAARTICULO, DEDO_CTAIVA, DEDO_CTACONSUMO, "
                             "DEDO_CTATERCERO, DEDO_ANULADO) SELECT 3, PREF_PRE, '000003', DEDO_FECHA, TERC_NIT, 'VENTA DE PRUEBA', "
                             "DEDO_SUBTOTAL, DEDO_IVA, DEDO_CONSUMO, DEDO_TOTAL, DEDO_CTAARTICULO, DEDO_CTAIVA, DEDO_CTACONSUMO, "
                             "DEDO_CTATERCERO, 'N' FROM DEMO_DOCUMENTO WHERE DEDO_ID = 1");
        fdm->Velmora.execute("INSERT INTO DEMO_DOCUMENTO_DET VALUES (3, 1, 'A000001', 2, 250000)");
        fdm->Velmora.execute("INSERT INTO DEMO_DOCUMENTO_DET VALUES (3, 2, 'A000003', 5, 750000)");
        const auto comprobantes = [] {
            return fdm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 990 AND ENCO_IDREF = 3").toInt();
        };
        const TipoDocumento &k = TipoDocumento::de(990);
        impresiones.clear();
        limpie_dialogos();

        QVERIFY(k.entregue("3"));
        {
            Tfconsdemo w;
            QVERIFY(w.abierta);
            QVERIFY(k.id().isEmpty());
            QCOMPARE(w.valor("Número:"), QStringLiteral("DM 000003"));
            QCOMPARE(w.valor("Fecha:"), QStringLiteral("2026/03/10"));
            QCOMPARE(w.valor("Concepto:"), QStringLiteral("VENTA DE PRUEBA"));
            QCOMPARE(w.valor("Tercero:"), QString());
            QCOMPARE(w.lugar("Fecha:"), QPoint(3, 0));
            QCOMPARE(w.lugar("Concepto:"), QPoint(3, 1));
            QCOMPARE(w.grilla->model()->rowCount(), 2);
            QCOMPARE(w.grilla->suma("DEDD_TOTAL"), 1000000.0);
            QCOMPARE(w.consulta.referencia(1), QStringLiteral("A000003"));
            QVERIFY(w.consulta.auditoria().startsWith("ID:3 Registro: "));
            QVERIFY(w.anulado->isHidden());
            QVERIFY(w.bContabil->isEnabled());
            QTest::keyClick(&w, Qt::Key_F11);
            QCOMPARE(w.accion, Tcontabilizacion::Accion::Comprobante); // written, and shown at once
            QCOMPARE(comprobantes(), 1);
            fdmcnt->comprobante_editar.clear();
            QTest::keyClick(&w, Qt::Key_F2);
            QCOMPARE(impresiones, QStringList{"3"});
            QVERIFY(k.id().isEmpty());

            // The buttons in the table's order, each running its key's action.
            const QList<QPushButton *> botones = w.findChildren<QPushButton *>();
            QCOMPARE(botones.size(), 2);
            QCOMPARE(botones[0]->text(), QStringLiteral("F2: Imprimir"));
            QCOMPARE(botones[1], w.bContabil);
            w.accion = Tcontabilizacion::Accion::Nada;
            w.bContabil->click();
            QCOMPARE(w.accion, Tcontabilizacion::Accion::Comprobante);
            QCOMPARE(comprobantes(), 1);
            fdmcnt->comprobante_editar.clear();
            // A key typed in the grid reaches the table; one typed in another window does not.
            QTest::keyClick(w.grilla, Qt::Key_F2);
            QCOMPARE(impresiones, (QStringList{"3", "3"}));
            QLineEdit otra;
            QTest::keyClick(&otra, Qt::Key_F2);
            QCOMPARE(impresiones, (QStringList{"3", "3"}));
        }

        fdm->Velmora.execute("UPDATE DEMO_DOCUMENTO SET DEDO_ANULADO = 'S' WHERE DEDO_ID = 3");
        QVERIFY(k.entregue("3"));
        {
            Tfconsdemo w;
            w.show();
            QVERIFY(w.abierta && w.consulta.anulado());
            QVERIFY(w.anulado->isVisible());
            QVERIFY(w.anulado->text().startsWith("ANULADO: "));
            QVERIFY(!w.bContabil->isEnabled());
            w.bContabil->click();
            QCOMPARE(w.accion, Tcontabilizacion::Accion::Nada);
            QTest::keyClick(&w, Qt::Key_F11);
            QCOMPARE(w.accion, Tcontabilizacion::Accion::Nada);
            QCOMPARE(comprobantes(), 1);
            QTest::keyClick(&w, Qt::Key_F2);
            QCOMPARE(impresiones, (QStringList{"3", "3", "3"}));
            QVERIFY(k.id().isEmpty());
        }
        QCOMPARE(dialogs->texts(), QStringList());
    }

    void captureSaveViewSearch()
    {
        // Capture: a new note under its prefix, two lines typed through the line rules.
        TCapturaDocumento doc({kTipo, QStringLiteral("Hay una nota previa."), {}});
        TLineasDocumento reglas(doc.documento().lineas, {});
        TEdicionLineas lineas(doc, reglas);
        QVERIFY(doc.abra());
        QCOMPARE(doc.valor("PREF_PRE").toString(), QStringLiteral("NB01"));
        QCOMPARE(doc.valor("NOBO_NUMERO").toString(), QStringLiteral("000007"));
        doc.asigne("NOBO_CONC", "CONTEO DE BODEGA");
        QVERIFY(lineas.inserte());
        QVERIFY(lineas.asigne("NOBD_CODBAR", "A000001"));
        lineas.asigne("NOBD_CANT", 3.0);
        lineas.asigne("NOBD_COSTO", 1000.0);
        QVERIFY(lineas.poste());
        QVERIFY(lineas.inserte());
        QVERIFY(lineas.asigne("NOBD_CODBAR", "A000002"));
        lineas.asigne("NOBD_CANT", 2.0);
        QVERIFY(lineas.poste());
        QCOMPARE(doc.lineas().size(), 2);
        QCOMPARE(doc.linea(0).value("NOBD_ITEM").toInt(), 1);
        // The amounts of the kind's variant: 3 × 1,000 plus 19 % VAT.
        QCOMPARE(doc.linea(0).value("NOBD_IVAMONTO").toDouble(), 570.0);
        QCOMPARE(doc.linea(0).value("NOBD_TOTAL").toDouble(), 3570.0);

        // Save: no interface is asked for a kind that is never posted; the next note follows.
        TGrabacionDocumento g(doc, reglas, {kTipo, QStringLiteral("Debe incluir al menos un item en la nota."), {}});
        limpie_dialogos();
        QVERIFY(g.grabe());
        QVERIFY(g.id() > 0);
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(fdm->Velmora.selectRow("SELECT PREF_PRE, NOBO_NUMERO, NOBO_CONC, NOBO_USUARIO FROM NOTAS_BODEGA WHERE NOBO_ID = ?",
                                        {g.id()}),
                 (QVariantList{"NB01", "000007", "CONTEO DE BODEGA", "ADMIN"}));
        QCOMPARE(fdm->Velmora.select("SELECT NOBD_ITEM, ARTI_COD, NOBD_CANT FROM NOTAS_BODEGA_DET WHERE NOBO_ID = ? ORDER BY 1",
                                     {g.id()}),
                 (QList<QVariantList>{{1, "A000001", 3.0}, {2, "A000002", 2.0}}));
        QCOMPARE(doc.valor("NOBO_NUMERO").toString(), QStringLiteral("000008"));
        QVERIFY(doc.lineas().isEmpty());

        // Search: the note is listed by its concept and hands its id to the view.
        TBusquedaDocumento b({kTipo, {"NOBO_NUMERO", "NOBO_CONC"}, 0, "la nota", "la nota"});
        b.buscar_por = 1;
        b.texto = "CONTEO";
        b.busque();
        QCOMPARE(b.id_actual(), qint64(g.id()));
        QCOMPARE(b.numero_actual(), QStringLiteral("000007"));
        QVERIFY(b.consulte());
        QCOMPARE(fdm->id_documento_slot(kTipo), QString::number(g.id()));

        // View: read by the hand-over slot, which is cleared; lines in item order.
        TVistaDocumento v({kTipo, QStringLiteral("No se encuentra la nota solicitada")});
        QCOMPARE(v.abra(), TVistaDocumento::Apertura::Abierta);
        QVERIFY(fdm->id_documento_slot(kTipo).isEmpty());
        QCOMPARE(v.prefijo() + v.numero(), QStringLiteral("NB01000007"));
        QCOMPARE(v.fecha(), fdm->hoy());
        QVERIFY(!v.anulado());
        QCOMPARE(v.lineas.recordCount(), 2);
        QCOMPARE(v.lineas.text("ARTI_COD"), QStringLiteral("A000001"));
        QVERIFY(!v.referencia_linea().isEmpty());
        // F11 of a kind without postings does nothing.
        QCOMPARE(v.contabilidad(), TVistaDocumento::Contable::Nada);

        // The view window base shows it from the kind's field and column lists.
        using C = TfedtDocumento::Campo;
        TfedtDocumento::Textos x;
        x.clase = "Tfedtnota";
        x.titulo = "Consulta de notas de bodega";
        x.campos = {{"numero", "Número:", "NOBO_NUMERO", C::Texto, 0, 1, 1, 0},
                    {"bodega", "Bodega:", "BODE_COD", C::Bodega, 0, 3, 1, 0}};
        x.columnas = {"ARTI_COD", "NOBD_CANT"};
        x.titulos = {"Artículo", "Cantidad"};
        x.sumas = {"NOBD_CANT"};
        fdm->id_documento_slot(kTipo) = QString::number(g.id());
        {
            TfedtDocumento w(TVistaDocumento::Definicion{kTipo, QStringLiteral("No se encuentra la nota solicitada")}, x,
                             nullptr);
            QVERIFY(!w.cerrada());
            QCOMPARE(w.findChild<QLineEdit *>("numero")->text(), QStringLiteral("000007"));
            QVERIFY(!w.findChild<QLineEdit *>("bodega")->text().isEmpty());
            QCOMPARE(w.grilla()->model()->rowCount(), 2);
        }

        // Print: the kind's layout to a PDF, read back.
        QTemporaryDir dir;
        ImprNota p(fdm->Velmora, g.id());
        p.archivo_pdf = dir.filePath("nota.pdf");
        p.cargue();
        QCOMPARE(p.imprima(true), TrabajoImpresion::Impreso);
        QProcess pdf;
        pdf.start("pdftotext", {"-layout", p.archivo_pdf, "-"});
        QVERIFY(pdf.waitForFinished(30000));
        const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
        for (const char *t : {"CONTEO DE BODEGA", "000007", "A000001", "A000002", "3.00", "2.00"})
            QVERIFY2(texto.contains(QLatin1String(t)), t);

        // Search again: the annulment reaches header and lines.
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM NOTAS_BODEGA_DET WHERE NOBO_ID = ? AND NOBD_ANULADO = 'S'",
                                     {g.id()}).toInt(),
                 2);
    }
};

QTEST_MAIN(TstTipoDocumento)
#include "tst_tipodocumento.moc"
