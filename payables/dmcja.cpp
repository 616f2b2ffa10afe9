#include "payables/dmcja.h"
#include "shell/modulos.h"

Tfdmcja *fdmcja = nullptr;
VELMORA_REGISTER_DATAMODULE(8, Tfdmcja, fdmcja);

Tfdmcja::Tfdmcja()
{
    fdmcja = this;
}

Tfdmcja::~Tfdmcja()
{
    if (fdmcja == this) fdmcja = nullptr;
}
