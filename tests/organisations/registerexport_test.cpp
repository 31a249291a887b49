/*
 * Tests the copy of entrepreneurs and legal entities from the staging tables IP and UL into
 * OB_ORGANIZ of the main database. ExportEnv holds both databases: addIp() and addUl() fill the
 * staging side, run() passes a list of INNs to exportToRegister(), and org() reads the result back
 * by INN. The writing helpers connect, run one transaction and disconnect, so their rows are in
 * place before the export starts. Most tests then compare the counts in ExportResult with what the
 * register really holds.
 */
#include "organisations/registerexport.h"

#include "platform/db/statement.h"
#include "tests/organisations/stagingfixture.h"
#include "tests/support/appenv.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace taxreg;
using stagingtest::StagingEnv;
using stagingtest::firstValueIn;
using stagingtest::validInn;

namespace {

// The SQL texts below repeat this number as a literal, so the two must change together.
constexpr int kDepartment = 123001;

// A staging database and a main database (from the program's scripts) side by side.
class ExportEnv {
public:
    ExportEnv()
    {
        // The main database goes under the staging environment's root, which exists by now because
        // members are built before the constructor's body runs.
        mainPath_ = staging.root() + QStringLiteral("/GPN/Base/ProjectBase/KESTOR.GDB");
        testing_support::copyMainTemplate(false, mainPath_);
    }
    db::ConnectParams mainParams() const
    {
        db::ConnectParams p;
        p.path = mainPath_;
        return p;
    }
    void mainExec(const QString& sql, const QVariantMap& params = {}) const
    {
        db::Database d(mainParams());
        d.connect();
        // The statement lives only inside the function, so it is gone before the transaction ends
        // and the connection closes.
        db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& tr) {
            db::Statement s(d, tr, sql);
            for (auto it = params.begin(); it != params.end(); ++it)
                s.setParam(it.key(), it.value());
            s.execute();
        });
        d.disconnect();
    }
    QVariant mainValue(const QString& sql, const QVariantMap& params = {}) const
    {
        return firstValueIn(mainParams(), sql, params);
    }
    // The column goes into the SQL text because a name cannot be a parameter; the INN is a value
    // and is bound.
    QVariant org(const QString& column, const QString& inn) const
    {
        return mainValue(QStringLiteral("select ") + column + QStringLiteral(" from OB_ORGANIZ where INN = :i"),
                         {{QStringLiteral("i"), inn}});
    }
    // Adds an entrepreneur whose OGRN, state and registration date are fixed; only dateZap takes
    // part in the comparison with the register, and DAT_REG is checked after the copy as 1
    // February 2004.
    void addIp(const QString& inn, const QString& fam, const QString& name, const QString& otch, const QVariant& dateZap,
               const QString& okvad = {}) const
    {
        stagingInsert(QStringLiteral("insert into IP (INN, OGRN, FAM_RUK, NAME_RUK, OTCH_RUK, SOST, DATE_ZAP, OKVAD, DAT_REG) "
                                     "values (:INN, '304230100000011', :F, :N, :O, 'Действующий', :D, :K, '2004-02-01')"),
                      {{QStringLiteral("INN"), inn},
                       {QStringLiteral("F"), fam},
                       {QStringLiteral("N"), name},
                       {QStringLiteral("O"), otch},
                       {QStringLiteral("D"), dateZap},
                       {QStringLiteral("K"), okvad}});
    }
    // The fixed legal form 65 and the city are what the test of the long name expects to find in
    // the register.
    void addUl(const QString& inn, const QString& fullName, const QVariant& dtAbout, const QString& okvad = {}) const
    {
        stagingInsert(QStringLiteral("insert into UL (INN, OGRN, KPP, FULL_NAME, SOCR_NAME, DT_ABOUT, OKVAD, KOD_OPF, GOROD) "
                                     "values (:INN, '1022300000011', '230101001', :F, 'ООО', :D, :K, '65', 'Краснодар')"),
                      {{QStringLiteral("INN"), inn},
                       {QStringLiteral("F"), fullName},
                       {QStringLiteral("D"), dtAbout},
                       {QStringLiteral("K"), okvad}});
    }
    // Does for the staging database what mainExec() does for the main one.
    void stagingInsert(const QString& sql, const QVariantMap& params) const
    {
        db::Database d(staging.params());
        d.connect();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& tr) {
            db::Statement s(d, tr, sql);
            for (auto it = params.begin(); it != params.end(); ++it)
                s.setParam(it.key(), it.value());
            s.execute();
        });
        d.disconnect();
    }
    // Builds a fresh request and progress for each call, so a second run starts with no counts of
    // the first.
    ExportResult run(FileKind kind, const QStringList& inns) const
    {
        ExportRequest r;
        r.staging = staging.params();
        r.main = mainParams();
        r.department = kDepartment;
        r.kind = kind;
        r.inns = inns;
        ExportProgress p;
        return exportToRegister(r, p);
    }

    // Public because the test of an unreachable database builds its own request from these
    // parameters.
    StagingEnv staging;

private:
    QString mainPath_;
};

// Ten digits are completed to an entrepreneur's INN of twelve, nine to a legal entity's of ten.
const QString kIpInn = validInn(QStringLiteral("2301000101"));
const QString kUlInn = validInn(QStringLiteral("230100101"));

} // namespace

TEST(RegisterExportRules, EntrepreneurShortName)
{
    EXPECT_EQ(entrepreneurShortName(QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Петрович")),
              QStringLiteral("ИП Иванов И.П."));
    // The initials need both the first name and the patronymic; with either one missing the
    // surname stands alone.
    EXPECT_EQ(entrepreneurShortName(QStringLiteral("Иванов"), QStringLiteral("Иван"), QString()),
              QStringLiteral("ИП Иванов"));
    EXPECT_EQ(entrepreneurShortName(QStringLiteral("Иванов"), QString(), QStringLiteral("Петрович")),
              QStringLiteral("ИП Иванов"));
}

TEST(RegisterExport, AStagingDatabaseThatCannotBeReachedIsSaidAndNothingIsCopied)
{
    ExportEnv env;
    // Counted beforehand, since the main database may hold organisations of its own.
    const qint64 before = env.mainValue(QStringLiteral("select count(*) from OB_ORGANIZ")).toLongLong();
    ExportRequest r;
    r.staging = env.staging.params();
    // The folder does not exist, so the connection must fail; the message gives only the file's
    // name, not its path.
    r.staging.path = env.staging.root() + QStringLiteral("/нет/XML.GDB");
    r.main = env.mainParams();
    r.department = kDepartment;
    r.kind = FileKind::Entrepreneurs;
    r.inns = {kIpInn};
    ExportProgress p;
    const ExportResult res = exportToRegister(r, p);
    EXPECT_EQ(res.failure, QStringLiteral("Не могу соединиться к базе XML.GDB\rERROR 1002"));
    EXPECT_EQ(res.added + res.changed, 0);
    EXPECT_EQ(env.mainValue(QStringLiteral("select count(*) from OB_ORGANIZ")).toLongLong(), before);
}

TEST(RegisterExport, NewEntrepreneurBecomesAnOrganisation)
{
    ExportEnv env;
    env.addIp(kIpInn, QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Петрович"), QDate(2010, 6, 5));
    // A step of 0 reads the generator without moving it, so the new row's code must be exactly one
    // more.
    const qint64 before = env.mainValue(QStringLiteral("select gen_id(GEN_OB_ORGANIZ, 0) from rdb$database")).toLongLong();
    const ExportResult r = env.run(FileKind::Entrepreneurs, {kIpInn});
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.changed, 0);
    EXPECT_EQ(r.processed, 1);
    EXPECT_TRUE(r.exportedAny);
    EXPECT_EQ(r.lastInn, kIpInn);
    // Only the beginning is compared, because the processing time that follows differs from run to
    // run.
    EXPECT_TRUE(r.text().startsWith(QStringLiteral(" Новых записей: 1\r Изменено записей: 0\r Всего обработанно: 1\r "
                                                   "Время обработки: ")));
    EXPECT_EQ(env.org(QStringLiteral("NAME"), kIpInn).toString(), QStringLiteral("ИП Иванов И.П."));
    // The export writes 6 as the kind of an entrepreneur and 4 as that of a legal entity.
    EXPECT_EQ(env.org(QStringLiteral("VID"), kIpInn).toInt(), 6);
    EXPECT_EQ(env.org(QStringLiteral("ID_RAION"), kIpInn).toInt(), kDepartment);
    EXPECT_EQ(env.org(QStringLiteral("COD"), kIpInn).toLongLong(), before + 1);
    // Only the surname goes into FIO_RUK, although NAME carries the initials as well.
    EXPECT_EQ(env.org(QStringLiteral("FIO_RUK"), kIpInn).toString(), QStringLiteral("Иванов"));
    EXPECT_EQ(env.org(QStringLiteral("DAT_REG"), kIpInn), QVariant(QDate(2004, 2, 1)));
}

TEST(RegisterExport, StateDateDecidesForBothKinds)
{
    // The staging row is dated 1 January 2010 in each case. A register date of 2011 keeps the old
    // row, while one of 2009, or none at all, lets the staging row overwrite it.
    struct Case {
        const char* what;
        FileKind kind;
        QDate registerDate;
        bool written;
    } cases[] = {
        {"entrepreneur, register later", FileKind::Entrepreneurs, QDate(2011, 1, 1), false},
        {"entrepreneur, register earlier", FileKind::Entrepreneurs, QDate(2009, 1, 1), true},
        {"entrepreneur, register undated", FileKind::Entrepreneurs, QDate(), true},
        {"legal entity, register later", FileKind::LegalEntities, QDate(2011, 1, 1), false},
        {"legal entity, register earlier", FileKind::LegalEntities, QDate(2009, 1, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new pair of databases for each case, as the cases share their INNs.
        ExportEnv env;
        const bool ip = c.kind == FileKind::Entrepreneurs;
        const QString inn = ip ? kIpInn : kUlInn;
        if (ip)
            env.addIp(inn, QStringLiteral("Новиков"), QStringLiteral("Н"), QStringLiteral("Н"), QDate(2010, 1, 1));
        else
            env.addUl(inn, QStringLiteral("Новое название"), QDate(2010, 1, 1));
        // The kind 5 and the editor's name are marks of the old row: the export writes 6 or 4 as
        // the kind and clears the editor, so either one shows whether the row was touched.
        env.mainExec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, VID, INN, DATE_INPUT_ABOUT_SOST, EDIT_US) "
                                    "values (123001, 777, 'Старое', 5, :i, :d, 'Петренко')"),
                     {{QStringLiteral("i"), inn},
                      {QStringLiteral("d"), c.registerDate.isValid() ? QVariant(c.registerDate) : QVariant()}});
        const ExportResult r = env.run(c.kind, {inn});
        // A row kept because of its later date counts neither as changed nor as added.
        EXPECT_EQ(r.changed, c.written ? 1 : 0);
        EXPECT_EQ(r.added, 0);
        EXPECT_EQ(r.exportedAny, c.written);
        EXPECT_EQ(env.org(QStringLiteral("NAME"), inn).toString() != QStringLiteral("Старое"), c.written);
        EXPECT_EQ(env.org(QStringLiteral("EDIT_US"), inn).isNull(), c.written);
        EXPECT_EQ(env.org(QStringLiteral("VID"), inn).toInt(), c.written ? (ip ? 6 : 4) : 5);
    }
}

TEST(RegisterExport, OrganisationTypeKeptFromClassifierOrNull)
{
    ExportEnv env;
    // The classifier gives code 52.11 the type 9 and code 01.11 the type 0; 99.99 is left out on
    // purpose.
    env.stagingInsert(QStringLiteral("insert into OKVED (ID, COD, NAME, COD_TIP) values (1, '52.11', 'Торговля', 9)"), {});
    env.stagingInsert(QStringLiteral("insert into OKVED (ID, COD, NAME, COD_TIP) values (2, '01.11', 'Растениеводство', 0)"),
                      {});
    const QString kept = validInn(QStringLiteral("2301000201"));
    const QString fromClassifier = validInn(QStringLiteral("2301000202"));
    const QString zeroType = validInn(QStringLiteral("2301000203"));
    const QString noMatch = validInn(QStringLiteral("2301000204"));
    env.addIp(kept, QStringLiteral("А"), {}, {}, QDate(2010, 1, 1), QStringLiteral("52.11"));
    env.addIp(fromClassifier, QStringLiteral("Б"), {}, {}, QDate(2010, 1, 1), QStringLiteral("52.11"));
    env.addIp(zeroType, QStringLiteral("В"), {}, {}, QDate(2010, 1, 1), QStringLiteral("01.11"));
    env.addIp(noMatch, QStringLiteral("Г"), {}, {}, QDate(2010, 1, 1), QStringLiteral("99.99"));
    // This organisation has its type already, so the export has to change the row and still leave
    // the 20 alone.
    env.mainExec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, VID, VID_ORGANIZ1, INN) "
                                "values (123001, 778, 'А', 6, 20, :i)"),
                 {{QStringLiteral("i"), kept}});
    const ExportResult r = env.run(FileKind::Entrepreneurs, {kept, fromClassifier, zeroType, noMatch});
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.changed, 1);
    // The classifier would give 9 here; a type already in the register goes before it.
    EXPECT_EQ(env.org(QStringLiteral("VID_ORGANIZ1"), kept).toInt(), 20);
    EXPECT_EQ(env.org(QStringLiteral("VID_ORGANIZ1"), fromClassifier).toInt(), 9);
    // A zero type is stored as null, just as a code without a match is.
    EXPECT_TRUE(env.org(QStringLiteral("VID_ORGANIZ1"), zeroType).isNull());
    EXPECT_TRUE(env.org(QStringLiteral("VID_ORGANIZ1"), noMatch).isNull());
}

TEST(RegisterExport, LongLegalEntityNameIsCut)
{
    ExportEnv env;
    // 250 letters against the 200 that are kept: the row is stored with a shortened name and is
    // not refused.
    const QString name = QString(250, QChar(0x042F));
    env.addUl(kUlInn, name, QDate(2010, 1, 1));
    const ExportResult r = env.run(FileKind::LegalEntities, {kUlInn});
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(env.org(QStringLiteral("NAME"), kUlInn).toString(), name.left(200));
    EXPECT_EQ(env.org(QStringLiteral("VID"), kUlInn).toInt(), 4);
    // The staging value is the text 65, and it arrives as a number.
    EXPECT_EQ(env.org(QStringLiteral("VID_ORG_FORMA"), kUlInn).toInt(), 65);
    EXPECT_EQ(env.org(QStringLiteral("NAME_GOROD"), kUlInn).toString(), QStringLiteral("Краснодар"));
    EXPECT_EQ(env.org(QStringLiteral("DATE_INPUT_ABOUT_SOST"), kUlInn), QVariant(QDate(2010, 1, 1)));
}

TEST(RegisterExport, LongListOfInnsGoesInBatches)
{
    ExportEnv env;
    QStringList inns;
    {
        db::Database d(env.staging.params());
        d.connect();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& tr) {
            // Prepared once and run for each INN, all in one transaction.
            db::Statement s(d, tr, QStringLiteral("insert into IP (INN, FAM_RUK, DATE_ZAP) values (:i, 'Ф', '2010-01-01')"));
            for (int i = 0; i < 130; ++i) {
                // The number is padded to eight digits: i = 0 gives 2300000001, which validInn()
                // completes with its check digits.
                inns << validInn(QStringLiteral("23%1").arg(i + 1, 8, 10, QLatin1Char('0')));
                s.setParam(QStringLiteral("i"), inns.back());
                s.execute();
            }
        });
        d.disconnect();
    }
    const ExportResult r = env.run(FileKind::Entrepreneurs, inns);
    // An INN lost or taken twice where two batches meet would move these counts away from 130.
    EXPECT_EQ(r.processed, 130);
    EXPECT_EQ(r.added, 130);
    EXPECT_EQ(env.mainValue(QStringLiteral("select count(*) from OB_ORGANIZ where VID = 6 and ID_RAION = 123001 and "
                                           "FIO_RUK = 'Ф'"))
                  .toInt(),
              130);
    // A second copy finds every one of them in the register.
    const ExportResult again = env.run(FileKind::Entrepreneurs, inns);
    EXPECT_EQ(again.added, 0);
    // Rows that the export wrote itself are no bar to writing them again from the same data.
    EXPECT_EQ(again.changed, 130);
}

TEST(RegisterExport, FailedGeneratorFailsTheRowNotZero)
{
    ExportEnv env;
    env.addIp(kIpInn, QStringLiteral("Иванов"), {}, {}, QDate(2010, 1, 1));
    // Without the generator no code can be had for a new row.
    env.mainExec(QStringLiteral("drop generator GEN_OB_ORGANIZ"));
    const ExportResult r = env.run(FileKind::Entrepreneurs, {kIpInn});
    // The failure must cost the row itself; storing it under code 0 would be worse than leaving it
    // out.
    EXPECT_EQ(r.added, 0);
    EXPECT_FALSE(r.exportedAny);
    EXPECT_EQ(r.writeErrors, QStringList{QStringLiteral(" ИП:1")});
    EXPECT_TRUE(r.text().contains(QStringLiteral(" Ошибки записи:  ИП:1")));
    // Nothing of the failed row may stay behind.
    EXPECT_EQ(env.mainValue(QStringLiteral("select count(*) from OB_ORGANIZ where INN = :i"), {{QStringLiteral("i"), kIpInn}})
                  .toInt(),
              0);
}
