-- The payables-ledger rows of the demo disbursements, as the suite writes them when it saves one:
-- a payment row of the disbursement for each document it pays (applied to that document), which
-- also keeps the code the quality-management service gives the paid document.
INSERT INTO MOVIMIENTO_PROVEEDOR (TERC_NIT, MOPR_FECHA, MOPR_TIPODOC, MOPR_IDDOC, PREF_PRE, MOPR_NUMERO, MOPR_NUMPROV,
  MOPR_TIPOAPL, MOPR_IDAPL, MOPR_CARGO, MOPR_ABONO)
  SELECT E.TERC_NIT, E.EGRE_FECHA, 62, E.EGRE_ID, E.PREF_PRE, E.EGRE_NUMERO, D.EGDE_NUMPROV, D.EGDE_TIPODOC, D.EGDE_IDDOC,
         0, D.EGDE_ABONO
    FROM EGRESOS E JOIN EGRESOS_DETALLE D ON D.EGRE_ID = E.EGRE_ID
   WHERE E.EGRE_ID IN (1, 2) AND COALESCE(E.EGRE_ANULADO, 'N') = 'N';

-- Who recorded each demo disbursement and when.
INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_COD) SELECT 62, EGRE_ID, 'I', PREF_PRE || EGRE_NUMERO FROM EGRESOS WHERE EGRE_ID IN (1, 2);
UPDATE AUDITORIA A SET AUDI_USUARIO = 'ADMIN', AUDI_HORA = TIME '15:10:00',
  AUDI_FECHA = (SELECT EGRE_FECHA FROM EGRESOS WHERE EGRE_ID = A.AUDI_IDDOC) WHERE TIDO_COD = 62 AND AUDI_IDDOC IN (1, 2);
