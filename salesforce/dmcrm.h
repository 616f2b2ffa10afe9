#pragma once
// Data module of the customer-relationship tables: the statements of its prospects, contacts,
// events, commitments, offers, campaigns and deals (each window opens its own dataset over
// them), the two lookups, and the CRM event a document-number check found. One global
// instance, fdmcrm, created fourth among the data modules.

#include <QObject>
#include <QString>
#include <QStringList>

class Tfdmcrm : public QObject
{
    Q_OBJECT
public:
    Tfdmcrm();
    ~Tfdmcrm() override;

    // ---- statements of the module's datasets ----
    static QString sql_prospectos() { return QStringLiteral("SELECT * FROM CRM_CLIENTES WHERE CRCL_NIT = :NIT"); }
    static QString sql_contactos() { return QStringLiteral("SELECT * FROM CRM_CONTACTOS WHERE CRCL_NIT = :CRCL_NIT"); }
    static QString sql_evento() { return QStringLiteral("SELECT * FROM CRM_EVENTOS WHERE CREV_ID = :ID"); }
    static QString sql_evennota() { return QStringLiteral("SELECT * FROM CRM_EVENTOS_NOTAS WHERE CREV_ID = :EVEN AND CEVN_NOTA = :NOTA"); }
    static QString sql_respuestas() { return QStringLiteral("SELECT * FROM CRM_EVENTO_RESPUESTA "); }
    static QString sql_compromiso() { return QStringLiteral("SELECT * FROM CRM_COMPROMISOS WHERE CRCO_ID = :ID"); }
    static QString sql_oferta() { return QStringLiteral("SELECT * FROM CRM_PRODUCTOS WHERE CRPR_ID = :ID"); }
    static QString sql_suboferta() { return QStringLiteral("SELECT * FROM CRM_SUBPRODUCTOS WHERE CRSP_ID = :CRPR_ID"); }
    static QString sql_campana() { return QStringLiteral("SELECT * FROM CRM_CAMPANA WHERE CRCM_ID = :ID"); }
    static QString sql_campana_detalle() { return QStringLiteral("SELECT * FROM CRM_CAMPANA_DETALLE WHERE CRCM_ID = :CRCM_ID"); }
    static QString sql_campana_motivos() { return QStringLiteral("SELECT * FROM CRM_CAMPANA_MOTIVOS WHERE CRCM_ID = :CRCM_ID"); }
    static QString sql_campana_respuestas() { return QStringLiteral("SELECT * FROM CRM_CAMPANA_RESPUESTAS WHERE CRCM_ID = :CRCM_ID"); }
    static QString sql_tratos() { return QStringLiteral("SELECT * FROM CRM_TRATOS WHERE CRTR_ID = :ID"); }
    static QString sql_tratonotas() { return QStringLiteral("SELECT * FROM CRM_TRATOS_NOTAS WHERE CRTR_ID = :ID"); }
    static QString sql_estadotr() { return QStringLiteral("SELECT * FROM CRM_ESTADO_TRATOS"); }
    // The code tables the module's windows edit whole.
    static QStringList tablas();

    // ---- lookups ----
    // Whether the CRM holds a prospect or customer with the tax id.
    bool existe_nit(const QString &nit);
    // The name of a deal state; empty when there is none.
    QString nombre_estado_trato(int estado);

    // The CRM event (document type 301) a number check found: the type's found-document slot.
    QString &id_evento_consultar();
};

extern Tfdmcrm *fdmcrm;
