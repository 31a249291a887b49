#pragma once
// Search conditions over what the user typed, however long or strange.
//
// The server types a parameter after the column it meets, so a text longer
// than the column (or lengthened by its wildcards) would be refused instead
// of finding nothing. A search parameter is therefore declared as the widest
// text (searchParam), and the values below are cut to fit that width; the
// wildcards of LIKE ("%", "_") and the escape character ("\") in the typed
// text match themselves, and a character the databases' code page
// (windows-1251) lacks matches nothing.
//
//   "upper(A.NAME) like " + searchParam("F6") + kLikeEscape
//   params["F6"] = likeContaining(text.toUpper())
#include <QString>

namespace db {

// The widest VARCHAR a parameter may be declared with (in characters).
inline constexpr int kSearchParamLength = 8191;

// "cast(:NAME as varchar(8191))".
QString searchParam(const QString& name);
// Ends every LIKE of a search: " escape '\'".
inline const QString kLikeEscape = QStringLiteral(" escape '\\'");

// "%" + the text escaped + "%": finds the text anywhere.
QString likeContaining(const QString& text);
// The text escaped + "%": finds values that start with the text.
QString likeStarting(const QString& text);
// The text for "=" or "starting with", cut to the parameter's width.
QString searchText(const QString& text);

} // namespace db
