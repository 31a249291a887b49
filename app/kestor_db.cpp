// kestor-db: creates a fresh main + documents database pair from the
// program's scripts, laid out as a data root with its settings file.
//
//   kestor-db [--demo] [--force] [--department CODE NAME] [ROOT]
//
// ROOT defaults to $KESTOR_HOME. With --demo the databases hold the
// demonstration department; --force replaces existing databases;
// --department adds a department of that code and name with its first
// administrator (password 946) to the root's main database. The root
// also gets what the exchange needs at a directorate: a common database, an
// archive folder and the merge tool's settings pointing at both.
#include "fusion/settingsbase.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "schema/schema.h"
#include "shell/global.h"
#include "shell/structure.h"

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
    int department = 0;
    QString departmentName, root;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--demo"))
            demo = true;
        else if (a == QLatin1String("--force"))
            force = true;
        else if (a == QLatin1String("--department")) {
            bool number = false;
            department = args.value(i + 1).toInt(&number);
            departmentName = args.value(i + 2).trimmed();
            if (!number || department <= 0 || departmentName.isEmpty()) {
                err << "kestor-db: --department needs a code (a positive number) and a name\n";
                return 2;
            }
            i += 2;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            out << "usage: kestor-db [--demo] [--force] [--department CODE NAME] [ROOT]\n";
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
        if (department != 0) {
            db::ConnectParams main;
            main.path = root + QStringLiteral("/GPN/Base/ProjectBase/KESTOR.GDB");
            if (schema::addDepartment(main, department, departmentName, kProgramVersion, structure::kAdminPassword))
                say(QStringLiteral("ОНД %1 \"%2\": администратор с паролем %3").arg(department).arg(departmentName,
                                                                                      structure::kAdminPassword));
            else
                say(QStringLiteral("ОНД %1 и его пользователи уже есть в базе, ничего не добавлено").arg(department));
        }
    } catch (const std::exception& e) {
        err << "kestor-db: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    out << "Готово: " << paths::settingsFile() << "\n";
    return 0;
}
