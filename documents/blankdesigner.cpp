/*
 * Lets a user list, add, fill, edit, delete, export and choose document blanks kept in the BLANC
 * table. BlankDesignerLogic holds the rules and works on one dataset of the data module, while
 * BlankGridModel and the dialog show that same dataset and pass clicks to the logic. Opening the
 * list installs callbacks in the data module, and closing it takes them back. Global.Tag equal to
 * 1 selects the administrator's variant, so it must be set before the window is built. The editor
 * and the exchange are reached through functions installed from outside.
 */
#include "documents/blankdesigner.h"
#include "documents/blankeditor.h"
#include "documents/blankexchange.h"
#include "documents/docjournal.h"

#include "documents/datamodule3.h"
#include "documents/print.h"
#include "platform/db/search.h"
#include "platform/ui/teardown.h"
#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace documents {

namespace {

const QString F_ID_RAION = QStringLiteral("ID_RAION");
const QString F_UNI = QStringLiteral("UNI");
const QString F_NAME = QStringLiteral("NAME");
const QString F_RAS = QStringLiteral("RAS");
const QString F_DOC = QStringLiteral("DOC");
const QString F_FAM = QStringLiteral("FAM");
const QString F_TYPE_DOC = QStringLiteral("TYPE_DOC");

// The function-local static is built on first use, so a setter may run at any point of start-up.
// An empty function means that nothing has been installed, which openEditor() tests before
// calling.
std::function<void(BlankDesignerLogic&, int)>& editorOpener()
{
    static std::function<void(BlankDesignerLogic&, int)> f;
    return f;
}

std::function<void(BlankDesignerLogic&)>& exchangeExport()
{
    static std::function<void(BlankDesignerLogic&)> f;
    return f;
}

std::function<void(BlankDesignerLogic&)>& exchangeImport()
{
    static std::function<void(BlankDesignerLogic&)> f;
    return f;
}

void spravka(const QString& text) { ui::messages().spravka(text); }

// Blank kinds of the administrative practice, which the administrator's
// designer does not open in the editor.
bool adminPracticeKind(const QString& kind)
{
    // Compared as case-sensitive prefixes, so any kind whose code merely begins with one of these
    // counts: "protocol" also covers "protocol_2". A new kind with such a beginning is barred from
    // the administrator's editor too.
    static const char* const prefixes[] = {"opred",        "postanovl",  "predstavlen", "protocol",
                                           "admpr_kvitan", "izv_syd_pr", "uvedomlenie"};
    for (const char* p : prefixes)
        if (kind.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// Returns false, after telling the user, when the target file is locked; any other write failure
// is thrown. An existing unlocked file at the path is overwritten.
bool writeAndOpen(const QString& path, const QByteArray& bytes)
{
    if (fileLocked(path)) {
        spravka(lockedFileMessage(path));
        return false;
    }
    // A write shorter than the data counts as a failure, so a truncated document is not handed to
    // the desktop.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw db::Error(QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(": ") + f.errorString());
    // Closing flushes the buffered bytes; the program started next must find the whole file on
    // disk.
    f.close();
    openWithDesktop(path);
    return true;
}

} // namespace

// Replaces any opener installed before. The opener's second argument is the value Global.Tag had
// before openEditor() changed it.
void setBlankEditorOpener(std::function<void(BlankDesignerLogic&, int)> opener) { editorOpener() = std::move(opener); }

// Installs both directions together. Until this has run, exportMarked() and importArchive() only
// report that the function is not available.
void setBlankExchange(std::function<void(BlankDesignerLogic&)> exportMarked,
                      std::function<void(BlankDesignerLogic&)> import)
{
    exchangeExport() = std::move(exportMarked);
    exchangeImport() = std::move(import);
}

// ================================================================ logic

BlankDesignerLogic::BlankDesignerLogic(TDataModule3& dm3) : dm3_(dm3) {}

// The callbacks given to the data module capture this object, so they must be gone before it is.
BlankDesignerLogic::~BlankDesignerLogic() { close(); }

db::Dataset& BlankDesignerLogic::blanks() const { return dm3_.IBDataSet_Blanc; }

// Read from the global at each call, not remembered. The answer therefore turns false while
// openEditor() has Global.Tag changed.
bool BlankDesignerLogic::adminDesigner() { return Global.Tag == 1; }

// Starts a session on the shared dataset: with a document kind set in Global.blanc_type_doc the
// list holds that kind only, otherwise every row that has a kind. The administrator's variant then
// replaces this select with the one from reopenAdminList().
void BlankDesignerLogic::show()
{
    tempFolder_ = QDir::tempPath() + QLatin1Char('/');
    db::Dataset& d = blanks();
    d.close();
    if (!Global.blanc_type_doc.isEmpty()) {
        d.setSelectSql(QStringLiteral("select * from BLANC where TYPE_DOC=:TYPE_DOC"));
        d.setParam(QStringLiteral("TYPE_DOC"), Global.blanc_type_doc);
    } else {
        d.setSelectSql(QStringLiteral("select * from BLANC where (TYPE_DOC is not null)"));
    }
    // Reset before the list is opened, because reopenAdminList() builds its select from these two
    // values and a filter from an earlier session would narrow the new list.
    kindFilter_ = 0;
    nameSearch_.clear();
    if (adminDesigner()) {
        reopenAdminList();
    } else {
        d.open();
        d.fetchAll();
    }
    active_ = true;
    // Both callbacks capture this object and stay in the data module until close() clears them.
    dm3_.designerActive = [this] { return active_; };
    dm3_.designerClearFileField = [this] { clearFileField(); };
}

// May be called repeatedly: the window calls it on closing and again from its destructor, and the
// logic's own destructor calls it too. Only the first call after show() has an effect, so a late
// one can't clear callbacks that another designer has installed since. The dataset itself is left
// open.
void BlankDesignerLogic::close()
{
    if (!active_)
        return;
    active_ = false;
    dm3_.designerActive = nullptr;
    dm3_.designerClearFileField = nullptr;
    exchange_ = false;
}

void BlankDesignerLogic::Panel7Click() { layoutTag_ = layoutTag_ == 0 ? 1 : 0; }

// Names the layout a click leads to, not the present one: tag 0 offers the minimal options, tag 1
// the extended mode.
QString BlankDesignerLogic::layoutCaption() const
{
    return layoutTag_ == 0 ? QStringLiteral("Перейти к минимальным опциям") : QStringLiteral("Перейти в расширенный режим");
}

// Item 0 means no filter, so item i stands for blankKinds()[i - 1]. setKindFilter() and
// reopenAdminList() rely on this shift by one.
QStringList BlankDesignerLogic::kindFilterItems()
{
    QStringList items{QStringLiteral("Все")};
    for (const BlankKind& k : blankKinds())
        items << k.caption;
    return items;
}

void BlankDesignerLogic::setKindFilter(int index)
{
    // Valid indexes run from 0 to the number of kinds inclusive, because of the extra first item.
    // With 20 kinds, 20 selects the last one, while 21 or the -1 of an empty combo box falls back
    // to 0, no filter.
    kindFilter_ = index < 0 || index > int(blankKinds().size()) ? 0 : index;
    reopenAdminList();
}

void BlankDesignerLogic::setNameSearch(const QString& text)
{
    nameSearch_ = text;
    reopenAdminList();
}

// Rebuilds the administrator's select from both filters, so changing one keeps the other. Only
// rows without an inspector (FAM is null) are listed, which is why add() leaves FAM unset for the
// administrator.
void BlankDesignerLogic::reopenAdminList()
{
    db::Dataset& d = blanks();
    QString sql = QStringLiteral("select * from BLANC where (TYPE_DOC is not null) and (FAM is null)");
    if (kindFilter_ > 0)
        sql += QStringLiteral(" and TYPE_DOC=:TYPE_DOC");
    // The search text travels as a parameter: quotes and percent signs are plain text.
    if (!nameSearch_.isEmpty())
        sql += QStringLiteral(" and Upper(NAME) like ") + db::searchParam(QStringLiteral("NAME")) + db::kLikeEscape;
    // Any edit in progress is dealt with while the old select is still open; closing and replacing
    // the select come after that.
    d.checkBrowse();
    d.close();
    d.setSelectSql(sql);
    // Each parameter is set under the same condition that put it in the text above; the two pairs
    // of tests must be changed together. Filter index 3 takes the code of blankKinds()[2].
    if (kindFilter_ > 0)
        d.setParam(QStringLiteral("TYPE_DOC"), blankKinds()[size_t(kindFilter_ - 1)].code);
    // Upper-cased here because the select compares with Upper(NAME); without it a search typed in
    // small letters would find nothing.
    if (!nameSearch_.isEmpty())
        d.setParam(QStringLiteral("NAME"), db::likeContaining(nameSearch_.toUpper()));
    d.open();
    d.fetchAll();
}

// Appends and posts a row that has a kind and an owner but no name or file yet.
// currentRowComplete() then holds the user on that row until both are given, or until the row is
// removed.
bool BlankDesignerLogic::add()
{
    db::Dataset& d = blanks();
    const bool admin = adminDesigner();
    // The limit is tested before the append and counts the rows of the open list. The
    // administrator is exempt.
    if (!admin && d.recordCount() >= kMaxBlanksPerKind) {
        spravka(QStringLiteral("Нельзя добавить более 50ти бланков на один документ!"));
        return false;
    }
    d.append();
    try {
        d.field(F_ID_RAION) = Global.id_raion;
        d.field(F_UNI) = dm3_.nextBlancUni();
        // remove() compares this name with Global.who_rab to decide who may delete the blank. The
        // administrator's rows keep FAM null, otherwise they would drop out of the list at its
        // next reopening.
        if (!admin)
            d.field(F_FAM) = Global.who_rab.isEmpty() ? QStringLiteral("Неизвестно") : Global.who_rab;
        d.field(QStringLiteral("DEF")) = QStringLiteral("Y");
        d.field(QStringLiteral("DAT")) = QDate::currentDate();
        // The administrator's new blank starts as "act", and its kind can be changed in the
        // properties; an inspector's blank takes the kind the designer was opened for.
        d.field(F_TYPE_DOC) = admin ? QStringLiteral("act") : Global.blanc_type_doc;
        d.post();
    } catch (...) {
        // Takes back the half-filled row, so a failure in the numbering or the post doesn't leave
        // the dataset in insert mode.
        d.cancel();
        throw;
    }
    return true;
}

// Puts a chosen file into the current blank. False means that nothing was stored: no current row,
// a blank of another district, a cancelled dialog, a file over the limit, or a refused
// replacement. Read and database failures are thrown.
bool BlankDesignerLogic::loadFile()
{
    db::Dataset& d = blanks();
    if (!d.isOpen() || d.recNo() < 0)
        return false;
    if (d.field(F_ID_RAION).asInt() != Global.id_raion) {
        spravka(QStringLiteral("Нельзя изменять бланки вышестоящего уровня!"));
        return false;
    }
    const QString file = ui::messages().openFile(QStringLiteral("Открыть"), personalDocumentsFolder(),
                                                 QStringLiteral("Word Files (*.doc);;Word7 Files (*.docx)"));
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    // Checked from the file's size before reading, so an oversized file is never loaded into
    // memory. A file of exactly the limit passes.
    if (info.size() > kMaxBlankFileSize) {
        spravka(QStringLiteral("Размер файла не должен превышать 1МБ!"));
        return false;
    }
    if (!d.field(F_DOC).asBytes().isEmpty() &&
        !ui::messages().question(QStringLiteral("Файл уже существует, вы уверены что хотите его заменить?"),
                                 ui::kQuestionCaption))
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Не удалось прочитать файл ") + file + QStringLiteral(": ") + f.errorString());
    // The whole file is read before the row enters edit mode, so a file that can't be opened
    // leaves the row untouched.
    const QByteArray bytes = f.readAll();
    f.close();
    fileField_ = QDir::toNativeSeparators(file);
    d.edit();
    try {
        d.field(F_DOC) = bytes;
        const QString name = info.fileName();
        // The extension runs from the last dot and includes it, while the default name below ends
        // at the first dot. For "act.v2.docx" RAS becomes ".docx" and NAME becomes "act". A file
        // without a dot gets an empty RAS and its full name.
        const int lastDot = name.lastIndexOf(QLatin1Char('.'));
        d.field(F_RAS) = lastDot >= 0 ? name.mid(lastDot) : QString();
        // A name the user has already given is kept; the file's name only fills an empty one.
        if (d.field(F_NAME).asString().isEmpty())
            d.field(F_NAME) = name.left(name.indexOf(QLatin1Char('.')) >= 0 ? name.indexOf(QLatin1Char('.')) : name.size());
        d.post();
    } catch (...) {
        d.cancel();
        throw;
    }
    return true;
}

// The tests go from the widest rule to the narrowest: the blank must belong to the current
// district, district 0 is reserved for the administrator, and elsewhere the administrator or the
// inspector named in FAM may delete. Only then is the user asked to confirm.
bool BlankDesignerLogic::remove()
{
    db::Dataset& d = blanks();
    if (!d.isOpen() || d.recNo() < 0)
        return false;
    const int raion = d.field(F_ID_RAION).asInt();
    const QString owner = d.field(F_FAM).asString();
    if (raion != Global.id_raion) {
        spravka(QStringLiteral("Нельзя удалять бланки вышестоящего уровня!"));
        return false;
    }
    if (raion == 0 && !Global.current_fio_Admin) {
        spravka(QStringLiteral("Данные бланки может удалить только администратор!"));
        return false;
    }
    if (!Global.current_fio_Admin && owner != Global.who_rab) {
        spravka(QStringLiteral("Данные бланки может удалить только администратор или инспектор ") + owner +
                QStringLiteral("!"));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить бланк?"), ui::kQuestionCaption))
        return false;
    // The guard belongs to the shared data module, so it has to be switched back on after a failed
    // delete as well; hence the catch block.
    dm3_.setScrollGuard(false);
    try {
        d.remove();
    } catch (...) {
        dm3_.setScrollGuard(true);
        throw;
    }
    dm3_.setScrollGuard(true);
    return true;
}

// Fetches one fixed blank by its UNI through a separate query, so the designer's list and its
// current row stay where they are.
bool BlankDesignerLogic::openTokenList()
{
    db::Dataset& q = dm3_.IBQuery1_DB2;
    q.close();
    q.setSelectSql(QStringLiteral("select * from BLANC where UNI=:UNI"));
    q.setParam(QStringLiteral("UNI"), kTokenListCode);
    q.open();
    if (q.isEmpty()) {
        q.close();
        spravka(QStringLiteral("Необходимый бланк в базе не найден!"));
        return false;
    }
    const QString path =
        workFilePath(personalDocumentsFolder(), q.field(F_NAME).asString(), q.field(F_RAS).asString());
    // Name, extension and contents are copied out before the query is closed, because the row
    // can't be read afterwards.
    const QByteArray bytes = q.field(F_DOC).asBytes();
    q.close();
    return writeAndOpen(path, bytes);
}

// Opens a copy written to the personal documents folder. This method doesn't carry changes made in
// that copy back to the row; loadFile() is the way to store them.
bool BlankDesignerLogic::openCurrent()
{
    db::Dataset& d = blanks();
    if (!d.isOpen() || d.recNo() < 0)
        return false;
    const QString path =
        workFilePath(personalDocumentsFolder(), d.field(F_NAME).asString(), d.field(F_RAS).asString());
    return writeAndOpen(path, d.field(F_DOC).asBytes());
}

// Tells the user what is missing, so callers need no message of their own. A name made only of
// spaces counts as empty, and the name is checked before the file, so one message appears at a
// time.
bool BlankDesignerLogic::currentRowComplete()
{
    db::Dataset& d = blanks();
    if (d.recNo() < 0 || d.field(F_NAME).asString().trimmed().isEmpty()) {
        spravka(QStringLiteral("Введите название файла!"));
        return false;
    }
    if (d.field(F_DOC).asBytes().isEmpty()) {
        spravka(QStringLiteral("Файл бланка не указан!"));
        return false;
    }
    return true;
}

bool BlankDesignerLogic::choose()
{
    db::Dataset& d = blanks();
    if (!d.isOpen())
        return false;
    // Comes before the completeness check, so that the row is judged as it stands once an edit in
    // progress has been dealt with.
    d.checkBrowse();
    if (!currentRowComplete())
        return false;
    // Set only after the checks pass; this is the mark by which a finished choice differs from a
    // plain closing.
    tag = kChosenTag;
    return true;
}

// Leaves exchange mode even when the answer turns out to be no, so the window must refresh its
// buttons after each call. An empty or closed list may always be left; otherwise the current row,
// and only that one, has to be complete.
bool BlankDesignerLogic::canClose()
{
    if (exchange_)
        exchange_ = false;
    db::Dataset& d = blanks();
    if (!d.isOpen() || d.isEmpty())
        return true;
    d.checkBrowse();
    return currentRowComplete();
}

// Returns true once the editor has been run, whatever the user did in it. The barred kinds apply
// to the administrator's designer only.
bool BlankDesignerLogic::openEditor()
{
    db::Dataset& d = blanks();
    if (!d.isOpen() || d.recNo() < 0)
        return false;
    if (adminDesigner() && adminPracticeKind(d.field(F_TYPE_DOC).asString())) {
        spravka(QStringLiteral(
            "Корректировка бланков административной практики недоступна из конструктора выходных форм!"));
        return false;
    }
    if (!editorOpener()) {
        notAvailable(QStringLiteral("Редактор бланков"));
        return false;
    }
    // While the editor runs, adminDesigner() answers false because the tag is no longer 1. The old
    // value is therefore passed to the opener, and it is put back on both the normal and the
    // failing path; otherwise the designer would go on as the inspector's variant.
    const int saved = Global.Tag;
    Global.Tag = 40;
    try {
        editorOpener()(*this, saved);
    } catch (...) {
        Global.Tag = saved;
        throw;
    }
    Global.Tag = saved;
    return true;
}

// Switches the mode in either direction, but not away from an incomplete row. On false the mode is
// unchanged, and the window has to reset its button.
bool BlankDesignerLogic::toggleExchange()
{
    if (!Global.current_fio_Admin) {
        spravka(QStringLiteral("Режим импорта/экспорта бланков доступен только администратору!"));
        return false;
    }
    db::Dataset& d = blanks();
    if (d.isOpen() && !d.isEmpty()) {
        d.checkBrowse();
        if (!currentRowComplete())
            return false;
    }
    exchange_ = !exchange_;
    return true;
}

// Marks go by UNI rather than by row number, so they survive filtering and reopening the list. An
// unmarked blank keeps its entry, switched off: clicks on 7, 9 and 7 leave (7, off) and (9, on),
// and markedBlanks() gives only 9.
void BlankDesignerLogic::toggleMark(int uni)
{
    for (auto& [u, on] : marks_)
        if (u == uni) {
            on = !on;
            return;
        }
    marks_.emplace_back(uni, true);
}

bool BlankDesignerLogic::marked(int uni) const
{
    for (const auto& [u, on] : marks_)
        if (u == uni)
            return on;
    return false;
}

void BlankDesignerLogic::dropMarks()
{
    for (auto& m : marks_)
        m.second = false;
}

// The order is that in which blanks were first marked, not that of the grid. A blank hidden by the
// present filter is still included.
QList<int> BlankDesignerLogic::markedBlanks() const
{
    QList<int> out;
    for (const auto& [u, on] : marks_)
        if (on)
            out << u;
    return out;
}

void BlankDesignerLogic::exportMarked()
{
    if (!exchangeExport()) {
        notAvailable(QStringLiteral("Экспорт бланков"));
        return;
    }
    exchangeExport()(*this);
}

void BlankDesignerLogic::importArchive()
{
    if (!exchangeImport()) {
        notAvailable(QStringLiteral("Импорт бланков"));
        return;
    }
    exchangeImport()(*this);
}

// ================================================================ grid model

BlankGridModel::BlankGridModel(db::Dataset* ds, BlankDesignerLogic& logic, QObject* parent)
    : ui::DatasetModel(ds, parent), logic_(logic)
{
    addColumn(QStringLiteral("NAME"), QStringLiteral("Название"), 200);
    addColumn(QStringLiteral("FAM"), QStringLiteral("Инспектор"), 150);
    addColumn(QStringLiteral("FROMOND"), QStringLiteral("От кого"), 200);
    addColumn(QStringLiteral("DAT"), QStringLiteral("Дата"), 80, Qt::AlignCenter);
    // The mark column is tied to UNI only to have a field. Its format blanks the number out, and
    // data() supplies the check box.
    ui::GridColumn mark;
    mark.field = QStringLiteral("UNI");
    mark.width = 25;
    mark.format = [](const QVariant&) { return QString(); };
    addColumn(mark);
}

QVariant BlankGridModel::data(const QModelIndex& index, int role) const
{
    db::Dataset* ds = dataset();
    if (!index.isValid() || !ds)
        return ui::DatasetModel::data(index, role);
    if (index.column() == markColumn()) {
        if (role == Qt::CheckStateRole) {
            const int f = ds->fieldIndex(QStringLiteral("UNI"));
            // A missing UNI column shows as unchecked. The value is read by row number because the
            // grid paints rows other than the current one.
            return f >= 0 && logic_.marked(ds->valueAt(index.row(), f).toInt()) ? Qt::Checked : Qt::Unchecked;
        }
        return ui::DatasetModel::data(index, role);
    }
    // Red shows the blanks of another district, the same rows that loadFile() and remove() refuse
    // to change.
    if (role == Qt::ForegroundRole) {
        const int f = ds->fieldIndex(QStringLiteral("ID_RAION"));
        if (f >= 0 && ds->valueAt(index.row(), f).toInt() != Global.id_raion)
            return QColor(Qt::red);
    }
    return ui::DatasetModel::data(index, role);
}

void BlankGridModel::marksChanged()
{
    // The whole column is announced because dropMarks() may change any row. With no rows the last
    // index would be row -1, hence the test.
    if (rowCount() > 0)
        emit dataChanged(index(0, markColumn()), index(rowCount() - 1, markColumn()), {Qt::CheckStateRole});
}

// ================================================================ window

TControl_blank_Form::TControl_blank_Form(QWidget* parent) : QDialog(parent), logic_(*DataModule3)
{
    setObjectName(QStringLiteral("Control_blank_Form"));
    setWindowTitle(QStringLiteral("Конструктор выходных форм"));
    // The widgets must exist before the list is opened, since the steps after it fill and hide
    // them. A failure in show() is caught, so the window still gets a consistent state.
    build();
    ui::runGuarded([this] { logic_.show(); });
    const bool admin = BlankDesignerLogic::adminDesigner();
    // Hiding the form row takes its label away along with the field; hiding Panel_kind alone would
    // leave the label behind.
    props_->setRowVisible(Panel_kind, admin);
    GroupBox_filters->setVisible(admin);
    // show() has already reset the filter, so signals are blocked to keep this from running the
    // query a second time.
    ComboBox_filter->blockSignals(true);
    ComboBox_filter->setCurrentIndex(0);
    ComboBox_filter->blockSignals(false);
    applyLayout();
    applyExchange();
    showKind();
}

TControl_blank_Form::~TControl_blank_Form()
{
    logic_.close();
    ui::silenceChildren(this);
}

void TControl_blank_Form::build()
{
    auto* root = new QVBoxLayout(this);

    // ---- filters of the administrator's designer
    GroupBox_filters = new QGroupBox(QStringLiteral("Фильтры"), this);
    GroupBox_filters->setObjectName(QStringLiteral("GroupBox_filters"));
    auto* filters = new QFormLayout(GroupBox_filters);
    Edit_search = new QLineEdit(GroupBox_filters);
    Edit_search->setObjectName(QStringLiteral("Edit_search"));
    ComboBox_filter = new QComboBox(GroupBox_filters);
    ComboBox_filter->setObjectName(QStringLiteral("ComboBox_filter"));
    ComboBox_filter->addItems(BlankDesignerLogic::kindFilterItems());
    filters->addRow(QStringLiteral("Поиск по названиию бланка"), Edit_search);
    filters->addRow(QStringLiteral("Фильтр по типу бланка"), ComboBox_filter);
    root->addWidget(GroupBox_filters);
    // The list is queried again at each change of the text, so typing three letters runs three
    // selects.
    connect(Edit_search, &QLineEdit::textChanged, this,
            [this](const QString& t) { ui::runGuarded([&] { logic_.setNameSearch(t); }); });
    connect(ComboBox_filter, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        ui::runGuarded([&] { logic_.setKindFilter(i); });
        DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    });

    // ---- list and buttons
    auto* middle = new QHBoxLayout();
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new BlankGridModel(&DataModule3->IBDataSet_Blanc, logic_, DBGrid1);
    ui::bindTableView(DBGrid1, model_);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid1->setMinimumWidth(690);
    middle->addWidget(DBGrid1, 1);
    // A click changes a mark only in exchange mode and only in the mark column. The blank is found
    // by the clicked row, not by the dataset's current record.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (!logic_.exchangeMode() || i.column() != model_->markColumn())
            return;
        db::Dataset& d = logic_.blanks();
        const int f = d.fieldIndex(QStringLiteral("UNI"));
        if (f >= 0) {
            logic_.toggleMark(d.valueAt(i.row(), f).toInt());
            model_->marksChanged();
        }
    });

    auto* buttons = new QVBoxLayout();
    auto panel = [this](const QString& name) {
        auto* w = new QWidget(this);
        w->setObjectName(name);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        return w;
    };
    Panel8 = panel(QStringLiteral("Panel8"));
    BitBtn1 = ui::button(QStringLiteral("BitBtn1"), QStringLiteral("Открыть файл замен"), Panel8);
    BitBtn2 = ui::button(QStringLiteral("BitBtn2"), QStringLiteral("Открыть текущий бланк"), Panel8);
    Panel8->layout()->addWidget(BitBtn1);
    Panel8->layout()->addWidget(BitBtn2);
    Panel9 = panel(QStringLiteral("Panel9"));
    BitBtn_add = ui::button(QStringLiteral("BitBtn_add"), QStringLiteral("Добавить"), Panel9);
    BitBtn_del = ui::button(QStringLiteral("BitBtn_del"), QStringLiteral("Удалить"), Panel9);
    Panel9->layout()->addWidget(BitBtn_add);
    Panel9->layout()->addWidget(BitBtn_del);
    Panel18 = panel(QStringLiteral("Panel18"));
    BtnOpenBlank = ui::button(QStringLiteral("BtnOpenBlank"), QStringLiteral("Редактор бланков"), Panel18);
    BtnExpImp = ui::button(QStringLiteral("BtnExpImp"), QStringLiteral("Режим экспорта/импорта"), Panel18);
    BtnExpImp->setCheckable(true);
    BtnExp = ui::button(QStringLiteral("BtnExp"), QStringLiteral("Экспорт"), Panel18);
    BtnImp = ui::button(QStringLiteral("BtnImp"), QStringLiteral("Импорт"), Panel18);
    BtnDropChecked = ui::button(QStringLiteral("BtnDropChecked"), QStringLiteral("Снять выделение"), Panel18);
    BitBtn10 = ui::button(QStringLiteral("BitBtn10"), QStringLiteral("Формы документов"), Panel18);
    for (QWidget* w : {static_cast<QWidget*>(BtnOpenBlank), static_cast<QWidget*>(BtnExpImp),
                       static_cast<QWidget*>(BtnExp), static_cast<QWidget*>(BtnImp),
                       static_cast<QWidget*>(BtnDropChecked), static_cast<QWidget*>(BitBtn10)})
        Panel18->layout()->addWidget(w);
    BitBtn3 = ui::button(QStringLiteral("BitBtn3"), QStringLiteral("Распечатать в данном бланке"), this);
    BitBtn3->setVisible(false);
    BitBtn_exit = ui::button(QStringLiteral("BitBtn_exit"), QStringLiteral("Выход"), this);
    buttons->addWidget(Panel8);
    buttons->addWidget(Panel9);
    buttons->addWidget(Panel18);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn_exit);
    middle->addLayout(buttons);
    root->addLayout(middle, 1);

    // ---- the current blank's properties
    Panel5 = new QGroupBox(QStringLiteral("Свойства бланка"), this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* props = new QFormLayout(Panel5);
    Panel_kind = new QWidget(Panel5);
    Panel_kind->setObjectName(QStringLiteral("Panel_kind"));
    auto* kindRow = new QHBoxLayout(Panel_kind);
    kindRow->setContentsMargins(0, 0, 0, 0);
    DBComboBox_type = new QComboBox(Panel_kind);
    DBComboBox_type->setObjectName(QStringLiteral("DBComboBox_type"));
    // The caption is what the user sees and the code is kept as item data; showKind() and
    // storeKind() translate between the two through it.
    for (const BlankKind& k : blankKinds())
        DBComboBox_type->addItem(k.caption, k.code);
    kindRow->addWidget(DBComboBox_type, 1);
    props->addRow(QStringLiteral("Тип бланка"), Panel_kind);
    props_ = props;
    DBEdit_name = new QLineEdit(Panel5);
    DBEdit_name->setObjectName(QStringLiteral("DBEdit_name"));
    ui::Binder::bind(DBEdit_name, &DataModule3->DS_blanc, F_NAME);
    props->addRow(QStringLiteral("Название бланка"), DBEdit_name);
    DBMemo_info = new QPlainTextEdit(Panel5);
    DBMemo_info->setObjectName(QStringLiteral("DBMemo_info"));
    DBMemo_info->setFixedHeight(60);
    ui::Binder::bind(DBMemo_info, &DataModule3->DS_blanc, QStringLiteral("INFO_DOC"));
    props->addRow(QStringLiteral("Информация о бланке"), DBMemo_info);
    auto* pathRow = new QHBoxLayout();
    Edit_path = new QLineEdit(Panel5);
    Edit_path->setObjectName(QStringLiteral("Edit_path"));
    Edit_path->setReadOnly(true);
    s2 = ui::button(QStringLiteral("s2"), QStringLiteral("Изменить директорию"), Panel5);
    s2->setToolTip(QStringLiteral("Изменить директорию"));
    pathRow->addWidget(Edit_path, 1);
    pathRow->addWidget(s2);
    props->addRow(QStringLiteral("Указать путь к бланку"), pathRow);
    DBDateEdit1 = new ui::DateEdit(Panel5);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setMaximumWidth(110);
    ui::Binder::bind(DBDateEdit1, &DataModule3->DS_blanc, QStringLiteral("DAT"));
    props->addRow(QStringLiteral("Дата создания бланка"), DBDateEdit1);
    root->addWidget(Panel5);

    // ---- the layout switch bar
    Panel7 = new QPushButton(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFlat(true);
    Panel7->setAutoDefault(false);
    root->addWidget(Panel7);

    // ---- handlers
    auto guarded = [this](auto fn) {
        return [this, fn] {
            ui::runGuarded([&] { fn(); });
            refreshPath();
        };
    };
    connect(BitBtn_add, &QPushButton::clicked, this, guarded([this] { logic_.add(); }));
    connect(BitBtn_del, &QPushButton::clicked, this, guarded([this] { logic_.remove(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { logic_.openTokenList(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { logic_.openCurrent(); }));
    connect(s2, &QPushButton::clicked, this, guarded([this] { logic_.loadFile(); }));
    connect(BtnOpenBlank, &QPushButton::clicked, this, guarded([this] { logic_.openEditor(); }));
    connect(BtnExp, &QPushButton::clicked, this, guarded([this] { logic_.exportMarked(); }));
    connect(BtnImp, &QPushButton::clicked, this, guarded([this] { logic_.importArchive(); }));
    connect(BtnDropChecked, &QPushButton::clicked, this, [this] {
        logic_.dropMarks();
        model_->marksChanged();
    });
    // Qt flips a checkable button by itself on a click. applyExchange() runs even after a refusal,
    // to set the button back to the real mode.
    connect(BtnExpImp, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] { logic_.toggleExchange(); });
        applyExchange();
    });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { OpenWebMenu(16, this); });
    connect(BitBtn3, &QPushButton::clicked, this, &TControl_blank_Form::BitBtn3Click);
    connect(BitBtn_exit, &QPushButton::clicked, this, &TControl_blank_Form::reject);
    connect(Panel7, &QPushButton::clicked, this, &TControl_blank_Form::Panel7Click);
    connect(DBComboBox_type, qOverload<int>(&QComboBox::activated), this, &TControl_blank_Form::storeKind);
    // An empty field name is taken as a change that may concern any field, so the kind is shown
    // again then as well as when TYPE_DOC itself changes.
    connect(&DataModule3->DS_blanc, &db::DataSource::dataChanged, this, [this](const QString& field) {
        if (field.isEmpty() || field.compare(F_TYPE_DOC, Qt::CaseInsensitive) == 0)
            showKind();
        refreshPath();
    });

    resize(980, 620);
}

// Shows the current row's kind without storing it. A code missing from the list, or no current
// row, gives index -1, which leaves the box with nothing selected.
void TControl_blank_Form::showKind()
{
    db::Dataset& d = logic_.blanks();
    const QString kind = d.isOpen() && d.recNo() >= 0 ? d.field(F_TYPE_DOC).asString() : QString();
    DBComboBox_type->blockSignals(true);
    DBComboBox_type->setCurrentIndex(DBComboBox_type->findData(kind));
    DBComboBox_type->blockSignals(false);
}

// Connected to activated, which Qt sends only for the user's own choice, so showKind() can't cause
// a write. The row is left in edit mode here, not posted.
void TControl_blank_Form::storeKind(int index)
{
    if (index < 0)
        return;
    const QString code = DBComboBox_type->itemData(index).toString();
    const bool ok = ui::runGuarded([&] {
        db::Dataset& d = logic_.blanks();
        if (d.recNo() < 0)
            return;
        d.edit();
        d.field(F_TYPE_DOC) = code;
    });
    // The box already displays the new kind; when the row refused it, the stored kind is shown
    // again.
    if (!ok)
        showKind();
}

void TControl_blank_Form::refreshPath()
{
    if (Edit_path->text() != logic_.fileField())
        Edit_path->setText(logic_.fileField());
}

// The list, the exit button and the layout bar lie outside the hidden panels, so they stay in both
// layouts and the user can always switch back.
void TControl_blank_Form::applyLayout()
{
    const bool ext = logic_.extended();
    for (QWidget* p : {Panel5, Panel8, Panel9, Panel18})
        p->setVisible(ext);
    // The size is set only before the window appears; later switches leave the size the user has
    // given it.
    if (!isVisible())
        resize(ext ? QSize(980, 620) : QSize(900, 460));
    Panel7->setText(logic_.layoutCaption());
    Panel7->setStyleSheet(logic_.layoutCaptionGreen() ? QStringLiteral("QPushButton { color: green; font-weight: bold; }")
                                                      : QStringLiteral("QPushButton { color: red; font-weight: bold; }"));
}

// Brings all widgets in line with the logic's mode and changes nothing in the logic, so it may be
// called after any action, successful or not.
void TControl_blank_Form::applyExchange()
{
    const bool on = logic_.exchangeMode();
    BtnExpImp->setChecked(on);
    for (QWidget* w : {static_cast<QWidget*>(BtnOpenBlank), static_cast<QWidget*>(BitBtn_add),
                       static_cast<QWidget*>(BitBtn_del), static_cast<QWidget*>(BitBtn3),
                       static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2),
                       static_cast<QWidget*>(BitBtn10)})
        w->setEnabled(!on);
    for (QWidget* w : {BtnExp, BtnImp, BtnDropChecked})
        w->setVisible(on);
    DBGrid1->setColumnHidden(model_->markColumn(), !on);
    DBGrid1->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void TControl_blank_Form::Panel7Click()
{
    logic_.Panel7Click();
    applyLayout();
}

// Closes through QDialog::done directly, since choose() has already checked the row and canClose()
// would only repeat that. If choose() refuses or fails, the window stays open.
void TControl_blank_Form::BitBtn3Click()
{
    bool close = false;
    ui::runGuarded([&] { close = logic_.choose(); });
    if (close) {
        closing_ = true;
        logic_.close();
        QDialog::done(QDialog::Accepted);
    }
}

// Both the exit button and the window's own close button arrive here through reject(), so the
// current row is checked on each way out. An error during the check leaves "may" false and the
// window open.
void TControl_blank_Form::done(int result)
{
    if (closing_) {
        QDialog::done(result);
        return;
    }
    bool may = false;
    ui::runGuarded([&] { may = logic_.canClose(); });
    // Needed even when closing is refused, because canClose() has switched exchange mode off by
    // then.
    applyExchange();
    if (!may)
        return;
    closing_ = true;
    logic_.close();
    QDialog::done(result);
}

void TControl_blank_Form::reject() { done(QDialog::Rejected); }

// ================================================================ entries

void ShowBlankDesigner()
{
    // Declared before the form, so it is destroyed after it. The tag must be set before the form
    // is built, because the form's constructor reads it to choose the administrator's variant.
    GlobalContext context;
    Global.Tag = 1;
    TControl_blank_Form form;
    finishWindowLaunch(OpenContext{}, &form);
}

// To be called before these windows are opened by name. Printing is wrapped in runGuarded(), so an
// error in it is handled there and doesn't reach whoever calls printChosenBlank.
void registerDocumentWindows()
{
    registerWindowOpener(QStringLiteral("TControl_blank_Form"), [](const OpenContext&) { ShowBlankDesigner(); });
    printChosenBlank = [](int mode) { ui::runGuarded([mode] { Print(mode); }); };
    // ---- the journal of attached documents
    registerDocumentJournal();
    installBlankExchange();
    installBlankEditor();
}

} // namespace documents
