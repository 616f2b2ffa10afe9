#pragma once
// Import of master data and of an opening stock from a delimited text file: the column layout of
// each kind (IMPORTACION_INVENTARIO, named through NOMBRES_CAMPOS), the document data of an
// opening stock, and the run: the file streamed line by line in one transaction, one loader per
// kind, the rows of one master-data line written by one statement so a refused line leaves
// nothing and is listed by its number while the others stay, the whole opening stock as one entry saved by the stock-document save, and the
// copy of the new articles to the related companies. A cancel stores nothing.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class FbConnection;

class TImportacionInventario
{
public:
    enum Tipo { Articulos = 0, Grupos = 1, Marcas = 2, Saldos = 3 };
    // Captions of the kinds, in their order.
    static QStringList tipos();

    // One row of the layout for this run (edits in the grid do not reach the database).
    struct Mapeo
    {
        QString dato;    // data name (ARTI_COD ...)
        QString nombre;  // its description, or the name itself
        int columna = 0; // in the file, from 1
        int ancho = 0;   // for fixed-width files: shown, not used
        bool importar = true;
    };
    // The layout of a kind in column order.
    static QList<Mapeo> mapeo(int tipo);

    // The opening stock's entry: its lists and the checked choice of step 1.
    struct Prefijo
    {
        QString prefijo, actual, ivainc;
    };
    static QList<Prefijo> prefijos();
    static QStringList bodegas();
    struct Documento
    {
        QDate fecha;
        QString prefijo, numero, bodega, ivainc;
    };
    // Empty when the entry can take the document: a short number is padded (in `d`); an empty
    // number, a number an entry of that prefix already has or an unknown warehouse is refused.
    static QString revise_documento(Documento &d);

    struct Archivo
    {
        QString ruta;
        char separador = ',';
        char delimitador = 0; // 0: none
        bool ancho_fijo = false; // offered by the wizard; the file is read as delimited
    };

    // What step 1 and step 2 of the wizard hand to the next step.
    struct Ajustes
    {
        int tipo = Articulos;
        Documento documento;
        Archivo archivo;
    };
    static Ajustes &traspaso();

    struct Rechazo
    {
        qint64 linea = 0;
        QString motivo;
    };
    struct Resultado
    {
        bool abierto = true;    // false: the file could not be opened, nothing was done
        bool cancelado = false; // the user stopped it: nothing was stored
        bool grabado = false;   // the transaction (or the entry) was committed
        int leidas = 0, guardadas = 0;
        QList<Rechazo> rechazos;
        QStringList articulos_nuevos; // kind 0: the articles this run created
        int id_entrada = 0;           // kind 3
        QString numero_entrada;
        int companias_copiadas = 0;
    };

    // Called about once per hundredth of the file: the share read (0-100) and the record being
    // imported. `cancelar` is asked at the same moments; true stops the run.
    std::function<void(int porcentaje, const QString &actual)> progreso;
    std::function<bool()> cancelar;
    // Status panel of the copies to related companies.
    std::function<void(const QString &)> estado;

    Resultado importe(int tipo, const QList<Mapeo> &mapeo, const Archivo &archivo, const Documento &documento = {});

    // What the user is told at the end: "Importación finalizada." and each refused line.
    static QString informe(const Resultado &r);

    // The related companies' copy of the articles (update or insert by ARTI_COD), each statement
    // logged in "\REPLICA.TXT" before it runs.
    static void copie_articulo(FbConnection &destino, const QString &compania, const QString &codigo);
};
