#pragma once
// The grounds of a case ("Возбуждение ДАП", TfrmPovod, and the ground card
// TfrmPostPovod) without a screen. A ground (OB_POVOD) is what a case is
// initiated on: its source (TYP_POVOD 1-7), the decision taken on it
// (RESHEN: 1 initiate, 2 transfer to another body, 3 refuse) and, once a
// case was initiated on it, the case's UNI. The windows work on the case
// card's grounds dataset.
#include "adminpractice/admcase.h"
#include "platform/db/dataset.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace adminpractice {

inline const QString kGroundIncomplete = QStringLiteral("Вы не достаточно ввели данных.\rВыйти без сохранения?");
inline const QString kGroundDelete = QStringLiteral("Вы действительно хотите удалить запись?");
inline const QString kGroundNotEnough = QStringLiteral("Вы ввели не достаточно данных");
inline const QString kNothingToView = QStringLiteral("Нет данных для просмотра");

struct GroundSource {
    int code;
    QString button, group, gridText, phrase, hint;
};
// The seven sources in the order of their codes.
const QList<GroundSource>& groundSources();
const GroundSource* groundSource(int code);
// Decisions 1-3: the button's caption, the grid's text, the caption phrase.
QString decisionButton(int decision);
QString decisionGridText(int decision);
QString decisionPhrase(int decision);
// Whether a source allows a decision (no refusal for sources 1, 2, 3, 7).
bool decisionAllowed(int source, int decision);

// The ground card: one ground, its required fields, deletion and printing.
class GroundCardLogic {
public:
    // source: the card's Tag; decision: its print button's Tag.
    GroundCardLogic(AdmCaseLogic& card, int source, int decision);
    ~GroundCardLogic();
    db::Dataset& grounds() const { return card_.grounds(); }
    // The articles the lookup offers for the decision (a private list).
    db::Dataset& articles() const { return *articles_; }
    int source() const { return source_; }
    int decision() const { return decision_; }
    // The articles' statement for a decision: the inspectorate's own for 1
    // (of the supervision type), the other bodies' for 2 and 3.
    static QString articlesSql(int decision, int typNadzor, bool currentOnly);

    // Appends the ground (key from the generator) and stores it.
    void NEW_ZAP(const QDateTime& now = QDateTime::currentDateTime());
    // Whether the three required fields are set; sets the complete flag.
    bool DATA_FULL();
    bool complete() const { return complete_; }
    void setComplete(bool c) { complete_ = c; }
    // Closing: false keeps the card open. An incomplete ground is discarded
    // after the question (Yes), a complete one stored.
    bool mayClose();
    // "Удалить": after the question the ground deleted. Whether the card closes.
    bool deleteGround();
    bool deleted() const { return deleted_; }
    // "Печать": the transfer or refusal document of the ground.
    void print(bool chooseBlank);
    // The blank kind of a decision ("prot_pered_pod", "dap_otkaz"; empty for 1).
    static QString blankKind(int decision);
    db::DataSource& source() { return *dsSource_; }

private:
    AdmCaseLogic& card_;
    int source_, decision_;
    bool complete_ = false;
    bool deleted_ = false;
    std::unique_ptr<db::Dataset> articles_;
    std::unique_ptr<db::DataSource> dsSource_;
};

// The grounds window.
class GroundsLogic {
public:
    explicit GroundsLogic(AdmCaseLogic& card);
    AdmCaseLogic& card() const { return card_; }
    db::Dataset& grounds() const { return card_.grounds(); }

    // Opening: the card's Tag 2; the grounds of the current user for the
    // case, the inspection or the object (none without any of them), the last current.
    void open();
    // The source chosen (the window's Tag).
    int source = 0;
    // A decision pressed: the ground card is run by showCard (it returns
    // when the card closed). Returns whether the grounds window closes.
    bool decide(int decision, const std::function<void(GroundCardLogic&)>& showCard);
    // A ground opened from the list. False (with the message) without rows.
    bool openExisting(const std::function<void(GroundCardLogic&)>& showCard);
    // The card's new case decision after the window closed.
    GroundDecision result() const;
    // The ground card's caption for a decision and source.
    static QString cardCaption(int decision, int source, bool existing);

private:
    AdmCaseLogic& card_;
    int lastDecision_ = 0;
};

} // namespace adminpractice
