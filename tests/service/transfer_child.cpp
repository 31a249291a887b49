// A transfer from a portable copy in a process of its own, for the test that
// kills it at random moments: carries every listed document of the copy
// given first into the main database given second, says "carrying" before
// the first and "carried" after the last, then shows its summary (on the
// standard output, after "summary:") as the window does. Exit code 1 when a
// document was not carried (the report on the error output).
// With a fourth argument N it carries the first N listed acts only and is
// then killed, by itself, before it says or shows anything more: a run
// killed right after those acts.
#include "service/portabletransfer.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    db::ConnectParams copyParams, mainParams;
    copyParams.path = QString::fromLocal8Bit(argv[1]);
    mainParams.path = QString::fromLocal8Bit(argv[2]);
    const int raion = QByteArray(argv[3]).toInt();
    const int acts = argc > 4 ? QByteArray(argv[4]).toInt() : 0;
    db::Database copy(copyParams), main(mainParams);
    copy.connect();
    main.connect();
    std::vector<portable::ListRow> rows =
        portable::readTransferList(copy, raion, acts > 0 ? portable::DocKind::Acts : portable::DocKind::All);
    if (acts > 0 && int(rows.size()) > acts)
        rows.resize(size_t(acts));
    for (portable::ListRow& r : rows)
        r.ticked = true;
    std::printf("carrying %d\n", int(rows.size()));
    std::fflush(stdout);
    portable::Transfer t(copy, main, raion);
    t.run(rows);
    if (acts > 0)
        std::raise(SIGKILL);
    const portable::TransferCounters& c = t.counters();
    std::printf("carried\nsummary:\n%s\n", t.summary().toUtf8().constData());
    std::fflush(stdout);
    t.summaryShown();
    if (c.actsNotAdded + c.prescriptionsNotAdded + c.protocolsNotAdded == 0)
        return 0;
    std::fputs(t.report().toUtf8().constData(), stderr);
    return 1;
}
