#pragma once
// What the window of the portable copy ("ВОРСЕЛ") does, without a screen:
// which tabs it shows, the defaults of its two fields, the build of the
// portable copy off the screen's thread, the refresh, and the list and
// transfer of documents over the window's own connection to the main database.
#include "service/portable.h"
#include "service/portablerefresh.h"
#include "service/portabletransfer.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class TDataModule1;

namespace portable {

// The instruction text of the build and refresh tabs.
QString instructionText();
// A Yes/No question whose default answer is No.
bool askNoByDefault(const QString& text);
// The default of "Папка с временными файлами": "C:\Gpn\temp" as mapped here.
QString defaultTempFolder();

class MobileInspLogic : public QObject {
    Q_OBJECT
public:
    explicit MobileInspLogic(TDataModule1& dm, QObject* parent = nullptr);
    ~MobileInspLogic() override;

    // The portable copy (database kind 99): refresh, transfer and the top panel.
    static bool portableMode();

    // ---- build
    Layout layout = Layout::standard();
    QString desktopFolder; // the user's desktop unless set
    // The inputs from the running program.
    BuildInputs buildInputs() const;
    // Asks first when the copy to be replaced holds marks, kept clashes or
    // changes no transfer carries (portablechanges.h), and on "Да" keeps
    // both its databases beside;
    // runs the build on a worker (progress through buildProgress) and says
    // its message.
    // Returns the result (not ok and empty when the user declined).
    BuildResult build();
    bool busy() const { return busy_ || refresh_.running(); }

    // ---- refresh
    RefreshRun& refresh() { return refresh_; }
    bool startRefresh(const QString& mainPath, const QString& tempFolder);

    // ---- transfer
    DocKind kind = DocKind::All;
    // Where the documents are carried from: the running portable database
    // (empty) or a copy kept beside it under a dated name. False, after the
    // error, when the kept copy cannot be opened (the running one is used).
    bool setSource(const QString& keptCopy);
    // The dated copies beside the running portable database.
    QStringList keptSources() const;
    const QString& source() const { return source_; }
    db::Database& sourceBase();
    std::vector<ListRow>& rows() { return rows_; }
    // Reads the list again (ticks are dropped).
    void refreshList();
    void toggle(int row);
    // The window's own connection to the main database; the error dialog
    // when it cannot be had.
    db::Database& mainBase() { return mainBase_; }
    bool ConnectMainBase(const QString& path);
    // "Перенести данные": connects, transfers the ticked rows, says the
    // summary, with what stays behind in the copy, and reads the list again.
    // Returns the summary. With nothing listed it says "Нет данных для
    // передачи" and what stays behind (returned), followed by a summary only
    // when the copy keeps clashes of earlier transfers.
    QString transfer(const QString& mainPath);

signals:
    void buildProgress(const QString& step);
    void listChanged();

private:
    // The summary followed by what stays behind in the copy, when anything does.
    QString withLeftBehind(const QString& summary);

    TDataModule1& dm_;
    bool busy_ = false;
    RefreshRun refresh_;
    std::vector<ListRow> rows_;
    db::Database mainBase_;
    QString source_;
    db::Database kept_;
};

} // namespace portable
