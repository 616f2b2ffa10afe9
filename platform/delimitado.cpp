/*
 * Reads separated text from a device in blocks and hands it out line by line. siguiente walks the
 * bytes, calling llene when the block is used up; position, line count and a pending CR live in
 * the reader, so a line or a CR LF pair may straddle two blocks. lea runs it over a byte array in
 * trimming mode.
 */
#include "platform/delimitado.h"

#include <QBuffer>
#include <QIODevice>

namespace Delimitado {

namespace {
constexpr qint64 kBloque = 1 << 16;
}

Lector::Lector(QIODevice &origen, Opciones opciones) : m_origen(origen), m_op(opciones) {}

bool Lector::llene()
{
    if (m_fin) return false;
    m_buf = m_origen.read(kBloque);
    m_pos = 0;
    if (m_buf.isEmpty()) {
        // Remembered, so the device is not read again after its end.
        m_fin = true;
        return false;
    }
    return true;
}

bool Lector::siguiente(Linea &linea)
{
    linea = Linea();
    QByteArray campo;
    bool comillas = false;
    bool hay = false; // a byte of this line was read
    auto cierre_campo = [&] {
        // Fields past the limit are dropped; without recortar the line is marked too, and this
        // mark replaces CampoLargo.
        if (linea.campos.size() >= m_op.max_campos) {
            if (!m_op.recortar) linea.estado = Linea::MuchasColumnas;
        } else if (campo.size() > m_op.max_largo) {
            if (!m_op.recortar && linea.estado == Linea::Bien) linea.estado = Linea::CampoLargo;
            linea.campos << QString::fromLatin1(campo.left(m_op.max_largo));
        } else {
            linea.campos << QString::fromLatin1(campo);
        }
        campo.clear();
    };
    for (;;) {
        if (m_pos >= m_buf.size() && !llene()) break;
        const char c = m_buf.at(m_pos++);
        ++m_leidos;
        if (m_cr) {
            m_cr = false;
            if (c == '\n') continue; // the LF of a CR LF pair
        }
        if (c == '\r' || c == '\n') {
            m_cr = c == '\r';
            cierre_campo();
            linea.numero = ++m_numero;
            return true;
        }
        hay = true;
        // The quote switches the state and is not stored: "a;b";c with separator ; gives a;b and
        // c.
        if (m_op.delimitador != 0 && c == m_op.delimitador) comillas = !comillas;
        else if (c == m_op.separador && !comillas) cierre_campo();
        else campo.append(c);
    }
    // A last line without a line end still counts; after a final line end there is none.
    if (!hay) return false;
    cierre_campo();
    linea.numero = ++m_numero;
    return true;
}

QList<QStringList> lea(const QByteArray &datos, char separador, int max_campos, int max_largo,
                       const std::function<void(qint64)> &progreso)
{
    QByteArray copia = datos;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    Lector::Opciones op;
    op.separador = separador;
    op.delimitador = '"';
    op.max_campos = max_campos;
    op.max_largo = max_largo;
    op.recortar = true;
    Lector lector(b, op);
    QList<QStringList> registros;
    const qint64 n = datos.size();
    // About a hundred reports: 5000 bytes give a step of 50. Below 100 bytes the division would
    // give 0.
    const qint64 paso = n < 100 ? 1 : n / 100;
    qint64 avisado = 0;
    Linea l;
    while (lector.siguiente(l)) {
        registros << l.campos;
        if (progreso && lector.leidos() - avisado >= paso) {
            avisado = lector.leidos();
            progreso(avisado);
        }
    }
    if (progreso) progreso(n);
    return registros;
}

} // namespace Delimitado
