// The planned-work window: opening from the planning window, a new planned
// inspection with its link, the year following the date, and deletion.
#include "inspections/plannedwork.h"
#include "inspections/plannedworkform.h"
#include "inspections/planningform.h"
#include "platform/ui/binder.h"
#include "shell/mainlogic.h"
#include "tests/inspections/planning_fixture.h"

#include <QLineEdit>
#include <QPushButton>

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
using namespace plantest;
using namespace inspections;

namespace {

const QString kCode = QStringLiteral("0012345678"); // leading zeros kept

// Each test starts with one object, kCode, that has one sub-object, К1, and with the planned-work
// window's opener registered.
class PlannedWorkTest : public PlanningTest {
protected:
    void SetUp() override
    {
        PlanningTest::SetUp();
        registerPlannedWorkWindow();
        addObject({.codIdent = kCode, .name = QStringLiteral("КЛУБ")});
        addSubObject(kCode, QStringLiteral("К1"));
    }
    void TearDown() override
    {
        // The opener is registered through a free function, not held by the fixture, so it is
        // taken out by name here; TearDown undoes SetUp in reverse, with the base last.
        unregisterWindowOpener(QStringLiteral("TReal_plan_work_form"));
        PlanningTest::TearDown();
    }
    // The SQL must use both :R and :U; :R is bound to kDep, so a caller passes only the
    // inspection's UNI.
    qint64 countOf(const char* sql, int uni)
    {
        return count(QString::fromLatin1(sql), {{QStringLiteral("R"), kDep}, {QStringLiteral("U"), uni}});
    }
    // An empty sub stands for the object itself, which is a different row from any of its
    // sub-objects.
    PlanningRow row(const QString& sub = {}) { return {kDep, kCode, sub, QStringLiteral("КЛУБ")}; }
};

TEST_F(PlannedWorkTest, OpeningNeedsAnInspectorAndAsksBeforeAFirstRecord)
{
    TPlanirovanie_Form planning(3);
    planning.logic().grid().first();
    // Without an inspector nothing opens.
    planning.EditInspek->clear();
    int shown = 0;
    // The comma expression counts the showing and then gives 0 as the dialog's result. The same
    // counter runs through all three clicks.
    messages().dialogs.push_back([&](QDialog*) { return ++shown, 0; });
    planning.BitBtnPlanWork->click();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Выберите инспектора")});
    EXPECT_EQ(shown, 0);

    // No to the question: nothing written, nothing shown.
    planning.EditInspek->setText(QStringLiteral("Петренко А.В."));
    ASSERT_TRUE(planning.logic().grid().locate(QStringLiteral("COD_IDENT"), kCode));
    answer({false});
    planning.BitBtnPlanWork->click();
    EXPECT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions().value(0).startsWith(QStringLiteral("Информация о плановых обследованих")));
    EXPECT_EQ(shown, 0);
    // Counted over the whole of kDep, so a record written for any other object would fail here
    // too.
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB where ID_RAION=:R"), {{QStringLiteral("R"), kDep}}), 0);

    // Yes: the first planned inspection is there when the window shows.
    answer({true});
    // 4 is an arbitrary marker: the handler must read 35 while the window is up, and 4 must be
    // back once the click returns.
    Global.Tag = 4;
    int tagSeen = 0;
    // Neither earlier click showed a dialog, so the first handler is still queued; it must go, or
    // it would take this showing and tagSeen would stay 0.
    messages().dialogs.clear();
    messages().dialogs.push_back([&](QDialog*) {
        tagSeen = Global.Tag;
        return ++shown, 0;
    });
    planning.BitBtnPlanWork->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(tagSeen, 35);
    EXPECT_EQ(Global.Tag, 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB where ID_RAION=:R and COD_IDENT=:C"),
                    {{QStringLiteral("R"), kDep}, {QStringLiteral("C"), kCode}}),
              1);
}

TEST_F(PlannedWorkTest, ANewPlannedInspectionIsStoredWithItsLinkAndFollowsItsDateIntoItsYear)
{
    // The logic is driven directly, with no form, on the row of sub-object К1.
    PlannedWorkLogic l(dm(), row(QStringLiteral("К1")));
    EXPECT_TRUE(l.planned().isEmpty());
    const qint64 uni = l.newRecord();
    ASSERT_GT(uni, 0);
    const QVariantMap key{{QStringLiteral("R"), kDep}, {QStringLiteral("U"), uni}};
    EXPECT_EQ(value(QStringLiteral("select COD_IDENT from PROV_OB where ID_RAION=:R and UNI=:U"), key).toString(), kCode);
    // Six columns are joined into one string so that a single comparison covers them all; in
    // standard SQL one null among them makes the whole result null and fails the check.
    EXPECT_EQ(value(QStringLiteral("select POD_OBJ || '|' || TIP_P || '|' || TYP_NADZOR || '|' || NOM_GOD || '|' || FAM "
                                   "|| '|' || DAT_P from PROV_OB where ID_RAION=:R and UNI=:U"),
                    key)
                  .toString(),
              QStringLiteral("К1|1|1|2026|Петренко А.В.|2026-12-12"));
    // The link row carries the code of the object, even though the inspection was made for its
    // sub-object.
    EXPECT_EQ(value(QStringLiteral("select COD_IDENT from OB_PROV_TO_OBJCT where ID_RAION=:R and UNI_PROVERKA=:U"), key)
                  .toString(),
              kCode);
    EXPECT_EQ(l.planned().value(QStringLiteral("TYP_NADZOR_NAME")).toString().isEmpty(), false);

    // 10.12.2026 → 15.02.2027: the year follows when the field is left.
    db::Dataset& p = l.planned();
    p.edit();
    p.field(QStringLiteral("DAT_P")) = QDate(2026, 12, 10);
    // There is no form here to notice the field losing focus, so the test makes the call itself.
    // This first date stays within 2026, so the year must not move.
    l.dateLeft();
    EXPECT_EQ(p.value(QStringLiteral("NOM_GOD")).toInt(), 2026);
    p.edit();
    p.field(QStringLiteral("DAT_P")) = QDate(2027, 2, 15);
    l.dateLeft();
    l.close();
    // Read from the table after close(), which shows that 2027 was saved and not merely held in
    // the dataset.
    EXPECT_EQ(value(QStringLiteral("select NOM_GOD from PROV_OB where ID_RAION=:R and UNI=:U"), key).toInt(), 2027);

    // The object's own row sees neither the sub-object's planned inspections nor its conducted ones.
    plan({.codIdent = kCode, .datP = QDate(2025, 3, 3), .datF = QDate(2025, 3, 5), .datBeg = QDate(2025, 3, 4),
          .pod = QStringLiteral("К1")});
    PlannedWorkLogic own(dm(), row());
    EXPECT_TRUE(own.planned().isEmpty());
    EXPECT_TRUE(own.conducted().isEmpty());
    PlannedWorkLogic sub(dm(), row(QStringLiteral("К1")));
    // К1 now has two inspections: the new one, moved to 2027, and the 2025 one with datF and
    // datBeg filled in. One row in each list means the two are told apart.
    EXPECT_EQ(sub.planned().recordCount(), 1);
    EXPECT_EQ(sub.conducted().recordCount(), 1);
}

TEST_F(PlannedWorkTest, DeletionFollowsTheInspectionCardsRule)
{
    const int withAct = plan({.codIdent = kCode, .datP = QDate(2027, 3, 3)});
    // covers adds a link to a second object, so deleting this inspection has more than its own
    // link to clear.
    const int plain = plan({.codIdent = kCode, .datP = QDate(2027, 4, 4), .covers = {QStringLiteral("1921000009")}});
    // This act is the document that blocks deletion of withAct; 77001 is the key by which it is
    // removed further down.
    exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 77001, :U, :C)"),
         {{QStringLiteral("R"), kDep}, {QStringLiteral("U"), withAct}, {QStringLiteral("C"), kCode}});
    PlannedWorkLogic l(dm(), row());
    ASSERT_EQ(l.planned().recordCount(), 2);

    // Documents keep it: refused, nothing asked.
    ASSERT_TRUE(l.planned().locate(QStringLiteral("UNI"), withAct));
    EXPECT_FALSE(l.deleteCurrent());
    EXPECT_TRUE(spravki().value(0).contains(QStringLiteral("Актов - 1")));
    // The check for documents comes before the question, so a refusal leaves no question behind.
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(countOf("select count(*) from PROV_OB where ID_RAION=:R and UNI=:U", withAct), 1);

    // Without documents it goes with its links, after the question.
    ASSERT_TRUE(l.planned().locate(QStringLiteral("UNI"), plain));
    answer({true});
    // False does not mean refusal here: the record is deleted, as the counts below show, but
    // another planned inspection remains in the list.
    EXPECT_FALSE(l.deleteCurrent());
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(countOf("select count(*) from PROV_OB where ID_RAION=:R and UNI=:U", plain), 0);
    EXPECT_EQ(countOf("select count(*) from OB_PROV_TO_OBJCT where ID_RAION=:R and UNI_PROVERKA=:U", plain), 0);
    // The other inspection keeps its link, so the deletion is limited to the UNI of the current
    // record.
    EXPECT_EQ(countOf("select count(*) from OB_PROV_TO_OBJCT where ID_RAION=:R and UNI_PROVERKA=:U", withAct), 1);

    // The last one deleted closes the window.
    exec(QStringLiteral("delete from OB_ACT where ID_RAION=:R and UNI=77001"), {{QStringLiteral("R"), kDep}});
    // Opened once the act is gone, so the only planned inspection left, withAct, can now be
    // deleted.
    TReal_plan_work_form form(row());
    answer({true});
    form.ThisEnableFormYes(true);
    form.BitBtnDelete->click();
    EXPECT_EQ(countOf("select count(*) from PROV_OB where ID_RAION=:R and UNI=:U", withAct), 0);
    // The dialog was never run, and a fresh QDialog has the result Rejected, so Accepted can only
    // come from the form closing itself after the deletion.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

} // namespace
