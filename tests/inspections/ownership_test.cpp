// What a record belongs to, both ways, as two inspectors on one database
// meet it: a record is added only while every owner it names is stored, an
// owner is deleted only while nothing names it at the moment of its own
// write, and another user's write in progress on the owner is waited for.
#include "inspections/acts.h"
#include "inspections/inspectioncardlogic.h"
#include "inspections/orderobjects.h"
#include "objects/objectcardlogic.h"
#include "objects/objectidentity.h"
#include "platform/db/statement.h"
#include "schema/ownership.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/inspections/acts_fixture.h"

#include <QElapsedTimer>
#include <QSet>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace acttest;

namespace {

const QString kObjectGone =
    QStringLiteral("Объект, к которому относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kInspectionGone =
    QStringLiteral("Проверку, к которой относится запись, удалил другой пользователь. Запись не сохранена.");

// An object of its own, so that nothing of the demonstration names it.
constexpr int kObject = 9901;
const QString kNumber = QStringLiteral("1729901");

class Ownership : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:R, :O, :C, "
                            "'Склад')"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("O"), kObject}, {QStringLiteral("C"), kNumber}});
    }
    QVariantMap objectRow() const
    {
        return {{QStringLiteral("ID_RAION"), kOwn}, {QStringLiteral("OBJCT_COD"), kObject},
                {QStringLiteral("COD_IDENT"), kNumber}};
    }
    qint64 rows(const QString& table, const QString& where, const QVariantMap& params = {})
    {
        return testing_support::seenElsewhere(dm(), QStringLiteral("select count(*) from ") + table +
                                                        QStringLiteral(" where ") + where,
                                              params)
            .toLongLong();
    }
    // Another user deletes the inspection with the list of its objects.
    void deleteInspectionElsewhere(int insp)
    {
        testing_support::writtenElsewhere(
            dm(),
            {QStringLiteral("delete from OB_PROV_TO_OBJCT where ID_RAION=:R and UNI_PROVERKA=:U"),
             QStringLiteral("delete from PROV_OB where ID_RAION=:R and UNI=:U")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), insp}});
    }
    bool objectStored() { return rows(QStringLiteral("OBJCT"), QStringLiteral("OBJCT_COD=9901")) == 1; }
    // The first column of every row a selection of the catalogue gives for a table (:T).
    QStringList catalogue(const QString& sql, const QString& table)
    {
        db::Statement q(dm().IBDatabase_main, dm().IBTransaction1, sql);
        q.setParam(QStringLiteral("T"), table);
        q.execute();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.value(0).toString();
        q.close();
        return out;
    }
    QStringList primaryKey(const QString& table)
    {
        return catalogue(QStringLiteral("select trim(S.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS C join "
                                        "RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME=C.RDB$INDEX_NAME where "
                                        "C.RDB$RELATION_NAME=:T and C.RDB$CONSTRAINT_TYPE='PRIMARY KEY'"),
                         table);
    }
    QStringList columnsOf(const QString& table)
    {
        return catalogue(
            QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME=:T"), table);
    }
    // One row of the link's table naming the owner's row through the link's
    // own columns, under a key of its own.
    void addRowOf(const QString& table, const db::Database::Owner& link, const QVariantMap& owner, int key)
    {
        QVariantMap values;
        for (int k = 0; k < link.itemColumns.size(); ++k)
            values.insert(link.itemColumns[k], owner.value(link.ownerColumns[k]));
        if (!link.matchColumn.isEmpty())
            values.insert(link.matchColumn, link.matchValue);
        for (const QString& c : primaryKey(table))
            if (!values.contains(c))
                values.insert(c, c == QStringLiteral("ID_RAION") ? QVariant(kOwn) : QVariant(key));
        QStringList names, params;
        QVariantMap bound;
        int i = 0;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
            names << it.key();
            params << QStringLiteral(":V") + QString::number(i);
            bound.insert(QStringLiteral("V") + QString::number(i), it.value());
        }
        exec(QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                 QStringLiteral(") values (") + params.join(QLatin1Char(',')) + QStringLiteral(")"),
             bound);
        QStringList where;
        QVariantMap keyValues;
        for (const QString& c : primaryKey(table)) {
            where << c + QStringLiteral("=:") + c;
            keyValues.insert(c, values.value(c));
        }
        added_.append({QStringLiteral("delete from ") + table + QStringLiteral(" where ") +
                           where.join(QStringLiteral(" and ")),
                       keyValues});
    }
    // Deletes the rows addRowOf added.
    void removeAdded()
    {
        for (const auto& [sql, key] : std::exchange(added_, {}))
            exec(sql, key);
    }

private:
    QList<QPair<QString, QVariantMap>> added_;
};

// ---------------------------------------------------------------- one declaration

// Every column of the schema that can name an owner (an object, an
// inspection, an act, a prescription, a case, a risk assessment) is declared
// with that owner or listed as naming none, every declared column exists, and
// the object's renumbering carries its number into every table declared to
// name the object by it, and into no other.
TEST_F(Ownership, EveryTableThatNamesAnOwnerIsDeclaredWithIt)
{
    // One row per column and owner: a column name looked for in every table
    // of the schema, or TABLE.COLUMN for a name too common to look for
    // everywhere (COD, UNI).
    struct Named {
        const char* column;
        const char* owner;
    };
    const Named named[] = {
        {"COD_IDENT", "OBJCT"},
        {"COD_IDENT_OBJCT", "OBJCT"},
        {"OBJCT_COD", "OBJCT"},
        {"UNI_PROVERKA", "PROV_OB"},
        {"UNI_FILT", "PROV_OB"},
        {"UNI_FILT", "OB_NOR"},
        {"UNI_PREDP", "OB_PREDP"},
        {"ACT", "OB_ACT"},
        {"PREDP", "OB_PREDP"},
        {"N_ADM", "OB_ADMPR"},
        {"NUM_UNI", "OB_ADMPR"},
        {"ADMP_NAR.COD", "OB_ADMPR"},
        {"OB_ADMDELO.COD", "OB_ADMPR"},
        {"OB_ADMGALOB.COD", "OB_ADMPR"},
        {"OB_POVOD.UNI", "OB_ADMPR"},
        {"PLAT_TMP.UNI", "OB_ADMPR"},
        {"ID_TERRITORY", "OB_TERRITORY"},
        {"INN", "OB_ORGANIZ"},
        {"ORG_INN", "OB_ORGANIZ"},
        {"INN_PLANNER", "OB_ORGANIZ"},
        {"INN_INSTALL", "OB_ORGANIZ"},
        {"INN_SERVICING", "OB_ORGANIZ"},
    };
    // One row per column that names none of these owners, with why.
    struct NamesNone {
        const char* column;
        const char* why;
    };
    const NamesNone namesNone[] = {
        {"OBJCT.COD_IDENT", "the object's own number"},
        {"OBJCT.OBJCT_COD", "the object's own key"},
        {"OB_VODOPR.COD_IDENT", "a copy of the number beside the key OBJCT_COD, by which the water supply is the object's"},
        {"OB_ORGANIZ.INN", "the organisation's own INN"},
        {"OB_BANK.INN", "a payee's requisites, not a register entry"},
        {"AGS_LFIRM.INN", "a licensed firm of its own reference book"},
        {"PLAT_TMP.INN", "the payer's INN as the treasury file has it"},
    };
    // Tables declared to name the object by its number that the renumbering
    // does not carry the number into, with why (none).
    const std::vector<NamesNone> notCarried;

    const auto declared = [](const QString& table, const QString& column, const QString& owner) {
        for (const auto& [t, link] : schema::mainOwnership())
            if (t == table && link.table == owner &&
                (link.itemColumns.contains(column) || link.alsoItemColumns.contains(column)))
                return true;
        return false;
    };
    QSet<QString> none;
    for (const NamesNone& n : namesNone) {
        const QString c = QString::fromLatin1(n.column);
        EXPECT_FALSE(none.contains(c)) << n.column << " is listed twice";
        none.insert(c);
    }
    // Every table.column a row of the table names.
    const auto columnsNamed = [&](const QString& column) {
        QStringList out;
        const qsizetype dot = column.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            if (columnsOf(column.left(dot)).contains(column.mid(dot + 1)))
                out << column;
            return out;
        }
        for (const QString& table :
             catalogue(QStringLiteral("select trim(F.RDB$RELATION_NAME) from RDB$RELATION_FIELDS F join RDB$RELATIONS R "
                                      "on R.RDB$RELATION_NAME=F.RDB$RELATION_NAME where F.RDB$FIELD_NAME=:T and "
                                      "coalesce(R.RDB$SYSTEM_FLAG, 0)=0 and R.RDB$VIEW_BLR is null"),
                       column))
            out << table + QLatin1Char('.') + column;
        return out;
    };
    QSet<QString> seen;
    for (const Named& n : named) {
        const QStringList found = columnsNamed(QString::fromLatin1(n.column));
        EXPECT_FALSE(found.isEmpty()) << n.column << " is not in the schema";
        for (const QString& tc : found) {
            seen.insert(tc);
            if (none.contains(tc))
                continue;
            const qsizetype dot = tc.indexOf(QLatin1Char('.'));
            EXPECT_TRUE(declared(tc.left(dot), tc.mid(dot + 1), QString::fromLatin1(n.owner)))
                << tc.toStdString() << " names " << n.owner << " but is neither declared with it nor listed as naming none";
        }
    }
    EXPECT_GT(seen.size(), 40);
    // What is listed as naming none is a column looked for, and declared with none of its owners.
    for (const NamesNone& n : namesNone) {
        const QString tc = QString::fromLatin1(n.column);
        EXPECT_TRUE(seen.contains(tc)) << n.column << " is listed as naming none but is no column looked for";
        const qsizetype dot = tc.indexOf(QLatin1Char('.'));
        for (const Named& o : named)
            EXPECT_FALSE(declared(tc.left(dot), tc.mid(dot + 1), QString::fromLatin1(o.owner)))
                << n.column << " is listed as naming none but is declared with " << o.owner;
    }

    for (const auto& [table, link] : schema::mainOwnership()) {
        const QStringList columns = columnsOf(table);
        ASSERT_FALSE(columns.isEmpty()) << table.toStdString();
        for (const QString& c : link.itemColumns + link.alsoItemColumns + QStringList{link.matchColumn})
            EXPECT_TRUE(c.isEmpty() || columns.contains(c)) << table.toStdString() << '.' << c.toStdString();
        const QStringList ownerColumns = columnsOf(link.table);
        for (const QString& c : link.ownerColumns)
            EXPECT_TRUE(ownerColumns.contains(c)) << link.table.toStdString() << '.' << c.toStdString();
    }

    // The renumbering and the declaration, both ways.
    QSet<QString> carried;
    for (const objects::CodIdentColumn& c : objects::codIdentColumns()) {
        const QString tc = QString::fromLatin1(c.table) + QLatin1Char('.') + QLatin1String(c.column);
        carried.insert(tc);
        if (!none.contains(tc))
            EXPECT_TRUE(declared(QString::fromLatin1(c.table), QString::fromLatin1(c.column), schema::kObjectTable))
                << tc.toStdString() << " is renumbered but not declared with the object";
    }
    QSet<QString> exempt;
    for (const NamesNone& n : notCarried)
        exempt.insert(QString::fromLatin1(n.column));
    for (const auto& [table, link] : schema::mainOwnership()) {
        if (link.table != schema::kObjectTable)
            continue;
        for (const QString& c : link.itemColumns + link.alsoItemColumns) {
            if (c != QStringLiteral("COD_IDENT") && c != QStringLiteral("COD_IDENT_OBJCT"))
                continue;
            const QString tc = table + QLatin1Char('.') + c;
            EXPECT_TRUE(carried.contains(tc) || exempt.contains(tc))
                << tc.toStdString() << " names the object by its number but the renumbering does not carry it";
        }
    }
}

// Every text column of the schema that holds an inspector's short name (or
// may: its name says so) either assigns work or rights by it, and takes a changed
// name with the inspector (schema::inspectorNameColumns), or is listed here
// with why it stays as written. A new such column left out fails here.
TEST_F(Ownership, EveryColumnHoldingAnInspectorsNameFollowsItOrSaysWhyNot)
{
    struct Stays {
        const char* column;
        const char* why;
    };
    const Stays stays[] = {
        {"FIO.FAM", "the inspector's own surname"},
        {"FIO.TMP", "the inspector's own short name, made from his names on every save"},
        {"NADR.WHO_KORR", "who last corrected the street"},
        {"OBJCT.WHO_KOR", "who last corrected the object, with the date"},
        {"OB_NOR.FAM", "who recorded the risk assessment"},
        {"OB_DECLAR.FAM", "who registered the declaration"},
        {"SR_PPA.FAM", "who recorded the installation"},
        {"CHS_OBG.FAM", "who recorded the emergency"},
        {"OB_PASPORT_OBJ.FAM", "who filled the passport"},
        {"PROV_OB.FAM", "the head of the inspection, as the order was signed"},
        {"PROV_OB.FAM_VINES", "who issued the order"},
        {"OB_ACT.FAM", "the act's author"},
        {"OB_PREDP.FAM", "the prescription's author"},
        {"OB_PREDP.INSPEK", "the prescription's inspector, as issued"},
        {"OB_PRED.FAM", "the letter's author"},
        {"COMMISSION_INSPEK.FAM", "a commission member's full surname, as the order names him"},
        {"COMMISSION_EXPERT.FAM", "an expert's surname"},
        {"OB_GALOB.FAM", "the complaint's author"},
        {"OB_PROST.FAM", "the suspension's author"},
        {"OB_GAR_P.FAM", "the letter's author"},
        {"OB_REYD.FAM", "the raid's author"},
        {"OB_SOGL.FAM", "the agreement's author"},
        {"OB_OBUH.FAM", "who sent to training"},
        {"OB_PROP.FAM", "who recorded the works"},
        {"OB_KONSULT.FAM_INSPEK", "who gave the consultation"},
        {"POG_OBG.FAM", "who recorded the fire"},
        {"AGIT_RAB.FAM", "who recorded the propaganda work"},
        {"OB_ADMPR.FAM", "the case's author"},
        {"OB_ADMPR.WHO_POST", "who made the resolution"},
        {"OB_ADMPR.WHO_ISP", "how the penalty was executed, no person"},
        {"OB_POVOD.FAM", "who registered the ground"},
        {"AGS_FIO_VEDOM.FAM", "an official of an authority, no inspector"},
        {"AGS_FIO_VEDOM.FAM1", "an official of an authority, no inspector"},
    };
    QSet<QString> carried, listed;
    for (const schema::NamingColumn& c : schema::inspectorNameColumns())
        carried << c.table + QLatin1Char('.') + c.column;
    for (const Stays& st : stays) {
        const QString c = QString::fromLatin1(st.column);
        EXPECT_FALSE(listed.contains(c)) << st.column << " is listed twice";
        EXPECT_FALSE(carried.contains(c)) << st.column << " is carried and listed as staying";
        listed << c;
    }
    QSet<QString> inSchema;
    db::Statement q(dm().IBDatabase_main, dm().IBTransaction1,
                    QStringLiteral("select trim(F.RDB$RELATION_NAME) || '.' || trim(F.RDB$FIELD_NAME) from "
                                   "RDB$RELATION_FIELDS F join RDB$RELATIONS R on R.RDB$RELATION_NAME=F.RDB$RELATION_NAME "
                                   "join RDB$FIELDS D on D.RDB$FIELD_NAME=F.RDB$FIELD_SOURCE where "
                                   "coalesce(R.RDB$SYSTEM_FLAG, 0)=0 and R.RDB$VIEW_BLR is null and "
                                   "D.RDB$FIELD_TYPE in (14, 37) and (F.RDB$FIELD_NAME starting with 'FAM' or F.RDB$FIELD_NAME starting with 'INSPEK' or "
                                   "F.RDB$FIELD_NAME starting with 'WHO' or F.RDB$FIELD_NAME in ('EDIT_US', 'TMP'))"));
    for (q.execute(); !q.eof(); q.next())
        inSchema << q.value(0).toString();
    q.close();
    for (const QString& c : inSchema)
        EXPECT_TRUE(carried.contains(c) || listed.contains(c))
            << c.toStdString() << " may hold an inspector's name but is neither carried nor listed as staying";
    for (const QString& c : carried + listed)
        EXPECT_TRUE(inSchema.contains(c)) << c.toStdString() << " is not in the schema";
}

// A link that does not say what its owner's deletion does is never taken:
// it would otherwise delete its rows with the owner unasked.
TEST_F(Ownership, ALinkIsTakenOnlyWhenItSaysWhatItsOwnersDeletionDoes)
{
    db::Database& db = dm().IBDatabase_main;
    const QStringList key{QStringLiteral("ID_RAION"), QStringLiteral("UNI")};
    using Owner = db::Database::Owner;
    const Owner unsaid{.table = QStringLiteral("OB_ACT"), .ownerColumns = key, .itemColumns = key};
    EXPECT_THROW(db.addOwner(QStringLiteral("ACT_NAR"), unsaid), std::logic_error);
    Owner unlabelled = unsaid;
    unlabelled.onDelete = db::Database::OnOwnerDelete::Refuses;
    EXPECT_THROW(db.addOwner(QStringLiteral("ACT_NAR"), unlabelled), std::logic_error);
    Owner halfNamed = unsaid;
    halfNamed.onDelete = db::Database::OnOwnerDelete::Removed;
    halfNamed.itemColumns = {QStringLiteral("ACT")};
    EXPECT_THROW(db.addOwner(QStringLiteral("ACT_NAR"), halfNamed), std::logic_error);
    const qsizetype links = db.ownersOf(QStringLiteral("ACT_NAR")).size();
    Owner said = unsaid;
    said.onDelete = db::Database::OnOwnerDelete::Removed;
    db.addOwner(QStringLiteral("ACT_NAR"), said);
    EXPECT_EQ(db.ownersOf(QStringLiteral("ACT_NAR")).size(), links + 1);
}

// Every link refuses a new row whose owner is not stored, in the owner's own
// words, and takes one whose owner is.
TEST_F(Ownership, EveryLinkRefusesANewRowOfAMissingOwner)
{
    db::Database& db = dm().IBDatabase_main;
    for (const auto& [table, link] : schema::mainOwnership()) {
        SCOPED_TRACE((table + QStringLiteral(" → ") + link.table).toStdString());
        // Any other owner the row names by the same column is stored.
        QVariantMap row;
        for (const QString& c : link.itemColumns)
            row.insert(c, c == QStringLiteral("ID_RAION")                                   ? QVariant(kOwn)
                          : c == QStringLiteral("COD_IDENT") && link.table != schema::kObjectTable ? QVariant(kNumber)
                                                                                           : QVariant(QStringLiteral("1729999")));
        if (!link.matchColumn.isEmpty())
            row.insert(link.matchColumn, link.matchValue);
        db::Transaction t(db, db::ReadCommitted | db::RecVersion | db::NoWait);
        // A name only is never checked, nor a window's choice in a row written
        // whole; a choice is refused keeping the edit.
        if (link.checked == db::Database::Checked::NotOnWrite ||
            link.checked == db::Database::Checked::ChosenWhenChanged) {
            EXPECT_NO_THROW(db.checkOwnerStored(t, table, true, row));
            t.rollback();
            continue;
        }
        try {
            db.checkOwnerStored(t, table, true, row);
            ADD_FAILURE() << "a row of a missing owner was taken";
        } catch (const db::Error& e) {
            const auto* conflict = dynamic_cast<const db::ConflictError*>(&e);
            EXPECT_EQ(conflict && conflict->newRow(), link.checked != db::Database::Checked::ChoiceWhenChanged);
            EXPECT_EQ(e.message(), link.goneText);
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("удалил другой пользователь. Запись не сохранена.")));
        }
        t.rollback();
    }
    // The object stored: a row naming it by number or key is taken.
    db::Transaction t(db, db::ReadCommitted | db::RecVersion | db::NoWait);
    EXPECT_NO_THROW(db.checkOwnerStored(t, QStringLiteral("OB_ACT"), true, objectRow()));
    EXPECT_NO_THROW(db.checkOwnerStored(t, QStringLiteral("OB_NOR"), true, objectRow()));
    t.rollback();
}

// The object's deletion counts every table declared to refuse it and removes
// every table declared to go with it, through the card's own deletion.
TEST_F(Ownership, DeletingAnObjectCountsAndRemovesEveryDeclaredTable)
{
    int key = 70000;
    QStringList labels;
    QList<QPair<QString, db::Database::Owner>> removed;
    for (const auto& [table, link] : dm().IBDatabase_main.linksTo(schema::kObjectTable)) {
        if (link.onDelete == db::Database::OnOwnerDelete::Refuses) {
            addRowOf(table, link, objectRow(), ++key);
            labels << QStringLiteral("\r ") + link.label + QStringLiteral(" 1");
        } else {
            removed.append({table, link});
        }
    }
    ASSERT_GE(labels.size(), 20);
    EXPECT_FALSE(objects::deleteObjectWithSubRecords(dm(), kOwn, kObject).has_value());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("По данному объекту составлены документы:") + labels.join(QString()) +
                                     QStringLiteral("\rСначала удалите документы на объекте и затем сам объект!")});
    EXPECT_TRUE(objectStored());

    // Nothing refusing left: its own records go with it.
    removeAdded();
    for (const auto& [table, link] : removed)
        addRowOf(table, link, objectRow(), ++key);
    EXPECT_EQ(objects::deleteObjectWithSubRecords(dm(), kOwn, kObject), qint64(removed.size()));
    EXPECT_FALSE(objectStored());
}

// ---------------------------------------------------------------- adding

// An object added to the order of an inspection another user deleted is
// refused, and the object stays deletable (no list names a gone inspection).
TEST_F(Ownership, AnObjectAddedToTheOrderOfADeletedInspectionIsRefused)
{
    const int insp = addInspection({.codIdent = kSchool2});
    openInspection(insp);
    inspections::OrderObjectsLogic l(dm());
    l.openList();
    deleteInspectionElsewhere(insp);
    QStringList told;
    try {
        l.NEW_ZAP(kOwn, insp, kNumber);
    } catch (const db::Abort&) {
    } catch (const db::Error& e) {
        told << e.message();
    }
    told << warnings() << errors();
    EXPECT_TRUE(told.contains(kInspectionGone)) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("OB_PROV_TO_OBJCT"), QStringLiteral("COD_IDENT='1729901'")), 0);
    messages().said.clear();
    QString guard;
    EXPECT_FALSE(objects::document_from_objct(QString::number(kOwn), kNumber, QString::number(kObject), guard))
        << guard.toStdString();
    EXPECT_TRUE(objects::deleteObjectWithSubRecords(dm(), kOwn, kObject).has_value());
}

// An act of an inspection another user deleted is refused as well.
TEST_F(Ownership, AnActOfADeletedInspectionIsRefused)
{
    const int insp = addInspection({});
    openInspection(insp);
    Global.Tag = 5;
    inspections::ActsLogic acts(dm());
    acts.RANGE_ZAP();
    const qint64 before = rows(QStringLiteral("OB_ACT"), QStringLiteral("1=1"));
    deleteInspectionElsewhere(insp);
    QStringList told;
    try {
        acts.NEW_ZAP();
    } catch (const db::Abort&) {
    } catch (const db::Error& e) {
        told << e.message();
    }
    told << warnings() << errors();
    EXPECT_TRUE(told.contains(kInspectionGone)) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("OB_ACT"), QStringLiteral("1=1")), before);
}

// ---------------------------------------------------------------- deleting

// While "Удалить запись?" is up, another user stores an inspection of the
// object: "Да" is refused with the guard's listing, and the object and the
// inspection both stay.
TEST_F(Ownership, AnObjectIsNotDeletedWhenAnInspectionCameWhileAsked)
{
    db::Dataset& obj = dm().OBJ();
    obj.close();
    obj.setParam(QStringLiteral("P1"), kOwn);
    obj.setParam(QStringLiteral("P2"), kNumber);
    obj.open();
    ASSERT_FALSE(obj.isEmpty());
    objects::ObjectCardLogic card(dm());
    messages().answers.push_back(true);
    messages().whileAsked = [this] {
        testing_support::writtenElsewhere(
            dm(),
            {QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR) values (:R, 7001, :C, "
                            "1, 1)"),
             QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 7002, "
                            "7001, :C)")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kNumber}});
    };
    EXPECT_FALSE(card.deleteObject());
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("По данному объекту составлены документы:\r Проверок: 1\r"
                                                    "Сначала удалите документы на объекте и затем сам объект!")});
    EXPECT_TRUE(objectStored());
    EXPECT_EQ(rows(QStringLiteral("PROV_OB"), QStringLiteral("UNI=7001")), 1);
}

// The same for an inspection: an act stored while the question is up keeps it.
TEST_F(Ownership, AnInspectionIsNotDeletedWhenAnActCameWhileAsked)
{
    const int insp = addInspection({.codIdent = kNumber});
    openInspection(insp);
    messages().answers.push_back(true);
    messages().whileAsked = [&] {
        testing_support::writtenElsewhere(
            dm(), {QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 7101, :U, :C)")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), insp}, {QStringLiteral("C"), kNumber}});
    };
    EXPECT_FALSE(inspections::deleteInspectionWithDependants(dm(), dm().ds(QStringLiteral("PROV_OBS"))));
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("С вашей проверкой связано: Актов - 1; Необходимо удалить все "
                                                    "связанные документы и затем проверку по объекту!")});
    EXPECT_EQ(rows(QStringLiteral("PROV_OB"), QStringLiteral("UNI=:U"), {{QStringLiteral("U"), insp}}), 1);
    EXPECT_EQ(rows(QStringLiteral("OB_PROV_TO_OBJCT"), QStringLiteral("UNI_PROVERKA=:U"), {{QStringLiteral("U"), insp}}),
              1);
}

// An act's items stored while its deletion is asked go with it: no item is
// left without its act.
TEST_F(Ownership, AnActsItemsAddedWhileAskedGoWithIt)
{
    const int insp = addInspection({});
    const int act = addAct(insp, QDate(2014, 5, 6));
    openInspection(insp);
    Global.Tag = 5;
    inspections::ActsLogic acts(dm());
    acts.RANGE_ZAP();
    ASSERT_TRUE(acts.acts().locate(QStringLiteral("UNI"), act));
    messages().answers.push_back(true);
    messages().whileAsked = [&] { addActItems(act, 2); };
    EXPECT_TRUE(acts.deleteCurrent());
    EXPECT_EQ(rows(QStringLiteral("OB_ACT"), QStringLiteral("UNI=:U"), {{QStringLiteral("U"), act}}), 0);
    EXPECT_EQ(rows(QStringLiteral("ACT_NAR"), QStringLiteral("ACT=:U"), {{QStringLiteral("U"), act}}), 0);
}

// ---------------------------------------------------------------- waiting

// Another user's write holds the object's row: it holds it for a while in a
// thread of its own, on a connection of its own, then commits.
class HeldObject {
public:
    HeldObject(const db::ConnectParams& p, std::chrono::milliseconds hold, std::shared_future<void> release = {})
    {
        std::promise<void> locked;
        held_ = locked.get_future();
        worker_ = std::thread([p, hold, release, locked = std::move(locked)]() mutable {
            db::Database other(p);
            other.connect();
            {
                db::Transaction t(other, db::ReadCommitted | db::RecVersion | db::NoWait);
                db::Statement st(other, t,
                                 QStringLiteral("update OBJCT set OBJCT_NAME=OBJCT_NAME where ID_RAION=:R and "
                                                "OBJCT_COD=:O"));
                st.setParam(QStringLiteral("R"), kOwn);
                st.setParam(QStringLiteral("O"), kObject);
                st.execute();
                locked.set_value();
                if (release.valid())
                    release.wait();
                else
                    std::this_thread::sleep_for(hold);
                t.commit();
            }
            other.disconnect();
        });
        held_.wait();
    }
    ~HeldObject()
    {
        if (worker_.joinable())
            worker_.join();
    }

private:
    std::future<void> held_;
    std::thread worker_;
};

// A record added while another user's save of the object is in progress
// waits for it: held for a second, the record is stored; held past the wait,
// it is refused with the lock conflict and nothing is stored.
TEST_F(Ownership, AnotherUsersWriteOnTheObjectIsWaitedForAFewSeconds)
{
    db::Database& db = dm().IBDatabase_main;
    ASSERT_GE(db.ownerLockWait(), 2000);
    const QVariantMap act{{QStringLiteral("ID_RAION"), kOwn},
                          {QStringLiteral("UNI"), 7201},
                          {QStringLiteral("COD_IDENT"), kNumber}};
    const auto addAct = [&](int uni) {
        dm().inWriteTransaction([&](db::Transaction& t) {
            db.checkOwnerStored(t, QStringLiteral("OB_ACT"), true, act);
            db::Statement st(db, t, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT) values (:R, :U, :C)"));
            st.setParam(QStringLiteral("R"), kOwn);
            st.setParam(QStringLiteral("U"), uni);
            st.setParam(QStringLiteral("C"), kNumber);
            st.execute();
        });
    };
    {
        HeldObject held(db.params(), std::chrono::milliseconds(1000));
        EXPECT_NO_THROW(addAct(7201));
    }
    EXPECT_EQ(rows(QStringLiteral("OB_ACT"), QStringLiteral("UNI=7201")), 1);

    std::promise<void> release;
    {
        HeldObject held(db.params(), {}, release.get_future().share());
        QElapsedTimer waited;
        waited.start();
        try {
            addAct(7202);
            ADD_FAILURE() << "stored while another user still held the object";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.failure(), db::Failure::LockConflict) << e.message().toStdString();
            EXPECT_TRUE(ui::failureText(e).startsWith(QStringLiteral("Эти данные сейчас изменяет другой пользователь")))
                << ui::failureText(e).toStdString();
        }
        EXPECT_GE(waited.elapsed(), db.ownerLockWait());
        release.set_value();
    }
    EXPECT_EQ(rows(QStringLiteral("OB_ACT"), QStringLiteral("UNI=7202")), 0);
}

// A deletion meets an addition in progress: the addition holds the object
// until it commits, the deletion waits for it, counts the new record and is
// refused; nothing is left without its object.
TEST_F(Ownership, ADeletionWaitsForAnAdditionInProgressAndCountsIt)
{
    std::promise<void> locked;
    std::future<void> isLocked = locked.get_future();
    const db::ConnectParams p = dm().IBDatabase_main.params();
    std::thread other([p, locked = std::move(locked)]() mutable {
        db::Database b(p);
        b.connect();
        schema::declareOwnership(b);
        {
            db::Transaction t(b, db::ReadCommitted | db::RecVersion | db::NoWait);
            b.checkOwnerStored(t, QStringLiteral("OB_PREDP"), true,
                               QVariantMap{{QStringLiteral("ID_RAION"), kOwn}, {QStringLiteral("COD_IDENT"), kNumber}});
            db::Statement st(b, t, QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT) values (:R, 7301, :C)"));
            st.setParam(QStringLiteral("R"), kOwn);
            st.setParam(QStringLiteral("C"), kNumber);
            st.execute();
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            t.commit();
        }
        b.disconnect();
    });
    isLocked.wait();
    const std::optional<qint64> deleted = objects::deleteObjectWithSubRecords(dm(), kOwn, kObject);
    other.join();
    EXPECT_FALSE(deleted.has_value());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("По данному объекту составлены документы:\r Предписаний: 1\r"
                                                    "Сначала удалите документы на объекте и затем сам объект!")});
    EXPECT_TRUE(objectStored());
    EXPECT_EQ(rows(QStringLiteral("OB_PREDP"), QStringLiteral("UNI=7301")), 1);
}

} // namespace
