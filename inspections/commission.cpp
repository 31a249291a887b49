/*
 * Keeps two lists of people, commission members and invited experts, attached to an owner record
 * by its region, table name and key. Each class has its own dataset: show() opens it and then
 * attaches a row check, which beforeScroll runs when the user leaves a row. Steps that must move
 * past an incomplete row run through unchecked(), which switches that check off for their
 * duration. closeWindow() stores what is pending and closes the dataset. On the way out an
 * inspection receives its chairman's short name, while the experts can be put as one text into the
 * current assessment.
 */
#include "inspections/commission.h"

#include "inspections/actsshared.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"
#include "shell/spravform.h"

#include <QApplication>

namespace inspections {

namespace {

const QString kMembersMissing = QStringLiteral("Не введены обязательные поля: Фамилия, Имя, Отчество!");
const QString kExpertMissing = QStringLiteral("Введите фамилию инспектора или удалите пустую запись!");
const QString kNothingToDelete = QStringLiteral("Записей для удаления нет!");

// A null value turns into an empty string and a value of spaces is trimmed to one, so both count
// as blank.
bool blank(const db::Dataset& d, const char* field) { return d.value(QString::fromLatin1(field)).toString().trimmed().isEmpty(); }

// The people of an owner in their own dataset, written to `table` at once.
std::unique_ptr<db::Dataset> peopleDataset(TDataModule1& dm, const QString& table)
{
    auto d = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, table);
    // The table name is joined into the text because SQL takes no parameter there. TABLE_FILT is
    // needed beside UNI_FILT: an inspection and an assessment may carry the same key and would
    // otherwise share their people.
    d->setSelectSql(QStringLiteral("select * from ") + table +
                    QStringLiteral(" where ID_RAION=:R and TABLE_FILT=:T and UNI_FILT=:U order by UNI"));
    // Rows are found for writing by ID_RAION and UNI together, and the writes get IBTransaction2,
    // apart from the transaction that reads.
    d->setUpdateTable(table, {QStringLiteral("ID_RAION"), QStringLiteral("UNI")}, &dm.IBTransaction2);
    return d;
}

// Closing first lets one function serve both the first opening and a reread with other parameters.
void openPeople(db::Dataset& d, const PeopleOwner& owner)
{
    d.close();
    d.setParam(QStringLiteral("R"), owner.idRaion);
    d.setParam(QStringLiteral("T"), owner.table);
    d.setParam(QStringLiteral("U"), owner.uni);
    d.open();
    d.fetchAll();
}

// A closed dataset is passed over. An error from post() goes on to the caller, which then stops
// before its next step.
void postIfEditing(db::Dataset& d)
{
    if (d.isOpen() && d.editing())
        d.post();
}

// Runs step with the row check of a people window detached.
void unchecked(bool& attached, const std::function<void()>& step)
{
    // The earlier state is put back rather than plain true, so a call made before show() or inside
    // another unchecked() doesn't attach the check too soon.
    const bool was = attached;
    attached = false;
    try {
        step();
    } catch (...) {
        // Without this a failed step would leave the row check off for the rest of the window's
        // life.
        attached = was;
        throw;
    }
    attached = was;
}

QString firstLetter(const db::Dataset& d, const char* field)
{
    return d.value(QString::fromLatin1(field)).toString().trimmed().left(1);
}

} // namespace

// ---------------------------------------------------------------- commission

CommissionLogic::CommissionLogic(TDataModule1& dm, PeopleOwner owner)
    : dm_(dm), owner_(std::move(owner)), members_(peopleDataset(dm, QStringLiteral("COMMISSION_INSPEK")))
{
    // PRED exists for display alone. Only an exact "Y" gives "Да"; a null or any other value reads
    // "Нет".
    members_->addCalcField(QStringLiteral("PRED"));
    members_->onCalcFields = [](db::Dataset& d) {
        d.field(QStringLiteral("PRED")) =
            d.value(QStringLiteral("PRETSEDATEL")).toString() == QLatin1String("Y") ? QStringLiteral("Да")
                                                                                   : QStringLiteral("Нет");
    };
    // The flag is read at each move, so the handler stays in place while unchecked() and show()
    // switch its effect on and off.
    members_->beforeScroll = [this](db::Dataset&) {
        if (checkAttached_)
            checkRow();
    };
}

CommissionLogic::~CommissionLogic() = default;

void CommissionLogic::reopen() { openPeople(*members_, owner_); }

void CommissionLogic::show()
{
    // Off while the list opens and the first member is made, since that member may be empty and
    // would fail the check.
    checkAttached_ = false;
    reopen();
    // An assessment starts with an empty commission; the automatic head is for inspections alone.
    if (members_->isEmpty() && owner_.table == kOwnerInspection) {
        // The head of the inspection among the department's inspectors.
        QString head;
        {
            db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                            QStringLiteral("select FAM from PROV_OB where ID_RAION=:R and UNI=:U"));
            q.setParam(QStringLiteral("R"), owner_.idRaion);
            q.setParam(QStringLiteral("U"), owner_.uni);
            q.execute();
            if (!q.eof())
                head = q.value(0).toString().trimmed();
            q.close();
        }
        db::Dataset inspectors(dm_.IBDatabase_main, dm_.IBTransaction1, QStringLiteral("FIO_HEAD"));
        // NEW_ZAP() copies the row the dataset stands on after opening, so when several inspectors
        // share a TMP the first by UVOLEN, then FAM, is taken.
        inspectors.setSelectSql(QStringLiteral(
            "select FAM, NAME, OTCH, DOLG, STATUS from FIO where ID_RAION=:R and TMP=:T order by UVOLEN, FAM"));
        inspectors.setReadOnly(true);
        inspectors.setParam(QStringLiteral("R"), owner_.idRaion);
        inspectors.setParam(QStringLiteral("T"), head);
        inspectors.open();
        // The test on head matters: with an empty FAM the query could still match inspectors whose
        // TMP is empty, and a stranger would become chairman.
        NEW_ZAP(!head.isEmpty() && !inspectors.isEmpty() ? &inspectors : nullptr);
        inspectors.close();
    }
    checkAttached_ = true;
}

// Stores any pending row, then appends and posts at once, so the new member is in the table before
// the user fills in the names.
void CommissionLogic::NEW_ZAP(const db::Dataset* from)
{
    db::Dataset& m = *members_;
    if (!m.isOpen())
        reopen();
    postIfEditing(m);
    // Read before append(), because the new row would make the list non-empty. With no members the
    // newcomer gets "Y"; with two he gets "N", even when neither of them is chairman.
    const bool first = m.isEmpty();
    m.append();
    try {
        m.field(QStringLiteral("ID_RAION")) = owner_.idRaion;
        m.field(QStringLiteral("UNI")) = dm_.NextGenId(QStringLiteral("GEN_COMMISSION_INSPEK"));
        if (from)
            for (const char* f : {"FAM", "NAME", "OTCH", "DOLG", "STATUS"})
                m.field(QString::fromLatin1(f)) = from->value(QString::fromLatin1(f));
        m.field(QStringLiteral("TABLE_FILT")) = owner_.table;
        m.field(QStringLiteral("UNI_FILT")) = owner_.uni;
        m.field(QStringLiteral("PRETSEDATEL")) = first ? QStringLiteral("Y") : QStringLiteral("N");
        m.post();
    } catch (...) {
        // Drops the half-filled row, also when no key could be drawn, so the dataset isn't left
        // inserting; the caller still gets the error.
        m.cancel();
        throw;
    }
}

void CommissionLogic::checkRow() const
{
    db::Dataset& m = *members_;
    if (!hasCurrentRow(m) || m.isEmpty())
        return;
    if (blank(m, "FAM") || blank(m, "NAME") || blank(m, "OTCH"))
        throw db::Error(kMembersMissing);
}

void CommissionLogic::copyFromInspectors()
{
    db::Dataset& m = *members_;
    postIfEditing(m);
    if (hasCurrentRow(m) && !m.isEmpty()) {
        // Three blank names mean an abandoned row, which goes without a question. A row with FAM
        // alone falls to checkRow(), whose error ends the method before the pick list opens.
        if (blank(m, "FAM") && blank(m, "NAME") && blank(m, "OTCH"))
            unchecked(checkAttached_, [&] { m.remove(); });
        else
            checkRow();
    }
    Tsprav_Form pick(QApplication::activeWindow());
    // The region is passed in parentheses, so 12 becomes "(12)".
    pick.inspek_vibor(QLatin1Char('(') + owner_.idRaion.toString() + QLatin1Char(')'));
    ui::messages().exec(&pick);
    // This dataset is shared by the data module. The chosen row is read from it after the pick
    // form has run, and it is closed once the copy is made.
    db::Dataset& chosen = dm_.IBQ_main();
    if (pick.takeChoice() && hasCurrentRow(chosen))
        NEW_ZAP(&chosen);
    chosen.close();
}

void CommissionLogic::remove()
{
    db::Dataset& m = *members_;
    if (!hasCurrentRow(m) || m.isEmpty()) {
        ui::messages().spravka(kNothingToDelete);
        return;
    }
    if (!ui::messages().question(QStringLiteral("Удалить \"") + m.value(QStringLiteral("FAM")).toString().trimmed() +
                                     QStringLiteral("\" из участников комиссии?"),
                                 QStringLiteral("Внимание")))
        return;
    // A row that was never posted has nothing in the table to delete; cancelling the insert is the
    // whole removal.
    if (m.state() == db::DataSetState::Insert) {
        m.cancel();
        return;
    }
    if (m.editing())
        m.cancel();
    // The check is off because the row being deleted may be the incomplete one. When the chairman
    // goes, nobody inherits the mark.
    unchecked(checkAttached_, [&] { m.remove(); });
}

// Writes the marks with direct updates instead of editing rows, since marking one member touches
// the others too.
void CommissionLogic::setChairman(bool chairman)
{
    db::Dataset& m = *members_;
    if (!hasCurrentRow(m) || m.isEmpty())
        return;
    // Pending edits are stored first, as the refresh below rereads the rows from the database.
    if (m.editing())
        m.post();
    const QVariant uni = m.value(QStringLiteral("UNI"));
    dm_.inWriteTransaction([&](db::Transaction& t) {
        if (chairman) {
            // Limited to this owner's people by TABLE_FILT and UNI_FILT, so other commissions in
            // the region keep their chairmen.
            db::Statement others(dm_.IBDatabase_main, t,
                                 QStringLiteral("update COMMISSION_INSPEK set PRETSEDATEL='N' where ID_RAION=:R and "
                                                "TABLE_FILT=:T and UNI_FILT=:F and UNI<>:U"));
            others.setParam(QStringLiteral("R"), owner_.idRaion);
            others.setParam(QStringLiteral("T"), owner_.table);
            others.setParam(QStringLiteral("F"), owner_.uni);
            others.setParam(QStringLiteral("U"), uni);
            others.execute();
        }
        db::Statement own(dm_.IBDatabase_main, t,
                          QStringLiteral("update COMMISSION_INSPEK set PRETSEDATEL=:P where ID_RAION=:R and UNI=:U"));
        own.setParam(QStringLiteral("P"), chairman ? QStringLiteral("Y") : QStringLiteral("N"));
        own.setParam(QStringLiteral("R"), owner_.idRaion);
        own.setParam(QStringLiteral("U"), uni);
        own.execute();
    });
    // The dataset doesn't know of the direct updates and must be reread. Rereading moves the
    // cursor, hence the detached check and the search for the remembered key.
    unchecked(checkAttached_, [&] {
        m.refresh();
        m.fetchAll();
        m.locate(QStringLiteral("UNI"), uni);
    });
}

// Incomplete members don't hold the window open here, unlike in ExpertsLogic::closeWindow().
QString CommissionLogic::closeWindow()
{
    db::Dataset& m = *members_;
    postIfEditing(m);
    QString head;
    if (m.isOpen() && owner_.table == kOwnerInspection) {
        unchecked(checkAttached_, [&] {
            for (m.first(); !m.eof(); m.next()) {
                // A chairman without a surname is skipped, and the search stops at the first
                // usable one in UNI order.
                if (m.value(QStringLiteral("PRETSEDATEL")).toString() == QLatin1String("Y") && !blank(m, "FAM")) {
                    head = TDataModule1::shortName(m.value(QStringLiteral("FAM")).toString(),
                                                   firstLetter(m, "NAME"), firstLetter(m, "OTCH"));
                    break;
                }
            }
        });
        // The name is cut to 50 characters for PROV_OB.FAM. An empty result writes nothing, so the
        // earlier head survives.
        if (!head.isEmpty())
            dm_.execWrite(QStringLiteral("update PROV_OB set FAM=:F where ID_RAION=:R and UNI=:U"),
                          {{QStringLiteral("F"), head.left(50)},
                           {QStringLiteral("R"), owner_.idRaion},
                           {QStringLiteral("U"), owner_.uni}});
    }
    checkAttached_ = false;
    m.close();
    return head;
}

// ---------------------------------------------------------------- experts

ExpertsLogic::ExpertsLogic(TDataModule1& dm, PeopleOwner owner)
    : dm_(dm), owner_(std::move(owner)), experts_(peopleDataset(dm, QStringLiteral("COMMISSION_EXPERT")))
{
    experts_->beforeScroll = [this](db::Dataset&) {
        if (checkAttached_)
            checkRow();
    };
}

ExpertsLogic::~ExpertsLogic() = default;

void ExpertsLogic::reopen() { openPeople(*experts_, owner_); }

void ExpertsLogic::show()
{
    checkAttached_ = false;
    reopen();
    checkAttached_ = true;
}

bool ExpertsLogic::editorsEnabled() const { return experts_->isOpen() && !experts_->isEmpty(); }

// The row is posted with FAM still empty, so once attached, the row check holds the user on it
// until a surname is entered or the row is deleted.
void ExpertsLogic::NEW_ZAP()
{
    db::Dataset& e = *experts_;
    if (!e.isOpen())
        reopen();
    postIfEditing(e);
    e.append();
    try {
        e.field(QStringLiteral("ID_RAION")) = owner_.idRaion;
        e.field(QStringLiteral("UNI")) = dm_.NextGenId(QStringLiteral("GEN_COMMISSION_EXPERT"));
        e.field(QStringLiteral("TABLE_FILT")) = owner_.table;
        e.field(QStringLiteral("UNI_FILT")) = owner_.uni;
        e.post();
    } catch (...) {
        e.cancel();
        throw;
    }
}

void ExpertsLogic::checkRow() const
{
    db::Dataset& e = *experts_;
    if (hasCurrentRow(e) && !e.isEmpty() && blank(e, "FAM"))
        throw db::Error(kExpertMissing);
}

void ExpertsLogic::remove()
{
    if (Global.tip_bd == 99) {
        ui::messages().spravka(QStringLiteral("Данная опция недоступна в мобильной базе данных"));
        return;
    }
    db::Dataset& e = *experts_;
    if (!hasCurrentRow(e) || e.isEmpty()) {
        ui::messages().spravka(kNothingToDelete);
        return;
    }
    // The left side decides first: for a row without a surname the question is never asked and
    // deletion goes straight on.
    if (!blank(e, "FAM") &&
        !ui::messages().question(QStringLiteral("Удалить \"") + e.value(QStringLiteral("FAM")).toString().trimmed() +
                                     QStringLiteral("\" из списка экспертов?"),
                                 QStringLiteral("Внимание")))
        return;
    if (e.state() == db::DataSetState::Insert) {
        e.cancel();
        return;
    }
    if (e.editing())
        e.cancel();
    unchecked(checkAttached_, [&] { e.remove(); });
}

void ExpertsLogic::copyFromEarlier()
{
    // The copy window needs a stored row to fill, so one is made beforehand and taken away below
    // if it stays without a surname.
    NEW_ZAP();
    db::Dataset& e = *experts_;
    {
        GlobalContext saved;
        OpenContext ctx;
        ctx.caption = QStringLiteral("Скопировать из ранее введенных");
        ctx.formTag = owner_.table == kOwnerAssessment ? 5 : 4;
        ctx.options.insert(QStringLiteral("dataset"), QStringLiteral("COMMISSION_EXPERT"));
        // The dataset's address travels as a number, so the receiver must cast it back to
        // db::Dataset* and not use it after experts_ is gone.
        ctx.options.insert(QStringLiteral("target"), QVariant::fromValue(reinterpret_cast<quintptr>(&e)));
        openWindow(QStringLiteral("Tinformation_copy_Form"), ctx);
    }
    if (hasCurrentRow(e) && !e.isEmpty()) {
        // Rereads the record so that the test on FAM sees what the copy window stored.
        e.refreshRecord();
        if (blank(e, "FAM"))
            unchecked(checkAttached_, [&] { e.remove(); });
    }
}

// Joins the experts into one line. A row with DOLG D, FAM F, NAME Nnn, OTCH Ooo and REKV_AKKRED 17
// gives "D F N. O. № свидетельства: 17"; without REKV_AKKRED it ends after "O.".
QString ExpertsLogic::assessmentText()
{
    db::Dataset& e = *experts_;
    postIfEditing(e);
    QString text;
    unchecked(checkAttached_, [&] {
        const db::Dataset::Bookmark at = e.bookmark();
        for (e.first(); !e.eof(); e.next()) {
            text += e.value(QStringLiteral("DOLG")).toString() + QLatin1Char(' ') +
                    e.value(QStringLiteral("FAM")).toString() + QLatin1Char(' ') + firstLetter(e, "NAME") +
                    QStringLiteral(". ") + firstLetter(e, "OTCH") + QLatin1Char('.');
            const QString cert = e.value(QStringLiteral("REKV_AKKRED")).toString();
            if (!cert.trimmed().isEmpty())
                text += QStringLiteral(" № свидетельства: ") + cert + QStringLiteral(", ");
            else
                text += QStringLiteral(", ");
        }
        // Returns the user to the row he stood on; the test covers a list that gave no usable
        // bookmark.
        if (e.bookmarkValid(at))
            e.gotoBookmark(at);
    });
    // Each row ends with a comma and a space, so two characters come off the end. On an empty text
    // chop() does nothing.
    text.chop(2);
    return text.left(2000);
}

QString ExpertsLogic::transferToAssessment()
{
    if (!transferVisible() || !experts_->isOpen() || experts_->isEmpty())
        return {};
    db::Dataset& nor = dm_.ds(QStringLiteral("NOR"));
    if (!hasCurrentRow(nor))
        throw db::Error(QStringLiteral("Нет текущей оценки пожарного риска."));
    const QString text = assessmentText();
    // The assessment is put into editing and left there: the text isn't posted here, so storing or
    // dropping it remains with the code that works on NOR.
    if (!nor.editing())
        nor.edit();
    nor.field(QStringLiteral("FIO_LIC")) = text;
    return text;
}

void ExpertsLogic::closeWindow()
{
    db::Dataset& e = *experts_;
    postIfEditing(e);
    // Comes before the flag is dropped and the dataset closed. When it throws, the list is still
    // open with its check attached and the user can go on.
    checkRow();
    checkAttached_ = false;
    e.close();
}

} // namespace inspections
