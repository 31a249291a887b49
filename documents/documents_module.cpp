// The documents subsystem: blanks stored in the documents database, their
// filling from the current records, and the print path of the record forms.
