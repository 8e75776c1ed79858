-- A hand-written SQLite schema: every kind of column the dialogue asks for, and the other
-- statements a real file holds between the tables.
PRAGMA foreign_keys = ON;

CREATE TABLE customer (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  [Name] VARCHAR(40) NOT NULL,
  email TEXT UNIQUE,
  born DATE,
  balance NUMERIC(10,2) NOT NULL DEFAULT 0,
  score REAL DEFAULT 1.5,
  ratio DOUBLE,
  active BOOLEAN DEFAULT TRUE,
  created DATETIME DEFAULT CURRENT_TIMESTAMP,
  photo BLOB,
  code CHAR(3),
  notes TEXT,
  untyped,
  twice INTEGER GENERATED ALWAYS AS (balance * 2) VIRTUAL,
  CHECK (balance > -100000000)
);

create table if not exists integers (
  t TINYINT, s SMALLINT NOT NULL, m MEDIUMINT, i INTEGER NOT NULL DEFAULT -1, b BIGINT,
  f FLOAT, dec DECIMAL(5,2), amount NUMERIC
);

/* Orders refer to customers; "order", "select", "from" and "group" are reserved words. */
CREATE TABLE "order" (
  oid INTEGER NOT NULL,
  customer_id INTEGER REFERENCES customer (id) ON DELETE SET NULL,
  "select" VARCHAR(10) NOT NULL DEFAULT 'x',
  "from" TIMESTAMP,
  "group" TIME,
  qty SMALLINT CHECK (qty BETWEEN -32768 AND 32767),
  label TEXT GENERATED ALWAYS AS ("select" || '!') STORED,
  PRIMARY KEY (oid)
) WITHOUT ROWID;

CREATE INDEX order_from ON "order" ("from");
CREATE VIEW recent_orders AS SELECT oid, "from" FROM "order" WHERE "from" > '2020-01-01';

CREATE TABLE `MixedCase` (
  "CamelColumn" INT,
  prénom VARCHAR(20) NOT NULL,
  "e mail" VARCHAR(30) DEFAULT 'x;y',
  [quote"d] CHAR(5)
);

CREATE TABLE café (
  n INT NOT NULL,
  r REAL,
  t TEXT,
  b BLOB,
  a ANY
) STRICT;

CREATE TABLE defaults (
  n INTEGER DEFAULT 42,
  computed INTEGER DEFAULT (6 * 7),
  s VARCHAR(10) DEFAULT 'it''s',
  d DATE DEFAULT '2000-01-01',
  t DATETIME DEFAULT CURRENT_TIMESTAMP,
  required VARCHAR(5) NOT NULL
);

CREATE TABLE journal (
  id INTEGER PRIMARY KEY,
  at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  note TEXT
);

INSERT INTO defaults (required) VALUES ('seed;'), ('two');
INSERT INTO journal (note) VALUES ('created; with a semicolon'), ('CREATE TABLE fake (x int)');

CREATE TRIGGER customer_gone AFTER DELETE ON customer
BEGIN
  INSERT INTO journal (note) VALUES ('gone; ' || OLD.id);
END;
