-- A hand-written MariaDB schema: every kind of column the dialogue asks for, and the other
-- statements a real file holds between the tables.
/*!40101 SET NAMES utf8mb4 */;
SET FOREIGN_KEY_CHECKS = 0;

# The people who order.
CREATE TABLE customer (
  id int unsigned NOT NULL AUTO_INCREMENT,
  `Name` varchar(40) NOT NULL COMMENT 'it''s; the name',
  email varchar(80) DEFAULT NULL,
  born date,
  balance decimal(10,2) NOT NULL DEFAULT 0,
  score float DEFAULT 1.5,
  ratio double,
  active boolean,
  created timestamp NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),
  photo blob,
  code char(3) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin,
  mood enum('sad','ok','it''s') DEFAULT 'ok',
  notes text,
  twice bigint GENERATED ALWAYS AS (balance * 2) VIRTUAL,
  PRIMARY KEY (id),
  UNIQUE KEY email_k (email),
  KEY born_k (born),
  CONSTRAINT balance_sane CHECK (balance > -100000000)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

create table if not exists integers (
  t tinyint, tu tinyint unsigned, s smallint NOT NULL, su smallint unsigned,
  m mediumint, mu mediumint unsigned, i int NOT NULL DEFAULT -1, iu integer unsigned,
  b bigint, bu bigint unsigned NOT NULL
);

/* Orders refer to customers; "order", "select", "from" and "group" are reserved words. */
CREATE TABLE `order` (
  oid bigint NOT NULL AUTO_INCREMENT PRIMARY KEY,
  customer_id int unsigned NULL,
  `select` varchar(10) NOT NULL DEFAULT 'x',
  `from` datetime,
  `group` time,
  qty smallint CHECK (qty BETWEEN -32768 AND 32767),
  label varchar(20) AS (concat(`select`, '!')) STORED,
  CONSTRAINT order_customer FOREIGN KEY (customer_id) REFERENCES customer (id)
    ON DELETE SET NULL
);

CREATE INDEX order_from ON `order` (`from`);
CREATE VIEW recent_orders AS SELECT oid, `from` FROM `order` WHERE `from` > '2020-01-01';

CREATE TABLE `MixedCase` (
  `CamelColumn` int,
  `prénom` varchar(20) NOT NULL,
  `e mail` varchar(30) DEFAULT 'x;y',
  `back``tick` char(5)
) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin COMMENT='names of every shape';

CREATE TABLE café (
  b1 bit(1), b4 bit(4), b64 bit(64),
  fixed binary(4), var varbinary(16), big longblob,
  doc json,
  kind set('a','b') DEFAULT 'a'
);

CREATE TABLE defaults (
  n int DEFAULT 42,
  computed int DEFAULT (6 * 7),
  s varchar(10) DEFAULT 'it''s',
  d date DEFAULT '2000-01-01',
  t datetime DEFAULT current_timestamp,
  u varchar(36) DEFAULT (uuid()),
  required varchar(5) NOT NULL
);

CREATE TABLE journal (
  id int AUTO_INCREMENT PRIMARY KEY,
  at timestamp NOT NULL DEFAULT current_timestamp,
  note varchar(100)
);

INSERT INTO defaults (required) VALUES ('seed;'), ('two');
INSERT INTO journal (note) VALUES ('created; with a semicolon'), ('CREATE TABLE fake (x int)');

DELIMITER //
CREATE TRIGGER customer_gone AFTER DELETE ON customer FOR EACH ROW
BEGIN
  INSERT INTO journal (note) VALUES (CONCAT('gone; ', OLD.id));
END//
CREATE PROCEDURE forget(IN who int unsigned)
BEGIN
  DELETE FROM `order` WHERE customer_id = who;
  DELETE FROM customer WHERE id = who;
END//
DELIMITER ;

SET FOREIGN_KEY_CHECKS = 1;
