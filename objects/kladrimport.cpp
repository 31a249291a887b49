/*
 * Fills a department's settlements (PUNKT) and streets (NADR) from an attached classifier
 * database, and keeps the state of the window that picks what to import. KladrImportLogic moves
 * step by step: connectTo lists regions, chooseRegion lists districts and cities, chooseArea opens
 * the street dataset, and importStreets turns its rows into Entry values for importArea. That
 * function wraps one Importer run in a write unit, so an exception leaves before the commit.
 * Importer works from an in-memory index of settlements by code, which recoding and adding keep in
 * step with PUNKT.
 */
#include "objects/kladrimport.h"

#include "platform/db/statement.h"
#include "platform/db/writeunit.h"
#include "platform/exchange/received.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <limits>

namespace objects {

namespace kladr {

namespace {

// The engine's "unsupported on-disk structure" (a file of another version).
constexpr long kWrongOds = 335544379;

// The order matters: entryOf reads these columns by position, 0 to 6. INDEX is a reserved word in
// Firebird SQL, hence the quotes.
const QString kEntryColumns =
    QStringLiteral("A.CODE, A.NAME, A.SOCR, A.\"INDEX\", A.GNINMB, A.UNO, A.OCATD");

// Null and blank values both come out empty, and the padding of fixed-width columns is cut, so
// callers need only test isEmpty().
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// A classifier row from a statement selecting kEntryColumns (and STATUS after them, when given).
Entry entryOf(const db::Statement& s)
{
    Entry e;
    e.code = textOf(s.value(0));
    e.name = textOf(s.value(1));
    e.socr = textOf(s.value(2));
    e.index = textOf(s.value(3));
    e.gninmb = textOf(s.value(4));
    e.uno = textOf(s.value(5));
    e.ocatd = textOf(s.value(6));
    // STATUS is the eighth column when selected; for a shorter row e.status stays empty and is
    // later stored as null.
    if (s.row().size() > 7)
        e.status = textOf(s.value(7));
    return e;
}

// An empty classifier value is stored as null.
QVariant orNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The classifier's code and data of a settlement or street row.
void bindClassifierData(db::Statement& s, const Entry& e)
{
    // CODE is bound as it is, not through orNull, because it is the value later imports match rows
    // by.
    s.setParam(QStringLiteral("CODE"), e.code);
    s.setParam(QStringLiteral("KLADR_INDEX"), orNull(e.index));
    s.setParam(QStringLiteral("GNINMB"), orNull(e.gninmb));
    s.setParam(QStringLiteral("UNO"), orNull(e.uno));
    s.setParam(QStringLiteral("OCATD"), orNull(e.ocatd));
}

// One import run for one department. It is built for a single run() call: the index, the next
// settlement number and the counts all carry over from one stage to the next.
class Importer {
public:
    Importer(const ImportTarget& t, db::Transaction& tx) : t_(t), tx_(tx) {}

    // The order of stages matters. Recoding comes before adding, so a settlement stored under a
    // replaced code is found under its new one and is not inserted a second time. Streets come
    // last because each row needs its settlement's ID and name.
    ImportCounts run(const Area& area, const std::vector<Entry>& streets)
    {
        loadSettlements();
        recode();
        addAreaSettlements(area);
        if (!streets.empty()) {
            counts_.hadStreets = true;
            addStreets(streets);
        }
        return counts_;
    }

private:
    // The part of a PUNKT row that a new street copies: its number within the department and its
    // stored name.
    struct Settlement {
        int id = 0;
        QString name;
    };

    // Codes are compared in this form throughout, so padding or letter case never makes one code
    // look like two. The tables receive the code as the classifier gives it.
    static QString key(const QString& code) { return code.trimmed().toUpper(); }

    void bindDepartment(db::Statement& s) { s.setParam(QStringLiteral("R"), t_.department); }

    // Indexes the department's settlements by code. Rows without a code are left out, so they are
    // neither recoded nor matched to a street; if two rows share a code, the first one read is
    // used.
    void loadSettlements()
    {
        db::Statement q(t_.main, tx_, QStringLiteral("select ID, NAME, CODE from PUNKT where ID_RAION = :R"));
        bindDepartment(q);
        for (q.execute(); !q.eof(); q.next()) {
            const QString code = textOf(q.value(2));
            if (!code.isEmpty() && !byCode_.contains(key(code)))
                byCode_.insert(key(code), Settlement{q.value(0).toInt(), textOf(q.value(1))});
        }
    }

    // Settlements whose code the classifier replaced take the new code (only
    // one KLADR holds) with its name and data; the department's streets under
    // the old settlement part follow.
    void recode()
    {
        // Prepared once and run again for each code. The join to KLADR drops a replacement whose
        // new code has no row there, and that settlement then stays unchanged.
        db::Statement alt(t_.classifier, t_.read,
                          QStringLiteral("select first 1 ") + kEntryColumns +
                              QStringLiteral(", A.STATUS from ALTNAMES N join KLADR A on A.CODE = N.NEWCODE "
                                             "where N.OLDCODE = :OLD"));
        db::Statement settlement(t_.main, tx_,
                                 QStringLiteral("update PUNKT set NAME = :NAME, CODE = :CODE, KLADR_INDEX = :KLADR_INDEX, "
                                                "GNINMB = :GNINMB, UNO = :UNO, OCATD = :OCATD, STATUS = :STATUS "
                                                "where ID_RAION = :R and ID = :ID"));
        QHash<QString, QString> prefixes; // old settlement part of a street code -> new
        // The keys are copied first because the loop removes and inserts entries of byCode_ as it
        // goes.
        const QList<QString> codes = byCode_.keys();
        for (const QString& old : codes) {
            alt.setParam(QStringLiteral("OLD"), old);
            alt.executeSingle();
            if (alt.eof())
                continue;
            const Entry e = entryOf(alt);
            alt.close();
            // A replacement that leads back to the same code changes nothing, so the row is not
            // rewritten or counted.
            if (key(e.code) == old)
                continue;
            // The entry leaves the index under its old code and returns below under the new one
            // with the same ID, so NP_COD in existing streets still points to it.
            Settlement s = byCode_.take(old);
            s.name = e.socr + QLatin1Char('.') + e.name;
            bindDepartment(settlement);
            settlement.setParam(QStringLiteral("ID"), s.id);
            settlement.setParam(QStringLiteral("NAME"), s.name);
            bindClassifierData(settlement, e);
            settlement.setParam(QStringLiteral("STATUS"), orNull(e.status));
            settlement.execute();
            // The first 11 characters are what a street code shares with its settlement's. With
            // 6900100000500 replaced by 6900200000700, the pair is 69001000005 to 69002000007.
            // Shorter codes have no full settlement part and give no pair.
            if (old.size() >= 11 && e.code.size() >= 11)
                prefixes.insert(old.left(11), e.code.left(11));
            byCode_.insert(key(e.code), s);
            ++counts_.settlementsRecoded;
        }
        recodeStreets(prefixes);
    }

    // The department's streets whose codes start with an old settlement part
    // take the new one; each street is read once and changed by its key.
    void recodeStreets(const QHash<QString, QString>& prefixes)
    {
        if (prefixes.isEmpty())
            return;
        // The new codes are worked out from one reading before the first update. If one
        // settlement's new part is another's old part, a street therefore moves one step and is
        // not carried on by the second pair.
        std::vector<std::pair<int, QString>> changed;
        {
            db::Statement q(t_.main, tx_,
                            QStringLiteral("select UNI, CODE from NADR where ADMRN_COD = :R and CODE is not null"));
            bindDepartment(q);
            for (q.execute(); !q.eof(); q.next()) {
                const QString code = textOf(q.value(1));
                // The settlement part is swapped and the rest kept: with the pair 69001000005 to
                // 69002000007, street 69001000005001200 becomes 69002000007001200.
                const auto it = prefixes.constFind(key(code.left(11)));
                if (code.size() >= 11 && it != prefixes.constEnd())
                    changed.emplace_back(q.value(0).toInt(), *it + code.mid(11));
            }
        }
        db::Statement update(t_.main, tx_, QStringLiteral("update NADR set CODE = :CODE where ADMRN_COD = :R and UNI = :UNI"));
        for (const auto& [uni, code] : changed) {
            bindDepartment(update);
            update.setParam(QStringLiteral("UNI"), uni);
            update.setParam(QStringLiteral("CODE"), code);
            update.execute();
        }
    }

    void addSettlement(const Entry& e)
    {
        // Settlement numbers run within a department. The highest is read once, at the first
        // addition, and then counted in memory: after 41 come 42 and 43. With no settlements
        // max(ID) is null, which toInt() turns into 0, so numbering starts at 1.
        if (!nextId_) {
            db::Statement q(t_.main, tx_, QStringLiteral("select max(ID) from PUNKT where ID_RAION = :R"));
            bindDepartment(q);
            q.executeSingle();
            nextId_ = (q.eof() ? 0 : q.value(0).toInt()) + 1;
        }
        if (!insertSettlement_)
            insertSettlement_ = std::make_unique<db::Statement>(
                t_.main, tx_,
                QStringLiteral("insert into PUNKT (ID_RAION, ID, NAME, CODE, KLADR_INDEX, GNINMB, UNO, OCATD, STATUS) "
                               "values (:R, :ID, :NAME, :CODE, :KLADR_INDEX, :GNINMB, :UNO, :OCATD, :STATUS)"));
        db::Statement& ins = *insertSettlement_;
        // The stored name is the abbreviation, a point and the name: "г" and "Тверь" give
        // "г.Тверь". recode() builds it the same way.
        const Settlement s{*nextId_, e.socr + QLatin1Char('.') + e.name};
        bindDepartment(ins);
        ins.setParam(QStringLiteral("ID"), s.id);
        ins.setParam(QStringLiteral("NAME"), s.name);
        bindClassifierData(ins, e);
        ins.setParam(QStringLiteral("STATUS"), orNull(e.status));
        ins.execute();
        // Indexed at once, so a repeated classifier row or a later street finds this settlement
        // and does not add it again.
        byCode_.insert(key(e.code), s);
        ++*nextId_;
        ++counts_.settlementsAdded;
    }

    // Every current entry of a district but the district itself; a city and its settlements.
    void addAreaSettlements(const Area& area)
    {
        // In Firebird "starting with" can use an index on CODE, while LIKE with a parameter
        // cannot; the LIKE here only narrows the result to current rows.
        QString sql = QStringLiteral("select ") + kEntryColumns +
                      QStringLiteral(", A.STATUS from KLADR A where A.CODE starting with :C and A.CODE like :P");
        // The district's own row is its 5 characters and eight zeros. A city's own row is kept,
        // since streets can belong to the city directly and need it as their settlement.
        if (!area.city)
            sql += QStringLiteral(" and A.CODE <> :X");
        sql += QStringLiteral(" order by A.CODE");
        db::Statement q(t_.classifier, t_.read, sql);
        q.setParam(QStringLiteral("C"), area.code);
        // Codes ending in 00 pass: for district 69001, 6900100000500 is taken and 6900100000501 is
        // not.
        q.setParam(QStringLiteral("P"), area.code + QStringLiteral("%00"));
        if (!area.city)
            q.setParam(QStringLiteral("X"), area.code + QStringLiteral("00000000"));
        // The rows are read to the end and the cursor closed before the first insert.
        std::vector<Entry> found;
        for (q.execute(); !q.eof(); q.next())
            found.push_back(entryOf(q));
        q.close();
        for (const Entry& e : found)
            if (!byCode_.contains(key(e.code)))
                addSettlement(e);
    }

    // The settlement of a street: the department's, else made from its
    // classifier row; none when the classifier has no row for it.
    const Settlement* settlementOf(const Entry& street)
    {
        // Street 69001000005001200 gives settlement 6900100000500: its first 11 characters and the
        // "current" ending.
        const QString code = street.code.left(11) + QStringLiteral("00");
        auto it = byCode_.constFind(key(code));
        // The pointer leads into byCode_, and a later insert may move the entries. The caller must
        // copy the settlement before it asks for the next one.
        if (it != byCode_.constEnd())
            return &*it;
        // A code the classifier lacks is looked up once; further streets of that settlement are
        // still counted as skipped, but without another query.
        if (unknown_.contains(key(code)))
            return nullptr;
        if (!lookup_)
            lookup_ = std::make_unique<db::Statement>(
                t_.classifier, t_.read,
                QStringLiteral("select first 1 ") + kEntryColumns + QStringLiteral(", A.STATUS from KLADR A where A.CODE = :C"));
        lookup_->setParam(QStringLiteral("C"), code);
        lookup_->executeSingle();
        if (lookup_->eof()) {
            unknown_.insert(key(code));
            return nullptr;
        }
        const Entry e = entryOf(*lookup_);
        lookup_->close();
        addSettlement(e);
        // Looked up again because addSettlement has just put the entry into the hash and returns
        // nothing.
        return &*byCode_.constFind(key(e.code));
    }

    void addStreets(const std::vector<Entry>& streets)
    {
        // The codes the department already holds, in any settlement. It also takes in each street
        // accepted below, so a code repeated in the list is inserted once.
        QSet<QString> have;
        {
            db::Statement q(t_.main, tx_,
                            QStringLiteral("select CODE from NADR where ADMRN_COD = :R and CODE is not null"));
            bindDepartment(q);
            for (q.execute(); !q.eof(); q.next())
                have.insert(key(textOf(q.value(0))));
        }
        // The street is pointed to, as the caller's list does not change during the run. The
        // settlement is copied, because byCode_ may still grow while the list is gathered.
        struct Pending {
            const Entry* street;
            Settlement settlement;
        };
        std::vector<Pending> pending;
        for (const Entry& s : streets) {
            ++counts_.streetsSeen;
            // The settlement is resolved before the check for a known street, so a missing
            // settlement is added even when the street itself is already there.
            const Settlement* p = settlementOf(s);
            if (!p) {
                ++counts_.streetsSkipped;
                continue;
            }
            // A street already held counts as seen but neither as added nor as skipped, so those
            // two numbers need not add up to the seen ones.
            if (have.contains(key(s.code)))
                continue;
            have.insert(key(s.code));
            pending.push_back({&s, *p});
        }
        if (pending.empty())
            return;

        // The keys of all new streets at once from GEN_NADR_ID: first..last.
        const qint64 n = qint64(pending.size());
        // gen_id raises the generator by N and returns the new value, so the block ends at that
        // value: from 100 with three streets it returns 103, and the keys are 101 to 103.
        // Generators stand outside transactions, so a rollback leaves a gap in the keys.
        db::Statement gen(t_.main, tx_,
                          QStringLiteral("select gen_id(GEN_NADR_ID, cast(:N as bigint)) from rdb$database"));
        gen.setParam(QStringLiteral("N"), n);
        gen.executeSingle();
        const qint64 last = gen.eof() ? 0 : gen.value(0).toLongLong();
        // Keys must be positive and fit an int, as they are bound as one below. A missing row
        // gives 0, which also fails here, since there is at least one street.
        if (last - n + 1 <= 0 || last > std::numeric_limits<int>::max())
            throw db::Error(QStringLiteral("Не удалось получить новый ключ записи (GEN_NADR_ID): генератор выдал %1")
                                .arg(last));

        // ADR_COD and UNI take the same key. INFOM_UT and NP_COD carry the settlement's name and
        // number.
        db::Statement ins(t_.main, tx_,
                          QStringLiteral("insert into NADR (ADMRN_COD, ADR_COD, UNI, INFOM_UT, NP_COD, ABR, ADR_NAME, CODE, "
                                         "KLADR_INDEX, GNINMB, UNO, OCATD) values (:R, :UNI, :UNI, :INFOM_UT, :NP_COD, "
                                         ":ABR, :ADR_NAME, :CODE, :KLADR_INDEX, :GNINMB, :UNO, :OCATD)"));
        qint64 uni = last - n + 1;
        for (const Pending& p : pending) {
            const Entry& e = *p.street;
            bindDepartment(ins);
            ins.setParam(QStringLiteral("UNI"), int(uni++));
            ins.setParam(QStringLiteral("INFOM_UT"), p.settlement.name);
            ins.setParam(QStringLiteral("NP_COD"), p.settlement.id);
            // Streets are stored in capitals, with a point after the abbreviation: "ул" becomes
            // "УЛ.". The settlement name above keeps its own letter case.
            ins.setParam(QStringLiteral("ABR"), e.socr.toUpper() + QLatin1Char('.'));
            ins.setParam(QStringLiteral("ADR_NAME"), e.name.toUpper());
            bindClassifierData(ins, e);
            ins.execute();
            ++counts_.streetsAdded;
        }
    }

    const ImportTarget& t_;
    db::Transaction& tx_;
    // Settlements by key(code). Whatever changes a CODE in PUNKT must change this index too, or
    // later streets get the wrong settlement or a second one.
    QHash<QString, Settlement> byCode_;
    QSet<QString> unknown_;
    // Empty until the first settlement is added; then the number the next one takes.
    std::optional<int> nextId_;
    // Prepared at first use, as many runs need neither, and then kept for the rest of the run.
    std::unique_ptr<db::Statement> insertSettlement_, lookup_;
    ImportCounts counts_;
};

} // namespace

bool acceptedFileName(const QString& path)
{
    const QString t = path.trimmed();
    // Both separators are accepted whatever the platform. Without either, both searches give -1
    // and the whole text is taken as the name.
    const int cut = std::max(t.lastIndexOf(QLatin1Char('/')), t.lastIndexOf(QLatin1Char('\\')));
    const QString name = t.mid(cut + 1);
    for (const char* accepted : {"kladr.gdb", "kladr2011.gdb", "Fias2013.gdb"})
        if (name.compare(QLatin1String(accepted), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString attachFailureReason(const db::Error& e)
{
    if (e.hasCode(kWrongOds)) {
        // The two versions are taken from the engine's own text: "found 13.0, support 11.2" gives
        // 13.0 and 11.2. If the text has another form, the message simply leaves them out.
        static const QRegularExpression versions(QStringLiteral("found ([0-9.]+), support ([0-9.]+)"));
        const QRegularExpressionMatch m = versions.match(e.message());
        QString which;
        if (m.hasMatch())
            which = QStringLiteral(" (структура ") + m.captured(1) + QStringLiteral(", этот сервер читает ") +
                    m.captured(2) + QLatin1Char(')');
        return QStringLiteral("Файл базы создан сервером баз данных другой версии") + which +
               QStringLiteral(". Перенесите базу на эту версию (резервная копия прежним сервером и восстановление "
                              "этим) и повторите.");
    }
    return e.message();
}

std::optional<Area> areaOf(const QString& kladrCode)
{
    // 6900100000000 has "000" in the city part and gives district 69001; 6900000100000 has "001"
    // there and gives city 69000001. Fewer than 8 characters cannot show which it is, so there is
    // no result.
    const QString code = kladrCode.trimmed();
    if (code.size() < 8)
        return std::nullopt;
    if (code.mid(5, 3) == QLatin1String("000"))
        return Area{code.left(5), false};
    return Area{code.left(8), true};
}

QString summaryText(const ImportCounts& c)
{
    QString s = QStringLiteral("Добавлено нас. пунктов: %1. Добавлено улиц: %2/%3")
                    .arg(c.settlementsAdded)
                    .arg(c.streetsAdded)
                    .arg(c.streetsSeen);
    if (c.streetsSkipped > 0)
        s += QStringLiteral(". Пропущено улиц, чьих населенных пунктов нет в ФИАС: %1").arg(c.streetsSkipped);
    return s;
}

ImportCounts importArea(const ImportTarget& t, const Area& area, const std::vector<Entry>& streets)
{
    db::WriteUnit unit(t.write);
    Importer importer(t, unit.transaction());
    // The counts reach the caller only after the commit has succeeded. If run() throws, commit()
    // is not reached.
    const ImportCounts counts = importer.run(area, streets);
    unit.commit();
    return counts;
}

} // namespace kladr

// ---------------------------------------------------------------- the window's logic

KladrImportLogic::KladrImportLogic(TDataModule1& dm)
    : dm_(dm), read_(kladr_, db::ReadCommitted | db::RecVersion | db::NoWait | db::ReadOnly),
      streets_(std::make_unique<db::Dataset>(kladr_, read_, QStringLiteral("IBQuery1")))
{
    streets_->setReadOnly(true);
}

KladrImportLogic::~KladrImportLogic()
{
    // An exception must not leave a destructor, so errors on closing are dropped. The dataset is
    // closed before the attachment it reads through.
    try {
        streets_->close();
        kladr_.disconnect();
    } catch (...) {
    }
}

// Goes back to a step and drops what later steps had built: going back to Region keeps the regions
// but clears the areas and the chosen area. The street dataset is closed in each case, and last_
// is not touched.
void KladrImportLogic::reset(KladrStep to)
{
    streets_->close();
    if (to <= KladrStep::Region)
        areas_.clear();
    if (to <= KladrStep::Connect)
        regions_.clear();
    if (to <= KladrStep::Area)
        area_.reset();
    step_ = to;
}

bool KladrImportLogic::connectTo(const QString& path)
{
    if (!kladr::acceptedFileName(path)) {
        ui::messages().plain(kladr::kWrongFile);
        return false;
    }
    // Done only after the name check, so a wrong file name leaves the present attachment and lists
    // as they were.
    reset(KladrStep::Connect);
    try {
        kladr_.disconnect();
    } catch (const db::Error&) {
        // a lost attachment is dropped all the same
    }
    // A copy of the main connection's parameters with only the path and the trigger setting
    // changed.
    db::ConnectParams p = dm_.IBDatabase_main.params();
    p.path = path.trimmed();
    // The classifier is a file from outside: it runs none of its code, so it
    // is attached with its database triggers off and read only through plain
    // tables with nothing that runs as they are read.
    p.noDbTriggers = true;
    kladr_.setParams(p);
    QString forged;
    try {
        kladr_.connect();
        forged = exchange::receivedShapeFault(
            kladr_, exchange::ReceivedShape{{QStringLiteral("REGINA"), QStringLiteral("KLADR"), QStringLiteral("STREET"),
                                             QStringLiteral("ALTNAMES")},
                                            {},
                                            {},
                                            {}});
    } catch (const db::Error& e) {
        ui::messages().spravka(kladr::kCannotAttach + QLatin1Char('\r') + kladr::attachFailureReason(e));
        return false;
    }
    // A non-empty text is the reason to refuse the file. It is detached before the regions are
    // read, and the step stays at Connect.
    if (!forged.isEmpty()) {
        kladr_.disconnect();
        ui::messages().spravka(kladr::kCannotAttach + QLatin1Char('\r') + forged);
        return false;
    }
    try {
        db::Statement q(kladr_, read_, QStringLiteral("select NAME, CODE from REGINA order by CODE"));
        for (q.execute(); !q.eof(); q.next())
            regions_.append({kladr::textOf(q.value(0)), kladr::textOf(q.value(1))});
    } catch (const db::Error&) {
        // Rows read before the error are dropped, so the window does not offer half a list.
        regions_.clear();
        ui::messages().spravka(kladr::kNoRegions);
        return false;
    }
    step_ = KladrStep::Region;
    return true;
}

bool KladrImportLogic::chooseRegion(const QString& code)
{
    // The old areas and streets go even if the new code proves bad; after a failure the step is
    // therefore Region.
    reset(KladrStep::Region);
    const QString region = code.trimmed().left(2);
    if (region.size() < 2) {
        ui::messages().plain(kladr::kBadRegion);
        return false;
    }
    // The region's current districts and its cities of no district (the
    // region's own row is neither).
    const QString sql = QStringLiteral(
        "select A.CODE, A.NAME, A.SOCR from KLADR A where A.CODE starting with :REGION and "
        "(A.CODE like :DISTRICTS or A.CODE like :CITIES) and A.CODE <> :SELF order by A.CODE");
    try {
        db::Statement q(kladr_, read_, sql);
        q.setParam(QStringLiteral("REGION"), region);
        // Each underscore stands for one character. For region 69, 69___00000000 finds district
        // 6900100000000 and 69000___00000 finds city 6900000100000. The region's own 6900000000000
        // fits both patterns, which is why SELF excludes it.
        q.setParam(QStringLiteral("DISTRICTS"), region + QStringLiteral("___00000000"));
        q.setParam(QStringLiteral("CITIES"), region + QStringLiteral("000___00000"));
        q.setParam(QStringLiteral("SELF"), region + QStringLiteral("00000000000"));
        for (q.execute(); !q.eof(); q.next())
            areas_.append({kladr::textOf(q.value(2)) + QLatin1Char(' ') + kladr::textOf(q.value(1)), kladr::textOf(q.value(0))});
    } catch (const db::Error&) {
        areas_.clear();
        ui::messages().plain(kladr::kQueryFailed + sql);
        return false;
    }
    step_ = KladrStep::Area;
    return true;
}

bool KladrImportLogic::chooseArea(const QString& code)
{
    // Does not clear areas_: the window passes a reference to a code held in that list, and it
    // must stay valid here.
    reset(KladrStep::Area);
    const std::optional<kladr::Area> area = kladr::areaOf(code);
    if (!area) {
        ui::messages().plain(kladr::kBadArea);
        return false;
    }
    // A district: every current street of its cities and settlements; a
    // city: the city's and its settlements' current streets.
    const QString sql = QStringLiteral("select ") + kladr::kEntryColumns +
                        QStringLiteral(" from STREET A where A.CODE starting with :AREA and A.CODE like :PATTERN "
                                       "order by A.CODE");
    try {
        streets_->setSelectSql(sql);
        streets_->setParam(QStringLiteral("AREA"), area->code);
        // Both patterns make 17 characters, the length of a street code: 8 + 7 + 2 for a city, 5 +
        // 10 + 2 for a district.
        streets_->setParam(QStringLiteral("PATTERN"),
                           area->code + (area->city ? QStringLiteral("_______00") : QStringLiteral("__________00")));
        streets_->open();
    } catch (const db::Error&) {
        streets_->close();
        ui::messages().plain(kladr::kQueryFailed + sql);
        return false;
    }
    // Set only once the dataset is open, so importStreets can rely on the area and the listed
    // streets belonging together.
    area_ = area;
    step_ = KladrStep::Streets;
    return true;
}

bool KladrImportLogic::importStreets()
{
    if (!area_ || !streets_->isOpen())
        return false;
    try {
        // Reads the dataset to its end, so the loop below covers the whole list and not just the
        // rows fetched so far for the grid.
        streets_->fetchAll();
        std::vector<kladr::Entry> list;
        list.reserve(size_t(streets_->fetchedCount()));
        // The order follows the fields of Entry, which is filled by position below. Status stays
        // empty, as streets do not store one.
        const int cols[] = {streets_->fieldIndex(QStringLiteral("CODE")),   streets_->fieldIndex(QStringLiteral("NAME")),
                            streets_->fieldIndex(QStringLiteral("SOCR")),   streets_->fieldIndex(QStringLiteral("INDEX")),
                            streets_->fieldIndex(QStringLiteral("GNINMB")), streets_->fieldIndex(QStringLiteral("UNO")),
                            streets_->fieldIndex(QStringLiteral("OCATD"))};
        for (int r = 0; r < streets_->fetchedCount(); ++r) {
            auto at = [&](int i) { return kladr::textOf(streets_->valueAt(r, cols[i])); };
            list.push_back({at(0), at(1), at(2), at(3), at(4), at(5), at(6), QString()});
        }
        const kladr::ImportTarget target{dm_.IBDatabase_main, dm_.IBTransaction2, Global.id_raion, kladr_, read_};
        last_ = kladr::importArea(target, *area_, list);
    } catch (const std::exception& e) {
        // Counts of an earlier import must not pass for the result of this one.
        last_.reset();
        ui::messages().error(kladr::kImportFailed + QLatin1Char('\r') + ui::failureText(e));
        return false;
    }
    // An area with no streets still succeeds and may have added settlements, but shows no summary.
    if (last_->hadStreets)
        ui::messages().spravka(kladr::summaryText(*last_));
    return true;
}

QColor KladrImportLogic::captionColour(KladrStep group, KladrStep current)
{
    // Relies on the order of the KladrStep values. With Area current, Connect and Region are navy,
    // Area is green and Streets is grey.
    if (group == current)
        return QColor(0x00, 0x80, 0x00); // green: the step to take
    if (group < current)
        return QColor(0x00, 0x00, 0x80); // navy: done
    return QColor(0x80, 0x80, 0x80);     // grey: not yet open
}

} // namespace objects
