/*
 * Runs one dataset over either the bank requisites or the article budget codes. The tag picks the
 * table once in the constructor, which also opens the rows, so they can be bound right after.
 * Adding and deleting work for tag 1 alone, while close() checks the current row and stores a
 * pending edit for both tables.
 */
#include "adminpractice/bank.h"

#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

namespace adminpractice {

BankLogic::BankLogic(TDataModule1& dm, int tag) : dm_(dm), tag_(tag)
{
    rows_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1,
                                          tag == 2 ? QStringLiteral("AGS_ST_KBK") : QStringLiteral("OB_BANK"));
    if (tag == 2) {
        // The left join keeps a code row whose article is absent from AGS_ST; its NAME is then
        // null.
        rows_->setSelectSql(QStringLiteral("select AGS_ST_KBK.*, AGS_ST.NAME from AGS_ST_KBK left join AGS_ST on "
                                           "(AGS_ST_KBK.COD=AGS_ST.COD) where AGS_ST_KBK.ID_RAION=0 order by AGS_ST.NUM_PP"));
        rows_->setUpdateTable(QStringLiteral("AGS_ST_KBK"), {QStringLiteral("ID_RAION"), QStringLiteral("COD")},
                              &dm.IBTransaction2);
    } else {
        rows_->setSelectSql(QStringLiteral("select * from OB_BANK order by COD"));
        rows_->setUpdateTable(QStringLiteral("OB_BANK"), {QStringLiteral("ID_RAION"), QStringLiteral("COD")},
                              &dm.IBTransaction2);
    }
    rows_->open();
}

BankLogic::~BankLogic() = default;

QString BankLogic::caption() const
{
    return tag_ == 2 ? QStringLiteral("КБК статей") : QStringLiteral("Реквизиты банков");
}

bool BankLogic::hasRows() const { return rows_->isOpen() && !rows_->isEmpty(); }

void BankLogic::addBank()
{
    if (tag_ != 1)
        return;
    // Comes before the key is drawn, so a failure here spends no generator value and appends no
    // row.
    rows_->checkBrowse();
    const qint64 key = dm_.NextGenId(QStringLiteral("GEN_OB_BANK"));
    rows_->append();
    // A row that fails to store is dropped if it is still being inserted, and the error goes on to
    // the caller.
    try {
        rows_->field(QStringLiteral("COD")) = key;
        rows_->field(QStringLiteral("ID_RAION")) = Global.id_raion;
        rows_->post();
    } catch (...) {
        if (rows_->state() == db::DataSetState::Insert)
            rows_->cancel();
        throw;
    }
}

bool BankLogic::deleteBank()
{
    if (tag_ != 1 || !hasRows())
        return false;
    const QString question = QStringLiteral("Вы действительно хотите удалить информацию о банке \"") +
                             rows_->field(QStringLiteral("NAME")).asString() + QStringLiteral("\"?");
    if (!ui::messages().question(question, QStringLiteral("Удаление")))
        return false;
    // A row still being inserted is not in the table yet, so it is cancelled instead of deleted.
    if (rows_->state() == db::DataSetState::Insert)
        rows_->cancel();
    else
        rows_->remove();
    return true;
}

void BankLogic::close()
{
    if (!hasRows())
        return;
    const QString required = tag_ == 2 ? QStringLiteral("COD") : QStringLiteral("NAME");
    // Checked even when the row is not being edited, and before the post, so a blank required
    // column stores nothing.
    if (rows_->field(required).asString().trimmed().isEmpty())
        throw db::Error(kRequiredMissing);
    if (rows_->editing())
        rows_->post();
}

} // namespace adminpractice
