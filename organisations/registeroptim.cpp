/*
 * Cleans the register of organisations in up to four steps and composes a text summary of the
 * outcome. run() opens one attachment and calls the ticked steps in a fixed order. A step builds
 * its SQL from the ownRows() filter and, where links matter, innUsedCondition(), then takes
 * figures from count() and changes rows through write(). The parameter map travels with the SQL
 * text and is bound entry by entry, so the two have to match. Progress leaves through the optional
 * callbacks in display_, while results gather in s_ for the caller to read after the run.
 */
#include "organisations/registeroptim.h"

#include "platform/db/statement.h"
#include "schema/ownership.h"
#include "shell/routines.h"

#include <cmath>

namespace organisations {

namespace {

const QString kUnusedTitle = QStringLiteral("Удаление ЮЛ/ИП не зарегистрированных в реестре ЭКНД");
const QString kTypesDone = QStringLiteral("ОПРЕДЕЛЕНИЕ ТИПОВ ОРГАНИЗАЦИЙ ЗАКОНЧЕНО!");
const QString kExcludedDone = QStringLiteral("УДАЛЕНИЕ ИСКЛЮЧЕННЫХ ЮЛ/ИП ПРОВЕДЕНО");

// The OKVED type an organisation's activity implies: by the code when the
// organisation has one, else by the activity's wording apart from letter case.
const QString kImpliedType = QStringLiteral(
    "(case when coalesce(o.OKVAD, '') <> '' "
    "then (select max(k.COD_TIP) from OKVED k where k.COD = o.OKVAD) "
    "else (select max(k.COD_TIP) from OKVED k where upper(k.NAME) = upper(o.MAIN_VID_DEYAT)) end)");

QString errorText(const std::exception& e)
{
    if (auto* d = dynamic_cast<const db::Error*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QString innUsedCondition(const QString& alias)
{
    return schema::namedByAnyLink(schema::kOrganisationTable, alias);
}

RegisterOptimisation::RegisterOptimisation(db::ConnectParams main, QList<int> departments, OptimDisplay display)
    : db_(std::move(main)), departments_(std::move(departments)), display_(std::move(display))
{
}

// Serves the run that left by an exception before its own disconnect(). Destructors are noexcept
// by default, so an error from disconnecting would end the program if it got out.
RegisterOptimisation::~RegisterOptimisation()
{
    try {
        db_.disconnect();
    } catch (...) {
    }
}

void RegisterOptimisation::log(const QString& text) const
{
    if (display_.log)
        display_.log(text);
}

void RegisterOptimisation::stage(const QString& text) const
{
    if (display_.stage)
        display_.stage(text);
}

void RegisterOptimisation::progress(int value) const
{
    if (display_.progress)
        display_.progress(value);
}

// Fills params as a side effect, so the same map has to be bound to each statement that contains
// the returned text. The text carries no "where" or "and" of its own; callers place it straight
// after "where".
QString RegisterOptimisation::ownRows(QVariantMap& params) const
{
    return QStringLiteral(" o.ID_RAION in ") + DistrictInList(departments_, QStringLiteral("dept"), params);
}

// Uses a short read-only transaction of its own, so a delete that follows may meet other rows if
// someone commits in between. A query that returns no row counts as 0.
qint64 RegisterOptimisation::count(const QString& sql, const QVariantMap& params)
{
    db::Transaction t(db_, db::ReadCommitted | db::RecVersion | db::NoWait | db::ReadOnly);
    db::Statement q(db_, t, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.executeSingle();
    const qint64 n = q.eof() ? 0 : q.value(0).toLongLong();
    q.close();
    t.commit();
    return n;
}

// Works in the caller's transaction and does not commit, which lets BaseOptimization() put several
// changes into one transaction. Errors pass to the caller.
qint64 RegisterOptimisation::write(db::Transaction& t, const QString& sql, const QVariantMap& params)
{
    db::Statement q(db_, t, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    return q.rowsAffected();
}

// With nothing ticked it returns before connecting and the summary stays as it was. Types are
// assigned last, so no work goes into rows that the earlier steps remove. An exception from a step
// skips the later steps and the disconnect() below, which is then left to the destructor.
void RegisterOptimisation::run(const OptimOptions& options)
{
    if (!(options.unused || options.base || options.excluded || options.types))
        return;
    try {
        db_.connect();
    } catch (const db::Error&) {
        s_ += QStringLiteral("Ошибка соединения") + QLatin1Char('\r');
        return;
    }
    if (options.unused)
        DeleteUnusedOrganizations();
    if (options.base)
        BaseOptimization();
    if (options.excluded)
        DeleteExcludedOrganizations();
    if (options.types)
        AssignOrganizationTypes();
    db_.disconnect();
}

// Handles its own errors: they go to warn and not to run(), so the next ticked step still starts.
// The summary gets its line only when the delete has gone through.
void RegisterOptimisation::DeleteUnusedOrganizations()
{
    log(kUnusedTitle);
    try {
        stage(QStringLiteral("Выборка объектов"));
        log(QStringLiteral(" - Выборка объектов"));
        progress(0);
        QVariantMap p;
        const QString own = ownRows(p);
        if (display_.counter)
            display_.counter(QStringLiteral("Отметка записей"));
        log(QStringLiteral(" - Отметка записей"));
        const qint64 used = count(QStringLiteral("select count(*) from OB_ORGANIZ o where") + own +
                                      QStringLiteral(" and o.INN is not null and ") + innUsedCondition(),
                                  p);
        if (display_.counter)
            display_.counter(QStringLiteral("Найдено записей: ") + QString::number(used));
        log(QStringLiteral(" - Найдено записей: ") + QString::number(used));
        progress(50);

        stage(QStringLiteral("Удаление"));
        log(QStringLiteral(" - Удаление"));
        // Rows without a name stay, as does the base row; a row without an
        // INN is named by nothing.
        p.insert(QStringLiteral("base"), kNoOrganisation);
        // :base joins the map only after count() has bound it, since that query has no such
        // parameter. Unnamed rows survive through SQL's null logic: with NAME null, NAME <> :base
        // is unknown rather than true. The separate test for a null INN makes such a row match
        // whatever the link condition yields.
        db::inTransaction(db_, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            write(t,
                  QStringLiteral("delete from OB_ORGANIZ o where") + own +
                      QStringLiteral(" and not (o.ID_RAION = 0 and o.COD = 0) and o.NAME <> :base"
                                     " and (o.INN is null or not ") +
                      innUsedCondition() + QLatin1Char(')'),
                  p);
            stage(QStringLiteral("Обновление таблицы"));
            log(QStringLiteral(" - Обновление таблицы"));
        });
        progress(100);
        const QString done = kUnusedTitle + QStringLiteral(" - ЗАКОНЧЕНО");
        stage(done);
        log(done);
        s_ += QLatin1Char('\r') + done + QLatin1Char('\r');
    } catch (const std::exception& e) {
        if (display_.warn)
            display_.warn(QStringLiteral("4: ") + errorText(e));
    }
}

// One transaction covers three changes: removing rows with neither INN nor name, resetting the
// base row and removing duplicates. Nothing is caught here, so an error leaves through run() and
// the later steps do not start.
void RegisterOptimisation::BaseOptimization()
{
    if (display_.tick)
        display_.tick(0);
    if (display_.tick)
        display_.tick(1);
    log(QStringLiteral("Базовая оптимизация ЗАПУЩЕНА"));
    progress(0);
    QVariantMap p;
    const QString own = ownRows(p);
    qint64 deleted = 0;
    db::inTransaction(db_, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        stage(QStringLiteral("Удаление пустых записей"));
        log(QStringLiteral(" - Удаление пустых записей"));
        write(t,
              QStringLiteral("delete from OB_ORGANIZ o where") + own +
                  QStringLiteral(" and not (o.ID_RAION = 0 and o.COD = 0)"
                                 " and coalesce(trim(o.INN), '') = '' and coalesce(trim(o.NAME), '') = ''"),
              p);
        progress(25);

        stage(QStringLiteral("Правка базовой записи"));
        log(QStringLiteral(" - Правка базовой записи"));
        db::Statement base(db_, t, QStringLiteral("select * from OB_ORGANIZ where ID_RAION = 0 and COD = 0"));
        base.execute();
        const bool exists = !base.eof();
        // NAME = NAME changes nothing but keeps the set clause valid when no other column needs
        // clearing. The rest comes from the table's actual columns: for ID_RAION, COD, NAME, INN
        // and STAT the list becomes NAME = NAME, "INN" = null.
        QStringList set{QStringLiteral("NAME = NAME")};
        for (const db::Column& c : base.columns()) {
            const QString n = c.name.toUpper();
            if (n != QLatin1String("ID_RAION") && n != QLatin1String("COD") && n != QLatin1String("NAME") &&
                n != QLatin1String("STAT"))
                set << QLatin1Char('"') + n + QStringLiteral("\" = null");
        }
        base.close();
        if (exists)
            write(t, QStringLiteral("update OB_ORGANIZ set ") + set.join(QStringLiteral(", ")) +
                         QStringLiteral(" where ID_RAION = 0 and COD = 0"), {});
        else
            write(t, QStringLiteral("insert into OB_ORGANIZ (NAME, COD, ID_RAION) values (:base, 0, 0)"),
                  {{QStringLiteral("base"), kNoOrganisation}});
        progress(50);

        // The delete looks for a better row k for each candidate o, and a missing date counts as
        // 0001-01-01. Take one INN with codes 7 (no date), 8 and 9 (both 2020-05-01): 7 goes
        // because 8 has a later date, 8 goes because 9 has the same date and a higher code, and 9
        // stays because nothing beats it. Without the tie rule on COD, both 8 and 9 would stay.
        stage(QStringLiteral("Удаление дублирующих записей"));
        log(QStringLiteral(" - Удаление дублирующих записей"));
        if (display_.tick)
            display_.tick(2);
        if (display_.tick)
            display_.tick(3);
        // Within a department one row per INN stays: the one with the latest
        // register date, of equal dates the highest code.
        deleted = write(t,
                        QStringLiteral("delete from OB_ORGANIZ o where") + own +
                            QStringLiteral(
                                " and o.INN is not null and o.INN <> '' and exists (select 1 from OB_ORGANIZ k"
                                " where k.INN = o.INN and k.ID_RAION = o.ID_RAION and k.COD <> o.COD"
                                " and (coalesce(k.DATE_INPUT_ABOUT_SOST, date '0001-01-01')"
                                " > coalesce(o.DATE_INPUT_ABOUT_SOST, date '0001-01-01')"
                                " or (coalesce(k.DATE_INPUT_ABOUT_SOST, date '0001-01-01')"
                                " = coalesce(o.DATE_INPUT_ABOUT_SOST, date '0001-01-01') and k.COD > o.COD)))"),
                        p);
        stage(QString::number(deleted));
    });
    progress(100);
    log(QStringLiteral("БАЗОВАЯ ОПТИМИЗАЦИЯ - ЗАКОНЧЕНА"));
    s_ += QLatin1Char('\r') + QStringLiteral("БАЗОВАЯ ОПТИМИЗАЦИЯ ПРОШЛА УСПЕШНО!") + QLatin1Char('\r') +
          QStringLiteral("   кол-во удаленных записей: ") + QString::number(deleted) + QLatin1Char('\r') +
          QLatin1Char('\r');
}

// Makes one pass for each entry of kinds, selecting by a pattern in SOST, a VID value and a date
// before the cut-off. For today = 2024-03-15 the cut-off is 2021-03-15; a row of exactly that day
// stays because the comparison is strict, and a row without a date does not match.
void RegisterOptimisation::DeleteExcludedOrganizations(const QDate& today)
{
    log(QStringLiteral("Удаление ЮЛ/ИП исключенные из ЕГРЮЛ/ЕГРИП более 3-х лет"));
    progress(0);
    struct Kind {
        const char* logText;
        const char* state;
        int vid;
        const char* tag;
    };
    static const Kind kinds[] = {
        {" - Поиск исключенных из реестра ЮЛ", "%ИСКЛЮЧЕН%", 4, "[1] "},
        {" - Поиск исключенных из реестра ИП", "%ПРЕКРАТИЛО%", 6, "[2] "},
    };
    qint64 found = 0, deleted = 0, withObjects = 0;
    for (const Kind& k : kinds) {
        log(QString::fromUtf8(k.logText));
        QVariantMap p;
        const QString own = ownRows(p);
        p.insert(QStringLiteral("state"), QString::fromUtf8(k.state));
        p.insert(QStringLiteral("vid"), k.vid);
        p.insert(QStringLiteral("cut"), excludedCutOff(today));
        const QString excluded = QStringLiteral("from OB_ORGANIZ o where") + own +
                                 QStringLiteral(" and upper(o.SOST) like :state and o.VID = :vid"
                                                " and o.DATE_INPUT_ABOUT_SOST < :cut");
        qint64 n = 0, kept = 0;
        // A failed count ends the whole step without its summary, and whatever the first kind has
        // already deleted stays committed. The delete further down is outside this try, so its
        // error goes to the caller instead.
        try {
            n = count(QStringLiteral("select count(*) ") + excluded, p);
            log(QStringLiteral(" - Проверка наличия связи с реестром ЭКНД"));
            kept = count(QStringLiteral("select count(*) ") + excluded + QStringLiteral(" and ") +
                             innUsedCondition(),
                         p);
        } catch (const std::exception& e) {
            if (display_.inform)
                display_.inform(errorText(e));
            return;
        }
        db::inTransaction(db_, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            deleted += write(t, QStringLiteral("delete ") + excluded + QStringLiteral(" and not ") + innUsedCondition(),
                             p);
        });
        found += n;
        withObjects += kept;
        stage(QString::fromUtf8(k.tag) + QString::number(n));
        progress(k.vid == 4 ? 50 : 100);
    }
    log(kExcludedDone);
    s_ += kExcludedDone + QStringLiteral("!") + QLatin1Char('\r') + QStringLiteral("   кол-во исключенных ЮЛ/ИП: ") +
          QString::number(found) + QLatin1Char('\r') + QStringLiteral("             из них удалено: ") +
          QString::number(deleted) + QLatin1Char('\r') + QStringLiteral("             имеют объекты: ") +
          QString::number(withObjects) + QLatin1Char('\r') + QLatin1Char('\r');
}

// Tries a single update for the rows whose VID_ORGANIZ1 is null. If the database rejects that, it
// reads the rows into memory and updates them one by one, so that a refused row does not hold back
// the others.
void RegisterOptimisation::AssignOrganizationTypes()
{
    log(QStringLiteral("Определение типов организаций по ОКВЭД"));
    progress(0);
    log(QStringLiteral(" - Поиск неопределенных типов"));
    QVariantMap p;
    const QString own = ownRows(p);
    const QString untyped = QStringLiteral(" from OB_ORGANIZ o where") + own + QStringLiteral(" and o.VID_ORGANIZ1 is null");
    const qint64 total = count(QStringLiteral("select count(*)") + untyped, p);
    log(QStringLiteral(" - определение типов"));
    qint64 updated = 0;
    try {
        // Where several OKVED rows match, max() reduces them to one type; where none match, it
        // yields null. coalesce turns that null into 0, and the <> 0 test then leaves the
        // organisation untouched and out of the updated count.
        db::inTransaction(db_, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            updated = write(t,
                            QStringLiteral("update OB_ORGANIZ o set o.VID_ORGANIZ1 = ") + kImpliedType +
                                QStringLiteral(" where") + own +
                                QStringLiteral(" and o.VID_ORGANIZ1 is null and coalesce(") + kImpliedType +
                                QStringLiteral(", 0) <> 0"),
                            p);
        });
    } catch (const db::Error&) {
        // Some row refuses its type: row by row, the refusing ones logged and left.
        updated = 0;
        struct Typed {
            QVariant raion, cod, inn, type;
        };
        std::vector<Typed> todo;
        try {
            // The list is complete and this transaction finished before the first update, so each
            // update can have its own. A null type reads as 0 through toInt() and is left out.
            db::Transaction read(db_, db::ReadCommitted | db::RecVersion | db::NoWait | db::ReadOnly);
            db::Statement rows(db_, read, QStringLiteral("select o.ID_RAION, o.COD, o.INN, ") + kImpliedType + untyped);
            for (auto it = p.begin(); it != p.end(); ++it)
                rows.setParam(it.key(), it.value());
            for (rows.execute(); !rows.eof(); rows.next())
                if (rows.value(3).toInt() != 0)
                    todo.push_back({rows.value(0), rows.value(1), rows.value(2), rows.value(3)});
            rows.close();
            read.commit();
        } catch (const db::Error&) {
            s_ += QStringLiteral("Ошибка справочника ОКВЭД");
            return;
        }
        for (std::size_t j = 0; j < todo.size(); ++j) {
            const Typed& r = todo[j];
            try {
                // A transaction per row confines a refusal to that row. The repeated null test
                // protects a type that was set after the list was read; such an update changes 0
                // rows.
                db::inTransaction(db_, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
                    updated += write(t,
                                     QStringLiteral("update OB_ORGANIZ set VID_ORGANIZ1 = :t"
                                                    " where ID_RAION = :r and COD = :c and VID_ORGANIZ1 is null"),
                                     {{QStringLiteral("t"), r.type}, {QStringLiteral("r"), r.raion}, {QStringLiteral("c"), r.cod}});
                });
            } catch (const db::Error& e) {
                log(QStringLiteral(" - ") + r.inn.toString() + QStringLiteral("err:[") + e.message() + QLatin1Char(']'));
            }
            // Counts the row just handled, whether it was updated or refused: three rows give 33,
            // 67 and 100.
            progress(int(std::lround(double(j + 1) / double(todo.size()) * 100.0)));
        }
    }
    progress(100);
    stage(QStringLiteral("[3] ") + QString::number(total) + QStringLiteral("; обновленно: ") + QString::number(updated));
    log(kTypesDone);
    s_ += kTypesDone + QLatin1Char('\r') + QStringLiteral("   изменено записей: ") + QString::number(updated) +
          QLatin1Char('\r') + QLatin1Char('\r');
}

} // namespace organisations
