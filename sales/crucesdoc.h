#pragma once
// "Cruces de documentos": the documents crossed with one document (cruces_documentos, mode 'A'),
// the destination kinds offered for its pending quantities (faltante_documento), and which
// consult window a crossed document opens with the hand-over field it reads.

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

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
