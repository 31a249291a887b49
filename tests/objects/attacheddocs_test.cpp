// Files attached on the object card's page "Документы".
#include "documents/datamodule3.h"
#include "objects/attacheddocs.h"
#include "objects/objectcard.h"
#include "platform/db/statement.h"
#include "platform/office/desktop.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace objtest;
using objects::AttachedDocumentsLogic;

namespace {

// Shared ground for the attachment tests: a documents module built on the base fixture's data
// module, an output folder under the test environment's root, and a hook that records the paths
// handed over for opening. The parameterised classes further down inherit all of it.
class AttachedDocs : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        dm3_ = std::make_unique<TDataModule3>(dm());
        folder_ = env_->root() + QStringLiteral("/docs_out");
        QDir().mkpath(folder_);
        Global.Path_save_doc = folder_;
        // Returning true makes open() see a successful launch while no desktop program starts. The
        // hook handed back is kept so that TearDown can restore it.
        previousOpen_ = office::setOpenFileHook([this](const QString& p) {
            opened_ << p;
            return true;
        });
    }
    void TearDown() override
    {
        // The installed hook captures this, so it has to go before the fixture is destroyed; a
        // later call would otherwise append to a dead opened_.
        office::setOpenFileHook(previousOpen_);
        // dm3_ was built on dm(), so it is released while the base fixture's data module still
        // exists.
        dm3_.reset();
        ObjectsTest::TearDown();
    }
    // Writes the row straight into the table in a transaction of its own, bypassing
    // AttachedDocumentsLogic, so a list opened earlier needs reopen() to show it. inn is a
    // QVariant so that a null can be stored; RAS is fixed at .pdf, and a test that needs another
    // extension updates the row afterwards.
    void addDocument(int uni, const QVariant& inn, int objct, const QString& name, const QByteArray& doc = "x")
    {
        db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement st(dm().IBDatabase_blanc, t,
                                               QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, DATE_CREATE, "
                                                              "DOC, INN, OBJCT_COD, RAS) values (:R, :U, :N, "
                                                              "current_date, :D, :I, :O, '.pdf')"));
                              st.setParam("R", kOwn);
                              st.setParam("U", uni);
                              st.setParam("N", name);
                              st.setParam("D", doc);
                              st.setParam("I", inn);
                              st.setParam("O", objct);
                              st.execute();
                          });
    }
    // In name order.
    QStringList names(db::Dataset& d)
    {
        // The base class has a method of the same name, and without the qualifier this call would
        // recurse endlessly. Sorting keeps the expected lists independent of the order the dataset
        // delivers.
        QStringList out = ObjectsTest::names(d);
        out.sort();
        return out;
    }
    // Makes a file of exactly size bytes in the environment's root, apart from folder_, so sources
    // never count among the files open() writes. QFile closes on return, so the content is on disk
    // before the caller attaches it. WriteOnly truncates, so asking for the same name twice is
    // fine.
    QString file(const QString& name, qint64 size)
    {
        const QString p = env_->root() + QStringLiteral("/") + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'a'));
        return p;
    }
    std::unique_ptr<TDataModule3> dm3_;
    QString folder_;
    QStringList opened_;
    office::OpenFileHook previousOpen_;
};

// A document is listed when it belongs to the current object or carries that object's INN. School
// and hospital share an INN, so each shows both files; the factory has none and shows only its
// own. The fourth document matches neither by code nor by INN and must appear nowhere.
TEST_F(AttachedDocs, TheListHoldsTheObjectsOwnAndItsOrganisationsFiles)
{
    exec("update OBJCT set INN='2310031475' where ID_RAION=:R and OBJCT_COD in (1, 4)", {{"R", kOwn}});
    exec("update OBJCT set INN=null where ID_RAION=:R and OBJCT_COD=11", {{"R", kOwn}});
    addDocument(1, "2310031475", 1, "школа");
    addDocument(2, "2310031475", 4, "больница");
    addDocument(3, QVariant(), 11, "завод");
    addDocument(4, "2309001660", 99, "чужой");
    AttachedDocumentsLogic l(dm(), *dm3_);
    openObject(kSchool);
    l.reopen();
    EXPECT_EQ(names(l.documents()), (QStringList{"больница", "школа"}));
    openObject(kHospital);
    // The list is read again after each change of object, since the expected names depend on which
    // object is current at that moment.
    l.reopen();
    EXPECT_EQ(names(l.documents()), (QStringList{"больница", "школа"}));
    openObject(kFactory);
    l.reopen();
    EXPECT_EQ(names(l.documents()), QStringList{"завод"});
}

TEST_F(AttachedDocs, AddingRecordsTheUserNotTheInspectorRowAndAKeyFailureStops)
{
    openObject(kSchool);
    AttachedDocumentsLogic l(dm(), *dm3_);
    l.reopen();
    // The inspector list stands on someone else.
    db::Dataset& fio = dm().FIO();
    fio.close();
    fio.setSelectSql(QStringLiteral("select * from FIO where F_PASSWORD='2222'"));
    fio.open();
    ASSERT_TRUE(l.add());
    EXPECT_EQ(l.documents().field("WHO_CREATE").asString(), Global.who_rab);
    // Guards the WHO_CREATE check above: if both names were equal, a value taken from the
    // inspector row would pass unnoticed.
    EXPECT_NE(Global.who_rab, fio.field("TMP").asString());
    EXPECT_EQ(l.documents().field("OBJCT_COD").asInt(), kSchool);
    EXPECT_GT(l.documents().field("UNI").asInt(), 0);

    db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        db::Statement st(dm().IBDatabase_blanc, t);
        // With the generator at -1 the next step of one yields 0, which is not a usable key: the
        // first add() was expected to give a UNI above 0. The second add() must therefore report
        // one error and leave only the first row.
        st.setSqlRaw(QStringLiteral("SET GENERATOR GEN_DOCUMENT TO -1"));
        st.execute();
    });
    EXPECT_FALSE(l.add());
    EXPECT_EQ(errors().size(), 1);
    EXPECT_EQ(l.documents().recordCount(), 1);
}

// "Добавить" on the card of an object another user deleted meanwhile stores
// no file row: the user is told, and the list stays as it was.
TEST_F(AttachedDocs, NoFileIsAddedToAnObjectAnotherUserDeleted)
{
    openObject(kSchool);
    AttachedDocumentsLogic l(dm(), *dm3_);
    l.reopen();
    const int listed = l.documents().recordCount();
    // The object disappears after the card and the list were opened, so the datasets in memory
    // still know it and add() has to learn of the deletion from the database.
    testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OBJCT where ID_RAION=:R and OBJCT_COD=:O")},
                                      {{QStringLiteral("R"), kOwn}, {QStringLiteral("O"), kSchool}});
    EXPECT_FALSE(l.add());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Объект, к которому относится запись, удалил другой пользователь. "
                                                    "Запись не сохранена.")});
    // A refused add() must not leave the dataset in insert mode, where a later post could still
    // store the row.
    EXPECT_FALSE(l.documents().editing());
    EXPECT_EQ(l.documents().recordCount(), listed);
    // Starting at -1 keeps a query that never ran from looking like a real count of zero. The
    // count is read in a separate transaction, so it tells what is stored and not what the list
    // displays.
    qint64 stored = -1;
    db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        db::Statement q(dm().IBDatabase_blanc, t,
                        QStringLiteral("select count(*) from DOCUMENT where ID_RAION=:R and OBJCT_COD=:O"));
        q.setParam("R", kOwn);
        q.setParam("O", kSchool);
        q.execute();
        stored = q.value(0).toLongLong();
    });
    EXPECT_EQ(stored, 0);
}

struct SizeCase {
    qint64 size;
    bool accepted;
};

class AttachedSize : public AttachedDocs, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(AttachedSize, FilesUpToFiveMegabytesAreAccepted)
{
    const SizeCase c = GetParam();
    openObject(kSchool);
    AttachedDocumentsLogic l(dm(), *dm3_);
    l.reopen();
    ASSERT_TRUE(l.add());
    // The name has two dots on purpose: NAME takes the part before the first one, RAS the part
    // from the last one, so the middle word is dropped from both.
    EXPECT_EQ(l.attach(file(QStringLiteral("Акт.проверки.docx"), c.size)), c.accepted);
    if (c.accepted) {
        l.documents().post();
        EXPECT_EQ(l.documents().field("NAME").asString(), QStringLiteral("Акт"));
        EXPECT_EQ(l.documents().field("RAS").asString(), QStringLiteral(".docx"));
        EXPECT_EQ(l.documents().field("DOC").asBytes().size(), c.size);
        EXPECT_TRUE(spravki().isEmpty());
    } else {
        EXPECT_EQ(spravki(), QStringList{objects::kFileTooLarge});
        // A refused file leaves the added row in place with an empty DOC, so nothing of the
        // oversized content gets in.
        EXPECT_TRUE(l.documents().field("DOC").isNull());
    }
}

// The limit is inclusive: 5 * 1024 * 1024 = 5242880 bytes still pass, and one byte more is
// refused.
INSTANTIATE_TEST_SUITE_P(Sizes, AttachedSize,
                         ::testing::Values(SizeCase{5242880, true}, SizeCase{5242881, false}, SizeCase{10, true}));

TEST_F(AttachedDocs, ReplacingAFileIsAskedAndANameIsKept)
{
    openObject(kSchool);
    AttachedDocumentsLogic l(dm(), *dm3_);
    l.reopen();
    ASSERT_TRUE(l.add());
    ASSERT_TRUE(l.attach(file(QStringLiteral("первый.pdf"), 3)));
    // Answers are used up in order: the first replacement is declined, the second accepted. The
    // attach() before them asks nothing because the row had no file yet, which is why three calls
    // produce only two questions.
    messages().answers = {false, true};
    EXPECT_FALSE(l.attach(file(QStringLiteral("второй.docx"), 5)));
    EXPECT_TRUE(l.attach(file(QStringLiteral("второй.docx"), 5)));
    // The name given by the first file stays, while the extension follows the new content;
    // otherwise open() would write a .docx under a .pdf name.
    EXPECT_EQ(l.documents().field("NAME").asString(), QStringLiteral("первый"));
    EXPECT_EQ(l.documents().field("RAS").asString(), QStringLiteral(".docx"));
    EXPECT_EQ(questions(),
              QStringList(2, QStringLiteral("Файл уже существует, вы уверены что хотите его заменить?")));
}

// An empty name or ras stands for a null column, and file is the name expected inside the output
// folder.
struct NameCase {
    const char* name;
    const char* ras;
    const char* file;
};

class AttachedOpen : public AttachedDocs, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AttachedOpen, TheFileIsWrittenIntoTheFolderAndOpened)
{
    const NameCase c = GetParam();
    addDocument(1, QVariant(), kSchool, QString::fromUtf8(c.name), "содержимое");
    // addDocument always stores a name and .pdf, so nulls and unusual extensions are put in by
    // this second statement. An empty C string is turned into a null QVariant before binding.
    db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        db::Statement st(dm().IBDatabase_blanc, t, QStringLiteral("update DOCUMENT set RAS=:E, NAME=:N where UNI=1"));
        st.setParam("E", *c.ras ? QVariant(QString::fromUtf8(c.ras)) : QVariant());
        st.setParam("N", *c.name ? QVariant(QString::fromUtf8(c.name)) : QVariant());
        st.execute();
    });
    openObject(kSchool);
    AttachedDocumentsLogic l(dm(), *dm3_);
    l.reopen();
    const QString written = l.open();
    const QString expected = QDir(folder_).filePath(QString::fromUtf8(c.file));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(opened_, QStringList{expected});
    QFile f(expected);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("содержимое"));
    // Hidden files are counted too, so a dot file or a stray helper file left next to the document
    // would fail the test.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// With no name the UNI, here 1, takes its place, and with no usable extension .doc is used.
// Slashes and backslashes become underscores and leading dots are dropped: ../../evil gives
// _.._evil. A name of two dots has nothing left and falls back to 1. Extensions containing a
// slash, such as ./x, are replaced by .doc.
INSTANTIATE_TEST_SUITE_P(Names, AttachedOpen,
                         ::testing::Values(NameCase{"", "", "1.doc"}, NameCase{"Акт", ".pdf", "Акт.pdf"},
                                           NameCase{"../../evil", ".docx", "_.._evil.docx"},
                                           NameCase{"a/b\\c", "./x", "a_b_c.doc"},
                                           NameCase{"..", ".pdf", "1.pdf"},
                                           NameCase{"..", "/.bashrc", "1.doc"}));

TEST_F(AttachedDocs, ALockedFileIsNamedAndNotWritten)
{
    addDocument(1, QVariant(), kSchool, QStringLiteral("акт"), "новое");
    const QString target = QDir(folder_).filePath(QStringLiteral("акт.pdf"));
    {
        // The inner block closes the file, so the old text is on disk before open() is tried.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("старое");
    }
    // LibreOffice puts a file with this name pattern beside a document it has open. Its presence
    // alone has to stop open(), since it is empty here and the target itself is not held by
    // anyone.
    QFile lock(QDir(folder_).filePath(QStringLiteral(".~lock.акт.pdf#")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    openObject(kSchool);
    AttachedDocumentsLogic l(dm(), *dm3_);
    l.reopen();
    EXPECT_TRUE(l.open().isEmpty());
    EXPECT_EQ(spravki(), QStringList{documents::lockedFileMessage(QDir::toNativeSeparators(target))});
    EXPECT_TRUE(opened_.isEmpty());
    // The old content must survive: the lock has to be noticed before the target is opened for
    // writing, as opening would already truncate it.
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("старое"));
}

TEST_F(AttachedDocs, DeletingAsksAndAnEmptyListSaysSo)
{
    openObject(kSchool);
    AttachedDocumentsLogic l(dm(), *dm3_);
    l.reopen();
    // With no rows remove() shows a notice and asks nothing, so the three calls in this test lead
    // to two questions only.
    EXPECT_FALSE(l.remove());
    ASSERT_TRUE(l.add());
    messages().answers = {false, true};
    EXPECT_FALSE(l.remove());
    EXPECT_TRUE(l.remove());
    EXPECT_FALSE(l.hasRows());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нет документов для удаления")});
    EXPECT_EQ(questions(), QStringList(2, QStringLiteral("Удалить документ?")));
}

} // namespace

namespace {

// A file attached on the card's page is stored when the user turns to
// another page or closes the card, and is there after a restart.
TEST_F(AttachedDocs, AnAttachedFileIsStoredWhenThePageIsLeftOrTheCardCloses)
{
    objects::registerDocumentsPage();
    struct Way {
        const char* name;
        bool closeCard;
    };
    int round = 0;
    for (const Way& way : {Way{"another page", false}, Way{"the card closed", true}}) {
        SCOPED_TRACE(way.name);
        ++round;
        openObject(kSchool);
        // Each round uses its own name, akt with 1 or 2 in Cyrillic, because rows from the first
        // round are still in the table and could otherwise satisfy the locate() of the second.
        const QString name = QStringLiteral("акт%1").arg(round);
        {
            objects::TKOD_FORM card;
            card.PageControl->setCurrentIndex(objects::kPageDocuments);
            auto* page = card.findChild<objects::DocumentsPageWidget*>();
            ASSERT_NE(page, nullptr);
            page->BtnAdd->click();
            // The file choice is queued before the click, because the button's handler asks for it
            // while the click is being processed.
            messages().files.push_back(file(name + QStringLiteral(".pdf"), 7));
            page->BtnChooseFile->click();
            EXPECT_EQ(page->logic().documents().field("NAME").asString(), name);
            if (way.closeCard) {
                card.exitCard();
                EXPECT_EQ(card.result(), QDialog::Accepted);
            } else {
                // Neither way calls post() here: changing the page or exitCard() has to store the
                // pending row by itself.
                card.PageControl->setCurrentIndex(objects::kPageEknd);
                EXPECT_EQ(card.lowerPage(), objects::kPageEknd);
                EXPECT_FALSE(page->logic().documents().editing());
            }
        }
        // A restart: the documents database read afresh.
        dm3_.reset();
        dm3_ = std::make_unique<TDataModule3>(dm());
        AttachedDocumentsLogic l(dm(), *dm3_);
        l.reopen();
        ASSERT_TRUE(l.documents().locate(QStringLiteral("NAME"), name));
        EXPECT_EQ(l.documents().field("DOC").asBytes(), QByteArray(7, 'a'));
        EXPECT_EQ(l.documents().field("RAS").asString(), QStringLiteral(".pdf"));
    }
}

} // namespace
