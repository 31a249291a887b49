#include "tests/reports/form1gpn_reference.h"

#include "platform/db/statement.h"
#include "reports/form1gpn.h"
#include "shell/routines.h"

#include <utility>
#include <vector>

namespace reptest {

namespace {

QString group(int g)
{
    QStringList parts;
    for (int c : reports::form1gpn::violationGroup(g))
        parts << QString::number(c);
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// (cell, statement) with "L" for the department list.
std::vector<std::pair<QString, QString>> statements()
{
    const QString period = QStringLiteral(" between :P1 and :P2");
    const QString notDocA = QStringLiteral(" and ((A.DOCUMENTAR is null)or(A.DOCUMENTAR<>'Y'))");
    const QString notDocB = QStringLiteral(" and ((B.DOCUMENTAR is null)or(B.DOCUMENTAR<>'Y'))");
    std::vector<std::pair<QString, QString>> s;
    auto add = [&](const char* cell, const QString& sql) {
        QString text = sql;
        text.replace(QLatin1String("%CELL%"), QLatin1String(cell));
        s.emplace_back(QString::fromLatin1(cell), text);
    };
    add("F19", QStringLiteral("select sum(obj_all) AS %CELL% from OB_NEED_DATA A where (1=1) and A.id_raion in L"));
    add("F20", QStringLiteral("select count(A.cod_ident) AS %CELL% from OBJCT A where A.id_raion in L and "
                              "(A.COD_IDENT is not null) and ((A.ARJ is null)or(A.ARJ<>'Y')) and A.NADZOR_GPN='Y'"));
    const QString inspections = QStringLiteral("select count(A.UNI) AS %CELL% from PROV_OB A where A.id_raion in L "
                                               "and A.TYP_NADZOR=1");
    add("F21", inspections + QStringLiteral(" and A.DAT_P is not null and A.DAT_P") + period + QStringLiteral(" and A.TIP_P=1"));
    add("F22", inspections + QStringLiteral(" and A.DAT_F is not null and A.DAT_F") + period + QStringLiteral(" and A.TIP_P=1"));
    const QString prescriptions = QStringLiteral(
        "select count(A.UNI) AS %CELL% from OB_PREDP A left join PROV_OB B on A.id_raion=B.id_raion and "
        "A.uni_proverka=B.uni where A.id_raion in L and A.TYP_NADZOR=1 and A.DAT");
    add("F23", prescriptions + period + QStringLiteral(" and B.TIP_P=1"));
    add("F24", prescriptions + period + QStringLiteral(" and B.TIP_P=1 and A.VID=23"));
    const QString acts = QStringLiteral(
        "select count(*) AS %CELL% from OB_ACT A left join PROV_OB B on A.id_raion=B.id_raion and "
        "B.uni=A.uni_proverka left join ACT_NAR C on A.id_raion=C.id_raion and A.uni=C.ACT where A.id_raion in L "
        "and A.TYP_NADZOR=1 and ");
    const char* planned[] = {"F26", "F27", "F28", "F29", "F30"};
    for (int g = 1; g <= 5; ++g)
        add(planned[g - 1], acts + QStringLiteral("B.TIP_P=1 and A.DAT_VIP") + period + notDocB +
                                QStringLiteral(" and C.COD_MEROPR in ") + group(g));
    const QString done = inspections + QStringLiteral(" and A.DAT_F is not null and A.DAT_F") + period;
    add("F32", done + QStringLiteral(" and A.TIP_P=2") + notDocA);
    add("F33", done + QStringLiteral(" and A.TIP_P in (3,35)") + notDocA);
    add("F34", done + QStringLiteral(" and A.TIP_P=33") + notDocA);
    add("F35", done + QStringLiteral(" and A.TIP_P=34") + notDocA);
    add("F36", done + QStringLiteral(" and A.TIP_P=24") + notDocA);
    add("F37", done + QStringLiteral(" and A.TIP_P=4") + notDocA);
    add("F38", prescriptions + period + QStringLiteral(" and B.TIP_P<>1 and B.TIP_P<>8") + notDocB);
    const char* unplanned[] = {"F40", "F41", "F42", "F43", "F44"};
    for (int g = 1; g <= 5; ++g)
        add(unplanned[g - 1], acts + QStringLiteral("B.TIP_P<>1 and B.TIP_P<>8 and A.DAT_VIP") + period + notDocB +
                                  QStringLiteral(" and C.COD_MEROPR in ") + group(g));
    add("F45", QStringLiteral("select count(*) AS %CELL% from OB_ADMPR A where A.id_raion in L and A.TYP_NADZOR=1 "
                              "and A.COD_N in (46,47,48) and A.DAT_PRTCL") + period);
    add("F46", done + QStringLiteral(" and A.TIP_P not in (2,4,24)") + notDocA +
                   QStringLiteral(" and A.DATE_PROCURAT is not null"));
    add("F47", inspections + QStringLiteral(" and A.DAT_OTKAZ is not null and A.DAT_OTKAZ") + period +
                   QStringLiteral(" and A.MOTIVE_OTKAZ=20") + notDocA);
    const QString items = QStringLiteral(
        "select count(*) AS %CELL% from OB_PREDP A left join AGS_WORK C on A.id_raion=C.id_raion and A.uni=C.predp "
        "where A.id_raion in L and A.TYP_NADZOR=1 and C.DATE_VIP");
    const char* removed[] = {"F49", "F50", "F51", "F52", "F53"};
    for (int g = 1; g <= 5; ++g)
        add(removed[g - 1], items + period + QStringLiteral(" and C.COD_MEROPR in ") + group(g));
    add("F54", QStringLiteral("select sum(A.KOL_M-A.KOL_NV)*100/sum(A.KOL_M) AS %CELL% from OB_PREDP A where "
                              "A.id_raion in L and A.TYP_NADZOR=1 and A.DAT_K_P") + period +
                   QStringLiteral(" and A.KOL_NV is not null and A.KOL_M is not null"));
    const QString letters = QStringLiteral("select count(*) AS %CELL% from OB_PRED A where A.id_raion in L and "
                                           "A.TYP_NADZOR=1 and A.DAT_S") + period;
    add("F58", letters + QStringLiteral(" and A.COD_P<>1"));
    add("F59", letters + QStringLiteral(" and A.COD_P<>1 and A.COD_P in (31,32,33,34,35)"));
    add("F60", letters + QStringLiteral(" and A.COD_P<>1 and A.COD_P=30"));
    return s;
}

} // namespace

reports::CellValues runPerCell(db::Database& database, db::Transaction& transaction,
                               const std::vector<std::pair<QString, QString>>& statements,
                               const QList<int>& departments, const QDate& from, const QDate& to)
{
    QVariantMap params;
    const QString list = DistrictInList(departments, QStringLiteral("D"), params);
    params.insert(QStringLiteral("P1"), from);
    params.insert(QStringLiteral("P2"), to);
    reports::CellValues out;
    for (const auto& [cell, text] : statements) {
        QString sql = text;
        sql.replace(QLatin1String(" in L"), QLatin1String(" in ") + list);
        db::Statement st(database, transaction, sql);
        for (const QString& name : st.paramNames())
            st.setParam(name, params.value(name));
        st.execute();
        out[cell] = st.eof() ? QVariant() : st.value(0);
        st.close();
    }
    return out;
}

reports::CellValues form1gpnPerCell(db::Database& database, db::Transaction& transaction,
                                    const QList<int>& departments, const QDate& from, const QDate& to)
{
    return runPerCell(database, transaction, statements(), departments, from, to);
}

int form1gpnPerCellStatements() { return int(statements().size()); }

} // namespace reptest
