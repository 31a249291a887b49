#pragma once
// The documents data module: the blanks table BLANC of the documents
// database and the files attached to objects and organisations (DOCUMENT),
// read in the main data module's documents transactions.
//
// Every printing road obtains its blank here: the caller puts the blank kind
// (or a blank code as decimal text) into Global.blanc_type_doc, calls
// DATASET_BLANC_REOPEN, which selects the blank row and gives the file name,
// and then writes the blank out with writeCurrentBlank (which refuses a file
// that is open elsewhere) and hands the file on.
//
// Blank levels: ID_RAION 0 is a system blank, any other code a department's
// blank; an empty FAM makes it a common blank, an inspector's short name
// ("FAM N.O.", the identified user's Global.who_rab) a personal one.
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class TDataModule1;

namespace documents {

// The blank kinds (TYPE_DOC) with the captions under which the designer shows
// them, in the designer's order.
struct BlankKind {
    QString code;
    QString caption;
};
const std::vector<BlankKind>& blankKinds();
// The caption of a kind; empty for an unknown kind.
QString blankKindCaption(const QString& code);
// "act" / "act_go" / "act_chs" for supervision types 1 / 2 / 3; empty for any other type.
QString kindForSupervision(const QString& baseKind, int typNadzor);

// Fixed blank codes.
constexpr int kTokenListCode = 51;      // the token-list document ("Файл замен")
constexpr int kMarkerRowCode = 100500;  // the catalogue-update marker row, no blank
// The largest blank file the designer loads.
constexpr qint64 kMaxBlankFileSize = 1048576;

// The user's personal documents folder (created when missing).
QString personalDocumentsFolder();
// The documents folder of the printing roads: Global.Path_save_doc (a stored
// path is mapped under the data root), or the personal documents folder when
// that is empty. Created when missing.
QString documentsFolder();
// The extensions a blank's file may have.
const QStringList& blankExtensions();
// (NAME or "1") + (RAS or ".doc"), reduced to a plain file name: a NAME of
// nothing usable gives "1", a RAS not among blankExtensions gives ".doc".
QString workFileName(const QString& name, const QString& ras);
// The file of that name in folder; never outside it.
QString workFilePath(const QString& folder, const QString& name, const QString& ras);
// Why a blank's NAME or RAS cannot be taken as they are (a name that is not a
// plain file name, an extension not among blankExtensions); empty when they can.
QString unfitBlankName(const QString& name, const QString& ras);
// "Закройте файл " + path + " и повторите попытку".
QString lockedFileMessage(const QString& path);

// Whether a file is open elsewhere (a path whose file does not exist gets an
// empty file and is not locked).
bool fileLocked(const QString& path);
// Opens a file with the desktop's program for it.
bool openWithDesktop(const QString& path);

// Blanks stored in the old binary formats (.doc, .rtf, .xls): the document
// layer fills only .docx / .xlsx.
bool isLegacyExtension(const QString& ras);
// The extension a legacy blank becomes: ".xlsx" for ".xls", ".docx" otherwise.
QString modernExtension(const QString& ras);

} // namespace documents

class TDataModule3 : public QObject {
    Q_OBJECT
public:
    // The connections and transactions are DataModule1's (IBDatabase_blanc,
    // IBTransaction3 reading, IBTransaction4 short writes, IBTransaction5 updates).
    explicit TDataModule3(TDataModule1& dm1, QObject* parent = nullptr);
    ~TDataModule3() override;

    // The blank list of the designer and the selected blank of every print.
    // Calculated field FromOND ("От кого"). Update object IBU_BLANC, keyed by
    // (ID_RAION, UNI), committed at once.
    db::Dataset IBDataSet_Blanc;
    db::DataSource DS_blanc;
    // Next blank number.
    db::Statement IBSQL_DB2;
    // One-off reads by code (the token list, tool files).
    db::Dataset IBQuery1_DB2;
    // Files attached to an object (P1 department, p2 INN, p3 OBJCT_COD).
    db::Dataset DB2_Document;
    db::DataSource DS_DB2_Document;

    enum BlancMode { ModeChosen = 0, ModeByKind = 1, ModeByCode = 2 };

    // Selects the blank and returns in path the file name under which the
    // caller writes it:
    //  mode 1: the newest blank (by DAT, then UNI) of the kind in
    //          Global.blanc_type_doc among the identified user's personal
    //          blanks and the common blanks of his department and of the system;
    //  mode 2: the blank whose UNI is the code in Global.blanc_type_doc;
    //  other:  the current row (chosen by the user in the chooser).
    // No blank: "Необходимый бланк в базе не найден!" and db::Abort.
    // A blank stored in an old format is converted once to .docx/.xlsx (and
    // stored so); without a converter the user is told which blank it is and
    // db::Abort ends the operation.
    void DATASET_BLANC_REOPEN(QString& path, int mode);
    QString DATASET_BLANC_REOPEN(int mode)
    {
        QString p;
        DATASET_BLANC_REOPEN(p, mode);
        return p;
    }

    // Writes DOC of the current blank to path, overwriting. When the file is
    // open elsewhere: "Закройте файл ... и повторите попытку" and false.
    bool writeCurrentBlank(const QString& path);

    // The next value of GENERATOR_BLANC (committed at once).
    int nextBlancUni();

    // "Системный" for department 0, else DISP_RAION.NAME of the department.
    QString fromOnd(int idRaion);

    // The designer window installs these while it exists: the scroll guard
    // acts only while active() says the window is up, and clears the window's
    // file field when a move proceeds.
    std::function<bool()> designerActive;
    std::function<void()> designerClearFileField;
    // Detaches / re-attaches the scroll guard (the designer's delete).
    void setScrollGuard(bool on);

    // Converters of old formats: (source file, target extension with its dot)
    // -> the converted file, empty on failure with *error set. The default
    // uses the document layer's converter.
    using LegacyConverter = std::function<QString(const QString& file, const QString& targetExt, QString* error)>;
    static void setLegacyConverter(LegacyConverter c);

private:
    void beforeEditBlanc(db::Dataset& d);
    void beforeDeleteBlanc(db::Dataset& d);
    void beforeScrollBlanc(db::Dataset& d);
    void calcBlanc(db::Dataset& d);
    void convertLegacyBlank();

    TDataModule1& dm1_;
    db::Statement raionName_;
    std::vector<std::pair<int, QString>> raionCache_;
};

// The one documents data module of a run.
extern TDataModule3* DataModule3;
