/*
 * Loads the application's settings and databases under an AppEnv and checks what comes back, then
 * exercises a started data module: datasets, keys, document numbers, record checks and writes. The
 * start tests change the settings file or the database first, then build their own TDataModule1
 * and pass it to load, which returns a result code and the message for the user. The later tests
 * take a started module from AppEnv::startDataModule instead. Results also land in the shared
 * Global, so the environment has to be set up before the module reads anything.
 */
#include "shell/datamodule.h"
#include "shell/connectfailure.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "tests/support/appenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testing_support::AppEnv;

namespace {

// The AppEnv parameter is not used; it makes a caller have an environment in place, because both
// paths are asked for at the moment of the call and the settings path must be the one
// env.iniPath() gives.
TDataModule1::LoadOutcome load(AppEnv&, TDataModule1& dm)
{
    return dm.load_iniFile(paths::settingsFile(), paths::localIniFile());
}

// Loading stops at the settings file: the main database must still be unconnected afterwards, so
// no default path is tried when the file is absent altogether.
TEST(DataModuleStart, MissingSettingsFileIsFatal)
{
    AppEnv env;
    QFile::remove(env.iniPath());
    TDataModule1 dm;
    auto out = load(env, dm);
    EXPECT_EQ(out.result, TDataModule1::LoadResult::NoSettings);
    // The message breaks its lines with a lone \r, and the path stands in it exactly as the
    // environment spells it.
    EXPECT_EQ(out.message, QStringLiteral("Не найден файл: ") + env.iniPath() +
                               QStringLiteral("\r Проверьте правильность установки"));
    EXPECT_FALSE(dm.IBDatabase_main.connected());
}

// The path in the settings is written with a drive letter, and the message shows where it was
// really looked for: C:\GPN\Base\Nowhere\KESTOR.GDB becomes the data root followed by
// /GPN/Base/Nowhere/KESTOR.GDB.
TEST(DataModuleStart, MainDatabaseThatCannotBeOpened)
{
    AppEnv env;
    IniFile ini(env.iniPath());
    ini.setValue("Path", "PathBd", "C:\\GPN\\Base\\Nowhere\\KESTOR.GDB");
    // The module reads the file from disk through its own reader, so the change has to be saved
    // before load.
    ini.save();
    TDataModule1 dm;
    auto out = load(env, dm);
    EXPECT_EQ(out.result, TDataModule1::LoadResult::NoMainDatabase);
    EXPECT_EQ(out.message, QStringLiteral("Не могу присоединится к базе: ") + env.root() +
                               QStringLiteral("/GPN/Base/Nowhere/KESTOR.GDB\rФайл базы данных не найден или недоступен."));
}

// A settings file of garbage: the message says what the file lacks besides
// what the engine refused.
TEST(DataModuleStart, ASettingsFileOfGarbageIsNamedWithWhatItLacks)
{
    AppEnv env;
    // With no path in the settings the module falls back to a default, which here is
    // env.mainPath(). The database is moved away so that the fall-back fails too and the message
    // has to explain both.
    QFile::rename(env.mainPath(), env.mainPath() + QStringLiteral(".away"));
    {
        // The inner block closes the file at its end, so the bytes are on disk before the module
        // reads them.
        QFile f(env.iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("\x01\x02 garbage ][ = \xff\xfe\n=;=\n"));
    }
    TDataModule1 dm;
    auto out = load(env, dm);
    EXPECT_EQ(out.result, TDataModule1::LoadResult::NoMainDatabase);
    // The settings file is named in native, absolute form, while the database path in the same
    // message is the one env.mainPath() gives.
    const QString ini = QDir::toNativeSeparators(QFileInfo(env.iniPath()).absoluteFilePath());
    EXPECT_EQ(out.message, QStringLiteral("Не могу присоединится к базе: ") + env.mainPath() +
                               QStringLiteral("\rВ файле настроек ") + ini +
                               QStringLiteral(" нет: путь к базе данных (PathBd в разделе [Path]), взят путь по "
                                              "умолчанию; имя пользователя и пароль базы данных (UserName и Password "
                                              "в разделе [User]).\rФайл базы данных не найден или недоступен."));
    EXPECT_FALSE(dm.IBDatabase_main.connected());
}

// The engine's refusals, named in Russian; its own English text is not shown.
TEST(DataModuleStart, TheEnginesRefusalIsNamedInRussian)
{
    // This text goes into every case below; since the whole answer is compared, a single word of
    // it leaking through would fail the test.
    const QString english = QStringLiteral("I/O error during \"lock\" operation for file \"KESTOR.GDB\"\n-Database "
                                           "already opened with engine instance, incompatible with current");
    // The codes decide the wording. 335544344 alone means the file was not found, but together
    // with 335545107 it means another copy holds the database, so looking at the first code is not
    // enough. A false flag puts a sentence about the lacking setting in front, parted by \r. A
    // code without a wording of its own is shown as a number, as with 335544569.
    const struct {
        const char* name;
        std::vector<long> codes;
        bool pathGiven, accountGiven;
        const char* says;
    } cases[] = {
        {"another copy holds the database", {335544344L, 335545107L}, true, true,
         "База данных открыта другой копией программы, работающей с этой же папкой данных. Закройте другую копию и "
         "запустите программу снова."},
        {"no account in the file", {335544472L}, true, false,
         "В файле настроек /d/GPN/kestor.ini нет: имя пользователя и пароль базы данных (UserName и Password в "
         "разделе [User]).\rСервер базы данных отказал во входе: неверное имя пользователя или пароль."},
        {"wrong account", {335544472L}, true, true,
         "Сервер базы данных отказал во входе: неверное имя пользователя или пароль."},
        {"server gone", {335544721L}, true, true, "Нет связи с сервером базы данных."},
        {"no file", {335544344L}, true, true, "Файл базы данных не найден или недоступен."},
        {"anything else", {335544569L}, true, true, "База данных не открывается (код 335544569)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The SQL code is -902 in every case, so it cannot be what tells them apart.
        const QString said = connectFailureCause(db::Error(english, c.codes, -902),
                                                 ConnectSettings{QStringLiteral("/d/GPN/kestor.ini"), c.pathGiven,
                                                                 c.accountGiven});
        EXPECT_EQ(said, QString::fromUtf8(c.says));
    }
}

// Three modules load the same database one after another, each in its own block so that it is
// destroyed before the next one connects. What one writes is what the next one meets.
TEST(DataModuleStart, VersionGate)
{
    AppEnv env;
    {
        TDataModule1 dm;
        // The version is spoiled only after a load that succeeds, which shows that the refusal in
        // the next block comes from this one change.
        ASSERT_EQ(load(env, dm).result, TDataModule1::LoadResult::Ok);
        dm.execWrite("update DISP_RAION set VERSION='v13.01(10):20' where COD=:c", {{"c", AppEnv::kDemoRaion}});
    }
    {
        TDataModule1 dm;
        auto out = load(env, dm);
        EXPECT_EQ(out.result, TDataModule1::LoadResult::VersionTooOld);
        // The message repeats the stored version and the department's code, here v13.01(10):20 and
        // 123001, against the lowest accepted 13.10.
        EXPECT_EQ(out.message, QStringLiteral("У вас слишком старая версия программы (v13.01(10):20, текущий "
                                              "код:123001), обновление доступно только с версии 13.10(*). "
                                              "Обновление невозможно!"));
    }
    // The same database opened for a machine without a department passes the gate.
    env.setRegion(0);
    {
        TDataModule1 dm;
        EXPECT_EQ(load(env, dm).result, TDataModule1::LoadResult::Ok);
        EXPECT_EQ(Global.id_raion, 0);
        // Dropping the column comes last because no later load of this database could succeed.
        dm.execWrite("alter table DISP_RAION drop VERSION");
    }
    {
        TDataModule1 dm;
        auto out = load(env, dm);
        // The missing column is found even though the region is still 0, so unlike the version
        // comparison this check does not depend on a department.
        EXPECT_EQ(out.result, TDataModule1::LoadResult::NoVersionColumn);
        EXPECT_EQ(out.message, QStringLiteral("У вас слишком старая версия программы. Обновление невозможно!"));
    }
}

// A Region of 0 in the settings counts as none given, and the local file is then asked. With
// 123001 there, the load ends with that department in Global and its row current in DISP_RAION.
TEST(DataModuleStart, LocalFileGivesTheDepartmentWhenSettingsGiveNone)
{
    AppEnv env;
    env.setRegion(0);
    IniFile local(paths::localIniFile());
    local.setValue("Region", "Region", "123001");
    ASSERT_TRUE(local.save());
    TDataModule1 dm;
    ASSERT_EQ(load(env, dm).result, TDataModule1::LoadResult::Ok);
    EXPECT_EQ(Global.id_raion, 123001);
    EXPECT_TRUE(dm.IBDatabase_blanc.connected());
    EXPECT_TRUE(dm.DISP_RAION().isOpen());
    EXPECT_EQ(dm.DISP_RAION().field("COD").asInt(), 123001);
}

TEST(DataModuleStart, SettingsInWindows1251AreRead)
{
    AppEnv env;
    QFile f(env.iniPath());
    // Truncation drops the environment's own settings, so the values written here are the whole
    // file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // "[Path]" with a comment in cp1251 ("Путь") and CRLF line ends.
    f.write("; \xcf\xf3\xf2\xfc\r\n[Path]\r\nPathBd=C:\\GPN\\Base\\ProjectBase\\KESTOR.GDB\r\n[User]\r\n"
            "UserName=SYSDBA\r\nPassword=masterkey\r\n[Region]\r\nRegion=123001\r\n");
    // Both readers below open the file for themselves, so the text has to be written out first.
    f.close();
    IniFile ini(env.iniPath());
    // Sections and keys are found regardless of case: "path" and "pathbd" reach PathBd under
    // [Path]. The value comes back as written, drive letter included; turning it into a real path
    // is left to the module.
    EXPECT_EQ(ini.value("path", "pathbd"), QStringLiteral("C:\\GPN\\Base\\ProjectBase\\KESTOR.GDB"));
    TDataModule1 dm;
    ASSERT_EQ(load(env, dm).result, TDataModule1::LoadResult::Ok);
    // One decoder takes both encodings. The four bytes CF F3 F2 FC are not valid UTF-8 and are
    // read as Windows-1251, while the same word in UTF-8 is kept as it is.
    EXPECT_EQ(IniFile::decode("\xcf\xf3\xf2\xfc"), QStringLiteral("Путь"));
    EXPECT_EQ(IniFile::decode("Путь"), QStringLiteral("Путь"));
}

// A column or table that a dataset names but the schema lacks shows up here as an exception when
// the dataset is opened.
TEST(DataModule, EveryNamedDatasetOpensOverTheSchema)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    for (const QString& name : dm.datasetNames()) {
        db::Dataset& d = dm.ds(name);
        // A dataset without a select has nothing to open until its user supplies one.
        if (d.selectSql().isEmpty())
            continue;
        // Zero serves for every parameter because the rows found do not matter, just that the
        // statement runs.
        for (const QString& p : d.paramNames())
            d.setParam(p, 0);
        // The dataset may be open already from the module's start, so it is closed first to make
        // the open a real one.
        EXPECT_NO_THROW({
            d.close();
            d.open();
        }) << name.toStdString();
    }
    // A source's name does not always give its dataset's: DS_PROV_OB leads to PROV_OBS.
    EXPECT_EQ(dm.src("DS_OBJCT").dataset(), &dm.OBJ());
    EXPECT_EQ(dm.src("DS_PROV_OB").dataset(), &dm.ds("PROV_OBS"));
    EXPECT_EQ(dm.updateObjectName("FIO"), QStringLiteral("IBU_FIO"));
    // The first row of the objects of an order is always the common one.
    db::Dataset& l = dm.ds("LIST_OBJCT_OF_PROV_OB");
    l.close();
    l.setParam("P1", AppEnv::kDemoRaion);
    l.setParam("P2", -1);
    l.open();
    EXPECT_EQ(l.field("COD_IDENT").asString(), QStringLiteral("0"));
    EXPECT_EQ(l.field("OBJCT_NAME").asString(), QStringLiteral("Общее"));
}

TEST(DataModule, KeysComeFromGeneratorsAndNeverZero)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    const qint64 a = dm.NextGenId("GEN_PROV_OB_ID");
    const qint64 b = dm.NextGenId("GEN_PROV_OB_ID");
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    // The key is drawn in IBTransaction_UNI, which must be finished on return and not left open
    // for the next caller.
    EXPECT_FALSE(dm.IBTransaction_UNI.active());
    EXPECT_THROW(dm.NextGenId("NO_SUCH_GENERATOR"), db::Error);
    // Text following the generator's name must be refused, not run as part of the statement.
    EXPECT_THROW(dm.NextGenId("GEN_X,1) from rdb$database; --"), db::Error);
    // The two failed requests have to close the transaction as well. They also use up no number:
    // the next key is b + 1.
    EXPECT_FALSE(dm.IBTransaction_UNI.active());
    // After a failure the next request works again.
    EXPECT_EQ(dm.NextGenId("GEN_PROV_OB_ID"), b + 1);
}

// A separate counter runs for each table, year and supervision type. Switching to mode 2 starts at
// 1 although the common counter already stands at 2; back in mode 1 the count goes on with 3, so
// the department's numbers did not move the common ones.
TEST(DataModule, DocumentNumbersPerNumberingMode)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    Global.tip_numeric = 1; // common numbers for the whole database
    EXPECT_EQ(dm.GetSerialNom("prov_ob", 2026, 1), 1);
    EXPECT_EQ(dm.GetSerialNom("prov_ob", 2026, 1), 2);
    EXPECT_EQ(dm.GetSerialNom("prov_ob", 2026, 2), 1); // another supervision type
    EXPECT_EQ(dm.GetSerialNom("prov_ob", 2027, 1), 1); // a new year starts again
    EXPECT_EQ(dm.GetSerialNom("ob_act", 2026, 1), 1);  // another table
    Global.tip_numeric = 2; // the department's own numbers
    EXPECT_EQ(dm.GetSerialNom("prov_ob", 2026, 1), 1);
    EXPECT_EQ(dm.GetSerialNom("prov_ob", 2026, 1), 2);
    Global.tip_numeric = 1;
    EXPECT_EQ(dm.GetSerialNom("prov_ob", 2026, 1), 3);
    EXPECT_FALSE(dm.IBTransaction_UNI.active());
}

// The check looks at a row still being inserted. Of the four required fields two are filled, so
// the message and the colouring must name the other two, in the same order.
TEST(DataModule, CheckRecordRefusesToLeaveEmptyRequiredFieldsAndColoursThem)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    QStringList coloured, whitened;
    // The hook gets the field names in braces and whether they are missing. It holds references to
    // the two local lists, which is why it is taken off again at the end of the test.
    TDataModule1::setColorHook([&](const db::Dataset& d, const QStringList& f, bool missing) {
        EXPECT_EQ(d.objectName(), QStringLiteral("OB_PREDP"));
        (missing ? coloured : whitened) << f;
    });
    db::Dataset& p = dm.ds("OB_PREDP");
    // The parameter r belongs to the new select, so the selection is replaced before the parameter
    // is set.
    dm.reselect(p, "select * from OB_PREDP where ID_RAION=:r");
    p.setParam("r", AppEnv::kDemoRaion);
    p.close();
    p.open();
    p.append();
    p.field("ID_RAION") = AppEnv::kDemoRaion;
    p.field("UNI") = dm.NextGenId("GEN_OB_PREDP_ID");
    p.field("DAT_VIEP") = QDate(2026, 12, 31);
    p.field("COD_IDENT_OBJCT") = "101000001";
    try {
        dm.CheckRecord(p);
        FAIL() << "accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Не введены обязательные поля: дата выдачи, количество выписанных пунктов!!!"));
    }
    EXPECT_EQ(coloured, (QStringList{"{DAT}", "{KOL_M}"}));
    EXPECT_TRUE(Global.Flag_colr);
    p.field("DAT") = QDate(2026, 12, 1);
    p.field("KOL_M") = 3;
    EXPECT_NO_THROW(dm.CheckRecord(p));
    // The next check first repaints every required control white.
    EXPECT_EQ(whitened, (QStringList{"{DAT}", "{KOL_M}", "{DAT_VIEP}", "{COD_IDENT_OBJCT}"}));
    EXPECT_FALSE(Global.Flag_colr);
    // A row of another department is never checked, nor one without a department.
    for (const QVariant& raion : {QVariant(999), QVariant()}) {
        // DAT is emptied as well, so the row would be refused if it were checked at all; passing
        // shows that the department alone spared it.
        p.field("ID_RAION") = raion;
        p.field("DAT").clear();
        EXPECT_NO_THROW(dm.CheckRecord(p));
    }
    // Back in its own department the same row, with DAT still empty, is refused again.
    p.field("ID_RAION") = AppEnv::kDemoRaion;
    EXPECT_THROW(dm.CheckRecord(p), db::Error);
    p.cancel();
    TDataModule1::setColorHook({});
}

// The second argument stands for the present moment, which keeps the outcome free of the real
// date. A document from Wednesday the 2nd at midnight may no longer be deleted on Wednesday the
// 9th, one from Thursday the 3rd may. Just the refusal tells the user anything, hence one message
// after two calls.
TEST(DataModule, DeletionOfRegisteredDocumentsByDate)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    const QDateTime wednesday(QDate(2026, 12, 9), QTime(15, 0)); // a Wednesday
    EXPECT_FALSE(dm.checkdate(QDate(2026, 12, 2).startOfDay(), wednesday)); // the Wednesday before, 00:00
    EXPECT_TRUE(dm.checkdate(QDate(2026, 12, 3).startOfDay(), wednesday));  // the Thursday after it
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka),
              QStringList{QStringLiteral("Документ зарегистрирован.\rНет прав на удаление!")});
}

TEST(DataModule, WritesAreCommittedAtOnceAndSeenElsewhere)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    db::Dataset& fio = dm.FIO();
    ASSERT_TRUE(fio.locate("F_PASSWORD", "1111"));
    fio.edit();
    fio.field("FAM") = QStringLiteral("Новикова");
    fio.post();
    EXPECT_FALSE(dm.IBTransaction2.active());
    db::ConnectParams p;
    p.path = env.mainPath();
    // A second connection sees only what has been committed, which a read through the module's own
    // connection would not prove.
    db::Database other(p);
    other.connect();
    db::Transaction t(other);
    db::Statement q(other, t, "select FAM, TMP from FIO where ID_RAION=:r and F_PASSWORD='1111'");
    q.setParam("r", AppEnv::kDemoRaion);
    q.execute();
    EXPECT_EQ(q.value("FAM").toString(), QStringLiteral("Новикова"));
    // The test never writes TMP, yet it must begin with the new surname.
    EXPECT_TRUE(q.value("TMP").toString().startsWith(QStringLiteral("Новикова ")));
}

} // namespace
