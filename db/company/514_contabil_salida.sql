-- Posting of a stock exit (type 12) through its inventory accounting interface: the pending
-- posting CONTABILIZACION / CONTABILIZACION_DET on the local book and its NIIF twin, errors in
-- ERRORES. The goods leave at the lines' cost (the average they were taken at), without taxes:
-- inventory is credited per article account and the same value is debited to the group's cost
-- account, or to the interface's closing account.

SET TERM ^ ;
-- The exit's values on one book, gathered by account through the shared writer. Accounts of the
-- articles go through the NIIF equivalence on the NIIF book.
CREATE PROCEDURE CONTABIL_SALIDA_LINEAS (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER, NIIF CHAR(1))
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
DECLARE c_inv VARCHAR(20);
DECLARE c_cos VARCHAR(20);
DECLARE nit VARCHAR(20);
DECLARE concepto VARCHAR(60);
DECLARE bodega VARCHAR(10);
DECLARE imptos CHAR(1);
DECLARE valor NUMERIC(15,2);
DECLARE s_valor NUMERIC(15,2);
BEGIN
  SELECT MAPEO, M_BASE, M_IVA, M_CONSUMO, M_TOTAL, K_BASE, K_IVA, K_CONSUMO, K_CIERRE, PROYECTO, CENTRO, MODO_CENTRO
    FROM CONTABILIZACION_MODOS(:INTERFAZ, :NIIF)
    INTO :mapeo, :m_base, :m_iva, :m_con, :m_tot, :k_base, :k_iva, :k_con, :k_cie, :proy, :cent, :modo_centro;
  SELECT TERC_NIT, LEFT(COALESCE(SALI_CONC, 'Sal No.' || PREF_PRE || SALI_NUMERO), 60), BODE_COD, SALI_IMPTOS
    FROM SALIDAS WHERE SALI_ID = :ID
    INTO :nit, :concepto, :bodega, :imptos;
  -- Centre of the warehouse when the interface takes it from there and the warehouse has one.
  IF (COALESCE(modo_centro, 'B') = 'B') THEN
    SELECT COALESCE(LEFT(BODE_PROY, 4), :proy), COALESCE(LEFT(BODE_CENTRO, 4), :cent) FROM BODEGA
     WHERE BODE_COD = :bodega INTO :proy, :cent;

  s_valor = 0;
  FOR SELECT D.SADE_ITEM, G.GRUP_CTAINVENT, G.GRUP_CTACOSTOS,
             IIF(:imptos = 'S', D.SADE_TOTAL - D.SADE_IVAMONTO - CAST(D.SADE_CONSUMO AS DOUBLE PRECISION) * D.SADE_CANT * D.SADE_FACTOR,
                 CAST(D.SADE_COSTO AS DOUBLE PRECISION) * D.SADE_CANT)
        FROM SALIDAS_DETALLE D
        LEFT JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD
        LEFT JOIN GRUPO G ON G.GRUP_COD = A.GRUP_COD
       WHERE D.SALI_ID = :ID AND D.SADE_ANULADO = 'N'
       ORDER BY D.SADE_ITEM
        INTO :linea, :c_inv, :c_cos, :valor DO
  BEGIN
    valor = COALESCE(valor, 0);
    EXECUTE PROCEDURE CONTABILIZACION_LINEA_INV(:mapeo, :valor, :c_inv, :c_cos, :m_base, :k_base, :m_tot, :k_cie, 'C', 'N', 'N', 0, 1, 5, 'Inventario', 'Costo');
    s_valor = s_valor + valor;
  END
  -- The cost side is gathered above, so the writer adds no total of its own.
  SELECT ERRORES FROM CONTABILIZACION_ESCRIBA(12, :ID, :INTERFAZ, :IDCNT, :NIIF, :mapeo, 'N', :nit, :proy, :cent,
         :concepto, :s_valor, 0, 0, :s_valor, 'N', NULL)
    INTO :ERRORES;
  SUSPEND;
END^

-- Local posting of an exit: errors found, review wanted ('S'/'N') and the pending posting.
-- An annulled or unknown exit gives no row.
CREATE PROCEDURE CONTABIL_SALIDA (ID INTEGER, INTERFAZ INTEGER)
RETURNS (ERRORES INTEGER, MOSTRAR CHAR(1), IDCNT INTEGER)
AS
DECLARE pref VARCHAR(10);
DECLARE numero VARCHAR(20);
DECLARE fecha DATE;
DECLARE nit VARCHAR(20);
DECLARE concepto VARCHAR(60);
DECLARE sigue SMALLINT;
BEGIN
  SELECT PREF_PRE, SALI_NUMERO, SALI_FECHA, TERC_NIT, LEFT(COALESCE(SALI_CONC, 'Sal No.' || PREF_PRE || SALI_NUMERO), 60)
    FROM SALIDAS WHERE SALI_ID = :ID AND SALI_ID <> 0 AND SALI_ANULADO = 'N'
    INTO :pref, :numero, :fecha, :nit, :concepto;
  SELECT SIGUE, ERRORES FROM CONTABILIZACION_PREPARE(12, :ID, :INTERFAZ, 0, 'N',
         (SELECT TICO_COD FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ), 'N', :pref, :numero)
    INTO :sigue, :ERRORES;
  FOR SELECT ERRORES, MOSTRAR, IDCNT FROM CONTABILIZACION_INICIO(12, :ID, :INTERFAZ, :sigue, :ERRORES, :pref,
             :numero, :fecha, :nit,
             :concepto)
      INTO :ERRORES, :MOSTRAR, :IDCNT DO
  BEGIN
    IF (IDCNT <> 0) THEN
      SELECT ERRORES FROM CONTABIL_SALIDA_LINEAS(:ID, :INTERFAZ, :IDCNT, 'N') INTO :ERRORES;
    SUSPEND;
  END
END^

-- NIIF posting of an exit into the same pending posting: by equivalence of the local accounts
-- when the interface says so, else by the interface's NIIF definition.
CREATE PROCEDURE CONTABIL_SALIDA_NIIF (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER)
RETURNS (ERRORES INTEGER, MOSTRAR CHAR(1), IDCNT_OUT INTEGER)
AS
DECLARE sigue SMALLINT;
BEGIN
  SELECT SIGUE, ERRORES FROM CONTABILIZACION_PREPARE(12, :ID, :INTERFAZ, :IDCNT, 'S', '', 'N', '', NULL)
    INTO :sigue, :ERRORES;
  FOR SELECT ERRORES, MOSTRAR, IDCNT_OUT FROM CONTABILIZACION_NIIF_INICIO(12, :ID, :INTERFAZ, :IDCNT, :sigue, :ERRORES)
      INTO :ERRORES, :MOSTRAR, :IDCNT_OUT DO
  BEGIN
    IF (ERRORES = 0) THEN
      SELECT ERRORES FROM CONTABIL_SALIDA_LINEAS(:ID, :INTERFAZ, :IDCNT, 'S') INTO :ERRORES;
    SUSPEND;
  END
END^
SET TERM ; ^
