/*
  KESTOR — demonstration data of the documents database.

  Nothing to add: the documents database of the demonstration department
  starts with the tables of docs.sql only. The system blanks (ID_RAION 0) and
  the placeholder catalogue are added by the documents work, not here.
*/
