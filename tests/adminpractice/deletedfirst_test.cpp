// A record another user deleted first, deleted again from a window that
// still shows it: the user is told in Russian that it is gone, nothing else
// is deleted, and the window's list shows what is stored.
#include "adminpractice/admcase.h"
#include "inspections/acts.h"
#include "inspections/inspectioncardlogic.h"
#include "inspections/prescriptions.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/adminpractice/case_fixture.h"

#include <functional>
#include <memory>
#include <ostream>

using namespace acttest;

namespace {

// A window standing on the record to delete.
struct Window {
    // Holds a logic object of any of the four classes. A shared pointer to void still destroys the
    // object as its real type, so the test needs no common base class.
    std::shared_ptr<void> logic;
    std::function<void()> remove; // "Удалить", answered "Да"
    std::function<db::Dataset&()> list;
    // Left empty for a case, so it must be tested before it is called.
    std::function<qint64()> shownItems; // what the window shows of the row left
};

// One parameter of the test: a kind of record with the message expected for it and what is needed
// to count it. The name also selects the branch in make, deletion and open, where a name not
// compared there falls through to the inspection.
struct Kind {
    const char* name;
    const char* told;
    const char* table;  // keyed by ID_RAION and UNI
    const char* items;  // the rows that belong to a record (:U), removed with it
    qint64 itemsEach;   // how many each record has
};

// The case's items lie in three tables, and its query adds three counts to make 3. RDB$DATABASE is
// Firebird's one-row system table, so selecting from it gives that sum exactly once.
const Kind kKinds[] = {
    {"Act", "Акт не найден: он уже удален.", "OB_ACT",
     "select count(*) from ACT_NAR where ID_RAION=:R and ACT=:U", 2},
    {"Prescription", "Предписание не найдено: оно уже удалено.", "OB_PREDP",
     "select count(*) from AGS_WORK where ID_RAION=:R and PREDP=:U", 2},
    {"Case", "Дело не найдено: оно уже удалено.", "OB_ADMPR",
     "select (select count(*) from ADMP_NAR where ID_RAION=:R and COD=:U) + (select count(*) from OB_ADMGALOB "
     "where ID_RAION=:R and COD=:U) + (select count(*) from OB_POVOD where ID_RAION=:R and UNI=:U) from RDB$DATABASE",
     3},
    {"Inspection", "Проверка не найдена: она уже удалена.", "PROV_OB",
     "select count(*) from OB_PROV_TO_OBJCT where ID_RAION=:R and UNI_PROVERKA=:U", 1},
};

// GoogleTest finds this by the type's namespace and prints the kind's name. Without it a failing
// parameter would be shown as raw bytes.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// Gives the UNI of each row in the dataset's own order, or an empty list for a closed dataset.
QList<int> unisOf(db::Dataset& d)
{
    QList<int> out;
    if (!d.isOpen())
        return out;
    // Only fetched rows are counted below, so the rest are brought in first. Otherwise a row still
    // in the list could be missed.
    d.fetchAll();
    for (int i = 0; i < d.fetchedCount(); ++i)
        out << d.valueAt(i, d.fieldIndex(QStringLiteral("UNI"))).toInt();
    return out;
}

class DeletedFirst : public CaseTest, public ::testing::WithParamInterface<Kind> {
protected:
    // Both parameters are bound on each call, so the query must use the names :R and :U. The count
    // covers records of the test's own ID_RAION.
    qint64 stored(const QString& sql, int uni)
    {
        return testing_support::seenElsewhere(dm(), sql, {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}})
            .toLongLong();
    }

    // Two records of the kind with their items: {kept, deleted elsewhere}.
    std::pair<int, int> make(const QString& kind)
    {
        if (kind == u"Act") {
            const int insp = addInspection({});
            const int keep = addAct(insp, QDate(2014, 5, 6), 2);
            const int gone = addAct(insp, QDate(2014, 5, 7), 2);
            addActItems(keep, 2);
            addActItems(gone, 2);
            // Acts and prescriptions are shown within an inspection, so its number is kept for
            // open, which runs later.
            inspection_ = insp;
            return {keep, gone};
        }
        if (kind == u"Prescription") {
            const int insp = addInspection({});
            const int keep = addPrescription(insp, {{QStringLiteral("KOL_M"), 2}});
            const int gone = addPrescription(insp, {{QStringLiteral("KOL_M"), 2}});
            addMeasures(keep, 2);
            addMeasures(gone, 2);
            inspection_ = insp;
            return {keep, gone};
        }
        if (kind == u"Case") {
            const int keep = addCase({.nom = 1, .datV = QDate::currentDate()});
            const int gone = addCase({.nom = 2, .datV = QDate::currentDate()});
            addDependants(keep);
            addDependants(gone);
            return {keep, gone};
        }
        // Values in braces are evaluated from left to right, so the inspection added first is the
        // one kept.
        return {addInspection({}), addInspection({})};
    }

    // What the other user deletes: the record with what belongs to it.
    QStringList deletion(const QString& kind)
    {
        // The dependent rows go first and the record last. The column that points to the record
        // differs by table: ACT, PREDP, COD or UNI.
        if (kind == u"Act")
            return {QStringLiteral("delete from ACT_NAR where ID_RAION=:R and ACT=:U"),
                    QStringLiteral("delete from OB_ACT where ID_RAION=:R and UNI=:U")};
        if (kind == u"Prescription")
            return {QStringLiteral("delete from AGS_WORK where ID_RAION=:R and PREDP=:U"),
                    QStringLiteral("delete from OB_PREDP where ID_RAION=:R and UNI=:U")};
        // A case also has its companion row in OB_ADMDELO. It is deleted here but is not among the
        // items counted for the kind.
        if (kind == u"Case")
            return {QStringLiteral("delete from ADMP_NAR where ID_RAION=:R and COD=:U"),
                    QStringLiteral("delete from OB_ADMGALOB where ID_RAION=:R and COD=:U"),
                    QStringLiteral("delete from OB_POVOD where ID_RAION=:R and UNI=:U"),
                    QStringLiteral("delete from OB_ADMDELO where ID_RAION=:R and COD=:U"),
                    QStringLiteral("delete from OB_ADMPR where ID_RAION=:R and UNI=:U")};
        return {QStringLiteral("delete from OB_PROV_TO_OBJCT where ID_RAION=:R and UNI_PROVERKA=:U"),
                QStringLiteral("delete from PROV_OB where ID_RAION=:R and UNI=:U")};
    }

    // The kind's window standing on the record.
    Window open(const QString& kind, int keep, int uni)
    {
        Window w;
        if (kind == u"Act" || kind == u"Prescription") {
            // The inspection is opened and the tag set before the logic is built, since the acts
            // and prescriptions listed are those of the inspection in hand.
            openInspection(inspection_);
            Global.Tag = 5;
        }
        if (kind == u"Act") {
            auto l = std::make_shared<inspections::ActsLogic>(dm());
            l->RANGE_ZAP();
            EXPECT_TRUE(l->acts().locate(QStringLiteral("UNI"), uni));
            // Each function holds its own share of the logic, so the dataset references it returns
            // stay valid as long as the window does. The list function names its return type
            // because a lambda would otherwise return a copy.
            w = {l, [l] { l->deleteCurrent(); }, [l]() -> db::Dataset& { return l->acts(); },
                 [l] { return qint64(l->items().recordCount()); }};
        } else if (kind == u"Prescription") {
            auto l = std::make_shared<inspections::PrescriptionsLogic>(dm());
            l->RANGE_ZAP();
            EXPECT_TRUE(l->prescriptions().locate(QStringLiteral("UNI"), uni));
            w = {l, [l] { l->deleteCurrent(); }, [l]() -> db::Dataset& { return l->prescriptions(); },
                 [l] { return qint64(l->items().recordCount()); }};
        } else if (kind == u"Case") {
            std::shared_ptr<adminpractice::AdmCaseLogic> l = on(uni);
            w = {l,
                 [l] { EXPECT_EQ(l->deleteCase(), adminpractice::AdmCaseLogic::Deleted::Nothing); },
                 [l]() -> db::Dataset& { return l->cases(); },
                 {}};
        } else {
            // The list is narrowed to the two inspections of this test, so after the deletion it
            // can be compared with exactly the one kept. The dataset is closed before its query is
            // changed and stands on the record before the card logic is made.
            db::Dataset& p = dm().ds(QStringLiteral("PROV_OBS"));
            p.close();
            p.setSelectSql(QStringLiteral("select * from PROV_OB where ID_RAION=:R and UNI in (:A, :B) order by UNI"));
            p.setParam(QStringLiteral("R"), kOwn);
            p.setParam(QStringLiteral("A"), keep);
            p.setParam(QStringLiteral("B"), uni);
            p.open();
            EXPECT_TRUE(p.locate(QStringLiteral("UNI"), uni));
            auto l = std::make_shared<inspections::InspectionCardLogic>(dm());
            w = {l, [l] { EXPECT_FALSE(l->deleteInspection()); }, [l]() -> db::Dataset& { return l->prov(); },
                 [l] { return qint64(l->objects().recordCount()); }};
        }
        return w;
    }

private:
    // Set by make and read by open, so make must run first. It stays 0 for cases and inspections,
    // whose windows do not use it.
    int inspection_ = 0;
};

// The order carries the test: the window loads both records, then one is deleted behind it, and
// only then does the window try to delete the same one. With the first two steps swapped the
// window would never have shown the record.
TEST_P(DeletedFirst, TheUserIsToldItIsGoneAndTheListShowsWhatIsStored)
{
    const Kind& k = GetParam();
    const QString kind = QString::fromLatin1(k.name);
    const auto [keep, gone] = make(kind);
    Window w = open(kind, keep, gone);
    // Makes sure the window still shows the record before it disappears. Without this a list that
    // never held it would pass the later checks.
    ASSERT_EQ(unisOf(w.list()).count(gone), 1);
    testing_support::writtenElsewhere(dm(), deletion(kind), {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), gone}});
    messages().said.clear();
    answer({true});
    // An exception is turned into a failure with a readable text, and the checks below still run
    // and show what state the window was left in.
    try {
        w.remove();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "raised: " << ui::failureText(e).toStdString();
    }
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(spravki(), QStringList{QString::fromUtf8(k.told)});
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
    // Nothing else deleted.
    const QString table = QString::fromLatin1(k.table);
    // One row must remain for the kept record, and the next check counts its items, so a deletion
    // that reached too far is caught in the record and in what belongs to it.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ID_RAION=:R and UNI=:U"),
                     keep),
              1);
    EXPECT_EQ(stored(QString::fromLatin1(k.items), keep), k.itemsEach);
    // The list as stored, on the row left, what belongs to it shown.
    db::Dataset& list = w.list();
    // The failed deletion must not leave the list in an edit. The list must also have been read
    // again, with the cursor on the one record left.
    EXPECT_FALSE(list.editing());
    EXPECT_EQ(unisOf(list), QList<int>{keep});
    EXPECT_EQ(list.value(QStringLiteral("UNI")).toInt(), keep);
    if (w.shownItems)
        EXPECT_EQ(w.shownItems(), k.itemsEach);
}

// The kind's name becomes the end of the test's name, which GoogleTest allows only with letters,
// digits and underscores and with no name repeated.
INSTANTIATE_TEST_SUITE_P(Kinds, DeletedFirst, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
