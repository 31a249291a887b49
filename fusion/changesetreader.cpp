/*
 * Pulls items out of an XML change set one at a time, in two layers. ChangeSetReader checks the
 * file's shape, reads the head in its constructor and stops on the first item, which next() then
 * parses; a flag records that this start tag is already taken. PrefetchingChangeSetReader runs
 * that parser on its own thread and passes chunks of items through a queue to the caller's next().
 * Faults in the document end as MalformedChangeSet, and one met on the thread travels through the
 * queue to the caller.
 */
#include "fusion/changesetreader.h"

#include "platform/exchange/xmlguard.h"

#include <QDebug>

namespace fusion {

namespace {

// Room for what later writers may add around the items.
const exchange::XmlLimits kChangeSetShape{32, 8, 4096};

} // namespace

// Matches the exact case, so callers pass upper-cased names. Null means the column was left out,
// unlike a field with isNull set; the pointer holds only until fields changes.
const ItemField* ExchangeItem::field(const QString& name) const
{
    for (const ItemField& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

ChangeSetReader::ChangeSetReader(const QString& path) : file_(path)
{
    // No writer of change sets declares a document type, nests deeper than
    // an item's fields or gives an element more than a mark or two.
    const QString shape = exchange::xmlFileShapeFault(path, kChangeSetShape);
    if (!shape.isEmpty())
        fail(shape);
    if (!file_.open(QIODevice::ReadOnly))
        fail(QStringLiteral("не удалось открыть файл"));
    xml_.setDevice(&file_);
    if (!xml_.readNextStartElement())
        fail(QStringLiteral("нет корневого элемента"));
    for (;;) {
        if (!nextElement()) {
            ended_ = true; // a change set without items
            return;
        }
        const auto name = xml_.name();
        if (name == QLatin1String("item")) {
            // The parser already stands on this item's start tag; without the flag next() would
            // advance past it and lose the first item.
            pendingItem_ = true;
            return;
        }
        if (name != QLatin1String("ver") && name != QLatin1String("sender") && name != QLatin1String("exported")) {
            xml_.skipCurrentElement(); // "day", and what later writers may add
            if (xml_.hasError())
                fail(readFault());
            continue;
        }
        const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError())
            fail(readFault());
        if (name == QLatin1String("ver")) {
            head_.hasVersion = true;
            head_.version = text;
        } else if (name == QLatin1String("sender")) {
            bool ok = false;
            // Surrounding blanks are allowed: " 17 " gives 17, while 0, -3 or an empty text is
            // refused.
            head_.sender = text.trimmed().toInt(&ok);
            if (!ok || head_.sender <= 0)
                fail(QStringLiteral("неверный код отправителя: ") + text);
        } else if (name == QLatin1String("exported")) {
            head_.exported = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!head_.exported.isValid())
                fail(QStringLiteral("неверное время выгрузки: ") + text);
        }
    }
}

QString ChangeSetReader::readFault() const
{
    qWarning().noquote() << "change set" << file_.fileName() << xml_.errorString();
    const QString at = QStringLiteral(" (строка %1, позиция %2)").arg(xml_.lineNumber()).arg(xml_.columnNumber());
    switch (xml_.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("документ оборван") + at;
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("элемент там, где его не может быть") + at;
    case QXmlStreamReader::NotWellFormedError:
        return QStringLiteral("нарушена разметка XML") + at;
    default:
        return QStringLiteral("XML не читается") + at;
    }
}

void ChangeSetReader::fail(const QString& why) const
{
    throw MalformedChangeSet(why);
}

// Callers must have consumed the previous child whole, up to its end tag, because an end tag met
// here is taken for the root's. Comments and blank text are passed over.
bool ChangeSetReader::nextElement()
{
    while (!xml_.atEnd()) {
        const QXmlStreamReader::TokenType t = xml_.readNext();
        if (t == QXmlStreamReader::StartElement)
            return true;
        if (t == QXmlStreamReader::EndElement) {
            // The root ends: nothing may follow but the document's end.
            while (!xml_.atEnd()) {
                const QXmlStreamReader::TokenType u = xml_.readNext();
                if (u == QXmlStreamReader::StartElement)
                    fail(QStringLiteral("элемент после конца документа"));
            }
            if (xml_.hasError())
                fail(readFault());
            return false;
        }
        if (t == QXmlStreamReader::Characters && !xml_.isWhitespace())
            fail(QStringLiteral("текст вне элементов"));
    }
    if (xml_.hasError())
        fail(readFault());
    fail(QStringLiteral("документ оборван"));
}

bool ChangeSetReader::next(ExchangeItem& item)
{
    for (;;) {
        if (ended_)
            return false;
        if (!pendingItem_) {
            if (!nextElement()) {
                ended_ = true;
                return false;
            }
            if (xml_.name() != QLatin1String("item")) {
                // Children an older reader would pass over ("day" or later additions).
                xml_.skipCurrentElement();
                if (xml_.hasError())
                    fail(readFault());
                continue;
            }
        }
        pendingItem_ = false;
        item.table = xml_.attributes().value(QStringLiteral("table")).toString().trimmed().toUpper();
        if (item.table.isEmpty())
            fail(QStringLiteral("элемент item без таблицы"));
        item.fields.clear();
        for (;;) {
            // Each field's end tag is consumed by readElementText, so an end tag seen here is the
            // item's own.
            const QXmlStreamReader::TokenType t = xml_.readNext();
            if (t == QXmlStreamReader::EndElement)
                break;
            if (t == QXmlStreamReader::Characters && xml_.isWhitespace())
                continue;
            if (t == QXmlStreamReader::Comment)
                continue;
            if (t != QXmlStreamReader::StartElement) {
                if (xml_.hasError())
                    fail(readFault());
                fail(QStringLiteral("текст внутри item таблицы ") + item.table);
            }
            ItemField f;
            f.name = xml_.name().toString().toUpper();
            // Only the exact value 1 marks null; an empty element without the mark stays an empty
            // text.
            f.isNull = xml_.attributes().value(QStringLiteral("null")) == QLatin1String("1");
            f.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml_.hasError())
                fail(QStringLiteral("неверное поле ") + f.name + QStringLiteral(" таблицы ") + item.table + QStringLiteral(": ") +
                     readFault());
            if (f.isNull && !f.text.isEmpty())
                fail(QStringLiteral("поле ") + f.name + QStringLiteral(" отмечено пустым, но имеет значение"));
            // Checked before f is added, or it would find itself. Names are compared upper-cased,
            // so fio and FIO in one item collide.
            if (item.field(f.name))
                fail(QStringLiteral("поле ") + f.name + QStringLiteral(" повторяется"));
            item.fields.push_back(std::move(f));
        }
        if (xml_.hasError())
            fail(readFault());
        return true;
    }
}

// ---------------------------------------------------------------- read ahead

PrefetchingChangeSetReader::PrefetchingChangeSetReader(const QString& path, Prepare prepare)
    : reader_(path), prepare_(std::move(prepare))
{
    // Started last, when reader_ and the queue exist; if the head is malformed, reader_ throws
    // first and no thread is left to join.
    thread_ = std::thread([this] { parse(); });
}

PrefetchingChangeSetReader::~PrefetchingChangeSetReader()
{
    // Leaving comes first: it makes a put() in parse() return false, while joining first could
    // wait forever on a full queue.
    queue_.leave();
    thread_.join();
}

void PrefetchingChangeSetReader::parse()
{
    std::vector<ExchangeItem> chunk;
    try {
        for (;;) {
            chunk = queue_.spare();
            chunk.clear();
            chunk.reserve(kChunk);
            ExchangeItem item;
            bool more = true;
            // The size is tested first, so a full chunk reads no further item that it would then
            // drop. With 600 items the chunks hold 256, 256 and 88; with 512 a third round reads
            // nothing and only finishes the queue.
            while (chunk.size() < kChunk && (more = reader_.next(item))) {
                if (prepare_)
                    prepare_(item);
                chunk.push_back(std::move(item));
            }
            // An empty chunk is never queued, because next() takes the first element of a chunk
            // without checking.
            if (!chunk.empty() && !queue_.put(std::move(chunk)))
                return; // the caller has left
            if (!more) {
                queue_.finish();
                return;
            }
        }
    } catch (...) {
        // The items read before the fault are handed out first: the fault
        // comes in their place when the caller reaches it.
        if (!chunk.empty())
            queue_.put(std::move(chunk));
        // An exception leaving the thread's function would terminate the program, so it is carried
        // over to the caller instead.
        queue_.finish(std::current_exception());
    }
}

bool PrefetchingChangeSetReader::next(ExchangeItem& item)
{
    // Both are 0 at first, so the first call fetches a chunk.
    if (at_ == current_.size()) {
        std::vector<ExchangeItem> chunk;
        if (!queue_.take(chunk))
            return false;
        if (!current_.empty())
            queue_.giveBack(std::move(current_));
        current_ = std::move(chunk);
        at_ = 0;
    }
    std::swap(item, current_[at_++]);
    return true;
}

} // namespace fusion
