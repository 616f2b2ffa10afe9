#pragma once
// Delimited text records: one record per line, fields split by a separator (",", ";" or tab);
// an optional text delimiter (a double quote or an apostrophe) toggles a quoted state in which
// the separator does not split (the delimiters themselves are dropped). A CR, an LF or a CR LF
// pair ends the record even inside quotes; a last line without its line end is a record too.
// The reader streams its device line by line, each line with its number.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

class QIODevice;

namespace Delimitado {

struct Linea
{
    enum Estado {
        Bien,
        MuchasColumnas, // more fields than the limit: the line is refused
        CampoLargo      // a field over the length limit: the line is refused
    };
    qint64 numero = 0; // counted from 1
    QStringList campos;
    Estado estado = Bien;
    // Field `columna` (counted from 1); empty when the line is shorter.
    QString campo(int columna) const { return campos.value(columna - 1); }
};

class Lector
{
public:
    struct Opciones
    {
        char separador = ',';
        char delimitador = 0; // 0: none
        int max_campos = 51;
        int max_largo = 1024;
        // Cut a long field and drop the fields past the limit instead of refusing the line.
        bool recortar = false;
    };
    Lector(QIODevice &origen, Opciones opciones);
    // The next line; false at the end of the device.
    bool siguiente(Linea &linea);
    // Bytes consumed so far.
    qint64 leidos() const { return m_leidos; }

private:
    bool llene();
    QIODevice &m_origen;
    Opciones m_op;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    qint64 m_leidos = 0;
    qint64 m_numero = 0;
    bool m_fin = false;
    bool m_cr = false; // the last line ended with a CR: an LF right after it belongs to it
};

// The whole text read with the cutting reader and the double quote as delimiter (bytes read as
// ISO-8859-1 text). `progreso` receives the bytes read so far.
QList<QStringList> lea(const QByteArray &datos, char separador = ',', int max_campos = 51, int max_largo = 255,
                       const std::function<void(qint64)> &progreso = {});
} // namespace Delimitado
