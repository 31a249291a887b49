// Choosing the blank of a printing road and writing its work file.
#include "tests/documents/blank_fixture.h"

#include "platform/office/convert.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace blank_tests;

namespace {

// Read once at start-up, so the rows a test stores and the dates it expects agree even if the run
// passes midnight.
const QDate kToday = QDate::currentDate();
const QDate kYesterday = kToday.addDays(-1);

class BlankSelection : public BlankFixture {};

// ---------------------------------------------------------------- by kind

struct ByKindCase {
    // Shown as the trace label, so a failure inside the loop names its case.
    const char* what;
    std::vector<BlankRow> rows;
    // UNI of the row the dataset has to stand on after the selection.
    int expectedUni;
};

// Fills only the columns that decide which blank is chosen. Name, extension and bytes keep the
// BlankRow defaults, and tests that care about the work file set them afterwards.
BlankRow row(int raion, int uni, QVariant fam, QDate dat, const QString& kind = QStringLiteral("act"))
{
    BlankRow b;
    b.raion = raion;
    b.uni = uni;
    b.fam = std::move(fam);
    b.dat = dat;
    b.kind = kind;
    return b;
}

// Null, which is not the same as empty text: one case below stores an empty string as owner and
// expects that row to be passed over.
const QVariant kCommon; // null owner

TEST_F(BlankSelection, ByKindTakesTheNewestBlankVisibleToTheIdentifiedUser)
{
    // Together the cases fix the order of the rules: visibility filters first, then the later date
    // wins, then the higher number. In the first case 10 beats 11 because its date is later; in
    // the third the dates are equal, so 11 beats 10 although it is only a common blank.
    const std::vector<ByKindCase> cases = {
        {"own personal of today over the department's common of yesterday",
         {row(kOwn, 10, kPetrov, kToday), row(kOwn, 11, kCommon, kYesterday)},
         10},
        {"own personal of today over a system blank of yesterday",
         {row(0, 12, kCommon, kYesterday), row(kOwn, 10, kPetrov, kToday)},
         10},
        {"equal dates: the higher number wins, whatever the level",
         {row(kOwn, 10, kPetrov, kToday), row(kOwn, 11, kCommon, kToday)},
         11},
        {"a system blank is used when it is the newest visible row",
         {row(kOwn, 10, kPetrov, kYesterday), row(kOwn, 11, kCommon, kYesterday), row(0, 5, kCommon, kToday)},
         5},
        {"a colleague's personal blank is never used",
         {row(kOwn, 20, kSidorov, kToday), row(kOwn, 11, kCommon, kYesterday)},
         11},
        {"another department's blank is never used",
         {row(kNeighbour, 30, kCommon, kToday), row(kNeighbour, 31, kPetrov, kToday), row(0, 5, kCommon, kYesterday)},
         5},
        {"an owner of empty text makes no common blank",
         {row(kOwn, 12, QStringLiteral(""), kToday), row(kOwn, 11, kCommon, kYesterday)},
         11},
        {"blanks of other kinds are never used",
         {row(kOwn, 40, kPetrov, kToday, QStringLiteral("act_go")), row(kOwn, 41, kCommon, kToday, QStringLiteral("predp")),
          row(kOwn, 11, kCommon, kYesterday)},
         11},
    };
    identify(kPetrovPassword);
    for (const ByKindCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty table. Otherwise row 11 of the third case, dated today, would
        // still be there in the fourth and beat the expected system blank 5, as 11 is higher at an
        // equal date.
        db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement(dm1_->IBDatabase_blanc, t, QStringLiteral("delete from BLANC")).execute();
                          });
        for (const BlankRow& r : c.rows)
            addBlank(r);
        // The wanted kind travels through this global and not as an argument, so it has to be set
        // before the dataset is reopened.
        Global.blanc_type_doc = QStringLiteral("act");
        dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind);
        EXPECT_EQ(blanks().field("UNI").asInt(), c.expectedUni);
    }
    // Messages add up over the loop, so one check at the end covers all the cases: a successful
    // choice tells the user nothing.
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join('|').toStdString();
}

TEST_F(BlankSelection, PersonalBlanksFollowTheIdentifiedUserNotTheInspectorsDatasetRow)
{
    addBlank(row(kOwn, 10, kPetrov, kToday));
    // The colleague's blank has the latest date of the three, so it would win if the owner were
    // taken from the dataset row. A result of 11 would mean that no personal blank was considered
    // at all.
    addBlank(row(kOwn, 20, kSidorov, kToday.addDays(1)));
    addBlank(row(kOwn, 11, kCommon, kYesterday));
    identify(kPetrovPassword);
    // Has to follow identify(), so that the identified user and the current row of the dataset
    // really differ when the blank is chosen.
    moveFioTo(kSidorov); // a picker left the shared dataset on a colleague
    Global.blanc_type_doc = QStringLiteral("act");
    dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind);
    EXPECT_EQ(blanks().field("UNI").asInt(), 10);
}

TEST_F(BlankSelection, NothingOfTheKindIsReportedAndAbortsTheOperation)
{
    // The table is not empty: a row of the right kind exists, but it belongs to another department
    // and so counts as not found.
    addBlank(row(kNeighbour, 30, kCommon, kToday));
    identify(kPetrovPassword);
    Global.blanc_type_doc = QStringLiteral("act");
    // A marker value. This overload hands the path back through its argument, which must stay as
    // it was when the operation aborts.
    QString path = QStringLiteral("untouched");
    EXPECT_THROW(dm3().DATASET_BLANC_REOPEN(path, TDataModule3::ModeByKind), db::Abort);
    EXPECT_EQ(path, QStringLiteral("untouched"));
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Необходимый бланк в базе не найден!")});
}

// ---------------------------------------------------------------- by code

TEST_F(BlankSelection, ByCodeFindsTheBlankOfAnyDepartmentAndRefusesUnknownCodes)
{
    // Neither the kind nor the level of this row matters below, since the code alone picks it.
    BlankRow card = row(0, 46, kCommon, kYesterday, QStringLiteral("info_card"));
    card.name = QStringLiteral("Информационная карта");
    card.ras = QStringLiteral(".xlsx");
    addBlank(card);
    addBlank(row(kNeighbour, 47, kCommon, kYesterday, QStringLiteral("report")));
    identify(kPetrovPassword);

    // In this mode the global holds the blank's number as text instead of a kind.
    Global.blanc_type_doc = QStringLiteral("46");
    EXPECT_EQ(dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByCode),
              docsFolder_ + QStringLiteral("/Информационная карта.xlsx"));
    EXPECT_EQ(blanks().field("UNI").asInt(), 46);
    // Row 47 belongs to the neighbouring department, which selection by kind would skip; by code
    // it is found.
    Global.blanc_type_doc = QStringLiteral("47");
    dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByCode);
    EXPECT_EQ(blanks().field("ID_RAION").asInt(), kNeighbour);

    // A number no row has, a text that is no number, and a text that starts with the existing 46
    // and would make a quoted SQL condition true for every row. All three must end as "not found".
    for (const char* code : {"48", "abc", "46' or '1'='1"}) {
        SCOPED_TRACE(code);
        // Without this the second round would find two messages where a list of exactly one is
        // expected.
        messages().said.clear();
        Global.blanc_type_doc = QString::fromUtf8(code);
        EXPECT_THROW(dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByCode), db::Abort);
        EXPECT_EQ(spravki(), QStringList{QStringLiteral("Необходимый бланк в базе не найден!")});
    }
}

TEST_F(BlankSelection, ChosenModeKeepsTheCurrentRow)
{
    addBlank(row(kOwn, 10, kPetrov, kToday));
    addBlank(row(kNeighbour, 30, kCommon, kYesterday));
    identify(kPetrovPassword);
    // The order by UNI makes last() land on 30. Selection by kind would move to 10, which is
    // visible and newer, so staying on 30 shows that the mode leaves the cursor alone.
    blanks().setSelectSql(QStringLiteral("select * from BLANC order by UNI"));
    blanks().open();
    blanks().last();
    Global.blanc_type_doc = QStringLiteral("act");
    dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeChosen);
    EXPECT_EQ(blanks().field("UNI").asInt(), 30);
}

// ---------------------------------------------------------------- work file

TEST_F(BlankSelection, WorkFileIsNamedAfterTheBlankAndHoldsItsBytes)
{
    struct Case {
        // Null stands for a column without a value: a missing name becomes "1" and a missing
        // extension ".doc", so both missing give "1.doc".
        QVariant name, ras;
        QString file;
    };
    const Case cases[] = {
        {QStringLiteral("Акт проверки"), QStringLiteral(".docx"), QStringLiteral("Акт проверки.docx")},
        {QVariant(), QStringLiteral(".docx"), QStringLiteral("1.docx")},
        {QStringLiteral("Предписание"), QVariant(), QStringLiteral("Предписание.doc")},
        {QVariant(), QVariant(), QStringLiteral("1.doc")},
    };
    identify(kPetrovPassword);
    int uni = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ++uni;
        // The date grows with the number, from today + 101 days to today + 104, so each new row is
        // the newest and gets chosen without clearing the table.
        BlankRow b = row(kOwn, uni, kCommon, kToday.addDays(uni));
        b.name = c.name;
        b.ras = c.ras;
        // The number makes the bytes differ from row to row, so a stale file or the wrong row
        // would show. Content with this beginning is written unchanged even under a .doc name, as
        // the last two cases expect.
        b.doc = QByteArrayLiteral("PK\x03\x04") + QByteArray::number(uni) + QByteArray(5000, 'x');
        addBlank(b);
        Global.blanc_type_doc = QStringLiteral("act");
        const QString path = dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind);
        EXPECT_EQ(path, docsFolder_ + QLatin1Char('/') + c.file);
        ASSERT_TRUE(dm3().writeCurrentBlank(path));
        EXPECT_EQ(readFile(path), b.doc);
    }
    // The next print of a blank with the same name overwrites the file.
    BlankRow shorter = row(kOwn, 200, kCommon, kToday.addDays(1000));
    // Null name and extension lead to "1.doc" again, the file the fourth case wrote, and today +
    // 1000 days puts this row ahead of that one.
    shorter.name = QVariant();
    shorter.ras = QVariant();
    // Ten bytes over a file of 5007: a write that did not cut the old content off would leave its
    // tail behind and fail the comparison.
    shorter.doc = QByteArrayLiteral("PK\x03\x04 short");
    addBlank(shorter);
    const QString path = dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind);
    ASSERT_TRUE(dm3().writeCurrentBlank(path));
    EXPECT_EQ(readFile(path), shorter.doc);
}

TEST_F(BlankSelection, WithoutADocumentsFolderTheFileGoesToThePersonalDocumentsFolder)
{
    addBlank(row(kOwn, 10, kPetrov, kToday));
    identify(kPetrovPassword);
    // Clearing the configured folder is what triggers the fallback.
    Global.Path_save_doc.clear();
    Global.blanc_type_doc = QStringLiteral("act");
    const QString path = dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind);
    const QString personal = QDir::fromNativeSeparators(GetSpecialFolder(CSIDL_PERSONAL));
    ASSERT_FALSE(personal.isEmpty());
    // Checks that the personal folder lies under the test environment's root and is not the real
    // one of whoever runs the tests.
    EXPECT_TRUE(personal.startsWith(env_->root())) << personal.toStdString();
    // The folder of the file is compared with the full path of the personal folder itself, both
    // made absolute so that spelling differences do not count.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(personal).absoluteFilePath());
    // row() sets neither name nor extension, so this is what the fixture's defaults give.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Бланк.docx"));
}

TEST_F(BlankSelection, AFileOpenElsewhereIsNotOverwritten)
{
    BlankRow b = row(kOwn, 10, kPetrov, kToday);
    b.name = QStringLiteral("Акт");
    addBlank(b);
    identify(kPetrovPassword);
    Global.blanc_type_doc = QStringLiteral("act");
    const QString path = dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind);
    // QFile creates a missing file but not a missing folder, so the folder has to be there before
    // the two files below.
    QDir().mkpath(docsFolder_);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's edited document");
        // LibreOffice puts a file of this name beside a document while it is open. Both handles
        // are closed at the end of the block, so only the presence of this file tells that the
        // document is in use.
        QFile lock(docsFolder_ + QStringLiteral("/.~lock.Акт.docx#"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    // A busy file is reported by the return value and a message, not by db::Abort, so the caller
    // has to check the result.
    EXPECT_FALSE(dm3().writeCurrentBlank(path));
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Закройте файл ") + path + QStringLiteral(" и повторите попытку")});
    EXPECT_EQ(readFile(path), QByteArray("the user's edited document"));
}

// ---------------------------------------------------------------- old formats

TEST_F(BlankSelection, AnOldFormatBlankIsConvertedOnceAndStoredConverted)
{
    BlankRow b = row(kOwn, 10, kPetrov, kToday);
    b.name = QStringLiteral("Акт");
    b.ras = QStringLiteral(".doc");
    // This beginning makes the content count as an old format. The extension alone would not: a
    // later test stores HTML under .doc and it is refused.
    b.doc = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(100, '\0');
    addBlank(b);
    identify(kPetrovPassword);
    int calls = 0;
    QString seenSource, seenTarget;
    // Stands in for the real conversion. It gets the source file and the wanted extension and
    // returns the path of the result; an empty path means failure, with the reason put into the
    // third argument.
    TDataModule3::setLegacyConverter([&](const QString& file, const QString& ext, QString*) {
        ++calls;
        seenSource = file;
        seenTarget = ext;
        EXPECT_EQ(readFile(file), b.doc);
        const QString out = QFileInfo(file).absolutePath() + QStringLiteral("/converted") + ext;
        // The file is closed when the lambda returns, so its bytes are on disk before the caller
        // opens the returned path.
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 converted");
        return out;
    });
    // The first round converts the blank and stores the result; the second finds the row already
    // converted, so the counter stays at 1.
    for (int i = 0; i < 2; ++i) {
        Global.blanc_type_doc = QStringLiteral("act");
        const QString path = dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind);
        EXPECT_EQ(path, docsFolder_ + QStringLiteral("/Акт.docx"));
        ASSERT_TRUE(dm3().writeCurrentBlank(path));
        EXPECT_EQ(readFile(path), QByteArray("PK\x03\x04 converted"));
    }
    // The converter is set on the class and not on one object, and this one refers to local
    // variables of the test, so it must not outlive them.
    TDataModule3::setLegacyConverter({});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seenSource.endsWith(QStringLiteral(".doc")));
    EXPECT_EQ(seenTarget, QStringLiteral(".docx"));
    EXPECT_EQ(stored(kOwn, 10, "RAS").toString(), QStringLiteral(".docx"));
    EXPECT_EQ(stored(kOwn, 10, "DAT").toDate(), kToday); // the ordering of blanks stays as it was
}

TEST_F(BlankSelection, AnOldFormatBlankWithoutAConverterNamesTheBlank)
{
    BlankRow b = row(kOwn, 10, kPetrov, kToday, QStringLiteral("predp"));
    b.name = QStringLiteral("Предписание старое");
    b.ras = QStringLiteral(".rtf");
    b.doc = QByteArrayLiteral("{\\rtf1 old}");
    addBlank(b);
    identify(kPetrovPassword);
    // Fails the way a converter is expected to: reason in *error, empty path returned. The reason
    // must reach the user's message together with the blank's file name.
    TDataModule3::setLegacyConverter([](const QString&, const QString&, QString* error) {
        *error = QStringLiteral("LibreOffice не установлен");
        return QString();
    });
    Global.blanc_type_doc = QStringLiteral("predp");
    EXPECT_THROW(dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind), db::Abort);
    // Taken off before the ASSERT below, which leaves the test at once when it fails.
    TDataModule3::setLegacyConverter({});
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki()[0].contains(QStringLiteral("\"Предписание старое.rtf\""))) << spravki()[0].toStdString();
    EXPECT_TRUE(spravki()[0].contains(QStringLiteral("LibreOffice не установлен")));
    // A failed conversion changes nothing in the stored row, so the blank can be converted later.
    EXPECT_EQ(stored(kOwn, 10, "RAS").toString(), QStringLiteral(".rtf"));
}

TEST_F(BlankSelection, ABlankThatIsNoOldFormatFileNeverGoesToTheConverter)
{
    BlankRow b = row(kOwn, 10, kPetrov, kToday);
    b.name = QStringLiteral("Акт из письма");
    b.ras = QStringLiteral(".doc");
    b.doc = QByteArrayLiteral("<html><body>Акт #NUM_AKT#</body></html>");
    addBlank(b);
    identify(kPetrovPassword);
    int calls = 0;
    // Returning an empty path would abort the operation too, so only the counter tells a refusal
    // before conversion from a conversion that failed.
    TDataModule3::setLegacyConverter([&](const QString&, const QString&, QString*) {
        ++calls;
        return QString();
    });
    Global.blanc_type_doc = QStringLiteral("act");
    EXPECT_THROW(dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind), db::Abort);
    TDataModule3::setLegacyConverter({});
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki()[0].contains(QStringLiteral("\"Акт из письма.doc\" не является документом Word")))
        << spravki()[0].toStdString();
    EXPECT_EQ(stored(kOwn, 10, "RAS").toString(), QStringLiteral(".doc"));
}

TEST_F(BlankSelection, WithoutLibreOfficeTheUserIsToldWhichBlankCannotBeFilled)
{
    // A search path without LibreOffice, whether it is installed here or not.
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    ASSERT_TRUE(office::findOfficeSuite().isEmpty());
    // Puts PATH back when the test ends, also when an ASSERT below leaves it early; later tests in
    // the same process would otherwise search the empty folder.
    struct RestorePath {
        QByteArray path;
        ~RestorePath() { qputenv("PATH", path); }
    } restore{path};
    BlankRow b = row(kOwn, 10, kPetrov, kToday, QStringLiteral("act"));
    b.name = QStringLiteral("Акт 2013");
    b.ras = QStringLiteral(".doc");
    b.doc = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(100, '\0');
    addBlank(b);
    identify(kPetrovPassword);
    // No converter is set in this test, so the program's own conversion runs and finds no office
    // suite on the changed PATH.
    Global.blanc_type_doc = QStringLiteral("act");
    EXPECT_THROW(dm3().DATASET_BLANC_REOPEN(TDataModule3::ModeByKind), db::Abort);
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki()[0].startsWith(QStringLiteral("Бланк \"Акт 2013.doc\" хранится в старом формате .doc")))
        << spravki()[0].toStdString();
    EXPECT_TRUE(spravki()[0].contains(QStringLiteral("LibreOffice"))) << spravki()[0].toStdString();
}

// ---------------------------------------------------------------- dataset guards

TEST_F(BlankSelection, BlanksOfAnotherLevelCannotBeEditedOrDeleted)
{
    addBlank(row(0, 5, kCommon, kToday));
    addBlank(row(kNeighbour, 30, kCommon, kToday));
    addBlank(row(kOwn, 10, kPetrov, kToday));
    // The guard goes by the level of the blank: this user is refused the system and neighbouring
    // rows, yet may edit row 10 although its owner is kPetrov.
    identify(kAdminPassword);
    blanks().setSelectSql(QStringLiteral("select * from BLANC order by UNI"));
    blanks().open();

    ASSERT_TRUE(blanks().locate("UNI", 5));
    EXPECT_THROW(blanks().edit(), db::Abort);
    ASSERT_TRUE(blanks().locate("UNI", 30));
    EXPECT_THROW(blanks().edit(), db::Abort);
    EXPECT_THROW(blanks().remove(), db::Abort);
    // In order of the attempts: edit of 5, edit of 30, removal of 30. Editing and deleting have
    // their own texts.
    EXPECT_EQ(spravki(), (QStringList{QStringLiteral("Нельзя редактировать бланки не своего уровня"),
                                      QStringLiteral("Нельзя редактировать бланки не своего уровня"),
                                      QStringLiteral("Нельзя удалять бланки другого уровня")}));
    // A refused edit must not leave the dataset in edit state, or the next move to another row
    // would start from a half-open change.
    EXPECT_EQ(blanks().state(), db::DataSetState::Browse);
    EXPECT_TRUE(exists(kNeighbour, 30));

    ASSERT_TRUE(blanks().locate("UNI", 10));
    blanks().edit();
    blanks().field("NAME") = QStringLiteral("Акт (мой)");
    blanks().post();
    EXPECT_EQ(stored(kOwn, 10, "NAME").toString(), QStringLiteral("Акт (мой)"));
}

TEST_F(BlankSelection, FromOndNamesTheLevel)
{
    addBlank(row(0, 5, kCommon, kToday));
    addBlank(row(kNeighbour, 30, kCommon, kToday));
    addBlank(row(kOwn, 10, kPetrov, kToday));
    // A department number with no name behind it; its level comes out empty and raises no error.
    addBlank(row(999999, 40, kCommon, kToday));
    blanks().setSelectSql(QStringLiteral("select * from BLANC order by UNI"));
    blanks().open();
    const std::pair<int, QString> expected[] = {{5, QStringLiteral("Системный")},
                                                {10, QStringLiteral("ОНД Заречного района")},
                                                {30, QStringLiteral("ОНД Соседнего района")},
                                                {40, QString()}};
    for (const auto& [uni, from] : expected) {
        ASSERT_TRUE(blanks().locate("UNI", uni));
        // QString treats null and empty as equal, so for row 40 either one passes.
        EXPECT_EQ(blanks().field("FromOND").asString(), from) << uni;
    }
}

TEST(BlankKinds, TableAndSupervisionSuffixes)
{
    // The size and the last code together notice an entry added, dropped or moved at the end of
    // the table.
    EXPECT_EQ(documents::blankKinds().size(), 28u);
    EXPECT_EQ(documents::blankKindCaption("act_chs"), QStringLiteral("Бланк акта ЗНТЧС"));
    EXPECT_EQ(documents::blankKindCaption("forma13"), QStringLiteral("Бланк: Титульный лист КНД"));
    EXPECT_EQ(documents::blankKinds().back().code, QStringLiteral("postanovl_nakaz_ul"));
    // Supervision 1 keeps the base code, 2 adds "_go" and 3 adds "_chs". Numbers on either side of
    // that range, 0 and 4, give an empty code instead of falling back to the base one.
    EXPECT_EQ(documents::kindForSupervision("rasp", 1), QStringLiteral("rasp"));
    EXPECT_EQ(documents::kindForSupervision("rasp", 2), QStringLiteral("rasp_go"));
    EXPECT_EQ(documents::kindForSupervision("predp", 3), QStringLiteral("predp_chs"));
    EXPECT_EQ(documents::kindForSupervision("act", 0), QString());
    EXPECT_EQ(documents::kindForSupervision("act", 4), QString());
}

} // namespace
