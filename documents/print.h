#pragma once
// The print path of the record forms: the form names its blank (a kind such
// as "act_go", or a fixed blank code) and the data source of the record being
// printed; the path lets the user choose the blank in the chooser when asked
// to (tag 1) or takes the newest blank of the kind, writes it to the
// documents folder and has it filled.
//
// The filling itself is installed as a hook (setFillHook) by the filler. While
// none is installed the written blank is opened unfilled, with a message.
#include "platform/db/dataset.h"

#include <QString>
#include <functional>
#include <optional>

namespace documents {

// Fills the blank file already written: file, whether the form's progress
// gauge is shown, the gauge's name, the data source of the record, the blank's
// base kind ("act", "predp", "rasp", "forma13", ...), the printing form's name.
// Returns whether the document was filled (the filler reports its own failures).
using FillHook = std::function<bool(const QString& file, bool showProgress, const QString& gaugeName,
                                    db::DataSource* source, const QString& blankKind, const QString& formName)>;
// Installs the filler (an empty hook removes it); returns the previous one.
FillHook setFillHook(FillHook hook);
bool hasFillHook();

// What a form prints.
struct PrintJob {
    QString formName;  // objectName of the printing form ("ACT_FORM")
    QString blankKind; // TYPE_DOC of the blank ("act_go"); empty when it cannot be determined
    int blankCode = 0; // a fixed blank (by UNI) instead of a kind, when not 0
    QString baseKind;  // the kind the filler receives ("act")
    db::DataSource* source = nullptr;
    QString gaugeName; // the form's progress gauge ("Gauge1"); empty: no progress shown
};

// The jobs of the record forms, by the form's name (upper case, containing):
// "ACT_FORM" (OB_ACT), "PREDP_FORM" (OB_PREDP), "PR_OB_FORM" (PROV_OBS) with
// the kind by the record's supervision type, and "KOD_FORM" (OBJ, "forma13").
// Nothing for any other form.
std::optional<PrintJob> recordFormJob(const QString& formName);

enum class PrintResult {
    Filled,         // written and handed to the filler
    OpenedUnfilled, // written and opened without filling (no filler installed)
    NotPrinted,     // stopped: message shown, chooser left, blank missing or file open elsewhere
};

// Prints the job. tag 1 lets the user choose the blank in the chooser first;
// any other tag takes the newest blank of the kind for the identified user
// (or the blank of the code). Global.blanc_type_doc holds the kind (or code)
// afterwards. Database errors raise.
PrintResult Print(int tag, const PrintJob& job);
// The record forms' entry: the job of the form of that name. An
// administrative-case form, or a form the path does not know, is told so.
PrintResult Print(int tag, const QString& formName);
// The same for the active window (the shared popup menu's "Выбрать бланк для печати").
PrintResult Print(int tag);

// The steps every printing road shares:
// the blank chooser in its minimal mode; true when the user chose a blank
// (the blank list then stands on it);
bool ChooseBlank();
// the blank of the mode (a TDataModule3::BlancMode) written to the documents
// folder: its path, or empty when it was stopped (no blank, or the file open
// elsewhere: "Закройте файл ... и повторите попытку");
QString WriteBlank(int mode);
// the blank already written to path handed to the filler (or, without one,
// opened unfilled with a message).
PrintResult FillWrittenBlank(const QString& path, const QString& gaugeName, db::DataSource* source,
                             const QString& kind, const QString& formName);

} // namespace documents
