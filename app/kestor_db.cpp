// kestor-db: creates a fresh main + documents database pair from the
// program's scripts, laid out as a data root with its settings file.
//
//   kestor-db [--demo] [--force] [ROOT]
//
// ROOT defaults to $KESTOR_HOME. With --demo the databases hold the
// demonstration department; --force replaces existing databases. The root
// also gets what the exchange needs at a directorate: a common database, an
// archive folder and the merge tool's settings pointing at both.
#include "fusion/settingsbase.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

void layOutExchange(const std::function<void(const QString&)>& say)
{
    const QString common = paths::mapPath(QStringLiteral("C:\\GPN\\Base\\Common\\KESTOR_COMMON.GDB"));
    if (!QFile::exists(common)) {
        say(QStringLiteral("Создание общей базы: ") + common);
        db::ConnectParams p;
        p.path = common;
        schema::createDatabase(p, {schema::mainScript()});
    }
    QDir().mkpath(paths::mapPath(QStringLiteral("C:\\GPN\\Archive")));
    IniFile ini(paths::settingsFile());
    if (ini.value(QStringLiteral("Path"), QStringLiteral("PathMerg")).isEmpty()) {
        ini.setValue(QStringLiteral("Path"), QStringLiteral("PathMerg"), QStringLiteral("C:\\GPN\\Base\\base_merg.gdb"));
        ini.save();
    }
    fusion::SettingsBase merge(fusion::settingsConnection());
    merge.open();
    fusion::Settings s = merge.read();
    if (s.PATHBD.isEmpty()) {
        say(QStringLiteral("Настройки fusion: ") + merge.database().path());
        s.PATHBD = QStringLiteral("C:\\GPN\\Base\\Common\\KESTOR_COMMON.GDB");
        s.PATHARCHIV = QStringLiteral("C:\\GPN\\Archive\\");
        merge.write(s);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    bool demo = false, force = false;
    QString root;
    const QStringList args = app.arguments().mid(1);
    for (const QString& a : args) {
        if (a == QLatin1String("--demo"))
            demo = true;
        else if (a == QLatin1String("--force"))
            force = true;
        else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            out << "usage: kestor-db [--demo] [--force] [ROOT]\n";
            return 0;
        } else
            root = a;
    }
    if (!root.isEmpty())
        paths::setDataRoot(root);
    root = paths::dataRoot();
    try {
        auto say = [&](const QString& s) { out << s << "\n" << Qt::flush; };
        schema::createDataRoot(root, demo, force, say);
        schema::ensureStagingDatabase(root, demo);
        if (demo)
            schema::ensureDemoClassifier(root);
        layOutExchange(say);
    } catch (const std::exception& e) {
        err << "kestor-db: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    out << "Готово: " << paths::settingsFile() << "\n";
    return 0;
}
