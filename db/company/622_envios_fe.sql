-- Sends of electronic documents in progress: a document is claimed here, in a short committed
-- transaction, before any request leaves for the provider, so that one workstation sends it.
-- The claim names the family (its document type), the document, the provider, the claiming
-- workstation and connection (no connection: the send ended without knowing its outcome), the
-- provider's own identifier of the request when it gives one, and the time of the claim.
CREATE TABLE ENVIOS_FE (
  ENFE_TIPO      INTEGER NOT NULL,
  ENFE_DOCID     BIGINT NOT NULL,
  ENFE_PROVEEDOR VARCHAR(30),
  ENFE_ESTACION  VARCHAR(120),
  ENFE_CONEXION  BIGINT,
  ENFE_IDENT     VARCHAR(200),
  ENFE_FECHA     TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT PK_ENVIOS_FE PRIMARY KEY (ENFE_TIPO, ENFE_DOCID)
);
