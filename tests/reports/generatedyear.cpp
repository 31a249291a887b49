/*
 * Fills one department's tables from seeded random draws, parents before the records that point at
 * them. Keys run from 1 up to the volume's counts, so a link is just a number drawn from that
 * range and nothing has to be read back. Two generators feed the values, and the order of the
 * draws on each decides all that follows: inserting, removing or moving one changes the later
 * records of the same seed. Null and dangling links are produced on purpose at low rates.
 */
#include "tests/reports/generatedyear.h"

#include "platform/db/decimal.h"
#include "platform/db/statement.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <random>

namespace reptest {

namespace {

// A seeded source of test values. The standard fixes the output of std::mt19937 but not that of
// the distributions, so the same seed may give other records with another standard library.
class Dice {
public:
    explicit Dice(unsigned seed) : gen_(seed) {}
    // Both ends are included, and lo must not exceed hi.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    // A p of 0 never succeeds, which is how a caller asks date() for a value that is never null.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }
    // Repeating an entry raises its weight: {yes, yes, yes, no, null} gives yes in three draws out
    // of five. The list must not be empty.
    template <class T> T pick(std::initializer_list<T> list) { return *(list.begin() + between(0, int(list.size()) - 1)); }
    // A date of the year, now and then a little outside it, now and then none.
    QVariant date(int year, double none = 0.1)
    {
        // A null result uses up one draw and a date uses two, so changing a caller's none rate
        // also shifts what is drawn afterwards.
        if (chance(none))
            return {};
        // For 2014 this spans 12 December 2013 to 21 January 2015, so period filters meet records
        // on both sides of the year.
        return QDate(year, 1, 1).addDays(between(-20, 385));
    }

private:
    std::mt19937 gen_;
};

// The value is computed before the call, so its own draws are spent even when null is returned.
QVariant maybe(Dice& dice, double p, const QVariant& v) { return dice.chance(p) ? v : QVariant(); }

// Binds by position, with one value per distinct parameter name: DISP_RAION names :p1 twice but
// receives three values for its four columns before the constant. The callers' braced lists are
// evaluated left to right, which keeps the draws inside them in a fixed order.
void run(db::Statement& st, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        st.setParam(i, values[i]);
    st.execute();
}

} // namespace

// Fractions are cut off: a factor of 0.001 turns 1500 inspections into 1, and 300 cases into 0,
// which is raised to 1. That minimum keeps the generator's key ranges from being empty.
YearVolume scaledVolume(double factor)
{
    YearVolume v;
    // A count added to YearVolume must be listed here too, or it stays at its default whatever the
    // factor.
    for (int* n : {&v.objects, &v.inspections, &v.acts, &v.violations, &v.prescriptions, &v.items, &v.cases,
                   &v.letters})
        *n = std::max(1, int(*n * factor));
    return v;
}

// Objects, inspections, acts and prescriptions must each be at least 1 when records that link to
// them are requested, because links are drawn from 1 to that count.
void generateDepartmentYear(db::Database& database, int raion, int year, const YearVolume& v, unsigned seed)
{
    Dice dice(seed);
    // The civil-defence and emergency detail (object flags, organisation
    // kinds, hazard classes, the records' objects and kinds) comes from a
    // dice of its own, so that every other value stays what it was.
    Dice extra(seed * 7919u + 17u);
    QStringList identities; // of the objects, in key order (empty: none)
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement dept(database, t,
                           QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, FIO_NACH, TIP_BD) "
                                          "values (:p0, :p1, :p1, :p2, 1)"));
        run(dept, {raion, QStringLiteral("ОНД %1").arg(raion), QStringLiteral("Начальник %1").arg(raion)});
        db::Statement need(database, t,
                           QStringLiteral("insert into OB_NEED_DATA (ID_RAION, UNI, OBJ_ALL) values (:p0, 1, :p1)"));
        // The declared total is the number of object cards written plus up to 500, so it is never
        // below it.
        run(need, {raion, v.objects + dice.between(0, 500)});

        db::Statement obj(database, t,
                          QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, NADZOR_GPN, ARJ, "
                                         "OBJCT_NAME, NADZOR_GO, NADZOR_CHS, VID_ORGANIZ1, CLASS_CHS) values "
                                         "(:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9)"));
        const QVariant yes = QStringLiteral("Y"), no = QStringLiteral("N");
        for (int i = 1; i <= v.objects; ++i) {
            // Object 42 with a draw of 350 gets 350000042; the key in the last six digits keeps
            // identities distinct up to 999999 objects.
            const QVariant ident =
                maybe(dice, 0.98, QStringLiteral("%1%2").arg(dice.between(101, 699)).arg(i, 6, 10, QLatin1Char('0')));
            // Appended for objects without an identity as well, so that position i - 1 still
            // belongs to object i.
            identities << ident.toString();
            const QVariant gpn = dice.pick<QVariant>({yes, yes, yes, no, QVariant()});
            const QVariant arj = dice.pick<QVariant>({QVariant(), no, no, yes});
            run(obj, {raion, i, ident, gpn, arj, QStringLiteral("Объект %1").arg(i),
                      extra.pick<QVariant>({yes, no, no, QVariant()}), extra.pick<QVariant>({yes, no, no, no, QVariant()}),
                      extra.pick<QVariant>({QVariant(), 1, 2, 3, 3, 7, 8, 9, 9}),
                      extra.pick<QVariant>({QVariant(), 1, 2, 3, 4, 5, 6})});
        }
        // A record's object: one of the department, now and then none or an
        // identity no card has.
        auto objectOf = [&]() -> QVariant {
            if (extra.chance(0.03))
                return {};
            // A 9 followed by nine digits makes ten characters, such as 9000000123, which cannot
            // equal the nine-character identities built above.
            if (extra.chance(0.02))
                return QStringLiteral("9%1").arg(extra.between(1, 99999999), 9, 10, QLatin1Char('0'));
            // The object picked may itself have no identity, so nulls come to about 5 percent and
            // not just the 3 percent drawn first.
            const QString ident = identities.at(extra.between(0, int(identities.size()) - 1));
            return ident.isEmpty() ? QVariant() : QVariant(ident);
        };

        db::Statement insp(database, t,
                           QStringLiteral("insert into PROV_OB (ID_RAION, UNI, TIP_P, TYP_NADZOR, DAT_P, DAT_F, "
                                          "DOCUMENTAR, DATE_PROCURAT, DAT_OTKAZ, MOTIVE_OTKAZ, COD_IDENT, DAT_BEG) values "
                                          "(:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11)"));
        for (int i = 1; i <= v.inspections; ++i) {
            const QVariant tip = dice.pick<QVariant>({1, 1, 1, 1, 2, 2, 3, 35, 33, 34, 24, 4, 8, 5, QVariant()});
            const bool refused = dice.chance(0.05);
            const QVariant typ = dice.pick<QVariant>({1, 1, 1, 1, 1, 2, 3, QVariant()});
            // Kind 1 mostly has a planned date, while the others lack one in about 70 percent of
            // cases.
            const QVariant datP = tip == QVariant(1) ? dice.date(year) : dice.date(year, 0.7);
            // A refused inspection has no end date but always a refusal date; its motive may still
            // be null.
            const QVariant datF = refused ? QVariant() : dice.date(year, 0.1);
            const QVariant documentar = dice.pick<QVariant>({QVariant(), QVariant(), QStringLiteral("N"), QStringLiteral("Y")});
            const QVariant procurat = maybe(dice, 0.3, QDate(year, 1, 1).addDays(dice.between(0, 364)));
            const QVariant otkaz = refused ? dice.date(year, 0) : QVariant();
            const QVariant motive = refused ? dice.pick<QVariant>({20, 20, 21, QVariant()}) : QVariant();
            // Begun when finished, now and then not yet begun though planned.
            const QVariant begun = datF.isValid() && extra.chance(0.9) ? datF : QVariant();
            // Civil-defence and emergency inspections of their own kinds too.
            QVariant kind = tip;
            // Only the stored kind changes: the planned date was already drawn by the original
            // one, so an inspection of kind 18 may carry a date chosen by the rule for kind 1.
            if ((typ == QVariant(2) || typ == QVariant(3)) && extra.chance(0.2))
                kind = extra.pick<QVariant>({18, 6, 7});
            run(insp, {raion, i, kind, typ, datP, datF, documentar, procurat, otkaz, motive, objectOf(), begun});
        }

        // An inspection key, now and then none or one that does not exist.
        auto inspectionOf = [&]() -> QVariant {
            if (dice.chance(0.03))
                return {};
            // With 1500 inspections this gives a key from 1501 to 1600, a link that a join will
            // not find.
            if (dice.chance(0.02))
                return v.inspections + dice.between(1, 100);
            return dice.between(1, v.inspections);
        };
        auto kind = [&]() -> QVariant { return dice.chance(0.03) ? QVariant() : QVariant(dice.between(1, 35)); };

        db::Statement act(database, t,
                          QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, TYP_NADZOR, DAT, DAT_VIP, "
                                         "KOL_M, TIP_O) values (:p0, :p1, :p2, :p3, :p4, :p4, :p5, :p6)"));
        for (int i = 1; i <= v.acts; ++i) {
            const QVariant uprov = inspectionOf();
            const QVariant typ = dice.pick<QVariant>({1, 1, 1, 1, 2, 3});
            const QVariant dat = dice.date(year, 0.03);
            const QVariant kolM = dice.between(0, 15);
            run(act, {raion, i, uprov, typ, dat, kolM, extra.pick<QVariant>({1, 1, 2, QVariant()})});
        }
        db::Statement nar(database, t,
                          QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, COD_MEROPR) values "
                                         "(:p0, :p1, :p2, :p3)"));
        // Violations are spread over the acts at random, so an act may have none or many, and its
        // KOL_M need not match the number of its rows.
        for (int i = 1; i <= v.violations; ++i)
            run(nar, {raion, i, dice.between(1, v.acts), kind()});

        db::Statement predp(database, t,
                            QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, TYP_NADZOR, DAT, VID, "
                                           "KOL_M, KOL_NV, DAT_K_P, COD_IDENT, TIP_O) values "
                                           "(:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10)"));
        for (int i = 1; i <= v.prescriptions; ++i) {
            // No prescription declares zero items: the old per-cell statement would divide by zero.
            const QVariant kolM = maybe(dice, 0.95, dice.between(1, 12));
            // Drawn within the declared number of items, so it never exceeds it; without that
            // number it stays null too.
            const QVariant kolNv = kolM.isValid() ? maybe(dice, 0.8, dice.between(0, kolM.toInt())) : QVariant();
            const QVariant uprov = inspectionOf();
            const QVariant typ = dice.pick<QVariant>({1, 1, 1, 1, 2, 3});
            const QVariant dat = dice.date(year, 0.02);
            const QVariant vid = dice.pick<QVariant>({22, 22, 23, 25, QVariant()});
            const QVariant control = dice.date(year, 0.4);
            run(predp, {raion, i, uprov, typ, dat, vid, kolM, kolNv, control, objectOf(),
                        extra.pick<QVariant>({1, 2, 2, QVariant()})});
        }
        db::Statement work(database, t,
                           QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, COD_MEROPR, DATE_VIP) values "
                                          "(:p0, :p1, :p2, :p3, :p4)"));
        // Items choose their prescription independently of its KOL_M, so the two counts can
        // differ.
        for (int i = 1; i <= v.items; ++i)
            run(work, {raion, i, dice.between(1, v.prescriptions), kind(), dice.date(year, 0.4)});

        db::Statement adm(database, t,
                          QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_N, TYP_NADZOR, DAT_PRTCL, DAT_V, "
                                         "TIP_O, LISO, TIP_AD_PR, DAT_POST, SUMMA) "
                                         "values (:p0, :p1, :p2, :p3, :p4, :p4, :p5, :p6, :p7, :p8, :p9)"));
        for (int i = 1; i <= v.cases; ++i) {
            // Drawn even when the article is replaced below, which keeps the main generator in
            // step whatever the supervision.
            QVariant article = dice.pick<QVariant>({45, 46, 46, 47, 48, 49, 1, QVariant()});
            const QVariant typ = dice.pick<QVariant>({1, 1, 1, 2, 3});
            const QVariant dat = dice.date(year, 0.05);
            // Civil-defence and emergency cases under their own articles.
            if (typ == QVariant(2) || typ == QVariant(3))
                article = extra.pick<QVariant>({7, 8, 9, 10, 43, 56, 54, 49, 41, 42, 5, QVariant()});
            const QVariant decision = extra.pick<QVariant>(
                {QStringLiteral("Штраф"), QStringLiteral("Штраф"), QStringLiteral("Предупреждение"),
                 QStringLiteral("Прекрашение по ст.24.5"), QStringLiteral("Прекрашение по ст.2.9"),
                 QStringLiteral("Прекр.(преступление)"), QStringLiteral("Приост.деятельности"), QVariant()});
            // Follows the case date by 0 to 40 days and so may fall past the year's end; a case
            // without a date has none.
            const QVariant posted = dat.isValid() && extra.chance(0.8) ? QVariant(dat.toDate().addDays(extra.between(0, 40)))
                                                                       : QVariant();
            // Only fines carry a sum, and about one in ten of them lacks it. Draws of 3 and 45
            // give 3 * 50000 + 45 = 150045, kept in integers so that no rounding enters.
            const QVariant sum = decision == QVariant(QStringLiteral("Штраф")) && extra.chance(0.9)
                                     ? QVariant::fromValue(db::Decimal(std::int64_t(extra.between(1, 300)) * 50000 +
                                                                           extra.between(0, 99), 2))
                                     : QVariant();
            run(adm, {raion, i, article, typ, dat, extra.pick<QVariant>({9, 10, 16, 11, 12, QVariant()}),
                      extra.pick<QVariant>({QStringLiteral("Гражданское лицо"), QStringLiteral("Должностное лицо"),
                                            QStringLiteral("Юридическое лицо"), QStringLiteral("Юридическое лицо"),
                                            QStringLiteral("Частный предпр."), QStringLiteral("Индивид. предпр."),
                                            QVariant()}),
                      decision, posted, sum});
        }

        db::Statement pred(database, t,
                           QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, TYP_NADZOR, DAT_S) values "
                                          "(:p0, :p1, :p2, :p3, :p4)"));
        // These are the last draws from the main generator, so new ones placed after this loop
        // leave the existing records of a seed unchanged.
        for (int i = 1; i <= v.letters; ++i)
            run(pred, {raion, i, dice.pick<QVariant>({1, 30, 31, 32, 33, 34, 35, 36, QVariant()}),
                       dice.pick<QVariant>({1, 1, 1, 2, 3}), dice.date(year, 0.05)});
    });
}

} // namespace reptest
