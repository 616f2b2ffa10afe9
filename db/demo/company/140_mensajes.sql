-- Demo instant messages: two unread messages for the administrator, one read, one due tomorrow.
INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_FECHA, MENS_HORA, MENS_NIVEL, MENS_DESTINO, MENS_LEIDO)
  VALUES (0, 'VENDEDOR', 'Por favor revisar la entrada de mercancía del proveedor Lácteos del Norte, viene con diferencias.',
          CURRENT_DATE - 1, '08:00:00', 1, 'ADMIN', 'N');
INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_FECHA, MENS_HORA, MENS_NIVEL, MENS_DESTINO, MENS_LEIDO)
  VALUES (0, 'VENDEDOR', 'El conteo de la bodega principal queda para el viernes.', CURRENT_DATE - 1, '09:30:00', 3, 'ADMIN', 'N');
INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_FECHA, MENS_HORA, MENS_NIVEL, MENS_DESTINO, MENS_LEIDO)
  VALUES (0, 'ADMIN', 'Recuerde cerrar las reservas vencidas.', CURRENT_DATE - 2, '10:00:00', 2, 'VENDEDOR', 'S');
INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_FECHA, MENS_HORA, MENS_NIVEL, MENS_DESTINO, MENS_LEIDO)
  VALUES (0, 'VENDEDOR', 'Mañana llega el pedido de importación.', CURRENT_DATE + 1, '08:00:00', 2, 'ADMIN', 'N');
