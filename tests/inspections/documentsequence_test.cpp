// The act and the prescription windows as an inspector goes through them: the
// items formed through "Сформировать" and counted into the card, the number
// typed, the window left through "Выход" and opened again. Every value must
// be in the window and in the database at each step.
#include "inspections/actsform.h"
#include "inspections/prescriptionsform.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/inspections/acts_fixture.h"
#include "tests/platform/ui/ui_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace acttest;
using inspections::DocumentWindow;

namespace {

class DocumentSequences : public DocumentsTest {
protected:
    // Types into a card's field and leaves it, as a user does.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        edit->del();
        typeText(edit, text);
        emit edit->editingFinished();
    }
    static void leave(DocumentWindow& w)
    {
        w.BitBtnExit->click();
        EXPECT_FALSE(w.isVisible()) << "the window did not close";
    }
};

struct Kind {
    const char* name;
    const char* table;
    std::function<int(int)> add;       // the document of an inspection, its count of items still empty
    std::function<void(int)> items;    // what the items editor writes
    std::function<std::unique_ptr<DocumentWindow>()> window;
};

TEST_F(DocumentSequences, TheFormedCountAndATypedNumberAreShownAndKeptThroughASecondSaveAndAReopen)
{
    const Kind kinds[] = {
        {"act", "OB_ACT", [this](int insp) { return addAct(insp, QDate(2014, 5, 12)); },
         [this](int doc) { addActItems(doc, 3); },
         [] { return std::unique_ptr<DocumentWindow>(new inspections::TACT_FORM); }},
        {"prescription", "OB_PREDP",
         [this](int insp) { return addPrescription(insp, {{QStringLiteral("KOL_M"), QVariant()}}); },
         [this](int doc) { addMeasures(doc, 3); },
         [] { return std::unique_ptr<DocumentWindow>(new inspections::TPREDP_form); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const int insp = addInspection({});
        const int doc = k.add(insp);
        auto stored = [&](const char* column) {
            return value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from ") +
                             QString::fromLatin1(k.table) + QStringLiteral(" where ID_RAION=:R and UNI=:U"),
                         {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), doc}});
        };
        auto open = [&] {
            openInspection(insp);
            Global.Tag = 5;
            Global.typ_nadzor = 1;
            auto w = k.window();
            w->show();
            EXPECT_TRUE(dm().ds(QString::fromLatin1(k.table)).locate(QStringLiteral("UNI"), doc));
            return w;
        };
        {
            auto w = open();
            editorRuns = [&] { k.items(doc); };
            w->BitBtnItems->click();
            EXPECT_EQ(w->DBEditKOL_M->text(), QStringLiteral("3")) << "the count taken from the items";
            EXPECT_EQ(w->DBGrid2->model()->rowCount(), 3);
            EXPECT_EQ(stored("KOL_M").toInt(), 3);

            // Another field changed and saved: the count stays.
            type(w->DBEditBLANC_NOM, QStringLiteral("15/1/7"));
            EXPECT_EQ(w->DBEditBLANC_NOM->text(), QStringLiteral("15/1/7"));
            EXPECT_EQ(w->DBEditKOL_M->text(), QStringLiteral("3"));
            leave(*w);
        }
        EXPECT_EQ(stored("KOL_M").toInt(), 3);
        EXPECT_EQ(stored("BLANC_NOM").toString(), QStringLiteral("15/1/7"));
        {
            auto w = open();
            EXPECT_EQ(w->DBEditKOL_M->text(), QStringLiteral("3"));
            EXPECT_EQ(w->DBEditBLANC_NOM->text(), QStringLiteral("15/1/7"));
            EXPECT_EQ(w->DBGrid2->model()->rowCount(), 3);
            // A second save of another field writes nothing old over them.
            type(w->DBEditBLANC_NOM, QStringLiteral("15/1/8"));
            leave(*w);
        }
        EXPECT_EQ(stored("KOL_M").toInt(), 3);
        EXPECT_EQ(stored("BLANC_NOM").toString(), QStringLiteral("15/1/8"));
        auto w = open();
        EXPECT_EQ(w->DBEditKOL_M->text(), QStringLiteral("3"));
        EXPECT_EQ(w->DBEditBLANC_NOM->text(), QStringLiteral("15/1/8"));
        leave(*w);
        EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
