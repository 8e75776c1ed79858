SET client_min_messages = warning;
-- A migration chain: IF NOT EXISTS of a table there, renames in the default schema and another,
-- a column and an index renamed, drops with CASCADE, a name made again after a rename.
CREATE TABLE t (a integer NOT NULL, b text);
CREATE TABLE IF NOT EXISTS t (other integer);
ALTER TABLE t RENAME b TO bb;
CREATE INDEX t_a ON t (a);
ALTER INDEX t_a RENAME TO t_a2;
ALTER TABLE t RENAME TO t_old;
CREATE TABLE t (x integer, "New" text DEFAULT 'n');
ALTER TABLE public.t_old ADD c integer;
CREATE SCHEMA other;
CREATE TABLE other.s (k integer);
ALTER TABLE IF EXISTS ONLY other.s RENAME TO r;
CREATE TABLE dropped (d integer);
DROP TABLE IF EXISTS dropped, never_made CASCADE;
CREATE TABLE public.notes (id integer, "Body" text);
