-- The provider's own identifier of a purchase-side document's last upload while its state is not
-- yet authorised (FACTURATECH's transaction), asked for again at the next opening before any
-- new upload; empty once the code is stored.
EXECUTE PROCEDURE VELMORA_ADD_COLUMN ('FACTURAS_COMPRA', 'FACO_UUID', 'VARCHAR(200)');
EXECUTE PROCEDURE VELMORA_ADD_COLUMN ('DEVOLUCIONES_COMPRAS', 'DVCO_UUID', 'VARCHAR(200)');
EXECUTE PROCEDURE VELMORA_ADD_COLUMN ('NOTAS_CREDITO_PROVEEDOR', 'NCPR_UUID', 'VARCHAR(200)');
EXECUTE PROCEDURE VELMORA_ADD_COLUMN ('NOTAS_DEBITO_PROVEEDOR', 'NDPR_UUID', 'VARCHAR(200)');
