// A save refused inside writes that belong together, as two inspectors on
// one database meet it: while the user reads why (a message, or the question
// whether to load what is stored), nothing of the refused work is held, and
// the other inspector saves the same rows at once.
#include "adminpractice/admcase.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/adminpractice/case_fixture.h"

#include <functional>
#include <optional>
#include <utility>

using namespace acttest;
using namespace adminpractice;

namespace {

const QString kInspectionGone =
    QStringLiteral("Проверку, к которой относится запись, удалил другой пользователь. Запись не сохранена.");

// While it is installed, another user's work runs once while the next
// message box is up; everything is said to and answered by the test's own
// scripted messages.
class ShownMeanwhile : public ui::Messages {
public:
    ShownMeanwhile(ui::Messages& inner, std::function<void()> meanwhile)
        : inner_(inner), meanwhile_(std::move(meanwhile)), previous_(ui::setMessages(this))
    {
    }
    ~ShownMeanwhile() override { ui::setMessages(previous_); }
    void show(ui::MessageKind kind, const QString& caption, const QString& text) override
    {
        inner_.show(kind, caption, text);
        if (meanwhile_)
            std::exchange(meanwhile_, {})();
    }
    bool question(const QString& text, const QString& caption, ui::Icon icon) override
    {
        return inner_.question(text, caption, icon);
    }
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& defaultText) override
    {
        return inner_.input(caption, prompt, defaultText);
    }
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override
    {
        return inner_.openFile(caption, dir, filter);
    }
    QString saveFile(const QString& caption, const QString& dir, const QString& filter) override
    {
        return inner_.saveFile(caption, dir, filter);
    }
    QString chooseFolder(const QString& caption, const QString& dir) override
    {
        return inner_.chooseFolder(caption, dir);
    }
    int exec(QDialog* dialog) override { return inner_.exec(dialog); }

private:
    ui::Messages& inner_;
    std::function<void()> meanwhile_;
    ui::Messages* previous_;
};

class UnitConflict : public CaseTest {
protected:
    // Another user's save of a row through a window of his own; false (with
    // the refusal) when it could not be stored.
    bool savedMeanwhile(const QString& table, const QVariantMap& key, const QVariantMap& values)
    {
        try {
            testing_support::savedElsewhere(dm(), table, key, values);
            return true;
        } catch (const db::Error& e) {
            refusedElsewhere = e.message();
            return false;
        }
    }
    // The INN of the school the cases are made on: the register's entry the party is filled from.
    QString schoolInn()
    {
        return value(QStringLiteral("select INN from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}})
            .toString()
            .trimmed();
    }
    QString refusedElsewhere;
};

// A case made on the inspection card whose inspection another user deleted:
// while "Проверку … удалил другой пользователь" is up, a colleague saves the
// object's card at once, and nothing of the case is stored.
TEST_F(UnitConflict, TheObjectIsFreeWhileTheUserReadsThatTheInspectionIsGone)
{
    const int insp = addInspection({});
    openInspection(insp);
    Global.Tag = 5;
    Global.ID_PR_OB = 1;
    AdmCaseLogic logic(dm());
    logic.create();
    testing_support::writtenElsewhere(
        dm(),
        {QStringLiteral("delete from OB_PROV_TO_OBJCT where ID_RAION=:R and UNI_PROVERKA=:U"),
         QStringLiteral("delete from PROV_OB where ID_RAION=:R and UNI=:U")},
        {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), insp}});
    messages().said.clear();
    const QString renamed = QStringLiteral("Школа (исправлено коллегой)");
    std::optional<bool> saved;
    {
        ShownMeanwhile meanwhile(messages(), [&] {
            saved = savedMeanwhile(QStringLiteral("OBJCT"),
                                   {{QStringLiteral("ID_RAION"), kOwn}, {QStringLiteral("COD_IDENT"), kSchool}},
                                   {{QStringLiteral("OBJCT_NAME"), renamed}});
        });
        EXPECT_THROW(logic.NEW_ZAP(), db::Abort);
    }
    EXPECT_EQ(warnings(), QStringList{kInspectionGone});
    ASSERT_TRUE(saved.has_value()) << "nothing was shown";
    EXPECT_TRUE(*saved) << refusedElsewhere.toStdString();
    EXPECT_EQ(testing_support::seenElsewhere(dm(),
                                             QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=:R and "
                                                            "COD_IDENT=:C"),
                                             {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}})
                  .toString(),
              renamed);
    // As before: the new case goes, nothing of it is stored.
    EXPECT_FALSE(logic.cases().editing());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMPR")), baseCases());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMDELO")), baseCompanions());
}

// The party's data copied into the case and its companion row together: the
// companion's INN was changed by another user meanwhile, and while the user
// is asked whether to load it, the case row the same work had written is
// free for the other user's save. Either answer keeps what it kept before.
TEST_F(UnitConflict, TheCaseIsFreeWhileTheUserIsAskedAboutItsCompanionRow)
{
    const QString inn = schoolInn();
    ASSERT_FALSE(inn.isEmpty());
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "load the stored row" : "keep the edit");
        const int uni = addCase({.nom = load ? 2 : 1});
        const QVariantMap caseKey{{QStringLiteral("ID_RAION"), kOwn}, {QStringLiteral("UNI"), uni}};
        auto logic = on(uni);
        ASSERT_TRUE(logic->companion().isOpen());
        const QString theirInn = QStringLiteral("7700000000");
        testing_support::savedElsewhere(dm(), QStringLiteral("OB_ADMDELO"), caseKey,
                                        {{QStringLiteral("INN"), theirInn}});
        messages().said.clear();
        answer({load});
        const QString theirName = QStringLiteral("ИП Сидоров");
        std::optional<bool> saved;
        messages().whileAsked = [&] {
            saved = savedMeanwhile(QStringLiteral("OB_ADMPR"), caseKey, {{QStringLiteral("FIO_NAK"), theirName}});
        };
        EXPECT_THROW(logic->ADMDELO_ORG(false), db::Abort);
        ASSERT_EQ(questions().size(), 1);
        EXPECT_TRUE(questions()[0].contains(QStringLiteral("Загрузить сохранённые значения записи?")))
            << questions()[0].toStdString();
        ASSERT_TRUE(saved.has_value());
        EXPECT_TRUE(*saved) << refusedElsewhere.toStdString();
        // Nothing of the refused work is stored; the other user's save is.
        EXPECT_EQ(caseValue(uni, "FIO_NAK").toString(), theirName);
        EXPECT_EQ(value(QStringLiteral("select INN from OB_ADMDELO where ID_RAION=:R and COD=:U"),
                        {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}})
                      .toString(),
                  theirInn);
        // Loading shows the stored row; keeping leaves the user's edit to save
        // again. Either way the case row written with it is edited again as typed.
        db::Dataset& d = logic->companion();
        EXPECT_EQ(d.editing(), !load);
        EXPECT_EQ(d.field(QStringLiteral("INN")).asString().trimmed(), load ? theirInn : inn);
        EXPECT_TRUE(logic->cases().editing());
        for (db::Dataset* x : {&d, &logic->cases()})
            if (x->editing())
                x->cancel();
    }
}

// The note typed into the case, then the party filled from the register
// while another user had changed the companion row's phone: the question
// names the companion row alone, and keeping one's edits keeps the note as
// well, still being edited. The user takes the colleague's phone, finishes
// the note, and closing the card stores both rows.
TEST_F(UnitConflict, KeepingOnesEditsKeepsTheCaseRowTypedBeforeTheCompanionWasRefused)
{
    const QString inn = schoolInn();
    ASSERT_FALSE(inn.isEmpty());
    exec(QStringLiteral("update OB_ORGANIZ set TEL_RUK='8(861)200-00-00' where INN=:I"), {{QStringLiteral("I"), inn}});
    const int uni = addCase({});
    const QVariantMap companionKey{{QStringLiteral("ID_RAION"), kOwn}, {QStringLiteral("COD"), uni}};
    const QString registerName = value(QStringLiteral("select NAME from OB_ORGANIZ where INN=:I"),
                                       {{QStringLiteral("I"), inn}})
                                     .toString()
                                     .trimmed();
    auto logic = on(uni);
    db::Dataset& c = logic->cases();
    db::Dataset& d = logic->companion();
    ASSERT_TRUE(d.isOpen());
    const QString note = QStringLiteral("Законный представитель явится в понедельник");
    c.edit();
    c.field(QStringLiteral("PRIM")) = note;
    const QString theirPhone = QStringLiteral("8(861)299-99-99");
    testing_support::savedElsewhere(dm(), QStringLiteral("OB_ADMDELO"), companionKey,
                                    {{QStringLiteral("TEL"), theirPhone}});
    messages().said.clear();
    answer({false}); // "Нет": keep my edits
    EXPECT_THROW(logic->ADMDELO_ORG(false), db::Abort);
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].contains(QStringLiteral("«") + d.fieldCaption(QStringLiteral("TEL")) +
                                        QStringLiteral("»")))
        << questions()[0].toStdString();
    EXPECT_TRUE(caseValue(uni, "PRIM").isNull()) << "nothing of the refused work is stored";

    // Both rows are still being edited as they were typed and filled.
    EXPECT_EQ(c.state(), db::DataSetState::Edit);
    EXPECT_EQ(c.field(QStringLiteral("PRIM")).asString(), note);
    EXPECT_EQ(c.field(QStringLiteral("FIO_NAK")).asString(), registerName);
    EXPECT_EQ(d.state(), db::DataSetState::Edit);
    EXPECT_EQ(d.field(QStringLiteral("INN")).asString().trimmed(), inn);

    c.field(QStringLiteral("PRIM")) = note + QStringLiteral(", с доверенностью");
    d.field(QStringLiteral("TEL")) = theirPhone;
    messages().said.clear();
    EXPECT_TRUE(logic->closeCard());
    EXPECT_TRUE(questions().isEmpty()) << questions().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(caseValue(uni, "PRIM").toString(), note + QStringLiteral(", с доверенностью"));
    EXPECT_EQ(caseValue(uni, "FIO_NAK").toString().trimmed(), registerName);
    EXPECT_EQ(testing_support::seenElsewhere(dm(),
                                             QStringLiteral("select INN || '/' || TEL from OB_ADMDELO where "
                                                            "ID_RAION=:ID_RAION and COD=:COD"),
                                             companionKey)
                  .toString(),
              inn + QStringLiteral("/") + theirPhone);
}

} // namespace
