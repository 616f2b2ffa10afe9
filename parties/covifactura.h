#pragma once
// The payment-guarantee service's SOAP interface "api" (namespace "http://ws/"): the access call
// "acceso" with the user and password of the settings, whose answer carries the token, the
// document and the document type. Its last request and answer are kept in "COVINOC1B.LOG" and
// "COVINOC1A.LOG" in the process's current folder, password and token masked. The other operations
// (cupos_busqueda, autorizacion, exoneracion) are declared by their members only.

#include <QString>
#include <QStringList>

class Tcovifactura
{
public:
    static QString espacio() { return QStringLiteral("http://ws/"); }
    // Members of each operation, in order.
    static QStringList miembros(const QString &operacion);
    // Where the last request and answer are written: the process's current folder.
    static QString ruta_log(const QString &archivo);

    struct Acceso
    {
        QString token, documento, tipo_documento;
        bool ok() const { return !token.isEmpty(); }
    };
    // The access call; the three values when the answer has a token.
    static Acceso acceso();
    // The request text of "acceso": the wrapper qualified by the prefix ns1, its members not.
    static QString solicitud_acceso(const QString &usuario, const QString &contrasena);
    // Reading of the answer: the first line with "{" gives the JSON object; no object, nothing
    // and no message; an object without token, "No se pudo tener acceso al webservice COVINOC.".
    static Acceso lea_acceso(const QString &respuesta);
};
