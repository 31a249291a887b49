#include "tests/reports/generatedyear.h"

#include "platform/db/statement.h"

#include <QDate>
#include <QVariant>
#include <algorithm>
#include <random>

namespace reptest {

namespace {

class Dice {
public:
    explicit Dice(unsigned seed) : gen_(seed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }
    template <class T> T pick(std::initializer_list<T> list) { return *(list.begin() + between(0, int(list.size()) - 1)); }
    // A date of the year, now and then a little outside it, now and then none.
    QVariant date(int year, double none = 0.1)
    {
        if (chance(none))
            return {};
        return QDate(year, 1, 1).addDays(between(-20, 385));
    }

private:
    std::mt19937 gen_;
};

QVariant maybe(Dice& dice, double p, const QVariant& v) { return dice.chance(p) ? v : QVariant(); }

void run(db::Statement& st, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        st.setParam(i, values[i]);
    st.execute();
}

} // namespace

YearVolume scaledVolume(double factor)
{
    YearVolume v;
    for (int* n : {&v.objects, &v.inspections, &v.acts, &v.violations, &v.prescriptions, &v.items, &v.cases,
                   &v.letters})
        *n = std::max(1, int(*n * factor));
    return v;
}

void generateDepartmentYear(db::Database& database, int raion, int year, const YearVolume& v, unsigned seed)
{
    Dice dice(seed);
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement dept(database, t,
                           QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, FIO_NACH, TIP_BD) "
                                          "values (:p0, :p1, :p1, :p2, 1)"));
        run(dept, {raion, QStringLiteral("ОНД %1").arg(raion), QStringLiteral("Начальник %1").arg(raion)});
        db::Statement need(database, t,
                           QStringLiteral("insert into OB_NEED_DATA (ID_RAION, UNI, OBJ_ALL) values (:p0, 1, :p1)"));
        run(need, {raion, v.objects + dice.between(0, 500)});

        db::Statement obj(database, t,
                          QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, NADZOR_GPN, ARJ, "
                                         "OBJCT_NAME) values (:p0, :p1, :p2, :p3, :p4, :p5)"));
        for (int i = 1; i <= v.objects; ++i)
            run(obj, {raion, i, maybe(dice, 0.98, QStringLiteral("%1%2").arg(dice.between(101, 699)).arg(i, 6, 10, QLatin1Char('0'))),
                      dice.pick<QVariant>({QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("N"), QVariant()}),
                      dice.pick<QVariant>({QVariant(), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")}),
                      QStringLiteral("Объект %1").arg(i)});

        db::Statement insp(database, t,
                           QStringLiteral("insert into PROV_OB (ID_RAION, UNI, TIP_P, TYP_NADZOR, DAT_P, DAT_F, "
                                          "DOCUMENTAR, DATE_PROCURAT, DAT_OTKAZ, MOTIVE_OTKAZ) values "
                                          "(:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9)"));
        for (int i = 1; i <= v.inspections; ++i) {
            const QVariant tip = dice.pick<QVariant>({1, 1, 1, 1, 2, 2, 3, 35, 33, 34, 24, 4, 8, 5, QVariant()});
            const bool refused = dice.chance(0.05);
            run(insp, {raion, i, tip, dice.pick<QVariant>({1, 1, 1, 1, 1, 2, 3, QVariant()}),
                       tip == QVariant(1) ? dice.date(year) : dice.date(year, 0.7),
                       refused ? QVariant() : dice.date(year, 0.1),
                       dice.pick<QVariant>({QVariant(), QVariant(), QStringLiteral("N"), QStringLiteral("Y")}),
                       maybe(dice, 0.3, QDate(year, 1, 1).addDays(dice.between(0, 364))),
                       refused ? dice.date(year, 0) : QVariant(),
                       refused ? dice.pick<QVariant>({20, 20, 21, QVariant()}) : QVariant()});
        }

        // An inspection key, now and then none or one that does not exist.
        auto inspectionOf = [&]() -> QVariant {
            if (dice.chance(0.03))
                return {};
            if (dice.chance(0.02))
                return v.inspections + dice.between(1, 100);
            return dice.between(1, v.inspections);
        };
        auto kind = [&]() -> QVariant { return dice.chance(0.03) ? QVariant() : QVariant(dice.between(1, 35)); };

        db::Statement act(database, t,
                          QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, TYP_NADZOR, DAT, DAT_VIP, "
                                         "KOL_M) values (:p0, :p1, :p2, :p3, :p4, :p4, :p5)"));
        for (int i = 1; i <= v.acts; ++i)
            run(act, {raion, i, inspectionOf(), dice.pick<QVariant>({1, 1, 1, 1, 2, 3}), dice.date(year, 0.03),
                      dice.between(0, 15)});
        db::Statement nar(database, t,
                          QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, COD_MEROPR) values "
                                         "(:p0, :p1, :p2, :p3)"));
        for (int i = 1; i <= v.violations; ++i)
            run(nar, {raion, i, dice.between(1, v.acts), kind()});

        db::Statement predp(database, t,
                            QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, TYP_NADZOR, DAT, VID, "
                                           "KOL_M, KOL_NV, DAT_K_P) values (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8)"));
        for (int i = 1; i <= v.prescriptions; ++i) {
            // No prescription declares zero items: the old per-cell statement would divide by zero.
            const QVariant kolM = maybe(dice, 0.95, dice.between(1, 12));
            const QVariant kolNv = kolM.isValid() ? maybe(dice, 0.8, dice.between(0, kolM.toInt())) : QVariant();
            run(predp, {raion, i, inspectionOf(), dice.pick<QVariant>({1, 1, 1, 1, 2, 3}), dice.date(year, 0.02),
                        dice.pick<QVariant>({22, 22, 23, 25, QVariant()}), kolM, kolNv, dice.date(year, 0.4)});
        }
        db::Statement work(database, t,
                           QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, COD_MEROPR, DATE_VIP) values "
                                          "(:p0, :p1, :p2, :p3, :p4)"));
        for (int i = 1; i <= v.items; ++i)
            run(work, {raion, i, dice.between(1, v.prescriptions), kind(), dice.date(year, 0.4)});

        db::Statement adm(database, t,
                          QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_N, TYP_NADZOR, DAT_PRTCL, DAT_V) "
                                         "values (:p0, :p1, :p2, :p3, :p4, :p4)"));
        for (int i = 1; i <= v.cases; ++i)
            run(adm, {raion, i, dice.pick<QVariant>({45, 46, 46, 47, 48, 49, 1, QVariant()}),
                      dice.pick<QVariant>({1, 1, 1, 2, 3}), dice.date(year, 0.05)});

        db::Statement pred(database, t,
                           QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, TYP_NADZOR, DAT_S) values "
                                          "(:p0, :p1, :p2, :p3, :p4)"));
        for (int i = 1; i <= v.letters; ++i)
            run(pred, {raion, i, dice.pick<QVariant>({1, 30, 31, 32, 33, 34, 35, 36, QVariant()}),
                       dice.pick<QVariant>({1, 1, 1, 2, 3}), dice.date(year, 0.05)});
    });
}

} // namespace reptest
