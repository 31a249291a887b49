// The journal of attached documents: period, kinds, both name filters,
// object names in one statement per batch, and a list that reads no file.
#include "documents/datamodule3.h"
#include "documents/docjournal.h"
#include "platform/db/statement.h"
#include "platform/office/desktop.h"
#include "platform/ui/binder.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace objtest;
using documents::DocumentJournalLogic;

namespace {

// Fills the documents database with five small documents and checks which of them the journal
// lists, names and opens. Some tests go through the window, others use DocumentJournalLogic alone,
// and results are compared as sorted UNI numbers. The documents differ in age, kind, department
// and object, so each filter has something to keep and something to drop. Opening a file goes
// through a hook that only records the path, which the fixture sets before the test and puts back
// after it.
class DocJournal : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        previousOpen_ = office::setOpenFileHook([this](const QString& p) {
            opened_ << p;
            return true;
        });
        // Dates are counted from today so that the default period gives the same result on
        // whatever day the tests run. Document 4, twenty days old, is the one outside it.
        const QDate today = QDate::currentDate();
        add(1, kOwn, kSchool, "Акт проверки", today.addDays(-1), 2);
        add(2, kOwn, kHospital, "Свидетельство о собственности", today.addDays(-3), 1);
        add(3, kNeighbour, 7, "Акт соседей", today, 2);
        add(4, kOwn, kSchool, "Старый акт", today.addDays(-20), 2);
        // The name holds both LIKE wildcards and a quote for the literal matching test, and object
        // 0 is stored as NULL.
        add(5, kOwn, 0, "Без объекта 50%_'", today, 5);
    }
    void TearDown() override
    {
        // The recording hook captures this fixture, so it must be gone before the fixture is
        // destroyed.
        office::setOpenFileHook(previousOpen_);
        ObjectsTest::TearDown();
    }
    void add(int uni, int raion, int objct, const char* name, const QDate& date, int vid)
    {
        db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement st(dm().IBDatabase_blanc, t,
                                               QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, DATE_CREATE, "
                                                              "DOC, OBJCT_COD, RAS, VID) values (:R, :U, :N, :D, :B, "
                                                              ":O, '.pdf', :V)"));
                              st.setParam("R", raion);
                              st.setParam("U", uni);
                              st.setParam("N", QString::fromUtf8(name));
                              st.setParam("D", date);
                              // The content ends with the document's number, so a written file
                              // shows which row it came from.
                              st.setParam("B", QByteArray("%PDF-") + QByteArray::number(uni));
                              st.setParam("O", objct ? QVariant(objct) : QVariant());
                              st.setParam("V", vid);
                              st.execute();
                          });
    }
    // Starts from the first row because an earlier walk leaves the cursor at the end. The result
    // is sorted, so the tests say nothing about the journal's own order.
    QList<int> listed(DocumentJournalLogic& l)
    {
        QList<int> out;
        db::Dataset& d = l.list();
        d.first();
        while (!d.eof()) {
            out << d.field("UNI").asInt();
            d.next();
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    QStringList opened_;
    office::OpenFileHook previousOpen_;
};

TEST_F(DocJournal, AtFirstTheLastSevenDaysOfEveryDepartmentWithoutTheFiles)
{
    documents::TPROSMOTR_DOC_Form f;
    DocumentJournalLogic& l = f.logic();
    EXPECT_EQ(f.DateTimePicker1->date(), QDate::currentDate().addDays(-7));
    EXPECT_EQ(f.DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(listed(l), (QList<int>{1, 2, 3, 5}));
    // The file column is absent from the selection, so listing documents does not load their
    // contents.
    EXPECT_FALSE(l.list().hasField("DOC"));
    f.DateTimePicker1->setDate(QDate::currentDate().addDays(-30));
    // The wider period is applied by the button. Thirty days back takes in document 4.
    f.BtnApply->click();
    EXPECT_EQ(listed(l), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(DocJournal, ObjectNamesComeInOneStatementAndAMissingObjectHasNone)
{
    DocumentJournalLogic l(dm());
    l.rebuild();
    // Fetches the whole list before a name is asked for, so its four rows form one batch and the
    // count below must be 1.
    l.list().fetchAll();
    QHash<int, QString> names;
    db::Dataset& d = l.list();
    d.first();
    while (!d.eof()) {
        names.insert(d.field("UNI").asInt(), l.objectNameOf(d.field("OBJ_KEY").asString()));
        d.next();
    }
    EXPECT_EQ(l.nameStatements(), 1);
    EXPECT_EQ(names.value(1), value("select OBJCT_NAME from OBJCT where ID_RAION=:R and OBJCT_COD=1", {{"R", kOwn}})
                                  .toString());
    EXPECT_FALSE(names.value(1).isEmpty());
    EXPECT_TRUE(names.value(3).isEmpty()); // no such object in this database
    EXPECT_TRUE(names.value(5).isEmpty()); // no object at all
}

struct KindCase {
    int vid;
    QList<int> rows;
};

class DocJournalKinds : public DocJournal, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DocJournalKinds, AKindNarrowsTheList)
{
    DocumentJournalLogic l(dm());
    // Choosing a kind fills the list by itself, no rebuild() is called here.
    l.setKind(GetParam().vid);
    EXPECT_EQ(listed(l), GetParam().rows);
}

// Kind 0 stands for no restriction. Document 4 is of kind 2 as well but lies outside the default
// period, so kind 2 gives 1 and 3 only.
INSTANTIATE_TEST_SUITE_P(Kinds, DocJournalKinds,
                         ::testing::Values(KindCase{0, {1, 2, 3, 5}}, KindCase{1, {2}}, KindCase{2, {1, 3}},
                                           KindCase{3, {}}, KindCase{5, {5}}));

TEST_F(DocJournal, NameFiltersActFromTheThirdCharacterAndMatchLiterally)
{
    DocumentJournalLogic l(dm());
    l.rebuild();
    // Spaces around the text do not count: four characters typed, two left after trimming, so the
    // list need not be read again.
    EXPECT_FALSE(l.nameChanged(QStringLiteral(" ак ")));
    EXPECT_TRUE(l.nameChanged(QStringLiteral("акт")));
    l.applyName(QStringLiteral("акт"));
    // Case is ignored, since both names begin with "Акт". Document 4 matches too but is too old.
    EXPECT_EQ(listed(l), (QList<int>{1, 3}));
    // Once set, any change counts; fewer than three characters clear it.
    EXPECT_TRUE(l.nameChanged(QStringLiteral("ак")));
    l.applyName(QStringLiteral("ак"));
    EXPECT_EQ(listed(l), (QList<int>{1, 2, 3, 5}));
    // The wildcards and the quote are taken as plain characters, and document 5 is the one that
    // has them in its name.
    l.applyName(QStringLiteral("50%_'"));
    EXPECT_EQ(listed(l), QList<int>{5});
    l.applyName(QStringLiteral("0%x"));
    EXPECT_TRUE(listed(l).isEmpty());
}

TEST_F(DocJournal, TheObjectNameFilterKeepsTheDocumentsOfMatchingObjects)
{
    const QString school =
        value("select OBJCT_NAME from OBJCT where ID_RAION=:R and OBJCT_COD=1", {{"R", kOwn}}).toString();
    DocumentJournalLogic l(dm());
    l.rebuild();
    // The beginning of the school's name is enough to match. Document 4 belongs to the same object
    // but stays outside the period.
    l.applyObjectName(school.mid(0, 12));
    EXPECT_EQ(listed(l), QList<int>{1});
    // The quote and the dashes are only text to look for, and no object name contains them.
    l.applyObjectName(QStringLiteral("'; --"));
    EXPECT_TRUE(listed(l).isEmpty());
    // A text of spaces alone lifts the filter, which brings back document 5, although it has no
    // object.
    l.applyObjectName(QStringLiteral("  "));
    EXPECT_EQ(listed(l), (QList<int>{1, 2, 3, 5}));
}

TEST_F(DocJournal, OpeningWritesTheChosenFileOnly)
{
    const QString folder = env_->root() + QStringLiteral("/journal_out");
    QDir().mkpath(folder);
    DocumentJournalLogic l(dm());
    // No document is of kind 3, so opening finds no current row, returns an empty path and tells
    // the user.
    l.setKind(3);
    EXPECT_TRUE(l.open(folder).isEmpty());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нет данных для открытия!")});
    l.setKind(1);
    const QString path = l.open(folder);
    // The file name is the document's name followed by its stored extension. Kind 1 leaves only
    // document 2, so it is the current row without moving the cursor.
    EXPECT_EQ(path, QDir(folder).filePath(QStringLiteral("Свидетельство о собственности.pdf")));
    // One path in the list also shows that the earlier attempt with no document did not reach the
    // hook.
    EXPECT_EQ(opened_, QStringList{path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-2"));
}

} // namespace
