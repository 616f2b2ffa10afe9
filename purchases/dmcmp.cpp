#include "purchases/dmcmp.h"

Tfdmcmp *fdmcmp = nullptr;

Tfdmcmp::Tfdmcmp()
{
    fdmcmp = this;
}

Tfdmcmp::~Tfdmcmp()
{
    if (fdmcmp == this) fdmcmp = nullptr;
}
