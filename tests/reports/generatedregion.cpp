/*
 * Fills consecutive departments with inspectors, streets, objects, inspections, acts,
 * prescriptions, cases, representations and fires. Each department gets its own transaction, and
 * within it rows refer to each other by keys counted from 1, so a reference can be drawn from the
 * counts alone. Lists built on the way, of inspector names, object identities and inspections,
 * feed the rows written after them. One dice runs through all the departments, so a changed count
 * or an extra draw in one alters those that follow.
 */
#include "tests/reports/generatedregion.h"

#include "platform/db/decimal.h"
#include "platform/db/statement.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <random>

namespace reptest {

namespace {

// Wraps one generator whose state moves on with each draw, so results depend on the order of
// calls. The standard fixes the output of mt19937 but not that of the distributions, so another
// standard library may give other records for the same seed.
class Dice {
public:
    explicit Dice(unsigned seed) : gen_(seed) {}
    // Both ends are included, and lo must not exceed hi.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }
    // The list must not be empty. Repeats are weights: {1, 1, 2, 3} gives 1 half the time. T is
    // deduced from the entries, so they must share one type; a mix of strings and empty values
    // goes through pickOf.
    template <class T> T pick(std::initializer_list<T> list) { return *(list.begin() + between(0, int(list.size()) - 1)); }
    QVariant pickOf(const QVariantList& list) { return list.at(between(0, int(list.size()) - 1)); }
    QVariant date(int year, double none = 0.08)
    {
        if (chance(none))
            return {};
        // Runs from 12 December of the year before to 20 or 21 January of the year after,
        // depending on the leap year, so reports also meet dates just outside their period.
        return QDate(year, 1, 1).addDays(between(-20, 385));
    }

private:
    std::mt19937 gen_;
};

void run(db::Statement& st, const QVariantList& values)
{
    // Values are matched by position alone, so each list must follow the order of the marks in its
    // statement.
    for (int i = 0; i < values.size(); ++i)
        st.setParam(i, values[i]);
    st.execute();
}

// "?" marks in order become ":p0", ":p1", ...
QString numbered(const QString& sql)
{
    QString out;
    int n = 0;
    // Replaces each question mark, inside a quoted SQL literal too: "values (?, ?, 1)" becomes
    // "values (:p0, :p1, 1)".
    for (QChar c : sql)
        out += c == QLatin1Char('?') ? QStringLiteral(":p%1").arg(n++) : QString(c);
    return out;
}

const char* const kNames[] = {"Ленинский", "Центральный", "Советский", "Заводской", "Братск", "Прикубанский"};

} // namespace

RegionVolume scaledRegion(double factor, int departments)
{
    RegionVolume v;
    v.departments = departments;
    // The factor applies to these seven counts; the number of inspectors stays as it is. Fractions
    // are cut, so 250 at 0.01 becomes 2, and the floor of 1 keeps draws such as between(1,
    // v.prescriptions) valid.
    for (int* n : {&v.objects, &v.inspections, &v.acts, &v.prescriptions, &v.cases, &v.representations, &v.fires})
        *n = std::max(1, int(*n * factor));
    return v;
}

QList<int> generateRegion(db::Database& database, int firstCode, int year, const RegionVolume& v, unsigned seed)
{
    Dice dice(seed);
    QList<int> codes;
    for (int d = 0; d < v.departments; ++d) {
        const int raion = firstCode + d;
        codes << raion;
        // One transaction per department, begun after the previous department's has ended.
        db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement dept(database, t, numbered(QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, TIP_BD) values (?, ?, ?, 1)")));
            // From the seventh department on the names start over, so the index is added to keep
            // them distinct: d = 6 gives "Ленинский 6".
            const QString name = QString::fromUtf8(kNames[d % 6]) + (d >= 6 ? QStringLiteral(" %1").arg(d) : QString());
            run(dept, {raion, name, name});

            // Inspectors: the last one dismissed, the one before without a short name.
            db::Statement fio(database, t, numbered(QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, TMP, UVOLEN) values (?, ?, ?, ?, ?)")));
            QVariantList names; // what documents write in FAM
            for (int k = 0; k < v.inspectors; ++k) {
                // The second inspector has an apostrophe in the name, which would break SQL or
                // text that is put together without quoting.
                const QString fam = k == 1 ? QStringLiteral("О'Нил") : QStringLiteral("Инспектор%1").arg(k);
                const QString tmp = fam + QStringLiteral(" И.И.");
                // The size limits keep ordinary inspectors in small departments. With 10
                // inspectors k = 9 is dismissed and k = 8 has no short name; with 3 just the last
                // is dismissed.
                const bool dismissed = k == v.inspectors - 1 && v.inspectors > 2;
                const bool noShortName = k == v.inspectors - 2 && v.inspectors > 3;
                run(fio, {raion, QString::number(k), fam, noShortName ? QVariant() : QVariant(tmp),
                          dismissed ? QVariant(QStringLiteral("Y")) : QVariant(dice.pick({"N", "N", ""}))});
                // Added for every inspector, so documents also name the dismissed one and the one
                // whose TMP is empty in FIO.
                names << tmp;
            }
            // Two more choices for documents: no inspector at all, and the first name with two
            // trailing spaces, which matches FIO only if the comparison ignores them.
            names << QVariant() << names.first().toString() + QStringLiteral("  ");

            db::Statement street(database, t, numbered(QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME) values (?, ?, ?, ?, ?)")));
            // Rows 51 to 60 repeat the codes 1 to 10, so code 3 belongs to streets 3 and 53.
            // Objects draw codes up to 55, and 51 to 55 have no street.
            for (int s = 1; s <= 60; ++s)
                run(street, {raion, s, s <= 50 ? s : s - 50, dice.pick({"ул.", "пр.", "пер."}),
                             QStringLiteral("Улица %1").arg(s)});

            db::Statement obj(database, t, numbered(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, ADR_COD, DOM, "
                                             "VID_OB, VID_ORG, NADZOR_GPN) values (?, ?, ?, ?, ?, ?, ?, ?, 'Y')")));
            QStringList idents;
            for (int i = 1; i <= v.objects; ++i) {
                const int kind = dice.chance(0.04) ? dice.pick({271, 274}) : dice.between(100, 299);
                // Kind 271 and object 7 give 2710007. The kind has three digits, so the rest is
                // the object number and identities stay unique until the cut at ten characters,
                // which starts with eight-digit numbers.
                const QString ident = QStringLiteral("%1%2").arg(kind).arg(i, 4, 10, QLatin1Char('0')).left(10);
                idents << ident;
                run(obj, {raion, i, ident, QStringLiteral("Объект %1").arg(i), dice.between(1, 55),
                          QString::number(dice.between(1, 120)), dice.between(1, 3),
                          dice.pick({41, 65, 200, 40, 10, 93})});
            }
            auto ident = [&] { return idents.at(dice.between(0, int(idents.size()) - 1)); };
            auto fam = [&] { return dice.pickOf(names); };
            // Cases and representations share a few objects.
            auto caseIdent = [&] { return idents.at(dice.between(0, std::min(40, int(idents.size())) - 1)); };
            // Gives 1 in 70 percent of draws and 2 or 3 in about 15 percent each.
            auto typ = [&] { return dice.chance(0.7) ? 1 : dice.between(2, 3); };

            db::Statement insp(database, t, numbered(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, "
                                              "DAT_BEG, DAT_F, UNI_PREDP, POD_OBJ, FAM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
            std::vector<std::pair<QString, int>> inspections; // identity, supervision
            for (int i = 1; i <= v.inspections; ++i) {
                const QString id = ident();
                const int ty = typ();
                inspections.emplace_back(id, ty);
                // The NOM range is about half the number of inspections, so numbers repeat: 100
                // inspections share 1 to 51. UNI_PREDP names prescriptions that are inserted
                // further down, under keys 1 to v.prescriptions.
                run(insp, {raion, i, id, dice.pick({1, 1, 2, 3, 4, 8, 24, 33, 34, 35}), ty, dice.between(1, v.inspections / 2 + 1),
                           dice.date(year), dice.date(year),
                           dice.chance(0.4) ? QVariant(dice.between(1, v.prescriptions)) : QVariant(),
                           dice.chance(0.1) ? QVariant(QStringLiteral(" (корпус %1)").arg(dice.between(1, 3))) : QVariant(),
                           fam()});
            }
            db::Statement act(database, t, numbered(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, "
                                             "KOL_M, DAT_VIP, FAM) values (?, ?, ?, ?, ?, ?, ?, ?, ?)")));
            for (int i = 1; i <= v.acts; ++i) {
                const int of = dice.between(1, v.inspections);
                // Inspection keys start at 1 and the vector at 0, so inspection 1 is element 0.
                // The act takes over its supervision and, in about 95 percent of rows, its
                // identity; otherwise an object is drawn afresh.
                const auto& [id, ty] = inspections[size_t(of - 1)];
                run(act, {raion, i, of, dice.chance(0.95) ? QVariant(id) : QVariant(ident()),
                          dice.chance(0.1) ? QVariant() : QVariant(dice.pick({1, 1, 2, 3})), ty,
                          dice.chance(0.1) ? QVariant() : QVariant(dice.between(0, 15)), dice.date(year), fam()});
            }
            db::Statement predp(database, t, numbered(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, TYP_NADZOR, DAT, DAT_K_P, "
                                               "KOL_M, KOL_NV, BLANC_NOM, FAM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
            // The supervision is drawn anew here, so a prescription can differ in it from the
            // inspection it names.
            for (int i = 1; i <= v.prescriptions; ++i)
                run(predp, {raion, i, dice.chance(0.9) ? QVariant(dice.between(1, v.inspections)) : QVariant(), typ(),
                            dice.date(year), dice.date(year, 0.3), dice.between(1, 12),
                            dice.chance(0.2) ? QVariant() : QVariant(dice.between(0, 8)),
                            QStringLiteral("%1/1/%2").arg(i).arg(dice.between(1, 3)), fam()});
            db::Statement adm(database, t, numbered(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, UNI_PROVERKA, NOM, COD_N, "
                                             "TYP_NADZOR, TIP_O, DAT_PRTCL, DAT_POST, DAT_V, TIP_AD_PR, SUMMA, FAM) "
                                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
            for (int i = 1; i <= v.cases; ++i) {
                // Drawn ahead of the row because the sum depends on it: just a fine gets one, from
                // 1000 * 50 = 500.00 up to 200000.00 in steps of 0.50.
                const QVariant kind = dice.pickOf({QStringLiteral("Штраф"), QStringLiteral("Штраф"),
                                                   QStringLiteral("Предупреждение"), QVariant(), QStringLiteral("Прекращено")});
                run(adm, {raion, i, caseIdent(), dice.between(1, v.inspections), i,
                          dice.pick({1, 1, 2, 3, 4, 5, 6, 7, 9, 10, 13, 14, 19, 24, 44, 46, 47, 48, 50, 61, 72, 99}), typ(),
                          dice.pick({1, 2, 10, 11}), dice.date(year), dice.date(year, 0.3), dice.date(year), kind,
                          kind.toString() == QStringLiteral("Штраф")
                              ? QVariant::fromValue(db::Decimal(qint64(dice.between(1000, 400000)) * 50, 2))
                              : QVariant(),
                          fam().toString().left(25)});
            }
            db::Statement pred(database, t, numbered(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, NOM, TYP_NADZOR, DAT_S, COD_IDENT, "
                                              "UNI_PROVERKA, FAM) values (?, ?, ?, ?, ?, ?, ?, ?, ?)")));
            // Inspection and object are drawn separately, so the identity need not be the one
            // inspected.
            for (int i = 1; i <= v.representations; ++i)
                run(pred, {raion, i, dice.pick({1, 1, 2, 30}), dice.chance(0.1) ? QVariant() : QVariant(dice.between(1, 60)),
                           typ(), dice.date(year), caseIdent(), dice.between(1, v.inspections), fam()});
            db::Statement fire(database, t, numbered(QStringLiteral("insert into POG_OBG (ID_RAION, UNI, DAT_POG, DAT_RAZ, ID_REZ, FAM) "
                                              "values (?, ?, ?, ?, ?, ?)")));
            for (int i = 1; i <= v.fires; ++i)
                run(fire, {raion, i, dice.date(year), dice.date(year, 0.3), dice.between(0, 4), fam()});
        });
    }
    // The codes run from firstCode upwards without gaps, in the order the departments were
    // written.
    return codes;
}

} // namespace reptest
