-- Posting of a stock entry (type 11) through its inventory accounting interface: the pending
-- posting CONTABILIZACION / CONTABILIZACION_DET on the local book and its NIIF twin, errors in
-- ERRORES. Inventory is debited per article account, the taxes per tax account, the total is
-- credited to the supplier; taxes the interface does not post stay in the inventory value.


SET TERM ^ ;
-- The entry's amounts on one book, gathered by account through the shared writer. Accounts of
-- the articles go through the NIIF equivalence on the NIIF book; the supplier's NIIF account is
-- its own or the equivalent of its local one.
CREATE PROCEDURE CONTABIL_ENTRADA_LINEAS (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER, NIIF CHAR(1))
RETURNS (ERRORES INTEGER)
AS
DECLARE mapeo CHAR(1);
DECLARE m_base CHAR(1);
DECLARE m_iva CHAR(1);
DECLARE m_con CHAR(1);
DECLARE m_tot CHAR(1);
DECLARE k_base VARCHAR(20);
DECLARE k_iva VARCHAR(20);
DECLARE k_con VARCHAR(20);
DECLARE k_cie VARCHAR(20);
DECLARE proy VARCHAR(4);
DECLARE cent VARCHAR(4);
DECLARE modo_centro CHAR(1);
DECLARE linea INTEGER;
DECLARE c_ter VARCHAR(20);
DECLARE c_art VARCHAR(20);
DECLARE c_iva VARCHAR(20);
DECLARE nit VARCHAR(20);
DECLARE concepto VARCHAR(60);
DECLARE bodega VARCHAR(10);
DECLARE base NUMERIC(15,2);
DECLARE iva NUMERIC(15,2);
DECLARE consumo NUMERIC(15,2);
DECLARE total NUMERIC(15,2);
DECLARE s_base NUMERIC(15,2);
DECLARE s_iva NUMERIC(15,2);
DECLARE s_consumo NUMERIC(15,2);
DECLARE s_total NUMERIC(15,2);
BEGIN
  SELECT MAPEO, M_BASE, M_IVA, M_CONSUMO, M_TOTAL, K_BASE, K_IVA, K_CONSUMO, K_CIERRE, PROYECTO, CENTRO, MODO_CENTRO
    FROM CONTABILIZACION_MODOS(:INTERFAZ, :NIIF)
    INTO :mapeo, :m_base, :m_iva, :m_con, :m_tot, :k_base, :k_iva, :k_con, :k_cie, :proy, :cent, :modo_centro;
  SELECT E.TERC_NIT, LEFT(COALESCE(E.ENTR_CONC, 'Ent No.' || E.PREF_PRE || E.ENTR_NUMERO), 60), E.BODE_COD,
         IIF(:NIIF = 'S', COALESCE(T.TERC_CTAPROVNIIF, (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = T.TERC_CTAPROVEEDOR)),
             T.TERC_CTAPROVEEDOR)
    FROM ENTRADAS E LEFT JOIN TERCEROS T ON T.TERC_NIT = E.TERC_NIT
   WHERE E.ENTR_ID = :ID
    INTO :nit, :concepto, :bodega, :c_ter;
  -- Centre of the warehouse when the interface takes it from there and the warehouse has one.
  IF (COALESCE(modo_centro, 'B') = 'B') THEN
    SELECT COALESCE(LEFT(BODE_PROY, 4), :proy), COALESCE(LEFT(BODE_CENTRO, 4), :cent) FROM BODEGA
     WHERE BODE_COD = :bodega INTO :proy, :cent;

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
    IF (m_iva = 'N') THEN BEGIN base = base + iva; iva = 0; END
    IF (m_con = 'N') THEN BEGIN base = base + consumo; consumo = 0; END
    IF (mapeo IN ('D', 'T')) THEN
    BEGIN
      c_art = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_art);
      c_iva = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_iva);
    END
    IF (m_base <> 'N' AND base <> 0) THEN
      INSERT INTO CONTABILIZACION_CTAS (ORDEN, CUENTA, RENGLON, DEBITO)
      VALUES (1, COALESCE(DECODE(:m_base, 'A', :c_art, 'T', :c_ter, 'K', :k_base), ''), 'Inventario', :base);
    IF (m_iva <> 'N' AND iva <> 0) THEN
      INSERT INTO CONTABILIZACION_CTAS (ORDEN, CUENTA, RENGLON, DEBITO)
      VALUES (2, COALESCE(DECODE(:m_iva, 'A', :c_iva, 'K', :k_iva), ''), 'I.V.A.', :iva);
    IF (m_con <> 'N' AND consumo <> 0) THEN
      INSERT INTO CONTABILIZACION_CTAS (ORDEN, CUENTA, RENGLON, DEBITO)
      VALUES (3, COALESCE(:k_con, ''), 'Impoconsumo', :consumo);
    s_base = s_base + base;
    s_iva = s_iva + iva;
    s_consumo = s_consumo + consumo;
    s_total = s_total + total;
  END
  -- The total goes to the supplier, or to the closing account when the supplier has none.
  SELECT ERRORES FROM CONTABILIZACION_ESCRIBA(11, :ID, :INTERFAZ, :IDCNT, :NIIF, :mapeo, 'N', :nit, :proy, :cent,
         :concepto, :s_base, :s_iva, :s_consumo, :s_total, :m_tot, DECODE(:m_tot, 'T', COALESCE(:c_ter, :k_cie), 'K', :k_cie))
    INTO :ERRORES;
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
DECLARE sigue SMALLINT;
BEGIN
  SELECT PREF_PRE, ENTR_NUMERO, ENTR_FECHA, TERC_NIT, LEFT(COALESCE(ENTR_CONC, 'Ent No.' || PREF_PRE || ENTR_NUMERO), 60)
    FROM ENTRADAS WHERE ENTR_ID = :ID AND ENTR_ID <> 0 AND ENTR_ANULADO = 'N'
    INTO :pref, :numero, :fecha, :nit, :concepto;
  SELECT SIGUE, ERRORES FROM CONTABILIZACION_PREPARE(11, :ID, :INTERFAZ, 0, 'N',
         (SELECT TICO_COD FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ), 'N', :pref, :numero)
    INTO :sigue, :ERRORES;
  FOR SELECT ERRORES, MOSTRAR, IDCNT FROM CONTABILIZACION_INICIO(11, :ID, :INTERFAZ, :sigue, :ERRORES, :pref,
             :numero, :fecha, :nit,
             :concepto)
      INTO :ERRORES, :MOSTRAR, :IDCNT DO
  BEGIN
    IF (IDCNT <> 0) THEN
      SELECT ERRORES FROM CONTABIL_ENTRADA_LINEAS(:ID, :INTERFAZ, :IDCNT, 'N') INTO :ERRORES;
    SUSPEND;
  END
END^

-- NIIF posting of an entry into the same pending posting: by equivalence of the local accounts
-- when the interface says so, else by the interface's NIIF definition.
CREATE PROCEDURE CONTABIL_ENTRADA_NIIF (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER)
RETURNS (ERRORES INTEGER, MOSTRAR CHAR(1), IDCNT_OUT INTEGER)
AS
DECLARE sigue SMALLINT;
BEGIN
  SELECT SIGUE, ERRORES FROM CONTABILIZACION_PREPARE(11, :ID, :INTERFAZ, :IDCNT, 'S', '', 'N', '', NULL)
    INTO :sigue, :ERRORES;
  FOR SELECT ERRORES, MOSTRAR, IDCNT_OUT FROM CONTABILIZACION_NIIF_INICIO(11, :ID, :INTERFAZ, :IDCNT, :sigue, :ERRORES)
      INTO :ERRORES, :MOSTRAR, :IDCNT_OUT DO
  BEGIN
    IF (ERRORES = 0) THEN
      SELECT ERRORES FROM CONTABIL_ENTRADA_LINEAS(:ID, :INTERFAZ, :IDCNT, 'S') INTO :ERRORES;
    SUSPEND;
  END
END^
SET TERM ; ^
