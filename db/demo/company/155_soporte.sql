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
-- New events take their ids after the demo's.
ALTER SEQUENCE GEN_SOPORTE_ID RESTART WITH 2;

-- Registered user procedures: one over a period and a warehouse, one without a range.
INSERT INTO PROCEDIMIENTOS_USUARIO (PRUS_COD, PRUS_NOMBRE, PRUS_SP, PRUS_PARAM1, PRUS_MODULO, PRUS_EXPLICA)
  VALUES (1, 'Movimiento de una bodega en el periodo', 'MOVIMIENTO_BODEGA_PERIODO', 'Bodega (vacío: todas)', 'INVENTARIO',
  'Entradas, salidas y neto de cada artículo en el rango de fechas, en la bodega indicada o en todas.');
INSERT INTO PROCEDIMIENTOS_USUARIO (PRUS_COD, PRUS_NOMBRE, PRUS_SP, PRUS_MODULO, PRUS_EXPLICA)
  VALUES (2, 'Dígito de verificación de los terceros', 'CALCULE_DV', 'INVENTARIO',
  'Calcula el dígito de verificación de cada NIT y lo muestra junto al registrado.');

-- Kitchen functions and operators.
INSERT INTO COCINA_FUNCIONES (COFU_ID, COFU_NOMBRE, COFU_ACTIVA) VALUES (1, 'COCINA CALIENTE', 'S');
INSERT INTO COCINA_FUNCIONES (COFU_ID, COFU_NOMBRE, COFU_ACTIVA) VALUES (2, 'PANADERIA', 'S');
INSERT INTO COCINA_OPERARIOS (COOP_ID, COOP_NOMBRE, COOP_ACTIVO, COOP_FUNCION) VALUES (1, 'ANDRES CARDONA', 'S', 1);
INSERT INTO COCINA_OPERARIOS (COOP_ID, COOP_NOMBRE, COOP_ACTIVO, COOP_FUNCION) VALUES (2, 'LUISA PATIÑO', 'S', 2);
