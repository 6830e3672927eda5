/* Erweiterung 10.02.2019 v.4.1 */
/* Declared types keep the kind of each column (read back by the program) while their SQLite
   affinity never alters a stored value: text kinds carry TEXT, pictures BLOB. Index names are
   prefixed with their table, since SQLite keeps tables and indexes in one name space. */

DROP TABLE IF EXISTS Artikel;
CREATE TABLE Artikel (
  ArtikelNr VARCHAR(16),
  ArtikelGruppe VARCHAR(12),
  Bezeichnung VARCHAR(50),
  MwstC VARCHAR(3),
  Feld1 VARCHAR(30),
  Feld2 VARCHAR(30),
  Feld3 VARCHAR(30),
  Einkauf FLOAT,
  Preis FLOAT,
  Einheit VARCHAR(6),
  Lieferant INTEGER,
  AdrNr INTEGER,
  Bemerkung MEMO TEXT
);
CREATE INDEX Artikel_Artikel ON Artikel (ArtikelNr COLLATE NOCASE);

DROP TABLE IF EXISTS Adresse;
CREATE TABLE Adresse (
  Adrnr INTEGER PRIMARY KEY AUTOINCREMENT,
  Anrede VARCHAR(20),
  Firma VARCHAR(60),
  Name VARCHAR(30),
  Vorname VARCHAR(30),
  Zusatz VARCHAR(30),
  Strasse VARCHAR(30),
  PLZ VARCHAR(5),
  Ort VARCHAR(30),
  Land VARCHAR(20),
  Sprache VARCHAR(3),
  Code VARCHAR(6),
  Status VARCHAR(3),
  [ungültig] LOGICAL,
  Privat LOGICAL,
  Referenz LOGICAL,
  Interessent LOGICAL,
  Kunde LOGICAL,
  Lieferant LOGICAL,
  Sel LOGICAL,
  TelefonP VARCHAR(20),
  TelefonG VARCHAR(20),
  Mobile VARCHAR(20),
  Fax VARCHAR(20),
  EMail VARCHAR(50),
  URL VARCHAR(50),
  UST VARCHAR(30),
  Datum DATETIME TEXT,
  Kontakt DATETIME TEXT,
  Geburtsdat DATETIME TEXT,
  Bemerkung VARCHAR(255),
  Notizen MEMO TEXT,
  Bild BLOB
);
CREATE INDEX Adresse_AdrName ON Adresse (Name COLLATE NOCASE, Vorname COLLATE NOCASE);
CREATE INDEX Adresse_AdrFirma ON Adresse (Firma COLLATE NOCASE, Name COLLATE NOCASE);

DROP TABLE IF EXISTS Kat;
CREATE TABLE Kat (
  ID VARCHAR(3) NOT NULL,
  Titel VARCHAR(20) NOT NULL,
  Bezeichnung VARCHAR(20),
  Layout VARCHAR(3)
);

DROP TABLE IF EXISTS Kontxt;
CREATE TABLE Kontxt (
  ID VARCHAR(3) NOT NULL,
  Bezeichnung VARCHAR(20) NOT NULL,
  Text MEMO TEXT
);
CREATE INDEX Kontxt_Kontxt ON Kontxt (ID);

DROP TABLE IF EXISTS MwSt;
CREATE TABLE MwSt (
  MwStC VARCHAR(3) NOT NULL,
  Satz FLOAT NOT NULL,
  MwStText VARCHAR(30) NOT NULL
);
CREATE UNIQUE INDEX MwSt_MwSt ON MwSt (MwStC);

DROP TABLE IF EXISTS Waehrung;
CREATE TABLE Waehrung (
  Waehr VARCHAR(3) NOT NULL,
  Bezeichnung VARCHAR(25),
  Kurs FLOAT NOT NULL,
  Einheit INTEGER
);

DROP TABLE IF EXISTS Firma;
CREATE TABLE Firma (
  ID INTEGER,
  Name VARCHAR(30),
  PLZ VARCHAR(6),
  Ort VARCHAR(30),
  Waehrung VARCHAR(6),
  Rund05 LOGICAL,
  MwStArt INTEGER DEFAULT 0,
  Beleg INTEGER,
  Font VARCHAR(20) DEFAULT 'Arial',
  Briefkopf FORMATTEDMEMO TEXT,
  Logo GRAPHIC BLOB,
  FussL MEMO TEXT,
  FussC MEMO TEXT,
  FussR MEMO TEXT,
  Param MEMO TEXT,
  Notiz MEMO TEXT
);

DROP TABLE IF EXISTS AufPos;
CREATE TABLE AufPos (
  AuftrNr INTEGER NOT NULL,
  PosNr INTEGER PRIMARY KEY AUTOINCREMENT,
  SortNr INTEGER,
  PosC VARCHAR(2),
  Menge FLOAT,
  Einheit VARCHAR(6),
  ArtikelNr VARCHAR(16),
  Bezeichnung VARCHAR(50),
  MwStC VARCHAR(3),
  Feld1 VARCHAR(30),
  Feld2 VARCHAR(30),
  Feld3 VARCHAR(30),
  Preis FLOAT,
  Rabatt FLOAT,
  Total FLOAT,
  Text MEMO TEXT
);
CREATE INDEX AufPos_AufPos ON AufPos (AuftrNr, PosC, SortNr, PosNr);

DROP TABLE IF EXISTS Auftrag;
CREATE TABLE Auftrag (
  AuftrNr INTEGER PRIMARY KEY AUTOINCREMENT,
  AuftrZNr VARCHAR(20),
  Rechnung INTEGER,
  Art INTEGER,
  Kat VARCHAR(3),
  AuftrC VARCHAR(2),
  Report VARCHAR(3),
  Kontxt1 VARCHAR(3),
  Kontxt2 VARCHAR(3),
  Titel VARCHAR(30),
  AdrNr INTEGER,
  Anrede VARCHAR(50),
  Firma VARCHAR(50),
  Name VARCHAR(50),
  Vorname VARCHAR(50),
  Zusatz VARCHAR(50),
  Strasse VARCHAR(50),
  Land VARCHAR(50),
  PLZ VARCHAR(50),
  Ort VARCHAR(50),
  Datum DATETIME TEXT,
  Dat1 DATETIME TEXT,
  Dat2 DATETIME TEXT,
  Dat3 DATETIME TEXT,
  DatFaellig DATETIME TEXT,
  DatErl DATETIME TEXT,
  DatDruck DATETIME TEXT,
  DatLMut DATETIME TEXT,
  Netto FLOAT,
  BetrMwst FLOAT,
  Brutto FLOAT,
  Zuschlag FLOAT,
  Total FLOAT,
  MwStC VARCHAR(3),
  MwStSatz FLOAT,
  MwStArt INTEGER,
  Waehrung VARCHAR(3),
  BetrBez FLOAT,
  Erledigt LOGICAL,
  Status VARCHAR(3),
  URef VARCHAR(12),
  IRef VARCHAR(12),
  Text MEMO TEXT,
  Bemerkung MEMO TEXT,
  Lieferc VARCHAR(20),
  Wiederholung VARCHAR(20),
  Teillieferung VARCHAR(20)
);
CREATE INDEX Auftrag_Name ON Auftrag (Name COLLATE NOCASE, Vorname COLLATE NOCASE, AuftrNr);

DROP TABLE IF EXISTS Titel;
CREATE TABLE Titel (
  Text VARCHAR(30)
);
CREATE INDEX Titel_Titel ON Titel (Text COLLATE NOCASE);

DROP TABLE IF EXISTS Status;
CREATE TABLE Status (
  Id VARCHAR(3) COLLATE NOCASE,
  Text VARCHAR(30),
  CONSTRAINT Status PRIMARY KEY (Id)
);

DROP TABLE IF EXISTS Ini;
CREATE TABLE Ini (
  Name VARCHAR(30),
  Value VARCHAR(255),
  Date DATETIME TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  Note MEMO TEXT,
  CONSTRAINT Ini PRIMARY KEY (Name)
);

INSERT INTO Ini (Name, Value) values ('Version', '4.1');
