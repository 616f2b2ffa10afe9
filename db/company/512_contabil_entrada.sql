-- Posting of a stock entry (type 11) through its inventory accounting interface: the pending
-- posting CONTABILIZACION / CONTABILIZACION_DET on the local book and its NIIF twin, errors in
-- ERRORES. Inventory is debited per article account, the taxes per tax account, the total is
-- credited to the supplier; taxes the interface does not post stay in the inventory value.

-- The supplier's accounts on each book, which the total of a purchase document is credited to.
ALTER TABLE TERCEROS ADD TERC_CTAPROVEEDOR VARCHAR(20), ADD TERC_CTAPROVNIIF VARCHAR(20);

-- Amounts of one posting by account, gathered line by line before they are written.
CREATE GLOBAL TEMPORARY TABLE CONTABIL_ENTRADA_CTAS (
  ORDEN    INTEGER NOT NULL,
  CUENTA   VARCHAR(20) NOT NULL,
  RENGLON  VARCHAR(30),
  DEBITO   NUMERIC(15,2) DEFAULT 0,
  CREDITO  NUMERIC(15,2) DEFAULT 0
) ON COMMIT DELETE ROWS;

SET TERM ^ ;
-- The lines of one book. MAPEO: 'N' accounts as found (local book); 'D' accounts of the articles
-- and the supplier through the NIIF equivalence (the supplier's NIIF account first), constants as
-- given (NIIF interface); 'T' every account through the equivalence (NIIF by equivalence).
CREATE PROCEDURE CONTABIL_ENTRADA_LINEAS (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER, NIIF CHAR(1), MAPEO CHAR(1),
  M_BASE CHAR(1), M_IVA CHAR(1), M_CONSUMO CHAR(1), M_TOTAL CHAR(1),
  K_BASE VARCHAR(20), K_IVA VARCHAR(20), K_CONSUMO VARCHAR(20), K_CIERRE VARCHAR(20))
RETURNS (ERRORES INTEGER)
AS
DECLARE item INTEGER;
DECLARE e INTEGER;
DECLARE linea INTEGER;
DECLARE cuenta VARCHAR(20);
DECLARE renglon VARCHAR(30);
DECLARE c_ter VARCHAR(20);
DECLARE c_art VARCHAR(20);
DECLARE c_iva VARCHAR(20);
DECLARE nit VARCHAR(20);
DECLARE concepto VARCHAR(60);
DECLARE proy VARCHAR(4);
DECLARE cent VARCHAR(4);
DECLARE modo_centro CHAR(1);
DECLARE bodega VARCHAR(10);
DECLARE base NUMERIC(15,2);
DECLARE iva NUMERIC(15,2);
DECLARE consumo NUMERIC(15,2);
DECLARE total NUMERIC(15,2);
DECLARE s_base NUMERIC(15,2);
DECLARE s_iva NUMERIC(15,2);
DECLARE s_consumo NUMERIC(15,2);
DECLARE s_total NUMERIC(15,2);
DECLARE debito NUMERIC(15,2);
DECLARE credito NUMERIC(15,2);
DECLARE i_base VARCHAR(10);
DECLARE i_porc NUMERIC(15,4);
DECLARE i_valor NUMERIC(15,2);
DECLARE i_db CHAR(1);
DECLARE monto NUMERIC(15,2);
BEGIN
  ERRORES = 0;
  item = IIF(NIIF = 'S', 100001, 1);
  DELETE FROM CONTABIL_ENTRADA_CTAS;
  SELECT E.TERC_NIT, LEFT(COALESCE(E.ENTR_CONC, 'Ent No.' || E.PREF_PRE || E.ENTR_NUMERO), 60), E.BODE_COD,
         IIF(:NIIF = 'S', COALESCE(T.TERC_CTAPROVNIIF, (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = T.TERC_CTAPROVEEDOR)),
             T.TERC_CTAPROVEEDOR)
    FROM ENTRADAS E LEFT JOIN TERCEROS T ON T.TERC_NIT = E.TERC_NIT
   WHERE E.ENTR_ID = :ID
    INTO :nit, :concepto, :bodega, :c_ter;
  SELECT ININ_CODPROY, ININ_CODCENT, ININ_CENTRO FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ
    INTO :proy, :cent, :modo_centro;
  -- Centre of the warehouse when the interface takes it from there and the warehouse has one.
  IF (COALESCE(modo_centro, 'B') = 'B') THEN
    SELECT COALESCE(LEFT(BODE_PROY, 4), :proy), COALESCE(LEFT(BODE_CENTRO, 4), :cent) FROM BODEGA
     WHERE BODE_COD = :bodega INTO :proy, :cent;
  IF (MAPEO = 'T') THEN
  BEGIN
    K_BASE = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_BASE);
    K_IVA = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_IVA);
    K_CONSUMO = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_CONSUMO);
    K_CIERRE = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_CIERRE);
  END

  s_base = 0; s_iva = 0; s_consumo = 0; s_total = 0;
  FOR SELECT D.ENDE_ITEM, G.GRUP_CTAINVENT, T.TAIV_CTACOMP
        FROM ENTRADAS_DETALLE D
        LEFT JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD
        LEFT JOIN GRUPO G ON G.GRUP_COD = A.GRUP_COD
        LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = A.TAIV_COD
       WHERE D.ENTR_ID = :ID AND D.ENDE_ANULADO = 'N'
       ORDER BY D.ENDE_ITEM
        INTO :linea, :c_art, :c_iva DO
  BEGIN
    SELECT IIF(:NIIF = 'S', BASE_NIIF, BASE), IVA, CONSUMO, IIF(:NIIF = 'S', TOTAL_NIIF, TOTAL)
      FROM VALORES_ENTRADA_LINEA(:ID, :linea) INTO :base, :iva, :consumo, :total;
    -- Taxes that are not posted stay in the value of the inventory.
    IF (M_IVA = 'N') THEN BEGIN base = base + iva; iva = 0; END
    IF (M_CONSUMO = 'N') THEN BEGIN base = base + consumo; consumo = 0; END
    IF (MAPEO IN ('D', 'T')) THEN
    BEGIN
      c_art = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_art);
      c_iva = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_iva);
    END
    IF (M_BASE <> 'N' AND base <> 0) THEN
      INSERT INTO CONTABIL_ENTRADA_CTAS (ORDEN, CUENTA, RENGLON, DEBITO)
      VALUES (1, COALESCE(DECODE(:M_BASE, 'A', :c_art, 'T', :c_ter, 'K', :K_BASE), ''), 'Inventario', :base);
    IF (M_IVA <> 'N' AND iva <> 0) THEN
      INSERT INTO CONTABIL_ENTRADA_CTAS (ORDEN, CUENTA, RENGLON, DEBITO)
      VALUES (2, COALESCE(DECODE(:M_IVA, 'A', :c_iva, 'K', :K_IVA), ''), 'I.V.A.', :iva);
    IF (M_CONSUMO <> 'N' AND consumo <> 0) THEN
      INSERT INTO CONTABIL_ENTRADA_CTAS (ORDEN, CUENTA, RENGLON, DEBITO)
      VALUES (3, COALESCE(:K_CONSUMO, ''), 'Impoconsumo', :consumo);
    s_base = s_base + base;
    s_iva = s_iva + iva;
    s_consumo = s_consumo + consumo;
    s_total = s_total + total;
  END

  -- Extra lines: a rate of the chosen base plus a fixed value, on the side the line names.
  FOR SELECT INIC_CUENTA, INIC_BASE, COALESCE(INIC_PORC, 0), COALESCE(INIC_VALOR, 0), INIC_DB
        FROM INTERFAZ_INVENTARIO_CTAS WHERE ININ_ID = :INTERFAZ ORDER BY INIC_ITEM
       INTO :cuenta, :i_base, :i_porc, :i_valor, :i_db DO
  BEGIN
    IF (MAPEO IN ('D', 'T')) THEN cuenta = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :cuenta);
    monto = DECODE(UPPER(i_base), 'IVA', s_iva, 'CONSUMO', s_consumo, 'TOTAL', s_total, s_base) * i_porc / 100 + i_valor;
    IF (monto <> 0) THEN
      INSERT INTO CONTABIL_ENTRADA_CTAS (ORDEN, CUENTA, RENGLON, DEBITO, CREDITO)
      VALUES (4, COALESCE(:cuenta, ''), 'Cuenta adicional', IIF(:i_db = 'S', :monto, 0), IIF(:i_db = 'S', 0, :monto));
  END
  IF (M_TOTAL <> 'N' AND s_total <> 0) THEN
    INSERT INTO CONTABIL_ENTRADA_CTAS (ORDEN, CUENTA, RENGLON, CREDITO)
    VALUES (5, COALESCE(DECODE(:M_TOTAL, 'T', COALESCE(:c_ter, :K_CIERRE), 'K', :K_CIERRE), ''), 'Total', :s_total);

  FOR SELECT CUENTA, MIN(RENGLON), SUM(DEBITO), SUM(CREDITO) FROM CONTABIL_ENTRADA_CTAS
       GROUP BY ORDEN, CUENTA ORDER BY ORDEN, CUENTA
      INTO :cuenta, :renglon, :debito, :credito DO
  BEGIN
    SELECT ERRORES FROM CONTABILIZACION_LINEA(:IDCNT, :item, :cuenta, :NIIF, :debito, :credito, :nit, :proy, :cent,
           :concepto, 11, :ID, :renglon) INTO :e;
    ERRORES = ERRORES + e;
    item = item + 1;
  END
  DELETE FROM CONTABIL_ENTRADA_CTAS;
  SUSPEND;
END^

-- Local posting of an entry: errors found, review wanted ('S'/'N') and the pending posting.
-- An annulled or unknown entry gives no row.
CREATE PROCEDURE CONTABIL_ENTRADA (ID INTEGER, INTERFAZ INTEGER)
RETURNS (ERRORES INTEGER, MOSTRAR CHAR(1), IDCNT INTEGER)
AS
DECLARE pref VARCHAR(10);
DECLARE numero VARCHAR(20);
DECLARE fecha DATE;
DECLARE nit VARCHAR(20);
DECLARE concepto VARCHAR(60);
DECLARE tico VARCHAR(3);
DECLARE prco VARCHAR(4);
DECLARE numcnt VARCHAR(6);
DECLARE m_base CHAR(1);
DECLARE m_iva CHAR(1);
DECLARE m_con CHAR(1);
DECLARE m_tot CHAR(1);
DECLARE k_base VARCHAR(20);
DECLARE k_iva VARCHAR(20);
DECLARE k_con VARCHAR(20);
DECLARE k_cie VARCHAR(20);
BEGIN
  DELETE FROM ERRORES WHERE ERRO_TIPODOC = 11 AND ERRO_IDDOC = :ID;
  DELETE FROM CONTABILIZACION WHERE CNTB_TIPOREF = 11 AND CNTB_IDREF = :ID;
  SELECT PREF_PRE, ENTR_NUMERO, ENTR_FECHA, TERC_NIT, LEFT(COALESCE(ENTR_CONC, 'Ent No.' || PREF_PRE || ENTR_NUMERO), 60)
    FROM ENTRADAS WHERE ENTR_ID = :ID AND ENTR_ID <> 0 AND ENTR_ANULADO = 'N'
    INTO :pref, :numero, :fecha, :nit, :concepto;
  IF (pref IS NULL) THEN EXIT;
  ERRORES = 0;
  SELECT TICO_COD, PRCO_PREF, ININ_CONFIRMAR, ININ_BASE, ININ_IVAV, ININ_CONSUMO, ININ_TOTAL,
         ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO, ININ_CTACIERRE
    FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ
    INTO :tico, :prco, :MOSTRAR, :m_base, :m_iva, :m_con, :m_tot, :k_base, :k_iva, :k_con, :k_cie;
  IF (tico IS NULL) THEN
  BEGIN
    INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
      VALUES (11, :ID, 'INT', 'La interfaz ' || COALESCE(:INTERFAZ, 0) || ' no existe');
    ERRORES = 1;
    MOSTRAR = 'N';
    IDCNT = 0;
    SUSPEND;
    EXIT;
  END
  -- The voucher keeps the number it already had; a new one shows the prefix's next number.
  numcnt = (SELECT FIRST 1 ENCO_NUMERO FROM COMPROBANTE_ENCABEZADO
             WHERE ENCO_TIPOREF = 11 AND ENCO_IDREF = :ID AND TICO_COD = :tico AND PRCO_PREF = :prco);
  IF (numcnt IS NULL) THEN
    numcnt = (SELECT PREF_NUMERO FROM PREFIJOS_CONTA WHERE TICO_COD = :tico AND PRCO_PREF = :prco);
  IDCNT = GEN_ID(GEN_CONTABILIZACION, 1);
  INSERT INTO CONTABILIZACION (CNTB_ID, CNTB_TIPOREF, CNTB_IDREF, CNTB_PREFREF, CNTB_NUMREF, CNTB_FECHA,
         CNTB_TIPOCOMP, CNTB_PREFCNT, CNTB_NUMERO, CNTB_CONCEPTO, CNTB_REF, TERC_NIT)
  VALUES (:IDCNT, 11, :ID, LEFT(:pref, 4), LEFT(COALESCE(:numero, ''), 10),
          LPAD(EXTRACT(YEAR FROM :fecha), 4, '0') || LPAD(EXTRACT(MONTH FROM :fecha), 2, '0')
            || LPAD(EXTRACT(DAY FROM :fecha), 2, '0'),
          :tico, :prco, :numcnt, :concepto, LEFT(:pref || COALESCE(:numero, ''), 20), :nit);
  SELECT ERRORES FROM CONTABIL_ENTRADA_LINEAS(:ID, :INTERFAZ, :IDCNT, 'N', 'N', :m_base, :m_iva, :m_con, :m_tot,
         :k_base, :k_iva, :k_con, :k_cie) INTO :ERRORES;
  MOSTRAR = COALESCE(MOSTRAR, 'N');
  SUSPEND;
END^

-- NIIF posting of an entry into the same pending posting: by equivalence of the local accounts
-- when the interface says so, else by the interface's NIIF definition.
CREATE PROCEDURE CONTABIL_ENTRADA_NIIF (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER)
RETURNS (ERRORES INTEGER, MOSTRAR CHAR(1), IDCNT_OUT INTEGER)
AS
DECLARE equiv CHAR(1);
DECLARE m_base CHAR(1);
DECLARE m_iva CHAR(1);
DECLARE m_con CHAR(1);
DECLARE m_tot CHAR(1);
DECLARE k_base VARCHAR(20);
DECLARE k_iva VARCHAR(20);
DECLARE k_con VARCHAR(20);
DECLARE k_cie VARCHAR(20);
DECLARE mapeo CHAR(1);
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM CONTABILIZACION WHERE CNTB_ID = :IDCNT AND CNTB_TIPOREF = 11 AND CNTB_IDREF = :ID)) THEN
    EXIT;
  DELETE FROM CONTABILIZACION_DET WHERE CNTB_ID = :IDCNT AND CNDE_ITEM >= 100000;
  ERRORES = 0;
  IDCNT_OUT = IDCNT;
  SELECT ININ_CONFIRMAR, COALESCE(ININ_EQUIVALENCIA, 'N') FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ
    INTO :MOSTRAR, :equiv;
  IF (equiv = 'S') THEN
  BEGIN
    mapeo = 'T';
    SELECT ININ_BASE, ININ_IVAV, ININ_CONSUMO, ININ_TOTAL, ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO, ININ_CTACIERRE
      FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ
      INTO :m_base, :m_iva, :m_con, :m_tot, :k_base, :k_iva, :k_con, :k_cie;
    UPDATE CONTABILIZACION SET CNTB_EQUIVAL = 'S' WHERE CNTB_ID = :IDCNT;
  END
  ELSE
  BEGIN
    mapeo = 'D';
    SELECT ININ_BASE, ININ_IVAV, ININ_CONSUMO, ININ_TOTAL, ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO, ININ_CTACIERRE
      FROM INTERFAZ_INVENTARIO_NIIF WHERE ININ_ID = :INTERFAZ
      INTO :m_base, :m_iva, :m_con, :m_tot, :k_base, :k_iva, :k_con, :k_cie;
  END
  IF (m_base IS NULL) THEN
  BEGIN
    INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
      VALUES (11, :ID, 'NIIF', 'La interfaz no tiene definición NIIF');
    ERRORES = 1;
  END
  ELSE
    SELECT ERRORES FROM CONTABIL_ENTRADA_LINEAS(:ID, :INTERFAZ, :IDCNT, 'S', :mapeo, :m_base, :m_iva, :m_con, :m_tot,
           :k_base, :k_iva, :k_con, :k_cie) INTO :ERRORES;
  MOSTRAR = COALESCE(MOSTRAR, 'N');
  SUSPEND;
END^
SET TERM ; ^
