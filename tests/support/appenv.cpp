/*
 * Sets up and tears down the data root a test runs on, and plays the other users who touch its
 * database. Template databases are built under a key hashed from their sources, and AppEnv copies
 * them into its temporary directory before pointing the global paths and message interface there.
 * startDataModule then opens the program's own connection, on which value and execRaw work. The
 * "elsewhere" helpers take only the connection parameters from that module and open a second
 * connection, so the module must be started before they are called.
 */
#include "tests/support/appenv.h"
#include "tests/support/testdb.h"

#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "shell/login.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <mutex>

namespace testing_support {

namespace {
// Making the databases from the scripts takes seconds; make each kind once
// for all test processes (keyed by the scripts' contents, so a changed script
// makes new ones) and copy the files for every test.
QString templateDir(bool demo)
{
    // The lock only orders threads of this process; it covers both the hashing and the making of
    // the templates.
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    QCryptographicHash h(QCryptographicHash::Sha1);
    // Templates kept from before their writes went through the cache are not taken.
    h.addData(QByteArrayLiteral("cached writes"));
    // Nor those made before their generators were raised to the stored keys.
    h.addData(QByteArrayLiteral("generators at the keys"));
    h.addData(schema::mainScript().toUtf8());
    h.addData(schema::docsScript().toUtf8());
    if (demo) {
        h.addData(schema::demoMainScript().toUtf8());
        h.addData(schema::demoDocsScript().toUtf8());
        h.addData(schema::demoObjectsScript().toUtf8());
        h.addData(schema::demoActivityScript().toUtf8());
        // Demonstration blanks travel as resources beside the scripts.
        QDirIterator it(QStringLiteral(":/blanks"), QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                h.addData(f.readAll());
        }
        // The number is filled in first, then kind and name in a single pass, so a percent sign
        // with a digit inside kind is not taken for the place of name.
        for (const schema::SystemBlank& b : schema::systemBlanks())
            h.addData(QStringLiteral("%1 %2 %3\n").arg(b.uni).arg(b.kind, b.name).toUtf8());
    }
    // The first 16 hex digits, 64 bits of the hash, make the key; a demo key looks like
    // 0123456789abcdef-demo.
    const QString key = QString::fromLatin1(h.result().toHex().left(16)) + (demo ? QStringLiteral("-demo") : QString());
    return sharedTemplateDir(key, [demo](const QString& dir) {
        QFile::remove(dir + QStringLiteral("/KESTOR.GDB"));
        QFile::remove(dir + QStringLiteral("/KESTOR_DOCS.GDB"));
        schema::createPair(dir + QStringLiteral("/KESTOR.GDB"), dir + QStringLiteral("/KESTOR_DOCS.GDB"), demo);
        // The program leaves its databases writing straight to the disk; a
        // test's copies need no durability across a power cut.
        for (const char* file : {"/KESTOR.GDB", "/KESTOR_DOCS.GDB"}) {
            // No statement is run here: connecting with these parameters is what changes the write
            // mode, and the copies inherit it from the file.
            db::ConnectParams p;
            p.path = dir + QString::fromLatin1(file);
            p.forcedWrites = 0;
            db::Database d(p);
            d.connect();
            d.disconnect();
        }
    });
}
} // namespace

void copyMainTemplate(bool demo, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy refuses to overwrite, so an older file at path has to go first.
    QFile::remove(path);
    QFile::copy(templateDir(demo) + QStringLiteral("/KESTOR.GDB"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// Global state left by an earlier test is cleared before anything reads it. The base folder is
// made before the copies, since QFile::copy creates no directories, and setRegion comes after
// createDataRoot because it edits the settings file under that root. The message interface in use
// before is kept in previous_ for the destructor.
AppEnv::AppEnv(bool demo)
{
    Global.reset();
    ObjectKindFilter.clear();
    paths::setDataRoot(dir_.path());
    const QString base = dir_.path() + QStringLiteral("/GPN/Base/ProjectBase");
    QDir().mkpath(base);
    const QString tpl = templateDir(demo);
    QFile::copy(tpl + QStringLiteral("/KESTOR.GDB"), mainPath());
    QFile::copy(tpl + QStringLiteral("/KESTOR_DOCS.GDB"), docsPath());
    QFile::setPermissions(mainPath(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(docsPath(), QFile::ReadOwner | QFile::WriteOwner);
    schema::createDataRoot(dir_.path(), demo, false);
    if (demo)
        setRegion(kDemoRaion);
    messages_ = std::make_unique<ui::ScriptedMessages>();
    previous_ = ui::setMessages(messages_.get());
}

AppEnv::~AppEnv()
{
    // The data module goes first, while its database files and the scripted messages still exist.
    // The earlier message interface is put back before messages_ is destroyed. The data root
    // returns to empty, not to a former environment's, so environments must not overlap.
    dm_.reset();
    ui::setMessages(previous_);
    paths::setDataRoot(QString());
    Global.reset();
}

QString AppEnv::mainPath() const { return dir_.path() + QStringLiteral("/GPN/Base/ProjectBase/KESTOR.GDB"); }
QString AppEnv::docsPath() const { return dir_.path() + QStringLiteral("/GPN/Base/ProjectBase/KESTOR_DOCS.GDB"); }
QString AppEnv::iniPath() const { return dir_.path() + QStringLiteral("/GPN/kestor.ini"); }

void AppEnv::setRegion(int code)
{
    IniFile ini(iniPath());
    ini.setValue(QStringLiteral("Region"), QStringLiteral("Region"), QString::number(code));
    ini.save();
}

// A second call replaces the module, so references from the first become invalid. A failed load is
// thrown with its message, so a test does not go on with a half-started module.
TDataModule1& AppEnv::startDataModule()
{
    dm_ = std::make_unique<TDataModule1>();
    auto out = dm_->load_iniFile(paths::settingsFile(), paths::localIniFile());
    if (out.result != TDataModule1::LoadResult::Ok)
        throw db::Error(QStringLiteral("start failed: ") + out.message);
    dm_->requiredFields() = mandatory_fields();
    return *dm_;
}

QVariant AppEnv::value(const QString& sql, const QVariantMap& params)
{
    db::Statement q(dm_->IBDatabase_main, dm_->IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const QVariant v = q.eof() ? QVariant() : q.value(0);
    q.close();
    return v;
}

void AppEnv::execRaw(const QString& sql)
{
    db::Statement st(dm_->IBDatabase_main, dm_->IBTransaction2);
    st.setSqlRaw(sql);
    st.execute();
    st.close();
    // The commit covers everything pending on IBTransaction2, not just this statement.
    dm_->IBTransaction2.commit();
}

std::function<int(QDialog*)> AppEnv::typePassword(const char* password, int times)
{
    const QString pw = QString::fromLatin1(password);
    return [pw, times](QDialog* d) {
        auto* f = qobject_cast<TPAS_FORM*>(d);
        if (!f)
            return int(QDialog::Rejected);
        // Stops early once the dialog is finished: with times 3 and a dialog finished by the first
        // click, the button is pressed once.
        for (int i = 0; i < times && !f->logic().finished(); ++i) {
            f->Edit1->setText(pw);
            f->BitBtn1->click();
        }
        return f->result();
    };
}

std::function<int(QDialog*)> AppEnv::closePasswordDialog()
{
    return [](QDialog* d) {
        auto* f = qobject_cast<TPAS_FORM*>(d);
        if (!f)
            return int(QDialog::Rejected);
        f->BitBtn2->click();
        return f->result();
    };
}


QVariant seenElsewhere(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    db::Database other(dm.IBDatabase_main.params());
    other.connect();
    QVariant v;
    {
        db::Transaction tr(other);
        db::Statement q(other, tr, sql);
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        v = q.eof() ? QVariant() : q.value(0);
        q.close();
        tr.commit();
    }
    other.disconnect();
    return v;
}

void savedElsewhere(TDataModule1& dm, const QString& table, const QVariantMap& key, const QVariantMap& values)
{
    db::Database other(dm.IBDatabase_main.params());
    other.connect();
    {
        db::Transaction read(other, db::ReadCommitted | db::RecVersion | db::ReadOnly);
        db::Transaction write(other, db::ReadCommitted | db::RecVersion | db::NoWait);
        db::Dataset d(other, read, QStringLiteral("ELSEWHERE"));
        // A key of ID_RAION and OBJCT_COD gives "ID_RAION=:ID_RAION and OBJCT_COD=:OBJCT_COD"; the
        // same names are then bound as parameters. The key must not be empty, or nothing follows
        // "where".
        QStringList where;
        for (auto it = key.constBegin(); it != key.constEnd(); ++it)
            where << it.key() + QStringLiteral("=:") + it.key();
        d.setSelectSql(QStringLiteral("select * from ") + table + QStringLiteral(" where ") +
                       where.join(QStringLiteral(" and ")));
        for (auto it = key.constBegin(); it != key.constEnd(); ++it)
            d.setParam(it.key(), it.value());
        d.setUpdateTable(table, key.keys(), &write);
        d.open();
        // Without this a mistyped key would look like a save that had no effect.
        if (d.isEmpty())
            throw db::Error(QStringLiteral("savedElsewhere: no such row in ") + table);
        d.edit();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            d.setValue(it.key(), it.value());
        d.post();
        d.close();
        read.commit();
    }
    other.disconnect();
}

namespace {

// The statements in t, each given the parameters it names.
void runWrites(db::Database& other, db::Transaction& t, const QStringList& sql, const QVariantMap& params)
{
    // One map can serve statements with different parameters; an entry that no statement names is
    // passed over silently. Committing is left to the caller.
    for (const QString& text : sql) {
        db::Statement st(other, t, text);
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            if (st.hasParam(it.key()))
                st.setParam(it.key(), it.value());
        st.execute();
    }
}

} // namespace

void writtenElsewhere(TDataModule1& dm, const QStringList& sql, const QVariantMap& params)
{
    db::Database other(dm.IBDatabase_main.params());
    other.connect();
    {
        // NoWait makes a statement that meets a locked row fail at once instead of blocking the
        // test. One commit follows all the statements, so it is not reached if any of them throws.
        db::Transaction t(other, db::ReadCommitted | db::RecVersion | db::NoWait);
        runWrites(other, t, sql, params);
        t.commit();
    }
    other.disconnect();
}

WrittenElsewhereInProgress::WrittenElsewhereInProgress(TDataModule1& dm, const QStringList& sql,
                                                       const QVariantMap& params, std::chrono::milliseconds hold)
{
    // Two promises link the threads: locked tells the constructor that the writes are done,
    // release_ tells the worker to commit. The worker holds copies of the parameters and
    // statements, so it never touches dm.
    std::promise<void> locked;
    std::future<void> isLocked = locked.get_future();
    worker_ = std::thread([p = dm.IBDatabase_main.params(), sql, params, hold, released = release_.get_future(),
                           locked = std::move(locked)]() mutable {
        db::Database other(p);
        bool holding = false;
        try {
            other.connect();
            {
                db::Transaction t(other, db::ReadCommitted | db::RecVersion | db::NoWait);
                runWrites(other, t, sql, params);
                // Set before the promise is fulfilled: if the commit fails later, the handler must
                // not set an exception on a promise already used, as that would throw out of the
                // thread and end the process.
                holding = true;
                locked.set_value();
                released.wait_for(hold);
                t.commit();
            }
            other.disconnect();
        } catch (...) {
            if (!holding)
                locked.set_exception(std::current_exception());
        }
    });
    try {
        isLocked.get();
    } catch (...) {
        // The destructor does not run when a constructor throws, and destroying a thread not yet
        // joined ends the process, so it is joined here.
        worker_.join();
        throw;
    }
}

WrittenElsewhereInProgress::~WrittenElsewhereInProgress()
{
    // Releasing first spares the join from waiting out the rest of hold.
    release();
    worker_.join();
}

void WrittenElsewhereInProgress::release()
{
    // A promise can be fulfilled only once, and the destructor calls this again after a test
    // already has. The flag is a plain bool, so call it from one thread.
    if (!released_) {
        released_ = true;
        release_.set_value();
    }
}

} // namespace testing_support
