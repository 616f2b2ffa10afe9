#pragma once
// The creditor record that "Nuevo acreedor" (Tfnvoproveedor) and "Modificar acreedor"
// (Tfmodproveedor) edit as one unit: the TERCEROS row with its PROVEEDORES row and contacts
// (TERCEROS_CONTACTOS), saved in one apply and then copied into the related purchase companies
// (REPLICA_COMPRAS). Legal and natural persons are told apart by their identification type's
// TIID_NATUR.

#include "parties/edtercero.h"

#include <QStringList>
#include <functional>

class FbConnection;

class RegistroProveedor : public EdicionTercero
{
    Q_OBJECT
public:
    explicit RegistroProveedor(Modo modo, QObject *parent = nullptr);
    ~RegistroProveedor() override;

    ClientDataSet &proveedor() { return *m_proveedor; }
    ClientDataSet &contactos() { return *m_contactos; }

    // The lists offered (code, name).
    Lista grupos();
    Lista bancos();
    static QStringList tipos_cuenta() { return {QStringLiteral("AHORROS"), QStringLiteral("CORRIENTE"), QStringLiteral("CONVENIO RECAUDO")}; }
    static QStringList regimenes() { return {QStringLiteral("Simple"), QStringLiteral("Ordinario")}; }

    // New: an empty record in insert. Change: the creditor of nit_consulta; false (said) when the
    // third party does not exist.
    void inicie();
    bool abra();

    // A field of the supplier row as its editor writes it (the row is started when missing).
    void ponga_proveedor(const QString &campo, const QVariant &valor);
    QString texto_proveedor(const QString &campo) const;
    void asegure_proveedor();
    void nuevo_contacto();


    // "DIAN" with the creditors' address setting and log.
    void consulte_dian();

    bool grabe() override;
    void cancele() override;
    // Yes to "NIT ya registrado, marcar como proveedor?": the window closes without saving.
    bool cerrar_sin_grabar() const { return m_cerrarSinGrabar; }

    // The progress panel of the copy to the related companies (empty text hides it).
    std::function<void(const QString &)> estado;
    // Copies the creditor `nit` of the local database into every related purchase company; an
    // unreachable or refusing one is queued ("T", document type 104) and reported. The number of
    // companies that hold the copy afterwards.
    int replique(const QString &nit);
    // The two statements of the copy, run on a connected database.
    static void copie(FbConnection &destino, const QString &nit);
    static constexpr int kTipoCola = 104;

protected:
    void reaccione(const QString &campo) override;
    void nit_cambiado() override;
    void nueva_fila() override;

private:
    void abra_detalles(const QString &nit);
    void tipo_proveedor_cambiado();
    void grupo_cambiado();
    void lea_contador();

    ClientDataSet *m_proveedor;
    ClientDataSet *m_contactos;
    int m_contador = 0;
    int m_cambiosTipo = 0;
    bool m_cerrarSinGrabar = false;
    bool m_enProveedor = false;
};
