// The violations reference: opening per supervision type, kinds and classes,
// adding, editing and deleting wordings.
#include "inspections/violationref.h"
#include "inspections/violationskinds.h"
#include "inspections/violationswindows.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/spravform.h"
#include "tests/inspections/violationsfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace violtest;
using inspections::ViolationRef;

namespace {

// Rows come back in dataset order and are read by row number, not by stepping the current record.
// An empty dataset gives an empty list, so a test can compare the whole result with one expected
// list.
QStringList wordingTexts(db::Dataset& w)
{
    QStringList out;
    const int f = w.fieldIndex(QStringLiteral("NAIMEN"));
    for (int r = 0; r < w.recordCount(); ++r)
        out << w.valueAt(r, f).toString();
    return out;
}

} // namespace

class ViolationRefTest : public ViolationsTest {};

TEST_F(ViolationRefTest, OpensOnTheFirstKindOfTheTypeWithoutRegulationOne)
{
    // One row per supervision type: the type passed to ViolationRef, the kind that must be current
    // right after create(), and its name. Type 2, for instance, must open on kind 201.
    const struct {
        int typ;
        int kind;
        const char* kindName;
    } cases[] = {{1, 1, "Инструкции"}, {2, 201, "План ГО"}, {3, 301, "План действий"}};
    for (const auto& c : cases) {
        ViolationRef ref(dm(), c.typ);
        ref.create();
        EXPECT_EQ(ref.currentKind().toInt(), c.kind);
        EXPECT_EQ(ref.kindName(), QString::fromUtf8(c.kindName));
        EXPECT_EQ(ref.currentClass().toInt(), 0);
        EXPECT_EQ(ref.className(), QStringLiteral("*"));
        // The two checks work as a pair: regulation 1 can't be located, and the row count equals
        // the type's regulations without it, so the list may drop that row but no other.
        EXPECT_FALSE(ref.regulations().locate(QStringLiteral("NOM"), 1));
        EXPECT_EQ(ref.regulations().recordCount(),
                  count("select count(*) from AGS_VID_DOC where TYP_NADZOR=:T and NOM<>1", {{"T", c.typ}}));
        // The stock wordings of the first kind for every class.
        EXPECT_EQ(ref.wordings().recordCount(),
                  count("select count(*) from AGS_VID_NAR where COD_MEROPR=:K and VEDOM=0", {{"K", c.kind}}));
        EXPECT_TRUE(ref.panelEnabled());
        ref.close();
    }
}

TEST_F(ViolationRefTest, ClassesNarrowTheWordingsAndACancelledChoiceKeepsTheClass)
{
    ViolationRef ref(dm(), 1);
    ref.create();
    ASSERT_TRUE(ref.setKind(20)); // АПС: wordings for classes 0, 1, 12, 15, 19, 20
    ref.reloadWordings();
    // Class 0 is not the union of the classes. This count takes only rows stored with VEDOM=0, so
    // the rows for classes 1, 12, 15 and so on are outside it, and each appears when its own class
    // is chosen.
    const int all = int(count("select count(*) from AGS_VID_NAR where COD_MEROPR=20 and VEDOM=0"));
    EXPECT_EQ(ref.wordings().recordCount(), all);

    // The answer is queued before chooseClass(), because the pick list opens and is answered
    // inside that call.
    scriptSpravChoice(QStringLiteral("COD"), 15);
    ref.chooseClass();
    EXPECT_EQ(ref.currentClass().toInt(), 15);
    EXPECT_EQ(ref.className(), QStringLiteral("Ф4.1"));
    EXPECT_EQ(wordingTexts(ref.wordings()),
              QStringList({"Сигналы о срабатывании системы пожарной сигнализации в здании школы не передаются на "
                           "пульт подразделения пожарной охраны."}));
    // This has to be an ASSERT: last() on an empty list is not allowed, so the test must stop here
    // if nothing was recorded.
    ASSERT_FALSE(messages().said.isEmpty());
    EXPECT_EQ(messages().said.last().caption,
              QStringLiteral("Выбор классификации по функциональной пожарной опастности"));

    // Cancelling: the class and the list stay, even after the pick list moved.
    messages().dialogs.push_back([](QDialog* d) {
        // Moving the pick list to class 3 before rejecting tells apart code that checks the dialog
        // result from code that just reads the current row. The latter would end on class 3
        // instead of 15.
        qobject_cast<Tsprav_Form*>(d)->search().dataset()->locate(QStringLiteral("COD"), 3);
        return int(QDialog::Rejected);
    });
    ref.chooseClass();
    EXPECT_EQ(ref.currentClass().toInt(), 15);
    EXPECT_EQ(ref.wordings().recordCount(), 1);

    scriptSpravChoice(QStringLiteral("COD"), 0);
    ref.chooseClass();
    EXPECT_EQ(ref.wordings().recordCount(), all);
}

TEST_F(ViolationRefTest, KindPickerMakesTheChosenKindCurrent)
{
    ViolationRef ref(dm(), 2);
    ref.create();
    // The handler runs while chooseKind() is waiting on the picker, so its checks see the form as
    // the user would first get it.
    messages().dialogs.push_back([this](QDialog* d) {
        auto* f = qobject_cast<Tvibor_meropr_Form*>(d);
        // The current kind is selected; groups come first in their block.
        EXPECT_EQ(f->lineId(f->selectedLine()), 201);
        EXPECT_EQ(f->lineId(0), -281);
        EXPECT_TRUE(f->selectId(240));
        // The form is shown and pending events are processed so that it is laid out and painted
        // before the picture is taken.
        f->show();
        QApplication::processEvents();
        EXPECT_TRUE(ui::saveScreenshot(f, env_->root() + QStringLiteral("/kestor_kind_picker.png")));
        f->choose();
        return f->result();
    });
    ref.chooseKind();
    EXPECT_EQ(ref.currentKind().toInt(), 240);
    EXPECT_EQ(ref.kindName(), QStringLiteral("Накопление СИЗ"));
    EXPECT_EQ(ref.wordings().recordCount(), count("select count(*) from AGS_VID_NAR where COD_MEROPR=240 and VEDOM=0"));

    // An empty choice stands for a cancelled picker, and kind 240 from the first round must
    // survive it.
    scriptKindPicker(std::nullopt);
    ref.chooseKind();
    EXPECT_EQ(ref.currentKind().toInt(), 240);
}

TEST_F(ViolationRefTest, AddEditAndDeleteAWording)
{
    // The region is set before add(), since the new row is looked up below by ID_RAION together
    // with UNI.
    Global.id_raion = kOwn;
    ViolationRef ref(dm(), 1);
    ref.create();
    ASSERT_TRUE(ref.setKind(36)); // пожарный инвентарь
    scriptSpravChoice(QStringLiteral("COD"), 21);
    ref.chooseClass(); // Ф5.3: one stock wording
    ASSERT_EQ(ref.wordings().recordCount(), 1);

    ref.add();
    // Reading UNI here relies on add() leaving the new record current.
    const QVariant uni = ref.wordings().value(QStringLiteral("UNI"));
    EXPECT_GT(uni.toInt(), 321); // after the stock wordings
    const QVariantMap key{{"R", kOwn}, {"U", uni}};
    EXPECT_EQ(value("select COD_MEROPR || '/' || VEDOM || '/' || TYP_NADZOR from AGS_VID_NAR where ID_RAION=:R and "
                    "UNI=:U",
                    key)
                  .toString(),
              QStringLiteral("36/21/1"));

    // The regulation box: the full reference becomes the regulation's name, whatever was typed.
    db::Dataset& w = ref.wordings();
    // Three fields are changed in edit mode with no explicit post. The query after
    // regulationBoxLeft() must still find them stored: DOC_COD 2 and the wording as entered, but
    // "п. 63 Правил" replaced by the name passed in.
    w.edit();
    w.field(QStringLiteral("DOC_COD")) = 2;
    w.field(QStringLiteral("FULL_NAME_DOC")) = QStringLiteral("п. 63 Правил");
    w.field(QStringLiteral("NAIMEN")) = QStringLiteral("Пожарный щит без багра");
    ref.regulationBoxLeft(QStringLiteral("ППР в РФ"));
    EXPECT_EQ(value("select DOC_COD || ':' || FULL_NAME_DOC || ':' || NAIMEN from AGS_VID_NAR where ID_RAION=:R and "
                    "UNI=:U",
                    key)
                  .toString(),
              QStringLiteral("2:ППР в РФ:Пожарный щит без багра"));

    // The list of the kind and class shows it after a reload.
    ref.reloadWordings();
    EXPECT_EQ(ref.wordings().recordCount(), 2);

    messages().answers.push_back(false);
    // The reload may have moved the current record, and remove() acts on the current one, so the
    // added wording is located again.
    ASSERT_TRUE(ref.wordings().locate(QStringLiteral("UNI"), uni));
    ref.remove();
    EXPECT_EQ(count("select count(*) from AGS_VID_NAR where ID_RAION=:R and UNI=:U", key), 1);
    messages().answers.push_back(true);
    // No new locate is needed: the refused deletion must leave the same record current, and this
    // second call then deletes it.
    ref.remove();
    EXPECT_EQ(count("select count(*) from AGS_VID_NAR where ID_RAION=:R and UNI=:U", key), 0);
    EXPECT_EQ(questions(), QStringList({"Удалить запись?", "Удалить запись?"}));
}

TEST_F(ViolationRefTest, AWordingForEveryClassIsStoredWithClassZeroAndDeletingFromAnEmptyListIsRefused)
{
    Global.id_raion = kOwn;
    ViolationRef ref(dm(), 3);
    ref.create();
    ASSERT_TRUE(ref.setKind(302));
    scriptSpravChoice(QStringLiteral("COD"), 9);
    ref.chooseClass();
    // Kind 302 has no wordings for class 9, so the editing panel is off, and remove() must answer
    // with a notice instead of the delete question.
    EXPECT_FALSE(ref.panelEnabled());
    ref.remove();
    EXPECT_EQ(spravki(), QStringList({"Нет данных для удаления"}));

    scriptSpravChoice(QStringLiteral("COD"), 0);
    ref.chooseClass();
    // The count is taken after the switch to class 0, so the final check measures just the one
    // added row, whatever the stock data holds.
    const int before = ref.wordings().recordCount();
    ref.add();
    EXPECT_EQ(value("select VEDOM from AGS_VID_NAR where ID_RAION=:R and TYP_NADZOR=3 and COD_MEROPR=302",
                    {{"R", kOwn}})
                  .toInt(),
              0);
    ref.reloadWordings();
    EXPECT_EQ(ref.wordings().recordCount(), before + 1);
}

TEST_F(ViolationRefTest, ReferenceWindowFromTheMainMenu)
{
    inspections::registerViolationWindows();
    // Set inside the handler, so the test fails if the command returns without the expected form
    // having been opened.
    bool shown = false;
    messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<TForm_Add_VID_NAR*>(d);
        EXPECT_NE(f, nullptr);
        // An ASSERT can't be used here because it returns without a value, while this lambda must
        // return an int. The explicit return keeps a null form from being used below.
        if (!f)
            return int(QDialog::Rejected);
        shown = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Справочник нарушений"));
        EXPECT_EQ(f->logic().typNadzor(), 1);
        EXPECT_EQ(f->Label_kind->text(), QStringLiteral("Инструкции"));
        EXPECT_EQ(f->Label_class->text(), QStringLiteral("*  —  Не учитывать ФПО"));
        f->show();
        f->resize(1100, 760);
        QApplication::processEvents();
        EXPECT_TRUE(ui::saveScreenshot(f, env_->root() + QStringLiteral("/kestor_violation_reference.png")));
        f->BitBtn3Click();
        return f->result();
    });
    EXPECT_TRUE(runMainCommand(QStringLiteral("N6")));
    EXPECT_TRUE(shown);
    // The window worked with type 1, yet the global type must be 0 once the command has returned.
    EXPECT_EQ(Global.typ_nadzor, 0);
    // Removes the openers by class name so that they don't carry over into tests run later in the
    // same process.
    for (const char* c : {"Tact_meropr_form", "TForm_meropr_copy", "TForm_Add_VID_NAR"})
        unregisterWindowOpener(QString::fromLatin1(c));
}
