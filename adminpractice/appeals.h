#pragma once
// The appeals against a case's resolution ("Обжалование(протест
// прокурора)", TADMGALOB_FORM) without a screen. The appeals (OB_ADMGALOB)
// are the case card's dataset, kept on the current case; the decision on an
// appeal is one of the articles 34 to 38.
#include "platform/db/dataset.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace adminpractice {

class AdmCaseLogic;

inline const QString kDeleteAppeal = QStringLiteral("Вы действительно хотите удалить жалобу?");
inline const QString kNoAppeals = QStringLiteral("Данных по жалобам нет");

using CodeTexts = QList<QPair<int, QString>>;
const CodeTexts& appealKinds();   // VID_GALOB
const CodeTexts& appellants();    // WHO_GAL
const CodeTexts& appealHeardBy(); // WHERE_GAL
const CodeTexts& appealPassedTo(); // WHERE_PERED

// new_zap_galob: an appeal of the kind appended to the card's current case and stored.
void new_zap_galob(AdmCaseLogic& card, int kind, const QDateTime& now = QDateTime::currentDateTime());

class AppealsLogic {
public:
    explicit AppealsLogic(AdmCaseLogic& card);
    ~AppealsLogic();
    AdmCaseLogic& card() const { return card_; }
    db::Dataset& appeals() const;
    // The five decisions the lookup offers (a private list).
    db::Dataset& decisions() const { return *decisions_; }

    // The card's button: with appeals the last one current; without, the
    // question and a first appeal of kind 1. Whether the form is to show.
    static bool prepare(AdmCaseLogic& card);
    // "Создать": kind 2 when appeals exist, else 1.
    void create();
    // "Удалить": after the question the current appeal deleted. Returns
    // whether the form closes (none remain).
    bool deleteAppeal();
    // Closing: the current appeal's required fields (raises), pending edit stored.
    void close();

private:
    AdmCaseLogic& card_;
    std::unique_ptr<db::Dataset> decisions_;
};

} // namespace adminpractice
