// The blank designer and chooser: lists, adding, loading, renaming and
// deleting blanks with the rights of the identified user, the exchange-mode
// gate, the editor gate and the window itself.
#include "documents/blankdesigner.h"
#include "platform/ui/binder.h"
#include "platform/ui/screenshot.h"
#include "shell/mainlogic.h"
#include "tests/documents/blank_fixture.h"
#include "tests/support/searchtexts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace blank_tests;
using documents::BlankDesignerLogic;
using documents::TControl_blank_Form;

namespace {

const QDate kToday = QDate::currentDate();

// Seven blanks that differ in department, owner and kind, so that each list and each right has
// rows on both sides of its rule. The expected lists in the tests name them by UNI; one more row
// here would change those lists and the count of the fifty-blank test.
class BlankDesigner : public BlankFixture {
protected:
    void SetUp() override
    {
        // Comes first because add writes through the data module that the base class starts.
        BlankFixture::SetUp();
        // A department's common blank, two personal blanks, a system blank,
        // a neighbour's blank, and blanks of other kinds.
        add(kOwn, 10, QVariant(), QStringLiteral("Акт общий"));
        // The owner is the inspector's short name in FAM, which the deletion rules compare with
        // the identified user.
        add(kOwn, 11, kPetrov, QStringLiteral("Акт Петрова"));
        add(kOwn, 12, kSidorov, QStringLiteral("Акт Сидорова"));
        // ID_RAION 0 marks the system level, which belongs to no department.
        add(0, 5, QVariant(), QStringLiteral("Акт системный"));
        add(kNeighbour, 30, QVariant(), QStringLiteral("Акт соседей"));
        add(kOwn, 13, QVariant(), QStringLiteral("Предписание общее"), QStringLiteral("predp"));
        // The file that openTokenList is expected to write out; its kind keeps it out of the act
        // lists.
        add(0, 51, QVariant(), QStringLiteral("Файл замен"), QStringLiteral("zamen"));
    }

    // Puts the blank's name into its content, so no two seeded files are alike and a test can tell
    // by the bytes which one was written out.
    void add(int raion, int uni, const QVariant& fam, const QString& name, const QString& kind = QStringLiteral("act"))
    {
        BlankRow b;
        b.raion = raion;
        b.uni = uni;
        b.fam = fam;
        b.name = name;
        b.kind = kind;
        b.doc = QByteArrayLiteral("PK\x03\x04") + name.toUtf8();
        addBlank(b);
    }

    // The UNI numbers in the current list, sorted so that the expected values do not depend on the
    // list's own order. Rows are read by index with valueAt, not by stepping through them, and
    // fetchAll comes first because the loop runs only to fetchedCount.
    QList<int> listed()
    {
        QList<int> out;
        db::Dataset& d = blanks();
        d.fetchAll();
        for (int i = 0; i < d.fetchedCount(); ++i)
            out << d.valueAt(i, d.fieldIndex("UNI")).toInt();
        std::sort(out.begin(), out.end());
        return out;
    }

    // The chooser road: a print of the kind, Global.Tag not 1.
    void openChooser(BlankDesignerLogic& logic, const QString& kind = QStringLiteral("act"))
    {
        // Set before show, which opens the list according to these globals; setting them later
        // does not change a list already shown.
        Global.Tag = 0;
        Global.blanc_type_doc = kind;
        logic.show();
    }

    // The administrator's designer.
    void openDesigner(BlankDesignerLogic& logic)
    {
        // With Tag 1 and no kind the list covers all kinds, and new blanks fall back to "act".
        Global.Tag = 1;
        Global.blanc_type_doc.clear();
        logic.show();
    }

    // Makes a file of exactly size bytes, the four leading ones included: for 100 it adds 96
    // letters. A size below four still gives four bytes. The file is closed when f goes out of
    // scope on return, so the reader finds it complete. Tests queue the returned path as the
    // answer of the next file dialog.
    QString writeFile(const QString& name, qint64 size)
    {
        const QString path = env_->root() + QStringLiteral("/in/") + name;
        QDir().mkpath(env_->root() + QStringLiteral("/in"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes("PK\x03\x04");
        bytes += QByteArray(int(size - bytes.size()), 'z');
        f.write(bytes);
        return path;
    }
};

// ---------------------------------------------------------------- lists

TEST_F(BlankDesigner, ChooserListsEveryBlankOfTheKindAndDrawsOtherDepartmentsRed)
{
    // An ordinary inspector sees colleagues' personal blanks too: 11 and 12 are both listed. Only
    // 13 and 51 are left out, being of other kinds.
    identify(kPetrovPassword);
    BlankDesignerLogic logic(dm3());
    openChooser(logic);
    EXPECT_EQ(listed(), (QList<int>{5, 10, 11, 12, 30}));

    documents::BlankGridModel model(&blanks(), logic);
    const int uniField = blanks().fieldIndex("UNI");
    for (int r = 0; r < model.rowCount(); ++r) {
        const int uni = blanks().valueAt(r, uniField).toInt();
        const QVariant colour = model.data(model.index(r, 0), Qt::ForegroundRole);
        const bool red = colour.isValid() && colour.value<QColor>() == QColor(Qt::red);
        // Blank 5 has department 0 and blank 30 the neighbour's code, so both are red. A cell
        // without a colour of its own counts as not red, which is what 10, 11 and 12 must give.
        EXPECT_EQ(red, uni == 5 || uni == 30) << uni;
    }
}

TEST_F(BlankDesigner, AdministratorListShowsCommonAndSystemBlanksFilteredByKindAndName)
{
    // Personal blanks 11 and 12 are missing here whatever their kind, while 13 and 51 appear
    // because no kind is set.
    identify(kAdminPassword);
    BlankDesignerLogic logic(dm3());
    openDesigner(logic);
    EXPECT_EQ(listed(), (QList<int>{5, 10, 13, 30, 51}));

    logic.setKindFilter(4); // "Бланк предписания"
    EXPECT_EQ(BlankDesignerLogic::kindFilterItems()[4], QStringLiteral("Бланк предписания"));
    EXPECT_EQ(listed(), (QList<int>{13}));
    // Back to the first item, all kinds. Otherwise the kind filter would stay in force together
    // with the name searches below.
    logic.setKindFilter(0);

    // The signs % and _ are looked for as themselves. As LIKE wildcards they would match each
    // name, but no seeded name holds them, so the lists are empty. The last row shows that an
    // empty text takes the filter off.
    const std::pair<QString, QList<int>> searches[] = {
        {QStringLiteral("акт"), {5, 10, 30}},  // letter case ignored, Cyrillic too
        {QStringLiteral("СИСТЕМ"), {5}},
        {QStringLiteral("'"), {}},
        {QStringLiteral("%"), {}},
        {QStringLiteral("_"), {}},
        {QString(), {5, 10, 13, 30, 51}},
    };
    for (const auto& [text, expected] : searches) {
        SCOPED_TRACE(text.toStdString());
        logic.setNameSearch(text);
        EXPECT_EQ(listed(), expected);
    }
    // Texts of any length and character (the name column holds 200) find nothing and fail nothing.
    for (const testing_support::SearchText& t : testing_support::strangeSearchTexts(200)) {
        SCOPED_TRACE(t.name);
        EXPECT_NO_THROW(logic.setNameSearch(t.text));
        EXPECT_EQ(listed(), QList<int>{});
    }
    // A search that finds nothing is an ordinary result and brings up no message.
    EXPECT_TRUE(env_->messages().said.isEmpty());
}

TEST_F(BlankDesigner, SearchTextWithQuotesIsPlainText)
{
    // These names hold the very signs that quoting or LIKE could treat specially. They are added
    // before the designer is shown, so the list already has them.
    add(kOwn, 60, QVariant(), QStringLiteral("Акт ООО \"Рога и копыта\""));
    add(kOwn, 61, QVariant(), QStringLiteral("Акт О'Брайена"));
    add(kOwn, 62, QVariant(), QStringLiteral("Скидка 100% _итог"));
    identify(kAdminPassword);
    BlankDesignerLogic logic(dm3());
    openDesigner(logic);
    // Each text must match as typed, apart from letter case. "% _" finds 62 because its name holds
    // percent, space and underscore in a row; a text shaped like an SQL condition matches no name
    // and lists nothing.
    const std::pair<QString, QList<int>> searches[] = {
        {QStringLiteral("\"Рога"), {60}},
        {QStringLiteral("О'БРАЙЕН"), {61}},
        {QStringLiteral("' or '1'='1"), {}},
        {QStringLiteral("100%"), {62}},
        {QStringLiteral("% _"), {62}},
    };
    for (const auto& [text, expected] : searches) {
        SCOPED_TRACE(text.toStdString());
        logic.setNameSearch(text);
        EXPECT_EQ(listed(), expected);
    }
    EXPECT_TRUE(env_->messages().said.isEmpty());
}

// ---------------------------------------------------------------- adding

TEST_F(BlankDesigner, AddingOnTheChooserRoadMakesAPersonalBlankOfTheIdentifiedUser)
{
    identify(kPetrovPassword);
    // The shared dataset now stands on another inspector. FAM must still come out as kPetrov, so
    // the owner has to come from the login and not from the dataset's current row.
    moveFioTo(kSidorov);
    BlankDesignerLogic logic(dm3());
    openChooser(logic, QStringLiteral("act_go"));
    ASSERT_TRUE(logic.add());
    db::Dataset& d = blanks();
    const int uni = d.field("UNI").asInt();
    // New numbers lie far above the hand-given ones, so an added blank cannot meet a seeded row.
    EXPECT_GT(uni, 1000000);
    EXPECT_EQ(stored(kOwn, uni, "FAM").toString(), kPetrov);
    EXPECT_EQ(stored(kOwn, uni, "TYPE_DOC").toString(), QStringLiteral("act_go"));
    EXPECT_EQ(stored(kOwn, uni, "DEF").toString(), QStringLiteral("Y"));
    EXPECT_EQ(stored(kOwn, uni, "DAT").toDate(), kToday);
    // The row is stored before it has a name. The columns checked above prove that it exists, so
    // this null is a real NULL and not a missing row.
    EXPECT_TRUE(stored(kOwn, uni, "NAME").isNull());
}

TEST_F(BlankDesigner, AddingInTheAdministratorsDesignerMakesACommonActBlank)
{
    identify(kAdminPassword);
    BlankDesignerLogic logic(dm3());
    openDesigner(logic);
    // openDesigner left the kind empty, so "act" below is the designer's own choice. Compare the
    // chooser, where the kind comes from Global.blanc_type_doc.
    ASSERT_TRUE(logic.add());
    const int uni = blanks().field("UNI").asInt();
    // Must be checked before FAM, since stored gives a null value for a missing row as well.
    EXPECT_TRUE(exists(kOwn, uni));
    EXPECT_TRUE(stored(kOwn, uni, "FAM").isNull());
    EXPECT_EQ(stored(kOwn, uni, "TYPE_DOC").toString(), QStringLiteral("act"));
}

TEST_F(BlankDesigner, FiftyBlanksOfAKindAreTheLimitOutsideTheDesigner)
{
    // 45 new rows and the five seeded act blanks 5, 10, 11, 12 and 30 make exactly 50. Blanks of
    // other departments and other inspectors count towards the limit too.
    for (int i = 0; i < 45; ++i)
        add(kOwn, 100 + i, kPetrov, QStringLiteral("Акт %1").arg(i));
    identify(kPetrovPassword);
    BlankDesignerLogic logic(dm3());
    openChooser(logic);
    ASSERT_EQ(blanks().recordCount(), 50);
    // At 50 the next one is refused, so 50 is the most a kind can have on this road. The count
    // below shows that no row was left behind by the attempt.
    EXPECT_FALSE(logic.add());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нельзя добавить более 50ти бланков на один документ!")});
    EXPECT_EQ(blanks().recordCount(), 50);

    // The administrator's designer does not count.
    for (int i = 0; i < 50; ++i)
        add(kOwn, 200 + i, QVariant(), QStringLiteral("Общий %1").arg(i));
    // The user is still kPetrov: it is Global.Tag that lifts the limit, not the rights. The 50
    // common rows just added fill the list to the limit by themselves, so the add below would be
    // refused if the count still applied.
    Global.Tag = 1;
    logic.show();
    ASSERT_GE(blanks().recordCount(), 50);
    EXPECT_TRUE(logic.add());
}

TEST_F(BlankDesigner, ANewBlankCannotBeLeftUntilItHasANameAndAFile)
{
    // Three ways of leaving the row are tried: moving, choosing and closing. Each must be stopped
    // by the same check, name first and file second.
    identify(kPetrovPassword);
    BlankDesignerLogic logic(dm3());
    openChooser(logic);
    ASSERT_TRUE(logic.add());
    db::Dataset& d = blanks();
    const int uni = d.field("UNI").asInt();

    // The move is cut off by db::Abort, raised before the cursor leaves the row, so UNI is still
    // the new blank's.
    EXPECT_THROW(d.first(), db::Abort);
    EXPECT_FALSE(logic.choose());
    EXPECT_FALSE(logic.canClose());
    EXPECT_EQ(d.field("UNI").asInt(), uni);

    // With a name given, the same move now fails on the second condition, the missing file.
    d.edit();
    d.field("NAME") = QStringLiteral("Мой акт");
    EXPECT_THROW(d.first(), db::Abort);
    EXPECT_EQ(d.field("UNI").asInt(), uni);
    // One message for each refused attempt, in order: three times the name for first, choose and
    // canClose, then once the file.
    EXPECT_EQ(spravki(), (QStringList{QStringLiteral("Введите название файла!"), QStringLiteral("Введите название файла!"),
                                      QStringLiteral("Введите название файла!"), QStringLiteral("Файл бланка не указан!")}));

    // The file is called "акт", yet the stored name below stays "Мой акт": loading fills the name
    // only when it is empty.
    messages().files.push_back(writeFile(QStringLiteral("акт.docx"), 100));
    ASSERT_TRUE(logic.loadFile());
    EXPECT_EQ(logic.fileField(), QDir::toNativeSeparators(env_->root() + QStringLiteral("/in/акт.docx")));
    EXPECT_NO_THROW(d.first());
    // Being on another row proves that the move went through; no exception alone would not show
    // it.
    EXPECT_NE(d.field("UNI").asInt(), uni);
    EXPECT_TRUE(logic.fileField().isEmpty()); // the move clears the window's file field
    EXPECT_EQ(stored(kOwn, uni, "NAME").toString(), QStringLiteral("Мой акт"));
    EXPECT_EQ(stored(kOwn, uni, "RAS").toString(), QStringLiteral(".docx"));

}

// ---------------------------------------------------------------- loading a file

TEST_F(BlankDesigner, LoadingAFile)
{
    // Goes through the checks in turn: the blank's level before any dialog, then the file's size,
    // then the question when a file is already there.
    identify(kPetrovPassword);
    BlankDesignerLogic logic(dm3());
    openChooser(logic);
    db::Dataset& d = blanks();

    // Another department's blank.
    ASSERT_TRUE(d.locate("UNI", 30));
    messages().files.push_back(writeFile(QStringLiteral("x.docx"), 10));
    EXPECT_FALSE(logic.loadFile());
    // value(0) gives an empty string when nothing was said, so a missing message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(spravki().value(0), QStringLiteral("Нельзя изменять бланки вышестоящего уровня!"));
    EXPECT_EQ(messages().files.size(), 1u); // no file dialog
    // The queued path was not used, because the refusal came before the dialog. Left there, it
    // would be handed to the next loadFile.
    messages().files.clear();

    ASSERT_TRUE(logic.add());
    const int uni = d.field("UNI").asInt();
    // One byte over 1 MB is refused; exactly 1 MB is taken.
    messages().said.clear();
    // The refused file leaves the new blank without content, so the next load is a first load and
    // asks no question.
    messages().files.push_back(writeFile(QStringLiteral("big.docx"), documents::kMaxBlankFileSize + 1));
    EXPECT_FALSE(logic.loadFile());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Размер файла не должен превышать 1МБ!")});
    // The name ends at the first dot and the extension starts at the last: "Акт.1.docx" gives
    // "Акт" and ".docx". The size equals the limit and is accepted, so the comparison is a strict
    // one.
    messages().files.push_back(writeFile(QStringLiteral("Акт.1.docx"), documents::kMaxBlankFileSize));
    ASSERT_TRUE(logic.loadFile());
    EXPECT_EQ(stored(kOwn, uni, "NAME").toString(), QStringLiteral("Акт"));
    EXPECT_EQ(stored(kOwn, uni, "RAS").toString(), QStringLiteral(".docx"));
    EXPECT_EQ(stored(kOwn, uni, "DOC").toByteArray().size(), documents::kMaxBlankFileSize);

    // Replacing asks first; No keeps the file.
    messages().said.clear();
    messages().files.push_back(writeFile(QStringLiteral("Другой.doc"), 50));
    messages().answers.push_back(false);
    EXPECT_FALSE(logic.loadFile());
    ASSERT_EQ(messages().texts(ui::MessageKind::Question),
              QStringList{QStringLiteral("Файл уже существует, вы уверены что хотите его заменить?")});
    EXPECT_EQ(messages().said.last().caption, QStringLiteral("Справка"));
    // Checked by size: the full limit means that the first file is still there, as the other one
    // has only 50 bytes.
    EXPECT_EQ(stored(kOwn, uni, "DOC").toByteArray().size(), documents::kMaxBlankFileSize);
    // Yes replaces the file; the name stays.
    messages().files.push_back(writeFile(QStringLiteral("Другой.doc"), 50));
    messages().answers.push_back(true);
    ASSERT_TRUE(logic.loadFile());
    EXPECT_EQ(stored(kOwn, uni, "DOC").toByteArray().size(), 50);
    // The extension follows the new content, since the blank is later written out under name and
    // extension together. The name was already filled, so it is kept.
    EXPECT_EQ(stored(kOwn, uni, "RAS").toString(), QStringLiteral(".doc"));
    EXPECT_EQ(stored(kOwn, uni, "NAME").toString(), QStringLiteral("Акт"));

    // Cancelling the file dialog changes nothing.
    EXPECT_FALSE(logic.loadFile());
}

// ---------------------------------------------------------------- renaming

// What typing into a line edit looks like to its binding.
void type(QLineEdit* edit, const QString& text)
{
    // setText alone does not emit textEdited, which Qt keeps for the user's own typing. The signal
    // is sent by hand because the form's binding starts the edit on it.
    edit->setText(text);
    emit edit->textEdited(text);
}

TEST_F(BlankDesigner, RenamingFollowsTheLevelOfTheBlank)
{
    identify(kPetrovPassword);
    // Set before the form is made. The form takes no arguments and works on the same blanks
    // dataset as the fixture, so the test can move the cursor and watch the state directly.
    Global.Tag = 0;
    TControl_blank_Form form;
    db::Dataset& d = blanks();
    ASSERT_TRUE(d.locate("UNI", 11));
    type(form.DBEdit_name, QStringLiteral("Акт Петрова (новый)"));
    // Typing alone must have put the dataset into editing; otherwise there would be nothing for
    // post to store.
    ASSERT_TRUE(d.editing());
    d.post();
    EXPECT_EQ(stored(kOwn, 11, "NAME").toString(), QStringLiteral("Акт Петрова (новый)"));

    ASSERT_TRUE(d.locate("UNI", 5));
    // A system blank is refused at the first keystroke: the dataset does not enter editing, so no
    // later post can carry the text into the row.
    type(form.DBEdit_name, QStringLiteral("Чужой"));
    EXPECT_FALSE(d.editing());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нельзя редактировать бланки не своего уровня")});
    EXPECT_EQ(stored(0, 5, "NAME").toString(), QStringLiteral("Акт системный"));
}

// ---------------------------------------------------------------- deleting

struct DeleteCase {
    const char* what;
    // Picks the user who is identified. The rights must follow from this and from idRaion.
    QString password;
    int idRaion;  // the user's department code
    int raion;    // the blank's row
    // Together with raion it names the row whose presence is checked after the attempt.
    int uni;
    QString refusal; // empty: asked and deleted
};

TEST_F(BlankDesigner, DeletingFollowsTheIdentifiedUsersRights)
{
    // A second system blank: number 5 is for the refusals and must outlive them, while this one is
    // really deleted.
    add(0, 6, QVariant(), QStringLiteral("Ещё системный"));
    // The cases share one database, so their order counts. Blanks 10 and 12 are first refused to
    // kPetrov and only at the end deleted by the administrator; the other way round, locate would
    // not find them. Department 0 makes the system level the user's own, which is why 6 may go
    // there and not in department 123001.
    const std::vector<DeleteCase> cases = {
        {"own personal blank", kPetrovPassword, kOwn, kOwn, 11, {}},
        {"a colleague's personal blank", kPetrovPassword, kOwn, kOwn, 12,
         QStringLiteral("Данные бланки может удалить только администратор или инспектор Сидоров О.И.!")},
        {"the department's common blank", kPetrovPassword, kOwn, kOwn, 10,
         QStringLiteral("Данные бланки может удалить только администратор или инспектор !")},
        {"a system blank", kPetrovPassword, kOwn, 0, 5, QStringLiteral("Нельзя удалять бланки вышестоящего уровня!")},
        {"a neighbour's blank", kPetrovPassword, kOwn, kNeighbour, 30,
         QStringLiteral("Нельзя удалять бланки вышестоящего уровня!")},
        {"a system blank by the administrator", kAdminPassword, kOwn, 0, 5,
         QStringLiteral("Нельзя удалять бланки вышестоящего уровня!")},
        {"a system blank in a department-less database", kPetrovPassword, 0, 0, 5,
         QStringLiteral("Данные бланки может удалить только администратор!")},
        {"a system blank by the administrator of a department-less database", kAdminPassword, 0, 0, 6, {}},
        {"the administrator deletes a colleague's personal blank", kAdminPassword, kOwn, kOwn, 12, {}},
        {"the administrator deletes the common blank", kAdminPassword, kOwn, kOwn, 10, {}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The inspectors are stored under the own department, and the case before may have left 0
        // here. The case's own code is therefore set only after the login.
        Global.id_raion = kOwn;
        identify(c.password);
        // An administrator's case stands on an ordinary inspector and the other way round, so
        // rights read from the dataset would give the opposite result.
        moveFioTo(c.password == kAdminPassword ? kSidorov : kAdmin); // the dataset's row must not matter
        Global.id_raion = c.idRaion;
        messages().said.clear();
        // Yes is ready even where a refusal is expected: if the question were asked by mistake,
        // the row would go and the checks below would show it.
        messages().answers.push_back(true);
        BlankDesignerLogic logic(dm3());
        openChooser(logic);
        ASSERT_TRUE(blanks().locate("UNI", c.uni));
        const bool deleted = logic.remove();
        // A refused case leaves its answer unused; without this it would answer a question of a
        // later case.
        messages().answers.clear();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(deleted);
            EXPECT_EQ(messages().texts(ui::MessageKind::Question), QStringList{QStringLiteral("Удалить бланк?")});
            EXPECT_FALSE(exists(c.raion, c.uni));
        } else {
            EXPECT_FALSE(deleted);
            EXPECT_EQ(spravki(), QStringList{c.refusal});
            // The refusal must come before the question, so the user is not asked about something
            // he may not do.
            EXPECT_TRUE(messages().texts(ui::MessageKind::Question).isEmpty());
            EXPECT_TRUE(exists(c.raion, c.uni));
        }
    }
}

TEST_F(BlankDesigner, DeletingIsConfirmedAndLeavesUnfinishedNeighboursAlone)
{
    identify(kPetrovPassword);
    BlankDesignerLogic logic(dm3());
    openChooser(logic);
    ASSERT_TRUE(blanks().locate("UNI", 11));
    messages().answers.push_back(false);
    // With No the call reports false, as for a refusal, and the row stays. The user owns blank 11,
    // so only the answer can have stopped it.
    EXPECT_FALSE(logic.remove());
    EXPECT_TRUE(exists(kOwn, 11));

    // A blank still without a name may be deleted: the scroll guard is off for the delete.
    ASSERT_TRUE(logic.add());
    // Taken before the delete, because afterwards the current row is another one.
    const int uni = blanks().field("UNI").asInt();
    messages().answers.push_back(true);
    EXPECT_TRUE(logic.remove());
    EXPECT_FALSE(exists(kOwn, uni));
    // Were the guard left off, the user could leave later blanks without a name or file unnoticed.
    EXPECT_TRUE(bool(dm3().IBDataSet_Blanc.beforeScroll)); // attached again
}

// ---------------------------------------------------------------- exchange, editor, layout

TEST_F(BlankDesigner, ExchangeModeIsForAdministratorsOnly)
{
    identify(kPetrovPassword);
    // The row shown is the administrator's, yet the switch is refused: the login counts, not the
    // dataset.
    moveFioTo(kAdmin);
    BlankDesignerLogic logic(dm3());
    openDesigner(logic);
    EXPECT_FALSE(logic.toggleExchange());
    EXPECT_FALSE(logic.exchangeMode());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Режим импорта/экспорта бланков доступен только администратору!")});

    // The same logic object now serves another user, so the right has to be looked up at each
    // switch and not kept from show.
    identify(kAdminPassword);
    moveFioTo(kPetrov);
    EXPECT_TRUE(logic.toggleExchange());
    EXPECT_TRUE(logic.exchangeMode());
    // toggleMark works as a switch: 10 is marked and unmarked again, 5 and 13 are marked once,
    // which leaves 5 and 13.
    logic.toggleMark(10);
    logic.toggleMark(5);
    logic.toggleMark(10);
    logic.toggleMark(13);
    EXPECT_EQ(logic.markedBlanks(), (QList<int>{5, 13}));
    // Drops the marks but leaves the mode on; only closing below ends it.
    logic.dropMarks();
    EXPECT_TRUE(logic.markedBlanks().isEmpty());
    EXPECT_TRUE(logic.canClose());
    EXPECT_FALSE(logic.exchangeMode()); // closing switches the mode off
}

TEST_F(BlankDesigner, EditorGate)
{
    // A blank of administrative practice kind, the one the gate must stop even for an
    // administrator.
    add(kOwn, 70, QVariant(), QStringLiteral("Протокол"), QStringLiteral("protocol_na_ul"));
    identify(kAdminPassword);
    int tagInEditor = -1, calls = 0;
    int savedTag = -1;
    // Takes the editor's place and notes the globals at the moment of the call, since Global.Tag
    // is already back to its old value when openEditor returns.
    documents::setBlankEditorOpener([&](documents::BlankDesignerLogic&, int saved) {
        ++calls;
        tagInEditor = Global.Tag;
        savedTag = saved;
    });
    BlankDesignerLogic logic(dm3());
    openDesigner(logic);
    ASSERT_TRUE(blanks().locate("UNI", 70));
    EXPECT_FALSE(logic.openEditor());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral(
                             "Корректировка бланков административной практики недоступна из конструктора выходных форм!")});
    ASSERT_TRUE(blanks().locate("UNI", 10));
    EXPECT_TRUE(logic.openEditor());
    // The editor runs under Tag 40, while the designer's own value 1 is handed over as the second
    // argument and is in force again afterwards.
    EXPECT_EQ(tagInEditor, 40);
    EXPECT_EQ(savedTag, 1);
    EXPECT_EQ(Global.Tag, 1);
    // Without an opener the call fails with the "not available" text. Clearing it also matters
    // after the test, as the lambda refers to local variables of this one.
    documents::setBlankEditorOpener({});
    EXPECT_FALSE(logic.openEditor());
    // Of three calls only the middle one reached the editor: the first was stopped by the kind,
    // the last had no opener.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(spravki().last(), notAvailableText(QStringLiteral("Редактор бланков")));
}

TEST_F(BlankDesigner, OpeningTheCurrentBlankAndTheTokenListWritesThemToThePersonalFolder)
{
    // Neither action needs administrator rights. Both write the stored content to disk under name
    // and extension, then hand the path to the opening hook, which records it in opened_.
    identify(kPetrovPassword);
    BlankDesignerLogic logic(dm3());
    openChooser(logic);
    ASSERT_TRUE(blanks().locate("UNI", 11));
    ASSERT_TRUE(logic.openCurrent());
    ASSERT_TRUE(logic.openTokenList());
    // The folder lies under the HOME set by the fixture. It comes with native separators and is
    // converted, because the recorded paths use forward slashes.
    const QString personal = QDir::fromNativeSeparators(GetSpecialFolder(CSIDL_PERSONAL));
    ASSERT_EQ(opened_, (QStringList{personal + QStringLiteral("/Акт Петрова.docx"),
                                    personal + QStringLiteral("/Файл замен.docx")}));
    // The content holds the blank's own name, so equal bytes show that the right row was written,
    // not merely a file with the right title.
    EXPECT_EQ(readFile(opened_[0]), QByteArray("PK\x03\x04") + QStringLiteral("Акт Петрова").toUtf8());
    EXPECT_EQ(readFile(opened_[1]), QByteArray("PK\x03\x04") + QStringLiteral("Файл замен").toUtf8());

    // Office programs keep such a "~$" file beside a document while it is open. Here it is empty
    // and closed again, so its presence alone is enough to stop the writing.
    QFile lock(personal + QStringLiteral("/~$Акт Петрова.docx"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    EXPECT_FALSE(logic.openCurrent());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Закройте файл ") + opened_[0] +
                                     QStringLiteral(" и повторите попытку")});
    // The refusal came before the hook, so no third path was recorded.
    EXPECT_EQ(opened_.size(), 2);
}

TEST_F(BlankDesigner, WindowLayoutsAndScreenshots)
{
    identify(kAdminPassword);
    {
        // The form reads these globals when it is made, so they are set first. The inner block
        // destroys this form before the chooser is made on the same dataset.
        Global.Tag = 1;
        Global.blanc_type_doc.clear();
        TControl_blank_Form designer;
        EXPECT_EQ(designer.windowTitle(), QStringLiteral("Конструктор выходных форм"));
        // isHidden tells whether the widget itself was hidden and so works before the window is
        // shown; isVisible would be false for all of them at this point.
        EXPECT_FALSE(designer.GroupBox_filters->isHidden());
        EXPECT_FALSE(designer.Panel_kind->isHidden());
        EXPECT_TRUE(designer.BitBtn3->isHidden());
        EXPECT_EQ(designer.Panel7->text(), QStringLiteral("Перейти к минимальным опциям"));
        // Makes the second row current, so the kind combo checked below has to follow the grid's
        // selection.
        designer.DBGrid1->selectRow(1);
        designer.show();
        EXPECT_TRUE(ui::saveScreenshot(&designer, env_->root() + QStringLiteral("/kestor_blank_designer.png")));
        // The kind combo shows the current blank's kind.
        EXPECT_EQ(designer.DBComboBox_type->currentData().toString(), blanks().field("TYPE_DOC").asString());
        designer.hide();
    }
    identify(kPetrovPassword);
    {
        Global.Tag = 0;
        Global.blanc_type_doc = QStringLiteral("act");
        TControl_blank_Form chooser;
        // The window starts in the extended mode, so one click leads to the minimal one. The
        // caption names the mode that the next click brings, not the present one.
        chooser.Panel7Click();
        // Shown by the test itself, so nothing here tells when the form would show this button.
        chooser.BitBtn3->setVisible(true);
        EXPECT_TRUE(chooser.GroupBox_filters->isHidden());
        for (QWidget* p : {chooser.Panel5, chooser.Panel8, chooser.Panel9, chooser.Panel18})
            EXPECT_TRUE(p->isHidden()) << p->objectName().toStdString();
        EXPECT_EQ(chooser.Panel7->text(), QStringLiteral("Перейти в расширенный режим"));
        chooser.show();
        EXPECT_TRUE(ui::saveScreenshot(&chooser, env_->root() + QStringLiteral("/kestor_blank_chooser.png")));
        // The second click brings the hidden panels back, which shows that the switch works both
        // ways.
        chooser.Panel7Click();
        EXPECT_FALSE(chooser.Panel9->isHidden());
        EXPECT_EQ(chooser.Panel7->text(), QStringLiteral("Перейти к минимальным опциям"));
        chooser.hide();
    }
}

TEST_F(BlankDesigner, TheMainWindowOpensTheDesignerThroughTheDispatcher)
{
    // Fills process-wide registrations, the window opener and the printing function; both are
    // taken out again at the end so that other tests do not find them.
    documents::registerDocumentWindows();
    EXPECT_TRUE(hasWindowOpener(QStringLiteral("TControl_blank_Form")));
    EXPECT_TRUE(bool(printChosenBlank));
    identify(kAdminPassword);
    bool adminList = false;
    // Called in place of the dialog's own loop, while the form is still alive, so the layout has
    // to be read inside. An ASSERT cannot be used in a function that returns int, hence EXPECT
    // with a separate check of the pointer.
    messages().dialogs.push_back([&](QDialog* dlg) {
        auto* form = qobject_cast<TControl_blank_Form*>(dlg);
        EXPECT_NE(form, nullptr);
        if (form)
            adminList = !form->GroupBox_filters->isHidden();
        dlg->reject();
        return int(QDialog::Rejected);
    });
    documents::ShowBlankDesigner();
    // It starts as false and is set only in the scripted dialog, so true proves both that the
    // window was opened and that it was the administrator's layout.
    EXPECT_TRUE(adminList);
    // The designer's Tag must not outlive the window, or the next window would take itself to be
    // on the administrator's road.
    EXPECT_EQ(Global.Tag, 0);
    unregisterWindowOpener(QStringLiteral("TControl_blank_Form"));
    printChosenBlank = nullptr;
}

} // namespace
