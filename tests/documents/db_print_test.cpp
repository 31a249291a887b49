// The print path of the record forms: choosing the blank (newest or through
// the chooser), writing it, and handing it to the filler.
#include "documents/blankdesigner.h"
#include "documents/print.h"
#include "tests/documents/blank_fixture.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

using namespace blank_tests;
using documents::PrintResult;
using documents::TControl_blank_Form;

namespace {

// Taken once, so that the ages of the blanks are counted from the same day even if a run passes
// midnight.
const QDate kToday = QDate::currentDate();

// One call of the fill hook as the print path made it. The hook fills this struct by position, so
// the order of the fields has to match the list in SetUp(). The source is only compared by address
// and is not owned.
struct FillCall {
    QString file;
    bool showProgress = false;
    QString gauge;
    db::DataSource* source = nullptr;
    QString kind;
    QString form;
    QByteArray content; // the file as the filler found it
};

// Replaces the filler with a recorder, so the tests see which blank was chosen, where it was
// written and what was passed on, without filling anything. The stored documents need not be real
// ones for that.
class PrintPath : public BlankFixture {
protected:
    void SetUp() override
    {
        BlankFixture::SetUp();
        dm1_->execWrite(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) "
                                       "values (:R, 7, '1010000007', 'Школа № 7')"),
                        {{QStringLiteral("R"), kOwn}});
        db::Dataset& obj = dm1_->OBJ();
        obj.setParam(QStringLiteral("P1"), kOwn);
        obj.setParam(QStringLiteral("P2"), 7);
        obj.open();
        // Three blanks of kind forma13 differ in age: 10 is from today, 11 three days old and the
        // system blank 5 ten days old. Blank 12 is also from today but of kind act, so picking by
        // date alone could take the wrong one.
        blank(kOwn, 10, kPetrov, QStringLiteral("Титульный лист (мой)"), kToday);
        blank(kOwn, 11, QVariant(), QStringLiteral("Титульный лист"), kToday.addDays(-3));
        blank(0, 5, QVariant(), QStringLiteral("Титульный лист системный"), kToday.addDays(-10));
        blank(kOwn, 12, QVariant(), QStringLiteral("Акт"), kToday, QStringLiteral("act"));
        previousFill_ = documents::setFillHook([this](const QString& file, bool progress, const QString& gauge,
                                                      db::DataSource* source, const QString& kind, const QString& form) {
            // The file is read during the call, while it is exactly what the print path handed
            // over. Returning true stands for a complete fill and leads to PrintResult::Filled.
            calls_.push_back({file, progress, gauge, source, kind, form, readFile(file)});
            return true;
        });
        identify(kPetrovPassword);
    }

    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it has to go before the fixture does; a
        // later print would otherwise call into a destroyed object.
        documents::setFillHook(previousFill_);
        BlankFixture::TearDown();
    }

    void blank(int raion, int uni, const QVariant& fam, const QString& name, const QDate& dat,
               const QString& kind = QStringLiteral("forma13"))
    {
        BlankRow b;
        b.raion = raion;
        b.uni = uni;
        b.fam = fam;
        b.name = name;
        b.dat = dat;
        b.kind = kind;
        // Starts with the signature of a ZIP archive, as a real .docx does, and goes on with the
        // blank's name, so the bytes tell which blank was written. docOf() has to build the same
        // bytes.
        b.doc = QByteArrayLiteral("PK\x03\x04") + name.toUtf8();
        addBlank(b);
    }

    static QByteArray docOf(const QString& name) { return QByteArrayLiteral("PK\x03\x04") + name.toUtf8(); }

    std::vector<FillCall> calls_;
    documents::FillHook previousFill_;
};

TEST_F(PrintPath, TheObjectCardPrintsTheNewestBlankOfItsKindFilledFromTheObject)
{
    // Mode 0 takes the newest blank without asking; mode 1, used further down, opens the chooser.
    EXPECT_EQ(documents::Print(0, QStringLiteral("KOD_FORM")), PrintResult::Filled);
    ASSERT_EQ(calls_.size(), 1u);
    const FillCall& c = calls_[0];
    EXPECT_EQ(c.file, docsFolder_ + QStringLiteral("/Титульный лист (мой).docx"));
    EXPECT_EQ(c.content, docOf(QStringLiteral("Титульный лист (мой)")));
    EXPECT_EQ(c.source, &dm1_->src(QStringLiteral("DS_OBJCT")));
    EXPECT_EQ(c.source->dataset(), &dm1_->OBJ());
    EXPECT_EQ(c.kind, QStringLiteral("forma13"));
    EXPECT_EQ(c.form, QStringLiteral("KOD_FORM"));
    // No gauge is named for this form, so no progress is asked for. The general job below names
    // one and gets showProgress true.
    EXPECT_FALSE(c.showProgress);
    EXPECT_TRUE(c.gauge.isEmpty());
    EXPECT_EQ(Global.blanc_type_doc, QStringLiteral("forma13"));
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_TRUE(messages().texts(ui::MessageKind::Exec).isEmpty()); // no chooser
}

TEST_F(PrintPath, AGeneralJobNamesItsKindSourceAndGauge)
{
    documents::PrintJob job;
    job.formName = QStringLiteral("SOME_FORM");
    job.blankKind = QStringLiteral("act");
    job.baseKind = QStringLiteral("act");
    job.source = &dm1_->src(QStringLiteral("DS_OBJCT"));
    job.gaugeName = QStringLiteral("Gauge1");
    EXPECT_EQ(documents::Print(0, job), PrintResult::Filled);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].content, docOf(QStringLiteral("Акт")));
    EXPECT_TRUE(calls_[0].showProgress);
    EXPECT_EQ(calls_[0].gauge, QStringLiteral("Gauge1"));

    // A fixed blank by its code, whatever its kind.
    calls_.clear();
    // Blank 5 is of kind forma13 while the job still says act, so the code wins over the kind.
    // Global.blanc_type_doc then holds the code as text, "5", where it otherwise holds the kind.
    job.blankCode = 5;
    EXPECT_EQ(documents::Print(0, job), PrintResult::Filled);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].content, docOf(QStringLiteral("Титульный лист системный")));
    EXPECT_EQ(Global.blanc_type_doc, QStringLiteral("5"));
}

TEST_F(PrintPath, ThePrintedRecordIsPostedFirst)
{
    db::Dataset& obj = dm1_->OBJ();
    // Leaves the dataset in edit state with an unsaved name. Print has to post it, or the filler,
    // which may read the database, would print the old name.
    obj.edit();
    obj.field("OBJCT_NAME") = QStringLiteral("Школа № 7 им. Пушкина");
    ASSERT_EQ(documents::Print(0, QStringLiteral("KOD_FORM")), PrintResult::Filled);
    EXPECT_EQ(obj.state(), db::DataSetState::Browse);
    // Read by a separate statement, because the dataset's own field would show the new name even
    // if nothing had been posted.
    db::Statement q(dm1_->IBDatabase_main, dm1_->IBTransaction1,
                    QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=:R and OBJCT_COD=7"));
    q.setParam(QStringLiteral("R"), kOwn);
    q.execute();
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Школа № 7 им. Пушкина"));
}

TEST_F(PrintPath, ChoosingTheBlankInTheChooser)
{
    bool minimal = false;
    // The queued function runs in place of the dialog's modal loop, and the number it returns is
    // taken as the dialog's result.
    messages().dialogs.push_back([&](QDialog* dlg) {
        auto* chooser = qobject_cast<TControl_blank_Form*>(dlg);
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return int(QDialog::Rejected);
        minimal = chooser->logic().layoutTag() == 1 && !chooser->BitBtn3->isHidden() && chooser->Panel9->isHidden();
        // The user picks the system blank (not the newest) and presses "Распечатать в данном бланке".
        db::Dataset& d = DataModule3->IBDataSet_Blanc;
        // Finds the row by UNI, since its position depends on the chooser's sorting. Selecting it
        // in the grid has to move the dataset too, which the check after the loop confirms before
        // the button is pressed.
        for (int r = 0; r < d.fetchedCount(); ++r)
            if (d.valueAt(r, d.fieldIndex("UNI")).toInt() == 5)
                chooser->DBGrid1->selectRow(r);
        EXPECT_EQ(d.field("UNI").asInt(), 5);
        chooser->BitBtn3->click();
        // Returns what the button's handler set, not a fixed Accepted, so a button that failed to
        // close the dialog would show up as nothing printed.
        return chooser->result();
    });
    EXPECT_EQ(documents::Print(1, QStringLiteral("KOD_FORM")), PrintResult::Filled);
    EXPECT_TRUE(minimal);
    EXPECT_EQ(messages().texts(ui::MessageKind::Exec), QStringList{QStringLiteral("Control_blank_Form")});
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].file, docsFolder_ + QStringLiteral("/Титульный лист системный.docx"));
    EXPECT_EQ(calls_[0].content, docOf(QStringLiteral("Титульный лист системный")));
    EXPECT_EQ(calls_[0].kind, QStringLiteral("forma13"));
}

TEST_F(PrintPath, LeavingTheChooserWithoutChoosingPrintsNothing)
{
    messages().dialogs.push_back([](QDialog* dlg) {
        dlg->reject();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(documents::Print(1, QStringLiteral("KOD_FORM")), PrintResult::NotPrinted);
    EXPECT_TRUE(calls_.empty());
    // The blank is written to disk only after a choice, so leaving the chooser must not create a
    // file. It is no error either, and no message follows.
    EXPECT_FALSE(QFileInfo::exists(docsFolder_ + QStringLiteral("/Титульный лист (мой).docx")));
    EXPECT_TRUE(spravki().isEmpty());
}

TEST_F(PrintPath, FormsThePathDoesNotServe)
{
    struct Case {
        QString form;
        QString message;
    };
    // Two refusals are told apart: a form that gets no print job at all, and one for which no kind
    // of blank can be worked out. The first two names also show that case does not matter.
    const Case cases[] = {
        {QStringLiteral("ADM_DELO"), QStringLiteral("Не верно переданы данные. Ошибка в процедуре Print.")},
        {QStringLiteral("Adm_Delo_Form"), QStringLiteral("Не верно переданы данные. Ошибка в процедуре Print.")},
        {QStringLiteral("JOURNAL_FORM"), QStringLiteral("Невозможно определить необходимый бланк!")},
        // The act form with no act open: its supervision type is not 1 to 3.
        {QStringLiteral("ACT_FORM"), QStringLiteral("Невозможно определить необходимый бланк!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        // Messages pile up over the test; without clearing them the second case would find the
        // first one's text as well.
        messages().said.clear();
        EXPECT_EQ(documents::Print(0, c.form), PrintResult::NotPrinted);
        EXPECT_EQ(spravki(), QStringList{c.message});
    }
    EXPECT_TRUE(calls_.empty());
}

TEST_F(PrintPath, RecordFormsPickTheKindBySupervisionType)
{
    auto job = documents::recordFormJob(QStringLiteral("act_form1"));
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->baseKind, QStringLiteral("act"));
    EXPECT_EQ(job->gaugeName, QStringLiteral("Gauge1"));
    EXPECT_EQ(job->source, &dm1_->src(QStringLiteral("DS_OB_ACT")));
    // The job still has its source, gauge and base kind; only the blank's kind is empty. Print
    // answers such a job with the message that the blank cannot be determined, as the ACT_FORM
    // case above shows.
    EXPECT_TRUE(job->blankKind.isEmpty()); // no act open
    job = documents::recordFormJob(QStringLiteral("PR_OB_FORM"));
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->source, &dm1_->src(QStringLiteral("DS_PROV_OB")));
    EXPECT_EQ(job->baseKind, QStringLiteral("rasp"));
    EXPECT_FALSE(documents::recordFormJob(QStringLiteral("ADM_DELO")).has_value());
}

TEST_F(PrintPath, ABlankFileOpenElsewhereStopsThePrint)
{
    // Word has the last printout open: the document and its owner file beside it.
    QDir().mkpath(docsFolder_);
    // Each QFile closes at the end of its pass, so no handle or lock is left. The print path can
    // only go by the files themselves, and "~$" is the prefix Word gives its owner file.
    for (const QString& name : {QStringLiteral("/Титульный лист (мой).docx"), QStringLiteral("/~$Титульный лист (мой).docx")}) {
        QFile f(docsFolder_ + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("open in Word");
    }
    EXPECT_EQ(documents::Print(0, QStringLiteral("KOD_FORM")), PrintResult::NotPrinted);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Закройте файл ") + docsFolder_ +
                                     QStringLiteral("/Титульный лист (мой).docx и повторите попытку")});
    EXPECT_TRUE(calls_.empty());
    // The old contents must still be there: the refusal has to come before the blank is written
    // over the file.
    EXPECT_EQ(readFile(docsFolder_ + QStringLiteral("/Титульный лист (мой).docx")), QByteArray("open in Word"));
}

TEST_F(PrintPath, NoBlankOfTheKind)
{
    // Removes 5, 10 and 11 but leaves the act blank 12, which must not be taken in their place.
    db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        db::Statement(dm1_->IBDatabase_blanc, t, QStringLiteral("delete from BLANC where TYPE_DOC='forma13'")).execute();
    });
    EXPECT_EQ(documents::Print(0, QStringLiteral("KOD_FORM")), PrintResult::NotPrinted);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Необходимый бланк в базе не найден!")});
    EXPECT_TRUE(calls_.empty());
}

TEST_F(PrintPath, WithoutAFillerTheBlankOpensUnfilled)
{
    // The returned hook can be dropped, since SetUp() already keeps the earlier one and TearDown()
    // restores it.
    documents::setFillHook({});
    EXPECT_EQ(documents::Print(0, QStringLiteral("KOD_FORM")), PrintResult::OpenedUnfilled);
    const QString path = docsFolder_ + QStringLiteral("/Титульный лист (мой).docx");
    EXPECT_EQ(opened_, QStringList{path});
    EXPECT_EQ(readFile(path), docOf(QStringLiteral("Титульный лист (мой)")));
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki()[0].contains(QStringLiteral("без заполнения"))) << spravki()[0].toStdString();
    EXPECT_TRUE(spravki()[0].contains(QDir::toNativeSeparators(path)));
}

// A blank's stored name and extension come from a row another department may
// have made: whatever they hold, the printed file is a plain file of the
// documents folder, and nothing is written beside or above it.
TEST_F(PrintPath, AHostileBlankNameIsPrintedInsideTheDocumentsFolder)
{
    // Slashes and backslashes become "_" and leading dots are dropped: "../escaped" turns into
    // ".._escaped" and then "_escaped". A name of dots alone leaves nothing and becomes "1". The
    // extension is put in small letters, and one that holds a path is replaced by ".doc".
    struct Case {
        const char* name;
        const char* ras;
        const char* file; // in the documents folder
    } cases[] = {
        {"..", "/.bashrc", "1.doc"},
        {"../escaped", ".docx", "_escaped.docx"},
        {"../../../home/.bashrc", ".XLSX", "_.._.._home_.bashrc.xlsx"},
        {".autostart", "/../../x.desktop", "autostart.doc"},
        {"Акт\\..\\..\\x", ".docx", "Акт_.._.._x.docx"},
    };
    const QString root = env_->root();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::NoWait, [&](db::Transaction& t) {
            // Blank 10 is the newest of its kind, so mode 0 picks it on each pass. Only its name
            // and extension change, which is why the expected content stays the same.
            db::Statement u(dm1_->IBDatabase_blanc, t, QStringLiteral("update BLANC set NAME = :N, RAS = :S where UNI = 10"));
            u.setParam(QStringLiteral("N"), QString::fromUtf8(c.name));
            u.setParam(QStringLiteral("S"), QString::fromUtf8(c.ras));
            u.execute();
        });
        EXPECT_EQ(documents::Print(0, QStringLiteral("KOD_FORM")), PrintResult::Filled);
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].file, docsFolder_ + QLatin1Char('/') + QString::fromUtf8(c.file));
        EXPECT_EQ(calls_[0].content, docOf(QStringLiteral("Титульный лист (мой)")));
    }
    // Nothing outside the documents folder, nothing hidden in it.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/home/.bashrc")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/GPN/Docs/escaped")));
    // The paths checked here are where the raw names would lead. From the Print folder, ".." with
    // "/.bashrc" ends in Docs, and "../../../home/.bashrc" climbs past Docs and GPN to the root.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/GPN/Docs/.bashrc")));
    EXPECT_EQ(QDir(root + QStringLiteral("/GPN/Docs")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Print")});
    // Five cases with five different names leave five files, so none overwrote another and no
    // extra file stayed behind.
    EXPECT_EQ(QDir(docsFolder_).entryList(QDir::Files | QDir::Hidden).size(), 5);
    EXPECT_TRUE(QDir(docsFolder_).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression(QStringLiteral("^\\."))).isEmpty());
}

} // namespace
