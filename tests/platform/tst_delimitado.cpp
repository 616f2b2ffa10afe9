// The delimited-file reader: line ends CR, LF and CR LF (also across the read blocks), a last
// line without its end, separators and text delimiters, short lines and the refused lines.

#include "platform/delimitado.h"

#include <QBuffer>
#include <QtTest>

namespace {
struct Leido
{
    QList<QStringList> campos;
    QList<qint64> numeros;
    QList<int> estados;
};
Leido lea(QByteArray datos, char sep = ',', char delim = 0)
{
    QBuffer b(&datos);
    b.open(QIODevice::ReadOnly);
    Delimitado::Lector::Opciones op;
    op.separador = sep;
    op.delimitador = delim;
    Delimitado::Lector lector(b, op);
    Leido r;
    Delimitado::Linea l;
    while (lector.siguiente(l)) {
        r.campos << l.campos;
        r.numeros << l.numero;
        r.estados << int(l.estado);
    }
    return r;
}
} // namespace

class TstDelimitado : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<char>("sep");
        QTest::addColumn<char>("delim");
        QTest::addColumn<QList<QStringList>>("esperado");
        using L = QList<QStringList>;
        QTest::newRow("LF") << QByteArray("a,b\nc,d\n") << ',' << char(0) << L{{"a", "b"}, {"c", "d"}};
        QTest::newRow("CR alone keeps the next byte") << QByteArray("a1\rb2\r") << ',' << char(0) << L{{"a1"}, {"b2"}};
        QTest::newRow("CR LF is one end") << QByteArray("a\r\nb\r\n") << ',' << char(0) << L{{"a"}, {"b"}};
        QTest::newRow("CR CR is two ends") << QByteArray("a\r\rb") << ',' << char(0) << L{{"a"}, {""}, {"b"}};
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << ',' << char(0) << L{{"a"}, {""}, {"b"}};
        QTest::newRow("last line without end") << QByteArray("a,b\nc") << ',' << char(0) << L{{"a", "b"}, {"c"}};
        QTest::newRow("quoted separator") << QByteArray("\"x,y\",z\n") << ',' << '"' << L{{"x,y", "z"}};
        QTest::newRow("no delimiter keeps quotes") << QByteArray("\"x\",y\n") << ',' << char(0) << L{{"\"x\"", "y"}};
        QTest::newRow("two delimiters give nothing") << QByteArray("a\"\"b\n") << ',' << '"' << L{{"ab"}};
        QTest::newRow("apostrophe and semicolon") << QByteArray("'a;b';c\n") << ';' << '\'' << L{{"a;b", "c"}};
        QTest::newRow("tab") << QByteArray("a\tb,c\n") << '\t' << char(0) << L{{"a", "b,c"}};
        QTest::newRow("line end inside quotes ends the line") << QByteArray("\"a\nb\",c\n") << ',' << '"'
                                                              << L{{"a"}, {"b,c"}};
        QTest::newRow("empty file") << QByteArray() << ',' << char(0) << L{};
    }
    void lines()
    {
        QFETCH(QByteArray, datos);
        QFETCH(char, sep);
        QFETCH(char, delim);
        QFETCH(QList<QStringList>, esperado);
        const Leido r = lea(datos, sep, delim);
        QCOMPARE(r.campos, esperado);
        for (int i = 0; i < r.numeros.size(); ++i) QCOMPARE(r.numeros[i], qint64(i + 1));
    }

    // A CR LF split over two read blocks is still one end of line; a short line leaves the later
    // columns empty, not with the earlier line's values.
    void blocksAndShortLines()
    {
        QByteArray d(65535 - 2, 'x');
        d.prepend("1,");
        d += "\r\n2,y\r\n3\n";
        QCOMPARE(d.at(65535), '\r');
        const Leido r = lea(d);
        QCOMPARE(r.campos.size(), 3);
        QCOMPARE(r.campos[1], (QStringList{"2", "y"}));
        QCOMPARE(r.numeros.last(), qint64(3));

        QByteArray datos("a,b,c\nd\n");
        QBuffer b(&datos);
        b.open(QIODevice::ReadOnly);
        Delimitado::Lector lector(b, {});
        Delimitado::Linea l;
        QVERIFY(lector.siguiente(l));
        QCOMPARE(l.campo(3), QStringLiteral("c"));
        QVERIFY(lector.siguiente(l));
        QCOMPARE(l.campo(1), QStringLiteral("d"));
        QCOMPARE(l.campo(3), QString());
        QCOMPARE(l.campo(60), QString());
    }

    // More than 51 columns or a field over 1,024 characters refuses that line only; the limits
    // themselves are accepted. The cutting reader of the older callers keeps its behaviour.
    void limits()
    {
        QByteArray d = QByteArray("c,").repeated(50) + "c\n";          // 51
        d += QByteArray("c,").repeated(51) + "c\n";                      // 52
        d += QByteArray(1024, 'x') + "\n" + QByteArray(1025, 'x') + "\nok\n";
        const Leido r = lea(d);
        QCOMPARE(r.estados, (QList<int>{Delimitado::Linea::Bien, Delimitado::Linea::MuchasColumnas, Delimitado::Linea::Bien,
                                        Delimitado::Linea::CampoLargo, Delimitado::Linea::Bien}));
        QCOMPARE(r.campos[0].size(), 51);
        QCOMPARE(r.campos[4], QStringList{"ok"});
        QCOMPARE(Delimitado::lea(QByteArray(300, 'x')).value(0).value(0).size(), 255);
        QCOMPARE(Delimitado::lea("\"a,b\",c\r\nd").size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstDelimitado)
#include "tst_delimitado.moc"
