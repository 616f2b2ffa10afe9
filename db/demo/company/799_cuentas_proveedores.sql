-- Every demo supplier, also those made suppliers by the later demo steps, carries the suppliers'
-- account the entry posting credits (the one set with the entry posting's demo accounts).
UPDATE TERCEROS SET TERC_CTAPROVEEDOR = COALESCE(TERC_CTAPROVEEDOR, '220505'),
       TERC_CTAPROVNIIF = COALESCE(TERC_CTAPROVNIIF, '220505')
 WHERE TERC_PROV = 'S' AND (TERC_CTAPROVEEDOR IS NULL OR TERC_CTAPROVNIIF IS NULL);
