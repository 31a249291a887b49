// The items window on a screen: the controls of each context, the opening
// through the dispatcher and what it looks like.
#include "inspections/violations.h"
#include "inspections/violationsform.h"
#include "inspections/violationswindows.h"
#include "platform/ui/binder.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/inspections/violationsfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace violtest;

// Writes documents and items with the fixture's helpers, opens the violation items window over
// them and reads its controls back. A test first positions the owner dataset on its document and
// sets Global.Tag, and only then lets the window be built, since the window takes its caption,
// number and visible controls from that state. Two tests build the window directly; the third goes
// through the dispatcher and works inside a dialog callback queued beforehand. The window openers
// are unregistered after each test.
class ViolationsFormTest : public ViolationsTest {
protected:
    void TearDown() override
    {
        // Openers are registered through free functions, not on the fixture, so they would outlast
        // the test that added them. They are dropped before the base class takes the environment
        // down.
        for (const char* c : {"Tact_meropr_form", "TForm_meropr_copy", "TForm_Add_VID_NAR"})
            unregisterWindowOpener(QString::fromLatin1(c));
        ViolationsTest::TearDown();
    }
};

TEST_F(ViolationsFormTest, ControlsFollowTheContext)
{
    addInspection(500, {kSchool});
    addAct(700, 500, kSchool);
    addPrescription(701, 500, kSchool);
    addCase(702, 500, kSchool);
    // One row per context: the tag, the owner table and document that go with it, and the expected
    // texts and visibility. The flag dates covers two controls, DBEdit_vip and BitBtn7; only the
    // prescription row expects them and the copy button BitBtn4.
    const struct {
        int tag;
        const char* owner;
        int uni;
        const char* caption;
        const char* number;
        bool responsible, dates, copyFromAct;
    } cases[] = {
        {20, "OB_ACT", 700, "Окно ввода нарушений акта", "Номер текущего акта : 700/А", true, false, false},
        {30, "OB_PREDP", 701, "Окно ввода нарушений предписания", "Номер текущего предписания : 701/1/1", false, true,
         true},
        {60, "OB_ADMPR", 702, "Окно ввода нарушений административного дела", "Номер текущего адм. дела : 702", false,
         false, false},
    };
    for (const auto& c : cases) {
        // Both the position and the tag must be in place before the constructor runs, because the
        // caption and number are checked straight after it with no further call.
        positionOwner(QLatin1String(c.owner), c.uni);
        Global.Tag = c.tag;
        Tact_meropr_form f;
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f.Label_nom->text(), QString::fromUtf8(c.number));
        // The window is never shown here, so isVisible() would be false for every child.
        // isVisibleTo(&f) tells whether the control would appear if the window were shown.
        EXPECT_EQ(f.DBEdit_otv->isVisibleTo(&f), c.responsible) << c.tag;
        EXPECT_EQ(f.DBEdit_vip->isVisibleTo(&f), c.dates) << c.tag;
        EXPECT_EQ(f.BitBtn7->isVisibleTo(&f), c.dates) << c.tag;
        EXPECT_EQ(f.BitBtn4->isVisibleTo(&f), c.copyFromAct) << c.tag;
        EXPECT_FALSE(f.BitBtn5->isVisibleTo(&f));
        EXPECT_FALSE(f.RadioGroup1->isVisibleTo(&f)); // one object
        EXPECT_EQ(f.TabControl1->count(), 11);
        // With no items the first tab has no count after its name; with four items the next test
        // expects "Все(4)".
        EXPECT_EQ(f.TabControl1->caption(0), QStringLiteral("Все"));
        // An empty list: the item controls are off.
        EXPECT_FALSE(f.BitBtn_Delete->isEnabled());
        EXPECT_FALSE(f.DBMemo1->isEnabled());
        f.BitBtn_CloseClick();
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
}

TEST_F(ViolationsFormTest, EditorOpensThroughTheDispatcherAndLooksFinished)
{
    inspections::registerViolationWindows();
    // Two objects on the inspection are what bring out the object filter, which the one-object
    // documents above leave hidden.
    addInspection(500, {kMall, kShop});
    addAct(700, 500, kMall);
    const struct {
        int kind;
        const char* naimen;
        const char* ref;
        int doc;
        const char* object;
    } items[] = {
        {10, "Запоры на дверях эвакуационных выходов не обеспечивают возможность их свободного открывания изнутри без "
             "ключа.",
         "п. 26 Правил противопожарного режима в РФ", 2, "4011007"},
        {11, "Загромождены мебелью и оборудованием эвакуационные пути и выходы (проходы, коридоры, лестничные площадки).",
         "п. 27 (подп. «б») Правил противопожарного режима в РФ", 2, "4011007"},
        {20, "Система автоматической пожарной сигнализации находится в неработоспособном состоянии.",
         "п. 54 Правил противопожарного режима в РФ", 2, "4021008"},
        {35, "Огнетушители не имеют порядковых номеров, нанесённых на корпус белой краской.",
         "п. 409 Правил противопожарного режима в РФ", 2, "0"},
    };
    int n = 0;
    for (const auto& i : items) {
        Item it;
        // The items are numbered 1 to 4 in table order. The first, of kind 10, is the one the
        // window is expected to open on, so the name, document and object texts checked below are
        // its own.
        it.num = ++n;
        it.kind = i.kind;
        it.naimen = QString::fromUtf8(i.naimen);
        it.fullNameDoc = QString::fromUtf8(i.ref);
        it.docCod = i.doc;
        it.object = QString::fromLatin1(i.object);
        addItem("ACT_NAR", 700, it);
    }
    positionOwner(QStringLiteral("OB_ACT"), 700);

    bool shown = false;
    // Queued before the window opens, since openWindow returns only after the dialog has been
    // answered. The callback returns the dialog's result. It uses EXPECT and an explicit return,
    // because a gtest ASSERT can't be used in a function that returns int.
    messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<Tact_meropr_form*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        shown = true;
        EXPECT_TRUE(f->RadioGroup1->isVisibleTo(f)); // two objects
        EXPECT_EQ(f->ComboBox1->count(), 2);
        EXPECT_EQ(f->DBLookupComboBox2->count(), 3); // "Общее" and the two objects
        EXPECT_EQ(f->TabControl1->caption(0), QStringLiteral("Все(4)"));
        EXPECT_EQ(f->DBEdit_name->text(), QStringLiteral("Эвакуационные выходы и двери на путях эвакуации"));
        EXPECT_EQ(f->DBLookupComboBox1->currentText(), QStringLiteral("ППР в РФ"));
        EXPECT_EQ(f->DBLookupComboBox2->currentText(), QStringLiteral("Торговый центр \"Солнечный\""));
        EXPECT_TRUE(f->BitBtn_Delete->isEnabled());
        // Filtering by the shop shows its one item.
        f->RadioObject->setChecked(true);
        f->RadioGroup1Click();
        f->ComboBox1->setCurrentIndex(1);
        f->ComboBox1Change();
        // Only item 3 belongs to 4021008. Item 4, with object "0", is not counted under the shop,
        // so the result is 1 and not 2.
        EXPECT_EQ(f->logic().items().recordCount(), 1);
        f->RadioAll->setChecked(true);
        f->RadioGroup1Click();
        EXPECT_EQ(f->logic().items().recordCount(), 4);
        f->show();
        f->resize(1240, 860);
        QApplication::processEvents();
        EXPECT_TRUE(ui::saveScreenshot(f, env_->root() + QStringLiteral("/kestor_violations_editor.png")));
        f->BitBtn_CloseClick();
        return f->result();
    });
    {
        GlobalContext keep;
        Global.Tag = 20;
        EXPECT_TRUE(openWindow(QStringLiteral("Tact_meropr_form")));
    }
    // Without this flag the test could pass with the callback never run, and none of its checks
    // made.
    EXPECT_TRUE(shown);
    // Afterwards the items of the act, ordered by number, for the acts window.
    db::Dataset& actItems = dm().ds(QStringLiteral("ACT_NAR"));
    EXPECT_EQ(actItems.recordCount(), 4);
    EXPECT_EQ(actItems.field(QStringLiteral("NUM_PP")).asInt(), 1);
}

TEST_F(ViolationsFormTest, PrescriptionWindowScreenshot)
{
    addInspection(500, {kKindergarten});
    addPrescription(701, 500, kKindergarten, 1, QDate(2025, 9, 1), QDate(2025, 9, 2));
    const char* texts[] = {"Обеспечить исправность системы оповещения и управления эвакуацией людей при пожаре.",
                           "Обеспечить дежурный персонал электрическими фонарями.",
                           "Провести повторный противопожарный инструктаж работников."};
    const int kinds[] = {21, 13, 2};
    for (int i = 0; i < 3; ++i) {
        Item it;
        it.num = i + 1;
        it.kind = kinds[i];
        it.naimen = QString::fromUtf8(texts[i]);
        it.object = kKindergarten;
        // Only the third item gets a completion date, 20 August 2025; the first two keep a null
        // one, so the window shows both kinds of row.
        it.dateVip = i == 2 ? QVariant(QDate(2025, 8, 20)) : QVariant();
        addItem("AGS_WORK", 701, it);
    }
    // Item has no field for the deadline, so it is set on the three rows afterwards, and before
    // the window reads them.
    exec("update AGS_WORK set SROK_VIP='2025-09-01' where PREDP=701");
    positionOwner(QStringLiteral("OB_PREDP"), 701);
    Global.Tag = 30;
    Tact_meropr_form f;
    f.show();
    f.resize(1240, 860);
    // Lets the pending show, resize and paint events run, so that the picture has the final
    // layout.
    QApplication::processEvents();
    // The window has been shown, so isVisible() can be used here. The date is stored as 2025-09-01
    // and must read day first, 01.09.2025.
    EXPECT_TRUE(f.DBEdit_srok->isVisible());
    EXPECT_EQ(f.DBEdit_srok->text(), QStringLiteral("01.09.2025"));
    EXPECT_TRUE(ui::saveScreenshot(&f, env_->root() + QStringLiteral("/kestor_violations_prescription.png")));
    f.BitBtn_CloseClick();
}
