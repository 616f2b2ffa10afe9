/*
 * Runs the shared range dialog on RangoCostos, whose cost type is filled in by prepare.
 */
#include "reports/ui/rngcostos.h"

#include "reports/rngexistencias.h"
#include "platform/windowregistry.h"
#include "reports/ui/configexistencias.h"

Tfrngcostos::Tfrngcostos(QWidget *parent) : TfrngBase(std::make_unique<RangoCostos>(configExistencias()), parent) {}

// The unchecked cast relies on the constructor having installed a RangoCostos; change both
// together.
void Tfrngcostos::prepare() { static_cast<RangoCostos &>(definicion()).tipoCosto = tipoCosto(); }

VELMORA_REGISTER_WINDOW(Tfrngcostos);
