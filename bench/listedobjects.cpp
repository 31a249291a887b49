/*
 * Fills a database with made-up but repeatable rows for one department, plus a neighbour that
 * shares its street numbers. Reference rows go in first, then a loop over the objects writes each
 * object and its dependent rows through prepared inserts. All choices are drawn from one number
 * sequence with a fixed start, so the same spec gives the same rows, and adding or moving a draw
 * changes everything after it. The rows are committed before a second transaction renews the index
 * statistics.
 */
#include "bench/listedobjects.h"

#include "platform/db/statement.h"

#include <QDate>
#include <algorithm>
#include <QString>
#include <QVariantList>

namespace benchdata {

namespace {

class Sequence {
public:
    // Returns a number from 0 to n - 1; n must be above zero, as it divides. The multiplication
    // wraps at 32 bits by design, and the lowest eight bits are dropped because in such a
    // generator they repeat after short cycles.
    int next(int n)
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return int((seed_ >> 8) % quint32(n));
    }

private:
    quint32 seed_ = 20261213;
};

// A statement built once and executed for each row, so the loops pass only values.
class Insert {
public:
    // Each "?" of sql is a parameter, set by position.
    Insert(db::Database& db, db::Transaction& t, const QString& sql) : s_(db, t, named(sql)) {}
    // The list must hold one value for each mark, in the same order; value 0 goes to :P1.
    void operator()(const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            s_.setParam(i, values[i]);
        s_.execute();
    }

private:
    static QString named(const QString& sql)
    {
        QString out;
        int n = 0;
        // "values (?, ?)" becomes "values (:P1, :P2)". Question marks inside quoted text would be
        // replaced too, so the SQL must use them for parameters only.
        for (QChar c : sql)
            out += c == QLatin1Char('?') ? QStringLiteral(":P%1").arg(++n) : QString(c);
        return out;
    }
    db::Statement s_;
};

const char* const kNames[] = {"МАГАЗИН", "ШКОЛА", "СКЛАД", "ДЕТСКИЙ САД", "ПОЛИКЛИНИКА", "КАФЕ",
                              "ОБЩЕЖИТИЕ", "КОТЕЛЬНАЯ", "ГАРАЖ", "АДМИНИСТРАТИВНОЕ ЗДАНИЕ"};
// The last entry stands for NULL, so about one draw in five leaves the column empty.
const char* const kStates[] = {"имеется", "отсутствует", "неисправна", "неисправно", nullptr};

} // namespace

// With objects to make, settlements and streets must be above zero, since both are used as
// divisors. The tables should not yet hold rows with these department codes, as the keys start
// from 1.
void fillListedObjects(db::Database& db, const ListedObjectsSpec& spec)
{
    Sequence r;
    db::Transaction t(db, db::ReadCommitted | db::RecVersion);
    Insert dept(db, t,
                QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, KND_NAMENKALTUR, TIP_BD)"
                               " values (?, ?, ?, ?, 1)"));
    for (int d : {spec.department, spec.neighbour})
        dept({d, QStringLiteral("Отдел %1").arg(d), QStringLiteral("ОНД по району %1").arg(d), QStringLiteral("23-")});

    Insert punkt(db, t, QStringLiteral("insert into PUNKT (ID_RAION, ID, NAME) values (?, ?, ?)"));
    for (int p = 1; p <= spec.settlements; ++p)
        punkt({spec.department, p, QStringLiteral("Поселок %1").arg(p)});
    Insert nadr(db, t,
                QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, INFOM_UT)"
                               " values (?, ?, ?, 'ул.', ?, ?, ?)"));
    // Each street number is written twice with the same UNI and ADR_COD, and only ADMRN_COD tells
    // the two apart. A query that joins on ADR_COD alone would also find the neighbour's street.
    // With 3 settlements, streets 1, 2 and 3 go to settlements 2, 3 and 1.
    for (int s = 1; s <= spec.streets; ++s) {
        const int np = 1 + s % spec.settlements;
        nadr({spec.neighbour, s, s, QStringLiteral("ЧУЖАЯ %1").arg(s), np, QStringLiteral("ст. Соседняя")});
        nadr({spec.department, s, s, QStringLiteral("УЛИЦА %1").arg(s), np, QStringLiteral("пос. %1").arg(np)});
    }

    // One organisation for four objects: 1000 objects give 250. The minimum of 1 keeps the later
    // draw from dividing by zero when there are fewer than four objects.
    const int organisations = std::max(1, spec.objects / 4);
    Insert org(db, t,
               QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID_ORG_FORMA, UR_ADR)"
                              " values (?, ?, ?, ?, ?, ?)"));
    // The INN is 23 and eight padded digits, 2300000007 for number 7. Objects build theirs in the
    // same way from a number in this range, so each INN they carry belongs to an organisation
    // here.
    for (int o = 1; o <= organisations; ++o)
        org({spec.department, o, QStringLiteral("ООО \"Организация %1\"").arg(o),
             QStringLiteral("23%1").arg(o, 8, 10, QLatin1Char('0')), 10 + o % 8,
             QStringLiteral("г. Краснодар, ул. Северная, %1").arg(o)});

    Insert obj(db, t,
               QStringLiteral(
                   "insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND, OBJCT_NAME, INSPEK, NADZOR_GPN,"
                   " NADZOR_GO, NADZOR_CHS, ARJ, KVO, VEDOM, INN, SOBSTV, ADR_COD, NP_COD, DOM, RUKOV, TELEFON,"
                   " CREATE_YEAR, MAJOR_REPEARS, OGNEST, ETAG, ADPI, PKB, LUDI, DIST_PCH, STATUS_OBJCT,"
                   " CAPITAL_OGRAGDEN, POLICE_BUTTON, SIGNALLING_POLICE, WATTER_SUPPLY, TEL_IN_FIRE_STATION, PRIM)"
                   " values (?, ?, ?, ?, ?, ?, 'Y', 'N', 'N', 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'II', ?, ?, ?,"
                   " ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert ppa(db, t,
               QStringLiteral("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, NADO, INN_SERVICING, DAT_TO, T_SOST)"
                              " values (?, ?, ?, ?, ?, ?, ?, ?)"));
    Insert water(db, t,
                 QStringLiteral("insert into OB_VODOPR (ID_RAION, OBJCT_COD, COD_IDENT, VODOPROV, ISPR, OBSLUJ)"
                                " values (?, ?, ?, 1, ?, ?)"));
    Insert prov(db, t,
                QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, COD_IDENT_OBJCT, TIP_P, TYP_NADZOR,"
                               " NOM, NOM_GOD, DAT_BEG, DAT_F, FAM) values (?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?)"));
    Insert act(db, t,
               QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, NOM, NOM_GOD,"
                              " DAT, KOL_M) values (?, ?, ?, ?, 1, ?, ?, ?, ?)"));
    Insert nar(db, t,
               QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, COD_IDENT) values (?, ?, ?, ?, ?, ?)"));
    Insert predp(db, t,
                 QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, NOM,"
                                " NOM_GOD, DAT, KOL_M, DAT_K_P) values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"));
    // These run on across objects, so the keys stay unique within the department.
    int ppaUni = 0, provUni = 0, narCod = 0;
    const QDate base(2012, 1, 10);
    // n must not exceed the length of the list. A null entry becomes an empty QVariant, stored as
    // NULL.
    const auto state = [&](const char* const* list, int n) -> QVariant {
        const char* s = list[r.next(n)];
        return s ? QVariant(QString::fromUtf8(s)) : QVariant();
    };
    for (int i = 1; i <= spec.objects; ++i) {
        // Object 15 gets 102000015. The dependent rows below carry this code in COD_IDENT.
        const QString cod = QStringLiteral("102%1").arg(i, 6, 10, QLatin1Char('0'));
        const bool hasInn = r.next(6) != 0;
        // The values follow the question marks, not the column list: the four flags after INSPEK
        // and the 'II' of OGNEST are constants in the SQL. A braced list is evaluated from left to
        // right, which keeps the order of the draws fixed.
        obj({spec.department, i, cod, QString::number(i), QStringLiteral("%1 № %2").arg(QString::fromUtf8(kNames[r.next(10)])).arg(i),
             QStringLiteral("Инспектор%1 А.Б.").arg(r.next(8)), r.next(5) ? 0 : 1, 1 + r.next(20),
             hasInn ? QVariant(QStringLiteral("23%1").arg(1 + r.next(organisations), 8, 10, QLatin1Char('0'))) : QVariant(),
             12 + r.next(6), 1 + r.next(spec.streets), 1 + r.next(spec.settlements), QString::number(1 + r.next(150)),
             QStringLiteral("Руководитель %1").arg(i), QStringLiteral("8-861-%1").arg(200000 + i), 1950 + r.next(70),
             r.next(3) ? QVariant() : QVariant(2000 + r.next(20)), QString::number(1 + r.next(16)), r.next(2), r.next(2),
             10 + r.next(900), r.next(2000) / 100.0,
             state(kStates, 5), state(kStates, 5), state(kStates, 5), state(kStates, 5), state(kStates, 5),
             state(kStates, 5), r.next(4) ? QVariant() : QVariant(QStringLiteral("примечание %1").arg(i))});
        // Zero to five rows; the count is drawn once, when the loop starts. The same TIP may come
        // up twice for one object.
        for (int k = r.next(6); k > 0; --k) {
            static const int kTips[] = {1, 2, 3, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
            // INN_SERVICING and DAT_TO are set together or both left NULL.
            const bool serviced = r.next(3) != 0;
            ppa({spec.department, ++ppaUni, cod, kTips[r.next(14)], r.next(5) ? QVariant() : QVariant(QStringLiteral("Y")),
                 serviced ? QVariant(QStringLiteral("2310000777")) : QVariant(),
                 serviced ? QVariant(base.addDays(r.next(700))) : QVariant(), 1 + r.next(3)});
        }
        if (r.next(2))
            water({spec.department, i, cod, r.next(3) ? 1 : 0, r.next(2)});
        // Zero to two inspections. The number p is the key of the inspection, its act and its
        // prescription alike, and also their NOM.
        for (int k = r.next(3); k > 0; --k) {
            const int p = ++provUni;
            const QDate d = base.addDays(r.next(1000));
            prov({spec.department, p, cod, cod, p, d.year(), d, d.addDays(10), QStringLiteral("Инспектор А.Б.")});
            // KOL_M of the act equals the number of ACT_NAR rows written for it, from 0 to 4. With
            // 0 there is no OB_PREDP row.
            const int measures = r.next(5);
            act({spec.department, p, p, cod, p, d.year(), d.addDays(10), measures});
            for (int m = 1; m <= measures; ++m)
                nar({spec.department, ++narCod, p, m, QStringLiteral("Нарушение %1").arg(m), cod});
            if (measures > 0)
                predp({spec.department, p, p, cod, p, d.year(), d.addDays(10), measures, d.addDays(180)});
        }
    }
    t.commit();
    // Index statistics as a maintained database has them (the indexes were
    // made on empty tables).
    db::Transaction st(db, db::ReadCommitted | db::RecVersion);
    db::Statement stats(db, st);
    // The list names every table filled above, so a new one must be added here too. SET STATISTICS
    // cannot stand directly in a block, hence the execute statement; trim removes the padding of
    // the system column.
    stats.setSqlRaw(QStringLiteral(
        "execute block as declare n varchar(63); begin"
        " for select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$RELATION_NAME in"
        " ('OBJCT', 'NADR', 'PUNKT', 'OB_ORGANIZ', 'SR_PPA', 'OB_VODOPR', 'PROV_OB', 'OB_ACT', 'ACT_NAR',"
        " 'OB_PREDP', 'DISP_RAION') into :n do"
        " execute statement 'set statistics index \"' || n || '\"'; end"));
    stats.execute();
    // DDL takes effect on commit in Firebird, so the statistics need this one too.
    st.commit();
}

} // namespace benchdata
