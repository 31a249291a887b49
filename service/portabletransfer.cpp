/*
 * Carries marked acts, prescriptions and protocols from the portable database into the main one
 * and words the report. run() takes the ticked rows in rounds, prepare() readies both databases
 * before the first, and transferOne() writes one document in mainWrite_ and commits it. After that
 * commit unmark() records the new base and the clashes and takes the marks away, in one commit of
 * portableWrite_. The two databases commit separately, so MOBILE_CARRIED in the main one maps a
 * copy's row to its main key and lets a repeated transfer recognise it. The report, the counters
 * and lost_ gather across the whole run.
 */
#include "service/portabletransfer.h"

#include "platform/ui/messages.h"
#include "schema/ownership.h"

#include "service/portable.h"
#include "service/portablechanges.h"
#include "service/portabletransfer_p.h"
#include "shell/objectcard.h"

#include <QUuid>

namespace portable {

namespace transfer_detail {

// Null for a table that is not a document kind, which callers must test. The pointer leads into
// kDocs itself, so nobody frees it.
const DocTable* docTable(const QString& table)
{
    for (const DocTable& d : kDocs)
        if (table == QLatin1String(d.table))
            return &d;
    return nullptr;
}

// A null column gives an empty string, and the padding of fixed-width columns is cut off, so
// isEmpty() on the result means there is nothing to show.
QString textOf(const RowValues& r, const char* column)
{
    return r.value(QString::fromLatin1(column)).toString().trimmed();
}

// Objects, inspections and documents are named by their own numbers. Other rows are named after
// the document passed in, then by caption, then by NUM_PP or, failing that, NAME: a row with
// NUM_PP 3 becomes the document's label, a comma, the caption and "№ 3".
QString rowLabel(const QString& table, const RowValues& r, const QString& document)
{
    if (table == QLatin1String("OBJCT"))
        return QStringLiteral("ЭКНД «") + textOf(r, "OBJCT_NAME") + QStringLiteral("» (") + textOf(r, "COD_IDENT") +
               QLatin1Char(')');
    if (table == QLatin1String("PROV_OB")) {
        QString l;
        if (!textOf(r, "NOM").isEmpty())
            l += QStringLiteral(" № ") + textOf(r, "NOM");
        const QDate d = r.value(QStringLiteral("DAT_P")).toDate();
        if (d.isValid())
            l += QStringLiteral(" от ") + d.toString(QStringLiteral("dd.MM.yyyy"));
        // An inspection with neither a number nor a valid date is named by its key, so the label
        // still tells it apart.
        if (l.isEmpty())
            l = QLatin1Char(' ') + textOf(r, "UNI");
        return QStringLiteral("проверка") + l;
    }
    if (table == QLatin1String("OB_PREDP"))
        return QStringLiteral("предписание № ") + textOf(r, "BLANC_NOM");
    if (table == QLatin1String("OB_ACT"))
        return QStringLiteral("акт № ") + textOf(r, "BLANC_NOM");
    if (table == QLatin1String("OB_ADMPR"))
        return QStringLiteral("протокол № ") + textOf(r, "NOM");
    if (table == QLatin1String("OB_ADMDELO"))
        return document + QStringLiteral(", дело");
    const CarriedTable* t = carriedTable(table);
    QString l = document + QStringLiteral(", ") + (t ? t->caption : table);
    if (!textOf(r, "NUM_PP").isEmpty())
        return l + QStringLiteral(" № ") + textOf(r, "NUM_PP");
    if (!textOf(r, "NAME").isEmpty())
        return l + QStringLiteral(" «") + textOf(r, "NAME") + QStringLiteral("»");
    return l;
}

bool connectionLost(const db::Error& e) { return e.failure() == db::Failure::ConnectionLost; }

// For messages placed inside a longer report sentence that brings its own punctuation. Line breaks
// become single spaces, and one closing stop is cut.
QString withoutFullStop(const QString& message)
{
    QString text = message.simplified();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace transfer_detail

using namespace transfer_detail;

namespace {

// Why a document was not written, for the report: another user's write in
// progress on what it needs (an owner being deleted) in the program's words,
// any other failure in the engine's.
QString refusalOf(const db::Error& e)
{
    if (e.failure() != db::Failure::LockConflict)
        return e.message().simplified();
    return withoutFullStop(ui::failureText(e));
}

// The select list shared by the three kinds. The casts give the literals, and the protocol's
// number, one type across kinds so that the parts can be joined by UNION. readTransferList() reads
// the columns by position, so their order here must match its indexes 0 to 7.
QString listHead(const DocTable& d)
{
    const QString t = QString::fromLatin1(d.table);
    const QString what = QString::fromUtf8(d.docum);
    if (t == QLatin1String("OB_ADMPR"))
        return QStringLiteral("select cast('%1' as varchar(15)) as docum, cast('%2' as varchar(15)) as table_name, "
                              "A.dat_v as dat, cast(A.nom as varchar(100)) as blanc_nom, A.fam, B.objct_name, "
                              "A.id_raion, A.uni from ")
            .arg(what, t);
    return QStringLiteral("select cast('%1' as varchar(15)) as docum, cast('%2' as varchar(15)) as table_name, "
                          "A.dat, A.blanc_nom, A.fam, B.objct_name, A.id_raion, A.uni from ")
        .arg(what, t);
}

// A document is listed while MOBILE_TABLE holds a mark for its key under the same ID_RAION; once
// unmark() has deleted the mark, the row drops out of the list.
QString listSql(const DocTable& d)
{
    const QString t = QString::fromLatin1(d.table);
    return listHead(d) + t + QStringLiteral(" A") + oneObjectCardJoin(QStringLiteral("B"), QStringLiteral("A")) +
           QStringLiteral(" where A.id_raion=:R and A.uni in (select pk_uni from MOBILE_TABLE where TABLE_NAME='") +
           t + QStringLiteral("' and pk_id_raion=A.id_raion)");
}

} // namespace

QStringList docKindCaptions()
{
    return {QStringLiteral("Отобразить все"), QStringLiteral("Только акты"), QStringLiteral("Только предписания"),
            QStringLiteral("Только протоколы")};
}

QString transferListSql(DocKind kind)
{
    // Relies on the order of kDocs: acts at 0, prescriptions at 1, protocols at 2. Reordering that
    // table would change what each filter shows.
    switch (kind) {
    case DocKind::Acts: return listSql(kDocs[0]);
    case DocKind::Prescriptions: return listSql(kDocs[1]);
    case DocKind::Protocols: return listSql(kDocs[2]);
    case DocKind::All: break;
    }
    // UNION drops equal rows, but the table_name literal differs between the parts, so documents
    // of two kinds that share a key both stay.
    return listSql(kDocs[0]) + QStringLiteral(" UNION ") + listSql(kDocs[1]) + QStringLiteral(" UNION ") +
           listSql(kDocs[2]);
}

std::vector<ListRow> readTransferList(db::Database& portable, int ownRaion, DocKind kind)
{
    std::vector<ListRow> rows;
    db::inTransaction(portable, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(portable, t, transferListSql(kind));
        q.setParam(QStringLiteral("R"), ownRaion);
        for (q.execute(); !q.eof(); q.next()) {
            ListRow r;
            // Trimmed because docTable() compares table names exactly; a padded name would find no
            // document kind and the row would be refused.
            r.docum = q.value(0).toString().trimmed();
            r.tableName = q.value(1).toString().trimmed();
            r.dat = q.value(2).toDate();
            r.blancNom = q.value(3).toString();
            r.fam = q.value(4).toString();
            r.objctName = q.value(5).toString();
            r.idRaion = q.value(6).toInt();
            r.uni = q.value(7).toLongLong();
            rows.push_back(r);
        }
    });
    return rows;
}

// The clashes follow the counters on a line of their own. The arg() calls apply to the literal
// alone, so a percent sign inside the report or a clash's text is not taken for a place marker.
QString transferSummary(const QString& report, const TransferCounters& c, const QStringList& clashes)
{
    const QString left =
        clashes.isEmpty() ? QString()
                          : QStringLiteral("\nИзменено и в мобильной, и в основной базе, оставлено как в основной: ") +
                                clashes.join(QStringLiteral("; ")) + QLatin1Char('.');
    return report + QStringLiteral("Добавлено актов/нарушений = %1/%2, Добавлено предписаний/нарушений = %3/%4, "
                                   "Добавлено протоколов/нарушений = %5/%6, Обновлено проверок = %7;, "
                                   "Обновлено ЭКНД = %8;, Обновлено предписаний по которым проводилась проверка = %9;")
                        .arg(c.actsAdded)
                        .arg(c.actItemsAdded)
                        .arg(c.prescriptionsAdded)
                        .arg(c.measuresAdded)
                        .arg(c.protocolsAdded)
                        .arg(c.protocolItemsAdded)
                        .arg(c.inspectionsUpdated)
                        .arg(c.objectsUpdated)
                        .arg(c.controlledUpdated) +
           left;
}

// ---------------------------------------------------------------- Transfer

QVariant Transfer::Image::value(const QString& name) const
{
    // A name the image lacks gives a null value, the same answer as for a column that is present
    // but null. Callers that must tell the two apart look in names. The lookup is case-sensitive.
    const int i = int(names.indexOf(name));
    return i < 0 ? QVariant() : values[size_t(i)];
}

void Transfer::Image::set(const QString& name, const QVariant& v)
{
    // names and values are parallel, so a new column is added to both; an existing one is replaced
    // in place and keeps its position.
    const int i = int(names.indexOf(name));
    if (i < 0) {
        names << name;
        values.push_back(v);
    } else {
        values[size_t(i)] = v;
    }
}

// Both write transactions use NoWait: a row held by another user fails at once as a lock conflict,
// which transferOne() reports, instead of stalling the program. The read transaction is
// read-committed, so it sees what portableWrite_ commits during the run.
Transfer::Transfer(db::Database& portable, db::Database& main, int ownRaion)
    : portable_(portable), main_(main), own_(ownRaion),
      portableRead_(portable, db::ReadCommitted | db::RecVersion | db::ReadOnly),
      mainWrite_(main, db::ReadCommitted | db::RecVersion | db::NoWait),
      portableWrite_(portable, db::ReadCommitted | db::RecVersion | db::NoWait), builtBases_(portable, portableRead_)
{
    // What the main database's rows belong to, as the program declares it
    // (a connection of the window's own has not declared it yet).
    if (main_.ownersOf(QStringLiteral("OB_ACT")).isEmpty())
        schema::declareOwnership(main_);
}

// The cached statements go before the transactions they were prepared on are ended. A write still
// open is rolled back, so a document cut short leaves nothing behind. Errors are swallowed because
// an exception leaving a destructor would terminate the program.
Transfer::~Transfer()
{
    portableStatements_.clear();
    mainStatements_.clear();
    portableWrites_.clear();
    for (db::Transaction* t : {&mainWrite_, &portableWrite_}) {
        try {
            if (t->active())
                t->rollback();
        } catch (const db::Error&) {
        }
    }
    try {
        if (portableRead_.active())
            portableRead_.commit();
    } catch (const db::Error&) {
    }
}

// Statements are prepared once per SQL text and then reused. Callers with the same text share one
// object, so a cursor has to be closed before the text is used again. If preparing throws, the
// entry stays null and the next call tries afresh.
db::Statement& Transfer::portableQuery(const QString& sql)
{
    auto& s = portableStatements_[sql];
    if (!s)
        s = std::make_unique<db::Statement>(portable_, portableRead_, sql);
    return *s;
}

// A separate cache from portableQuery(): a statement is tied to its transaction, and these belong
// to portableWrite_, which unmark() commits.
db::Statement& Transfer::portableWrite(const QString& sql)
{
    auto& s = portableWrites_[sql];
    if (!s)
        s = std::make_unique<db::Statement>(portable_, portableWrite_, sql);
    return *s;
}

// Reads of the main database go through mainWrite_ as well, so checks see the rows this
// transaction has already written but not committed.
db::Statement& Transfer::mainStatement(const QString& sql)
{
    auto& s = mainStatements_[sql];
    if (!s)
        s = std::make_unique<db::Statement>(main_, mainWrite_, sql);
    return *s;
}

// Tells whether the query gives a row at all; the row's content is not looked at. The cursor is
// closed before returning, since the statement is shared.
bool Transfer::mainHas(const QString& sql, const QVariantMap& params)
{
    db::Statement& q = mainStatement(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const bool found = !q.eof();
    q.close();
    return found;
}

// The rows are gathered and the cursor closed before returning, so a caller can walk the result
// while running the same query for something else.
std::vector<RowValues> Transfer::readPortableRows(const QString& sql, const QVariantMap& params)
{
    db::Statement& q = portableQuery(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    std::vector<RowValues> out;
    for (q.execute(); !q.eof(); q.next())
        out.push_back(readRow(q));
    q.close();
    return out;
}

// Null columns are left out of the image. An insert then leaves them to the table's defaults, and
// overwriteRow() does not touch them unless a caller has put them back with set().
Transfer::Image Transfer::imageOf(const RowValues& row)
{
    Image im;
    for (int i = 0; i < row.names.size(); ++i) {
        const QVariant& v = row.values[size_t(i)];
        if (v.isNull())
            continue;
        im.names << row.names[i];
        im.values.push_back(v);
    }
    return im;
}

RowValues Transfer::readMainRow(const QString& table, const QString& keyColumn, const QVariant& raion,
                                const QVariant& key)
{
    // The table and column names are joined into the text, as SQL takes no parameters there; the
    // values are bound. The cached statement therefore serves each row of the same table and key
    // column.
    db::Statement& q = mainStatement(QStringLiteral("select * from ") + table +
                                     QStringLiteral(" where ID_RAION=:R and ") + keyColumn + QStringLiteral("=:K"));
    q.setParam(QStringLiteral("R"), raion);
    q.setParam(QStringLiteral("K"), key);
    q.execute();
    RowValues r = readRow(q);
    q.close();
    return r;
}

// Gives the row as the two databases last shared it. A record in MOBILE_BASE, written by unmark()
// after a transfer, wins over the one from the build, because the build's state is outdated once
// the row has been carried.
std::optional<BaseRow> Transfer::baseOf(const QString& table, const QVariant& raion, const QVariant& key)
{
    db::Statement& q = portableQuery(
        QStringLiteral("select PRINTS from MOBILE_BASE where TABLE_NAME=:T and PK_ID_RAION=:R and PK_UNI=:U"));
    q.setParam(QStringLiteral("T"), table);
    q.setParam(QStringLiteral("R"), raion);
    q.setParam(QStringLiteral("U"), key);
    q.execute();
    std::optional<BaseRow> base;
    if (!q.eof())
        base = BaseRow::fromBytes(q.value(0).toByteArray(), built_.prints());
    q.close();
    // Not carried since the build: as the build recorded it.
    if (!base)
        base = builtBases_.of(table, raion, key, built_.prints());
    return base;
}

// Queues the base and writes nothing yet: the main database may still refuse the document, and
// transferOne() then drops the queue. A null row queues empty prints, which unmark() turns into
// the deletion of the record.
void Transfer::keepBase(const QString& table, const QVariant& raion, const QVariant& key, const RowValues* row,
                        const RowValues* asCopyHas)
{
    if (!row) {
        pendingBase_.push_back({table, raion, key, QByteArray()});
        return;
    }
    QStringList names = row->names;
    std::vector<QVariant> values = row->values;
    // A column that names something by value can hold different values in the two databases for
    // the same thing. Both are then recorded under one name: with 57 in the main row and 12 in the
    // copy, the column is listed twice, once with 57 and once with 12.
    if (asCopyHas)
        for (qsizetype i = 0; i < row->names.size(); ++i)
            if (namedByValue(table, row->names[i]) != NamedByValue::Nothing &&
                asCopyHas->value(row->names[i]) != row->values[size_t(i)]) {
                names << row->names[i];
                values.push_back(asCopyHas->value(row->names[i]));
            }
    pendingBase_.push_back({table, raion, key, BaseRow(names, values, built_.prints()).bytes()});
}

// The catalogue is asked once per table and the answer kept as long as the Transfer lives. Names
// are stored in upper case, so lookups must use upper case too. A table the catalogue does not
// know gives an empty set, which is kept as well.
const std::set<QString>& Transfer::mainColumns(const QString& table)
{
    auto it = columns_.find(table);
    if (it != columns_.end())
        return it->second;
    std::set<QString> names;
    db::Statement& q = mainStatement(
        QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name=:T"));
    q.setParam(QStringLiteral("T"), table);
    for (q.execute(); !q.eof(); q.next())
        names.insert(q.value(0).toString().trimmed().toUpper());
    q.close();
    return columns_.emplace(table, std::move(names)).first->second;
}

// Returns a key above 0 or throws: KeyFailure when the generator fails or gives 0, the engine's
// own error when the connection is lost. Generators stand outside transactions, so a key drawn for
// a document that is later rolled back leaves a gap in the numbering.
qint64 Transfer::nextKey(const QString& generator)
{
    try {
        db::Statement& q = mainStatement(QStringLiteral("select gen_id(") + generator +
                                         QStringLiteral(",1) from rdb$database"));
        q.execute();
        const qint64 v = q.eof() ? 0 : q.value(0).toLongLong();
        q.close();
        if (v > 0)
            return v;
    } catch (const db::Error& e) {
        if (connectionLost(e))
            throw; // no key is not the generator's fault
    }
    throw KeyFailure{};
}

// The image is taken by value because the new key is set in it; the caller's image keeps the
// copy's key.
void Transfer::insertRow(const QString& table, Image image, const QString& keyColumn, qint64 key)
{
    image.set(keyColumn, key);
    // Every owner the row names (an item's document, a document's object) is
    // stored and stays locked until the document's write ends.
    main_.checkOwnerStored(mainWrite_, table, true, [&image](const QString& column) { return image.value(column); });
    const std::set<QString>& known = mainColumns(table);
    QStringList names;
    std::vector<QVariant> values;
    for (int i = 0; i < image.names.size(); ++i) {
        if (!known.count(image.names[i].toUpper()))
            continue; // a column the main database does not have
        names << image.names[i];
        values.push_back(image.values[size_t(i)]);
    }
    // Parameters are set by position, so they follow the order of names: two columns give
    // ":V1,:V2". Rows with different null columns produce different texts and thus separate cached
    // statements.
    QStringList params;
    for (int i = 0; i < names.size(); ++i)
        params << QStringLiteral(":V%1").arg(i + 1);
    db::Statement& q = mainStatement(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                                     names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                                     params.join(QLatin1Char(',')) + QLatin1Char(')'));
    for (int i = 0; i < names.size(); ++i)
        q.setParam(i, values[size_t(i)]);
    q.execute();
}

// The four parameters that identify a carried row, shared by the lookup in carriedKey() and the
// write in recordCarried() so that both address the same record.
void Transfer::bindCarried(db::Statement& q, const QString& table, const QVariant& raion, const QVariant& copyKey)
{
    q.setParam(QStringLiteral("I"), copyId_);
    q.setParam(QStringLiteral("T"), table);
    q.setParam(QStringLiteral("R"), raion);
    q.setParam(QStringLiteral("U"), copyKey);
}

// Runs in mainWrite_, so the record is committed or rolled back together with the rows written
// there. Recording a row again replaces its main key: if copy row 15 was noted as 900 and is now
// stored as 950, one record with 950 remains.
void Transfer::recordCarried(const QString& table, const QVariant& raion, const QVariant& copyKey, qint64 mainKey)
{
    db::Statement& q = mainStatement(
        QStringLiteral("update or insert into MOBILE_CARRIED (COPY_ID, TABLE_NAME, PK_ID_RAION, PK_UNI, MAIN_UNI) "
                       "values (:I, :T, :R, :U, :M) matching (COPY_ID, TABLE_NAME, PK_ID_RAION, PK_UNI)"));
    bindCarried(q, table, raion, copyKey);
    q.setParam(QStringLiteral("M"), mainKey);
    q.execute();
}

void Transfer::checkOwners(const QString& table, const QString& label,
                           const std::function<QVariant(const QString&)>& valueOf,
                           const std::function<bool(const QString&)>& changed)
{
    try {
        main_.checkOwnerStored(mainWrite_, table, false, valueOf, changed);
    } catch (const db::Error& e) {
        // Another user's write in progress keeps its own words; an owner gone is said of the row.
        if (e.failure() == db::Failure::LockConflict || connectionLost(e))
            throw;
        throw db::Error(label + QStringLiteral(": ") + withoutFullStop(e.message()));
    }
}

// Called by run() before the first document. On false either lost_ holds the reason and run()
// words it for the remaining documents, or the sentence is already in report_.
bool Transfer::prepare()
{
    try {
        ensurePortableTables(main_);
        ensurePortableTables(portable_);
        db::inTransaction(portable_, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement q(portable_, t, QStringLiteral("select first 1 COPY_ID from MOBILE_COPY"));
            // The copy's id is created once and then kept, because the records in MOBILE_CARRIED
            // are found by it. Under a new id, documents already carried would not be recognised.
            q.execute();
            copyId_ = q.eof() ? QString() : q.value(0).toString().trimmed();
            q.close();
            // The rows the copy was built with.
            built_.read(portable_, t);
            if (!copyId_.isEmpty())
                return;
            copyId_ = QUuid::createUuid().toString(QUuid::WithBraces);
            db::Statement add(portable_, t, QStringLiteral("insert into MOBILE_COPY (COPY_ID) values (:I)"));
            add.setParam(QStringLiteral("I"), copyId_);
            add.execute();
        });
        return true;
    } catch (const db::Error& e) {
        if (connectionLost(e))
            lost_ = e.message();
        else
            report_ += QStringLiteral(" Перенос не начат: ") + e.message().simplified() + QLatin1Char(';');
        return false;
    }
}

// Asked again just before the write, because an earlier document of the same run may have taken
// this mark away with its own through alsoUnmarked_. The read-committed transaction sees that
// commit.
bool Transfer::stillMarked(const ListRow& row)
{
    db::Statement& q = portableQuery(
        QStringLiteral("select 1 from MOBILE_TABLE where TABLE_NAME=:T and PK_ID_RAION=:R and PK_UNI=:U"));
    q.setParam(QStringLiteral("T"), row.tableName);
    q.setParam(QStringLiteral("R"), row.idRaion);
    q.setParam(QStringLiteral("U"), row.uni);
    q.execute();
    const bool marked = !q.eof();
    q.close();
    return marked;
}

// Returns 0 when this copy has not carried the row. That cannot be mistaken for a drawn key, since
// nextKey() gives values above 0.
qint64 Transfer::carriedKey(const QString& table, const QVariant& raion, const QVariant& uni)
{
    db::Statement& q = mainStatement(QStringLiteral(
        "select MAIN_UNI from MOBILE_CARRIED where COPY_ID=:I and TABLE_NAME=:T and PK_ID_RAION=:R and PK_UNI=:U"));
    bindCarried(q, table, raion, uni);
    q.execute();
    const qint64 key = q.eof() ? 0 : q.value(0).toLongLong();
    q.close();
    return key;
}

// Finds the main key of a copy's row. A carry record comes first; failing that, a row the copy was
// built with has the same key in both databases, which built notes. A key other than 0 with stored
// false means that the main database no longer has the row; key 0 means the row is new to it.
Transfer::Identity Transfer::identify(const QString& table, const QVariant& raion, const QVariant& uni)
{
    Identity id;
    const CarriedTable* t = carriedTable(table);
    id.mainKey = carriedKey(table, raion, uni);
    if (id.mainKey == 0 && builtWith(table, raion, uni)) {
        id.mainKey = uni.toLongLong();
        id.built = true;
    }
    if (id.mainKey != 0 && t)
        id.stored = mainHas(QStringLiteral("select first 1 1 from ") + table + QStringLiteral(" where ID_RAION=:R and ") +
                                t->key + QStringLiteral("=:K"),
                            {{QStringLiteral("R"), raion}, {QStringLiteral("K"), id.mainKey}});
    return id;
}

// Updates the main row from the image, leaving alone the columns the image does not name. The main
// row is read first because the owner check needs the row as it will stand after the update.
void Transfer::overwriteRow(const QString& table, const Image& image, qint64 key, const QString& label)
{
    const std::set<QString>& known = mainColumns(table);
    const QVariant raion = image.value(QStringLiteral("ID_RAION"));
    const RowValues main = readMainRow(table, QStringLiteral("UNI"), raion, key);
    // The image's names are the upper-case names of the copy's columns.
    const auto written = [&](const QString& column) {
        // The two key columns are not overwritten: they say which main row is meant, and the image
        // may still hold the copy's own UNI, which can differ from key.
        return column != QLatin1String("ID_RAION") && column != QLatin1String("UNI") && known.count(column) &&
               image.names.contains(column);
    };
    // The check sees the image's value for columns about to be written and the main row's for the
    // rest. Columns that keep their value are reported as unchanged.
    checkOwners(
        table, label, [&](const QString& column) { return written(column) ? image.value(column) : main.value(column); },
        [&](const QString& column) { return written(column) && image.value(column) != main.value(column); });
    QStringList sets;
    std::vector<QVariant> values;
    for (int i = 0; i < image.names.size(); ++i) {
        const QString n = image.names[i].toUpper();
        if (!written(n))
            continue;
        // The number is taken after the value is added, so skipped columns leave no gap: an image
        // of ID_RAION, UNI, NOM and FAM gives NOM=:V1 and FAM=:V2.
        values.push_back(image.values[size_t(i)]);
        sets << image.names[i] + QStringLiteral("=:V%1").arg(values.size());
    }
    // With nothing to write, the statement would have an empty set list, which is not valid SQL.
    if (sets.isEmpty())
        return;
    db::Statement& q = mainStatement(QStringLiteral("update ") + table + QStringLiteral(" set ") +
                                     sets.join(QLatin1Char(',')) + QStringLiteral(" where ID_RAION=:WR and UNI=:WK"));
    for (size_t i = 0; i < values.size(); ++i)
        q.setParam(QStringLiteral("V%1").arg(i + 1), values[i]);
    q.setParam(QStringLiteral("WR"), raion);
    q.setParam(QStringLiteral("WK"), key);
    q.execute();
}

// Removes the document's item rows from the main database inside mainWrite_; a later failure
// brings them back with the rollback. The key is the main database's, not the copy's. A table
// without a link column cannot be searched by document and is passed over.
void Transfer::deleteItems(const QString& table, const QVariant& raion, qint64 key)
{
    for (const CarriedTable* it : itemsOf(table)) {
        if (it->link.isEmpty())
            continue;
        db::Statement& q = mainStatement(QStringLiteral("delete from ") + it->table +
                                         QStringLiteral(" where ID_RAION=:R and ") + it->link + QStringLiteral("=:D"));
        q.setParam(QStringLiteral("R"), raion);
        q.setParam(QStringLiteral("D"), key);
        q.execute();
    }
}

// Loads the clashes that earlier transfers stored and no summary has cleared yet: texts into
// earlier_, their numbers into keptNos_. Run at the start of run(); an error is reported but does
// not stop the transfer.
void Transfer::readKeptClashes()
{
    const QString sql = QStringLiteral("select CLASH_NO, CLASH from MOBILE_CLASH order by CLASH_NO");
    try {
        // A copy built before clashes were kept gets their table here.
        ensurePortableTables(portable_);
        db::inTransaction(portable_, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            db::Statement q(portable_, t, sql);
            for (q.execute(); !q.eof(); q.next()) {
                keptNos_.push_back(q.value(0).toLongLong());
                earlier_ << q.value(1).toString();
            }
        });
    } catch (const db::Error&) {
        // Both lists are emptied together, so a reading that broke off halfway neither shows part
        // of the clashes nor lets summaryShown() delete them.
        keptNos_.clear();
        earlier_.clear();
        report_ += QStringLiteral(" Ошибка запроса: ") + sql + QLatin1Char(';');
    }
}

// Earlier clashes come first, then those of this run. A document that clashed before and again now
// with the same text is named once.
QStringList Transfer::named() const
{
    QStringList all = earlier_ + clashes_;
    all.removeDuplicates();
    return all;
}

// To be called after the summary has been shown, since it deletes the stored clashes for good.
// Rows are deleted by the numbers this object knows, so a clash stored by someone else meanwhile
// is kept.
void Transfer::summaryShown()
{
    if (keptNos_.empty())
        return;
    try {
        db::inTransaction(portable_, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            db::Statement q(portable_, t, QStringLiteral("delete from MOBILE_CLASH where CLASH_NO=:N"));
            for (qint64 no : keptNos_) {
                q.setParam(QStringLiteral("N"), no);
                q.execute();
            }
        });
        keptNos_.clear();
    } catch (const db::Error&) {
        // Still kept: the next summary names them again, which loses nothing.
    }
}

// Writes the bases, the clashes and the removal of marks as one unit of portableWrite_, and must
// follow the commit of the main database: a mark removed earlier could lose the document if that
// commit failed. An exception leaves the transaction open, and transferOne() rolls it back.
void Transfer::unmark(const QString& table, const QVariant& raion, const QVariant& uni, const QStringList& clashes)
{
    // What was carried becomes the copy's base, in the unit that takes the mark away.
    for (const PendingBase& b : pendingBase_) {
        // Empty prints stand for a row that no longer has a base, so its record is deleted;
        // otherwise the record is added or replaced.
        db::Statement& q =
            b.prints.isEmpty()
                ? portableWrite(QStringLiteral(
                      "delete from MOBILE_BASE where TABLE_NAME=:T and PK_ID_RAION=:R and PK_UNI=:U"))
                : portableWrite(QStringLiteral(
                      "update or insert into MOBILE_BASE (TABLE_NAME, PK_ID_RAION, PK_UNI, PRINTS) "
                      "values (:T, :R, :U, :P) matching (TABLE_NAME, PK_ID_RAION, PK_UNI)"));
        q.setParam(QStringLiteral("T"), b.table);
        q.setParam(QStringLiteral("R"), b.raion);
        q.setParam(QStringLiteral("U"), b.key);
        if (!b.prints.isEmpty())
            q.setParam(QStringLiteral("P"), b.prints);
        q.execute();
    }
    pendingBase_.clear();
    // The base no longer shows what both changed: the copy keeps it until a summary names it.
    std::vector<qint64> kept;
    if (!clashes.isEmpty()) {
        db::Statement& last = portableWrite(QStringLiteral("select coalesce(max(CLASH_NO), 0) from MOBILE_CLASH"));
        last.execute();
        // An aggregate query returns one row even on an empty table, and coalesce turns its null
        // into 0. Numbering goes on from the highest: after 7, two clashes get 8 and 9.
        qint64 no = last.value(0).toLongLong();
        last.close();
        db::Statement& keep =
            portableWrite(QStringLiteral("insert into MOBILE_CLASH (CLASH_NO, CLASH) values (:N, :C)"));
        for (const QString& clash : clashes) {
            keep.setParam(QStringLiteral("N"), ++no);
            keep.setParam(QStringLiteral("C"), clash);
            keep.execute();
            kept.push_back(no);
        }
    }
    db::Statement& q = portableWrite(
        QStringLiteral("delete from MOBILE_TABLE where TABLE_NAME=:T and PK_ID_RAION=:R and PK_UNI=:U"));
    // Marks of other rows that were carried along with this document go in the same commit as its
    // own.
    std::vector<Mark> marks = alsoUnmarked_;
    marks.push_back({table, raion, uni});
    for (const Mark& m : marks) {
        q.setParam(QStringLiteral("T"), m.table);
        q.setParam(QStringLiteral("R"), m.raion);
        q.setParam(QStringLiteral("U"), m.uni);
        q.execute();
    }
    portableWrite_.commit();
    // Added after the commit, so that numbers from a unit that was rolled back do not reach
    // summaryShown().
    keptNos_.insert(keptNos_.end(), kept.begin(), kept.end());
}

// Checks and locks the document's owners one table at a time, so that a failure can be tied to a
// table. Returns the object or inspection table when that owner is missing and an empty string
// when the owners are there; a lock conflict or another missing owner comes out as an exception.
QString Transfer::lockOwners(const QString& table, const RowValues& doc)
{
    const QList<db::Database::Owner> links = main_.ownersOf(table);
    QStringList owners; // in the order declared
    for (const db::Database::Owner& link : links)
        if (!owners.contains(link.table))
            owners << link.table;
    for (const QString& owner : owners) {
        // The document's columns that name this owner, its department the own one.
        QStringList columns;
        // The match column belongs to the set as well, so a column shared by several owners is
        // answered for each of them. Columns outside the set are answered with null below.
        for (const db::Database::Owner& link : links)
            if (link.table == owner)
                columns << link.itemColumns << link.alsoItemColumns << link.matchColumn;
        try {
            main_.checkOwnerStored(mainWrite_, table, true, [&](const QString& column) {
                if (!columns.contains(column))
                    return QVariant();
                return column == QLatin1String("ID_RAION") ? QVariant(own_) : doc.value(column);
            });
        } catch (const db::ConflictError&) {
            // An object or an inspection missing has its own sentence; any
            // other owner refuses the document in its own words.
            if (owner != schema::kObjectTable && owner != schema::kInspectionTable)
                throw;
            return owner;
        }
    }
    return {};
}

// Returns 0 when the document may be added, otherwise a code with its sentence in report_: 1 no
// object, 2 no inspection, 3 the inspection already has an act, 4 a prescription number is taken,
// 5 a protocol number is taken. An unknown table gives 1 without a sentence. Owners are checked
// first, so they are already locked when the duplicates are searched.
int Transfer::CheckDocumentTransferable(const QString& table, const RowValues& doc, const QString& number,
                                        const QStringList& missingThere)
{
    const QVariant objectCode = doc.value(QStringLiteral("COD_IDENT"));
    const qint64 inspection = doc.value(QStringLiteral("UNI_PROVERKA")).toLongLong();
    const QVariant nom = doc.value(QStringLiteral("NOM"));
    const DocTable* d = docTable(table);
    if (!d)
        return 1;
    const QString head = QString::fromUtf8(d->head) + number + QLatin1Char(' ');
    const QString refused = QString::fromUtf8(d->refused);
    const QVariantMap own{{QStringLiteral("R"), own_}};
    auto with = [&](std::initializer_list<std::pair<const char*, QVariant>> more) {
        QVariantMap p = own;
        for (const auto& [k, v] : more)
            p.insert(QString::fromLatin1(k), v);
        return p;
    };
    // Every owner the document names stays locked until its write ends:
    // the office cannot delete it meanwhile (one being deleted refuses it).
    // A document of no object has none to go with; one whose object or
    // inspection the copy made has none in the main database either.
    QString missing = objectCode.isNull() || objectCode.toString().trimmed().isEmpty()
                          ? schema::kObjectTable
                          : lockOwners(table, doc);
    // The caller's list adds to what lockOwners() found, and a missing object is named before a
    // missing inspection. If lockOwners() returned nothing and the list holds just the inspection
    // table, the result is the inspection; if it returned the object table, that stays.
    if (missingThere.contains(schema::kObjectTable) ||
        (missing != schema::kObjectTable && missingThere.contains(schema::kInspectionTable)))
        missing = missingThere.contains(schema::kObjectTable) ? schema::kObjectTable : schema::kInspectionTable;
    if (missing == schema::kObjectTable) {
        report_ += head + refused + QStringLiteral(" т.к. в основной базе отсутствует необходимое ЭКНД;");
        return 1;
    }
    if (missing == schema::kInspectionTable) {
        report_ += head + refused + QStringLiteral(" т.к. в основной базе отсутствует необходимая проверка;");
        return 2;
    }
    // An inspection can have one act, whatever its number. The row with key 0 does not count as an
    // act here.
    if (table == QLatin1String("OB_ACT") &&
        mainHas(QStringLiteral("select first 1 1 from OB_ACT where ID_RAION=:R and UNI_PROVERKA=:P and UNI<>0"),
                with({{"P", inspection}}))) {
        report_ += head + QStringLiteral("не перенесён т.к. в основной базе уже присутствует акт по данной проверке;");
        return 3;
    }
    // Several prescriptions may belong to one inspection as long as their numbers differ, so the
    // number is part of the search.
    if (table == QLatin1String("OB_PREDP") &&
        mainHas(QStringLiteral(
                    "select first 1 1 from OB_PREDP where ID_RAION=:R and UNI_PROVERKA=:P and BLANC_NOM=:N"),
                with({{"P", inspection}, {"N", number}}))) {
        report_ += head +
                   QStringLiteral("не перенесено т.к. в основной базе уже присутствует предписание с таким номером;");
        return 4;
    }
    if (table == QLatin1String("OB_ADMPR")) {
        QString sql = QStringLiteral("select first 1 1 from OB_ADMPR where ID_RAION=:R and COD_IDENT=:C and NOM=:N");
        QVariantMap p = with({{"C", objectCode}, {"N", nom}});
        // With an inspection, the same number under a different inspection of the object is
        // allowed. Without one, any protocol of the object with this number counts as a duplicate.
        if (inspection != 0) {
            sql += QStringLiteral(" and UNI_PROVERKA=:P");
            p.insert(QStringLiteral("P"), inspection);
        }
        // The transfer never numbers a case itself: the number may stand on a
        // protocol handed over in the field.
        if (mainHas(sql, p)) {
            report_ += head + QStringLiteral("не перенесен т.к. в основной базе уже присутствует протокол с таким "
                                             "номером по данному ЭКНД: измените номер дела в мобильной базе вручную "
                                             "и перенесите его снова;");
            return 5;
        }
    }
    return 0;
}

// Carries one document from reading to report. Errors of the databases are turned into an outcome
// and a sentence, so one failed document does not stop the others; a lost connection is noted in
// lost_ for run() to act on.
Transfer::Outcome Transfer::transferOne(ListRow& row)
{
    const DocTable* d = docTable(row.tableName);
    if (!d)
        return Outcome::Refused;
    const QString table = QString::fromLatin1(d->table);
    const QString sql = QStringLiteral("select * from ") + table + QStringLiteral(" where ID_RAION=:R and UNI=:U");
    std::vector<RowValues> docs;
    try {
        // A row whose mark is gone (carried since the list was read) is passed over.
        if (!stillMarked(row))
            return Outcome::Refused;
        docs = readPortableRows(sql, {{QStringLiteral("R"), row.idRaion}, {QStringLiteral("U"), row.uni}});
    } catch (const db::Error&) {
        report_ += QStringLiteral(" Ошибка запроса: ") + sql + QLatin1Char(';');
        return Outcome::Refused;
    }
    if (docs.empty())
        return Outcome::Refused;
    const RowValues& doc = docs.front();
    // These members collect what writeDocument() finds for a single document. Leftovers from the
    // previous one would be written by unmark() or reported under the wrong document.
    pendingBase_.clear();
    writeKeys_.clear();
    takenAsBuilt_.clear();
    numbers_.clear();
    notes_.clear();
    alsoUnmarked_.clear();
    // Clashes added from this index on belong to this document: they are cut off again if it is
    // refused or deferred, and handed to unmark() if it is written.
    const qsizetype clashesBefore = clashes_.size();
    int* added = table == QLatin1String("OB_ACT")     ? &counters_.actsAdded
                 : table == QLatin1String("OB_PREDP") ? &counters_.prescriptionsAdded
                                                      : &counters_.protocolsAdded;
    int* notAdded = table == QLatin1String("OB_ACT")     ? &counters_.actsNotAdded
                    : table == QLatin1String("OB_PREDP") ? &counters_.prescriptionsNotAdded
                                                         : &counters_.protocolsNotAdded;
    const QString head = QString::fromUtf8(d->head) + row.blancNom + QLatin1Char(' ');
    DocCounts counts;
    Outcome outcome = Outcome::Refused;
    try {
        outcome = writeDocument(table, doc, row.blancNom, counts);
        if (outcome == Outcome::Refused)
            mainWrite_.rollback();
        else
            mainWrite_.commit();
    } catch (const KeyFailure&) {
        // No key could be drawn for one of the rows. The rollback below removes whatever had been
        // written of the document before that.
        outcome = Outcome::Refused;
        if (table == QLatin1String("OB_ADMPR"))
            report_ += QStringLiteral(" Не вся информация по адм. делу № ") + row.blancNom +
                       QStringLiteral(" была добавлена из-за ошибки уникального номера(=0) ;");
        else
            report_ += (table == QLatin1String("OB_ACT") ? QStringLiteral(" Нарушения по акту № ")
                                                         : QStringLiteral(" Нарушения по предписанию № ")) +
                       row.blancNom + QStringLiteral(" не были добавлены из-за ошибки уникального номера(=0) ;");
    } catch (const NamesUncarried& u) {
        // What the same transfer carries goes first; this one after it.
        const bool itself = u.target == table && u.key == row.uni;
        // Deferred if the document it names is still waiting in this run and another round may
        // follow. With A naming B and both ticked, A is put off, B is carried, and A follows in
        // the next round. A document that names itself would wait forever, so it is refused.
        outcome = !lastRound_ && !itself && pending_.count({u.target, u.key}) ? Outcome::Deferred : Outcome::Refused;
        if (outcome == Outcome::Refused)
            report_ += head + QString::fromUtf8(d->refused) + QStringLiteral(": ") + u.text + QLatin1Char(';');
    } catch (const db::Error& e) {
        outcome = Outcome::Refused;
        // The connection's loss is not reported per document; run() words it once for those left
        // over.
        if (connectionLost(e))
            lost_ = e.message();
        else
            report_ += head + QString::fromUtf8(d->refused) + QStringLiteral(": ") + refusalOf(e) +
                       QLatin1Char(';');
    }
    if (outcome == Outcome::Refused || outcome == Outcome::Deferred) {
        try {
            // After a refusal by return value the rollback has already been done; after an
            // exception the transaction may still be open. With the connection gone, the rollback
            // can fail too, and there is nothing left to undo from here.
            if (mainWrite_.active())
                mainWrite_.rollback();
        } catch (const db::Error&) {
        }
        // Nothing of it was written: nothing of it is said.
        clashes_.erase(clashes_.begin() + clashesBefore, clashes_.end());
        pendingBase_.clear();
        alsoUnmarked_.clear();
        // A deferred document is not counted yet, since it comes round again and would be counted
        // twice.
        if (outcome == Outcome::Refused)
            ++*notAdded;
        return outcome;
    }
    // The document is in the main database; its mark goes now. A mark that
    // stays is found carried by the next transfer, which only updates.
    try {
        unmark(table, doc.value(QStringLiteral("ID_RAION")), doc.value(QStringLiteral("UNI")),
               clashes_.mid(clashesBefore));
    } catch (const db::Error& e) {
        try {
            if (portableWrite_.active())
                portableWrite_.rollback();
        } catch (const db::Error&) {
        }
        // The main database keeps the document, so the outcome still counts as written and the
        // clashes stay in this run's summary.
        report_ += head + QStringLiteral("- документ записан в основную базу, но отметка в мобильной базе не "
                                         "снята (при следующем переносе он будет обновлён): ") +
                   e.message().simplified() + QLatin1Char(';');
    }
    // Added and Readded raise the counters of documents and items; updates and documents that stay
    // deleted get a sentence alone.
    switch (outcome) {
    case Outcome::Updated:
        report_ += head + QStringLiteral("- документ уже был перенесён ранее и обновлён в основной базе;");
        break;
    case Outcome::OfficeUpdated:
        report_ += head + QStringLiteral("- документ основной базы обновлён по изменениям мобильной базы;");
        break;
    case Outcome::StaysDeleted:
        report_ += head + QStringLiteral("- документ удалён в основной базе, а в мобильной базе не изменялся: он "
                                         "не перенесён;");
        break;
    case Outcome::Readded:
        report_ += head + QStringLiteral("- документ был удалён в основной базе и добавлен снова по изменениям "
                                         "мобильной базы;");
        [[fallthrough]];
    case Outcome::Added:
        ++*added;
        if (table == QLatin1String("OB_ACT"))
            counters_.actItemsAdded += counts.items;
        else if (table == QLatin1String("OB_PREDP"))
            counters_.measuresAdded += counts.items;
        else
            counters_.protocolItemsAdded += counts.items;
        break;
    case Outcome::Refused:
    case Outcome::Deferred: break;
    }
    report_ += notes_;
    // 1 counts as done and 0 as not done; any other value leaves both counters as they are.
    auto tally = [](int outcome, int& yes, int& no) {
        if (outcome == 1)
            ++yes;
        else if (outcome == 0)
            ++no;
    };
    tally(counts.inspection, counters_.inspectionsUpdated, counters_.inspectionsNotUpdated);
    tally(counts.object, counters_.objectsUpdated, counters_.objectsNotUpdated);
    tally(counts.controlled, counters_.controlledUpdated, counters_.controlledNotUpdated);
    return outcome;
}

void Transfer::run(std::vector<ListRow>& rows)
{
    readKeptClashes();
    bool ready = false;
    QStringList left; // the documents not carried once the main database is gone
    std::vector<ListRow*> todo;
    for (ListRow& row : rows) {
        if (!row.ticked)
            continue;
        row.ticked = false;
        todo.push_back(&row);
        // transferOne() looks in pending_ to learn whether a document that another one names is
        // still to come.
        pending_.insert({row.tableName, row.uni});
    }
    lastRound_ = false;
    // A document naming another one ticked here goes after it: a round puts
    // it off, the next carries it; a round that carries nothing is the last.
    bool stopped = false;
    // Two documents that name each other show why the loop ends: the first round defers both and
    // makes no progress, so lastRound_ is set, and in the second round neither can be deferred
    // again, so both leave the list.
    while (!todo.empty() && !stopped) {
        std::vector<ListRow*> later;
        bool progress = false;
        for (ListRow* row : todo) {
            // prepare() runs once, before the first document. If it fails with lost_ empty, its
            // own sentence is in the report and the run stops. If the connection was lost, the
            // loop goes on without writing, so that the remaining documents are gathered in left.
            if (lost_.isEmpty() && !ready && !(ready = prepare()) && lost_.isEmpty()) {
                stopped = true;
                break;
            }
            Outcome o = Outcome::Refused;
            if (lost_.isEmpty())
                o = transferOne(*row);
            if (o == Outcome::Deferred) {
                later.push_back(row);
                continue;
            }
            // Taken out even when refused: a document that names this one has nothing more to wait
            // for and gets its final answer in its next round.
            pending_.erase({row->tableName, row->uni});
            progress = true;
            // Tested after transferOne(), so the document during which the connection broke is
            // listed too, along with those not yet tried.
            if (!lost_.isEmpty()) {
                const DocTable* d = docTable(row->tableName);
                left << (d ? QString::fromUtf8(d->head).trimmed() + QLatin1Char(' ') + row->blancNom : row->blancNom);
            }
        }
        if (!progress)
            lastRound_ = true;
        todo = later;
    }
    pending_.clear();
    if (!lost_.isEmpty())
        report_ += QLatin1Char(' ') + mainUnreachableMessage(main_.path(), lost_) +
                   QStringLiteral(" Не перенесены и остаются отмеченными в списке: ") +
                   left.join(QStringLiteral(", ")) + QLatin1Char(';');
    for (ListRow& row : rows)
        row.ticked = false;
    // Ends the read transaction that the queries opened, so that it does not stay open in the
    // portable database after the run.
    if (portableRead_.active())
        portableRead_.commit();
}

} // namespace portable
