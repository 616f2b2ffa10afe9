-- The stock ledger rows every stock document writes for its lines, and their removal: each kind
-- reads its own line into these, so the rows of every kind are written and taken out alike.

SET TERM ^ ;
-- Writes the ledger rows of one line of a stock document of type TIPO: one row per serial of
-- (TIPO, ID, SERIALES_ITEM) for articles with serials, the rest in one row, none for an article
-- without stock control or a quantity that is not positive; the lot only for lot articles.
-- SIGNO 1 enters, -1 leaves; COSTO null moves at the average (the cost does not enter it).
CREATE PROCEDURE MUEVA_DOCUMENTO_ARTICULO (TIPO INTEGER, ID INTEGER, ITEM INTEGER, SERIALES_ITEM INTEGER,
  ARTI VARCHAR(20), BODEGA VARCHAR(10), LOTE VARCHAR(50), VENCE DATE, FECHA DATE, NIT VARCHAR(20),
  CANT NUMERIC(18,8), SIGNO INTEGER, COSTO NUMERIC(18,4), COSTON NUMERIC(18,4))
AS
DECLARE clase CHAR(1);
DECLARE serial VARCHAR(50);
DECLARE seriales NUMERIC(18,8);
DECLARE afecta CHAR(1);
BEGIN
  IF (ARTI IS NULL OR COALESCE(CANT, 0) <= 0) THEN EXIT;
  SELECT ARTI_EXIST FROM ARTICULO WHERE ARTI_COD = :ARTI INTO :clase;
  IF (COALESCE(clase, 'B') = 'N') THEN EXIT;
  IF (clase <> 'L') THEN LOTE = '';
  LOTE = TRIM(COALESCE(LOTE, ''));
  afecta = IIF(SIGNO > 0 AND COSTO IS NOT NULL, 'S', 'N');
  IF (afecta = 'N') THEN
  BEGIN
    COSTO = NULL;
    COSTON = NULL;
  END
  FECHA = COALESCE(FECHA, CURRENT_DATE);
  seriales = 0;
  IF (clase = 'S') THEN
    FOR SELECT TRIM(SEDO_SERIAL) FROM SERIALES_DOCUMENTO
         WHERE TIDO_COD = :TIPO AND SEDO_IDDOC = :ID AND SEDO_ITEM = :SERIALES_ITEM
           AND COALESCE(TRIM(SEDO_SERIAL), '') <> '' ORDER BY SEDO_CONS INTO :serial DO
    BEGIN
      IF (seriales + 1 <= CANT) THEN
      BEGIN
        INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_SERIAL, MVAR_FECHA, MVAR_TIPODOC,
               MVAR_IDREF, MVAR_ITEM, MVAR_TERCERO, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF, MVAR_AFECTACOSTO)
        VALUES (:ARTI, :BODEGA, :LOTE, :VENCE, :serial, :FECHA, :TIPO, :ID, :ITEM, :NIT, :SIGNO, :COSTO, :COSTON, :afecta);
        seriales = seriales + 1;
      END
    END
  IF (CANT - seriales > 0) THEN
    INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF,
           MVAR_ITEM, MVAR_TERCERO, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF, MVAR_AFECTACOSTO)
    VALUES (:ARTI, :BODEGA, :LOTE, :VENCE, :FECHA, :TIPO, :ID, :ITEM, :NIT, :SIGNO * (:CANT - :seriales), :COSTO, :COSTON,
            :afecta);
END^

-- Takes out the ledger rows of a document of type TIPO: those of line ITEM, or all (ITEM null).
CREATE PROCEDURE QUITE_MOVIMIENTO (TIPO INTEGER, ID INTEGER, ITEM INTEGER)
AS
BEGIN
  IF (ITEM IS NULL) THEN
    DELETE FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = :TIPO AND MVAR_IDREF = :ID;
  ELSE
    DELETE FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = :TIPO AND MVAR_IDREF = :ID AND MVAR_ITEM = :ITEM;
END^
SET TERM ; ^
