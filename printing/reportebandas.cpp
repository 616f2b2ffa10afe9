#include "printing/reportebandas.h"

#include "platform/canvas.h"
#include "printing/motorimpresion.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

ReporteBandas ReporteBandas::desde_json(const QByteArray &json, QString *error)
{
    ReporteBandas r;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (!doc.isObject()) {
        if (error) *error = pe.errorString();
        return r;
    }
    const QJsonObject o = doc.object();
    r.titulo = o.value(QLatin1String("titulo")).toString();
    for (const auto &s : o.value(QLatin1String("subtitulos")).toArray()) r.subtitulos << s.toString();
    r.fuente = o.value(QLatin1String("fuente")).toString(r.fuente);
    r.tamano = o.value(QLatin1String("tamano")).toDouble(r.tamano);
    r.grupo = o.value(QLatin1String("grupo")).toString();
    r.titulo_grupo = o.value(QLatin1String("titulo_grupo")).toString();
    r.pie = o.value(QLatin1String("pie")).toString();
    for (const auto &cv : o.value(QLatin1String("columnas")).toArray()) {
        const QJsonObject c = cv.toObject();
        ColumnaBanda col;
        col.titulo = c.value(QLatin1String("titulo")).toString();
        col.campo = c.value(QLatin1String("campo")).toString();
        col.ancho = c.value(QLatin1String("ancho")).toDouble(1.0);
        col.derecha = c.value(QLatin1String("alineacion")).toString() == QLatin1String("derecha");
        col.decimales = c.value(QLatin1String("decimales")).toInt(-1);
        col.suma = c.value(QLatin1String("suma")).toBool();
        col.memo = c.value(QLatin1String("memo")).toBool();
        r.columnas << col;
    }
    return r;
}

QString ReporteBandas::texto(const QString &plantilla) const
{
    QString t = plantilla;
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        t.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    return t;
}

QString ReporteBandas::valor(const QVariant &v, int decimales)
{
    if (!v.isValid() || v.isNull()) return {};
    if (decimales >= 0) return MotorImpresion::numero(QString::number(v.toDouble(), 'f', 4), QString::number(decimales), Valor::Numero);
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    if (v.metaType().id() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v.toString();
}

void ReporteBandas::dibuje(ReportCanvas &c, const QList<QVariantMap> &filas) const
{
    const double izq = margen, abajo = c.pageHeight() - margen;
    double y = margen;
    int pagina = 1;
    auto lh = [&] { return c.lineHeight(); };
    auto pie_pagina = [&] {
        c.setFont(fuente, tamano - 1);
        c.textRight(c.pageWidth() - margen, c.pageHeight() - margen + 0.1, QStringLiteral("Página %1").arg(pagina));
    };
    auto cabeceras = [&] {
        c.setFont(fuente, tamano, false);
        double x = izq;
        for (const ColumnaBanda &col : columnas) {
            if (col.derecha) c.textRight(x + col.ancho - 0.05, y, col.titulo);
            else c.textLeft(x, y, col.titulo);
            x += col.ancho;
        }
        y += lh();
        c.setPen(1);
        c.line(izq, y, x, y);
        y += 0.05;
    };
    auto titulo_banda = [&] {
        c.setFont(fuente, tamano + 5);
        c.textLeft(izq, y, texto(titulo));
        y += lh();
        c.setFont(fuente, tamano + 1);
        for (const QString &s : subtitulos) {
            c.textLeft(izq, y, texto(s));
            y += lh();
        }
        y += 0.1;
    };
    auto salto = [&](double necesita) {
        if (y + necesita <= abajo) return;
        pie_pagina();
        c.newPage();
        ++pagina;
        y = margen;
        cabeceras();
    };
    titulo_banda();
    cabeceras();
    QHash<QString, double> totales, grupo_sumas;
    QString grupo_actual;
    bool hay_grupo = false;
    auto suma_banda = [&](const QHash<QString, double> &s, const QString &rotulo) {
        bool alguna = false;
        for (const auto &col : columnas) alguna |= col.suma;
        if (!alguna && rotulo.isEmpty()) return;
        c.setFont(fuente, tamano);
        salto(lh());
        double x = izq;
        c.textLeft(izq, y, rotulo);
        for (const ColumnaBanda &col : columnas) {
            if (col.suma) c.textRight(x + col.ancho - 0.05, y, valor(s.value(col.campo), std::max(0, col.decimales)));
            x += col.ancho;
        }
        y += lh() * 1.3;
    };
    for (const QVariantMap &f : filas) {
        if (!grupo.isEmpty()) {
            const QString g = f.value(grupo).toString();
            if (!hay_grupo || g != grupo_actual) {
                if (hay_grupo) suma_banda(grupo_sumas, QStringLiteral("Total ") + grupo_actual);
                grupo_sumas.clear();
                grupo_actual = g;
                hay_grupo = true;
                c.setFont(fuente, tamano + 1);
                salto(lh() * 2);
                c.textLeft(izq, y, titulo_grupo + g);
                y += lh();
            }
        }
        c.setFont(fuente, tamano);
        // Height of the band: the tallest memo column.
        QList<QStringList> celdas;
        int alto = 1;
        double x = izq;
        for (const ColumnaBanda &col : columnas) {
            const QString t = valor(f.value(col.campo), col.decimales);
            QStringList l = col.memo ? c.wrap(t, x, x + col.ancho - 0.08) : QStringList{t};
            alto = std::max<int>(alto, int(l.size()));
            celdas << l;
            x += col.ancho;
        }
        salto(lh() * std::min(alto, std::max(1, int((abajo - margen) / lh()) - 4)));
        x = izq;
        for (int i = 0; i < columnas.size(); ++i) {
            const ColumnaBanda &col = columnas.at(i);
            for (int k = 0; k < celdas.at(i).size(); ++k) {
                const double yy = y + k * lh();
                if (col.derecha) c.textRight(x + col.ancho - 0.05, yy, celdas.at(i).at(k));
                else c.textLeft(x, yy, celdas.at(i).at(k));
            }
            if (col.suma) {
                totales[col.campo] += f.value(col.campo).toDouble();
                grupo_sumas[col.campo] += f.value(col.campo).toDouble();
            }
            x += col.ancho;
        }
        y += lh() * alto + 0.03;
    }
    if (hay_grupo) suma_banda(grupo_sumas, QStringLiteral("Total ") + grupo_actual);
    suma_banda(totales, QStringLiteral("Total general"));
    c.setFont(fuente, tamano);
    salto(lh() * 2);
    if (!pie.isEmpty()) {
        c.textLeft(izq, y, texto(pie));
        y += lh();
    }
    c.textLeft(izq, y, QStringLiteral("Impreso: ") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    pie_pagina();
    m_paginas = pagina;
}
