#pragma once
// The preview of a rendered report: page navigation, zoom from 10 to 100 %, printing, a copy to
// a file (PDF and the other formats, no printer needed) and the saved snapshots ("Vista previa
// de reportes|*.ndr"); single letters drive it (Esc or x close, e last page, n next, p previous).

#include "platform/canvas.h"

#include <QDialog>

class QLabel;
class QPrinter;
class QLineEdit;
class QScrollArea;
class QToolButton;
class SistemaReporte;

class TFormMyPreview : public QDialog
{
    Q_OBJECT
public:
    explicit TFormMyPreview(QWidget *parent = nullptr);

    // The report to show: pages in memory, or the snapshot file named by nombre_archivo.
    QString nombre_archivo;
    RecordingCanvas reporte;
    SistemaReporte *sistema = nullptr;
    void muestre_reporte();

    int pagina() const { return m_pagina; }
    int paginas() const { return reporte.pageCount(); }
    int zoom() const { return m_zoom; }
    void vaya_a(int pagina, bool abajo = false);
    void fije_zoom(int zoom);
    bool abra_archivo(const QString &archivo);
    // The print button after the print dialog: on its printer, or in its PDF file (no printer needed).
    bool imprima_en(const QPrinter &impresora, QString *error = nullptr) const;
    // "Archivo": writes the report to a file in the format of its extension, else in formato
    // (an entry of SistemaReporte::formatos()).
    bool guarde(const QString &archivo, int formato, QString *error = nullptr) const;

    QLineEdit *ePagina, *eZoom;
    QLabel *lDe;
    QScrollArea *scroll;
    QToolButton *bPrimera, *bAnterior, *bSiguiente, *bUltima, *bMas, *bMenos, *bImprimir, *bAbrir, *bArchivo, *bCerrar;

    // The preview step of every print that uses this window.
    static void muestre(SistemaReporte &s, RecordingCanvas &paginas, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void dibuje();
    bool tecla(QKeyEvent *e);
    int m_pagina = 1;
    int m_zoom = 100;
    QLabel *m_hoja;
};
