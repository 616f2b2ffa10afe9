#include "platform/delimitado.h"

namespace Delimitado {

QList<QStringList> lea(const QByteArray &datos, char separador, int max_campos, int max_largo,
                       const std::function<void(qint64)> &progreso)
{
    QList<QStringList> registros;
    QStringList campos;
    QByteArray campo;
    bool comillas = false;
    bool hay = false; // something was read since the last end of line
    auto cierre_campo = [&] {
        if (campos.size() < max_campos) campos << QString::fromLatin1(campo.left(max_largo));
        campo.clear();
    };
    auto cierre_registro = [&] {
        cierre_campo();
        registros << campos;
        campos.clear();
        comillas = false;
        hay = false;
    };
    const qint64 n = datos.size();
    const qint64 paso = n < 100 ? 1 : n / 100;
    for (qint64 i = 0; i < n; ++i) {
        const char c = datos.at(i);
        if (progreso && (i + 1) % paso == 0) progreso(i + 1);
        if (c == '\r' || c == '\n') {
            cierre_registro();
            if (c == '\r' && i + 1 < n && datos.at(i + 1) == '\n') ++i;
            continue;
        }
        hay = true;
        if (c == '"') comillas = !comillas;
        else if (c == separador && !comillas) cierre_campo();
        else campo.append(c);
    }
    if (hay) cierre_registro();
    if (progreso) progreso(n);
    return registros;
}

} // namespace Delimitado
