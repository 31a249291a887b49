// The violation items editor without a screen: items in the three contexts,
// their numbers, the kind picker, wordings and regulations, group tabs,
// objects, copies from the inspection's documents and execution marks.
#include "inspections/violations.h"
#include "inspections/violationskinds.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"
#include "shell/spravform.h"
#include "tests/inspections/violationsfixture.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QUrl>

using namespace violtest;
using inspections::ViolationEditor;

namespace {

// Ties an editor tag to the table that stores its items, the table of the owner document and the
// item column that points to that document, so one test body can run against three schemas.
struct Context {
    int tag;
    const char* table;
    const char* owner;
    const char* link;
};
// Row order matters: tests outside the parameterized suite take the act as kContexts[0] and the
// prescription as kContexts[1].
const Context kContexts[] = {
    {20, "ACT_NAR", "OB_ACT", "ACT"},
    {30, "AGS_WORK", "OB_PREDP", "PREDP"},
    {60, "ADMP_NAR", "OB_ADMPR", "COD"},
};

// Builds a query for one column of a document's stored items. The order by NUM_PP makes lists read
// for different columns line up, so position 0 is the same item in NUM_PP and in COD_MEROPR. The
// caller binds :U to the document's key.
QString itemsOf(const Context& c, const char* column)
{
    return QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from ") + QLatin1String(c.table) +
           QStringLiteral(" where ID_RAION=123001 and ") + QLatin1String(c.link) + QStringLiteral("=:U order by NUM_PP");
}

} // namespace

// Gives the tests an owner document and an opened editor. The usual order is makeOwner, then
// addItem for items that should already exist, then open, because the editor loads its list when
// it is created.
class ViolationEditorTest : public ViolationsTest {
protected:
    // An owner document of the context (uni 700) for an inspection (500) of the given objects.
    void makeOwner(const Context& c, const QStringList& objects = {kSchool})
    {
        // The inspection is linked to the whole list while the document below names just the first
        // object, so the list must not be empty.
        addInspection(500, objects);
        // The prescription's two dates reappear as expected values: new measures get the deadline
        // 2030-06-01, and the execution marks use the control date 2024-05-20.
        if (c.tag == 20)
            addAct(700, 500, objects.first());
        else if (c.tag == 30)
            addPrescription(700, 500, objects.first(), 1, QDate(2030, 6, 1), QDate(2024, 5, 20));
        else
            addCase(700, 500, objects.first());
        // open() hands the editor a tag and no document key, so the document has to be the current
        // record of the owner dataset before the editor is made.
        positionOwner(QLatin1String(c.owner), 700);
    }
    // The inspector fills in the new item (act items must be complete before they are left).
    void fillCurrent(ViolationEditor& ed, const QString& text)
    {
        // Works on the current record, so it must follow directly after addNewItem or a locate.
        // The post at the end is where a refused save throws.
        db::Dataset& d = ed.items();
        d.edit();
        d.field(QStringLiteral("NAIMEN")) = text;
        d.field(QStringLiteral("FULL_NAME_DOC")) = QStringLiteral("п. 2 Правил противопожарного режима в РФ");
        d.post();
    }
    // The global tag is set before the editor is constructed and matches the constructor argument.
    // create() is a separate step, which lets another test check what the constructor alone
    // refuses.
    std::unique_ptr<ViolationEditor> open(int tag)
    {
        Global.Tag = tag;
        auto ed = std::make_unique<ViolationEditor>(dm(), tag);
        ed->create();
        return ed;
    }
};

// Runs each of its tests once per row of kContexts, on the same fixture as the single-context
// tests.
class ViolationContextTest : public ViolationEditorTest, public ::testing::WithParamInterface<Context> {};

// Numbers come from the largest stored number plus one, not from the count of items or from the
// list on screen. The deletion and the group tab below each separate these rules.
TEST_P(ViolationContextTest, ItemsAreNumberedAfterTheLargestNumberOfTheDocument)
{
    const Context& c = GetParam();
    {
        makeOwner(c);
        auto ed = open(c.tag);
        EXPECT_FALSE(ed->hasItems());
        for (int kind : {kKindInstructions, kKindExits, kKindExtinguishers}) {
            // The reply is queued first because addNewItem opens the picker and waits for its
            // result before it returns.
            scriptKindPicker(kind);
            ed->addNewItem();
            fillCurrent(*ed, QStringLiteral("Нарушение вида %1").arg(kind));
        }
        const QVariantMap u{{"U", 700}};
        EXPECT_EQ(column(itemsOf(c, "NUM_PP"), u), QStringList({"1", "2", "3"}));
        EXPECT_EQ(column(itemsOf(c, "COD_MEROPR"), u), QStringList({"1", "10", "35"}));
        EXPECT_EQ(column(itemsOf(c, "NAME"), u).first(), QStringLiteral("Инструкции о мерах пожарной безопасности"));
        // The inspection has a single object, so new items take it without being asked; with
        // several objects the field stays null.
        EXPECT_EQ(column(itemsOf(c, "COD_IDENT"), u), QStringList({kSchool, kSchool, kSchool}));
        // SROK_VIP is read for prescriptions alone; each new measure has copied the deadline that
        // makeOwner gave the document.
        if (c.tag == 30) {
            EXPECT_EQ(column(itemsOf(c, "SROK_VIP"), u), QStringList({"2030-06-01", "2030-06-01", "2030-06-01"}));
        }

        // Item 2 goes; the next one is 4, not a second 3.
        ASSERT_TRUE(ed->items().locate(QStringLiteral("NUM_PP"), 2));
        // The queued Yes confirms the deletion. deleteItem still returns false, since true is its
        // signal that the shown list has become empty and the window closes.
        messages().answers.push_back(true);
        EXPECT_FALSE(ed->deleteItem());
        scriptKindPicker(kKindTraining);
        ed->addNewItem();
        fillCurrent(*ed, QStringLiteral("Нарушение после удаления"));
        // Items 1 and 3 remained, so the largest number plus one gives 4; counting the items would
        // have given 3 again.
        EXPECT_EQ(column(itemsOf(c, "NUM_PP"), u), QStringList({"1", "3", "4"}));

        // On a group tab the list shows one item; the number still follows the whole document.
        int tab = -1;
        // Looks the tab up by its group code, so the test does not depend on the order of tabs.
        // The result stays -1 when no tab has the code, and the assertion after the loop catches
        // that as well as tab 0, which shows all items.
        for (int i = 0; i < int(ed->tabs().size()); ++i)
            if (ed->tabs()[size_t(i)].code == 105)
                tab = i;
        ASSERT_GT(tab, 0);
        ed->selectTab(tab);
        EXPECT_EQ(ed->items().recordCount(), 1);
        scriptKindPicker(36);
        ed->addNewItem();
        // The one item on this tab has number 3, so numbering from the visible list would give a
        // second 4. The new row is already in the table although fillCurrent was not called:
        // addNewItem stores it itself.
        EXPECT_EQ(column(itemsOf(c, "NUM_PP"), u), QStringList({"1", "3", "4", "5"}));
        // itemCount also follows the document rather than the tab: numbers 1, 3, 4 and 5 make four
        // items.
        EXPECT_EQ(ed->itemCount(), 4);
    }
}

// Another user deleted the document with its items while this editor showed
// them: a change of a shown item is refused as a deleted row, a new item is
// refused as an item of a deleted document (no stored values to load: it
// goes), and nothing is stored.
TEST_P(ViolationContextTest, ItemsOfADocumentAnotherUserDeletedAreRefusedAndNothingIsStored)
{
    const Context& c = GetParam();
    makeOwner(c);
    Item shown;
    shown.num = 1;
    shown.kind = kKindExits;
    shown.naimen = QStringLiteral("Загромождён эвакуационный выход");
    // Stored before the editor opens, so the item is in the loaded list and the later deletion
    // happens behind the editor's back.
    addItem(QLatin1String(c.table), 700, shown);
    auto ed = open(c.tag);
    ASSERT_EQ(ed->items().recordCount(), 1);
    const QString table = QLatin1String(c.table);
    // Items go before their owner document. The editor's dataset is not told, so it keeps showing
    // a row that no longer exists.
    testing_support::writtenElsewhere(
        dm(),
        {QStringLiteral("delete from ") + table + QStringLiteral(" where ID_RAION=:R and ") + QLatin1String(c.link) +
             QStringLiteral("=:U"),
         QStringLiteral("delete from ") + QLatin1String(c.owner) + QStringLiteral(" where ID_RAION=:R and UNI=:U")},
        {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), 700}});
    const QString deleted = QStringLiteral("Запись, которую вы изменяете, удалил другой пользователь.");
    // Counts the rows as seen from outside the editor, so an item that merely lingers in its list
    // would not be mistaken for a stored one.
    const auto stored = [&] {
        return testing_support::seenElsewhere(dm(), QStringLiteral("select count(*) from ") + table +
                                                        QStringLiteral(" where ID_RAION=123001 and ") +
                                                        QLatin1String(c.link) + QStringLiteral("=700"))
            .toLongLong();
    };

    messages().answers = {false}; // the edit is kept
    // The edit and the field changes succeed; it is the post at the end of fillCurrent that finds
    // the row gone, asks the question and throws Abort.
    EXPECT_THROW(fillCurrent(*ed, QStringLiteral("Исправленное нарушение")), db::Abort);
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].startsWith(deleted)) << questions()[0].toStdString();
    // After the refusal the record is still being edited, so the inspector's text is not lost. It
    // must be cancelled here before a new item can be tried from a clean state.
    EXPECT_TRUE(ed->items().editing());
    ed->items().cancel();

    scriptKindPicker(kKindTraining);
    // The kind is chosen as usual, and the refusal comes when the item is saved. It arrives as a
    // warning, so the count of questions stays at one.
    EXPECT_THROW(ed->addNewItem(), db::Abort);
    EXPECT_EQ(questions().size(), 1) << "a new item has nothing stored to load";
    EXPECT_EQ(messages().texts(ui::MessageKind::Warning),
              QStringList{QStringLiteral("Документ, к которому относится запись, удалил другой пользователь. "
                                         "Запись не сохранена.")});
    EXPECT_EQ(stored(), 0) << "no item without its document";
    // Neither the deleted item nor the refused one is left in the list, and the dataset is out of
    // edit mode, so the editor is not stuck on a row it cannot save.
    EXPECT_EQ(ed->items().recordCount(), 0);
    EXPECT_FALSE(ed->items().editing());
}

// The table name becomes the suffix of the test name. GoogleTest requires such suffixes to be
// unique and made of letters, digits and underscores, which the three table names satisfy.
INSTANTIATE_TEST_SUITE_P(Contexts, ViolationContextTest, ::testing::ValuesIn(kContexts),
                         [](const auto& info) { return std::string(info.param.table); });

// Three stored items have a group, null and 0 in place of a real kind, and so resemble a new item
// whose picker was cancelled. The clean-up must go by which row was just added, not by the missing
// kind.
TEST_F(ViolationEditorTest, CancellingTheKindPickerRemovesOnlyTheItemJustAdded)
{
    const Context& act = kContexts[0];
    makeOwner(act);
    Item group;
    group.num = 1;
    group.kind = kGroupOrganisational; // a group as the item's kind
    group.naimen = QStringLiteral("Нарушение с видом-группой");
    Item none;
    none.num = 2;
    none.naimen = QStringLiteral("Нарушение без вида");
    Item zero;
    zero.num = 3;
    zero.kind = 0;
    zero.naimen = QStringLiteral("Нарушение с видом 0");
    // The keys are kept so that the check below can tell which rows survived; a count of three
    // would also pass if the wrong item had been removed.
    const qint64 k1 = addItem("ACT_NAR", 700, group);
    const qint64 k2 = addItem("ACT_NAR", 700, none);
    const qint64 k3 = addItem("ACT_NAR", 700, zero);
    auto ed = open(20);

    scriptKindPicker(std::nullopt);
    ed->addNewItem();
    // The same three keys in number order show that the added row is gone and that the older items
    // without a real kind were not touched.
    EXPECT_EQ(column(itemsOf(act, "COD"), {{"U", 700}}),
              QStringList({QString::number(k1), QString::number(k2), QString::number(k3)}));

    // The picker of an existing kind-less item: cancelling keeps it.
    ASSERT_TRUE(ed->items().locate(QStringLiteral("COD"), k2));
    scriptKindPicker(std::nullopt);
    ed->chooseKind();
    EXPECT_EQ(count("select count(*) from ACT_NAR where ACT=700"), 3);

    // Choosing a kind keeps the new item and names its kind.
    scriptKindPicker(kKindExits);
    ed->addNewItem();
    EXPECT_EQ(count("select count(*) from ACT_NAR where ACT=700"), 4);
    // The cancelled item had left no gap: the largest stored number was still 3, so the kept item
    // is number 4.
    EXPECT_EQ(value("select NAME from ACT_NAR where ACT=700 and NUM_PP=4").toString(),
              QStringLiteral("Эвакуационные выходы и двери на путях эвакуации"));
}

// Picker lines mix groups and kinds in one list. Group lines carry the negated group code as their
// id, which keeps them apart from the kinds.
TEST_F(ViolationEditorTest, KindPickerListsTheGroupOfTheTabAndOffersOnlyKinds)
{
    makeOwner(kContexts[0]);
    auto ed = open(20);
    const auto all = ed->kindLines();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().id, -kGroupOrganisational);
    EXPECT_EQ(all[1].id, kKindInstructions);
    int groups = 0;
    for (const auto& l : all)
        groups += l.group() ? 1 : 0;
    // Ten groups here agree with the eleven tabs expected in GroupTabsCountItemsAndFilterTheList:
    // one tab for all items and one for each group.
    EXPECT_EQ(groups, 10);

    int evacuation = 0;
    for (int i = 0; i < int(ed->tabs().size()); ++i)
        if (ed->tabs()[size_t(i)].code == kGroupEvacuation)
            evacuation = i;
    // Choosing the tab also narrows the picker, so kindLines() has to be read again afterwards.
    ed->selectTab(evacuation);
    QList<int> ids;
    for (const auto& l : ed->kindLines())
        ids << l.id;
    // The group's own line comes first with the id -102, followed by its kinds in code order.
    EXPECT_EQ(ids, QList<int>({-102, 10, 11, 12, 13}));

    // The picker window: a group line cannot be chosen.
    messages().dialogs.push_back([](QDialog* d) {
        auto* f = qobject_cast<Tvibor_meropr_Form*>(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Выбор вида мероприятия"));
        f->selectLine(0);
        EXPECT_FALSE(f->BitBtn1->isEnabled());
        f->choose();
        EXPECT_EQ(f->result(), 0);
        f->selectLine(2);
        EXPECT_TRUE(f->BitBtn1->isEnabled());
        EXPECT_EQ(f->Memo1->toPlainText(), QStringLiteral("Содержание путей эвакуации"));
        f->choose();
        return f->result();
    });
    // The queued function runs inside this call; the kind it accepted comes back as the return
    // value.
    EXPECT_EQ(inspections::pickKind(ed->kindLines(), QVariant()), std::optional<int>(kKindPaths));
}

// Two of the five measures already have dates that differ from the control date, so an overwrite
// would be visible.
TEST_F(ViolationEditorTest, MarkingAllExecutedFillsOnlyMeasuresWithoutADate)
{
    const Context& p = kContexts[1];
    makeOwner(p);
    const QDate done1(2024, 3, 1), done2(2024, 4, 2);
    const int kinds[] = {kKindExits, kKindInstructions, kKindPaths, kKindTraining, kKindExtinguishers};
    for (int i = 0; i < 5; ++i) {
        Item m;
        m.num = i + 1;
        m.kind = kinds[i];
        m.naimen = QStringLiteral("Мероприятие %1").arg(i + 1);
        // An invalid QVariant is stored as null, which is what makes a measure count as not
        // executed.
        m.dateVip = i == 0 ? QVariant(done1) : i == 1 ? QVariant(done2) : QVariant();
        addItem("AGS_WORK", 700, m);
    }
    auto ed = open(30);
    // The list shows the evacuation group only; the marks concern the whole prescription.
    for (int i = 0; i < int(ed->tabs().size()); ++i)
        if (ed->tabs()[size_t(i)].code == kGroupEvacuation)
            ed->selectTab(i);
    // Exits and passages are the two evacuation kinds in the list. The other three measures are
    // hidden, and two of those have no date yet.
    ASSERT_EQ(ed->items().recordCount(), 2);

    // The No comes first to show that nothing is written before the confirmation; the same call is
    // then repeated with Yes.
    messages().answers.push_back(false);
    ed->markAllExecuted();
    EXPECT_EQ(column(itemsOf(p, "DATE_VIP"), {{"U", 700}}),
              QStringList({"2024-03-01", "2024-04-02", "<null>", "<null>", "<null>"}));
    ASSERT_FALSE(messages().said.isEmpty());
    EXPECT_EQ(messages().said.last().caption, QStringLiteral("Справка КЕСТОР"));
    EXPECT_EQ(messages().said.last().text,
              QStringLiteral("Вы уверены, что хотите отметить все невыполненые мероприятия как выполненные?"));

    messages().answers.push_back(true);
    ed->markAllExecuted();
    // The three null dates become 2024-05-20, the control date from makeOwner, including the two
    // measures that are not on the selected tab.
    EXPECT_EQ(column(itemsOf(p, "DATE_VIP"), {{"U", 700}}),
              QStringList({"2024-03-01", "2024-04-02", "2024-05-20", "2024-05-20", "2024-05-20"}));
    // The list shows the stored dates.
    EXPECT_EQ(ed->items().field(QStringLiteral("DATE_VIP")).asString(), QStringLiteral("01.03.2024"));
}

TEST_F(ViolationEditorTest, ExecutionMarksNeedMeasuresAndAControlDate)
{
    // Each case lacks one of the two conditions and expects the message for that one.
    struct Case {
        bool withMeasure;
        QVariant controlDate;
        const char* message;
    } cases[] = {
        {false, QDate(2024, 5, 20), "У вас не введено ни одного мероприятия!"},
        {true, QVariant(), "Для отметки нарушений необходимо ввести дату контрольной проверки предписания!"},
    };
    int uni = 800;
    // Every case gets its own prescription, 801 and then 802, so items of one case cannot satisfy
    // the condition of the next.
    for (const Case& c : cases) {
        ++uni;
        addPrescription(uni, QVariant(), kSchool, 1, QDate(2030, 1, 1), c.controlDate);
        if (c.withMeasure) {
            Item m;
            m.num = 1;
            m.naimen = QStringLiteral("Мероприятие");
            addItem("AGS_WORK", uni, m);
        }
        positionOwner(QStringLiteral("OB_PREDP"), uni);
        auto ed = open(30);
        // Messages from opening the editor or from the previous case would otherwise be counted
        // below.
        messages().said.clear();
        ed->markByControlDate();
        ed->markAllExecuted();
        // Both commands run the same checks, so the message is expected twice, once from each.
        EXPECT_EQ(spravki(), QStringList({QString::fromUtf8(c.message), QString::fromUtf8(c.message)}));
        EXPECT_EQ(count("select count(*) from AGS_WORK where PREDP=:U and DATE_VIP is not null", {{"U", uni}}), 0);
    }

    // With both: the current measure takes the control date.
    Item m;
    m.num = 1;
    m.naimen = QStringLiteral("Мероприятие");
    m.dateVip = QDate(2024, 1, 1);
    addPrescription(810, QVariant(), kSchool, 1, QDate(2030, 1, 1), QDate(2024, 5, 20));
    addItem("AGS_WORK", 810, m);
    positionOwner(QStringLiteral("OB_PREDP"), 810);
    auto ed = open(30);
    // The measure already has the date 2024-01-01 and it is replaced. Marking a single measure
    // overwrites, unlike marking all, which fills empty dates.
    ed->markByControlDate();
    EXPECT_EQ(value("select DATE_VIP from AGS_WORK where PREDP=810").toDate(), QDate(2024, 5, 20));
}

TEST_F(ViolationEditorTest, GroupTabsCountItemsAndFilterTheList)
{
    const Context& act = kContexts[0];
    makeOwner(act);
    // The kinds are QVariant values so that 0 is stored as a real zero rather than null. That item
    // and the one whose kind is a group code show how the counts treat items without a proper
    // kind.
    const QVariant kinds[] = {kKindInstructions, kKindTraining, kKindExits, 0, kGroupOrganisational};
    for (int i = 0; i < 5; ++i) {
        Item it;
        it.num = i + 1;
        it.kind = kinds[i];
        it.naimen = QStringLiteral("Пункт %1").arg(i + 1);
        addItem("ACT_NAR", 700, it);
    }
    auto ed = open(20);
    ASSERT_EQ(ed->tabs().size(), 11u);
    // Five items are counted here, but the group captions add up to three: the zero kind and the
    // group code belong to no group's count. A group without items shows its name with no number.
    EXPECT_EQ(ed->tabs()[0].caption(), QStringLiteral("Все(5)"));
    EXPECT_EQ(ed->tabs()[1].caption(), QStringLiteral("Организационные(2)"));
    EXPECT_EQ(ed->tabs()[2].caption(), QStringLiteral("Эвакуация(1)"));
    EXPECT_EQ(ed->tabs()[3].caption(), QStringLiteral("Системы ПЗ"));
    EXPECT_EQ(ed->itemCount(), 5);

    // The caption of this tab says 1 while the list holds two rows, because the item of kind 0
    // passes every group's filter without being counted in it.
    ed->selectTab(2);
    QStringList shown;
    for (int r = 0; r < ed->items().recordCount(); ++r) {
        ed->items().moveTo(r);
        shown << ed->items().field(QStringLiteral("NUM_PP")).asString();
    }
    // The evacuation item and the item of kind 0, which shows on every tab.
    EXPECT_EQ(shown, QStringList({"3", "4"}));

    ed->selectTab(0);
    EXPECT_EQ(ed->items().recordCount(), 5);
}

// The wording list is narrowed by the item's kind and by the class of its object. A wording of
// another kind can be taken as well, and then the inspector is asked about the kind.
TEST_F(ViolationEditorTest, WordingPickerOffersTheObjectsClassAndAsksBeforeChangingTheKind)
{
    const Context& act = kContexts[0];
    makeOwner(act); // the school: class 15
    Item it;
    it.num = 1;
    it.kind = 20; // АПС
    addItem("ACT_NAR", 700, it);
    auto ed = open(20);

    // Picks a wording that exists only under the object's class, so locating it in the window
    // shows that the list is not limited to class 0.
    const QVariant own = value("select first 1 UNI from AGS_VID_NAR where COD_MEROPR=20 and VEDOM=15");
    ASSERT_TRUE(own.isValid());
    messages().dialogs.push_back([own](QDialog* d) {
        auto* f = qobject_cast<Tsprav_Form*>(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Выбор наименования нарушения"));
        db::Dataset* w = f->search().dataset();
        QSet<int> classes;
        for (int r = 0; r < w->recordCount(); ++r)
            classes << w->valueAt(r, w->fieldIndex(QStringLiteral("VEDOM"))).toInt();
        // Both classes must be present and no third one: wordings of class 0 are offered beside
        // those of the school's class 15.
        EXPECT_EQ(classes, QSet<int>({0, 15}));
        EXPECT_TRUE(w->locate(QStringLiteral("UNI"), own));
        f->choose();
        return int(QDialog::Accepted);
    });
    ed->chooseWording();
    const QVariantMap k{{"K", own}};
    // A chosen wording fills three fields together: the text, the regulation reference and the
    // regulation's number.
    EXPECT_EQ(value("select NAIMEN from ACT_NAR where ACT=700").toString(),
              value("select NAIMEN from AGS_VID_NAR where ID_RAION=0 and UNI=:K", k).toString());
    EXPECT_EQ(value("select FULL_NAME_DOC from ACT_NAR where ACT=700").toString(),
              value("select FULL_NAME_DOC from AGS_VID_NAR where ID_RAION=0 and UNI=:K", k).toString());
    EXPECT_EQ(value("select DOC_COD from ACT_NAR where ACT=700").toInt(), 4);

    // A wording of the warning-system kind, found with the kind filter off: No keeps the kind.
    const QVariant other = value("select first 1 UNI from AGS_VID_NAR where COD_MEROPR=21 and VEDOM=0");
    // No has to come before Yes. After No the item is still of kind 20, so the second pass meets
    // the same mismatch and asks again; after Yes it would be kind 21 and match the wording.
    for (bool answer : {false, true}) {
        messages().dialogs.push_back([other](QDialog* d) {
            auto* f = qobject_cast<Tsprav_Form*>(d);
            // Without this the list holds wordings of kind 20 alone, and the row of kind 21 could
            // not be located.
            f->search().violationKindFilterOff();
            EXPECT_TRUE(f->search().dataset()->locate(QStringLiteral("UNI"), other));
            f->choose();
            return int(QDialog::Accepted);
        });
        messages().answers.push_back(answer);
        ed->chooseWording();
        EXPECT_EQ(questions().last(), QStringLiteral("Вид нарушения не соответствует виду нарушения в справочнике: "
                                                     "\"СОУЭ\".\r Изменить вид нарушения?"));
        // The wording is taken whatever the answer is. The question decides the kind and its
        // stored name, which must change together: 21 with its name, or 20 with the old one.
        EXPECT_EQ(value("select NAIMEN from ACT_NAR where ACT=700").toString(),
                  value("select NAIMEN from AGS_VID_NAR where ID_RAION=0 and UNI=:K", {{"K", other}}).toString());
        EXPECT_EQ(value("select COD_MEROPR from ACT_NAR where ACT=700").toInt(), answer ? 21 : 20);
        EXPECT_EQ(value("select NAME from ACT_NAR where ACT=700").toString(),
                  answer ? QStringLiteral("Система оповещения и управления эвакуацией людей при пожаре")
                         : QStringLiteral("Автоматическая пожарная сигнализация"));
    }
}

TEST_F(ViolationEditorTest, WordingPickerNeedsAKindWithWordings)
{
    makeOwner(kContexts[0]);
    Item none;
    none.num = 1;
    none.naimen = QStringLiteral("Без вида");
    addItem("ACT_NAR", 700, none);
    auto ed = open(20);
    ed->chooseWording();
    // A group has no wordings of its own.
    exec("update ACT_NAR set COD_MEROPR=101, NAME='Организационные мероприятия' where ACT=700");
    // The kind was changed by direct SQL, so the editor has to read the row again before it can
    // see it.
    ed->reloadList();
    ed->chooseWording();
    EXPECT_EQ(spravki(), QStringList({"Введите вид нарушения и повторите попытку",
                                      "По данному виду нарушения наименований не найдено!"}));
    // Both refusals come before any window is built, so no modal dialog may have been run.
    EXPECT_TRUE(messages().texts(ui::MessageKind::Exec).isEmpty());
}

TEST_F(ViolationEditorTest, LeavingTheRegulationBoxKeepsADetailedReference)
{
    makeOwner(kContexts[0]);
    // The first three references name a clause, a section or a second regulation and must stay as
    // they are. An empty reference and a plain old name hold no such detail and are replaced by
    // the regulation's name.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"п. 4.2.5 СП 1.13130.2020", "п. 4.2.5 СП 1.13130.2020"},
        {"СП 1.13130.2020, раздел 4", "СП 1.13130.2020, раздел 4"},
        {"ППР в РФ; 123-ФЗ", "ППР в РФ; 123-ФЗ"},
        {"", "СП 1.13130.2020"},
        {"Старое наименование", "СП 1.13130.2020"},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty table and a new editor, so the single row read back is
        // the one just inserted.
        exec("delete from ACT_NAR where ACT=700");
        Item it;
        it.num = 1;
        it.kind = kKindExits;
        it.docCod = 5;
        it.fullNameDoc = QString::fromUtf8(c.before);
        addItem("ACT_NAR", 700, it);
        auto ed = open(20);
        ed->regulationBoxLeft(QStringLiteral("СП 1.13130.2020"));
        // addItem stores an empty reference as null, so coalesce turns a field left unfilled into
        // an empty string that can be compared with the expected text.
        EXPECT_EQ(value("select coalesce(FULL_NAME_DOC, '') from ACT_NAR where ACT=700").toString(),
                  QString::fromUtf8(c.after))
            << c.before;
    }
}

TEST_F(ViolationEditorTest, RegulationPickerWritesTheRegulationAndItsName)
{
    makeOwner(kContexts[0]);
    Item it;
    it.num = 1;
    it.kind = kKindExits;
    // The reference is filled beforehand to show that an explicit choice replaces it.
    it.fullNameDoc = QStringLiteral("прежняя ссылка");
    addItem("ACT_NAR", 700, it);
    auto ed = open(20);
    // Only the regulations of the act's supervision type are offered.
    EXPECT_EQ(count("select count(*) from AGS_VID_DOC where TYP_NADZOR=1"), ed->regulations().recordCount());
    // Cancelling is tried first, while DOC_COD is still null, so any write by the cancelled picker
    // would show.
    scriptSpravCancel();
    ed->chooseRegulation();
    EXPECT_TRUE(value("select DOC_COD from ACT_NAR where ACT=700").isNull());
    scriptSpravChoice(QStringLiteral("NOM"), 5);
    ed->chooseRegulation();
    EXPECT_EQ(value("select DOC_COD from ACT_NAR where ACT=700").toInt(), 5);
    EXPECT_EQ(value("select FULL_NAME_DOC from ACT_NAR where ACT=700").toString(), QStringLiteral("СП 1.13130.2020"));
}

// With more than one object the box gains an entry for items that concern all of them, and the
// list can be narrowed to one object.
TEST_F(ViolationEditorTest, SeveralObjectsGetACommonEntryAndAFilter)
{
    const Context& act = kContexts[0];
    makeOwner(act, {kSchool, kSchool2, kKindergarten});
    // The code "0" marks an item as common to all objects; it is a stored value and differs from
    // null, which means that no object was chosen.
    const QString objects[] = {kSchool, kKindergarten, QStringLiteral("0")};
    for (int i = 0; i < 3; ++i) {
        Item it;
        it.num = i + 1;
        it.kind = kKindExits;
        it.naimen = QStringLiteral("Пункт %1").arg(i + 1);
        it.object = objects[i];
        addItem("ACT_NAR", 700, it);
    }
    auto ed = open(20);
    EXPECT_TRUE(ed->objectFilterVisible());
    // Three objects and the common entry make four. The filter's own list, checked below, holds
    // the three objects without the common entry.
    ASSERT_EQ(ed->objectBoxCount(), 4);
    db::Dataset& box = ed->objectList();
    EXPECT_EQ(box.valueAt(0, box.fieldIndex(QStringLiteral("OBJCT_NAME"))).toString(), QStringLiteral("Общее"));
    EXPECT_EQ(box.valueAt(0, box.fieldIndex(QStringLiteral("COD_IDENT"))).toString(), QStringLiteral("0"));
    EXPECT_EQ(ed->objectName(kKindergarten), QStringLiteral("Здание МАДОУ \"Детский сад № 201\""));
    EXPECT_EQ(ed->objectFilterList().recordCount(), 3);

    // Besides narrowing the list this makes item 2 the current one, and that is the item whose
    // place is filled next.
    ed->filterByObject(kKindergarten);
    ASSERT_EQ(ed->items().recordCount(), 1);
    EXPECT_EQ(ed->items().field(QStringLiteral("NUM_PP")).asInt(), 2);
    // The place takes the object's name.
    ed->copyObjectNameToPlace();
    EXPECT_EQ(value("select MESTO_NAR from ACT_NAR where ACT=700 and NUM_PP=2").toString(),
              QStringLiteral("Здание МАДОУ \"Детский сад № 201\""));

    // With several objects a new item is left for the inspector to place.
    ed->showAllItems();
    scriptKindPicker(kKindPaths);
    ed->addNewItem();
    EXPECT_TRUE(value("select COD_IDENT from ACT_NAR where ACT=700 and NUM_PP=4").isNull());
    EXPECT_EQ(ed->items().recordCount(), 4);
}

TEST_F(ViolationEditorTest, OneObjectNeedsNoFilterAndNewItemsTakeIt)
{
    makeOwner(kContexts[0], {kMall});
    auto ed = open(20);
    EXPECT_FALSE(ed->objectFilterVisible());
    // The common entry is missing here, since with a single object it would mean the same as the
    // object itself.
    EXPECT_EQ(ed->objectBoxCount(), 1);
    // The number is the one printed on the form, which addAct builds from the key when no number
    // is given: 700 becomes 700/А.
    EXPECT_EQ(ed->numberText(), QStringLiteral("Номер текущего акта : 700/А"));
    EXPECT_EQ(ed->caption(), QStringLiteral("Окно ввода нарушений акта"));
    EXPECT_TRUE(ed->objectTitle().startsWith(QStringLiteral("Торговый центр \"Солнечный\" Адрес:")));
    scriptKindPicker(kKindExits);
    ed->addNewItem();
    EXPECT_EQ(value("select COD_IDENT from ACT_NAR where ACT=700").toString(), kMall);
}

// Copies are appended after the existing measures. The act's second item has neither text nor kind
// and must not be copied.
TEST_F(ViolationEditorTest, CopyFromTheActsOfTheInspectionIntoAPrescription)
{
    addInspection(500, {kSchool});
    addAct(700, 500, kSchool);
    const struct {
        int kind;
        const char* naimen;
        const char* place;
    } source[] = {{kKindInstructions, "Нет инструкции", "Кабинет директора"}, {0, "", ""}, {kKindExits, "Выход заперт", ""}};
    for (int i = 0; i < 3; ++i) {
        Item it;
        it.num = i + 1;
        if (source[i].kind)
            it.kind = source[i].kind;
        it.naimen = QString::fromUtf8(source[i].naimen);
        it.object = kSchool;
        addItem("ACT_NAR", 700, it);
    }
    // addItem does not write the place, so it is set separately for the one item that needs it.
    exec("update ACT_NAR set MESTO_NAR='Кабинет директора' where ACT=700 and NUM_PP=1");
    addPrescription(800, 500, kSchool, 1, QDate(2030, 6, 1));
    Item existing;
    existing.num = 1;
    existing.kind = kKindTraining;
    existing.naimen = QStringLiteral("Провести инструктаж");
    addItem("AGS_WORK", 800, existing);
    positionOwner(QStringLiteral("OB_PREDP"), 800);
    auto ed = open(30);
    EXPECT_TRUE(ed->copyFromActVisible());
    ed->appendNewItem(); // a blank item left current goes when the copies come

    messages().answers.push_back(false);
    ed->copyFromAct();
    // The two rows are the existing measure and the blank one; the refused copy has neither added
    // items nor removed the blank.
    EXPECT_EQ(count("select count(*) from AGS_WORK where PREDP=800"), 2);

    messages().answers.push_back(true);
    ed->copyFromAct();
    EXPECT_EQ(questions().last(),
              QStringLiteral("Вы уверены, что хотите скопировать все нарушения из акта по текущей проверке?"));
    const QVariantMap u{{"U", 800}};
    const Context& p = kContexts[1];
    EXPECT_EQ(column(itemsOf(p, "NAIMEN"), u),
              QStringList({"Провести инструктаж", "Нет инструкции", "Выход заперт"}));
    // The blank item is removed before numbering, so the copies continue after the existing number
    // 1 with 2 and 3.
    EXPECT_EQ(column(itemsOf(p, "NUM_PP"), u), QStringList({"1", "2", "3"}));
    // Copies take the deadline of the prescription, as new items do. The measure that was already
    // there keeps its null.
    EXPECT_EQ(column(itemsOf(p, "SROK_VIP"), u), QStringList({"<null>", "2030-06-01", "2030-06-01"}));
    EXPECT_EQ(column(itemsOf(p, "MESTO_NAR"), u), QStringList({"<null>", "Кабинет директора", "<null>"}));
    EXPECT_EQ(column(itemsOf(p, "COD_MEROPR"), u), QStringList({"2", "1", "10"}));
    EXPECT_EQ(ed->itemCount(), 3);
}

TEST_F(ViolationEditorTest, CopyFromActWithoutActItemsSaysSo)
{
    // The inspection has a case but no act, so the copy finds no source rows.
    addInspection(500, {kSchool});
    addCase(900, 500, kSchool);
    positionOwner(QStringLiteral("OB_ADMPR"), 900);
    auto ed = open(60);
    EXPECT_FALSE(ed->copyFromActVisible()); // the case card shows it
    messages().answers.push_back(true);
    ed->copyFromAct();
    EXPECT_EQ(spravki(), QStringList({"Нет данных для копирования."}));
    EXPECT_EQ(count("select count(*) from ADMP_NAR"), 0);
}

// The source is the prescription being controlled, which belongs to an earlier inspection; the
// link runs through the control inspection, not through the act.
TEST_F(ViolationEditorTest, CopyTheOpenMeasuresOfTheControlledPrescriptionIntoTheAct)
{
    addInspection(400, {kSchool});
    addPrescription(800, 400, kSchool);
    const char* measures[] = {"Выполнено ранее", "Заменить огнетушители", "Освободить проход"};
    for (int i = 0; i < 3; ++i) {
        Item m;
        m.num = i + 1;
        m.kind = i == 2 ? kKindPaths : kKindExtinguishers;
        m.naimen = QString::fromUtf8(measures[i]);
        // The first measure has an execution date and must be left out; the other two are open.
        m.dateVip = i == 0 ? QVariant(QDate(2024, 2, 1)) : QVariant();
        addItem("AGS_WORK", 800, m);
    }
    // The last argument stores 800 as the controlled prescription of this inspection, and this is
    // what makes the copy available.
    addInspection(500, {kSchool2}, 1, 800); // the control inspection
    addAct(700, 500, kSchool2);
    positionOwner(QStringLiteral("OB_ACT"), 700);
    auto ed = open(20);
    EXPECT_TRUE(ed->copyUnexecutedVisible());
    messages().answers.push_back(true);
    ed->copyUnexecutedMeasures();
    const Context& act = kContexts[0];
    const QVariantMap u{{"U", 700}};
    EXPECT_EQ(column(itemsOf(act, "NAIMEN"), u), QStringList({"Заменить огнетушители", "Освободить проход"}));
    EXPECT_EQ(column(itemsOf(act, "NUM_PP"), u), QStringList({"1", "2"}));
    // The copies belong to the act's object, kSchool2, although the prescription was issued for
    // kSchool. The numbers start at 1 in the act and do not keep the 2 and 3 of the source.
    EXPECT_EQ(column(itemsOf(act, "COD_IDENT"), u), QStringList({kSchool2, kSchool2}));
    EXPECT_EQ(ed->items().recordCount(), 2);

    // An act of an inspection that controls nothing offers no such copy.
    addInspection(501, {kSchool});
    addAct(701, 501, kSchool);
    positionOwner(QStringLiteral("OB_ACT"), 701);
    EXPECT_FALSE(open(20)->copyUnexecutedVisible());
}

TEST_F(ViolationEditorTest, DeletingTheLastItemClosesTheWindowAndClosingShowsAllItems)
{
    makeOwner(kContexts[0]);
    for (int i = 1; i <= 2; ++i) {
        Item it;
        it.num = i;
        it.kind = i == 1 ? kKindInstructions : kKindExits;
        it.naimen = QStringLiteral("Пункт");
        addItem("ACT_NAR", 700, it);
    }
    auto ed = open(20);
    // The tab hides item 1, so the visible list can become empty while the document still has an
    // item.
    ed->selectTab(2); // evacuation: one item
    ASSERT_EQ(ed->items().recordCount(), 1);
    messages().answers.push_back(false);
    EXPECT_FALSE(ed->deleteItem());
    messages().answers.push_back(true);
    // The return value follows the visible list: one row remains in the table, yet the result is
    // true.
    EXPECT_TRUE(ed->deleteItem()); // the list is empty: the window closes
    EXPECT_EQ(count("select count(*) from ACT_NAR where ACT=700"), 1);

    // The dataset belongs to the data module and outlives the editor. Closing must therefore leave
    // it open with the plain item query, or later users would inherit the evacuation filter.
    ed->close();
    db::Dataset& items = dm().ds(QStringLiteral("ACT_NAR"));
    ASSERT_TRUE(items.isOpen());
    EXPECT_EQ(items.recordCount(), 1);
    EXPECT_EQ(items.selectSql(), inspections::itemsSelectSql(inspections::actItems()));
}

TEST_F(ViolationEditorTest, OtherContextsAreRefused)
{
    // The tag is checked in the constructor, so no create() call is needed to get the error.
    EXPECT_THROW(ViolationEditor(dm(), 0), db::Error);
    EXPECT_THROW(ViolationEditor(dm(), 35), db::Error);
}

TEST_F(ViolationEditorTest, RegulationTextsOpenFromTheInformationSystemOrTheViewer)
{
    QList<QUrl> opened;
    // The hooks stand in for the desktop and the file system and record calls instead of acting.
    // They capture locals by reference, so the earlier hooks are kept here and put back before the
    // test ends.
    auto oldUrl = setOpenUrlHook([&](const QUrl& u) {
        opened << u;
        return true;
    });
    QStringList started;
    auto oldStart = inspections::setStartProgramHook([&](const QString& p, const QStringList& a, const QString&) {
        started << p + QLatin1Char(' ') + a.join(QLatin1Char(' '));
        return true;
    });
    QStringList existing;
    // Looks the list up at the moment of the call, so the steps below change which files exist by
    // changing the list.
    auto oldExists = inspections::setFileExistsHook([&](const QString& p) { return existing.contains(p); });
    QStringList said;
    auto report = [&](const QString& m) { said << m; };
    using inspections::RegulationRow;
    using inspections::RegulationViewMode;

    Global.Path_infosystem = QStringLiteral("http://nsis.local/docs/");
    inspections::openRegulationText(RegulationRow{1, "ППР в РФ", "ppr/index.htm"}, RegulationViewMode::Editor, report);
    // An empty file name opens nothing and gives a message, so one opened address is expected from
    // two calls.
    inspections::openRegulationText(RegulationRow{1, "ППР в РФ", ""}, RegulationViewMode::Editor, report);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("http://nsis.local/docs/ppr/index.htm"));
    EXPECT_EQ(said, QStringList({"Документ в базе не найден!"}));

    Global.Path_infosystem = QStringLiteral("/srv/nsis/");
    existing = QStringList({"/srv/nsis/index.htm"});
    // The file ppr.htm is not in the list of existing files. Editor mode then falls back to the
    // index page in the same folder, while Reference mode reports the missing path.
    inspections::openRegulationText(RegulationRow{1, "ППР в РФ", "ppr.htm"}, RegulationViewMode::Editor, report);
    EXPECT_TRUE(opened.last().toLocalFile().endsWith(QStringLiteral("index.htm")));
    inspections::openRegulationText(RegulationRow{1, "ППР в РФ", "ppr.htm"}, RegulationViewMode::Reference, report);
    EXPECT_EQ(said.last(), QStringLiteral("Информационная система по указанному пути :'/srv/nsis/ppr.htm' не найдена!"));

    Global.Path_go_chs = QStringLiteral("/opt/zaro/zaro.exe");
    // This regulation is shown by a separate program, so the empty file name does not lead to the
    // message used above. The program's path is checked before it is started.
    inspections::openRegulationText(RegulationRow{2, "ПП РФ N 804", ""}, RegulationViewMode::Editor, report);
    EXPECT_EQ(said.last(), QStringLiteral("Программа Zaro по указаному пути :'/opt/zaro/zaro.exe' не найдена!"));
    existing << QStringLiteral("/opt/zaro/zaro.exe");
    inspections::openRegulationText(RegulationRow{3, "ПП РФ N 794", ""}, RegulationViewMode::Editor, report);
    // The number at the end of the regulation's name, 794, is passed to the program after -s. The
    // earlier attempt for N 804 started nothing, so one entry is expected.
    EXPECT_EQ(started, QStringList({"/opt/zaro/zaro.exe -s 794"}));

    setOpenUrlHook(oldUrl);
    inspections::setStartProgramHook(oldStart);
    inspections::setFileExistsHook(oldExists);
}
