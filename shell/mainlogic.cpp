/*
 * Supplies the main window's logic: start-up settings, title texts, the department tree, the
 * data-quality count and the table that turns a menu item or button name into an action. A press
 * enters through runMainCommand, which looks the name up, checks the rights its entry demands and
 * runs it; the entries lead to openWindow, which hands an OpenContext to the opener registered for
 * the form class. Results of the database reads land in Global: loadDepartment needs
 * Global.id_raion and must run before fullTitle and countedDepartments, which read Global.tip_bd.
 * The settings, title and tree functions share the statement DataModule1->IBSQL_main, so values
 * are copied out and the statement is closed before another of them uses it.
 */
#include "shell/mainlogic.h"

#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/login.h"
#include "platform/settings/paths.h"
#include "shell/routines.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <map>

// Both hooks start empty. Calling an empty std::function throws std::bad_function_call, so a
// caller has to test the hook first.
std::function<void()> showAboutWindow;
std::function<void(int)> printChosenBlank;

// ---------------------------------------------------------------- window dispatch

namespace {

// A function-local static is built on first use, so an opener can be registered from another
// unit's static initialiser whatever the initialisation order.
std::map<QString, WindowOpener>& openers()
{
    static std::map<QString, WindowOpener> m;
    return m;
}

} // namespace

// Registering a class again replaces its opener, and an empty opener removes the entry.
void registerWindowOpener(const QString& formClass, WindowOpener opener)
{
    if (opener)
        openers()[formClass] = std::move(opener);
    else
        openers().erase(formClass);
}

void unregisterWindowOpener(const QString& formClass) { openers().erase(formClass); }

bool hasWindowOpener(const QString& formClass) { return openers().count(formClass) > 0; }

// The result tells whether an opener was found and returned, not what the user did in the window.
// An exception from the opener passes through to the caller.
bool openWindow(const QString& formClass, OpenContext ctx)
{
    // Overwrites whatever the caller put there, so the opener sees the very key it was found
    // under; context() below relies on this and leaves the field empty.
    ctx.formClass = formClass;
    auto it = openers().find(formClass);
    if (it == openers().end() || !it->second) {
        // Without a caption the message names the form class, so it is not left without a subject.
        notAvailable(ctx.caption.isEmpty() ? formClass : ctx.caption);
        return false;
    }
    // A copy: the opener may register or remove openers while it runs.
    const WindowOpener opener = it->second;
    opener(ctx);
    return true;
}

// Trimming keeps a trailing space of a caption away from the colon: "Журнал " gives "Журнал:
// функция пока недоступна".
QString notAvailableText(const QString& what) { return what.trimmed() + QStringLiteral(": функция пока недоступна"); }

void notAvailable(const QString& what) { ui::messages().spravka(notAvailableText(what)); }

// ---------------------------------------------------------------- configuration and title

bool aboutWindowWanted()
{
    // A missing key reads as an empty text and counts as no. The comparison is case-sensitive, so
    // "on" is a no as well.
    QSettings s(QStringLiteral("ORVEL"), QStringLiteral("GPN"));
    return s.value(QStringLiteral("About")).toString() == QLatin1String("On");
}

// Copies the first row of NASTR into Global; further rows are not looked at. An empty table is no
// error: the paths become empty, the first address column is chosen and the save folder falls back
// to the user's documents folder.
void loadNastr()
{
    TDataModule1& dm = *DataModule1;
    // Asked before the select, so that PATH_SAVE_DOC is read only where the table has that column.
    const bool hasSaveDoc = dm.IBDatabase_main.hasColumn(QStringLiteral("NASTR"), QStringLiteral("PATH_SAVE_DOC"));
    db::Statement& q = dm.IBSQL_main;
    q.close();
    q.setSql(QStringLiteral("select * from NASTR"));
    q.execute();
    // Stands in for q.value() so that an empty table yields null values instead of a read past the
    // end. It looks at the current row, hence all uses must come before q.close().
    auto value = [&](const char* column) {
        return q.eof() ? QVariant() : q.value(QString::fromLatin1(column));
    };
    // A missing value reads as 0, which selects the first address column.
    const int nsis = value("TYP_NSIS").toInt();
    // 0 and 1 select ADRES_O, 2 selects ADRES_I; with another number, say 3, Global.field_nsis
    // keeps the value it had.
    if (nsis == 0 || nsis == 1)
        Global.field_nsis = QStringLiteral("ADRES_O");
    else if (nsis == 2)
        Global.field_nsis = QStringLiteral("ADRES_I");
    Global.Path_pack_gpn = value("PATHPCKGPN").toString();
    Global.Path_infosystem = value("PATHYEAR").toString();
    Global.Path_go_chs = value("PATHOLDYEAR").toString();
    QString saveDoc;
    if (hasSaveDoc) {
        const QString stored = value("PATH_SAVE_DOC").toString().trimmed();
        if (!stored.isEmpty()) {
            // The stored path is mapped first and the mapped one is tested, because that is the
            // path used afterwards. A folder that does not exist here leaves saveDoc empty and so
            // leads to the fallback below.
            const QString mapped = paths::mapPath(stored);
            if (QDir(mapped).exists())
                saveDoc = mapped;
        }
    }
    q.close();
    // Reached in three cases: no such column, a blank value, or a folder that does not exist.
    if (saveDoc.isEmpty())
        saveDoc = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    Global.Path_save_doc = saveDoc;
}

// Reads the row of Global.id_raion. Version and full name go back to the caller, while the three
// modes go to Global. Without a row, found stays false and the texts empty, yet Global still
// receives the defaults, so later code has usable modes either way.
DepartmentRow loadDepartment()
{
    DepartmentRow out;
    db::Statement& q = DataModule1->IBSQL_main;
    q.close();
    q.setSql(QStringLiteral("select * from DISP_RAION where COD=:cod"));
    q.setParam(QStringLiteral("cod"), Global.id_raion);
    q.execute();
    int tipBd = 0, tipNumeric = 0, modeWork = 0;
    if (!q.eof()) {
        out.found = true;
        tipBd = q.value(QStringLiteral("TIP_BD")).toInt();
        tipNumeric = q.value(QStringLiteral("TIP_NUMERIC")).toInt();
        modeWork = q.value(QStringLiteral("MODE_WORK")).toInt();
        out.version = q.value(QStringLiteral("VERSION")).toString();
        out.fullName = q.value(QStringLiteral("FULL_NAME")).toString();
    }
    q.close();
    // NULL, 0 and a missing row all arrive here as 0 and are replaced: TIP_BD and TIP_NUMERIC by
    // 1, MODE_WORK by 2. Mode 2 is the multi-user mode, in which CheckUserRights asks a user who
    // is not an administrator to log in again.
    Global.tip_bd = quint8(tipBd == 0 ? 1 : tipBd);
    Global.tip_numeric = quint8(tipNumeric == 0 ? 1 : tipNumeric);
    Global.mode_work = modeWork == 0 ? 2 : modeWork;
    return out;
}

namespace {
// Cuts at the first colon: "5.1:20" gives "5.1". A text without a colon comes back whole.
QString upToColon(const QString& s)
{
    const int colon = s.indexOf(QLatin1Char(':'));
    return colon < 0 ? s : s.left(colon);
}
} // namespace

// The versions are compared whole but shown only up to the colon, so "5.1:20" against "5.1:21"
// adds the update notice although both print as 5.1. A department without a row has an empty
// version, which also differs from a non-empty program version.
QString mainTitle(const QString& vers, const QString& dbVersion, int tipBd, const QString& fullName)
{
    QString title = upToColon(vers);
    if (vers != dbVersion)
        title += QStringLiteral(": Необходимо обновление") + QStringLiteral(" Версия базы: ") + upToColon(dbVersion);
    switch (tipBd) {
    case 1:
    case 2:
        title += QStringLiteral("  ОНД: ") + fullName;
        break;
    case 3:
        title += QStringLiteral("  УНД: База данных субъекта");
        break;
    case 4:
        title += QStringLiteral("  Сводная: ") + fullName;
        break;
    case 99:
        title += QStringLiteral("  Мобильная база данных: ") + fullName;
        break;
    // An unlisted type adds no department part; the title then ends after the version or the
    // update notice.
    default:
        break;
    }
    return title;
}

// Takes the second and third digit of a six-digit code: 145012 gives "45". The result stays text
// so that a leading zero survives: 105012 gives "05". For a number of another length it is empty,
// which fullTitle takes as having no region.
QString regionCodeOf(int idRaion)
{
    const QString digits = QString::number(idRaion);
    return digits.size() == 6 ? digits.mid(1, 2) : QString();
}

// An unknown code gives an empty name rather than an error. The name is copied before the close,
// since the statement is shared.
QString regionName(const QString& code)
{
    db::Statement& q = DataModule1->IBSQL_main;
    q.close();
    q.setSql(QStringLiteral("select NAME from REGINA where CODE=:code"));
    q.setParam(QStringLiteral("code"), code);
    q.execute();
    const QString name = q.eof() ? QString() : q.value(0).toString();
    q.close();
    return name;
}

// Takes the type from Global.tip_bd but name and version from dept, so both must stem from the
// same loadDepartment call. The region table is queried only if the department code yields a
// region.
QString fullTitle(const QString& vers, const DepartmentRow& dept)
{
    QString title = mainTitle(vers, dept.version, Global.tip_bd, dept.fullName);
    const QString region = regionCodeOf(Global.id_raion);
    if (!region.isEmpty())
        title = QStringLiteral("КЕСТОР ") + regionName(region) + QLatin1Char(' ') + title;
    return title;
}

// Pads the year to four digits: 987 is shown as 0987.
QString yearCaption(int year)
{
    return QStringLiteral("Вы работаете с данными за ") + QString::number(year).rightJustified(4, QLatin1Char('0')) +
           QStringLiteral(" год");
}

// ---------------------------------------------------------------- department tree

namespace {
// Codes already in the tree of the build under way.
QSet<QString>& placedCodes()
{
    // Shared by all levels of the recursion, since a cycle can lead back to a department placed
    // several levels higher. Create_tree empties it before and after a build.
    static QSet<QString> s;
    return s;
}
} // namespace

// Rebuilds the tree and the three lists in Global.subordinate_raion. The lists run in parallel:
// index i of names, codes and check marks means the same department, so whoever adds to one must
// add to all three. Entry 0 stands for all departments and has the code 0. If the own department
// has no row, that entry is all the lists hold and no tree node is added.
void Create_tree()
{
    TSubordinateR& sub = Global.subordinate_raion;
    sub.clear();
    // Needed although the end of the function clears it too: a build that ended in an exception
    // leaves its codes behind, and these departments would be skipped now.
    placedCodes().clear();
    sub.List_nameraion << QStringLiteral("Все районы");
    sub.List_codraion << QStringLiteral("0");
    sub.List_checkraion << QStringLiteral("Y");

    db::Statement& q = DataModule1->IBSQL_main;
    q.close();
    q.setSql(QStringLiteral("select COD, FULL_NAME from DISP_RAION where COD=:cod"));
    q.setParam(QStringLiteral("cod"), Global.id_raion);
    q.execute();
    if (q.eof()) {
        q.close();
        return;
    }
    // Copied before the close, because AddSubordinateNodes runs its own query on the same
    // statement.
    const QString cod = q.value(0).toString();
    const QString name = q.value(1).toString();
    q.close();

    // Two nodes on the top level: the one for all departments first, the own department second.
    // The own one must be pushed last, as the descent below takes TreeView1.back() as its parent.
    sub.TreeView1.push_back(TDeptNode{QStringLiteral("Все районы"), {}, {}});
    sub.TreeView1.push_back(TDeptNode{name, TNodeOptions{cod}, {}});
    sub.List_nameraion << name;
    sub.List_codraion << cod;
    // The own department is the one entry marked N; the other entries, subordinates included, get
    // Y.
    sub.List_checkraion << QStringLiteral("N");
    // Entered before the descent, so that a subordinate chain leading back to the own department
    // ends there.
    placedCodes().insert(cod);
    // The reference stays valid during the descent: it adds to the children of this node, not to
    // TreeView1 itself.
    AddSubordinateNodes(cod.toInt(), sub.TreeView1.back());
    placedCodes().clear();
}

// Adds the departments directly below code to parent and descends into each one before going on to
// the next, so the lists come out in tree order. With 11 and 12 below 10, and 13 below 11, the
// codes run 10, 11, 13, 12. Siblings are ordered by COD. Call it only within a build by
// Create_tree, which prepares placedCodes().
void AddSubordinateNodes(int code, TDeptNode& parent)
{
    TSubordinateR& sub = Global.subordinate_raion;
    db::Statement& q = DataModule1->IBSQL_main;
    q.close();
    q.setSql(QStringLiteral("select COD, FULL_NAME from DISP_RAION where COD_PREDOK=:cod order by COD"));
    q.setParam(QStringLiteral("cod"), code);
    q.execute();
    // All rows first: the recursion below reuses the statement.
    QStringList codes, names;
    for (; !q.eof(); q.next()) {
        codes << q.value(0).toString();
        names << q.value(1).toString();
    }
    q.close();

    for (int i = 0; i < codes.size(); ++i) {
        // A department that is already in the tree (a cycle in COD_PREDOK, or
        // a department naming itself as its superior) is not added twice.
        if (placedCodes().contains(codes[i]))
            continue;
        // Must come before the recursive call; otherwise a cycle would meet this code again below
        // itself and the recursion would not end.
        placedCodes().insert(codes[i]);
        parent.children.push_back(TDeptNode{names[i], TNodeOptions{codes[i]}, {}});
        sub.List_nameraion << names[i];
        sub.List_codraion << codes[i];
        sub.List_checkraion << QStringLiteral("Y");
        // children.back() is the node just added. Deeper calls extend that node's own children,
        // and the next sibling is pushed only after the return, so the reference is not
        // invalidated while in use.
        AddSubordinateNodes(codes[i].toInt(), parent.children.back());
    }
}

// ---------------------------------------------------------------- data-quality count

QList<int> countedDepartments()
{
    // The types that mainTitle labels "УНД" and "Сводная" count over all of DistrictIds(); the
    // other types count the own department alone.
    if (Global.tip_bd == 3 || Global.tip_bd == 4)
        return DistrictIds();
    return {Global.id_raion};
}

// Runs five counts in one query. Each subselect is an aggregate and yields one row, so their cross
// join yields exactly one row too; that is why the values are read without an eof() test. An act
// or prescription can be counted in both of its two numbers, so they must not be added up as
// records.
QualityCounts countFaultyRecords(const QList<int>& departments, const QDate& today)
{
    // The department list is made of placeholders only ("(NULL)" when empty,
    // which selects nothing); the same list stands in all five counts.
    QVariantMap params;
    // DistrictInList returns the list text and puts the values of its placeholders into params,
    // which are bound below by name.
    const QString in = DistrictInList(departments, QStringLiteral("D"), params);

    // ACT2 and PREDP2 require a date before T, so records dated today are left out. EKND1 counts
    // the objects that share a COD_IDENT within one department: three objects with the same code
    // add 3, not 1. The same code in two departments is no duplicate, as the groups include
    // ID_RAION. Objects without a code do not count, because count(COD_IDENT) ignores nulls.
    const QString sql =
        QStringLiteral("select * from "
                       "(select count(A.UNI) as ACT1 from OB_ACT A where A.ID_RAION in ") +
        in +
        QStringLiteral(" and A.UNI_PROVERKA is null) Q1, "
                       "(select count(A.UNI) as ACT2 from OB_ACT A where A.ID_RAION in ") +
        in +
        QStringLiteral(" and ((A.KOL_M is null) or (A.TIP_O is null) or (A.DAT is null) or (A.COD_IDENT is null))"
                       " and A.DAT < :T) Q2, "
                       "(select count(A.UNI) as PREDP1 from OB_PREDP A where A.ID_RAION in ") +
        in +
        QStringLiteral(" and A.UNI_PROVERKA is null) Q3, "
                       "(select count(A.UNI) as PREDP2 from OB_PREDP A where A.ID_RAION in ") +
        in +
        QStringLiteral(" and ((A.KOL_M is null) or (A.TIP_O is null) or (A.DAT is null) or (A.COD_IDENT is null)"
                       " or (A.DAT_VIEP is null)) and A.DAT < :T) Q4, "
                       "(select count(A.OBJCT_COD) as EKND1 from OBJCT A left join "
                       "(select ID_RAION, COD_IDENT from OBJCT group by ID_RAION, COD_IDENT "
                       "having count(COD_IDENT) > 1) B on (B.ID_RAION = A.ID_RAION and B.COD_IDENT = A.COD_IDENT) "
                       "where A.ID_RAION in ") +
        in + QStringLiteral(" and B.ID_RAION is not null) Q5");

    // A statement of its own, which leaves the shared IBSQL_main untouched.
    db::Statement q(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.setParam(QStringLiteral("T"), today);
    q.execute();
    QualityCounts c;
    c.act1 = q.value(QStringLiteral("ACT1")).toLongLong();
    c.act2 = q.value(QStringLiteral("ACT2")).toLongLong();
    c.predp1 = q.value(QStringLiteral("PREDP1")).toLongLong();
    c.predp2 = q.value(QStringLiteral("PREDP2")).toLongLong();
    c.eknd1 = q.value(QStringLiteral("EKND1")).toLongLong();
    q.close();
    return c;
}

// Stores the highest UNI of STATISTICS_DATE in the AGS_COUNT row with ID 2. Matching on ID creates
// the row the first time and overwrites it later, so repeated calls do not pile up rows. If
// STATISTICS_DATE is empty, max() still returns one row holding NULL, and NULL is what gets
// stored.
void markDataChecked()
{
    db::Statement q(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                    QStringLiteral("select max(UNI) as NOM from STATISTICS_DATE"));
    q.execute();
    const QVariant last = q.value(0);
    q.close();
    DataModule1->execWrite(
        QStringLiteral("update or insert into AGS_COUNT (ID, ORG) values (2, :N) matching (ID)"),
        {{QStringLiteral("N"), last}});
}

// Turns the counts into the preset choices of the repair window. In both groups the first kind of
// fault wins over the second, and -1 means nothing to choose. Example: act1 0, act2 4, predp1 2,
// eknd1 0 give RadioGroup1 1 with applyActs false, RadioGroup2 0 with applyPredp true, and page 1.
OpenContext repairContext(const QualityCounts& c)
{
    OpenContext ctx;
    ctx.caption = kRepairCaption;
    int acts = -1, predp = -1;
    if (c.act1 > 0)
        acts = 0;
    else if (c.act2 > 0)
        acts = 1;
    if (c.predp1 > 0)
        predp = 0;
    else if (c.predp2 > 0)
        predp = 1;
    ctx.options[QStringLiteral("RadioGroup1")] = acts;
    // The apply flags follow the first kind of fault alone: with only act2 above 0, the choice is
    // preset but applyActs stays false.
    ctx.options[QStringLiteral("applyActs")] = c.act1 > 0;
    ctx.options[QStringLiteral("RadioGroup2")] = predp;
    ctx.options[QStringLiteral("applyPredp")] = c.predp1 > 0;
    ctx.options[QStringLiteral("RadioButton1")] = c.eknd1 > 0;
    ctx.options[QStringLiteral("applyObjects")] = c.eknd1 > 0;
    // Acts come before prescriptions. Page 3 remains when neither has faults, which for the caller
    // below means that duplicate objects were found.
    int page = 3;
    if (c.act1 > 0 || c.act2 > 0)
        page = 1;
    else if (c.predp1 > 0 || c.predp2 > 0)
        page = 2;
    ctx.options[QStringLiteral("page")] = page;
    return ctx;
}

// Does its work once: Global.UpDateBQ opens the way and is cleared at the end, also when the user
// declines the repair. A failed count returns earlier and leaves the flag set.
void runFirstActivationCheck()
{
    if (!Global.UpDateBQ || !DataModule1)
        return;
    QualityCounts counts;
    bool counted = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // runGuarded turns a failed count into false, so control still reaches restoreOverrideCursor.
    // Qt stacks override cursors, and without the matching restore the wait cursor would stay.
    counted = ui::runGuarded([&] { counts = countFaultyRecords(countedDepartments(), QDate::currentDate()); });
    QApplication::restoreOverrideCursor();
    if (!counted)
        return; // reported; the count runs again at the next activation

    if (counts.clean()) {
        // The result is not looked at: even if the mark cannot be written, the check counts as
        // done for this run.
        ui::runGuarded([] { markDataChecked(); });
    } else if (ui::messages().question(kFaultyRecordsQuestion, ui::kWarningCaption, ui::Icon::Warning)) {
        OpenContext ctx = repairContext(counts);
        ctx.sender = QStringLiteral("Main");
        openWindow(QStringLiteral("TRepair_form"), ctx);
    }
    Global.UpDateBQ = false;
}

// ---------------------------------------------------------------- menu items and buttons

QString inspectionJournalCaption(int typNadzor)
{
    // The default text also serves type 0, which inspectionJournal sets for a sender it does not
    // know.
    switch (typNadzor) {
    case 1:
        return QStringLiteral("Журнал учета проверок в области ГПН");
    case 2:
        return QStringLiteral("Журнал учета проверок в области ГНГО");
    case 3:
        return QStringLiteral("Журнал учета проверок в области ГНЗНТЧС");
    default:
        return QStringLiteral("Журнал учета проверок(вид надзора не определён)");
    }
}

// Journals are numbered from 1, so 3 takes captions[2], "Журнал предписаний". Outside 1 to 15 the
// caption is empty. A new journal needs its text at the end of the array and a higher upper bound
// in the return line.
QString viewerJournalCaption(int n)
{
    static const char* const captions[] = {"Журнал распоряжений",
                                           "Журнал актов проверок",
                                           "Журнал предписаний",
                                           "Журнал пропаганды ППБ",
                                           "Журнал установки ППА",
                                           "Журнал обучения ДЛ",
                                           "Журнал огнезащитных работ",
                                           "Журнал пожаров",
                                           "Журнал НОР ПБ",
                                           "Журнал деклараций",
                                           "Журнал представлений",
                                           "Журнал информационных писем",
                                           "Реестр ЧС техногенного характера",
                                           "Сводный еженедельный отчет",
                                           "Журнал учета выписанных нарушений по предписаниям"};
    return n >= 1 && n <= 15 ? QString::fromUtf8(captions[n - 1]) : QString();
}

namespace {

enum class Need { Nothing, User, Admin, LoginThenAdmin };

// Decides whether a command may run and, where needed, asks the user to log in. Admin lets an
// administrator who is already identified through at once; LoginThenAdmin makes him identify
// himself again.
bool granted(Need need)
{
    switch (need) {
    case Need::Nothing:
        return true;
    case Need::User:
        return CheckUserRights(false);
    case Need::Admin:
        return CheckUserRights(true);
    case Need::LoginThenAdmin:
        // The dialog every time, whoever was identified before.
        ShowLoginDialog();
        // The result of ShowLoginDialog is not enough here: it also holds for an ordinary user, so
        // the administrator flag is read after the dialog has closed.
        if (!Global.current_fio_Admin) {
            ui::messages().spravka(QStringLiteral("Недостаточно прав"));
            return false;
        }
        return true;
    }
    // Reached only with a value outside the enumeration, and then refuses.
    return false;
}

// One menu item or button.
struct Command {
    // The default lets everybody in, so a command that needs rights must say so in its table
    // entry.
    Need need = Need::Nothing;
    std::function<void(const QString& sender)> run;
};

// Leaves formClass empty, as openWindow fills it in.
OpenContext context(const QString& caption, const QString& sender, int formTag = 0, QVariantMap options = {})
{
    OpenContext c;
    c.caption = caption;
    c.sender = sender;
    c.formTag = formTag;
    c.options = std::move(options);
    return c;
}

// A window opened with the context of Global saved before and restored after.
std::function<void(const QString&)> window(const QString& formClass, const QString& caption, int formTag = 0)
{
    // Captures by value, because the function outlives the arguments of this call. keep is
    // destroyed when the lambda ends, also by an exception, so Global's saved context returns in
    // both cases.
    return [=](const QString& sender) {
        GlobalContext keep;
        openWindow(formClass, context(caption, sender, formTag));
    };
}

// The fifteen-journal viewer on journal n.
std::function<void(const QString&)> viewer(int n)
{
    // n serves twice: it picks the caption and goes to the window as its formTag.
    return window(QStringLiteral("TProsmotr_form"), viewerJournalCaption(n), n);
}

// A routine of another subsystem run from the main window.
std::function<void(const QString&)> action(const QString& name, const QString& caption)
{
    // The name is turned into a lookup key: N71 becomes "TMain.N71Click". While nothing is
    // registered under it, the press ends in the message that the function is not available.
    return window(QStringLiteral("TMain.") + name + QStringLiteral("Click"), caption);
}

void inspectionJournal(const QString& sender)
{
    // The pressed name alone decides the type: N76 gives 2 and so the caption for ГНГО. Another
    // item wired to this function needs its name here, or it opens with type 0.
    static const std::map<QString, int> types{{QStringLiteral("BitBtn11"), 1}, {QStringLiteral("N43"), 1},
                                              {QStringLiteral("N34"), 1},      {QStringLiteral("BitBtn10"), 2},
                                              {QStringLiteral("N76"), 2},      {QStringLiteral("BitBtn13"), 3},
                                              {QStringLiteral("N77"), 3}};
    auto it = types.find(sender);
    // Must stand before the two assignments below; built after them, it would save the changed
    // values and restore those.
    GlobalContext keep;
    Global.typ_nadzor = quint8(it == types.end() ? 0 : it->second);
    Global.Tag = 1;
    openWindow(QStringLiteral("Tresult_PPR"), context(inspectionJournalCaption(Global.typ_nadzor), sender));
}

// The department reports narrowed to the journal of protected objects.
void objectJournal(const QString& sender)
{
    // Opens the same form class as N110; the option objectJournal is what tells the two calls
    // apart.
    GlobalContext keep;
    openWindow(QStringLiteral("TForm1_APD"),
               context(QStringLiteral("Журнал учета объектов защиты, органов власти и КНД"), sender, 0,
                       {{QStringLiteral("objectJournal"), true}}));
}

void admPractice(const QString& sender, int tag, const QString& caption)
{
    GlobalContext keep;
    // The variant goes through Global.Tag, not through the context's formTag: 0 for the practice
    // journal, 1 for "Исполнение ДАП".
    Global.Tag = tag;
    openWindow(QStringLiteral("TADMPR_PROSM_FORM"), context(caption, sender));
}

std::function<void(const QString&)> planning(int mode, const QString& caption)
{
    return [=](const QString& sender) {
        // The administrator flag below is read at the press, not when the table is built. That
        // matters because the table is built once, while the rights check just before this call
        // may have changed who is identified.
        GlobalContext keep;
        // An administrator gets the inspector choice and "Отразить все объекты района".
        openWindow(QStringLiteral("TPlanirovanie_Form"),
                   context(caption, sender, mode, {{QStringLiteral("adminButtons"), Global.current_fio_Admin}}));
    };
}

std::function<void(const QString&)> violationNames(int type, const QString& caption)
{
    return [=](const QString& sender) {
        GlobalContext keep;
        // The type reaches the window through Global, since the context carries only caption and
        // sender.
        Global.typ_nadzor = quint8(type);
        openWindow(QStringLiteral("TForm_Add_VID_NAR"), context(caption, sender));
    };
}

// The licences of organisations as a read-only list.
std::function<void(const QString&)> licences(bool fireSafety)
{
    // One window serves both lists. The condition begins with " and", so it can only follow an
    // existing where clause. Licences whose VID_DEYAT is null appear in both lists: with
    // fireSafety next to kind 2, otherwise next to kind 1.
    return [=](const QString& sender) {
        GlobalContext keep;
        QVariantMap o;
        o[QStringLiteral("readOnlyList")] = true; // "Удалить", "Добавить", "Выбрать" hidden, Panel6 shown
        o[QStringLiteral("LicenceKindCondition")] = fireSafety
                                                        ? QStringLiteral(" and (VID_DEYAT=2 or VID_DEYAT is null)")
                                                        : QStringLiteral(" and (VID_DEYAT=1 or VID_DEYAT is null)");
        // N20: the regional-centre box on its first entry "(Все)" and disabled.
        o[QStringLiteral("allRegionalCentres")] = !fireSafety;
        // N19: the group boxes "Данные по организации" and "Данные по лицензии" disabled.
        o[QStringLiteral("disableDetailGroups")] = fireSafety;
        openWindow(QStringLiteral("TForm_LIC_ZEMK"),
                   context(fireSafety ? QStringLiteral("В области ПБ") : QStringLiteral("В области НОР ПБ"), sender,
                           fireSafety ? 6 : 4, o));
    };
}

// Built at the first call and constant afterwards, so iterators into it stay valid. No entry may
// be run while it is being built: runMainCommand would enter the initialisation of this static a
// second time.
const std::map<QString, Command>& commands()
{
    static const std::map<QString, Command> table = [] {
        std::map<QString, Command> t;
        auto add = [&](const char* name, std::function<void(const QString&)> run, Need need = Need::Nothing) {
            // Assigns through operator[], so a name added twice keeps the later entry.
            t[QString::fromLatin1(name)] = Command{need, std::move(run)};
        };
        // Another item's or button's handler, run as if it had been pressed.
        auto same = [&](const char* other) {
            // The target is looked up at the press, so it may be added further down, as BitBtn17
            // is for N62. Going through runMainCommand applies the target's rights: BitBtn14 asks
            // for nothing itself, but N53 behind it demands a user. The target also receives its
            // own name as sender, not that of the button pressed.
            const QString o = QString::fromLatin1(other);
            return [o](const QString&) { runMainCommand(o); };
        };

        // "Реестр объектов "
        add("C1", window("TFObiectInspektor", QStringLiteral("Реестр ЭКНД объектов надзора")));
        add("N48", window("Turidit_org_form", QStringLiteral("Реестр ЮЛ"), 1));
        // " Журналы"
        add("N62", same("BitBtn17"));
        // Wired directly instead of through same(), because inspectionJournal needs the name that
        // was really pressed to find the type.
        for (const char* n : {"N43", "N76", "N77", "N34"})
            add(n, inspectionJournal);
        add("N53", window("Tkonsult_form", QStringLiteral("Журнал учета консультаций")), Need::User);
        add("N33", viewer(1));
        add("M4_21", viewer(2));
        add("M4_2", viewer(3));
        add("M4_1", [](const QString& s) { admPractice(s, 0, QStringLiteral("Журнал административной практики")); });
        add("N8", viewer(11));
        add("M4_5", viewer(4));
        add("N46", viewer(8));
        add("M4_3", viewer(5));
        add("N27", viewer(7));
        add("N79", viewer(9));
        add("N80", viewer(10));
        add("N26", viewer(6));
        add("N82", window("TFmStatPB", QStringLiteral("Журнал ПКБ")));
        add("N86", window("TPROSMOTR_DOC_Form", QStringLiteral("Журнал документов")));
        add("N2", viewer(12));
        add("N24", viewer(13));
        add("N29", viewer(15));
        // "Отчеты и справки"
        add("M3_1", viewer(14));
        add("N110", window("TForm1_APD", QStringLiteral("Отчеты ОНД")));
        add("N35", window("TForm_otchet_orvel", QStringLiteral("Сводные отчеты УНД")));
        // "Планирование"
        add("N44", planning(1, QStringLiteral("Планирование: перспективное")), Need::User);
        add("N65", planning(2, QStringLiteral("Планирование: ежегодное")), Need::User);
        add("N66", planning(3, QStringLiteral("Планирование: ежемесячное")), Need::User);
        add("N22", planning(4, QStringLiteral("Исполнение АП")), Need::User);
        // "Сервис"
        add("N49", window("TForm_Add_street_from_kladr", QStringLiteral("Импорт БД ФИАС")));
        add("N71", action(QStringLiteral("N71"), QStringLiteral("fusion БД")));
        add("N85", window("TfrmFindKvit", QStringLiteral("Регистрация штрафов по платежным документам ФК")));
        add("N89", window("OpenImportExportModule", QStringLiteral("Модуль Импорт/Экспорт")));
        add("N84",
            [](const QString& s) {
                // Saves the context before Global.Tag is set to 1, so the old tag is back once the
                // window call has returned.
                GlobalContext keep;
                Global.Tag = 1;
                openWindow(QStringLiteral("TControl_blank_Form"),
                           context(QStringLiteral("Конструктор выходных форм субъекта"), s));
            },
            Need::Admin);
        add("N28", window("TFormBugTraker", QStringLiteral("Сообщение разработчикам")));
        add("N36", window("TMobile_insp_form", QStringLiteral("ВОРСЕЛ")));
        // " Справочники"
        add("M5_2", window("TINSPEK_FORM", QStringLiteral("Инспектора")), Need::Admin);
        add("N13", window("TForm_mucip_office", QStringLiteral("Муниципальные образования")), Need::Admin);
        add("N15", window("TForm_punkt", QStringLiteral("Справочник населенных пунктов")));
        add("N16", window("TFStreet", QStringLiteral("Справочник адресов")));
        add("N32", window("TForm_territory", QStringLiteral("Территорий ОТИ"), 10));
        // N42 and N41 open the same form class and differ in the formTag, 2 against 1. Both ask
        // for a login at each press.
        add("N42", window("TBANK_Form", QStringLiteral("КБК статей"), 2), Need::LoginThenAdmin);
        add("N41", window("TBANK_Form", QStringLiteral("Реквизиты банков"), 1), Need::LoginThenAdmin);
        add("M5_13_1", [](const QString& s) {
            // The authorities list lives in the administrative-case window,
            // which its opener creates hidden (with Global.Tag 0) and closes
            // again; the list is shown with its context value 1.
            GlobalContext keep;
            Global.Tag = 0;
            openWindow(QStringLiteral("TInput_organiz_form"),
                       context(QStringLiteral("Справочник органов власти"), s, 1,
                               {{QStringLiteral("hiddenCaseForm"), true}}));
        });
        add("N6", violationNames(1, QStringLiteral("Справочник наименований нарушений ФГПН")));
        add("N7", violationNames(2, QStringLiteral("Справочник наименований нарушений ГНГО")));
        add("N10", violationNames(3, QStringLiteral("Справочник наименований нарушений ГНЗНТЧС")));
        add("N19", licences(true));
        add("N20", licences(false));
        add("N21", window("Tinformation_copy_Form", QStringLiteral("Справочник экспертов в области НОР ПБ"), 5));
        // "Настройка"
        add("N70", window("TForm_nastr_organ", QStringLiteral("Настройка территориального органа ЗЕМК")));
        add("N51", window("TAdd_raion_form", QStringLiteral("Настройка структуры УНД")));
        add("N30", window("TFNastr", QStringLiteral("Параметры ОНД")), Need::Admin);
        add("N31", action(QStringLiteral("N31"), QStringLiteral("Обновить базу")));
        // The database path is taken at the press, and an absent DataModule1 gives an empty text
        // instead of a null access.
        add("N81", [](const QString& s) {
            GlobalContext keep;
            openWindow(QStringLiteral("TfrmOptim"),
                       context(QStringLiteral("Оптимизация реестра ЮЛ/ИП"), s, 0,
                               {{QStringLiteral("Edit1"), DataModule1 ? DataModule1->IBDatabase_main.path()
                                                                      : QString()}}));
        });
        add("N23", window("TRepair_form", QStringLiteral("Контроль ведения данных")));
        add("N45", window("TForm_medical", QStringLiteral("Оптимизация БД")), Need::Admin);
        add("N37", action(QStringLiteral("N37"), QStringLiteral("Экспорт БД в УНД")));
        add("N73", action(QStringLiteral("N73"), QStringLiteral("Экспорт данных в УНД")));
        add("N25", action(QStringLiteral("N25"), QStringLiteral("Резервное сохранение БД КЕСТОР")));
        add("N17", action(QStringLiteral("N17"), QStringLiteral("Резервное сохранение БД бланков")));
        // "Справка"
        add("N78", action(QStringLiteral("N78"), QStringLiteral("Библиотека нормативных документов")));
        add("N14021", action(QStringLiteral("N14021"), QStringLiteral("Новое в версии 14.02")));
        add("N13101", action(QStringLiteral("N13101"), QStringLiteral("Новое в версии 13.10")));
        add("N94", action(QStringLiteral("N94"), QStringLiteral("Руководство оператора")));
        add("N39", action(QStringLiteral("N39"), QStringLiteral("Руководство оператора АИС Ордемар")));
        add("N40", action(QStringLiteral("N40"), QStringLiteral("Руководство пользователя \"ТЕЛМАР")));
        add("N91", window("TfrmOProgram", QStringLiteral("О программе...")));

        // Journal buttons.
        add("BitBtn3", same("N33"));
        add("BitBtn4", same("M4_21"));
        add("BitBtn9", same("M4_2"));
        // Does the same as M4_1 but is not an alias, so the window gets BitBtn7 as sender.
        add("BitBtn7", [](const QString& s) { admPractice(s, 0, QStringLiteral("Журнал административной практики")); });
        add("BitBtn8", [](const QString& s) { admPractice(s, 1, QStringLiteral("Исполнение ДАП")); });
        add("BitBtn14", same("N53"));
        add("BitBtn15", same("N46"));
        add("BitBtn16", same("N8"));
        add("BitBtn21", same("N2"));
        add("BitBtn6", same("N44"));
        add("BitBtn5", same("N65"));
        add("BitBtn1", same("N66"));
        add("BitBtn12", same("N22"));
        // Direct for the same reason as the menu items N43, N76, N77 and N34: the sender selects
        // the type.
        for (const char* n : {"BitBtn11", "BitBtn10", "BitBtn13"})
            add(n, inspectionJournal);
        add("BitBtn17", objectJournal);
        add("BitBtn18", same("N48"));
        add("BitBtn19", same("C1"));
        add("BitBtn2", same("N110"));
        // The portal login checks the portal's address before it asks who works.
        add("BitBtn20", action(QStringLiteral("BitBtn20"), QStringLiteral("Система аналитических и статитических отчетов")));
        return t;
    }();
    return table;
}

} // namespace

// The result says whether the name is known, not whether the command ran: a refusal for lack of
// rights also returns true. False therefore means just one thing, that the table has no such
// entry.
bool runMainCommand(const QString& name)
{
    auto it = commands().find(name);
    if (it == commands().end())
        return false;
    // Rights come before run, so a refused command has neither touched the context in Global nor
    // opened its window. The rights check itself may still have changed who is identified.
    if (!granted(it->second.need))
        return true;
    it->second.run(name);
    return true;
}

// Names come in the map's text order, not in menu order: BitBtn10 stands before BitBtn2. Aliases
// are included.
QStringList mainCommandNames()
{
    QStringList out;
    for (const auto& [name, c] : commands())
        out << name;
    return out;
}
