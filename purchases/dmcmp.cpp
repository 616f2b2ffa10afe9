#include "purchases/dmcmp.h"

#include "shell/modulos.h"

Tfdmcmp *fdmcmp = nullptr;

VELMORA_REGISTER_DATAMODULE(13, Tfdmcmp, fdmcmp);

Tfdmcmp::Tfdmcmp()
{
    fdmcmp = this;
}

Tfdmcmp::~Tfdmcmp()
{
    if (fdmcmp == this) fdmcmp = nullptr;
}
