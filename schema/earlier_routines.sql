/* The stored routines as an earlier release of the program made them, for
   a database of a department that has not run "Обновить базу" since: the
   merge tool takes them as the schema's own, and the upgrade replaces them
   with the main script's. */

SET TERM ^ ;

/* Until build 29: a running counter for every table name. */
CREATE PROCEDURE GET_SERIAL_NOM (
    TYP_NADZOR  INTEGER,
    CURR_RAION  INTEGER,
    NOM_GOD     INTEGER,
    TABLENAME   VARCHAR(31))
RETURNS (
    NOM  INTEGER)
AS
DECLARE VARIABLE TN       VARCHAR(31);
DECLARE VARIABLE TN_TYPE  INTEGER;
DECLARE VARIABLE RAION    INTEGER;
DECLARE VARIABLE GOD      INTEGER;
DECLARE VARIABLE ATTEMPT  INTEGER = 0;
BEGIN
  TN = UPPER(TRIM(COALESCE(TABLENAME, '')));
  TN_TYPE = COALESCE(TYP_NADZOR, 0);
  RAION = COALESCE(CURR_RAION, 0);
  GOD = COALESCE(NOM_GOD, 0);
  NOM = NULL;

  WHILE (NOM IS NULL AND ATTEMPT < 10) DO
  BEGIN
    ATTEMPT = ATTEMPT + 1;
    BEGIN
      UPDATE SERIAL_NOM S
         SET S.NOM = S.NOM + 1
       WHERE S.TABLE_NAME = :TN
         AND S.TYP_NADZOR = :TN_TYPE
         AND S.ID_RAION = :RAION
         AND S.NOM_GOD = :GOD
      RETURNING S.NOM INTO :NOM;

      IF (ROW_COUNT = 0) THEN
      BEGIN
        INSERT INTO SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM)
        VALUES (:TN, :TN_TYPE, :RAION, :GOD, 1);
        NOM = 1;
      END
      WHEN GDSCODE unique_key_violation, GDSCODE update_conflict, GDSCODE deadlock DO
        NOM = NULL;
    END
  END

  IF (NOM IS NULL) THEN
    EXCEPTION E_SERIAL_NOM_BUSY;
END^

SET TERM ; ^
