-- A migration chain: a table renamed away and made again, the old one dropped, names in another
-- letter case.
CREATE TABLE t (x INTEGER, old TEXT);
ALTER TABLE t RENAME TO t_old;
CREATE TABLE t (x INTEGER, new TEXT);
DROP TABLE t_old;
CREATE TABLE A (x INTEGER);
DROP TABLE a;
CREATE TABLE b (y INTEGER NOT NULL DEFAULT 3);
ALTER TABLE B RENAME TO "Renamed";
ALTER TABLE main.Renamed ADD COLUMN z REAL;
CREATE TABLE IF NOT EXISTS renamed (no INTEGER);
