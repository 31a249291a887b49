#include "tests/support/appenv.h"

#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inifile.h"
#include "shell/paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <mutex>

namespace testing_support {

namespace {
// Making the databases from the scripts takes seconds; make each kind once
// per test run and copy the files for every test.
QString templateDir(bool demo)
{
    static std::mutex m;
    static QTemporaryDir* dirs[2] = {nullptr, nullptr};
    std::lock_guard<std::mutex> lock(m);
    QTemporaryDir*& d = dirs[demo ? 1 : 0];
    if (!d) {
        d = new QTemporaryDir();
        schema::createPair(d->path() + QStringLiteral("/KESTOR.GDB"), d->path() + QStringLiteral("/KESTOR_DOCS.GDB"),
                           demo);
    }
    return d->path();
}
} // namespace

AppEnv::AppEnv(bool demo)
{
    Global.reset();
    ObjectKindFilter = QStringLiteral(" ");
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

TDataModule1& AppEnv::startDataModule()
{
    dm_ = std::make_unique<TDataModule1>();
    auto out = dm_->load_iniFile(paths::settingsFile(), paths::localIniFile());
    if (out.result != TDataModule1::LoadResult::Ok)
        throw db::Error(QStringLiteral("start failed: ") + out.message);
    dm_->requiredFields() = mandatory_fields();
    return *dm_;
}

} // namespace testing_support
