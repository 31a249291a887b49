/*
 * Drives the schema upgrade against fixture databases and compares what it leaves behind: the
 * catalogue, reference rows, messages, the version stamp and the payload files in the program
 * directory. A test prepares the main and document databases, writes payloads if the first set is
 * to run, then calls runUpgrade, which returns the outcome to check. Two snapshots carry the
 * comparisons: digest, taken before and after a run that must change nothing, and finalState,
 * which sets a repaired rerun against a clean run. Preparation has to come before the snapshot, or
 * the test's own changes would be counted as the upgrade's.
 */
#include "service/upgrade.h"
#include "platform/office/convert.h"
#include "platform/office/docx.h"
#include "platform/exchange/received.h"
#include "schema/schema.h"
#include "service/portable.h"
#include "service/portablechanges.h"

#include "shell/global.h"
#include "tests/service/upgrade_fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>

using namespace upgrade_test;
using service::SchemaUpgrade;
using service::UpgradeOutcome;

namespace {

// The rows, or the failure when the table is not there yet.
QStringList rowsOrFailure(db::Database& d, const char* sql)
{
    try {
        return rows(d, QString::fromLatin1(sql));
    } catch (const db::Error& e) {
        // The message takes the place of the rows, so a table or column missing both before and
        // after compares equal, while one that appears or vanishes in between shows as a
        // difference.
        return {e.message()};
    }
}

// A new SchemaUpgrade is built for every call, so what one run passes to the next lies in the two
// databases and the program directory, not in the object.
UpgradeOutcome runUpgrade(Fixture& f, const QString& programVersion = kProgramVersion)
{
    SchemaUpgrade u(f.main(), &f.docs(), kDept, programVersion, f.programDir());
    return u.run();
}

// What a rerun must leave alone: the catalogue and the rows the sets write.
QStringList digest(Fixture& f)
{
    QStringList out;
    // QMap iterates in key order, so two equal catalogues give the same lines in the same places.
    const QMap<QString, QString> c = catalogue(f.main());
    for (auto it = c.begin(); it != c.end(); ++it)
        out << it.key() + QLatin1Char('=') + it.value();
    // The order by clauses keep row order from making equal states differ. DISP_RAION's VERSION is
    // included, so a refused run that stamped the database anyway would be caught; when the column
    // has been dropped, the error text is compared instead.
    for (const char* sql :
         {"select COD, ST, NUM_PP, NAME from AGS_ST order by COD", "select * from AGS_AGIT order by COD",
          "select * from AGS_MESSAGE_TYPE order by ID", "select COD, PARENT, UNICOD, ORD1 from AGS_PRIC order by 1, 2",
          "select COD, PARENT, UNICOD, ORD1 from AGS_MEST order by 1, 2", "select UNICOD, NAME1 from MASTER",
          "select COD, NAME, OBZN from AGS_PPA order by COD", "select INN, NOM_LIC, ID_RAION, UNI from OB_ORG_LICENCE order by UNI",
          "select VERSION from DISP_RAION"})
        out << rowsOrFailure(f.main(), sql);
    // Blanks enter the snapshot with the length of DOC, not its bytes. A test that depends on the
    // content has to read DOC itself, as the system blanks test does.
    for (const char* sql : {"select ID_RAION, UNI, FAM, RAS, octet_length(DOC) from BLANC order by 1, 2",
                            "select ID_ZAMEN, POLE_ZAM, ID_STR, ID_PUNKT from ZANEN order by 1",
                            "select * from PUNKT order by 1"})
        out << rowsOrFailure(f.docs(), sql);
    return out;
}

} // namespace

TEST(UpgradeGate, BuildIsWhatFollowsTheFirstColonOrTheWholeText)
{
    struct Case {
        const char* version;
        // Minus one marks a text for which buildOf has to raise. "v1:2:3" is such a case: after
        // the first colon "2:3" is left, which is no number. Blanks around the number are
        // accepted, so "v14:  28 " gives 28.
        int build;
    } cases[] = {{"v14.04(30):29", 29}, {"v13.10(26):27", 27}, {"28", 28}, {"v1:2:3", -1}, {"v14:  28 ", 28}};
    for (const Case& c : cases) {
        const QString v = QString::fromLatin1(c.version);
        if (c.build < 0) {
            EXPECT_THROW(service::buildOf(v), db::Error) << c.version;
        } else {
            EXPECT_EQ(service::buildOf(v), c.build) << c.version;
        }
    }
    try {
        service::buildOf(QStringLiteral("v14.04(30):2x"));
        // Reached when nothing was thrown. Without it a buildOf that accepted "2x" would pass the
        // test silently.
        FAIL();
    } catch (const db::Error& e) {
        // The message has to quote the part that could not be read, so that a user can see what is
        // wrong with the stored version.
        EXPECT_TRUE(e.message().contains(QStringLiteral("2x"))) << e.message().toStdString();
    }
}

// Builds 26 and 30 lie just outside what the upgrade accepts, one on each side. A refusal is an
// ordinary outcome with a message, whereas an unreadable version raises db::Error; neither may
// alter rows, catalogue or payloads.
TEST(UpgradeGate, RefusalsTouchNothing)
{
    struct Case {
        const char* name;
        std::function<void(Fixture&)> prepare;
        QString message; // empty: the run raises
    };
    // The stored version is put between these two parts. With no department row there is no
    // version to show, and the two parts meet directly.
    const QString tooOld = QStringLiteral("У вас слишком старая версия базы:");
    const QString impossible = QStringLiteral(". Обновление невозможно!");
    // The bare "26" has no colon, so the whole text is the build and it is refused as too old,
    // just like "v13.09(25):26". "29a" looks close to an accepted build but is not a number, so it
    // raises. For build 30 the message quotes the program's version, not the database's.
    const Case cases[] = {
        {"no VERSION column", [](Fixture& f) { exec(f.main(), QStringLiteral("ALTER TABLE DISP_RAION DROP VERSION")); },
         service::kNoVersionColumn},
        {"no department row", [](Fixture& f) { exec(f.main(), QStringLiteral("delete from DISP_RAION")); },
         tooOld + impossible},
        {"build 26", [](Fixture& f) { exec(f.main(), QStringLiteral("update DISP_RAION set VERSION = 'v13.09(25):26'")); },
         tooOld + QStringLiteral("v13.09(25):26") + impossible},
        {"build 30", [](Fixture& f) { exec(f.main(), QStringLiteral("update DISP_RAION set VERSION = 'v14.09(31):30'")); },
         QStringLiteral("У вас старая версия программы: ") + kProgramVersion + impossible},
        {"no colon", [](Fixture& f) { exec(f.main(), QStringLiteral("update DISP_RAION set VERSION = '26'")); },
         tooOld + QStringLiteral("26") + impossible},
        {"not a number", [](Fixture& f) { exec(f.main(), QStringLiteral("update DISP_RAION set VERSION = 'v14.04(30):29a'")); },
         QString()},
    };
    for (const Case& c : cases) {
        // The preparations damage DISP_RAION, so each case needs databases of its own.
        Fixture f;
        f.writePayloads();
        c.prepare(f);
        // Taken after prepare, so the damage done by the case is part of the baseline and a
        // difference can come from the run alone.
        const QStringList before = digest(f);
        if (c.message.isEmpty()) {
            EXPECT_THROW(runUpgrade(f), db::Error) << c.name;
        } else {
            const UpgradeOutcome out = runUpgrade(f);
            EXPECT_TRUE(out.refused) << c.name;
            EXPECT_FALSE(out.stamped) << c.name;
            EXPECT_EQ(out.message, c.message) << c.name;
        }
        EXPECT_EQ(digest(f), before) << c.name;
        // A successful run deletes its payloads. The file must survive a refusal, or a later run
        // on an acceptable database would have nothing to import.
        EXPECT_TRUE(QFile::exists(f.payloadPath(service::payload::kLicences))) << c.name;
    }
}

TEST(Upgrade, Build27ReachesTheFreshCatalogueAndTheSetsRowsAndASecondRunChangesNothing)
{
    Fixture f;
    // Has to come before the run: the first set reads its workbooks and blanks from the program
    // directory.
    f.writePayloads();
    const UpgradeOutcome out = runUpgrade(f);
    EXPECT_EQ(out.errors, QString());
    EXPECT_EQ(out.message, service::kUpgradeDone);
    EXPECT_TRUE(out.stamped);
    // Read back from the database, because out.stamped is just what the run says about itself.
    EXPECT_EQ(value(f.main(), QStringLiteral("select VERSION from DISP_RAION where COD = :c"), {{"c", kDept}}).toString(),
              kProgramVersion);

    // Catalogue: columns with their lengths, active indexes, generators, triggers.
    {
        db::Database fresh(Fixture::freshMain());
        fresh.connect();
        // The reference is a newly created database. An upgraded one has to end with the same
        // catalogue, so a schema change made on one path but not the other fails here.
        const QMap<QString, QString> want = catalogue(fresh), got = catalogue(f.main());
        // Two passes instead of one map comparison: this one names an object that is missing or
        // different, the next one names an object that should not be there.
        for (auto it = want.begin(); it != want.end(); ++it)
            EXPECT_EQ(got.value(it.key(), QStringLiteral("<missing>")), it.value()) << it.key().toStdString();
        for (auto it = got.begin(); it != got.end(); ++it)
            EXPECT_TRUE(want.contains(it.key())) << "extra " << it.key().toStdString();
        db::Database freshDocs(Fixture::freshDocs());
        freshDocs.connect();
        EXPECT_EQ(catalogue(f.docs()), catalogue(freshDocs));
    }

    // Rows as the sets write them.
    const QStringList agit = rows(f.main(), QStringLiteral("select COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK from AGS_AGIT order by COD"));
    // Stops the test on a wrong count, because the loop below indexes the list by code and would
    // run past the end of a shorter one.
    ASSERT_EQ(agit.size(), 25);
    for (const service::AgitRow& r : service::agitReference()) {
        // Builds the line in the form rows() gives: cells joined by a bar, nulls written as
        // <null>, so that a null and an empty string stay distinct.
        QStringList cells{QString::number(r.cod)};
        for (const QVariant& v : {r.name, r.param, r.text, r.doc, r.nprim, r.zagolovok})
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        // Using the code as index works because the rows are sorted by COD and the 25 codes run
        // from 0 to 24 without a gap.
        EXPECT_EQ(agit[r.cod], cells.join(QLatin1Char('|')));
    }
    EXPECT_EQ(rows(f.main(), QStringLiteral("select MESSAGE_TYPE from AGS_MESSAGE_TYPE order by ID")),
              service::messageSubjects());
    EXPECT_EQ(rows(f.main(), QStringLiteral("select COD, FILTER_STR, NAME1, NAME2 from MASTER where UNICOD = 36")),
              QStringList{QStringLiteral("8|PROV|Продление проверки|Проверка продлена")});
    EXPECT_EQ(rows(f.main(), QStringLiteral("select COD, NAME, OBZN from AGS_PPA where COD in (18, 19) order by COD")),
              (QStringList{QStringLiteral("18|ПАК \"Стрелец-Мониторинг ПЧ\"|\"СМ ПЧ\""),
                           QStringLiteral("19|ПАК \"Стрелец-Мониторинг ДДС\"|\"СМ ДДС\"")}));
    // Articles 79-83 at ST 2-6 and NUM_PP 96-100; the others moved past them.
    EXPECT_EQ(rows(f.main(), QStringLiteral("select COD, ST, NUM_PP from AGS_ST order by COD")),
              (QStringList{"1|7|90", "2|8|101", "3|9|102", "4|10|155", "79|2|96", "80|3|97", "81|4|98", "82|5|99",
                           "83|6|100"}));
    // Articles 79 and 83 are the two ends of the inserted range. Nulls are part of the
    // expectation: a column the set does not fill has to stay null and not become 0.
    EXPECT_EQ(rows(f.main(), QStringLiteral("select FL_L, FL_H, DOL_L, UL_H, IP_L, PRIOST, GPN, GO, CHS, KEM_RASM, "
                                            "ENABLE_PROT from AGS_ST where COD in (79, 83) order by COD")),
              (QStringList{"500|1500|<null>|<null>|<null>|N|Y|N|N|g|PR", "<null>|<null>|<null>|90000|30000|N|Y|N|N|g|PR"}));
    // Headings 100 x code, entries their code; a heading without entries unnumbered.
    EXPECT_EQ(rows(f.main(), QStringLiteral("select UNICOD, ORD1 from AGS_MEST where (COD = 1 and PARENT = 0) or "
                                            "(COD = 11 and PARENT = 1) or (COD = 99 and PARENT = 0) order by COD")),
              (QStringList{"100|100", "11|111", "<null>|<null>"}));
    // Restricted to rows with a parent, since a heading that has no entries may rightly stay
    // without a number.
    EXPECT_EQ(value(f.main(), QStringLiteral("select count(*) from AGS_PRIC where UNICOD is null and PARENT <> 0")).toInt(), 0);
    // Closing fixes: inspections before acts; an act without its inspection stays empty.
    EXPECT_EQ(rows(f.main(), QStringLiteral("select NADZOR_GPN, NADZOR_GO, NADZOR_CHS from OBJCT")),
              QStringList{QStringLiteral("Y|N|N")});
    EXPECT_EQ(rows(f.main(), QStringLiteral("select UNI, TYP_NADZOR from OB_ACT order by UNI")),
              (QStringList{"1|1", "2|<null>"}));
    // Licences of no department, the date bound as a date; the mark written.
    EXPECT_EQ(rows(f.main(), QStringLiteral("select INN, NOM_LIC, ID_RAION, NAME_ORG, D_AKRED, VID_DEYAT from "
                                            "OB_ORG_LICENCE order by NOM_LIC")),
              (QStringList{"2301000001|Л-1|0|ООО Огнезащита|2013-02-01|1", "2301000002|Л-2|0|ИП Петров|<null>|2"}));
    // The mark that the licences were imported: 4 after success. When the workbook is missing it
    // has to stay at 3, as the fault cases check.
    EXPECT_EQ(value(f.main(), QStringLiteral("select ORG_LIC from AGS_COUNT where ID = 1")).toInt(), 4);

    // Documents: the stored files byte for byte, now binary; the blanks replaced.
    EXPECT_EQ(value(f.docs(), QStringLiteral("select DOC from DOCUMENT where UNI = 1")).toByteArray(), f.storedDocument);
    EXPECT_EQ(value(f.docs(), QStringLiteral("select DOC from BLANC where UNI = 5000")).toByteArray(), f.storedDocument);
    // Row 100500 is no ordinary blank: it has no extension, and its FAM records that the catalogue
    // workbook was loaded. The fault cases insert it by hand to make a run skip that import.
    EXPECT_EQ(rows(f.docs(), QStringLiteral("select UNI, FAM, RAS from BLANC where ID_RAION = 0 and UNI in (51, 700015, "
                                            "700060, 100500) order by UNI")),
              (QStringList{"51|v14.02|.xlsx", "100500|v14.03(26)|<null>", "700015|v14.03|.docx", "700060|<null>|.xlsx"}));
    EXPECT_EQ(value(f.docs(), QStringLiteral("select DOC from BLANC where UNI = 700015")).toByteArray(), docxBytes());
    // This row comes from the catalogue workbook, so it shows that the import ran as well as
    // leaving its mark.
    EXPECT_EQ(rows(f.docs(), QStringLiteral("select POLE_ZAM, TEXT_NOTE, ID_STR, ID_PUNKT from ZANEN")),
              QStringList{QStringLiteral("#NEW_WORD#|Новое слово|1|24")});
    EXPECT_EQ(value(f.docs(), QStringLiteral("select count(*) from PUNKT where ID_PUNKT between 23 and 29")).toInt(), 7);
    // The payloads are gone.
    EXPECT_EQ(QDir(f.programDir()).entryList(QDir::Files), QStringList());

    // A second run changes nothing.
    const QStringList before = digest(f);
    // The payloads were deleted by the first run and are not written again: a rerun on a finished
    // database has to succeed without them.
    const UpgradeOutcome again = runUpgrade(f);
    EXPECT_EQ(again.message, service::kUpgradeDone);
    EXPECT_EQ(digest(f), before);
}

TEST(Upgrade, Build29RunsTheSecondSetOnlyAndArticlesStartingAtThreeShiftOnlyWhereTaken)
{
    // No payloads are written for this fixture, yet the run must finish and stamp. That works
    // because the set that would read them is not run for this build.
    Fixture f(false);
    // A database of this build made before the register's (INN, COD) index.
    exec(f.main(), QStringLiteral("DROP INDEX OB_ORGANIZ_IDX_INN_COD"));
    // Asks the system table for the index by its stored upper-case name; the count goes from 0
    // after the drop above to 1 after the upgrade.
    const QString registerIndex =
        QStringLiteral("select count(*) from rdb$indices where rdb$index_name = 'OB_ORGANIZ_IDX_INN_COD'");
    // The first set rewrites AGS_AGIT, so unchanged rows show that it was left out.
    const QStringList agitBefore = rows(f.main(), QStringLiteral("select * from AGS_AGIT order by COD"));
    const UpgradeOutcome out = runUpgrade(f);
    EXPECT_EQ(out.message, service::kUpgradeDone);
    EXPECT_TRUE(out.stamped);
    EXPECT_EQ(value(f.main(), registerIndex).toInt(), 1);
    EXPECT_EQ(rows(f.main(), QStringLiteral("select * from AGS_AGIT order by COD")), agitBefore);
    EXPECT_EQ(value(f.main(), QStringLiteral("select count(*) from AGS_ST")).toInt(), 0); // the first set did not run

    // With the old articles starting at ST 3, place 2 is free and article 79 goes in without
    // moving anything. Articles 80 to 83 each find their place taken and push the rest on by one,
    // so article 1 goes from 3 to 3 + 4 = 7. An unconditional shift would give 8.
    Fixture g(true, 3);
    g.writePayloads();
    ASSERT_EQ(runUpgrade(g).message, service::kUpgradeDone);
    EXPECT_EQ(rows(g.main(), QStringLiteral("select COD, ST from AGS_ST order by COD")),
              (QStringList{"1|7", "2|8", "3|9", "4|10", "79|2", "80|3", "81|4", "82|5", "83|6"}));
}

// A database of this build made by the release before: the portable copy's
// tables that record what a copy was built with, and the triggers marking a
// case through its grounds, appeals and representations, come with the upgrade.
TEST(Upgrade, ADatabaseOfThisBuildMadeByTheReleaseBeforeGetsThePortableCopysTablesAndTriggers)
{
    Fixture f(false);
    // Applied to the main database before the run. The version stays that of this build, so the
    // missing objects have to be found by their absence, not by the build number.
    downgradeToPreviousRelease(f.main());
    const UpgradeOutcome out = runUpgrade(f);
    EXPECT_EQ(out.errors, QString());
    EXPECT_TRUE(out.stamped);
    db::Database fresh(Fixture::freshMain());
    fresh.connect();
    const QMap<QString, QString> want = catalogue(fresh), got = catalogue(f.main());
    for (auto it = want.begin(); it != want.end(); ++it)
        EXPECT_EQ(got.value(it.key(), QStringLiteral("<missing>")), it.value()) << it.key().toStdString();
    const QStringList again = digest(f);
    // The outcome is not examined here, because the digest comparison that follows is what has to
    // hold.
    runUpgrade(f);
    EXPECT_EQ(digest(f), again);

    // The department's next copy records what it was built with.
    portable::BuildInputs in;
    // The copy is laid out under the fixture's program directory, so it goes away with the rest of
    // the test's files.
    in.layout = portable::Layout{f.programDir() + QStringLiteral("/GPNM")};
    in.main = f.main().params();
    in.docs = f.docs().params();
    in.idRaion = kDept;
    in.programFile = f.programDir() + QStringLiteral("/KESTOR");
    // Written before the build starts, so that the path given in programFile leads to an existing
    // file.
    f.writeFile(QStringLiteral("KESTOR"), "program");
    in.desktop = f.programDir() + QStringLiteral("/desktop");
    const portable::BuildResult built = portable::BuildMobileVersion(in);
    // Fatal on failure, because the lines below open the copy's main database, which a failed
    // build may not have produced.
    ASSERT_TRUE(built.ok) << built.message.toStdString();
    db::Database copy(db::ConnectParams{in.layout.mainDatabase()});
    copy.connect();
    EXPECT_TRUE(portable::leftBehind(copy, portable::CopyBase::Main).empty());
    // The catalogue comparison shows that tables exist; a count above zero shows that the build
    // also wrote its keys into one.
    EXPECT_GT(value(copy, QStringLiteral("select count(*) from MOBILE_BUILT_KEYS")).toInt(), 0);
    copy.disconnect();
}

// A department of the previous build numbers its cases by a running counter:
// the upgrade gives it the numbering that steps over a number a case holds,
// and the stored procedure is then the main script's own.
TEST(Upgrade, Build29GetsTheCaseNumberingThatStepsOverTakenNumbers)
{
    Fixture f(false);
    // Puts the earlier procedures back, so that the old numbering can be observed first and the
    // change seen to come from the upgrade.
    restoreEarlierRoutines(f.main());
    // Case 1 of this year typed ahead of the series, case 1 of other numberings.
    const int year = QDate::currentDate().year();
    int uni = 0;
    // All three cases carry number 1, but just the first belongs to the series asked for below,
    // this year with type 1. The second would block number 1 for last year if the type were
    // ignored; the third shares the year but not the type.
    for (auto [raion, god, typ] : {std::tuple{kDept, year, 1}, std::tuple{kDept, year - 1, 2}, std::tuple{kDept, year, 2}})
        exec(f.main(),
             QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, NOM, NOM_GOD, TYP_NADZOR) values (:r, :u, 1, :g, :t)"),
             {{"r", raion}, {"u", ++uni}, {"g", god}, {"t", typ}});
    // Each call runs the procedure in a transaction of its own. The expectations below depend on
    // the counter's advance outlasting it: two calls in a row must give 2 and then 3.
    auto nextNumber = [&](const char* table, int typ, int god) {
        int n = 0;
        db::inTransaction(f.main(), db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement q(f.main(), t, QStringLiteral("execute procedure GET_SERIAL_NOM(:t, :r, :g, :n)"));
            q.setParam(QStringLiteral("t"), typ);
            q.setParam(QStringLiteral("r"), kDept);
            q.setParam(QStringLiteral("g"), god);
            q.setParam(QStringLiteral("n"), QString::fromLatin1(table));
            q.execute();
            n = q.value(0).toInt();
        });
        return n;
    };
    const QString source =
        QStringLiteral("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'GET_SERIAL_NOM'");
    db::Database fresh(Fixture::freshMain());
    fresh.connect();
    // Before: the counter gives the case's number again.
    EXPECT_EQ(nextNumber("ob_admpr", 1, year), 1);
    // The call above has moved the counter on to 1. Without this delete the next number would be 2
    // even under the old procedure, and the test could not tell stepping over a held number from
    // plain counting.
    exec(f.main(), QStringLiteral("delete from SERIAL_NOM"));

    const UpgradeOutcome out = runUpgrade(f);
    EXPECT_EQ(out.message, service::kUpgradeDone);
    EXPECT_TRUE(out.stamped);
    // The sources are compared after normalisation, so differences that normalizedSource evens out
    // do not count as a different procedure.
    EXPECT_EQ(exchange::normalizedSource(value(f.main(), source).toString()),
              exchange::normalizedSource(value(fresh, source).toString()));
    // Two missing procedures would give two empty texts and pass the comparison above, so the text
    // must also be shown not to be empty.
    EXPECT_NE(exchange::normalizedSource(value(f.main(), source).toString()), QString());
    EXPECT_EQ(nextNumber("ob_admpr", 1, year), 2);      // 1 is the typed case's
    EXPECT_EQ(nextNumber("ob_admpr", 1, year), 3);      // the series goes on from there
    EXPECT_EQ(nextNumber("ob_admpr", 1, year - 1), 1);  // another year
    EXPECT_EQ(nextNumber("ob_act", 1, year), 1);        // other tables keep their running counter
}

namespace {

// What a finished upgrade leaves, whatever the way to it.
QStringList finalState(Fixture& f)
{
    // AGS_ST, the licence rows and ZANEN are not included: some fault cases start with rows of
    // their own there and rightly end with different content. Directories are listed along with
    // files, so a payload path left behind as a directory is noticed too.
    QStringList out;
    const QMap<QString, QString> c = catalogue(f.main());
    for (auto it = c.begin(); it != c.end(); ++it)
        out << it.key() + QLatin1Char('=') + it.value();
    out << rows(f.main(), QStringLiteral("select VERSION from DISP_RAION"))
        << rows(f.main(), QStringLiteral("select * from AGS_AGIT order by COD"))
        << rows(f.main(), QStringLiteral("select ORG_LIC from AGS_COUNT where ID = 1"))
        << rows(f.docs(), QStringLiteral("select UNI, FAM, RAS from BLANC where UNI in (51, 700015, 700060, 100500) order by UNI"))
        << QDir(f.programDir()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    return out;
}

} // namespace

TEST(Upgrade, FaultsAreNotedAndARerunReachesTheCleanRunsState)
{
    using namespace service::payload;
    const QString failed = QStringLiteral("Не все данные были внесены корректно, повторите попытку. На данный момент "
                                          "список ошибок: ");
    // The clean run's state is filled in inside its own block, so its fixture is gone before the
    // first fault case creates another.
    QStringList clean;
    {
        Fixture f;
        f.writePayloads();
        ASSERT_EQ(runUpgrade(f).message, service::kUpgradeDone);
        clean = finalState(f);
    }
    // One fault and its cure. The first run is judged by errors, message, stamped and filesLeft,
    // then check looks at the databases, repair removes the cause and a second run follows. A null
    // check or repair is skipped.
    struct Case {
        const char* name;
        std::function<void(Fixture&)> prepare;
        QString errors;        // the notes, exactly
        QString message;       // how the message starts
        // In these cases it is true exactly when errors is empty. Rows the database refused and
        // files that could not be deleted are mentioned in the message but do not hold back the
        // stamp; a failed step does.
        bool stamped;
        // The order does not matter, as both lists are sorted before the comparison. A failure may
        // keep more than the file at fault: a bad catalogue header leaves the licence workbook and
        // two blanks as well. Where repair merely drops a constraint, the rerun has just these
        // files to work with.
        QStringList filesLeft; // payloads still there
        std::function<void(Fixture&)> check;  // further expectations after the first run
        std::function<void(Fixture&)> repair; // before the rerun
    };
    // Eight leading bytes and 512 zeros, 520 bytes in all, with no rows in them. As the licence
    // workbook it has to produce an error and stay on disk until repair puts the proper payloads
    // back.
    const QByteArray binaryXls = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0');
    const std::vector<Case> cases{
        {"a payload missing",
         [](Fixture& f) { QFile::remove(f.payloadPath(kLicences)); },
         QStringLiteral("Файл не найден: ") + kLicences, failed, false,
         {kBlank700015, kTokenBlank, kCatalogue},
         [](Fixture& f) { EXPECT_EQ(value(f.main(), QStringLiteral("select ORG_LIC from AGS_COUNT where ID = 1")).toInt(), 3); },
         [](Fixture& f) { f.writePayloads(); }},
        {"a payload locked",
         [](Fixture& f) {
             // The file gives way to a directory of the same name with another directory inside.
             // The path exists but cannot be deleted as a file, which has the same effect as a
             // file that is held open.
             QFile::remove(f.payloadPath(kCatalogue));
             QDir().mkpath(f.payloadPath(kCatalogue) + QStringLiteral("/open"));
             // the catalogue is up to date already, so the file is only to be removed
             exec(f.docs(), QStringLiteral("insert into BLANC (ID_RAION, UNI, TYPE_DOC, FAM) values (0, 100500, '140326', "
                                           "'v14.03(26)')"));
         },
         QString(), QStringLiteral("Данные успешно добавлены, но не все вспомогательные файлы успешно удалены:File not deleted:") +
                        kCatalogue + QStringLiteral(";. Рекомендовано"),
         true, {kCatalogue}, nullptr,
         [](Fixture& f) { QDir(f.payloadPath(kCatalogue)).removeRecursively(); }},
        {"a workbook in the old binary format that cannot be converted",
         [binaryXls](Fixture& f) { f.writeFile(kLicences, binaryXls); },
         QStringLiteral("Ошибка Insert/Update OB_ORG_LICENCE;"), failed, false,
         {kLicences, kBlank700015, kTokenBlank, kCatalogue}, nullptr, [](Fixture& f) { f.writePayloads(); }},
        {"a refused propaganda row keeps the old rows",
         [](Fixture& f) { exec(f.main(), QStringLiteral("ALTER TABLE AGS_AGIT ADD CONSTRAINT CHK_TEST CHECK (COD <> 5)")); },
         QStringLiteral("Ins AGS_AGIT RecNo=5;"), failed, false, {kTokenBlank},
         [](Fixture& f) { EXPECT_EQ(value(f.main(), QStringLiteral("select count(*) from AGS_AGIT")).toInt(), 24); },
         [](Fixture& f) { exec(f.main(), QStringLiteral("ALTER TABLE AGS_AGIT DROP CONSTRAINT CHK_TEST")); }},
        {"licence rows: without INN skipped, one refused, one updated into department 0",
         [](Fixture& f) {
             // Has the INN and licence number of the first data row below but belongs to the
             // department. The import must find it by those values and update it in place: UNI
             // stays 77, while the name is replaced and ID_RAION becomes 0.
             exec(f.main(), QStringLiteral("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NOM_LIC, NAME_ORG) values (:r, 77, "
                                           "'2301000001', 'Л-1', 'старое имя')"),
                  {{"r", kDept}});
             // Sheet row 1 is the header, row 2 updates the licence above, row 3 has no INN and is
             // passed over without being counted, and row 4 has text in VID_DEYAT and is refused.
             // Hence a count of 1 in the message and row 4 in the log.
             f.writeFile(kLicences, workbookBytes({{"NOM_LIC", "NAME_ORG", "ADRES", "VID_DEYAT", "NAPRAVL_DEYAT", "INN",
                                                    "D_AKRED", "SROK_AKRED", "OSN_START", "D_PREKR", "OSN_PREK"},
                                                   {"Л-1", "ООО Огнезащита", "", "1", "", "2301000001", "", "", "", "", ""},
                                                   {"Л-3", "Без ИНН", "", "1", "", "", "", "", "", "", ""},
                                                   {"Л-4", "Отказ", "", "вид", "", "2301000004", "", "", "", "", ""}}));
         },
         QString(), service::kUpgradeDone + QStringLiteral(".\nСтрок файлов обновления, не принятых базой: 1 (подробно: "), true, {},
         [](Fixture& f) {
             EXPECT_EQ(rows(f.main(), QStringLiteral("select UNI, ID_RAION, NAME_ORG from OB_ORG_LICENCE order by NOM_LIC")),
                       QStringList{QStringLiteral("77|0|ООО Огнезащита")});
             // This object is never run; it is built with the same arguments to learn where the
             // run wrote its log.
             QFile log(SchemaUpgrade(f.main(), &f.docs(), kDept, kProgramVersion, f.programDir()).logPath());
             // A fatal assertion inside a lambda leaves just the lambda, so the case still goes on
             // to its rerun.
             ASSERT_TRUE(log.open(QIODevice::ReadOnly));
             EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(kLicences + QStringLiteral(", строка 4:")));
         },
         nullptr},
        {"an article present is neither inserted again nor makes room (it moves with the others)",
         [](Fixture& f) {
             exec(f.main(), QStringLiteral("insert into AGS_ST (COD, NAME, ST, NUM_PP) values (80, 'своя', 40, 400)"));
         },
         QString(), service::kUpgradeDone, true, {},
         [](Fixture& f) {
             // Four articles are inserted instead of five, because 80 is there already. Each of
             // them pushes the rows behind it by one, so the department's own article goes from ST
             // 40 to 44 and from NUM_PP 400 to 404, keeping its name.
             EXPECT_EQ(rows(f.main(), QStringLiteral("select COD, ST, NUM_PP, NAME from AGS_ST where COD >= 79 order by COD")),
                       (QStringList{"79|2|96|часть 1 cтатья 6.24 КоАП РФ", "80|44|404|своя", "81|4|98|часть 1 cтатья 6.25 КоАП РФ",
                                    "82|5|99|часть 2 cтатья 6.25 КоАП РФ", "83|6|100|часть 3 cтатья 6.25 КоАП РФ"}));
         },
         nullptr},
        {"a catalogue header that is no column: no mark, tried again",
         [](Fixture& f) {
             // The last header names no column of ZANEN, so the step as a whole fails, even though
             // the data row leaves that cell empty.
             f.writeFile(kCatalogue, workbookBytes({{"POLE_ZAM", "TEXT_NOTE", "ID_STR", "ID_PUNKT", "НЕТ_ТАКОГО"},
                                                    {"#NEW_WORD#", "Новое слово", "1", "24", ""}}));
         },
         QStringLiteral("Ошибка Insert/Update ZANEN;"), failed, false, {kLicences, kBlank700015, kTokenBlank, kCatalogue},
         [](Fixture& f) {
             // With no mark and no PUNKT rows, the failed step has left nothing that would make
             // the next run take the catalogue as loaded.
             EXPECT_EQ(value(f.docs(), QStringLiteral("select count(*) from BLANC where UNI = 100500")).toInt(), 0);
             EXPECT_EQ(value(f.docs(), QStringLiteral("select count(*) from PUNKT")).toInt(), 0);
         },
         [](Fixture& f) { f.writePayloads(); }},
        {"a shared placeholder word: only the row found is updated, a refused row undone",
         [](Fixture& f) {
             // Two rows share the word #W# and differ in ID_STR and ID_PUNKT, so an update that
             // went by the word alone would overwrite both texts.
             exec(f.docs(), QStringLiteral("insert into ZANEN (ID_ZAMEN, POLE_ZAM, TEXT_NOTE, ID_STR, ID_PUNKT) values "
                                           "(1, '#W#', 'акт', 1, 24)"));
             exec(f.docs(), QStringLiteral("insert into ZANEN (ID_ZAMEN, POLE_ZAM, TEXT_NOTE, ID_STR, ID_PUNKT) values "
                                           "(2, '#W#', 'распоряжение', 2, 25)"));
             // The first data row matches word, ID_STR 1 and ID_PUNKT 24, and so the row with
             // ID_ZAMEN 1. The second has "x" where a number belongs and is refused, which gives
             // the count of 1 in the message.
             f.writeFile(kCatalogue, workbookBytes({{"POLE_ZAM", "TEXT_NOTE", "ID_STR", "ID_PUNKT", "ADD_DATA"},
                                                    {"#W#", "акт проверки", "1", "24", ""},
                                                    {"#BAD#", "не число", "x", "24", ""}}));
         },
         QString(), service::kUpgradeDone + QStringLiteral(".\nСтрок файлов обновления, не принятых базой: 1 (подробно: "), true, {},
         [](Fixture& f) {
             // Besides the one changed text this shows that the refused #BAD# row left no partly
             // filled row behind.
             EXPECT_EQ(rows(f.docs(), QStringLiteral("select ID_ZAMEN, TEXT_NOTE from ZANEN order by ID_ZAMEN")),
                       (QStringList{"1|акт проверки", "2|распоряжение"}));
         },
         nullptr},
        {"a refused fire-statistics row keeps its file",
         [](Fixture& f) { exec(f.docs(), QStringLiteral("ALTER TABLE BLANC ADD CONSTRAINT CHK_TEST CHECK (UNI <> 700060)")); },
         QStringLiteral("Ошибка добавления бланка \"Статистика пожаров\";"), failed, false,
         {kFireStatistics, kLicences, kBlank700015, kTokenBlank, kCatalogue}, nullptr,
         [](Fixture& f) { exec(f.docs(), QStringLiteral("ALTER TABLE BLANC DROP CONSTRAINT CHK_TEST")); }},
        {"blank 51 already of v14.02 is left alone and its file removed",
         [](Fixture& f) {
             // Gives the row the version and extension the upgrade would write but leaves the old
             // DOC in place, so a replacement would show in the bytes.
             exec(f.docs(), QStringLiteral("update BLANC set FAM = 'v14.02', RAS = '.xlsx' where UNI = 51"));
         },
         QString(), service::kUpgradeDone, true, {},
         [](Fixture& f) {
             EXPECT_EQ(value(f.docs(), QStringLiteral("select DOC from BLANC where UNI = 51")).toByteArray(), f.storedDocument);
         },
         nullptr},
    };
    // Depends on the machine running the test, not on the fixture, so it is looked up once for the
    // whole loop.
    const bool officeSuite = !office::findOfficeSuite(office::OfficeKind::Workbook).isEmpty();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An office suite converts even a bare binary container: that case is
        // about a machine without one.
        if (officeSuite && QByteArray(c.name).contains("cannot be converted"))
            continue;
        Fixture f;
        f.writePayloads();
        c.prepare(f);
        const UpgradeOutcome out = runUpgrade(f);
        EXPECT_EQ(out.errors, c.errors);
        // Compared by its beginning, because the text goes on with parts that vary, such as the
        // log's path after the opening bracket.
        EXPECT_TRUE(out.message.startsWith(c.message + c.errors)) << out.message.toStdString();
        EXPECT_EQ(out.stamped, c.stamped);
        QStringList left = QDir(f.programDir()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        // A run that had rows refused writes a log; it is no payload and must not count as a file
        // left over.
        left.removeAll(QStringLiteral("LOG"));
        QStringList want = c.filesLeft;
        want.sort();
        left.sort();
        EXPECT_EQ(left, want);
        if (c.check)
            c.check(f);
        if (c.repair)
            c.repair(f);
        // The plain message is expected even where the first run reported refused rows: their
        // workbook is gone by then, so there is nothing left to refuse.
        EXPECT_EQ(runUpgrade(f).message, service::kUpgradeDone);
        QStringList state = finalState(f);
        // A log from the faulty first run may still be there, which the clean run's state does not
        // have.
        state.removeAll(QStringLiteral("LOG"));
        // As text, one entry a line: a difference shows whole.
        EXPECT_EQ(state.join(QLatin1Char('\n')).toStdString(), clean.join(QLatin1Char('\n')).toStdString());
    }
}

// The same reference rows exist twice, in the script that creates a database and in the code that
// upgrades one. Changing one without the other fails here.
TEST(Upgrade, TheScriptsReferenceRowsAreTheStepSetsOwn)
{
    db::Database fresh(Fixture::freshMain());
    fresh.connect();
    QStringList want;
    for (const service::AgitRow& r : service::agitReference()) {
        QStringList cells{QString::number(r.cod)};
        for (const QVariant& v : {r.name, r.param, r.text, r.doc, r.nprim, r.zagolovok})
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        want << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows(fresh, QStringLiteral("select COD, NAME, PARAM, TEXT, DOC, NPRIM, ZAGOLOVOK from AGS_AGIT order by COD")),
              want);
    EXPECT_EQ(rows(fresh, QStringLiteral("select MESSAGE_TYPE from AGS_MESSAGE_TYPE order by ID")), service::messageSubjects());
}

TEST(Upgrade, TheBinaryColumnSwapResumesAfterAnInterruptionAndTheImportsReportTheirProgress)
{
    Fixture f;
    // DOCUMENT stopped with its copy column half filled, BLANC after the text column was dropped.
    exec(f.docs(), QStringLiteral("ALTER TABLE DOCUMENT ADD DOC_BINARY BLOB SUB_TYPE 0"));
    // DOCUMENT has the new column, still null, and its DOC is intact, so the copying has to be
    // done again. For BLANC the data are in DOC_BINARY alone after the drop below; starting over
    // from the beginning there would lose them.
    exec(f.docs(), QStringLiteral("ALTER TABLE BLANC ADD DOC_BINARY BLOB SUB_TYPE 0"));
    exec(f.docs(), QStringLiteral("update BLANC set DOC_BINARY = cast(DOC as blob sub_type 0)"));
    exec(f.docs(), QStringLiteral("ALTER TABLE BLANC DROP DOC"));
    // The steps are called one by one instead of through run(), so no other step can alter the two
    // tables or add notes to errors().
    SchemaUpgrade u(f.main(), &f.docs(), kDept, kProgramVersion, f.programDir());
    u.MakeDocumentBlobBinary(QStringLiteral("DOCUMENT"), QStringLiteral("Update Subtype in Document"));
    u.MakeDocumentBlobBinary(QStringLiteral("BLANC"), QStringLiteral("Update Subtype in Blanc"));
    EXPECT_EQ(u.errors(), QString());
    EXPECT_EQ(value(f.docs(), QStringLiteral("select DOC from DOCUMENT where UNI = 1")).toByteArray(), f.storedDocument);
    EXPECT_EQ(value(f.docs(), QStringLiteral("select DOC from BLANC where UNI = 5000")).toByteArray(), f.storedDocument);
    db::Database fresh(Fixture::freshDocs());
    fresh.connect();
    // Equality also means that DOC_BINARY has disappeared from both tables and that DOC has the
    // binary type.
    EXPECT_EQ(catalogue(f.docs()), catalogue(fresh));

    QStringList said;
    // Set after the column swap, so the list holds just what the licence import reports.
    u.progress = [&](const QString& t) { said << t; };
    // The swap needs no payloads, so they are written just before the import that reads them.
    f.writePayloads();
    u.ImportOrgLicencesFromXls(service::payload::kLicences);
    EXPECT_EQ(said, (QStringList{QStringLiteral("Обновление справочника лицензий организаций. Обработано: 3 записей"),
                                 QStringLiteral("Обновление справочника лицензий организаций. Обработано: 4 записей")}));
}

namespace {

QByteArray fixtureFile(const char* name)
{
    // The macro has to expand to a string literal, because it is joined to the "/" at compile
    // time. A file that cannot be opened gives an empty array, so callers must check for that.
    QFile f(QStringLiteral(KESTOR_SERVICE_FIXTURES "/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns a reference into the list from systemBlanks(), so that list has to outlive the call. The
// loop compares kinds exactly and takes the first match.
const schema::SystemBlank& systemBlank(const char* kind)
{
    for (const schema::SystemBlank& b : schema::systemBlanks())
        if (b.kind == QLatin1String(kind))
            return b;
    // A mistyped kind ends the test with that kind as the message, since there is no element to
    // return a reference to.
    throw std::runtime_error(kind);
}

} // namespace

// A department made by an earlier release holds the system blanks that
// release shipped: the upgrade puts this release's in their place (and in
// that of one holding no file), keeping the row as it was (name, date, no
// owner: still chosen by its kind); a system blank the department changed
// stays its own and the notes name it; one it removed is not brought back;
// and a second run changes nothing.
TEST(Upgrade, TheSystemBlanksAnEarlierReleaseShippedAreReplacedAndTheDepartmentsOwnStay)
{
    Fixture f;
    f.writePayloads();
    // A document made on the spot matches no shipped blank, so the upgrade has to recognise it as
    // the department's own.
    office::Docx own;
    own.create();
    own.appendParagraph({{QStringLiteral("Предписание отдела: PN1")}});
    QString error;
    const QByteArray ownBytes = own.toData(&error);
    const QByteArray earlierAct = fixtureFile("act_earlier.docx");
    const QByteArray earlierResolution = fixtureFile("postanovl_nakaz_ul_earlier.docx");
    // An empty array would be stored as a null DOC below and handled like a blank without a file.
    // The test would then pass without showing that an earlier release's blank is recognised.
    ASSERT_FALSE(earlierAct.isEmpty());
    ASSERT_FALSE(earlierResolution.isEmpty());
    struct Stored {
        const char* kind;
        QByteArray doc;
    };
    // Covers the situations the upgrade must tell apart: two blanks as shipped earlier, one
    // changed by the department, one already current, one without a file, and one of 3 MiB. A
    // further kind, forma13, is left without a row to act as the removed one.
    const Stored stored[] = {{"act", earlierAct},
                             {"postanovl_nakaz_ul", earlierResolution},
                             {"predp", ownBytes},
                             {"rasp", schema::systemBlankData(systemBlank("rasp"))},
                             {"predp_go", QByteArray()},
                             // The department's own, larger than any blank shipped.
                             {"uvedomlenie", QByteArray(3 * 1024 * 1024, 'x')}};
    for (const Stored& s : stored) {
        const schema::SystemBlank& b = systemBlank(s.kind);
        // An empty document is bound as null and gets the extension .doc, the others get .docx. So
        // the row without a file also shows that RAS is changed when a file is put in.
        exec(f.docs(),
             QStringLiteral("insert into BLANC (ID_RAION, UNI, TYPE_DOC, NAME, INFO_DOC, RAS, DAT, DOC) values (0, :u, "
                            ":k, :n, :i, :r, '2014-04-01', :d)"),
             {{QStringLiteral("u"), b.uni}, {QStringLiteral("k"), b.kind}, {QStringLiteral("n"), b.name},
              {QStringLiteral("i"), b.info},
              {QStringLiteral("r"), s.doc.isEmpty() ? QStringLiteral(".doc") : QStringLiteral(".docx")},
              {QStringLiteral("d"), s.doc.isEmpty() ? QVariant() : QVariant(s.doc)}});
    }
    // Leaves DOC out on purpose: the row can then be required to stay the same while its file is
    // replaced.
    auto blankRow = [&](const char* kind) {
        return rows(f.docs(), QStringLiteral("select TYPE_DOC, NAME, FAM, RAS, DAT from BLANC where ID_RAION = 0 and "
                                             "UNI = :u"),
                    {{QStringLiteral("u"), systemBlank(kind).uni}});
    };
    auto doc = [&](const char* kind) {
        return value(f.docs(), QStringLiteral("select DOC from BLANC where ID_RAION = 0 and UNI = :u"),
                     {{QStringLiteral("u"), systemBlank(kind).uni}})
            .toByteArray();
    };
    // Read before the run, as the value to hold the row against once its file has been replaced.
    const QStringList actRow = blankRow("act");

    const UpgradeOutcome out = runUpgrade(f);
    EXPECT_EQ(out.errors, QString());
    EXPECT_TRUE(out.stamped);
    EXPECT_EQ(doc("act"), schema::systemBlankData(systemBlank("act")));
    EXPECT_EQ(doc("postanovl_nakaz_ul"), schema::systemBlankData(systemBlank("postanovl_nakaz_ul")));
    EXPECT_EQ(blankRow("act"), actRow);
    EXPECT_EQ(doc("predp"), ownBytes);
    EXPECT_EQ(doc("rasp"), schema::systemBlankData(systemBlank("rasp")));
    EXPECT_EQ(doc("predp_go"), schema::systemBlankData(systemBlank("predp_go"))); // it held no file
    EXPECT_EQ(value(f.docs(), QStringLiteral("select RAS from BLANC where ID_RAION = 0 and UNI = :u"),
                    {{QStringLiteral("u"), systemBlank("predp_go").uni}})
                  .toString(),
              QStringLiteral(".docx"));
    // No row was stored for forma13, so a count of 0 means the upgrade replaces blanks but does
    // not add absent ones.
    EXPECT_EQ(value(f.docs(), QStringLiteral("select count(*) from BLANC where ID_RAION = 0 and UNI = :u"),
                    {{QStringLiteral("u"), systemBlank("forma13").uni}})
                  .toInt(),
              0);
    // Collected in the order of systemBlanks(), because keptBlanks is expected in that order and
    // not in the order in which the rows were stored.
    QStringList kept;
    for (const schema::SystemBlank& b : schema::systemBlanks())
        if (b.uni == systemBlank("predp").uni || b.uni == systemBlank("uvedomlenie").uni)
            kept << b.name;
    EXPECT_EQ(out.keptBlanks, kept);
    EXPECT_EQ(doc("uvedomlenie"), QByteArray(3 * 1024 * 1024, 'x'));
    EXPECT_EQ(out.message, service::kUpgradeDone +
                               QStringLiteral(".\nСистемные бланки, изменённые в отделе, оставлены без замены: «") +
                               kept.join(QStringLiteral("», «")) + QStringLiteral("»."));

    const QStringList before = digest(f);
    const UpgradeOutcome again = runUpgrade(f);
    EXPECT_TRUE(again.stamped);
    // The kept blanks still differ from the shipped ones, so the second run has to name them
    // again; having been reported once does not settle them.
    EXPECT_EQ(again.keptBlanks, out.keptBlanks);
    EXPECT_EQ(digest(f), before);
    // The digest holds just the length of a blank's DOC, so the bytes are compared here
    // separately.
    EXPECT_EQ(doc("act"), schema::systemBlankData(systemBlank("act")));
}
