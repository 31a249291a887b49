/*
  KESTOR — documents database: Word and Excel blanks, the placeholder
  catalogue and the files attached to objects and organisations.

  Firebird 3, dialect 3; created by the script runner with
  DEFAULT CHARACTER SET WIN1251. File contents are binary blobs
  (sub-type 0), stored byte for byte.

  Contents
    1. Blanks (BLANC)
    2. Attached documents (DOCUMENT)
    3. Placeholder catalogue (ZANEN, SOPOST, PUNKT)
    3a. Portable copy (MOBILE_BUILT)
    4. Generators
    5. Indexes
*/

SET SQL DIALECT 3;

/* ==========================================================================
   1. Blanks
   ========================================================================== */

/* One row per blank. ID_RAION 0 = system blank; FAM empty = common blank,
   an inspector's short name = personal blank. UNI comes from
   GENERATOR_BLANC, or is a fixed code for report blanks (20..29, 46..48,
   51 = token list, 700004.., 100500 = catalogue-update marker). */
CREATE TABLE BLANC (
    ID_RAION  INTEGER NOT NULL,
    UNI       INTEGER NOT NULL,
    TYPE_DOC  VARCHAR(50),
    INFO_DOC  VARCHAR(2000),
    FAM       VARCHAR(100),
    DOC       BLOB SUB_TYPE 0 SEGMENT SIZE 4096,
    DEF       CHAR(1),
    NAME      VARCHAR(200),
    RAS       VARCHAR(20),
    DAT       DATE,
    CONSTRAINT PK_BLANC PRIMARY KEY (ID_RAION, UNI)
);

/* ==========================================================================
   2. Attached documents
   ========================================================================== */

/* Files attached to an object (ID_RAION + OBJCT_COD) or to an organisation
   (INN). VID: 1 title documents, 2 fire safety, 3 civil defence,
   4 emergencies, 5 other. Rows with negative UNI (-1..-6) hold the helper
   tools and pictures used by the administrative-case printouts. */
CREATE TABLE DOCUMENT (
    ID_RAION     INTEGER NOT NULL,
    UNI          INTEGER NOT NULL,
    NAME         VARCHAR(100),
    DATE_CREATE  DATE,
    DOC          BLOB SUB_TYPE 0 SEGMENT SIZE 4096,
    INN          VARCHAR(21),
    OBJCT_COD    INTEGER,
    WHO_CREATE   VARCHAR(200),
    RAS          VARCHAR(20),
    VID          INTEGER,
    CONSTRAINT PK_DOCUMENT PRIMARY KEY (ID_RAION, UNI)
);

/* ==========================================================================
   3. Placeholder catalogue
   ========================================================================== */

/* Headings of placeholder groups (not the settlements of the main database). */
CREATE TABLE PUNKT (
    ID_PUNKT   INTEGER NOT NULL,
    ZAGOLOVOK  VARCHAR(200),
    CONSTRAINT PK_PUNKT PRIMARY KEY (ID_PUNKT)
);

/* Placeholder tokens. ID_STR = group of blank kinds (0 = every kind),
   POLE_ZAM = the token written in a blank, ID_PUNKT = heading group. */
CREATE TABLE ZANEN (
    ID_ZAMEN   INTEGER NOT NULL,
    POLE_ZAM   VARCHAR(100),
    TEXT_NOTE  VARCHAR(1000),
    ID_STR     INTEGER,
    ID_PUNKT   INTEGER,
    ADD_DATA   VARCHAR(500),
    CONSTRAINT PK_ZANEN PRIMARY KEY (ID_ZAMEN)
);

/* Blank kind -> placeholder group (NOMER = ZANEN.ID_STR) and document
   family used by the test fill (ID: 1 act, 2 prescription, 3 inspection
   order, 4 object title sheet, 5 administrative case). */
CREATE TABLE SOPOST (
    TIP_DOC  VARCHAR(50) NOT NULL,
    NOMER    INTEGER,
    ID       INTEGER,
    CONSTRAINT PK_SOPOST PRIMARY KEY (TIP_DOC)
);

/* ==========================================================================
   3a. Portable copy
   ========================================================================== */

/* What the documents database of a portable copy was built with, as in the
   main database (MOBILE_BUILT there): one row per table, the number of the
   transaction that recorded it, the database's creation time, the table's
   rows and the sorted fingerprints of their keys and values. */
CREATE TABLE MOBILE_BUILT (
    TABLE_NAME   VARCHAR(31) NOT NULL,
    BUILT_TX     BIGINT NOT NULL,
    CREATED      TIMESTAMP,
    ROWS_BUILT   INTEGER NOT NULL,
    PRINTS       BLOB SUB_TYPE 0 SEGMENT SIZE 512,
    CONSTRAINT PK_MOBILE_BUILT PRIMARY KEY (TABLE_NAME)
);

/* ==========================================================================
   4. Generators
   ========================================================================== */

CREATE GENERATOR GENERATOR_BLANC;   /* BLANC.UNI of blanks made in the designer */
CREATE GENERATOR GEN_DOCUMENT;      /* DOCUMENT.UNI */
CREATE GENERATOR GEN_ZANEN_ID;      /* ZANEN.ID_ZAMEN */
CREATE GENERATOR GEN_PUNKT_ID;      /* PUNKT.ID_PUNKT */

/* Blanks made in the designer must not collide with the fixed report codes
   of system blanks, which all lie below 1 000 000. */
SET GENERATOR GENERATOR_BLANC TO 1000000;

/* ==========================================================================
   5. Indexes
   ========================================================================== */

CREATE INDEX BLANC_IDX_TYPE_DOC   ON BLANC (TYPE_DOC, ID_RAION);
CREATE INDEX BLANC_IDX_UNI        ON BLANC (UNI);
CREATE INDEX DOCUMENT_IDX_OBJCT   ON DOCUMENT (ID_RAION, OBJCT_COD);
CREATE INDEX DOCUMENT_IDX_INN     ON DOCUMENT (ID_RAION, INN);
CREATE INDEX DOCUMENT_IDX_DATE    ON DOCUMENT (DATE_CREATE);
CREATE INDEX ZANEN_IDX_ID_STR     ON ZANEN (ID_STR, ID_PUNKT);
CREATE INDEX ZANEN_IDX_POLE_ZAM   ON ZANEN (POLE_ZAM);
CREATE INDEX SOPOST_IDX_NOMER     ON SOPOST (NOMER);
