-- A table made like another: every column, default and auto-increment.
CREATE TABLE original (
  id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  name varchar(20) NOT NULL DEFAULT 'x',
  amount decimal(6,2)
);
CREATE TABLE copy LIKE original;
CREATE TABLE `copy in parens` (LIKE original);
-- not listed: its columns are those of a query, which the reader does not run
CREATE TABLE made AS SELECT 1 AS one;
-- not listed: its columns are those of a query, which the reader does not run
CREATE TABLE picked SELECT name FROM original;
-- not listed: its columns are those of a query, which the reader does not run
CREATE TABLE picked_too ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 IGNORE SELECT amount FROM original;
