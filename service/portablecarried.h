#pragma once
// What the transfer from a portable copy carries back, declared once: every
// table whose rows it writes into the main database, and every column of
// those tables by what it holds. The copy and the office give out keys and
// numbers independently, so a column that names another row by its key is
// written through the key that row has in the main database (a row carried
// in the same transfer or earlier: the key it got; a row the copy was built
// with: its own key; a row neither has refuses the document), and a column
// that names an object by its number through the number the object has
// there. The transfer, the build's base and the catalogue test read this
// declaration; a column of our schema missing from it fails that test.
#include <QString>
#include <QStringList>
#include <vector>

namespace portable {

enum class ColumnKind {
    Raion,        // the department (ID_RAION)
    Key,          // the row's own key: renewed from the main database's generator
    Link,         // names the document the row belongs to, by its key
    RowKey,       // names another row by its key (target), mapped to its key in the main database
    KeyList,      // a text list of keys of target ("(-1,17,23)"), each mapped
    ObjectNumber, // names an object by its identification number (OBJCT.COD_IDENT)
    OwnNumber,    // the row's own number (an object's, a case's): the copy's change of it is carried
                  // by the office's own renumbering, with what names the row by it, never by a merge
                  // of the row
    Reference,    // a code of a reference the databases share (target), kept as it is
    Value,        // a value of the row itself
    Stamp,        // the database's change stamp (STAT), never written
};

struct CarriedColumn {
    QString column;
    ColumnKind kind = ColumnKind::Value;
    QString target; // RowKey, KeyList, Link, Reference: the table named
};

// How the transfer writes a table's rows.
enum class CarriedRole {
    Document, // a listed document: inserted with a new key, or merged into its own row
    Item,     // a row belonging to a document (document, link): goes with it
    Merged,   // a row a document brings (its inspection, object card): merged into the row of the same key
};

struct CarriedTable {
    QString table;
    QString key;       // the own key column (with ID_RAION)
    QString generator; // the main database's generator of the key (empty: never inserted)
    CarriedRole role = CarriedRole::Document;
    QString document;  // an item's document
    // An item's column naming its document by key; empty for an item named
    // otherwise (a representation names its case by the case's number): its
    // rows are those the declaration of owners links to the document
    // (schema/ownership.h).
    QString link;
    bool firstOnly = false; // only the document's first such row (its record)
    bool counted = false;   // counted in the summary as the document's items
    QString caption;        // how a refusal names a row of it ("проверка")
    std::vector<CarriedColumn> columns; // every column of the table
    const CarriedColumn* column(const QString& name) const;
};

// Every carried table, documents first, then items (each after what it
// names), then the rows documents bring.
const std::vector<CarriedTable>& carriedTables();
const CarriedTable* carriedTable(const QString& table);
// The items of a document table, in the order they are written.
std::vector<const CarriedTable*> itemsOf(const QString& documentTable);

// The tables whose keys a copy records at its build (the carried tables and
// every table a RowKey or KeyList column names): a row of one of them whose
// key is recorded is a row the office had, under the same key.
struct BuiltTable {
    QString table;
    QString raionColumn;
    QString keyColumn;
    QString caption; // how a refusal names a row of it
};
const std::vector<BuiltTable>& builtTables();
const BuiltTable* builtTable(const QString& table);

// What a plain value of a carried table names by that value, as the
// declaration of what names an owner says (schema/ownership.h): an
// organisation of the register by its INN, an inspector by his short name.
// The transfer writes such a value as the office names the row the copy
// names by it.
enum class NamedByValue { Nothing, Organisation, Inspector };
NamedByValue namedByValue(const QString& table, const QString& column);

// The text list of keys a KeyList column holds ("(-1,17,23)": -1 names nothing).
QList<qint64> keyListNumbers(const QString& list);
QString keyListText(const QList<qint64>& numbers);

} // namespace portable
