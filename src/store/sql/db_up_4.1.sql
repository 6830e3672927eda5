/* Erweiterung 10.02.2019 v.4.1 */

DROP TABLE IF EXISTS Ini;
CREATE TABLE Ini (
  Name VARCHAR(30),
  Value VARCHAR(255),
  Date DATETIME TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  Note MEMO TEXT,
  CONSTRAINT Ini PRIMARY KEY (Name)
);

INSERT INTO Ini (Name, Value) values ('Version', '4.1');
