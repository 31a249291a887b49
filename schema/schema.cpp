/*
 * Creates the program's database files and lays out its data root from SQL scripts, blank files
 * and a manual compiled in as Qt resources. createDataRoot drives the whole path: createPair makes
 * the main and documents databases, ensureStagingDatabase the one for imports, and the
 * directories, manual and ini file follow. Script texts are read through resource() and handed to
 * createDatabase, which runs them in the order given, so table scripts have to come before the
 * scripts that fill them. The blanks go from the systemBlanks() list through systemBlankData()
 * into rows written by insertSystemBlanks(). Connections are opened for one step and closed before
 * the next one attaches to the same file.
 */
#include "schema/schema.h"

#include "platform/db/script.h"
#include "platform/db/statement.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

// Q_INIT_RESOURCE declares an external function at the place where it is used, so it cannot stand
// inside a namespace; that is why this function sits outside schema and ensureResources() calls it
// from within. The explicit call matters when the code is linked as a static library, where the
// linker may otherwise drop the resource data.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
    Q_INIT_RESOURCE(blanks);
    Q_INIT_RESOURCE(manual);
}

namespace schema {

namespace {
// Has to run before a ":/schema/", ":/blanks/" or ":/manual/" path is opened. The functions here
// that open one call it themselves, so callers need no start-up step.
void ensureResources()
{
    // The comma expression runs the registration and yields true for the static. A function-local
    // static is initialised once, even with several threads arriving together, so later calls cost
    // only a check.
    static const bool init = (initSchemaResources(), true);
    (void)init;
}

// Opens a connection of its own because createDatabase has already closed its connections when
// createPair gets here. It has to follow the scripts that write rows with explicit keys, since
// those rows decide how far the generators must go.
void raiseGenerators(const db::ConnectParams& p, const std::vector<db::KeyGenerator>& list)
{
    db::Database d(p);
    d.connect();
    db::raiseKeyGenerators(d, list);
    d.disconnect();
}

// Throws on a missing script instead of returning an empty text, so a wrong resource name cannot
// pass for a script with nothing in it. The callers that create databases fetch their scripts
// before calling createDatabase, so the error comes before that database's file exists.
QString resource(const char* name)
{
    ensureResources();
    QFile f(QStringLiteral(":/schema/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Нет сценария базы данных ") + QString::fromLatin1(name));
    // The scripts are decoded as UTF-8, so a script with Cyrillic text has to be saved in that
    // encoding.
    return QString::fromUtf8(f.readAll());
}
} // namespace

// The script functions read the resource again on each call and cache nothing; a caller that needs
// a text several times should keep it.
QString mainScript() { return resource("main.sql"); }
QString earlierRoutinesScript() { return resource("earlier_routines.sql"); }

// Splits the script into statements, strips the comments in front of each and compares the name
// after CREATE PROCEDURE without regard to case. The first match is returned whole, body included.
// With no match the result is a null string, which callers can test with isEmpty().
QString procedureStatement(const QString& script, const QString& name)
{
    // Anchored at the start, so the words inside a body or a later comment do not count, and
    // "CREATE OR ALTER PROCEDURE" does not match. The name is captured as a whole word and
    // compared afterwards: a search for GET_KEY meets GET_KEY_2, captures all of GET_KEY_2 and
    // goes on.
    static const QRegularExpression head(QStringLiteral("^CREATE\\s+PROCEDURE\\s+(\\w+)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The statement is taken by value because the loop below cuts pieces off its front.
    for (QString statement : db::splitScript(script)) {
        // The comments before it are not the statement's.
        for (statement = statement.trimmed(); statement.startsWith(QLatin1String("/*")) ||
                                              statement.startsWith(QLatin1String("--"));
             statement = statement.trimmed()) {
            const bool block = statement.startsWith(QLatin1String("/*"));
            const qsizetype end = statement.indexOf(block ? QStringLiteral("*/") : QStringLiteral("\n"));
            // A block closes with two characters and a line comment with one, hence 2 or 1. A
            // comment that never ends leaves an empty statement, which stops the loop and cannot
            // match the pattern, so a trailing comment at the end of a script is passed over.
            statement = end < 0 ? QString() : statement.mid(end + (block ? 2 : 1));
        }
        const QRegularExpressionMatch m = head.match(statement);
        if (m.hasMatch() && m.captured(1).compare(name, Qt::CaseInsensitive) == 0)
            return statement;
    }
    return {};
}

QString docsScript() { return resource("docs.sql"); }
QString demoMainScript() { return resource("demo_main.sql"); }
QString demoDocsScript() { return resource("demo_docs.sql"); }
QString demoObjectsScript() { return resource("demo_objects.sql"); }
// The department's work, then the figures the report forms count on top of it.
QString demoActivityScript() { return resource("demo_activity.sql") + QLatin1Char('\n') + resource("demo_reports.sql"); }
QString stagingScript() { return resource("staging.sql"); }
QString kladrScript() { return resource("kladr.sql"); }
QString demoKladrScript() { return resource("demo_kladr.sql"); }

// Entries come in two shapes. Those with a kind give four values and take the defaults of
// SystemBlank, ".docx" and no file, so their resource is named after the kind. Report entries have
// an empty kind and must give both extension and file stem. The numbers become BLANC.UNI, so a new
// entry needs one not used elsewhere in the list; the order of the list is only the order of
// insertion.
const std::vector<SystemBlank>& systemBlanks()
{
    // Fixed numbers below the designer's range and apart from the report codes.
    static const std::vector<SystemBlank> list = {
        {101, QStringLiteral("rasp"), QStringLiteral("Распоряжение о проведении проверки"),
         QStringLiteral("Системный бланк распоряжения о проведении проверки (пожарный надзор)")},
        {102, QStringLiteral("rasp_go"), QStringLiteral("Распоряжение о проведении проверки (ГО)"),
         QStringLiteral("Системный бланк распоряжения о проведении проверки (гражданская оборона)")},
        {103, QStringLiteral("rasp_chs"), QStringLiteral("Распоряжение о проведении проверки (ЗНТЧС)"),
         QStringLiteral("Системный бланк распоряжения о проведении проверки (защита от чрезвычайных ситуаций)")},
        {104, QStringLiteral("act"), QStringLiteral("Акт проверки"),
         QStringLiteral("Системный бланк акта проверки с таблицей нарушений (пожарный надзор)")},
        {105, QStringLiteral("act_go"), QStringLiteral("Акт проверки (ГО)"),
         QStringLiteral("Системный бланк акта проверки с таблицей нарушений (гражданская оборона)")},
        {106, QStringLiteral("act_chs"), QStringLiteral("Акт проверки (ЗНТЧС)"),
         QStringLiteral("Системный бланк акта проверки с таблицей нарушений (защита от чрезвычайных ситуаций)")},
        {107, QStringLiteral("predp"), QStringLiteral("Предписание"),
         QStringLiteral("Системный бланк предписания с пунктами и сроками устранения (пожарный надзор)")},
        {108, QStringLiteral("predp_go"), QStringLiteral("Предписание (ГО)"),
         QStringLiteral("Системный бланк предписания с пунктами и сроками устранения (гражданская оборона)")},
        {109, QStringLiteral("predp_chs"), QStringLiteral("Предписание (ЗНТЧС)"),
         QStringLiteral("Системный бланк предписания с пунктами и сроками устранения (защита от чрезвычайных "
                        "ситуаций)")},
        {110, QStringLiteral("forma13"), QStringLiteral("Титульный лист КНД"),
         QStringLiteral("Системный бланк титульного листа контрольно-наблюдательного дела объекта")},
        {111, QStringLiteral("opred_vozbug"), QStringLiteral("Определение о возбуждении ДАП"),
         QStringLiteral("Системный бланк определения о возбуждении дела и административном расследовании")},
        {112, QStringLiteral("protocol_na_ul"), QStringLiteral("Протокол об АП (ЮЛ)"),
         QStringLiteral("Системный бланк протокола об административном правонарушении юридического лица")},
        {113, QStringLiteral("protocol_na_fl"), QStringLiteral("Протокол об АП (ФЛ)"),
         QStringLiteral("Системный бланк протокола об административном правонарушении физического лица")},
        {114, QStringLiteral("postanovl_nakaz_ul"), QStringLiteral("Постановление о наказании (ЮЛ)"),
         QStringLiteral("Системный бланк постановления о назначении административного наказания юридическому лицу")},
        {115, QStringLiteral("postanovl_nakaz_fl"), QStringLiteral("Постановление о наказании (ФЛ)"),
         QStringLiteral("Системный бланк постановления о назначении административного наказания физическому лицу")},
        {116, QStringLiteral("postanovl_prd_ul"), QStringLiteral("Постановление о прекращении (ЮЛ)"),
         QStringLiteral("Системный бланк постановления о прекращении дела юридического лица")},
        {117, QStringLiteral("postanovl_prd_fl"), QStringLiteral("Постановление о прекращении (ФЛ)"),
         QStringLiteral("Системный бланк постановления о прекращении дела физического лица")},
        {118, QStringLiteral("admpr_kvitan"), QStringLiteral("Квитанция на уплату штрафа"),
         QStringLiteral("Системный бланк квитанции на уплату административного штрафа")},
        {131, QStringLiteral("opred_istreb"), QStringLiteral("Определение об истребовании сведений"),
         QStringLiteral("Системный бланк определения об истребовании сведений по делу")},
        {132, QStringLiteral("opred_naznach_time"), QStringLiteral("Определение о времени и месте рассмотрения"),
         QStringLiteral("Системный бланк определения о назначении времени и места рассмотрения дела")},
        {133, QStringLiteral("opred_pered"), QStringLiteral("Определение о передаче дела"),
         QStringLiteral("Системный бланк определения о передаче дела по подведомственности")},
        {134, QStringLiteral("opred_ekspert"), QStringLiteral("Определение о назначении экспертизы"),
         QStringLiteral("Системный бланк определения о назначении экспертизы")},
        {135, QStringLiteral("prot_pered_pod"), QStringLiteral("Передача материалов по подведомственности"),
         QStringLiteral("Системный бланк определения о передаче материалов по подведомственности")},
        {136, QStringLiteral("dap_otkaz"), QStringLiteral("Отказ в возбуждении ДАП"),
         QStringLiteral("Системный бланк определения об отказе в возбуждении дела")},
        {21, QString(), QStringLiteral("Форма 1-ГПН"),
         QStringLiteral("Форма 1-ГПН: сведения об осуществлении федерального государственного пожарного надзора"),
         QStringLiteral(".xlsx"), QStringLiteral("form1gpn")},
        {42, QString(), QStringLiteral("Лист контроля НПР"),
         QStringLiteral("Лист контроля надзорно-профилактической работы на объекте"), QStringLiteral(".docx"),
         QStringLiteral("journal42")},
        {41, QString(), QStringLiteral("Журнал НПР"), QStringLiteral("Журнал надзорно-профилактической работы"),
         QStringLiteral(".docx"), QStringLiteral("journal41")},
        {40, QString(), QStringLiteral("Журнал учета проверок"), QStringLiteral("Журнал учета проверок (ГПН)"),
         QStringLiteral(".docx"), QStringLiteral("journal40")},
        {700019, QString(), QStringLiteral("Журнал учета проверок ГО и ЧС"),
         QStringLiteral("Журнал учета проверок в области ГО и ЗНТЧС"), QStringLiteral(".docx"),
         QStringLiteral("journal700019")},
        {60, QString(), QStringLiteral("Результат НД"), QStringLiteral("Результаты надзорной деятельности"),
         QStringLiteral(".docx"), QStringLiteral("journal60")},
        {43, QString(), QStringLiteral("План(5 лет)"), QStringLiteral("План проведения плановых проверок на 5 лет"),
         QStringLiteral(".xlsx"), QStringLiteral("plan43")},
        {58, QString(), QStringLiteral("План(на ФЛ)"),
         QStringLiteral("План проведения плановых проверок физических лиц — правообладателей"),
         QStringLiteral(".xlsx"), QStringLiteral("plan58")},
        {45, QString(), QStringLiteral("План-график"), QStringLiteral("План-график проведения проверок на месяц"),
         QStringLiteral(".docx"), QStringLiteral("plan45")},
        {700010, QString(), QStringLiteral("План(1 год) ПБ"),
         QStringLiteral("Годовой план проведения плановых проверок (пожарная безопасность)"), QStringLiteral(".xlsx"),
         QStringLiteral("plan700010")},
        {700011, QString(), QStringLiteral("План(1 год) ГО и ЧС"),
         QStringLiteral("Годовой план проведения плановых проверок (ГО и ЗНТЧС)"), QStringLiteral(".xlsx"),
         QStringLiteral("plan700011")},
        {555, QString(), QStringLiteral("План по организациям"),
         QStringLiteral("Годовой план проведения плановых проверок по организациям"), QStringLiteral(".xlsx"),
         QStringLiteral("plan555")},
        {137, QStringLiteral("izv_syd_pr_ul"), QStringLiteral("Извещение СП (ЮЛ)"),
         QStringLiteral("Системный бланк извещения судебному приставу о неуплате штрафа юридическим лицом")},
        {138, QStringLiteral("izv_syd_pr_fl"), QStringLiteral("Извещение СП (ФЛ)"),
         QStringLiteral("Системный бланк извещения судебному приставу о неуплате штрафа физическим лицом")},
        {139, QStringLiteral("uvedomlenie"), QStringLiteral("Уведомление субъекту ДАП"),
         QStringLiteral("Системный бланк уведомления лица, привлечённого к ответственности, о неуплате штрафа")},
        {142, QStringLiteral("predstavlen"), QStringLiteral("Представление (ст.29.13)"),
         QStringLiteral("Системный бланк представления об устранении причин и условий, способствовавших совершению "
                        "административного правонарушения")},
        {140, QStringLiteral("protocol_vp_ul"), QStringLiteral("Протокол о запрете деятельности (ЮЛ)"),
         QStringLiteral("Системный бланк протокола о временном запрете деятельности юридического лица")},
        {141, QStringLiteral("protocol_vp_fl"), QStringLiteral("Протокол о запрете деятельности (ФЛ)"),
         QStringLiteral("Системный бланк протокола о временном запрете деятельности физического лица")},
        {700009, QString(), QStringLiteral("Ведомость по ФГПН по инспекторам"),
         QStringLiteral("Ведомость результатов работы инспекторов по федеральному государственному пожарному надзору"),
         QStringLiteral(".xlsx"), QStringLiteral("ledger700009")},
        {27, QString(), QStringLiteral("procuror1"),
         QStringLiteral("Отчетная форма для прокуратуры: информация о проверках по всем надзорам"),
         QStringLiteral(".xlsx"), QStringLiteral("procuror1")},
        {28, QString(), QStringLiteral("Журнал учета объектов защиты"),
         QStringLiteral("Журнал учета объектов защиты, органов власти и КНД (пожарный надзор)"), QStringLiteral(".xlsx"),
         QStringLiteral("journal28")},
        {700018, QString(), QStringLiteral("Журнал учета объектов защиты ГО и ЧС"),
         QStringLiteral("Журнал учета объектов защиты, органов власти и КНД (ГО и ЗНТЧС)"), QStringLiteral(".xlsx"),
         QStringLiteral("journal700018")},
        {29, QString(), QStringLiteral("Сведения о количестве проверок"),
         QStringLiteral("Сведения о надзорной деятельности по ПБ, ГО и ЗНТЧС (приказ ЗЕМК России от 22.03.2011 № 133)"),
         QStringLiteral(".xlsx"), QStringLiteral("inspection_counts")},
        {20, QString(), QStringLiteral("Sved_work_insp2"), QStringLiteral("Сведения по ФГПН по ОНД"),
         QStringLiteral(".xlsx"), QStringLiteral("sved_work_insp2")},
        {22, QString(), QStringLiteral("Форма 3-ГПН"),
         QStringLiteral("Форма 3-ГПН: сведения об административной практике федерального государственного пожарного "
                        "надзора"),
         QStringLiteral(".xlsx"), QStringLiteral("form3gpn")},
        {23, QString(), QStringLiteral("Forma_Adm_practik"),
         QStringLiteral("Форма \"Административная практика\" (по всем надзорам)"), QStringLiteral(".xlsx"),
         QStringLiteral("Forma_Adm_practik")},
        {26, QString(), QStringLiteral("Form1_APD_FAM"),
         QStringLiteral("Сведения по административной практике (по инспекторам)"), QStringLiteral(".xlsx"),
         QStringLiteral("Form1_APD_FAM")},
        {24, QString(), QStringLiteral("Журнал по учету начислений и поступлений"),
         QStringLiteral("Журнал по учету начислений и поступлений по коду бюджетной классификации"),
         QStringLiteral(".docx"), QStringLiteral("kbk_journal")},
        {25, QString(), QStringLiteral("Сведения по учету начислений и поступлений в доход бюджета"),
         QStringLiteral("Сведения по учету начислений и поступлений в доход бюджета по кодам бюджетной классификации"),
         QStringLiteral(".docx"), QStringLiteral("kbk_revenue")},
        {700060, QString(), QStringLiteral("Статистика пожаров"),
         QStringLiteral("Сводная таблица оперативной обстановки с пожарами"), QStringLiteral(".xlsx"),
         QStringLiteral("fires700060")},
        {700004, QString(), QStringLiteral("Паспорта КБ"),
         QStringLiteral("Реестр паспортов комплексной безопасности учреждений"), QStringLiteral(".xlsx"),
         QStringLiteral("pkb700004")},
        {700005, QString(), QStringLiteral("Состояние ПКБ с круглосуточным пребыванием"),
         QStringLiteral("Статистика паспортов комплексной безопасности: учреждения с круглосуточным пребыванием"),
         QStringLiteral(".xlsx"), QStringLiteral("pkb700005")},
        {700006, QString(), QStringLiteral("Состояние ПКБ без круглосуточного пребывания"),
         QStringLiteral("Статистика паспортов комплексной безопасности: учреждения без круглосуточного пребывания"),
         QStringLiteral(".xlsx"), QStringLiteral("pkb700006")},
        {700007, QString(), QStringLiteral("Состояние ПКБ иных учреждений"),
         QStringLiteral("Статистика паспортов комплексной безопасности: иные учреждения"), QStringLiteral(".xlsx"),
         QStringLiteral("pkb700007")},
        {700008, QString(), QStringLiteral("Представленные сведения по ПКБ"),
         QStringLiteral("Сводные сведения по паспортам комплексной безопасности для селектора"),
         QStringLiteral(".xlsx"), QStringLiteral("pkb700008")},
        {56, QString(), QStringLiteral("Форма 1-контроль"),
         QStringLiteral("Форма № 1-контроль: сведения об осуществлении государственного контроля (надзора)"),
         QStringLiteral(".xlsx"), QStringLiteral("form1kontrol")},
        {700012, QString(), QStringLiteral("Форма 10-ГОЧС"),
         QStringLiteral("Форма 10-ГОЧС: сведения о государственном надзоре в области ГО и защиты от ЧС"),
         QStringLiteral(".xlsx"), QStringLiteral("gochs700012")},
        {700013, QString(), QStringLiteral("Форма 11-ГОЧС"),
         QStringLiteral("Форма 11-ГОЧС: сведения об административной практике надзора в области ГО и защиты от ЧС"),
         QStringLiteral(".xlsx"), QStringLiteral("gochs700013")},
        {700014, QString(), QStringLiteral("Форма 12-ГОЧС"),
         QStringLiteral("Форма 12-ГОЧС: сведения о надзоре в области защиты от ЧС по классам опасности объектов"),
         QStringLiteral(".xlsx"), QStringLiteral("gochs700014")},
        {46, QString(), QStringLiteral("InfMap_p1"),
         QStringLiteral("Информационная карта объектов надзора (приложение 1)"), QStringLiteral(".xlsx"),
         QStringLiteral("InfMap_p1")},
        {47, QString(), QStringLiteral("Противопожарное состояние объектов"),
         QStringLiteral("Данные о противопожарном состоянии объектов надзора, отобранных в реестре ЭКНД"),
         QStringLiteral(".xlsx"), QStringLiteral("objects47")},
        {48, QString(), QStringLiteral("Паспорт комплексной безопасности"),
         QStringLiteral("Сведения паспортов комплексной безопасности объектов, отобранных в реестре ЭКНД"),
         QStringLiteral(".xlsx"), QStringLiteral("objects48")},
    };
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference or pointers to its elements.
    return list;
}

// Looks for a .docx resource of that name and does not consult systemBlanks(), so it cannot find
// an .xlsx report blank. Use the overload taking a SystemBlank when the entry is at hand.
QByteArray systemBlankData(const QString& kind)
{
    ensureResources();
    QFile f(QStringLiteral(":/blanks/") + kind + QStringLiteral(".docx"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the extension from the entry and the stem from file, or from kind when file is empty.
// Entry 101 gives ":/blanks/rasp.docx", entry 21 gives ":/blanks/form1gpn.xlsx". An empty result
// means the resource could not be opened; insertSystemBlanks turns that into an error.
QByteArray systemBlankData(const SystemBlank& blank)
{
    ensureResources();
    QFile f(QStringLiteral(":/blanks/") + (blank.file.isEmpty() ? blank.kind : blank.file) + blank.ras);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares the content together with the file name, so bytes once shipped under one blank's name
// do not count for another blank. The answer rests on an exact match: a single changed byte in the
// data makes it false.
bool shippedEarlier(const SystemBlank& blank, const QByteArray& data)
{
    // "SHA-256  file name" a line, kept by the script that writes the blanks.
    static const QSet<QString> earlier = [] {
        // The set is filled on the first call and kept. If the list cannot be opened the set stays
        // empty and every blank is answered with false, which means it is treated as the
        // department's own and not replaced.
        ensureResources();
        QSet<QString> out;
        QFile f(QStringLiteral(":/blanks/earlier.sha256"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out.insert(QString::fromLatin1(line.trimmed()));
        return out;
    }();
    // Hashing no bytes still gives a valid digest, so empty data is answered here, before it can
    // be looked up.
    if (data.isEmpty())
        return false;
    // Must build the name the same way as systemBlankData(), because the lines of the list end in
    // that name.
    const QString file = (blank.file.isEmpty() ? blank.kind : blank.file) + blank.ras;
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
    // The key is a whole line of the list: 64 hex digits, exactly two spaces and the file name,
    // such as "rasp.docx". toHex() writes lower-case digits and the set compares exactly, so the
    // list has to use lower case and the same two spaces; trimming removes only what surrounds a
    // line, such as a carriage return.
    return earlier.contains(QString::fromLatin1(digest) + QStringLiteral("  ") + file);
}

// Only inserts and does not look for rows already present, so it is meant to run once for each new
// documents database. The connection must be open already and stays open for the caller to close.
void insertSystemBlanks(db::Database& docs)
{
    // All blanks go into one transaction. NoWait makes a lock conflict fail at once instead of
    // waiting, which suits a new file that nobody else should be using.
    db::inTransaction(docs, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        // The statement is prepared once and run for each blank with new parameters. Department 0
        // in ID_RAION marks the rows as system blanks, and FAM is null.
        db::Statement st(docs, t,
                         QStringLiteral("insert into BLANC (ID_RAION, UNI, TYPE_DOC, INFO_DOC, FAM, DOC, NAME, RAS, DAT) "
                                        "values (0, :UNI, :TYPE_DOC, :INFO_DOC, null, :DOC, :NAME, :RAS, :DAT)"));
        for (const SystemBlank& b : systemBlanks()) {
            const QByteArray data = systemBlankData(b);
            // A list entry without its resource stops the work with the blank's name, rather than
            // leaving a row in BLANC that has no document to open.
            if (data.isEmpty())
                throw db::Error(QStringLiteral("Нет системного бланка ") + b.name);
            st.setParam(QStringLiteral("UNI"), b.uni);
            // An empty QVariant is passed for a report blank so that TYPE_DOC is null and not an
            // empty string. Report blanks are found by their number, the others by kind.
            st.setParam(QStringLiteral("TYPE_DOC"), b.kind.isEmpty() ? QVariant() : QVariant(b.kind));
            st.setParam(QStringLiteral("INFO_DOC"), b.info);
            st.setParam(QStringLiteral("DOC"), data);
            st.setParam(QStringLiteral("NAME"), b.name);
            st.setParam(QStringLiteral("RAS"), b.ras);
            // Older than anything a department loads: its own blanks come first.
            st.setParam(QStringLiteral("DAT"), QDate(2014, 4, 1));
            st.execute();
        }
    });
}

// An entry names the generator, the table and the key column it feeds, and where needed the form
// of the key. A new table whose keys come from a generator needs a line here: otherwise rows
// written by scripts with their own keys leave the generator behind, and it hands out keys already
// in use.
const std::vector<db::KeyGenerator>& mainKeyGenerators()
{
    using F = db::KeyForm;
    // One generator may serve several columns and then has one line for each, as GEN_NADR_ID does
    // for NADR.UNI and NADR.ADR_COD. It has to end at or above the larger: with 50 in one column
    // and 80 in the other, 80 or more. The reverse occurs too: OBJCT has separate generators for
    // OBJCT_COD and COD_IDENT.
    static const std::vector<db::KeyGenerator> list{
        // departments, statistics, remarks
        {"GEN_RAION", "DISP_RAION", "COD", F::DepartmentNumber},
        {"GEN_STATISTICS_DATE", "STATISTICS_DATE", "UNI"},
        {"GEN_STATISTICS_DEL_INFO", "STATISTICS_DEL_INFO", "UNI"},
        {"GENERATOR_BUG_MESSAGE_ID", "BUG_MESSAGE", "UNI"},
        // references kept by departments
        {"GEN_AGS_VID_NAR", "AGS_VID_NAR", "UNI"},
        {"GEN_AGS_LFIRM_ID", "AGS_LFIRM", "UNI"},
        // addresses: a new street's code is its key
        {"GEN_PUNKT_ID", "PUNKT", "ID"},
        {"GEN_NADR_ID", "NADR", "UNI"},
        {"GEN_NADR_ID", "NADR", "ADR_COD"},
        {"GEN_OB_MUNIC_OFFICE", "OB_MUNIC_OFFICE", "UNI"},
        // organisations
        {"GEN_OB_ORGANIZ", "OB_ORGANIZ", "COD"},
        {"GEN_OB_ORG_LICENCE", "OB_ORG_LICENCE", "UNI"},
        {"GEN_OB_NOR", "OB_NOR", "UNI"},
        {"GEN_OB_DECLAR", "OB_DECLAR", "UNI"},
        // objects
        {"GEN_OBJCT_ID", "OBJCT", "OBJCT_COD"},
        {"GEN_OBJCT", "OBJCT", "COD_IDENT", F::CodeNumber},
        {"GEN_POD_OBJ_ID", "POD_OBJ", "UNI"},
        {"GEN_SR_PPA_ID", "SR_PPA", "UNI"},
        {"GEN_GO_OBJCT", "GO_OBJCT", "UNI"},
        {"GEN_GO_VESHI", "GO_VESHI", "UNI"},
        {"GEN_CHS_OBG_ID", "CHS_OBG", "UNI"},
        {"GEN_OB_TERRITORY", "OB_TERRITORY", "UNI"},
        {"GEN_OB_PASPORT_OBJ", "OB_PASPORT_OBJ", "UNI"},
        // inspections and their documents
        {"GEN_PROV_OB_ID", "PROV_OB", "UNI"},
        {"GEN_OB_PROV_TO_OBJCT", "OB_PROV_TO_OBJCT", "UNI"},
        {"GEN_OB_ACT_ID", "OB_ACT", "UNI"},
        {"GEN_ACT_NAR", "ACT_NAR", "COD"},
        {"GEN_OB_PREDP_ID", "OB_PREDP", "UNI"},
        {"GEN_PREDP", "AGS_WORK", "COD"},
        {"GEN_OB_PRED_ID", "OB_PRED", "UNI"},
        {"GEN_COMMISSION_INSPEK", "COMMISSION_INSPEK", "UNI"},
        {"GEN_COMMISSION_EXPERT", "COMMISSION_EXPERT", "UNI"},
        {"GEN_OB_GALOB_ID", "OB_GALOB", "UNI"},
        {"GEN_OB_PROST_ID", "OB_PROST", "UNI"},
        {"GEN_OB_GAR_P_ID", "OB_GAR_P", "UNI"},
        {"GEN_OB_REYD_ID", "OB_REYD", "UNI"},
        {"GEN_OB_SOGL_ID", "OB_SOGL", "UNI"},
        // journals
        {"GEN_OB_OBUH_UNI", "OB_OBUH", "UNI"},
        {"GEN_OB_PROP_UNI", "OB_PROP", "UNI"},
        {"GEN_OB_KONSULT", "OB_KONSULT", "UNI"},
        {"GEN_POG_OBG_ID", "POG_OBG", "UNI"},
        {"GEN_AGIT_RAB_ID", "AGIT_RAB", "UNI"},
        // administrative practice
        {"GEN_OB_ADMPR_ID", "OB_ADMPR", "UNI"},
        {"GEN_OB_ADMDELO", "OB_ADMDELO", "UNI"},
        {"GEN_ADMP_NAR_ID", "ADMP_NAR", "UNI"},
        {"GEN_OB_ADMGALOB", "OB_ADMGALOB", "UNI"},
        {"GEN_OB_POVOD_ID", "OB_POVOD", "COD"},
        {"GEN_AGS_VEDOM", "AGS_VEDOMSTVO", "UNI"},
        {"GEN_AGS_FIO_VEDOM", "AGS_FIO_VEDOM", "UNI"},
        {"GEN_OB_BANK", "OB_BANK", "COD"},
    };
    return list;
}

// Kept apart from the main list because generators belong to one database. GEN_PUNKT_ID appears in
// both, but here it feeds PUNKT.ID_PUNKT and there PUNKT.ID, so the lists cannot be swapped or
// merged.
const std::vector<db::KeyGenerator>& docsKeyGenerators()
{
    static const std::vector<db::KeyGenerator> list{
        {"GENERATOR_BLANC", "BLANC", "UNI"},
        {"GEN_DOCUMENT", "DOCUMENT", "UNI"},
        {"GEN_ZANEN_ID", "ZANEN", "ID_ZAMEN"},
        {"GEN_PUNKT_ID", "PUNKT", "ID_PUNKT"},
    };
    return list;
}

// Works in up to three steps on the same file: create it, attach with forced writes off and run
// the scripts, then attach once more to turn forced writes on. An exception from a script leaves
// before the last step, with the unfinished file still on disk.
void createDatabase(const db::ConnectParams& p, const QStringList& scripts, const std::function<void(int, int)>& progress,
                    bool forcedWrites)
{
    // The target directory is made first, so callers may name a path in a data root that does not
    // exist yet. mkpath() also succeeds when the directory is already there.
    QDir().mkpath(QFileInfo(p.path).absolutePath());
    db::Database::create(p);
    // The scripts commit statement by statement: a new file is written
    // without waiting for the disk on each commit, and switched to forced
    // writes once it is complete (a file left half-made is made again);
    // nothing else is attached to it yet.
    db::ConnectParams building = p;
    building.forcedWrites = 0;
    db::Database d(building);
    d.connect();
    // Order matters: the scripts share one connection, and a later one may fill tables that an
    // earlier one makes.
    for (const QString& s : scripts)
        db::runScript(d, s, progress);
    // The building connection has to be closed before the one below attaches, so that the write
    // mode is changed while nothing else uses the file.
    d.disconnect();
    if (!forcedWrites)
        return;
    db::ConnectParams finished = p;
    // The setting travels in the connection parameters, so attaching is what applies it; no
    // statement needs to run between connect and disconnect.
    finished.forcedWrites = 1;
    db::Database f(finished);
    f.connect();
    f.disconnect();
}

// Passes no progress callback, and false for forced writes, so the second attachment that would
// switch them on is skipped.
void createStagingDatabase(const db::ConnectParams& p) { createDatabase(p, {stagingScript()}, {}, false); }

// Finishes the main database, generators included, before it starts on the documents database. An
// error in the second half therefore leaves a complete main file without a usable partner, which
// is why the two are to be treated as a pair.
void createPair(const QString& mainPath, const QString& docsPath, bool demo,
                const std::function<void(const QString&)>& log, bool manyObjects)
{
    // log is optional, and calling an empty std::function throws, so messages go through this
    // check.
    auto say = [&](const QString& s) {
        if (log)
            log(s);
    };
    db::ConnectParams m;
    m.path = mainPath;
    say(QStringLiteral("Создание основной базы: ") + mainPath);
    QStringList mainScripts{mainScript()};
    // The demonstration scripts build on each other: tables first, then the base rows, then the
    // extra objects, then the activity that refers to them. manyObjects has no effect without
    // demo.
    if (demo)
        mainScripts << demoMainScript();
    if (demo && manyObjects)
        mainScripts << demoObjectsScript() << demoActivityScript();
    createDatabase(m, mainScripts);
    // Rows the scripts write with keys of their own leave no generator behind them.
    raiseGenerators(m, mainKeyGenerators());
    db::ConnectParams d;
    d.path = docsPath;
    say(QStringLiteral("Создание базы бланков: ") + docsPath);
    QStringList docsScripts{docsScript()};
    if (demo)
        docsScripts << demoDocsScript();
    createDatabase(d, docsScripts);
    // Only the demonstration pair gets its blanks here. Without demo BLANC is left without them,
    // and the caller has to run insertSystemBlanks() itself, as createDataRoot does.
    if (demo) {
        say(QStringLiteral("Системные бланки"));
        db::Database docs(d);
        docs.connect();
        insertSystemBlanks(docs);
        docs.disconnect();
    }
    // Comes after the blanks because their fixed numbers are keys of BLANC too. The highest is
    // 700060, so with the blanks written GENERATOR_BLANC has to end at 700060 or above before it
    // gives a key to a new blank.
    raiseGenerators(d, docsKeyGenerators());
}

// The existing file decides everything: when it is there, the demonstration import files are not
// written either, even with demo set. To get a new staging database, delete the file first, as
// createDataRoot does.
void ensureStagingDatabase(const QString& root, bool demo)
{
    const QString path = root + QStringLiteral("/GPN/Base/ProjectBase/XML.GDB");
    if (QFile::exists(path))
        return;
    db::ConnectParams p;
    p.path = path;
    createStagingDatabase(p);
    if (demo)
        writeDemoImportFiles(root);
}

// Makes two separate checks, so it can be repeated and can complete a partly set up department.
// With neither row present it adds both; with the department but no user it adds only the
// administrator; with a user already there it adds no administrator. The result is true if at
// least one row was added.
bool addDepartment(const db::ConnectParams& main, int code, const QString& name, const QString& version,
                   const QString& adminPassword)
{
    db::Database d(main);
    d.connect();
    bool added = false;
    // Wait lets the transaction wait for another one holding the same rows instead of failing at
    // once, unlike insertSystemBlanks: this database may already be in use by others.
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        // Runs a count(*) query for the department. The query text must name its parameter :c, and
        // the cursor is closed before the next statement is made.
        auto count = [&](const QString& sql) {
            db::Statement q(d, t, sql);
            q.setParam(QStringLiteral("c"), code);
            q.execute();
            const int n = q.value(0).toInt();
            q.close();
            return n;
        };
        if (count(QStringLiteral("select count(*) from DISP_RAION where COD=:c")) == 0) {
            // The parameter :n stands in the statement twice, so FULL_NAME and NAME start with the
            // same text.
            db::Statement row(d, t,
                              QStringLiteral("insert into DISP_RAION (COD, VERSION, FULL_NAME, NAME, TIP_BD) "
                                             "values (:c, :v, :n, :n, 1)"));
            row.setParam(QStringLiteral("c"), code);
            row.setParam(QStringLiteral("v"), version);
            row.setParam(QStringLiteral("n"), name);
            row.execute();
            added = true;
        }
        // This return leaves only the lambda, not addDepartment. A department row inserted just
        // above stays part of the transaction, added keeps its value, and the connection is still
        // closed below.
        if (count(QStringLiteral("select count(*) from FIO where ID_RAION=:c")) > 0)
            return;
        db::Statement admin(d, t,
                            QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, SUPER, PODPIS, UVOLEN) "
                                           "values (:c, :p, 'Администратор', 'Y', 'N', 'N')"));
        admin.setParam(QStringLiteral("c"), code);
        admin.setParam(QStringLiteral("p"), adminPassword);
        admin.execute();
        added = true;
    });
    d.disconnect();
    return added;
}

// Kept as a function so that the code creating the classifier and the code opening it agree on the
// path.
QString demoClassifierPath(const QString& root) { return root + QStringLiteral("/GPN/Base/FIAS/kladr.gdb"); }

// Makes the file only when none is there, so a classifier already in place is kept with its
// contents. The table script has to run before the demonstration rows.
void ensureDemoClassifier(const QString& root)
{
    const QString path = demoClassifierPath(root);
    if (QFile::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    db::ConnectParams p;
    p.path = path;
    createDatabase(p, {kladrScript(), demoKladrScript()});
}

// A manual already in place is left alone, whatever its contents; to get the one compiled in,
// delete the file first.
void ensureUserManual(const QString& root)
{
    const QString path = root + QStringLiteral("/GPN/") + kUserManual;
    if (QFile::exists(path))
        return;
    ensureResources();
    // kUserManual holds a subdirectory as well as a file name, and QFile::copy() does not create
    // directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(QStringLiteral(":/manual/manual.docx"), path);
    // A file copied out of Qt resources arrives read-only. Giving the owner write permission lets
    // the manual be replaced or deleted later like an ordinary file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Can be run again on an existing root: without overwrite it adds what is missing and keeps the
// databases, manual and ini file it finds. With overwrite the three databases and the ini file are
// made anew, but the manual is still kept if present.
void createDataRoot(const QString& root, bool demo, bool overwrite, const std::function<void(const QString&)>& log)
{
    const QString base = root + QStringLiteral("/GPN/Base/ProjectBase");
    const QString mainPath = base + QStringLiteral("/KESTOR.GDB");
    const QString docsPath = base + QStringLiteral("/KESTOR_DOCS.GDB");
    if (overwrite) {
        QFile::remove(mainPath);
        QFile::remove(docsPath);
    }
    const QString stagingPath = base + QStringLiteral("/XML.GDB");
    // Records whether the pair is new in this run, either by request or because a file was
    // missing. It decides below whether the staging database is replaced too.
    bool fresh = overwrite;
    // One missing file is enough to remake both. The survivor is deleted first, so a main database
    // is never joined to a documents database from another run; this holds without overwrite as
    // well.
    if (!QFile::exists(mainPath) || !QFile::exists(docsPath)) {
        QFile::remove(mainPath);
        QFile::remove(docsPath);
        createPair(mainPath, docsPath, demo, log, true);
        fresh = true;
        if (!demo) {
            // Every new documents database holds the blanks the program ships.
            if (log)
                log(QStringLiteral("Системные бланки"));
            // createPair writes the blanks only with demo, so the other case is covered here.
            // Doing both would insert the list twice.
            db::ConnectParams d;
            d.path = docsPath;
            db::Database docs(d);
            docs.connect();
            insertSystemBlanks(docs);
            docs.disconnect();
        }
        if (demo) {
            // The payment window's registries pay fines the demonstration data holds.
            db::ConnectParams m;
            m.path = mainPath;
            db::Database main(m);
            main.connect();
            // Needs the filled main database, since the registries are written from unpaid fines
            // found in it; hence the connection after createPair. The region prefix "123" is the
            // same as RegionPrefix in the ini file written below.
            writeDemoPaymentRegistries(root + QStringLiteral("/GPN/Import"), main, 123001, QStringLiteral("123"));
            main.disconnect();
        }
    }
    // The register import's staging database comes with a new data root.
    if (fresh) {
        // ensureStagingDatabase() keeps a file it finds, so the old one is removed to make it
        // build a new one. When the pair was kept, fresh is false and the staging file is not
        // touched.
        QFile::remove(stagingPath);
        ensureStagingDatabase(root, demo);
    }
    // Runs on every call, so directories deleted since the last run come back; existing ones are
    // left with their contents.
    for (const char* sub : {"GPN/ExeFile", "GPN/LOG", "GPN/Import", "GPN/Docs"})
        QDir().mkpath(root + QLatin1Char('/') + QString::fromLatin1(sub));
    ensureUserManual(root);
    const QString ini = root + QStringLiteral("/GPN/kestor.ini");
    // An ini file that is already there may hold local settings, so only overwrite replaces it.
    // The file is opened in binary mode, which is why the line ends are written out as CR LF.
    if (overwrite || !QFile::exists(ini)) {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw db::Error(QStringLiteral("Не удалось записать ") + ini);
        // Written as fixed text in Windows form: the doubled backslashes become single ones in the
        // file, and the file names have to match mainPath, docsPath and stagingPath above. Rename
        // a database in one place and the other must follow.
        f.write("[Path]\r\n"
                "PathBd=C:\\GPN\\Base\\ProjectBase\\KESTOR.GDB\r\n"
                "PathBlanc=C:\\GPN\\Base\\ProjectBase\\KESTOR_DOCS.GDB\r\n"
                "PathBDXML=C:\\GPN\\Base\\ProjectBase\\XML.GDB\r\n"
                "[User]\r\n"
                "UserName=SYSDBA\r\n"
                "Password=masterkey\r\n"
                "[Region]\r\n"
                "Region=0\r\n"
                "RegionPrefix=123\r\n");
    }
}

} // namespace schema
