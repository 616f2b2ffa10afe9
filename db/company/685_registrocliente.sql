-- Payment forms offered for electronic invoices are the active ones.
EXECUTE PROCEDURE VELMORA_ADD_COLUMN ('FORMAS_PAGO', 'FOPA_ACTIVO', 'CHAR(1) DEFAULT ''S''');

-- Monthly billing of a customer: one row per month of the year with the invoices of that month
-- (prefix and number, joined by ", "), empty when the month has none. Annulled invoices left out.
SET TERM ^ ;
CREATE PROCEDURE FACTURAS_MES_NIT (NIT VARCHAR(21), ANO INTEGER)
RETURNS (MES SMALLINT, FACTURA VARCHAR(250))
AS
DECLARE numero VARCHAR(40);
BEGIN
  MES = 1;
  WHILE (MES <= 12) DO
  BEGIN
    FACTURA = '';
    FOR SELECT TRIM(PREF_PRE) || '-' || TRIM(FACT_NUMERO) FROM FACTURAS
        WHERE TERC_NIT = :NIT AND EXTRACT(YEAR FROM FACT_FECHA) = :ANO AND EXTRACT(MONTH FROM FACT_FECHA) = :MES
          AND COALESCE(FACT_ANULADO, 'N') <> 'S'
        ORDER BY FACT_FECHA, FACT_ID INTO :numero
    DO
      IF (CHAR_LENGTH(FACTURA) + CHAR_LENGTH(numero) + 2 <= 250) THEN
        FACTURA = IIF(FACTURA = '', numero, FACTURA || ', ' || numero);
    SUSPEND;
    MES = MES + 1;
  END
END^
SET TERM ; ^
