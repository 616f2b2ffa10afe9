#pragma once
// A shared library loaded on the first call that needs it instead of at start: starting the
// program maps neither it nor the libraries it brings in and runs none of their start-up code.
// Each user keeps a table of the library's functions and fills it once through tome().

#include <QByteArray>
#include <QString>
#include <functional>
#include <mutex>

class BibliotecaDiferida
{
public:
    // soname: the library's ABI the program was built against, or the path of one of the
    // program's own modules.
    explicit BibliotecaDiferida(QByteArray soname) : m_soname(std::move(soname)) {}
    BibliotecaDiferida(const BibliotecaDiferida &) = delete;
    BibliotecaDiferida &operator=(const BibliotecaDiferida &) = delete;

    // Loads the library on the first call and runs llene, which takes the symbols with tome();
    // the later calls give the first one's outcome. False, with the reason in error(), when the
    // library or a symbol is missing.
    bool cargue(const std::function<bool()> &llene);
    template <class F> bool tome(F &destino, const char *nombre)
    {
        destino = reinterpret_cast<F>(simbolo(nombre));
        return destino != nullptr;
    }
    QString error() const { return m_error; }

private:
    void *simbolo(const char *nombre);

    QByteArray m_soname;
    void *m_lib = nullptr;
    std::once_flag m_una;
    bool m_cargada = false;
    QString m_error;
};
