#pragma once
// How every window opener shows its window. A window of another subsystem
// is opened through the main window's registry (openWindow) with an
// OpenContext; its opener creates the window, which selects the rows of its
// shared dataset for the opening context, and then hands the window to
// finishWindowLaunch, which applies what the caller asked for in the
// context's options and shows the window modally (ui::messages().exec).
//
// Option keys of the OpenContext (all optional):
//   "lastRow"   (bool)  with rows, the last one is made current (the data
//                       module's required-field check detached meanwhile);
//   "empty"     (text)  what happens when the window's dataset has no rows:
//       "show"       (default) the window is shown all the same;
//       "refuse"     the information box "emptyText", not shown;
//       "refuseActs" the box "emptyText" (caption "Внимание", information icon), not shown;
//       "ask"        AskNewChildRecord("emptyText"): refused for users who may
//                    not create records, else the question "... Ввести НОВУЮ
//                    ЗАПИСЬ ?";
//       "askShared"  AskNewRecord("emptyText") ("... Ввести новую запись?");
//                    after either question Yes appends a first record and
//                    shows the window, No closes it unshown;
//       "new"        a first record is appended at once and the window shown;
//       "close"      not shown, nothing said;
//   "emptyText" (text)  the text of the rules above;
//   "dataset"   (text)  the shared dataset the window's creation fills;
//   "objectCard" (bool), "page" (int), "newRecord" (bool): set by the object
//                       card (its lower page; a first water-supply row was
//                       appended before the window opened).
#include "shell/mainlogic.h"

#include <QString>
#include <functional>

class QDialog;
namespace db {
class Dataset;
}

namespace launch_option {
inline const QString kLastRow = QStringLiteral("lastRow");
inline const QString kEmpty = QStringLiteral("empty");
inline const QString kEmptyText = QStringLiteral("emptyText");
inline const QString kDataset = QStringLiteral("dataset");
inline const QString kObjectCard = QStringLiteral("objectCard");
inline const QString kPage = QStringLiteral("page");
inline const QString kNewRecord = QStringLiteral("newRecord");
} // namespace launch_option

// The values of the option "empty".
namespace empty_rule {
inline const QString kShow = QStringLiteral("show");
inline const QString kRefuse = QStringLiteral("refuse");
inline const QString kRefuseActs = QStringLiteral("refuseActs");
inline const QString kAsk = QStringLiteral("ask");
inline const QString kAskShared = QStringLiteral("askShared");
inline const QString kNew = QStringLiteral("new");
inline const QString kClose = QStringLiteral("close");
} // namespace empty_rule

// The question before a first record of an object is made: text +
// " У вас недостаточно прав для создания новой записи." for a user limited to
// the land-control card, the portable database's refusal (tip_bd 99), else
// the question text + "\r" + "Ввести НОВУЮ ЗАПИСЬ ?". True on Yes.
bool AskNewChildRecord(const QString& text);

// The opener's part after the window's creation: with rows in ds the last
// one is made current when the context asks for it and the window is shown;
// without rows (or without ds) the context's rule applies. newRecord appends
// the first record; refusedNewRecord, when given, tells afterwards whether
// the window refused it (it is then not shown). Returns whether the window
// was shown.
bool finishWindowLaunch(const OpenContext& ctx, QDialog* window, db::Dataset* ds = nullptr,
                        const std::function<void()>& newRecord = {},
                        const std::function<bool()>& refusedNewRecord = {});
