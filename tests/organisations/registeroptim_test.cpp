// The register optimisation: its four steps over a department's organisations
// and the window that runs them on a worker.
#include "organisations/registeroptim.h"
#include "organisations/registeroptimform.h"
#include "platform/db/dataset.h"
#include "platform/ui/screenshot.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "tests/support/appenv.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using organisations::OptimOptions;
using organisations::RegisterOptimisation;
using testing_support::AppEnv;

namespace {

// The SQL texts in the tests spell 123001 and 123002 out as literals, so these two constants must
// keep the same values for the inserted users and the organisations to meet.
constexpr int kOwn = AppEnv::kDemoRaion; // 123001
constexpr int kOther = 123002;

// Each test gets a fresh environment and data module. Rows are planted with org(), one step or a
// whole run is made, and the outcome is read back with has(), type() or env.value().
class Optim : public ::testing::Test {
protected:
    Optim() : dm(env.startDataModule()) {}

    // Inserts one organisation. Keys of more serve both as column names and as placeholder names;
    // a null QVariant stores NULL. The map is taken by value because the four fixed binds are
    // added to it.
    void org(int raion, int cod, const QVariant& name, const QVariant& inn, QVariantMap more = {})
    {
        more.insert(QStringLiteral("r"), raion);
        more.insert(QStringLiteral("c"), cod);
        more.insert(QStringLiteral("n"), name);
        more.insert(QStringLiteral("i"), inn);
        QStringList cols{QStringLiteral("ID_RAION"), QStringLiteral("COD"), QStringLiteral("NAME"), QStringLiteral("INN")};
        QStringList vals{QStringLiteral(":r"), QStringLiteral(":c"), QStringLiteral(":n"), QStringLiteral(":i")};
        // One-letter keys are the fixed binds already listed above, so they are skipped; an extra
        // column therefore needs a name longer than one letter. Columns and placeholders are
        // appended in the same pass and stay aligned.
        for (auto it = more.begin(); it != more.end(); ++it)
            if (it.key().size() > 1) {
                cols << it.key();
                vals << QLatin1Char(':') + it.key();
            }
        dm.execWrite(QStringLiteral("insert into OB_ORGANIZ (") + cols.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                         vals.join(QLatin1Char(',')) + QLatin1Char(')'),
                     more);
    }
    bool has(int raion, int cod)
    {
        return env.value(QStringLiteral("select count(*) from OB_ORGANIZ where ID_RAION = :r and COD = :c"),
                         {{"r", raion}, {"c", cod}})
                   .toInt() == 1;
    }
    QVariant type(int raion, int cod)
    {
        return env.value(QStringLiteral("select VID_ORGANIZ1 from OB_ORGANIZ where ID_RAION = :r and COD = :c"),
                         {{"r", raion}, {"c", cod}});
    }
    // Builds the optimisation without starting it; the caller still has to call run() on the
    // result. It connects with the parameters of the main database rather than sharing its
    // connection.
    RegisterOptimisation run(QList<int> depts = {kOwn}) { return RegisterOptimisation(dm.IBDatabase_main.params(), depts); }
    // Steps are numbered from 1 in the order of the sections below; step() uses the value just to
    // pick the flag to switch on.
    enum Step { Unused = 1, Base, Excluded, Types };
    // Runs one step on an attachment of its own; the summary.
    QString step(Step which, QStringList* log = nullptr)
    {
        organisations::OptimDisplay d;
        // The callback is set only when a list is given. It keeps the bare pointer, so the list
        // must outlive the run.
        if (log)
            d.log = [log](const QString& t) { *log << t; };
        RegisterOptimisation r(dm.IBDatabase_main.params(), {kOwn}, d);
        OptimOptions o;
        // All four flags are assigned, so exactly one step is on whatever the defaults of
        // OptimOptions are.
        o.unused = which == Unused;
        o.base = which == Base;
        o.excluded = which == Excluded;
        o.types = which == Types;
        r.run(o);
        return r.summary();
    }

    AppEnv env;
    TDataModule1& dm;
};

// ---------------------------------------------------------------- step 1

TEST_F(Optim, UnusedOrganisationsGoWhateverNamesThemKeepsThem)
{
    // The table name doubles as the organisation's name and as the label of a failed expectation.
    struct Use {
        const char* table;
        const char* insert; // :i the INN
    };
    // One user row for each table that can hold an organisation back. The INN column is not the
    // same everywhere: SR_PPA has INN_SERVICING and OB_KONSULT has ORG_INN. The OBJCT row belongs
    // to 123002, so a use in another department also keeps an organisation of 123001.
    const Use uses[] = {
        {"OBJCT", "insert into OBJCT (ID_RAION, OBJCT_COD, INN) values (123002, 990001, :i)"},
        {"OB_NOR", "insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, INN) values (123001, 990002, 1, :i)"},
        {"SR_PPA", "insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_SERVICING) values (123001, 990003, '9990003', :i)"},
        {"OB_OBUH", "insert into OB_OBUH (ID_RAION, UNI, INN) values (123001, 990004, :i)"},
        {"OB_ADMDELO", "insert into OB_ADMDELO (ID_RAION, UNI, INN) values (123001, 990005, :i)"},
        {"OB_KONSULT", "insert into OB_KONSULT (ID_RAION, UNI, ORG_INN) values (123001, 990006, :i)"},
        {"OB_TERRITORY", "insert into OB_TERRITORY (ID_RAION, UNI, INN) values (123001, 990007, :i)"},
        {"AGS_VEDOMSTVO", "insert into AGS_VEDOMSTVO (ID_RAION, UNI, INN) values (123001, 990008, :i)"},
    };
    int cod = 990100;
    for (const Use& u : uses) {
        // The INN is built from the code, 990100 giving 77990100, so each organisation is named by
        // its own table alone and a table the step overlooks shows up as one missing row.
        const QString inn = QStringLiteral("77%1").arg(cod);
        org(kOwn, cod, QString::fromLatin1(u.table), inn);
        dm.execWrite(QString::fromLatin1(u.insert), {{"i", inn}});
        ++cod;
    }
    org(kOwn, 990200, QStringLiteral("Никем не названа"), QStringLiteral("7700000001"));
    // Without an INN no other row can name it, so it counts as unused and goes.
    org(kOwn, 990201, QStringLiteral("Без ИНН"), QVariant());
    org(kOwn, 990202, QVariant(), QStringLiteral("7700000002")); // no name: stays
    org(kOther, 990203, QStringLiteral("Чужая, никем не названа"), QStringLiteral("7700000003"));
    // Firebird adds a row to RDB$FORMATS when a table's structure is altered. An unchanged count
    // shows that the step did its work without adding or dropping columns of OB_ORGANIZ, not even
    // temporarily.
    const auto formats = [&] {
        return env.value(QStringLiteral("select count(*) from RDB$FORMATS f join RDB$RELATIONS r "
                                        "on r.RDB$RELATION_ID = f.RDB$RELATION_ID where r.RDB$RELATION_NAME = 'OB_ORGANIZ'"))
            .toInt();
    };
    const int before = formats();

    const QString s = step(Unused);

    // The codes restart at the same value and the array is walked in the same order, so each has()
    // meets the organisation planted for that table.
    cod = 990100;
    for (const Use& u : uses)
        EXPECT_TRUE(has(kOwn, cod++)) << u.table;
    EXPECT_FALSE(has(kOwn, 990200));
    EXPECT_FALSE(has(kOwn, 990201));
    EXPECT_TRUE(has(kOwn, 990202));
    EXPECT_TRUE(has(kOther, 990203));
    // The row 0/0 is the shared "no organisation" entry and belongs to no department being
    // cleaned.
    EXPECT_TRUE(has(0, 0));
    EXPECT_EQ(formats(), before);
    EXPECT_FALSE(dm.IBDatabase_main.hasColumn(QStringLiteral("OB_ORGANIZ"), QStringLiteral("DEL_NOT_US")));
    EXPECT_EQ(s, QStringLiteral("\rУдаление ЮЛ/ИП не зарегистрированных в реестре ЭКНД - ЗАКОНЧЕНО\r"));
}

// ---------------------------------------------------------------- step 2

TEST_F(Optim, BaseOptimisationKeepsTheLatestRowOfAnInnPerDepartment)
{
    const QDate d(2020, 5, 1);
    // Three rows share one INN, dated 1 May, 2 May and not at all. The row of 2 May survives, and
    // a missing date ranks below a real one.
    org(kOwn, 990301, QStringLiteral("Старая"), QStringLiteral("7711111111"), {{"DATE_INPUT_ABOUT_SOST", d}});
    org(kOwn, 990302, QStringLiteral("Новая"), QStringLiteral("7711111111"), {{"DATE_INPUT_ABOUT_SOST", d.addDays(1)}});
    org(kOwn, 990303, QStringLiteral("Без даты"), QStringLiteral("7711111111"));
    // Another department's copies are not ours to judge, even a later one.
    org(kOther, 990304, QStringLiteral("Чужая позже"), QStringLiteral("7711111111"), {{"DATE_INPUT_ABOUT_SOST", d.addYears(1)}});
    // Two equal rows of a department outside the list: both must remain, so duplicates are judged
    // strictly within the departments passed in.
    org(kOther, 990305, QStringLiteral("Чужой дубль"), QStringLiteral("7722222222"));
    org(kOther, 990306, QStringLiteral("Чужой дубль"), QStringLiteral("7722222222"));
    // A tie keeps the highest code.
    org(kOwn, 990307, QStringLiteral("Равная 1"), QStringLiteral("7733333333"), {{"DATE_INPUT_ABOUT_SOST", d}});
    org(kOwn, 990308, QStringLiteral("Равная 2"), QStringLiteral("7733333333"), {{"DATE_INPUT_ABOUT_SOST", d}});
    // Empty rows: neither INN nor name go; a name without INN stays.
    org(kOwn, 990309, QVariant(), QVariant());
    // Spaces and an empty string count as empty just as NULL does.
    org(kOwn, 990310, QStringLiteral("  "), QStringLiteral(""));
    org(kOwn, 990311, QStringLiteral("Только имя"), QVariant());
    org(kOther, 990312, QVariant(), QVariant());
    // Spoils the base row so that the step has something to restore; its name is left alone.
    dm.execWrite(QStringLiteral("update OB_ORGANIZ set INN = '1', SOST = 'x', OKVAD = '1.1' where ID_RAION = 0 and COD = 0"));

    const QString s = step(Base);

    EXPECT_FALSE(has(kOwn, 990301));
    EXPECT_TRUE(has(kOwn, 990302));
    EXPECT_FALSE(has(kOwn, 990303));
    EXPECT_TRUE(has(kOther, 990304));
    EXPECT_TRUE(has(kOther, 990305));
    EXPECT_TRUE(has(kOther, 990306));
    EXPECT_FALSE(has(kOwn, 990307));
    EXPECT_TRUE(has(kOwn, 990308));
    EXPECT_FALSE(has(kOwn, 990309));
    EXPECT_FALSE(has(kOwn, 990310));
    EXPECT_TRUE(has(kOwn, 990311));
    EXPECT_TRUE(has(kOther, 990312));
    // Concatenating NULL yields NULL in SQL, so coalesce marks each cleared column with a dash.
    // The expected text thus means that INN, SOST and OKVAD were reset to NULL while the name
    // stands.
    EXPECT_EQ(env.value(QStringLiteral("select coalesce(INN, '-') || '|' || coalesce(SOST, '-') || '|' || coalesce(OKVAD, '-') "
                                       "|| '|' || NAME from OB_ORGANIZ where ID_RAION = 0 and COD = 0"))
                  .toString(),
              QStringLiteral("-|-|-|нет организации"));
    // The three counted rows are the duplicates 990301, 990303 and 990307. The empty rows 990309
    // and 990310 are deleted too but are not part of this number.
    EXPECT_TRUE(s.contains(QStringLiteral("БАЗОВАЯ ОПТИМИЗАЦИЯ ПРОШЛА УСПЕШНО!\r   кол-во удаленных записей: 3\r")))
        << s.toStdString();
}

// The step must cope with a base row that is absent, not merely with a spoiled one: it inserts 0/0
// again under the standard name.
TEST_F(Optim, BaseOptimisationRecreatesAMissingBaseRow)
{
    dm.execWrite(QStringLiteral("delete from OB_ORGANIZ where ID_RAION = 0 and COD = 0"));
    step(Base);
    EXPECT_EQ(env.value(QStringLiteral("select NAME from OB_ORGANIZ where ID_RAION = 0 and COD = 0")).toString(),
              organisations::kNoOrganisation);
}

// ---------------------------------------------------------------- step 3

TEST_F(Optim, ExcludedOrganisationsOlderThanThreeYearsGoUnlessSomethingNamesThem)
{
    // The cut-off is a date, whatever the machine's date format.
    const QLocale keep;
    // The default locale is process-wide. American dates put the month first, so a cut-off passed
    // through locale-formatted text would be likely to go wrong here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate today = QDate::currentDate();
    // One month either side of the three-year limit: 37 months is past it, 35 months is still
    // within it.
    const QDate old = today.addMonths(-37), young = today.addMonths(-35);
    struct Case {
        int cod;
        const char* sost;
        int vid;
        QDate date;
        int raion;
        const char* usedBy; // an insert naming :i, or nullptr
        bool stays;
    };
    // The status is matched apart from case and together with VID: "исключен" counts with 4 but
    // not with 6, where "прекратило" is the wording that counts. The remaining rows each miss one
    // condition: too recent, still named by another table, another department, or still active.
    const Case cases[] = {
        {990401, "Исключен из ЕГРЮЛ", 4, old, kOwn, nullptr, false},
        {990402, "исключен из ЕГРЮЛ", 4, young, kOwn, nullptr, true},
        {990403, "ИСКЛЮЧЕН", 4, old, kOwn, "insert into OBJCT (ID_RAION, OBJCT_COD, INN) values (123001, 990403, :i)", true},
        {990404, "исключен", 4, old, kOwn, "insert into OB_KONSULT (ID_RAION, UNI, ORG_INN) values (123001, 990404, :i)", true},
        {990405, "Деятельность прекратило", 6, old, kOwn, nullptr, false},
        {990406, "исключен", 6, old, kOwn, nullptr, true},
        {990407, "исключен", 4, old, kOther, nullptr, true},
        {990408, "действующее", 4, old, kOwn, nullptr, true},
    };
    for (const Case& c : cases) {
        const QString inn = QStringLiteral("78%1").arg(c.cod);
        org(c.raion, c.cod, QStringLiteral("Организация"), inn,
            {{"SOST", QString::fromUtf8(c.sost)}, {"VID", c.vid}, {"DATE_INPUT_ABOUT_SOST", c.date}});
        if (c.usedBy)
            dm.execWrite(QString::fromUtf8(c.usedBy), {{"i", inn}});
    }

    RegisterOptimisation r = run();
    {
        // The base step is switched off because the summary is compared as a whole and that step
        // would add its own lines.
        OptimOptions o;
        o.base = false;
        o.excluded = true;
        r.run(o);
    }
    // Put back as soon as the run is over, since later tests in the process share the default
    // locale.
    QLocale::setDefault(keep);

    // Of the eight rows four count as excluded: 990401, 990403, 990404 and 990405. The first and
    // last are deleted, the middle two are held by their users, which gives the 4, 2 and 2 of the
    // summary. 990402 is too recent to be counted at all.
    for (const Case& c : cases)
        EXPECT_EQ(has(c.raion, c.cod), c.stays) << c.cod;
    // Demonstration organisations are neither excluded nor old: only the fixture's count.
    EXPECT_EQ(r.summary(), QStringLiteral("УДАЛЕНИЕ ИСКЛЮЧЕННЫХ ЮЛ/ИП ПРОВЕДЕНО!\r"
                                          "   кол-во исключенных ЮЛ/ИП: 4\r"
                                          "             из них удалено: 2\r"
                                          "             имеют объекты: 2\r\r"));
    // 29 February has no counterpart in 2021, so going back three years lands on the 28th and not
    // on 1 March.
    EXPECT_EQ(RegisterOptimisation::excludedCutOff(QDate(2024, 2, 29)), QDate(2021, 2, 28));
}

// ---------------------------------------------------------------- step 4

TEST_F(Optim, TypesComeFromTheActivityCodeElseItsWordingExactlyApartFromCase)
{
    // Adds one activity to the classifier; tip is the organisation type that a match hands over.
    const auto okved = [&](int id, const QString& cod, const QString& name, int tip) {
        dm.execWrite(QStringLiteral("insert into OKVED (ID, COD, NAME, COD_TIP) values (:id, :c, :n, :t)"),
                     {{"id", id}, {"c", cod}, {"n", name}, {"t", tip}});
    };
    okved(990501, QStringLiteral("99.91"), QStringLiteral("Испытания"), 31);
    okved(990502, QStringLiteral("99.92"), QStringLiteral("Торговля оптовая"), 32);
    okved(990503, QStringLiteral("99.93"), QStringLiteral("Услуги 100% д'оптом"), 33);
    // Differs from the row before by one character, where that one has the percent sign. If an
    // organisation's wording were used as a LIKE pattern, "100%" would match both rows.
    okved(990504, QStringLiteral("99.94"), QStringLiteral("Услуги 1005 д'оптом"), 34);
    okved(990505, QStringLiteral("99.95"), QStringLiteral("Нулевой тип"), 0);
    struct Case {
        int cod;
        int raion;
        const char* okvad;
        const char* activity;
        QVariant manual;
        QVariant want;
    };
    // An empty code is treated like NULL and lets the wording decide, as 990602 shows, while a
    // code that is filled in but unknown does not. In 990601 the wording alone would have given
    // 32.
    const Case cases[] = {
        {990601, kOwn, "99.91", "Торговля оптовая", {}, 31},        // the code wins
        {990602, kOwn, "", "ТОРГОВЛЯ ОПТОВАЯ", {}, 32},              // wording apart from case
        {990603, kOwn, nullptr, "услуги 100% Д'ОПТОМ", {}, 33},      // quote and percent taken literally
        {990604, kOwn, nullptr, "Услуги 10_% д'оптом", {}, {}},      // no pattern matching
        {990605, kOwn, "99.95", nullptr, {}, {}},                     // type 0 sets nothing
        {990606, kOwn, "99.92", nullptr, 7, 7},                       // a type set by hand stays
        {990607, kOther, "99.91", nullptr, {}, {}},                   // not ours
        {990608, kOwn, "00.00", "Торговля оптовая", {}, {}},          // an unknown code: no fall-back
    };
    // A null pointer is bound as NULL and an empty literal as empty text, so both forms of a
    // missing code reach the step.
    for (const Case& c : cases)
        org(c.raion, c.cod, QStringLiteral("Организация"), QStringLiteral("79%1").arg(c.cod),
            {{"OKVAD", c.okvad ? QVariant(QString::fromUtf8(c.okvad)) : QVariant()},
             {"MAIN_VID_DEYAT", c.activity ? QVariant(QString::fromUtf8(c.activity)) : QVariant()},
             {"VID_ORGANIZ1", c.manual}});

    const QString s = step(Types);

    // A null type converts to 0, so an empty want accepts either NULL or 0.
    for (const Case& c : cases)
        EXPECT_EQ(type(c.raion, c.cod).toInt(), c.want.toInt()) << c.cod;
    // Only the start is compared, leaving the number of changed rows open.
    EXPECT_TRUE(s.startsWith(QStringLiteral("ОПРЕДЕЛЕНИЕ ТИПОВ ОРГАНИЗАЦИЙ ЗАКОНЧЕНО!\r   изменено записей: ")));
}

TEST_F(Optim, ARowThatRefusesItsTypeIsLoggedAndTheOthersAreTyped)
{
    dm.execWrite(QStringLiteral("insert into OKVED (ID, COD, NAME, COD_TIP) values (990701, '99.81', 'x', 41)"));
    env.execRaw(QStringLiteral("create exception OPTIM_TEST_REFUSED 'refused'"));
    // The trigger fires on update and not on insert, so org() can still plant 990702; the refusal
    // comes when the step writes the type.
    env.execRaw(QStringLiteral("create trigger OPTIM_TEST_BU for OB_ORGANIZ before update as begin "
                               "if (new.COD = 990702) then exception OPTIM_TEST_REFUSED; end"));
    org(kOwn, 990702, QStringLiteral("Отказ"), QStringLiteral("7990702000"), {{"OKVAD", QStringLiteral("99.81")}});
    org(kOwn, 990703, QStringLiteral("Тип"), QStringLiteral("7990703000"), {{"OKVAD", QStringLiteral("99.81")}});
    QStringList log;
    const QString s = step(Types, &log);
    EXPECT_TRUE(type(kOwn, 990702).isNull());
    EXPECT_EQ(type(kOwn, 990703).toInt(), 41);
    // The log line carries the INN of the refused row, and exactly one line matches it. The error
    // is confined to that row, so 990703 still gets type 41.
    EXPECT_TRUE(log.filter(QStringLiteral(" - 7990702000err:[")).size() == 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("   изменено записей: ")));
}

// ---------------------------------------------------------------- the run and its window

TEST_F(Optim, NoOptionTickedDoesNothing)
{
    // A row with neither name nor INN is what the base step would delete, so its survival shows
    // that nothing ran.
    org(kOwn, 990801, QVariant(), QVariant());
    RegisterOptimisation r = run();
    OptimOptions o;
    // Base is the one option on by default, hence the one to switch off here.
    o.base = false;
    r.run(o);
    EXPECT_TRUE(r.summary().isEmpty());
    EXPECT_TRUE(has(kOwn, 990801));
}

TEST_F(Optim, AFailedAttachmentEndsTheRunWithItsSummaryLine)
{
    // The parameters are a local copy, so pointing them at a file that does not exist leaves the
    // data module's own connection alone.
    db::ConnectParams p = dm.IBDatabase_main.params();
    p.path = env.root() + QStringLiteral("/missing.gdb");
    RegisterOptimisation r(p, {kOwn});
    r.run(OptimOptions());
    // run() does not throw on a failed connection; the failure is reported through the summary,
    // with no text from any step.
    EXPECT_EQ(r.summary(), QStringLiteral("Ошибка соединения\r"));
}

TEST_F(Optim, AnInspectorWithoutAdministratorRightsRunsNothing)
{
    org(kOwn, 990901, QVariant(), QVariant());
    TfrmOptim f(dm.IBDatabase_main.params(), {kOwn});
    // The answer to the password prompt is queued before the click, because click() runs the
    // button's handler before it returns.
    env.messages().dialogs.push_back(AppEnv::typePassword(AppEnv::kInspectorPassword));
    f.Button1->click();
    EXPECT_FALSE(f.logic().running());
    EXPECT_TRUE(f.Button1->isEnabled());
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Spravka).contains(organisations::kNoRights));
    EXPECT_TRUE(has(kOwn, 990901));
}

TEST_F(Optim, TheWindowRunsOnAWorkerRefusesToCloseMeanwhileAndShowsTheSummary)
{
    org(kOwn, 991001, QVariant(), QVariant());
    // The register window's dataset stays open on the reading transaction.
    db::Dataset& fio = dm.FIO();
    const bool fioOpen = fio.isOpen();
    TfrmOptim f(dm.IBDatabase_main.params(), {kOwn});
    f.show();
    EXPECT_TRUE(f.CheckBox2->isChecked());
    EXPECT_FALSE(f.CheckBox1->isChecked());
    // Adds the third step to the base step ticked by default, so the summary must join the texts
    // of two steps.
    f.CheckBox3->setChecked(true);
    // Connected before the click so that the signal cannot be missed.
    QSignalSpy finished(&f.logic(), &organisations::OptimWindowLogic::finished);
    env.messages().dialogs.push_back(AppEnv::typePassword(AppEnv::kAdminPassword));
    f.Button1->click();
    ASSERT_TRUE(f.logic().running());
    EXPECT_FALSE(f.Button1->isEnabled());
    // The worker's end reaches the window through its event queue: not yet.
    f.reject();
    EXPECT_TRUE(f.isVisible());
    // The refusal to close is the first warning; the summary will follow it as warnings[1].
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Warning), QStringList{organisations::kWaitForOptimisation});
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        EXPECT_TRUE(ui::saveScreenshot(&f, QDir(shots).filePath(QStringLiteral("register_optimisation_running.png"))));
    }

    // Waiting runs the event loop, which lets the worker's queued end reach the window. The limit
    // is 60 seconds.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.Button1->isEnabled());
    EXPECT_FALSE(has(kOwn, 991001));
    const QStringList warnings = env.messages().texts(ui::MessageKind::Warning);
    // Must stop the test on a wrong count, as the next lines index the list.
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("БАЗОВАЯ ОПТИМИЗАЦИЯ ПРОШЛА УСПЕШНО!")));
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("УДАЛЕНИЕ ИСКЛЮЧЕННЫХ ЮЛ/ИП ПРОВЕДЕНО!")));
    EXPECT_TRUE(f.logic().summary().isEmpty());
    EXPECT_EQ(f.logic().progress(), 100);
    // All four stages end up ticked, although just two steps were chosen.
    EXPECT_EQ(f.logic().ticks(), (QList<int>{0, 1, 2, 3}));
    for (QCheckBox* c : f.Stage)
        EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(f.ListBox1->item(0)->text(), QStringLiteral("Базовая оптимизация ЗАПУЩЕНА"));
    EXPECT_EQ(f.ListBox1->currentRow(), f.ListBox1->count() - 1);
    EXPECT_EQ(f.ProgressBar1->value(), 100);
    // The run must not disturb a dataset the main connection had open: its state is unchanged and
    // it can still be refreshed.
    EXPECT_EQ(fio.isOpen(), fioOpen);
    if (fio.isOpen()) {
        EXPECT_NO_THROW(fio.refresh());
    }
    if (!shots.isEmpty()) {
        // The window closed itself at the end of the run, so it is shown again for the picture.
        f.show();
        EXPECT_TRUE(ui::saveScreenshot(&f, QDir(shots).filePath(QStringLiteral("register_optimisation_done.png"))));
    }
}

TEST_F(Optim, AStepFailingMidRunEndsTheRunWithItsMessageAndFreesTheButton)
{
    env.execRaw(QStringLiteral("create exception OPTIM_TEST_REFUSED 'удаление запрещено'"));
    // Refuses the deletion of one particular row, letting the first step's deletion of 991101
    // pass.
    env.execRaw(QStringLiteral("create trigger OPTIM_TEST_BD for OB_ORGANIZ before delete as begin "
                               "if (old.COD = 991102) then exception OPTIM_TEST_REFUSED; end"));
    // 991101 is unused and falls to step 1. The two rows after it share an INN without dates, so
    // step 2 keeps the higher code 991103 and tries to delete 991102, which the trigger refuses.
    org(kOwn, 991101, QStringLiteral("Никем не названа"), QStringLiteral("7991101000"));
    org(kOwn, 991102, QStringLiteral("Дубль"), QStringLiteral("7991102000"));
    org(kOwn, 991103, QStringLiteral("Дубль"), QStringLiteral("7991102000"));
    // Names the shared INN, otherwise step 1 would already remove the pair and meet the trigger
    // too early.
    dm.execWrite(QStringLiteral("insert into OB_OBUH (ID_RAION, UNI, INN) values (123001, 991104, '7991102000')"));
    TfrmOptim f(dm.IBDatabase_main.params(), {kOwn});
    f.CheckBox1->setChecked(true);
    f.CheckBox3->setChecked(true);
    QSignalSpy finished(&f.logic(), &organisations::OptimWindowLogic::finished);
    env.messages().dialogs.push_back(AppEnv::typePassword(AppEnv::kAdminPassword));
    f.Button1->click();
    // The finished signal also comes when a step fails, so the window is released either way.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(f.Button1->isEnabled());
    EXPECT_FALSE(f.logic().running());
    // Step 1 committed before step 2 failed; step 3 never ran.
    EXPECT_FALSE(has(kOwn, 991101));
    EXPECT_TRUE(has(kOwn, 991102));
    EXPECT_TRUE(has(kOwn, 991103));
    const QStringList warnings = env.messages().texts(ui::MessageKind::Warning);
    // The error is shown first, then the summary of what was completed before it.
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("удаление запрещено"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("ЗАКОНЧЕНО")));
    EXPECT_FALSE(warnings[1].contains(QStringLiteral("УДАЛЕНИЕ ИСКЛЮЧЕННЫХ")));
}

TEST_F(Optim, ARegionalDatabaseCleansItsSubordinateDepartments)
{
    Global.tip_bd = 3;
    // The codes are held as text; the entry "0" is dropped and the others come back as numbers in
    // the same order.
    Global.subordinate_raion.List_codraion = {QStringLiteral("0"), QStringLiteral("123000"), QStringLiteral("123002")};
    EXPECT_EQ(organisations::optimisationDepartments(), (QList<int>{123000, 123002}));
    // With this database type the department's own code is used, and the subordinate list, still
    // filled, is ignored.
    Global.tip_bd = 1;
    Global.id_raion = kOwn;
    EXPECT_EQ(organisations::optimisationDepartments(), QList<int>{kOwn});
}

// ---------------------------------------------------------------- the demonstration register

// Each step, run alone on a fresh demonstration database, finds something to do.
TEST(OptimDemo, TheDemonstrationRegisterIsWorthCleaningByEveryStep)
{
    // The condition is pasted into the SQL text as it stands, so it has to be a complete
    // expression.
    const auto count = [](AppEnv& env, const char* where) {
        return env.value(QStringLiteral("select count(*) from OB_ORGANIZ where ID_RAION = 123001 and ") +
                         QString::fromUtf8(where))
            .toInt();
    };
    const char* struck = "INN in ('2312999002', '231299900310')";
    const char* unused = "INN = '2312999001'";
    const char* cafe = "INN = '2312999004'";
    const char* twice = "INN = '2311047125'";
    const char* empty = "INN is null and NAME is null";
    struct Case {
        int step;
        const char* where;
        int before, after;
    };
    // Rows with equal counts are controls that the step must leave alone. The struck-off pair is
    // removed by step 1 as well as by step 3, so the steps cannot share a database. For step 4 the
    // wanted type is part of the condition, so the count rises from 0 to 1.
    const Case cases[] = {
        {1, unused, 1, 0}, {1, struck, 2, 0}, {1, cafe, 1, 1},
        {2, twice, 2, 1}, {2, empty, 1, 0},
        {3, struck, 2, 0}, {3, unused, 1, 1},
        {4, "INN = '2312999004' and VID_ORGANIZ1 = 19", 0, 1},
    };
    // The demonstration database is built once and copied for each step, which gives every step
    // the same untouched start.
    QTemporaryDir made;
    schema::createPair(made.filePath(QStringLiteral("KESTOR.GDB")), made.filePath(QStringLiteral("DOCS.GDB")), true, {}, true);
    for (int step = 1; step <= 4; ++step) {
        AppEnv env;
        // The larger demonstration set in place of the test databases.
        QFile::remove(env.mainPath());
        // QFile::copy does not overwrite, so the test database has to be gone first. The exchange
        // must also come before startDataModule(), which would otherwise open the old file.
        ASSERT_TRUE(QFile::copy(made.filePath(QStringLiteral("KESTOR.GDB")), env.mainPath()));
        QFile::setPermissions(env.mainPath(), QFile::ReadOwner | QFile::WriteOwner);
        TDataModule1& dm = env.startDataModule();
        for (const Case& c : cases)
            if (c.step == step)
                ASSERT_EQ(count(env, c.where), c.before) << step << ' ' << c.where;
        OptimOptions o;
        o.unused = step == 1;
        o.base = step == 2;
        o.excluded = step == 3;
        o.types = step == 4;
        RegisterOptimisation r(dm.IBDatabase_main.params(), {AppEnv::kDemoRaion});
        r.run(o);
        for (const Case& c : cases)
            if (c.step == step)
                EXPECT_EQ(count(env, c.where), c.after) << step << ' ' << c.where;
    }
}

} // namespace
