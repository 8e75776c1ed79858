CREATE TABLE customer (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  [Name] VARCHAR(40) NOT NULL,
  "e mail" TEXT DEFAULT 'x;y',
  born DATE,
  score REAL DEFAULT 1.5,
  balance NUMERIC(10,2) NOT NULL DEFAULT 0,
  active BOOLEAN,
  photo BLOB,
  twice INTEGER GENERATED ALWAYS AS (id * 2) VIRTUAL,
  `select` CHAR(3),
  untyped,
  CHECK (score > 0)
);
CREATE TABLE IF NOT EXISTS "Order" (oid INTEGER NOT NULL, cust INTEGER REFERENCES customer(id), PRIMARY KEY (oid)) WITHOUT ROWID;
CREATE INDEX ix ON customer(born);
CREATE VIEW v AS SELECT * FROM customer;
CREATE TRIGGER tr AFTER INSERT ON customer BEGIN UPDATE customer SET score = 2 WHERE id = NEW.id; END;
