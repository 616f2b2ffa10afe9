#include "shell/invhoy.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"

Tinvhoy::Tinvhoy(QObject *parent) : QObject(parent)
{
    auto crea = [this](const char *nombre, const QString &sql) {
        auto *ds = new ClientDataSet(this, &fdm->Velmora);
        ds->setObjectName(QString::fromLatin1(nombre));
        ds->setCommandText(sql);
        return ds;
    };
    m_agotados = crea("CAgotados", QStringLiteral("SELECT CODIGO, DESCRIPCION, CODBOD, UNIDAD, FECAGO FROM AGOTADOS_HOY(?, 7) "
                                                  "ORDER BY DESCRIPCION"));
    m_resumen = crea("CResumen", QStringLiteral("SELECT BASE, IVA, OTROSI, VRTOTAL, ARTACT, ARTANO, ARTMES, ARTHOY "
                                                "FROM INVENTARIO_HOY(?)"));
    m_semana = crea("CSemana", QStringLiteral("SELECT FECDIA, NOMDIA, VENTAS, COMPRAS FROM INVENTARIO_SEMANA(?)"));
    // The procedure returns its rows in FECMOV order, read from an index: sorting them here would
    // read the whole list before its first row.
    m_sinmov = crea("CSinmov", QStringLiteral("SELECT CODIGO, DESCRIPCION, UNIDAD, FECMOV, SALDO FROM ARTICULOS_SIN_MOV(?, 90)"));
    fdm->ConfigurarProviders(this);
}

bool Tinvhoy::refresque(const QDate &fecha)
{
    m_fecha = fecha;
    const QString texto = fecha.toString(QStringLiteral("yyyy/MM/dd"));
    // The two article lists grow with the catalogue: their grids read a packet and fetch the rest
    // as they scroll (copy and export read them whole); summary and week are read whole.
    const int paquete = fdm->registros_paquete > 0 ? fdm->registros_paquete : 1000;
    for (ClientDataSet *ds : {m_agotados, m_resumen, m_semana, m_sinmov}) {
        if (!FbConnection::guarded([&] {
            ds->close();
            ds->setParams({texto});
            ds->setPacketRecords(ds == m_agotados || ds == m_sinmov ? paquete : -1);
            ds->open();
        }))
            return false;
    }
    return true;
}

bool Tinvhoy::prepare_movimiento(int fila)
{
    if (fila < 0 || fila >= m_agotados->recordCount()) return false;
    if (!fdm->valide_acceso(QStringLiteral("INVENTARIO"), 6)) return false;
    fdm->articulo_seleccionado = m_agotados->rowValue(fila, m_agotados->fieldIndex(QStringLiteral("CODIGO"))).toString();
    fdm->fecha_inicial_consulta = m_fecha.toString(QStringLiteral("yyyy/MM/dd"));
    fdm->fecha_final_consulta = m_fecha.addDays(7).toString(QStringLiteral("yyyy/MM/dd"));
    return true;
}

bool Tinvhoy::prepare_existencias(int fila)
{
    if (fila < 0 || fila >= m_sinmov->recordCount()) return false;
    if (!fdm->valide_acceso(QStringLiteral("INVENTARIO"), 4)) return false;
    fdm->articulo_consulta = m_sinmov->rowValue(fila, m_sinmov->fieldIndex(QStringLiteral("CODIGO"))).toString();
    return true;
}
