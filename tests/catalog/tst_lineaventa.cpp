// The sales-line pricing over stand-in article services (no database): extra discounts in
// cascade, price digits and halves, exempt customers and prices with taxes, discount caps and
// suggestions, limits, repeated articles, refused posts and the withholding per article; the
// document totals as a pure function; the order's stock decision.

#include "catalog/dmart.h"
#include "catalog/lineaventa.h"

#include <QtTest>

namespace {

// Article services of fixed figures, one article "A1" (VAT 19, consumption 0).
struct Servicios : ServiciosVenta
{
    double precio_lista = 1000, iva = 19, consumo_u = 0, min = 0, max = 0, dtomax = 100, grupo = 0, marca = 0, dlista = 0;
    int digito = 0;
    QList<int> listas_ = {1, 2};
    std::pair<double, double> rete{0, 0};
    Articulo valide(const QString &t) override
    {
        Articulo a;
        if (t == QLatin1String("A1") || t == QLatin1String("7701")) {
            a.codigo = QStringLiteral("A1");
            a.unidad = QStringLiteral("UND");
            a.descripcion = QStringLiteral("ARTICULO UNO");
        } else if (t == QLatin1String("INACTIVO")) {
            a.codigo = t;
            a.descripcion = t;
            a.estado = QStringLiteral("I");
        }
        return a;
    }
    void impuestos(const QString &, double &v, double &c) override
    {
        v = iva;
        c = consumo_u;
    }
    int redondeo(const QString &, int) override { return digito; }
    double precio(const QString &, const QString &, int &, double &c, double) override
    {
        c = consumo_u;
        return precio_lista;
    }
    double minimo(const QString &, const QString &) override { return min; }
    double maximo(const QString &, const QString &) override { return max; }
    double descuento_maximo(const QString &) override { return dtomax; }
    double tarifa_iva(const QString &) override { return iva; }
    double consumo_articulo(const QString &) override { return consumo_u; }
    QList<int> listas(const QString &) override { return listas_; }
    double descuento_grupo(const QString &) override { return grupo; }
    double descuento_marca(const QString &) override { return marca; }
    double descuento_lista(int) override { return dlista; }
    std::pair<std::optional<double>, std::optional<double>> descuentos_precio(const QString &, int) override { return {}; }
    std::pair<double, double> retencion(const QString &) override { return rete; }

    // What the quote's options ask: "12345" a second article, "F1" one without fractions, the
    // group of every article, a price that falls from `escala` units up, and a maximum discount
    // per article.
    bool fracciones = true;
    double inalc = 0, escala = 0, precio_escala = 0;
    QHash<QString, double> dtomax_articulo;
    bool existe(const QString &c) override { return c == QLatin1String("A1") || c == QLatin1String("12345") || c == QLatin1String("F1"); }
    bool admite_decimales(const QString &) override { return fracciones; }
    double impuesto_nacional(const QString &) override { return inalc; }
    std::pair<QString, QString> grupo_marca(const QString &) override { return {QStringLiteral("01"), QStringLiteral("M1")}; }
};

// A fake that knows the codes of the quote's tests as well.
struct ServiciosCotizacion : Servicios
{
    Articulo valide(const QString &t) override
    {
        if (t != QLatin1String("12345") && t != QLatin1String("F1")) return Servicios::valide(t);
        Articulo a;
        a.codigo = t;
        a.unidad = QStringLiteral("UND");
        a.descripcion = QStringLiteral("ARTICULO ") + t;
        return a;
    }
    double precio(const QString &a, const QString &u, int &l, double &c, double q) override
    {
        const double p = Servicios::precio(a, u, l, c, q);
        return escala > 0 && q >= escala ? precio_escala : p;
    }
    double descuento_maximo(const QString &a) override { return dtomax_articulo.value(a, dtomax); }
};

// The options of a quote over the quote's fake.
struct BancoCotizacion
{
    ServiciosCotizacion s;
    ReglasLineaVenta::Opciones o;
    QStringList mensajes;
    std::unique_ptr<ReglasLineaVenta> r;
    BancoCotizacion()
    {
        o.tipo_documento = 35;
        o.limites_en_calculo = false;
        o.tope_cliente = {QStringLiteral("ITEM"), QStringLiteral("AMBOS")};
        o.relleno_solo_articulo = true;
        o.enteros_sin_fraccion = true;
        o.exento_con_consumo = true;
        o.lista_lee_impuestos = true;
        o.limpie_descuento = true;
        o.bodega_fija = true;
        o.bodega = QStringLiteral("01");
    }
    ReglasLineaVenta &reglas()
    {
        r = std::make_unique<ReglasLineaVenta>(s, o);
        r->mensaje = [this](const QString &t) { mensajes << t; };
        return *r;
    }
    LineaVenta linea(const QString &articulo, double q)
    {
        LineaVenta l;
        r->nueva(l);
        r->articulo(l, articulo);
        r->cantidad(l, q);
        r->post(l);
        return l;
    }
};

struct Banco
{
    Servicios s;
    ReglasLineaVenta::Opciones o;
    QStringList mensajes, avisos;
    std::unique_ptr<ReglasLineaVenta> r;
    ReglasLineaVenta &reglas()
    {
        r = std::make_unique<ReglasLineaVenta>(s, o);
        r->mensaje = [this](const QString &t) { mensajes << t; };
        r->aviso = [this](const QString &t) { avisos << t; };
        return *r;
    }
    // A line of `q` of A1.
    LineaVenta linea(double q)
    {
        LineaVenta l;
        reglas().nueva(l);
        r->articulo(l, QStringLiteral("A1"));
        r->cantidad(l, q);
        return l;
    }
};

} // namespace

class TstLineaVenta : public QObject
{
    Q_OBJECT
private slots:
    // Extra discounts apply in cascade: 10/10/10 on a gross of 1000 gives 100, 90 and 81.
    void cascada()
    {
        Banco b;
        b.o.digito_totales = -2;
        LineaVenta l = b.linea(1);
        b.r->descuentos_adicionales(l, 10, 10, 10);
        QCOMPARE(l.dtom1, 100.0);
        QCOMPARE(l.dtom2, 90.0);
        QCOMPARE(l.dtom3, 81.0);
        QCOMPARE(l.prneto, 729.0);
        QCOMPARE(l.ivamonto, 138.51);
        QCOMPARE(l.total, 867.51);
    }

    // Price digits: 5 to the nearest 50, 2 to hundreds, halves to the even multiple.
    void redondeos_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("digito");
        QTest::addColumn<double>("esperado");
        QTest::newRow("50 abajo") << 1274.0 << 5 << 1250.0;
        QTest::newRow("50 arriba") << 1276.0 << 5 << 1300.0;
        QTest::newRow("50 mitad par") << 1225.0 << 5 << 1200.0;
        QTest::newRow("cientos mitad par") << 2250.0 << 2 << 2200.0;
        QTest::newRow("cientos mitad impar") << 2350.0 << 2 << 2400.0;
        QTest::newRow("unidades") << 12.5 << 0 << 12.0;
    }
    void redondeos()
    {
        QFETCH(double, valor);
        QFETCH(int, digito);
        QFETCH(double, esperado);
        QCOMPARE(ReglasLineaVenta::redondee_precio(valor, digito), esperado);
        if (digito != 5) QCOMPARE(ReglasLineaVenta::redondee_total(valor, digito), esperado);
    }

    // The price digit rounds the net price; the totals digit the VAT and total by the item key.
    void digitoPrecioEnLinea()
    {
        Banco b;
        b.s.digito = 5;
        b.s.precio_lista = 1274;
        LineaVenta l = b.linea(2);
        QCOMPARE(l.prneto, 1250.0);
        QCOMPARE(l.total, 2500.0 * 1.19);
        b.o.iva_incluido = true;
        b.o.digito_totales = 2;
        b.o.redondear_item = true;
        b.s.digito = 0;
        b.s.precio_lista = 12345;
        LineaVenta m = b.linea(1);
        QCOMPARE(m.total, 12300.0);
    }

    // Exempt customer: no VAT on any line; with taxes included the VAT leaves the list price.
    void exento()
    {
        Banco b;
        b.o.exento = true;
        LineaVenta l = b.linea(1);
        QCOMPARE(l.ivaporc, 0.0);
        QCOMPARE(l.ivamonto, 0.0);
        QCOMPARE(l.precio, 1000.0);
        b.o.iva_incluido = true;
        b.s.precio_lista = 1190;
        LineaVenta m = b.linea(1);
        QCOMPARE(m.ivaporc, 0.0);
        QCOMPARE(m.precio, 1000.0);
        QCOMPARE(m.total, 1000.0);
        // Not exempt, taxes included: the VAT is inside the total.
        b.o.exento = false;
        LineaVenta n = b.linea(1);
        QCOMPARE(n.total, 1190.0);
        QCOMPARE(n.ivamonto, 190.0);
    }

    // Discount caps and suggestions.
    void descuentos_data()
    {
        QTest::addColumn<QString>("validar");
        QTest::addColumn<QString>("sugerir");
        QTest::addColumn<double>("tecleado");
        QTest::addColumn<double>("esperado");
        QTest::newRow("ITEM caps 12 at 5") << "ITEM" << "NINGUNO" << 12.0 << 5.0;
        QTest::newRow("sin tope de cliente") << "" << "NINGUNO" << 12.0 << 12.0;
        QTest::newRow("AMBOS sugiere 3 + 2") << "" << "AMBOS" << -1.0 << 5.0;
        QTest::newRow("MARCA sugiere la marca") << "" << "MARCA" << -1.0 << 7.0;
        QTest::newRow("otra palabra sugiere 0") << "" << "OTRA" << -1.0 << 0.0;
    }
    void descuentos()
    {
        QFETCH(QString, validar);
        QFETCH(QString, sugerir);
        QFETCH(double, tecleado);
        QFETCH(double, esperado);
        Banco b;
        b.o.validar_descuento_cliente = validar;
        b.o.descuento_maximo_cliente = 5;
        b.o.sugerir_descuento = sugerir;
        b.s.grupo = 3;
        b.s.dlista = 2;
        b.s.marca = 7;
        LineaVenta l = b.linea(1);
        if (tecleado >= 0) b.r->descuento(l, tecleado);
        QCOMPARE(l.dtoporc, esperado);
        QCOMPARE(l.dtomonto, ReglasLineaVenta::fijo(l.precio * esperado / 100));
    }

    // Minimum and maximum: the price moves to the limit; a net price under the minimum clears
    // the discounts and abandons; a maximum of 0 is none; a rate of 0 counts as 1.
    void limites()
    {
        Banco b;
        b.o.politica_costo = QStringLiteral("NO");
        b.o.trm = 0;
        b.s.min = 900;
        b.s.max = 0;
        LineaVenta l = b.linea(1);
        QCOMPARE(b.r->precio(l, 800), ReglasLineaVenta::Resultado::Hecho);
        QCOMPARE(l.precio, 900.0);
        QVERIFY(b.mensajes.contains(QStringLiteral("Precio menor que el mínimo.")));
        b.r->precio(l, 5000000);
        QCOMPARE(l.precio, 5000000.0); // no maximum
        b.s.max = 2000;
        b.r->precio(l, 5000);
        QCOMPARE(l.precio, 2000.0);
        QVERIFY(b.mensajes.contains(QStringLiteral("Precio mayor que el máximo.")));
        b.mensajes.clear();
        b.r->precio(l, 1000);
        QCOMPARE(b.r->descuento(l, 50), ReglasLineaVenta::Resultado::Abandonado);
        QCOMPARE(b.mensajes.value(0), QStringLiteral("Precio menor que el mínimo 900"));
        QCOMPARE(l.dtoporc, 0.0);
    }

    // The list floor: a line without list has its price cleared and is asked for one.
    void pisoDeLista()
    {
        Banco b;
        b.o.precio_menor_lista = QStringLiteral("NO");
        LineaVenta l = b.linea(1);
        b.r->precio(l, 700);
        QCOMPARE(l.precio, 1000.0);
        QVERIFY(b.mensajes.contains(QStringLiteral("Precio menor al de lista de precios.")));
        l.lista = 0;
        b.r->precio(l, 700);
        QCOMPARE(l.precio, 0.0);
        QVERIFY(b.mensajes.contains(QStringLiteral("Seleccione una lista de precios para verificar precio.")));
    }

    // The repeat modes of an article already on the document.
    void repeticion_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("preguntas");
        QTest::newRow("SI acepta") << "SI" << false << int(ReglasLineaVenta::Resultado::Hecho) << 0;
        QTest::newRow("NO rechaza sin preguntar") << "NO" << true << int(ReglasLineaVenta::Resultado::Cancelado) << 0;
        QTest::newRow("vacio pregunta, si") << "" << true << int(ReglasLineaVenta::Resultado::Hecho) << 1;
        QTest::newRow("vacio pregunta, no") << "" << false << int(ReglasLineaVenta::Resultado::Cancelado) << 1;
    }
    void repeticion()
    {
        QFETCH(QString, modo);
        QFETCH(bool, respuesta);
        QFETCH(int, resultado);
        QFETCH(int, preguntas);
        Banco b;
        b.o.ocurrencias = modo;
        ReglasLineaVenta &r = b.reglas();
        LineaVenta l;
        r.nueva(l);
        r.articulo(l, QStringLiteral("A1"));
        r.cantidad(l, 1);
        QVERIFY(r.post(l));
        int hechas = 0;
        r.pregunta = [&](const QString &) {
            ++hechas;
            return respuesta;
        };
        LineaVenta m;
        r.nueva(m);
        QCOMPARE(int(r.articulo(m, QStringLiteral("7701"))), resultado);
        QCOMPARE(hechas, preguntas);
    }

    // Zero quantity or price is refused at post; a negative quantity becomes 0; a code that is
    // no article clears itself, an inactive one warns.
    void refusals()
    {
        Banco b;
        ReglasLineaVenta &r = b.reglas();
        LineaVenta l;
        r.nueva(l);
        r.articulo(l, QStringLiteral("A1"));
        QVERIFY(!r.post(l));
        QCOMPARE(b.mensajes.last(), QStringLiteral("No puede dejar la cantidad en cero."));
        r.cantidad(l, -2);
        QCOMPARE(l.cantidad, 0.0);
        QCOMPARE(b.mensajes.last(), QStringLiteral("La cantidad no puede ser negativa."));
        r.cantidad(l, 1);
        l.precio = 0;
        QVERIFY(!r.post(l));
        QCOMPARE(b.mensajes.last(), QStringLiteral("No puede dejar el precio vacio."));
        LineaVenta n;
        r.nueva(n);
        r.articulo(n, QStringLiteral("NADA"));
        QVERIFY(n.articulo.isEmpty() && n.codbar.isEmpty());
        QVERIFY(!r.post(n)); // no article: cancelled silently
        r.articulo(n, QStringLiteral("INACTIVO"));
        QCOMPARE(b.avisos.last(), QStringLiteral("El artículo INACTIVO está inactivo."));
        // The maximum of lines.
        b.o.maximo_items = 1;
        ReglasLineaVenta &r2 = b.reglas();
        LineaVenta a, c;
        QVERIFY(r2.nueva(a));
        r2.articulo(a, QStringLiteral("A1"));
        r2.cantidad(a, 1);
        r2.post(a);
        QVERIFY(!r2.nueva(c));
    }

    // The withholding per article follows edits and deletions.
    void retencion()
    {
        Banco b;
        b.o.retenciones_por_articulo = true;
        b.o.iva_incluido = false;
        b.s.rete = {2.5, 500};
        ReglasLineaVenta &r = b.reglas();
        LineaVenta l;
        r.nueva(l);
        r.articulo(l, QStringLiteral("A1"));
        r.cantidad(l, 2);
        QVERIFY(r.post(l));
        QCOMPARE(r.retencion_acumulada, 50.0); // 2.5% of 2000
        r.cantidad(l, 1);
        QVERIFY(r.post(l));
        QCOMPARE(r.retencion_acumulada, 25.0);
        b.s.rete = {2.5, 5000}; // a base below the minimum withholds nothing
        QVERIFY(r.post(l));
        QCOMPARE(r.retencion_acumulada, 0.0);
        b.s.rete = {2.5, 0};
        QVERIFY(r.post(l));
        r.borre(l);
        QCOMPARE(r.retencion_acumulada, 0.0);
    }

    // Totals: halves up at the totals digit, ICA per thousand, CREE only when 0, VAT spread,
    // lines of consumption tax only.
    void totales()
    {
        TotalesVenta::Claves k;
        k.digito_totales = 2;
        TotalesVenta::Sumas s;
        s.total = 1250;
        TotalesVenta::Encabezado h;
        double ref = 0;
        TotalesVenta::calcule(s, h, k, ref);
        QCOMPARE(h.total, 1300.0);
        s.total = 1150;
        TotalesVenta::calcule(s, h, k, ref);
        QCOMPARE(h.total, 1200.0);
        QCOMPARE(ReglasLineaVenta::redondee_total(1250, 2), 1200.0);

        TotalesVenta::Claves c;
        TotalesVenta::Sumas m;
        m.total = 1190000;
        m.iva = 190000;
        TotalesVenta::Encabezado e;
        e.rticaporc = 9.66;
        e.rtcree = 0.4;
        e.rtfteporc = 2.5;
        c.base_rtfte_cliente = 0;
        double r = 0;
        const TotalesVenta t = TotalesVenta::calcule(m, e, c, r);
        QCOMPARE(e.ivamonto, 190000.0);
        QCOMPARE(e.rticamonto, 9660.0);
        QCOMPARE(e.rtftemonto, 25000.0);
        QCOMPARE(e.rtcreem, 4000.0);
        QCOMPARE(*t.neto_pagar, 1190000.0 - 25000 - 9660 - 4000);
        // A stored CREE amount is kept.
        e.rtcreem = 123;
        TotalesVenta::calcule(m, e, c, r);
        QCOMPARE(e.rtcreem, 123.0);
        // The customer's base at or above B: no source or VAT withholding.
        c.base_rtfte_cliente = 1000000;
        TotalesVenta::calcule(m, e, c, r);
        QCOMPARE(e.rtftemonto, 0.0);
        // Only consumption tax: VAT 0, withholdings and net kept.
        TotalesVenta::Sumas k2;
        k2.total = 8000;
        k2.consumo = 8000;
        TotalesVenta::Encabezado e2;
        e2.rtftemonto = 77;
        double r2 = 0;
        const TotalesVenta t2 = TotalesVenta::calcule(k2, e2, c, r2);
        QCOMPARE(e2.ivamonto, 0.0);
        QCOMPARE(e2.rtftemonto, 77.0);
        QVERIFY(!t2.neto_pagar);
        // A discount above the subtotal.
        TotalesVenta::Encabezado e3;
        e3.dtopor = 200;
        double r3 = 0;
        const TotalesVenta t3 = TotalesVenta::calcule(m, e3, c, r3);
        QCOMPARE(t3.mensajes, QStringList{QStringLiteral("Descuento mayor que el total.")});
        QCOMPARE(e3.dtomonto, 0.0);
    }

    // The order's stock decision.
    void existencia_data()
    {
        QTest::addColumn<double>("existencia");
        QTest::addColumn<double>("reservado");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("reserva");
        QTest::addColumn<bool>("acceso");
        QTest::addColumn<bool>("permitir");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("reserva prohibida") << 5.0 << 3.0 << 4.0 << 0.0 << "PROHIBIR" << "PROHIBIR" << false << false
                                           << "La existencia en la bodega especificada esta reservada.\rDisponible: 2.00";
        QTest::newRow("avisar para") << 2.0 << 0.0 << 4.0 << 8.0 << "AVISAR" << "PROHIBIR" << true << true
                                     << "Existencia insuficiente en el punto de venta. Disponible: 2.00";
        QTest::newRow("prohibir sin opcion 4") << 2.0 << 0.0 << 4.0 << 0.0 << "PROHIBIR" << "" << false << false
                                               << "Existencia insuficiente en la bodega bodega 01";
        QTest::newRow("bajo minimo") << 10.0 << 0.0 << 4.0 << 8.0 << "PROHIBIR" << "PROHIBIR" << false << true
                                     << "La existencia se encuentra quedará bajo el mínimo.";
        QTest::newRow("minimo cero") << 10.0 << 0.0 << 4.0 << 0.0 << "PROHIBIR" << "PROHIBIR" << false << true << "";
    }
    void existencia()
    {
        QFETCH(double, existencia);
        QFETCH(double, reservado);
        QFETCH(double, cantidad);
        QFETCH(double, minimo);
        QFETCH(QString, accion);
        QFETCH(QString, reserva);
        QFETCH(bool, acceso);
        QFETCH(bool, permitir);
        QFETCH(QString, mensaje);
        DecisionExistencia::Entradas e;
        e.codigo = QStringLiteral("A1");
        e.bodega = QStringLiteral("01");
        e.arti_exist = QStringLiteral("S");
        e.arti_ensamble = QStringLiteral("N");
        e.existencia = existencia;
        e.reservado = reservado;
        e.cantidad = cantidad;
        e.minimo = minimo;
        e.avisar_minimo = true;
        e.accion = accion;
        e.accion_reservada = reserva;
        e.acceso = acceso;
        const DecisionExistencia d = DecisionExistencia::decida_pedido(e);
        QCOMPARE(d.permitir, permitir);
        QCOMPARE(d.mensajes.size(), mensaje.isEmpty() ? 0 : 1);
        if (!mensaje.isEmpty()) QCOMPARE(d.mensajes.first().texto, mensaje);
        // Articles without stock control and assembled ones pass without any test.
        e.arti_exist = QStringLiteral("N");
        QVERIFY(DecisionExistencia::decida_pedido(e).mensajes.isEmpty());
        e.arti_exist = QStringLiteral("S");
        e.arti_ensamble = QStringLiteral("S");
        QVERIFY(DecisionExistencia::decida_pedido(e).mensajes.isEmpty());
    }

    // ---- the quote's options ----

    // A weight bar code: prefix 20, article 12345, quantity digits 01500 and a check digit.
    void codigoDePeso()
    {
        BancoCotizacion b;
        b.o.prefijo_barras = QStringLiteral("20");
        b.o.largo_barras = 5;
        b.o.factor_barras = 0.001;
        b.reglas();
        LineaVenta l;
        b.r->nueva(l);
        b.r->articulo(l, QStringLiteral("2012345015009"));
        QCOMPARE(l.articulo, QStringLiteral("12345"));
        QCOMPARE(l.cantidad, 1.5);
        QCOMPARE(l.bodega, QStringLiteral("01"));
        // The same code read as an ordinary code when no bar-code length is set.
        b.o.largo_barras = 0;
        b.reglas();
        LineaVenta m;
        b.r->nueva(m);
        b.r->articulo(m, QStringLiteral("2012345015009"));
        QCOMPARE(m.articulo, QString());
    }

    // An article without fractions takes whole quantities, a half to the even one; one with
    // fractions keeps them.
    void cantidadesEnteras_data()
    {
        QTest::addColumn<bool>("fracciones");
        QTest::addColumn<double>("tecleada");
        QTest::addColumn<double>("queda");
        QTest::newRow("2.5") << false << 2.5 << 2.0;
        QTest::newRow("3.5") << false << 3.5 << 4.0;
        QTest::newRow("2.4") << false << 2.4 << 2.0;
        QTest::newRow("con fracciones") << true << 2.5 << 2.5;
    }
    void cantidadesEnteras()
    {
        QFETCH(bool, fracciones);
        QFETCH(double, tecleada);
        QFETCH(double, queda);
        BancoCotizacion b;
        b.s.fracciones = fracciones;
        b.reglas();
        QCOMPARE(b.linea(QStringLiteral("F1"), tecleada).cantidad, queda);
    }

    // Caps of a typed discount: the article's, the customer's ("ITEM" and "AMBOS"), the group's,
    // brand's or list's; each replaces the value silently.
    void topesCotizacion_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("tope");
        QTest::addColumn<double>("tecleado");
        QTest::addColumn<double>("queda");
        QTest::newRow("30/20/10 ITEM") << "ITEM" << "NO" << 30.0 << 10.0;
        QTest::newRow("AMBOS") << "AMBOS" << "NO" << 30.0 << 10.0;
        QTest::newRow("PIE no toca la linea") << "PIE" << "NO" << 30.0 << 20.0;
        QTest::newRow("grupo") << "PIE" << "GRUPO" << 30.0 << 7.0;
        QTest::newRow("marca") << "PIE" << "MARCA" << 30.0 << 6.0;
        QTest::newRow("lista") << "PIE" << "LISTA" << 30.0 << 4.0;
        QTest::newRow("bajo los topes") << "ITEM" << "GRUPO" << 3.0 << 3.0;
    }
    void topesCotizacion()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, tope);
        QFETCH(double, tecleado);
        QFETCH(double, queda);
        BancoCotizacion b;
        b.s.dtomax = 20;
        b.s.grupo = 7;
        b.s.marca = 6;
        b.s.dlista = 4;
        b.o.validar_descuento_cliente = cliente;
        b.o.descuento_maximo_cliente = 10;
        b.o.tope_descuento = tope;
        b.reglas();
        LineaVenta l = b.linea(QStringLiteral("A1"), 1);
        b.r->descuento(l, tecleado);
        QCOMPARE(l.dtoporc, queda);
        QCOMPARE(b.mensajes, QStringList());
    }

    // "%Dto" given to every line is capped by each article's maximum only; the order's fill-down
    // keeps the customer's cap.
    void rellenoCotizacion()
    {
        BancoCotizacion b;
        b.s.dtomax_articulo = {{QStringLiteral("A1"), 20}, {QStringLiteral("12345"), 3}};
        b.o.validar_descuento_cliente = QStringLiteral("ITEM");
        b.o.descuento_maximo_cliente = 2;
        b.reglas();
        b.linea(QStringLiteral("A1"), 1);
        b.linea(QStringLiteral("12345"), 1);
        b.r->rellene_descuento(5);
        QCOMPARE(b.r->lineas[0].dtoporc, 5.0);
        QCOMPARE(b.r->lineas[1].dtoporc, 3.0);
        b.o.relleno_solo_articulo = false;
        b.reglas();
        b.linea(QStringLiteral("A1"), 1);
        b.r->rellene_descuento(5);
        QCOMPARE(b.r->lineas[0].dtoporc, 2.0);
    }

    // "MAXIMO DESCUENTO POR ITEM ADICIONAL UNO" caps "Dto.1" with its message; 0 caps nothing.
    void maximoAdicionalUno()
    {
        BancoCotizacion b;
        b.o.maximo_dto1 = 8;
        b.reglas();
        LineaVenta l = b.linea(QStringLiteral("A1"), 1);
        b.r->descuentos_adicionales(l, 12, 0, 0);
        QCOMPARE(l.dto1, 8.0);
        QCOMPARE(b.mensajes, QStringList{QStringLiteral("El descuento indicado es mayor al máximo permitido")});
        b.o.maximo_dto1 = 0;
        b.reglas();
        LineaVenta m = b.linea(QStringLiteral("A1"), 1);
        b.r->descuentos_adicionales(m, 12, 0, 0);
        QCOMPARE(m.dto1, 12.0);
    }

    // The quote's line arithmetic: taxes included and not, the national consumption tax, the
    // consumption tax inside the base, the rounding key, price and totals digits.
    void calculeItemCotizacion_data()
    {
        QTest::addColumn<bool>("incluido");
        QTest::addColumn<bool>("nacional");
        QTest::addColumn<bool>("enBase");
        QTest::addColumn<bool>("redondear");
        QTest::addColumn<int>("rp");
        QTest::addColumn<int>("rt");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("iva");
        QTest::addColumn<double>("consumo");
        QTest::addColumn<double>("inalc");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("ivamonto");
        QTest::addColumn<double>("inalcm");
        QTest::newRow("incluido digito 2") << true << false << false << true << 0 << 2 << 12345.0 << 19.0 << 0.0 << 0.0
                                           << 12300.0 << 2000.0 << 0.0;
        QTest::newRow("incluido sin redondeo") << true << false << false << false << 0 << 2 << 11900.0 << 19.0 << 0.0 << 0.0
                                               << 11900.0 << 1900.0 << 0.0;
        QTest::newRow("incluido nacional") << true << true << false << false << 0 << 0 << 12700.0 << 19.0 << 0.0 << 8.0
                                           << 12700.0 << 2027.7311 << 800.0;
        QTest::newRow("excluido") << false << false << false << false << 0 << 0 << 1000.0 << 19.0 << 50.0 << 0.0
                                  << 1240.0 << 190.0 << 0.0;
        QTest::newRow("excluido consumo en base") << false << false << true << false << 0 << 0 << 1000.0 << 19.0 << 50.0 << 0.0
                                                  << 1180.5 << 180.5 << 0.0;
        QTest::newRow("excluido nacional") << false << true << false << false << 0 << 0 << 1000.0 << 19.0 << 0.0 << 8.0
                                           << 1270.0 << 190.0 << 80.0;
        QTest::newRow("precio a 50") << false << false << false << false << 5 << 0 << 1274.0 << 0.0 << 0.0 << 0.0
                                     << 1250.0 << 0.0 << 0.0;
        QTest::newRow("precio a 50 arriba") << false << false << false << false << 5 << 0 << 1276.0 << 0.0 << 0.0 << 0.0
                                            << 1300.0 << 0.0 << 0.0;
    }
    void calculeItemCotizacion()
    {
        QFETCH(bool, incluido);
        QFETCH(bool, nacional);
        QFETCH(bool, enBase);
        QFETCH(bool, redondear);
        QFETCH(int, rp);
        QFETCH(int, rt);
        QFETCH(double, precio);
        QFETCH(double, iva);
        QFETCH(double, consumo);
        QFETCH(double, inalc);
        QFETCH(double, total);
        QFETCH(double, ivamonto);
        QFETCH(double, inalcm);
        BancoCotizacion b;
        b.s.digito = rp;
        b.o.iva_incluido = incluido;
        b.o.impuesto_nacional = nacional;
        b.o.impoconsumo_en_base = enBase;
        b.o.redondear_item = redondear;
        b.o.digito_totales = rt;
        b.reglas();
        LineaVenta l;
        l.articulo = QStringLiteral("A1");
        l.cantidad = 1;
        l.precio = precio;
        l.ivaporc = iva;
        l.consumo = consumo;
        l.inalc = inalc;
        b.r->lea_digito(l);
        QVERIFY(b.r->calcule_item(l));
        QCOMPARE(l.total, total);
        QCOMPARE(l.ivamonto, ivamonto);
        QCOMPARE(l.inalcm, inalcm);
        QCOMPARE(l.bodega, QStringLiteral("01"));
    }

    // "Descuentos": the lines of a group and brand priced at their summed quantity.
    void preciosPorGrupo()
    {
        BancoCotizacion b;
        b.s.escala = 12;
        b.s.precio_escala = 900;
        b.reglas();
        b.linea(QStringLiteral("A1"), 6);
        b.linea(QStringLiteral("12345"), 6);
        QCOMPARE(b.r->lineas[0].precio, 1000.0);
        b.r->precios_por_grupo();
        QCOMPARE(b.r->lineas[0].precio, 900.0);
        QCOMPARE(b.r->lineas[1].precio, 900.0);
        QCOMPARE(b.r->lineas[1].total, 6 * 900 * 1.19);
    }

    // The quote's stock warnings: only the first that applies, never a refusal.
    void existenciaCotizacion_data()
    {
        QTest::addColumn<bool>("fila");
        QTest::addColumn<double>("existencia");
        QTest::addColumn<double>("reservado");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("nunca") << false << 0.0 << 0.0 << 0.0 << "El artículo nunca ha tenido existencia en este punto de venta.";
        QTest::newRow("insuficiente") << true << 2.0 << 1.0 << 9.0 << "Existencia insuficiente en el punto de venta.";
        QTest::newRow("reservada") << true << 5.0 << 3.0 << 9.0 << "La existencia se encuentra actualmente reservada.";
        QTest::newRow("minimo") << true << 10.0 << 0.0 << 8.0 << "La existencia se encuentra quedará bajo el mínimo.";
        QTest::newRow("bien") << true << 10.0 << 0.0 << 0.0 << "";
    }
    void existenciaCotizacion()
    {
        QFETCH(bool, fila);
        QFETCH(double, existencia);
        QFETCH(double, reservado);
        QFETCH(double, minimo);
        QFETCH(QString, mensaje);
        DecisionExistencia::Entradas e;
        e.codigo = QStringLiteral("A1");
        e.bodega = QStringLiteral("01");
        e.tiene_existencia = fila;
        e.existencia = existencia;
        e.reservado = reservado;
        e.minimo = minimo;
        e.cantidad = 4;
        e.avisar_minimo = true;
        const DecisionExistencia d = DecisionExistencia::decida_cotizacion(e);
        QVERIFY(d.permitir);
        QCOMPARE(d.mensajes.size(), mensaje.isEmpty() ? 0 : 1);
        if (!mensaje.isEmpty()) {
            QCOMPARE(d.mensajes.first().texto, mensaje);
            QVERIFY(!d.mensajes.first().modal);
        }
    }

    // The quote's totals: ratio and VAT of an empty quote, the foot discount equal to the line
    // discounts, the withholding bases, RoundTo for amounts and Redondear for withholdings.
    void totalesCotizacion()
    {
        TotalesVenta::Claves k;
        k.cotizacion = true;
        double ref = 0, visto = 0;
        {
            TotalesVenta::Sumas s;
            TotalesVenta::Encabezado h;
            h.rtfteporc = 2.5;
            const TotalesVenta t = TotalesVenta::calcule(s, h, k, ref, &visto);
            QCOMPARE(t.razon, 1.0);
            QCOMPARE(h.ivamonto, 0.0);
            QCOMPARE(h.rtftemonto, 0.0);
            QCOMPARE(*t.neto_pagar, 0.0);
        }
        {
            // "SI": two lines of quantity 1 with unit discounts of 100.
            TotalesVenta::Claves p = k;
            p.descuento_pie_igual_suma = true;
            TotalesVenta::Sumas s;
            s.total = 2 * 900 * 1.19;
            s.iva = 2 * 900 * 0.19;
            s.dtos = 200;
            TotalesVenta::Encabezado h;
            ref = 0;
            const TotalesVenta t = TotalesVenta::calcule(s, h, p, ref, &visto);
            QCOMPARE(h.dtomonto, 200.0);
            QCOMPARE(h.ivamonto, 342.0);
            QVERIFY(t.descuento_solo_lectura);
        }
        {
            // A source-withholding base equal to the taxable base: no withholding.
            TotalesVenta::Claves b = k;
            b.base_rtfte_cliente = 1000;
            TotalesVenta::Sumas s;
            s.total = 1190;
            s.iva = 190;
            TotalesVenta::Encabezado h;
            h.rtfteporc = 2.5;
            h.rtivaporc = 15;
            ref = 0;
            TotalesVenta::calcule(s, h, b, ref, &visto);
            QCOMPARE(h.rtftemonto, 0.0);
            QCOMPARE(h.rtivamonto, 0.0);
            b.base_rtfte_cliente = 999;
            TotalesVenta::calcule(s, h, b, ref, &visto);
            QCOMPARE(h.rtftemonto, 25.0);
            QCOMPARE(h.rtivamonto, 29.0); // 28.5 half up
        }
        // Digit 0: the total to the even unit, the withholding half up.
        for (const auto &[total, esperado] : {std::pair{10000.5, 10000.0}, std::pair{10001.5, 10002.0}}) {
            TotalesVenta::Sumas s;
            s.total = total;
            TotalesVenta::Encabezado h;
            h.rticaporc = 1000.0 * 150.5 / total;
            ref = 0;
            TotalesVenta::calcule(s, h, k, ref, &visto);
            QCOMPARE(h.total, esperado);
            QCOMPARE(h.rticamonto, 151.0);
        }
    }

    // A changed subtotal resets typed withholdings; a typed foot discount stays while the line
    // totals do not move; the additional-discount totals each from its own sum.
    void estadoTotalesCotizacion()
    {
        TotalesVenta::Claves k;
        k.cotizacion = true;
        k.retenciones_manuales = true;
        k.descuentos_adicionales = true;
        TotalesVenta::Sumas s;
        s.total = 1000;
        s.dto1 = 30;
        s.dto2 = 0;
        s.dto3 = 0;
        TotalesVenta::Encabezado h;
        h.rtftemonto = 77;
        h.dtomonto = 50;
        h.dtoit2 = 9;
        double ref = 1000, visto = 1000;
        TotalesVenta::calcule(s, h, k, ref, &visto);
        QCOMPARE(h.rtftemonto, 77.0);
        QCOMPARE(h.dtomonto, 50.0);
        QCOMPARE(h.dtoit1, 30.0);
        QCOMPARE(h.dtoit2, 0.0);
        s.total = 2000;
        TotalesVenta::calcule(s, h, k, ref, &visto);
        QCOMPARE(h.rtftemonto, 0.0);
        QCOMPARE(h.dtomonto, 0.0);
    }

    // Withholdings by article: every line by its own article's rate and base, not the rates of
    // the line under the cursor.
    void retencionPorArticuloCotizacion()
    {
        TotalesVenta::Claves k;
        k.cotizacion = true;
        k.retenciones_por_articulo = true;
        k.rtefte_cliente = 1;
        TotalesVenta::Sumas s;
        s.total = 3000;
        s.bases = {{1000, 2.5, 0, 10, 0}, {1500, 4, 2000, 0, 0}, {500, 2.5, 0, 0, 0}};
        TotalesVenta::Encabezado h;
        double ref = 0, visto = 0;
        const TotalesVenta t = TotalesVenta::calcule(s, h, k, ref, &visto);
        // Rate 2.5 on 1500 (its base 0 is passed); rate 4 on 1500 stays under its base of 2000.
        QCOMPARE(t.rtfte_lineas, (QList<double>{25, 0, 12.5}));
        QCOMPARE(h.rtftemonto, 38.0);
        QCOMPARE(t.rtica_lineas, (QList<double>{10, 0, 0}));
        QCOMPARE(h.rticamonto, 10.0);
    }
};

QTEST_GUILESS_MAIN(TstLineaVenta)
#include "tst_lineaventa.moc"
