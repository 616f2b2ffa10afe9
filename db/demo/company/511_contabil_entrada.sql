-- Demo accounts of the entry posting: the purchase VAT of each rate and the suppliers' account
-- (the groups' inventory account is set by the demo step of the entries, after the catalogue).
UPDATE TARIFA_IVA SET TAIV_CTACOMP = '240810' WHERE TAIV_PORC > 0;
UPDATE TERCEROS SET TERC_CTAPROVEEDOR = '220505', TERC_CTAPROVNIIF = '220505' WHERE TERC_PROV = 'S' OR TERC_NIT = '900123456';
