#pragma once
// The demo catalogue of the demo company, sized by the number of articles.

class FbConnection;

namespace DemoCatalogo {
void llenar(FbConnection &conn, int articulos);
}
