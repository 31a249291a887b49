/*
 * Computes the ledger's figures and the prosecutor's document lines the slow way, as a yardstick
 * for the grouped statements. For one inspector, queries() lists a statement per figure,
 * ledgerRowPerCell() completes each with the period, department and name, and one() runs it and
 * takes the single value. Two interim sums are then folded into column F and removed. The document
 * lines come from three statements per act. The article list and the rule for F are taken from the
 * ledger's own code, so a mistake in those would not show as a difference here.
 */
#include "tests/reports/ledger_reference.h"

#include "platform/db/decimal.h"
#include "platform/db/statement.h"
#include "reports/inspectorledger.h"

namespace reptest {

namespace {

// A figure before its common conditions are added. Each sql has a where clause already, so
// conditions can be appended with "and"; the flags tell which of them apply.
struct Query {
    // The ledger's column letters, or S1 and S2 for the two sums that make up F.
    QString column;
    QString sql;  // without the common conditions
    QString date; // the period's field
    bool fire;    // " and A.TYP_NADZOR=1"
    bool fam;     // " and A.FAM=:T"
};

// Six statements for D, E, S1, S2, G and H, then one per article column, then decisions, letters
// and fires. S2 uses left joins: an act with no prescription behind it gives a NULL difference,
// which sum() skips.
std::vector<Query> queries()
{
    const QString protocols = QStringLiteral("select count(*) as CC from OB_ADMPR A where (1=1)");
    std::vector<Query> q = {
        {QStringLiteral("D"), QStringLiteral("select count(distinct cod_Ident) as CC from PROV_OB A where (1=1)"),
         QStringLiteral("A.DAT_F"), true, true},
        {QStringLiteral("E"), QStringLiteral("select count(*) as CC from OB_PREDP A where (1=1)"), QStringLiteral("A.DAT"),
         true, true},
        {QStringLiteral("S1"),
         QStringLiteral("select sum(A.KOL_M) as CC from OB_ACT A where (1=1) and A.KOL_M is not null and A.TIP_O<>2"),
         QStringLiteral("A.DAT_VIP"), true, true},
        {QStringLiteral("S2"),
         QStringLiteral("select sum(A.KOL_M-C.KOL_NV) as CC from OB_ACT A left join PROV_OB B on "
                        "A.id_raion=B.id_raion and A.cod_ident=B.cod_ident and A.uni_proverka=B.uni left join "
                        "OB_PREDP C on A.id_raion=C.id_raion and C.uni=B.uni_predp where (1=1) and A.KOL_M is not "
                        "null and A.TIP_O=2"),
         QStringLiteral("A.DAT_VIP"), true, true},
        {QStringLiteral("G"),
         QStringLiteral("select sum(A.KOL_NV) as CC from OB_PREDP A where (1=1) and A.KOL_NV is not null"),
         QStringLiteral("A.DAT_K_P"), true, true},
        {QStringLiteral("H"), protocols, QStringLiteral("A.DAT_PRTCL"), true, true},
    };
    // Each is the count of H narrowed to one article code, dated by the drawing of the protocol.
    for (const reports::ledger::ArticleColumn& a : reports::ledger::articleColumns())
        q.push_back({QString::fromLatin1(a.column), protocols + QStringLiteral(" and A.COD_N=") + QString::number(a.code),
                     QStringLiteral("A.DAT_PRTCL"), true, true});
    q.push_back({QStringLiteral("AV"), protocols + QStringLiteral(" and A.COD_N=1 and A.TIP_AD_PR=:W"),
                 QStringLiteral("A.DAT_POST"), true, true});
    q.push_back({QStringLiteral("AW"), protocols + QStringLiteral(" and A.TIP_AD_PR=:F"), QStringLiteral("A.DAT_POST"), true,
                 true});
    // The sum is given in thousands: fines of 1500 and 2750 make 4.25.
    q.push_back({QStringLiteral("AX"),
                 QStringLiteral("select sum(A.summa)/1000 as CC from OB_ADMPR A where (1=1) and A.TIP_AD_PR=:F"),
                 QStringLiteral("A.DAT_POST"), true, true});
    // The letters are B and the cases A, so the appended conditions on A.ID_RAION and A.FAM bind
    // the case, while B.FAM binds the letter: both must be the same inspector's. The join repeats
    // a letter for each case of its object, hence the distinct count. The type is tested on B
    // here, so the common condition on A is switched off.
    q.push_back({QStringLiteral("AY"),
                 QStringLiteral("select count(DISTINCT B.nom) as CC from OB_PRED B, OB_ADMPR A  where "
                                "A.ID_RAION=B.id_raion and A.cod_ident=B.cod_ident AND B.nom is not null AND B.cod_p=1 "
                                "AND A.TIP_O not in (10,11) AND B.TYP_NADZOR=1 and B.FAM=:T"),
                 QStringLiteral("B.dat_s"), false, true});
    const QString fires = QStringLiteral("select count(A.uni) as CC from POG_OBG A where (1=1)");
    q.push_back({QStringLiteral("AZ"), fires, QStringLiteral("A.DAT_POG"), false, true});
    const char* results[] = {"BA", "BB", "BC", "BD"};
    // The results run backwards: k = 0 gives BA with 4, k = 3 gives BD with 1.
    for (int k = 0; k < 4; ++k)
        q.push_back({QString::fromLatin1(results[k]), fires + QStringLiteral(" and A.ID_REZ=") + QString::number(4 - k),
                     QStringLiteral("A.DAT_RAZ"), false, true});
    return q;
}

// Sets only the parameters the statement names, since :W and :F occur in few of them. No row gives
// a null value, the same as an empty sum.
QVariant one(db::Statement& st, const QVariantMap& params)
{
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
    st.executeSingle();
    const QVariant v = st.eof() ? QVariant() : st.value(0);
    st.close();
    return v;
}

QString dateText(const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace

// Two more than the figures with statements of their own, less F: with 39 article columns it is 54
// statements for 53 columns.
int ledgerPerCellStatements() { return int(queries().size()); }

std::map<QString, QVariant> ledgerRowPerCell(db::Database& database, db::Transaction& transaction, int department,
                                             const QString& tmp, const QDate& from, const QDate& to)
{
    const QVariantMap params = {{QStringLiteral("R"), department},
                                {QStringLiteral("T"), tmp},
                                {QStringLiteral("P1"), from},
                                {QStringLiteral("P2"), to},
                                {QStringLiteral("W"), QStringLiteral("Предупреждение")},
                                {QStringLiteral("F"), QStringLiteral("Штраф")}};
    std::map<QString, QVariant> values;
    for (const Query& q : queries()) {
        // "between" takes in both ends of the period.
        QString sql = q.sql + QStringLiteral(" and ") + q.date + QStringLiteral(" between :P1 and :P2 and A.ID_RAION=:R");
        if (q.fam)
            sql += QStringLiteral(" and A.FAM=:T");
        if (q.fire)
            sql += QStringLiteral(" and A.TYP_NADZOR=1");
        db::Statement st(database, transaction, sql);
        QVariant v = one(st, params);
        // Decimals become text, so that the map holds values the tests can compare as strings.
        if (v.userType() == qMetaTypeId<db::Decimal>())
            v = v.value<db::Decimal>().toString();
        values[q.column] = v;
    }
    // Must come before the two sums are erased. They are not columns of the ledger, and the test
    // compares the sizes of the maps.
    values[QStringLiteral("F")] = reports::ledger::itemsColumn(values[QStringLiteral("S1")], values[QStringLiteral("S2")]);
    values.erase(QStringLiteral("S1"));
    values.erase(QStringLiteral("S2"));
    return values;
}

// Lists prescriptions, then protocols, then representations, each kind by date and then UNI. The
// order matters, as the test compares whole lists. No period is applied: the documents of the
// inspection are listed whatever their dates.
QStringList prosecutorDocumentsPerAct(db::Database& database, db::Transaction& transaction, int department,
                                      int inspection)
{
    const QVariantMap params = {{QStringLiteral("R"), department}, {QStringLiteral("U"), inspection}};
    struct Kind {
        const char* sql;
        const char* caption;
    };
    const Kind kinds[] = {
        {"select BLANC_NOM, DAT from OB_PREDP where UNI_PROVERKA=:U and ID_RAION=:R order by DAT, UNI", "Предписание "},
        {"select NOM, DAT_V from OB_ADMPR where UNI_PROVERKA=:U and ID_RAION=:R order by DAT_V, UNI", "Протокол "},
        {"select NOM, DAT_S from OB_PRED where UNI_PROVERKA=:U and ID_RAION=:R order by DAT_S, UNI", "Представление "}};
    QStringList lines;
    for (const Kind& k : kinds) {
        db::Statement st(database, transaction, QString::fromUtf8(k.sql));
        for (const QString& name : st.paramNames())
            st.setParam(name, params.value(name));
        // Number 12 of 10 March 2014 gives "Предписание 12 от 10.03.2014"; with no date the line
        // ends after "от ".
        for (st.execute(); !st.eof(); st.next())
            lines << QString::fromUtf8(k.caption) + st.value(0).toString() + QStringLiteral(" от ") + dateText(st.value(1));
        st.close();
    }
    return lines;
}

} // namespace reptest
