// kestor-db: creates a fresh main + documents database pair from the
// program's scripts, laid out as a data root with its settings file.
//
//   kestor-db [--demo] [--force] [ROOT]
//
// ROOT defaults to $KESTOR_HOME. With --demo the databases hold the
// demonstration department; --force replaces existing databases.
#include "schema/schema.h"
#include "platform/settings/paths.h"

#include <QCoreApplication>
#include <QTextStream>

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
        schema::createDataRoot(root, demo, force, [&](const QString& s) { out << s << "\n" << Qt::flush; });
    } catch (const std::exception& e) {
        err << "kestor-db: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    out << "Готово: " << paths::settingsFile() << "\n";
    return 0;
}
