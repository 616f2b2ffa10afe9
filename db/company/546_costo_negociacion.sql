-- The negotiated cost a document reads: the average over the suppliers' catalogue up to the
-- date, unless a live cost change of that date or earlier set a new negotiation cost for the
-- article and no supplier price is dated after it; then the cost change's (without taxes when
-- it was typed with them). The most recent supplier price stays the last negotiated cost.

SET TERM ^ ;
ALTER PROCEDURE COSTO_NEG_PROMEDIO_Y_ULTIMO (ARTI VARCHAR(20), FECHA DATE)
RETURNS (COSTOP NUMERIC(18,4), UCOSTO NUMERIC(18,4))
AS
DECLARE cambio DATE;
DECLARE nuevo NUMERIC(15,2);
DECLARE imptos CHAR(1);
BEGIN
  SELECT COALESCE(AVG(PVAR_COSTO / COALESCE(NULLIF(PVAR_FACTOR, 0), 1)), 0) FROM PROVEEDOR_ARTICULO
   WHERE ARTI_COD = :ARTI AND COALESCE(PVAR_COSTO, 0) > 0 AND (PVAR_FECHA IS NULL OR PVAR_FECHA <= :FECHA)
    INTO :COSTOP;
  UCOSTO = 0;
  SELECT FIRST 1 PVAR_COSTO / COALESCE(NULLIF(PVAR_FACTOR, 0), 1) FROM PROVEEDOR_ARTICULO
   WHERE ARTI_COD = :ARTI AND COALESCE(PVAR_COSTO, 0) > 0 AND (PVAR_FECHA IS NULL OR PVAR_FECHA <= :FECHA)
   ORDER BY PVAR_FECHA DESC NULLS LAST
    INTO :UCOSTO;
  -- The article's cost-change lines first, each change by its key (not every change per article).
  SELECT FIRST 1 C.CACO_FECHA, D.CACD_COSTONEGN, C.CACO_IMPTOS
    FROM CAMBIO_COSTOS_DET D JOIN CAMBIO_COSTO C ON C.CACO_ID = D.CACO_ID + 0
   WHERE D.ARTI_COD = :ARTI AND C.CACO_ID <> 0 AND C.CACO_ANULADO = 'N' AND COALESCE(D.CACD_ANULADO, 'N') = 'N'
     AND C.CACO_FECHA <= :FECHA AND COALESCE(D.CACD_COSTONEGN, 0) <> COALESCE(D.CACD_COSTONEGA, 0)
   ORDER BY C.CACO_FECHA DESC, C.CACO_ID DESC, D.CACO_ITEM DESC
    INTO :cambio, :nuevo, :imptos;
  IF (cambio IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PROVEEDOR_ARTICULO WHERE ARTI_COD = :ARTI
        AND COALESCE(PVAR_COSTO, 0) > 0 AND PVAR_FECHA > :cambio AND PVAR_FECHA <= :FECHA)) THEN
    SELECT NETO FROM COSTO_SIN_IMPUESTOS(:ARTI, :nuevo, :imptos) INTO :COSTOP;
  SUSPEND;
END^
SET TERM ; ^
