#pragma once
// "Cruces de documentos": the documents crossed with one document (cruces_documentos, mode 'A'),
// the destination kinds offered for its pending quantities (faltante_documento) with those
// quantities and their value, the e-mail of the items pending delivery, and which consult window
// a crossed document opens with the hand-over field it reads.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <functional>

class ClientDataSet;

class CrucesDoc
{
public:
    // Reads and clears Tfdm.tipo_doc_consulta and Tfdm.id_doc_consulta.
    CrucesDoc();
    CrucesDoc(const QString &tipo, const QString &id);

    QString tipo, id;
    QList<QVariantMap> cruces; // USOORI, NOMTIPO, PREFIJO, NUMERO, FECHA, TIPODES, ID

    void cargue();
    // Destination types offered for the source type.
    static QList<int> destinos(int tipo);
    // Those types with their long names, ordered by name; the one whose pending items show first
    // (31 when offered, else the last of the list).
    QList<QPair<int, QString>> tipos_destino() const;
    static int destino_inicial(const QList<QPair<int, QString>> &tipos);

    // Items still pending toward the destination type (ARTI, CANTORI, CANT, UNIDAD, EXIST, BOD,
    // DES, PRUNIT, DTO, TOTAL as the procedure gives them) and their value sum(CANT x PRUNIT).
    int destino = 0;
    QList<QVariantMap> pendientes;
    double valor_pendiente = 0;
    void cargue_pendientes(int tipo_destino);
    // The window's data sets: the document's cross-references, newest first, and its pending
    // items toward a destination type (statements set; the window opens them).
    void prepare_cruces(ClientDataSet &ds) const;
    void prepare_pendientes(ClientDataSet &ds, int tipo_destino) const;

    // "F12:E-mail": subject and body of the items pending delivery; `cruce` is the crossing under
    // the cursor (-1: none). False after "No hay pendientes para el documento." when nothing is
    // pending.
    struct Correo
    {
        QString asunto, cuerpo;
    };
    bool correo(int cruce, Correo &c) const;
    static QString sin_pendientes() { return QStringLiteral("No hay pendientes para el documento."); }

    // The consult window of a crossed document and the hand-over field it reads; an empty
    // class for the types no window consults.
    struct Consulta
    {
        QString clase;
        std::function<void(const QString &id)> entrega;
    };
    static Consulta consulta(int tipodes);
    // F4 on a crossing: writes its id where its window reads it; the window's class (empty: none).
    QString consulte(int fila) const;
};
