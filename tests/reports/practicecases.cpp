/*
 * Fills the practice tables with repeatable random rows. generateDepartmentCases makes one Dice
 * per call, and since a draw moves its generator on, the order of the draws, and the conditions
 * that skip some of them, are part of the result: one more draw changes the rows after it.
 * Inspectors come first, because cases and representations pick from their short names; grounds
 * then point at case keys. generateBudgetCodes stands apart: it draws nothing and writes to
 * department 0.
 */
#include "tests/reports/practicecases.h"

#include "platform/db/decimal.h"
#include "platform/db/statement.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <random>

namespace reptest {

namespace {

// The mt19937 sequence is fixed by the C++ standard but the algorithms of the distributions are
// not, so a seed repeats its rows with the same standard library and may give others with another.
class Dice {
public:
    explicit Dice(unsigned seed) : gen_(seed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    // The draw lies in [0, 1), so chance(0) is never true, yet it still moves the generator on.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }
    // The list must not be empty, or between would get 0 and -1. A repeated entry raises its odds:
    // three of nine makes one third.
    template <class T> T pick(std::initializer_list<T> list) { return *(list.begin() + between(0, int(list.size()) - 1)); }
    // A date of the two years, now and then none.
    QVariant date(int year, double none)
    {
        if (chance(none))
            return {};
        // For 2014 this runs from 1 January 2013 to 31 December 2014, 730 days. With a leap year
        // in the pair the range ends on 30 December.
        return QDate(year - 1, 1, 1).addDays(between(0, 729));
    }

private:
    std::mt19937 gen_;
};

// Binds by position: value i goes to parameter i, so a list has to keep the order of :p0, :p1 and
// so on in its SQL. An empty cell is passed as a null QVariant, not left out, or the later values
// would shift.
void run(db::Statement& st, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        st.setParam(i, values[i]);
    st.execute();
}

QVariant money(int roubles) { return QVariant::fromValue(db::Decimal::fromInt(roubles)); }

// Nine of the ten have a row in generateBudgetCodes. A new article needs one there too, unless,
// like 99, it is to stay without a code.
const int kArticles[] = {5, 8, 24, 46, 47, 48, 75, 14, 40, 99};

} // namespace

void generateBudgetCodes(db::Database& database)
{
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        // Matching on ID_RAION and COD lets a second run rewrite the same nine rows instead of
        // adding more.
        db::Statement st(database, t,
                         QStringLiteral("update or insert into AGS_ST_KBK (ID_RAION, COD, TEXT, KBK, FEDB, MESB) "
                                        "values (0, :p0, :p1, :p2, :p3, :p4) matching (ID_RAION, COD)"));
        struct Code {
            int article;
            const char* kbk;
            int federal, other;
        };
        // 99 has no budget code: its fines go into no row.
        const Code codes[] = {{5, "17711627000016000140", 100, 0}, {75, "17711627000016000140", 100, 0},
                              {8, "17711690040040000140", 0, 100}, {46, "17711690040046000140", 0, 100},
                              {47, "17711690040046000140", 0, 100}, {48, "17711690040046000140", 0, 100},
                              {24, "17711643000016000140", 40, 60}, {14, "177'1169005005000014", 40, 60},
                              {40, "17711690040040000140", 0, 100}};
        for (const Code& c : codes)
            run(st, {c.article, QStringLiteral("Статья %1").arg(c.article), QString::fromLatin1(c.kbk),
                     QVariant::fromValue(db::Decimal::fromInt(c.federal)),
                     QVariant::fromValue(db::Decimal::fromInt(c.other))});
    });
}

QStringList generateDepartmentCases(db::Database& database, int raion, int year, const PracticeVolume& v,
                                    unsigned seed, int firstKey)
{
    Dice dice(seed);
    QStringList names;
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        // Matched on COD alone, so a row the department already has gets its names and TIP_BD
        // overwritten. The second value is for :p1, which serves both NAME and FULL_NAME.
        db::Statement dept(database, t,
                           QStringLiteral("update or insert into DISP_RAION (COD, NAME, FULL_NAME, TIP_BD) "
                                          "values (:p0, :p1, :p1, 1) matching (COD)"));
        run(dept, {raion, QStringLiteral("ОНД %1").arg(raion)});

        db::Statement fio(database, t,
                          QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, TMP, UVOLEN) "
                                         "values (:p0, :p1, :p2, :p3, :p4, :p5, 'N')"));
        for (int i = 0; i < v.inspectors; ++i) {
            const QString fam = i == 1 ? QStringLiteral("О'Нил") : QStringLiteral("Инспектор%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString tmp = fam + QStringLiteral(" А.Б.");
            // names holds the TMP form, such as О'Нил А.Б.; this, not FIO.FAM, goes into the FAM
            // column of cases and representations.
            names << tmp;
            run(fio, {raion, QStringLiteral("g%1-%2").arg(raion).arg(i), fam, QStringLiteral("Андрей"),
                      QStringLiteral("Борисович"), tmp});
        }
        // An inspector without a short name gets no column.
        run(fio, {raion, QStringLiteral("g%1-x").arg(raion), QStringLiteral("Безымянный"), QString(), QString(),
                  QVariant()});

        db::Statement admpr(
            database, t,
            QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, NOM, NOM1, COD_IDENT, COD_N, TIP_O, LISO, FAM, "
                           "DAT_V, DAT_PRTCL, DAT_POST, TIP_AD_PR, SUMMA, DAT_ISP, N_PLAT, WHO_ISP, DAT_PRINUD, "
                           "NUM_ISH_SSP, SUM_PL_1, SUM_PL_2, SUM_PL_3, NUM_POST, FIO_NAK, MEST_J, TYP_NADZOR) "
                           "values (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, :p12, :p13, "
                           ":p14, :p15, :p16, :p17, :p18, :p19, :p20, :p21, :p22, :p23, :p24, :p25)"));
        db::Statement delo(database, t,
                           QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD, OP_AGS_FIO_VED) "
                                          "values (:p0, :p1, :p2, :p3)"));
        for (int i = 0; i < v.cases; ++i) {
            // Cases, grounds and representations each count up from firstKey, so a second call for
            // the same department needs a start above the largest of the three: after 300 cases
            // from 1, that is 301.
            const int uni = firstKey + i;
            const QVariant post = dice.date(year, 0.2);
            const QString decision = dice.pick<const char*>(
                {"Штраф", "Штраф", "Штраф", "Предупреждение", "Прекрашение по ст.2.9", "Прекрашение по ст.24.5",
                 "Прекр.(преступление)", "Приост.деятельности", "Не рассмотренно"});
            const bool fine = decision == QStringLiteral("Штраф");
            // For a fine, || skips the chance draw. About 60 of 100 fines get a date, and of the
            // other decisions 0.2 * 0.6, about 12 of 100. It is drawn apart from post and may be
            // earlier.
            const QVariant isp = fine || dice.chance(0.2) ? dice.date(year, 0.4) : QVariant();
            const int summa = dice.pick({100, 125, 135, 1500, 3000, 20000, 150000});
            const QString inspector = names.isEmpty() ? QString() : names[dice.between(0, int(names.size()) - 1)];
            // The braces fix evaluation from left to right, which keeps the draws repeatable. NOM
            // starts over after 200, so the cases with i = 0 and i = 200 can share number 1. For
            // raion 123071 COD_IDENT runs from 71001 to 71080. Without a post date the decision is
            // dropped half the time, but a fine keeps its sum, as that was settled before. The
            // part payments stay below summa: for 100 they come to at most 50 + 25 + 7 = 82.
            run(admpr,
                {raion, uni, dice.chance(0.95) ? QVariant(i % 200 + 1) : QVariant(),
                 dice.chance(0.9) ? QVariant(i + 1) : QVariant(),
                 QStringLiteral("%1").arg(raion % 1000 * 1000 + dice.between(1, 80)),
                 kArticles[dice.between(0, int(std::size(kArticles)) - 1)],
                 dice.pick({9, 9, 9, 16, 10, 11, 12, 13, 14}),
                 dice.chance(0.05) ? QVariant()
                                   : QVariant(QString::fromUtf8(dice.pick<const char*>(
                                         {"Гражданское лицо", "Должностное лицо", "Юридическое лицо",
                                          "Индивид. предпр.", "Частный предпр."}))),
                 dice.chance(0.03) ? QVariant() : QVariant(inspector), dice.date(year, 0.05),
                 dice.date(year, 0.1), post, post.isNull() && dice.chance(0.5) ? QVariant() : QVariant(decision),
                 fine || dice.chance(0.1) ? money(summa) : QVariant(), isp,
                 dice.chance(0.7) ? QVariant(QStringLiteral("П-%1").arg(i)) : QVariant(),
                 dice.chance(0.1) ? QVariant()
                                  : QVariant(QString::fromUtf8(dice.pick<const char*>(
                                        {"квитанция", "квитанция", "суд.пристав", "не исполн.", "отмен.ГПН",
                                         "отмен.судом", "отм/жалоба", "отм/прокур."}))),
                 dice.chance(0.2) ? dice.date(year, 0) : QVariant(),
                 dice.chance(0.6) ? QVariant(QStringLiteral("%1/ССП").arg(i)) : QVariant(),
                 dice.chance(0.6) ? money(summa / 2) : QVariant(), dice.chance(0.3) ? money(summa / 4) : QVariant(),
                 dice.chance(0.1) ? money(7) : QVariant(), QStringLiteral("%1").arg(i + 1),
                 QStringLiteral("Нарушитель %1").arg(i), dice.chance(0.5) ? QVariant(QStringLiteral("ул. Мира, %1").arg(i)) : QVariant(),
                 dice.between(1, 3)});
            if (dice.chance(0.9))
                run(delo, {raion, uni, uni, QStringLiteral("Инспектор%1").arg(i % 7)});
        }

        db::Statement povod(database, t,
                            QStringLiteral("insert into OB_POVOD (ID_RAION, COD, UNI, DAT_REG, RESHEN, TYP_POVOD, "
                                           "TYP_NADZOR) values (:p0, :p1, :p2, :p3, :p4, :p5, :p6)"));
        for (int i = 0; i < v.grounds; ++i) {
            const QVariant day = dice.date(year, 0.05);
            // UNI is the key of a case written above, and several grounds may share one. Without
            // cases max keeps the range valid, and UNI is firstKey, which matches no case of this
            // call.
            run(povod, {raion, firstKey + i, firstKey + dice.between(0, std::max(0, v.cases - 1)),
                        day.isNull() ? QVariant() : QVariant(QDateTime(day.toDate(), QTime(dice.between(8, 18), 0))),
                        dice.between(1, 3), dice.between(1, 5), dice.between(1, 3)});
        }

        db::Statement pred(database, t,
                           QStringLiteral("insert into OB_PRED (ID_RAION, UNI, NOM, COD_P, COD_IDENT, DAT_S, "
                                          "DAT_OTVET, N_VX, FAM, TYP_NADZOR) "
                                          "values (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, 1)"));
        for (int i = 0; i < v.representations; ++i) {
            const QVariant sent = dice.date(year, 0.05);
            // The answer date is drawn apart from sent, so it can be earlier or stand without it.
            // With no names, || skips the draw and FAM is null.
            run(pred, {raion, firstKey + i, dice.chance(0.95) ? QVariant(i + 1) : QVariant(),
                       dice.chance(0.85) ? 1 : 30,
                       QStringLiteral("%1").arg(raion % 1000 * 1000 + dice.between(1, 80)), sent,
                       dice.chance(0.7) ? dice.date(year, 0) : QVariant(), dice.between(1, 4),
                       names.isEmpty() || dice.chance(0.05) ? QVariant()
                                                            : QVariant(names[dice.between(0, int(names.size()) - 1)])});
        }
    });
    return names;
}

} // namespace reptest
