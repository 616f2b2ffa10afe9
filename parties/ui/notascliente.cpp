/*
 * Holds the windows that create, change and list a customer's notes; the widgets live here and the
 * data in a NotaCliente or ListaNotasCliente core. The editor fills its fields from the core's
 * dataset in the constructor, and Grabar writes them back before the core stores the row. A note
 * about a document can be linked through a search window: busque_documento prepares and opens it,
 * and activada collects the choice with tome_elegido. The list moves its dataset to the grid's
 * current row before it changes or deletes a note, and reads the rows again in activada.
 */
#include "parties/ui/notascliente.h"
#include "parties/notascliente.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include "platform/campodigitado.h"
#include "platform/dialogservice.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

VELMORA_REGISTER_WINDOW(Tfnotascliente);
VELMORA_REGISTER_WINDOW(Tfmodnotacliente);
VELMORA_REGISTER_WINDOW(Tfbuscnotas);

// cambio picks both the window's class name and the core's mode. With it set, the document widgets
// and the commitment box are not built and their pointers stay null, so code shared by both
// windows tests them first.
Tfnotascliente::Tfnotascliente(QWidget *parent, bool cambio)
    : VentanaCartera(cambio ? QStringLiteral("Tfmodnotacliente") : QStringLiteral("Tfnotascliente"),
                     QStringLiteral("Notas de clientes"), parent)
{
    m_core = new NotaCliente(cambio ? NotaCliente::Modo::Cambio : NotaCliente::Modo::Nueva, this);
    ClientDataSet &ds = m_core->ds();
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("tipo"));
    for (const auto &t : m_core->tipos()) m_tipo->addItem(t.second, t.first);
    // findData gives -1 for a type that is not in the list; max turns that into 0, so the first
    // type is shown instead of a blank box.
    m_tipo->setCurrentIndex(std::max(0, m_tipo->findData(ds.value(QStringLiteral("TINO_COD")).toInt())));
    campo(QStringLiteral("Tipo de Nota:"), m_tipo, 0, 0);
    m_tipo->setEnabled(!cambio && !m_core->desde_cartera());
    valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 1, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 1, 2, 1, 2);
    m_fecha = fecha(ds.value(QStringLiteral("NOCL_FECHA")).toDate(), QStringLiteral("fecha"), QStringLiteral("Fecha"));
    m_alarma = fecha(ds.value(QStringLiteral("NOCL_ALARMA")).toDate(), QStringLiteral("alarma"), QStringLiteral("Recordar"));
    campo(QStringLiteral("Fecha:"), m_fecha, 2, 0);
    campo(QStringLiteral("Recordar:"), m_alarma, 2, 2);
    m_mensaje = new QPlainTextEdit(ds.text(QStringLiteral("NOCL_TEXTO")), this);
    m_mensaje->setObjectName(QStringLiteral("mensaje"));
    m_mensaje->setTabChangesFocus(true);
    campo(QStringLiteral("Mensaje:"), m_mensaje, 3, 0);
    // The message spans columns 1 to 3, the full width beside its label.
    m_cabecera->addWidget(m_mensaje, 3, 1, 1, 3);
    if (!cambio) {
        m_clase = new QComboBox(this);
        m_clase->setObjectName(QStringLiteral("clase"));
        for (const auto &c : NotaCliente::clases()) m_clase->addItem(c.first, c.second);
        campo(QStringLiteral("Tipo doc.:"), m_clase, 4, 0);
        m_documento = new QLineEdit(this);
        m_documento->setObjectName(QStringLiteral("documento"));
        m_documento->setMaxLength(12);
        m_cabecera->addWidget(m_documento, 4, 2);
        m_buscar = new QToolButton(this);
        m_buscar->setObjectName(QStringLiteral("buscardoc"));
        m_buscar->setText(QStringLiteral("..."));
        m_buscar->setVisible(!m_core->desde_cartera());
        m_cabecera->addWidget(m_buscar, 4, 3);
        m_compromiso = new QCheckBox(QStringLiteral("Generar compromiso"), this);
        m_compromiso->setObjectName(QStringLiteral("compromiso"));
        m_cabecera->addWidget(m_compromiso, 5, 1);
        connect(m_compromiso, &QCheckBox::toggled, this, [this](bool on) {
            // Only ticking the box acts: the core sets NOCL_ALARMA and the reminder field shows
            // the new value. Unticking leaves the date as it is.
            if (!on) return;
            m_core->compromiso();
            m_alarma->setDate(m_core->ds().value(QStringLiteral("NOCL_ALARMA")).toDate());
        });
        connect(m_buscar, &QToolButton::clicked, this, &Tfnotascliente::busque_documento);
        connect(m_documento, &QLineEdit::editingFinished, this, [this] {
            // editingFinished also comes when the field just loses the focus, so text that was not
            // edited is not looked up again. The flag is cleared before resuelva, so a second
            // signal raised while it runs finds nothing to do.
            if (!m_documento->isEnabled() || m_documento->text().trimmed().isEmpty() || !m_documento->isModified()) return;
            m_documento->setModified(false);
            if (!m_core->resuelva(m_clase->currentText(), m_documento->text())) m_documento->clear();
        });
        m_documento->installEventFilter(this);
    }
    // Connected after the first selection was made, so that selection sends no signal; the direct
    // call below brings the core and the document fields in line with the starting type.
    connect(m_tipo, qOverload<int>(&QComboBox::currentIndexChanged), this, &Tfnotascliente::tipo_cambiado);
    tipo_cambiado();
    agregue_boton(QStringLiteral("F2: Grabar"), QStringLiteral("Grabar"), [this] { Grabar(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] {
        // The core drops its pending edit before the window goes; the Escape key below follows the
        // same order.
        m_core->cancele();
        cierre_ventana();
    });
    tecla(Qt::Key_F2, [this] { Grabar(); });
    tecla(Qt::Key_Escape, [this] {
        m_core->cancele();
        cierre_ventana();
    });
    // Enter moves on from the type list, the message and the dates (a note is one text of 256).
    for (QWidget *w : std::initializer_list<QWidget *>{m_tipo, m_mensaje, m_fecha, m_alarma}) w->installEventFilter(this);
    tamano(394, cambio ? 276 : 301);
    termine();
    // Without a note to show the window closes itself, but from the event loop, because the
    // constructor has to finish first.
    if (!m_core->encontrada()) QTimer::singleShot(0, this, [this] { cierre_ventana(); });
}

void Tfnotascliente::tipo_cambiado()
{
    const int tipo = m_tipo->currentData().toInt();
    // The type is passed to the core only while the dataset is out of Browse, that is, while a row
    // is being edited or inserted.
    if (m_core->ds().state() != ClientDataSet::Browse) m_core->tipo_nota(tipo);
    // Type 3 is the one that goes with a document; for other types the document fields are
    // disabled. In the change window both pointers are null and there is nothing to switch.
    const bool doc = tipo == 3;
    if (m_clase) m_clase->setEnabled(doc);
    if (m_documento) m_documento->setEnabled(doc);
}

void Tfnotascliente::busque_documento()
{
    if (!m_documento || !m_documento->isEnabled()) return;
    // The dataset gets the date on screen before the search is prepared; without this it would
    // still hold the one loaded earlier.
    m_core->ds().setValue(QStringLiteral("NOCL_FECHA"), m_fecha->date());
    m_core->prepare_busqueda();
    abra_clase(QStringLiteral("Tfcartcliente"));
}

void Tfnotascliente::activada()
{
    // The change window has no document fields to fill, so it leaves here and its focus is not
    // moved either.
    if (!m_clase) return;
    QString clase, texto;
    if (m_core->tome_elegido(&clase, &texto)) {
        // The type is set before the document: when the index changes, its signal runs
        // tipo_cambiado, which enables the two fields filled next.
        m_tipo->setCurrentIndex(std::max(0, m_tipo->findData(3)));
        m_clase->setCurrentIndex(std::max(0, m_clase->findText(clase)));
        m_documento->setText(m_core->ds().text(QStringLiteral("NOCL_NUMDOC")).isEmpty() ? QString() : texto);
        // A document taken from the search is already resolved, so neither editingFinished nor
        // Grabar should look it up again.
        m_documento->setModified(false);
    }
    m_mensaje->setFocus();
}

bool Tfnotascliente::eventFilter(QObject *o, QEvent *e)
{
    // A double click on the document does the same as the "..." button and goes no further, so the
    // field does not select a word.
    if (e->type() == QEvent::MouseButtonDblClick && o == m_documento) {
        busque_documento();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Modifiers are not checked, so Shift+Enter moves on too and the message gets no line
        // break from the keyboard's Enter.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (o == m_tipo || o == m_mensaje || o == m_fecha || o == m_alarma)) {
            focusNextChild();
            return true;
        }
    }
    return VentanaCartera::eventFilter(o, e);
}

void Tfnotascliente::Grabar()
{
    ClientDataSet &ds = m_core->ds();
    m_fecha->clearFocus(); // a date being typed is read first
    // F2 can arrive while the document is still being typed, before editingFinished has run. The
    // pending text is resolved here; if that fails the field is emptied and nothing is stored.
    if (m_documento && m_documento->isModified() && !m_documento->text().trimmed().isEmpty()) {
        m_documento->setModified(false);
        if (!m_core->resuelva(m_clase->currentText(), m_documento->text())) {
            m_documento->clear();
            return;
        }
    }
    ds.setValue(QStringLiteral("NOCL_FECHA"), m_fecha->date());
    // An empty or invalid reminder goes in as a null value, which means no reminder date.
    ds.setValue(QStringLiteral("NOCL_ALARMA"), m_alarma->date().isValid() ? QVariant(m_alarma->date()) : QVariant());
    // The column holds 256 characters: a longer text is refused, not cut.
    if (m_mensaje->toPlainText().size() > 256) {
        dialogs().message(DialogService::Warning, QStringLiteral("Mensaje: el texto no puede tener más de 256 caracteres."));
        m_mensaje->setFocus();
        return;
    }
    ds.setValue(QStringLiteral("NOCL_TEXTO"), m_mensaje->toPlainText());
    // When the core refuses the row the window stays open with what was typed.
    if (m_core->grabe()) cierre_ventana();
}

Tfbuscnotas::Tfbuscnotas(QWidget *parent) : VentanaCartera(QStringLiteral("Tfbuscnotas"), QStringLiteral("Notas de clientes"), parent)
{
    m_core = new ListaNotasCliente(this);
    valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 0, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 0, 2);
    m_grilla = grilla(&m_core->ds(), {"TINO_NOM", "NOCL_FECHA", "NOCL_TEXTO", "NOCL_ALARMA", "TIDO_NOMCORTO", "NOCL_NUMDOC"},
                      {"Tipo", "Fecha", "Mensaje", "Recordar", "Tipo Doc.", "Numero doc."}, QStringLiteral("notas"));
    agregue_boton(QStringLiteral("F3:Anular"), QStringLiteral("Anular"), [this] {
        fila();
        m_core->borre();
        m_grilla->refresque();
    });
    // The button, F4 and both Enter keys share this step. fila() has to come first, because
    // modifique() works on the dataset's current record and returns the class of the window to
    // open.
    auto modificar = [this] { fila(); abra_clase(m_core->modifique()); };
    agregue_boton(QStringLiteral("F4:Modificar"), QStringLiteral("Modificar"), modificar);
    agregue_boton(QStringLiteral("F5:Nueva"), QStringLiteral("Nueva"), [this] { abra_clase(m_core->nueva()); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    // The key goes through the button's click(), so it does nothing while the button is disabled.
    tecla(Qt::Key_F3, [this] { boton(QStringLiteral("Anular"))->click(); });
    tecla(Qt::Key_F4, modificar);
    tecla(Qt::Key_Return, modificar);
    // Enter on the numeric keypad arrives with KeypadModifier, so it needs its own entry.
    tecla(Qt::Key_Enter, modificar, Qt::KeypadModifier);
    tecla(Qt::Key_F5, [this] { boton(QStringLiteral("Nueva"))->click(); });
    tamano(655, 284);
    termine();
}

void Tfbuscnotas::fila()
{
    const int f = m_grilla->filaActual();
    // Without a current row in the grid the dataset stays on the record it had.
    if (f >= 0) m_core->ds().setRecNo(f);
}

void Tfbuscnotas::activada()
{
    // The rows are read again so that a note added or changed in a window opened from here shows
    // up on return.
    m_core->lea();
    m_grilla->refresque();
}
