/*
 * Turns the catalogue rows of one table into a TableInfo. readTable runs two queries in the
 * caller's transaction, first for the columns and then for the primary key, and kindOf translates
 * each column's type codes. Later lookups by name work on the filled TableInfo alone and do not go
 * back to the database.
 */
#include "platform/exchange/catalogue.h"

#include "platform/db/statement.h"

namespace exchange {

int TableInfo::indexOf(const QString& column) const
{
    // Names mostly come upper-cased already: matched as they stand first.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == column)
            return int(i);
    // Reached only when the name as given is absent: "id_raion" misses in the first pass and is
    // found here as "ID_RAION".
    const QString c = column.toUpper();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == c)
            return int(i);
    return -1;
}

const ColumnInfo* TableInfo::column(const QString& name) const
{
    // The pointer leads into the columns vector, so it holds only while that vector is neither
    // changed nor destroyed.
    const int i = indexOf(name);
    return i < 0 ? nullptr : &columns[size_t(i)];
}

namespace {

ColumnKind kindOf(int type, int subType, int scale)
{
    switch (type) {
    // The engine stores exact decimals as scaled integers: a NUMERIC(9,2) arrives as type 8 with
    // scale -2 and becomes Numeric, while type 8 with scale 0 is Integer.
    case 7: return scale < 0 ? ColumnKind::Numeric : ColumnKind::SmallInt;
    case 8: return scale < 0 ? ColumnKind::Numeric : ColumnKind::Integer;
    case 16: return scale < 0 ? ColumnKind::Numeric : ColumnKind::BigInt;
    case 10: return ColumnKind::Float;
    case 27: return ColumnKind::Double;
    case 12: return ColumnKind::Date;
    case 13: return ColumnKind::Time;
    case 35: return ColumnKind::Timestamp;
    case 14: return ColumnKind::Char;
    case 37: return ColumnKind::Varchar;
    case 261: return subType == 1 ? ColumnKind::TextBlob : ColumnKind::BinaryBlob;
    case 23: return ColumnKind::Boolean;
    default: return ColumnKind::Other;
    }
}

} // namespace

TableInfo readTable(db::Database& d, db::Transaction& t, const QString& table)
{
    TableInfo info;
    info.name = table.trimmed().toUpper();
    // The character length is null for non-text columns, which then give their length in bytes. A
    // column's own NOT NULL flag goes before that of its domain.
    db::Statement cols(d, t,
                       QStringLiteral("select trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_sub_type, "
                                      "f.rdb$field_scale, coalesce(f.rdb$character_length, f.rdb$field_length), "
                                      "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0) "
                                      "from rdb$relation_fields rf "
                                      "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                      "where rf.rdb$relation_name = :t order by rf.rdb$field_position"));
    cols.setParam(QStringLiteral("t"), info.name);
    for (cols.execute(); !cols.eof(); cols.next()) {
        ColumnInfo c;
        c.name = cols.value(0).toString();
        const int scale = cols.value(3).toInt();
        c.kind = kindOf(cols.value(1).toInt(), cols.value(2).toInt(), scale);
        // The catalogue's -2 is kept as 2 digits; kindOf needs the sign, so it gets the raw scale.
        c.scale = scale < 0 ? -scale : 0;
        c.length = cols.value(4).toInt();
        c.required = cols.value(5).toInt() != 0;
        info.columns.push_back(c);
    }
    // A table without a primary key leaves the key list empty.
    db::Statement key(d, t,
                      QStringLiteral("select trim(s.rdb$field_name) from rdb$relation_constraints c "
                                     "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                                     "where c.rdb$relation_name = :t and c.rdb$constraint_type = 'PRIMARY KEY' "
                                     "order by s.rdb$field_position"));
    key.setParam(QStringLiteral("t"), info.name);
    for (key.execute(); !key.eof(); key.next())
        info.key << key.value(0).toString();
    return info;
}

} // namespace exchange
