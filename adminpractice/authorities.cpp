/*
 * Reads and edits authorities and their officials as a master and detail pair, and uses them to
 * fill in who heard a case. AuthorityTables holds both datasets and a program-wide pointer to the
 * tables in use, which is put back when its object is destroyed. The two logic classes add, mark
 * deleted and choose rows on those tables; a choice is only a number added to the shared result
 * code. chooseHearingAuthority ties these together: it opens the tables on the case's department,
 * resets the code before each window, then copies the current row into the case. Pending edits are
 * posted before a list is closed or a row is appended.
 */
#include "adminpractice/authorities.h"

#include "adminpractice/admcase.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/pickers.h"

#include <QDateTime>

namespace adminpractice {

namespace {

// A null DL counts as "N" through coalesce, so rows that were never marked stay listed; a bare
// DL<>'Y' would drop them, as a comparison with null is not true in SQL.
const QString kListed = QStringLiteral("coalesce(DL, 'N')<>'Y'");

// True only when there is a current row to read or edit; a closed or empty dataset gives false, so
// callers need no separate checks.
bool onRow(const db::Dataset& d) { return d.isOpen() && !d.isEmpty() && d.recNo() >= 0; }


// Does nothing on a closed dataset or one not being edited, so it can be called before any move,
// append or close.
void storePending(db::Dataset& d)
{
    if (d.isOpen() && d.editing())
        d.post();
}

// Asked "Удалить запись?": marks the current row deleted and lists the
// table again without it. Whether it was deleted.
bool askAndMarkDeleted(db::Dataset& d)
{
    // The row is tested first, so the question is not asked when there is nothing to delete.
    if (!onRow(d) || !ui::messages().question(kDeleteRecord, QStringLiteral("Справка")))
        return false;
    // A row already being edited is not put into edit again; its other pending changes are then
    // posted together with the mark.
    if (!d.editing())
        d.edit();
    d.field(QStringLiteral("DL")) = QStringLiteral("Y");
    d.post();
    // The mark alone leaves the row in the open list; running the select again applies the DL
    // condition and drops it.
    d.refresh();
    return true;
}

// First character of the trimmed text, or an empty string for blank input.
QString initial(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QString() : t.left(1);
}

// Not an owner. Each AuthorityTables made current remembers the pointer it replaced, so nested
// ones form a stack and must be destroyed in the reverse order.
AuthorityTables* currentTables = nullptr;

} // namespace

// Handed out by reference so that callers can reset it and the windows can add to it. The reset
// matters: a choice made on a leftover 101 gives 201, which is not kChosen.
int& authorityResult()
{
    static int code = 0;
    return code;
}

// The separators and points are fixed, whatever is empty. Post "P", surname "S", name " abc " and
// patronymic "de" give "P S a.d."; with a blank patronymic the result is "P S a..".
QString officialShortName(const QString& post, const QString& surname, const QString& name, const QString& patronymic)
{
    return post.trimmed() + QLatin1Char(' ') + surname.trimmed() + QLatin1Char(' ') + initial(name) +
           QLatin1Char('.') + initial(patronymic) + QLatin1Char('.');
}

// ---------------------------------------------------------------- the tables

AuthorityTables::AuthorityTables(TDataModule1& dm) : dm_(dm)
{
    authorities_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("AGS_VEDOMSTVO"));
    authorities_->setSelectSql(QStringLiteral("select * from AGS_VEDOMSTVO where ID_RAION=:R and ") + kListed +
                               QStringLiteral(" order by ID_RAION, UNI"));
    // A row is identified by department and UNI together, and changes go through IBTransaction2
    // while the select runs in IBTransaction1.
    authorities_->setUpdateTable(QStringLiteral("AGS_VEDOMSTVO"), {QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                                 &dm.IBTransaction2);
    officials_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("AGS_FIO_VEDOM"));
    // The parameters carry the names of the master's columns, ID_RAION and UNI, which setMaster
    // below links; COD holds the UNI of the official's authority.
    officials_->setSelectSql(QStringLiteral("select * from AGS_FIO_VEDOM where ID_RAION=:ID_RAION and COD=:UNI and ") +
                             kListed + QStringLiteral(" order by FAM, NAM, UNI"));
    officials_->setUpdateTable(QStringLiteral("AGS_FIO_VEDOM"), {QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                               &dm.IBTransaction2);
    officials_->addCalcField(QStringLiteral("FIO"));
    // FIO is worked out from the four name columns for each row and is not a column of the table.
    officials_->onCalcFields = [](db::Dataset& d) {
        d.field(QStringLiteral("FIO")) = officialShortName(
            d.value(QStringLiteral("DOLG")).toString(), d.value(QStringLiteral("FAM")).toString(),
            d.value(QStringLiteral("NAM")).toString(), d.value(QStringLiteral("OTCH")).toString());
    };
    officials_->setMaster(authorities_.get(), {QStringLiteral("ID_RAION"), QStringLiteral("UNI")});
}

AuthorityTables::~AuthorityTables()
{
    // Only an object that was made current puts the pointer back; otherwise a temporary one would
    // wipe out the tables of a card still open.
    if (current_)
        currentTables = previous_;
    // Unlinks the detail while the master still exists.
    officials_->setMaster(nullptr);
}

// Switches both lists to a department. Edits of the old department are posted first, since closing
// the list comes next.
void AuthorityTables::open(int department)
{
    department_ = department;
    storePending(*authorities_);
    storePending(*officials_);
    authorities_->close();
    authorities_->setParam(QStringLiteral("R"), department);
    authorities_->open();
    // On the first opening the officials' parameters are set by hand from the current authority,
    // with -1 as the UNI when the department has none. Officials already open are left to the
    // master link.
    if (!officials_->isOpen()) {
        officials_->setParam(QStringLiteral("ID_RAION"), department);
        officials_->setParam(QStringLiteral("UNI"), authorities_->isEmpty() ? QVariant(-1) : authorities_->value(QStringLiteral("UNI")));
        officials_->open();
    }
}

// Without followDepartment the department compared is the tables' own, so only closed tables are
// opened. With it, a move to a case of another department reopens them.
void AuthorityTables::ensureOpen()
{
    const int d = followDepartment ? followDepartment() : department_;
    if (!authorities_->isOpen() || d != department_)
        open(d);
}

// The detail is stored and closed before its master, so the officials do not follow a master that
// is closing.
void AuthorityTables::close()
{
    storePending(*officials_);
    storePending(*authorities_);
    officials_->close();
    authorities_->close();
}

void AuthorityTables::locate(const QVariant& uni)
{
    if (!authorities_->isOpen() || authorities_->isEmpty())
        return;
    // An unknown UNI, such as one marked deleted since, falls back to the first row.
    if (!authorities_->locate(QStringLiteral("UNI"), uni))
        authorities_->first();
}

AuthorityTables* AuthorityTables::current() { return currentTables; }

void AuthorityTables::makeCurrent()
{
    // A second call must not get further: previous_ would become this object itself, and the
    // destructor would leave the pointer on a destroyed object.
    if (current_)
        return;
    previous_ = currentTables;
    currentTables = this;
    current_ = true;
}

// ---------------------------------------------------------------- authorities

AuthoritiesLogic::AuthoritiesLogic(AuthorityTables& tables, int context) : t_(tables), context_(context) {}

// The menu's reference gets the defaults, with the detail panel shown and no choosing or deleting.
// For a case all three depend on there being a current row.
AuthoritiesLogic::Visibility AuthoritiesLogic::visibility() const
{
    Visibility v;
    if (!servesCase())
        return v;
    const bool rows = onRow(t_.authorities());
    v.detail = v.choose = v.remove = rows;
    return v;
}

// The row is posted at once with only its key and DL filled, so the user then edits a stored
// record. The UNI comes from a generator, and the department is the one the tables were opened on.
void AuthoritiesLogic::add()
{
    db::Dataset& a = t_.authorities();
    storePending(a);
    const qint64 uni = t_.dm().NextGenId(QStringLiteral("GEN_AGS_VEDOM"));
    a.append();
    a.field(QStringLiteral("UNI")) = uni;
    a.field(QStringLiteral("ID_RAION")) = t_.department();
    a.field(QStringLiteral("DL")) = QStringLiteral("N");
    a.post();
}

bool AuthoritiesLogic::remove() { return askAndMarkDeleted(t_.authorities()); }

void AuthoritiesLogic::choose() { authorityResult() += 100; }

void AuthoritiesLogic::close() { storePending(t_.authorities()); }

void AuthoritiesLogic::pickFromRegister()
{
    db::Dataset& a = t_.authorities();
    if (!onRow(a))
        return;
    // Stored before the register opens, so the pick starts from a posted row; the second call
    // stores whatever the pick left in edit.
    storePending(a);
    pickers::pickOrganisation({15, a.field(QStringLiteral("INN")).asString().trimmed(), &a});
    storePending(a);
}

// ---------------------------------------------------------------- officials

OfficialsLogic::OfficialsLogic(AuthorityTables& tables, db::Dataset* companion) : t_(tables), companion_(companion)
{
    TDataModule1& dm = tables.dm();
    // A list of its own, apart from the tables' authorities, so moving through it does not change
    // whose officials are shown.
    organisations_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQ_VEDOM"));
    organisations_->setReadOnly(true);
}

OfficialsLogic::~OfficialsLogic() = default;

void OfficialsLogic::open()
{
    db::Dataset& o = *organisations_;
    o.close();
    if (Global.tip_bd == 3) {
        o.setSelectSql(QStringLiteral("select * from AGS_VEDOMSTVO where ID_RAION=:R and ") + kListed +
                       QStringLiteral(" order by NAME"));
        o.setParam(QStringLiteral("R"), Global.id_raion);
    } else {
        o.setSelectSql(QStringLiteral("select * from AGS_VEDOMSTVO where ") + kListed + QStringLiteral(" order by NAME"));
    }
    o.open();
    // Reads the whole list at once, not row by row as it is needed.
    o.fetchAll();
}

QString OfficialsLogic::heading() const
{
    const db::Dataset& a = t_.authorities();
    return QStringLiteral("Все судьи выбраны из организации: ") +
           (onRow(a) ? t_.authorities().field(QStringLiteral("NAME")).asString().trimmed() : QString());
}

bool OfficialsLogic::hasOfficials() const { return onRow(t_.officials()); }

bool OfficialsLogic::add()
{
    db::Dataset& o = *organisations_;
    if (!o.isOpen() || o.isEmpty()) {
        ui::messages().warning(kNoAuthorityYet, QStringLiteral("Внимание!"));
        return false;
    }
    // The first organisation is the default; a case with a chosen authority moves the list to it.
    // With AGS_VEDOM_UNI 7 and ID_RAION 3 in the companion, the new official gets COD 7 and
    // department 3.
    o.first();
    if (companion_ && onRow(*companion_) && !companion_->field(QStringLiteral("AGS_VEDOM_UNI")).isNull())
        o.locate(QStringList{QStringLiteral("UNI"), QStringLiteral("ID_RAION")},
                 QVariantList{companion_->value(QStringLiteral("AGS_VEDOM_UNI")),
                              companion_->value(QStringLiteral("ID_RAION"))});
    const QVariant owner = o.value(QStringLiteral("UNI"));
    const QVariant department = o.value(QStringLiteral("ID_RAION"));
    // The official is listed under his authority: its department, its row current.
    t_.authorities().locate(QStringList{QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                            QVariantList{department, owner});
    db::Dataset& f = t_.officials();
    storePending(f);
    const qint64 uni = t_.dm().NextGenId(QStringLiteral("GEN_AGS_FIO_VEDOM"));
    f.append();
    f.field(QStringLiteral("UNI")) = uni;
    f.field(QStringLiteral("ID_RAION")) = department;
    f.field(QStringLiteral("DL")) = QStringLiteral("N");
    f.field(QStringLiteral("COD")) = owner;
    f.post();
    return true;
}

bool OfficialsLogic::remove() { return askAndMarkDeleted(t_.officials()); }

void OfficialsLogic::choose() { authorityResult() += 100; }

// Closes only the organisation list; the shared tables stay open for the caller, who still has to
// read the chosen row.
void OfficialsLogic::close()
{
    organisations_->close();
    storePending(t_.officials());
}

// ---------------------------------------------------------------- the card's hearing authority

bool chooseHearingAuthority(AdmCaseLogic& card, AuthorityTables& tables, const std::function<void()>& showAuthorities,
                            const std::function<void()>& showOfficials)
{
    db::Dataset& c = card.cases();
    if (!onRow(c))
        return false;
    // The authority is kept in the companion row, so one must exist before its columns are read
    // below.
    if (!onRow(card.companion()))
        card.NEW_DELO();
    db::Dataset& d = card.companion();
    if (!tables.authorities().isOpen() || tables.department() != c.field(QStringLiteral("ID_RAION")).asInt())
        tables.open(c.field(QStringLiteral("ID_RAION")).asInt());
    // Windows opened by name look up the current tables, so these must be current before either
    // callback runs.
    tables.makeCurrent();
    bool wrote = false;
    // A case that already has an authority skips the first window and only moves the list to it,
    // so that the officials shown are that authority's.
    if (!d.field(QStringLiteral("AGS_VEDOM_UNI")).isNull()) {
        tables.locate(d.value(QStringLiteral("AGS_VEDOM_UNI")));
    } else {
        authorityResult() = 1;
        showAuthorities();
        db::Dataset& a = tables.authorities();
        // Both tests are needed: the code tells that a choice was made, the row that there is
        // something to copy.
        if (authorityResult() == kChosen && onRow(a)) {
            if (!d.editing())
                d.edit();
            d.field(QStringLiteral("OP_AGS_VEDOM")) = a.value(QStringLiteral("FULL_NAME"));
            d.field(QStringLiteral("MEST_RASSM_ADR")) = a.value(QStringLiteral("ADR"));
            d.field(QStringLiteral("AGS_VEDOM_UNI")) = a.value(QStringLiteral("UNI"));
            d.post();
            wrote = true;
        }
    }
    // Reset again for the second window: after an authority was chosen the code is 101, and
    // another choice would make it 201. This window is shown even when no authority was chosen.
    authorityResult() = 1;
    showOfficials();
    db::Dataset& f = tables.officials();
    if (authorityResult() == kChosen && onRow(f)) {
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("KEM_W_PR")) =
            officialShortName(f.value(QStringLiteral("DOLG")).toString(), f.value(QStringLiteral("FAM")).toString(),
                              f.value(QStringLiteral("NAM")).toString(), f.value(QStringLiteral("OTCH")).toString());
        wrote = true;
    }
    // A date already entered is kept, and leaving both windows without a choice sets none.
    if (wrote && c.field(QStringLiteral("DAT_REG")).isNull()) {
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("DAT_REG")) = QDateTime::currentDateTime().date();
    }
    // Also posts an edit of the case that was pending before the call, even if nothing was chosen.
    if (c.editing())
        c.post();
    return wrote;
}

} // namespace adminpractice
