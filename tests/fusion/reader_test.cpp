// Reading change sets: the plain reader and the one parsing ahead on its own
// thread hand out the same items, and faults reach the caller in order.
#include "fusion/changesetreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using fusion::ChangeSetReader;
using fusion::ExchangeItem;
using fusion::MalformedChangeSet;
using fusion::PrefetchingChangeSetReader;

namespace {

// A change set of n items of table OBJCT numbered 1..n; `tail` replaces the
// document's end (a fault after the items).
QByteArray changeSet(int n, const QByteArray& tail = "</vexo>\n")
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vexo><ver>29</ver><sender>123001</sender>"
                   "<exported>2026-12-01T10:00:00</exported><day>3</day>\n";
    for (int i = 1; i <= n; ++i)
        x += "<item table=\"objct\"><OBJCT_COD>" + QByteArray::number(i) + "</OBJCT_COD><NAME null=\"1\"/></item>\n";
    return x + tail;
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("vexo.xml"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

template <class Reader>
std::vector<int> codes(Reader& r)
{
    std::vector<int> out;
    ExchangeItem item;
    while (r.next(item)) {
        EXPECT_EQ(item.table, QStringLiteral("OBJCT"));
        const auto* f = item.field(QStringLiteral("OBJCT_COD"));
        out.push_back(f ? f->text.toInt() : -1);
        const auto* name = item.field(QStringLiteral("NAME"));
        EXPECT_TRUE(name && name->isNull);
    }
    EXPECT_FALSE(r.next(item)); // the end stays the end
    return out;
}

TEST(Reader, BothReadersHandOutEveryItemInOrderWhateverTheChunks)
{
    const int chunk = int(PrefetchingChangeSetReader::kChunk);
    const int ahead = int(PrefetchingChangeSetReader::kChunksAhead);
    for (int n : {0, 1, chunk - 1, chunk, chunk + 1, chunk * ahead, chunk * (ahead + 2) + 7}) {
        QTemporaryDir dir;
        const QString path = writeFile(dir, changeSet(n));
        std::vector<int> want(n);
        for (int i = 0; i < n; ++i)
            want[i] = i + 1;
        ChangeSetReader plain(path);
        EXPECT_EQ(plain.head().sender, 123001) << n;
        EXPECT_EQ(codes(plain), want) << n;
        PrefetchingChangeSetReader ahead(path);
        EXPECT_EQ(ahead.head().version, QStringLiteral("29")) << n;
        EXPECT_EQ(ahead.head().sender, 123001) << n;
        EXPECT_EQ(codes(ahead), want) << n;
    }
}

// Every item handed out has been through the preparation, on the parsing thread.
TEST(Reader, EveryItemIsPreparedOnTheParsingThreadBeforeItIsHandedOut)
{
    const int n = int(PrefetchingChangeSetReader::kChunk) * 2 + 3;
    QTemporaryDir dir;
    const QString path = writeFile(dir, changeSet(n));
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> onCaller{false};
    PrefetchingChangeSetReader ahead(path, [&](ExchangeItem& item) {
        if (std::this_thread::get_id() == caller)
            onCaller = true;
        item.fields.front().typed = item.fields.front().text.toInt() * 10;
    });
    ExchangeItem item;
    int count = 0;
    while (ahead.next(item)) {
        ++count;
        ASSERT_TRUE(item.fields.front().typed.has_value()) << count;
        EXPECT_EQ(item.fields.front().typed->toInt(), count * 10);
        EXPECT_FALSE(item.fields.back().typed.has_value());
    }
    EXPECT_EQ(count, n);
    EXPECT_FALSE(onCaller);
}

TEST(Reader, AFaultyHeadIsThrownBeforeAnyItem)
{
    const QByteArray heads[] = {
        "",
        "<vexo><ver>29</ver><sender>abc</sender></vexo>",
        "<vexo><ver>29</ver><exported>вчера</exported><item table=\"OBJCT\"/></vexo>",
        "<vexo><ver>29",
    };
    for (const QByteArray& h : heads) {
        QTemporaryDir dir;
        const QString path = writeFile(dir, h);
        EXPECT_THROW(ChangeSetReader{path}, MalformedChangeSet) << h.constData();
        EXPECT_THROW(PrefetchingChangeSetReader{path}, MalformedChangeSet) << h.constData();
    }
    EXPECT_THROW(PrefetchingChangeSetReader{QStringLiteral("/nonexistent/vexo.xml")}, MalformedChangeSet);
}

TEST(Reader, AFaultFurtherOnComesAfterTheItemsBeforeIt)
{
    const int n = int(PrefetchingChangeSetReader::kChunk) * 3 + 10;
    const QByteArray tails[] = {
        "<item table=\"OBJCT\"><OBJCT_COD>x", // cut off
        "<item><OBJCT_COD>1</OBJCT_COD></item></vexo>", // no table
        "</vexo><item table=\"OBJCT\"/>", // after the end
    };
    for (const QByteArray& t : tails) {
        QTemporaryDir dir;
        const QString path = writeFile(dir, changeSet(n, t));
        PrefetchingChangeSetReader r(path);
        ExchangeItem item;
        int read = 0;
        try {
            while (r.next(item))
                ++read;
            ADD_FAILURE() << "no fault: " << t.constData();
        } catch (const MalformedChangeSet&) {
        }
        EXPECT_EQ(read, n) << t.constData();
    }
}

// The merge keeps the items it takes in places of its own and gives back
// what a place held (an older item, with fields of its own) for the next one.
TEST(Reader, WhatTheCallerGivesBackNeverComesOutAgain)
{
    const int n = int(PrefetchingChangeSetReader::kChunk) * (int(PrefetchingChangeSetReader::kChunksAhead) + 3) + 5;
    QTemporaryDir dir;
    PrefetchingChangeSetReader r(writeFile(dir, changeSet(n)));
    std::vector<ExchangeItem> places(3);
    ExchangeItem item;
    int read = 0;
    while (r.next(item)) {
        ++read;
        ASSERT_EQ(item.fields.size(), 2u) << read;
        ASSERT_EQ(item.fields[0].text.toInt(), read);
        std::swap(places[size_t(read) % places.size()], item);
        fusion::ItemField stale;
        stale.name = QStringLiteral("STALE");
        item.fields.push_back(stale);
        item.table = QStringLiteral("OLD");
    }
    EXPECT_EQ(read, n);
    EXPECT_EQ(places[size_t(n) % places.size()].fields[0].text.toInt(), n);
}

TEST(Reader, LeavingEarlyStopsTheReadAhead)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, changeSet(int(PrefetchingChangeSetReader::kChunk) * 20));
    for (int take : {0, 1, 300}) {
        PrefetchingChangeSetReader r(path);
        ExchangeItem item;
        for (int i = 0; i < take; ++i)
            ASSERT_TRUE(r.next(item));
        if (take)
            EXPECT_EQ(item.field(QStringLiteral("OBJCT_COD"))->text.toInt(), take);
    } // the destructor returns although the thread is waiting for room
}

} // namespace
