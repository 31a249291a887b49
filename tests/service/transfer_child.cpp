// A transfer from a portable copy in a process of its own, for the test that
// kills it at random moments: carries every listed document of the copy
// given first into the main database given second, says "carrying" before
// the first and "carried" after the last. Exit code 1 when a document was not
// carried (the report on the error output).
#include "service/portabletransfer.h"

#include <QCoreApplication>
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
    db::Database copy(copyParams), main(mainParams);
    copy.connect();
    main.connect();
    std::vector<portable::ListRow> rows = portable::readTransferList(copy, raion, portable::DocKind::All);
    for (portable::ListRow& r : rows)
        r.ticked = true;
    std::printf("carrying %d\n", int(rows.size()));
    std::fflush(stdout);
    portable::Transfer t(copy, main, raion);
    t.run(rows);
    const portable::TransferCounters& c = t.counters();
    std::printf("carried\n");
    std::fflush(stdout);
    if (c.actsNotAdded + c.prescriptionsNotAdded + c.protocolsNotAdded == 0)
        return 0;
    std::fputs(t.report().toUtf8().constData(), stderr);
    return 1;
}
