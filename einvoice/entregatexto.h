#pragma once
// The text-file hand-off of the electronic documents: a labelled text file (Windows-1252, CR LF)
// written as a working copy in the application folder and copied into the hand-off folder, where
// an outside program collects it. Values are written without their "|" and line breaks, which
// would break the record.

#include <QString>
#include <functional>

class EntregaTexto
{
public:
    // nombre: the file's name ("FE12.txt").
    explicit EntregaTexto(QString nombre);

    // A header record: the label padded with blanks to `ancho` characters, "|" and the value.
    void campo(const QString &etiqueta, const QString &valor, int ancho = 41);
    // A record whose label (tabs and blanks included) is given whole, "|" and all.
    void etiquetado(const QString &etiquetaCompleta, const QString &valor);
    // A line as it is (titles, headings, table rows already joined).
    void linea(const QString &texto);
    // A table row: the values joined with "|", each without separators.
    static QString fila(const QStringList &valores);

    const QString &nombre() const { return m_nombre; }
    QString texto() const { return m_texto; }
    // The working copy's full path.
    QString copia_trabajo() const;

    // Writes the working copy, copies it into `carpeta` (replacing a file there) and removes the
    // working copy; true when handed off. Failures are told through `avise` with the system's
    // texts; the working copy stays. `antes` runs once the whole copy lies under its temporary
    // name (temporal()) in the folder, right before the rename that hands it off.
    bool entregue(const QString &carpeta, const std::function<void(const QString &)> &avise,
                  const std::function<void()> &antes = {});
    // The name the copy has in the folder until it is handed off.
    static QString temporal(const QString &destino) { return destino + QStringLiteral(".tmp"); }
    // After an error while composing: the partial working copy is kept, the error told and a
    // line appended to "ERRORES.TXT": date, time, user, the error text + "creando archivo " + name.
    void falle(const QString &error, const std::function<void(const QString &)> &avise);

private:
    bool escriba();
    QString m_nombre;
    QString m_texto;
};
