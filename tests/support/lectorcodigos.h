#pragma once
// Reads the printed codes back as a scanner would: a PDF page rasterized by pdftoppm at the given
// resolution, decoded by zbarimg with no image processing in between.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

struct CodigoLeido
{
    QString tipo; // zbar's symbology name: "QR-Code", "CODE-128", "CODE-39"
    QString texto;
};

inline QList<CodigoLeido> lea_codigos_pdf(const QString &pdf, int dpi, int pagina = 1)
{
    QList<CodigoLeido> out;
    QTemporaryDir dir;
    if (!dir.isValid()) return out;
    const QString base = dir.filePath(QStringLiteral("pagina"));
    QProcess r;
    r.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(pagina),
                                         QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), pdf, base});
    if (!r.waitForFinished(60000) || r.exitCode() != 0) return out;
    QProcess z;
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--xml"), QStringLiteral("-q"), base + QStringLiteral(".png")});
    if (!z.waitForFinished(60000)) return out;
    const QString xml = QString::fromUtf8(z.readAllStandardOutput());
    static const QRegularExpression simbolo(QStringLiteral("<symbol type='([^']+)'[^>]*>.*?<data([^>]*)><!\\[CDATA\\[(.*?)\\]\\]></data>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (auto it = simbolo.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        QString texto = m.captured(3);
        if (m.captured(2).contains(QLatin1String("base64")))
            texto = QString::fromUtf8(QByteArray::fromBase64(texto.toLatin1()));
        out.append(CodigoLeido{m.captured(1), texto});
    }
    return out;
}
