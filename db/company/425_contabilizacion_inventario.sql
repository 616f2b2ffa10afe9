-- Shared steps of the stock documents' posting procedures CONTABIL_<documento> and their NIIF
-- twins: the pending posting's header, the interface's modes and accounts of each book, the
-- extra and total lines and the writing of the lines. A document brings its header columns and
-- gathers its amounts by account in CONTABILIZACION_CTAS.

-- Amounts of one posting by account, gathered before they are written. Rows with the same
-- ORDEN, LINEA and CUENTA become one line; ORDEN 4 holds the extra lines and 5 the total.
CREATE GLOBAL TEMPORARY TABLE CONTABILIZACION_CTAS (
  ORDEN    INTEGER NOT NULL,
  LINEA    INTEGER DEFAULT 0 NOT NULL,
  CUENTA   VARCHAR(20) NOT NULL,
  RENGLON  VARCHAR(30),
  DEBITO   NUMERIC(15,2) DEFAULT 0,
  CREDITO  NUMERIC(15,2) DEFAULT 0
) ON COMMIT DELETE ROWS;

SET TERM ^ ;
-- Start of a posting step of a document posted through its own interface: the local step
-- (NIIF 'N') drops the document's errors (under TIPO_ERRORES, else its type) and pending posting;
-- the NIIF step (NIIF 'S') the NIIF lines of the pending posting IDCNT_NIIF, and gives no row
-- when that is not the document's. A missing document (PREF empty) gives no row after the
-- clean-up. A missing interface (TICO null) or an annulled document records its error (the
-- annulment in TEXTO_ANULADO when the kind words it its own way) and stops (SIGUE 0); TICO ''
-- when there is no interface to check (the kind names its voucher, or its local step checked it).
-- ERRORES_NIIF 'S': the NIIF step keeps its errors under a type of its own, and clears them.
CREATE PROCEDURE CONTABILIZACION_PREPARE (TIPODOC INTEGER, ID INTEGER, INTERFAZ INTEGER, IDCNT_NIIF INTEGER,
  NIIF CHAR(1), TICO VARCHAR(3), ANULADO CHAR(1), PREF VARCHAR(10), NUMERO VARCHAR(20),
  TIPO_ERRORES INTEGER = NULL, TEXTO_ANULADO VARCHAR(200) = NULL, ERRORES_NIIF CHAR(1) = 'N')
RETURNS (SIGUE SMALLINT, ERRORES INTEGER, IDCNT INTEGER)
AS
BEGIN
  TIPO_ERRORES = COALESCE(TIPO_ERRORES, TIPODOC);
  IF (NIIF = 'S') THEN
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM CONTABILIZACION WHERE CNTB_ID = :IDCNT_NIIF AND CNTB_TIPOREF = :TIPODOC
                     AND CNTB_IDREF = :ID)) THEN
      EXIT;
    IF (ERRORES_NIIF = 'S') THEN DELETE FROM ERRORES WHERE ERRO_TIPODOC = :TIPO_ERRORES AND ERRO_IDDOC = :ID;
    DELETE FROM CONTABILIZACION_DET WHERE CNTB_ID = :IDCNT_NIIF AND CNDE_ITEM >= 100000;
    IDCNT = IDCNT_NIIF;
  END
  ELSE
  BEGIN
    DELETE FROM ERRORES WHERE ERRO_TIPODOC = :TIPO_ERRORES AND ERRO_IDDOC = :ID;
    DELETE FROM CONTABILIZACION WHERE CNTB_TIPOREF = :TIPODOC AND CNTB_IDREF = :ID;
    IDCNT = 0;
  END
  DELETE FROM CONTABILIZACION_CTAS;
  IF (PREF IS NULL) THEN EXIT;
  ERRORES = 0;
  SIGUE = 1;
  IF (TICO IS NULL) THEN
  BEGIN
    INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
      VALUES (:TIPO_ERRORES, :ID, 'INT', 'La interfaz ' || COALESCE(:INTERFAZ, 0) || ' no existe');
    ERRORES = 1;
    SIGUE = 0;
  END
  ELSE IF (COALESCE(ANULADO, 'N') = 'S') THEN
  BEGIN
    INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
      VALUES (:TIPO_ERRORES, :ID, 'ANU', COALESCE(:TEXTO_ANULADO, 'El documento ' || :PREF || COALESCE(:NUMERO, '') || ' está anulado'));
    ERRORES = 1;
    SIGUE = 0;
  END
  SUSPEND;
END^

-- Header of a new pending posting of a document whose voucher type and prefix its own interface
-- gives: the voucher keeps the number it already had, a new one shows the prefix's next number.
CREATE PROCEDURE CONTABILIZACION_CABECERA (TIPODOC INTEGER, ID INTEGER, PREF VARCHAR(10), NUMERO VARCHAR(20),
  FECHA DATE, NIT VARCHAR(21), CONCEPTO VARCHAR(60), TICO VARCHAR(3), PRCO VARCHAR(4))
RETURNS (IDCNT INTEGER)
AS
DECLARE numcnt VARCHAR(6);
BEGIN
  numcnt = (SELECT FIRST 1 ENCO_NUMERO FROM COMPROBANTE_ENCABEZADO
             WHERE ENCO_TIPOREF = :TIPODOC AND ENCO_IDREF = :ID AND TICO_COD = :TICO AND PRCO_PREF = :PRCO);
  IF (numcnt IS NULL) THEN
    numcnt = (SELECT PREF_NUMERO FROM PREFIJOS_CONTA WHERE TICO_COD = :TICO AND PRCO_PREF = :PRCO);
  IDCNT = GEN_ID(GEN_CONTABILIZACION, 1);
  INSERT INTO CONTABILIZACION (CNTB_ID, CNTB_TIPOREF, CNTB_IDREF, CNTB_PREFREF, CNTB_NUMREF, CNTB_FECHA,
         CNTB_TIPOCOMP, CNTB_PREFCNT, CNTB_NUMERO, CNTB_CONCEPTO, CNTB_REF, TERC_NIT)
  VALUES (:IDCNT, :TIPODOC, :ID, LEFT(:PREF, 4), LEFT(COALESCE(:NUMERO, ''), 10),
          LPAD(EXTRACT(YEAR FROM :FECHA), 4, '0') || LPAD(EXTRACT(MONTH FROM :FECHA), 2, '0')
            || LPAD(EXTRACT(DAY FROM :FECHA), 2, '0'),
          :TICO, :PRCO, :numcnt, :CONCEPTO, LEFT(:PREF || COALESCE(:NUMERO, ''), 20), :NIT);
  SUSPEND;
END^

-- Writes the amounts gathered in CONTABILIZACION_CTAS, one line per ORDEN, CUENTA and LINEA with
-- an amount, as lines of the book (NIIF: items from 100001, each account through its NIIF
-- equivalent unless LINEA 1 says it is a NIIF account already), and empties the table. ITEM: the
-- item the book's next line takes.
CREATE PROCEDURE CONTABILIZACION_ESCRIBA_CTAS (TIPODOC INTEGER, ID INTEGER, IDCNT INTEGER, NIIF CHAR(1),
  TERCERO VARCHAR(21), PROYECTO VARCHAR(4), CENTRO VARCHAR(4), CONCEPTO VARCHAR(60))
RETURNS (ERRORES INTEGER, ITEM INTEGER)
AS
DECLARE e INTEGER;
DECLARE propia INTEGER;
DECLARE cuenta VARCHAR(20);
DECLARE renglon VARCHAR(30);
DECLARE debito NUMERIC(15,2);
DECLARE credito NUMERIC(15,2);
BEGIN
  ERRORES = 0;
  ITEM = IIF(NIIF = 'S', 100001, 1);
  FOR SELECT CUENTA, LINEA, MIN(RENGLON), SUM(COALESCE(DEBITO, 0)), SUM(COALESCE(CREDITO, 0)) FROM CONTABILIZACION_CTAS
       GROUP BY ORDEN, CUENTA, LINEA ORDER BY ORDEN, CUENTA
      INTO :cuenta, :propia, :renglon, :debito, :credito DO
  BEGIN
    IF (debito <> 0 OR credito <> 0) THEN
    BEGIN
      IF (NIIF = 'S' AND propia = 0 AND cuenta <> '') THEN
        cuenta = COALESCE((SELECT NULLIF(CUEN_EQNIIF, '') FROM CUENTAS WHERE CUEN_COD = :cuenta), :cuenta);
      SELECT ERRORES FROM CONTABILIZACION_LINEA(:IDCNT, :ITEM, :cuenta, :NIIF, :debito, :credito, :TERCERO, :PROYECTO,
             :CENTRO, :CONCEPTO, :TIPODOC, :ID, :renglon) INTO :e;
      ERRORES = ERRORES + e;
      ITEM = ITEM + 1;
    END
  END
  DELETE FROM CONTABILIZACION_CTAS;
  SUSPEND;
END^

-- Closing of one book of a pending posting, on the balance of what CONTABILIZACION_CTAS gathers
-- plus what the book already has written. With CUENTA the balance goes to that account as one
-- more gathered amount (LADO 'C': credited, debits less credits; 'D': debited, credits less
-- debits) in ORDEN/LINEA under RENGLON; without it, a book that does not balance records the
-- error CODIGO with TEXTO (ERRORES 1).
CREATE PROCEDURE CONTABILIZACION_CIERRE (TIPODOC INTEGER, ID INTEGER, IDCNT INTEGER, NIIF CHAR(1),
  CODIGO VARCHAR(20), TEXTO VARCHAR(200), CUENTA VARCHAR(20) = NULL, LADO CHAR(1) = 'C', ORDEN INTEGER = 0,
  LINEA INTEGER = 0, RENGLON VARCHAR(30) = NULL)
RETURNS (ERRORES INTEGER)
AS
DECLARE saldo NUMERIC(15,2);
BEGIN
  ERRORES = 0;
  saldo = (SELECT COALESCE(SUM(COALESCE(DEBITO, 0) - COALESCE(CREDITO, 0)), 0) FROM CONTABILIZACION_CTAS)
        + (SELECT COALESCE(SUM(CNDE_DEBITOS - CNDE_CREDITOS), 0) FROM CONTABILIZACION_DET
            WHERE CNTB_ID = :IDCNT AND CNDE_ITEM >= IIF(:NIIF = 'S', 100000, 0)
              AND CNDE_ITEM < IIF(:NIIF = 'S', 1000000000, 100000));
  IF (CUENTA IS NOT NULL) THEN
  BEGIN
    IF (LADO = 'D') THEN
      INSERT INTO CONTABILIZACION_CTAS (ORDEN, LINEA, CUENTA, RENGLON, DEBITO) VALUES (:ORDEN, :LINEA, :CUENTA, :RENGLON, -:saldo);
    ELSE
      INSERT INTO CONTABILIZACION_CTAS (ORDEN, LINEA, CUENTA, RENGLON, CREDITO) VALUES (:ORDEN, :LINEA, :CUENTA, :RENGLON, :saldo);
  END
  ELSE IF (saldo <> 0) THEN
  BEGIN
    INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA) VALUES (:TIPODOC, :ID, :CODIGO, :TEXTO);
    ERRORES = 1;
  END
  SUSPEND;
END^
-- Modes and constant accounts of one book. Local book: the interface as it is, MAPEO 'N'. NIIF
-- book: by equivalence ('T', the constants through CUEN_EQNIIF) when the interface says so,
-- else the interface's NIIF definition ('D'). Also the interface's project and centre.
CREATE PROCEDURE CONTABILIZACION_MODOS (INTERFAZ INTEGER, NIIF CHAR(1))
RETURNS (MAPEO CHAR(1), M_BASE CHAR(1), M_IVA CHAR(1), M_CONSUMO CHAR(1), M_TOTAL CHAR(1),
  K_BASE VARCHAR(20), K_IVA VARCHAR(20), K_CONSUMO VARCHAR(20), K_CIERRE VARCHAR(20),
  PROYECTO VARCHAR(4), CENTRO VARCHAR(4), MODO_CENTRO CHAR(1))
AS
DECLARE equiv CHAR(1);
BEGIN
  SELECT ININ_CODPROY, ININ_CODCENT, ININ_CENTRO, ININ_EQUIVALENCIA FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ
    INTO :PROYECTO, :CENTRO, :MODO_CENTRO, :equiv;
  MAPEO = IIF(NIIF = 'S', IIF(equiv = 'S', 'T', 'D'), 'N');
  IF (MAPEO = 'D') THEN
    SELECT ININ_BASE, ININ_IVAV, ININ_CONSUMO, ININ_TOTAL, ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO, ININ_CTACIERRE
      FROM INTERFAZ_INVENTARIO_NIIF WHERE ININ_ID = :INTERFAZ
      INTO :M_BASE, :M_IVA, :M_CONSUMO, :M_TOTAL, :K_BASE, :K_IVA, :K_CONSUMO, :K_CIERRE;
  ELSE
    SELECT ININ_BASE, ININ_IVAV, ININ_CONSUMO, ININ_TOTAL, ININ_CTABASE, ININ_CTAIVA, ININ_CTACONSUMO, ININ_CTACIERRE
      FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ
      INTO :M_BASE, :M_IVA, :M_CONSUMO, :M_TOTAL, :K_BASE, :K_IVA, :K_CONSUMO, :K_CIERRE;
  IF (MAPEO = 'T') THEN
  BEGIN
    K_BASE = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_BASE);
    K_IVA = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_IVA);
    K_CONSUMO = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_CONSUMO);
    K_CIERRE = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :K_CIERRE);
  END
  SUSPEND;
END^

-- Start of a local posting of a document posted through the inventory interface, after the
-- document's own CONTABILIZACION_PREPARE gave SIGUE and ERRORES_PREPARE: the header with the
-- interface's voucher type and prefix. No row when the document is missing (SIGUE null); IDCNT 0
-- and the preparation's error when it refused the document.
CREATE PROCEDURE CONTABILIZACION_INICIO (TIPODOC INTEGER, ID INTEGER, INTERFAZ INTEGER, SIGUE SMALLINT,
  ERRORES_PREPARE INTEGER, PREF VARCHAR(10), NUMERO VARCHAR(20), FECHA DATE, NIT VARCHAR(20), CONCEPTO VARCHAR(60))
RETURNS (ERRORES INTEGER, MOSTRAR CHAR(1), IDCNT INTEGER)
AS
DECLARE tico VARCHAR(3);
DECLARE prco VARCHAR(4);
BEGIN
  IF (SIGUE IS NULL) THEN EXIT;
  ERRORES = ERRORES_PREPARE;
  IDCNT = 0;
  IF (SIGUE = 0) THEN
  BEGIN
    MOSTRAR = 'N';
    SUSPEND;
    EXIT;
  END
  SELECT TICO_COD, PRCO_PREF, ININ_CONFIRMAR FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ
    INTO :tico, :prco, :MOSTRAR;
  SELECT IDCNT FROM CONTABILIZACION_CABECERA(:TIPODOC, :ID, :PREF, :NUMERO, :FECHA, :NIT, :CONCEPTO, :tico, :prco)
    INTO :IDCNT;
  MOSTRAR = COALESCE(MOSTRAR, 'N');
  SUSPEND;
END^

-- Start of the NIIF step on the pending posting IDCNT of the document, after its own
-- CONTABILIZACION_PREPARE (its NIIF lines dropped; the interface was checked by the local step)
-- gave SIGUE and ERRORES_PREPARE: the mark of a posting by equivalence. No row when IDCNT is not
-- the document's pending posting (SIGUE null); ERRORES 1 when the interface has no NIIF definition.
CREATE PROCEDURE CONTABILIZACION_NIIF_INICIO (TIPODOC INTEGER, ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER,
  SIGUE SMALLINT, ERRORES_PREPARE INTEGER)
RETURNS (ERRORES INTEGER, MOSTRAR CHAR(1), IDCNT_OUT INTEGER)
AS
DECLARE mapeo CHAR(1);
DECLARE m_base CHAR(1);
BEGIN
  IF (SIGUE IS NULL) THEN EXIT;
  ERRORES = ERRORES_PREPARE;
  IDCNT_OUT = IDCNT;
  MOSTRAR = (SELECT COALESCE(ININ_CONFIRMAR, 'N') FROM INTERFAZ_INVENTARIO WHERE ININ_ID = :INTERFAZ);
  MOSTRAR = COALESCE(MOSTRAR, 'N');
  SELECT MAPEO, M_BASE FROM CONTABILIZACION_MODOS(:INTERFAZ, 'S') INTO :mapeo, :m_base;
  IF (mapeo = 'T') THEN
    UPDATE CONTABILIZACION SET CNTB_EQUIVAL = 'S' WHERE CNTB_ID = :IDCNT;
  IF (m_base IS NULL) THEN
  BEGIN
    INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
      VALUES (:TIPODOC, :ID, 'NIIF', 'La interfaz no tiene definición NIIF');
    ERRORES = 1;
  END
  SUSPEND;
END^

-- Adds the extra lines (a rate of the chosen sum plus a fixed value, on the side the line
-- names) and the total, credited to CTA_TOTAL, then writes the gathered amounts as lines of the
-- book (NIIF items from 100001) and empties CONTABILIZACION_CTAS. SEPARAR 'S': every extra line
-- on its own and lines without amount keep their item number; 'N': zero amounts are left out.
CREATE PROCEDURE CONTABILIZACION_ESCRIBA (TIPODOC INTEGER, ID INTEGER, INTERFAZ INTEGER, IDCNT INTEGER,
  NIIF CHAR(1), MAPEO CHAR(1), SEPARAR CHAR(1), TERCERO VARCHAR(20), PROYECTO VARCHAR(4), CENTRO VARCHAR(4),
  CONCEPTO VARCHAR(60), S_BASE NUMERIC(15,2), S_IVA NUMERIC(15,2), S_CONSUMO NUMERIC(15,2), S_TOTAL NUMERIC(15,2),
  M_TOTAL CHAR(1), CTA_TOTAL VARCHAR(20))
RETURNS (ERRORES INTEGER)
AS
DECLARE item INTEGER;
DECLARE e INTEGER;
DECLARE cuenta VARCHAR(20);
DECLARE renglon VARCHAR(30);
DECLARE debito NUMERIC(15,2);
DECLARE credito NUMERIC(15,2);
DECLARE i_item INTEGER;
DECLARE i_base VARCHAR(10);
DECLARE i_porc NUMERIC(15,4);
DECLARE i_valor NUMERIC(15,2);
DECLARE i_db CHAR(1);
DECLARE monto NUMERIC(15,2);
BEGIN
  ERRORES = 0;
  item = IIF(NIIF = 'S', 100001, 1);
  FOR SELECT INIC_ITEM, INIC_CUENTA, INIC_BASE, COALESCE(INIC_PORC, 0), COALESCE(INIC_VALOR, 0), INIC_DB
        FROM INTERFAZ_INVENTARIO_CTAS WHERE ININ_ID = :INTERFAZ ORDER BY INIC_ITEM
       INTO :i_item, :cuenta, :i_base, :i_porc, :i_valor, :i_db DO
  BEGIN
    IF (MAPEO IN ('D', 'T')) THEN cuenta = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :cuenta);
    monto = DECODE(UPPER(i_base), 'IVA', S_IVA, 'CONSUMO', S_CONSUMO, 'TOTAL', S_TOTAL, S_BASE) * i_porc / 100 + i_valor;
    IF (monto <> 0 OR SEPARAR = 'S') THEN
      INSERT INTO CONTABILIZACION_CTAS (ORDEN, LINEA, CUENTA, RENGLON, DEBITO, CREDITO)
      VALUES (4, IIF(:SEPARAR = 'S', :i_item, 0), COALESCE(:cuenta, ''), 'Cuenta adicional',
              IIF(:i_db = 'S', :monto, 0), IIF(:i_db = 'S', 0, :monto));
  END
  IF (M_TOTAL <> 'N' AND (S_TOTAL <> 0 OR SEPARAR = 'S')) THEN
    INSERT INTO CONTABILIZACION_CTAS (ORDEN, CUENTA, RENGLON, CREDITO)
    VALUES (5, COALESCE(:CTA_TOTAL, ''), 'Total', :S_TOTAL);

  FOR SELECT CUENTA, MIN(RENGLON), SUM(DEBITO), SUM(CREDITO) FROM CONTABILIZACION_CTAS
       GROUP BY ORDEN, LINEA, CUENTA ORDER BY ORDEN, LINEA, CUENTA
      INTO :cuenta, :renglon, :debito, :credito DO
  BEGIN
    SELECT ERRORES FROM CONTABILIZACION_LINEA(:IDCNT, :item, :cuenta, :NIIF, :debito, :credito, :TERCERO, :PROYECTO,
           :CENTRO, :CONCEPTO, :TIPODOC, :ID, :renglon) INTO :e;
    ERRORES = ERRORES + e;
    item = item + 1;
  END
  DELETE FROM CONTABILIZACION_CTAS;
  SUSPEND;
END^

-- One line's inventory step, gathered in CONTABILIZACION_CTAS: on the NIIF book the article's
-- accounts go through their NIIF equivalence; the inventory account is the article's (M_INV 'A')
-- or K_INV ('K'), the counterpart the article's cost account (M_CONTRA 'A', K_CONTRA without
-- one) or K_CONTRA. LADO: 'D' inventory debited, 'C' credited. PAREJA 'S': both lines together,
-- when the inventory side is written; 'N': the counterpart on its own mode (M_CONTRA 'N' none).
-- VUELTA 'S': a negative value turns both sides and adds DESVIO to both orders.
CREATE PROCEDURE CONTABILIZACION_LINEA_INV (MAPEO CHAR(1), VALOR NUMERIC(15,2), C_INV VARCHAR(20),
  C_COS VARCHAR(20), M_INV CHAR(1), K_INV VARCHAR(20), M_CONTRA CHAR(1), K_CONTRA VARCHAR(20), LADO CHAR(1),
  PAREJA CHAR(1), VUELTA CHAR(1), DESVIO INTEGER, ORDEN_INV INTEGER, ORDEN_CONTRA INTEGER,
  RENGLON_INV VARCHAR(30), RENGLON_CONTRA VARCHAR(30))
AS
DECLARE inventario VARCHAR(20);
DECLARE contra VARCHAR(20);
DECLARE monto NUMERIC(15,2);
DECLARE debe CHAR(1);
DECLARE desplaza INTEGER;
BEGIN
  IF (MAPEO IN ('D', 'T')) THEN
  BEGIN
    C_INV = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :C_INV);
    IF (C_COS IS NOT NULL) THEN C_COS = (SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = :C_COS);
  END
  IF (COALESCE(VALOR, 0) = 0 OR PAREJA = 'S' AND COALESCE(M_INV, 'N') = 'N') THEN EXIT;
  monto = VALOR;
  debe = LADO;
  desplaza = 0;
  IF (VUELTA = 'S' AND VALOR < 0) THEN
  BEGIN
    monto = -VALOR;
    debe = IIF(LADO = 'D', 'C', 'D');
    desplaza = DESVIO;
  END
  inventario = COALESCE(DECODE(:M_INV, 'A', :C_INV, 'K', :K_INV), '');
  contra = COALESCE(DECODE(:M_CONTRA, 'A', COALESCE(:C_COS, :K_CONTRA), :K_CONTRA), '');
  IF (M_INV <> 'N') THEN
    INSERT INTO CONTABILIZACION_CTAS (ORDEN, CUENTA, RENGLON, DEBITO, CREDITO)
    VALUES (:ORDEN_INV + :desplaza, :inventario, :RENGLON_INV, IIF(:debe = 'D', :monto, 0), IIF(:debe = 'D', 0, :monto));
  IF (PAREJA = 'S' OR M_CONTRA <> 'N') THEN
    INSERT INTO CONTABILIZACION_CTAS (ORDEN, CUENTA, RENGLON, DEBITO, CREDITO)
    VALUES (:ORDEN_CONTRA + :desplaza, :contra, :RENGLON_CONTRA, IIF(:debe = 'D', 0, :monto), IIF(:debe = 'D', :monto, 0));
END^
SET TERM ; ^

