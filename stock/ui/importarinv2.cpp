/*
 * Asks for the file to import and how its columns are divided, as step 2 of the wizard. Siguiente
 * checks that the path names an existing file, writes the settings into the archivo part of the
 * shared TImportacionInventario::traspaso() record and opens step 3, which runs the import with
 * them. The separator and delimiter combos keep character codes as item data, so the visible texts
 * can change without touching the logic.
 */
#include "stock/ui/importarinv2.h"

#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"
#include "stock/importacion.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Step 1 opens this window through the string "Tfimportarinv2", so a new class name must be
// changed there too.
VELMORA_REGISTER_WINDOW(Tfimportarinv2);

Tfimportarinv2::Tfimportarinv2(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfimportarinv2"));
    setWindowTitle(QStringLiteral("Importación de datos inventario 2/3"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo de archivo "), this);
    auto *lt = new QVBoxLayout(tipo);
    TipoArchivo = new QButtonGroup(this);
    auto *fijo = new QRadioButton(QStringLiteral("Ancho fijo (Cada columna tiene siempre el mismo ancho)"), tipo);
    auto *delim = new QRadioButton(QStringLiteral("Delimitado (separado por comas, tabuladores, etc.)"), tipo);
    fijo->setObjectName(QStringLiteral("AnchoFijo"));
    delim->setObjectName(QStringLiteral("Delimitado"));
    // These ids carry meaning: Siguiente reads 0 as fixed width, and the handler below enables the
    // two combos for 1.
    TipoArchivo->addButton(fijo, 0);
    TipoArchivo->addButton(delim, 1);
    // Delimited is the starting choice, which agrees with the combos being enabled when created.
    delim->setChecked(true);
    lt->addWidget(fijo);
    lt->addWidget(delim);

    Ubicacion = new QLineEdit(this);
    Ubicacion->setObjectName(QStringLiteral("Ubicacion"));
    auto *explorar = new QPushButton(QStringLiteral("F8: Explorar"), this);
    explorar->setObjectName(QStringLiteral("Explorar"));
    connect(explorar, &QPushButton::clicked, this, &Tfimportarinv2::Explorar);
    auto *ruta = new QHBoxLayout;
    ruta->addWidget(Ubicacion, 1);
    ruta->addWidget(explorar);

    Separador = new QComboBox(this);
    Separador->setObjectName(QStringLiteral("Separador"));
    Separador->addItem(QStringLiteral("Coma (,)"), int(','));
    // The code travels as an int and is turned back into a char in Siguiente: the semicolon is
    // kept as 59 and becomes ';' again.
    Separador->addItem(QStringLiteral("Punto y coma (;)"), int(';'));
    Separador->addItem(QStringLiteral("Tabulador"), int('\t'));
    Delimitador = new QComboBox(this);
    Delimitador->setObjectName(QStringLiteral("Delimitador"));
    // Zero stands for no text delimiter and reaches the import as the null character.
    Delimitador->addItem(QStringLiteral("Ninguno"), 0);
    Delimitador->addItem(QStringLiteral("Comillas (\")"), int('"'));
    Delimitador->addItem(QStringLiteral("Comilla simple (')"), int('\''));
    // idClicked is not emitted by setChecked, so code that selects a type must also set the state
    // of the two combos.
    connect(TipoArchivo, &QButtonGroup::idClicked, this, [this](int id) {
        Separador->setEnabled(id == 1);
        Delimitador->setEnabled(id == 1);
    });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Ubicación:"), ruta);
    form->addRow(QStringLiteral("Separador:"), Separador);
    form->addRow(QStringLiteral("Delimitador de texto:"), Delimitador);

    QHBoxLayout *fila = nullptr;
    QFrame *panel = Ventanas::panel_botones(this, &fila);
    connect(Ventanas::boton(fila, QStringLiteral("F2: Siguiente"), QStringLiteral("Siguiente")), &QPushButton::clicked, this,
            &Tfimportarinv2::Siguiente);
    fila->addStretch();
    connect(Ventanas::boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { Ventanas::cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(tipo);
    lay->addLayout(form);
    lay->addStretch();
    lay->addWidget(panel);
    setFixedSize(405, 380);
    setProperty("tamano_fijo", true);
}

void Tfimportarinv2::Explorar()
{
    // The dialog starts in the folder of the path already typed: /datos/inv.csv opens /datos.
    const QString f = dialogs().openFileName(
        QStringLiteral("Archivo a importar"), QFileInfo(Ubicacion->text()).absolutePath(),
        QStringLiteral("Archivos de texto (*.txt);;Archivos de valores separados por comas (*.csv)"));
    // An empty answer means that nothing was chosen, and the earlier path stays.
    if (!f.isEmpty()) Ubicacion->setText(f);
}

bool Tfimportarinv2::Siguiente()
{
    const QString ruta = Ubicacion->text().trimmed();
    if (ruta.isEmpty()) {
        dialogs().info(QStringLiteral("Debe indicar antes el archivo con los datos a importar."));
        return false;
    }
    // isFile also refuses a folder, which a plain test for existence would accept.
    if (!QFileInfo(ruta).isFile()) {
        dialogs().info(QStringLiteral("No se encontró el archivo a importar."));
        return false;
    }
    // Only archivo is written; the kind and document recorded by step 1 must survive, because step
    // 3 reads them.
    TImportacionInventario::Archivo &a = TImportacionInventario::traspaso().archivo;
    a.ruta = ruta;
    a.ancho_fijo = TipoArchivo->checkedId() == 0;
    // Both characters are stored for fixed width too, when the combos are disabled; ancho_fijo
    // tells which layout was chosen.
    a.separador = char(Separador->currentData().toInt());
    a.delimitador = char(Delimitador->currentData().toInt());
    Ventanas::abra(QStringLiteral("Tfimportarinv3"), this);
    return true;
}

void Tfimportarinv2::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers())) {
        if (e->key() == Qt::Key_F2) {
            Siguiente();
            return;
        }
        if (e->key() == Qt::Key_F8) {
            Explorar();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            Ventanas::cierre(this);
            return;
        }
    }
    QWidget::keyPressEvent(e);
}
