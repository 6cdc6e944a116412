-- The minimal accounting database the payroll needs, written for this program: exactly the tables
-- and columns the payment order, the cash definitions and the budget-line list read and write, and
-- the two generators of the voucher numbers. The tests and the sample build it; an institution's
-- own accounting database offers the same tables and columns among its others.
--
-- Run statement by statement (each ends with a semicolon at the end of a line); lines starting with
-- "--" are comments. YIL of BIRIM, GIDBUT and HPLAN is the year as text; YIL of the voucher tables
-- is the year as a number. One file may hold one year (DFTX<year>.GDB) or every year (DEFTERIX.GDB).

-- The institution: budget code parts K1..K4, whether the ready-made cash sets add appropriation
-- lines (FISOH 'E'), and the accounting officer written into every voucher (SAY name, SUNV title).
CREATE TABLE TANIM (
  K1 VARCHAR(2),
  K2 VARCHAR(2),
  K3 VARCHAR(2),
  K4 VARCHAR(2),
  FISOH VARCHAR(1),
  SAY VARCHAR(30),
  SUNV VARCHAR(30)
);

-- Accounting units with the two officers a voucher names.
CREATE TABLE BIRIM (
  BKOD VARCHAR(2) NOT NULL,
  BIRIM VARCHAR(50) COLLATE PXW_TURK,
  TADSOY VARCHAR(25),
  TGOR VARCHAR(25),
  HADSOY VARCHAR(25),
  HGOR VARCHAR(25),
  YIL VARCHAR(4)
);
CREATE INDEX BIRIM_BKOD ON BIRIM (BKOD, YIL);

-- Current accounts (payees).
CREATE TABLE CARI (
  CKOD INTEGER NOT NULL PRIMARY KEY,
  CARI VARCHAR(50) COLLATE PXW_TURK,
  YETKILI VARCHAR(30),
  VERDA VARCHAR(10),
  VERNO VARCHAR(12),
  TCKNO VARCHAR(15)
);

-- Expense budget lines: institutional, functional, financing and economic codes with the
-- appropriation of the year.
CREATE TABLE GIDBUT (
  KAYNO INTEGER NOT NULL PRIMARY KEY,
  KKOD VARCHAR(11),
  FKOD VARCHAR(11),
  FTIP VARCHAR(1),
  EKOD VARCHAR(9),
  ODENEK DOUBLE PRECISION,
  YIL VARCHAR(4)
);
CREATE INDEX GIDBUT_YIL_KKOD ON GIDBUT (YIL, KKOD, EKOD);

-- Economic code descriptions.
CREATE TABLE EKNKOD (
  EKOD VARCHAR(9) NOT NULL PRIMARY KEY,
  ACIK VARCHAR(100)
);

-- The chart of accounts.
CREATE TABLE HPLAN (
  HKOD VARCHAR(15) NOT NULL,
  ACIK VARCHAR(100),
  YIL VARCHAR(4)
);
CREATE INDEX HPLAN_HKOD ON HPLAN (HKOD, YIL);

-- Journal voucher headers. KAYNO comes from GEN_YEVKAYNO, YEVNO from GEN_YEVNO; a journal number
-- is unique within its year.
CREATE TABLE YEVMIYE (
  KAYNO INTEGER NOT NULL PRIMARY KEY,
  YEVTAR DATE,
  FISTUR VARCHAR(1),
  BRMKOD VARCHAR(2),
  CKOD INTEGER,
  FISNO INTEGER,
  TAH NUMERIC(18,2),
  KES NUMERIC(18,2),
  ODE NUMERIC(18,2),
  ACIK VARCHAR(30),
  EKLER VARCHAR(100),
  TUT NUMERIC(18,2),
  MYET VARCHAR(30),
  MYETUNV VARCHAR(30),
  HADSOY VARCHAR(25),
  HGOR VARCHAR(25),
  TADSOY VARCHAR(25),
  TGOR VARCHAR(25),
  YEVNO INTEGER,
  MTUR VARCHAR(1),
  YIL SMALLINT
);
CREATE UNIQUE INDEX YEVMIYE_YIL_YEVNO ON YEVMIYE (YIL, YEVNO);

-- Journal voucher lines, numbered 1, 2, 3... within their voucher.
CREATE TABLE MUHHAR (
  KAYNO INTEGER NOT NULL,
  HARNO INTEGER NOT NULL,
  HKOD VARCHAR(15),
  BKAYNO INTEGER,
  BORC NUMERIC(18,2),
  ALACAK NUMERIC(18,2),
  CKOD INTEGER,
  YIL SMALLINT,
  PRIMARY KEY (KAYNO, HARNO)
);

CREATE GENERATOR GEN_YEVKAYNO;
CREATE GENERATOR GEN_YEVNO;
