-- The demo catalogue's opening stock carries entry ledger rows with ids up to 1,000,000 (purchase
-- rows without an entry document); saved entries are numbered above them so that annulling one
-- never takes those rows out.
SET GENERATOR GEN_ENTRADAS TO 1000000;
