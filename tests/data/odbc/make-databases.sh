#!/usr/bin/env bash
# Builds the SQLite databases of the database tests with sqlite3, from nothing each time:
#   DIR/records.db  the data source of odbc.ini: one table of every column kind, tables whose names
#                   need quoting, a table the quoting must leave alone, export targets, an empty
#                   table, a table with rows whose marks are no truth values, and 50,000 rows;
#   DIR/bench.db    (with --bench) 10,000 rows of 8 text columns (big), and the same 16 times over
#                   (longer) for runs that last long enough to watch.
# Usage: make-databases.sh DIR [--bench]
set -euo pipefail
dir=${1:?usage: make-databases.sh DIR [--bench]}
mkdir -p "$dir"
rm -f "$dir/records.db"
sqlite3 "$dir/records.db" <<'SQL'
CREATE TABLE contacts (name VARCHAR(40), city VARCHAR(40), age INTEGER, score REAL, born DATE,
                       member BOOLEAN, photo BLOB);
INSERT INTO contacts VALUES ('Ann', 'Oslo', 31, 1.5, '1990-04-01', 1, X'0102');
INSERT INTO contacts VALUES ('Bob', 'Rome', 42, 2.25, '1980-12-24', 0, X'03');
INSERT INTO contacts VALUES ('Cy', 'Lima', 27, 3.0, '1996-07-15', 1, NULL);
CREATE TABLE "my contacts" (name VARCHAR(40), member BOOLEAN);
INSERT INTO "my contacts" VALUES ('Dee', 1);
INSERT INTO "my contacts" VALUES ('Eve', 0);
CREATE TABLE "a]b" ("na]me" VARCHAR(40));
INSERT INTO "a]b" VALUES ('bracket one');
INSERT INTO "a]b" VALUES ('bracket two');
CREATE TABLE "x; DROP TABLE y" (name VARCHAR(40));
INSERT INTO "x; DROP TABLE y" VALUES ('semicolon');
CREATE TABLE y (keep VARCHAR(10));
INSERT INTO y VALUES ('still here');
CREATE TABLE outbox (name VARCHAR(40), city VARCHAR(40), member BOOLEAN);
CREATE TABLE "out]box" (name VARCHAR(40), member BOOLEAN);
CREATE TABLE no_rows (name VARCHAR(40), member BOOLEAN);
CREATE TABLE marks (name VARCHAR(40), member BOOLEAN);
INSERT INTO marks VALUES ('one', 1);
INSERT INTO marks VALUES ('two', 'maybe');
INSERT INTO marks VALUES ('three', 0);
INSERT INTO marks VALUES ('four', '1x');
CREATE TABLE exported (name VARCHAR(40), member BOOLEAN);
CREATE TABLE many (name VARCHAR(40));
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49999)
INSERT INTO many SELECT 'row ' || i FROM n;
SQL
if [ "${2:-}" = --bench ]; then
  rm -f "$dir/bench.db"
  sqlite3 "$dir/bench.db" <<'SQL'
CREATE TABLE big (c1 VARCHAR(40), c2 VARCHAR(40), c3 VARCHAR(40), c4 VARCHAR(40), c5 VARCHAR(40),
                  c6 VARCHAR(40), c7 VARCHAR(40), c8 VARCHAR(40));
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO big SELECT 'first ' || i, 'second ' || i, 'third ' || i, 'fourth ' || i, 'fifth ' || i,
                       'sixth ' || i, 'seventh ' || i, 'eighth ' || i FROM n;
CREATE TABLE longer AS SELECT * FROM big;
INSERT INTO longer SELECT * FROM big;
INSERT INTO longer SELECT * FROM longer;
INSERT INTO longer SELECT * FROM longer;
INSERT INTO longer SELECT * FROM longer;
SQL
fi
