#pragma once
// The resolution of a case ("Постановление", Tpostan_form) and the joining
// of other unconsidered cases into it (TfrmDAP), without a screen.
//
// The resolution's number, dates, decision and fine are columns of the case
// row (OB_ADMPR); its kind, texts and termination article of the companion
// row (OB_ADMDELO). Kinds (the window's Tag): 1 imposing a penalty, 2
// terminating the case, 3 under article 28.6 (handled like 1). A case joined
// into the resolution of case X has NUM_UNI = X's UNI and the decision
// "В другом ДАП"; the main case's own NUM_UNI is its UNI.
#include "platform/db/dataset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class TDataModule1;

namespace adminpractice {

class AdmCaseLogic;

inline const QString kFineMissing = QStringLiteral("Введите сумму штрафа");
inline const QString kResolutionShared =
    QStringLiteral("Данное постановление НЕЛЬЗЯ удалить, т.к.\rв нем включенно(ы) др. протоколы!");

// The name of a resolution kind in the card's refusal.
QString resolutionName(int postKind);
// The articles a termination decision allows (empty for any other text).
QList<int> terminationArticles(const QString& decision);

class ResolutionLogic {
public:
    ResolutionLogic(AdmCaseLogic& card, int tag);
    ~ResolutionLogic();
    int tag() const { return tag_; }
    db::Dataset& cases() const;
    db::Dataset& companion() const;
    db::Dataset& covered() const { return *covered_; } // IBQ_DAP: the cases the resolution covers

    // The card's preparation before the window: false (with the message) when
    // the case already holds a resolution of another kind. Otherwise the
    // resolution date (today), the document kind (14) and the number, stored
    // together: a refused draw (db::Error) leaves the case as it was.
    static bool prepare(AdmCaseLogic& card, int tag);
    // Opening: the termination panel for the stored decision, POST_TIP := Tag,
    // the covered cases.
    void show();
    // Whether "Добавить" / "Удалить" of the covered cases are enabled.
    bool joiningEnabled() const;
    // The termination panel for a decision: whether it shows; the stored
    // termination article is set to the first allowed one when it does not fit.
    bool terminationPanel(const QString& decision);
    // The decision lists: a decision chosen is stored, applies the
    // termination panel and clears a fine's sum that it does not carry.
    void decisionChosen(const QString& decision);
    // Leaving the number: a typed number goes through the free-number check.
    void numberLeft(const QString& text, bool typed);
    // Leaving the fine: its article's bounds. Whether the fine gets the focus back.
    bool fineLeft();
    // "Удалить постановление". True when the window closes. Refused, before
    // the question and again with the case locked after it, while another
    // case is joined into the resolution.
    bool deleteResolution();
    // Closing: a fine decision without a fine keeps the window open; a sum
    // left with a decision that is no fine is not stored.
    bool mayClose();
    // Reopens the covered cases.
    void reopenCovered();

private:
    AdmCaseLogic& card_;
    int tag_;
    std::unique_ptr<db::Dataset> covered_;
};

// TfrmDAP: attaching (Tag 1) or detaching (Tag 2) cases of the resolution of
// the current case.
class JoinCasesLogic {
public:
    enum Filter { ByObject = 1, ByOrganisation = 2, NotHeard = 3 };
    struct Item {
        QString text;
        int raion = 0;
        int uni = 0;
        bool checked = false;
    };

    JoinCasesLogic(TDataModule1& dm, db::Dataset& cases, int tag);
    int tag() const { return tag_; }
    QString caption() const { return tag_ == 1 ? QStringLiteral("Добавить") : QStringLiteral("Удалить"); }
    // The opener's list: the unconsidered cases of the object and year (Tag 1),
    // the cases joined into this resolution (Tag 2).
    void fillInitial();
    // The filter panel: the list by a filter and the year's text (a text that
    // is no number means the case's year). "по ЮЛ/ИП" keeps to the case's
    // department and lists nothing when the object has no row or no INN.
    void fill(Filter filter, const QString& yearText);
    QList<Item>& items() { return items_; }
    int year() const { return year_; }
    // "Принять": the checked cases attached or detached in one transaction.
    // False when nothing was run (nothing checked, no resolution number), the
    // case of the resolution or the resolution is no longer stored (attaching
    // locks the case; told), or the statement failed (its message shown).
    bool accept();

private:
    void select(const QString& condition, const QVariantMap& params, bool padded);

    TDataModule1& dm_;
    int tag_;
    int raion_ = 0;
    QVariant uni_, nom1_, datPost_, datVrPost_;
    QString codIdent_;
    int nomGod_ = 0;
    int year_ = 0;
    QList<Item> items_;
};

// The card's resolution buttons: prepares the case, shows the resolution
// window and re-reads the case. False when nothing opened.
bool openResolution(AdmCaseLogic& card, int tag);

} // namespace adminpractice
