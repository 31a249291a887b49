#pragma once
// How far a case has come, as the card shows it: which document buttons are
// bold and carry their dates, which stage controls are available, which
// page is current, which outcome changes the stage allows and what an
// outcome clears. Plain rules over the stored values of the case.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace adminpractice {

// What the rules read of a case, its companion row and its article.
struct CaseStage {
    QDate opDatV1, opDatV2, opDatV3, opDatV3_1, opDatV4, opDatV5;
    QDate datPrtcl, zapDatV, datReg, mestRDat;
    QString outcome;      // TIP_AD_PR
    int kind = 0;         // TIP_O
    int postKind = 0;     // OB_ADMDELO.POST_TIP (0: none)
    bool companionOpen = true;
    int article = 0;      // AGS_ST.COD
    QString enableProt;   // AGS_ST.ENABLE_PROT
    bool srokZapr = false;// AGS_ST.SROK_ZAPR set
    QString kemRasm;      // AGS_ST.KEM_RASM
    bool hasRepresentation = false;
    bool hasAppeals = false;
};

// A document button's look.
struct ButtonMark {
    QString caption;
    bool bold = false;
};
// The document buttons (by objectName) of a group (1 to 5; 100 for all).
QMap<QString, ButtonMark> buttonMarks(const CaseStage& s, int group = 100);
// The base captions of the document buttons, by objectName.
const QMap<QString, QString>& baseCaptions();

// The availability of the stage controls.
struct StageAvailability {
    bool protocol = false;        // "Составление протокола"
    bool article286 = false;      // "Оформление постановления ст.28.6"
    bool temporaryBan = false;    // "Протокол о временном запрете деятельности"
    bool resolutionGroupEditable = false; // navy and editable; otherwise grey
    bool penaltyButton = false;   // "Постановление о назначении адм. наказания "
    bool terminationButton = false; // "Постановление о прекращении дела "
    bool fineField = false;       // SUMMA and both "Печать ПД"
    bool executionKind = false;   // the execution-kind box and its label
};
StageAvailability availability(const CaseStage& s);
// Decided outside the inspectorate: the article is not heard by it or the
// kind is 10 to 12.
bool heardElsewhere(const CaseStage& s);

// The page of the stage: 0 initiation, 1 hearing, 2 execution; whether the
// execution page shows.
struct StagePage {
    int index = 0;
    bool executionVisible = true;
};
StagePage stagePage(const CaseStage& s);

// Whether the outcome box may change from the stored outcome to text.
bool outcomeChangeAllowed(const CaseStage& s, const QString& text);
inline const QString kOutcomeHint =
    QStringLiteral("Для измения \"Решение по постановлению\" нажмите кнопку соответствующую виду постановления");

// The case fields an outcome chosen in the box clears.
QStringList fieldsClearedByOutcome(const QString& text);

} // namespace adminpractice
