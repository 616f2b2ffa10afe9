#pragma once
// The print engine's preview taken by a test in place of a window: each run's pages, the last
// run's pages and preview title; with the setup dialog taken too, it goes to the preview (or to
// the PDF file `pdf` names) and answers `aceptar`.

#include "platform/canvas.h"
#include "printing/sistemareporte.h"

#include <QList>
#include <QString>

struct CapturaImpresion
{
    QList<RecordingCanvas> corridas;
    RecordingCanvas paginas;
    QString titulo_vista;
    int vistas = 0, dialogos = 0;
    bool aceptar = true;
    QString pdf;

    explicit CapturaImpresion(bool con_dialogo = false) : m_dialogo(con_dialogo)
    {
        SistemaReporte::vista_previa = [this](SistemaReporte &s, RecordingCanvas &r) {
            corridas << r;
            paginas = r;
            titulo_vista = s.titulo_vista;
            ++vistas;
        };
        if (con_dialogo)
            SistemaReporte::dialogo_configuracion = [this](SistemaReporte &s) {
                ++dialogos;
                if (pdf.isEmpty()) s.destino_predeterminado = SistemaReporte::Vista;
                else s.aplique_archivo(pdf, 2); // the first renderer: PDF
                return aceptar;
            };
    }
    ~CapturaImpresion()
    {
        SistemaReporte::vista_previa = nullptr;
        if (m_dialogo) SistemaReporte::dialogo_configuracion = nullptr;
    }
    CapturaImpresion(const CapturaImpresion &) = delete;
    CapturaImpresion &operator=(const CapturaImpresion &) = delete;

    // A setup dialog hook that sends the run to the preview.
    static void a_vista(SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; }
    const RecordingCanvas &ultima() const { return corridas.last(); }
    // How many times the last run drew this text.
    int veces(const QString &t) const
    {
        int n = 0;
        for (const auto &x : paginas.texts()) n += x.text == t;
        return n;
    }

private:
    bool m_dialogo;
};
