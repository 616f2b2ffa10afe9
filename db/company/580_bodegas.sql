-- Warehouse catalogue: the location code and the municipality of each warehouse.
ALTER TABLE BODEGA ADD BODE_CODEAN VARCHAR(20), ADD BODE_CIUDANE VARCHAR(10);
