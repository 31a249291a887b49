/*
 * Recognises office files by their first bytes and turns old formats into .docx or .xlsx by
 * running LibreOffice as a separate process. convertLegacyOffice checks the source, then looks for
 * an earlier result beside it, and only then needs a suite. The conversion writes into a temporary
 * folder, and the result is copied beside the source once it is known to exist. The caller's
 * thread is blocked until the process ends or its time is up.
 */
#include "platform/office/convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace office {

bool isOpenXmlFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Four bytes are enough for the package signature. Any zip archive passes, since its contents
    // are not looked at.
    return officeFormat(f.read(4)) == OfficeFormat::Package;
}

// A head shorter than a signature cannot match it, so callers must read enough: four bytes for a
// package, eight for a compound file, five for RTF. An empty head gives Other.
OfficeFormat officeFormat(const QByteArray& head)
{
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return OfficeFormat::Package;
    if (head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return OfficeFormat::Compound;
    if (head.startsWith(QByteArrayLiteral("{\\rtf")))
        return OfficeFormat::Rtf;
    return OfficeFormat::Other;
}

namespace {

// Whether the program folder holds a component's library under any platform's naming.
bool hasComponent(const QDir& programDir, const char* component)
{
    // For "sw" the names tried are libswlo.so, libswlo.dylib and swlo.dll.
    const QString c = QString::fromLatin1(component);
    for (const QString& name : {QStringLiteral("lib%1lo.so").arg(c), QStringLiteral("lib%1lo.dylib").arg(c),
                                QStringLiteral("%1lo.dll").arg(c)})
        if (programDir.exists(name))
            return true;
    return false;
}

// Whether the suite found can convert files of the kind.
bool suiteServes(const QString& suite, OfficeKind kind)
{
    if (kind == OfficeKind::Auto)
        return true;
    // The program found on the search path may be a link; the component libraries lie beside the
    // real file, so the link is resolved first.
    const QDir programDir = QFileInfo(QFileInfo(suite).canonicalFilePath()).absoluteDir();
    const bool writer = hasComponent(programDir, "sw");
    const bool calc = hasComponent(programDir, "sc");
    if (!writer && !calc)
        return true; // a layout we do not know: let the conversion itself tell
    return kind == OfficeKind::Document ? writer : calc;
}

} // namespace

QString findOfficeSuite(OfficeKind kind)
{
    QString suite;
    for (const char* name : {"soffice", "libreoffice"}) {
        suite = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!suite.isEmpty())
            break;
    }
    // The condition is the whole "empty or serves" part, so suiteServes is never asked about an
    // empty path.
    return suite.isEmpty() || suiteServes(suite, kind) ? suite : QString();
}

QString convertLegacyOffice(const QString& path, QString* error, OfficeKind kind)
{
    // Every failure leaves through here, with an empty path as the result. `error` may be null and
    // is not touched on success, so callers must judge by the returned path.
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return QString();
    };
    const QFileInfo src(path);
    if (!src.exists())
        return fail(QStringLiteral("Файл %1 не найден").arg(path));
    // Settled before the content check because the refusal message names Word or Excel by it. Only
    // the suffix decides: "a.XLS" is a workbook, "a.rtf" a document.
    if (kind == OfficeKind::Auto) {
        const QString ext = src.suffix().toLower();
        kind = (ext == QLatin1String("xls") || ext == QLatin1String("xlt") || ext == QLatin1String("ods")
                || ext == QLatin1String("csv") || ext == QLatin1String("xlsx") || ext == QLatin1String("xlsm"))
            ? OfficeKind::Workbook
            : OfficeKind::Document;
    }
    {
        // The enclosing block closes the file again before LibreOffice is started on it.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, f.errorString()));
        if (!isLegacyOffice(f.read(8)))
            return fail(QStringLiteral("Файл %1 не является документом %2")
                            .arg(QDir::toNativeSeparators(path),
                                 kind == OfficeKind::Workbook ? QStringLiteral("Excel") : QStringLiteral("Word")));
    }
    const QString format = kind == OfficeKind::Workbook ? QStringLiteral("xlsx") : QStringLiteral("docx");
    QString target = src.absoluteDir().filePath(src.completeBaseName() + QLatin1Char('.') + format);
    // A source may hold old content under a new name: "form.docx" would be its own target and be
    // removed below, so the result becomes "form.converted.docx". Case is ignored because
    // "Form.DOCX" and "Form.docx" can be one file.
    if (QFileInfo(target).absoluteFilePath().compare(src.absoluteFilePath(), Qt::CaseInsensitive) == 0)
        target = src.absoluteDir().filePath(src.completeBaseName() + QStringLiteral(".converted.") + format);
    const QFileInfo done(target);
    // An equal time counts as fresh. A target without the package signature is made anew. Changes
    // made to the converted file are kept until the source becomes newer.
    if (done.exists() && done.lastModified() >= src.lastModified() && isOpenXmlFile(target))
        return target;

    // Asked without a kind, so that a missing suite and a missing Writer or Calc get different
    // messages.
    const QString suite = findOfficeSuite();
    if (suite.isEmpty())
        return fail(QStringLiteral("Файл %1 сохранён в старом формате Word/Excel. Для его преобразования в %2 "
                                   "нужен LibreOffice, который на этом компьютере не найден.")
                        .arg(QDir::toNativeSeparators(path), format));
    if (!suiteServes(suite, kind))
        return fail(QStringLiteral("Файл %1 сохранён в старом формате %2. Для его преобразования в %3 "
                                   "нужен LibreOffice %4, который на этом компьютере не установлен.")
                        .arg(QDir::toNativeSeparators(path),
                             kind == OfficeKind::Workbook ? QStringLiteral("Excel") : QStringLiteral("Word"), format,
                             kind == OfficeKind::Workbook ? QStringLiteral("Calc") : QStringLiteral("Writer")));
    // Both folders are declared before the process, so on return the process object goes first and
    // the folders are removed after it.
    QTemporaryDir out;
    QTemporaryDir profile;
    if (!out.isValid() || !profile.isValid())
        return fail(QStringLiteral("Не удалось преобразовать файл %1: нет временной папки").arg(path));
    QProcess proc;
    proc.setProgram(suite);
    // A profile of its own, so that a LibreOffice already open on the desktop does not take the job.
    proc.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                       QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), out.path(),
                       src.absoluteFilePath()});
    // Error output joins the standard output, so that the failure message below can quote both.
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start();
    if (!proc.waitForStarted(30000))
        return fail(QStringLiteral("Не удалось преобразовать файл %1: LibreOffice не запустился").arg(path));
    // With the start and the wait after the kill, the call can block for about 30 + 180 + 5 = 215
    // seconds.
    if (!proc.waitForFinished(180000)) {
        proc.kill();
        proc.waitForFinished(5000);
        return fail(QStringLiteral("Не удалось преобразовать файл %1: LibreOffice не ответил").arg(path));
    }
    const QString produced = QDir(out.path()).filePath(src.completeBaseName() + QLatin1Char('.') + format);
    // The exit code is not consulted: what counts is a normal end and the expected file, named
    // after the source's base name.
    if (proc.exitStatus() != QProcess::NormalExit || !QFileInfo::exists(produced))
        return fail(QStringLiteral("Не удалось преобразовать файл %1: %2")
                        .arg(path, QString::fromLocal8Bit(proc.readAll()).trimmed()));
    // QFile::copy does not overwrite, so an outdated target has to go first. If it cannot be
    // removed, the copy fails and is reported.
    QFile::remove(target);
    if (!QFile::copy(produced, target))
        return fail(QStringLiteral("Не удалось записать файл %1").arg(target));
    return target;
}

} // namespace office
