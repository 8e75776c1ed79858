-- An install script: a routine in a DELIMITER block, and the delimiter never set back, so that
-- the client sends the rest of the file at its end and the server runs each statement in it.
CREATE TABLE settings (name varchar(20) NOT NULL PRIMARY KEY, value int);
DELIMITER //
CREATE DEFINER = CURRENT_USER PROCEDURE fill()
BEGIN
  IF (SELECT COUNT(*) FROM settings) = 0 THEN
    CREATE TABLE IF NOT EXISTS made_inside (x int);
  END IF;
  SELECT IF(1, 'a', 'b');
END;
CREATE TABLE log (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, entry text);
SET @x = 1;
CREATE TABLE after_set (a int, b varchar(5) DEFAULT 'x')//
CREATE TABLE last_block (c bigint);
CREATE TABLE last_one (d date)
