// The register import end to end on files shaped like the tax service's
// deliveries, for both kinds (entrepreneurs and legal entities): windows-1251,
// most records with 2 to 190 further activity codes, an actual address with
// region, district, settlement and street, one to three registration entries
// with certificates, and one record in fifty a later version of an earlier
// one. The files are generated here from a fixed seed.
//
// Each round imports, into a fresh staging database, a first file of
// KESTOR_BENCH_IMPORT_RECORDS records (40,000 unless set) and then a second
// delivery of the same records in which one in fifty has a later version.
// It reports records per second (wall and processor time) of both imports,
// the peak resident memory of the process (VmHWM) after each, and beside
// them the floor: the rate at which the same rows (each record's row and its
// address) are inserted here through prepared statements alone, with values
// made ahead, in one transaction, with the same filter indexes switched off
// and rebuilt at the end as the first import does. The row counts kept by
// the triggers are checked against the tables after each import.
// KESTOR_BENCH_IMPORT_ROUNDS sets the number of rounds (3 unless set); the
// best and the middle rates are reported.
#include "bench/runstats.h"
#include "organisations/registerimport.h"
#include "organisations/staging.h"
#include "platform/db/statement.h"
#include "platform/db/suspendedindexes.h"
#include "platform/settings/paths.h"
#include "platform/text/codepage.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <random>
#include <vector>

namespace {

using taxreg::FileKind;

int envInt(const char* name, int fallback)
{
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

int recordCount() { return envInt("KESTOR_BENCH_IMPORT_RECORDS", 40000); }
int roundCount() { return envInt("KESTOR_BENCH_IMPORT_ROUNDS", 3); }

// ---------------------------------------------------------------- the files

constexpr quint64 kSeed = 2026057;
constexpr int kLaterEvery = 50;

QString checkDigit(const QString& s, std::initializer_list<int> weights)
{
    int sum = 0, i = 0;
    for (int w : weights)
        sum += w * s.at(i++).digitValue();
    return QString::number(sum % 11 % 10);
}

// An INN of its own for each identity, in no order (as a delivery lists
// them): the identity scrambled by a multiplier prime to the powers of ten.
QString innOf(FileKind kind, int identity)
{
    const quint64 scrambled = quint64(identity) * 2654435761ull;
    if (kind == FileKind::LegalEntities) {
        QString s = QStringLiteral("77%1").arg(scrambled % 10000000ull, 7, 10, QLatin1Char('0'));
        return s + checkDigit(s, {2, 4, 10, 3, 5, 9, 4, 6, 8});
    }
    QString s = QStringLiteral("77%1").arg(scrambled % 100000000ull, 8, 10, QLatin1Char('0'));
    s += checkDigit(s, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
    return s + checkDigit(s, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
}

const QStringList kSurnames = {
    QStringLiteral("Иванов"),   QStringLiteral("Петров"),    QStringLiteral("Сидоров"),  QStringLiteral("Кузнецов"),
    QStringLiteral("Смирнов"),  QStringLiteral("Попов"),     QStringLiteral("Васильев"), QStringLiteral("Соколов"),
    QStringLiteral("Михайлов"), QStringLiteral("Новиков"),   QStringLiteral("Фёдоров"),  QStringLiteral("Морозов"),
    QStringLiteral("Волков"),   QStringLiteral("Алексеев"),  QStringLiteral("Лебедев"),  QStringLiteral("Семёнов"),
};
const QStringList kNames = {
    QStringLiteral("Александр"), QStringLiteral("Сергей"), QStringLiteral("Дмитрий"), QStringLiteral("Андрей"),
    QStringLiteral("Алексей"),   QStringLiteral("Максим"), QStringLiteral("Евгений"), QStringLiteral("Иван"),
};
const QStringList kPatronymics = {
    QStringLiteral("Александрович"), QStringLiteral("Сергеевич"), QStringLiteral("Дмитриевич"),
    QStringLiteral("Андреевич"),     QStringLiteral("Иванович"),  QStringLiteral("Петрович"),
};
const QStringList kRegions = {
    QStringLiteral("Московская"), QStringLiteral("Тверская"),  QStringLiteral("Калужская"),
    QStringLiteral("Тульская"),   QStringLiteral("Рязанская"), QStringLiteral("Владимирская"),
};
const QStringList kDistricts = {
    QStringLiteral("Одинцовский"), QStringLiteral("Раменский"), QStringLiteral("Истринский"),
    QStringLiteral("Клинский"),    QStringLiteral("Дмитровский"), QStringLiteral("Можайский"),
};
const QStringList kSettlements = {
    QStringLiteral("Кубинка"), QStringLiteral("Голицыно"), QStringLiteral("Малаховка"), QStringLiteral("Снегири"),
    QStringLiteral("Решетниково"), QStringLiteral("Икша"), QStringLiteral("Уваровка"), QStringLiteral("Быково"),
};
const QStringList kStreets = {
    QStringLiteral("Ленина"),      QStringLiteral("Советская"), QStringLiteral("Молодёжная"), QStringLiteral("Садовая"),
    QStringLiteral("Центральная"), QStringLiteral("Школьная"),  QStringLiteral("Лесная"),     QStringLiteral("Набережная"),
};
const QStringList kWords = {
    QStringLiteral("Альфа"), QStringLiteral("Вектор"), QStringLiteral("Гранит"), QStringLiteral("Меридиан"),
    QStringLiteral("Прогресс"), QStringLiteral("Северный ветер"), QStringLiteral("Стройинвест"), QStringLiteral("Техносервис"),
};
const QStringList kActivities = {
    QStringLiteral("Торговля розничная преимущественно пищевыми продуктами, включая напитки, и табачными изделиями в "
                   "неспециализированных магазинах"),
    QStringLiteral("Деятельность автомобильного грузового транспорта"),
    QStringLiteral("Строительство жилых и нежилых зданий"),
    QStringLiteral("Деятельность ресторанов и услуги по доставке продуктов питания"),
};

// A text with its markup characters as XML writes them.
QString escaped(QString s)
{
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return s;
}

QString date(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// One record of the file: who it is (identity, which fixes its INN and its
// data) and its version (each later version adds a registration entry dated
// after all earlier ones, and changes its status).
QString recordXml(FileKind kind, int identity, int version)
{
    std::mt19937_64 rng(kSeed * 1000003ull + quint64(identity) * 2 + (kind == FileKind::LegalEntities ? 1 : 0));
    auto pick = [&](const QStringList& l) { return l.at(int(rng() % quint64(l.size()))); };
    auto num = [&](int lo, int hi) { return lo + int(rng() % quint64(hi - lo + 1)); };
    const QString inn = innOf(kind, identity);
    const bool ip = kind == FileKind::Entrepreneurs;
    const QDate start = QDate(1995, 1, 1).addDays(num(0, 9000));
    // Registration entries: one to three, then one per later version.
    std::vector<QDate> entries{start};
    const int base = num(1, 3);
    for (int i = 1; i < base + version; ++i)
        entries.push_back(entries.back().addDays(i < base ? num(30, 900) : num(400, 700)));
    // Further activity codes: most records 2 to 190, skewed to the fewer.
    int further = 0;
    if (num(1, 10) > 1) {
        const double u = double(rng() % 1000000) / 1e6;
        further = 2 + int(188 * std::pow(u, 16));
    }
    const QString main = QStringLiteral("%1.%2").arg(num(1, 99), 2, 10, QLatin1Char('0')).arg(num(10, 99));
    const QString status = version > 0 ? QStringLiteral("Изменены сведения") : QStringLiteral("Действующий");
    const QString organ = QStringLiteral("Межрайонная инспекция Федеральной налоговой службы № %1 по Московской области")
                              .arg(num(1, 50));
    QString x;
    x.reserve(4096);
    if (ip) {
        x += QStringLiteral("<IP OGRNIP=\"3045%1\" INN=\"%2\" KODVIDIP=\"1\" NAMEVIDIP=\"Индивидуальный "
                            "предприниматель\" DTOGRNIP=\"%3\">\n")
                 .arg(50000000000ll + identity)
                 .arg(inn, date(start));
        x += QStringLiteral(" <FL FAM_FL=\"%1\" NAME_FL=\"%2\" OTCH_FL=\"%3\" DTSTART=\"%4\" POL=\"%5\"/>\n")
                 .arg(pick(kSurnames), pick(kNames), pick(kPatronymics), date(start))
                 .arg(num(1, 2));
        x += QStringLiteral(" <GRAJD KODGRAJD=\"1\" NAME_GRAJD=\"Гражданин Российской Федерации\"/>\n");
        x += QStringLiteral(" <REGORG NAME=\"%1\" KOD_NO=\"50%2\"/>\n").arg(organ).arg(num(10, 99));
        x += QStringLiteral(" <STATUS NAME=\"%1\" ID=\"%2\"/>\n").arg(status).arg(version > 0 ? 201 : 101);
    } else {
        const QString name = pick(kWords);
        x += QStringLiteral("<UL OGRN=\"1025%1\" INN=\"%2\" KPP=\"50%3\" DTREG=\"%4\">\n")
                 .arg(500000000ll + identity)
                 .arg(inn)
                 .arg(num(1000000, 9999999))
                 .arg(date(start));
        x += QStringLiteral(" <UL_NAME NAMEP=\"%1\" NAMES=\"%2\"/>\n")
                 .arg(escaped(QStringLiteral("Общество с ограниченной ответственностью \"%1\"").arg(name)),
                      escaped(QStringLiteral("ООО \"%1\"").arg(name)));
        x += QStringLiteral(" <UL_ADDRESS><ADDRESS INDEKS=\"14%1\" DOM=\"%2\" KVART=\"%3\" OKATO=\"46%4\">"
                            "<REGION TYPE=\"обл\" NAME=\"%5\"/><RAION TYPE=\"р-н\" NAME=\"%6\"/>"
                            "<NASPUNKT TYPE=\"п\" NAME=\"%7\"/><STREET TYPE=\"ул\" NAME=\"%8\" KOD_ST=\"5000%9\"/>"
                            "</ADDRESS></UL_ADDRESS>\n")
                 .arg(num(1000, 9999))
                 .arg(num(1, 120))
                 .arg(num(1, 300))
                 .arg(num(100000000, 999999999))
                 .arg(pick(kRegions), pick(kDistricts), pick(kSettlements), pick(kStreets))
                 .arg(num(1000000000, 1999999999));
        x += QStringLiteral(" <UL_START DTREG=\"%1\"/>\n").arg(date(start));
        x += QStringLiteral(" <STATUS NAME=\"%1\" ID=\"%2\"/>\n").arg(status).arg(version > 0 ? 201 : 101);
        x += QStringLiteral(" <ORGAN_MNS NAME=\"%1\" KOD_NO=\"50%2\"/>\n").arg(organ).arg(num(10, 99));
        x += QStringLiteral(" <CONTACT TELEFON=\"%1-%2\" KODGOROD=\"495\"/>\n").arg(num(100, 999)).arg(num(1000, 9999));
        x += QStringLiteral(" <OPF KOD_OPF=\"12300\" NAME=\"Общества с ограниченной ответственностью\"/>\n");
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString reg = date(entries[i]);
        const QString certificate = QStringLiteral("<SVSV SER_SV=\"50\" NUM_SV=\"%1\" DTSV=\"%2\"/>")
                                        .arg(num(100000000, 999999999))
                                        .arg(reg);
        const QString what = i == 0 ? QStringLiteral("Государственная регистрация при создании")
                                    : QStringLiteral("Внесение изменений в сведения, содержащиеся в реестре");
        if (ip)
            x += QStringLiteral(" <REGEGRIP IDZAP=\"4%1\" DTREG=\"%2\"><VIDREG ID=\"%3\" NAME=\"%4\"/>%5"
                                "<SOSTZAP ID=\"1\" NAME=\"Действительна\"/></REGEGRIP>\n")
                     .arg(qint64(identity) * 10 + qint64(i))
                     .arg(reg)
                     .arg(i == 0 ? 110 : 210)
                     .arg(what, certificate);
        else
            x += QStringLiteral(" <REGEGRUL IDZAP=\"2%1\" DTREG=\"%2\"><VIDREG ID=\"%3\" NAME=\"%4\"/>%5</REGEGRUL>\n")
                     .arg(qint64(identity) * 10 + qint64(i))
                     .arg(reg)
                     .arg(i == 0 ? 11201 : 12401)
                     .arg(what, certificate);
    }
    x += QStringLiteral(" <OKVED MAIN=\"1\" KOD_OKVED=\"%1\" NAME=\"%2\"/>\n").arg(main, pick(kActivities));
    for (int i = 0; i < further; ++i)
        x += QStringLiteral(" <OKVED MAIN=\"0\" KOD_OKVED=\"%1.%2.%3\"/>\n")
                 .arg(num(1, 99), 2, 10, QLatin1Char('0'))
                 .arg(num(10, 99))
                 .arg(num(1, 9));
    x += QStringLiteral(" <ADDRESS_REAL><REGION TYPE=\"обл\" NAME=\"%1\"/><RAION TYPE=\"р-н\" NAME=\"%2\"/>"
                        "<NASPUNKT TYPE=\"д\" NAME=\"%3\"/><STREET TYPE=\"ул\" NAME=\"%4\" KOD_ST=\"5000%5\" "
                        "INDEKS=\"14%6\" DOM=\"%7\" KORP=\"%8\" KVART=\"%9\" OKATO=\"46000000000\"/></ADDRESS_REAL>\n")
             .arg(pick(kRegions), pick(kDistricts), pick(kSettlements), pick(kStreets))
             .arg(num(1000000000, 1999999999))
             .arg(num(1000, 9999))
             .arg(num(1, 120))
             .arg(num(1, 3))
             .arg(num(1, 300));
    x += ip ? QStringLiteral("</IP>\n") : QStringLiteral("</UL>\n");
    return x;
}

// Who the record at a place of a file is. In the first delivery the record
// at every fiftieth place is a later version of the one 25 places before;
// the second delivery repeats the first with one record in fifty (a
// different place) a version later still.
struct Place {
    int identity = 0;
    int version = 0;
};
Place placeOf(int i, int delivery)
{
    Place p{i, 0};
    if (i % kLaterEvery == kLaterEvery - 1)
        p = {i - 25, 1};
    if (delivery == 2 && i % kLaterEvery == 10)
        ++p.version;
    return p;
}

// Rows each delivery leaves written: the first adds one per identity and
// changes one per later version; the second changes one in fifty.
int distinctRows(int records) { return records - records / kLaterEvery; }
int secondChanges(int records) { return (records + kLaterEvery - 1 - 10) / kLaterEvery; }

void writeFile(const QString& path, FileKind kind, int records, int delivery)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const bool ip = kind == FileKind::Entrepreneurs;
    f.write(QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<") + (ip ? "EGRIP" : "EGRUL") +
            ">\n<HEADER TIMESTAMP=\"" + (delivery == 1 ? "15.07.2013_10.20.30" : "15.08.2013_10.20.30") + "\"/>\n");
    QByteArray buf;
    for (int i = 0; i < records; ++i) {
        const Place p = placeOf(i, delivery);
        buf += rutext::toWindows1251(recordXml(kind, p.identity, p.version), '?');
        if (buf.size() > (1 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    buf += ip ? "</EGRIP>\n" : "</EGRUL>\n";
    f.write(buf);
}

// ---------------------------------------------------------------- measures

long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

qint64 scalar(const db::ConnectParams& p, const QString& sql)
{
    db::Database d(p);
    d.connect();
    qint64 v = 0;
    db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& tr) {
        db::Statement s(d, tr, sql);
        s.execute();
        v = s.value(0).toLongLong();
    });
    d.disconnect();
    return v;
}

db::ConnectParams newStaging(const QString& folder)
{
    db::ConnectParams p;
    p.path = folder + QStringLiteral("/XML.GDB");
    schema::createStagingDatabase(p);
    db::Database d(p);
    d.connect();
    taxreg::upgradeStaging(d, {});
    d.disconnect();
    return p;
}

struct Rate {
    double wall = 0, cpu = 0; // records per second of elapsed and of processor time
};

// ---------------------------------------------------------------- the floor

// An insert of every column of the table but COD (which the import never
// fills), each text sent as windows-1251 bytes (all the staging tables'
// texts are of that code page), and its message layout.
struct Insert {
    QStringList columns;
    std::unique_ptr<db::Statement> statement;
    db::InputMessage layout;
    std::vector<bool> text;
};

Insert prepareInsert(db::Database& d, db::Transaction& t, const QString& table)
{
    Insert in;
    QStringList params;
    {
        db::Statement probe(d, t, QStringLiteral("select first 0 * from ") + table);
        for (const db::Column& c : probe.columns()) {
            const QString name = c.name.toUpper();
            if (name == QLatin1String("COD"))
                continue;
            const bool text = c.type == db::FieldType::Text;
            params << (text ? QStringLiteral("cast(:P%1 as varchar(%2) character set octets)").arg(in.columns.size()).arg(c.length)
                            : QStringLiteral(":P%1").arg(in.columns.size()));
            in.columns << name;
            in.text.push_back(text);
        }
    }
    in.statement = std::make_unique<db::Statement>(d, t,
                                                   QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                                                       in.columns.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                                                       params.join(QLatin1Char(',')) + QLatin1Char(')'));
    in.layout = in.statement->inputMessage();
    return in;
}

// A message of the insert from the values (texts as windows-1251 bytes).
std::vector<unsigned char> messageOf(const Insert& in, const std::vector<QVariant>& values)
{
    std::vector<QVariant> v(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        v[i] = in.text[i] && values[i].typeId() == QMetaType::QString
                   ? QVariant(rutext::toWindows1251(values[i].toString(), '?'))
                   : values[i];
    std::vector<unsigned char> out;
    if (!in.layout.fill(v, out))
        throw std::runtime_error("a value does not fit the insert");
    return out;
}

QVariant textOrNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// The row of the record's table, by column, as the import stores it.
std::vector<QVariant> tableRow(const taxreg::RegisterRecord& r, const QStringList& columns)
{
    std::vector<QVariant> row;
    for (const QString& c : columns) {
        if (c == QLatin1String("DATE_FNS")) {
            row.push_back(r.dateFns.isValid() ? QVariant(r.dateFns) : QVariant());
        } else if (c == QLatin1String("OKBAD_O")) {
            row.push_back(textOrNull(r.okbadO()));
        } else if (c == QLatin1String("DAT_REG") || c == QLatin1String("DATE_ZAP") || c == QLatin1String("DT_ABOUT")) {
            const QDate d = taxreg::parseDate(r.text(c));
            row.push_back(d.isValid() ? QVariant(d) : QVariant());
        } else {
            row.push_back(textOrNull(r.text(c)));
        }
    }
    return row;
}

std::vector<QVariant> addressRow(const QString& inn, const taxreg::RealAddress& a, const QStringList& columns)
{
    const std::map<QString, const QString*> byColumn = {
        {QStringLiteral("INN"), &inn},           {QStringLiteral("STREET"), &a.street},
        {QStringLiteral("KLADR_STREET"), &a.streetCode}, {QStringLiteral("GOROD"), &a.city},
        {QStringLiteral("RAION"), &a.district},  {QStringLiteral("NASPUNKT"), &a.settlement},
        {QStringLiteral("REGION"), &a.region},   {QStringLiteral("INDEKS"), &a.index},
        {QStringLiteral("DOM"), &a.house},       {QStringLiteral("KVART"), &a.flat},
        {QStringLiteral("OKATO"), &a.okato},     {QStringLiteral("KORP"), &a.building},
    };
    std::vector<QVariant> row;
    for (const QString& c : columns)
        row.push_back(textOrNull(*byColumn.at(c)));
    return row;
}

// Every record's row and addresses of the file inserted into a fresh staging
// database through two prepared inserts, their messages made ahead (a
// chunk at a time, untimed), in one transaction; the filter indexes and
// counting triggers switched off before and on (rebuilt) after, timed.
Rate floorRate(const QString& folder, const QString& file, FileKind kind)
{
    const db::ConnectParams p = newStaging(folder);
    db::Database d(p);
    d.connect();
    const QString table = kind == FileKind::Entrepreneurs ? QStringLiteral("IP") : QStringLiteral("UL");
    double wall = 0, cpu = 0;
    int records = 0;
    QElapsedTimer clock;
    double cpuStart = cpuSeconds();
    clock.start();
    auto indexes = std::make_unique<db::SuspendedIndexes>(d, taxreg::filterIndexes(table));
    auto triggers = std::make_unique<db::SuspendedTriggers>(d, taxreg::insertCountingTriggers(table));
    {
    db::Transaction t(d, db::ReadCommitted | db::RecVersion | db::NoWait);
    t.start();
    Insert row = prepareInsert(d, t, table);
    Insert address = prepareInsert(d, t, QStringLiteral("UL_REAL"));
    std::vector<std::vector<unsigned char>> rows, addresses;
    auto flush = [&] {
        double c0 = cpuSeconds();
        QElapsedTimer w;
        w.start();
        for (const auto& m : rows)
            row.statement->execute(m);
        for (const auto& m : addresses)
            address.statement->execute(m);
        wall += double(w.nsecsElapsed()) / 1e9;
        cpu += cpuSeconds() - c0;
        rows.clear();
        addresses.clear();
    };
    wall += double(clock.nsecsElapsed()) / 1e9;
    cpu += cpuSeconds() - cpuStart;
    taxreg::readRegisterFile(file, kind, [&](taxreg::RegisterRecord& r) {
        ++records;
        rows.push_back(messageOf(row, tableRow(r, row.columns)));
        for (const taxreg::RealAddress& a : r.addresses)
            addresses.push_back(messageOf(address, addressRow(r.inn(), a, address.columns)));
        if (rows.size() >= 2000)
            flush();
    });
    flush();
    cpuStart = cpuSeconds();
    clock.restart();
    t.commit();
    }
    const bool restored = triggers->restore() && indexes->restore();
    wall += double(clock.nsecsElapsed()) / 1e9;
    cpu += cpuSeconds() - cpuStart;
    triggers.reset();
    indexes.reset();
    d.disconnect();
    QFile::remove(p.path);
    if (!restored)
        throw std::runtime_error("the floor's indexes or triggers were not switched on again");
    return {wall > 0 ? records / wall : 0, cpu > 0 ? records / cpu : 0};
}

// ---------------------------------------------------------------- the run

void importDeliveries(benchmark::State& state, FileKind kind)
{
    const int records = recordCount();
    const bool ip = kind == FileKind::Entrepreneurs;
    const QString table = ip ? QStringLiteral("IP") : QStringLiteral("UL");
    const QString fileName = ip ? QStringLiteral("RIV_BENCH.xml") : QStringLiteral("RUV_BENCH.xml");
    std::vector<double> firstWall, firstCpu, againWall, againCpu, floorWall, floorCpu;
    long peakFirst = 0, peakAgain = 0; // of the first round: later ones add what the heap keeps of earlier runs
    bool countsMatch = true, writesMatch = true;
    double fileMb = 0, readSeconds = 0;
    for (auto _ : state) {
        for (int round = 0; round < roundCount(); ++round) {
            QTemporaryDir dir;
            paths::setDataRoot(dir.path());
            const QString import = dir.path() + QStringLiteral("/GPN/Import");
            QDir().mkpath(import);
            const QString file = import + QLatin1Char('/') + fileName;
            writeFile(file, kind, records, 1);
            fileMb = double(QFileInfo(file).size()) / (1 << 20);
            if (round == 0) {
                // The reader alone over the first delivery.
                QElapsedTimer w;
                w.start();
                taxreg::readRegisterFile(file, kind, [](taxreg::RegisterRecord&) {});
                readSeconds = double(w.nsecsElapsed()) / 1e9;
            }
            const db::ConnectParams p = newStaging(dir.path());
            auto counted = [&] {
                return scalar(p, QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = '") + table +
                                     QLatin1Char('\'')) == scalar(p, QStringLiteral("select count(*) from ") + table);
            };

            taxreg::ImportProgress progress;
            double cpu = cpuSeconds();
            const taxreg::ImportSummary first = taxreg::importFolder(p, import, progress);
            cpu = cpuSeconds() - cpu;
            if (round == 0)
                peakFirst = peakKb();
            firstWall.push_back(first.elapsedMs > 0 ? records * 1000.0 / double(first.elapsedMs) : 0);
            firstCpu.push_back(cpu > 0 ? records / cpu : 0);
            countsMatch = countsMatch && counted();
            writesMatch = writesMatch && first.added == distinctRows(records) &&
                          first.changed == records / kLaterEvery && first.rejected.empty() &&
                          scalar(p, QStringLiteral("select count(*) from ") + table) == distinctRows(records);

            writeFile(file, kind, records, 2);
            cpu = cpuSeconds();
            const taxreg::ImportSummary again = taxreg::importFolder(p, import, progress);
            cpu = cpuSeconds() - cpu;
            if (round == 0)
                peakAgain = peakKb();
            againWall.push_back(again.elapsedMs > 0 ? records * 1000.0 / double(again.elapsedMs) : 0);
            againCpu.push_back(cpu > 0 ? records / cpu : 0);
            countsMatch = countsMatch && counted();
            writesMatch = writesMatch && again.added == 0 && again.changed == secondChanges(records) &&
                          again.rejected.empty();
            QFile::remove(p.path);

            writeFile(file, kind, records, 1);
            const Rate floor = floorRate(dir.path(), file, kind);
            floorWall.push_back(floor.wall);
            floorCpu.push_back(floor.cpu);
            paths::setDataRoot({});
        }
    }
    const benchstats::Spread first = benchstats::spread(firstWall), again = benchstats::spread(againWall),
                             floor = benchstats::spread(floorWall);
    state.counters["records"] = records;
    state.counters["file_mb"] = fileMb;
    state.counters["read_alone_records_per_s"] = readSeconds > 0 ? records / readSeconds : 0;
    state.counters["first_records_per_s"] = first.best;
    state.counters["first_records_per_s_median"] = first.median;
    state.counters["again_records_per_s"] = again.best;
    state.counters["again_records_per_s_median"] = again.median;
    state.counters["first_records_per_cpu_s"] = benchstats::spread(firstCpu).best;
    state.counters["again_records_per_cpu_s"] = benchstats::spread(againCpu).best;
    state.counters["floor_records_per_s"] = floor.best;
    state.counters["floor_records_per_s_median"] = floor.median;
    state.counters["floor_records_per_cpu_s"] = benchstats::spread(floorCpu).best;
    state.counters["first_to_floor"] = floor.best > 0 ? first.best / floor.best : 0;
    state.counters["again_to_floor"] = floor.best > 0 ? again.best / floor.best : 0;
    state.counters["peak_kb_after_first"] = double(peakFirst);
    state.counters["peak_kb_after_again"] = double(peakAgain);
    state.counters["counts_match"] = countsMatch ? 1 : 0;
    state.counters["writes_match"] = writesMatch ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_Import/entrepreneurs", importDeliveries, FileKind::Entrepreneurs)
        ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Import/legal_entities", importDeliveries, FileKind::LegalEntities)
        ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
