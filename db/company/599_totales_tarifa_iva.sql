-- VAT-code totals of a document's lines, shared by the print procedures: the base and VAT of
-- each VAT code '0' to '14', of the excluded codes (SUMAEX) and of the lines that carry VAT
-- (SUMAGR), and every line's base (SUBTOTAL). The print procedure names its lines table, the
-- document column and id, the lines' column stem, its base over the lines (D.) and its own
-- condition on them: fixed texts of the schema, never outside input. EXCLUIDOS_APARTE 'S': the
-- excluded codes' lines stay out of their code's sums. DIVISOR: the amounts of a document in
-- another currency are divided by it (NULL: as they stand); DIVISOR_REAL the same for a rate
-- kept in floating point. IVA_LINEA: a line's VAT when it is not the lines' own VAT column.

SET TERM ^ ;
CREATE PROCEDURE TOTALES_TARIFA_IVA (LINEAS VARCHAR(31), COLUMNA_ID VARCHAR(31), ID INTEGER, RAIZ VARCHAR(4),
  BASE VARCHAR(300), FILTRO VARCHAR(300), EXCLUIDOS_APARTE CHAR(1), DIVISOR NUMERIC(18,4), IVA_LINEA VARCHAR(300) = NULL,
  DIVISOR_REAL DOUBLE PRECISION = NULL)
RETURNS (SUBTOTAL NUMERIC(18,4), SUMAEX NUMERIC(18,4), SUMAGR NUMERIC(18,4), SUMA0 NUMERIC(18,4), SUMA1 NUMERIC(18,4),
  SUMA2 NUMERIC(18,4), SUMA3 NUMERIC(18,4), SUMA4 NUMERIC(18,4), SUMA5 NUMERIC(18,4), SUMA6 NUMERIC(18,4),
  SUMA7 NUMERIC(18,4), SUMA8 NUMERIC(18,4), SUMA9 NUMERIC(18,4), SUMA10 NUMERIC(18,4), SUMA11 NUMERIC(18,4),
  SUMA12 NUMERIC(18,4), SUMA13 NUMERIC(18,4), SUMA14 NUMERIC(18,4), IVA0 NUMERIC(18,4), IVA1 NUMERIC(18,4),
  IVA2 NUMERIC(18,4), IVA3 NUMERIC(18,4), IVA4 NUMERIC(18,4), IVA5 NUMERIC(18,4), IVA6 NUMERIC(18,4),
  IVA7 NUMERIC(18,4), IVA8 NUMERIC(18,4), IVA9 NUMERIC(18,4), IVA10 NUMERIC(18,4), IVA11 NUMERIC(18,4),
  IVA12 NUMERIC(18,4), IVA13 NUMERIC(18,4), IVA14 NUMERIC(18,4))
AS
DECLARE tiva VARCHAR(5);
DECLARE excluido CHAR(1);
DECLARE monto NUMERIC(18,4);
DECLARE iva NUMERIC(18,4);
DECLARE base_sql VARCHAR(400);
DECLARE iva_sql VARCHAR(100);
BEGIN
  SUBTOTAL = 0; SUMAEX = 0; SUMAGR = 0;
  SUMA0 = 0; SUMA1 = 0; SUMA2 = 0; SUMA3 = 0; SUMA4 = 0; SUMA5 = 0; SUMA6 = 0; SUMA7 = 0;
  SUMA8 = 0; SUMA9 = 0; SUMA10 = 0; SUMA11 = 0; SUMA12 = 0; SUMA13 = 0; SUMA14 = 0;
  IVA0 = 0; IVA1 = 0; IVA2 = 0; IVA3 = 0; IVA4 = 0; IVA5 = 0; IVA6 = 0; IVA7 = 0;
  IVA8 = 0; IVA9 = 0; IVA10 = 0; IVA11 = 0; IVA12 = 0; IVA13 = 0; IVA14 = 0;
  base_sql = 'SUM(' || BASE || ')';
  iva_sql = 'SUM(' || COALESCE(IVA_LINEA, 'D.' || RAIZ || '_IVAMONTO') || ')';
  IF (DIVISOR IS NOT NULL OR DIVISOR_REAL IS NOT NULL) THEN
  BEGIN
    base_sql = 'CAST(' || base_sql || IIF(DIVISOR IS NULL, ' / MAX(P.R)', ' / MAX(P.F)') || ' AS NUMERIC(18,4))';
    iva_sql = 'CAST(' || iva_sql || IIF(DIVISOR IS NULL, ' / MAX(P.R)', ' / MAX(P.F)') || ' AS NUMERIC(18,4))';
  END
  -- One statement per print, grouped by code.
  FOR EXECUTE STATEMENT ('SELECT D.' || RAIZ || '_TIVA, COALESCE(T.TAIV_EXCLUIDO, ''N''), ' || base_sql || ', ' || iva_sql
        || ' FROM (SELECT CAST(? AS NUMERIC(18,4)) F, CAST(? AS DOUBLE PRECISION) R, CAST(? AS INTEGER) I FROM RDB$DATABASE) P JOIN '
        || LINEAS
        || ' D ON D.' || COLUMNA_ID || ' = P.I LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = D.' || RAIZ || '_TIVA'
        || COALESCE(' WHERE ' || FILTRO, '') || ' GROUP BY 1, 2') (:DIVISOR, :DIVISOR_REAL, :ID)
      INTO :tiva, :excluido, :monto, :iva DO
  BEGIN
    SUBTOTAL = SUBTOTAL + monto;
    IF (excluido = 'S') THEN SUMAEX = SUMAEX + monto;
    ELSE IF (iva <> 0) THEN SUMAGR = SUMAGR + monto;
    IF (excluido = 'S' AND EXCLUIDOS_APARTE = 'S') THEN tiva = NULL;
    IF (tiva = '0') THEN BEGIN SUMA0 = SUMA0 + monto; IVA0 = IVA0 + iva; END
    ELSE IF (tiva = '1') THEN BEGIN SUMA1 = SUMA1 + monto; IVA1 = IVA1 + iva; END
    ELSE IF (tiva = '2') THEN BEGIN SUMA2 = SUMA2 + monto; IVA2 = IVA2 + iva; END
    ELSE IF (tiva = '3') THEN BEGIN SUMA3 = SUMA3 + monto; IVA3 = IVA3 + iva; END
    ELSE IF (tiva = '4') THEN BEGIN SUMA4 = SUMA4 + monto; IVA4 = IVA4 + iva; END
    ELSE IF (tiva = '5') THEN BEGIN SUMA5 = SUMA5 + monto; IVA5 = IVA5 + iva; END
    ELSE IF (tiva = '6') THEN BEGIN SUMA6 = SUMA6 + monto; IVA6 = IVA6 + iva; END
    ELSE IF (tiva = '7') THEN BEGIN SUMA7 = SUMA7 + monto; IVA7 = IVA7 + iva; END
    ELSE IF (tiva = '8') THEN BEGIN SUMA8 = SUMA8 + monto; IVA8 = IVA8 + iva; END
    ELSE IF (tiva = '9') THEN BEGIN SUMA9 = SUMA9 + monto; IVA9 = IVA9 + iva; END
    ELSE IF (tiva = '10') THEN BEGIN SUMA10 = SUMA10 + monto; IVA10 = IVA10 + iva; END
    ELSE IF (tiva = '11') THEN BEGIN SUMA11 = SUMA11 + monto; IVA11 = IVA11 + iva; END
    ELSE IF (tiva = '12') THEN BEGIN SUMA12 = SUMA12 + monto; IVA12 = IVA12 + iva; END
    ELSE IF (tiva = '13') THEN BEGIN SUMA13 = SUMA13 + monto; IVA13 = IVA13 + iva; END
    ELSE IF (tiva = '14') THEN BEGIN SUMA14 = SUMA14 + monto; IVA14 = IVA14 + iva; END
  END
  SUSPEND;
END^
SET TERM ; ^
