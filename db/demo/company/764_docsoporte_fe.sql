-- The demo numberings of the support documents, one per path: the purchase invoices (21, FC) and
-- their returns go to FACTURA1 at the local stand-in, the supplier debit notes (51, ND) through
-- the client library; a support document's code kept outside the program's tables.
UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'FACTURA1', AUTO_URL = 'https://127.0.0.1:8443/', AUTO_TOKENEMP = 'demo-usuario-factura1',
  AUTO_TOKENPSW = 'demo-clave-factura1' WHERE TIDO_COD = 21 AND PREF_PRE = 'FC';
UPDATE AUTORIZACIONES SET AUTO_ARCHFE = '', AUTO_TOKENEMP = 'demo-usuario-libreria', AUTO_TOKENPSW = 'demo-clave-libreria'
  WHERE TIDO_COD = 51 AND PREF_PRE = 'ND';
INSERT INTO RESUMEN_DOCSOPORTE (REDS_PREF, REDS_NUMERO, REDS_CUDS)
  VALUES ('DS', '0000009', '5f0c1e7d9a3b2c4d6e8f0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f6');
