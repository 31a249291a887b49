// What a portable copy holds that no transfer carries back, on a copy made by
// the program's own build (one build for the suite, its files copied for each
// test): the transfer's summary names it, with nothing listed too; what a
// marked document carries, what a transfer carried and what was written
// without a change are not named; "Обновить мобильную базу" and a new build
// ask before they replace a copy holding it, or one that recorded nothing at
// its build, and keep both its databases beside.
#include "objects/objectidentity.h"
#include "objects/subobjects.h"
#include "service/portablechanges.h"
#include "service/portablewindow.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/service/portable_fixture.h"
#include "tests/support/appenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;
using testing_support::AppEnv;

namespace {

constexpr int kOwn = AppEnv::kDemoRaion;

// The office before the build: an inspection of the primary school with no
// act, one of the plant that the copy closes with an act (controlling a
// prescription of the plant), and the plant's boiler house.
const QStringList kOffice = {
    QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, FAM, NOM, DAT_P) values "
                   "(123001, 910001, '1721002', 'Петренко А.В.', 41, '2026-12-01')"),
    QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, FAM, NOM, DAT_P) values "
                   "(123001, 910002, '1021011', 'Петренко А.В.', 42, '2026-12-02')"),
    QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET) values (123001, 7000, '1021011', "
                   "'КОТЕЛЬНАЯ')"),
    // The prescription the plant's inspection controls, with a measure.
    QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 910003, '1021011', "
                   "'П-0')"),
    QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NUM_PP) values (123001, 920001, 910003, 1)"),
    QStringLiteral("update PROV_OB set UNI_PREDP=910003 where UNI=910002"),
};

const QString kPlant = QStringLiteral("ЭКНД «Производственный корпус АО \"Краснодарский завод металлоконструкций\"» "
                                      "(1021011)");
const QString kPrimarySchool = QStringLiteral("ЭКНД «Здание начальной школы МБОУ СОШ № 47» (1721002)");
const QString kNothing = QStringLiteral("Нет данных для передачи");
const QString kLeft = QStringLiteral("Остаются только в мобильной базе и в основную базу не переносятся: ");

// The files of the one build both suites use: the office's main database as
// it was built from, and the copy's two databases.
struct Built {
    QTemporaryDir dir;
    QString office() const { return dir.filePath(QStringLiteral("office.gdb")); }
    QString copy() const { return dir.filePath(QStringLiteral("kestor_mob.gdb")); }
    QString docs() const { return dir.filePath(QStringLiteral("kestor_docs.gdb")); }
};

// Texts compared as UTF-8, so that a failure shows them.
std::string u(const QString& text) { return text.toStdString(); }

void copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// Built once, on first use; null when the build failed.
const Built* built()
{
    static const std::unique_ptr<Built> once = [] {
        auto b = std::make_unique<Built>();
        AppEnv office;
        execOn(office.mainPath(), kOffice);
        BuildInputs in;
        in.layout = Layout{b->dir.filePath(QStringLiteral("GPNM"))};
        in.main = fileParams(office.mainPath());
        in.docs = fileParams(office.docsPath());
        in.idRaion = kOwn;
        // The program file the copy gets: any file will do here.
        in.programFile = b->dir.filePath(QStringLiteral("KESTOR"));
        QFile program(in.programFile);
        if (!program.open(QIODevice::WriteOnly))
            return std::unique_ptr<Built>();
        program.write("program");
        program.close();
        in.desktop = b->dir.filePath(QStringLiteral("desktop"));
        in.host = QStringLiteral("laptop");
        const BuildResult r = BuildMobileVersion(in);
        if (!r.ok) {
            ADD_FAILURE() << r.message.toStdString();
            return std::unique_ptr<Built>();
        }
        copyFile(office.mainPath(), b->office());
        copyFile(in.layout.mainDatabase(), b->copy());
        copyFile(in.layout.docsDatabase(), b->docs());
        QDir(in.layout.root).removeRecursively();
        return b;
    }();
    return once.get();
}

class PortableLeftBehind : public ::testing::Test {
public:
    // Before any test's own data root is made.
    static void SetUpTestSuite() { built(); }

protected:
    // The program runs on a copy of the copy; the office is beside it.
    void SetUp() override
    {
        ASSERT_NE(built(), nullptr);
        copyFile(built()->copy(), env_.mainPath());
        copyFile(built()->docs(), env_.docsPath());
        office_ = dir_.filePath(QStringLiteral("office/KESTOR.GDB"));
        copyFile(built()->office(), office_);
        dm_ = &env_.startDataModule();
        ASSERT_EQ(env_.value(QStringLiteral("select TIP_BD from DISP_RAION where COD=123001")).toInt(), kPortableKind);
        Global.tip_bd = kPortableKind;
        Global.id_raion = kOwn;
        logic_ = std::make_unique<MobileInspLogic>(*dm_);
        logic_->refreshList();
    }
    // Statements written in the copy's main (or documents) database, as its windows write them.
    void inCopy(const QStringList& sql) { execOn(env_.mainPath(), sql); }
    void inCopyDocs(const QStringList& sql) { execOn(env_.docsPath(), sql); }
    // "Перенести данные" with the ticked documents: what the window said last.
    QString transfer(const QString& mainPath = {})
    {
        env_.messages().said.clear();
        logic_->transfer(mainPath.isEmpty() ? office_ : mainPath);
        const QStringList said = env_.messages().texts(ui::MessageKind::Spravka);
        return said.isEmpty() ? QString() : said.back();
    }
    // The summary's sentence on what stays behind, empty when there is none.
    static QString leftPart(const QString& summary)
    {
        const qsizetype at = summary.indexOf(QLatin1Char('\n'));
        return at < 0 ? QString() : summary.mid(at + 1);
    }
    void tick(const QString& number)
    {
        logic_->refreshList();
        for (int i = 0; i < int(logic_->rows().size()); ++i)
            if (logic_->rows()[size_t(i)].blancNom == number)
                logic_->toggle(i);
    }

    AppEnv env_;
    TDataModule1* dm_ = nullptr;
    QTemporaryDir dir_;
    QString office_;
    std::unique_ptr<MobileInspLogic> logic_;
};

// A documents database of the copy that cannot be opened is said as such,
// not as one that recorded nothing at its build; one that recorded nothing still is.
TEST_F(PortableLeftBehind, ADocumentsDatabaseThatCannotBeReadIsSaidSo)
{
    const QString spoilt = dir_.filePath(QStringLiteral("spoilt/kestor_docs.gdb"));
    QDir().mkpath(QFileInfo(spoilt).absolutePath());
    QFile file(spoilt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    EXPECT_EQ(leftBehindSummary(fileParams(env_.mainPath()), fileParams(spoilt), nullptr),
              QStringLiteral("Базу бланков мобильной версии прочитать не удалось: прикреплённые в ней файлы и "
                             "изменённые бланки определить нельзя."));
    const QString unrecorded = dir_.filePath(QStringLiteral("unrecorded/kestor_docs.gdb"));
    copyFile(built()->docs(), unrecorded);
    execOn(unrecorded, {QStringLiteral("delete from MOBILE_BUILT")});
    EXPECT_TRUE(leftBehindSummary(fileParams(env_.mainPath()), fileParams(unrecorded), nullptr)
                    .startsWith(QStringLiteral("База бланков мобильной версии сформирована без записи")));
}

// A copy in which nothing was written says only "Нет данных для передачи";
// then each kind of record no transfer carries is named in the summary, with
// the object it belongs to, though no document is listed.
TEST_F(PortableLeftBehind, WithNothingListedTheSummaryNamesWhatNoTransferCarries)
{
    EXPECT_EQ(u(transfer()), u(kNothing));
    const struct {
        const char* name;
        QStringList main, docs;
        QString said;
    } cases[] = {
        {"a corrected card",
         {QStringLiteral("update OBJCT set TELEFON='20-30-40', ETAG='4' where ID_RAION=123001 and COD_IDENT='1721002'")},
         {},
         kPrimarySchool + QStringLiteral(": карточка объекта")},
        {"the results of an inspection without an act",
         {QStringLiteral("update PROV_OB set DAT_F='2026-12-03', PRIM='нарушений не выявлено' where UNI=910001")},
         {},
         QStringLiteral("результаты проверки № 41 от 01.12.2026")},
        {"a sub-object",
         {QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET) values (123001, 7001, '1721002', "
                         "'ПРИСТРОЙКА')")},
         {},
         QStringLiteral("подобъекты — 1")},
        {"another page of the card",
         {QStringLiteral("insert into OB_VODOPR (ID_RAION, OBJCT_COD, COD_IDENT, KOL_PK) values (123001, 2, '1721002', 4)")},
         {},
         QStringLiteral("противопожарный водопровод — 1")},
        {"propaganda made from the inspection",
         {QStringLiteral("insert into AGIT_RAB (ID_RAION, UNI, DAT, FAM, COD_IDENT, UNI_PROVERKA) values "
                         "(123001, 7002, '2026-12-03', 'Петренко А.В.', '1721002', 910001)")},
         {},
         QStringLiteral("агитационная работа — 1")},
        {"a letter made from the inspection",
         {QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, DAT_S, UNI_PROVERKA, COD_IDENT, FAM) values "
                         "(123001, 7003, 30, '2026-12-03', 910001, '1721002', 'Петренко А.В.')")},
         {},
         QStringLiteral("информационные письма — 1")},
        {"a remark to the developers",
         {QStringLiteral("insert into BUG_MESSAGE (ID_RAION, UNI, HEADMESSAGE) values (123001, 7004, 'в поле')")},
         {},
         QStringLiteral("замечания разработчикам — 1")},
        {"a file attached in the field",
         {},
         {QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, OBJCT_COD, DOC) values (123001, 7005, "
                         "'схема.pdf', 2, 'PDF')")},
         QStringLiteral("Остаются только в базе бланков мобильной версии: ") + kPrimarySchool +
             QStringLiteral(": прикреплённые документы — 1.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.main.isEmpty())
            inCopy(c.main);
        if (!c.docs.isEmpty())
            inCopyDocs(c.docs);
        const QString said = transfer();
        EXPECT_TRUE(said.startsWith(kNothing + QLatin1Char('\n') + kLeft)) << said.toStdString();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
    }
    // Everything of the school's together: its card and pages first, then its records.
    EXPECT_TRUE(transfer().contains(
        kPrimarySchool + QStringLiteral(": карточка объекта, подобъекты — 1, противопожарный водопровод — 1, "
                                        "результаты проверки № 41 от 01.12.2026, информационные письма — 1, "
                                        "агитационная работа — 1;")));
    // Nothing of it reached the office.
    EXPECT_EQ(valueOn(office_, QStringLiteral("select TELEFON from OBJCT where ID_RAION=123001 and COD_IDENT='1721002'"))
                  .toString(),
              valueOn(built()->office(), QStringLiteral("select TELEFON from OBJCT where ID_RAION=123001 and "
                                                      "COD_IDENT='1721002'"))
                  .toString());
}

// An act made in the field carries its inspection's results, its object's
// corrected card and its violations: while it is marked they are not named,
// and once carried neither; what the act does not carry (a sub-object of the
// same object) is named before and after. A correction of the card after the
// transfer, with no document of the object marked, is named again.
TEST_F(PortableLeftBehind, WhatAMarkedDocumentCarriesIsNotNamedBeforeOrAfterItIsCarried)
{
    inCopy({QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, DAT, FAM) values "
                           "(123001, 810001, 910002, '1021011', 'А-1', '2026-12-02', 'Петренко А.В.')"),
            QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME) values (123001, 820001, 810001, 1, "
                           "'нет огнетушителя')"),
            QStringLiteral("update PROV_OB set DAT_F='2026-12-02', PRIM='выявлено 1 нарушение' where UNI=910002"),
            QStringLiteral("update OBJCT set TELEFON='55-66-77' where ID_RAION=123001 and COD_IDENT='1021011'"),
            QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET) values (123001, 7101, '1021011', "
                           "'СКЛАД')")});
    const QString onlyTheSubObject = kLeft + kPlant + QStringLiteral(": подобъекты — 1.");
    // Nothing ticked: the act waits, and so does what it carries.
    logic_->refreshList();
    ASSERT_EQ(logic_->rows().size(), 1u);
    EXPECT_EQ(u(leftPart(transfer())), u(onlyTheSubObject));

    tick(QStringLiteral("А-1"));
    const QString carried = transfer();
    EXPECT_TRUE(carried.startsWith(QStringLiteral("Добавлено актов/нарушений = 1/1"))) << carried.toStdString();
    EXPECT_EQ(u(leftPart(carried)), u(onlyTheSubObject));
    EXPECT_EQ(valueOn(office_, QStringLiteral("select TELEFON from OBJCT where ID_RAION=123001 and COD_IDENT='1021011'"))
                  .toString(),
              QStringLiteral("55-66-77"));
    EXPECT_EQ(u(leftPart(transfer())), u(onlyTheSubObject));

    inCopy({QStringLiteral("update OBJCT set TELEFON='55-66-78' where ID_RAION=123001 and COD_IDENT='1021011'")});
    EXPECT_EQ(u(leftPart(transfer())), u(kLeft + kPlant + QStringLiteral(": карточка объекта, подобъекты — 1.")));
}

// A case made in the field with its record, violations, ground, appeal and
// representation, and a measure of the prescription the plant's inspection
// controls marked done, wait for their documents: nothing of them is named
// while the case and the prescription are marked; a letter of the same object
// is. Every condition of what a marked document carries runs on the copy.
TEST_F(PortableLeftBehind, WhatACaseAndAControlledPrescriptionCarryIsNotNamedWhileTheyAreMarked)
{
    inCopy({QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM, TYP_NADZOR, FAM) values "
                           "(123001, 830001, '1021011', 5, 1, 'Петренко А.В.')"),
            QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD) values (123001, 830002, 830001)"),
            QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP) values (123001, 830003, 830001, 1)"),
            QStringLiteral("insert into OB_POVOD (ID_RAION, COD, UNI) values (123001, 830004, 830001)"),
            QStringLiteral("insert into OB_ADMGALOB (ID_RAION, UNI, COD) values (123001, 830005, 830001)"),
            QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, COD_IDENT, N_ADM, TYP_NADZOR) values "
                           "(123001, 830006, 1, '1021011', 5, 1)"),
            QStringLiteral("update AGS_WORK set DATE_VIP='2026-12-02' where ID_RAION=123001 and COD=920001")});
    logic_->refreshList();
    ASSERT_EQ(logic_->rows().size(), 2u);
    const QString said = transfer();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Добавлено актов/нарушений = 0/0"))) << u(said);
    EXPECT_EQ(u(leftPart(said)), "");

    inCopy({QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, COD_IDENT, UNI_PROVERKA) values "
                           "(123001, 830007, 30, '1021011', 910002)")});
    EXPECT_EQ(u(leftPart(transfer())), u(kLeft + kPlant + QStringLiteral(": информационные письма — 1.")));

    // Each condition, on a row of its table (or none), as the summary runs it.
    db::Database copy(fileParams(env_.mainPath()));
    copy.connect();
    db::inTransaction(copy, db::Concurrency | db::ReadOnly, [&](db::Transaction& t) {
        for (const CarriedWith& c : carriedWithMarkedDocuments()) {
            SCOPED_TRACE(u(c.table));
            db::Statement row(copy, t, QStringLiteral("select first 1 * from ") + c.table);
            row.execute();
            db::Statement q(copy, t, QStringLiteral("select 1 from RDB$DATABASE where ") + c.condition);
            for (const QString& name : q.paramNames())
                q.setParam(name, row.eof() ? QVariant() : row.value(name));
            row.close();
            EXPECT_NO_THROW(q.executeSingle());
            q.close();
        }
    });
    copy.disconnect();
}

// Rows written without a change are no change: a card locked by a save of its
// sub-object through the window's own logic, a row saved with the values it
// had, a row locked and let go. The sub-object itself is named, the card not.
TEST_F(PortableLeftBehind, ARowWrittenWithoutAChangeIsNotNamed)
{
    inCopy({QStringLiteral("update POD_OBJ set XAR_STREET=XAR_STREET where ID_RAION=123001 and UNI=7000"),
            QStringLiteral("update OBJCT set TELEFON=TELEFON where ID_RAION=123001")});
    {
        db::Database copy(fileParams(env_.mainPath()));
        copy.connect();
        db::inTransaction(copy, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement lock(copy, t,
                               QStringLiteral("select OBJCT_COD from OBJCT where ID_RAION=123001 and "
                                              "COD_IDENT='1721002' with lock"));
            lock.execute();
            lock.close();
        });
        copy.disconnect();
    }
    EXPECT_EQ(u(transfer()), u(kNothing));

    // The window's own save: the sub-object's object is locked while it is written.
    db::Dataset& obj = dm_->OBJ();
    obj.close();
    obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2"));
    obj.setParam(QStringLiteral("P1"), kOwn);
    obj.setParam(QStringLiteral("P2"), 11);
    obj.open();
    objects::SubObjectsLogic sub(*dm_);
    sub.RANGE_ZAP();
    sub.NEW_ZAP();
    sub.pod().edit();
    sub.pod().setValue(QStringLiteral("XAR_STREET"), QStringLiteral("НАСОСНАЯ"));
    sub.pod().post();
    EXPECT_EQ(u(transfer()), u(kNothing + QLatin1Char('\n') + kLeft + kPlant + QStringLiteral(": подобъекты — 1.")));
}

// A row of the build deleted in the field is named while the main database
// still has it (with its object), not once the office deleted it too; with
// the main database out of reach it is counted.
TEST_F(PortableLeftBehind, ADeletionIsNamedWhileTheOfficeStillHasTheRow)
{
    inCopy({QStringLiteral("delete from POD_OBJ where ID_RAION=123001 and UNI=7000")});
    EXPECT_EQ(u(transfer()), u(kNothing + QLatin1Char('\n') + kLeft + kPlant + QStringLiteral(": удалено: подобъекты — 1.")));
    // The main database out of reach: the summary of nothing carried, the deletion counted.
    const QString unreachable = transfer(dir_.filePath(QStringLiteral("нет/KESTOR.GDB")));
    EXPECT_EQ(u(leftPart(unreachable)), u(kLeft + QStringLiteral("удалено: подобъекты — 1.")));

    execOn(office_, {QStringLiteral("delete from POD_OBJ where ID_RAION=123001 and UNI=7000")});
    EXPECT_EQ(u(transfer()), u(kNothing));
}

// "Обновить мобильную базу" over a copy holding a sub-object made in the
// field asks first, naming it: "Нет" leaves the copy as it is; "Да" replaces
// it and keeps the old one beside, the sub-object in it; the new copy records
// what it was built with and holds nothing of its own.
TEST_F(PortableLeftBehind, TheRefreshAsksBeforeLosingWhatNoTransferCarriesAndKeepsTheOldCopy)
{
    const QString temp = dir_.filePath(QStringLiteral("temp"));
    // Nothing of its own: replaced without a question.
    QSignalSpy done(&logic_->refresh(), &RefreshRun::finished);
    ASSERT_TRUE(logic_->startRefresh(office_, temp));
    ASSERT_TRUE(done.wait(120000));
    EXPECT_EQ(done.back().front().toString(), kRefreshDoneMessage);
    EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Question).isEmpty());
    EXPECT_TRUE(logic_->keptSources().isEmpty());

    env_.execRaw(QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET) values "
                                "(123001, 7201, '1021011', 'ГАРАЖ')"));
    EXPECT_FALSE(logic_->startRefresh(office_, temp));
    const QStringList asked = env_.messages().texts(ui::MessageKind::Question);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().startsWith(kLeft + kPlant + QStringLiteral(": подобъекты — 1. Если продолжить, старая "
                                                                         "мобильная база будет сохранена как")))
        << asked.front().toStdString();
    EXPECT_EQ(env_.value(QStringLiteral("select count(*) from POD_OBJ where UNI=7201")).toInt(), 1);

    env_.messages().answers.push_back(true);
    ASSERT_TRUE(logic_->startRefresh(office_, temp));
    ASSERT_TRUE(done.wait(120000));
    EXPECT_EQ(done.back().front().toString(), kRefreshDoneMessage);
    EXPECT_EQ(env_.value(QStringLiteral("select count(*) from POD_OBJ where UNI=7201")).toInt(), 0);
    ASSERT_EQ(logic_->keptSources().size(), 1);
    EXPECT_EQ(valueOn(logic_->keptSources().front(), QStringLiteral("select count(*) from POD_OBJ where UNI=7201"))
                  .toInt(),
              1);
    // The refreshed copy: nothing of its own.
    EXPECT_EQ(u(transfer()), u(kNothing));
}

// The plant's kind (so its number) changed in the field, carried with an
// act: the office got every record of the plant under the new number, so
// neither the summary nor the refresh names them as staying in the copy.
TEST_F(PortableLeftBehind, AnObjectsNewNumberCarriedLeavesNothingOfItToAskAbout)
{
    {
        db::Database copy(fileParams(env_.mainPath()));
        copy.connect();
        const QString next = objects::composeCodIdent(
            102, valueIn(copy, QStringLiteral("select gen_id(GEN_OBJCT, 1) from rdb$database")).toLongLong());
        const QVariant cod = valueIn(copy, QStringLiteral("select OBJCT_COD from OBJCT where ID_RAION=123001 and "
                                                          "COD_IDENT='1021011'"));
        db::inTransaction(copy, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            objects::carryObjectNumber(copy, t, kOwn, cod, QStringLiteral("1021011"), next, QVariant());
        });
        execIn(copy,
               QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, DAT, FAM) values "
                              "(123001, 810001, 910002, :C, 'А-1', '2026-12-02', 'Петренко А.В.')"),
               {{QStringLiteral("C"), next}});
        copy.disconnect();
    }
    tick(QStringLiteral("А-1"));
    const QString carried = transfer();
    EXPECT_TRUE(carried.startsWith(QStringLiteral("Добавлено актов/нарушений = 1/0"))) << carried.toStdString();
    EXPECT_EQ(u(leftPart(carried)), u(QString()));
    logic_->refreshList();
    EXPECT_TRUE(logic_->rows().empty());

    QSignalSpy done(&logic_->refresh(), &RefreshRun::finished);
    ASSERT_TRUE(logic_->startRefresh(office_, dir_.filePath(QStringLiteral("temp"))));
    ASSERT_TRUE(done.wait(120000));
    EXPECT_EQ(done.back().front().toString(), kRefreshDoneMessage);
    EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Question).isEmpty());
    EXPECT_TRUE(logic_->keptSources().isEmpty());
}

// A copy that recorded nothing at its build (made by an earlier build) may
// hold anything: the refresh always asks, and the summary says it cannot tell.
TEST_F(PortableLeftBehind, ACopyThatRecordedNothingIsAlwaysAskedAbout)
{
    env_.execRaw(QStringLiteral("delete from MOBILE_BUILT"));
    const QString said = transfer();
    EXPECT_TRUE(said.startsWith(kNothing + QStringLiteral("\nМобильная база сформирована без записи её исходного "
                                                          "состояния")))
        << said.toStdString();
    EXPECT_FALSE(logic_->startRefresh(office_, dir_.filePath(QStringLiteral("temp"))));
    const QStringList asked = env_.messages().texts(ui::MessageKind::Question);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().startsWith(QStringLiteral("Мобильная база сформирована без записи")))
        << asked.front().toStdString();
}

// A new build over an old copy, in the office: the old copy holding what no
// transfer carries (in either database), a marked document, or nothing
// recorded is replaced only on "Да", and both its databases are kept beside
// under dated names; one holding nothing of its own is replaced without a
// question and nothing is kept.
class PortableRebuild : public ::testing::Test {
public:
    static void SetUpTestSuite() { built(); }

protected:
    void SetUp() override
    {
        ASSERT_NE(built(), nullptr);
        copyFile(built()->office(), env_.mainPath());
        dm_ = &env_.startDataModule();
        Global.id_raion = kOwn;
        logic_ = std::make_unique<MobileInspLogic>(*dm_);
        logic_->desktopFolder = desktop_.path();
    }
    const Layout& layout() const { return logic_->layout; }
    // The suite's copy put where the build puts it, as it was built.
    void oldCopy()
    {
        for (const QString& f : QDir(layout().databaseFolder()).entryList({QStringLiteral("*.gdb")}, QDir::Files))
            QFile::remove(layout().databaseFolder() + QLatin1Char('/') + f);
        copyFile(built()->copy(), layout().mainDatabase());
        copyFile(built()->docs(), layout().docsDatabase());
    }
    QStringList kept(const char* stem) const
    {
        return QDir(layout().databaseFolder())
            .entryList({QString::fromLatin1(stem) + QStringLiteral("_*.gdb")}, QDir::Files, QDir::Name);
    }

    AppEnv env_;
    TDataModule1* dm_ = nullptr;
    QTemporaryDir desktop_;
    std::unique_ptr<MobileInspLogic> logic_;
};

TEST_F(PortableRebuild, AnOldCopyHoldingWhatNoTransferCarriesIsReplacedOnlyOnYesAndBothDatabasesAreKept)
{
    const struct {
        const char* name;
        QStringList main, docs;
        QString asked; // empty: replaced without a question
        QString probe; // what the old copy holds, read in its database it names
        int holds;
        bool inDocs;
    } cases[] = {
        {"nothing of its own", {QStringLiteral("update OBJCT set TELEFON=TELEFON where ID_RAION=123001")}, {}, {}, {}, 0,
         false},
        {"a corrected card and a file attached in the field",
         {QStringLiteral("update OBJCT set RUKOV='Иванов И.И.' where ID_RAION=123001 and COD_IDENT='1021011'")},
         {QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, OBJCT_COD, DOC) values (123001, 7301, 'акт.pdf', "
                         "11, 'PDF')")},
         kLeft + kPlant + QStringLiteral(": карточка объекта. Остаются только в базе бланков мобильной версии: ") +
             kPlant +
             QStringLiteral(": прикреплённые документы — 1. Если продолжить, старая мобильная база будет сохранена как"),
         QStringLiteral("select count(*) from DOCUMENT where UNI=7301"), 1, true},
        {"a marked document",
         {QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                         "(123001, 810301, 910002, '1021011', 'П-3')")},
         {},
         QStringLiteral("Старая база бланков будет сохранена как"),
         QStringLiteral("select count(*) from MOBILE_TABLE"), 1, false},
        {"nothing recorded", {QStringLiteral("delete from MOBILE_BUILT")}, {},
         QStringLiteral("Мобильная база сформирована без записи её исходного состояния"),
         QStringLiteral("select count(*) from MOBILE_BUILT"), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        oldCopy();
        if (!c.main.isEmpty())
            execOn(layout().mainDatabase(), c.main);
        if (!c.docs.isEmpty())
            execOn(layout().docsDatabase(), c.docs);
        env_.messages().said.clear();
        if (c.asked.isEmpty()) {
            ASSERT_TRUE(logic_->build().ok);
            EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Question).isEmpty());
            EXPECT_TRUE(kept("kestor_mob").isEmpty());
            EXPECT_TRUE(kept("kestor_docs").isEmpty());
            continue;
        }
        // No (the default answer): both databases stay as they are.
        EXPECT_FALSE(logic_->build().ok);
        const QStringList asked = env_.messages().texts(ui::MessageKind::Question);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.front().contains(c.asked)) << asked.front().toStdString();
        EXPECT_TRUE(asked.front().contains(QStringLiteral("kestor_docs_"))) << asked.front().toStdString();
        EXPECT_TRUE(kept("kestor_mob").isEmpty());
        const QString probeIn = c.inDocs ? layout().docsDatabase() : layout().mainDatabase();
        EXPECT_EQ(valueOn(probeIn, c.probe).toInt(), c.holds);

        // Yes: a new copy; the old one's two databases kept beside under one date.
        env_.messages().answers.push_back(true);
        ASSERT_TRUE(logic_->build().ok);
        const QStringList mob = kept("kestor_mob"), docs = kept("kestor_docs");
        ASSERT_EQ(mob.size(), 1);
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(mob.front().mid(QStringLiteral("kestor_mob").size()),
                  docs.front().mid(QStringLiteral("kestor_docs").size()));
        const QString keptIn = layout().databaseFolder() + QLatin1Char('/') + (c.inDocs ? docs.front() : mob.front());
        EXPECT_EQ(valueOn(keptIn, c.probe).toInt(), c.holds);
        if (c.inDocs)
            EXPECT_EQ(valueOn(layout().docsDatabase(), c.probe).toInt(), 0);
        // The new copy holds nothing of its own.
        EXPECT_EQ(valueOn(layout().mainDatabase(), QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 0);
        EXPECT_NE(valueOn(layout().mainDatabase(), QStringLiteral("select count(*) from MOBILE_BUILT")).toInt(), 0);
        EXPECT_NE(valueOn(layout().docsDatabase(), QStringLiteral("select count(*) from MOBILE_BUILT")).toInt(), 0);
    }
}

} // namespace
