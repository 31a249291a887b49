// What names an organisation keeps it, read from one declaration by the
// register's deletion, the register optimisation and the data-quality
// control alike: an organisation named in any table that names one by its
// INN is neither deleted nor called unused, and the register's deletion
// counts again in its own write after its question.
#include "organisations/orgregister.h"
#include "organisations/orgregisterform.h"
#include "organisations/registeroptim.h"
#include "platform/db/statement.h"
#include "schema/ownership.h"
#include "service/dataquality.h"
#include "shell/datamodule.h"
#include "tests/organisations/orgfixture.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <gtest/gtest.h>

using namespace orgs;
using namespace orgtest;
using testing_support::AppEnv;
using ui::MessageKind;

namespace {

constexpr int kOwn = AppEnv::kDemoRaion;

struct Naming {
    const char* table;
    const char* column;
    const char* insert; // :INN is the organisation's number
    const char* place;  // how the register's refusal names it
};

// One row of every table that names an organisation by its INN.
const Naming kNamings[] = {
    {"OBJCT", "INN", "insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INN) values (123001, 990001, 'Склад', :INN)",
     "объекты надзора"},
    {"OB_TERRITORY", "INN", "insert into OB_TERRITORY (ID_RAION, UNI, NAME, INN) values (123001, 990001, 'Промзона', :INN)",
     "территории"},
    {"SR_PPA", "INN_PLANNER",
     "insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_PLANNER) values (123001, 990001, '1010001', :INN)",
     "пожарная автоматика (проектировщик)"},
    {"SR_PPA", "INN_INSTALL",
     "insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_INSTALL) values (123001, 990002, '1010001', :INN)",
     "пожарная автоматика (монтаж)"},
    {"SR_PPA", "INN_SERVICING",
     "insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_SERVICING) values (123001, 990003, '1010001', :INN)",
     "пожарная автоматика (орган ТО и Р)"},
    {"OB_NOR", "INN", "insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, INN) values (123001, 990001, 1, :INN)",
     "оценки пожарного риска"},
    {"OB_ORG_LICENCE", "INN", "insert into OB_ORG_LICENCE (ID_RAION, UNI, INN) values (0, 990101, :INN)",
     "лицензии ЗЕМК"},
    {"OB_OBUH", "INN", "insert into OB_OBUH (ID_RAION, UNI, INN) values (123001, 990001, :INN)", "журнал обучения"},
    {"OB_PROP", "INN", "insert into OB_PROP (ID_RAION, UNI, INN) values (123001, 990001, :INN)",
     "журнал огнезащитных работ"},
    {"OB_KONSULT", "ORG_INN", "insert into OB_KONSULT (ID_RAION, UNI, ORG_INN) values (123001, 990001, :INN)",
     "журнал консультаций"},
    {"OB_ADMDELO", "INN", "insert into OB_ADMDELO (ID_RAION, UNI, INN) values (123001, 990001, :INN)",
     "административные дела"},
    {"AGS_VEDOMSTVO", "INN",
     "insert into AGS_VEDOMSTVO (ID_RAION, UNI, NAME, INN) values (123001, 990001, 'Ведомство', :INN)",
     "справочник органов власти"},
};

const QString kUsedPrefix = QStringLiteral("Нельзя удалить организацию, т.к. её ИНН указан в записях: ");

bool stored(OrgEnv& e, int cod)
{
    return e.otherConnection(QStringLiteral("select 1 from OB_ORGANIZ where ID_RAION=123001 and COD=:C"),
                             {{"C", cod}})
        .isValid();
}

// The INNs the data-quality control lists as named by nothing.
QSet<QString> listedUnused()
{
    const service::ControlQuery q = service::registerQuery(service::RegisterCheck::Unused);
    db::Statement s(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, q.sql);
    for (auto it = q.params.begin(); it != q.params.end(); ++it)
        s.setParam(it.key(), it.value());
    QSet<QString> out;
    for (s.execute(); !s.eof(); s.next())
        out << s.value(QStringLiteral("INN")).toString().trimmed();
    s.close();
    return out;
}

// The register's "Удалить" on the organisation, as its author.
OrgRegister::DeleteResult deleteFromRegister(OrgEnv& e, int cod, const QString& inn)
{
    OrgRegister r(kRegister);
    r.setSearchMode(SearchMode::Inn);
    r.setSearchText(inn);
    r.runSearch();
    EXPECT_TRUE(r.org().locate(QStringLiteral("COD"), cod)) << cod;
    e.messages().dialogs.push_back(AppEnv::typePassword(AppEnv::kInspectorPassword));
    e.messages().answers = {true};
    return r.deleteCurrent();
}

// Every table that names an organisation keeps it from all three: the
// register refuses its deletion naming the place, the data-quality control
// does not list it as unused, the optimisation leaves it. An organisation
// named nowhere is listed and goes.
TEST(OrganisationLinks, WhateverNamesAnOrganisationKeepsItFromEveryDeletion)
{
    OrgEnv e;
    // Every table that names an organisation by INN is one case here.
    QSet<QString> declared;
    for (const auto& [table, link] : schema::mainOwnership())
        if (link.table == schema::kOrganisationTable)
            declared << table + QLatin1Char('.') + link.itemColumns.join(QLatin1Char(','));
    QSet<QString> cased;
    for (const Naming& n : kNamings)
        cased << QString::fromLatin1(n.table) + QLatin1Char('.') + QString::fromLatin1(n.column);
    EXPECT_EQ(cased, declared);

    int i = 0;
    QList<QPair<int, QString>> named;
    for (const Naming& n : kNamings) {
        const int cod = 990100 + i;
        const QString inn = validInn(QStringLiteral("7612%1").arg(i++, 5, 10, QLatin1Char('0')));
        e.addOrganisation(cod, QStringLiteral("ООО \"Названная %1\"").arg(i), inn);
        e.exec(QString::fromUtf8(n.insert), {{"INN", inn}});
        named.append({cod, inn});
    }
    const QString freeInn = validInn(QStringLiteral("761299999"));
    e.addOrganisation(990199, QStringLiteral("ООО \"Никем не названная\""), freeInn);

    const QSet<QString> unused = listedUnused();
    EXPECT_TRUE(unused.contains(freeInn));
    for (int k = 0; k < named.size(); ++k) {
        const Naming& n = kNamings[k];
        SCOPED_TRACE(std::string(n.table) + "." + n.column);
        const auto& [cod, inn] = named[k];
        EXPECT_FALSE(unused.contains(inn)) << "called unused";
        e.messages().said.clear();
        EXPECT_EQ(deleteFromRegister(e, cod, inn), OrgRegister::DeleteResult::Refused);
        const QStringList told = e.messages().texts(MessageKind::Spravka);
        EXPECT_EQ(told.isEmpty() ? QString() : told.back(),
                  k == 0 ? kBoundToObject : kUsedPrefix + QString::fromUtf8(n.place) + QStringLiteral("!"));
        EXPECT_TRUE(stored(e, cod)) << "deleted by the register";
    }

    organisations::RegisterOptimisation optim(DataModule1->IBDatabase_main.params(), {kOwn});
    organisations::OptimOptions o;
    o.unused = true;
    o.base = false;
    optim.run(o);
    for (int k = 0; k < named.size(); ++k)
        EXPECT_TRUE(stored(e, named[k].first)) << kNamings[k].table << '.' << kNamings[k].column
                                               << " deleted by the optimisation";
    EXPECT_FALSE(stored(e, 990199));
}

// While "Удалить запись?" is up, another user stores an object of the
// organisation: "Да" is refused in the register's words and the
// organisation stays; nobody naming it, the next "Да" deletes it.
TEST(OrganisationLinks, TheRegisterDoesNotDeleteAnOrganisationNamedWhileAsked)
{
    OrgEnv e;
    const QString inn = validInn(QStringLiteral("761300001"));
    e.addOrganisation(990300, QStringLiteral("ООО \"Поздняя\""), inn);
    e.messages().whileAsked = [&] {
        testing_support::writtenElsewhere(
            *DataModule1,
            {QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INN) values (123001, 990301, 'Склад', "
                            ":INN)")},
            {{"INN", inn}});
    };
    EXPECT_EQ(deleteFromRegister(e, 990300, inn), OrgRegister::DeleteResult::Refused);
    EXPECT_EQ(e.messages().texts(MessageKind::Question), QStringList{QStringLiteral("Удалить запись?")});
    const QStringList told = e.messages().texts(MessageKind::Spravka);
    EXPECT_EQ(told.isEmpty() ? QString() : told.back(), kBoundToObject);
    EXPECT_TRUE(stored(e, 990300));

    e.exec(QStringLiteral("delete from OBJCT where ID_RAION=123001 and OBJCT_COD=990301"));
    EXPECT_EQ(deleteFromRegister(e, 990300, inn), OrgRegister::DeleteResult::Deleted);
    EXPECT_FALSE(stored(e, 990300));
}

// An organisation another user deleted while "Удалить запись?" was up: the
// user is told it is gone, with no error, and the register keeps the others.
TEST(OrganisationLinks, AnOrganisationAnotherUserDeletedFirstIsToldGone)
{
    OrgEnv e;
    const QString inn = validInn(QStringLiteral("761300002"));
    e.addOrganisation(990310, QStringLiteral("ООО \"Ушедшая\""), inn);
    e.addOrganisation(990311, QStringLiteral("ООО \"Оставшаяся\""), inn);
    e.messages().whileAsked = [&] {
        testing_support::writtenElsewhere(*DataModule1,
                                          {QStringLiteral("delete from OB_ORGANIZ where ID_RAION=123001 and COD=990310")},
                                          {});
    };
    EXPECT_EQ(deleteFromRegister(e, 990310, inn), OrgRegister::DeleteResult::Refused);
    EXPECT_EQ(e.messages().texts(MessageKind::Question), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(e.messages().texts(MessageKind::Spravka),
              QStringList{QStringLiteral("Организация не найдена: она уже удалена.")});
    EXPECT_TRUE(e.messages().texts(MessageKind::Error).isEmpty())
        << e.messages().texts(MessageKind::Error).join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(stored(e, 990310));
    EXPECT_TRUE(stored(e, 990311));
}

// ---------------------------------------------------------------- a corrected INN

// A file attached to the organisation in the documents database.
void attachFile(int uni, const QString& inn, int raion = 123001)
{
    db::inTransaction(DataModule1->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                      [&](db::Transaction& t) {
                          db::Statement q(DataModule1->IBDatabase_blanc, t,
                                          QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, INN) values (:R, "
                                                         ":U, 'Устав', :INN)"));
                          q.setParam(QStringLiteral("R"), raion);
                          q.setParam(QStringLiteral("U"), uni);
                          q.setParam(QStringLiteral("INN"), inn);
                          q.execute();
                      });
}

QString fileInn(OrgEnv& e, int uni)
{
    return e.otherConnection(QStringLiteral("select INN from DOCUMENT where UNI=:U"), {{"U", uni}}, true).toString();
}

QString storedInn(OrgEnv& e, int raion, int cod)
{
    return e.otherConnection(QStringLiteral("select INN from OB_ORGANIZ where ID_RAION=:R and COD=:C"),
                             {{"R", raion}, {"C", cod}})
        .toString();
}

// The INN as the user corrects it in the register's card: typed into the
// box and left.
void correctInn(Turidit_org_form& f, const QString& inn)
{
    f.EditINN->setText(inn);
    f.EditINNExit();
}

// The user corrects an organisation's INN in the register's card and closes
// the window: every record of the department that named the old INN (one in
// each place that names an organisation), and the file attached to it, now
// name the new one. Opened again, the register shows the firm's licence and
// refuses to delete it, naming every place.
TEST(OrganisationLinks, ACorrectedInnIsFollowedByEveryRecordNamingIt)
{
    OrgEnv e;
    const QString oldInn = validInn(QStringLiteral("761400001"));
    const QString newInn = validInn(QStringLiteral("761400002"));
    e.addOrganisation(990400, QStringLiteral("ООО \"Опечатка\""), oldInn);
    QStringList places;
    for (const Naming& n : kNamings) {
        e.exec(QString::fromUtf8(n.insert), {{"INN", oldInn}});
        places << QString::fromUtf8(n.place);
    }
    attachFile(990400, oldInn);
    places << schema::organisationFiles().label;
    // The objects naming the firm are open in another window meanwhile.
    db::Dataset objects(DataModule1->IBDatabase_main, DataModule1->IBTransaction1);
    objects.setSelectSql(QStringLiteral("select OBJCT_COD, INN from OBJCT where OBJCT_COD=990001"));
    objects.open();
    ASSERT_EQ(objects.value(QStringLiteral("INN")).toString(), oldInn);
    {
        Turidit_org_form f;
        f.setTag(kRegister);
        f.show();
        ASSERT_TRUE(f.logic().org().locate(QStringLiteral("COD"), 990400));
        correctInn(f, newInn);
        f.BitBtn3Click();
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_TRUE(e.messages().said.isEmpty()) << e.messages().said.front().text.toStdString();
    EXPECT_EQ(storedInn(e, 123001, 990400), newInn);
    for (const Naming& n : kNamings) {
        SCOPED_TRACE(std::string(n.table) + "." + n.column);
        const QString named = QStringLiteral("select count(*) from ") + QLatin1String(n.table) +
                              QStringLiteral(" where ") + QLatin1String(n.column) + QStringLiteral("=:INN");
        EXPECT_EQ(e.otherConnection(named, {{"INN", newInn}}).toInt(), 1);
        EXPECT_EQ(e.otherConnection(named, {{"INN", oldInn}}).toInt(), 0);
    }
    EXPECT_EQ(fileInn(e, 990400), newInn);
    EXPECT_EQ(objects.value(QStringLiteral("INN")).toString(), newInn);

    Turidit_org_form g;
    g.setTag(kRegister);
    g.show();
    ASSERT_TRUE(g.logic().org().locate(QStringLiteral("COD"), 990400));
    EXPECT_EQ(g.EditINN->text(), newInn);
    EXPECT_EQ(g.DBGridLicences->model()->rowCount(), 1);
    e.messages().dialogs.push_back(AppEnv::typePassword(AppEnv::kInspectorPassword));
    g.BitBtn2Click();
    EXPECT_EQ(e.messages().texts(MessageKind::Spravka),
              QStringList{kUsedPrefix + places.join(QStringLiteral(", ")) + QStringLiteral("!")});
    EXPECT_TRUE(stored(e, 990400));
}

// Another department registered the same INN: its records, and the common
// licence that still names its organisation, keep the old INN; the
// department's own object follows its organisation and no longer shows the
// neighbour's firm. With the documents database not connected the user is
// told that the attached files kept the old INN.
TEST(OrganisationLinks, AnotherDepartmentsRecordsKeepTheOldInn)
{
    OrgEnv e;
    const QString oldInn = validInn(QStringLiteral("761400011"));
    const QString newInn = validInn(QStringLiteral("761400012"));
    e.addOrganisation(990410, QStringLiteral("ООО \"Своя фирма\""), oldInn);
    e.exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID, VID_ORGANIZ1, EDIT_US) values "
                          "(123002, 990411, 'ООО \"Соседняя фирма\"', :INN, 4, 7, 'Соседов С.С.')"),
           {{"INN", oldInn}});
    e.exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INN) values (123001, 990410, 'Свой', "
                          ":INN)"),
           {{"INN", oldInn}});
    e.exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INN) values (123002, 990411, "
                          "'Соседний', :INN)"),
           {{"INN", oldInn}});
    e.exec(QStringLiteral("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN) values (0, 990410, :INN)"), {{"INN", oldInn}});
    DataModule1->IBDatabase_blanc.disconnect();

    OrgRegister r(kRegister);
    r.show();
    ASSERT_TRUE(r.org().locate(QStringLiteral("COD"), 990410));
    EXPECT_EQ(r.innLeft(newInn), InnVerdict::Accepted);
    EXPECT_TRUE(r.closeQuery());
    EXPECT_EQ(e.messages().texts(MessageKind::Warning),
              QStringList{QStringLiteral("ИНН организации изменен, но прикрепленные к ней документы остались с "
                                         "прежним ИНН ") +
                          oldInn + QStringLiteral(": база документов не подключена.")});
    const QString objectInn = QStringLiteral("select INN from OBJCT where ID_RAION=:R and OBJCT_COD=:C");
    EXPECT_EQ(e.otherConnection(objectInn, {{"R", 123001}, {"C", 990410}}).toString(), newInn);
    EXPECT_EQ(e.otherConnection(objectInn, {{"R", 123002}, {"C", 990411}}).toString(), oldInn);
    EXPECT_EQ(e.otherConnection(QStringLiteral("select INN from OB_ORG_LICENCE where UNI=990410")).toString(), oldInn);
    EXPECT_EQ(storedInn(e, 123002, 990411), oldInn);
    // The object's organisation, as the register of objects finds it by the object's INN.
    EXPECT_EQ(e.otherConnection(QStringLiteral("select list(O.NAME) from OB_ORGANIZ O join OBJCT A on A.INN=O.INN where "
                                               "A.ID_RAION=123001 and A.OBJCT_COD=990410"))
                  .toString(),
              QStringLiteral("ООО \"Своя фирма\""));
}

// Two organisations of the department have the same INN (stored before
// duplicates were refused) and records name it: whose records they are
// cannot be told, so the correction is refused naming what holds the old
// INN, and the row keeps what was typed. A new INN the department already
// has is refused as ever. Once nothing names the old INN the correction goes
// through, and the other organisation keeps it.
TEST(OrganisationLinks, ACorrectionIsRefusedWhileTheDepartmentHasTheOldInnTwiceAndRecordsNameIt)
{
    OrgEnv e;
    const QString oldInn = validInn(QStringLiteral("761400021"));
    const QString newInn = validInn(QStringLiteral("761400022"));
    e.addOrganisation(990420, QStringLiteral("ООО \"Первая\""), oldInn);
    e.addOrganisation(990421, QStringLiteral("ООО \"Вторая\""), oldInn);
    e.exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INN) values (123001, 990420, 'Склад', "
                          ":INN)"),
           {{"INN", oldInn}});
    attachFile(990420, oldInn);

    Turidit_org_form f;
    f.setTag(kRegister);
    f.show();
    ASSERT_TRUE(f.logic().org().locate(QStringLiteral("COD"), 990420));
    correctInn(f, newInn);
    EXPECT_EQ(e.messages().captioned(MessageKind::Information),
              QStringList{QStringLiteral("Внимание!: ИНН ") + oldInn +
                          QStringLiteral(" есть и у другой организации района, и он указан в записях: объекты "
                                         "надзора, прикрепленные документы.\rИНН не изменен.")});
    EXPECT_EQ(f.EditINN->text(), newInn);
    EXPECT_TRUE(f.logic().innInvalid());
    EXPECT_EQ(f.logic().org().state(), db::DataSetState::Edit);
    EXPECT_EQ(storedInn(e, 123001, 990420), oldInn);
    EXPECT_EQ(e.otherConnection(QStringLiteral("select INN from OBJCT where OBJCT_COD=990420")).toString(), oldInn);
    EXPECT_EQ(fileInn(e, 990420), oldInn);

    e.messages().said.clear();
    correctInn(f, OrgEnv::innOf(kZveroboy));
    EXPECT_EQ(e.messages().texts(MessageKind::Information), QStringList{kInnDuplicate});

    e.exec(QStringLiteral("delete from OBJCT where ID_RAION=123001 and OBJCT_COD=990420"));
    e.messages().said.clear();
    correctInn(f, newInn);
    EXPECT_EQ(e.messages().texts(MessageKind::Information),
              QStringList{QStringLiteral("ИНН ") + oldInn +
                          QStringLiteral(" есть и у другой организации района, и он указан в записях: прикрепленные "
                                         "документы.\rИНН не изменен.")});
    db::inTransaction(DataModule1->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                      [](db::Transaction& t) {
                          db::Statement(DataModule1->IBDatabase_blanc, t,
                                        QStringLiteral("delete from DOCUMENT where UNI=990420"))
                              .execute();
                      });
    e.messages().said.clear();
    correctInn(f, newInn);
    EXPECT_TRUE(e.messages().said.isEmpty());
    f.BitBtn3Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(storedInn(e, 123001, 990420), newInn);
    EXPECT_EQ(storedInn(e, 123001, 990421), oldInn);
}

} // namespace
