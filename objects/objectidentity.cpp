/*
 * Creates object records, gives them a kind-based identification number and a KND number, and
 * deletes them with their sub-records and attached files. COD_IDENT is copied into many other
 * tables, so replacing it runs in one write transaction that locks the object's row, carries the
 * copies and then updates the object itself. Functions that serve the card work on the shared
 * dataset dm.OBJ(), while lookups go through the reading transaction IBTransaction1. A new record
 * starts unposted in appendNewObject and gets its number later from assignKind. The municipal KND
 * settings are one process-wide value that has to be installed before assignKndNumber can use
 * municipal numbering.
 */
#include "objects/objectidentity.h"

#include "platform/db/statement.h"
#include "platform/db/writeunit.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "platform/settings/inifile.h"
#include "shell/login.h"
#include "schema/ownership.h"

#include <QDate>

namespace objects {

namespace {

const QString kIdRaion = QStringLiteral("ID_RAION");
const QString kObjctCod = QStringLiteral("OBJCT_COD");
const QString kCodIdent = QStringLiteral("COD_IDENT");

// One value of a selection in t; an invalid value when there is no row.
QVariant scalarIn(db::Database& db, db::Transaction& t, const QString& sql, const QVariantMap& params)
{
    db::Statement q(db, t, sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    // An invalid QVariant (no row) and a null one (a row whose column is NULL) are different
    // answers here; kndDuplicateOf depends on telling them apart.
    const QVariant v = q.eof() ? QVariant() : q.value(0);
    q.close();
    return v;
}

// The same on the reading transaction.
QVariant scalar(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    return scalarIn(dm.IBDatabase_main, dm.IBTransaction1, sql, params);
}

// Runs a writing statement in t; the rows it changed.
qint64 execIn(db::Database& db, db::Transaction& t, const QString& sql, const QVariantMap& params)
{
    db::Statement st(db, t, sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        st.setParam(it.key(), it.value());
    st.execute();
    return st.rowsAffected();
}

qint64 exec(TDataModule1& dm, db::Transaction& t, const QString& sql, const QVariantMap& params)
{
    return execIn(dm.IBDatabase_main, t, sql, params);
}

// Opens an edit only when none is pending, so that values the user has already typed into the
// record stay part of the same edit.
void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

// Whitespace counts as blank, but the number 0 does not, because its text is "0".
bool isBlank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// The number of other objects of the department with the same number, in t.
qint64 othersWithNumber(db::Database& db, db::Transaction& t, int idRaion, const QString& codIdent,
                        const QVariant& objctCod)
{
    // A record without a code is compared as -1: in SQL, OBJCT_COD<>NULL is never true, so a null
    // parameter would make the count 0 and hide every duplicate.
    return scalarIn(db, t,
                    QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and COD_IDENT=:I and OBJCT_COD<>:O"),
                    {{QStringLiteral("R"), idRaion}, {QStringLiteral("I"), codIdent},
                     {QStringLiteral("O"), objctCod.isNull() ? QVariant(-1) : objctCod}})
        .toLongLong();
}

} // namespace

// ---------------------------------------------------------------- kinds and pick ids

QString composeCodIdent(int kindCode, qint64 generatorValue)
{
    // Exactly three digits are required because other code reads the kind back from the start of
    // the number, as assignKind does with kApartmentKindPrefix. Kind 272 with generator value 1543
    // gives "2721543".
    if (kindCode < 100 || kindCode > 999)
        throw db::Error(QStringLiteral("Код вида объекта должен состоять из трех цифр: ") + QString::number(kindCode));
    if (generatorValue <= 0)
        throw db::Error(QStringLiteral("Генератор GEN_OBJCT выдал значение ") + QString::number(generatorValue) +
                        QStringLiteral(". Идентификационный номер не присвоен."));
    const QString code = QString::number(kindCode) + QString::number(generatorValue);
    // A number that is too long is refused, not cut: a shortened one could coincide with the
    // number of another object.
    if (code.size() > kCodIdentMaxLength)
        throw db::Error(QStringLiteral("Идентификационный номер объекта ") + code + QStringLiteral(" длиннее ") +
                        QString::number(kCodIdentMaxLength) +
                        QStringLiteral(" символов: номер не присвоен.\rОбратитесь к администратору базы данных "
                                       "(генератор GEN_OBJCT)."));
    return code;
}

QString newCodIdent(TDataModule1& dm, int kindCode, int idRaion, const QVariant& objctCod)
{
    // Checked before the generator is asked, so a bad kind code uses up no generator value. The 1
    // passed on is only a filler, since composeCodIdent raises on the kind first.
    if (kindCode < 100 || kindCode > 999)
        return composeCodIdent(kindCode, 1); // raises
    const QString code = composeCodIdent(kindCode, dm.NextGenId(QStringLiteral("GEN_OBJCT")));
    // Numbers can also be in the table without having come from the generator's current sequence,
    // so a fresh value is still compared with the department's other objects.
    if (othersWithNumber(dm.IBDatabase_main, dm.IBTransaction1, idRaion, code, objctCod) > 0)
        throw db::Error(QStringLiteral("Идентификационный номер ") + code +
                        QStringLiteral(" уже присвоен другому объекту: номер не присвоен.\rОбратитесь к "
                                       "администратору базы данных (генератор GEN_OBJCT)."));
    return code;
}

// ---------------------------------------------------------------- planned inspections

int plannedCheckPeriod(TDataModule1& dm, int vagn)
{
    // With no such group, or no period stored for it, toInt gives 0, which nextPlannedCheck treats
    // as having no planned inspection.
    return scalar(dm, QStringLiteral("select PERIOD from AGS_VAG where COD=:V"), {{QStringLiteral("V"), vagn}}).toInt();
}

// Reaches the period through the VAGN stored in the object's row, so a group changed on the card
// but not yet posted has no effect on the result.
int objectCheckPeriod(TDataModule1& dm, int idRaion, int objctCod)
{
    return scalar(dm,
                  QStringLiteral("select B.PERIOD from OBJCT A join AGS_VAG B on B.COD=A.VAGN where A.ID_RAION=:R and "
                                 "A.OBJCT_COD=:O"),
                  {{QStringLiteral("R"), idRaion}, {QStringLiteral("O"), objctCod}})
        .toInt();
}

// Returns an invalid date when there is no last check or no positive period. addYears keeps the
// day and month except for 29 February: 29.02.2024 plus 3 years gives 28.02.2027.
QDate nextPlannedCheck(const QDate& lastCheck, int periodYears)
{
    if (!lastCheck.isValid() || periodYears <= 0)
        return {};
    return lastCheck.addYears(periodYears);
}

// ---------------------------------------------------------------- new object

qint64 appendNewObject(TDataModule1& dm)
{
    // The object's inspector is who enters it; nobody identified: ask first.
    const QString author = RequireAuthor();
    // The code is drawn before the dataset is reopened because it is also the parameter of the new
    // selection.
    const qint64 cod = dm.NextGenId(QStringLiteral("GEN_OBJCT_ID"));
    db::Dataset& obj = dm.OBJ();
    // Has to come before close, so that a pending edit of the previous object is dealt with while
    // its record is still there.
    obj.checkBrowse();
    obj.close();
    // Selecting by the newly drawn code opens an empty set, so the appended record becomes the
    // only one in the dataset.
    obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2"));
    obj.setParam(QStringLiteral("P1"), Global.id_raion);
    obj.setParam(QStringLiteral("P2"), cod);
    obj.open();
    obj.append();
    obj.field(kIdRaion) = Global.id_raion;
    obj.field(kObjctCod) = cod;
    // From here the defaults go into a record that is still being inserted. Nothing is posted: the
    // caller finishes the card, and COD_IDENT stays unset until assignKind takes its Insert
    // branch.
    obj.field(QStringLiteral("INSPEK")) = author;
    obj.field(QStringLiteral("RANK")) = QStringLiteral("1");
    obj.field(QStringLiteral("NADZOR_GPN")) = QStringLiteral("Y");
    obj.field(QStringLiteral("NADZOR_GO")) = QStringLiteral("N");
    obj.field(QStringLiteral("NADZOR_CHS")) = QStringLiteral("N");
    obj.field(QStringLiteral("TIMBERLINE")) = QStringLiteral("N");
    obj.field(QStringLiteral("GAZ")) = 0;
    obj.field(QStringLiteral("CHERDAK")) = 0;
    obj.field(QStringLiteral("PODVAL")) = 0;
    return cod;
}

// ---------------------------------------------------------------- carried numbers

const std::vector<CodIdentColumn>& codIdentColumns()
{
    // Each table and column that holds a copy of an object's number. Both the count of references
    // and the carrying of a new number run from this list, so a column left out would keep the old
    // number after a change. PROV_OB and OB_PREDP appear twice because they have two such columns.
    // OBJCT itself is not listed, as carryObjectNumber updates it separately.
    static const std::vector<CodIdentColumn> columns{
        {"POD_OBJ", "COD_IDENT"},          {"OB_VODOPR", "COD_IDENT"},      {"SR_PPA", "COD_IDENT"},
        {"CHS_OBG", "COD_IDENT"},          {"OB_PASPORT_OBJ", "COD_IDENT"}, {"PROV_OB", "COD_IDENT"},
        {"PROV_OB", "COD_IDENT_OBJCT"},    {"OB_PROV_TO_OBJCT", "COD_IDENT"}, {"OB_ACT", "COD_IDENT"},
        {"ACT_NAR", "COD_IDENT"},          {"OB_PREDP", "COD_IDENT"},       {"OB_PREDP", "COD_IDENT_OBJCT"},
        {"AGS_WORK", "COD_IDENT"},         {"OB_PRED", "COD_IDENT"},        {"OB_GALOB", "COD_IDENT"},
        {"OB_PROST", "COD_IDENT"},         {"OB_GAR_P", "COD_IDENT"},       {"OB_SOGL", "COD_IDENT"},
        {"OB_OBUH", "COD_IDENT"},          {"OB_PROP", "COD_IDENT"},        {"POG_OBG", "COD_IDENT"},
        {"AGIT_RAB", "COD_IDENT"},         {"OB_ADMPR", "COD_IDENT"},       {"ADMP_NAR", "COD_IDENT"},
        {"OB_POVOD", "COD_IDENT"},
    };
    return columns;
}

namespace {

// The same list in the form the schema functions take, built on the first call and shared
// afterwards.
const QList<schema::NamingColumn>& numberColumns()
{
    static const QList<schema::NamingColumn> columns = [] {
        QList<schema::NamingColumn> out;
        for (const CodIdentColumn& c : codIdentColumns())
            out.append({QLatin1String(c.table), QLatin1String(c.column), {}});
        return out;
    }();
    return columns;
}

// Adds up the counts of all listed columns. It counts in the transaction it is given, so
// carryObjectNumber gets its answer in the same transaction that does the writing.
qint64 rowsCarrying(db::Database& db, db::Transaction& t, int idRaion, const QString& codIdent)
{
    qint64 total = 0;
    for (const db::Database::OwnedCount& c : schema::countNamingRows(db, t, numberColumns(), {idRaion}, codIdent))
        total += c.count;
    return total;
}

} // namespace

// Counts on the reading transaction, so the result is only informative; carryObjectNumber makes
// its own count after locking the object.
qint64 countRowsCarrying(TDataModule1& dm, int idRaion, const QString& codIdent)
{
    return rowsCarrying(dm.IBDatabase_main, dm.IBTransaction1, idRaion, codIdent);
}

// Expects a writing transaction owned by the caller and never commits it. The caller must roll
// back on an exception, because the last check comes after the copies have been rewritten. An
// invalid vagn leaves the object's group as it is.
void carryObjectNumber(db::Database& db, db::Transaction& t, int idRaion, const QVariant& objctCod,
                       const QString& oldCode, const QString& newCode, const QVariant& vagn)
{
    const QString unchanged = QStringLiteral("Вид объекта не изменен.");
    const QString changedMeanwhile = QStringLiteral("Объект изменен другим пользователем. ") + unchanged;
    // The object's row is locked before its number is carried: a record
    // another user adds to it meanwhile (which locks the object to check
    // it) waits for this write or is refused, and is never left with the
    // old number.
    const QVariantMap stored = db.lockRow(t, schema::kObjectTable, {kIdRaion, kObjctCod}, {idRaion, objctCod});
    // An empty map means the row no longer exists. A different stored number means the caller's
    // oldCode is out of date, and carrying on would move rows by a number the object no longer
    // has.
    if (stored.isEmpty() || stored.value(kCodIdent).toString() != oldCode)
        throw db::Error(changedMeanwhile);
    // An old number that another object of the department also has cannot
    // say whose rows are whose: then it may only change while nothing carries it.
    if (othersWithNumber(db, t, idRaion, oldCode, objctCod) > 0 && rowsCarrying(db, t, idRaion, oldCode) > 0)
        throw db::Error(QStringLiteral("Идентификационный номер ") + oldCode +
                        QStringLiteral(" есть и у другого объекта района, и на него ссылаются документы.\r") +
                        unchanged);
    // Checked before anything is carried: once rows of two objects share a number, they can no
    // longer be told apart by it.
    if (othersWithNumber(db, t, idRaion, newCode, objctCod) > 0)
        throw db::Error(QStringLiteral("Идентификационный номер ") + newCode +
                        QStringLiteral(" уже присвоен другому объекту.\r") + unchanged);
    // The copies are found by department and old number, not by the object's code, which is why
    // the ambiguity checks above must come first.
    schema::carryNamingRows(db, t, numberColumns(), {idRaion}, oldCode, newCode);
    QVariantMap own{{QStringLiteral("R"), idRaion}, {QStringLiteral("OLD"), oldCode}, {QStringLiteral("NEW"), newCode}};
    own.insert(QStringLiteral("O"), objctCod);
    if (vagn.isValid())
        own.insert(QStringLiteral("V"), vagn);
    // The old number is part of the condition, so the update matches only the row in the state
    // that was checked. Any count other than 1 raises below and so abandons the carried rows too.
    const qint64 n = execIn(db, t,
                            vagn.isValid() ? QStringLiteral("update OBJCT set COD_IDENT=:NEW, VAGN=:V where ID_RAION=:R "
                                                            "and OBJCT_COD=:O and COD_IDENT=:OLD")
                                           : QStringLiteral("update OBJCT set COD_IDENT=:NEW where ID_RAION=:R and "
                                                            "OBJCT_COD=:O and COD_IDENT=:OLD"),
                            own);
    if (n != 1)
        throw db::Error(changedMeanwhile);
}

// ---------------------------------------------------------------- kind assignment

namespace {

// Compared with the start of COD_IDENT, whose first three digits are the kind code.
const QString kApartmentKindPrefix = QStringLiteral("272");
// The VID_ORGANIZ1 value that assignKind expects on objects whose number starts with
// kApartmentKindPrefix.
constexpr int kHousingManagerType = 35;

// The object's number in a new kind, with every row that carries the old
// number, in one transaction. The object's pending edits are posted first.
void renumber(TDataModule1& dm, db::Dataset& obj, const QString& newCode, int vagn)
{
    // Must precede the reads below, so that they see the posted values and the row is not written
    // by the dataset and by the separate transaction at once.
    obj.checkBrowse();
    const int idRaion = obj.field(kIdRaion).asInt();
    const QVariant objctCod = obj.value(kObjctCod);
    const QString oldCode = obj.field(kCodIdent).asString();
    dm.inWriteTransaction([&](db::Transaction& t) {
        carryObjectNumber(dm.IBDatabase_main, t, idRaion, objctCod, oldCode, newCode, vagn);
    });
    // The number and group were changed by direct SQL behind the dataset, so the record is read
    // again to show them.
    obj.refreshRecord();
    // The water-supply row of the card keeps a copy of the number.
    db::Dataset& vodopr = dm.ds(QStringLiteral("VODOPR"));
    // A water-supply row being edited is left alone, since a refresh would interfere with the
    // user's input.
    if (vodopr.isOpen() && !vodopr.editing())
        vodopr.refresh();
}

} // namespace

// Turns a picked kind r into a number on the current object. A record being inserted, or one with
// a blank number, gets the number in its open edit, and the caller has to post it. A record that
// already has a number is changed in the database at once through renumber, after a question.
// Unchanged is returned for a cancelled pick, an unsuitable kind, no current record or a declined
// question.
KindChange assignKind(TDataModule1& dm, int r)
{
    if (r == kPickCancelled || r == 0)
        return KindChange::Unchanged;
    const QString s = QString::number(kindCodeOfPick(r));
    if (s.size() != 3)
        return KindChange::Unchanged;
    // The kind must be a kind of AGS_OB (not a group).
    if (!scalar(dm, QStringLiteral("select COD from AGS_OB where COD=:C and PARENT<>0"), {{QStringLiteral("C"), s.toInt()}})
             .isValid())
        return KindChange::Unchanged;

    db::Dataset& obj = dm.OBJ();
    if (!obj.isOpen() || obj.recNo() < 0)
        return KindChange::Unchanged;
    const int vagn = kindGroupOfPick(r);
    const int idRaion = obj.field(kIdRaion).asInt();
    const QVariant objctCod = obj.value(kObjctCod);
    KindChange result;
    // Without an earlier number nothing can carry one, so setting the fields is enough and no rows
    // have to be moved.
    if (obj.state() == db::DataSetState::Insert || obj.field(kCodIdent).asString().trimmed().isEmpty()) {
        const QString code = newCodIdent(dm, s.toInt(), idRaion, objctCod);
        editIfBrowsing(obj);
        obj.field(kCodIdent) = code;
        obj.field(QStringLiteral("VAGN")) = vagn;
        // An organisation type of 0 is filled in without asking. This also keeps the question
        // further down from appearing, because the type then already matches.
        if (obj.field(QStringLiteral("VID_ORGANIZ1")).asInt() == 0 && code.startsWith(kApartmentKindPrefix))
            obj.field(QStringLiteral("VID_ORGANIZ1")) = kHousingManagerType;
        result = KindChange::Assigned;
    } else {
        // Asked before newCodIdent, so declining uses up no generator value and leaves pending
        // edits unposted.
        if (!ui::messages().question(QStringLiteral("Изменить идентификационный номер объекта ?"),
                                     QStringLiteral("Внимание"), ui::Icon::Warning))
            return KindChange::Unchanged;
        const QString code = newCodIdent(dm, s.toInt(), idRaion, objctCod);
        renumber(dm, obj, code, vagn);
        result = KindChange::Renumbered;
    }
    // Reached after both branches. The number is read back from the record, so it is the one just
    // assigned. If the user agrees, the record is left in edit mode, even when renumber had just
    // posted it.
    if (obj.field(QStringLiteral("VID_ORGANIZ1")).asInt() != kHousingManagerType &&
        obj.field(kCodIdent).asString().startsWith(kApartmentKindPrefix) &&
        ui::messages().question(QStringLiteral("Тип организации не соответствует её виду. Изменить?"),
                                QStringLiteral("Внимание"))) {
        editIfBrowsing(obj);
        obj.field(QStringLiteral("VID_ORGANIZ1")) = kHousingManagerType;
    }
    return result;
}

// ---------------------------------------------------------------- KND number

namespace {
// The single holder of the settings, created with defaults on first use. municipalKndSettings
// returns a reference to it, so a later setMunicipalKndSettings is visible through references
// obtained earlier.
MunicipalKndSettings& kndSettings()
{
    static MunicipalKndSettings s;
    return s;
}

const QString kNotAllNumbers = QStringLiteral("Не все номера КНД целые числа!");

// The digits-only test of a text expression (fixed fragment).
QString digitsStripped(const QString& expr)
{
    // Wraps the expression in ten nested replace calls, one for each digit. What remains is empty
    // for "125" and "a" for "12a". An empty text also leaves nothing, so the queries test for <>''
    // separately. The expression becomes part of the SQL text, so only fixed fragments may be
    // passed.
    QString s = expr;
    for (const char* d : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"})
        s = QStringLiteral("replace(") + s + QStringLiteral(",'") + QLatin1String(d) + QStringLiteral("','')");
    return s;
}

QList<qint64> readNumbers(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    QList<qint64> out;
    try {
        db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        while (!q.eof()) {
            // Columns count from 0, so this is the second one, the value cast to a number; the
            // first is only its text.
            out << q.value(1).toLongLong();
            q.next();
        }
        q.close();
    } catch (const db::Error&) {
        // The cast is evaluated by the server, so a text it cannot convert arrives here as a
        // db::Error and is reported in words the user can act on.
        throw db::Error(kNotAllNumbers);
    }
    return out;
}
} // namespace

void setMunicipalKndSettings(const MunicipalKndSettings& s) { kndSettings() = s; }
const MunicipalKndSettings& municipalKndSettings() { return kndSettings(); }

// Only reads and returns the settings; the caller installs them with setMunicipalKndSettings.
// Without the file the defaults are returned.
MunicipalKndSettings loadMunicipalKndSettings(const QString& iniPath)
{
    MunicipalKndSettings s;
    IniFile ini(iniPath);
    if (!ini.exists())
        return s;
    s.department = ini.value(QStringLiteral("KND"), QStringLiteral("Department"), QStringLiteral("0")).toInt();
    for (int i = 1; i <= 19; ++i) {
        const QString name = ini.value(QStringLiteral("KND"), QStringLiteral("Administration") + QString::number(i));
        // The first empty entry ends the list: with names 1, 2 and 4 filled in, only two are kept.
        // A name's position is the first part of its municipal numbers, so skipping a gap would
        // give later names a different prefix.
        if (name.isEmpty())
            break;
        s.administrations << name;
    }
    return s;
}

// Walks the list in step with 1, 2, 3 and stops at the first mismatch: 1, 2, 4 gives 3; 2, 3 gives
// 1; an empty list gives 1; 1, 2, 3 gives 4. The list must be ascending, without repeats and start
// no lower than 1, otherwise the walk stops too early.
qint64 firstFreeNumber(const QList<qint64>& sortedNumbers)
{
    qint64 i = 1;
    for (qint64 n : sortedNumbers) {
        if (n != i)
            break;
        ++i;
    }
    return i;
}

qint64 nextKndNumber(TDataModule1& dm, int idRaion)
{
    // Keeps only texts made of digits. Excluding a leading 0 means two different texts cannot
    // yield the same number, as 5 and 05 would, which firstFreeNumber needs. Sorting by column 2
    // orders by value; as text, 10 would come before 2. Rows whose ARJ is neither null nor N are
    // ignored, so their numbers count as free.
    const QString sql =
        QStringLiteral("select distinct real_knd, cast(real_knd as bigint) as N from OBJCT where ") +
        digitsStripped(QStringLiteral("real_knd")) +
        QStringLiteral("='' and real_knd<>'' and ((ARJ is null) or (ARJ='N')) and real_knd not like '0%' and "
                       "real_knd not like ' %' and real_knd not like '% ' and id_raion=:R order by 2");
    return firstFreeNumber(readNumbers(dm, sql, {{QStringLiteral("R"), idRaion}}));
}

// Gives an empty string both for a blank settlement code and for a settlement with no matching
// office, so the caller cannot tell the two apart.
QString settlementAdministration(TDataModule1& dm, const QVariant& npCod)
{
    if (isBlank(npCod))
        return {};
    return scalar(dm,
                  QStringLiteral("select E.NAME from OB_MUNIC_OFFICE E join PUNKT F on E.ID_RAION=F.ID_RAION and "
                                 "E.UNI=F.MUNICIP where F.ID=:NP"),
                  {{QStringLiteral("NP"), npCod}})
        .toString();
}

QString nextMunicipalKndNumber(TDataModule1& dm, const QVariant& npCod)
{
    const QString name = settlementAdministration(dm, npCod);
    // The position in the configured list, counted from 1, becomes the prefix. For the second
    // administration with 2.1 and 2.2 in use, the prefix "2." is removed, leaving 1 and 2; the
    // first free number is 3 and the result is "2.3".
    const int w = int(municipalKndSettings().administrations.indexOf(name)) + 1; // exact, case-sensitive; 0 when absent
    const QString prefix = QString::number(w) + QLatin1Char('.');
    const QString bare = QStringLiteral("replace(A.real_knd,:PFX,'')");
    const QString sql =
        QStringLiteral("select distinct ") + bare + QStringLiteral(" as K, cast(") + bare +
        QStringLiteral(" as bigint) as N from OBJCT A left join NADR B on A.id_raion=B.admrn_cod and "
                       "A.adr_cod=B.adr_cod left join PUNKT C on A.id_raion=C.id_raion and C.id=B.np_cod left join "
                       "OB_MUNIC_OFFICE D on A.id_raion=D.id_raion and D.uni=C.municip where D.name=:NAME and "
                       "A.real_knd is not null and ") +
        digitsStripped(bare) + QStringLiteral("='' and ") + bare +
        QStringLiteral("<>'' and ((A.ARJ is null) or (A.ARJ='N')) and A.real_knd not like '0%' order by 2");
    const qint64 i = firstFreeNumber(readNumbers(dm, sql, {{QStringLiteral("PFX"), prefix}, {QStringLiteral("NAME"), name}}));
    return prefix + QString::number(i);
}

// Works on the current record of an open OBJ dataset. A number already entered is never
// overwritten; the user has to clear it first.
KndResult assignKndNumber(TDataModule1& dm)
{
    db::Dataset& obj = dm.OBJ();
    if (!obj.field(QStringLiteral("REAL_KND")).asString().trimmed().isEmpty()) {
        dm.spravka(QStringLiteral("Номер уже введен. Удалите старый номер прежде чем задать новый."));
        return KndResult::AlreadySet;
    }
    const auto& settings = municipalKndSettings();
    // Department 0 means municipal numbering is not configured. Otherwise it applies only while
    // the program works in that department.
    if (settings.department != 0 && Global.id_raion == settings.department) {
        const QString number = nextMunicipalKndNumber(dm, obj.value(QStringLiteral("NP_COD")));
        // The edit is opened only after the number has been found, so a failed search leaves the
        // record as it was. This branch leaves the value in the open edit, and its db::Error goes
        // to the caller.
        editIfBrowsing(obj);
        obj.field(QStringLiteral("REAL_KND")) = number;
        return KndResult::Assigned;
    }
    qint64 i = 0;
    try {
        i = nextKndNumber(dm, Global.id_raion);
    } catch (const db::Error& e) {
        // The message is shown here and Failed returned, so on this path the caller need not
        // report the error again.
        dm.spravka(ui::failureText(e));
        return KndResult::Failed;
    }
    editIfBrowsing(obj);
    obj.field(QStringLiteral("REAL_KND")) = QString::number(i);
    obj.post();
    return KndResult::Assigned;
}

QString kndDuplicateOf(TDataModule1& dm)
{
    db::Dataset& obj = dm.OBJ();
    const QString knd = obj.field(QStringLiteral("REAL_KND")).asString();
    // A record without a KND number cannot be a duplicate, and without this check it would be
    // compared with others by an empty number.
    if (knd.isEmpty())
        return {};
    const QVariant cod = obj.value(kObjctCod);
    const QVariant name =
        scalar(dm,
               QStringLiteral("select OBJCT_NAME from OBJCT where ((ARJ is null) or (ARJ='N')) and REAL_KND=:K and "
                              "ID_RAION=:R and OBJCT_COD<>:O"),
               {{QStringLiteral("K"), knd},
                {QStringLiteral("R"), obj.value(kIdRaion)},
                {QStringLiteral("O"), cod.isNull() ? QVariant(-1) : cod}});
    if (!name.isValid())
        return {};
    // An empty result means there is no duplicate, so a duplicate whose name is NULL is returned
    // as a single space to remain recognisable.
    return name.isNull() ? QStringLiteral(" ") : name.toString();
}

QString kndDuplicateText(const QString& otherObjectName)
{
    return QStringLiteral("Уже существует объект с таким номером КНД: ") + otherObjectName;
}

// ---------------------------------------------------------------- deletion

std::vector<GuardCount> documentCounts(TDataModule1& dm, int idRaion, const QString& codIdent, int objctCod)
{
    // Describes the object by the key columns through which its documents may refer to it,
    // including the trimmed number, under the column names of OBJCT.
    const QVariantMap object{{kIdRaion, idRaion}, {kCodIdent, codIdent.trimmed()}, {kObjctCod, objctCod}};
    std::vector<GuardCount> out;
    for (const db::Database::OwnedCount& c :
         dm.IBDatabase_main.countOwnedRows(dm.IBTransaction1, schema::kObjectTable, object))
        out.push_back({c.label, c.count});
    return out;
}

namespace {

// Returns an empty string when all counts are zero, and callers take that as permission to delete.
// The heading is added with the first count that is not zero.
QString guardText(const std::vector<GuardCount>& counts)
{
    QString s;
    for (const GuardCount& c : counts) {
        if (c.count == 0)
            continue;
        if (s.isEmpty())
            s = QStringLiteral("По данному объекту составлены документы:");
        s += QStringLiteral("\r ") + c.label + QLatin1Char(' ') + QString::number(c.count);
    }
    if (!s.isEmpty())
        s += QStringLiteral("\rСначала удалите документы на объекте и затем сам объект!");
    return s;
}

} // namespace

bool document_from_objct(const QString& idr, const QString& cndident, const QString& objctcod, QString& s)
{
    // True means documents stand in the way, and s then holds the text for the user; otherwise s
    // is emptied. The counts come from the reading transaction, so deleteObjectWithSubRecords
    // checks again under its lock.
    s = guardText(documentCounts(*DataModule1, idr.toInt(), cndident, objctcod.toInt()));
    return !s.isEmpty();
}

// Returns the number of sub-records removed, not counting the object itself, or nullopt when
// documents prevent the deletion, in which case the user has already been told. An object that no
// longer exists raises db::Error.
std::optional<qint64> deleteObjectWithSubRecords(TDataModule1& dm, int idRaion, int objctCod)
{
    db::Database& db = dm.IBDatabase_main;
    QVariantMap removedRow;
    QString refusal;
    qint64 deleted = 0;
    {
        db::WriteUnit unit = dm.writeUnit();
        db::Transaction& t = unit.transaction();
        // The object is locked first: nothing can be added to it from now
        // on, and what was added before the lock is counted again here.
        const schema::OwnerDeletion d =
            schema::lockAndClearOwner(db, t, schema::kObjectTable, {kIdRaion, kObjctCod}, {idRaion, objctCod});
        if (!d.stored())
            throw db::Error(schema::alreadyDeletedText(schema::kObjectTable));
        if (d.refused()) {
            std::vector<GuardCount> counts;
            for (const db::Database::OwnedCount& c : d.refusing)
                counts.push_back({c.label, c.count});
            refusal = guardText(counts); // the unit ends unwritten
        } else {
            // Kept because the row is gone by the time its attached files are looked up.
            removedRow = d.row;
            deleted = d.removed;
            // Deleted last, after its sub-records. If the row is not there, the exception leaves
            // the unit uncommitted, so the sub-records stay as well.
            if (exec(dm, t, QStringLiteral("delete from OBJCT where ID_RAION=:R and OBJCT_COD=:O"),
                     {{QStringLiteral("R"), idRaion}, {QStringLiteral("O"), objctCod}}) != 1)
                throw db::Error(schema::alreadyDeletedText(schema::kObjectTable));
            unit.commit();
        }
    }
    // Shown only after the unit's block has ended, so the object is not kept locked while the user
    // reads the message.
    if (!refusal.isEmpty()) {
        dm.spravka(refusal);
        return std::nullopt;
    }

    // Files attached to the object (the documents database; not those of its
    // organisation that other objects of the department show too).
    if (dm.IBDatabase_blanc.connected()) {
        try {
            schema::removeObjectFiles(db, dm.IBTransaction1, dm.IBDatabase_blanc, dm.IBTransaction4, removedRow);
            dm.IBTransaction4.commit();
        } catch (const db::Error& e) {
            // Ends the failed transaction, so that half-done file removals are not left pending on
            // the shared IBTransaction4.
            dm.IBTransaction4.forceEnd();
            ui::messages().warning(QStringLiteral("Объект удален, но прикрепленные к нему документы удалить не "
                                                  "удалось:\r") +
                                   ui::failureText(e));
        }
    } else {
        ui::messages().warning(QStringLiteral("Объект удален, но прикрепленные к нему документы удалить не "
                                              "удалось:\r") +
                               schema::kFilesNotReached);
    }
    return deleted;
}

} // namespace objects
