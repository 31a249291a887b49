/*
 * Reads and changes the department rows of DISP_RAION for one region, together with the default
 * administrator row in FIO. choose() turns subject and region into a numeric prefix, and reload()
 * fills list_ from the matching code range. The changing methods check the database first, write
 * through the data module and then call reload(), so list_ follows what was stored. add(),
 * remove() and renumber() answer a refusal with 0, false or the old code. Since reload() clears
 * list_, a Department pointer taken earlier is dead after a change.
 */
#include "shell/structure.h"

#include "platform/db/statement.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QSet>
#include <map>

namespace structure {

namespace {

// Runs one query in IBTransaction1 and copies the rows out before closing the statement, so a
// caller can start further queries while walking the result, as holder() does. Keys are parameter
// names without the colon: lo fills :lo.
std::vector<db::Row> select(TDataModule1& dm, const QString& sql, const QVariantMap& params = {})
{
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    std::vector<db::Row> out;
    for (q.execute(); !q.eof(); q.next())
        out.push_back(q.row());
    q.close();
    return out;
}

// Quoted as the catalogue spells it.
QString identifier(const QString& name) { return QLatin1Char('"') + name.trimmed() + QLatin1Char('"'); }

} // namespace

// The numbers are what TIP_BD stores, so the list may be reordered for display, but a number must
// stay with its caption; 4 already stands before 3.
const QList<QPair<QString, int>>& databaseKinds()
{
    static const QList<QPair<QString, int>> kinds = {
        {QStringLiteral("Городская"), 1},
        {QStringLiteral("Областная(с муниципальными образованиями)"), 2},
        {QStringLiteral("Сводная"), 4},
        {QStringLiteral("Суъектовая"), 3},
    };
    return kinds;
}

// Keeps a reference, so the data module must outlive this object.
DepartmentStructure::DepartmentStructure(TDataModule1& dm) : dm_(dm) {}

QList<QPair<int, QString>> DepartmentStructure::subjects()
{
    QList<QPair<int, QString>> out;
    for (const db::Row& r : select(dm_, QStringLiteral("select CODE, NAME from AGS_SUBJECT order by CODE")))
        out.append({r[0].toInt(), r[1].toString()});
    return out;
}

// The code stays text so that a leading zero survives: region 05 of subject 1 gives the prefix
// 105, while a bare 5 is refused by choose().
QList<QPair<QString, QString>> DepartmentStructure::regions()
{
    QList<QPair<QString, QString>> out;
    for (const db::Row& r : select(dm_, QStringLiteral("select CODE, NAME from REGINA order by CODE")))
        out.append({r[0].toString().trimmed(), r[1].toString()});
    return out;
}

// Joins the two codes as text and reads them back as a number: subject 1 and region 23 give 123.
// An unset subject, a region not two characters long or text that is no number gives 0, which
// means no region chosen.
void DepartmentStructure::choose(int subject, const QString& region)
{
    bool ok = false;
    const qint64 p = (QString::number(subject) + region.trimmed()).toLongLong(&ok);
    prefix_ = ok && subject > 0 && region.trimmed().size() == 2 ? p : 0;
    reload();
}

// Without a region the list stays empty; a prefix of 0 would otherwise select the codes 0 to 999.
void DepartmentStructure::reload()
{
    list_.clear();
    if (!regionChosen())
        return;
    // The region's codes form one numeric range: subject 1 region 23 is
    // 123000 to 123999, never 1230000 of subject 12 region 30.
    for (const db::Row& r : select(dm_,
                                   QStringLiteral("select COD, FULL_NAME, NAME, COD_PREDOK, TIP_BD from DISP_RAION "
                                                  "where COD between :lo and :hi order by COD"),
                                   {{QStringLiteral("lo"), prefix_ * 1000}, {QStringLiteral("hi"), prefix_ * 1000 + 999}}))
        list_.push_back({r[0].toInt(), r[1].toString(), r[2].toString(), r[3], r[4]});
}

// Searches the loaded region, so a code from another region gives null even if DISP_RAION has it.
const Department* DepartmentStructure::find(int cod) const
{
    for (const Department& d : list_)
        if (d.cod == cod)
            return &d;
    return nullptr;
}

// Asks the table itself, not list_, and so covers other regions too. fullName is left untouched
// when no row is found.
bool DepartmentStructure::exists(int cod, QString* fullName)
{
    const auto r = select(dm_, QStringLiteral("select FULL_NAME from DISP_RAION where COD = :c"), {{QStringLiteral("c"), cod}});
    if (!r.empty() && fullName)
        *fullName = r.front()[0].toString();
    return !r.empty();
}

// A row already there counts as success, so a second call adds no duplicate. A database error
// becomes false because the callers have stored the department by then and merely report the
// missing row.
bool DepartmentStructure::addAdministrator(int cod)
{
    try {
        const QVariantMap key{{QStringLiteral("r"), cod}, {QStringLiteral("p"), kAdminPassword}};
        if (!select(dm_, QStringLiteral("select 1 from FIO where ID_RAION = :r and F_PASSWORD = :p"), key).empty())
            return true;
        QVariantMap p = key;
        p.insert(QStringLiteral("f"), QStringLiteral("Администратор"));
        dm_.execWrite(QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, SUPER, PODPIS, UVOLEN) "
                                     "values (:r, :p, :f, 'Y', 'N', 'N')"),
                      p);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// The code is settled before anything is written, so giving up leaves the table as it was. The
// generator is not tied to a region, so its number may be in use here: if 123005 is taken, a next
// value of 6 is tried as 123006.
int DepartmentStructure::add()
{
    if (!regionChosen()) {
        ui::messages().spravka(kChooseRegion);
        return 0;
    }
    int code = 0;
    // A region without its directorate gets the directorate first.
    if (!exists(int(prefix_ * 1000 + 1)))
        code = int(prefix_ * 1000 + 1);
    while (!code) {
        const qint64 n = dm_.NextGenId(QStringLiteral("GEN_RAION"));
        // 999 itself also lands here, so that number is reached through the search for a gap.
        if (n >= 999) {
            // The series is spent: the lowest number of the region still free.
            QSet<int> taken;
            for (const db::Row& r : select(dm_, QStringLiteral("select COD from DISP_RAION where COD between :lo and :hi"),
                                           {{QStringLiteral("lo"), prefix_ * 1000 + 2},
                                            {QStringLiteral("hi"), prefix_ * 1000 + 999}}))
                taken.insert(r[0].toInt() % 1000);
            int free = 0;
            // Stops at the first gap: with 2, 3 and 5 taken it gives 4. free stays 0 when 2 to 999
            // are all in use.
            for (int i = 2; i <= 999 && !free; ++i)
                if (!taken.contains(i))
                    free = i;
            if (!free) {
                ui::messages().spravka(kLimitReached);
                return 0;
            }
            code = int(prefix_ * 1000 + free);
            break;
        }
        if (n >= 1 && !exists(int(prefix_ * 1000 + n)))
            code = int(prefix_ * 1000 + n);
    }
    const int first = firstOf(code);
    QVariantMap p{{QStringLiteral("c"), code}, {QStringLiteral("v"), Global.vers}};
    // The directorate gets preset names and no superior. Another department starts without names
    // and hangs under number 1 of its region, as 123005 does under 123001.
    if (code == first) {
        p.insert(QStringLiteral("s"), kFirstShortName);
        p.insert(QStringLiteral("n"), kFirstFullName);
        p.insert(QStringLiteral("p"), QVariant());
    } else {
        p.insert(QStringLiteral("s"), QVariant());
        p.insert(QStringLiteral("n"), QVariant());
        p.insert(QStringLiteral("p"), first);
    }
    dm_.execWrite(QStringLiteral("insert into DISP_RAION (COD, VERSION, FULL_NAME, NAME, COD_PREDOK) "
                                 "values (:c, :v, :s, :n, :p)"),
                  p);
    if (!addAdministrator(code))
        ui::messages().error(kAdminNotAdded);
    reload();
    return code;
}

// Finds what would be left pointing at the code if it were deleted or changed. Subordinates are
// tested first, then one query per table and column, ending at the first hit.
QString DepartmentStructure::holder(int cod)
{
    if (!select(dm_, QStringLiteral("select first 1 1 from DISP_RAION where COD_PREDOK = :c"), {{QStringLiteral("c"), cod}})
             .empty())
        return QStringLiteral("DISP_RAION");
    // Every table with a department column, as the catalogue lists them.
    const auto tables = select(dm_, QStringLiteral(
        "select f.RDB$RELATION_NAME, f.RDB$FIELD_NAME from RDB$RELATION_FIELDS f "
        "join RDB$RELATIONS r on r.RDB$RELATION_NAME = f.RDB$RELATION_NAME "
        "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null "
        "and f.RDB$FIELD_NAME in ('ID_RAION', 'ADMRN_COD') order by 1, 2"));
    for (const db::Row& t : tables) {
        // The catalogue pads names with blanks; untrimmed, the comparison with FIO below would
        // fail.
        const QString table = t[0].toString().trimmed();
        QString sql = QStringLiteral("select first 1 1 from ") + identifier(table) + QStringLiteral(" where ") +
                      identifier(t[1].toString()) + QStringLiteral(" = :c");
        QVariantMap p{{QStringLiteral("c"), cod}};
        // remove() and renumber() take the default administrator row along themselves, so counting
        // it would block both.
        if (table == QLatin1String("FIO")) {
            sql += QStringLiteral(" and F_PASSWORD <> :p");
            p.insert(QStringLiteral("p"), kAdminPassword);
        }
        if (!select(dm_, sql, p).empty())
            return table;
    }
    return {};
}

bool DepartmentStructure::remove(int cod)
{
    if (list_.empty() || !find(cod)) {
        ui::messages().spravka(kNothingToDelete);
        return false;
    }
    if (!ui::messages().question(kAskDelete))
        return false;
    // holder() would find subordinates too, but the message would then name a table instead of the
    // reason.
    if (!select(dm_, QStringLiteral("select first 1 1 from DISP_RAION where COD_PREDOK = :c"), {{QStringLiteral("c"), cod}})
             .empty()) {
        ui::messages().spravka(kHasSubordinates);
        return false;
    }
    // add() puts new departments under number 1, so it is kept even when nothing is under it.
    if (cod == firstOf(cod)) {
        ui::messages().spravka(kFirstNotDeleted);
        return false;
    }
    const QString held = holder(cod);
    if (!held.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Записи таблицы ") + held +
                               QStringLiteral(" относятся к этому району. Удаление невозможно!"));
        return false;
    }
    // Both deletes share one transaction, so the department does not go without its administrator
    // row.
    dm_.inWriteTransaction([&](db::Transaction& t) {
        db::Statement d(dm_.IBDatabase_main, t, QStringLiteral("delete from FIO where ID_RAION = :c and F_PASSWORD = :p"));
        d.setParam(QStringLiteral("c"), cod);
        d.setParam(QStringLiteral("p"), kAdminPassword);
        d.execute();
        db::Statement r(dm_.IBDatabase_main, t, QStringLiteral("delete from DISP_RAION where COD = :c"));
        r.setParam(QStringLiteral("c"), cod);
        r.execute();
    });
    reload();
    return true;
}

// Replaces the last three digits and keeps the region: 123005 with number 17 becomes 123017.
int DepartmentStructure::renumber(int cod, int number)
{
    if (number <= 0) {
        ui::messages().spravka(kZeroNumber);
        return cod;
    }
    // A fourth digit would spill into the region part: 123000 + 1000 is 124000.
    if (number > 999)
        return cod;
    const int code = cod / 1000 * 1000 + number;
    if (code == cod)
        return cod;
    QString other;
    if (exists(code, &other)) {
        ui::messages().spravka(kCodeTaken + other);
        return cod;
    }
    // Records elsewhere are not moved along, so a code they use has to stay.
    const QString held = holder(cod);
    if (!held.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Записи таблицы ") + held +
                               QStringLiteral(" относятся к этому району. Изменение кода невозможно!"));
        return cod;
    }
    dm_.inWriteTransaction([&](db::Transaction& t) {
        db::Statement r(dm_.IBDatabase_main, t, QStringLiteral("update DISP_RAION set COD = :n where COD = :c"));
        r.setParam(QStringLiteral("n"), code);
        r.setParam(QStringLiteral("c"), cod);
        r.execute();
        // Only the default administrator row follows its department.
        db::Statement a(dm_.IBDatabase_main, t,
                        QStringLiteral("update FIO set ID_RAION = :n where ID_RAION = :c and F_PASSWORD = :p"));
        a.setParam(QStringLiteral("n"), code);
        a.setParam(QStringLiteral("c"), cod);
        a.setParam(QStringLiteral("p"), kAdminPassword);
        a.execute();
    });
    // Usually finds the row just moved; a department that had none gets one here.
    if (!addAdministrator(code))
        ui::messages().error(kAdminNotAdded);
    reload();
    return code;
}

// A column name cannot be bound as a parameter, so it is joined into the text; the callers pass
// fixed names, and the value is bound.
void DepartmentStructure::setField(int cod, const char* column, const QVariant& value)
{
    dm_.execWrite(QStringLiteral("update DISP_RAION set %1 = :v where COD = :c").arg(QLatin1String(column)),
                  {{QStringLiteral("v"), value}, {QStringLiteral("c"), cod}});
    reload();
}

// The column names run against the method names: the short name lives in FULL_NAME, the full one
// in NAME.
void DepartmentStructure::setShortName(int cod, const QString& text) { setField(cod, "FULL_NAME", text); }
void DepartmentStructure::setFullName(int cod, const QString& text) { setField(cod, "NAME", text); }
void DepartmentStructure::setKind(int cod, const QVariant& tipBd) { setField(cod, "TIP_BD", tipBd); }

// A superior outside superiorChoices() is dropped without a message and nothing is written. Null
// skips the test, since clearing cannot make a loop.
void DepartmentStructure::setSuperior(int cod, const QVariant& superior)
{
    if (!superior.isNull()) {
        bool allowed = false;
        for (const Department& d : superiorChoices(cod))
            allowed = allowed || d.cod == superior.toInt();
        if (!allowed)
            return;
    }
    setField(cod, "COD_PREDOK", superior);
}

// Works on the whole of DISP_RAION, so a superior may come from another region. With 123007 under
// 123005 under 123001, the choices for 123005 leave out 123005 and 123007 and keep 123001.
std::vector<Department> DepartmentStructure::superiorChoices(int cod)
{
    std::vector<Department> all;
    std::multimap<int, int> children;
    for (const db::Row& r : select(dm_, QStringLiteral("select COD, FULL_NAME, NAME, COD_PREDOK, TIP_BD from DISP_RAION "
                                                       "order by FULL_NAME, COD"))) {
        all.push_back({r[0].toInt(), r[1].toString(), r[2].toString(), r[3], r[4]});
        if (!r[3].isNull())
            children.insert({r[3].toInt(), r[0].toInt()});
    }
    // The department and everything below it: choosing one would make a loop.
    QSet<int> below{cod};
    QList<int> todo{cod};
    while (!todo.isEmpty()) {
        const int c = todo.takeFirst();
        auto [from, to] = children.equal_range(c);
        // A code is queued just once, so the walk ends even if the stored rows already form a
        // loop.
        for (auto it = from; it != to; ++it)
            if (!below.contains(it->second)) {
                below.insert(it->second);
                todo << it->second;
            }
    }
    std::vector<Department> out;
    for (const Department& d : all)
        if (!below.contains(d.cod))
            out.push_back(d);
    return out;
}

} // namespace structure
