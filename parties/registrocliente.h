#pragma once
// The customer record that "Nuevo cliente" (Tfnvocliente) and "Modificar cliente" (Tfmodcliente)
// edit as one unit: the TERCEROS row with its CLIENTES row, delivery branches
// (CLIENTE_SUCURSALES), contacts (TERCEROS_CONTACTOS) and, in the change window, the commissions
// per article, all saved in one apply. Name, check digit and "Col"/"Ext" come from the third
// party rules; this class adds the customer's defaults, the zone's accounts, the branch rules,
// the NIT steps of a new customer and the ordered checks of the save.

#include "parties/covifactura.h"
#include "parties/edtercero.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class RegistroCliente : public EdicionTercero
{
    Q_OBJECT
public:
    explicit RegistroCliente(Modo modo, QObject *parent = nullptr);
    ~RegistroCliente() override;

    ClientDataSet &cliente() { return *m_cliente; }
    ClientDataSet &sucursales() { return *m_sucursales; }
    ClientDataSet &contactos() { return *m_contactos; }
    ClientDataSet &comisiones() { return *m_comisiones; }
    // The statements of the form's inquiry data sets (:NIT, :ANO / :NIT, :SUCURSAL): the monthly
    // invoicing and the commission changes.
    static void prepare_mensualidades(ClientDataSet &ds);
    static void prepare_variacion(ClientDataSet &ds);

    // Settings read on creation (besides the third party's).
    bool codigo_solo_lectura = false;  // the customer code is a running number
    bool detalle_defecto = false;      // new customers search invoices by their detail
    bool unificar_cobrador = false;    // the collector always takes the seller's code
    bool filtrar_zonas = false;        // zones limited to the user's branch too
    bool revalid = false;              // the "Clasificacion" tab / "REVALID" box
    bool contado_defecto = false;
    bool pestanas_habilitadas = true;  // the new-customer window's tabs
    bool mensualidades = false;        // the "Mensualidades" tab
    bool replica_compras = false;      // purchase-replication columns of the branches
    bool observaciones_solo_lectura = false;

    // The lists offered (code, name), with the branch filter of the user.
    Lista zonas();
    Lista subzonas(const QString &zona);
    Lista sectores(const QString &zona, const QString &subzona);
    Lista vendedores();
    Lista cobradores();
    Lista listas_precio();
    Lista grupos_cartera();
    Lista canales();
    Lista segmentos();
    Lista formas_pago();
    Lista rutas();
    // "id:name" of every agreement, and the responsibility codes offered.
    QStringList convenios();

    // New: an empty record (a NIT of digits preset in nit_seleccionado gives return mode).
    void inicie();
    // Change: the record of nit_consulta; false (said) when there is no customer.
    bool abra();

    // Which tabs of the change window the user may use, by the running module: "Cartera" and
    // "Otros datos" need the module's customer-data option, "Comisiones" its commissions option,
    // the rest the creating users' permission; with the tax-tab key "NO" every tab needs the
    // customer-data option. Any other module uses every tab. `acceso` asks the user's options.
    static bool pestana_usable(const QString &pestana, const QString &modulo, const QString &llave_impuestos,
                               const QString &llave_crear, const std::function<bool(int)> &acceso);
    bool pestana_usable(const QString &pestana) const;

    // A field of the customer row as its editor writes it; the row is created first with its
    // defaults when there is none.
    void ponga_cliente(const QString &campo, const QVariant &valor);
    QString texto_cliente(const QString &campo) const;
    void asegure_cliente();

    // Branches and contacts, as the grids add and change them.
    void nueva_sucursal();
    void ponga_sucursal(const QString &campo, const QVariant &valor);
    // Leaving the branch row: a row without code is dropped silently, empty values take the
    // third party's and the customer's. False when the dataset refused it.
    bool poste_sucursal();
    // The cursor left grid row `fila`: a new branch there without code is dropped. True when it was.
    bool deje_sucursal(int fila);
    void nuevo_contacto();

    // Agreements and responsibilities chosen in their lists.
    void elija_convenios(const QStringList &entradas);
    QStringList convenios_elegidos() const;

    // Day masks: Monday 1, Tuesday 2 ... Sunday 64.
    static int mascara(const QList<bool> &dias);
    static QList<bool> dias(int mascara);

    // Commission import of a delimited file (NIT, branch, article, sales and collection
    // commission); lines that do not pass are skipped. The number inserted, -1 when the file
    // could not be read (said).
    int importe_comisiones(const QString &archivo, const std::function<void(int)> &progreso = {});
    int importe_comisiones(const QByteArray &datos, const std::function<void(int)> &progreso = {});
    // A commission row for an article picked in the article search.
    void nueva_comision(const QString &articulo);
    // Before a paste into the commissions: the row being edited is posted when it has an article
    // and discarded when it has none.
    void deje_comision();
    // An empty commission row for a pasted line past the last one; its data row.
    int comision_pegada();
    // The grid menu's delete: the commission row `fila` goes with the next save.
    void borre_comision(int fila);
    static QString descripcion_articulo(const QString &codigo);

    // "DIAN": the buyer's name and e-mail from the electronic-invoicing provider.
    void consulte_dian();
    using EdicionTercero::consulte_dian;
    // The message to the customer's "Whatsapp:" number; false when nothing was sent.
    bool envie_mensaje(const QString &texto);
    // The hand-over of the e-mail form: "mail cartera" (cartera) or "e-mail".
    void prepare_correo(bool cartera);
    // The payment-guarantee service's access call; its token, document and type are kept for
    // the window's later calls. False when no token came.
    bool acceso_garantia();
    const Tcovifactura::Acceso &garantia() const { return m_garantia; }

    bool grabe() override;
    void cancele() override;
    // Yes to "NIT ya registrado, marcar como cliente?": the window closes without saving.
    bool cerrar_sin_grabar() const { return m_cerrarSinGrabar; }

protected:
    void reaccione(const QString &campo) override;
    void nit_cambiado() override;
    bool verifique() override;
    void nueva_fila() override;
    // A customer's type takes the name whole when the type is of legal persons (TIID_NATUR "J").
    bool nombre_entero() const override { return !natural(); }

private:
    void zona_cambiada();
    void copie_cuentas_zona(const QString &zona);
    void reaccione_sucursal(const QString &campo);
    bool valide_codigo_sucursal(const QString &campo);
    void abra_detalles(const QString &nit);
    QString filtro_sucursal(const QString &alias = {}) const;

    ClientDataSet *m_cliente;
    ClientDataSet *m_sucursales;
    ClientDataSet *m_contactos;
    ClientDataSet *m_comisiones;
    int m_contador = 0;
    QString m_zona_recordada;
    bool m_cerrarSinGrabar = false;
    bool m_enSucursal = false;
    Tcovifactura::Acceso m_garantia;
};
