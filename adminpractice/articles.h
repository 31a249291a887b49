#pragma once
// "Справочник по статьям КоАП РФ" (TfrmProsm_ST): the articles of the code
// with their wording and fine ranges; a double click picks the article for
// the record the opener bound when it opened the reference.
//
// Through the main window's registry: openWindow("TfrmProsm_ST") with
// options "target" (60 the case's article, 61 the ground's, 62 the
// termination article of the resolution, 63 the appeal's decision) and,
// optionally, "sql" (the articles' statement) and "position" (the shown
// name of the current choice); the target row is the open case card's.
#include "platform/db/dataset.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QTableView;
class QTextEdit;

namespace adminpractice {

class AdmCaseLogic;

inline const QString kArticleLocked = QStringLiteral("Нельзя сменить статью т.к. постановление уже вынесено!");

enum class ArticleTarget { Case = 60, Ground = 61, Termination = 62, Appeal = 63 };

struct ArticlePick {
    ArticleTarget target = ArticleTarget::Case;
    db::Dataset* row = nullptr; // the record that gets the article
    QString sql;                // empty: every article, ordered by NUM_PP
    QString positionName;       // the article to stand on (case-insensitive NAME)
};

// The fine text of an article's bounds (columns FL_L ... IP_H as read).
QString fineText(const QVariant& flL, const QVariant& flH, const QVariant& dolL, const QVariant& dolH,
                 const QVariant& ulL, const QVariant& ulH, const QVariant& ipL, const QVariant& ipH);

class ArticleRefLogic {
public:
    ArticleRefLogic(db::Database& db, db::Transaction& tr, const ArticlePick& pick);
    ~ArticleRefLogic();
    db::Dataset& articles() const { return *articles_; }
    const ArticlePick& pick() const { return pick_; }
    // The fine text of the current article.
    QString fineText() const;
    // The double click: the current article written into the bound record.
    // False (with the message) when the case already has a resolution number.
    bool choose();

private:
    ArticlePick pick_;
    std::unique_ptr<db::Dataset> articles_;
};

class TfrmProsm_ST : public QDialog {
    Q_OBJECT
public:
    TfrmProsm_ST(db::Database& db, db::Transaction& tr, const ArticlePick& pick, QWidget* parent = nullptr);
    ~TfrmProsm_ST() override;
    ArticleRefLogic& logic() { return *logic_; }
    void chooseClick();

    QTableView* DBGrid1 = nullptr;
    QLabel* LabelFines = nullptr;
    QTextEdit* MemoName2 = nullptr;
    QTextEdit* MemoName3 = nullptr;
    QTextEdit* MemoText = nullptr;

private:
    void showCurrent();
    std::unique_ptr<ArticleRefLogic> logic_;
};

// Shows the reference modally over the main database.
void showArticleReference(const ArticlePick& pick, QWidget* parent);
// The reference bound to the pick, not modal, closed with parent.
TfrmProsm_ST* openArticleReference(const ArticlePick& pick, QWidget* parent);
// The row of a target on the open card (null without a card).
db::Dataset* articleTargetRow(AdmCaseLogic& card, ArticleTarget target);

} // namespace adminpractice
