// The stock print family's variants, on a member over the demo entry's print rows and layout:
// the posting sections, the copy count (a cancelled print counts none), the company items from
// the user's branch or the company, the logo at its own size, the preview's title and F10.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "platform/canvas.h"
#include "printing/sistemareporte.h"
#include "stock/imprinventario.h"
#include "stock/imprajuste.h"
#include "stock/imprordeninv.h"
#include "stock/imprreserva.h"
#include "stock/imprtraslado.h"
#include "production/imprensamble.h"
#include "purchases/improrden.h"
#include "printing/motorimpresion.h"
#include "stock/ui/imprinventario.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QtTest>

namespace {
// These ids tie the fixture together: initTestCase inserts the rows under them and the members are
// built on them. The printed numbers '000701' and '000702' and the title in ImprPrueba are
// separate literals, so changing an id means changing those by hand too.
const qint64 ENTRADA = 701, TRASLADO = 702;

// A member that is only its definition: the entry's rows, its annulled flag and a variant.
class ImprPrueba : public ImpresionInventario
{
public:
    // The 11 handed to the base is the same number the fixture's voucher carries in ENCO_TIPOREF
    // and copias() passes to NRO_COPIA. If one of the three changed alone, the posting lines or
    // the copy count would belong to another kind of document.
    ImprPrueba(FbConnection &conn, const VariantesMotor::VarianteInventario &v) : ImpresionInventario(conn, 11, ENTRADA)
    {
        m_variante = v;
        vocabulario_tercero_bodega();
    }

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_ENTRADA(?)"); }
    // The flag holds 'N' or 'S'. kindWithoutAnnulmentAndItsOwnPrefixColumn sets it to 'S' and
    // expects anulado() to turn true after cargue().
    QString consulta_anulado() const override { return QStringLiteral("SELECT ENTR_ANULADO FROM ENTRADAS WHERE ENTR_ID = ?"); }
    QString titulo() const override { return QStringLiteral("Prueba No. EN00000701"); }
};

// A kind without annulment whose layout prefix is another column of its rows.
class ImprSinAnular : public ImprPrueba
{
public:
    using ImprPrueba::ImprPrueba;

protected:
    // An empty query is how a member says its kind cannot be annulled: anulado() then stays false
    // even while the entry's row holds 'S'.
    QString consulta_anulado() const override { return {}; }
    // For the fixture entry this column gives warehouse '01', where the header's own PREF_PRE is
    // 'EN00', so prefijo() shows which column was read.
    QString columna_prefijo() const override { return QStringLiteral("CODBODEGA"); }
};

// The real print window opened on an ImprPrueba with a chosen variant. It takes ownership of the
// member through the unique_ptr, and it republishes keyPressEvent so that a test can call it
// directly without showing the window.
class VentanaPrueba : public TfimprInventario
{
public:
    VentanaPrueba(const VariantesMotor::VarianteInventario &v) : TfimprInventario(nullptr, QStringLiteral("Imprimir"), QStringLiteral("Prepare"))
    {
        abra(std::make_unique<ImprPrueba>(fdm->Velmora, v));
    }
    using TfimprInventario::keyPressEvent;
};

using Captura = CapturaImpresion;

// Counts the texts drawn on the canvas that equal texto exactly. A text that merely contains it
// adds nothing, so "It." is not found inside a longer caption.
int cuente(const RecordingCanvas &c, const QString &texto)
{
    int n = 0;
    for (const auto &x : c.texts()) n += x.text == texto;
    return n;
}
} // namespace

// Qt Test runs initTestCase once, then init() before each test function and each of its data rows,
// in declaration order. The tests share one database and one configuration, so a test that flips a
// setting or a flag sets it back for those after it.
class TstImprInventario : public QObject, public EntornoDemo
{
    Q_OBJECT

    int copias() { return dm->Velmora.scalar(QStringLiteral("SELECT COPIAS FROM NRO_COPIA(11, ?)"), {ENTRADA}).toInt(); }

    // Prints the fixture entry to the preview and returns the captured pages. If the print does
    // not end in Impreso it returns an empty canvas and leaves titulo untouched, so a test that
    // expects a text to be absent must also check that there are pages.
    RecordingCanvas imprima(const VariantesMotor::VarianteInventario &v, QString *titulo = nullptr)
    {
        // Built before the print so that it is already in place when the pages and the preview
        // title are produced. Both are read from it before it goes out of scope.
        Captura cap;
        ImprPrueba p(dm->Velmora, v);
        p.cargue();
        p.preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        if (p.imprima() != TrabajoImpresion::Impreso) return {};
        if (titulo) *titulo = cap.titulo_vista;
        return cap.paginas;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10);
        // Prefix 'EN00' and number '000701' together make the EN00000701 of ImprPrueba's title.
        // The entry starts out not annulled.
        sql(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC, "
                           "ENTR_NOMTERC, TERC_NIT, ENTR_ANULADO) VALUES (?, 'EN00', '000701', '2026-03-10', '01', "
                           "'COMPRA', 'DISTRIBUIDORA ANDINA S.A.S.', '900123456', 'N')"),
            {ENTRADA});
        // The unit comes from the article, so this inserts no line, and raises no error, if
        // A000001 is not in the demo data. Quantity 2 at cost 1000 gives the total of 2000, which
        // the voucher below repeats.
        sql(QStringLiteral("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ENDE_CODBAR, ARTI_COD, ENDE_DESC, BODE_COD, "
                           "ENDE_CANT, ENDE_UNIDAD, ENDE_FACTOR, ENDE_COSTO, ENDE_IVAPORC, ENDE_IVAMONTO, ENDE_TOTAL) "
                           "SELECT ?, 1, ARTI_COD, ARTI_COD, 'TORNILLO', '01', 2, ARTI_UNIDAD, 1, 1000, 0, 0, 2000 "
                           "FROM ARTICULO WHERE ARTI_COD = 'A000001'"),
            {ENTRADA});
        // The voucher is bound to the entry by ENCO_TIPOREF 11 and ENCO_IDREF. Its key 9701 is
        // what the detail rows below refer to.
        sql(QStringLiteral("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA, "
                           "ENCO_CONCEPTO, ENCO_TIPOREF, ENCO_IDREF, TERC_NIT, ENCO_MONTO) VALUES (9701, 'CI', '01', "
                           "'000701', '20260310', 'ENTRADA', 11, ?, '900123456', 2000)"),
            {ENTRADA});
        // The same debit goes into both the local and the NIIF detail table, which is why
        // postingSections expects account 143505 twice on a full print.
        for (const char *tabla : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"})
            sql(QStringLiteral("INSERT INTO %1 (ENCO_CONSEC, CODE_ITEM, CUEN_COD, TERC_NIT, CODE_CONCEPTO, CODE_DEBITO, "
                               "CODE_CREDITO) VALUES (9701, 1, '143505', '900123456', 'ENTRADA', 2000, 0)")
                    .arg(QLatin1String(tabla)));
        // Branch 1 must already exist, as this only updates it. Its address and phones are made
        // different from the company's below so that companyItems can tell which source an item
        // came from.
        sql(QStringLiteral("UPDATE SUCURSALES SET SUCU_DIRECCION = 'CRA 50 # 10-20', SUCU_TELEFONOS = '6045550101' "
                           "WHERE SUCU_ID = 1"));
        core->nombre_compania = QStringLiteral("COMERCIALIZADORA DEMO");
        core->direccion_compania = QStringLiteral("CALLE 1 # 2-3");
        core->telefonos_compania = QStringLiteral("6015550000");
        // Switches on the setting that tracks how many times a document is printed, ahead of the
        // tests that compare copy counts.
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("DOCUMENTOS"),
                  QStringLiteral("LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO."), QStringLiteral("SI"));
        // A transfer from 01 to 02: line 1 into a destination lot with its expiry and stand, line 2
        // with a lot that never expires.
        sql(QStringLiteral("INSERT INTO MARCAS (MARC_COD, MARC_NOM) VALUES ('ZT', 'MARCA TRASLADO')"));
        sql(QStringLiteral("UPDATE ARTICULO SET MARC_COD = 'ZT' WHERE ARTI_COD = 'A000001'"));
        sql(QStringLiteral("INSERT INTO TRASFERENCIAS (TRAN_ID, PREF_PRE, TRAN_NUMERO, TRAN_FECHA, TRAN_CONC, BODE_COD, "
                           "TRAN_BODDES) VALUES (?, 'TR00', '000702', '2026-03-10', 'REPOSICION', '01', '02')"),
            {TRASLADO});
        // The line's own expiry, 2026-12-31, deliberately differs from that of destination lot
        // LD1, 2027-06-30. Expecting 2027/06/30 in transferLineItems therefore proves that the
        // date comes from the lot in the destination warehouse and not from the line.
        sql(QStringLiteral("INSERT INTO TRASFERENCIAS_DETALLE (TRAN_ID, TRAS_ITEM, ARTI_COD, TRAS_DESC, TRAS_CANT, TRAS_UNIDAD, "
                           "TRAS_FACTOR, TRAS_COSTO, TRAS_LOTE, TRAS_LOTEDES, LOTE_VENCE, TRAS_TOTAL, TRAS_OBS) "
                           "SELECT ?, 1, ARTI_COD, 'TORNILLO', 2, ARTI_UNIDAD, 1, 1000, 'LO1', 'LD1', '2026-12-31', 2000, "
                           "'fragil' FROM ARTICULO WHERE ARTI_COD = 'A000001'"),
            {TRASLADO});
        // This line leaves the destination lot and the note unset and carries only the far date
        // 9999-12-31, for the case where the expiry must print as nothing.
        sql(QStringLiteral("INSERT INTO TRASFERENCIAS_DETALLE (TRAN_ID, TRAS_ITEM, ARTI_COD, TRAS_DESC, TRAS_CANT, TRAS_UNIDAD, "
                           "TRAS_FACTOR, TRAS_COSTO, TRAS_LOTE, LOTE_VENCE, TRAS_TOTAL) "
                           "SELECT ?, 2, ARTI_COD, 'TUERCA', 1, ARTI_UNIDAD, 1, 500, 'LO2', '9999-12-31', 500 "
                           "FROM ARTICULO WHERE ARTI_COD = 'A000002'"),
            {TRASLADO});
        sql(QStringLiteral("INSERT INTO LOTES (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_ID, LOTE_VENCE) "
                           "VALUES ('A000001', '02', 'LD1', 97021, '2027-06-30')"));
        // The demo data may already have a stand for this article and warehouse. Matching on the
        // pair overwrites it instead of adding a second one.
        sql(QStringLiteral("UPDATE OR INSERT INTO STANDS (ARTI_COD, STAND_BODEGA, STAND_COD) VALUES ('A000001', '02', 'E-7') "
                           "MATCHING (ARTI_COD, STAND_BODEGA)"));
    }
    void init()
    {
        // Clears what a previous test may have left behind: its dialogs, the user's branch set by
        // companyItems, and the cancelling dialog hook set by copiesCountedOnlyWhenPrinted.
        limpie_dialogos();
        dm->sucursal = 0;
        SistemaReporte::dialogo_configuracion = nullptr;
    }
    void cleanupTestCase() { cierre_entorno(); }

    // The transfer's own line names: both lots, the destination's expiry (none for a lot that
    // never expires) and stand, both warehouses, the line note and the article's brand.
    // The demo transfer layout captions only the columns its rows print: no item-number caption
    // over an empty column (a transfer's rows have no item number).
    void transferDemoLayoutCaptionsItsColumns()
    {
        Captura cap;
        ImprTraslado p(dm->Velmora, TRASLADO);
        p.cargue();
        p.preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(cap.paginas.find(QStringLiteral("Lote dest.")).page, 1);
        QCOMPARE(cap.paginas.find(QStringLiteral("LD1")).page, 1);
        QCOMPARE(cuente(cap.paginas, QStringLiteral("It.")), 0);
    }

    // The transfer takes its layout's printer by the printer's own name, also when previews are
    // configured (the entry looks the key up in the printers file, and not with previews).
    void transferPrinterByItsName()
    {
        // Overwrites any layout settings stored for kind 13 and prefix TR00, the prefix of the
        // fixture transfer. The row stays afterwards, which is harmless because the later transfer
        // tests only read line items and do not print.
        sql(QStringLiteral("UPDATE OR INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, "
                           "FORM_ENTRELINEA) VALUES (13, 'TR00', 'IMPRESORA BODEGA', 10, 'S', 40) MATCHING (TIDO_COD, PREF_PRE)"));
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"), QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS"),
                  QStringLiteral("SI"));
        ImprTraslado p(dm->Velmora, TRASLADO);
        p.cargue();
        p.archivo_pdf = principal->Diraplicacion_silenciosa() + QStringLiteral("/traslado702.pdf");
        // The result is kept and the preview setting restored before anything is compared.
        // QCOMPARE leaves the function when it fails, so comparing first could leave previews
        // switched on for the remaining tests.
        const auto r = p.imprima();
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"), QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS"),
                  QStringLiteral("NO"));
        QCOMPARE(r, TrabajoImpresion::Impreso);
        QCOMPARE(p.sistema().impresora, QStringLiteral("IMPRESORA BODEGA"));
    }

    void transferLineItems_data()
    {
        // fila is the zero-based row within the loaded lines: 0 is the line with TRAS_ITEM 1 and 1
        // is the line with TRAS_ITEM 2.
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("origin lot") << 0 << "LOTE" << "LO1";
        QTest::newRow("destination lot") << 0 << "LOTE DESTINO" << "LD1";
        QTest::newRow("destination expiry") << 0 << "LOTE DESTINO VENCE" << "2027/06/30";
        QTest::newRow("expiry in 9999 prints nothing") << 1 << "LOTE DESTINO VENCE" << "";
        QTest::newRow("destination stand") << 0 << "STAND DESTINO" << "E-7";
        QTest::newRow("origin warehouse") << 0 << "CODBODORI" << "01";
        QTest::newRow("destination warehouse") << 1 << "CODBODDES" << "02";
        QTest::newRow("line note") << 0 << "OBS ITEM" << "fragil";
        QTest::newRow("line note, other name") << 0 << "OBSERVACIONES ITEMS" << "fragil";
        QTest::newRow("brand") << 0 << "ARTICULO MARCA" << "ZT";
        QTest::newRow("brand name") << 0 << "MARCA NOMBRE" << "MARCA TRASLADO";
        // A name that belongs to entries must give an empty text on a transfer, not a value
        // borrowed from another column.
        QTest::newRow("entry-only name") << 0 << "DESCUENTO PORC" << "";
    }
    void transferLineItems()
    {
        QFETCH(int, fila);
        QFETCH(QString, nombre);
        QFETCH(QString, esperado);
        ImprTraslado p(dm->Velmora, TRASLADO);
        p.cargue();
        // Only the row is set in the context, because the items are asked for directly and no page
        // is being printed.
        ContextoImpresion c;
        c.fila = fila;
        QCOMPARE(p.detalle(nombre, c).texto, esperado);
    }

    void postingSections()
    {
        VariantesMotor::VarianteInventario v;
        // The default variant prints the posting sections. The account code appears once per book,
        // so a count of 1 would mean that one of the two sections is gone.
        QCOMPARE(cuente(imprima(v), QStringLiteral("143505")), 2); // local and NIIF books
        v.contabilidad = false;
        const RecordingCanvas sin = imprima(v);
        // Guards the next check: a failed print returns an empty canvas, on which the count of
        // 143505 would be 0 as well.
        QVERIFY(sin.pageCount() > 0);
        QCOMPARE(cuente(sin, QStringLiteral("143505")), 0);
        QVERIFY(sin.find(QStringLiteral("TORNILLO")).page == 1); // the lines still print
    }

    void copiesCountedOnlyWhenPrinted()
    {
        VariantesMotor::VarianteInventario v;
        // Earlier tests in this run have already printed the same entry, so the counts are
        // compared with this starting value and not with fixed numbers.
        const int antes = copias();
        imprima(v);
        QCOMPARE(copias(), antes + 1);
        // With counting off the document still prints, but the total must stay at antes + 1.
        v.cuenta_copias = false;
        imprima(v);
        QCOMPARE(copias(), antes + 1);
        // A cancelled print-options dialog prints nothing and counts nothing.
        v.cuenta_copias = true;
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"), QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS"),
                  QStringLiteral("SI"));
        dm->modulo = QStringLiteral("INVENTARIO");
        // Returning false stands for the user cancelling the print options. This print also sets
        // no preparar hook, unlike imprima(), so its destination is not preset to the preview.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        ImprPrueba p(dm->Velmora, v);
        p.cargue();
        QCOMPARE(p.imprima(), TrabajoImpresion::Cancelado);
        QCOMPARE(copias(), antes + 1);
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"), QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS"),
                  QStringLiteral("NO"));
    }

    void companyItems_data()
    {
        QTest::addColumn<int>("sucursal");
        QTest::addColumn<bool>("de_sucursal");
        QTest::addColumn<QStringList>("esperado"); // name, address, phones, tax id
        const QString nit = QStringLiteral("*");
        QTest::newRow("no branch") << 0 << true
                                   << QStringList{"COMERCIALIZADORA DEMO", "CALLE 1 # 2-3", "6015550000"};
        // The name is the one branch 1 already has in the demo data, while the address and phones
        // are those written by initTestCase.
        QTest::newRow("branch user") << 1 << true << QStringList{"MEDELLIN CENTRO", "CRA 50 # 10-20", "6045550101"};
        // With compania_sucursal off the member ignores the user's branch: sucursal is 1 here too,
        // yet the company's three values are expected.
        QTest::newRow("branch user, company-only member")
            << 1 << false << QStringList{"COMERCIALIZADORA DEMO", "CALLE 1 # 2-3", "6015550000"};
    }
    void companyItems()
    {
        QFETCH(int, sucursal);
        QFETCH(bool, de_sucursal);
        QFETCH(QStringList, esperado);
        // Set before the member is built and loaded, so the branch is in place whichever of those
        // steps reads it.
        dm->sucursal = sucursal;
        VariantesMotor::VarianteInventario v;
        v.compania_sucursal = de_sucursal;
        ImprPrueba p(dm->Velmora, v);
        p.cargue();
        const ContextoImpresion c;
        QCOMPARE(p.encabezado(QStringLiteral("NOMBRE COMPANIA"), c).texto, esperado.at(0));
        QCOMPARE(p.encabezado(QStringLiteral("DIR COMPANIA"), c).texto, esperado.at(1));
        QCOMPARE(p.encabezado(QStringLiteral("TELS COMPANIA"), c).texto, esperado.at(2));
        // The tax id is always the company's.
        QCOMPARE(p.encabezado(QStringLiteral("NIT COMPANIA"), c).texto, core->nit_compania);
    }

    void logoAtItsOwnSize()
    {
        QImage logo(192, 96, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        // 96 dots per inch is 96 / 0.0254 = 3779.5 dots per metre, rounded to 3780. The 192 by 96
        // pixel image then measures 1.9998 by 0.9999 inches, which is why the sizes below are
        // compared within 0.01 and not exactly.
        logo.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
        logo.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        logo.save(&b, "PNG");
        // The logo is global state shared with the other tests, so the old one is kept here and
        // put back at the end.
        const QByteArray antes = core->logo_compania;
        core->logo_compania = png;
        VariantesMotor::VarianteInventario v;
        // Neither member calls cargue(): the logo item needs only the company data and the
        // variant, not the document's rows.
        ImprPrueba cuadro(dm->Velmora, v);
        const Valor a = cuadro.encabezado(QStringLiteral("LOGO COMPANIA"), {});
        QCOMPARE(a.tipo, Valor::Imagen);
        // A width of 0 means that the value brings no size of its own and the layout item's square
        // decides it.
        QCOMPARE(a.ancho_pulgadas, 0.0); // the item's square
        v.logo_tamano_propio = true;
        ImprPrueba propio(dm->Velmora, v);
        const Valor b2 = propio.encabezado(QStringLiteral("LOGO COMPANIA"), {});
        QVERIFY(std::fabs(b2.ancho_pulgadas - 2.0) < 0.01);
        QVERIFY(std::fabs(b2.alto_pulgadas - 1.0) < 0.01);
        core->logo_compania = antes;
    }

    void kindWithoutAnnulmentAndItsOwnPrefixColumn()
    {
        // Both members read this same annulled row. Only ImprPrueba may report it, which shows
        // that the empty query, and not the data, keeps ImprSinAnular from being annulled.
        sql(QStringLiteral("UPDATE ENTRADAS SET ENTR_ANULADO = 'S' WHERE ENTR_ID = ?"), {ENTRADA});
        ImprPrueba anulada(dm->Velmora, {});
        anulada.cargue();
        QVERIFY(anulada.anulado());
        ImprSinAnular p(dm->Velmora, {});
        p.cargue();
        QVERIFY(!p.anulado());
        QCOMPARE(p.prefijo(), QStringLiteral("01"));
        // Set back to 'N' because later tests print this same entry.
        sql(QStringLiteral("UPDATE ENTRADAS SET ENTR_ANULADO = 'N' WHERE ENTR_ID = ?"), {ENTRADA});
    }

    // Weights, volumes and rates are numbers, never amounts: no money sign before them on any stock
    // or purchase print.
    void weightsPrintWithoutMoneySign()
    {
        const ContextoImpresion c;
        ImprOrdenInv orden(dm->Velmora, 9002);
        orden.cargue();
        // The assembly and the purchase order are built on id 0 and not loaded. That is enough,
        // because the checks look at the type of the value and not at its amount.
        ImprEnsamble ensamble(dm->Velmora, 0);
        ImprOrden compra(dm->Velmora, 0);
        // The list type is spelled out because the three pointers have different classes, and a
        // bare braced list could not deduce their common base.
        for (ImpresionDocumento *p : std::initializer_list<ImpresionDocumento *>{&orden, &ensamble, &compra})
            QCOMPARE(p->encabezado(QStringLiteral("PESO TOTAL"), c).tipo, Valor::Numero);
        // Nor are the purchase order's total volume and financial discount rate.
        for (const char *codigo : {"VOLUMEN TOTAL", "DESCUENTO FINANCIERO PORC."})
            QCOMPARE(compra.encabezado(QString::fromLatin1(codigo), c).tipo, Valor::Numero);
        // Checks the formatting end as well: a value typed Numero, given an empty format, comes
        // out as plain "0.52" with no money sign.
        QCOMPARE(MotorImpresion::numero(QStringLiteral("0.52"), QString(), Valor::Numero), QStringLiteral("0.52"));
    }

    void previewTitle()
    {
        VariantesMotor::VarianteInventario v;
        QString titulo;
        imprima(v, &titulo);
        QCOMPARE(titulo, QStringLiteral("Vista preliminar"));
        // With vista_propia on, the preview is headed with the member's own titulo() instead of
        // the general "Vista preliminar".
        v.vista_propia = true;
        imprima(v, &titulo);
        QCOMPARE(titulo, QStringLiteral("Prueba No. EN00000701"));
    }

    // The reservation, the order and the assembly show their pages in the program's preview headed with
    // two blanks before "No." (their print jobs have one); the adjustment keeps the engine's
    // preview. Only the adjustment offers F10.
    void previewTitleAndF10OfEachKind_data()
    {
        // tabla packs two words, the table and its column prefix. "RESERVAS RESE" is split at the
        // blank and leads to RESE_ID and RESE_NUMERO in table RESERVAS.
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("f10");
        QTest::newRow("reservation") << "RESERVAS RESE" << "Reserva  No. " << false;
        QTest::newRow("order") << "ORDENES_INVENTARIO ORIN" << "Orden Inventario  No. " << false;
        QTest::newRow("assembly") << "ENSAMBLES ENSA" << "Ensamble  No. " << false;
        QTest::newRow("adjustment") << "AJUSTES AJUS" << "Vista preliminar" << true;
    }
    void previewTitleAndF10OfEachKind()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, titulo);
        QFETCH(bool, f10);
        const QStringList t = tabla.split(' ');
        // Takes the document with the lowest positive id of each kind from the demo data. The
        // check that follows must come before d[0], since an empty table gives an empty list.
        const QVariantList d = dm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 %2_ID, PREF_PRE, %2_NUMERO FROM %1 WHERE %2_ID > 0 ORDER BY %2_ID").arg(t[0], t[1]));
        QVERIFY(!d.isEmpty());
        const qint64 id = d[0].toLongLong();
        std::unique_ptr<ImpresionInventario> p;
        // The column prefix picks the class, and whatever is not recognised falls through to the
        // adjustment. A new data row therefore needs its own branch here.
        if (t[1] == "RESE") p = std::make_unique<ImprReserva>(dm->Velmora, id);
        else if (t[1] == "ORIN") p = std::make_unique<ImprOrdenInv>(dm->Velmora, id);
        else if (t[1] == "ENSA") p = std::make_unique<ImprEnsamble>(dm->Velmora, id);
        else p = std::make_unique<ImprAjuste>(dm->Velmora, id);
        Captura cap;
        p->cargue();
        p->preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        // Both parts are trimmed so that blanks padding a fixed-width column do not end up inside
        // the expected document number.
        const QString documento = d[1].toString().trimmed() + d[2].toString().trimmed();
        // The engine's general title is compared as it stands. The other titles end in "No. " and
        // are completed with the prefix and number of the document found above.
        QCOMPARE(cap.titulo_vista, titulo == "Vista preliminar" ? titulo : titulo + documento);
        // Whether a kind offers F10 is its variant's prefijo_base, the same field that
        // f10OnlyInMembersThatOfferIt switches on and off.
        QCOMPARE(p->variante().prefijo_base, f10);
    }

    void f10OnlyInMembersThatOfferIt()
    {
        // Kept in place for the whole loop because F10 may go on to print when the demo has a
        // "0000" layout.
        Captura cap;
        for (const bool base : {true, false}) {
            VariantesMotor::VarianteInventario v;
            v.prefijo_base = base;
            VentanaPrueba w(v);
            QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
            w.keyPressEvent(&f10);
            // With F10 the "0000" layout is tried (the demo has none for entries or has one);
            // without, nothing happens and the window stays open.
            QCOMPARE(w.result() == QDialog::Accepted, base);
        }
    }
};

// Supplies the main function that runs the suite. The moc file is included after it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstImprInventario)
#include "tst_imprinventario.moc"
