/*
 * Adds public bodies to a department, then goes through the cases already stored in OB_ADMPR and
 * updates each with payments, dates, cancellation, offender and body identity, adding appeals to
 * some. The cases must be there first: with none, just the bodies are written. They are read whole
 * into memory before the updates start, and their sums decide the payments. Body codes and appeal
 * numbers count from fixed starts, so a second run for the department would produce the same ones
 * again.
 */
#include "tests/reports/generatedexecution.h"

#include "platform/db/decimal.h"
#include "platform/db/statement.h"
#include "tests/reports/casedice.h"

#include <QDate>
#include <QVariant>
#include <vector>

namespace reptest {

namespace {

constexpr int kBodies = 40;            // public bodies of a department
constexpr int kFirstBodyCode = 900001; // OBJCT_COD above the generated objects'

using Dice = CaseDice;

void run(db::Statement& st, const QVariantList& values) { runWith(st, values); }

// Department 1234 and body 7 give Г234007. Just the last three digits of the department go in, so
// departments 1000 apart share identities.
QString bodyIdent(int raion, int k) { return QStringLiteral("Г%1%2").arg(raion % 1000).arg(k, 3, 10, QLatin1Char('0')); }

} // namespace

void generateExecution(db::Database& database, int raion, int year, unsigned seed)
{
    Dice dice(seed);
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        // Public bodies; the last few identities have no object.
        db::Statement body(database, t,
                           QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, VID_ORGANIZ1, "
                                          "OBJCT_NAME) values (:p0, :p1, :p2, :p3, :p4)"));
        for (int k = 1; k <= kBodies - 5; ++k)
            run(body, {raion, kFirstBodyCode + k, bodyIdent(raion, k), dice.pick({7, 7, 8, 8, 9, 9, 1, QVariant()}),
                       QStringLiteral("Орган власти %1").arg(k)});

        std::vector<std::pair<int, db::Decimal>> cases;
        {
            // The order by UNI ties the draws to the cases; without it the same seed could give a
            // case other values. The enclosing block destroys this statement before the same table
            // is updated.
            db::Statement read(database, t,
                               QStringLiteral("select UNI, SUMMA from OB_ADMPR where ID_RAION=:r order by UNI"));
            read.setParam(QStringLiteral("r"), raion);
            for (read.execute(); !read.eof(); read.next()) {
                // An empty sum counts as zero, so such a case can get payments of 0.00 where
                // others have real amounts.
                const QVariant sum = read.value(1);
                cases.emplace_back(read.value(0).toInt(), sum.isNull() ? db::Decimal::fromInt(0)
                                                                       : sum.value<db::Decimal>());
            }
        }
        // The coalesce keeps the WHO_ISP already stored when p7 is null; the other columns are
        // overwritten, with null too.
        db::Statement update(
            database, t,
            QStringLiteral("update OB_ADMPR set SUM_PL_1=:p0, SUM_PL_2=:p1, SUM_PL_3=:p2, DAT_PLAT_2=:p3, "
                           "DAT_PLAT_3=:p4, OP_DAT_V6=:p5, OP_DAT_V7=:p6, WHO_ISP=coalesce(:p7, WHO_ISP), "
                           "FIO_NAK=:p8, COD_IDENT=:p9 where ID_RAION=:p10 and UNI=:p11"));
        db::Statement appeal(database, t,
                             QStringLiteral("insert into OB_ADMGALOB (ID_RAION, UNI, COD, DAT_RASSM, WHO_GAL, "
                                            "VID_GALOB, WHERE_GAL) values (:p0, :p1, :p2, :p3, :p4, :p5, :p6)"));
        int appeals = 0;
        for (const auto& [uni, summa] : cases) {
            // Payments: whole, in parts, short, or none.
            QVariant p1, p2, p3;
            const qint64 kopecks = summa.rescaled(2).mantissa();
            switch (dice.between(0, 4)) {
            case 0: p1 = QVariant::fromValue(db::Decimal(kopecks, 2)); break;
            case 1:
                p1 = QVariant::fromValue(db::Decimal(kopecks / 3, 2));
                p2 = QVariant::fromValue(db::Decimal(kopecks / 3, 2));
                // The last part takes what the integer divisions cut off: 100.00 is 10000 kopecks,
                // split into 3333, 3333 and 3334.
                p3 = QVariant::fromValue(db::Decimal(kopecks - 2 * (kopecks / 3), 2));
                break;
            // Half the sum, rounded down to a whole kopeck: 100.01 gives a payment of 50.00.
            case 2: p1 = QVariant::fromValue(db::Decimal(kopecks / 2, 2)); break;
            case 3:
                // The whole sum sits in the second part while the first stays empty, so a total
                // has to cope with a missing SUM_PL_1.
                p2 = QVariant::fromValue(db::Decimal(kopecks, 2));
                break;
            default: break;
            }
            const QVariant who = dice.chance(0.15) ? dice.pick({QStringLiteral("отмен.судом"), QStringLiteral("отмен.ГПН"),
                                                                 QStringLiteral("отм/жалоба"), QStringLiteral("Отм.")})
                                                   : QVariant();
            const QVariant offender = dice.chance(0.1) ? QVariant()
                                                       : QVariant(QStringLiteral("Нарушитель %1").arg(dice.between(1, 25)));
            // The draw covers all 40 identities while 35 have a row, so about one filled identity
            // in eight finds no object written here.
            const QVariant ident = dice.chance(0.35) ? QVariant(bodyIdent(raion, dice.between(1, kBodies))) : QVariant();
            // The payment dates are drawn without regard to the parts, so a part may lack its date
            // and a date its part.
            run(update, {p1, p2, p3, dice.date(year, 0.6), dice.date(year, 0.7), dice.date(year, 0.85),
                         dice.date(year, 0.75), who, offender, ident, raion, uni});
            // The appeal number counts on through the whole department. About one appeal in twenty
            // gets a case key 100000 too high, so 500007 becomes 600007, which matches nothing
            // unless the department has that key.
            for (int k = dice.pick({0, 0, 0, 1, 2}).toInt(); k > 0; --k)
                run(appeal, {raion, ++appeals, dice.chance(0.95) ? QVariant(uni) : QVariant(uni + 100000),
                             dice.date(year, 0.05), dice.pick({1, 2, 5, 5, QVariant()}), dice.pick({1, 2, 3, 4, QVariant()}),
                             dice.pick({1, 2, 3, 4, QVariant()})});
        }
    });
}

} // namespace reptest
