-- Numbering of saved entries: the prefix proposes the number after the highest one saved. Only
-- moves forward, so a number typed below the proposal leaves it where it is.
SET TERM ^ ;
CREATE TRIGGER ENTRADAS_NUMERO_AI FOR ENTRADAS AFTER INSERT AS
DECLARE siguiente BIGINT;
BEGIN
  IF (NEW.ENTR_ID = 0 OR NEW.ENTR_NUMERO IS NULL OR NOT (TRIM(NEW.ENTR_NUMERO) SIMILAR TO '[0-9]{1,18}')) THEN EXIT;
  siguiente = CAST(TRIM(NEW.ENTR_NUMERO) AS BIGINT) + 1;
  UPDATE PREFIJOS SET PREF_ACTUAL = LPAD(:siguiente, MAXVALUE(6, CHAR_LENGTH(TRIM(NEW.ENTR_NUMERO))), '0')
   WHERE TIDO_COD = 11 AND PREF_PRE = NEW.PREF_PRE
     AND (PREF_ACTUAL IS NULL OR NOT (TRIM(PREF_ACTUAL) SIMILAR TO '[0-9]{1,18}')
          OR CAST(TRIM(PREF_ACTUAL) AS BIGINT) < :siguiente);
END^
SET TERM ; ^
