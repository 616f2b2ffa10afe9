/*
 * Holds the fixed tables behind the inventory menus and button bars, and decides what a chosen
 * entry opens. Small helpers build the entries, and each table is filled once, on its first
 * request, then handed out by const reference. Every entry gets a nombre: the main menu derives it
 * from the texts, the button bars take it from a parallel array by position. decida takes one
 * entry, asks fdm->valide_acceso about its option and answers with a window class or a refusal.
 * Classes and actions are plain text here, so the compiler does not catch a misspelt one.
 */
#include "shell/menus.h"
#include "shell/dm.h"

namespace {
// Base of the other builders. Fields it does not take, such as opcion_busqueda, accion, modal and
// modo_consulta, keep the defaults of EntradaMenu. A negative opcion means that decida opens the
// entry without asking for a right; termina matters only when the right is refused.
EntradaMenu e(const QString &menu, const QString &titulo, const QString &atajo, int opcion, const QString &clase,
              bool termina = false)
{
    EntradaMenu m;
    m.menu = menu;
    m.titulo = titulo;
    m.atajo = atajo;
    m.opcion = opcion;
    m.clase = clase;
    m.termina = termina;
    return m;
}

// An entry with a fallback: decida tries opcion first and, if that is refused, opens claseBusqueda
// under opBusqueda. It takes no shortcut and leaves termina false, since a refusal of such an
// entry reports termina_busqueda instead.
EntradaMenu registro(const QString &menu, const QString &titulo, int opcion, const QString &clase, int opBusqueda,
                     const QString &claseBusqueda)
{
    EntradaMenu m = e(menu, titulo, QString(), opcion, clase);
    m.opcion_busqueda = opBusqueda;
    m.clase_busqueda = claseBusqueda;
    return m;
}

// An entry that names a command instead of a window. With option -1 and no class, decida would
// answer Abrir with an empty clase, so a caller has to look at accion itself.
EntradaMenu accion(const QString &menu, const QString &titulo, const QString &atajo, const QString &nombre)
{
    EntradaMenu m = e(menu, titulo, atajo, -1, QString());
    m.accion = nombre;
    return m;
}

// Sets the rarer flags inside a << chain: the entry comes in by value, f changes that copy and the
// copy is returned. The parameter is a plain function pointer, so only lambdas without captures
// can be passed.
EntradaMenu con(EntradaMenu m, void (*f)(EntradaMenu &))
{
    f(m);
    return m;
}
} // namespace

// The list is a local static, so its lambda runs on the first call and later calls return the same
// object. References into it stay valid while the program runs, and a change of rights needs no
// rebuild because rights are checked in decida, not here.
const QList<EntradaMenu> &Tmenus::principal()
{
    static const QList<EntradaMenu> menu = [] {
        // Menu paths, with a slash between a menu and its submenu. The part before the slash
        // repeats the text of inf, ampersand included, so a change to one has to be made in all of
        // them. These texts also go into each entry's nombre.
        const QString arc = QStringLiteral("&Archivo"), edi = QStringLiteral("Edi&ción"), art = QStringLiteral("A&rtículos"),
                      doc = QStringLiteral("&Documentos"), icat = QStringLiteral("&Informes/&Catálogos"),
                      idoc = QStringLiteral("&Informes/&Documentos"), iexi = QStringLiteral("&Informes/&Existencias"),
                      imov = QStringLiteral("&Informes/&Movimientos"), inf = QStringLiteral("&Informes"),
                      man = QStringLiteral("Mantenimiento"), ven = QStringLiteral("&Ventana"), ayu = QStringLiteral("A&yuda");
        QList<EntradaMenu> l;
        // In the document entries the register window has an option ending in 0 and its search the
        // next one: entries use 10 and 11, exits 20 and 21. The separate search entry repeats the
        // same class and option as the fallback, so both routes depend on one right. Reservations
        // and orders set limpia_seleccion on the register and the search entry alike, so the
        // selection is treated the same way by either route.
        l << accion(arc, QStringLiteral("&Configurar impresora..."), {}, QStringLiteral("impresora"))
          << accion(arc, QStringLiteral("&Salir"), QStringLiteral("Ctrl+S"), QStringLiteral("salir"))
          << accion(edi, QStringLiteral("&Copiar"), QStringLiteral("Ctrl+C"), QStringLiteral("copiar"))
          << accion(edi, QStringLiteral("C&ortar"), QStringLiteral("Ctrl+X"), QStringLiteral("cortar"))
          << accion(edi, QStringLiteral("&Pegar"), QStringLiteral("Ctrl+V"), QStringLiteral("pegar"))
          << e(art, QStringLiteral("&Nuevo artículo"), QStringLiteral("Ctrl+A"), 0, QStringLiteral("TFNuevoarti"))
          << con(e(art, QStringLiteral("&Búsqueda artículos"), QStringLiteral("Ctrl+F2"), 1, QStringLiteral("TFBuscarti"), true),
                 [](EntradaMenu &m) { m.modo_consulta = true; })
          << accion(art, QStringLiteral("&Ver movimiento"), QStringLiteral("Shift+F9"), QStringLiteral("nada"))
          << con(e(art, QStringLiteral("&Errores de replicación"), {}, -1, QStringLiteral("Tferrreplica")),
                 [](EntradaMenu &m) { m.modal = true; })
          << registro(doc, QStringLiteral("&Registrar entradas"), 10, QStringLiteral("Tfentrada"), 11, QStringLiteral("Tfbuscentrada"))
          << e(doc, QStringLiteral("&Busqueda de entradas"), QStringLiteral("Shift+F1"), 11, QStringLiteral("Tfbuscentrada"))
          << registro(doc, QStringLiteral("Registrar &salidas"), 20, QStringLiteral("TFSalidas"), 21, QStringLiteral("Tfbuscsalida"))
          << e(doc, QStringLiteral("&Buscar salidas"), QStringLiteral("Shift+F2"), 21, QStringLiteral("Tfbuscsalida"))
          << e(doc, QStringLiteral("Distribuir salida en ensambles"), {}, -1, QStringLiteral("Tfrepsalidaens"))
          << registro(doc, QStringLiteral("Realizar t&raslados"), 30, QStringLiteral("Tftraslado"), 31, QStringLiteral("Tfbusctraslado"))
          << e(doc, QStringLiteral("Consultar t&raslado"), QStringLiteral("Shift+F3"), 31, QStringLiteral("Tfbusctraslado"))
          << registro(doc, QStringLiteral("Realizar aj&ustes a mercancia"), 40, QStringLiteral("Tfajustes"), 41, QStringLiteral("Tfbuscajuste"))
          << e(doc, QStringLiteral("Buscar &ajustes"), QStringLiteral("Shift+F4"), 41, QStringLiteral("Tfbuscajuste"))
          << e(doc, QStringLiteral("Consolidar ajustes"), {}, -1, QStringLiteral("Tfconsolajuste"))
          << registro(doc, QStringLiteral("Ensamblar &productos"), 50, QStringLiteral("Tfensambles"), 51, QStringLiteral("Tfbuscensamble"))
          << e(doc, QStringLiteral("Buscar &ensambles"), QStringLiteral("Shift+F5"), 51, QStringLiteral("Tfbuscensamble"))
          << registro(doc, QStringLiteral("Desamblar &productos"), 60, QStringLiteral("Tfdesensambles"), 61, QStringLiteral("Tfbuscdesensamble"))
          << e(doc, QStringLiteral("Buscar &desensambles"), {}, 61, QStringLiteral("Tfbuscdesensamble"))
          << con(registro(doc, QStringLiteral("&Hacer reserva mercancia"), 70, QStringLiteral("Tfreservas"), 71, QStringLiteral("Tfbuscreserva")),
                 [](EntradaMenu &m) { m.limpia_seleccion = true; })
          << con(e(doc, QStringLiteral("Busqueda &reservas"), QStringLiteral("Shift+F7"), 71, QStringLiteral("Tfbuscreserva")),
                 [](EntradaMenu &m) { m.limpia_seleccion = true; })
          << con(registro(doc, QStringLiteral("&Hacer orden mercancia"), 80, QStringLiteral("Tfordenmcia"), 81, QStringLiteral("Tfbuscordeninv")),
                 [](EntradaMenu &m) { m.limpia_seleccion = true; })
          << con(e(doc, QStringLiteral("Buscar &ordenes"), QStringLiteral("Shift+F8"), 81, QStringLiteral("Tfbuscordeninv")),
                 [](EntradaMenu &m) { m.limpia_seleccion = true; });
        // The position of a row sets its access option: Artículos is 90, Productos 91 and Bodegas
        // 95. Reordering or inserting rows would move existing rights to other reports.
        const char *cat[][2] = {{"&Artículos", "Tfrngarticulos"}, {"&Productos", "Tfrngproductos"},
                                {"Códigos de &barras", "Tfrngartbarras"}, {"Grupos &inventario", "Tfrnggrupos"},
                                {"&Marcas", "Tfrngmarcas"}, {"Bo&degas", "Tfrngbodegas"}};
        // The bound is written as a number, so it has to change together with the rows of cat.
        // Titles are read as UTF-8 because of their accents; class names are plain ASCII.
        for (int i = 0; i < 6; ++i)
            l << e(icat, QString::fromUtf8(cat[i][0]), {}, 90 + i, QString::fromLatin1(cat[i][1]), true);
        // Option 110 covers three reports: Existencia, Existencias tercero and Existencias
        // Bod-Tercero. Granting or refusing it affects them together. Faltantes ordenes has -1 and
        // opens without a check.
        l << e(idoc, QStringLiteral("Cro&nológico"), {}, 100, QStringLiteral("Tfrngcronologico"), true)
          << e(idoc, QStringLiteral("Con&secutivos"), {}, 101, QStringLiteral("Tfrngconsecutivo"), true)
          << e(idoc, QStringLiteral("Faltantes ordenes"), {}, -1, QStringLiteral("Tfrngfaltantes"))
          << e(iexi, QStringLiteral("E&xistencia"), {}, 110, QStringLiteral("Tfrngexistencias"), true)
          << e(iexi, QStringLiteral("Existencia y cos&to"), {}, 111, QStringLiteral("Tfrngcostos"), true)
          << e(iexi, QStringLiteral("Existencias tercero"), {}, 110, QStringLiteral("Tfrngexistercero"), true)
          << e(iexi, QStringLiteral("Existencias Bod-Tercero"), {}, 110, QStringLiteral("Tfrngexistenciast"), true);
        // Same scheme as cat, starting at 112: Bajo mínimo is 112 and En tránsito 117. The next
        // number, 118, belongs to the ABC report below, so a seventh row would share its right.
        const char *exi[][2] = {{"Ba&jo mínimo", "Tfrngminimos"}, {"Dis&ponibilidad", "Tfrngdisponibilidad"},
                                {"R&otación", "Tfrngrotacion"}, {"Re&servas", "Tfrngreservas"},
                                {"Or&denes", "Tfrngordenes"}, {"En t&ránsito", "Tfrngtransito"}};
        for (int i = 0; i < 6; ++i)
            l << e(iexi, QString::fromUtf8(exi[i][0]), {}, 112 + i, QString::fromLatin1(exi[i][1]), true);
        // The entries with termina false, such as the ABC report (118) and Pedidos Producción
        // (160), are refused without that flag, while their neighbours pass it on. Clientes and
        // Acreedores carry -1 and open in query mode without a check, unlike Terceros, which needs
        // 134.
        l << e(iexi, QStringLiteral("ABC del in&ventario"), {}, 118, QStringLiteral("Tfrngabcinventa"))
          << accion(iexi, QStringLiteral("Sinc. Existencias Shopify"), {}, QStringLiteral("nada"))
          << e(imov, QStringLiteral("Mov. por artí&culo"), {}, 120, QStringLiteral("Tfrngcomprarti"), true)
          << e(imov, QStringLiteral("&Kardex"), {}, 121, QStringLiteral("Tfrngkardexarti"), true)
          << e(imov, QStringLiteral("Comparati&vo"), {}, 122, QStringLiteral("Tfrngcompara"), true)
          << e(imov, QStringLiteral("Doc. por artícu&lo"), {}, 123, QStringLiteral("Tfrngcomproxart"), true)
          << e(inf, QStringLiteral("&Pedidos Producción"), {}, 160, QStringLiteral("Tfrngfaltaped"))
          << e(man, QStringLiteral("&Grupos inventario"), {}, 130, QStringLiteral("TFGrupinve"), true)
          << e(man, QStringLiteral("Mar&cas"), {}, 131, QStringLiteral("TFMarcas"), true)
          << e(man, QStringLiteral("&Bodegas"), {}, 132, QStringLiteral("TFBodega"), true)
          << e(man, QStringLiteral("&Numeración"), {}, 133, QStringLiteral("TFConsecut"), true)
          << con(e(man, QStringLiteral("&Terceros"), {}, 134, QStringLiteral("Tfterceros"), true),
                 [](EntradaMenu &m) { m.modo_consulta = true; })
          << con(e(man, QStringLiteral("C&lientes"), {}, -1, QStringLiteral("Tfbuscclie")),
                 [](EntradaMenu &m) { m.modo_consulta = true; })
          << con(e(man, QStringLiteral("Acreedores"), {}, -1, QStringLiteral("Tfbuscprove")),
                 [](EntradaMenu &m) { m.modo_consulta = true; })
          << e(man, QStringLiteral("&Interfaz contable"), {}, 137, QStringLiteral("Tfinterfaces"), true)
          << e(man, QStringLiteral("&Formatos impresión"), {}, 138, QStringLiteral("Tfformatos"), true)
          << e(man, QStringLiteral("Im&portar"), {}, 135, QStringLiteral("Tfimportarinv1"), true)
          << e(man, QStringLiteral("E&xportar"), {}, 136, QStringLiteral("Tfexportawms"), true)
          << e(man, QStringLiteral("&Recálculo de saldos"), {}, 139, QStringLiteral("Tfchequeosaldos"), true)
          << e(man, QStringLiteral("Procedimientos usuario"), {}, 143, QStringLiteral("Tfprocusr"))
          << e(ven, QStringLiteral("Mensaje"), QStringLiteral("Ctrl+M"), -1, QStringLiteral("Tfmensaje"))
          << e(ven, QStringLiteral("Pregúntale a Velmora"), QStringLiteral("Ctrl+P"), -1, QStringLiteral("Tfchatvelmora"))
          << accion(ven, QStringLiteral("&Organizar"), {}, QStringLiteral("organizar"))
          << accion(ven, QStringLiteral("&Cerrar"), {}, QStringLiteral("cerrar"))
          << accion(ven, QStringLiteral("C&ascada"), {}, QStringLiteral("cascada"))
          << accion(ven, QStringLiteral("Org. &Horizontalmente"), {}, QStringLiteral("horizontal"))
          << accion(ven, QStringLiteral("Org. &Verticalmente"), {}, QStringLiteral("vertical"))
          << accion(ven, QStringLiteral("&Minimizar todas"), {}, QStringLiteral("minimizar"))
          << con(accion(ayu, QStringLiteral("&Contenido"), {}, QStringLiteral("nada")), [](EntradaMenu &m) { m.deshabilitada = true; })
          << con(accion(ayu, QStringLiteral("&Búsqueda"), {}, QStringLiteral("nada")), [](EntradaMenu &m) { m.deshabilitada = true; })
          << con(e(ayu, QStringLiteral("&Acerca de"), {}, -1, QStringLiteral("Tfacercade")), [](EntradaMenu &m) { m.modal = true; })
          << e(ayu, QStringLiteral("&Evento de soporte"), {}, -1, QStringLiteral("Tfsoporte"))
          << e(ayu, QStringLiteral("&Informe de la visita"), {}, -1, QStringLiteral("Tfinfovisita"));
        // Runs last, once every block has been appended, and by reference so that the names stay
        // in the list.
        for (EntradaMenu &m : l) {
            // "&Archivo" and "&Salir" give "m_Archivo_Salir". Only ampersands are dropped: blanks,
            // accents and slashes stay, so moving a mnemonic keeps the name but rewording a title
            // changes it. The menu part keeps equal titles apart, as in "m_Mantenimiento_Marcas"
            // and "m_Informes/Catálogos_Marcas".
            m.nombre = QStringLiteral("m_") + QString(m.menu + QLatin1Char('_') + m.titulo).remove(QLatin1Char('&'));
        }
        return l;
    }();
    return menu;
}

// Button entries have no menu path, so their names cannot be derived as in principal and are given
// by hand. The first two open without a right; the others ask for theirs and have no search to
// fall back on.
const QList<EntradaMenu> &Tmenus::superiores()
{
    static const QList<EntradaMenu> l = [] {
        QList<EntradaMenu> b;
        b << e({}, QStringLiteral("Mov. x artículos"), {}, -1, QStringLiteral("Tfconsmovcons"))
          << e({}, QStringLiteral("Analisis Inventario"), {}, -1, QStringLiteral("Tfanalisisinv"))
          << e({}, QStringLiteral("Min y Max"), {}, 141, QStringLiteral("Tfminymax"))
          << e({}, QStringLiteral("Existencias"), {}, 142, QStringLiteral("Tfconsinven"))
          << e({}, QStringLiteral("Hoy"), {}, 143, QStringLiteral("Tfinvhoy"));
        // Matched to the buttons by position, so both lists have to be kept in the same order.
        const char *nombres[] = {"b_movxarticulos", "b_analisis", "b_minymax", "b_existencias", "b_hoy"};
        // Runs over the buttons, not the names: a button added without a name would read past the
        // end of the array.
        for (int i = 0; i < b.size(); ++i) b[i].nombre = QString::fromLatin1(nombres[i]);
        return b;
    }();
    return l;
}

// Most of these buttons repeat document entries of the main menu with the same classes and
// options, so a change of option belongs in both tables. Cambio costo, with 44 and 45, appears
// only here. The last three buttons carry -1 and open without a check.
const QList<EntradaMenu> &Tmenus::izquierdos()
{
    static const QList<EntradaMenu> l = [] {
        QList<EntradaMenu> b;
        b << con(e({}, QStringLiteral("&Artículos"), {}, 1, QStringLiteral("TFBuscarti"), true),
                 [](EntradaMenu &m) { m.modo_consulta = true; })
          << registro({}, QStringLiteral("&Entradas"), 10, QStringLiteral("Tfentrada"), 11, QStringLiteral("Tfbuscentrada"))
          << registro({}, QStringLiteral("&Salidas"), 20, QStringLiteral("TFSalidas"), 21, QStringLiteral("Tfbuscsalida"))
          << registro({}, QStringLiteral("&Traslados"), 30, QStringLiteral("Tftraslado"), 31, QStringLiteral("Tfbusctraslado"))
          << registro({}, QStringLiteral("A&justes"), 40, QStringLiteral("Tfajustes"), 41, QStringLiteral("Tfbuscajuste"))
          << registro({}, QStringLiteral("&Cambio costo"), 44, QStringLiteral("Tfcambcosto"), 45, QStringLiteral("Tfbusccambcosto"))
          << registro({}, QStringLiteral("E&nsambles"), 50, QStringLiteral("Tfensambles"), 51, QStringLiteral("Tfbuscensamble"))
          << registro({}, QStringLiteral("&Desensambles"), 60, QStringLiteral("Tfdesensambles"), 61, QStringLiteral("Tfbuscdesensamble"))
          << con(registro({}, QStringLiteral("&Reservas"), 70, QStringLiteral("Tfreservas"), 71, QStringLiteral("Tfbuscreserva")),
                 [](EntradaMenu &m) { m.limpia_seleccion = true; })
          << con(registro({}, QStringLiteral("&Orden inventario"), 80, QStringLiteral("Tfordenmcia"), 81, QStringLiteral("Tfbuscordeninv")),
                 [](EntradaMenu &m) { m.limpia_seleccion = true; })
          << e({}, QStringLiteral("Ord. &Producción"), {}, -1, QStringLiteral("Tfmnuproduc"))
          << e({}, QStringLiteral(" &Mantenimiento"), {}, -1, QStringLiteral("TFMenumant"))
          << e({}, QStringLiteral(" &Informes"), {}, -1, QStringLiteral("Tfmnuinformes"));
        // Thirteen names for thirteen buttons, in the same order; a button inserted in the middle
        // needs its name at the same place, or every later one takes its neighbour's.
        const char *nombres[] = {"b_articulos", "b_entradas", "b_salidas", "b_traslados", "b_ajustes",
                                 "b_cambiocosto", "b_ensambles", "b_desensambles", "b_reservas", "b_ordeninv",
                                 "b_produccion", "b_mantenimiento", "b_informes"};
        for (int i = 0; i < b.size(); ++i) b[i].nombre = QString::fromLatin1(nombres[i]);
        return b;
    }();
    return l;
}

// Repeats much of the Mantenimiento menu in another order, with the same options. Fabricantes
// shares option 131 with Marcas, so one right governs both, and Listas de artículos needs none.
const QList<EntradaMenu> &Tmenus::mantenimiento()
{
    static const QList<EntradaMenu> l = [] {
        QList<EntradaMenu> b;
        b << e({}, QStringLiteral("&Grupos inventario"), {}, 130, QStringLiteral("TFGrupinve"), true)
          << e({}, QStringLiteral("&Numeración"), {}, 133, QStringLiteral("TFConsecut"), true)
          << e({}, QStringLiteral("&Marcas"), {}, 131, QStringLiteral("TFMarcas"), true)
          << e({}, QStringLiteral("&Bodegas"), {}, 132, QStringLiteral("TFBodega"), true)
          << con(e({}, QStringLiteral("Terceros"), {}, 134, QStringLiteral("Tfterceros"), true),
                 [](EntradaMenu &m) { m.modo_consulta = true; })
          << e({}, QStringLiteral("&Interfaz contable"), {}, 137, QStringLiteral("Tfinterfaces"), true)
          << e({}, QStringLiteral("Formatos impresión"), {}, 138, QStringLiteral("Tfformatos"), true)
          << e({}, QStringLiteral("Recálculo de saldos"), {}, 139, QStringLiteral("Tfchequeosaldos"), true)
          << e({}, QStringLiteral("Importar datos"), {}, 135, QStringLiteral("Tfimportarinv1"), true)
          << e({}, QStringLiteral("&Fabricantes"), {}, 131, QStringLiteral("Tffabricante"), true)
          << e({}, QStringLiteral("Listas de artículos"), {}, -1, QStringLiteral("Tflistart"))
          << con(e({}, QStringLiteral("Exportar datos"), {}, 136, QString(), true),
                 [](EntradaMenu &m) { m.accion = QStringLiteral("en_mantenimiento"); });
        // The names follow the order of the entries above, not that of the option numbers:
        // "b_numeracion" is second although its option is 133.
        const char *nombres[] = {"b_grupos", "b_numeracion", "b_marcas", "b_bodegas", "b_terceros", "b_interfaz",
                                 "b_formatos", "b_recalculo", "b_importar", "b_fabricantes", "b_listas", "b_exportar"};
        for (int i = 0; i < b.size(); ++i) b[i].nombre = QString::fromLatin1(nombres[i]);
        return b;
    }();
    return l;
}

// For "Registrar entradas" (10, search 11), a user with 10 gets Tfentrada, one with only 11 gets
// Tfbuscentrada, and one with neither gets a refusal. The function opens nothing and does not copy
// accion, modal or deshabilitada, which the caller reads from the entry.
Tmenus::Decision Tmenus::decida(const EntradaMenu &m)
{
    Decision d;
    // Copied before any right is checked, so they hold on every path: a user who has only 71 still
    // gets limpia_seleccion when the reservation button opens the search instead.
    d.modo_consulta = m.modo_consulta;
    d.limpia_seleccion = m.limpia_seleccion;
    const QString mod = QStringLiteral("INVENTARIO");
    // The sign test comes first, so an entry with -1 never reaches valide_acceso. Zero is a real
    // option, that of Nuevo artículo, and is checked like the rest.
    if (m.opcion < 0 || fdm->valide_acceso(mod, m.opcion)) {
        d.tipo = Decision::Abrir;
        d.clase = m.clase;
        return d;
    }
    // Reached only after the main option was refused. Entries not built by registro have no search
    // option of their own and rely on the default of opcion_busqueda to pass this test by.
    if (m.opcion_busqueda >= 0) {
        // No message for the register option: the search opens when its own option is granted.
        if (fdm->valide_acceso(mod, m.opcion_busqueda)) {
            d.tipo = Decision::Abrir;
            d.clase = m.clase_busqueda;
            return d;
        }
        // Both rights refused: clase is left unset, and the flag comes from termina_busqueda,
        // since the search was the last thing tried.
        d.tipo = Decision::Rechazo;
        d.termina = m.termina_busqueda;
        return d;
    }
    // Refusal of an entry without a search. termina is passed on from the table, so Búsqueda
    // artículos reports true and Nuevo artículo false.
    d.tipo = Decision::Rechazo;
    d.termina = m.termina;
    return d;
}
