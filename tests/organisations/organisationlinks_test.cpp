// What names an organisation keeps it, read from one declaration by the
// register's deletion, the register optimisation and the data-quality
// control alike: an organisation named in any table that names one by its
// INN is neither deleted nor called unused, and the register's deletion
// counts again in its own write after its question.
#include "organisations/orgregister.h"
#include "organisations/registeroptim.h"
#include "platform/db/statement.h"
#include "schema/ownership.h"
#include "service/dataquality.h"
#include "shell/datamodule.h"
#include "tests/organisations/orgfixture.h"

#include <QSet>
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

} // namespace
