#include "shell/dm.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "shell/principal.h"

#include <QFile>
#include <QTextStream>

// "impresoras.cfg": one line per printer key, "key,printer name". A line that holds the key
// followed by a comma anywhere gives the rest of the line after it.
QString Tfdm::nombre_impresora(const QString &clave)
{
    const QString carpeta = principal ? principal->Diraplicacion() : QString();
    const QString ruta = AppPath::join(carpeta, QStringLiteral("\\impresoras.cfg"));
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        dialogs().error(QStringLiteral("Error abriendo el archivo") + ruta);
        return {};
    }
    const QString buscado = clave + QLatin1Char(',');
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Latin1);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        const int i = linea.indexOf(buscado);
        if (i < 0) continue;
        const QString resto = linea.mid(i + buscado.size());
        if (!resto.isEmpty()) return resto;
    }
    return {};
}
