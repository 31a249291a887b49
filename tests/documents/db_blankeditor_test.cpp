// The blank editor: the working copy edited in the word processor, the
// placeholder catalogue, saving over the blank or as a new one, the test fill.
#include "documents/blankdesigner.h"
#include "documents/blankeditor.h"
#include "documents/blankeditorform.h"
#include "documents/print.h"
#include "platform/ui/screenshot.h"
#include "tests/documents/blank_fixture.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <tuple>
#include <QComboBox>
#include <QTableWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace blank_tests;
using documents::BlankEditorLogic;

namespace {

// Drives the blank editor against the fixture's databases and checks what reaches the stored
// blanks, the disk and the user. A test adds rows to BLANC, identifies a user, stands the
// designer's list on a blank and only then builds the editor, which works on the current row.
// Edits are made by overwriting the working copy on disk. The real filling is replaced by a hook
// that notes its arguments, so a test fill shows which record was chosen without producing a
// document. The hook is process-wide state, put back after each test.
class BlankEditor : public BlankFixture {
protected:
    // The base fixture comes first: it provides dm1_, whose blanks database is seeded below.
    void SetUp() override
    {
        BlankFixture::SetUp();
        // The hook notes the source's current UNI during the call, because it receives only a
        // pointer to a source whose later state is not its own. A missing, closed or empty source
        // is noted as an invalid QVariant. Returning true reports the fill as done.
        previousFill_ = documents::setFillHook([this](const QString& file, bool, const QString&, db::DataSource* source,
                                                      const QString& kind, const QString&) {
            filled << file;
            kinds << kind;
            sourceRows << (source && source->dataset() && source->dataset()->isOpen() && !source->dataset()->isEmpty()
                               ? source->dataset()->field(QStringLiteral("UNI")).value()
                               : QVariant());
            return true;
        });
        // SOPOST gives each kind its family: act 1, predp 2, other 0. ZANEN's ID_STR is matched
        // against that family, and 0 belongs to every family, so an act sees FIO_INSP (0) and the
        // three rows with 1, but not PREDP_NOM (2). PCT_X and PCT_Y differ in "100%" against
        // "1005", which tells a literal percent sign from a wildcard.
        db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::NoWait, [&](db::Transaction& t) {
            db::Statement q(dm1_->IBDatabase_blanc, t);
            for (const char* sql : {"insert into SOPOST (TIP_DOC, NOMER, ID) values ('act', 1, 1)",
                                    "insert into SOPOST (TIP_DOC, NOMER, ID) values ('predp', 2, 2)",
                                    "insert into SOPOST (TIP_DOC, NOMER, ID) values ('other', 9, 0)",
                                    "insert into PUNKT (ID_PUNKT, ZAGOLOVOK) values (1, 'Объект')",
                                    "insert into PUNKT (ID_PUNKT, ZAGOLOVOK) values (2, 'Инспектор')",
                                    "insert into ZANEN (ID_ZAMEN, POLE_ZAM, TEXT_NOTE, ID_STR, ID_PUNKT) values (1, 'FIO_INSP', 'ФИО инспектора', 0, 2)",
                                    "insert into ZANEN (ID_ZAMEN, POLE_ZAM, TEXT_NOTE, ID_STR, ID_PUNKT) values (2, 'OBJ_NAME', 'Наименование объекта', 1, 1)",
                                    "insert into ZANEN (ID_ZAMEN, POLE_ZAM, TEXT_NOTE, ID_STR, ID_PUNKT) values (3, 'PCT_X', 'Доля 100% д''оптом', 1, 1)",
                                    "insert into ZANEN (ID_ZAMEN, POLE_ZAM, TEXT_NOTE, ID_STR, ID_PUNKT) values (4, 'PCT_Y', 'Доля 1005 оптом', 1, 1)",
                                    "insert into ZANEN (ID_ZAMEN, POLE_ZAM, TEXT_NOTE, ID_STR, ID_PUNKT) values (5, 'PREDP_NOM', 'Номер предписания', 2, 1)"}) {
                q.setSqlRaw(QString::fromUtf8(sql));
                q.execute();
            }
        });
    }
    void TearDown() override
    {
        // The installed hook captures this, so it must be gone before the fixture is; a later fill
        // would otherwise call into a destroyed object.
        documents::setFillHook(previousFill_);
        BlankFixture::TearDown();
    }
    // The designer's list standing on the blank.
    void standOn(int uni)
    {
        // The list is closed and opened again so that blanks added since the last call are in it.
        db::Dataset& b = blanks();
        b.close();
        b.setSelectSql(QStringLiteral("select * from BLANC order by UNI"));
        b.open();
        // A failed ASSERT leaves only this helper; the calling test would go on with the list
        // standing elsewhere.
        ASSERT_TRUE(b.locate(QStringLiteral("UNI"), uni));
    }
    // The content is derived from the number, so 62 is stored as "DOC62" and a test can tell which
    // blank a copy came from. A null fam makes a common blank.
    void blank(int uni, const QVariant& fam, const QString& ras = QStringLiteral(".docx"), const QString& kind = QStringLiteral("act"))
    {
        BlankRow b;
        b.uni = uni;
        b.fam = fam;
        b.ras = ras;
        b.kind = kind;
        b.doc = "DOC" + QByteArray::number(uni);
        addBlank(b);
    }
    // WriteOnly truncates, so the new bytes replace the old content entirely; the file is closed
    // when f goes out of scope, before the editor reads it.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void mainRow(const QString& sql) { dm1_->execWrite(sql); }

    // The three lists grow together, one entry for each hook call, so last() on each of them
    // speaks of the same fill.
    QStringList filled, kinds;
    QVariantList sourceRows;
    documents::FillHook previousFill_;
};

TEST_F(BlankEditor, TheSaveAsNewBoxFollowsTheIdentifiedUserNotTheSharedRow)
{
    blank(60, QVariant());
    blank(61, kPetrov);
    struct Case {
        QString password;
        QString fioRow;
        int uni;
        bool forced;
    };
    // In each row the shared FIO record names somebody other than the identified user, so a result
    // taken from it would come out wrong in the first and the last case. A non-administrator must
    // save as new unless the blank's FAM is his own; the administrator is not forced on a common
    // blank.
    const Case cases[] = {
        {kPetrovPassword, kAdmin, 60, true},   // a picker left FIO on the administrator
        {kPetrovPassword, kAdmin, 61, false},  // his own personal blank
        {kSidorovPassword, kPetrov, 61, true}, // somebody else's personal blank
        {kAdminPassword, kPetrov, 60, false},
    };
    for (const Case& c : cases) {
        identify(c.password);
        moveFioTo(c.fioRow);
        standOn(c.uni);
        // The editor is built after the user, the FIO row and the list position are set, since the
        // answer is checked straight after construction, without open().
        BlankEditorLogic e(dm3(), nullptr, 0);
        EXPECT_EQ(e.forcedNew(), c.forced) << c.password.toStdString() << " " << c.uni;
        EXPECT_EQ(e.saveAsNew, c.forced);
    }
}

TEST_F(BlankEditor, TheWorkingCopyCarriesTheBlanksExtensionAndABusyCopyLoadsNothing)
{
    blank(62, QVariant(), QStringLiteral(".docx"));
    identify(kAdminPassword);
    standOn(62);
    {
        BlankEditorLogic e(dm3(), nullptr, 1);
        // Both names take the blank's RAS: ".docx" gives tmp.docx for editing and temp.docx for
        // the filled result. Two names keep a test fill from overwriting the text being edited.
        EXPECT_TRUE(e.workingCopy().endsWith(QStringLiteral("/tmp.docx")));
        EXPECT_TRUE(e.filledCopy().endsWith(QStringLiteral("/temp.docx")));
        ASSERT_TRUE(e.open());
        EXPECT_EQ(readFile(e.workingCopy()), QByteArray("DOC62"));
        EXPECT_EQ(opened_, QStringList{e.workingCopy()});
        // Open in the word processor (its lock file beside it): loading again fails.
        write(QFileInfo(e.workingCopy()).absolutePath() + QStringLiteral("/.~lock.tmp.docx#"), "x");
        // The failed load also drops the loaded state left by the first, successful open(). That
        // is why saving over and the test fill are refused further down.
        EXPECT_FALSE(e.open());
        EXPECT_FALSE(e.loaded());
        EXPECT_EQ(spravki(), QStringList{documents::kWorkingCopyBusy});
        EXPECT_FALSE(e.saveOver());
        EXPECT_FALSE(e.testFill());
    }
}

TEST_F(BlankEditor, SavingTakesTheCopyAsLastSaved)
{
    blank(63, kPetrov, QStringLiteral(".docx"));
    identify(kPetrovPassword);
    standOn(63);
    BlankEditorLogic e(dm3(), nullptr, 0);
    ASSERT_TRUE(e.open());
    // Stands for a save in the word processor. The blank was loaded as "DOC63", so finding
    // "EDITED" in the database proves that saveOver() reads the disk again instead of keeping what
    // open() loaded.
    write(e.workingCopy(), "EDITED");
    e.info = QStringLiteral("Новое описание");
    ASSERT_TRUE(e.saveOver());
    EXPECT_EQ(stored(kOwn, 63, QStringLiteral("DOC")).toByteArray(), QByteArray("EDITED"));
    EXPECT_EQ(stored(kOwn, 63, QStringLiteral("INFO_DOC")).toString(), QStringLiteral("Новое описание"));
    EXPECT_EQ(stored(kOwn, 63, QStringLiteral("DAT")).toDate(), QDate::currentDate());

    // A filled copy still open in the word processor stops saving.
    write(e.filledCopy(), "FILLED");
    // The lock name here has the "~$" form, while the busy working copy above was marked by
    // ".~lock.…#"; both forms must be recognised.
    write(QFileInfo(e.filledCopy()).absolutePath() + QStringLiteral("/~$temp.docx"), "x");
    EXPECT_FALSE(e.saveOver());
    EXPECT_FALSE(e.testFill());
    messages().answers.push_back(false);
    EXPECT_FALSE(e.close());
    // One message from each refusal: saveOver(), testFill() and close().
    EXPECT_EQ(spravki(), (QStringList{documents::kCloseFilledCopy, documents::kCloseFilledCopy, documents::kCloseFilledCopy}));
}

TEST_F(BlankEditor, ANewBlankTakesItsNumberAndTheCopysExtension)
{
    blank(64, QVariant(), QStringLiteral(".docx"));
    identify(kPetrovPassword);
    // The identified user and the shared row now disagree: Petrov works while FIO names the
    // administrator. Both the refusal of a common blank and the FAM of the new one depend on
    // following the former.
    moveFioTo(kAdmin);
    standOn(64);
    BlankEditorLogic e(dm3(), nullptr, 0);
    ASSERT_TRUE(e.open());
    write(e.workingCopy(), "MINE");
    // "Общий" needs an administrator; the shared row on the administrator does not make one.
    EXPECT_EQ(e.saveNew(true, QStringLiteral("Мой акт")), 0);
    messages().answers = {true, true};
    // A name of blanks only counts as empty; 0 is the result of every refused saveNew(), a
    // positive number that of a stored blank.
    EXPECT_EQ(e.saveNew(false, QStringLiteral("  ")), 0);
    const int uni = e.saveNew(false, QStringLiteral("Мой акт"));
    ASSERT_GT(uni, 0);
    EXPECT_EQ(spravki(), (QStringList{documents::kNotAdministrator, documents::kEnterBlankName}));
    // The owner is the identified Petrov, although the FIO row stands on the administrator.
    EXPECT_EQ(stored(kOwn, uni, QStringLiteral("FAM")).toString(), kPetrov);
    EXPECT_EQ(stored(kOwn, uni, QStringLiteral("RAS")).toString(), QStringLiteral(".docx"));
    EXPECT_EQ(stored(kOwn, uni, QStringLiteral("NAME")).toString(), QStringLiteral("Мой акт"));
    // The content comes from the edited working copy, while the kind is carried over from blank
    // 64.
    EXPECT_EQ(stored(kOwn, uni, QStringLiteral("DOC")).toByteArray(), QByteArray("MINE"));
    EXPECT_EQ(stored(kOwn, uni, QStringLiteral("TYPE_DOC")).toString(), QStringLiteral("act"));

    // In the administrator's designer no personal blank; a common one for the administrator.
    identify(kAdminPassword);
    BlankEditorLogic a(dm3(), nullptr, 1);
    ASSERT_TRUE(a.open());
    // Earlier messages are dropped so that the next check sees only what this second editor says.
    messages().said.clear();
    EXPECT_EQ(a.saveNew(false, QStringLiteral("Личный")), 0);
    EXPECT_EQ(spravki(), QStringList{documents::kNoPersonalInDesigner});
    messages().answers = {true};
    const int common = a.saveNew(true, QStringLiteral("Общий акт"));
    // Numbers go on growing from one new blank to the next, whoever saves them.
    ASSERT_GT(common, uni);
    // A null FAM is what makes the stored blank common.
    EXPECT_TRUE(stored(kOwn, common, QStringLiteral("FAM")).isNull());
}

TEST_F(BlankEditor, TheCatalogueSearchesAsValues)
{
    blank(65, QVariant());
    identify(kAdminPassword);
    standOn(65);
    BlankEditorLogic e(dm3(), nullptr, 1);
    // Groups are listed by title after the "all" entry, not by ID_PUNKT: Инспектор has ID 2 but
    // stands at position 1. The group argument of catalogue() is this position, so tokens(1, …)
    // below returns FIO_INSP, the row with ID_PUNKT 2.
    EXPECT_EQ(e.groups(), (QStringList{documents::kShowAllGroups, QStringLiteral("Инспектор"), QStringLiteral("Объект")}));
    const auto tokens = [&](int group, const QString& name, const QString& token) {
        QStringList out;
        for (const auto& r : e.catalogue(group, name, token))
            out << r.token;
        return out;
    };
    // The expected order is that of the descriptions, not of the tokens or IDs: "Доля 100%", "Доля
    // 1005", "Наименование", "ФИО".
    EXPECT_EQ(tokens(0, {}, {}), (QStringList{"PCT_X", "PCT_Y", "OBJ_NAME", "FIO_INSP"}));
    EXPECT_EQ(tokens(0, {}, QStringLiteral("fio")), QStringList{"FIO_INSP"});
    // As a LIKE pattern "100%" would also find "Доля 1005 оптом"; taken as a value it finds only
    // the row with a real percent sign.
    EXPECT_EQ(tokens(0, QStringLiteral("100%"), {}), QStringList{"PCT_X"});
    // The apostrophe in the search text must reach the query as data; spliced into the SQL it
    // would end the string literal.
    EXPECT_EQ(tokens(0, QStringLiteral("д'оп"), {}), QStringList{"PCT_X"});
    EXPECT_EQ(tokens(0, {}, QStringLiteral("_")), (QStringList{"PCT_X", "PCT_Y", "OBJ_NAME", "FIO_INSP"}));
    EXPECT_EQ(tokens(0, {}, QStringLiteral("T_X")), QStringList{"PCT_X"});
    EXPECT_EQ(tokens(1, {}, {}), QStringList{"FIO_INSP"});
    // The returned text is a window title naming the token, while the clipboard receives the bare
    // token, ready to be pasted into the blank.
    EXPECT_EQ(e.copyToken(QStringLiteral("OBJ_NAME")),
              QStringLiteral("Редактор бланка   (замена скопированная в буфер : OBJ_NAME)"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("OBJ_NAME"));
}

TEST_F(BlankEditor, TheTestFillTakesTheUsersNewestRecordOfHisDepartment)
{
    blank(66, QVariant(), QStringLiteral(".docx"), QStringLiteral("act"));
    blank(67, QVariant(), QStringLiteral(".docx"), QStringLiteral("predp"));
    blank(68, QVariant(), QStringLiteral(".docx"), QStringLiteral("other"));
    blank(69, QVariant(), QStringLiteral(".docx"), QStringLiteral("nofamily"));
    // Acts: Petrov's newest of the own department; a newer one of the neighbour never counts.
    mainRow(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, DAT, FAM) values (123001, 1, '2026-01-10', 'Петров С.Н.')"));
    mainRow(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, DAT, FAM) values (123001, 2, '2026-02-10', 'Петров С.Н.')"));
    mainRow(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, DAT, FAM) values (123001, 3, '2026-03-10', 'Сидоров О.И.')"));
    mainRow(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, DAT, FAM) values (123002, 4, '2026-04-10', 'Петров С.Н.')"));
    // Prescriptions: none of Petrov's: the department's newest, not the neighbour's.
    mainRow(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, DAT, FAM) values (123001, 5, '2026-01-10', 'Сидоров О.И.')"));
    mainRow(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, DAT, FAM) values (123002, 6, '2026-05-10', 'Сидоров О.И.')"));
    identify(kPetrovPassword);
    struct Case {
        int blank;
        QString kind;
        QVariant row;
    };
    // For acts, row 3 is newer than row 2 but is Sidorov's, and row 4 is newer still but belongs
    // to department 123002, so 2 is left. For prescriptions Petrov has none, so his department's
    // newest is taken: 5, though the neighbour's 6 has a later date.
    const Case cases[] = {{66, QStringLiteral("act"), 2}, {67, QStringLiteral("predp"), 5}};
    for (const Case& c : cases) {
        standOn(c.blank);
        BlankEditorLogic e(dm3(), nullptr, 0);
        ASSERT_TRUE(e.open());
        write(e.workingCopy(), "EDITED");
        ASSERT_TRUE(e.testFill());
        EXPECT_EQ(filled.last(), e.filledCopy());
        // The hook writes nothing, so the filled copy still holds what testFill() put there before
        // filling: the working copy as last saved, not the stored "DOC66" or "DOC67".
        EXPECT_EQ(readFile(e.filledCopy()), QByteArray("EDITED"));
        EXPECT_EQ(kinds.last(), c.kind);
        EXPECT_EQ(sourceRows.last().toInt(), c.row.toInt()) << c.blank;
    }
    // Family 0 and a kind without a family: no data source, nothing filled.
    for (int uni : {68, 69}) {
        standOn(uni);
        BlankEditorLogic e(dm3(), nullptr, 0);
        ASSERT_TRUE(e.open());
        // Cleared in each round so that exactly one message is expected for each blank.
        messages().said.clear();
        EXPECT_FALSE(e.testFill());
        EXPECT_EQ(spravki(), QStringList{documents::kNoTestSource});
    }
    // Only the two successful cases reached the hook; the refusals came before any filling.
    EXPECT_EQ(filled.size(), 2);
}

TEST_F(BlankEditor, TheWindowOpensFromTheDesignerWithItsTag)
{
    blank(70, QVariant(), QStringLiteral(".docx"));
    identify(kPetrovPassword);
    standOn(70);
    // The form keeps a pointer to the designer, so the designer is declared first and destroyed
    // last.
    documents::BlankDesignerLogic designer(dm3());
    documents::Tzp_bl f(dm3(), &designer, 0);
    f.FormShow();
    // Petrov stands on a common blank, so saving as new is forced: the box is ticked and locked,
    // and he cannot untick it to overwrite the shared blank.
    EXPECT_TRUE(f.CheckNew->isChecked());
    EXPECT_FALSE(f.CheckNew->isEnabled());
    EXPECT_TRUE(f.BtnSave->isEnabled());
    // The "all" entry and the two groups of PUNKT.
    EXPECT_EQ(f.ComboGroups->count(), 3);
    f.EditSearchToken->setText(QStringLiteral("fio"));
    f.STGZamenFilter();
    EXPECT_EQ(f.STGZamen->rowCount(), 1);
    // The window is shown only when a screenshot folder is given; otherwise the test works on the
    // hidden form.
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        f.show();
        EXPECT_TRUE(ui::saveScreenshot(&f, QDir(shots).filePath(QStringLiteral("blank_editor.png"))));
    }
    // An empty description shows the prompt once left; a click on the prompt
    // (whatever its case and blanks) clears it, and other text stays.
    const QString prompt = QStringLiteral("Добавьте комментарии к бланку");
    // Each triple holds the text typed, the text expected after the focus leaves, and the text
    // expected after the click that follows.
    for (const auto& [typed, left, clicked] :
         {std::tuple{QString(), prompt, QString()},
          std::tuple{QStringLiteral("  добавьте КОММЕНТАРИИ к бланку "), QStringLiteral("  добавьте КОММЕНТАРИИ к бланку "),
                     QString()},
          std::tuple{QStringLiteral("для проверок"), QStringLiteral("для проверок"), QStringLiteral("для проверок")}}) {
        SCOPED_TRACE(typed.toStdString());
        f.Memo1->setPlainText(typed);
        // The form may be hidden and gets no real focus changes, so the events are sent by hand;
        // sendEvent() delivers at once, and the result can be checked on the next line.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(f.Memo1, &out);
        EXPECT_EQ(f.Memo1->toPlainText(), left);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // A scroll area receives mouse events on its viewport, whereas the focus event above goes
        // to the widget itself.
        QCoreApplication::sendEvent(f.Memo1->viewport(), &press);
        EXPECT_EQ(f.Memo1->toPlainText(), clicked);
        // The logic's description follows the field, so after the click a cleared prompt leaves it
        // empty.
        EXPECT_EQ(f.logic().info, clicked);
    }
    // Leaving asks first; the working copy goes with the editor.
    const QString copy = f.logic().workingCopy();
    // The first reject() is answered no and must leave the working copy in place; the second is
    // answered yes and removes it.
    messages().answers = {false, true};
    f.reject();
    EXPECT_TRUE(QFile::exists(copy));
    f.reject();
    EXPECT_FALSE(QFile::exists(copy));
}

} // namespace
