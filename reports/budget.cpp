/*
 * Builds two Word reports on fines by budget code: a journal of the fines under one chosen code,
 * and a summary of a period over the codes. For the journal, the code's percentages decide through
 * journalDocuments how many documents are made and which share each one shows, and journalRows
 * delivers the finished cell texts. For the summary, summaryRows merges three grouped statements
 * into one row per code, and summaryTable turns the rows into texts and adds the totals. Both
 * reports then fill the table of their blank cell by cell.
 */
#include "reports/budget.h"

#include "platform/office/word.h"
#include "platform/ui/messages.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <algorithm>
#include <cstdlib>

namespace reports::budget {

namespace {

// These texts are compared by equality with TIP_AD_PR and WHO_ISP, so a changed letter here would
// silently drop fines or payments from both reports.
const QString kFine = QStringLiteral("Штраф");
const QString kReceipt = QStringLiteral("квитанция");
const QString kBailiff = QStringLiteral("суд.пристав");
// The caption of the summary's group of fines whose article has no code.
const QString kNoCode = QStringLiteral("Без КБК");

QString dateText(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Null and text that does not parse both become zero, so a caller that must tell "no value" from 0
// has to test for null first, as readCharges does. A value that already is a Decimal is taken as
// it is, without a detour through text.
db::Decimal decimalOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>();
    return db::Decimal::parse(v.toString()).value_or(db::Decimal());
}

// Goes by the names in the statement and not by the map, so one map can serve several statements
// and hold entries some of them don't use. A name absent from the map is bound to an invalid
// QVariant.
void bind(db::Statement& st, const QVariantMap& params)
{
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
}

// Hands back two things that belong together: the text for "in" through list, and the map with the
// parameters that text refers to. A statement using the list has to be bound from this same map.
QVariantMap periodParams(const QList<int>& departments, const QDate& from, const QDate& to, QString& list)
{
    QVariantMap params;
    list = DistrictInList(departments, QStringLiteral("D"), params);
    params.insert(QStringLiteral("P1"), from);
    params.insert(QStringLiteral("P2"), to);
    params.insert(QStringLiteral("FINE"), kFine);
    return params;
}

// 10^n for the small scales of money columns.
qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

// ---------------------------------------------------------------- pure parts

QString kindPhrase(const db::Decimal& federal, const db::Decimal& other)
{
    // Only a clear one-sided share names the local or the federal budget: 0 and 100 give the local
    // one, 100 and 0 the federal one. Everything else takes the last phrase, 40 and 60 as well as
    // 0 and 0.
    const db::Decimal zero;
    if (federal.isZero() && zero < other)
        return QStringLiteral("местного бюджета");
    if (zero < federal && other.isZero())
        return QStringLiteral("федерального бюджета");
    return QStringLiteral("бюджета субъекта");
}

// Tests the wording itself, so a change to the last phrase of kindPhrase has to be repeated here.
bool splitCode(const db::Decimal& federal, const db::Decimal& other)
{
    return kindPhrase(federal, other) == QStringLiteral("бюджета субъекта");
}

qint64 shareOf(qint64 amount, const db::Decimal& percent)
{
    // The percentage enters as an integer mantissa, and its scale moves into the divisor: 12.5 is
    // 125 with scale 1, so the divisor is 1000. The product of amount and mantissa has to fit into
    // 64 bits.
    const qint64 divisor = 100 * power10(percent.scale());
    const qint64 product = amount * percent.mantissa();
    qint64 quotient = product / divisor;
    const qint64 rest = product % divisor;
    // Rounds to the nearest whole number, with halves going to the even neighbour. At 50 percent,
    // 25 gives 1250/100 = 12 rest 50, and 12 is even and stays; 35 gives 17 rest 50, and 17 is odd
    // and becomes 18. Division truncates towards zero, so for a negative product the correction is
    // -1: -35 gives -18.
    const qint64 twice = 2 * std::llabs(rest);
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += product < 0 ? -1 : 1;
    return quotient;
}

QString money(const db::Decimal& amount) { return amount.rescaled(2).toString(QLatin1Char('.')); }

// Goes by today's year and not by the reported period: a report on 2012 made in 2014 adds up the
// payment slots.
bool paidBySlots() { return appclock::today().year() > 2012; }

// A split code gives two documents, the federal one first: 40 and 60 yield one at 40 percent and
// one at 60. Otherwise there is a single document with whichever share is not zero. The blank at
// the end of each phrase is part of the text put into the document.
std::vector<JournalDocument> journalDocuments(const db::Decimal& federal, const db::Decimal& other)
{
    if (splitCode(federal, other))
        return {{QStringLiteral("федерального бюджета "), federal},
                {kindPhrase(federal, other) + QLatin1Char(' '), other}};
    return {{kindPhrase(federal, other) + QLatin1Char(' '), federal.isZero() ? other : federal}};
}

// ---------------------------------------------------------------- journal

QString journalOrganName(const QList<int>& departments)
{
    TDataModule1& dm = *DataModule1;
    // The table is joined to itself to fetch the superior body's name. The left join keeps a
    // department whose COD_PREDOK is 0, with the superior left empty.
    QString sql = QStringLiteral("select A.FULL_NAME, B.FULL_NAME as SUPERIOR from DISP_RAION A "
                                 "left join DISP_RAION B on B.COD=A.COD_PREDOK and A.COD_PREDOK<>0 where ");
    QVariantMap params;
    // A regional database looks the department up by the name in the current row of DISP_RAION,
    // any other by the code in Global. Should several rows share the name, the one with the lowest
    // COD is read.
    if (regionalDatabase()) {
        db::Dataset& raion = dm.DISP_RAION();
        sql += QStringLiteral("A.FULL_NAME=:N");
        params.insert(QStringLiteral("N"), raion.isOpen() && !raion.isEmpty()
                                               ? raion.value(QStringLiteral("FULL_NAME"))
                                               : QVariant(QString()));
    } else {
        sql += QStringLiteral("A.COD=:C");
        params.insert(QStringLiteral("C"), Global.id_raion);
    }
    sql += QStringLiteral(" order by A.COD");
    db::Statement st(dm.IBDatabase_main, dm.IBTransaction1, sql);
    bind(st, params);
    st.execute();
    QString name, superior;
    if (!st.eof()) {
        name = st.value(QStringLiteral("FULL_NAME")).toString();
        superior = st.value(QStringLiteral("SUPERIOR")).toString();
    }
    st.close();
    // Only the department's own name gives way to the general wording; the superior read above
    // stays in the line.
    if (regionalDatabase() && departments.size() > 1)
        name = QStringLiteral("ОНД по каждому району");
    return name + QLatin1Char(' ') + superior;
}

std::vector<JournalRow> journalRows(const QString& kbk, const db::Decimal& percent, const QList<int>& departments,
                                    const QDate& from, const QDate& to)
{
    TDataModule1& dm = *DataModule1;
    QString list;
    QVariantMap params = periodParams(departments, from, to, list);
    params.insert(QStringLiteral("K"), kbk);
    // The fines are picked by decision date. The inner join on the codes drops a fine whose
    // article has no row there, while the left join on OB_ADMDELO keeps a fine without such a
    // record, with its officer's cell empty.
    db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                     QStringLiteral("select A.TIP_AD_PR, A.DAT_POST, A.NUM_POST, A.SUMMA, D.OP_AGS_FIO_VED, "
                                    "A.FIO_NAK, A.MEST_J, A.DAT_ISP, A.WHO_ISP, A.SUM_PL_1, A.SUM_PL_2, A.SUM_PL_3 "
                                    "from OB_ADMPR A join AGS_ST_KBK K on K.COD=A.COD_N and K.ID_RAION=0 "
                                    "left join OB_ADMDELO D on D.ID_RAION=A.ID_RAION and D.COD=A.UNI "
                                    "where A.DAT_POST between :P1 and :P2 and K.KBK=:K and A.TIP_AD_PR=:FINE "
                                    "and A.NOM1 is not null and A.ID_RAION in ") +
                         list + QStringLiteral(" order by A.NOM1, A.ID_RAION, A.UNI"));
    bind(st, params);
    // Asked once before the loop, so that every row of the journal follows the same rule.
    const bool bySlots = paidBySlots();
    std::vector<JournalRow> out;
    for (st.execute(); !st.eof(); st.next()) {
        JournalRow r;
        QString payer = st.value(QStringLiteral("FIO_NAK")).toString();
        const QString place = st.value(QStringLiteral("MEST_J")).toString();
        if (!place.isEmpty())
            payer += QStringLiteral(",\n") + place;
        const QVariant done = st.value(QStringLiteral("DAT_ISP"));
        const QString how = st.value(QStringLiteral("WHO_ISP")).toString();
        // A payment needs both a known way of execution and a date. The date is not held against
        // the period, so a fine decided in December and paid in January shows its payment in the
        // December journal.
        const bool paid = (how == kReceipt || how == kBailiff) && !done.isNull();
        db::Decimal amount;
        // With slots, the part payments are added up and an empty slot counts as zero; without
        // them, an executed fine counts as paid in full.
        if (bySlots) {
            for (const char* slot : {"SUM_PL_1", "SUM_PL_2", "SUM_PL_3"})
                amount += decimalOf(st.value(QString::fromLatin1(slot)));
        } else {
            amount = decimalOf(st.value(QStringLiteral("SUMMA")));
        }
        // The cells stand in the order of the blank's columns, since the caller writes them by
        // index. Both amounts lose their fraction before the share is taken and are rounded row by
        // row: 1500 at 40 percent gives 600.
        r.cells = {QString::number(out.size() + 1),
                   st.value(QStringLiteral("TIP_AD_PR")).toString(),
                   dateText(st.value(QStringLiteral("DAT_POST"))),
                   QStringLiteral("Постановление № ") + st.value(QStringLiteral("NUM_POST")).toString(),
                   QString::number(shareOf(decimalOf(st.value(QStringLiteral("SUMMA"))).integerPart(), percent)),
                   st.value(QStringLiteral("OP_AGS_FIO_VED")).toString(),
                   payer,
                   paid ? dateText(done) : QString(),
                   paid ? QString::number(shareOf(amount.integerPart(), percent)) : QString()};
        out.push_back(std::move(r));
    }
    st.close();
    return out;
}

void ReportKbkJournal(const ReportRequest& request, ReportProgress& progress)
{
    // Has to come first, as the shares, the rows and the text of the document all depend on the
    // code.
    if (request.kbk.isEmpty()) {
        ui::messages().spravka(QStringLiteral("КБК не выбран"));
        return;
    }
    TDataModule1& dm = *DataModule1;
    // The code's shares: its department-0 row of the lowest article code.
    db::Decimal federal, other;
    {
        // A code can belong to several articles, and one row has to speak for all of them in the
        // journal. The summary instead multiplies each fine by the share of its own article, so
        // the two can differ when the articles do.
        db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                         QStringLiteral("select first 1 FEDB, MESB from AGS_ST_KBK where ID_RAION=0 and KBK=:K "
                                        "order by COD"));
        st.setParam(QStringLiteral("K"), request.kbk);
        st.execute();
        if (!st.eof()) {
            federal = decimalOf(st.value(QStringLiteral("FEDB")));
            other = decimalOf(st.value(QStringLiteral("MESB")));
        }
        st.close();
    }
    const std::vector<JournalDocument> documents = journalDocuments(federal, other);
    const QList<int> departments = reportDepartments();
    const QString organ = journalOrganName(departments);

    for (size_t n = 0; n < documents.size(); ++n) {
        // Each document is a Word of its own: a refused second one leaves the first open.
        WordReport w(progress);
        if (!w.fetch(kJournalBlank))
            return;
        // The argument numbers the documents 1 and 2 when there are two, and is 0 for a single
        // one.
        if (!w.openDocument(documents.size() > 1 ? int(n) + 1 : 0))
            return;
        w.replace(QStringLiteral("NAME_BUDJET"), documents[n].budget);
        w.replace(QStringLiteral("KBK"), request.kbk);
        w.replace(QStringLiteral("ORGAN_FULL_NAME"), organ);
        w.replace(QStringLiteral("#year_1#"), QString::number(request.to.year()));
        // Read anew for each document, because the amounts already contain that document's
        // percentage.
        const std::vector<JournalRow> rows =
            journalRows(request.kbk, documents[n].percent, departments, request.from, request.to);
        const int total = int(rows.size());
        for (int i = 0; i < total; ++i) {
            // The first fine goes into the row the blank already has; later ones need a row added
            // before their cells can be written. Without fines the document is still shown, with
            // that row unfilled.
            if (i > 0)
                w.addTableRow(kJournalTable);
            const QStringList& cells = rows[size_t(i)].cells;
            for (int c = 0; c < cells.size(); ++c)
                if (!cells[c].isEmpty())
                    w.setCellText(kJournalTable, kJournalFirstRow + i, c + 1, cells[c]);
            // Scaled so that the last row reaches the maximum: with 4 rows and a maximum of 100 it
            // goes 25, 50, 75, 100. With no rows the loop doesn't run, so total is never a zero
            // divisor. A second document starts the gauge over.
            progress.setGaugePosition((i + 1) * progress.gaugeMaximum() / total);
        }
        w.showDocument();
        w.finish();
    }
}

// ---------------------------------------------------------------- summary

std::vector<SummaryRow> summaryRows(db::Database& database, db::Transaction& transaction,
                                    const QList<int>& departments, const QDate& from, const QDate& to,
                                    bool bySlots)
{
    QString list;
    QVariantMap params = periodParams(departments, from, to, list);
    params.insert(QStringLiteral("RECEIPT"), kReceipt);
    params.insert(QStringLiteral("BAILIFF"), kBailiff);
    // Fines under an article without a code (no row of the codes, or a row
    // without its code) form one group of their own and count in the totals.
    const QString frame = QStringLiteral(" from OB_ADMPR A left join AGS_ST_KBK K on K.COD=A.COD_N and K.ID_RAION=0 "
                                         "where A.TIP_AD_PR=:FINE and A.SUMMA is not null and A.ID_RAION in ") +
                          list;
    const QString code = QStringLiteral("coalesce(K.KBK,'')");
    const QString groups = QStringLiteral(" group by ") + code + QStringLiteral(" order by 1");
    // FEDERAL and MESTN add up the percentages themselves, once per fine: three fines at 40 and 60
    // give 120 and 180. They are no amounts and only serve to tell which budgets have a share.
    const QString shares =
        QStringLiteral("select ") + code + QStringLiteral(" as KBK, sum(K.FEDB) as FEDERAL, sum(K.MESB) as MESTN, ");
    // Each slot needs its own coalesce, since a single null would make the whole sum of the fine
    // null.
    const QString paid = QStringLiteral("(coalesce(A.SUM_PL_1,0)+coalesce(A.SUM_PL_2,0)+coalesce(A.SUM_PL_3,0))");

    std::map<QString, SummaryRow> rows;
    auto rowOf = [&](const QString& kbk) -> SummaryRow& {
        // The row is created at its first mention, so a code found by only one of the three
        // statements still gets a line, with its other parts unset.
        SummaryRow& r = rows[kbk];
        r.kbk = kbk;
        return r;
    };
    auto readCharges = [&](const QString& sql, bool receipts) {
        db::Statement st(database, transaction, sql);
        bind(st, params);
        for (st.execute(); !st.eof(); st.next()) {
            // Taken before the check below, so that a group without shares still appears in the
            // table.
            SummaryRow& row = rowOf(st.value(0).toString());
            // No share known (no code row behind the group's fines): the
            // part's cells stay empty, as the sums are.
            if (st.value(QStringLiteral("FEDERAL")).isNull() && st.value(QStringLiteral("MESTN")).isNull())
                continue;
            Charges c;
            c.federalShares = decimalOf(st.value(QStringLiteral("FEDERAL")));
            c.otherShares = decimalOf(st.value(QStringLiteral("MESTN")));
            // In these statements FEDB and MESB are aliases of sums of money, not the percentage
            // columns of the same name.
            c.federal = decimalOf(st.value(QStringLiteral("FEDB")));
            c.other = decimalOf(st.value(QStringLiteral("MESB")));
            (receipts ? row.received : row.charged) = c;
        }
        st.close();
    };
    readCharges(shares +
                    QStringLiteral("sum(A.SUMMA*K.FEDB/100) as FEDB, sum(A.SUMMA*K.MESB/100) as MESB") + frame +
                    QStringLiteral(" and A.DAT_POST between :P1 and :P2") + groups,
                false);
    // Charged fines go by the decision date, received ones by the execution date. A fine decided
    // in one period and paid in the next therefore counts in a different part of each summary.
    const QString amount = bySlots ? paid : QStringLiteral("A.SUMMA");
    readCharges(shares + QStringLiteral("sum(") + amount + QStringLiteral("*K.FEDB/100) as FEDB, sum(") + amount +
                    QStringLiteral("*K.MESB/100) as MESB") + frame +
                    QStringLiteral(" and A.DAT_ISP between :P1 and :P2 and A.WHO_ISP in (:RECEIPT,:BAILIFF)") +
                    groups,
                true);
    {
        // Compulsory execution is given as a number of fines and their full sum, not divided
        // between the budgets.
        db::Statement st(database, transaction,
                         QStringLiteral("select ") + code +
                             QStringLiteral(" as KBK, count(A.NOM1) as COUNTNOM1, sum(A.SUMMA) as SUMMA") + frame +
                             QStringLiteral(" and A.DAT_POST between :P1 and :P2 and A.NOM1 is not null "
                                            "and A.DAT_PRINUD is not null") +
                             groups);
        bind(st, params);
        for (st.execute(); !st.eof(); st.next())
            rowOf(st.value(0).toString()).enforced =
                Enforced{st.value(QStringLiteral("COUNTNOM1")).toLongLong(),
                         decimalOf(st.value(QStringLiteral("SUMMA")))};
        st.close();
    }
    std::vector<SummaryRow> out;
    // The map hands the rows over sorted by code, whichever statement met a code first.
    for (auto& [kbk, row] : rows)
        out.push_back(std::move(row));
    return out;
}

std::vector<QStringList> summaryTable(const std::vector<SummaryRow>& rows)
{
    const QString none = QStringLiteral("***");
    std::vector<QStringList> out;
    // Three totals for the charged part and three for the received one, in the order of the
    // columns: federal, the other share of split codes, the other share of unsplit codes.
    db::Decimal totals[6];
    qint64 enforcedCount = 0;
    db::Decimal enforcedSum;
    // Columns 3 to 5 (or 6 to 8) of one part, and its totals.
    auto part = [&](const std::optional<Charges>& c, QStringList& cells, db::Decimal* total) {
        // Empty cells mean that the part has no figures for this code, while the asterisks below
        // mark a budget that has no share in it.
        if (!c) {
            cells << QString() << QString() << QString();
            return;
        }
        total[0] += c->federal;
        // The other share moves between two columns. For fines of 1000, a split code at 40 and 60
        // gives 400.00, 600.00 and asterisks; an unsplit one at 0 and 100 gives asterisks twice
        // and 1000.00.
        if (c->split()) {
            total[1] += c->other;
            cells << money(c->federal) << money(c->other) << none;
        } else {
            total[2] += c->other;
            cells << (c->federalShares.isZero() ? none : money(c->federal)) << none
                  << (c->otherShares.isZero() ? none : money(c->other));
        }
    };
    for (const SummaryRow& r : rows) {
        QStringList cells;
        cells << QString::number(out.size() + 1) << (r.kbk.isEmpty() ? kNoCode : r.kbk);
        part(r.charged, cells, totals);
        part(r.received, cells, totals + 3);
        if (r.enforced) {
            enforcedCount += r.enforced->count;
            enforcedSum += r.enforced->sum;
            cells << QString::number(r.enforced->count) << money(r.enforced->sum);
        } else {
            cells << QString() << QString();
        }
        out.push_back(cells);
    }
    // Added even when there are no rows, so the table always has at least this line. The totals
    // add the amounts before money() brings them to two decimals, so they can differ slightly from
    // the sum of the printed cells.
    QStringList total;
    total << QString() << QStringLiteral("Итого");
    for (const db::Decimal& t : totals)
        total << money(t);
    total << QString::number(enforcedCount) << money(enforcedSum);
    out.push_back(total);
    return out;
}

void ReportKbkSummary(const ReportRequest& request, ReportProgress& progress)
{
    TDataModule1& dm = *DataModule1;
    {
        // Asked before the Word report is begun, so that a database without codes ends with the
        // message alone.
        db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                         QStringLiteral("select first 1 KBK from AGS_ST_KBK where ID_RAION=0 and KBK is not null "
                                        "and KBK<>''"));
        st.execute();
        const bool any = !st.eof();
        st.close();
        if (!any) {
            ui::messages().spravka(QStringLiteral("КБК для статей не введены"));
            return;
        }
    }
    WordReport w(progress);
    if (!w.fetch(kSummaryBlank) || !w.openDocument())
        return;
    const QList<int> departments = reportDepartments();

    QStringList names;
    {
        QVariantMap params;
        const QString list = DistrictInList(departments, QStringLiteral("D"), params);
        db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                         QStringLiteral("select FULL_NAME from DISP_RAION where COD in ") + list +
                             QStringLiteral(" order by COD"));
        bind(st, params);
        for (st.execute(); !st.eof(); st.next())
            names << st.value(0).toString();
        st.close();
    }
    // With no name to show, the placeholder is left in the document.
    if (!names.join(QString()).isEmpty())
        w.replace(QStringLiteral("ORGAN_FULL_NAME"), names.join(QStringLiteral(", ")));

    // The identified user signs the summary.
    {
        db::Statement st(dm.IBDatabase_main, dm.IBTransaction1,
                         QStringLiteral("select first 1 DOLG, ZVAN, TMP from FIO where ID_RAION=:R and FAM=:F "
                                        "order by F_PASSWORD"));
        st.setParam(QStringLiteral("R"), Global.id_raion);
        st.setParam(QStringLiteral("F"), Global.current_fio_Fam);
        st.execute();
        // The texts start empty and the replacements run in any case, so a user without a FIO row
        // leaves blanks in the signature and not the placeholders.
        QString dolg, zvan, tmp;
        if (!st.eof()) {
            dolg = st.value(QStringLiteral("DOLG")).toString();
            zvan = st.value(QStringLiteral("ZVAN")).toString();
            tmp = st.value(QStringLiteral("TMP")).toString();
        }
        st.close();
        w.replace(QStringLiteral("dolgInspek"), dolg);
        w.replace(QStringLiteral("ZvanInspek"), zvan);
        w.replace(QStringLiteral("fioInspek1"), tmp);
    }

    const std::vector<SummaryRow> rows =
        summaryRows(dm.IBDatabase_main, dm.IBTransaction1, departments, request.from, request.to, paidBySlots());
    const std::vector<QStringList> table = summaryTable(rows);
    const int total = int(table.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            w.addTableRow(kSummaryTable);
        const QStringList& cells = table[size_t(i)];
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                w.setCellText(kSummaryTable, kSummaryFirstRow + i, c + 1, cells[c]);
        // Moves one step per row and stops at the maximum, so a short table does not fill the
        // gauge here, unlike the scaled one of the journal.
        progress.setGaugePosition(std::min(i + 1, progress.gaugeMaximum()));
    }
    w.showDocument();
    w.finish();
}

} // namespace reports::budget
