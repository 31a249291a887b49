// Archives as they may come from outside: forged or swollen files refused
// where their fault stands and in bounded memory, a failure of this computer's own disk
// leaving the archive for another run, archives from a clock that runs ahead
// held back, an older writer's two archives of one day both merged, and a
// temporary area where another account planted links.
#include "tests/fusion/fusion_fixture.h"

#include "fusion/merger.h"
#include "platform/exchange/archive.h"
#include "tests/support/processio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <sys/resource.h>

namespace {

using testing_support::FusionFixture;

class Outside : public FusionFixture {
protected:
    QDateTime at = QDateTime(QDate::currentDate().addDays(-1), QTime(10, 0));
    QString bugs() const { return today() + QStringLiteral("/Bugs"); }
    static QString lastSummary(const fusion::MergeRun& r) { return r.summaries().isEmpty() ? QString() : r.summaries().last(); }
    QByteArray good() const
    {
        return actItem(kDept, 700001, QStringLiteral("первый")) + actItem(kDept, 700002, QStringLiteral("второй"));
    }
    // A file of the test's own folder with the bytes given.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = root.filePath(QStringLiteral("made/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // The largest memory the process has held so far, in megabytes.
    static long peakMegabytes()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_maxrss / 1024;
    }
};

// What no writer makes, and what would make a reader slow or deep: refused
// where the fault stands, to "Bugs" with the reason; the common database unchanged.
TEST_F(Outside, ForgedAndSwollenChangeSetsGoToBugsWithTheReason)
{
    struct Case {
        const char* what;
        std::function<void()> put; // puts vexo123001_1_1.zip into the archive folder
        const char* reason;
    };
    const QString name = QStringLiteral("vexo123001_1_1.zip");
    const std::vector<Case> cases = {
        {"a document type declaration with an entity",
         [&] {
             QByteArray xml = changeSet(kDept, at, good() + actItem(kDept, 700003, QStringLiteral("&x;")));
             xml.replace("<kestor>", "<!DOCTYPE kestor [<!ENTITY x \"подставлено\">]>\n<kestor>");
             putArchive(name, xml);
         },
         "объявление типа документа (DTD)"},
        {"the expected member twice",
         [&] {
             const QString a = file(QStringLiteral("a/vexo123001_1_1.xml"), changeSet(kDept, at, good()));
             const QString b = file(QStringLiteral("b/vexo123001_1_1.xml"),
                                      changeSet(kDept, at, actItem(kDept, 700009, QStringLiteral("подложный"))));
             EXPECT_TRUE(exchange::writeZip(QDir(archives).filePath(name),
                                            {{QStringLiteral("vexo123001_1_1.xml"), a}, {QStringLiteral("vexo123001_1_1.xml"), b}})
                             .ok);
         },
         "архив подделан: файл vexo123001_1_1.xml встречается в архиве дважды"},
        {"elements nested 200,000 deep",
         [&] {
             putArchive(name, changeSet(kDept, at, good() + QByteArray("<day>").repeated(200000) +
                                                         QByteArray("</day>").repeated(200000)));
         },
         "элементы вложены глубже 32 уровней"},
        {"an element of 200,000 attributes",
         [&] {
             QByteArray attrs;
             for (int i = 0; i < 200000; ++i)
                 attrs += " a" + QByteArray::number(i) + "=\"1\"";
             putArchive(name, changeSet(kDept, at, "<item table=\"OB_ACT\"" + attrs + "><ID_RAION>123001</ID_RAION></item>"));
         },
         "у элемента больше 8 атрибутов"},
        {"an attribute value of 60 MB",
         [&] {
             putArchive(name, changeSet(kDept, at, "<item table=\"" + QByteArray(60 << 20, 'A') + "\"></item>"));
         },
         "значение атрибута длиннее 4096 байт"},
    };
    const QString before = digest(common);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.put();
        const testing_support::ProcessIo io = testing_support::processIo();
        ASSERT_GE(io.read, 0);
        auto run = runMerge();
        // Refused where the fault stands: what the run reads is the common
        // database's backup and the archive, not the unpacked file to its end.
        EXPECT_LE(testing_support::processIo().read - io.read, qint64(40) << 20);
        EXPECT_EQ(digest(common), before) << run->finalLog().toStdString();
        EXPECT_TRUE(filesIn().isEmpty());
        EXPECT_EQ(filesIn(bugs()), QStringList{name});
        EXPECT_TRUE(lastSummary(*run).contains(QString::fromUtf8(c.reason))) << lastSummary(*run).toStdString();
        QFile::remove(QDir(archives).filePath(bugs() + QLatin1Char('/') + name));
    }
    EXPECT_TRUE(privateFolders().isEmpty());
}

// A small archive that unpacks to gigabytes is refused before it fills the
// disk or the memory, its limit named.
TEST_F(Outside, AZipBombIsRefusedWithinSecondsAndBoundedMemory)
{
    QFile zeros(root.filePath(QStringLiteral("made/vexo123001_1_1.xml")));
    QDir().mkpath(QFileInfo(zeros).absolutePath());
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
    ASSERT_TRUE(zeros.resize(qint64(300) << 20)); // sparse: nothing is written
    zeros.close();
    const QString zip = QDir(archives).filePath(QStringLiteral("vexo123001_1_1.zip"));
    ASSERT_TRUE(exchange::writeZip(zip, QStringLiteral("vexo123001_1_1.xml"), zeros.fileName()).ok);
    zeros.remove();
    ASSERT_LT(QFileInfo(zip).size(), qint64(2) << 20);
    const QString before = digest(common);
    const long memoryBefore = peakMegabytes();
    const testing_support::ProcessIo io = testing_support::processIo();
    ASSERT_GE(io.written, 0);
    auto run = runMerge();
    // Unpacking stops at the limit: no more is written than it allows.
    EXPECT_LE(testing_support::processIo().written - io.written, qint64(256 + 40) << 20);
    EXPECT_LT(peakMegabytes() - memoryBefore, 200);
    EXPECT_EQ(digest(common), before);
    EXPECT_EQ(filesIn(bugs()), QStringList{QStringLiteral("vexo123001_1_1.zip")});
    EXPECT_TRUE(lastSummary(*run).contains(QStringLiteral("больше допустимого (256 МБ)"))) << lastSummary(*run).toStdString();
    EXPECT_TRUE(privateFolders().isEmpty());
}

// The disk of this computer fails while an archive unpacks: not the
// archive's fault. It stays in the archive folder, the run says why, and the
// next run merges it.
TEST_F(Outside, AFailedLocalWriteLeavesTheArchiveForTheNextRun)
{
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "a whole database" : "a change set");
        const QString name = QFileInfo(whole ? exportWhole(at.addSecs(whole ? 3600 : 0))
                                             : putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, good())))
                                 .fileName();
        const QString before = digest(common);
        exchange::setExtractWriter([](QFile&, const char*, qint64) -> qint64 { return -1; });
        auto failed = runMerge();
        exchange::setExtractWriter({});
        EXPECT_EQ(digest(common), before);
        EXPECT_EQ(filesIn(), QStringList{name});
        EXPECT_TRUE(filesIn(bugs()).isEmpty());
        EXPECT_TRUE(lastSummary(*failed).contains(QStringLiteral("архив оставлен в папке архивов до следующего слияния")))
            << lastSummary(*failed).toStdString();
        EXPECT_TRUE(failed->finalLog().contains(QStringLiteral("Не удалось записать")));

        auto again = runMerge();
        EXPECT_TRUE(filesIn().isEmpty()) << again->finalLog().toStdString();
        EXPECT_TRUE(filesIn(today()).contains(name));
        EXPECT_GT(again->tally().run.inserted + again->tally().run.updated, 0);
    }
}

// An archive stamped a year ahead is held in the archive folder with the
// sender and the time named; the genuine ones of the department merge, in
// that run and the next.
TEST_F(Outside, AnArchiveFromAClockThatRunsAheadIsHeldAndGenuineOnesMerge)
{
    const QDateTime ahead = QDateTime::currentDateTime().addDays(365);
    putArchive(QStringLiteral("vexo123001_9_9.zip"), changeSet(kDept, ahead, actItem(kDept, 700001, QStringLiteral("из будущего"))));
    putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, actItem(kDept, 700001, QStringLiteral("настоящее"))));
    auto run = runMerge();
    EXPECT_EQ(filesIn(), QStringList{QStringLiteral("vexo123001_9_9.zip")}) << run->finalLog().toStdString();
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_1_1.zip")}));
    EXPECT_TRUE(filesIn(bugs()).isEmpty());
    const QStringList held = run->summaries().filter(QStringLiteral("vexo123001_9_9.zip"));
    ASSERT_EQ(held.size(), 1);
    EXPECT_TRUE(held[0].contains(QStringLiteral("подразделения 123001"))) << held[0].toStdString();
    EXPECT_TRUE(held[0].contains(ahead.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))) << held[0].toStdString();
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where UNI = 700001")).toString(), QStringLiteral("настоящее"));

    putArchive(QStringLiteral("vexo123001_2_1.zip"),
               changeSet(kDept, at.addSecs(3600), actItem(kDept, 700001, QStringLiteral("позже"))));
    auto next = runMerge();
    EXPECT_EQ(filesIn(), QStringList{QStringLiteral("vexo123001_9_9.zip")}) << next->finalLog().toStdString();
    EXPECT_TRUE(filesIn(bugs()).isEmpty());
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where UNI = 700001")).toString(), QStringLiteral("позже"));
}

// An older writer named no export time: both archives of one day carry the
// day's midnight. Told apart by their checksum, both merge; the same one
// again does not. A journal an older run keyed by the time alone is rekeyed.
TEST_F(Outside, AnOlderWritersTwoArchivesOfOneDayBothMerge)
{
    if (common.hasTable(QStringLiteral("MERGE_JOURNAL")))
        exec(common, QStringLiteral("drop table MERGE_JOURNAL"));
    exec(common, QStringLiteral("create table MERGE_JOURNAL (ID_RAION integer not null, EXPORTED timestamp not null, "
                                "CHECKSUM varchar(64), FILE_NAME varchar(255), RUN_DT timestamp, "
                                "constraint PK_MERGE_JOURNAL primary key (ID_RAION, EXPORTED))"));
    const QDate day = QDate::currentDate().addDays(-1);
    const QString name = QStringLiteral("vexo123001_%1_%2.zip").arg(day.day()).arg(day.month());
    auto older = [](const QString& note) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kestor><ver>v14.04(30):29</ver><day>40</day>\n") +
               actItem(kDept, 700001, note) + "</kestor>\n";
    };
    QFile first(putArchive(name, older(QStringLiteral("утро"))));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = first.readAll();
    first.close();
    auto morning = runMerge();
    EXPECT_EQ(morning->tally().run.inserted, 1) << morning->finalLog().toStdString();

    putArchive(name, older(QStringLiteral("вечер")));
    auto evening = runMerge();
    EXPECT_EQ(evening->tally().run.updated, 1) << evening->finalLog().toStdString();
    EXPECT_FALSE(lastSummary(*evening).contains(QStringLiteral("уже был принят"))) << lastSummary(*evening).toStdString();
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where UNI = 700001")).toString(), QStringLiteral("вечер"));
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from MERGE_JOURNAL")).toInt(), 2);

    // The morning's archive itself, sent again.
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write(firstBytes);
    first.close();
    auto repeat = runMerge();
    EXPECT_TRUE(lastSummary(*repeat).contains(QStringLiteral("архив уже был принят"))) << lastSummary(*repeat).toStdString();
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where UNI = 700001")).toString(), QStringLiteral("вечер"));
}

// Another account planted links in the temporary area: where an older run
// would have unpacked, and in a folder of the pattern. The run unpacks into
// a folder of its own, follows none of them, and removes only its own.
TEST_F(Outside, LinksPlantedInTheTemporaryAreaAreLeftAloneWithTheirTargets)
{
    const QString victim = root.filePath(QStringLiteral("victim"));
    QDir().mkpath(victim);
    {
        QFile keep(QDir(victim).filePath(QStringLiteral("keep.txt")));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("не трогать");
    }
    const QString tmp = QDir::tempPath();
    const QByteArray id =
        QCryptographicHash::hash(QFileInfo(archives).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString predictable = QDir(tmp).filePath(QStringLiteral("kestor-fusion-") + QString::fromLatin1(id));
    ASSERT_TRUE(QFile::link(victim, predictable));
    ASSERT_TRUE(QFile::link(victim, QDir(tmp).filePath(QStringLiteral("kestor-fusion-AAAAAA"))));
    // A folder of the pattern, as a killed run of this account would leave
    // it, holding a link: removed, the link as a link.
    const QString abandoned = QDir(tmp).filePath(QStringLiteral("kestor-fusion-BBBBBB"));
    QDir().mkpath(abandoned);
    ASSERT_TRUE(QFile::link(QDir(victim).filePath(QStringLiteral("keep.txt")), QDir(abandoned).filePath(QStringLiteral("kestor.gbk"))));
    {
        QFile lock(QDir(abandoned).filePath(QStringLiteral("run.lock")));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("999999\nfusion\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    exportWhole(at);
    auto run = runMerge();
    EXPECT_TRUE(filesIn().isEmpty()) << run->finalLog().toStdString();
    EXPECT_GT(run->tally().run.inserted, 0);
    QFile kept(QDir(victim).filePath(QStringLiteral("keep.txt")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("не трогать"));
    EXPECT_EQ(QDir(victim).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("keep.txt")});
    EXPECT_TRUE(QFileInfo(predictable).isSymLink());
    QStringList left = privateFolders(), planted{QFileInfo(predictable).fileName(), QStringLiteral("kestor-fusion-AAAAAA")};
    left.sort();
    planted.sort();
    EXPECT_EQ(left, planted);
}

} // namespace
