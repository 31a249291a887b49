// A case's number, changed in the field or in the office while the copy is
// out. Over a copy the program built, each side numbering its cases with
// the case card's own renumbering: a number the field gave an office case
// goes through the office's renumbering, with what names the case by its
// number, or is refused there and named; a representation written in the
// field names the case as the office holds it, at its number there.
#include "adminpractice/caserenumber.h"
#include "schema/ownership.h"
#include "tests/service/portable_built_fixture.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;

namespace {

// Texts compared as they read.
std::string str(const QString& s) { return s.toStdString(); }

class PortableCaseNumber : public PortableBuilt {
protected:
    // The case the office had at the build (of store A), and its number.
    qint64 officeCase() const
    {
        return office_.value(QStringLiteral("select first 1 UNI from OB_ADMPR where ID_RAION=:R and COD_IDENT=:C order by UNI"),
                             with({{"C", numberOf(office_, kStoreA)}}))
            .toLongLong();
    }
    static int nomOf(const Side& side, qint64 uni)
    {
        return side.count(QStringLiteral("select NOM from OB_ADMPR where UNI=:U"), {{QStringLiteral("U"), uni}});
    }
    // The case card's save of a new number (and, moved into another year, of its date).
    void renumber(const Side& side, qint64 uni, int nom, int nomYear, const QDate& date = {}) const
    {
        db::Database& d = side.database();
        if (d.ownersOf(QStringLiteral("OB_PRED")).isEmpty())
            schema::declareOwnership(d);
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            adminpractice::carryCaseNumber(d, t,
                                           {{QStringLiteral("ID_RAION"), kRaion},
                                            {QStringLiteral("UNI"), uni},
                                            {QStringLiteral("NOM"), nom},
                                            {QStringLiteral("NOM_GOD"), nomYear}});
            if (date.isValid()) {
                db::Statement q(d, t, QStringLiteral("update OB_ADMPR set DAT_V=:D where ID_RAION=:R and UNI=:U"));
                q.setParam(QStringLiteral("D"), date);
                q.setParam(QStringLiteral("R"), kRaion);
                q.setParam(QStringLiteral("U"), uni);
                q.execute();
            }
        });
    }
    // A representation of the case numbered nom of the store, as the case's representations window writes it.
    qint64 representation(const Side& side, int nom, const QString& object, const QString& text, int sent) const
    {
        const qint64 uni = side.key("GEN_OB_PRED_ID");
        side.exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, DAT_S, TEXT, N_ADM, GOD, COD_IDENT, FAM, "
                                 "TYP_NADZOR) values (:R, :U, 1, current_date, :T, :N, :Y, :C, 'Шевченко О.И.', 1)"),
                  with({{"U", uni}, {"T", text}, {"N", nom}, {"Y", sent}, {"C", object}}));
        return uni;
    }
    // The payment typed in the field.
    void pay(qint64 uni) const
    {
        field_.exec(QStringLiteral("update OB_ADMPR set N_PLAT='ПП-17', SUM_PL_1=5000, DAT_ISP=:D where ID_RAION=:R and "
                                   "UNI=:U"),
                    with({{"D", QDate(year(), 2, 21)}, {"U", uni}}));
    }
    // Where the office files the representation of this text: "<N_ADM> <COD_IDENT>", one a line.
    std::string filed(const QString& text) const
    {
        return str(office_.text(QStringLiteral("select list(N_ADM || ' ' || COD_IDENT, '|') from OB_PRED where ID_RAION=:R "
                                           "and COD_P=1 and TEXT=:T"),
                                with({{"T", text}})));
    }
    std::string payment(qint64 uni) const
    {
        return str(office_.text(
            QStringLiteral("select N_PLAT || ' ' || cast(SUM_PL_1 as integer) from OB_ADMPR where UNI=:U"),
            {{QStringLiteral("U"), uni}}));
    }
    int casesNumbered(int nom, int nomYear) const
    {
        return inOffice(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and NOM=:N and NOM_GOD=:Y"),
                        {{"N", nom}, {"Y", nomYear}});
    }
};

// The field moves the office's case into the next year (a number of that
// year) and types a payment; the office meanwhile files a representation of
// the case under its number. The case takes the number in the office with
// its representations, the field's one too; answered in the field and
// carried again, it is the same representation.
TEST_F(PortableCaseNumber, ACaseMovedIntoAnotherYearInTheFieldTakesItsNumberThereWithItsRepresentations)
{
    const QString a = numberOf(office_, kStoreA);
    const qint64 c = officeCase();
    ASSERT_NE(c, 0);
    const int nom = nomOf(office_, c);
    representation(office_, nom, a, QStringLiteral("представление отдела"), year());
    const int next = year() + 1;
    const int moved = field_.caseNumber(next);
    renumber(field_, c, moved, next, QDate(next, 1, 10));
    pay(c);
    const qint64 fieldOne = representation(field_, moved, a, QStringLiteral("представление из поля"), next);
    ASSERT_EQ(str(listed().join(QLatin1Char('|'))), str(QStringLiteral("OB_ADMPR:%1").arg(moved)));

    const Carried first = carry();
    EXPECT_EQ(str(first.report), str(QStringLiteral(" Протокол № %1 - документ основной базы обновлён по изменениям "
                                                     "мобильной базы; Протокол № %1 - номер дела в основной базе "
                                                     "изменён, как в мобильной базе: был %2 за %3 год, стал %1 за %4 "
                                                     "год;")
                                          .arg(moved)
                                          .arg(nom)
                                          .arg(year())
                                          .arg(next)));
    EXPECT_EQ(str(first.clashes.join(QLatin1Char('|'))), "");
    EXPECT_EQ(str(office_.text(QStringLiteral("select NOM || '/' || NOM_GOD from OB_ADMPR where UNI=:U"), {{"U", c}})),
              str(QStringLiteral("%1/%2").arg(moved).arg(next)));
    EXPECT_EQ(casesNumbered(moved, next), 1);
    EXPECT_EQ(payment(c), "ПП-17 5000");
    const std::string there = str(QStringLiteral("%1 %2").arg(moved).arg(a));
    EXPECT_EQ(filed(QStringLiteral("представление отдела")), there);
    EXPECT_EQ(filed(QStringLiteral("представление из поля")), there);
    EXPECT_EQ(str(listed().join(QLatin1Char('|'))), "");

    field_.exec(QStringLiteral("update OB_PRED set DAT_OTVET=:D where ID_RAION=:R and UNI=:U"),
                with({{"D", QDate(next, 2, 1)}, {"U", fieldOne}}));
    const Carried again = carry();
    EXPECT_EQ(str(again.report),
              str(QStringLiteral(" Протокол № %1 - документ основной базы обновлён по изменениям мобильной базы;").arg(moved)));
    EXPECT_EQ(office_.value(QStringLiteral("select DAT_OTVET from OB_PRED where TEXT='представление из поля'")).toDate(),
              QDate(next, 2, 1));
    EXPECT_EQ(filed(QStringLiteral("представление из поля")), there);
    EXPECT_EQ(nomOf(office_, c), moved);
}

// The office gives a new case of store B the number the field then types
// on the office's case. The case keeps the office's number, the payment and
// the representation typed in the field arrive on it, and the summary names
// both cases by their numbers in the office. Edited again in the field, the
// case is carried without the number being refused again.
TEST_F(PortableCaseNumber, ANumberTheOfficeGaveAnotherCaseMeanwhileLeavesTheCaseItsOwnAndNamesBoth)
{
    const QString a = numberOf(office_, kStoreA);
    const qint64 c = officeCase();
    const int nom = nomOf(office_, c);
    const int taken = office_.caseNumber(year());
    const qint64 other = newCase(office_, numberOf(office_, kStoreB), taken);
    renumber(field_, c, taken, year());
    pay(c);
    representation(field_, taken, a, QStringLiteral("представление из поля"), year());

    const Carried first = carry();
    const QString otherDate = office_.value(QStringLiteral("select DAT_V from OB_ADMPR where UNI=:U"), {{"U", other}})
                                  .toDate()
                                  .toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(str(first.report),
              str(QStringLiteral(" Протокол № %1 - документ основной базы обновлён по изменениям мобильной базы; Протокол № "
                             "%1 - номер дела %1 за %2 год, присвоенный в мобильной базе, в основной базе не присвоен: "
                             "номер дела %1 за %2 год уже присвоен другому делу: от %3, ООО «Склад», объект «Склад Б». "
                             "В основной базе дело осталось под номером %4 за %2 год;")
                  .arg(taken)
                  .arg(year())
                  .arg(otherDate)
                  .arg(nom)));
    EXPECT_EQ(first.counters.protocolsNotAdded, 0);
    EXPECT_EQ(nomOf(office_, c), nom);
    EXPECT_EQ(nomOf(office_, other), taken);
    EXPECT_EQ(casesNumbered(taken, year()), 1);
    EXPECT_EQ(payment(c), "ПП-17 5000");
    EXPECT_EQ(filed(QStringLiteral("представление из поля")), str(QStringLiteral("%1 %2").arg(nom).arg(a)));
    EXPECT_EQ(str(listed().join(QLatin1Char('|'))), "");
    EXPECT_EQ(str(leftBehind().join(QStringLiteral("; "))), "");

    field_.exec(QStringLiteral("update OB_ADMPR set PRIM='оплачено' where ID_RAION=:R and UNI=:U"), with({{"U", c}}));
    const Carried again = carry();
    EXPECT_EQ(str(again.report),
              str(QStringLiteral(" Протокол № %1 - документ основной базы обновлён по изменениям мобильной базы;").arg(taken)));
    EXPECT_EQ(str(office_.text(QStringLiteral("select PRIM from OB_ADMPR where UNI=:U"), {{"U", c}})), "оплачено");
    EXPECT_EQ(nomOf(office_, c), nom);
    EXPECT_EQ(casesNumbered(taken, year()), 1);
}

// The office renumbered its case while the copy was out; the field writes a
// representation of the case under the number it knows and types a
// payment. However the office used the old number meanwhile, and whether the
// field renumbered the case too, the case arrives with its payment and the
// representation is filed on it at its number in the office; answered in
// the field and carried again, it is the same representation.
struct OfficeRenumbered {
    const char* name;
    bool oldNumberToAnother; // the office gave the old number to another case of the store
    bool fieldRenumbered;    // the field typed a number of its own too
};

void PrintTo(const OfficeRenumbered& p, std::ostream* os) { *os << p.name; }

class PortableOfficeRenumbered : public PortableCaseNumber, public ::testing::WithParamInterface<OfficeRenumbered> {};

TEST_P(PortableOfficeRenumbered, ARepresentationWrittenInTheFieldIsFiledOnTheCaseAtItsNumberInTheOffice)
{
    const OfficeRenumbered& p = GetParam();
    const QString a = numberOf(office_, kStoreA);
    const qint64 c = officeCase();
    const int nom = nomOf(office_, c);
    const int renumbered = office_.caseNumber(year());
    renumber(office_, c, renumbered, year());
    qint64 another = 0;
    if (p.oldNumberToAnother) {
        another = newCase(office_, a, office_.caseNumber(year()));
        renumber(office_, another, nom, year());
    }
    int known = nom; // the number the field knows the case by
    if (p.fieldRenumbered) {
        known = renumbered + 5;
        renumber(field_, c, known, year());
    }
    pay(c);
    const qint64 fieldOne = representation(field_, known, a, QStringLiteral("представление из поля"), year());

    const Carried first = carry();
    EXPECT_EQ(str(first.report),
              str(QStringLiteral(" Протокол № %1 - документ основной базы обновлён по изменениям мобильной базы;").arg(known)));
    EXPECT_EQ(first.counters.protocolsNotAdded, 0);
    EXPECT_EQ(str(first.clashes.join(QLatin1Char('|'))),
              p.fieldRenumbered ? str(QStringLiteral("протокол № %1: NOM").arg(known)) : std::string());
    EXPECT_EQ(nomOf(office_, c), renumbered);
    EXPECT_EQ(payment(c), "ПП-17 5000");
    const std::string there = str(QStringLiteral("%1 %2").arg(renumbered).arg(a));
    EXPECT_EQ(filed(QStringLiteral("представление из поля")), there);
    if (another != 0)
        EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_PRED where ID_RAION=:R and N_ADM=:N and COD_IDENT=:C"),
                           {{"N", nom}, {"C", a}}),
                  0);
    EXPECT_EQ(str(listed().join(QLatin1Char('|'))), "");
    // What was carried is not named as left in the copy, though the case has another number there.
    EXPECT_EQ(str(leftBehind().join(QStringLiteral("; "))), "");

    field_.exec(QStringLiteral("update OB_PRED set DAT_OTVET=:D where ID_RAION=:R and UNI=:U"),
                with({{"D", QDate(year(), 4, 2)}, {"U", fieldOne}}));
    const Carried again = carry();
    EXPECT_EQ(again.counters.protocolsNotAdded, 0) << again.report.toStdString();
    EXPECT_EQ(office_.value(QStringLiteral("select DAT_OTVET from OB_PRED where TEXT='представление из поля'")).toDate(),
              QDate(year(), 4, 2));
    EXPECT_EQ(filed(QStringLiteral("представление из поля")), there);
    EXPECT_EQ(str(listed().join(QLatin1Char('|'))), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PortableOfficeRenumbered,
                         ::testing::Values(OfficeRenumbered{"NoCaseHasTheOldNumber", false, false},
                                           OfficeRenumbered{"AnotherCaseTookTheOldNumber", true, false},
                                           OfficeRenumbered{"BothRenumbered", false, true}),
                         [](const ::testing::TestParamInfo<OfficeRenumbered>& info) { return info.param.name; });

} // namespace
