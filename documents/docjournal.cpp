/*
 * Lists the documents stored in one database, names their objects from another, and writes a
 * chosen document to a folder for the desktop to open. The window hands its dates and filters to
 * DocumentJournalLogic, where each filter change ends in rebuild(), which reopens the one dataset
 * that the grid's model shows. The two databases meet in the text key "ID_RAION/OBJCT_COD": the
 * object filter gathers such keys from the main database, and objectNameOf() turns a row's key
 * into a name. Names stay cached across reopenings, while the walk over the rows starts again with
 * each of them.
 */
#include "documents/docjournal.h"

#include "documents/datamodule3.h"
#include "platform/db/search.h"
#include "platform/db/statement.h"
#include "platform/settings/paths.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/debounce.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>
#include <QGridLayout>

namespace documents {

namespace {

// Names looked up in one statement at the most.
constexpr int kNameBatch = 100;

// Must give the same text as OBJ_KEY in listSelect(), because the object filter and the name cache
// compare the two as strings. Department 12 with object 7 is "12/7"; with a null object code it is
// "12/", as coalesce makes it in the query.
QString keyOf(const QVariant& raion, const QVariant& cod)
{
    return raion.toString() + QLatin1Char('/') + (cod.isNull() ? QString() : cod.toString());
}

// Refuses nothing: it serves to turn the text into capitals as it is typed. QLineEdit takes back
// the string that validate() has altered, so the field itself shows the capitals.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// ---------------------------------------------------------------- file names

const QStringList& attachedExtensions()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. The entries are in lower case and carry their dot.
    static const QStringList list{
        QStringLiteral(".doc"),  QStringLiteral(".docx"), QStringLiteral(".rtf"), QStringLiteral(".odt"),
        QStringLiteral(".xls"),  QStringLiteral(".xlsx"), QStringLiteral(".ods"), QStringLiteral(".ppt"),
        QStringLiteral(".pptx"), QStringLiteral(".odp"),  QStringLiteral(".pdf"), QStringLiteral(".djvu"),
        QStringLiteral(".txt"),  QStringLiteral(".csv"),  QStringLiteral(".xml"), QStringLiteral(".jpg"),
        QStringLiteral(".jpeg"), QStringLiteral(".png"),  QStringLiteral(".gif"), QStringLiteral(".bmp"),
        QStringLiteral(".tif"),  QStringLiteral(".tiff"), QStringLiteral(".zip"), QStringLiteral(".rar"),
        QStringLiteral(".7z")};
    return list;
}

QString attachedFilePath(const QString& folder, const QString& name, const QString& ras)
{
    return paths::fileInFolder(folder, name, ras, attachedExtensions(), QStringLiteral("1"), QStringLiteral(".doc"));
}

QString openAttachedFile(const QString& name, const QString& ras, const QByteArray& bytes, const QString& folder)
{
    const QString path = attachedFilePath(folder, name, ras);
    // Tested before the open below, since Truncate empties the file as soon as it is opened and a
    // copy in use elsewhere would lose its contents.
    if (fileLocked(path)) {
        ui::messages().spravka(lockedFileMessage(QDir::toNativeSeparators(path)));
        return {};
    }
    QFile f(path);
    // An open that fails for another reason, such as missing write permission, ends in the same
    // message and an empty result.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui::messages().spravka(lockedFileMessage(QDir::toNativeSeparators(path)));
        return {};
    }
    f.write(bytes);
    // Flushes the buffered bytes and releases the file before another program is asked to open it.
    f.close();
    openWithDesktop(path);
    return path;
}

// ---------------------------------------------------------------- logic

DocumentJournalLogic::DocumentJournalLogic(TDataModule1& dm)
    : DocumentJournalLogic(dm.IBDatabase_main, dm.IBTransaction1, dm.IBDatabase_blanc, dm.IBTransaction3)
{
}

// Keeps references, so the connections and transactions must outlive this object. The list reads
// the documents database; the main one is asked for object names.
DocumentJournalLogic::DocumentJournalLogic(db::Database& main, db::Transaction& mainRead, db::Database& docs,
                                           db::Transaction& docsRead)
    : main_(main), mainRead_(mainRead), docs_(docs), docsRead_(docsRead),
      list_(std::make_unique<db::Dataset>(docs, docsRead, QStringLiteral("IBDataSet_Document")))
{
    list_->setReadOnly(true);
    // On the 15th the period starts out as the 8th to the 15th, and "between" takes in both ends.
    // The list stays closed until rebuild() is called.
    to = QDate::currentDate();
    from = to.addDays(-7);
}

DocumentJournalLogic::~DocumentJournalLogic() = default;

// Each optional condition brings its own parameter, VID or NM, so rebuild() must bind exactly
// those whose flags it passes here. OBJ_KEY is put together in the form of keyOf(), with a missing
// object code as empty text after the slash.
QString DocumentJournalLogic::listSelect(bool byKind, bool byName)
{
    // Every department's documents; the file itself is never selected here.
    QString sql = QStringLiteral(
        "select A.ID_RAION, A.UNI, A.NAME, A.DATE_CREATE, A.INN, A.OBJCT_COD, A.WHO_CREATE, A.RAS, A.VID, "
        "cast(A.ID_RAION as varchar(12)) || '/' || coalesce(cast(A.OBJCT_COD as varchar(12)), '') as OBJ_KEY "
        "from DOCUMENT A where (A.NAME is not null) and (A.DOC is not null) and (A.DATE_CREATE between :D1 and :D2)");
    if (byKind)
        sql += QStringLiteral("\n and (A.VID=:VID)");
    // name_ is held in capitals, so UPPER on the column makes the comparison ignore case.
    if (byName)
        sql += QStringLiteral("\n AND UPPER(A.NAME) like ") + db::searchParam(QStringLiteral("NM")) + db::kLikeEscape;
    return sql;
}

void DocumentJournalLogic::setKind(int vid)
{
    kind_ = vid;
    rebuild();
}

// Lets the first two characters pass without a new selection, yet reports a shortened text while a
// filter is set, so that the filter can be cleared. "до" gives false with no filter; once "дог"
// has been applied it gives true, and applyName() then clears the filter.
bool DocumentJournalLogic::nameChanged(const QString& text) const
{
    return text.trimmed().size() > 2 || !name_.isEmpty();
}

bool DocumentJournalLogic::objectNameChanged(const QString& text) const
{
    return text.trimmed().size() > 2 || !objectName_.isEmpty();
}

void DocumentJournalLogic::applyName(const QString& text)
{
    const QString t = text.trimmed();
    // The length is taken after trimming, so " до " counts as two characters and clears the
    // filter.
    name_ = t.size() < 3 ? QString() : t.toUpper();
    rebuild();
}

// Object names and documents lie in different databases, so the list's query cannot join them. The
// matching objects are gathered here as keys, and rebuild() sifts the fetched rows by them.
void DocumentJournalLogic::applyObjectName(const QString& text)
{
    const QString t = text.trimmed();
    objectName_ = t.size() < 3 ? QString() : t.toUpper();
    // The old keys go before the new ones are read; otherwise objects matching the earlier text
    // would still pass the filter.
    objectKeys_.clear();
    if (!objectName_.isEmpty()) {
        // The objects of every department whose name contains the text.
        db::Statement q(main_, mainRead_,
                        QStringLiteral("select ID_RAION, OBJCT_COD from OBJCT where upper(OBJCT_NAME) like ") +
                            db::searchParam(QStringLiteral("N")) + db::kLikeEscape);
        q.setParam(QStringLiteral("N"), db::likeContaining(objectName_));
        q.execute();
        while (!q.eof()) {
            objectKeys_.insert(keyOf(q.value(0), q.value(1)));
            q.next();
        }
        q.close();
    }
    rebuild();
}

void DocumentJournalLogic::rebuild()
{
    db::Dataset& l = *list_;
    // The dataset is closed while its selection, parameters and filter are replaced, and opened
    // again at the end when they all agree.
    l.close();
    l.setSelectSql(listSelect(kind_ != 0, !name_.isEmpty()));
    l.setParam(QStringLiteral("D1"), from);
    l.setParam(QStringLiteral("D2"), to);
    if (kind_ != 0)
        l.setParam(QStringLiteral("VID"), kind_);
    if (!name_.isEmpty())
        l.setParam(QStringLiteral("NM"), db::likeContaining(name_));
    if (objectName_.isEmpty()) {
        // Drops the row filter left from an earlier object name.
        l.setFilter({});
    } else {
        // The filter holds its own copy of the keys, so clearing objectKeys_ for the next search
        // does not change a list that is still open. If no object matched, the set is empty and
        // every row is rejected.
        const QSet<QString> keys = objectKeys_;
        l.setFilter([keys](db::Dataset& d) { return keys.contains(d.field(QStringLiteral("OBJ_KEY")).asString()); });
    }
    // The rows of the new list have to be walked from the start; names_ is kept, so objects met
    // before cost no further statement.
    namedUpTo_ = 0;
    l.open();
}

// Walks the rows from namedUpTo_ to the number fetched on entry and runs one statement for each
// group of up to kNameBatch unknown objects. 250 rows with 250 different unknown objects take
// three statements, for 100, 100 and 50. Rows whose object is already known move the position on
// but take no place in a group.
void DocumentJournalLogic::fetchNames()
{
    db::Dataset& l = *list_;
    const int fetched = l.fetchedCount();
    const int keyField = l.fieldIndex(QStringLiteral("OBJ_KEY"));
    while (namedUpTo_ < fetched) {
        QStringList conds;
        QVariantMap params;
        QSet<QString> asked;
        for (; namedUpTo_ < fetched && conds.size() < kNameBatch; ++namedUpTo_) {
            const QString key = l.valueAt(namedUpTo_, keyField).toString();
            if (names_.contains(key) || asked.contains(key))
                continue;
            asked.insert(key);
            // In "12/7" the slash is at 2, so left(2) gives department "12" and mid(3) gives
            // object "7". In "12/" the code is empty, and the key gets an empty name with no
            // look-up.
            const int slash = key.indexOf(QLatin1Char('/'));
            const QString cod = key.mid(slash + 1);
            if (cod.isEmpty()) {
                names_.insert(key, QString());
                continue;
            }
            // The size before the pair is added numbers its parameters: R0 and C0 for the first
            // object, R1 and C1 for the second.
            const QString n = QString::number(conds.size());
            conds << QStringLiteral("(ID_RAION=:R") + n + QStringLiteral(" and OBJCT_COD=:C") + n + QLatin1Char(')');
            params.insert(QStringLiteral("R") + n, key.left(slash).toInt());
            params.insert(QStringLiteral("C") + n, cod.toInt());
        }
        // No conditions means the remaining rows needed no look-up: the position has reached the
        // fetched count and the outer loop ends.
        if (conds.isEmpty())
            continue;
        // Entered before the answers are read, so that a key without an answer counts as known and
        // is not asked for again; the rows found overwrite the empty names.
        for (const QString& k : asked)
            names_.insert(k, QString()); // an object not in the main database has no name
        db::Statement q(main_, mainRead_,
                        QStringLiteral("select ID_RAION, OBJCT_COD, OBJCT_NAME from OBJCT where ") +
                            conds.join(QStringLiteral(" or ")));
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        while (!q.eof()) {
            names_.insert(keyOf(q.value(0), q.value(1)), q.value(2).toString());
            q.next();
        }
        q.close();
        ++nameStatements_;
    }
}

// Called by the grid's first column for its cells. The first unknown key brings in the names for
// the fetched rows together, so the cells after it are served from the cache. A key that belongs
// to no fetched row gives empty text.
QString DocumentJournalLogic::objectNameOf(const QString& key)
{
    if (!names_.contains(key))
        fetchNames();
    return names_.value(key);
}

QString DocumentJournalLogic::open(const QString& folder)
{
    db::Dataset& l = *list_;
    // Without a current row there is no ID_RAION and UNI to find the file by.
    if (!l.isOpen() || l.isEmpty() || l.recNo() < 0) {
        ui::messages().spravka(QStringLiteral("Нет данных для открытия!"));
        return {};
    }
    // The file is read now, and only this one.
    db::Statement q(docs_, docsRead_,
                    QStringLiteral("select DOC from DOCUMENT where ID_RAION=:R and UNI=:U"));
    q.setParam(QStringLiteral("R"), l.value(QStringLiteral("ID_RAION")));
    q.setParam(QStringLiteral("U"), l.value(QStringLiteral("UNI")));
    q.execute();
    // The bytes and the null test are both taken before the statement is closed. The list selected
    // records with a file, but the record may have been deleted or emptied since, so both cases
    // are tested. A value of zero length that is not null is written out as an empty file.
    const QByteArray bytes = q.eof() ? QByteArray() : q.value(0).toByteArray();
    const bool none = q.eof() || q.value(0).isNull();
    q.close();
    if (none) {
        ui::messages().spravka(QStringLiteral("Отсутствует документ в базе!"));
        return {};
    }
    return openAttachedFile(l.field(QStringLiteral("NAME")).asString(), l.field(QStringLiteral("RAS")).asString(),
                            bytes, folder);
}

// ---------------------------------------------------------------- window

TPROSMOTR_DOC_Form::TPROSMOTR_DOC_Form(QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<DocumentJournalLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("PROSMOTR_DOC_Form"));
    setWindowTitle(QStringLiteral("Журнал учета документов"));
    auto* top = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    auto* period = new QGroupBox(QStringLiteral("Период анализа"), this);
    period->setObjectName(QStringLiteral("GroupPeriod"));
    auto* pl = new QHBoxLayout(period);
    DateTimePicker1 = new ui::DateEdit(period);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new ui::DateEdit(period);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker1->setDate(logic_->from);
    DateTimePicker2->setDate(logic_->to);
    BtnApply = ui::button(QStringLiteral("BtnApply"), QStringLiteral("Применить"), period);
    pl->addWidget(DateTimePicker1);
    pl->addWidget(DateTimePicker2);
    pl->addWidget(BtnApply);
    filters->addWidget(period);
    auto* fg = new QGroupBox(QStringLiteral("Фильтры"), this);
    auto* fl = new QGridLayout(fg);
    ComboKind = ui::combo(QStringLiteral("ComboKind"), fg);
    // The order is fixed by the data: the index of the chosen item goes to setKind() and is
    // compared with VID, with 0 meaning no condition.
    ComboKind->addItems({QStringLiteral("Все"), QStringLiteral("Правоустанавливающий"), QStringLiteral("По ГПН"),
                         QStringLiteral("По ГНГО"), QStringLiteral("По ГНЗНТЧС"), QStringLiteral("Прочие")});
    EditObjectName = ui::edit(QStringLiteral("EditObjectName"), fg);
    EditObjectName->setValidator(new UpperCase(EditObjectName));
    EditName = ui::edit(QStringLiteral("EditName"), fg);
    fl->addWidget(ui::caption(QStringLiteral("Фильтровать по виду документа"), fg), 0, 0);
    fl->addWidget(ComboKind, 0, 1);
    fl->addWidget(ui::caption(QStringLiteral("По наименованию объекта:"), fg), 1, 0);
    fl->addWidget(EditObjectName, 1, 1);
    fl->addWidget(ui::caption(QStringLiteral("По названию документа"), fg), 2, 0);
    fl->addWidget(EditName, 2, 1);
    filters->addWidget(fg, 1);
    top->addLayout(filters);

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_->list(), DBGrid1);
    ui::GridColumn object{.field = QStringLiteral("OBJ_KEY"), .title = QStringLiteral("Наименование объекта"), .width = 200};
    // The cell holds the key, not the name; the name is looked up when the cell is formatted, so
    // rows not yet fetched cost nothing.
    object.format = [this](const QVariant& key) { return logic_->objectNameOf(key.toString()); };
    model->addColumn(object);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Название документа"), 200);
    model->addColumn(QStringLiteral("DATE_CREATE"), QStringLiteral("Дата документа"), 112, Qt::AlignCenter);
    model->addColumn(QStringLiteral("WHO_CREATE"), QStringLiteral("Создатель документа"), 140, Qt::AlignCenter);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    BtnOpen = ui::button(QStringLiteral("BtnOpen"), QStringLiteral("Открыть документ"), this);
    BtnExit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this);
    buttons->addWidget(BtnOpen);
    buttons->addStretch(1);
    buttons->addWidget(BtnExit);
    top->addLayout(buttons);

    // Each applied text reopens the list, so the selection waits 500 ms after typing. Focus and
    // cursor are put back so that typing can go on at the end of the text.
    NameTimer = new ui::Debounce(500, [this] {
        logic_->applyName(EditName->text());
        EditName->setFocus();
        EditName->setCursorPosition(EditName->text().size());
    }, this);
    ObjectNameTimer = new ui::Debounce(500, [this] {
        // Qt keeps override cursors on a stack, so this call must be matched by the restore below.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ui::runGuarded([this] { logic_->applyObjectName(EditObjectName->text()); });
        QApplication::restoreOverrideCursor();
        EditObjectName->setFocus();
        EditObjectName->setCursorPosition(EditObjectName->text().size());
    }, this);
    connect(EditName, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (logic_->nameChanged(t))
            NameTimer->trigger();
    });
    connect(EditObjectName, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (logic_->objectNameChanged(t))
            ObjectNameTimer->trigger();
    });
    // activated is sent for a choice made by the user, not when code sets the index.
    connect(ComboKind, &QComboBox::activated, this, [this](int i) { ui::runGuarded([&] { logic_->setKind(i); }); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { applyClicked(); });
    for (ui::DateEdit* d : {DateTimePicker1, DateTimePicker2})
        connect(d, &QLineEdit::returnPressed, this, [this] { applyClicked(); });
    connect(BtnOpen, &QPushButton::clicked, this, [this] { openClicked(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { openClicked(); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { accept(); });
    ui::runGuarded([this] { logic_->rebuild(); });
    resize(900, 600);
}

// Runs while logic_ still exists. Members are destroyed after this body and the child widgets
// later still, in the base class destructor, and the handlers of those children use logic_.
TPROSMOTR_DOC_Form::~TPROSMOTR_DOC_Form() { ui::silenceChildren(this); }

void TPROSMOTR_DOC_Form::applyClicked()
{
    // An invalid date leaves that end of the period as it was; the list is selected again all the
    // same.
    if (DateTimePicker1->date().isValid())
        logic_->from = DateTimePicker1->date();
    if (DateTimePicker2->date().isValid())
        logic_->to = DateTimePicker2->date();
    ui::runGuarded([this] { logic_->rebuild(); });
}

void TPROSMOTR_DOC_Form::openClicked()
{
    ui::runGuarded([this] { logic_->open(documentsFolder()); });
}

void registerDocumentJournal()
{
    // The window lives on the stack for the length of exec, so each opening starts with the
    // default week, no filters and an empty name cache. Its constructor dereferences DataModule1,
    // which must exist by then.
    registerWindowOpener(QStringLiteral("TPROSMOTR_DOC_Form"), [](const OpenContext&) {
        ui::runGuarded([] {
            TPROSMOTR_DOC_Form f(QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
}

} // namespace documents
