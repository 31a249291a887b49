#pragma once
// Reading the tax service's register files into the staging database.
//
// A file holds a root element whose every child is one record (a HEADER
// child gives the file's time stamp and stores nothing). Files are read as
// a stream, record by record; each record is checked on its own, and a bad
// record is skipped alone with a message naming it. A file that is not
// well-formed XML (truncated, empty, a byte its encoding lacks) is rejected
// whole: its rows are rolled back. One transaction per file.
//
// Entrepreneurs (RIV files) go to IP, legal entities (RUV files) to UL; a
// row changes only for a strictly later record date (DATE_ZAP, DT_ABOUT),
// and its actual addresses (UL_REAL) are replaced by those of the winning
// version.
#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace db {
class Statement;
class Transaction;
} // namespace db

namespace taxreg {

enum class FileKind { None, Entrepreneurs, LegalEntities };

// RIV in the name: entrepreneurs; else RUV: legal entities; else none.
// Letter case counts (the tax service names its files in capitals).
FileKind fileKindOf(const QString& fileName);

// ---------------------------------------------------------------- records

struct RealAddress {
    QString street, streetCode, city, district, settlement, region, index, house, flat, building, okato;
};

// The staging columns a record can fill.
enum class Field : int {
    OGRN, INN, KPP, FAM_RUK, NAME_RUK, OTCH_RUK, FULL_NAME, SOCR_NAME, SOST, ID_SOST, DAT_REG, DATE_ZAP, DT_ABOUT,
    ORGAN_REG, SERIYA_SVIDET, NOMER_SVIDET, VID_DEYAT, OKVAD, STREET, KLADR_STREET, GOROD, REGION, RAION, NASPUNKT,
    INDEKS, DOM, KVART, OKATO, TEL, KODGOROD, FAX, KOD_OPF,
    Count
};
constexpr int kFieldCount = int(Field::Count);
// The column's name ("INN"); the field of a name, or Field::Count.
QLatin1String fieldName(Field f);
Field fieldOf(QStringView column);

// One value with the attribute it came from (for messages); a value never
// read has no attribute.
struct Value {
    QString text;
    const char* attribute = nullptr;
    bool present() const { return attribute != nullptr; }
};

struct RegisterRecord {
    FileKind kind = FileKind::None;
    int number = 0;     // 1-based among the file's records
    qint64 line = 0;    // line of the record's element
    QString element;    // its name
    std::array<Value, kFieldCount> values; // by staging column
    // The further activity codes as read, each followed by "|", as many as
    // OKBAD_O takes (see okbadO()).
    QString okbad;
    QStringList otherCodes;           // further activity codes given one by one, in order
    std::vector<RealAddress> addresses;
    QDateTime dateFns;                // the file's header stamp
    QString problem;                  // the first reason to skip it (empty: sound)

    // Made ahead by StagingWriter::prepare, on any thread: the record's
    // date and its INN's hash.
    struct Bound {
        bool ready = false;
        QDate date;
        QString inn;         // inn()
        quint64 innHash = 0; // WrittenInns::hashOf(inn())
        // The insert's parameters and each address's, as messages made
        // while reading; empty when the record is written the usual way.
        std::vector<unsigned char> insertMessage;
        std::vector<std::vector<unsigned char>> addressMessages;
    } bound;

    const QString& text(Field f) const { return values[size_t(f)].text; }
    bool has(Field f) const { return values[size_t(f)].present(); }
    QString text(const QString& column) const;
    bool has(const QString& column) const;
    QString inn() const { return text(Field::INN).trimmed(); }
    // The name as messages give it: the person's, or the entity's short name
    // (its full name when it has none).
    QString displayName() const;
    // OKBAD_O: each code followed by "|", cut within 1100 characters after a
    // whole code: those of otherCodes when it has any, else okbad.
    QString okbadO() const;
};

// Normalises a header stamp "15.07.2013_10.20.30" to a date and time;
// invalid when it is not one.
QDateTime parseHeaderStamp(const QString& stamp);
// dd.MM.yyyy; invalid for anything else.
QDate parseDate(const QString& text);

// ---------------------------------------------------------------- reading

struct ReadResult {
    bool ok = true;
    qint64 errorLine = 0;
    QString error;
    int records = 0; // records handed to the sink (the header not counted)
    bool stamped = false; // a header with a time stamp was read
    bool failedInside = false; // the database (not the file) failed: error holds the cause
};

// Streams one file; calls sink for every record. The declared encoding is
// honoured (windows-1251 decoded here); a byte the encoding does not have
// stops the file as an encoding error at its line. The record handed to the
// sink is the reader's own: whatever the sink leaves in it (the record
// itself, another one, or what a move left) is written over for the next
// record, its texts keeping their room.
ReadResult readRegisterFile(const QString& path, FileKind kind, const std::function<void(RegisterRecord&)>& sink);

// ---------------------------------------------------------------- storing

enum class StoreOutcome { Added, Changed, Unchanged, Skipped };

// The INNs a run has written into a staging database that held no row of
// IP, UL or UL_REAL when the run began. A set of fixed size (a megabyte,
// however many INNs): it may say "maybe" of an INN never added, never "no"
// of one added. An INN it has not seen has no row yet, so its look-up is
// spared.
class WrittenInns {
public:
    WrittenInns();
    void add(const QString& inn) { add(hashOf(inn)); }
    bool mayHave(const QString& inn) const { return mayHave(hashOf(inn)); }
    // The same by an INN's hash, made ahead.
    static quint64 hashOf(const QString& inn);
    void add(quint64 innHash);
    bool mayHave(quint64 innHash) const;

private:
    quint64* words() { return bits_.data() + offset_; }
    const quint64* words() const { return bits_.data() + offset_; }
    std::vector<quint64> bits_;
    size_t offset_ = 0; // where the blocks start
};

// Stores records into the staging tables through statements prepared once
// on the given transaction.
class StagingWriter {
public:
    // fresh: the INNs written so far into a staging database empty at the
    // run's start (the writer adds its own); null: every INN is looked up.
    StagingWriter(db::Database& db, db::Transaction& tr, WrittenInns* fresh = nullptr);
    ~StagingWriter();
    StagingWriter(const StagingWriter&) = delete;
    StagingWriter& operator=(const StagingWriter&) = delete;

    // Checks the record (INN, dates, column widths) and stores it. A record
    // that is skipped gets its reason in `problem`; log lines go to `log`.
    StoreOutcome store(RegisterRecord& r, const QString& fileName,
                       const std::function<void(const QString&)>& log = {});

    // Checks the record and makes its values ready to bind (`problem` and
    // `bound`); in a run into an empty staging, its insert messages too.
    // Touches no statement: may run on another thread while this writer
    // stores other records.
    void prepare(RegisterRecord& r) const;

    // Reads the stored rows of the records' INNs in a few exchanges, so that
    // storing these records needs no look-up of its own.
    void readAhead(const std::vector<RegisterRecord>& records);
    // How many of the records, read ahead, storing would write (add or
    // change); a sound record whose row was not read ahead counts as one.
    int writesAmong(const std::vector<RegisterRecord>& records) const;

    // The reason a record is not stored, or empty when it is sound.
    QString check(const RegisterRecord& r) const;
    // Rows added to the table of the kind so far.
    qint64 inserted(FileKind kind) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The message of a skipped record: file, record number, line, INN (or
// OGRN), name and reason.
QString skippedRecordText(const QString& fileName, const RegisterRecord& r);

// ---------------------------------------------------------------- the run

// Counters a window reads while a run goes on (from another thread).
struct ImportProgress {
    std::atomic<int> files{0};
    std::atomic<int> records{0};
    std::atomic<int> added{0};
    std::atomic<int> changed{0};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> running{false};
    std::atomic<bool> lastKindUl{false}; // the file under way is of legal entities

    void setCurrentFile(const QString& name);
    QString currentFile() const;
    // "новых(a) изменено(c)", "измененных(" for legal entities.
    QString statusText() const;

private:
    mutable QMutex mutex_;
    QString currentFile_;
};

struct RejectedFile {
    QString file;
    qint64 line = 0;
    QString reason;
};

struct FileWithSkips {
    QString file;
    int imported = 0;
    int skipped = 0;
};

struct ImportSummary {
    qint64 elapsedMs = 0;
    int files = 0;
    int records = 0;
    int added = 0;
    int changed = 0;
    std::vector<RejectedFile> rejected;
    std::vector<FileWithSkips> withSkips;
};

// What becomes of the window's filter indexes (staging filterIndexes) of a
// table while a run writes into it.
enum class FilterIndexes {
    // Switched off for a large delivery (largeDelivery), else kept up. Into
    // a table with rows, only once the run meets its first record to write
    // there, and only when the share of the records looked up so far that
    // are written still makes it a large one: a run that writes nothing
    // rebuilds nothing.
    BySize,
    Suspend, // switched off whenever the run has files for the table
    Keep,    // kept up row by row
};

// Whether files of `bytes` bytes for a table of `rows` rows are a large
// delivery: about as many records as the table has rows, or more, and at
// least some ten thousand. Rebuilding an index once at the end costs less
// then than keeping it up for every row added.
bool largeDelivery(qint64 bytes, qint64 rows);

// Imports every *.xml file of the folder (by name order) into the staging
// database, opening its own attachment. Stops before the next file when
// stopRequested is set; the file under way finishes and commits whole.
// The filter indexes switched off for the run are switched on (rebuilt) at
// its end however it ends; when switching off fails the run keeps them up,
// and one left off is switched on by the next upgradeStaging. Both are
// logged, not shown. The database's write mode is left as it is (see
// stagingFirstAttachment).
ImportSummary importFolder(const db::ConnectParams& staging, const QString& folder, ImportProgress& progress,
                           FilterIndexes filterIndexes = FilterIndexes::BySize);

// Elapsed time as hh:mm:ss.
QString elapsedText(qint64 ms);
// The text of the final message box ("Внимание").
QString finalMessage(const ImportSummary& s);
// The closing log line "-[Импорт] Обработано файлов …".
QString summaryLogLine(const ImportSummary& s, const QString& status);

} // namespace taxreg
