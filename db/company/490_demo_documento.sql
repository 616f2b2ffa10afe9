-- Demonstration document (type 990) posted through an inventory accounting interface: it carries
-- the amounts and the accounts that a stock document takes from its articles and third party,
-- and proves the posting road until the stock documents bring their own procedures.
CREATE GENERATOR GEN_DEMO_DOCUMENTO;
CREATE TABLE DEMO_DOCUMENTO (
  DEDO_ID          INTEGER NOT NULL,
  PREF_PRE         VARCHAR(4) NOT NULL,
  DEDO_NUMERO      VARCHAR(10) NOT NULL,
  DEDO_FECHA       DATE NOT NULL,
  TERC_NIT         VARCHAR(20),
  DEDO_CONCEPTO    VARCHAR(60),
  DEDO_SUBTOTAL    NUMERIC(15,2) DEFAULT 0,
  DEDO_IVA         NUMERIC(15,2) DEFAULT 0,
  DEDO_CONSUMO     NUMERIC(15,2) DEFAULT 0,
  DEDO_TOTAL       NUMERIC(15,2) DEFAULT 0,
  DEDO_CTAARTICULO VARCHAR(20),
  DEDO_CTAIVA      VARCHAR(20),
  DEDO_CTACONSUMO  VARCHAR(20),
  DEDO_CTATERCERO  VARCHAR(20),
  CONSTRAINT PK_DEMO_DOCUMENTO PRIMARY KEY (DEDO_ID)
);

SET TERM ^ ;
-- The demo document's amounts on one book, each with its own item, through the shared writer.
CREATE PROCEDURE CONTABIL_DEMO_LINEAS (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER, NIIF CHAR(1))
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
DECLARE subtotal NUMERIC(15,2);
DECLARE iva NUMERIC(15,2);
DECLARE consumo NUMERIC(15,2);
DECLARE total NUMERIC(15,2);
DECLARE c_art VARCHAR(20);
DECLARE c_iva VARCHAR(20);
DECLARE c_con VARCHAR(20);
DECLARE c_ter VARCHAR(20);
DECLARE nit VARCHAR(20);
DECLARE concepto VARCHAR(60);
BEGIN
  SELECT MAPEO, M_BASE, M_IVA, M_CONSUMO, M_TOTAL, K_BASE, K_IVA, K_CONSUMO, K_CIERRE, PROYECTO, CENTRO, MODO_CENTRO
    FROM CONTABILIZACION_MODOS(:INTERFAZ, :NIIF)
    INTO :mapeo, :m_base, :m_iva, :m_con, :m_tot, :k_base, :k_iva, :k_con, :k_cie, :proy, :cent, :modo_centro;
  SELECT DEDO_SUBTOTAL, DEDO_IVA, DEDO_CONSUMO, DEDO_TOTAL, DEDO_CTAARTICULO, DEDO_CTAIVA, DEDO_CTACONSUMO,
         DEDO_CTATERCERO, TERC_NIT, DEDO_CONCEPTO
    FROM DEMO_DOCUMENTO WHERE DEDO_ID = :ID
    INTO :subtotal, :iva, :consumo, :total, :c_art, :c_iva, :c_con, :c_ter, :nit, :concepto;
  -- On the NIIF book the document's accounts go through the equivalence.
  IF (mapeo IN ('D', 'T')) THEN
  BEGIN
    c_art = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_art);
    c_iva = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_iva);
    c_con = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_con);
    c_ter = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_ter);
  END
  -- Inventory line: the article's account, the third party's, a constant, or none.
  IF (m_base <> 'N') THEN
    INSERT INTO CONTABILIZACION_CTAS (ORDEN, CUENTA, RENGLON, DEBITO)
    VALUES (1, COALESCE(DECODE(:m_base, 'A', :c_art, 'T', :c_ter, 'K', :k_base), ''), 'Inventario', :subtotal);
  IF (m_iva <> 'N') THEN
    INSERT INTO CONTABILIZACION_CTAS (ORDEN, CUENTA, RENGLON, DEBITO)
    VALUES (2, COALESCE(DECODE(:m_iva, 'A', :c_iva, 'K', :k_iva), ''), 'I.V.A.', :iva);
  IF (m_con <> 'N') THEN
    INSERT INTO CONTABILIZACION_CTAS (ORDEN, CUENTA, RENGLON, DEBITO)
    VALUES (3, COALESCE(DECODE(:m_con, 'A', :c_con, 'K', :k_con), ''), 'Impoconsumo', :consumo);
  SELECT ERRORES FROM CONTABILIZACION_ESCRIBA(990, :ID, :INTERFAZ, :IDCNT, :NIIF, :mapeo, 'S', :nit, :proy, :cent,
         :concepto, :subtotal, :iva, :consumo, :total, :m_tot, DECODE(:m_tot, 'T', :c_ter, 'K', :k_cie))
    INTO :ERRORES;
  SUSPEND;
END^

-- Local posting of a demo document: errors found, review wanted ('S'/'N') and the pending posting.
CREATE PROCEDURE CONTABIL_DEMO_DOCUMENTO (ID INTEGER, INTERFAZ INTEGER)
RETURNS (ERRORES INTEGER, MOSTRAR CHAR(1), IDCNT INTEGER)
AS
DECLARE pref VARCHAR(4);
DECLARE numero VARCHAR(10);
DECLARE fecha DATE;
DECLARE nit VARCHAR(20);
DECLARE concepto VARCHAR(60);
BEGIN
  SELECT PREF_PRE, DEDO_NUMERO, DEDO_FECHA, TERC_NIT, DEDO_CONCEPTO FROM DEMO_DOCUMENTO WHERE DEDO_ID = :ID
    INTO :pref, :numero, :fecha, :nit, :concepto;
  FOR SELECT ERRORES, MOSTRAR, IDCNT FROM CONTABILIZACION_INICIO(990, :ID, :INTERFAZ, :pref, :numero, :fecha, :nit,
             :concepto)
      INTO :ERRORES, :MOSTRAR, :IDCNT DO
  BEGIN
    IF (IDCNT <> 0) THEN
      SELECT ERRORES FROM CONTABIL_DEMO_LINEAS(:ID, :INTERFAZ, :IDCNT, 'N') INTO :ERRORES;
    SUSPEND;
  END
END^

-- NIIF posting of a demo document into the same pending posting: by equivalence of the local
-- accounts when the interface says so, else by the interface's NIIF definition.
CREATE PROCEDURE CONTABIL_DEMO_DOCUMENTO_NIIF (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER)
RETURNS (ERRORES INTEGER, MOSTRAR CHAR(1), IDCNT_OUT INTEGER)
AS
BEGIN
  FOR SELECT ERRORES, MOSTRAR, IDCNT_OUT FROM CONTABILIZACION_NIIF_INICIO(990, :ID, :INTERFAZ, :IDCNT)
      INTO :ERRORES, :MOSTRAR, :IDCNT_OUT DO
  BEGIN
    IF (ERRORES = 0) THEN
      SELECT ERRORES FROM CONTABIL_DEMO_LINEAS(:ID, :INTERFAZ, :IDCNT, 'S') INTO :ERRORES;
    SUSPEND;
  END
END^
SET TERM ; ^
