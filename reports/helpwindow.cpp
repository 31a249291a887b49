/*
 * Builds the help dialog and copies into its controls what logic_ holds for one topic. The
 * constructor creates the controls and ends with FormShow, which has logic_ load the topic and
 * then fills the caption, the two memos, the table and the two position fields. From then on a
 * change of the table's current row goes through StringGrid1SelectCell to logic_, and showPosition
 * brings the chosen name and text back to the screen. Table rows count from 0, while rows of
 * logic_ count from 1 with row 0 as the heading, so each crossing between the two shifts by one.
 * Closing runs through done, which empties the lists of logic_ once.
 */
#include "reports/helpwindow.h"

#include "platform/ui/messages.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextDocument>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QColor kNavy(0, 0, 128);

// The weight and the title colour go through a style sheet; without navy the title keeps the
// window text colour of the current palette.
QGroupBox* frame(const QString& name, const QString& title, bool bold, bool navy, QWidget* parent)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    QString style = QStringLiteral("QGroupBox { font-weight: %1; } QGroupBox::title { color: %2; }")
                        .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                             navy ? kNavy.name() : QStringLiteral("palette(window-text)"));
    g->setStyleSheet(style);
    return g;
}

// A read-only memo without a frame on the menu bar's colour.
QPlainTextEdit* memo(const QString& name, bool bold, QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setFrameShape(QFrame::NoFrame);
    // With wrapping and both scroll bars off, a line wider than the memo is cut at its edge, so
    // the texts shown here have to be short.
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->document()->setDocumentMargin(1);
    QPalette p = m->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    p.setColor(QPalette::Text, kNavy);
    m->setPalette(p);
    QFont f = m->font();
    f.setBold(bold);
    m->setFont(f);
    return m;
}

} // namespace

// The controls belong to their Qt parents and go with the dialog, so the member pointers are never
// deleted by hand. FormShow has to stay last, since it writes to nearly all of them.
THelp_form::THelp_form(int topic, QWidget* parent) : QDialog(parent), topic_(topic)
{
    setObjectName(QStringLiteral("Help_form"));
    setWindowTitle(QStringLiteral("Информационное окно"));
    resize(1046, 578);

    auto* root = new QVBoxLayout(this);

    GroupBoxInfo = frame(QStringLiteral("GroupBoxInfo"), QStringLiteral("Общая информация"), true, true, this);
    GroupBoxInfo->setFixedHeight(77);
    auto* info = new QVBoxLayout(GroupBoxInfo);
    info->setContentsMargins(6, 2, 6, 2);
    info->setSpacing(0);
    MemoHeader = memo(QStringLiteral("MemoHeader"), true, GroupBoxInfo);
    // memo() has already set the bold font, so the metrics measure the face that is drawn. A font
    // 16 pixels high gives a field of 20, which leaves room for the document margin of 1 above and
    // below the line.
    MemoHeader->setFixedHeight(MemoHeader->fontMetrics().height() + 4);
    MemoInfo = memo(QStringLiteral("MemoInfo"), false, GroupBoxInfo);
    info->addWidget(MemoHeader);
    info->addWidget(MemoInfo);
    root->addWidget(GroupBoxInfo);

    GroupBoxPlan = frame(QStringLiteral("GroupBoxPlan"), QStringLiteral("План подсчета"), true, false, this);
    auto* plan = new QHBoxLayout(GroupBoxPlan);
    Splitter1 = new QSplitter(Qt::Horizontal, GroupBoxPlan);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);

    StringGrid1 = new QTableWidget(Splitter1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(1);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Столбцы")});
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnWidth(0, 283);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setWordWrap(false);

    auto* right = new QWidget(Splitter1);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    GroupBoxName = frame(QStringLiteral("GroupBoxName"), QStringLiteral("Полное наименование столбца"), true, true, right);
    GroupBoxName->setFixedHeight(105);
    auto* nameLayout = new QVBoxLayout(GroupBoxName);
    JvEdit1 = new QLineEdit(GroupBoxName);
    JvEdit1->setObjectName(QStringLiteral("JvEdit1"));
    JvEdit1->setReadOnly(true);
    nameLayout->addWidget(JvEdit1);
    nameLayout->addStretch();
    GroupBoxText = frame(QStringLiteral("GroupBoxText"), QStringLiteral("Полное наименование столбца"), false, false, right);
    auto* textLayout = new QVBoxLayout(GroupBoxText);
    JvRichEdit1 = new QTextEdit(GroupBoxText);
    JvRichEdit1->setObjectName(QStringLiteral("JvRichEdit1"));
    JvRichEdit1->setReadOnly(true);
    JvRichEdit1->setAcceptRichText(false);
    QPalette p = JvRichEdit1->palette();
    p.setColor(QPalette::Text, kNavy);
    JvRichEdit1->setPalette(p);
    textLayout->addWidget(JvRichEdit1);
    rightLayout->addWidget(GroupBoxName);
    rightLayout->addWidget(GroupBoxText, 1);

    // Both widgets already have the splitter as parent; adding them in this order fixes the grid
    // on the left and the fields on the right.
    Splitter1->addWidget(StringGrid1);
    Splitter1->addWidget(right);
    // The starting widths are 295 and 751, shared out in proportion if the real width differs. The
    // stretch factor then hands extra width to the right side when the window grows.
    Splitter1->setSizes({295, 1046 - 295});
    Splitter1->setStretchFactor(1, 1);
    plan->addWidget(Splitter1);
    root->addWidget(GroupBoxPlan, 1);

    // The signal gives a row from 0, or -1 when no cell is current. Adding one turns -1 into 0,
    // the heading row, which logic_ refuses.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { StringGrid1SelectCell(row + 1); });
    // Esc closes the window from any of its fields.
    for (QWidget* w : {static_cast<QWidget*>(StringGrid1), static_cast<QWidget*>(JvEdit1),
                       static_cast<QWidget*>(JvRichEdit1), static_cast<QWidget*>(MemoHeader),
                       static_cast<QWidget*>(MemoInfo)})
        w->installEventFilter(this);
    // Filled at once, so that the window reads the same before it is shown.
    FormShow();
}

// The grid takes the focus on the first showing only; later showings leave it where it is.
void THelp_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        StringGrid1->setFocus();
    }
}

// Can be called again to refill the window. logic_ must load the topic first, because everything
// below reads from it. The table's signals are blocked while it is rebuilt, so no half-filled
// state reaches StringGrid1SelectCell.
void THelp_form::FormShow()
{
    logic_.FormShow(topic_);
    setWindowTitle(logic_.caption());
    MemoHeader->setPlainText(logic_.headerLine());
    MemoInfo->setPlainText(logic_.infoLines().join(QLatin1Char('\n')));
    // The grid: the fixed row is the header, one row per position.
    const QSignalBlocker block(StringGrid1);
    // gridRowCount includes the heading: 12 positions give 13 and n = 12, while an unknown topic
    // gives 1 and n = 0.
    const int n = logic_.gridRowCount() - 1;
    StringGrid1->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        auto* item = new QTableWidgetItem(logic_.gridCell(r + 1));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The table takes ownership of the item and deletes the one that stood there before.
        StringGrid1->setItem(r, 0, item);
    }
    if (n > 0)
        StringGrid1->setCurrentCell(0, 0);
    // Called directly because the blocked signals did not announce the new current cell. logic_
    // has already chosen its row 1, the table's row 0; with an empty plan this clears both fields.
    showPosition();
    StringGrid1->setFocus();
}

// A refused row leaves the fields showing the previous position.
void THelp_form::StringGrid1SelectCell(int row)
{
    if (logic_.StringGrid1SelectCell(row))
        showPosition();
}

void THelp_form::showPosition()
{
    JvEdit1->setText(logic_.nameField());
    // setText leaves the cursor at the end, which would scroll a long name out of view; moving it
    // to 0 shows the beginning.
    JvEdit1->setCursorPosition(0);
    // Carriage returns of the text are its line breaks.
    QString text = logic_.textField();
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    JvRichEdit1->setPlainText(text);
}

// Closing a visible dialog makes Qt reject it, so Esc and the title bar's close button both arrive
// at done.
void THelp_form::FormKeyPress(int key)
{
    if (key == Qt::Key_Escape)
        close();
}

void THelp_form::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        FormKeyPress(e->key());
        return;
    }
    QDialog::keyPressEvent(e);
}

// The cast is reached only after the event type is checked. Returning true keeps the key from the
// field and from keyPressEvent, so one press closes the window once.
bool THelp_form::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        FormKeyPress(Qt::Key_Escape);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void THelp_form::FormClose() { logic_.FormClose(); }

// Accepting, rejecting and closing the visible dialog meet here. closed_ keeps FormClose to a
// single run even if done is called again.
void THelp_form::done(int result)
{
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void registerHelpWindow()
{
    registerWindowOpener(QStringLiteral("THelp_form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // The window lives on the stack and is destroyed as soon as finishWindowLaunch
            // returns, so nothing may keep a pointer to it.
            THelp_form f(ctx.formTag, QApplication::activeWindow());
            finishWindowLaunch(ctx, &f);
        });
    });
}
