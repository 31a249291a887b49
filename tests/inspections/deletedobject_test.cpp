// Records added for an object another user deleted while this user's window
// still showed it: every way a window adds an inspection, a document or a
// record of the object card is refused with a plain message, nothing is
// stored and no stored values are offered.
#include "inspections/acts.h"
#include "inspections/fires.h"
#include "inspections/inspectioncardlogic.h"
#include "inspections/letters.h"
#include "inspections/orderobjects.h"
#include "inspections/prescriptions.h"
#include "inspections/propaganda.h"
#include "inspections/training.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/inspections/acts_fixture.h"

#include <functional>
#include <memory>

using namespace acttest;

namespace {

// The test looks for this text as a whole entry of the collected messages, so one changed letter
// or full stop in the program's wording fails every case.
const QString kObjectGone =
    QStringLiteral("Объект, к которому относится запись, удалил другой пользователь. Запись не сохранена.");

// Declared ahead because the two types need each other: Addition's function takes the fixture by
// reference, and the fixture's base class is built on Addition.
class ObjectAnotherUserDeleted;

// One way of adding a record: opens the window's logic as the user has it
// (the object still stored) and returns the addition.
struct Addition {
    // Becomes the suffix of the test's name, so it has to be unique within the table and hold only
    // characters allowed in an identifier.
    const char* name;
    // Goes into the text of the count query in stored(), so the table must have the columns
    // ID_RAION and COD_IDENT.
    const char* table;
    // A plain function pointer, so the lambdas of kAdditions capture nothing and get all they need
    // from the fixture. The function they return holds the logic by shared_ptr, which keeps the
    // window's logic alive until the addition has run.
    std::function<void()> (*open)(ObjectAnotherUserDeleted&);
};

// The helpers are brought in again as public because the lambdas of kAdditions are not members of
// the fixture and could not call protected ones.
class ObjectAnotherUserDeleted : public DocumentsTest, public ::testing::WithParamInterface<Addition> {
public:
    using DocumentsTest::addInspection;
    using DocumentsTest::addPrescription;
    using DocumentsTest::answer;
    using DocumentsTest::dm;
    using DocumentsTest::openInspection;
    // The school's rows of a table, as another user sees them.
    qint64 stored(const char* table)
    {
        // A table name cannot be a bound parameter, so it is joined into the text; the department
        // and the object are bound.
        return testing_support::seenElsewhere(dm(),
                                              QStringLiteral("select count(*) from ") + QLatin1String(table) +
                                                  QStringLiteral(" where ID_RAION=:R and COD_IDENT=:C"),
                                              {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}})
            .toLongLong();
    }
    // A window of the object card (Global.Tag 10) for the current school.
    template <typename Logic, typename... Args>
    std::shared_ptr<Logic> fromObjectCard(Args&&... args)
    {
        // Both globals are set before the logic is built, so its constructor already runs with
        // them.
        Global.Tag = 10;
        Global.typ_nadzor = 1;
        return std::make_shared<Logic>(dm(), std::forward<Args>(args)...);
    }
    // A window of an inspection of the school (Global.Tag 5).
    template <typename Logic>
    std::shared_ptr<Logic> fromInspection(int inspection)
    {
        // The inspection is opened first and the logic ranged last, so the logic comes back
        // standing on this inspection's documents.
        openInspection(inspection);
        Global.Tag = 5;
        auto l = std::make_shared<Logic>(dm());
        l->RANGE_ZAP();
        return l;
    }
};

// Each entry does everything that needs the stored object inside open and leaves only the last
// step, the addition itself, to the returned function. Work moved from one to the other would run
// on the wrong side of the deletion.
const Addition kAdditions[] = {
    {"Inspection", "PROV_OB",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         Global.ID_PR_OB = 1;
         auto l = t.fromObjectCard<inspections::InspectionCardLogic>();
         l->create();
         return [l] { l->NEW_ZAP(); };
     }},
    {"ControlInspection", "PROV_OB",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         const int insp = t.addInspection({});
         // The deadline is counted from today, so it lies five days ahead whenever the test runs.
         t.addPrescription(insp, {{QStringLiteral("KOL_M"), 0},
                                  {QStringLiteral("DAT_VIEP"), QDate::currentDate().addDays(5)},
                                  {QStringLiteral("COD_IDENT_OBJCT"), QStringLiteral("0")}});
         auto l = t.fromInspection<inspections::PrescriptionsLogic>(insp);
         // Given before the addition runs, because the question comes up inside
         // OfferControlInspection.
         t.answer({true}); // the control inspection is wanted
         return [l] { l->OfferControlInspection(); };
     }},
    {"ObjectOfAnOrder", "OB_PROV_TO_OBJCT",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         // The school found for another object's order.
         const int insp = t.addInspection({.codIdent = kSchool2});
         // The inspection belongs to kSchool2 while NEW_ZAP is given kSchool, so the object
         // deleted later is the one being added and not the one inspected.
         t.openInspection(insp);
         auto l = std::make_shared<inspections::OrderObjectsLogic>(t.dm());
         l->openList();
         return [l, insp] { l->NEW_ZAP(kOwn, insp, kSchool); };
     }},
    {"Act", "OB_ACT",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         auto l = t.fromInspection<inspections::ActsLogic>(t.addInspection({}));
         return [l] { l->NEW_ZAP(); };
     }},
    {"Prescription", "OB_PREDP",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         auto l = t.fromInspection<inspections::PrescriptionsLogic>(t.addInspection({}));
         return [l] { l->NEW_ZAP(); };
     }},
    {"Letter", "OB_PRED",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         auto l = t.fromObjectCard<inspections::PapersLogic>(inspections::Paper::Letter);
         l->OpenLookups(true);
         l->Range_zap();
         return [l] { l->NEW_ZAP(); };
     }},
    {"Propaganda", "AGIT_RAB",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         auto l = t.fromObjectCard<inspections::PropagandaLogic>();
         l->Range_zap();
         return [l] { l->New_zap(); };
     }},
    {"Training", "OB_OBUH",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         auto l = t.fromObjectCard<inspections::TrainingLogic>(inspections::ObjectJournal::Training);
         l->Range_zap();
         return [l] { l->New_zap(); };
     }},
    {"FireProofing", "OB_PROP",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         // The same logic class as the entry above; the journal passed to it decides that OB_PROP
         // is written and not OB_OBUH.
         auto l = t.fromObjectCard<inspections::TrainingLogic>(inspections::ObjectJournal::FireProofing);
         l->Range_zap();
         return [l] { l->New_zap(); };
     }},
    {"Fire", "POG_OBG",
     [](ObjectAnotherUserDeleted& t) -> std::function<void()> {
         auto l = t.fromObjectCard<inspections::FiresLogic>();
         l->Range_zap();
         return [l] { l->new_zap(); };
     }},
};

TEST_P(ObjectAnotherUserDeleted, ARecordAddedForItIsRefusedAndNothingIsStored)
{
    const Addition& a = GetParam();
    // Runs before the counts are taken, since opening may store rows itself: for ControlInspection
    // the inspection made by addInspection is already in PROV_OB. The test therefore compares two
    // counts and does not expect zero.
    const std::function<void()> add = a.open(*this);
    const qint64 before = stored(a.table);
    const qint64 linksBefore = stored("OB_PROV_TO_OBJCT");
    // Deletes only the OBJCT row. The counts can match afterwards only if the school's other rows
    // outlive it.
    testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OBJCT where ID_RAION=:R and COD_IDENT=:C")},
                                      {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    QStringList told;
    // A refusal may come as a box with a normal return, as a box followed by Abort, or as an Error
    // carrying its text. All three end up in one list, and any other exception fails the test.
    try {
        add();
    } catch (const db::Abort&) {
        // told in a box already
    } catch (const db::Error& e) {
        told << e.message(); // the window's guard shows it
    }
    told << warnings() << errors();
    EXPECT_TRUE(told.contains(kObjectGone)) << told.join(QLatin1Char('\n')).toStdString();
    // Questions as such are allowed, since ControlInspection asks one of its own; only the offer
    // to load stored values is not.
    for (const QString& q : questions())
        EXPECT_FALSE(q.contains(QStringLiteral("Загрузить сохранённые значения"))) << q.toStdString();
    EXPECT_EQ(stored(a.table), before) << "nothing stored for the deleted object";
    // Checked for every way of adding, so a link row left behind by a refused inspection is caught
    // too. For ObjectOfAnOrder it is the same table as above.
    EXPECT_EQ(stored("OB_PROV_TO_OBJCT"), linksBefore) << "no inspection lists the deleted object";
}

INSTANTIATE_TEST_SUITE_P(Additions, ObjectAnotherUserDeleted, ::testing::ValuesIn(kAdditions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
