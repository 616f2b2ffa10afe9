#pragma once
// Documents attached to a third party (TERCERO_DOCUMENTOS) as a definition of the attached
// documents: the key is the NIT from nit_consulta, deleting asks right 12 of the access module.

#include "shell/documentosadjuntos.h"

namespace DocsTercero {
const DefinicionAdjuntos &definicion();
}

class DocumentosTercero : public DocumentosAdjuntos
{
    Q_OBJECT
public:
    // Takes and clears nit_consulta.
    explicit DocumentosTercero(QObject *parent = nullptr) : DocumentosAdjuntos(DocsTercero::definicion(), parent) {}
    QString nit() const { return clave(); }
    // NIT as a safe part of a file name.
    static QString nit_archivo(const QString &nit) { return clave_archivo(nit); }
};

class NuevoDocumentoTercero : public NuevoDocumentoAdjunto
{
    Q_OBJECT
public:
    // Takes and clears nit_consulta; starts a row with that NIT and item 1.
    explicit NuevoDocumentoTercero(QObject *parent = nullptr) : NuevoDocumentoAdjunto(DocsTercero::definicion(), parent) {}
    QString nit() const { return clave(); }
};
