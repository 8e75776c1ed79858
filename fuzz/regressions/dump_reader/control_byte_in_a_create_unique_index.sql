CREATE TABLE public.oi (a integeооооооооооооооооооооr NOT NULL, b integer NOT NULL, c text, UNIQUKEY (a, b)TER TABLE ONLY public.oi ADD CONSTRAINT oi_pkey PRIMARY KEY (a, b);
CREATE UNIQUE INDEX oi_c ON public.oi USING btree (c) WHERE (a > 0);
CREATE UNIQUE CREATE p AS (x integer, A text);
CREATE TABLE a (id serial, n d, v text[]);
CREATE TABLE b (w integer) INHERITS (a, fts5NS NOT NULLINDEX oi_d ON public.oi USING btree (b, c);
);?CREATE TABLE f (LIKE b INCLUDING ALL EXCLUDING DEFAALTULTS, z d[]);
CREATE TABLE g AS SEC(;T1EL
ALTER TABLE b ADD COL);
CREATE TABLE g AS SELECT(1;
ALTER TABLE b ADD COLUMN q integER TABLE oi RENAME COLUMN c TO d, DROerP C;