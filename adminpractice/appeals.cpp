/*
 * Keeps the appeals recorded against the card's current case and supplies the coded lists for
 * their fields. Rows live in the card's own appeals dataset, so the card and this logic share one
 * current row. prepare() runs before the form is shown and sees to it that there is something to
 * show; an AppealsLogic object then adds, deletes and finally checks and posts. Both prepare() and
 * create() add through new_zap_galob(). The decisions are a separate read-only dataset owned by
 * the object.
 */
#include "adminpractice/appeals.h"

#include "adminpractice/admcase.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"

namespace adminpractice {

// Built on the first call and returned by reference for the life of the program. The numbers are
// what the column stores, so changing one changes the meaning of rows already saved.
const CodeTexts& appealKinds()
{
    static const CodeTexts t{{1, QStringLiteral("Жалоба")},
                             {2, QStringLiteral("Обжалование")},
                             {3, QStringLiteral("Обжалование прокурора ст. 30.10")},
                             {4, QStringLiteral("Обжалование прокурора ст. 30.11")}};
    return t;
}

const CodeTexts& appellants()
{
    static const CodeTexts t{{1, QStringLiteral("Лицо, в отношении которого ведеться Адм. дело")},
                             {2, QStringLiteral("Потерпевший")},
                             {3, QStringLiteral("Законный представитель")},
                             {4, QStringLiteral("Защитник и представитель")},
                             {5, QStringLiteral("Государственный инспектор ОНД")}};
    return t;
}

const CodeTexts& appealHeardBy()
{
    static const CodeTexts t{{1, QStringLiteral("ОНД вынесший постановление")},
                             {2, QStringLiteral("Вышестоящий ОНД")},
                             {3, QStringLiteral("Судебный орган")},
                             {4, QStringLiteral("Прокуратура")}};
    return t;
}

const CodeTexts& appealPassedTo()
{
    static const CodeTexts t{{1, QStringLiteral("ОНД")}, {2, QStringLiteral("УНД")}, {3, QStringLiteral("Судебный орган")}};
    return t;
}

// Does nothing without a current case. The row is tied to the case by ID_RAION and by COD, which
// holds the case's UNI, and is posted at once, before the user fills in the other fields.
void new_zap_galob(AdmCaseLogic& card, int kind, const QDateTime& now)
{
    db::Dataset& c = card.cases();
    db::Dataset& a = card.appeals();
    if (!c.isOpen() || c.isEmpty())
        return;
    const qint64 key = card.dm().NextGenId(QStringLiteral("GEN_OB_ADMGALOB"));
    // A closed dataset is first opened on the current case; an open one is taken as being on it
    // already.
    if (!a.isOpen()) {
        a.setSelectSql(QStringLiteral("select * from OB_ADMGALOB where ID_RAION=:R and COD=:U order by DAT"));
        a.setParam(QStringLiteral("R"), c.value(QStringLiteral("ID_RAION")));
        a.setParam(QStringLiteral("U"), c.value(QStringLiteral("UNI")));
        a.open();
    }
    a.checkBrowse();
    a.append();
    // When filling or posting fails, a row still in Insert is cancelled so that no half-filled
    // appeal stays current, and the error goes on to the caller.
    try {
        a.field(QStringLiteral("UNI")) = key;
        a.field(QStringLiteral("ID_RAION")) = c.value(QStringLiteral("ID_RAION"));
        a.field(QStringLiteral("COD")) = c.value(QStringLiteral("UNI"));
        a.field(QStringLiteral("DAT")) = now.date();
        a.field(QStringLiteral("VID_GALOB")) = kind;
        a.post();
    } catch (...) {
        if (a.state() == db::DataSetState::Insert)
            a.cancel();
        throw;
    }
}

AppealsLogic::AppealsLogic(AdmCaseLogic& card) : card_(card)
{
    TDataModule1& dm = card.dm();
    decisions_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("GALOB_ST"));
    decisions_->setReadOnly(true);
    decisions_->setSelectSql(QStringLiteral("select * from AGS_ST where COD in (34,35,36,37,38) order by COD"));
    decisions_->open();
    decisions_->fetchAll();
}

AppealsLogic::~AppealsLogic() = default;

db::Dataset& AppealsLogic::appeals() const { return card_.appeals(); }

// False only when there are no appeals and the user declines to enter one.
bool AppealsLogic::prepare(AdmCaseLogic& card)
{
    db::Dataset& a = card.appeals();
    if (a.isOpen() && !a.isEmpty()) {
        a.last();
        return true;
    }
    if (!ui::messages().question(QStringLiteral("Ввести новую запись"), kNoAppeals))
        return false;
    // Recording an appeal leaves the execution mark alone: whether the
    // resolution was cancelled is set on the execution page.
    new_zap_galob(card, 1);
    return true;
}

// With no appeals the new one gets kind 1 (Жалоба), with one or more kind 2 (Обжалование); kinds 3
// and 4 are left to the user's choice in the form.
void AppealsLogic::create()
{
    db::Dataset& a = appeals();
    new_zap_galob(card_, a.isOpen() && !a.isEmpty() ? 2 : 1);
}

bool AppealsLogic::deleteAppeal()
{
    db::Dataset& a = appeals();
    if (!a.isOpen() || a.isEmpty())
        return false;
    if (!ui::messages().question(kDeleteAppeal, QStringLiteral("Удаление")))
        return false;
    // A row still in Insert was never stored, so cancelling drops it; a stored one has to be
    // removed.
    if (a.state() == db::DataSetState::Insert)
        a.cancel();
    else
        a.remove();
    return a.isEmpty();
}

// The check comes before the post and runs even with no edit pending, so an untouched current row
// that lacks a required field also raises here.
void AppealsLogic::close()
{
    db::Dataset& a = appeals();
    if (!a.isOpen() || a.isEmpty())
        return;
    card_.dm().CheckRecord(a);
    if (a.editing())
        a.post();
}

} // namespace adminpractice
