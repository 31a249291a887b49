/*
 * Fills one department with generated administrative cases, their case records, the grounds for
 * them and representations, by plain inserts inside a single transaction. One dice object, seeded
 * by the caller, feeds the random choices, and the small helpers draw single field values from
 * weighted lists. Because the dice is shared, the order of the draws is part of the result:
 * adding, dropping or moving one changes what follows for the same seed. Inspectors go in first,
 * and the cases then name them by the same numbering.
 */
#include "tests/reports/generatedcases.h"

#include "platform/db/decimal.h"
#include "platform/db/statement.h"
#include "tests/reports/casedice.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <random>

namespace reptest {

namespace {

// Row keys are this base plus a counter that starts at 1, so the first case, case record, ground
// and representation of a department are all 500001.
constexpr int kKeyBase = 500000;

using Dice = CaseDice;

void run(db::Statement& st, const QVariantList& values) { runWith(st, values); }

QVariant offender(Dice& dice)
{
    // Repeats in the list act as weights: with an even draw, private persons come up in two of six
    // cases and the field is empty in one of six.
    return dice.pick({QStringLiteral("Гражданское лицо"), QStringLiteral("Гражданское лицо"),
                      QStringLiteral("Должностное лицо"), QStringLiteral("Юридическое лицо"),
                      QStringLiteral("Индивид. предпр."), QVariant()});
}

QVariant decision(Dice& dice)
{
    // The list ends with a QString() and a bare QVariant(): the first still has a string type, the
    // second is an invalid variant.
    return dice.pick({QStringLiteral("Штраф"), QStringLiteral("Штраф"), QStringLiteral("Штраф"),
                      QStringLiteral("Предупреждение"), QStringLiteral("Предупреждение"),
                      QStringLiteral("Штраф с конфискацией"), QStringLiteral("Приост.деятельности"),
                      QStringLiteral("Дисквалификация ДЛ"), QStringLiteral("Арест до 15суток"),
                      QStringLiteral("Прекрашение по ст.2.9"), QStringLiteral("Прекрашение по ст.24.5"),
                      QStringLiteral("Прекр.(преступление)"), QString(), QVariant()});
}

QVariant article(Dice& dice)
{
    static const int codes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24,
                                40, 41, 42, 44, 45, 46, 47, 48, 50, 61, 62, 63, 64, 65, 68, 69, 70, 71, 72, 75, 77,
                                78, 99};
    if (dice.chance(0.03))
        return {};
    // The minus one keeps the highest draw on the last code: 44 codes give indexes 0 to 43.
    return codes[dice.between(0, int(std::size(codes)) - 1)];
}

} // namespace

void generateAdmCases(db::Database& database, int raion, int year, const CaseVolume& v, unsigned seed)
{
    Dice dice(seed);
    // The statements are locals of the lambda, so they are destroyed before inTransaction gets
    // control back to end the transaction.
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement fio(database, t,
                          QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, TMP, UVOLEN) "
                                         "values (:p0, :p1, :p2, :p3, :p4, :p5, 'N')"));
        // For department 7 the third inspector gets F_PASSWORD g7_3 and FAM Инспектор3. Cases draw
        // from the same numbers, so v.inspectors must be at least 1 when there are cases.
        for (int i = 1; i <= v.inspectors; ++i)
            run(fio, {raion, QStringLiteral("g%1_%2").arg(raion).arg(i), QStringLiteral("Инспектор%1").arg(i),
                      QStringLiteral("Имя"), QStringLiteral("Отчество"), QStringLiteral("И%1").arg(i)});

        db::Statement adm(database, t,
                          QStringLiteral(
                              "insert into OB_ADMPR (ID_RAION, UNI, NOM, NOM1, TYP_NADZOR, TIP_O, COD_N, LISO, "
                              "TIP_AD_PR, SUMMA, DAT_V, DAT_PRTCL, DAT_POST, ZAP_DAT_V, OP_DAT_V1, OP_DAT_V5, "
                              "DAT_ISP, WHO_ISP, DAT_PRINUD, NUM_ISH_SSP, FAM) values (:p0, :p1, :p2, :p3, :p4, :p5, "
                              ":p6, :p7, :p8, :p9, :p10, :p11, :p12, :p13, :p14, :p15, :p16, :p17, :p18, :p19, :p20)"));
        db::Statement record(database, t,
                             QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD, TYP_NADZOR) values "
                                            "(:p0, :p1, :p2, :p3)"));
        int records = kKeyBase;
        for (int i = 1; i <= v.cases; ++i) {
            const int uni = kKeyBase + i;
            const QVariant tipO = dice.pick({9, 9, 9, 9, 10, 11, 12, 13, 14, 16, QVariant()});
            const QVariant supervision = dice.pick({1, 1, 1, 1, 2, 3});
            // Drawn before the sum although DAT_PRTCL comes after it in the row; moving the call
            // into the list would reorder the draws and change the data of a seed.
            const QVariant drawn = dice.date(year, 0.1);
            // The product is the mantissa at scale 2: a draw of 1 gives 100.50 and 5000 gives
            // 502500.00.
            const QVariant summa = dice.chance(0.7) ? QVariant::fromValue(db::Decimal(dice.between(1, 5000) * 10050, 2))
                                                    : QVariant();
            // A braced list is evaluated left to right, which keeps the draws in a fixed order.
            // NOM and NOM1 are drawn apart, so a case can have both, one or neither. The dates
            // don't depend on each other either, so a resolution may be earlier than its protocol.
            run(adm, {raion, uni, dice.chance(0.9) ? QVariant(i) : QVariant(), dice.chance(0.8) ? QVariant(i) : QVariant(),
                      supervision, tipO, article(dice), offender(dice), decision(dice), summa,
                      dice.date(year, 0.05), drawn, dice.date(year, 0.2), dice.date(year, 0.9),
                      dice.date(year, 0.7), dice.date(year, 0.8), dice.date(year, 0.5),
                      dice.pick({QStringLiteral("квитанция"), QStringLiteral("суд.пристав"),
                                 QStringLiteral("не исполн."), QStringLiteral("отм/жалоба"), QVariant()}),
                      dice.date(year, 0.8), dice.chance(0.2) ? QVariant(QStringLiteral("%1/ИП").arg(i)) : QVariant(),
                      QStringLiteral("Инспектор%1").arg(dice.between(1, v.inspectors))});
            // The count is drawn once, at loop start. The records counter runs on across the
            // cases, so COD stays unique, and each record repeats the supervision value of its
            // case.
            for (int k = dice.pick({0, 0, 1, 1, 2}).toInt(); k > 0; --k)
                run(record, {raion, ++records, uni, supervision});
        }

        db::Statement ground(database, t,
                             QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, TYP_NADZOR, "
                                            "DAT_REG) values (:p0, :p1, :p2, :p3, :p4, :p5, :p6)"));
        for (int i = 1; i <= v.grounds; ++i) {
            const QVariant day = dice.date(year, 0.05);
            const QVariant registered =
                day.isValid() ? QVariant(QDateTime(day.toDate(), QTime(dice.between(0, 23), dice.between(0, 59))))
                              : QVariant();
            // The case key reaches a fifth past the last case: with 300 cases the draw runs to
            // 360, and keys 500301 to 500360 match no case written here. A case may also get
            // several grounds, or none.
            run(ground, {raion, kKeyBase + i, dice.pick({1, 2, 3, 4, 7}), dice.pick({1, 1, 2, 3, QVariant()}),
                         kKeyBase + dice.between(1, v.cases + v.cases / 5), dice.pick({1, 1, 1, 2}), registered});
        }

        db::Statement pred(database, t,
                           QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, TYP_NADZOR, DAT_S) values "
                                          "(:p0, :p1, :p2, :p3, :p4)"));
        // Representations stand alone: their rows carry no key of a case or a ground.
        for (int i = 1; i <= v.letters; ++i)
            run(pred, {raion, kKeyBase + i, dice.pick({1, 1, 2, 30, QVariant()}), dice.pick({1, 2, 3}),
                       dice.date(year, 0.05)});
    });
}

} // namespace reptest
