/*
 * Works out one inspector's column of the form by running a separate SQL statement for each entry
 * of kCells. An entry holds a select with its own conditions and the date field that decides the
 * period; admByInspectorPerCell appends the department, the inspector and the period, binds them
 * and stores the first field of the result under the entry's row number. Rows 9, 15, 22, 31, 35
 * and 37 have no entry, because columnTexts derives them from other rows. All statements run in
 * the caller's transaction, so they see the data as that transaction does.
 */
#include "tests/reports/admbyinspector_reference.h"

#include "platform/db/statement.h"

namespace reptest {

namespace {

// The row is both the line of the sheet and the key in ColumnValues, so it must be unique in the
// table: a second entry for the same row would overwrite the first one's value.
struct Cell {
    int row;
    // Each text already has a where clause and keeps its "or" inside brackets, since further
    // conditions are joined on with "and"; an open "or" would let cases of other inspectors and
    // dates in. Rows 38 to 41 join a representation to every case of its object, so it can come up
    // several times, and count(distinct B.NOM) counts it once.
    const char* sql; // from "select ... from ..." to its own conditions
    // Written with its table letter, because that letter also chooses the table whose department
    // and inspector are compared.
    const char* date;
};

// Every statement also gets "A.ID_RAION=:R and A.FAM=:F" (B. for the
// representations) and its date field between :P1 and :P2.
const Cell kCells[] = {
    {10, "select count(A.NOM) from OB_ADMPR A where A.LISO='Гражданское лицо' and A.TIP_O not in (13,14)", "A.DAT_V"},
    {11, "select count(A.NOM) from OB_ADMPR A where (A.LISO='Должностное лицо' or A.LISO='Индивид. предпр.') "
         "and A.TIP_O not in (13,14)", "A.DAT_V"},
    {12, "select count(A.NOM) from OB_ADMPR A where A.LISO='Юридическое лицо' and A.TIP_O not in (13,14)", "A.DAT_V"},
    {13, "select count(distinct A.NOM) from OB_ADMPR A where A.TIP_O in (10,11,12)", "A.DAT_V"},
    {14, "select count(A.NOM1) from OB_ADMPR A where A.TIP_AD_PR='Предупреждение'", "A.DAT_POST"},
    {16, "select count(A.NOM1) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and A.LISO='Гражданское лицо'", "A.DAT_POST"},
    {17, "select sum(A.SUMMA) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and A.LISO='Гражданское лицо'", "A.DAT_POST"},
    {18, "select count(A.NOM1) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and "
         "(A.LISO='Должностное лицо' or A.LISO='Индивид. предпр.')", "A.DAT_POST"},
    {19, "select sum(A.SUMMA) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and "
         "(A.LISO='Должностное лицо' or A.LISO='Индивид. предпр.')", "A.DAT_POST"},
    {20, "select count(A.NOM1) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and A.LISO='Юридическое лицо'", "A.DAT_POST"},
    {21, "select sum(A.SUMMA) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and A.LISO='Юридическое лицо'", "A.DAT_POST"},
    {23, "select count(A.NOM1) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and A.LISO='Гражданское лицо' and "
         "A.DAT_ISP is not null and A.N_PLAT is not null and A.SUMMA is not null", "A.DAT_POST"},
    {24, "select sum(A.SUMMA) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and A.LISO='Гражданское лицо' and "
         "A.DAT_ISP is not null and A.N_PLAT is not null and A.SUMMA is not null", "A.DAT_POST"},
    {25, "select count(A.NOM1) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and "
         "(A.LISO='Должностное лицо' or A.LISO='Индивид. предпр.') and "
         "A.DAT_ISP is not null and A.N_PLAT is not null and A.SUMMA is not null", "A.DAT_POST"},
    {26, "select sum(A.SUMMA) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and "
         "(A.LISO='Должностное лицо' or A.LISO='Индивид. предпр.') and "
         "A.DAT_ISP is not null and A.N_PLAT is not null and A.SUMMA is not null", "A.DAT_POST"},
    {27, "select count(A.NOM1) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and A.LISO='Юридическое лицо' and "
         "A.DAT_ISP is not null and A.N_PLAT is not null and A.SUMMA is not null", "A.DAT_POST"},
    {28, "select sum(A.SUMMA) from OB_ADMPR A where A.TIP_AD_PR='Штраф' and A.LISO='Юридическое лицо' and "
         "A.DAT_ISP is not null and A.N_PLAT is not null and A.SUMMA is not null", "A.DAT_POST"},
    {29, "select count(A.NOM) from OB_ADMPR A where A.TIP_AD_PR like 'Прекр%' and A.TIP_O not in (10,11)",
     "A.DAT_POST"},
    {30, "select count(distinct A.NOM1) from OB_ADMPR A where A.TIP_AD_PR='Приост.деятельности' and "
         "A.TIP_O in (10,11,12) and A.NOM1 is not null", "A.DAT_POST"},
    {32, "select count(distinct A.NOM1) from OB_ADMPR A where A.WHO_ISP='отмен.ГПН' and A.NOM1 is not null",
     "A.DAT_ISP"},
    {33, "select count(distinct A.NOM1) from OB_ADMPR A where A.WHO_ISP='отмен.судом' and A.NOM1 is not null",
     "A.DAT_ISP"},
    {34, "select count(distinct A.NOM1) from OB_ADMPR A where A.WHO_ISP='отм/жалоба' and A.NOM1 is not null",
     "A.DAT_ISP"},
    {36, "select count(distinct A.NOM1) from OB_ADMPR A where A.WHO_ISP='отм/прокур.' and A.NOM1 is not null",
     "A.DAT_ISP"},
    {38, "select count(distinct B.NOM) from OB_PRED B, OB_ADMPR A where A.ID_RAION=B.ID_RAION and "
         "A.COD_IDENT=B.COD_IDENT and B.NOM is not null and B.COD_P=1 and A.TIP_O not in (10,11)", "B.DAT_S"},
    {39, "select count(distinct B.NOM) from OB_PRED B, OB_ADMPR A where A.ID_RAION=B.ID_RAION and "
         "A.COD_IDENT=B.COD_IDENT and B.NOM is not null and B.COD_P=1 and A.TIP_O not in (10,11) and "
         "B.DAT_OTVET is not null and B.N_VX=1", "B.DAT_OTVET"},
    {40, "select count(distinct B.NOM) from OB_PRED B, OB_ADMPR A where A.ID_RAION=B.ID_RAION and "
         "A.COD_IDENT=B.COD_IDENT and B.NOM is not null and B.COD_P=1 and A.TIP_O not in (10,11) and "
         "B.DAT_OTVET is not null and B.N_VX=2", "B.DAT_OTVET"},
    {41, "select count(distinct B.NOM) from OB_PRED B, OB_ADMPR A where A.ID_RAION=B.ID_RAION and "
         "A.COD_IDENT=B.COD_IDENT and B.NOM is not null and B.COD_P=1 and A.TIP_O not in (10,11) and "
         "B.DAT_OTVET is not null and B.N_VX=3", "B.DAT_OTVET"},
    {42, "select count(distinct A.NOM1) from OB_ADMPR A where A.NUM_ISH_SSP is not null and A.NOM1 is not null",
     "A.DAT_PRINUD"},
};

} // namespace

reports::admbyinspector::ColumnValues admByInspectorPerCell(db::Database& database, db::Transaction& transaction,
                                                            int department, const QString& inspector,
                                                            const QDate& from, const QDate& to)
{
    reports::admbyinspector::ColumnValues out;
    for (const Cell& c : kCells) {
        const QString date = QString::fromLatin1(c.date);
        // For row 38 the field is B.DAT_S, so the text gets B.ID_RAION and B.FAM: the
        // representation counts for the inspector named in it, not for the one named in the joined
        // case.
        const QString owner = date.startsWith(QLatin1Char('B')) ? QStringLiteral("B") : QStringLiteral("A");
        // The conditions hold Cyrillic literals and are read as UTF-8; the date fields are plain
        // ASCII. Both ends of the period are included, and a row whose date is null fails the
        // comparison and is not counted.
        db::Statement st(database, transaction,
                         QString::fromUtf8(c.sql) + QStringLiteral(" and ") + owner +
                             QStringLiteral(".ID_RAION=:R and ") + owner + QStringLiteral(".FAM=:F and ") + date +
                             QStringLiteral(">=:P1 and ") + date + QStringLiteral("<=:P2"));
        st.setParam(QStringLiteral("R"), department);
        // Bound as a parameter, so a name with an apostrophe needs no quoting.
        st.setParam(QStringLiteral("F"), inspector);
        st.setParam(QStringLiteral("P1"), from);
        st.setParam(QStringLiteral("P2"), to);
        st.execute();
        // A count over no rows still returns a row with 0, while a sum over no rows returns null.
        // Every entry therefore leaves a key in the result, with or without cases.
        out[c.row] = st.eof() ? QVariant() : st.value(0);
        st.close();
    }
    return out;
}

} // namespace reptest
