-- The stock ledger rows every stock document writes for its lines, and their removal: each kind
-- reads its own line into these, so the rows of every kind are written and taken out alike.

SET TERM ^ ;
-- Writes the ledger rows of one line of a stock document of type TIPO: one row per serial of
-- (TIPO, ID, SERIALES_ITEM) for articles with serials (none for SERIALES_ITEM null), the rest in
-- one row, none for an article without stock control or a quantity that is not positive; the lot
-- only for lot articles. SIGNO 1 enters, -1 leaves; COSTO null moves at the average (the cost
-- does not enter it). With DESTINO the line is a transfer: each row leaving BODEGA is followed by
-- its twin entering DESTINO at the average, under LOTE_DESTINO (LOTE when empty) and with VENCE.
CREATE PROCEDURE MUEVA_DOCUMENTO_ARTICULO (TIPO INTEGER, ID INTEGER, ITEM INTEGER, SERIALES_ITEM INTEGER,
  ARTI VARCHAR(20), BODEGA VARCHAR(10), LOTE VARCHAR(50), VENCE DATE, FECHA DATE, NIT VARCHAR(20),
  CANT NUMERIC(18,8), SIGNO INTEGER, COSTO NUMERIC(18,4), COSTON NUMERIC(18,4), DESTINO VARCHAR(10) = NULL,
  LOTE_DESTINO VARCHAR(50) = NULL)
AS
DECLARE clase CHAR(1);
DECLARE serial VARCHAR(50);
DECLARE seriales NUMERIC(18,8);
DECLARE afecta CHAR(1);
DECLARE vence_sale DATE;
BEGIN
  IF (ARTI IS NULL OR COALESCE(CANT, 0) <= 0) THEN EXIT;
  SELECT ARTI_EXIST FROM ARTICULO WHERE ARTI_COD = :ARTI INTO :clase;
  IF (COALESCE(clase, 'B') = 'N') THEN EXIT;
  IF (clase <> 'L') THEN
  BEGIN
    LOTE = '';
    LOTE_DESTINO = '';
  END
  LOTE = TRIM(COALESCE(LOTE, ''));
  LOTE_DESTINO = COALESCE(NULLIF(TRIM(COALESCE(LOTE_DESTINO, '')), ''), LOTE);
  vence_sale = IIF(DESTINO IS NULL, VENCE, NULL);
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
        VALUES (:ARTI, :BODEGA, :LOTE, :vence_sale, :serial, :FECHA, :TIPO, :ID, :ITEM, :NIT, :SIGNO, :COSTO, :COSTON,
                :afecta);
        IF (DESTINO IS NOT NULL) THEN
          INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_SERIAL, MVAR_FECHA, MVAR_TIPODOC,
                 MVAR_IDREF, MVAR_ITEM, MVAR_TERCERO, MVAR_CANT, MVAR_AFECTACOSTO)
          VALUES (:ARTI, :DESTINO, :LOTE_DESTINO, :VENCE, :serial, :FECHA, :TIPO, :ID, :ITEM, :NIT, 1, 'N');
        seriales = seriales + 1;
      END
    END
  IF (CANT - seriales > 0) THEN
  BEGIN
    INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF,
           MVAR_ITEM, MVAR_TERCERO, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF, MVAR_AFECTACOSTO)
    VALUES (:ARTI, :BODEGA, :LOTE, :vence_sale, :FECHA, :TIPO, :ID, :ITEM, :NIT, :SIGNO * (:CANT - :seriales), :COSTO,
            :COSTON, :afecta);
    IF (DESTINO IS NOT NULL) THEN
      INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF,
             MVAR_ITEM, MVAR_TERCERO, MVAR_CANT, MVAR_AFECTACOSTO)
      VALUES (:ARTI, :DESTINO, :LOTE_DESTINO, :VENCE, :FECHA, :TIPO, :ID, :ITEM, :NIT, :CANT - :seriales, 'N');
  END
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
