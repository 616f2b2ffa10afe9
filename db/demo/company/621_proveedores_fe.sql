-- Demo numbering authorisations of the web-service providers: prefix DA goes to DATAICO, DV to
-- DIANVELMORA and PL to PLEMSI, each with an address on the stand-in servers (a demonstration
-- writes its port); their uncoded invoices are made with the others (620).
INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE,
                            AUTO_URL, AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_REPGRA, AUTO_RGPLAN, AUTO_CONTINGENCIA)
  VALUES (31, 'DA', '18764000000003', '2026-01-01', '2027-12-31', '1', '5000', 'DATAICO', 'https://127.0.0.1:8443/',
          'demo-cuenta-dataico', 'demo-token-dataico', 'N', '7', 'N');
INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE,
                            AUTO_URL, AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_REPGRA, AUTO_RGPLAN, AUTO_CONTINGENCIA)
  VALUES (31, 'DV', '18764000000004', '2026-01-01', '2027-12-31', '1', '5000', 'DIANVELMORA', 'https://127.0.0.1:8443/api/invoice',
          '', 'demo-token-dianvelmora', 'N', '7', 'N');
INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE,
                            AUTO_URL, AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_REPGRA, AUTO_RGPLAN, AUTO_CONTINGENCIA)
  VALUES (31, 'PL', '18764000000005', '2026-01-01', '2027-12-31', '1', '5000', 'PLEMSI', 'https://127.0.0.1:8443/',
          '', 'demo-token-plemsi', 'N', '7', 'N');

