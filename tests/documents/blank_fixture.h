/*
 * Gives each blank test its own temporary program and lets it look at the result from outside the
 * logic under test. SetUp seeds the main database before the data modules start on it, then
 * redirects HOME and the file-opening hook; TearDown undoes this in reverse. Tests put rows into
 * BLANC with addBlank, act through the documents code on dm3_, and check the outcome with stored
 * and exists, which read the table in transactions of their own. What the user would have been
 * told is read from the scripted messages, and the files that would have been opened from opened_.
 */
#pragma once
// A program environment for the blank tests: empty databases from the
// scripts, two departments (the own 123001 and a neighbour 123002), three
// inspectors of the own department (an administrator and two inspectors),
// the documents data module, a personal documents folder inside the test's
// data root and blank rows written straight into BLANC.
#include "documents/datamodule3.h"
#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "platform/office/desktop.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/routines.h"
#include "tests/support/appenv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace blank_tests {

// The own department is the one set as the region, and all seeded inspectors belong to it. The
// neighbour exists so that its rows can be told from the own ones by ID_RAION.
constexpr int kOwn = 123001;
constexpr int kNeighbour = 123002;
// seedMain stores these passwords, and identify is given one of them: the password alone picks the
// user, no name is passed.
inline const QString kAdminPassword = QStringLiteral("admin");
inline const QString kPetrovPassword = QStringLiteral("1111");
inline const QString kSidorovPassword = QStringLiteral("2222");
// The short names go into FIO.TMP. The same text in BLANC.FAM makes a blank personal, so both
// sides must be spelled alike.
inline const QString kAdmin = QStringLiteral("Админов И.П.");
inline const QString kPetrov = QStringLiteral("Петров С.Н.");
inline const QString kSidorov = QStringLiteral("Сидоров О.И.");

// The defaults describe a common act blank of the own department. Only uni has no useful default:
// stored and exists find a row by raion and uni together, so a caller gives each row its own
// number.
struct BlankRow {
    int raion = kOwn;
    int uni = 0;
    QString kind = QStringLiteral("act");
    QVariant fam;              // null: common
    QVariant name = QStringLiteral("Бланк");
    QVariant ras = QStringLiteral(".docx");
    QDate dat = QDate::currentDate();
    QByteArray doc = QByteArrayLiteral("PK\x03\x04 blank");
};

class BlankFixture : public ::testing::Test {
protected:
    // The order matters: the root folder exists only once AppEnv does, the departments and
    // inspectors must be stored before the data module starts, and TDataModule3 is built on that
    // data module.
    void SetUp() override
    {
        // The personal documents folder of the shell lives under HOME: keep it in the test's root.
        savedHome_ = qgetenv("HOME");
        // Saved as well because the configuration folder is redirected along with HOME, and both
        // changes hold for the whole process, later tests included.
        savedXdg_ = qgetenv("XDG_CONFIG_HOME");
        env_ = std::make_unique<testing_support::AppEnv>(false);
        qputenv("HOME", QFile::encodeName(env_->root() + QStringLiteral("/home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(env_->root() + QStringLiteral("/home/.config")));
        env_->setRegion(kOwn);
        seedMain();
        dm1_ = &env_->startDataModule();
        dm3_ = std::make_unique<TDataModule3>(*dm1_);
        docsFolder_ = env_->root() + QStringLiteral("/GPN/Docs/Print");
        Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
        opened_.clear();
        // Nothing is really opened: the path is recorded and true reports success to the caller.
        // The lambda holds this fixture's address, so the previous hook has to be back before the
        // fixture is gone.
        previousOpen_ = office::setOpenFileHook([this](const QString& path) {
            opened_ << path;
            return true;
        });
    }

    // Takes things down in the reverse order of SetUp. dm3_ goes before env_, because it was built
    // on the data module that env_ started.
    void TearDown() override
    {
        office::setOpenFileHook(previousOpen_);
        dm3_.reset();
        env_.reset();
        qputenv("HOME", savedHome_);
        // qgetenv gives an empty array for a variable that was not set, so an empty saved value
        // means the variable is removed again rather than left defined as empty.
        if (savedXdg_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedXdg_);
    }

    // Identifies through the login logic, as the program does.
    void identify(const QString& password)
    {
        // A failed ASSERT here ends only this helper, not the calling test, which goes on with
        // whoever was identified before.
        LoginLogic login;
        login.activate();
        ASSERT_EQ(login.submit(password), LoginLogic::Result::Identified) << password.toStdString();
    }

    // Moves the shared inspectors dataset to another inspector (as a picker
    // does): nothing about the identified user may change with it.
    void moveFioTo(const QString& shortName)
    {
        // Searches TMP, so it takes the constants such as kSidorov and not a surname alone. The
        // identified user and this dataset's row are separate things, and tests set them apart on
        // purpose.
        db::Dataset& fio = dm1_->FIO();
        ASSERT_TRUE(fio.locate(QStringLiteral("TMP"), shortName));
    }

    // Writes past the data module, so no rule of the designer applies and rows it would refuse,
    // such as a neighbour's, can be made. DEF is 'Y' for each row. A list that is already open is
    // not refreshed here; tests add rows before showing the logic, or show it again.
    void addBlank(const BlankRow& b)
    {
        // With NoWait a row held by another transaction gives an error at once instead of leaving
        // the test hanging.
        db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement st(dm1_->IBDatabase_blanc, t,
                                               QStringLiteral("insert into BLANC (ID_RAION, UNI, TYPE_DOC, FAM, NAME, "
                                                              "RAS, DAT, DOC, DEF) values (:R, :U, :K, :F, :N, :S, "
                                                              ":D, :DOC, 'Y')"));
                              st.setParam(QStringLiteral("R"), b.raion);
                              st.setParam(QStringLiteral("U"), b.uni);
                              st.setParam(QStringLiteral("K"), b.kind);
                              st.setParam(QStringLiteral("F"), b.fam);
                              st.setParam(QStringLiteral("N"), b.name);
                              st.setParam(QStringLiteral("S"), b.ras);
                              st.setParam(QStringLiteral("D"), b.dat);
                              st.setParam(QStringLiteral("DOC"), b.doc);
                              st.execute();
                          });
    }

    // A value of the stored row (ID_RAION, UNI); invalid when there is no such row.
    QVariant stored(int raion, int uni, const QString& column)
    {
        // Stays invalid when no row is found. isNull() is true for that and for a stored NULL
        // alike, so a test that expects NULL needs exists or another column to prove that the row
        // is there.
        QVariant v;
        db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              // All columns are selected so that the column can be named by the
                              // caller without building the SQL from it.
                              db::Statement st(dm1_->IBDatabase_blanc, t,
                                               QStringLiteral("select * from BLANC where ID_RAION=:R and UNI=:U"));
                              st.setParam(QStringLiteral("R"), raion);
                              st.setParam(QStringLiteral("U"), uni);
                              st.execute();
                              if (!st.eof())
                                  v = st.value(column);
                              st.close();
                          });
        return v;
    }

    // Tells a missing row from a row with empty columns, which stored cannot do through isNull().
    bool exists(int raion, int uni)
    {
        bool found = false;
        db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement st(dm1_->IBDatabase_blanc, t,
                                               QStringLiteral("select 1 from BLANC where ID_RAION=:R and UNI=:U"));
                              st.setParam(QStringLiteral("R"), raion);
                              st.setParam(QStringLiteral("U"), uni);
                              st.execute();
                              found = !st.eof();
                              st.close();
                          });
        return found;
    }

    // A file that cannot be opened gives an empty array, the same as an empty file, so compare
    // with expected bytes rather than with emptiness.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ui::ScriptedMessages& messages() { return env_->messages(); }
    // Texts of this one kind, in the order they were shown since said was last cleared. Questions
    // are not among them and are asked for by their own kind.
    QStringList spravki() const { return env_->messages().texts(ui::MessageKind::Spravka); }
    TDataModule3& dm3() { return *dm3_; }
    db::Dataset& blanks() { return dm3_->IBDataSet_Blanc; }

    // Declared before dm3_, so that even without TearDown the members' reverse destruction removes
    // dm3_ first. dm1_ is borrowed from env_ and is never deleted here.
    std::unique_ptr<testing_support::AppEnv> env_;
    TDataModule1* dm1_ = nullptr;
    std::unique_ptr<TDataModule3> dm3_;
    QString docsFolder_;
    QStringList opened_;

private:
    // Uses a connection of its own, closed at the end, because the data module has not been
    // started yet.
    void seedMain()
    {
        db::ConnectParams p;
        p.path = env_->mainPath();
        db::Database d(p);
        d.connect();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            // Prepared once and run for each department. :NAME stands twice in the statement, so
            // one setParam fills both NAME and FULL_NAME.
            db::Statement dept(d, t,
                               QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, VERSION, TIP_BD) "
                                              "values (:COD, :NAME, :NAME, 'v14.04(30):29', 1)"));
            for (const auto& [cod, name] : {std::pair{kOwn, QStringLiteral("ОНД Заречного района")},
                                            std::pair{kNeighbour, QStringLiteral("ОНД Соседнего района")}}) {
                dept.setParam(QStringLiteral("COD"), cod);
                dept.setParam(QStringLiteral("NAME"), name);
                dept.execute();
            }
            db::Statement fio(d, t,
                              QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, TMP, SUPER) "
                                             "values (:R, :P, :F, :N, :O, :T, :S)"));
            struct Person {
                QString password, fam, name, otch, tmp, super;
            };
            // Only the first has SUPER 'Y'. Tests of administrator rights rest on this flag, and
            // two ordinary inspectors are needed to tell one's own blank from a colleague's.
            const Person people[] = {
                {kAdminPassword, QStringLiteral("Админов"), QStringLiteral("Иван"), QStringLiteral("Петрович"), kAdmin,
                 QStringLiteral("Y")},
                {kPetrovPassword, QStringLiteral("Петров"), QStringLiteral("Сергей"), QStringLiteral("Николаевич"),
                 kPetrov, QStringLiteral("N")},
                {kSidorovPassword, QStringLiteral("Сидоров"), QStringLiteral("Олег"), QStringLiteral("Ильич"), kSidorov,
                 QStringLiteral("N")},
            };
            for (const Person& x : people) {
                fio.setParam(QStringLiteral("R"), kOwn);
                fio.setParam(QStringLiteral("P"), x.password);
                fio.setParam(QStringLiteral("F"), x.fam);
                fio.setParam(QStringLiteral("N"), x.name);
                fio.setParam(QStringLiteral("O"), x.otch);
                fio.setParam(QStringLiteral("T"), x.tmp);
                fio.setParam(QStringLiteral("S"), x.super);
                fio.execute();
            }
        });
        d.disconnect();
    }

    QByteArray savedHome_, savedXdg_;
    office::OpenFileHook previousOpen_;
};

} // namespace blank_tests
