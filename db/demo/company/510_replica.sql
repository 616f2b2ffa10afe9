-- Demo replication: two related companies (inactive until an installation points them at its
-- servers) and the copy rules of the entry prefixes into the stock company "02".
INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA, SUCU_ID)
  VALUES ('02', 'DISTRIBUIDORA ANDINA NORTE', 'servidor-norte:/srv/velmora', 'N', 0);
INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA, SUCU_ID)
  VALUES ('03', 'DISTRIBUIDORA ANDINA SUR', 'servidor-sur:/srv/velmora', 'N', 0);

-- Entries of the main prefix are copied under their own prefix; those of Medellin are not.
INSERT INTO REPLICACION_CONFIGURA (REPC_TIPO, REPC_COMPANIA, REPC_PREF, REPC_REPLICA, REPC_PREFDEST)
  VALUES (11, '02', 'EN00', 'S', NULL);
INSERT INTO REPLICACION_CONFIGURA (REPC_TIPO, REPC_COMPANIA, REPC_PREF, REPC_REPLICA, REPC_PREFDEST)
  VALUES (11, '02', 'EN01', 'N', NULL);

