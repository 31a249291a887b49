#pragma once
// Reads a change set as a stream: its head (version, sender, export time)
// and then one item at a time, so that memory does not grow with the file.
// Anything that is not well-formed, or an item of another shape than the
// format gives, raises MalformedChangeSet.
#include "platform/thread/handover.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fusion {

class MalformedChangeSet : public std::runtime_error {
public:
    explicit MalformedChangeSet(const QString& why) : std::runtime_error(why.toStdString()), why_(why) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

struct ChangeSetHead {
    bool hasVersion = false;
    QString version;     // "ver"
    int sender = 0;      // "sender", 0 when the writer gave none
    QDateTime exported;  // "exported", invalid when the writer gave none
};

// One column of an item: a text, or null (an empty element marked null="1").
// A column the writer left out is not in the item at all.
struct ItemField {
    QString name; // upper-cased
    QString text;
    bool isNull = false;
    // A value read typed from a database rather than a file: taken as it is,
    // without the text (a null one has isNull set).
    std::optional<QVariant> typed{};
};

struct ExchangeItem {
    QString table; // upper-cased
    std::vector<ItemField> fields;
    const ItemField* field(const QString& name) const;
};

class ChangeSetReader {
public:
    // Opens the file and reads the head (everything before the first item).
    explicit ChangeSetReader(const QString& path);
    const ChangeSetHead& head() const { return head_; }
    // The next item; false at the end of the document.
    bool next(ExchangeItem& item);

private:
    [[noreturn]] void fail(const QString& why) const;
    // The parser's failure named in Russian, with its place; the parser's
    // own text goes to the log.
    QString readFault() const;
    bool nextElement(); // the next start element among the root's children; false at the root's end
    QFile file_;
    QXmlStreamReader xml_;
    ChangeSetHead head_;
    bool pendingItem_ = false;
    bool ended_ = false;
};

// The same reader parsing on a thread of its own, a few chunks of items ahead
// of the caller, so that reading the file and writing the database overlap.
// The head is read before the constructor returns (a malformed head throws
// there); a fault further on is thrown by next() once the items before it
// have been handed out. Leaving early stops the thread.
class PrefetchingChangeSetReader {
public:
    static constexpr std::size_t kChunk = 256;
    static constexpr std::size_t kChunksAhead = 4;

    // Each item goes through prepare (if any) on the parsing thread before
    // it is handed out; prepare must not throw.
    using Prepare = std::function<void(ExchangeItem&)>;
    explicit PrefetchingChangeSetReader(const QString& path, Prepare prepare = {});
    ~PrefetchingChangeSetReader();
    PrefetchingChangeSetReader(const PrefetchingChangeSetReader&) = delete;
    PrefetchingChangeSetReader& operator=(const PrefetchingChangeSetReader&) = delete;

    const ChangeSetHead& head() const { return reader_.head(); }
    // The next item, exchanged for what item held (taken back to the parsing
    // thread to be freed there).
    bool next(ExchangeItem& item);

private:
    void parse();

    ChangeSetReader reader_;
    Prepare prepare_;
    // Chunks handed back hold what the caller gave back in exchange for
    // their items: freed on the parsing thread, which made them.
    threads::HandOver<std::vector<ExchangeItem>> queue_{kChunksAhead};
    std::vector<ExchangeItem> current_;
    std::size_t at_ = 0;
    std::thread thread_;
};

} // namespace fusion
