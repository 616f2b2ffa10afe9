/*
 * Shows one saved supplier application read-only. The constructor opens it through m_core and,
 * only if that succeeds, cree builds the header, the grid of applied documents and the button row.
 * The key table m_teclas ties each button to its action, and the actions take the document id from
 * m_core.consulta. Printing and notes identify the document by TConsAplicaCxp::kTipo plus that id.
 */
#include "payables/ui/consaplicacxp.h"

#include "accounting/notasdoc.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsaplicacxp);

using namespace Ventanas;

Tfconsaplicacxp::Tfconsaplicacxp(QWidget *parent) : TfconsultaDocumento(parent)
{
    using T = TeclasConsulta;
    m_teclas = {T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("contabilidad"), [this] { contabilizar(); }),
                T::boton(QStringLiteral("F12:Notas"), QStringLiteral("notas"), [this] { abra_notas(); }, Qt::Key_F12),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); }, Qt::Key_Escape),
                {0, [] {}, Qt::AltModifier}};
    setObjectName(QStringLiteral("Tfconsaplicacxp"));
    setWindowTitle(QStringLiteral("Consulta Aplicaciones  Proveedores"));
    setProperty("margen_alto", 80);
    setProperty("margen_ancho", 80);
    setProperty("tamano_fijo", true);
    resize(537, 378);
    // A failed read yields no value and becomes Error, so it is handled like any other result that
    // is not Abierta.
    const auto a = FbConnection::guarded([&] { return m_core.abra(); }).value_or(TConsultaCartera::Apertura::Error);
    if (a != TConsultaCartera::Apertura::Abierta) {
        // Closing is put off to the event loop, as the constructor has not finished. The grid, the
        // labels and m_bContabil remain null in this case.
        QTimer::singleShot(0, this, [this] { cierre(this); });
        return;
    }
    // Reached only with an open application, which is why cree reads its fields without testing
    // for one.
    cree();
}

void Tfconsaplicacxp::cree()
{
    TConsultaCartera &c = m_core.consulta;
    auto *cab = new QGridLayout;
    using F = FormaCampos::Formato;
    const QString proveedor = m_core.nombre_proveedor();
    // "Proveedor:" has no field name; its text comes from the function beside it, which returns
    // the name obtained from m_core above.
    FormaCampos(cab, c.encabezado, m_cajas, 6)
        .ponga({{QStringLiteral("Número:"), QStringLiteral("APPR_NUMERO"), 1, F::Texto, true, {}, nullptr, 0},
                {QStringLiteral("Prefijo:"), QStringLiteral("PREF_PRE"), 1, F::Texto, true, {}, nullptr, 2},
                {QStringLiteral("Fecha:"), QStringLiteral("APPR_FECHA"), 1, F::Fecha, true, {}, nullptr, 4},
                {QStringLiteral("Nit:"), QStringLiteral("TERC_NIT"), 1, F::Texto, true, {}, nullptr, 0},
                {QStringLiteral("Proveedor:"), {}, 3, F::Texto, true, [&] { return proveedor; }, nullptr, 2},
                {QStringLiteral("Concepto:"), QStringLiteral("APPR_CONC"), 5, F::Texto, true, {}, nullptr, 0}});

    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grillaAplicacion"));
    // The last list picks the four amounts to be totalled. They must match field names in the
    // column list; type, prefix and number are left out.
    grilla_lineas(m_grid, &c.lineas,
                  {{QStringLiteral("TIDO_NOMCORTO"), QStringLiteral("Tipo Doc.")},
                   {QStringLiteral("APPD_PREFIJO"), QStringLiteral("Prefijo")},
                   {QStringLiteral("APPD_NUMERO"), QStringLiteral("Número")},
                   {QStringLiteral("APPD_RTFTE"), QStringLiteral("Retefuente")},
                   {QStringLiteral("APPD_RTIVA"), QStringLiteral("Reteiva")},
                   {QStringLiteral("APPD_RTICA"), QStringLiteral("Reteica")},
                   {QStringLiteral("APPD_APLICADO"), QStringLiteral("Aplicado")}},
                  {QStringLiteral("APPD_RTFTE"), QStringLiteral("APPD_RTIVA"), QStringLiteral("APPD_RTICA"), QStringLiteral("APPD_APLICADO")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setProperty("nombre_archivo", TConsAplicaCxp::archivo_grilla());

    // Created apart from the header fields because it goes below the grid, in its own row of the
    // layout.
    QLineEdit *obs = m_cajas.nueva(QStringLiteral("Observación:"), c.texto(QStringLiteral("APPR_OBS")));
    m_anulado = panel_anulado(QStringLiteral("ANULADO: ") + c.razon(), c.anulado());
    m_auditoria = new QLabel(c.auditoria());
    m_auditoria->setObjectName(QStringLiteral("auditoria"));

    QFrame *botones = fila_botones_salida();
    // The lookup uses the names given in m_teclas, so it comes after the button row is built. The
    // pointer is kept because contabilizar passes it on to contabilice.
    m_bContabil = boton_de(QStringLiteral("contabilidad"));
    m_bContabil->setEnabled(m_core.contabilidad_activa());
    boton_de(QStringLiteral("notas"))->setEnabled(disponible(QStringLiteral("Tfnotasdoc")));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_anulado);
    // The stretch of 1 gives the spare height to the grid; the other rows keep their own.
    lay->addWidget(m_grid, 1);
    auto *fo = new QHBoxLayout;
    fo->addWidget(new QLabel(QStringLiteral("Observación:")));
    fo->addWidget(obs, 1);
    lay->addLayout(fo);
    lay->addWidget(m_auditoria);
    lay->addWidget(botones);
    m_grid->setFocus();
}

void Tfconsaplicacxp::imprimir()
{
    if (m_core.encontrado()) imprima(TConsAplicaCxp::kTipo, m_core.consulta.id());
}

void Tfconsaplicacxp::abra_notas()
{
    // Tested again although the button is disabled in that case, since abra_notas is public and
    // can be called without it.
    if (!disponible(QStringLiteral("Tfnotasdoc"))) return;
    // The document is handed over before the window is opened, because abra receives only the
    // class name and the parent and cannot carry the type and id.
    NotasDocumento::entregue(TConsAplicaCxp::kTipo, m_core.consulta.id());
    abra(QStringLiteral("Tfnotasdoc"), this);
}
