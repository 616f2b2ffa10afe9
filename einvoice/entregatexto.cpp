/*
 * Gathers the records of one document in memory as text and turns them into a file in another
 * folder. The record methods go through linea, so each record ends in CR LF and nothing touches
 * the disk until entregue or falle calls escriba. The text is not cleared after a hand-off, so an
 * object serves one document.
 */
#include "einvoice/entregatexto.h"
#include "einvoice/compositoresfe.h"
#include "einvoice/proveedorfe.h"
#include "platform/apppath.h"
#include "platform/errorlog.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

EntregaTexto::EntregaTexto(QString nombre) : m_nombre(std::move(nombre)) {}

void EntregaTexto::campo(const QString &etiqueta, const QString &valor, int ancho)
{
    // leftJustified pads but does not cut: with ancho 5, "NIT" gives "NIT  |", while a longer
    // label stays whole and pushes the bar right.
    linea(etiqueta.leftJustified(ancho, QLatin1Char(' ')) + QLatin1Char('|') + ComposicionFE::sin_separadores(valor));
}

void EntregaTexto::etiquetado(const QString &etiquetaCompleta, const QString &valor)
{
    linea(etiquetaCompleta + ComposicionFE::sin_separadores(valor));
}

void EntregaTexto::linea(const QString &texto)
{
    m_texto += texto + QStringLiteral("\r\n");
}

QString EntregaTexto::fila(const QStringList &valores)
{
    QStringList v;
    for (const QString &x : valores) v << ComposicionFE::sin_separadores(x);
    return v.join(QLatin1Char('|'));
}

QString EntregaTexto::copia_trabajo() const
{
    return AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\") + m_nombre);
}

bool EntregaTexto::escriba()
{
    QFile f(copia_trabajo());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Qt may lack this codec; Latin-1 then stands in, which has no code for signs such as "€".
    QStringEncoder e("Windows-1252");
    const QByteArray bytes = e.isValid() ? QByteArray(e(m_texto)) : m_texto.toLatin1();
    return f.write(bytes) == bytes.size() && f.flush();
}

bool EntregaTexto::entregue(const QString &carpeta, const std::function<void(const QString &)> &avise,
                            const std::function<void()> &antes)
{
    const bool escrito = escriba();
    const QString origen = copia_trabajo();
    if (!escrito || !QFile::exists(origen)) {
        if (!escrito && QFile::exists(origen)) {
            falle(QStringLiteral("Error escribiendo el archivo. "), avise);
            return false;
        }
        avise(QStringLiteral("No se encontró el archivo a enviar."));
        return false;
    }
    const QString destino = AppPath::join(carpeta, m_nombre);
    // The copy replaces the file already there; it goes through a temporary name, so the
    // collector never takes a half-written file.
    const QString temporal = EntregaTexto::temporal(destino);
    QFile::remove(temporal);
    // The blank test comes first because QDir of an empty path means the current directory, which
    // exists.
    bool ok = !carpeta.trimmed().isEmpty() && QDir(carpeta).exists() && QFile::copy(origen, temporal);
    if (ok) {
        if (antes) antes();
        // QFile::rename does not overwrite, so the old file goes first; until here it was still in
        // place.
        QFile::remove(destino);
        ok = QFile::rename(temporal, destino);
    }
    if (!ok) {
        QFile::remove(temporal);
        avise(QStringLiteral("Error copiando archivo ") + QDir::toNativeSeparators(origen));
        return false;
    }
    QFile::remove(origen);
    return true;
}

void EntregaTexto::falle(const QString &error, const std::function<void(const QString &)> &avise)
{
    escriba();
    avise(error);
    ErrorLog::append(error + QStringLiteral("creando archivo ") + m_nombre);
}
