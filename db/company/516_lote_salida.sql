-- The balance of one lot at a date, which an exit line checks before the lot leaves.

SET TERM ^ ;
-- Balance (base units) of lot LOTE of ARTI in BODEGA at the end of FECHA: today's balance less
-- the movements dated after it.
CREATE PROCEDURE SALDO_LOTE_FECHA (ARTI VARCHAR(20), BODEGA VARCHAR(10), LOTE VARCHAR(30), FECHA DATE)
RETURNS (SALDO NUMERIC(18,4))
AS
DECLARE DESPUES NUMERIC(18,8);
BEGIN
  SELECT COALESCE(SUM(LOTE_SALDO), 0) FROM LOTES WHERE ARTI_COD = :ARTI AND BODE_COD = :BODEGA AND LOTE_NRO = :LOTE
    INTO :SALDO;
  SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO
   WHERE ARTI_COD = :ARTI AND BODE_COD = :BODEGA AND LOTE_NRO = :LOTE AND MVAR_FECHA > :FECHA
    INTO :DESPUES;
  SALDO = SALDO - DESPUES;
  SUSPEND;
END^
SET TERM ; ^

-- The expiry of a line's lot ("Vence Lote"), kept with the line for its print and for the entry
-- copy of the exit in another company.
ALTER TABLE SALIDAS_DETALLE ADD LOTE_VENCE DATE;
