/*
 * Turns a card button into a document code, the code into a blank kind, and prints that blank for
 * the current case. print_allblanc() is the common road: it sets the global blank kind, lets the
 * user choose a blank if asked, posts pending edits, then writes and fills the blank. Apart from
 * that, the workflow picture of a stage is read from the documents database and cached by its row
 * number.
 */
#include "adminpractice/casedocuments.h"

#include "adminpractice/admcase.h"
#include "documents/datamodule3.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QMap>
#include <QPushButton>

namespace adminpractice {

// The name's prefix picks the group and the tag the document within it: a btnProt button with tag
// 2 gives 12, a btnPost button with tag 1 gives 21.
int documentCode(const QString& name, int tag)
{
    if (name.startsWith(QLatin1String("btnOpred")) || name == u"btnOprRasm" || name == u"btnExpertiz")
        return tag;
    if (name.startsWith(QLatin1String("btnProt")))
        return 10 + tag;
    if (name.startsWith(QLatin1String("btnPost")))
        return 20 + tag;
    if (name == u"btnPredst")
        return 51;
    if (name == u"BtnNoticeSP")
        return 31;
    return 0;
}

QString blankKindFor(int code, const QString& status)
{
    // Only some kinds take the suffix: code 11 for a legal entity gives protocol_na_ul, while code
    // 1 gives opred_vozbug for everyone.
    const QString suffix = status.trimmed() == u"Юридическое лицо" ? QStringLiteral("_ul") : QStringLiteral("_fl");
    switch (code) {
    case 1:
        return QStringLiteral("opred_vozbug");
    case 2:
        return QStringLiteral("opred_istreb");
    case 3:
        return QStringLiteral("opred_naznach_time");
    case 4:
        return QStringLiteral("opred_pered");
    case 5:
        return QStringLiteral("opred_ekspert");
    case 11:
        return QStringLiteral("protocol_na") + suffix;
    case 12:
        return QStringLiteral("protocol_vp") + suffix;
    case 21:
    case 23: // article 28.6 imposes a penalty: the penalty resolution's blank
        return QStringLiteral("postanovl_nakaz") + suffix;
    case 22:
        return QStringLiteral("postanovl_prd") + suffix;
    case 31:
        return QStringLiteral("izv_syd_pr") + suffix;
    case 41:
        return QStringLiteral("admpr_kvitan");
    case 51:
        return QStringLiteral("predstavlen");
    case 61:
        return QStringLiteral("uvedomlenie");
    default:
        return QString();
    }
}

documents::PrintResult print_allblanc(AdmCaseLogic& logic, int code, bool chooseBlank, const QString& formName)
{
    using documents::PrintResult;
    if (!DataModule3)
        throw db::Error(QStringLiteral("Модуль бланков не создан"));
    db::Dataset& c = logic.cases();
    if (!c.isOpen() || c.isEmpty())
        return PrintResult::NotPrinted;
    const QString kind = blankKindFor(code, c.field(QStringLiteral("LISO")).asString());
    // Set before the chooser and WriteBlank() run, since neither is passed the kind. It stays set
    // even when the user then cancels.
    if (!kind.isEmpty())
        Global.blanc_type_doc = kind;
    int mode = TDataModule3::ModeByKind;
    if (chooseBlank) {
        if (!documents::ChooseBlank())
            return PrintResult::NotPrinted;
        mode = TDataModule3::ModeChosen;
    }
    // Pending edits of the case and its companion are posted before the blank is written and
    // filled. A cancelled chooser has returned by now, so it leaves those edits pending.
    if (c.editing())
        c.post();
    db::Dataset& d = logic.companion();
    if (d.isOpen() && d.editing())
        d.post();
    const QString path = documents::WriteBlank(mode);
    if (path.isEmpty())
        return PrintResult::NotPrinted;
    return documents::FillWrittenBlank(path, QStringLiteral("Gauge1"), &DataModule1->src(QStringLiteral("DS_OB_ADMPR")),
                                       Global.blanc_type_doc, formName.toUpper());
}

documents::PrintResult printPaymentDocument(AdmCaseLogic& logic, bool chooseBlank)
{
    // The execution kind follows from the stored deadlines and is always one
    // of the three, so the receipt is always printed. The receipt's image
    // programs are not unpacked: the document layer does not run the blank's
    // macros that would start them.
    return print_allblanc(logic, 41, chooseBlank);
}

int workflowPictureRow(int page, int kind, int typNadzor)
{
    // Supervision 3 on page 0 gives -5 and supervision 1 gives -6. A case decided elsewhere gives
    // -4 on page 1 only; what is left falls to -3.
    if (page == 0)
        return typNadzor == 2 || typNadzor == 3 ? -5 : -6;
    if (page == 1 && decidedElsewhere(kind))
        return -4;
    return -3;
}

QPixmap workflowPicture(TDataModule1& dm, int page, int kind, int typNadzor)
{
    // Shared by all calls and kept until the program ends, so a picture changed in the database is
    // not seen before a restart.
    static QMap<int, QPixmap> kept;
    const int row = workflowPictureRow(page, kind, typNadzor);
    auto it = kept.find(row);
    if (it != kept.end())
        return *it;
    QPixmap p;
    if (dm.IBDatabase_blanc.connected()) {
        db::Statement q(dm.IBDatabase_blanc, dm.IBTransaction3, QStringLiteral("select DOC from DOCUMENT where UNI=:U"));
        q.setParam(QStringLiteral("U"), row);
        q.execute();
        if (!q.eof())
            p.loadFromData(q.value(0).toByteArray());
        q.close();
    }
    // Only a picture that loaded is kept. After a missing connection, an absent row or unreadable
    // data the next call tries again.
    if (!p.isNull())
        kept.insert(row, p);
    return p;
}

} // namespace adminpractice
