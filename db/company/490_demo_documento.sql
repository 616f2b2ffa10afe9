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
-- The lines of one book. MAPEO: 'N' accounts as given (local book); 'D' accounts of the document
-- and extra lines go through the NIIF equivalence, constants as given (NIIF interface); 'T' every
-- account goes through the equivalence (NIIF by equivalence).
CREATE PROCEDURE CONTABIL_DEMO_LINEAS (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER, NIIF CHAR(1), MAPEO CHAR(1),
  M_BASE CHAR(1), M_IVA CHAR(1), M_CONSUMO CHAR(1), M_TOTAL CHAR(1),
  K_BASE VARCHAR(20), K_IVA VARCHAR(20), K_CONSUMO VARCHAR(20), K_CIERRE VARCHAR(20))
RETURNS (ERRORES INTEGER)
AS
DECLARE item INTEGER;
DECLARE e INTEGER;
DECLARE cuenta VARCHAR(20);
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
DECLARE proy VARCHAR(4);
DECLARE cent VARCHAR(4);
DECLARE i_base VARCHAR(10);
DECLARE i_porc NUMERIC(15,4);
DECLARE i_valor NUMERIC(15,2);
DECLARE i_db CHAR(1);
DECLARE monto NUMERIC(15,2);
BEGIN
  ERRORES = 0;
  item = IIF(NIIF = 'S', 100001, 1);
  SELECT DEDO_SUBTOTAL, DEDO_IVA, DEDO_CONSUMO, DEDO_TOTAL, DEDO_CTAARTICULO, DEDO_CTAIVA, DEDO_CTACONSUMO,
         DEDO_CTATERCERO, TERC_NIT, DEDO_CONCEPTO
    FROM DEMO_DOCUMENTO WHERE DEDO_ID = :ID
    INTO :subtotal, :iva, :consumo, :total, :c_art, :c_iva, :c_con, :c_ter, :nit, :concepto;
  SELECT ININ_CODPROY, ININ_CODCENT FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ INTO :proy, :cent;
  IF (MAPEO IN ('D', 'T')) THEN
  BEGIN
    c_art = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_art);
    c_iva = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_iva);
    c_con = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_con);
    c_ter = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :c_ter);
  END
  IF (MAPEO = 'T') THEN
  BEGIN
    K_BASE = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_BASE);
    K_IVA = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_IVA);
    K_CONSUMO = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_CONSUMO);
    K_CIERRE = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_CIERRE);
  END

  -- Inventory line: the article's account, the third party's, a constant, or none.
  IF (M_BASE <> 'N') THEN
  BEGIN
    cuenta = DECODE(M_BASE, 'A', c_art, 'T', c_ter, 'K', K_BASE);
    SELECT ERRORES FROM CONTABILIZACION_LINEA(:IDCNT, :item, :cuenta, :NIIF, :subtotal, 0, :nit, :proy, :cent,
           :concepto, 990, :ID, 'Inventario') INTO :e;
    ERRORES = ERRORES + e;
    item = item + 1;
  END
  IF (M_IVA <> 'N') THEN
  BEGIN
    cuenta = DECODE(M_IVA, 'A', c_iva, 'K', K_IVA);
    SELECT ERRORES FROM CONTABILIZACION_LINEA(:IDCNT, :item, :cuenta, :NIIF, :iva, 0, :nit, :proy, :cent,
           :concepto, 990, :ID, 'I.V.A.') INTO :e;
    ERRORES = ERRORES + e;
    item = item + 1;
  END
  IF (M_CONSUMO <> 'N') THEN
  BEGIN
    cuenta = DECODE(M_CONSUMO, 'A', c_con, 'K', K_CONSUMO);
    SELECT ERRORES FROM CONTABILIZACION_LINEA(:IDCNT, :item, :cuenta, :NIIF, :consumo, 0, :nit, :proy, :cent,
           :concepto, 990, :ID, 'Impoconsumo') INTO :e;
    ERRORES = ERRORES + e;
    item = item + 1;
  END
  -- Extra lines: a rate of the chosen base plus a fixed value, on the side the line names.
  FOR SELECT INIC_CUENTA, INIC_BASE, COALESCE(INIC_PORC, 0), COALESCE(INIC_VALOR, 0), INIC_DB
        FROM INTERFAZ_INVENTARIO_CTAS WHERE ININ_ID = :INTERFAZ ORDER BY INIC_ITEM
       INTO :cuenta, :i_base, :i_porc, :i_valor, :i_db DO
  BEGIN
    IF (MAPEO IN ('D', 'T')) THEN cuenta = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :cuenta);
    monto = DECODE(UPPER(i_base), 'IVA', iva, 'CONSUMO', consumo, 'TOTAL', total, subtotal) * i_porc / 100 + i_valor;
    SELECT ERRORES FROM CONTABILIZACION_LINEA(:IDCNT, :item, :cuenta, :NIIF, IIF(:i_db = 'S', :monto, 0),
           IIF(:i_db = 'S', 0, :monto), :nit, :proy, :cent, :concepto, 990, :ID, 'Cuenta adicional') INTO :e;
    ERRORES = ERRORES + e;
    item = item + 1;
  END
  IF (M_TOTAL <> 'N') THEN
  BEGIN
    cuenta = DECODE(M_TOTAL, 'T', c_ter, 'K', K_CIERRE);
    SELECT ERRORES FROM CONTABILIZACION_LINEA(:IDCNT, :item, :cuenta, :NIIF, 0, :total, :nit, :proy, :cent,
           :concepto, 990, :ID, 'Total') INTO :e;
    ERRORES = ERRORES + e;
  END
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
  DELETE FROM ERRORES WHERE ERRO_TIPODOC = 990 AND ERRO_IDDOC = :ID;
  DELETE FROM CONTABILIZACION WHERE CNTB_TIPOREF = 990 AND CNTB_IDREF = :ID;
  SELECT PREF_PRE, DEDO_NUMERO, DEDO_FECHA, TERC_NIT, DEDO_CONCEPTO FROM DEMO_DOCUMENTO WHERE DEDO_ID = :ID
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
      VALUES (990, :ID, 'INT', 'La interfaz ' || COALESCE(:INTERFAZ, 0) || ' no existe');
    ERRORES = 1;
    MOSTRAR = 'N';
    IDCNT = 0;
    SUSPEND;
    EXIT;
  END
  -- The voucher keeps the number it already had; a new one shows the prefix's next number.
  numcnt = (SELECT FIRST 1 ENCO_NUMERO FROM COMPROBANTE_ENCABEZADO
             WHERE ENCO_TIPOREF = 990 AND ENCO_IDREF = :ID AND TICO_COD = :tico AND PRCO_PREF = :prco);
  IF (numcnt IS NULL) THEN
    numcnt = (SELECT PREF_NUMERO FROM PREFIJOS_CONTA WHERE TICO_COD = :tico AND PRCO_PREF = :prco);
  IDCNT = GEN_ID(GEN_CONTABILIZACION, 1);
  INSERT INTO CONTABILIZACION (CNTB_ID, CNTB_TIPOREF, CNTB_IDREF, CNTB_PREFREF, CNTB_NUMREF, CNTB_FECHA,
         CNTB_TIPOCOMP, CNTB_PREFCNT, CNTB_NUMERO, CNTB_CONCEPTO, CNTB_REF, TERC_NIT)
  VALUES (:IDCNT, 990, :ID, :pref, :numero,
          LPAD(EXTRACT(YEAR FROM :fecha), 4, '0') || LPAD(EXTRACT(MONTH FROM :fecha), 2, '0')
            || LPAD(EXTRACT(DAY FROM :fecha), 2, '0'),
          :tico, :prco, :numcnt, :concepto, LEFT(:pref || :numero, 20), :nit);
  SELECT ERRORES FROM CONTABIL_DEMO_LINEAS(:ID, :INTERFAZ, :IDCNT, 'N', 'N', :m_base, :m_iva, :m_con, :m_tot,
         :k_base, :k_iva, :k_con, :k_cie) INTO :ERRORES;
  MOSTRAR = COALESCE(MOSTRAR, 'N');
  SUSPEND;
END^

-- NIIF posting of a demo document into the same pending posting: by equivalence of the local
-- accounts when the interface says so, else by the interface's NIIF definition.
CREATE PROCEDURE CONTABIL_DEMO_DOCUMENTO_NIIF (ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER)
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
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM CONTABILIZACION WHERE CNTB_ID = :IDCNT)) THEN EXIT;
  DELETE FROM CONTABILIZACION_DET WHERE CNTB_ID = :IDCNT AND CNDE_ITEM >= 100000;
  ERRORES = 0;
  IDCNT_OUT = IDCNT;
  SELECT ININ_CONFIRMAR, COALESCE(ININ_EQUIVALENCIA, 'N') FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ
    INTO :MOSTRAR, :equiv;
  IF (equiv = 'S') THEN
  BEGIN
    SELECT ININ_BASE, ININ_IVAV, ININ_CONSUMO, ININ_TOTAL, ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO, ININ_CTACIERRE
      FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ
      INTO :m_base, :m_iva, :m_con, :m_tot, :k_base, :k_iva, :k_con, :k_cie;
    UPDATE CONTABILIZACION SET CNTB_EQUIVAL = 'S' WHERE CNTB_ID = :IDCNT;
    SELECT ERRORES FROM CONTABIL_DEMO_LINEAS(:ID, :INTERFAZ, :IDCNT, 'S', 'T', :m_base, :m_iva, :m_con, :m_tot,
           :k_base, :k_iva, :k_con, :k_cie) INTO :ERRORES;
  END
  ELSE
  BEGIN
    SELECT ININ_BASE, ININ_IVAV, ININ_CONSUMO, ININ_TOTAL, ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO, ININ_CTACIERRE
      FROM INTERFAZ_INVENTARIO_NIIF WHERE ININ_ID = :INTERFAZ
      INTO :m_base, :m_iva, :m_con, :m_tot, :k_base, :k_iva, :k_con, :k_cie;
    IF (m_base IS NULL) THEN
    BEGIN
      INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
        VALUES (990, :ID, 'NIIF', 'La interfaz no tiene definición NIIF');
      ERRORES = 1;
    END
    ELSE
      SELECT ERRORES FROM CONTABIL_DEMO_LINEAS(:ID, :INTERFAZ, :IDCNT, 'S', 'D', :m_base, :m_iva, :m_con, :m_tot,
             :k_base, :k_iva, :k_con, :k_cie) INTO :ERRORES;
  END
  MOSTRAR = COALESCE(MOSTRAR, 'N');
  SUSPEND;
END^
SET TERM ; ^
