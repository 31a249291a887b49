#include "schema/schema.h"

#include "platform/db/script.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace schema {

namespace {
QString resource(const char* name)
{
    static const bool init = (initSchemaResources(), true);
    (void)init;
    QFile f(QStringLiteral(":/schema/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Нет сценария базы данных ") + QString::fromLatin1(name));
    return QString::fromUtf8(f.readAll());
}
} // namespace

QString mainScript() { return resource("main.sql"); }
QString docsScript() { return resource("docs.sql"); }
QString demoMainScript() { return resource("demo_main.sql"); }
QString demoDocsScript() { return resource("demo_docs.sql"); }

void createDatabase(const db::ConnectParams& p, const QStringList& scripts, const std::function<void(int, int)>& progress)
{
    QDir().mkpath(QFileInfo(p.path).absolutePath());
    db::Database::create(p);
    db::Database d(p);
    d.connect();
    for (const QString& s : scripts)
        db::runScript(d, s, progress);
    d.disconnect();
}

void createPair(const QString& mainPath, const QString& docsPath, bool demo,
                const std::function<void(const QString&)>& log)
{
    auto say = [&](const QString& s) {
        if (log)
            log(s);
    };
    db::ConnectParams m;
    m.path = mainPath;
    say(QStringLiteral("Создание основной базы: ") + mainPath);
    QStringList mainScripts{mainScript()};
    if (demo)
        mainScripts << demoMainScript();
    createDatabase(m, mainScripts);
    db::ConnectParams d;
    d.path = docsPath;
    say(QStringLiteral("Создание базы бланков: ") + docsPath);
    QStringList docsScripts{docsScript()};
    if (demo)
        docsScripts << demoDocsScript();
    createDatabase(d, docsScripts);
}

void createDataRoot(const QString& root, bool demo, bool overwrite, const std::function<void(const QString&)>& log)
{
    const QString base = root + QStringLiteral("/GPN/Base/ProjectBase");
    const QString mainPath = base + QStringLiteral("/KESTOR.GDB");
    const QString docsPath = base + QStringLiteral("/KESTOR_DOCS.GDB");
    if (overwrite) {
        QFile::remove(mainPath);
        QFile::remove(docsPath);
    }
    if (!QFile::exists(mainPath) || !QFile::exists(docsPath)) {
        QFile::remove(mainPath);
        QFile::remove(docsPath);
        createPair(mainPath, docsPath, demo, log);
    }
    for (const char* sub : {"GPN/ExeFile", "GPN/LOG", "GPN/Import", "GPN/Docs"})
        QDir().mkpath(root + QLatin1Char('/') + QString::fromLatin1(sub));
    const QString ini = root + QStringLiteral("/GPN/kestor.ini");
    if (overwrite || !QFile::exists(ini)) {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw db::Error(QStringLiteral("Не удалось записать ") + ini);
        f.write("[Path]\r\n"
                "PathBd=C:\\GPN\\Base\\ProjectBase\\KESTOR.GDB\r\n"
                "PathBlanc=C:\\GPN\\Base\\ProjectBase\\KESTOR_DOCS.GDB\r\n"
                "PathBDXML=C:\\GPN\\Base\\ProjectBase\\XML.GDB\r\n"
                "[User]\r\n"
                "UserName=SYSDBA\r\n"
                "Password=masterkey\r\n"
                "[Region]\r\n"
                "Region=0\r\n");
    }
}

} // namespace schema
