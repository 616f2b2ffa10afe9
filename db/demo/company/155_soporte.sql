-- Demo advisers and one visit with two support events.
INSERT INTO ASESORES VALUES (1, 'JULIAN OSPINA');
INSERT INTO ASESORES VALUES (2, 'MARCELA GIRALDO');
INSERT INTO SOPORTE (SOPO_ID, SOPO_FECHA, SOPO_HORA, ASES_ID, SOPO_MODULO, SOPO_OPCION, SOPO_TEMA, SOPO_EXPLICACION,
  SOPO_RESPUESTA, SOPO_ESTADO, SOPO_PENDIENTE) VALUES (1, '2026-12-01', '09:15:00', 1, 11, 2, 'Formato de la entrada',
  'El cliente no ve el total en la entrada impresa.', 'Se movió el total con el diseñador de formatos.', 'R', NULL);
INSERT INTO SOPORTE (SOPO_ID, SOPO_FECHA, SOPO_HORA, ASES_ID, SOPO_MODULO, SOPO_OPCION, SOPO_TEMA, SOPO_EXPLICACION,
  SOPO_RESPUESTA, SOPO_ESTADO, SOPO_PENDIENTE) VALUES (2, '2026-12-01', '10:40:00', 2, 12, 3, 'Copias de la factura',
  'Pregunta por el control de copias impresas.', 'Se explicó la configuración del control de copias.', 'P',
  'Decidir si se lleva el control de copias.');
