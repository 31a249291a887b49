// The object-kind picker in its two modes over the demonstration kinds.
#include "objects/kindpicker.h"
#include "objects/objectidentity.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "tests/objects/objfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

using namespace objtest;
using objects::KindPickerLogic;
using objects::Tvib_objct;

namespace {

class KindPicker : public ObjectsTest {
protected:
    // Drives the picker shown through ui::messages().exec.
    int show(Tvib_objct& f, const std::function<void(Tvib_objct&)>& act)
    {
        messages().dialogs.push_back([act](QDialog* d) {
            auto* p = qobject_cast<Tvib_objct*>(d);
            if (!p)
                return int(QDialog::Rejected);
            act(*p);
            return p->result();
        });
        return ui::messages().exec(&f);
    }
    static int rowOfText(const KindPickerLogic& l, const QString& prefix)
    {
        for (size_t i = 0; i < l.items().size(); ++i)
            if (l.items()[i].text.startsWith(prefix))
                return int(i);
        return -1;
    }
};

TEST_F(KindPicker, ListsGroupHeadersAndKindsWithTheirPickIds)
{
    KindPickerLogic l(dm(), ObjectKinds{});
    const auto& items = l.items();
    ASSERT_FALSE(items.empty());
    // Group 1 has three kinds: a header, then its kinds with negative ids.
    const int header = rowOfText(l, QStringLiteral("1.Объекты промышленного назначения"));
    ASSERT_GE(header, 0);
    EXPECT_EQ(items[size_t(header)].id, 1000);
    EXPECT_TRUE(items[size_t(header)].bold());
    EXPECT_EQ(items[size_t(header) + 1].text.left(4), QStringLiteral("101."));
    EXPECT_EQ(items[size_t(header) + 1].id, -1101);
    EXPECT_FALSE(items[size_t(header) + 1].bold());
    // Group 13 has one kind: no header, a positive id.
    const int one = rowOfText(l, QStringLiteral("131."));
    ASSERT_GE(one, 0);
    EXPECT_EQ(items[size_t(one)].id, 13131);
    EXPECT_TRUE(items[size_t(one)].bold());
    EXPECT_EQ(rowOfText(l, QStringLiteral("13.")), -1);

    // A display group lists only its kind groups.
    l.setGroup(4); // trade: groups 4 and 5
    for (const objects::KindItem& it : l.items())
        EXPECT_TRUE(it.group() == 4 || it.group() == 5) << it.text.toStdString();
    EXPECT_EQ(l.items().size(), 2u + 3u + 2u);
}

TEST_F(KindPicker, SingleChoiceReturnsThePickIdAsTheModalResult)
{
    {
        Tvib_objct f;
        f.setTag(1);
        EXPECT_EQ(f.Pages->currentWidget(), f.ListBox1);
        EXPECT_FALSE(f.BitBtn3->isVisibleTo(&f));
        f.selectKind(172);
        EXPECT_EQ(show(f, [](Tvib_objct& p) { p.BitBtn1->click(); }), -9172);
    }
    {
        Tvib_objct f;
        f.setTag(1);
        f.selectKind(131); // a one-kind group, selectable too
        EXPECT_EQ(show(f, [](Tvib_objct& p) { p.apply(); }), 13131);
    }
    {
        Tvib_objct f;
        f.setTag(1);
        EXPECT_EQ(show(f, [](Tvib_objct& p) { p.BitBtn2->click(); }), objects::kPickCancelled);
    }
    {
        // Nothing chosen: "Применить" leaves the window open.
        Tvib_objct f;
        f.setTag(1);
        EXPECT_EQ(show(f, [](Tvib_objct& p) { p.apply(); }), 0);
    }
    {
        // A header: 1000 * group (the card ignores it).
        Tvib_objct f;
        f.setTag(1);
        f.ListBox1->setCurrentRow(rowOfText(f.logic(), QStringLiteral("9.")));
        EXPECT_EQ(show(f, [](Tvib_objct& p) { p.apply(); }), 9000);
    }
}

TEST_F(KindPicker, TickingAHeaderWritesOneTermPerKindOfItsGroup)
{
    Tvib_objct f;
    f.setTag(0);
    EXPECT_EQ(f.Pages->currentWidget(), f.CheckListBox1);
    const int header = rowOfText(f.logic(), QStringLiteral("1.Объекты"));
    show(f, [header](Tvib_objct& p) {
        p.toggle(header);
        p.BitBtn1->click();
    });
    EXPECT_EQ(ObjectKindFilter, (ObjectKinds{101, 102, 103}));
}

TEST_F(KindPicker, ApplyingWithNothingTickedClearsTheFilterAndCancelKeepsIt)
{
    ObjectKindFilter = ObjectKinds{101};
    {
        Tvib_objct f;
        show(f, [](Tvib_objct& p) { p.BitBtn2->click(); });
        EXPECT_EQ(ObjectKindFilter, ObjectKinds{101});
    }
    {
        Tvib_objct f;
        show(f, [](Tvib_objct& p) {
            p.BitBtn3->click(); // "Очистить"
            for (const objects::KindItem& it : p.logic().items())
                EXPECT_FALSE(it.checked);
            p.apply();
        });
        EXPECT_TRUE(ObjectKindFilter.isEmpty());
    }
}

TEST_F(KindPicker, TicksOfGroupsNotShownAreKept)
{
    Tvib_objct f;
    show(f, [](Tvib_objct& p) {
        p.setGroup(3); // industry and storage
        const int k101 = rowOfText(p.logic(), QStringLiteral("101."));
        p.toggle(k101);
        p.setGroup(4); // trade
        EXPECT_EQ(rowOfText(p.logic(), QStringLiteral("101.")), -1);
        p.toggle(rowOfText(p.logic(), QStringLiteral("401.")));
        p.setGroup(3);
        EXPECT_TRUE(p.logic().items()[size_t(rowOfText(p.logic(), QStringLiteral("101.")))].checked);
        p.setGroup(4);
        p.apply();
    });
    EXPECT_EQ(ObjectKindFilter, (ObjectKinds{101, 401}));
}

TEST_F(KindPicker, TheFilterTicksItsKindsAndAFullGroupTicksItsHeader)
{
    ObjectKindFilter = ObjectKinds{651, 652, 101};
    Tvib_objct f;
    const KindPickerLogic& l = f.logic();
    const int header65 = rowOfText(l, QStringLiteral("65."));
    const int header1 = rowOfText(l, QStringLiteral("1.Объекты"));
    ASSERT_GE(header65, 0);
    EXPECT_TRUE(l.items()[size_t(header65)].checked); // every kind of the group
    EXPECT_FALSE(l.items()[size_t(header1)].checked); // one of three
    EXPECT_TRUE(l.items()[size_t(rowOfText(l, QStringLiteral("101.")))].checked);
    EXPECT_EQ(f.CheckListBox1->item(header65)->checkState(), Qt::Checked);

    // Unticking one kind unticks the header; ticking it again ticks it.
    f.toggle(rowOfText(l, QStringLiteral("652.")));
    EXPECT_FALSE(l.items()[size_t(header65)].checked);
    EXPECT_EQ(f.CheckListBox1->item(header65)->checkState(), Qt::Unchecked);
    f.toggle(rowOfText(l, QStringLiteral("652.")));
    EXPECT_TRUE(l.items()[size_t(header65)].checked);
}

TEST_F(KindPicker, SearchSelectsTheFirstRowContainingTheTextInAnyCase)
{
    Tvib_objct f;
    f.setTag(1);
    f.Edit1->setText(QStringLiteral("гостиниц"));
    const int row = rowOfText(f.logic(), QStringLiteral("270."));
    EXPECT_EQ(f.ListBox1->currentRow(), row);
    EXPECT_EQ(f.CheckListBox1->currentRow(), row);
    EXPECT_EQ(f.logic().find(QStringLiteral("ГОСТИНИЦ")), row);
    EXPECT_EQ(f.logic().find(QStringLiteral("нет такого")), -1);
    // A quote or a percent sign is only text.
    EXPECT_EQ(f.logic().find(QStringLiteral("'%")), -1);
}

TEST_F(KindPicker, Screenshots)
{
    {
        Tvib_objct f;
        f.setTag(0);
        f.show();
        f.toggle(rowOfText(f.logic(), QStringLiteral("9.")));
        f.Edit1->setText(QStringLiteral("школ"));
        EXPECT_TRUE(ui::saveScreenshot(&f, env_->root() + QStringLiteral("/kestor_kind_picker_multi.png")));
        f.hide();
    }
    {
        Tvib_objct f;
        f.setTag(1);
        f.show();
        f.setGroup(1);
        f.selectKind(230);
        EXPECT_TRUE(ui::saveScreenshot(&f, env_->root() + QStringLiteral("/kestor_kind_picker_single.png")));
        f.hide();
    }
}

} // namespace
