/*
 * Works out which blank belongs to a record form, has DataModule3 write it to disk, and passes the
 * written file to an installed filler or opens it as it is. The Print overloads narrow from the
 * active window to a form name to a PrintJob, and the last one runs the steps in order: choose if
 * asked, post pending edits, write, fill. Global.blanc_type_doc is set before the chooser and the
 * writing step run.
 */
#include "documents/print.h"

#include "documents/blankdesigner.h"
#include "documents/datamodule3.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QWidget>

namespace documents {

namespace {

FillHook& fillHook()
{
    static FillHook h;
    return h;
}

void spravka(const QString& text) { ui::messages().spravka(text); }

const QString kCannotDetermine = QStringLiteral("Невозможно определить необходимый бланк!");

} // namespace

FillHook setFillHook(FillHook hook)
{
    FillHook previous = std::move(fillHook());
    fillHook() = std::move(hook);
    return previous;
}

bool hasFillHook() { return bool(fillHook()); }

std::optional<PrintJob> recordFormJob(const QString& formName)
{
    const QString name = formName.toUpper();
    struct Known {
        const char* form;
        const char* dataset;
        const char* source;
        const char* base;
        const char* gauge;
        bool bySupervision;
    };
    static const Known known[] = {
        {"ACT_FORM", "OB_ACT", "DS_OB_ACT", "act", "Gauge1", true},
        {"PREDP_FORM", "OB_PREDP", "DS_OB_PREDP", "predp", "Gauge1", true},
        {"PR_OB_FORM", "PROV_OBS", "DS_PROV_OB", "rasp", "Gauge1", true},
        {"KOD_FORM", "OBJ", "DS_OBJCT", "forma13", "", false},
    };
    // The first entry whose name occurs anywhere in the upper-cased form name wins, so act_form2
    // still finds ACT_FORM; an entry added here must not be contained in another form's name.
    for (const Known& k : known) {
        if (!name.contains(QLatin1String(k.form)))
            continue;
        PrintJob job;
        job.formName = name;
        job.baseKind = QString::fromLatin1(k.base);
        job.gaugeName = QString::fromLatin1(k.gauge);
        job.source = &DataModule1->src(QString::fromLatin1(k.source));
        if (k.bySupervision) {
            db::Dataset& d = DataModule1->ds(QString::fromLatin1(k.dataset));
            // The supervision type counts as 0 when the dataset is closed, stands on no record or
            // lacks the column, so kindForSupervision is still asked and decides what 0 gives.
            const int typ = d.isOpen() && d.recNo() >= 0 && d.hasField(QStringLiteral("TYP_NADZOR"))
                                ? d.field(QStringLiteral("TYP_NADZOR")).asInt()
                                : 0;
            job.blankKind = kindForSupervision(job.baseKind, typ);
        } else {
            job.blankKind = job.baseKind;
        }
        return job;
    }
    return std::nullopt;
}

PrintResult Print(int tag, const PrintJob& job)
{
    if (!DataModule3)
        throw db::Error(QStringLiteral("Модуль бланков не создан"));
    if (job.formName.toUpper().contains(QLatin1String("ADM_DELO"))) {
        spravka(QStringLiteral("Не верно переданы данные. Ошибка в процедуре Print."));
        return PrintResult::NotPrinted;
    }
    // A fixed code outranks the kind: code 12 gives the text 12 even when a kind is set.
    Global.blanc_type_doc = job.blankCode != 0 ? QString::number(job.blankCode) : job.blankKind;
    const bool determined = !Global.blanc_type_doc.isEmpty();

    int mode = job.blankCode != 0 ? TDataModule3::ModeByCode : TDataModule3::ModeByKind;
    if (tag == 1) {
        if (!ChooseBlank())
            return PrintResult::NotPrinted;
        mode = TDataModule3::ModeChosen;
    }

    // An edit under way is posted before the blank is written, so the filler is given a source
    // that is no longer mid-edit; if post throws, no file has been written.
    if (job.source && job.source->dataset() && job.source->dataset()->editing())
        job.source->dataset()->post();

    if (!determined) {
        spravka(kCannotDetermine);
        return PrintResult::NotPrinted;
    }

    const QString path = WriteBlank(mode);
    if (path.isEmpty())
        return PrintResult::NotPrinted;

    return FillWrittenBlank(path, job.gaugeName, job.source, job.baseKind, job.formName);
}

bool ChooseBlank()
{
    // The chooser: minimal layout with "Распечатать в данном бланке".
    TControl_blank_Form chooser;
    chooser.Panel7Click();
    chooser.BitBtn3->setVisible(true);
    chooser.setTag(0);
    ui::messages().exec(&chooser);
    if (chooser.Tag() != BlankDesignerLogic::kChosenTag)
        return false;
    chooser.setTag(0);
    return true;
}

QString WriteBlank(int mode)
{
    QString path;
    // Only db::Abort is turned into an empty path, the quiet stop; other exceptions pass through
    // to the caller.
    try {
        DataModule3->DATASET_BLANC_REOPEN(path, mode);
    } catch (const db::Abort&) {
        return QString();
    }
    if (!DataModule3->writeCurrentBlank(path))
        return QString();
    return path;
}

PrintResult FillWrittenBlank(const QString& path, const QString& gaugeName, db::DataSource* source,
                             const QString& kind, const QString& formName)
{
    if (fillHook()) {
        // The gauge's name also decides whether progress is shown: Gauge1 passes true, the empty
        // name of KOD_FORM false. The hook's answer does not change the result.
        fillHook()(path, !gaugeName.isEmpty(), gaugeName, source, kind, formName);
        return PrintResult::Filled;
    }
    spravka(QStringLiteral("Заполнение бланков данными в этой версии программы недоступно.\n"
                           "Бланк открыт без заполнения: ") +
            QDir::toNativeSeparators(path));
    openWithDesktop(path);
    return PrintResult::OpenedUnfilled;
}

PrintResult Print(int tag, const QString& formName)
{
    if (formName.toUpper().contains(QLatin1String("ADM_DELO"))) {
        spravka(QStringLiteral("Не верно переданы данные. Ошибка в процедуре Print."));
        return PrintResult::NotPrinted;
    }
    // Cleared so that an unknown form does not leave the kind of an earlier print behind.
    Global.blanc_type_doc.clear();
    const std::optional<PrintJob> job = recordFormJob(formName);
    if (!job) {
        spravka(kCannotDetermine);
        return PrintResult::NotPrinted;
    }
    return Print(tag, *job);
}

PrintResult Print(int tag)
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    // With no window at all the name is empty, which matches no known form and ends in the
    // cannot-determine message.
    return Print(tag, w ? w->objectName() : QString());
}

} // namespace documents
