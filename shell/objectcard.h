#pragma once
// One card per object. A department may keep two cards under one object code
// (a card copied by hand); a record that names its object by code then finds
// both. Journals, lists, plans and reports join the card with the lowest key
// instead, so that every record is listed and counted once.
#include <QString>

// The key of the one card of an object: raion and code are the department and
// object-code expressions of the caller's statement (fixed column names);
// inner is an alias of its own for the cards read. Null for a code without a
// card, and for no code: a record that names no code looks for no card (the
// engine would otherwise read every card of the department without a code,
// for each such record). The lowest key is taken over the rows of the code's
// index ("+ 0"): read in key order instead, the engine would walk the
// department's cards up to the code's. A code that is a parameter of the
// statement ("?", ":NAME") is used once, as written: repeated, it would add
// a parameter to the statement.
inline QString oneObjectCardKey(const QString& inner, const QString& raion, const QString& code)
{
    const QString key =
        QStringLiteral("(select min(%1.OBJCT_COD + 0) from OBJCT %1 where %1.ID_RAION=%2 and %1.COD_IDENT=%3)")
            .arg(inner, raion, code);
    const QString trimmed = code.trimmed();
    if (trimmed.startsWith(QLatin1Char('?')) || trimmed.startsWith(QLatin1Char(':')))
        return key;
    return QStringLiteral("(case when %1 is null then null else %2 end)").arg(code, key);
}

// The condition that joins OBJCT <alias> as the one card of the object a
// record names by the department raion and the code code.
inline QString oneObjectCard(const QString& alias, const QString& raion, const QString& code)
{
    return alias + QStringLiteral(".ID_RAION=") + raion + QStringLiteral(" and ") + alias +
           QStringLiteral(".OBJCT_COD=") + oneObjectCardKey(alias + QStringLiteral("_1"), raion, code);
}

// The condition that the card OBJCT <alias> is the one card of its object
// (for statements that start from the cards and find the records by code).
inline QString isOneObjectCard(const QString& alias)
{
    return alias + QStringLiteral(".OBJCT_COD=") +
           oneObjectCardKey(alias + QStringLiteral("_1"), alias + QStringLiteral(".ID_RAION"),
                            alias + QStringLiteral(".COD_IDENT"));
}

// " left join OBJCT <alias> on " and the condition above, for the record
// <owner> naming its object by <owner>.<codeColumn> in its own department.
inline QString oneObjectCardJoin(const QString& alias, const QString& owner,
                                 const QString& codeColumn = QStringLiteral("COD_IDENT"),
                                 const QString& join = QStringLiteral(" left join"))
{
    return join + QStringLiteral(" OBJCT ") + alias + QStringLiteral(" on ") +
           oneObjectCard(alias, owner + QStringLiteral(".ID_RAION"), owner + QLatin1Char('.') + codeColumn);
}
