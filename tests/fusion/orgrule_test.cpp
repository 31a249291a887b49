// Organisations are one register for the whole directorate: a department's
// newer card of an INN replaces the older cards of every department. A card
// dated after its archive was written is forged and refuses the archive; a
// card of another department that a genuine newer one replaces is counted
// and named.
#include "tests/fusion/fusion_fixture.h"

#include <QDir>

namespace {

using testing_support::FusionFixture;

const QByteArray kInn = "7700000077";

class OrgRule : public FusionFixture {
protected:
    void SetUp() override
    {
        FusionFixture::SetUp();
        for (int c : {123001, 123002})
            exec(common, QStringLiteral("update or insert into DISP_RAION (COD, FULL_NAME) values (:c, 'ОНД') matching (COD)"),
                 {{QStringLiteral("c"), c}});
        // Department 123002's object and its card of the organisation.
        exec(common, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INN) "
                                    "values (123002, 1, '1230020001', 'Склад', :i)"),
             {{QStringLiteral("i"), QString::fromLatin1(kInn)}});
        exec(common, QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME, DATE_INPUT_ABOUT_SOST) values "
                                    "(123002, 5, :i, 'карточка второго отдела', '2025-06-01')"),
             {{QStringLiteral("i"), QString::fromLatin1(kInn)}});
    }
    // Department 123001's card of the organisation, with more columns when given.
    static QByteArray card(int cod, const QString& date, const QByteArray& more = {})
    {
        return "<item table=\"OB_ORGANIZ\"><ID_RAION>123001</ID_RAION><COD>" + QByteArray::number(cod) + "</COD><INN>" +
               kInn + "</INN><NAME>карточка первого отдела</NAME><DATE_INPUT_ABOUT_SOST>" + date.toUtf8() +
               "</DATE_INPUT_ABOUT_SOST>" + more + "</item>\n";
    }
    int cards(int dept)
    {
        return scalar(common, QStringLiteral("select count(*) from OB_ORGANIZ where INN = :i and ID_RAION = :d"),
                      {{QStringLiteral("i"), QString::fromLatin1(kInn)}, {QStringLiteral("d"), dept}})
            .toInt();
    }
    static QString day(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
};

struct DateCase {
    const char* what;
    QDateTime exported;
    QDate card;
    bool forged;
};

// Only the date the rule compares is judged, against the archive's export
// time with the tolerance of a sender's clock.
TEST_F(OrgRule, ACardDatedAfterItsArchiveWasWrittenRefusesTheArchive)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const DateCase cases[] = {
        {"far ahead", QDateTime(yesterday, QTime(10, 0)), QDate(2099, 12, 31), true},
        {"the day after the export", QDateTime(yesterday, QTime(10, 0)), QDate::currentDate(), true},
        {"the export's own day", QDateTime(yesterday, QTime(10, 0)), yesterday, false},
        {"the next day within the clocks' tolerance", QDateTime(yesterday, QTime(23, 55)), QDate::currentDate(), false},
    };
    int n = 0;
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.what);
        exec(common, QStringLiteral("delete from OB_ORGANIZ where ID_RAION = 123001"));
        exec(common, QStringLiteral("update or insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME, DATE_INPUT_ABOUT_SOST) "
                                    "values (123002, 5, :i, 'карточка второго отдела', '2025-06-01') matching (ID_RAION, COD)"),
             {{QStringLiteral("i"), QString::fromLatin1(kInn)}});
        const QString before = digest(common);
        const QString name = QStringLiteral("vexo123001_%1_1.zip").arg(++n);
        putArchive(name, changeSet(kDept, c.exported.addSecs(n), card(31, day(c.card))));
        auto run = runMerge();
        ASSERT_EQ(run->summaries().size(), 1);
        const QString summary = run->summaries().first();
        if (c.forged) {
            EXPECT_EQ(digest(common), before);
            EXPECT_EQ(cards(123002), 1);
            EXPECT_TRUE(filesIn(today() + QStringLiteral("/Bugs")).contains(name)) << run->finalLog().toStdString();
            for (const QString& part : {QStringLiteral("OB_ORGANIZ"), QStringLiteral("COD=31"), day(c.card)})
                EXPECT_TRUE(summary.contains(part)) << summary.toStdString() << " lacks " << part.toStdString();
        } else {
            EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
            EXPECT_TRUE(filesIn(today()).contains(name)) << run->finalLog().toStdString();
            EXPECT_EQ(cards(123001), 1);
            EXPECT_EQ(cards(123002), 0);
        }
    }
}

// Other dates of a card may lie ahead (a registration planned): the card merges.
TEST_F(OrgRule, OtherDatesAheadAreLeftAlone)
{
    const QDateTime at(QDate::currentDate().addDays(-1), QTime(10, 0));
    putArchive(QStringLiteral("vexo123001_1_1.zip"),
               changeSet(kDept, at, card(31, day(at.date()), "<DAT_REG>31.12.2099</DAT_REG>")));
    auto run = runMerge();
    EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
    EXPECT_EQ(scalar(common, QStringLiteral("select DAT_REG from OB_ORGANIZ where ID_RAION = 123001 and COD = 31")).toDate(),
              QDate(2099, 12, 31));
}

// A genuine newer card of department 123001 replaces department 123002's:
// the summary counts the other department's card as deleted and says so,
// and the log names its department, number and INN. Replacing its own
// older card later is the department's own business: nothing is told.
TEST_F(OrgRule, AnotherDepartmentsCardDeletedIsCountedAndNamed)
{
    const QDateTime at(QDate::currentDate().addDays(-2), QTime(10, 0));
    putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, card(31, day(at.date()))));
    auto run = runMerge();
    EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
    EXPECT_EQ(cards(123002), 0);
    EXPECT_EQ(cards(123001), 1);
    ASSERT_EQ(run->summaries().size(), 1);
    const QString summary = run->summaries().first();
    EXPECT_TRUE(summary.contains(QStringLiteral(" I:1, U:0, D:1, ER:0"))) << summary.toStdString();
    EXPECT_TRUE(summary.endsWith(QStringLiteral(" Удалено карточек организаций других подразделений: 1.")))
        << summary.toStdString();
    EXPECT_TRUE(run->log().contains(QStringLiteral(" Удалена карточка организации подразделения 123002 (COD=5, ИНН ") +
                                    QString::fromLatin1(kInn) + QStringLiteral(") более новой карточкой из архива")))
        << run->finalLog().toStdString();
    EXPECT_EQ(run->tally().run.deleted, 1);

    putArchive(QStringLiteral("vexo123001_2_1.zip"), changeSet(kDept, at.addDays(1), card(32, day(at.date().addDays(1)))));
    auto again = runMerge();
    EXPECT_EQ(again->tally().run.errors, 0) << again->finalLog().toStdString();
    EXPECT_EQ(cards(123001), 1);
    ASSERT_EQ(again->summaries().size(), 1);
    EXPECT_TRUE(again->summaries().first().endsWith(QStringLiteral(" I:1, U:0, D:0, ER:0(FK=0, M_ERR=0).")))
        << again->summaries().first().toStdString();
    EXPECT_TRUE(again->log().filter(QStringLiteral("Удалена карточка организации")).isEmpty());
}

} // namespace
