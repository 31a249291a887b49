/*
 * Lets the user look through the articles and put one into a row of the card. An ArticlePick says
 * which articles to list, where to start, and which row and kind of target receive the choice.
 * ArticleRefLogic holds the read-only list and does the writing; the window shows the current
 * article's texts and fines and closes once a choice is accepted. The window runs either modally,
 * through showArticleReference(), or beside its caller, through openArticleReference(). The chosen
 * code is left as a pending edit in the target row, for its owner to post.
 */
#include "adminpractice/articles.h"

#include "adminpractice/admcase.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"

#include <QGridLayout>
#include <QLabel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace adminpractice {

namespace {

// Both an invalid variant, such as an argument given as {}, and a Null count as not set.
bool set(const QVariant& v) { return v.isValid() && !v.isNull(); }
QString num(const QVariant& v) { return v.toString(); }

} // namespace

// Takes lower and upper bounds in pairs. 100 and 300 for FL give "Для физических лиц от 100р. до
// 300р. "; a pair without a lower bound adds nothing, and if no pair adds anything the result is
// "Не установлены". Parts are separated by '\r', which the window turns into line breaks.
QString fineText(const QVariant& flL, const QVariant& flH, const QVariant& dolL, const QVariant& dolH,
                 const QVariant& ulL, const QVariant& ulH, const QVariant& ipL, const QVariant& ipH)
{
    // An upper bound of exactly 2 is not a sum but a mark for a fine of double the unpaid amount,
    // so such a pair gets no "от ... до" line.
    auto marker = [](const QVariant& h) { return set(h) && h.toLongLong() == 2; };
    QString out;
    if (set(flL) && !marker(flH))
        out += QStringLiteral("Для физических лиц от ") + num(flL) + QStringLiteral("р. до ") + num(flH) +
               QStringLiteral("р. \r");
    if (set(dolL) && !marker(dolH))
        out += QStringLiteral("Для должностных лиц от ") + num(dolL) + QStringLiteral("р. до ") + num(dolH) +
               QStringLiteral("р. \r");
    if (set(ulL) && !marker(ulH))
        out += QStringLiteral("Для юридических лиц от ") + num(ulL) + QStringLiteral("р. до ") + num(ulH) +
               QStringLiteral("р. \r");
    if (set(ipL) && !marker(ipH))
        out += QStringLiteral("Для индивид. предпринимателей от ") + num(ipL) + QStringLiteral("р. до ") + num(ipH) +
               QStringLiteral("р. ");
    // This assigns instead of appending: with the mark in flH the lines built for the other groups
    // are dropped. flL 1000 and flH 2 give only the double-fine text ending in 1000.
    if (marker(flH))
        out = QStringLiteral("Двукратном размере суммы неуплаченного административного штрафа, но не менее ") + num(flL);
    if (out.isEmpty())
        out = QStringLiteral("Не установлены");
    return out;
}

// A pick without its own SQL lists the whole table by NUM_PP. The starting article is found by its
// NAME, trimmed; with a blank name no search is made.
ArticleRefLogic::ArticleRefLogic(db::Database& db, db::Transaction& tr, const ArticlePick& pick) : pick_(pick)
{
    articles_ = std::make_unique<db::Dataset>(db, tr, QStringLiteral("PROSM_ST"));
    articles_->setReadOnly(true);
    articles_->setSelectSql(pick.sql.isEmpty() ? QStringLiteral("select * from AGS_ST order by NUM_PP") : pick.sql);
    articles_->open();
    articles_->fetchAll();
    if (!pick.positionName.trimmed().isEmpty())
        articles_->locate(QStringLiteral("NAME"), pick.positionName.trimmed(), db::LocateOptions{true, false});
}

ArticleRefLogic::~ArticleRefLogic() = default;

// With no article current, eight unset values go in, so the text is "Не установлены".
QString ArticleRefLogic::fineText() const
{
    db::Dataset& a = *articles_;
    if (!a.isOpen() || a.isEmpty())
        return adminpractice::fineText({}, {}, {}, {}, {}, {}, {}, {});
    auto v = [&](const char* f) { return a.value(QString::fromLatin1(f)); };
    return adminpractice::fineText(v("FL_L"), v("FL_H"), v("DOL_L"), v("DOL_H"), v("UL_L"), v("UL_H"), v("IP_L"),
                                   v("IP_H"));
}

// Writes the current article's COD into the target row and returns true; false means nothing was
// written and the window should stay open. pick_.row is a plain pointer, so the dataset must
// outlive this object.
bool ArticleRefLogic::choose()
{
    db::Dataset& a = *articles_;
    db::Dataset* row = pick_.row;
    if (!row || !row->isOpen() || row->isEmpty() || a.isEmpty())
        return false;
    // Once a case has NOM1 its article can no longer be changed here; the user is told. The other
    // targets have no such lock.
    if (pick_.target == ArticleTarget::Case && !row->field(QStringLiteral("NOM1")).isNull()) {
        ui::messages().spravka(kArticleLocked);
        return false;
    }
    // The termination article has a column of its own, PREKR_COD_N; the case, ground and appeal
    // rows all use COD_N.
    const QString field =
        pick_.target == ArticleTarget::Termination ? QStringLiteral("PREKR_COD_N") : QStringLiteral("COD_N");
    // A row already being edited keeps its other pending changes. The post is not done here; for
    // an appeal AppealsLogic::close() does it.
    if (!row->editing())
        row->edit();
    row->field(field) = a.value(QStringLiteral("COD"));
    return true;
}

// ---------------------------------------------------------------- the window

TfrmProsm_ST::TfrmProsm_ST(db::Database& db, db::Transaction& tr, const ArticlePick& pick, QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<ArticleRefLogic>(db, tr, pick))
{
    setObjectName(QStringLiteral("frmProsm_ST"));
    setWindowTitle(QStringLiteral("Справочник по статьям КоАП РФ"));
    auto* g = new QGridLayout(this);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::kCompactGrid);
    auto* model = new ui::DatasetModel(&logic_->articles(), DBGrid1);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Статьи КоАП"), 220);
    ui::bindTableView(DBGrid1, model);
    DBGrid1->setFixedWidth(250);
    g->addWidget(DBGrid1, 0, 0, 7, 1);
    // Puts the caption in the given row and the text box in the next, so the calls with 0, 2 and 4
    // fill rows 0 to 5. The fines take row 6, and the grid on the left spans all 7.
    auto memo = [&](const char* name, const QString& caption, int row) {
        g->addWidget(new QLabel(caption, this), row, 1);
        auto* m = new QTextEdit(this);
        m->setObjectName(QString::fromLatin1(name));
        m->setReadOnly(true);
        g->addWidget(m, row + 1, 1);
        return m;
    };
    MemoName2 = memo("MemoName2", QStringLiteral("Название статьи"), 0);
    MemoName3 = memo("MemoName3", QStringLiteral("Событие"), 2);
    MemoText = memo("MemoText", QStringLiteral("Ответственность"), 4);
    MemoName2->setMaximumHeight(60);
    LabelFines = new QLabel(this);
    LabelFines->setObjectName(QStringLiteral("LabelFines"));
    LabelFines->setWordWrap(true);
    auto* fines = new QLabel(QStringLiteral("Штрафы"), this);
    QFont bold = fines->font();
    bold.setBold(true);
    fines->setFont(bold);
    auto* fl = new QVBoxLayout;
    fl->addWidget(fines);
    fl->addWidget(LabelFines);
    g->addLayout(fl, 6, 1);
    g->setColumnStretch(1, 1);
    connect(&logic_->articles(), &db::Dataset::currentChanged, this, [this] { showCurrent(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { ui::runGuarded([&] { chooseClick(); }); });
    // The logic found its starting article before the signal above was connected, so the first
    // display has to be asked for.
    showCurrent();
    resize(820, 560);
}

// logic_ and its dataset are destroyed before the base class deletes the child widgets, so the
// children are silenced while both still exist.
TfrmProsm_ST::~TfrmProsm_ST() { ui::silenceChildren(this); }

void TfrmProsm_ST::showCurrent()
{
    db::Dataset& a = logic_->articles();
    const bool row = a.isOpen() && !a.isEmpty();
    MemoName2->setPlainText(row ? a.value(QStringLiteral("NAME2")).toString() : QString());
    MemoName3->setPlainText(row ? a.value(QStringLiteral("NAME3")).toString() : QString());
    MemoText->setPlainText(row ? a.value(QStringLiteral("TEXT")).toString() : QString());
    LabelFines->setText(logic_->fineText().replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// A refused choice, such as a case that has NOM1, leaves the window open.
void TfrmProsm_ST::chooseClick()
{
    if (logic_->choose())
        accept();
}

// Returns after the window has closed; a choice is by then already in pick.row.
void showArticleReference(const ArticlePick& pick, QWidget* parent)
{
    TfrmProsm_ST w(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, pick, parent);
    ui::messages().exec(&w);
}

// Returns at once. The window deletes itself when closed, also through accept(), so a caller that
// keeps the pointer needs a QPointer, as TADMGALOB_FORM does.
TfrmProsm_ST* openArticleReference(const ArticlePick& pick, QWidget* parent)
{
    auto* w = new TfrmProsm_ST(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, pick, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::WindowStaysOnTopHint);
    w->show();
    return w;
}

// Goes together with the column chosen in ArticleRefLogic::choose(): a new target needs a row here
// and the right column there. A null result makes choose() return false.
db::Dataset* articleTargetRow(AdmCaseLogic& card, ArticleTarget target)
{
    switch (target) {
    case ArticleTarget::Case:
        return &card.cases();
    case ArticleTarget::Ground:
        return &card.grounds();
    case ArticleTarget::Termination:
        return &card.companion();
    case ArticleTarget::Appeal:
        return &card.appeals();
    }
    return nullptr;
}

} // namespace adminpractice
