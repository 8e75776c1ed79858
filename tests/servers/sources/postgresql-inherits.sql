-- Tables whose columns come from another table or a type.
SET client_min_messages = warning;
CREATE TYPE pair AS (left_side integer, right_side text);
CREATE TABLE parent (
    id serial PRIMARY KEY,
    name text NOT NULL DEFAULT 'x',
    counted integer GENERATED ALWAYS AS IDENTITY,
    note varchar(5),
    twice integer GENERATED ALWAYS AS (id * 2) STORED
);
CREATE TABLE other_parent (note varchar(5) NOT NULL, weight numeric(5,2));
CREATE TABLE child (extra integer, name text, CHECK (id > 0)) INHERITS (parent, other_parent);
CREATE TABLE grandchild (own boolean) INHERITS (child);
CREATE TABLE measured (id integer NOT NULL, at date, v integer DEFAULT 3) PARTITION BY RANGE (id);
CREATE TABLE measured_all PARTITION OF measured FOR VALUES FROM (MINVALUE) TO (MAXVALUE);
CREATE TABLE listed (kind text NOT NULL, n integer) PARTITION BY LIST (kind);
CREATE TABLE listed_rest PARTITION OF public.listed (n WITH OPTIONS DEFAULT 4) DEFAULT;
CREATE TABLE typed OF pair (left_side WITH OPTIONS NOT NULL);
CREATE TABLE copied (first integer, LIKE parent INCLUDING DEFAULTS INCLUDING GENERATED, last text);
CREATE TABLE copied_bare (LIKE other_parent);
-- not listed: its columns are those of a query, which the reader does not run
CREATE TABLE made AS SELECT 1 AS one;
