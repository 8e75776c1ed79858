-- Virtual tables of the modules the reader knows; their bookkeeping tables stay out.
CREATE VIRTUAL TABLE notes USING fts5(body, title UNINDEXED, tokenize='porter', prefix=2);
CREATE VIRTUAL TABLE old_notes USING fts4(a TEXT, b, tokenize=porter, notindexed=b);
CREATE VIRTUAL TABLE oldest USING fts3(x, tokenize simple);
CREATE TABLE plain (a INTEGER PRIMARY KEY, notes_data TEXT);
-- not listed: its columns are those of a query, which the reader does not run
CREATE TABLE made AS SELECT 1 AS one;
