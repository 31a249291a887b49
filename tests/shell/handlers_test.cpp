/*
 * Checks what installDataModuleHandlers attaches to the shared datasets: calculated fields,
 * corrections and refusals when a row is written, and detail datasets that follow their master. A
 * test inserts its own rows with sql, points a shared dataset at them with open, and moves through
 * them; opening, moving and posting are what set the handlers off. What was committed is read back
 * through seenElsewhere. Some handlers depend on Global.Tag, which is shared state: it is set
 * before the dataset is opened and put back to 0 afterwards.
 */
#include "shell/handlers.h"

#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/support/appenv.h"

#include <gtest/gtest.h>

using testing_support::AppEnv;

namespace {

constexpr int kRaion = AppEnv::kDemoRaion;

// GoogleTest builds a new fixture for each test, so selections replaced by one test do not reach
// the next. Within a test they stay replaced until open is called again.
class HandlersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = &env.startDataModule();
        installDataModuleHandlers(*dm);
    }

    // Runs one write statement and supplies the department where the text asks for it. The test
    // for ":r" is a plain substring search, so a name such as :res matches too; a statement using
    // such a name has to use :r as well, as the OB_NOR insert does.
    void sql(const char* text, const QVariantMap& p = {})
    {
        QVariantMap params = p;
        if (QString::fromLatin1(text).contains(QLatin1String(":r")))
            params.insert("r", kRaion);
        dm->execWrite(QString::fromUtf8(text), params);
    }

    // Opens a shared dataset on a selection of its own.
    db::Dataset& open(const char* name, const char* select, const QVariantMap& p = {})
    {
        // This is the module's own dataset, not a copy. A reference kept from an earlier call
        // therefore shows the new selection after the next open of the same name.
        db::Dataset& d = dm->ds(name);
        d.checkBrowse();
        d.close();
        // The select goes in before the parameters, since the parameters, including the r asked
        // about below, are those of the new text.
        d.setSelectSql(QString::fromUtf8(select));
        for (auto it = p.constBegin(); it != p.constEnd(); ++it)
            d.setParam(it.key(), it.value());
        if (d.hasParam("r"))
            d.setParam("r", kRaion);
        d.open();
        return d;
    }

    // An empty QString and a null one compare equal, so a comparison through this does not tell an
    // empty field from a null one; where that matters a test asks the field's isNull.
    QString str(db::Dataset& d, const char* field) { return d.field(field).asString(); }

    // What another user of the database sees.
    QVariant seenElsewhere(const QString& text) { return testing_support::seenElsewhere(*dm, text); }

    AppEnv env;
    TDataModule1* dm = nullptr;
};

// ---------------------------------------------------------------- calculated fields

TEST_F(HandlersTest, ObjectNameWithItsFullAddress)
{
    // The street type is stored in capitals and shown in small letters: "УЛ." and "Лесная" give
    // "ул. Лесная". A street without a type, such as 952, shows its name alone.
    sql("insert into PUNKT (ID_RAION, ID, NAME) values (:r, 951, 'Сосновка')");
    sql("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME) values (:r, 951, 951, 'УЛ.', 'Лесная')");
    sql("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME) values (:r, 952, 952, null, 'Проезд Тихий')");
    struct Case {
        int cod;
        QVariant np, adr;
        const char* dom;
        const char* korp;
        const char* liter;
        const char* street;
        const char* full;
    };
    // Empty house, block and letter drop out together with their labels, so 95002 ends at "д.7". A
    // missing settlement leaves its space behind: 95003 has two spaces after "Адрес:". Settlement
    // 999 does not exist and 95004 has no street, so just the label remains.
    const Case cases[] = {
        {95001, 951, 951, "5", "2", "А", "ул. Лесная", "Детский сад Адрес: Сосновка ул. Лесная д.5 корп.2 литера \"А\""},
        {95002, 951, 952, "7", "", "", "Проезд Тихий", "Детский сад Адрес: Сосновка Проезд Тихий д.7"},
        {95003, QVariant(), 951, "", "", "Б", "ул. Лесная", "Детский сад Адрес:  ул. Лесная литера \"Б\""},
        {95004, 999, QVariant(), "", "", "", "", "Детский сад Адрес: "},
    };
    for (const Case& c : cases)
        sql("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, NP_COD, ADR_COD, DOM, KORP, LITER) "
            "values (:r, :c, :ci, 'Детский сад', :np, :adr, :dom, :korp, :lit)",
            {{"c", c.cod},
             {"ci", QString::number(c.cod)},
             {"np", c.np},
             {"adr", c.adr},
             {"dom", QString::fromUtf8(c.dom)},
             {"korp", QString::fromUtf8(c.korp)},
             {"lit", QString::fromUtf8(c.liter)}});
    db::Dataset& obj = open("OBJ", "select * from OBJCT where ID_RAION=:r and OBJCT_COD between 95001 and 95004 "
                                   "order by OBJCT_COD");
    for (const Case& c : cases) {
        // Stops the test if rows and cases fall out of step, since later comparisons would then be
        // made against the wrong case.
        ASSERT_EQ(obj.field("OBJCT_COD").asInt(), c.cod);
        EXPECT_EQ(str(obj, "STREET_NAME"), QString::fromUtf8(c.street)) << c.cod;
        EXPECT_EQ(str(obj, "FORMAT_OBJCT_NAME"), QString::fromUtf8(c.full)) << c.cod;
        obj.next();
    }
    // The look-ups behind these fields must leave their shared statement closed, whatever number
    // of rows was calculated.
    EXPECT_FALSE(dm->IBSQL_main.isOpen());
}

TEST_F(HandlersTest, ObjectCardShowsItsOrganisationAndKind)
{
    // The kind is found by the first three characters of COD_IDENT: 9959501 leads to code 995,
    // "Склады". The identifier 99x leads to no kind and leaves the name empty.
    sql("update or insert into AGS_OB (COD, PARENT, NAME) values (995, 0, 'Склады') matching (COD)");
    sql("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN) values (:r, 95001, 'ООО \"Ромашка\"', '3801000001')");
    // An INN that is given but unknown is named in a note, while an empty one gives an empty text.
    // The apostrophe in 3899'00 must neither break the look-up nor vanish from the note.
    const struct {
        int cod;
        const char* inn;
        const char* ident;
        const char* innName;
        const char* kind;
    } cases[] = {
        {95101, "3801000001", "9959501", "ООО \"Ромашка\"", "Склады"},
        {95102, "3899'00", "9959502", "Нет организации в \"Реестр ЮЛ/ИП\". ИНН:3899'00", "Склады"},
        {95103, "", "", "", ""},
        {95104, "", "99x", "", ""},
    };
    for (const auto& c : cases)
        sql("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INN) values (:r, :c, :i, 'Склад', :inn)",
            {{"c", c.cod}, {"i", QString::fromUtf8(c.ident)}, {"inn", QString::fromUtf8(c.inn)}});
    const char* select = "select * from OBJCT where ID_RAION=:r and OBJCT_COD between 95101 and 95104 order by "
                         "OBJCT_COD";
    // Outside the object card the look-ups are not made.
    db::Dataset& obj = open("OBJ", select);
    EXPECT_EQ(str(obj, "INN_NAME"), QString());
    EXPECT_EQ(str(obj, "COD_IDENT_NAME"), QString());
    // Both values of Tag switch the look-ups on. The dataset is opened again each time because the
    // rows already read were calculated under the earlier value; obj still refers to the same
    // dataset.
    for (int tag : {9, 15}) {
        Global.Tag = tag;
        open("OBJ", select);
        for (const auto& c : cases) {
            EXPECT_EQ(str(obj, "INN_NAME"), QString::fromUtf8(c.innName)) << c.cod;
            EXPECT_EQ(str(obj, "COD_IDENT_NAME"), QString::fromUtf8(c.kind)) << c.cod;
            obj.next();
        }
    }
    // Left at 15, the value would keep the look-ups on for later code in the same process.
    Global.Tag = 0;
}

// The parts are joined by single spaces without skipping the empty ones, then the ends are
// trimmed. In the first row the empty town and null district leave three spaces before "Иркутск",
// and the null block leaves two before the flat. In the second row the parts lacking in front
// leave no trace, and a row with no parts gives an empty text.
TEST_F(HandlersTest, OrganisationAddressJoinsItsParts)
{
    sql("insert into OB_ORGANIZ (ID_RAION, COD, NAME, POCHT_INDEX, SUBIEKT_RF, NAME_GOROD, NAME_RAION, NAME_PUNKT, "
        "UR_ADR, NOM_DOM, NOM_KORPUS, NOM_KVARTIRA) values (:r, 95201, 'А', '664000', 'Иркутская обл.', '', null, "
        "'Иркутск', 'ул. Ленина', '1', null, '5')");
    sql("insert into OB_ORGANIZ (ID_RAION, COD, NAME, NAME_PUNKT, UR_ADR) values (:r, 95202, 'Б', 'Ангарск', "
        "'кв-л 12')");
    sql("insert into OB_ORGANIZ (ID_RAION, COD, NAME) values (:r, 95203, 'В')");
    db::Dataset& org = open("OB_ORGANIZ", "select * from OB_ORGANIZ where COD between 95201 and 95203 order by COD");
    EXPECT_EQ(str(org, "ADR"), QStringLiteral("664000 Иркутская обл.   Иркутск ул. Ленина 1  5"));
    org.next();
    EXPECT_EQ(str(org, "ADR"), QStringLiteral("Ангарск кв-л 12"));
    org.next();
    EXPECT_EQ(str(org, "ADR"), QString());
}

TEST_F(HandlersTest, RiskAssessmentShowsTheExpertOrganisationAndResult)
{
    // The expert organisation and its licence are stored under department 0, while the assessments
    // belong to the demonstration department; the look-up has to find them across that difference.
    sql("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN) values (0, 95301, 'ООО \"Эксперт\"', '3801000002')");
    sql("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NOM_LIC, D_AKRED) values (0, 95301, '3801000002', 'Л-77', "
        "'2020-05-01')");
    // Result 1 reads as positive, 0 and null both as negative, and 2 as nothing. The INN with an
    // apostrophe matches no organisation and must not upset the look-up.
    const struct {
        int uni;
        const char* inn;
        QVariant result;
        const char* org;
        const char* lic;
        const char* text;
    } cases[] = {
        {1, "3801000002", 1, "ООО \"Эксперт\"", "Л-77", "положительное"},
        {2, "3801000002", 0, "ООО \"Эксперт\"", "Л-77", "отрицательное"},
        {3, "0000'0", QVariant(), "", "", "отрицательное"},
        {4, "", 2, "", "", ""},
    };
    // The case number is added to 95300, so the first case is stored as 95301 and the ordering by
    // UNI below follows the table.
    for (const auto& c : cases)
        sql("insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, INN, RESULT) values (:r, :u, 1, :i, :res)",
            {{"u", 95300 + c.uni}, {"i", QString::fromUtf8(c.inn)}, {"res", c.result}});
    db::Dataset& nor = open("NOR", "select A.*, B.COD_IDENT from OB_NOR A left join OBJCT B on A.ID_RAION=B.ID_RAION "
                                   "and A.OBJCT_COD=B.OBJCT_COD where A.UNI between 95301 and 95304 order by A.UNI");
    for (const auto& c : cases) {
        EXPECT_EQ(str(nor, "EXP_ORGANIZ"), QString::fromUtf8(c.org)) << c.uni;
        EXPECT_EQ(str(nor, "EXP_LIC"), QString::fromUtf8(c.lic)) << c.uni;
        EXPECT_EQ(str(nor, "RESULT_STR"), QString::fromUtf8(c.text)) << c.uni;
        nor.next();
    }
}

TEST_F(HandlersTest, OrganisationNamesOfJournalsTerritoriesAndAutomatics)
{
    // Here the organisations belong to the department itself, but the licence is again stored
    // under department 0.
    sql("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN) values (:r, 95401, 'ООО \"Монтаж\"', '3801000003')");
    sql("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN) values (:r, 95402, 'ИП Сервисов', '380100000004')");
    sql("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NOM_LIC, D_AKRED) values (0, 95401, '3801000003', '12-Б', "
        "'2019-11-30')");

    // The three territories cover the three answers: a known INN gives the organisation's name, an
    // unknown one is shown as "ИНН:111", and a null one says that no organisation was chosen.
    sql("insert into OB_TERRITORY (ID_RAION, UNI, NAME, VID, INN) values (:r, 95401, 'Порт', 1, '3801000003')");
    sql("insert into OB_TERRITORY (ID_RAION, UNI, NAME, VID, INN) values (:r, 95402, 'Вокзал', 1, '111')");
    sql("insert into OB_TERRITORY (ID_RAION, UNI, NAME, VID, INN) values (:r, 95403, 'Рынок', 1, null)");
    db::Dataset& terr = open("OB_TERRITORY", "select * from OB_TERRITORY where UNI between 95401 and 95403 order by UNI");
    EXPECT_EQ(str(terr, "INN_ORG"), QStringLiteral("ООО \"Монтаж\""));
    terr.next();
    EXPECT_EQ(str(terr, "INN_ORG"), QStringLiteral("ИНН:111"));
    terr.next();
    EXPECT_EQ(str(terr, "INN_ORG"), QStringLiteral("Организация не выбрана"));

    // This table treats an unknown INN differently from the territories: the name stays empty and
    // the number is not shown.
    sql("insert into OB_PROP (ID_RAION, UNI, INN, SOST, DAT_PROP) values (:r, 95401, '380100000004', 'Y', "
        "'2024-01-01')");
    sql("insert into OB_PROP (ID_RAION, UNI, INN, SOST, DAT_PROP) values (:r, 95402, '111', 'Y', '2024-01-01')");
    db::Dataset& prop = open("OB_PROP", "select * from OB_PROP where UNI between 95401 and 95402 order by UNI");
    EXPECT_EQ(str(prop, "INN_ORG"), QStringLiteral("ИП Сервисов"));
    prop.next();
    EXPECT_EQ(str(prop, "INN_ORG"), QString());
    sql("insert into OB_OBUH (ID_RAION, UNI, INN) values (:r, 95401, '3801000003')");
    db::Dataset& obuh = open("OB_OBUH", "select * from OB_OBUH where UNI=95401");
    EXPECT_EQ(str(obuh, "INN_ORG"), QStringLiteral("ООО \"Монтаж\""));

    // Planner and installer have a licence on record, so its number and date follow the name, with
    // 2019-11-30 written as 30.11.2019. The servicing firm has no licence row and is shown by name
    // alone.
    sql("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_PLANNER, INN_INSTALL, INN_SERVICING) values (:r, 95401, "
        "'1', '3801000003', '3801000003', '380100000004')");
    db::Dataset& ppa = open("SR_PPA", "select * from SR_PPA where UNI=95401");
    EXPECT_EQ(str(ppa, "PLANNER_ORG"), QStringLiteral("ООО \"Монтаж\" лиц. №12-Б от 30.11.2019"));
    EXPECT_EQ(str(ppa, "INSTALL_ORG"), QStringLiteral("ООО \"Монтаж\" лиц. №12-Б от 30.11.2019"));
    EXPECT_EQ(str(ppa, "SERVICING_ORG"), QStringLiteral("ИП Сервисов"));
}

TEST_F(HandlersTest, CaseDocumentsAndPropertyTexts)
{
    sql("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:r, 95501, '1019551', 'Котельная')");
    sql("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, FIO_NAK, NAK_NAME, NAK_OTCH) values (:r, 95501, "
        "'1019551', 'Петров', 'Пётр', 'Петрович')");
    // The apostrophe in this identifier has to pass through the look-up of the object, which then
    // simply finds nothing.
    sql("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, FIO_NAK) values (:r, 95502, '1019''5', 'Сидоров')");
    db::Dataset& adm = open("OB_ADMPR", "select * from OB_ADMPR where UNI between 95501 and 95502 order by UNI");
    EXPECT_EQ(str(adm, "NARUSHITEL"), QStringLiteral("Петров Пётр Петрович"));
    EXPECT_EQ(str(adm, "OBJCT_NAME"), QStringLiteral("Котельная"));
    // A case without a representative leaves this field null, not a text made of spaces.
    EXPECT_TRUE(adm.field("PREDSTAVITEL").isNull());
    adm.next();
    // Unlike the organisation's address, this name is not trimmed: with first name and patronymic
    // missing, their two separating spaces remain after the surname.
    EXPECT_EQ(str(adm, "NARUSHITEL"), QStringLiteral("Сидоров  "));
    EXPECT_EQ(str(adm, "OBJCT_NAME"), QString());

    sql("insert into OB_ADMDELO (ID_RAION, UNI, COD, PREDST_FAM, PREDST_NAME, PREDST_OT) values (:r, 95501, 95501, "
        "'Иванов', 'Иван', 'Иванович')");
    db::Dataset& delo = open("OB_ADMDELO", "select * from OB_ADMDELO where UNI=95501");
    EXPECT_EQ(str(delo, "PREDSTAVITEL"), QStringLiteral("Иванов Иван Иванович"));

    sql("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT) values (:r, 95501, '1019551', '12/3', "
        "'2024-02-05')");
    db::Dataset& predp = open("PROV_OB_PREDP", "select A.* from OB_PREDP A where A.ID_RAION=:r and A.UNI=95501");
    // The caption is put together from the form number and the date, with 2024-02-05 shown as
    // 05.02.2024.
    EXPECT_EQ(str(predp, "NAIMEN_PREDP"), QStringLiteral("Предписание №12/3 от 05.02.2024"));

    // Two rows share UNICOD 95 and differ in COD. The name shown for kind 95 must be that of COD
    // 4, not of the first row found; kind 0 has no name.
    sql("update or insert into AGS_GO (COD, UNICOD, NAME) values (1, 95, 'Категория особой важности') matching "
        "(COD, UNICOD)");
    sql("update or insert into AGS_GO (COD, UNICOD, NAME) values (4, 95, 'Противогазы') matching (COD, UNICOD)");
    sql("insert into GO_VESHI (ID_RAION, UNI, OBJCT_COD, VID) values (:r, 95501, 95501, 95)");
    sql("insert into GO_VESHI (ID_RAION, UNI, OBJCT_COD, VID) values (:r, 95502, 95501, 0)");
    db::Dataset& veshi = open("GO_VESHI", "select * from GO_VESHI where UNI between 95501 and 95502 order by UNI");
    EXPECT_EQ(str(veshi, "VID_IM"), QStringLiteral("Противогазы"));
    veshi.next();
    EXPECT_EQ(str(veshi, "VID_IM"), QString());
}

// The number comes from the row's place in the dataset and not from its key: 95601 shows 1 and
// 95604 shows 4.
TEST_F(HandlersTest, ConsultationsAreNumberedByRow)
{
    for (int i = 1; i <= 4; ++i)
        sql("insert into OB_KONSULT (ID_RAION, UNI, FIO_GRAGDANINA) values (:r, :u, 'Гражданин')", {{"u", 95600 + i}});
    db::Dataset& k = open("OB_KONSULT", "select * from OB_KONSULT where UNI between 95601 and 95604 order by UNI");
    QStringList numbers;
    while (!k.eof()) {
        numbers << str(k, "N_PP");
        k.next();
    }
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4"}));
    // Positions count from zero, so this is the third row. Editing and posting it has to leave its
    // number at 3, which shows that recalculating one row does not start the count anew.
    k.moveTo(2);
    k.edit();
    k.field("FIO_GRAGDANINA") = "Другой гражданин";
    k.post();
    EXPECT_EQ(str(k, "N_PP"), QStringLiteral("3"));
}

// Does without the fixture because that installs the handlers at once, while here a dataset must
// already be open when they arrive. Installing has to give the open dataset its new fields and
// leave it open.
TEST(HandlersInstall, OnceAndOpenDatasetsGetTheirFields)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    dm.execWrite("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:r, 95701, '1019571', "
                 "'Гараж')",
                 {{"r", kRaion}});
    db::Dataset& obj = dm.OBJ();
    obj.setParam("P1", kRaion);
    obj.setParam("P2", 95701);
    obj.open();
    EXPECT_FALSE(obj.hasField("FORMAT_OBJCT_NAME"));
    installDataModuleHandlers(dm);
    installDataModuleHandlers(dm); // no second set of fields
    ASSERT_TRUE(obj.isOpen());
    // The calculated fields stand at the end, this one third from last. A second set from the
    // repeated call would push it further from the end.
    EXPECT_EQ(obj.fieldIndex("FORMAT_OBJCT_NAME"), obj.fieldCount() - 3);
    EXPECT_EQ(obj.field("FORMAT_OBJCT_NAME").asString(), QStringLiteral("Гараж Адрес: "));
}

// ---------------------------------------------------------------- inspectors

TEST_F(HandlersTest, InspectorShortNameIsKeptCurrentAndCommitted)
{
    db::Dataset& fio = open("FIO", "select * from FIO where ID_RAION=:r order by F_PASSWORD");
    fio.append();
    fio.field("ID_RAION") = kRaion;
    fio.field("F_PASSWORD") = "zz-1";
    // The spaces around the surname are there on purpose: the short name must come out as "Смирнов
    // А.Ю.", without them.
    fio.field("FAM") = "  Смирнов ";
    fio.field("NAME") = "Алексей";
    fio.field("OTCH") = "Юрьевич";
    fio.post();
    EXPECT_EQ(str(fio, "TMP"), QStringLiteral("Смирнов А.Ю."));
    // Read from outside the dataset's transaction, so the short name has to be committed along
    // with the row.
    EXPECT_EQ(seenElsewhere("select TMP from FIO where F_PASSWORD='zz-1'").toString(), QStringLiteral("Смирнов А.Ю."));

    fio.edit();
    fio.field("NAME") = "Борис";
    fio.post();
    EXPECT_EQ(seenElsewhere("select TMP from FIO where F_PASSWORD='zz-1'").toString(), QStringLiteral("Смирнов Б.Ю."));

    // A row whose short name went stale elsewhere is corrected when it is left.
    sql("update FIO set TMP='устарело' where F_PASSWORD='zz-1'");
    sql("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, TMP) values (:r, 'zz-2', 'Орлов', 'Олег', 'Ильич', "
        "null)");
    // The dataset is read again because the changes above went past it. The selection holds just
    // zz-1 and zz-2 in that order, so one step leaves the first and one step back leaves the
    // second.
    open("FIO", "select * from FIO where ID_RAION=:r and F_PASSWORD starting with 'zz-' order by F_PASSWORD");
    // Opening alone corrects nothing; the stale name is still there until the row is left.
    EXPECT_EQ(str(fio, "TMP"), QStringLiteral("устарело"));
    fio.next();
    // Leaving the row has written the correction to the database, without any edit or post by the
    // test.
    EXPECT_EQ(seenElsewhere("select TMP from FIO where F_PASSWORD='zz-1'").toString(), QStringLiteral("Смирнов Б.Ю."));
    fio.prior();
    EXPECT_EQ(str(fio, "TMP"), QStringLiteral("Смирнов Б.Ю."));
    // Stepping back has left the second row, and its null short name is filled in the same way.
    EXPECT_EQ(seenElsewhere("select TMP from FIO where F_PASSWORD='zz-2'").toString(), QStringLiteral("Орлов О.И."));
}

// A refused post ends in db::Abort because the user has already been told why. The row stays in
// insert state with what was typed, so a new password and a second post are enough to save it.
TEST_F(HandlersTest, DuplicatePasswordIsExplainedAndTheRowStaysUnsaved)
{
    sql("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH) values (:r, 'dup-1', 'Первый', 'А', 'Б')");
    db::Dataset& fio = open("FIO", "select * from FIO where ID_RAION=:r");
    fio.append();
    fio.field("ID_RAION") = kRaion;
    fio.field("F_PASSWORD") = "dup-1";
    fio.field("FAM") = "Второй";
    EXPECT_THROW(fio.post(), db::Abort);
    EXPECT_EQ(fio.state(), db::DataSetState::Insert);
    EXPECT_EQ(env.messages().captioned(ui::MessageKind::Plain),
              QStringList{"Ошибка вставки данных: Совпадение пароля, измените пароль!"});
    fio.field("F_PASSWORD") = "dup-2";
    fio.post();
    EXPECT_EQ(seenElsewhere("select FAM from FIO where F_PASSWORD='dup-2'").toString(), QStringLiteral("Второй"));
    // A row another user deleted meanwhile is no password matter: the user
    // is told so and asked whether to reload; kept, the edit stays.
    sql("delete from FIO where F_PASSWORD='dup-2'");
    fio.edit();
    fio.field("FAM") = "Третий";
    // The answer is prepared before the post that asks; false means the user does not want the row
    // reloaded, and the edit must then survive.
    env.messages().answers = {false};
    EXPECT_THROW(fio.post(), db::Abort);
    const QStringList asked = env.messages().texts(ui::MessageKind::Question);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("удалил другой пользователь"))) << asked[0].toStdString();
    EXPECT_EQ(fio.state(), db::DataSetState::Edit);
    // No password box for it: the one box of the duplicate above stays the only one.
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Plain).size(), 1);
    // The row no longer exists in the database, so the pending edit cannot be posted and has to be
    // given up.
    fio.cancel();
}

// ---------------------------------------------------------------- details follow their masters

TEST_F(HandlersTest, ActItemsFollowTheActAndAreNotReopenedWhilePositioned)
{
    for (int act : {95801, 95802})
        sql("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, TYP_NADZOR, DAT, KOL_M) values (:r, :u, '1', 1, "
            "'2024-01-01', 1)",
            {{"u", act}});
    // The second item is inserted first and has the lower key, so the order seen below can come
    // from NUM_PP alone.
    sql("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAIMEN) values (:r, 95801, 95801, 2, 'второе')");
    sql("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAIMEN) values (:r, 95802, 95801, 1, 'первое')");
    sql("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAIMEN) values (:r, 95803, 95802, 1, 'другое')");
    db::Dataset& items = dm->ds("ACT_NAR");
    int reopened = 0;
    // Counts every opening of the items, including those made by the handlers, which the test
    // could not see otherwise.
    QObject::connect(&items, &db::Dataset::opened, &items, [&] { ++reopened; });
    db::Dataset& acts = open("OB_ACT", "select * from OB_ACT where UNI between 95801 and 95802 order by UNI");
    ASSERT_TRUE(items.isOpen());
    EXPECT_EQ(str(items, "NAIMEN"), QStringLiteral("первое")); // ordered by NUM_PP
    EXPECT_EQ(items.recordCount(), 2);
    // How many openings the start takes is not laid down; the count reached by now is the base for
    // what follows.
    const int opens = reopened;

    // A change of the act itself leaves its items alone.
    acts.edit();
    // Posting the master is a change to its row but not a move to another one, so the items must
    // keep their place.
    acts.field("KOL_M") = 2;
    acts.post();
    EXPECT_EQ(reopened, opens);

    acts.next();
    EXPECT_EQ(items.recordCount(), 1);
    EXPECT_EQ(str(items, "NAIMEN"), QStringLiteral("другое"));
    // Moving to another act does reopen the items. Any number above the base will do.
    EXPECT_GT(reopened, opens);
}

// The kinds on offer depend on the kind and supervision type of the current order. Kinds 8, 2 and
// 1 each offer just themselves. Kind 3 under supervision type 1 offers 3, 4, 24, 33 and 34, and
// kind 4 under type 2 adds 35.
TEST_F(HandlersTest, InspectionKindsFollowTheOrder)
{
    // SRT is given the same value as the code, so a list sorted by it comes out in the order of
    // the codes.
    for (int u : {1, 2, 3, 4, 8, 24, 33, 34, 35})
        sql("update or insert into MASTER (UNICOD, COD, NAME2, SRT) values (:u, 1, :n, :u) matching (UNICOD)",
            {{"u", u}, {"n", QStringLiteral("вид %1").arg(u)}});
    sql("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR) values (:r, 95901, '1', 8, 1)");
    sql("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR) values (:r, 95902, '1', 3, 1)");
    sql("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR) values (:r, 95903, '1', 4, 2)");
    sql("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR) values (:r, 95904, '1019591', 2, 1)");
    sql("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR) values (:r, 95905, '1019591', 1, 1)");
    // Ties an object to order 95902 alone; the next order must then show no objects.
    sql("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:r, 95901, 95902, '1019591')");
    sql("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT) values (:r, 95901, '1019591', '7', "
        "'2023-05-05')");
    db::Dataset& kinds = dm->ds("IBQTIP_P");
    // Reads the whole list, starting with first because the previous call has left the dataset at
    // its end.
    auto codes = [&] {
        QList<int> out;
        kinds.first();
        while (!kinds.eof()) {
            out << kinds.field("UNICOD").asInt();
            kinds.next();
        }
        return out;
    };
    db::Dataset& orders = open("PROV_OBS", "select * from PROV_OB where UNI between 95901 and 95905 order by UNI");
    EXPECT_EQ(codes(), QList<int>{8});
    orders.next();
    EXPECT_EQ(codes(), (QList<int>{3, 4, 24, 33, 34}));
    db::Dataset& objects = dm->ds("OB_PROV_TO_OBJCT");
    EXPECT_EQ(objects.recordCount(), 1);
    EXPECT_EQ(str(objects, "COD_IDENT"), QStringLiteral("1019591"));
    orders.next();
    EXPECT_EQ(codes(), (QList<int>{3, 4, 24, 33, 34, 35}));
    EXPECT_TRUE(objects.isEmpty());
    db::Dataset& predp = dm->ds("PROV_OB_PREDP");
    // For this order the prescriptions are not opened at all, which differs from being open and
    // empty.
    EXPECT_FALSE(predp.isOpen());
    orders.next(); // a control inspection: the object's prescriptions
    EXPECT_EQ(codes(), QList<int>{2});
    ASSERT_TRUE(predp.isOpen());
    EXPECT_EQ(predp.recordCount(), 1);
    orders.next();
    EXPECT_EQ(codes(), QList<int>{1});
    // Order 95905 concerns the same object as the one before, so it is the kind of inspection, not
    // the object, that closes the prescriptions again.
    EXPECT_FALSE(predp.isOpen());
}

TEST_F(HandlersTest, CaseDetailsArticlesAndTheObjectInJournalContexts)
{
    // The two articles carry different flags, GPN for 95 and GO for 96. The case below has
    // supervision type 2, which must narrow the list to the GO ones.
    sql("update or insert into AGS_ST (COD, NUM_PP, NAME, GPN, GO, CHS, OLD) values (95, 1, 'ст. 20.4 ч.1', 'Y', "
        "null, null, null) matching (COD)");
    sql("update or insert into AGS_ST (COD, NUM_PP, NAME, GPN, GO, CHS, OLD) values (96, 2, 'ст. 19.5 ч.1', null, "
        "'Y', null, null) matching (COD)");
    sql("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:r, 96001, '1019601', 'Клуб')");
    sql("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, TYP_NADZOR, COD_N) values (:r, 96001, '1019601', 2, 96)");
    // Both details are tied to the case by their COD, which holds its UNI 96001; their own keys
    // differ so that a mix-up would show.
    sql("insert into OB_ADMDELO (ID_RAION, UNI, COD) values (:r, 96011, 96001)");
    sql("insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, NAIMEN) values (:r, 96021, 96001, 1, 'нарушение')");
    // Under this value the current object follows the case. It must be set before the case is
    // opened, since opening already sets the handlers off.
    Global.Tag = 90;
    db::Dataset& obj = dm->OBJ();
    // With the object closed beforehand, finding it open afterwards can be due to the handler
    // alone.
    obj.close();
    open("OB_ADMPR", "select * from OB_ADMPR where UNI=96001");
    EXPECT_EQ(dm->ds("OB_ADMDELO").field("UNI").asInt(), 96011);
    EXPECT_EQ(str(dm->ds("ADMP_NAR"), "NAIMEN"), QStringLiteral("нарушение"));
    db::Dataset& st = dm->ds("AGS_ST");
    EXPECT_TRUE(st.selectSql().contains("GO='Y'"));
    // The case's own article has to remain in the narrowed list, or it could not be shown for it;
    // article 95 must be gone.
    EXPECT_TRUE(st.locate("COD", 96));
    EXPECT_FALSE(st.locate("COD", 95));
    // The current object follows the case.
    ASSERT_TRUE(obj.isOpen());
    EXPECT_EQ(str(obj, "OBJCT_NAME"), QStringLiteral("Клуб"));
    EXPECT_EQ(str(obj, "FORMAT_OBJCT_NAME"), QStringLiteral("Клуб Адрес: "));
    Global.Tag = 0;
}

TEST_F(HandlersTest, PrescriptionMeasuresAndTheObjectsOfItsOrder)
{
    sql("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:r, 96101, '1019611', 'Цех')");
    sql("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, DAT_BEG, NOM) values (:r, 96101, "
        "'1019611', 1, 1, '2024-03-01', 17)");
    // Links the object to the order, which is what should bring it into the list of objects
    // offered for the prescription.
    sql("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:r, 96101, 96101, '1019611')");
    sql("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR) values (:r, 96101, 96101, "
        "'1019611', 1)");
    sql("insert into AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, NAIMEN) values (:r, 96101, 96101, 1, 'мера')");
    db::Dataset& obj = dm->OBJ();
    obj.close();
    // The object is positioned by the test itself, since with Tag at 0 the handlers take it as
    // they find it. It has to be open before the prescription, because the list of inspections is
    // made for the current object.
    obj.setSelectSql("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2");
    obj.setParam("P1", kRaion);
    obj.setParam("P2", 96101);
    obj.open();
    open("OB_PREDP", "select * from OB_PREDP where UNI=96101");
    EXPECT_EQ(str(dm->ds("AGS_WORK"), "NAIMEN"), QStringLiteral("мера"));
    db::Dataset& list = dm->ds("LIST_OBJCT_OF_PROV_OB");
    ASSERT_TRUE(list.isOpen());
    // One row is the common entry, which stands first, and the other is the linked object.
    EXPECT_EQ(list.recordCount(), 2);
    EXPECT_EQ(str(list, "OBJCT_NAME"), QStringLiteral("Общее"));
    // The inspections of the current object for the prescription's supervision type.
    db::Dataset& inspections = dm->ds("LIST_OF_PROV_OB");
    ASSERT_TRUE(inspections.isOpen());
    ASSERT_EQ(inspections.recordCount(), 1);
    // The caption of an inspection begins with its number, 17 here.
    EXPECT_TRUE(str(inspections, "CONCAT").startsWith(QStringLiteral("№17")));
    // Outside a journal context the object stays where the caller put it.
    EXPECT_EQ(obj.field("OBJCT_COD").asInt(), 96101);
}

} // namespace
