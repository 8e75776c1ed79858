-- A migration chain: the dump's DROP before each CREATE, two tables that swap their names, a
-- rename among other actions, a replaced table and a dropped one.
DROP TABLE IF EXISTS `a`;
CREATE TABLE `a` (`x` int NOT NULL);
DROP TABLE IF EXISTS `b`;
CREATE TABLE `b` (`y` varchar(10));
RENAME TABLE a TO tmp, b TO a, tmp TO b;
CREATE TABLE c (p int, q int);
ALTER TABLE c DROP COLUMN q, RENAME TO d;
CREATE OR REPLACE TABLE e (old int);
CREATE OR REPLACE TABLE e (new varchar(3) NOT NULL DEFAULT 'n');
CREATE TABLE gone (z int);
DROP TABLE IF EXISTS gone, never_made CASCADE;
CREATE TABLE IF NOT EXISTS d (no int);
CREATE TABLE f (k int);
ALTER TABLE f RENAME g;
