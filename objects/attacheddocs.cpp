/*
 * Lists the files attached to the object that OBJ stands on, and lets the user add a row, attach a
 * file to it, open it or delete it. The logic class and the page share one dataset, DB2_Document:
 * the bound controls write their fields into its current row, and the logic reads, fills and posts
 * that same row. The page's owner drives it through three callbacks: create, enter, which reloads
 * the list, and leave, which stores what is pending. An attached file stays an unposted edit until
 * leaving, adding, opening or reloading posts it.
 */
#include "objects/attacheddocs.h"

#include "documents/datamodule3.h"
#include "documents/docjournal.h"
#include "platform/db/statement.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "schema/ownership.h"
#include "objects/objectcardlogic.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace objects {

namespace {

// The position is the stored value: VID holds the index plus one, so "По ГПН" at index 1 is stored
// as 2. Reordering or removing an entry changes the meaning of rows already stored; a new kind
// goes at the end.
const QStringList kKinds{QStringLiteral("Правоустанавливающий"), QStringLiteral("По ГПН"), QStringLiteral("По ГНГО"),
                         QStringLiteral("ПО ГНЗНТЧС"), QStringLiteral("Прочие")};

// Starts an edit only when none is under way, so several changes to one row gather in a single
// edit and are posted together.
void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

} // namespace

// ---------------------------------------------------------------- file names

QString attachedNameOf(const QString& path)
{
    const QString file = QFileInfo(path).fileName();
    // The cut is at the first full stop: "act.2020.pdf" gives "act", a name without a full stop is
    // returned whole, and ".profile" gives an empty name.
    const int dot = file.indexOf(QLatin1Char('.'));
    return dot < 0 ? file : file.left(dot);
}

QString attachedExtensionOf(const QString& path)
{
    // The suffix is what follows the last full stop, so "a.tar.gz" gives ".gz" while
    // attachedNameOf gives "a". A file without a suffix gives an empty string, not a lone full
    // stop.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
}

// ---------------------------------------------------------------- logic

AttachedDocumentsLogic::AttachedDocumentsLogic(TDataModule1& dm1, TDataModule3& dm3) : dm1_(dm1), dm3_(dm3) {}

db::Dataset& AttachedDocumentsLogic::documents() const { return dm3_.DB2_Document; }

// Open is tested before empty, so a closed dataset simply has no rows. True does not promise a
// current row, which is why attach() and open() test recNo() as well.
bool AttachedDocumentsLogic::hasRows() const { return documents().isOpen() && !documents().isEmpty(); }

void AttachedDocumentsLogic::reopen()
{
    db::Dataset& o = dm1_.OBJ();
    db::Dataset& d = documents();
    // The pending edit belongs to the list shown so far and has to be posted before the parameters
    // change and the dataset is closed.
    if (d.editing())
        d.post();
    d.close();
    // The list depends on the row OBJ stands on now, so OBJ must already be on the right object. A
    // blank INN is passed as "000", which keeps p2 from ever being empty.
    const QString inn = o.field(QStringLiteral("INN")).asString().trimmed();
    d.setParam(QStringLiteral("P1"), o.value(QStringLiteral("ID_RAION")));
    d.setParam(QStringLiteral("p2"), inn.isEmpty() ? QStringLiteral("000") : inn);
    d.setParam(QStringLiteral("p3"), o.value(QStringLiteral("OBJCT_COD")));
    d.open();
}

// Takes three steps in a fixed order: a key from the generator, a lock on the object, then the
// row. Both refusals come before append(), so they leave no half-filled row in the list.
bool AttachedDocumentsLogic::add()
{
    db::Dataset& o = dm1_.OBJ();
    db::Dataset& d = documents();
    // Stores the edit of the current row before a new row is begun. It stays stored even if no key
    // is obtained afterwards.
    if (d.editing())
        d.post();
    qint64 uni = 0;
    try {
        // The key comes from its own short transaction on another database than the one locked
        // below. A generator does not go back on rollback, so a key drawn for a row that is then
        // refused is skipped, and gaps in UNI are normal.
        db::inTransaction(dm1_.IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement st(dm1_.IBDatabase_blanc, t,
                                               QStringLiteral("select gen_id(GEN_DOCUMENT,1) from rdb$database"));
                              st.execute();
                              uni = st.value(0).toLongLong();
                              st.close();
                          });
    } catch (const std::exception& e) {
        ui::messages().error(QStringLiteral("Не удалось получить новый ключ документа:\n") + ui::failureText(e));
        return false;
    }
    // Covers a statement that ran without an error but gave no usable number: zero and negative
    // values count as failure.
    if (uni <= 0) {
        ui::messages().error(QStringLiteral("Не удалось получить новый ключ документа."));
        return false;
    }
    // The object is locked in the main database until the file's row is
    // written: one another user deleted gets no file, and its deletion, when
    // it comes, finds the row and takes it with the object.
    db::Transaction lock(dm1_.IBDatabase_main, db::ReadCommitted | db::RecVersion | db::NoWait);
    // Only a conflict is answered here, with its own message. Any other exception passes to the
    // caller; the page calls add() inside runGuarded.
    try {
        schema::lockNamedOwner(dm1_.IBDatabase_main, lock, schema::objectFiles().second,
                               {{QStringLiteral("ID_RAION"), o.value(QStringLiteral("ID_RAION"))},
                                {QStringLiteral("OBJCT_COD"), o.value(QStringLiteral("OBJCT_COD"))}});
    } catch (const db::ConflictError& e) {
        // Rolled back before the message is shown, so the transaction is not held while the user
        // reads it.
        lock.rollback();
        ui::messages().spravka(e.message());
        return false;
    }
    d.append();
    d.field(QStringLiteral("ID_RAION")) = o.value(QStringLiteral("ID_RAION"));
    d.field(QStringLiteral("UNI")) = uni;
    const QString inn = o.field(QStringLiteral("INN")).asString().trimmed();
    // An object with a blank INN leaves the field unset; the "000" that reopen() passes as a
    // parameter is not written to the row.
    if (!inn.isEmpty())
        d.field(QStringLiteral("INN")) = inn;
    d.field(QStringLiteral("OBJCT_COD")) = o.value(QStringLiteral("OBJCT_COD"));
    // The user who adds it, whatever row the inspector list stands on.
    d.field(QStringLiteral("WHO_CREATE")) = Global.who_rab;
    d.field(QStringLiteral("DATE_CREATE")) = QDateTime::currentDateTime();
    // Posted while the lock is still held; releasing it earlier would let the object be deleted
    // between the check and the write.
    d.post();
    lock.rollback(); // it only locked
    // The path belonged to the row that was current before; the new row has no file yet.
    path_.clear();
    return true;
}

void AttachedDocumentsLogic::store()
{
    db::Dataset& d = documents();
    // With nothing pending this does nothing, so it may be called on every leave.
    if (d.isOpen() && d.editing())
        d.post();
}

// Everything that can refuse the file comes before the row is touched, so a false result leaves
// both the row and path_ as they were. On success the row is still in edit, and a later post
// stores it.
bool AttachedDocumentsLogic::attach(const QString& path)
{
    db::Dataset& d = documents();
    if (path.isEmpty() || !hasRows() || d.recNo() < 0)
        return false;
    const QFileInfo info(path);
    // The limit itself is allowed: 5242880 bytes (5 × 1024 × 1024) pass, 5242881 do not. The size
    // is tested before reading, so a larger file is not loaded into memory. A missing file has
    // size 0, passes here and is refused when it is opened.
    if (info.size() > kMaxAttachedFileSize) {
        ui::messages().spravka(kFileTooLarge);
        return false;
    }
    // The question is asked only if the row already holds a file; a first attachment goes through
    // without it.
    if (!d.field(QStringLiteral("DOC")).isNull() &&
        !ui::messages().question(QStringLiteral("Файл уже существует, вы уверены что хотите его заменить?"),
                                 QStringLiteral("Справка")))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::messages().spravka(QStringLiteral("Не удалось прочитать файл ") + QDir::toNativeSeparators(path));
        return false;
    }
    const QByteArray bytes = f.readAll();
    path_ = QDir::toNativeSeparators(path);
    editIfBrowsing(d);
    d.field(QStringLiteral("DOC")) = bytes;
    d.field(QStringLiteral("RAS")) = attachedExtensionOf(path);
    // RAS changes with each new file because it must match the bytes in DOC, but a name already
    // entered survives the replacement.
    if (d.field(QStringLiteral("NAME")).asString().trimmed().isEmpty())
        d.field(QStringLiteral("NAME")) = attachedNameOf(path);
    return true;
}

QString AttachedDocumentsLogic::open()
{
    db::Dataset& d = documents();
    if (!hasRows() || d.recNo() < 0)
        return {};
    // A file just attached is posted first, so what is opened is also what is stored.
    if (d.editing())
        d.post();
    return documents::openAttachedFile(d.field(QStringLiteral("NAME")).asString(),
                                       d.field(QStringLiteral("RAS")).asString(),
                                       d.field(QStringLiteral("DOC")).asBytes(), documents::documentsFolder());
}

bool AttachedDocumentsLogic::remove()
{
    db::Dataset& d = documents();
    if (!hasRows()) {
        ui::messages().spravka(QStringLiteral("Нет документов для удаления"));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить документ?"), QStringLiteral("Справка")))
        return false;
    // A row still being inserted is not in the table yet, so it is cancelled; a stored row is
    // deleted.
    if (d.state() == db::DataSetState::Insert)
        d.cancel();
    else
        d.remove();
    path_.clear();
    return true;
}

// ---------------------------------------------------------------- page

DocumentsPageWidget::DocumentsPageWidget(QWidget* parent)
    : QWidget(parent), logic_(std::make_unique<AttachedDocumentsLogic>(*DataModule1, *DataModule3))
{
    // Both data modules are dereferenced in the initialiser list above, so they must exist before
    // the page is built. registerDocumentsPage() tests DataModule3 for this reason.
    setObjectName(QStringLiteral("DocumentsPage"));
    db::Dataset& d = logic_->documents();
    db::DataSource* src = &DataModule3->DS_DB2_Document;
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("   Документы:"), this));
    DBGrid1 = ui::grid(QStringLiteral("DBGridDocuments"), this);
    auto* model = new ui::DatasetModel(&d, DBGrid1);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Название документа"), 260);
    model->addColumn(QStringLiteral("DATE_CREATE"), QStringLiteral("Дата создания"), 100, Qt::AlignCenter);
    ui::bindTableView(DBGrid1, model);
    left->addWidget(DBGrid1, 1);
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    GroupInfo = new QGroupBox(QStringLiteral("Информация о документе"), this);
    GroupInfo->setObjectName(QStringLiteral("GroupDocumentInfo"));
    auto* g = new QGridLayout(GroupInfo);
    DBEditNAME = ui::edit(QStringLiteral("DBEditDocNAME"), GroupInfo, 100);
    DBEditDATE_CREATE = new ui::DateEdit(GroupInfo);
    DBEditDATE_CREATE->setObjectName(QStringLiteral("DBEditDATE_CREATE"));
    // Not bound to any column: the path on the user's disk is only shown, and the row keeps the
    // file's bytes, name and extension.
    EditPath = ui::edit(QStringLiteral("EditPath"), GroupInfo);
    EditPath->setReadOnly(true);
    BtnChooseFile = ui::button(QStringLiteral("BtnChooseFile"), QStringLiteral("Изменить директорию"), GroupInfo);
    DBEditWHO_CREATE = ui::edit(QStringLiteral("DBEditWHO_CREATE"), GroupInfo);
    DBEditWHO_CREATE->setReadOnly(true);
    ComboVID = ui::combo(QStringLiteral("ComboDocVID"), GroupInfo);
    ComboVID->addItems(kKinds);
    g->addWidget(ui::caption(QStringLiteral("Название документа"), GroupInfo), 0, 0);
    g->addWidget(DBEditNAME, 0, 1, 1, 2);
    g->addWidget(ui::caption(QStringLiteral("Дата"), GroupInfo), 1, 0);
    g->addWidget(DBEditDATE_CREATE, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Прикрепить документ"), GroupInfo), 2, 0);
    g->addWidget(EditPath, 2, 1);
    g->addWidget(BtnChooseFile, 2, 2);
    g->addWidget(ui::caption(QStringLiteral("Документ создал"), GroupInfo), 3, 0);
    g->addWidget(DBEditWHO_CREATE, 3, 1, 1, 2);
    g->addWidget(ui::caption(QStringLiteral("Вид документа"), GroupInfo), 4, 0);
    g->addWidget(ComboVID, 4, 1, 1, 2);
    right->addWidget(GroupInfo);
    auto* buttons = new QHBoxLayout;
    BtnOpen = ui::button(QStringLiteral("BtnOpenDocument"), QStringLiteral("Открыть документ"), this);
    BtnDelete = ui::button(QStringLiteral("BtnDeleteDocument"), QStringLiteral("Удалить"), this);
    BtnAdd = ui::button(QStringLiteral("BtnAddDocument"), QStringLiteral("Добавить"), this);
    buttons->addWidget(BtnOpen);
    buttons->addWidget(BtnDelete);
    buttons->addWidget(BtnAdd);
    right->addLayout(buttons);
    right->addStretch(1);
    top->addLayout(right, 1);

    ui::Binder::bind(DBEditNAME, src, QStringLiteral("NAME"));
    ui::Binder::bind(DBEditDATE_CREATE, src, QStringLiteral("DATE_CREATE"));
    ui::Binder::bind(DBEditWHO_CREATE, src, QStringLiteral("WHO_CREATE"))->setReadOnly(true);
    // activated comes only from the user's own choice. Setting the index in the handler below does
    // not raise it, so moving through the list does not put rows into edit.
    connect(ComboVID, &QComboBox::activated, this, [this](int i) {
        ui::runGuarded([&] {
            db::Dataset& doc = logic_->documents();
            if (!logic_->hasRows() || doc.recNo() < 0)
                return;
            editIfBrowsing(doc);
            doc.field(QStringLiteral("VID")) = i + 1;
        });
    });
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (!f.isEmpty() && f != QLatin1String("VID"))
            return;
        db::Dataset& doc = logic_->documents();
        // Turns VID back into an index: 3 selects index 2, while 0, 6 or no current row gives -1,
        // an empty choice.
        const int v = doc.isOpen() && doc.recNo() >= 0 ? doc.field(QStringLiteral("VID")).asInt() : 0;
        ComboVID->setCurrentIndex(v >= 1 && v <= kKinds.size() ? v - 1 : -1);
    });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(BtnChooseFile, &QPushButton::clicked, this, [this] { chooseFileClicked(); });
    connect(BtnOpen, &QPushButton::clicked, this, [this] { openClicked(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { deleteClicked(); });
    EnableDocumentFields(false);
}

// logic_ is destroyed before the QWidget base deletes the child widgets, and the handlers
// connected above use logic_. The call has to be made here, while both still exist.
DocumentsPageWidget::~DocumentsPageWidget() { ui::silenceChildren(this); }

// False keeps the user on the page. The focused control goes first, so that its text is in the row
// when store() posts it.
bool DocumentsPageWidget::leave()
{
    if (!ui::Binder::storeFocused())
        return false;
    return ui::runGuarded([this] { logic_->store(); });
}

void DocumentsPageWidget::enter()
{
    ui::runGuarded([this] { logic_->reopen(); });
    EditPath->clear();
    EnableDocumentFields(logic_->hasRows());
}

void DocumentsPageWidget::EnableDocumentFields(bool on)
{
    // enabled_ starts at -1, which equals neither 0 nor 1, so the first call from the constructor
    // takes effect whichever state it asks for.
    if (enabled_ == int(on))
        return;
    enabled_ = int(on);
    GroupInfo->setEnabled(on);
    const QColor colour = on ? palette().color(QPalette::Base) : palette().color(QPalette::Button);
    for (QWidget* w : QList<QWidget*>{DBEditNAME, DBEditDATE_CREATE, EditPath, DBEditWHO_CREATE, ComboVID}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, colour);
        w->setPalette(p);
    }
}

void DocumentsPageWidget::addClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    // On an empty list the group is opened before the row is added. The last call sets the final
    // state, so a failed add closes the group again.
    if (!logic_->hasRows())
        EnableDocumentFields(true);
    ui::runGuarded([this] { logic_->add(); });
    EditPath->clear();
    EnableDocumentFields(logic_->hasRows());
}

void DocumentsPageWidget::chooseFileClicked()
{
    // The focused control is stored before attach() looks at NAME: a name just typed must count as
    // filled, or the file's name would replace it.
    if (!ui::Binder::storeFocused())
        return;
    const QString file = ui::messages().openFile(
        QStringLiteral("Прикрепить документ"), GetSpecialFolder(CSIDL_PERSONAL),
        QStringLiteral("Word Files (*.doc);;Word7 Files (*.docx);;Rar Files (*.rar);;All Files (*)"));
    if (file.isEmpty())
        return;
    ui::runGuarded([&] {
        if (logic_->attach(file))
            EditPath->setText(logic_->attachedPath());
    });
}

void DocumentsPageWidget::openClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    ui::runGuarded([this] { logic_->open(); });
}

void DocumentsPageWidget::deleteClicked()
{
    ui::runGuarded([this] {
        if (logic_->remove())
            EditPath->clear();
    });
    // Outside the guarded call, so it runs after a refusal too; deleting the last row disables the
    // group.
    EnableDocumentFields(logic_->hasRows());
}

void registerDocumentsPage()
{
    setDocumentsPage({[](QWidget* parent) -> QWidget* {
                          if (!DataModule3) // no documents database in this run
                              return new QLabel(QStringLiteral("Прикрепленные документы недоступны"), parent);
                          return new DocumentsPageWidget(parent);
                      },
                      [](QWidget* page) {
                          if (auto* p = qobject_cast<DocumentsPageWidget*>(page))
                              p->enter();
                      },
                      [](QWidget* page) {
                          // The label shown without DataModule3 is not a DocumentsPageWidget, so
                          // the cast gives null and the answer is true: it does not hold the user
                          // back.
                          auto* p = qobject_cast<DocumentsPageWidget*>(page);
                          return !p || p->leave();
                      }});
}

} // namespace objects
