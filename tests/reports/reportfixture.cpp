/*
 * Builds a throwaway program around each report test and takes it down again, and reads cells back
 * from the workbooks a report saved. SetUp moves the home and settings folders into a temporary
 * data root, fixes the clock, starts the data modules and logs the inspector in, in that order,
 * since each step leans on the one before. The SQL helpers go through that data module or its
 * environment. TearDown undoes the steps so that process-wide state does not leak into the next
 * test. storedCell needs none of this and works on any saved file path.
 */
#include "tests/reports/reportfixture.h"

#include "documents/datamodule3.h"
#include "platform/office/desktop.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "tests/support/copiedcards.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QXmlStreamReader>

namespace reptest {

void ReportsTest::SetUp()
{
    // Read before AppEnv exists, so that TearDown puts back the values the process started with.
    savedHome_ = qgetenv("HOME");
    savedXdg_ = qgetenv("XDG_CONFIG_HOME");
    env_ = std::make_unique<testing_support::AppEnv>(true);
    qputenv("HOME", QFile::encodeName(env_->root() + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(env_->root() + QStringLiteral("/home/.config")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, env_->root() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, env_->root() + QStringLiteral("/settings"));
    clock_ = std::make_unique<appclock::FixedNow>(QDateTime(kToday, QTime(10, 30)));
    dm_ = &env_->startDataModule();
    testing_support::installCopiedCards(dm_->IBDatabase_main);
    dm3_ = std::make_unique<TDataModule3>(*dm_);
    LoginLogic login;
    login.activate();
    ASSERT_EQ(login.submit(QString::fromLatin1(testing_support::AppEnv::kInspectorPassword)),
              LoginLogic::Result::Identified);
    docsFolder_ = env_->root() + QStringLiteral("/GPN/Docs/Print");
    Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
    ObjectKindFilter.clear();
    // The lambda returns true, so the caller takes the file as opened while only its path is kept
    // in opened_. The hook is process-wide and captures this, so the earlier one is kept for
    // TearDown to restore.
    previousOpen_ = office::setOpenFileHook([this](const QString& path) {
        opened_ << path;
        return true;
    });
}

void ReportsTest::TearDown()
{
    office::QuitExcel();
    office::setOpenFileHook(previousOpen_);
    ObjectKindFilter.clear();
    // dm3_ was built on the data module that env_ supplies, so it has to go first.
    dm3_.reset();
    env_.reset();
    clock_.reset();
    qputenv("HOME", savedHome_);
    // qgetenv gives an empty array both for an unset and for an empty variable, so either one ends
    // up unset.
    if (savedXdg_.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedXdg_);
}

void ReportsTest::exec(const QString& sql, const QVariantMap& params) { dm_->execWrite(sql, params); }

void ReportsTest::execRaw(const QString& sql) { env_->execRaw(sql); }

QVariant ReportsTest::value(const QString& sql, const QVariantMap& params) { return env_->value(sql, params); }

void ReportsTest::insert(const QString& table, const QVariantMap& columns)
{
    // The column names serve as placeholder names too, so the same map binds the values: COD and
    // KBK give "(COD,KBK) values (:COD,:KBK)".
    QStringList names, params;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        names << it.key();
        params << QLatin1Char(':') + it.key();
    }
    exec(QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
             QStringLiteral(") values (") + params.join(QLatin1Char(',')) + QLatin1Char(')'),
         columns);
}

void ReportsTest::makeRegional(const QList<int>& departments, const QStringList& flags)
{
    Global.tip_bd = 3;
    TSubordinateR& s = Global.subordinate_raion;
    // The three lists run in parallel: row 0 stands for all departments with code "0", then one
    // row for each code. The flags need one item per row, so two departments take three flags.
    s.clear();
    s.List_nameraion << QStringLiteral("Все районы");
    s.List_codraion << QStringLiteral("0");
    for (int code : departments) {
        s.List_nameraion << value(QStringLiteral("select FULL_NAME from DISP_RAION where COD=:c"),
                                  {{QStringLiteral("c"), code}})
                                .toString();
        s.List_codraion << QString::number(code);
    }
    s.List_checkraion = flags;
}

// ---------------------------------------------------------------- saved workbooks

namespace {

// The attribute of the current element whose local name is `name`.
QString attribute(const QXmlStreamReader& x, const char* name)
{
    // name() leaves out the namespace prefix, so "id" finds r:id of a sheet element and does not
    // match sheetId.
    for (const QXmlStreamAttribute& a : x.attributes())
        if (a.name() == QLatin1String(name))
            return a.value().toString();
    return {};
}

} // namespace

std::optional<QString> storedCell(const QString& path, int sheet, const QString& cell)
{
    office::Package pkg;
    QString error;
    if (!pkg.open(path, &error))
        return std::nullopt;
    // The sheet's part through the workbook's relationships.
    QString rid;
    {
        // Sheets count from 1 in workbook order. ++n stands last in the condition, so only sheet
        // elements are counted.
        QXmlStreamReader x(pkg.read(QStringLiteral("xl/workbook.xml")));
        int n = 0;
        while (!x.atEnd() && rid.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet") && ++n == sheet)
                rid = attribute(x, "id");
        }
    }
    QString target;
    {
        QXmlStreamReader x(pkg.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship") && attribute(x, "Id") == rid)
                target = attribute(x, "Target");
        }
    }
    // A sheet number past the last leaves rid empty, no relationship matches it, and the answer is
    // nothing.
    if (target.isEmpty())
        return std::nullopt;
    const QString part = office::resolvePartName(QStringLiteral("xl/workbook.xml"), target);
    QXmlStreamReader x(pkg.read(part));
    bool inCell = false;
    while (!x.atEnd()) {
        x.readNext();
        // The text of "v" comes back as stored: for a shared string that is its index in the
        // string table, not the words. A cell that closes without a "v" ends the search with
        // nothing.
        if (x.isStartElement() && x.name() == QLatin1String("c"))
            inCell = attribute(x, "r") == cell;
        else if (inCell && x.isStartElement() && x.name() == QLatin1String("v"))
            return x.readElementText();
        else if (x.isEndElement() && x.name() == QLatin1String("c") && inCell)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace reptest
