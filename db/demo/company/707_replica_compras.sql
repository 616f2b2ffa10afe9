-- Demo copies of purchases: the invoices of prefix FC go to the related company "02", where they
-- take the prefix FR (its server is the installation's own to set).
INSERT INTO REPLICA_COMPRAS (RPCM_COD, RPCM_SERVIDOR, RPCM_PREF, RPCM_PREDDES)
  VALUES ('02', 'servidor-norte:/srv/velmora', 'FC', 'FR');
-- A provisional price revision's prefix.
INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_NOMBRE, PREF_AUTO, PREF_ACTUAL, PREF_IVAINC, PREF_ACTIVO, SUCU_ID)
  SELECT 39, 'RV', 'REVISION DE PRECIOS', 'S', '0000001', 'N', 'S', 0 FROM RDB$DATABASE
   WHERE NOT EXISTS (SELECT 1 FROM PREFIJOS WHERE TIDO_COD = 39 AND PREF_PRE = 'RV');
