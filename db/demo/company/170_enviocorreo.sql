-- Demo bodies proposed by the e-mail form.
INSERT INTO REPORTES_MENSAJE (REPM_ID, REPM_NOMBRE, REPM_MENSAJE) VALUES (1, 'GENERAL',
  'Cordial saludo. Adjuntamos el documento solicitado. Quedamos atentos a cualquier inquietud.');
INSERT INTO REPORTES_MENSAJE (REPM_ID, REPM_NOMBRE, REPM_MENSAJE) VALUES (990, 'ESTADO DE CUENTA',
  'Señores, a continuación encontrarán el estado de su cuenta con corte a la fecha ');
