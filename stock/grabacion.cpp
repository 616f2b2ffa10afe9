#include "stock/grabacion.h"

#include "stock/captura.h"
#include "stock/lineas.h"

TGrabacionDocumento::TGrabacionDocumento(TCapturaDocumento &documento, TLineasDocumento &reglas)
    : m_doc(documento), m_reglas(reglas)
{
}

TGrabacionDocumento::~TGrabacionDocumento() = default;

bool TGrabacionDocumento::grabe()
{
    return false;
}

std::unique_ptr<TGrabacionDocumento> grabacion_entrada(TCapturaDocumento &documento, TLineasDocumento &reglas)
{
    return std::make_unique<TGrabacionDocumento>(documento, reglas);
}
