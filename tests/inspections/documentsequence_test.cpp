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
#include "tests/support/appenv.h"

#include <QLineEdit>
#include <QPlainTextEdit>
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
    // The window of an inspection's documents (as the inspection card opens
    // it), standing on the document.
    std::unique_ptr<DocumentWindow> openOn(int inspection, const char* table, int doc,
                                           const std::function<std::unique_ptr<DocumentWindow>()>& make)
    {
        openInspection(inspection);
        Global.Tag = 5;
        Global.typ_nadzor = 1;
        auto w = make();
        w->show();
        EXPECT_TRUE(dm().ds(QString::fromLatin1(table)).locate(QStringLiteral("UNI"), doc));
        return w;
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
        auto open = [&] { return openOn(insp, k.table, doc, k.window); };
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

// Two inspectors on one document, the other one through a workstation of his
// own: different fields are both kept; the same field refuses the second
// save, named by its caption, and the window stays open with the edit.
TEST_F(DocumentSequences, TwoUsersKeepTheirOwnFieldsAndOnlyAFieldBothChangedIsRefused)
{
    struct TwoUsers {
        const char* name;
        const char* table;
        const char* numberCaption;
        std::function<int(int)> add;
        std::function<std::unique_ptr<DocumentWindow>()> window;
    };
    const TwoUsers kinds[] = {
        {"act", "OB_ACT", "№ акта", [this](int insp) { return addAct(insp, QDate(2014, 5, 12), 3); },
         [] { return std::unique_ptr<DocumentWindow>(new inspections::TACT_FORM); }},
        {"prescription", "OB_PREDP", "№ предписания", [this](int insp) { return addPrescription(insp, {{QStringLiteral("KOL_M"), 0}}); },
         [] { return std::unique_ptr<DocumentWindow>(new inspections::TPREDP_form); }},
    };
    for (const TwoUsers& k : kinds) {
        SCOPED_TRACE(k.name);
        const int insp = addInspection({});
        const int doc = k.add(insp);
        const QString table = QString::fromLatin1(k.table);
        const QVariantMap key{{QStringLiteral("ID_RAION"), kOwn}, {QStringLiteral("UNI"), doc}};
        auto stored = [&](const char* column) {
            return testing_support::seenElsewhere(dm(),
                                                  QStringLiteral("select ") + QLatin1String(column) +
                                                      QStringLiteral(" from ") + table +
                                                      QStringLiteral(" where ID_RAION=:R and UNI=:U"),
                                                  {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), doc}})
                .toString();
        };
        auto open = [&] { return openOn(insp, k.table, doc, k.window); };
        {
            auto w = open();
            testing_support::savedElsewhere(dm(), table, key, {{QStringLiteral("PRIM"), QStringLiteral("от коллеги")}});
            type(w->DBEditBLANC_NOM, QStringLiteral("15/1/9"));
            leave(*w);
            EXPECT_TRUE(questions().isEmpty()) << questions().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(stored("BLANC_NOM"), QStringLiteral("15/1/9"));
        EXPECT_EQ(stored("PRIM"), QStringLiteral("от коллеги"));

        auto w = open();
        EXPECT_EQ(w->DBMemoPRIM->toPlainText(), QStringLiteral("от коллеги"));
        testing_support::savedElsewhere(dm(), table, key, {{QStringLiteral("BLANC_NOM"), QStringLiteral("15/1/10")}});
        type(w->DBEditBLANC_NOM, QStringLiteral("15/1/11"));
        answer({false});
        w->BitBtnExit->click();
        ASSERT_EQ(questions().size(), 1);
        EXPECT_TRUE(questions()[0].contains(QStringLiteral("«") + QString::fromUtf8(k.numberCaption) +
                                            QStringLiteral("»")))
            << questions()[0].toStdString();
        EXPECT_TRUE(w->isVisible()) << "the window stays open with the edit";
        EXPECT_EQ(w->DBEditBLANC_NOM->text(), QStringLiteral("15/1/11"));
        EXPECT_EQ(stored("BLANC_NOM"), QStringLiteral("15/1/10"));
        answer({true}); // the stored document is shown, and left
        w->BitBtnExit->click();
        EXPECT_EQ(w->DBEditBLANC_NOM->text(), QStringLiteral("15/1/10"));
        leave(*w);
        EXPECT_EQ(stored("BLANC_NOM"), QStringLiteral("15/1/10"));
        EXPECT_EQ(stored("PRIM"), QStringLiteral("от коллеги"));
        messages().said.clear();
    }
}

} // namespace
