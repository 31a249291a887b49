/*
 * Moves a blank's document between the BLANC table and files on disk so that it can be edited in
 * an outside program. The constructor copies the current row's key and description, then open()
 * writes DOC to a working copy and sets loaded_; until that succeeds, reopening, saving and test
 * filling refuse. Saving reads the working copy back from disk and updates the row or inserts a
 * new one. The test fill puts a record's data into a second file, which must not be locked when a
 * save, another fill or close() starts.
 */
#include "documents/blankeditor.h"

#include "documents/blankdesigner.h"
#include "documents/datamodule3.h"
#include "documents/print.h"
#include "platform/db/statement.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace documents {

namespace {

// What the test fill takes for each family of kinds: the base kind, the
// table, its date column and the column naming the inspector.
struct Family {
    // Matched against SOPOST.ID, which testFill() looks up by the blank's kind.
    int id;
    // Handed to FillWrittenBlank in place of the blank's own kind, so that related kinds are
    // filled alike.
    const char* baseKind;
    const char* table;
    const char* newest; // the column whose largest value is the newest record
    const char* author;
};
// Family 5 has no row here because testFill() takes its data from a shared dataset instead of a
// table. An id that is neither listed nor 5 ends in kNoTestSource.
const Family kFamilies[] = {
    {1, "act", "OB_ACT", "DAT", "FAM"},
    {2, "predp", "OB_PREDP", "DAT", "FAM"},
    {3, "rasp", "PROV_OB", "DAT_P", "FAM"},
    {4, "forma13", "OBJCT", "OBJCT_COD", "INSPEK"},
};

// The blanks and their catalogue are in this database; the records for the test fill are read
// through IBDatabase_main.
db::Database& docs() { return DataModule1->IBDatabase_blanc; }

} // namespace

// The result relies on the query saying escape '\'. For example "a_5%" becomes "%A\_5\%%", which
// finds the literal text A_5%. An empty text gives "%%", which matches every non-null value.
QString containsPattern(const QString& text)
{
    QString t = text.toUpper();
    // The backslash goes first: done later, it would double the backslashes put before % and _.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

BlankEditorLogic::BlankEditorLogic(TDataModule3& dm3, BlankDesignerLogic* designer, int savedTag)
    : dm3_(dm3), designer_(designer), savedTag_(savedTag)
{
    db::Dataset& b = dm3_.IBDataSet_Blanc;
    // With no current row the key stays 0/0, the texts stay empty and fam_ stays null.
    if (b.isOpen() && !b.isEmpty()) {
        uni_ = b.field(QStringLiteral("UNI")).asInt();
        raion_ = b.field(QStringLiteral("ID_RAION")).asInt();
        fam_ = b.field(QStringLiteral("FAM")).value();
        name_ = b.field(QStringLiteral("NAME")).asString();
        kind_ = b.field(QStringLiteral("TYPE_DOC")).asString();
        ras_ = b.field(QStringLiteral("RAS")).asString();
        info = b.field(QStringLiteral("INFO_DOC")).asString();
    }
    if (ras_.isEmpty())
        ras_ = QStringLiteral(".doc");
    // A user overwrites only his own personal blanks; an administrator any.
    forcedNew_ = fam_.toString() != Global.who_rab && !Global.current_fio_Admin;
    // Common blanks are stored with a null FAM, which reads as an empty string here, so a named
    // user who is no administrator can't overwrite them. forcedNew_ stays as set here, while
    // saveAsNew may change later.
    saveAsNew = forcedNew_;
}

BlankEditorLogic::~BlankEditorLogic() = default;

// The two base names differ so that a test fill never writes into the file being edited.
QString BlankEditorLogic::workingCopy() const { return workFilePath(dir_.path(), QStringLiteral("tmp"), ras_); }
QString BlankEditorLogic::filledCopy() const { return workFilePath(dir_.path(), QStringLiteral("temp"), ras_); }

// loaded_ is cleared first, so a failure at any step leaves the saving methods refusing. DOC comes
// from the dataset's current row, which therefore must still be the one the constructor read.
bool BlankEditorLogic::open()
{
    loaded_ = false;
    const QString path = workingCopy();
    if (fileLocked(path)) {
        ui::messages().spravka(kWorkingCopyBusy);
        return false;
    }
    QFile::remove(path);
    const QByteArray bytes = dm3_.IBDataSet_Blanc.field(QStringLiteral("DOC")).asBytes();
    QFile f(path);
    // A short write counts as a failure too; otherwise a truncated document could be edited and
    // saved back.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        ui::messages().spravka(QStringLiteral("Неудается извлечь документ"));
        return false;
    }
    // Closed before the launch so that the buffered bytes are on disk when the other program reads
    // the file.
    f.close();
    loaded_ = true;
    openWithDesktop(path);
    return true;
}

bool BlankEditorLogic::reopen() { return loaded_ && openWithDesktop(workingCopy()); }

// Edits not yet saved in the word processor are not included. A failed read raises instead of
// returning an empty array, which a save would store as an empty document.
QByteArray BlankEditorLogic::lastSaved() const
{
    QFile f(workingCopy());
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Не удалось прочитать файл ") + QDir::toNativeSeparators(workingCopy()));
    return f.readAll();
}

// Fills groupIds_ in step with the returned list, so a list position serves as the index
// catalogue() expects. With groups 10 and 20 found, groupIds_ is {0, 10, 20} and position 2 means
// ID_PUNKT 20.
QStringList BlankEditorLogic::groups()
{
    QStringList out{kShowAllGroups};
    groupIds_ = {0};
    db::inTransaction(docs(), db::ReadCommitted | db::RecVersion | db::NoWait | db::ReadOnly, [&](db::Transaction& t) {
        // Rows with ID_STR 0 belong to every kind that has a SOPOST row. The distinct is needed
        // because many placeholders can share one group.
        db::Statement q(docs(), t,
                        QStringLiteral("select distinct P.ZAGOLOVOK, P.ID_PUNKT from ZANEN Z, PUNKT P, SOPOST S "
                                       "where S.TIP_DOC = :kind and (Z.ID_STR = S.NOMER or Z.ID_STR = 0) "
                                       "and Z.ID_PUNKT = P.ID_PUNKT order by 1, 2"));
        q.setParam(QStringLiteral("kind"), kind_);
        for (q.execute(); !q.eof(); q.next()) {
            out << q.value(0).toString();
            groupIds_ << q.value(1).toInt();
        }
    });
    return out;
}

std::vector<CatalogueRow> BlankEditorLogic::catalogue(int group, const QString& nameSearch, const QString& tokenSearch)
{
    std::vector<CatalogueRow> rows;
    // The coalesce keeps rows whose note or token is null: LIKE on a null is never true, so even
    // an empty search would lose them.
    QString sql = QStringLiteral("select Z.TEXT_NOTE, Z.POLE_ZAM from SOPOST S, ZANEN Z where S.TIP_DOC = :kind "
                                 "and (Z.ID_STR = S.NOMER or Z.ID_STR = 0) "
                                 "and upper(coalesce(Z.TEXT_NOTE, '')) like :n escape '\\' "
                                 "and upper(coalesce(Z.POLE_ZAM, '')) like :t escape '\\'");
    // An index outside the list, or a call before groups(), drops the group condition and shows
    // all groups. The same flag decides below whether :g is set, since the parameter exists only
    // in that case.
    const bool byGroup = group > 0 && group < groupIds_.size();
    if (byGroup)
        sql += QStringLiteral(" and Z.ID_PUNKT = :g");
    sql += QStringLiteral(" order by Z.TEXT_NOTE");
    db::inTransaction(docs(), db::ReadCommitted | db::RecVersion | db::NoWait | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(docs(), t, sql);
        q.setParam(QStringLiteral("kind"), kind_);
        q.setParam(QStringLiteral("n"), containsPattern(nameSearch));
        q.setParam(QStringLiteral("t"), containsPattern(tokenSearch));
        if (byGroup)
            q.setParam(QStringLiteral("g"), groupIds_[group]);
        for (q.execute(); !q.eof(); q.next())
            rows.push_back({q.value(0).toString(), q.value(1).toString()});
    });
    return rows;
}

QString BlankEditorLogic::copyToken(const QString& token)
{
    if (QClipboard* c = QApplication::clipboard())
        c->setText(token);
    return QStringLiteral("Редактор бланка") + QStringLiteral("   (замена скопированная в буфер : ") + token +
           QLatin1Char(')');
}

// Name, kind, owner and extension stay as they are in the row.
bool BlankEditorLogic::saveOver()
{
    if (!loaded_)
        return false;
    if (fileLocked(filledCopy())) {
        ui::messages().spravka(kCloseFilledCopy);
        return false;
    }
    // Read before the transaction starts, so an unreadable file raises with the database
    // untouched.
    const QByteArray doc = lastSaved();
    db::inTransaction(docs(), db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        db::Statement u(docs(), t,
                        QStringLiteral("update BLANC set DOC = :d, DAT = :dat, INFO_DOC = :i where ID_RAION = :r and UNI = :u"));
        u.setParam(QStringLiteral("d"), doc);
        u.setParam(QStringLiteral("dat"), QDate::currentDate());
        u.setParam(QStringLiteral("i"), info);
        u.setParam(QStringLiteral("r"), raion_);
        u.setParam(QStringLiteral("u"), uni_);
        u.execute();
    });
    if (designer_ && designer_->blanks().isOpen())
        designer_->blanks().refresh();
    return true;
}

// Refusals that depend on the user or the road come before the question, and the name is checked
// after it. Nothing is written until all checks have passed.
int BlankEditorLogic::saveNew(bool common, const QString& newName)
{
    if (!loaded_)
        return 0;
    if (!common && savedTag_ == 1) {
        ui::messages().spravka(kNoPersonalInDesigner);
        return 0;
    }
    if (common && !Global.current_fio_Admin) {
        ui::messages().spravka(kNotAdministrator);
        return 0;
    }
    if (!ui::messages().question(common ? kAskCommon : kAskPersonal, ui::kSpravkaCaption))
        return 0;
    if (newName.trimmed().isEmpty()) {
        ui::messages().spravka(kEnterBlankName);
        return 0;
    }
    if (fileLocked(filledCopy())) {
        ui::messages().spravka(kCloseFilledCopy);
        return 0;
    }
    const QByteArray doc = lastSaved();
    const int uni = dm3_.nextBlancUni();
    db::inTransaction(docs(), db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        db::Statement i(docs(), t,
                        QStringLiteral("insert into BLANC (ID_RAION, UNI, TYPE_DOC, INFO_DOC, FAM, DOC, NAME, RAS, DAT, DEF) "
                                       "values (:r, :u, :k, :i, :f, :d, :n, :ras, :dat, 'N')"));
        // The new blank goes to the department of the user, which may differ from raion_, the
        // department of the blank it was made from.
        i.setParam(QStringLiteral("r"), Global.id_raion);
        i.setParam(QStringLiteral("u"), uni);
        i.setParam(QStringLiteral("k"), kind_);
        i.setParam(QStringLiteral("i"), info);
        // A null owner makes the blank common; a personal one carries the name the constructor
        // later compares with Global.who_rab.
        i.setParam(QStringLiteral("f"), common ? QVariant() : QVariant(Global.who_rab));
        i.setParam(QStringLiteral("d"), doc);
        i.setParam(QStringLiteral("n"), newName.trimmed());
        // The copy's own extension: a .docx stays a .docx.
        i.setParam(QStringLiteral("ras"), QLatin1Char('.') + QFileInfo(workingCopy()).suffix());
        i.setParam(QStringLiteral("dat"), QDate::currentDate());
        i.execute();
    });
    // After a successful save the choice falls back to overwriting, except where the user may only
    // make new blanks.
    if (!forcedNew_)
        saveAsNew = false;
    if (designer_ && designer_->blanks().isOpen())
        designer_->blanks().refresh();
    return uni;
}

// Works in three steps: find the kind's family, copy the last saved document to the filled copy,
// then choose a record and fill that copy from it.
bool BlankEditorLogic::testFill()
{
    if (!loaded_)
        return false;
    const QString out = filledCopy();
    if (fileLocked(out)) {
        ui::messages().spravka(kCloseFilledCopy);
        return false;
    }
    int family = 0;
    db::inTransaction(docs(), db::ReadCommitted | db::RecVersion | db::NoWait | db::ReadOnly, [&](db::Transaction& t) {
        db::Statement q(docs(), t, QStringLiteral("select ID from SOPOST where TIP_DOC = :tip"));
        q.setParam(QStringLiteral("tip"), kind_);
        q.executeSingle();
        // A kind without a SOPOST row gets 0, which matches no family and is refused below.
        family = q.eof() ? 0 : q.value(0).toInt();
    });
    const Family* f = nullptr;
    for (const Family& x : kFamilies)
        if (x.id == family)
            f = &x;
    if (!f && family != 5) {
        ui::messages().spravka(kNoTestSource);
        return false;
    }
    QFile::remove(out);
    {
        // The inner block closes the file before FillWrittenBlank works on it.
        QFile copy(out);
        const QByteArray doc = lastSaved();
        if (!copy.open(QIODevice::WriteOnly) || copy.write(doc) != doc.size())
            throw db::Error(QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(out));
    }
    TDataModule1& dm = *DataModule1;
    db::DataSource* source = nullptr;
    QString baseKind = kind_;
    if (family == 5) {
        // Administrative cases: the shared case dataset as it stands.
        sourceLink_ = std::make_unique<db::DataSource>(&dm.ds(QStringLiteral("OB_ADMPR")));
        source = sourceLink_.get();
    } else {
        baseKind = QString::fromLatin1(f->baseKind);
        // The user's newest record of his department, else the department's newest.
        const QString table = QString::fromLatin1(f->table), newest = QString::fromLatin1(f->newest),
                      author = QString::fromLatin1(f->author);
        source_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1);
        // Table and column names come from the constants in kFamilies; the department and the user
        // are passed as parameters.
        const QString own = QStringLiteral("select * from ") + table + QStringLiteral(" a where a.ID_RAION = :r");
        // For family 3 this asks for PROV_OB rows whose DAT_P equals the user's largest DAT_P. The
        // user condition stands in both queries: inside, so that the maximum is his own, and
        // outside, so that a colleague's record of the same date is left out.
        source_->setSelectSql(own + QStringLiteral(" and a.") + author + QStringLiteral(" = :w and a.") + newest +
                              QStringLiteral(" = (select max(") + newest + QStringLiteral(") from ") + table +
                              QStringLiteral(" where ID_RAION = :r and ") + author + QStringLiteral(" = :w)"));
        source_->setParam(QStringLiteral("r"), Global.id_raion);
        source_->setParam(QStringLiteral("w"), Global.who_rab);
        source_->open();
        if (source_->isEmpty()) {
            source_->close();
            source_->setSelectSql(own + QStringLiteral(" and a.") + newest + QStringLiteral(" = (select max(") + newest +
                                  QStringLiteral(") from ") + table + QStringLiteral(" where ID_RAION = :r)"));
            source_->setParam(QStringLiteral("r"), Global.id_raion);
            source_->open();
        }
        // Several records can share the largest value; the last one fetched is used.
        source_->last();
        sourceLink_ = std::make_unique<db::DataSource>(source_.get());
        source = sourceLink_.get();
    }
    FillWrittenBlank(out, QString(), source, baseKind, QString());
    return true;
}

// Both refusals come before anything is changed, so an editor that stays open keeps its files and
// the designer its marks.
bool BlankEditorLogic::close()
{
    if (fileLocked(filledCopy())) {
        ui::messages().spravka(kCloseFilledCopy);
        return false;
    }
    if (!ui::messages().question(kAskLeaveEditor, ui::kSpravkaCaption))
        return false;
    if (designer_)
        designer_->dropMarks();
    QFile::remove(filledCopy());
    QFile::remove(workingCopy());
    loaded_ = false;
    return true;
}

QString BlankEditorLogic::descriptionPrompt() { return QStringLiteral("Добавьте комментарии к бланку"); }

// Only a truly empty text brings the prompt back; spaces count as a description.
QString BlankEditorLogic::descriptionLeft(const QString& text)
{
    return text.isEmpty() ? descriptionPrompt() : text;
}

// Surrounding spaces and letter case are ignored, so a prompt altered only in these ways is still
// cleared, while a real description is kept.
bool BlankEditorLogic::clickClearsDescription(const QString& text)
{
    return text.trimmed().compare(descriptionPrompt(), Qt::CaseInsensitive) == 0;
}

} // namespace documents
